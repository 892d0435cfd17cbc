#pragma once

#include "controller/financial_reports/financial_reports_controller.h"
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QDate>
#include <QString>

// The state behind the Local financial reports (FinancialReportsControllerBase), its
// figures read from the shop's own database.
class LocalFinancialReportsController : public FinancialReportsControllerBase {
    Q_OBJECT
public:
    using FinancialReportsControllerBase::FinancialReportsControllerBase;
};

class LocalFinancialReportsControllerImp : public LocalFinancialReportsController {
    Q_OBJECT
public:
    explicit LocalFinancialReportsControllerImp(QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    QCoro::Task<> loadReport(QString reportKey) override;

protected:
    QCoro::Task<std::optional<PrintCompany>> companyForPrint() override;
    // The sales and the best-selling reports read the period's sale lines once.
    std::shared_ptr<void> shareReads() override;
    QString loadNote(const char *sequence, bool starting) const override;
};
