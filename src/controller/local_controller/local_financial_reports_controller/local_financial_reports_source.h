#pragma once

#include "controller/financial_reports/controller_reports_source.h"

class LocalFinancialReportsControllerImp;

// The Local report controller as the report screens read it.
class LocalFinancialReportsSource final : public ControllerReportsSource {
public:
    explicit LocalFinancialReportsSource(LocalFinancialReportsControllerImp *controller);
};
