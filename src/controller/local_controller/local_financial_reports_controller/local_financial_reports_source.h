#pragma once

#include "controller/financial_reports/controller_reports_source.h"

class LocalFinancialReportsControllerImp;

// The report controller of either mode as the report screens read it: beside the common
// figures, whose branch a report's figures are when they are not the chosen branch's, and
// why a load failed when the mode said so.
class LocalFinancialReportsSource final : public ControllerReportsSource {
public:
    explicit LocalFinancialReportsSource(LocalFinancialReportsControllerImp *controller);

    Report report(const QString &key) const override;

private:
    QPointer<LocalFinancialReportsControllerImp> m_controller;
};
