/*
 * Loads financial reports through a backend and keeps the newest answer for each report key.
 * Start-up waits for the backend, sets the period and then asks for the reports; each load goes
 * through loadReport(), which marks the report as loading, awaits the fetch and stores the result
 * unless a later load or the controller's end has overtaken it. After an await the code checks
 * that the controller still exists before touching members. Branch, company and printing questions
 * are passed on to the backend.
 */
#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_controller.h"

#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_backend.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QPointer>

#include <exception>
#include <typeinfo>
#include <utility>

// Delegates to the other constructor, so the tabs are filled in one place.
LocalFinancialReportsControllerImp::LocalFinancialReportsControllerImp(QObject *parent)
    : LocalFinancialReportsControllerImp(std::make_shared<LocalFinancialReportsBackend>(), parent)
{
}

// Takes a share in the backend, which must not be null: the methods here call it unchecked.
LocalFinancialReportsControllerImp::LocalFinancialReportsControllerImp(std::shared_ptr<FinancialReportsBackend> backend,
                                                                       QObject *parent)
    : FinancialReportsControllerBase(parent), m_backend(std::move(backend))
{
    for (const char *key : {"929", "930", "931", "932"})
        reportTabs << trKey(key);
}

// A QCoro task starts at once and keeps running after its returned object is dropped, so the
// result needs no holder.
void LocalFinancialReportsControllerImp::onInit()
{
    startUp();   // runs on; the screen follows the status
}

QCoro::Task<> LocalFinancialReportsControllerImp::startUp()
{
    // Becomes null if the controller is destroyed while prepare() is pending; no member may be
    // touched before it is checked.
    QPointer<LocalFinancialReportsControllerImp> self(this);
    co_await m_backend->prepare();
    if (!self)
        co_return;
    // The order matters: the backend is told of the start first, and the period is set before the
    // loads, because loadReport() builds its query from startDate and endDate.
    try {
        m_backend->starting();
        console::line(QStringLiteral("بدء تهيئة المتحكم - ") + loadNote("onInit", true));
        setPeriod(QStringLiteral("month"));
        loadAllReports();
        console::line(QStringLiteral("انتهاء تهيئة المتحكم بنجاح - ") + loadNote("onInit", false));
    } catch (const std::exception &e) {
        console::line(QStringLiteral("خطأ في onInit - التفاصيل: ") + QString::fromUtf8(e.what()));
        console::line(QStringLiteral("خطأ في onInit - نوع الخطأ: ") + QString::fromUtf8(typeid(e).name()));
    }
}

void LocalFinancialReportsControllerImp::onClose()
{
    if (m_backend->clearsOnClose())
        clearAllData();
}

QString LocalFinancialReportsControllerImp::currentScope() const
{
    return m_backend->scope();
}

QString LocalFinancialReportsControllerImp::scopeName(const QString &scope) const
{
    return m_backend->scopeName(scope);
}

// This and the three getters below derive their figure from profitLossData on each call, so they
// follow a newly stored map without being refreshed.
double LocalFinancialReportsControllerImp::getTotalRevenue() const
{
    return financial_report_print::profitOf(profitLossData).revenue;
}

double LocalFinancialReportsControllerImp::getTotalCosts() const
{
    return financial_report_print::profitOf(profitLossData).costs;
}

double LocalFinancialReportsControllerImp::getNetProfit() const
{
    return financial_report_print::profitOf(profitLossData).net;
}

double LocalFinancialReportsControllerImp::getProfitMargin() const
{
    return financial_report_print::profitOf(profitLossData).margin;
}

QCoro::Task<> LocalFinancialReportsControllerImp::loadReport(QString key)
{
    // An unknown key leaves before a token is drawn or a status changed.
    if (!mapOf(key))
        co_return;
    // The screen may close while the report is fetched; the controller goes with it, the
    // backend only once the answer is in.
    QPointer<LocalFinancialReportsControllerImp> self(this);
    const std::shared_ptr<FinancialReportsBackend> backend = m_backend;
    // Tokens count per report. If a first load draws 1 and a second draws 2, the first reply finds
    // 2 where it expects 1 and is dropped, while loads of other reports are not affected.
    const quint64 token = ++m_tokens[key];
    // self is tested first because m_tokens belongs to the controller and is gone with it.
    const auto overtaken = [&] { return !self || m_tokens[key] != token; };
    statusRequest = StatusRequest::loading;
    m_loaded[key].status = StatusRequest::loading;
    update();
    if (!backend->ready()) {
        co_await backend->prepare();
        // A later load may have started during the wait; leaving here spares a fetch whose answer
        // would be dropped.
        if (overtaken())
            co_return;
    }
    // Scope and period are fixed before the fetch. If the user picks another branch or period
    // meanwhile, settle() still records what these figures were asked for.
    const QString scope = backend->scope();
    const FinancialReportsBackend::Query query{key, startDate, endDate, topItemsLimit};
    FinancialReportsBackend::Answer answer = co_await backend->fetch(query);
    if (overtaken())
        co_return;   // asked again since: the later answer counts
    for (const QString &note : std::as_const(answer.notes))
        console::line(note);
    // The new map takes its place and the old one goes to discard() in one step. A failed load
    // leaves the earlier figures standing, and a success without figures replaces nothing.
    if (answer.outcome == StatusRequest::success && answer.figures)
        backend->discard(std::exchange(*mapOf(key), std::move(*answer.figures)));
    settle(key, answer.outcome, query.from, query.to, scope, answer.message);
    statusRequest = answer.outcome;
    update();
}

QCoro::Task<std::optional<FinancialReportsControllerBase::PrintCompany>> LocalFinancialReportsControllerImp::companyForPrint()
{
    // Holds the backend through the await; after it nothing of the controller is used, so the
    // controller may be gone by then.
    const std::shared_ptr<FinancialReportsBackend> backend = m_backend;
    std::optional<FinancialReportsBackend::Company> company = co_await backend->company();
    if (!company)
        co_return std::nullopt;
    co_return PrintCompany{std::move(company->name), std::move(company->logo)};
}

QString LocalFinancialReportsControllerImp::branchLabel() const
{
    return m_backend->branchLabel();
}

Json LocalFinancialReportsControllerImp::printable(const QString &key, const Json &map) const
{
    return m_backend->printable(key, map);
}

std::shared_ptr<void> LocalFinancialReportsControllerImp::shareReads()
{
    return m_backend->shareReads();
}

QString LocalFinancialReportsControllerImp::loadNote(const char *sequence, bool starting) const
{
    return m_backend->loadNote(sequence, starting);
}
