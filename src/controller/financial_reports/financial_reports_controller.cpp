/*
 * Keeps the chosen period, the report maps and the load state of each report, and runs the load
 * sequences and the printing on top of them. A mode's loadReport fetches one report, and settle
 * records how that went and for which period and branch. isCurrent compares that record with the
 * present choice, and printing relies on it to decide whether a report must be loaded first. The
 * coroutines watch the controller through a QPointer, because it may be destroyed while they wait.
 */
#include "controller/financial_reports/financial_reports_controller.h"

#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/print_output.h"
#include "platform/translator.h"

#include <QPointer>

#include <exception>
#include <stdexcept>

namespace {

// Each key here must also be in the table of reportData, because clearAllData writes through the
// pointer mapOf returns for it.
const char *const kReports[] = {"profit_loss", "sales",     "purchases", "expenses", "salaries",
                                "cash_flow",   "inventory", "top_selling", "customers", "suppliers",
                                "returns",     "tax",       "employee_performance"};
// Together with kAdvanced this covers the same keys as kReports; a key in neither list would be
// left out of loadCompleteReports.
const char *const kBasic[] = {"profit_loss", "sales", "purchases", "expenses", "salaries"};
const char *const kAdvanced[] = {"cash_flow",  "inventory", "top_selling", "customers",
                                 "suppliers", "returns",   "tax",         "employee_performance"};

} // namespace

QString FinancialReportsControllerBase::loadNote(const char *sequence, bool) const
{
    return QString::fromLatin1(sequence);
}

QCoro::Task<> FinancialReportsControllerBase::loadAllReports()
{
    // Lives in the coroutine frame, not in the controller, so it can still be tested after the
    // controller is gone.
    QPointer<FinancialReportsControllerBase> self(this);
    console::line(QStringLiteral("بدء تحميل التقارير الأساسية - ") + loadNote("loadAllReports", true));
    for (const char *key : kBasic) {
        // One load ends before the next begins, and the check after it must come before any
        // further use of a member.
        co_await loadReport(QString::fromLatin1(key));
        if (!self)
            co_return;
    }
    console::line(QStringLiteral("انتهاء تحميل التقارير الأساسية بنجاح - ") + loadNote("loadAllReports", false));
}

QCoro::Task<> FinancialReportsControllerBase::loadAdvancedReports()
{
    QPointer<FinancialReportsControllerBase> self(this);
    console::line(QStringLiteral("بدء تحميل التقارير المتقدمة - ") + loadNote("loadAdvancedReports", true));
    for (const char *key : kAdvanced) {
        co_await loadReport(QString::fromLatin1(key));
        if (!self)
            co_return;
    }
    console::line(QStringLiteral("انتهاء تحميل التقارير المتقدمة بنجاح - ") + loadNote("loadAdvancedReports", false));
}

QCoro::Task<> FinancialReportsControllerBase::loadCompleteReports()
{
    QPointer<FinancialReportsControllerBase> self(this);
    console::line(QStringLiteral("بدء تحميل جميع التقارير - ") + loadNote("loadCompleteReports", true));
    // Being a local, it is released on every way out, the early returns included. The base class
    // gives null, and then nothing is shared.
    const std::shared_ptr<void> sharing = shareReads();
    co_await loadAllReports();
    if (!self)
        co_return;
    co_await loadAdvancedReports();
    if (!self)
        co_return;
    console::line(QStringLiteral("انتهاء تحميل جميع التقارير بنجاح - ") + loadNote("loadCompleteReports", false));
}

Json *FinancialReportsControllerBase::mapOf(const QString &key)
{
    // The cast is sound because this method is not const, so the map belongs to a modifiable
    // object; an unknown key still gives nullptr.
    return const_cast<Json *>(reportData(key));
}

const Json *FinancialReportsControllerBase::reportData(const QString &key) const
{
    const std::pair<const char *, const Json *> maps[] = {
        {"profit_loss", &profitLossData}, {"sales", &salesData},
        {"purchases", &purchasesData},    {"expenses", &expensesData},
        {"salaries", &salariesData},      {"cash_flow", &cashFlowData},
        {"inventory", &inventoryData},    {"top_selling", &topSellingData},
        {"customers", &customersData},    {"suppliers", &suppliersData},
        {"returns", &returnsData},        {"tax", &taxData},
        {"employee_performance", &employeePerformanceData},
    };
    for (const auto &[name, map] : maps)
        if (key == QLatin1String(name))
            return map;
    return nullptr;
}

FinancialReportsControllerBase::Loaded FinancialReportsControllerBase::loaded(const QString &key) const
{
    auto it = m_loaded.find(key);
    // A key that was never settled gives a default state: status none, nothing held, invalid
    // dates.
    return it == m_loaded.end() ? Loaded{} : it->second;
}

// Example: sales and inventory loaded for 1 to 31 March, then the period set to the quarter, 1
// January to 31 March. Sales stop being current, while inventory stays current as long as the
// branch is the same.
bool FinancialReportsControllerBase::isCurrent(const QString &key) const
{
    const Loaded l = loaded(key);
    if (!l.held || (!l.from.isValid() && !l.to.isValid()))
        return false;
    if (l.scope != currentScope())
        return false;
    // The inventory holds today's stock whatever the period.
    return key == QLatin1String("inventory") || (l.from == startDate && l.to == endDate);
}

// The period and branch come from the caller, since the chosen ones may have changed while the
// load ran. A failed load changes only status and message, so figures held from an earlier success
// keep their own period and branch.
void FinancialReportsControllerBase::settle(const QString &key, StatusRequest outcome, const QDate &from, const QDate &to,
                                            const QString &scope, const QString &message)
{
    Loaded &state = m_loaded[key];
    state.status = outcome;
    state.message = outcome == StatusRequest::success ? QString() : message;
    if (outcome == StatusRequest::success) {
        state.from = from;
        state.to = to;
        state.scope = scope;
        state.held = true;
    }
}

void FinancialReportsControllerBase::clearAllData()
{
    for (const char *key : kReports)
        *mapOf(QString::fromLatin1(key)) = Json::object();
    // Without this, isCurrent could still accept the maps just emptied.
    m_loaded.clear();
    statusRequest = StatusRequest::none;
    update();
}

// Only the dates and the name change here and no load is started. A name other than the three
// below leaves the dates as they were.
void FinancialReportsControllerBase::setPeriod(const QString &name)
{
    selectedPeriod = name;
    const QDate today = Clock::current().now().date();
    const int y = today.year(), m = today.month();
    if (name == QLatin1String("month")) {
        startDate = QDate(y, m, 1);
        // Stepping back a day from the first of the next month finds the month's end whatever its
        // length: February 2024 goes to 1 March, then 29 February.
        endDate = startDate.addMonths(1).addDays(-1);
    } else if (name == QLatin1String("quarter")) {
        // Integer division gives the months before the quarter: August is (8 - 1) / 3 * 3 = 6, so
        // the quarter runs from 1 July to 30 September.
        const int q = (m - 1) / 3 * 3;
        startDate = QDate(y, q + 1, 1);
        endDate = startDate.addMonths(3).addDays(-1);
    } else if (name == QLatin1String("year")) {
        startDate = QDate(y, 1, 1);
        endDate = QDate(y, 12, 31);
    }
    update();
}

void FinancialReportsControllerBase::setCustomDateRange(const QDate &start, const QDate &end)
{
    selectedPeriod = QStringLiteral("custom");
    startDate = start;
    endDate = end;
    update();
}

void FinancialReportsControllerBase::changeTab(int index)
{
    currentTabIndex = index;
    update();
}

void FinancialReportsControllerBase::setTopItemsLimit(int limit)
{
    topItemsLimit = limit;
    update();
}

Json FinancialReportsControllerBase::printable(const QString &, const Json &map) const
{
    return map;
}

QCoro::Task<> FinancialReportsControllerBase::printFinancialReport(QString reportType)
{
    QPointer<FinancialReportsControllerBase> self(this);
    // Set before the first wait, so the screen can show the busy state at once.
    isPrinting = true;
    update();
    QString failure;
    try {
        MyServices *services = MyServices::find();
        if (!services)
            throw std::runtime_error("No settings");
        // Figures are printed only under the period and branch they were loaded for.
        if (reportData(reportType) && !isCurrent(reportType)) {
            co_await loadReport(reportType);
            if (!self)
                co_return;
            // Checked again because the load may have failed, or the period or branch may have
            // changed while it ran.
            if (!isCurrent(reportType))
                throw std::runtime_error(trKey("1012").toStdString());
        }
        auto reading = companyForPrint();
        const std::optional<PrintCompany> company = co_await reading;
        if (!self)
            co_return;
        if (!company)
            throw std::runtime_error(trKey("1012").toStdString());
        financial_report_print::Header header;
        header.printTime = financial_report_print::printTimeText(Clock::current().now());
        header.logo = company->logo;
        header.companyName = company->name;
        header.reportKey = reportType;
        header.branchName = branchLabel();
        const Loaded l = loaded(reportType);
        // The dates come from the load, not from the present choice; this matters for inventory,
        // which counts as current under another period. A key without a map takes the chosen dates
        // and prints an empty body.
        header.from = reportData(reportType) ? l.from : startDate;
        header.to = reportData(reportType) ? l.to : endDate;
        const Json *map = reportData(reportType);
        pdf::Document doc = financial_report_print::document(header, map ? printable(reportType, *map) : Json::object(),
                                                             loadDynamicCurrencyImage().image);
        printing::Output options{.shareFileName = trKey("899") + '_' + reportType + '_'
                                     + QString::number(Clock::current().now().toMSecsSinceEpoch()) + QStringLiteral(".pdf"),
                                 .jobName = financial_report_print::title(reportType),
                                 // As the employees and salaries reports: a shop without a
                                 // system printer still prints to a file from the dialog.
                                 .routing = printing::Routing::dialogWhenAutoPrint};
        printing::Outcome outcome = co_await printing::output(services->store(), std::move(doc), std::move(options));
        if (!self)
            co_return;
        // A cancelled print gets neither the success message nor an error, and still clears the
        // busy flag below.
        if (!outcome.cancelled())
            CustomDefaultDialogs::success(trKey("24"), trKey("1011"));
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    // The exception's text goes only to the console; the user sees the same translated message for
    // every failure.
    if (!failure.isEmpty()) {
        console::line(QStringLiteral("خطأ في طباعة التقرير: ") + failure);
        CustomDefaultDialogs::error(trKey("105"), trKey("1012"));
    }
    if (!self)
        co_return;
    isPrinting = false;
    update();
}
