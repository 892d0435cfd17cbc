#pragma once

#include "controller/financial_reports/controller_reports_source.h"

class OnlineFinancialReportsControllerImp;

// The Online report controller as the report screens read it: beside the common figures,
// whose branch a report's figures are when they are not the chosen branch's, and what the
// server said when a load failed.
class OnlineFinancialReportsSource final : public ControllerReportsSource {
public:
    explicit OnlineFinancialReportsSource(OnlineFinancialReportsControllerImp *controller);

    Report report(const QString &key) const override;

private:
    QPointer<OnlineFinancialReportsControllerImp> m_controller;
};
