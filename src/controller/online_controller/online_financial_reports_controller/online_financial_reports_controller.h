#pragma once

#include "controller/financial_reports/financial_reports_controller.h"
#include "controller/shared/branches_mixin.h"
#include "data/model/company_info_model.h"

#include <QCoroTask>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class OnlineFinancialReportsData;

// The Online financial reports (FinancialReportsControllerBase): the server computes
// every report for the period and the branch in the user's reach.
class OnlineFinancialReportsController : public BranchesMixin<FinancialReportsControllerBase> {
    Q_OBJECT
public:
    using BranchesMixin<FinancialReportsControllerBase>::BranchesMixin;
};

class OnlineFinancialReportsControllerImp : public OnlineFinancialReportsController {
    Q_OBJECT
public:
    OnlineFinancialReportsControllerImp();
    ~OnlineFinancialReportsControllerImp() override;

    // Waits for the user and the branches, then fetches the company, sets this month
    // and loads the basic reports.
    void onInit() override;
    QCoro::Task<> startUp();

    // The company of the page headers; the one read last stays when a fetch fails.
    std::optional<CompanyInfoModel> companyInfo;
    QCoro::Task<> loadCompanyInfo();

    // The branch every report request carries: none for all branches. Nothing at all
    // may be asked while the user's reach is unknown or empty (see mayRequest).
    std::optional<qint64> branchIdForApi() const;
    bool mayRequest() const;
    QString currentScope() const override;
    // The branch label of the information line and the page header.
    QString getBranchNameForReport() const;

    // The profit-and-loss figures of the screen and the printout.
    double getTotalRevenue() const;
    double getTotalCosts() const;
    double getNetProfit() const;
    double getProfitMargin() const;

    // One report by its key (also "salaries", which is judged but not kept). A reply to
    // a load overtaken by a later load of the same report is dropped.
    QCoro::Task<> loadReport(QString reportKey) override;

protected:
    QCoro::Task<std::optional<PrintCompany>> companyForPrint() override;
    QString branchLabel() const override { return getBranchNameForReport(); }
    Json printable(const QString &reportKey, const Json &map) const override;
    // The branch asked for, at the start of the advanced and the complete loads.
    QString loadNote(const char *sequence, bool starting) const override;

private:
    std::unique_ptr<OnlineFinancialReportsData> m_reports;
    std::map<QString, quint64> m_tokens;
};
