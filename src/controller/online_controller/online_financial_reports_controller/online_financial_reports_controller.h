#pragma once

#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_controller.h"
#include "controller/shared/branches_mixin.h"
#include "data/model/company_info_model.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class OnlineFinancialReportsData;

// The reports as the server computes them for the period and the branch in the user's
// reach. Nothing is asked for while the user's reach is unknown or empty.
class OnlineFinancialReportsBackend : public FinancialReportsBackend {
public:
    OnlineFinancialReportsBackend();
    ~OnlineFinancialReportsBackend() override;

    // The branch state of the screen, alive as long as the backend is asked.
    void attach(BranchesMixinBase &branches) { m_branches = &branches; }

    // The company of the page headers; the one read last stays when a fetch fails.
    std::optional<CompanyInfoModel> companyInfo;
    QCoro::Task<> loadCompanyInfo();

    // The branch every report request carries: none for all branches (see mayRequest).
    std::optional<qint64> branchIdForApi() const;
    bool mayRequest() const;

    // The user and the branches come first; then the company is fetched.
    bool ready() const override;
    QCoro::Task<> prepare() override;
    void starting() override;
    // The server's employee figures are kept as the screen and the printout read them;
    // "salaries" is judged but not kept.
    QCoro::Task<Answer> fetch(Query query) override;

    QString scope() const override;
    QString scopeName(const QString &scope) const override;
    QString branchLabel() const override;

    QCoro::Task<std::optional<Company>> company() override;
    Json printable(const QString &reportKey, const Json &map) const override;
    // The branch asked for, at the start of the advanced and the complete loads.
    QString loadNote(const char *sequence, bool starting) const override;

private:
    BranchesMixinBase *m_branches = nullptr;
    std::shared_ptr<OnlineFinancialReportsData> m_reports;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The shared financial reports over the server, with the branch state its branch filter
// reads.
class OnlineFinancialReportsControllerImp : public LocalFinancialReportsControllerImp, public BranchesMixinBase {
    Q_OBJECT
public:
    OnlineFinancialReportsControllerImp();

    // What the backend keeps of the server: the company, the branch asked for, the branch
    // label of the information line and the page header.
    std::optional<CompanyInfoModel> &companyInfo;
    QCoro::Task<> loadCompanyInfo() { return m_server->loadCompanyInfo(); }
    std::optional<qint64> branchIdForApi() const { return m_server->branchIdForApi(); }
    bool mayRequest() const { return m_server->mayRequest(); }
    QString getBranchNameForReport() const { return m_server->branchLabel(); }

private:
    explicit OnlineFinancialReportsControllerImp(std::shared_ptr<OnlineFinancialReportsBackend> server);

    const std::shared_ptr<OnlineFinancialReportsBackend> m_server;
};
