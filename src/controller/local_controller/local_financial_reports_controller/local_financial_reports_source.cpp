/*
 * Adds to the common report the name of the branch its figures belong to, when that is not the
 * current one, and the reason a load failed.
 */
#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_source.h"

#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_controller.h"

LocalFinancialReportsSource::LocalFinancialReportsSource(LocalFinancialReportsControllerImp *controller)
    : ControllerReportsSource(controller), m_controller(controller)
{
}

FinancialReportsSource::Report LocalFinancialReportsSource::report(const QString &key) const
{
    Report r = ControllerReportsSource::report(key);
    // The controller may already be destroyed; the base report then goes out unchanged.
    if (!m_controller)
        return r;
    const auto loaded = m_controller->loaded(key);
    if (loaded.held && loaded.scope != m_controller->currentScope())
        r.otherBranch = m_controller->scopeName(loaded.scope);
    // The message is withheld during a load or after a success.
    if (r.status != StatusRequest::success && r.status != StatusRequest::loading)
        r.failure = loaded.message;
    return r;
}
