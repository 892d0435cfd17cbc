/*
 * Adds to the base controller's report the name of the branch whose figures are held when their
 * scope is not the current one, and the load's message once the status is neither success nor
 * loading.
 */
#include "controller/online_controller/online_financial_reports_controller/online_financial_reports_source.h"

#include "controller/online_controller/online_financial_reports_controller/online_financial_reports_controller.h"

OnlineFinancialReportsSource::OnlineFinancialReportsSource(OnlineFinancialReportsControllerImp *controller)
    : ControllerReportsSource(controller), m_controller(controller)
{
}

FinancialReportsSource::Report OnlineFinancialReportsSource::report(const QString &key) const
{
    Report r = ControllerReportsSource::report(key);
    // The controller is held by a QPointer, so when it is gone the base report is returned
    // unchanged.
    if (!m_controller)
        return r;
    const auto loaded = m_controller->loaded(key);
    if (loaded.held && loaded.scope != m_controller->currentScope())
        r.otherBranch = m_controller->getBranchNameForPDF(loaded.scope);
    if (r.status != StatusRequest::success && r.status != StatusRequest::loading)
        r.failure = loaded.message;
    return r;
}
