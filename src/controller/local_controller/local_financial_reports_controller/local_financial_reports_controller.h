#pragma once

#include "controller/financial_reports/financial_reports_controller.h"
#include "controller/local_controller/local_financial_reports_controller/financial_reports_backend.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

// The financial reports of either mode (FinancialReportsControllerBase) over the backend of
// the mode; without one, the shop's own database.
class LocalFinancialReportsControllerImp : public FinancialReportsControllerBase {
    Q_OBJECT
public:
    explicit LocalFinancialReportsControllerImp(QObject *parent = nullptr);
    explicit LocalFinancialReportsControllerImp(std::shared_ptr<FinancialReportsBackend> backend, QObject *parent = nullptr);

    // Waits for what the mode needs first, then sets this month and loads the basic reports.
    void onInit() override;
    void onClose() override;
    QCoro::Task<> startUp();

    QString currentScope() const override;
    // The name of the branch whose figures a report holds under `scope`.
    QString scopeName(const QString &scope) const;

    // The profit-and-loss figures of the screen and the printout.
    double getTotalRevenue() const;
    double getTotalCosts() const;
    double getNetProfit() const;
    double getProfitMargin() const;

    // One report by its key (also "salaries"). A reply to a load overtaken by a later load
    // of the same report is dropped.
    QCoro::Task<> loadReport(QString reportKey) override;

protected:
    QCoro::Task<std::optional<PrintCompany>> companyForPrint() override;
    QString branchLabel() const override;
    Json printable(const QString &reportKey, const Json &map) const override;
    std::shared_ptr<void> shareReads() override;
    QString loadNote(const char *sequence, bool starting) const override;

private:
    std::shared_ptr<FinancialReportsBackend> m_backend;
    std::map<QString, quint64> m_tokens;
};
