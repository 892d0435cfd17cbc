/*
 * Runs report queries as SqliteService jobs and turns what the loaders give back into an Answer.
 * fetch() looks up how the loader is named on the console and what shape its result has, runs the
 * query in a job, and judges the result once the await resumes: a success carries the map, a
 * failure carries console notes. The company header is read through the same service, and maps
 * that newer figures replaced go back to it to be freed.
 */
#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_backend.h"

#include "core/services/sqlite_service.h"
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "data/functions/document_company.h"
#include "platform/console.h"

#include <QCoro/QCoroFuture>

#include <exception>
#include <map>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace {

// What fetch() needs to know about a loader besides calling it; the call itself is picked by
// runQuery().
struct Reading {
    // Used in console notes, not to find the loader.
    QString loaderName;
    bool plainMap = false;   // answers the map itself or {"error"}; else {"status", "data"}
};

// A key missing from the table gets an empty name and the {"status", "data"} shape. runQuery()
// throws for such a key, so fetch() ends in failure. A new report needs an entry here and a branch
// in runQuery().
Reading readingOf(const QString &key)
{
    static const std::map<QString, Reading> table{
        {"profit_loss", {"getProfitLossReport", true}},
        {"sales", {"getSalesReport", true}},
        {"purchases", {"getPurchasesReport", true}},
        {"expenses", {"getExpensesReport", true}},
        {"salaries", {"getSalariesReport", false}},
        {"cash_flow", {"getCashFlowReport", false}},
        {"inventory", {"getInventoryValuationReport", false}},
        {"top_selling", {"getTopSellingItemsReport", false}},
        {"customers", {"getCustomersReport", false}},
        {"suppliers", {"getSuppliersReport", false}},
        {"returns", {"getReturnsReport", false}},
        {"tax", {"getTaxReport", false}},
        {"employee_performance", {"getEmployeePerformanceReport", false}},
    };
    auto it = table.find(key);
    return it == table.end() ? Reading{} : it->second;
}

// An invalid date becomes an empty string, while 5 March 2024 becomes "2024-03-05".
QString dayText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// Called inside the job that fetch() starts, so the data object is created there and lives for
// this one query. The branches must cover the same keys as readingOf().
Json runQuery(const QString &key, const QDate &from, const QDate &to, int limit)
{
    LocalFinancialReportsData data;
    const QString a = dayText(from), b = dayText(to);
    if (key == QLatin1String("profit_loss"))
        return data.getProfitLossReport(a, b);
    if (key == QLatin1String("sales"))
        return data.getSalesReport(a, b);
    if (key == QLatin1String("purchases"))
        return data.getPurchasesReport(a, b);
    if (key == QLatin1String("expenses"))
        return data.getExpensesReport(a, b);
    if (key == QLatin1String("salaries"))
        return data.getSalariesReport(a, b);
    if (key == QLatin1String("cash_flow"))
        return data.getCashFlowReport(a, b);
    // The inventory is asked for without a period, so the dates and the limit of the query have no
    // effect on it.
    if (key == QLatin1String("inventory"))
        return data.getInventoryValuationReport();
    // The one report that uses the limit; note that it stands between the two dates in the
    // argument list.
    if (key == QLatin1String("top_selling"))
        return data.getTopSellingItemsReport(a, limit, b);
    // The customers and suppliers loaders take date-times instead of text, so each day is passed
    // as its midnight.
    if (key == QLatin1String("customers"))
        return data.getCustomersReport(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
    if (key == QLatin1String("suppliers"))
        return data.getSuppliersReport(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
    if (key == QLatin1String("returns"))
        return data.getReturnsReport(a, b);
    if (key == QLatin1String("tax"))
        return data.getTaxReport(a, b);
    if (key == QLatin1String("employee_performance"))
        return data.getEmployeePerformanceReport(a, b);
    // Caught inside the job in fetch(), which passes the text on as a failure.
    throw std::invalid_argument("unknown report " + key.toStdString());
}

// Two console lines for one exception: its text and its type. As e is a reference to a polymorphic
// class, typeid gives the type actually thrown, not std::exception.
QStringList errorLines(const QString &where, const std::exception &e)
{
    return {QStringLiteral("خطأ في ") + where + QStringLiteral(" - التفاصيل: ") + QString::fromUtf8(e.what()),
            QStringLiteral("خطأ في ") + where + QStringLiteral(" - نوع الخطأ: ") + QString::fromUtf8(typeid(e).name())};
}

} // namespace

// Starts from the Answer defaults, so the outcome stays failure unless one of the two success
// branches sets it. The parts of the query are copied into the job, which therefore holds no
// reference to this coroutine's frame.
QCoro::Task<FinancialReportsBackend::Answer> LocalFinancialReportsBackend::fetch(FinancialReportsBackend::Query q)
{
    const Reading query = readingOf(q.key);
    Answer out;
    try {
        // Held by pointer: the answer is not copied on its way to the interface thread (the
        // inventory's holds every unit in stock).
        auto running = SqliteService::run([key = q.key, from = q.from, to = q.to, limit = q.limit]()
                                              -> std::pair<std::shared_ptr<Json>, std::string> {
            // Exceptions cross back as text beside an empty Json. The pointer is set on both
            // paths, so it can be dereferenced before the text is checked.
            try {
                return {std::make_shared<Json>(runQuery(key, from, to, limit)), {}};
            } catch (const std::exception &e) {
                return {std::make_shared<Json>(), e.what()};
            }
        });
        auto [held, thrown] = co_await running;
        Json &answer = *held;
        // Thrown again on this side so that a failed query and a malformed answer end in the same
        // handler below.
        if (!thrown.empty())
            throw std::runtime_error(thrown);
        // For a plain map, {"error": "x"} is a failure noted as x, and another object, even an
        // empty one, is the report itself. A result that is not an object leaves the default
        // failure without a note.
        if (query.plainMap) {
            if (answer.is_object() && answer.contains("error")) {
                out.notes << QStringLiteral("خطأ في ") + query.loaderName + QStringLiteral(" - الاستجابة: ")
                                 + QString::fromStdString(answer["error"].is_string() ? answer["error"].get<std::string>()
                                                                                      : answer["error"].dump());
            } else if (answer.is_object()) {
                out.figures = std::move(answer);
                out.outcome = StatusRequest::success;
            }
        } else if (answer.is_object() && answer.value("status", Json()) == Json("success")) {
            // Moved, not copied: the inventory's map alone holds every unit in stock.
            const auto data = answer.find("data");
            // A claimed success without a map under "data" counts as a failure, since the
            // controller would otherwise hold something that is not a report.
            if (data == answer.end() || !data->is_object())
                throw std::runtime_error("data is not a map");
            out.figures = std::move(*data);
            out.outcome = StatusRequest::success;
        } else {
            // value() throws on Json that is not an object, hence the check first. Without a text
            // message the whole answer is dumped into the note.
            const Json message = answer.is_object() ? answer.value("message", Json()) : Json();
            out.notes << QStringLiteral("خطأ في ") + query.loaderName + QStringLiteral(" - الاستجابة: ")
                             + QString::fromStdString(message.is_string() ? message.get<std::string>() : answer.dump());
        }
    } catch (const std::exception &e) {
        // Clears figures that may already have been set, so a failure never carries a map.
        out.figures.reset();
        out.outcome = StatusRequest::failure;
        out.notes << errorLines(query.loaderName, e);
    }
    co_return out;
}

void LocalFinancialReportsBackend::discard(Json old)
{
    // Scalars, null and empty containers cost next to nothing to free and are dropped here,
    // without a job.
    if (old.is_structured() && !old.empty())
        SqliteService::run([old = std::move(old)]() mutable { Json gone = std::move(old); });
}

// An exception while loading is told on the console inside the job and becomes nothing, which
// tells the caller that the print cannot go on.
QCoro::Task<std::optional<FinancialReportsBackend::Company>> LocalFinancialReportsBackend::company()
{
    auto reading = SqliteService::run([]() -> std::optional<document_company::Header> {
        try {
            return document_company::load();
        } catch (const std::exception &e) {
            console::line(QStringLiteral("خطأ في طباعة التقرير: ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    });
    auto company = co_await reading;
    if (!company)
        co_return std::nullopt;
    co_return Company{company->company.name, company->logo};
}

// The shared_ptr<void> still remembers how to destroy SharedReads, so the caller ends the sharing
// by dropping a handle whose type it does not know.
std::shared_ptr<void> LocalFinancialReportsBackend::shareReads()
{
    return std::make_shared<report_line_sums::SharedReads>();
}

// The start and the end of a sequence read alike: "onInit" gives "onInit (Local)" for both.
QString LocalFinancialReportsBackend::loadNote(const char *sequence, bool) const
{
    return QString::fromLatin1(sequence) + QStringLiteral(" (Local)");
}
