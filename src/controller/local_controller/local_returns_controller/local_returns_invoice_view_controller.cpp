/*
 * Reads the saved returns of the sales or the purchase side through a backend, filters and totals
 * them, and prints one return again or the whole list. When paged() holds, the backend filters and
 * counts and the rows come page by page; otherwise getData reads the full list once into
 * m_allReturns and applyFilters works in memory. Both ways end in m_filteredReturns, the rows
 * shown, with the counts beside it. The reads guard themselves with a QPointer and a token or
 * generation number, so that an answer overtaken by a newer request is dropped. A reprint needs
 * getReturnDetails first, since it works from the return that method keeps.
 */
#include "controller/local_controller/local_returns_controller/local_returns_invoice_view_controller.h"

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "controller/shared/held_invoice_name.h"
#include "core/class/unknown_writes.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/money.h"
#include "core/functions/return_totals.h"
#include "data/functions/document_company.h"
#include "core/services/database.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QPointer>

#include <cmath>
#include <optional>
#include <exception>
#include <stdexcept>

using namespace pdf;
using namespace sales_document::parts;
using sales_document::money;

namespace {

// Printed in place of a refund method or a reason that the return's record leaves empty.
const QString kUnspecified = QStringLiteral("غير محدد");

// The fallback given to storedTime is an invalid time, so callers can test isValid() and tell an
// unreadable date from a real one.
QDateTime readTime(const QString &text)
{
    return return_document::storedTime(text, QDateTime());
}

// Turns an exception of the job into a map with the key "raised", so that the failure leaves the
// worker as an ordinary value. localCall turns it back into an exception on the waiting side.
Json caught(const std::function<Json()> &job)
{
    try {
        return job();
    } catch (const std::exception &e) {
        return Json{{"raised", e.what()}};
    }
}

// Runs a database job on the worker and waits for its reply without blocking the caller. The job
// comes by value and moves into the worker's closure, which then owns all it needs.
QCoro::Task<RequestResult> localCall(std::function<Json()> call)
{
    QFuture<Json> job = SqliteService::run([call = std::move(call)] { return caught(call); });
    const Json answer = co_await job;
    // "raised" is reserved for failures: a job that answered a map with that key would be taken as
    // failed, whatever else the map holds.
    if (answer.contains("raised"))
        throw std::runtime_error(answer["raised"].get<std::string>());
    co_return answer;
}

// A count or a number as the server writes it: an integer or its text; nothing for anything
// else (7.0).
std::optional<qint64> wholeNumber(const Json &row, const char *key)
{
    // Looks the key up without adding it; a missing key gives nothing rather than 0, so that
    // callers can choose their own fallback.
    const auto it = row.find(key);
    if (it == row.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_string()) {
        bool ok = false;
        // The text has to be a whole number from end to end: " 12 " gives 12, while "12.0", "A12"
        // and an empty text give nothing.
        const qint64 n = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// A count for display: a missing or unreadable number becomes `otherwise`, not an error.
int countOf(const Json &row, const char *key, int otherwise = 0)
{
    return static_cast<int>(wholeNumber(row, key).value_or(otherwise));
}

} // namespace

// The jobs are only stored here; they run on the worker when list, details or page is called.
LocalReturnsHistoryBackend::LocalReturnsHistoryBackend(std::function<Json()> list,
                                                       std::function<Json(const QString &)> details,
                                                       std::function<Json(const Json &)> page)
    : m_list(std::move(list)), m_details(std::move(details)), m_page(std::move(page))
{
}

// The job is copied into the call, so that a read already queued on the worker doesn't reach back
// into this object.
QCoro::Task<RequestResult> LocalReturnsHistoryBackend::list()
{
    return localCall(m_list);
}

QCoro::Task<RequestResult> LocalReturnsHistoryBackend::page(Json query)
{
    // The closure owns copies of the job and of the query. Capturing `this` instead would tie the
    // worker thread to the life of the backend.
    return localCall([page = m_page, query = std::move(query)] { return page(query); });
}

QCoro::Task<RequestResult> LocalReturnsHistoryBackend::details(QString returnId)
{
    return localCall([details = m_details, id = std::move(returnId)] { return details(id); });
}

QCoro::Task<document_company::Header> LocalReturnsHistoryBackend::company()
{
    co_return co_await document_company::loadOnWorker();
}

// Takes ownership of the backend and reads nothing yet; the first read starts in onInit.
LocalReturnsInvoiceViewController::LocalReturnsInvoiceViewController(bool purchase,
                                                                     std::unique_ptr<ReturnsHistoryBackend> backend)
    : m_purchase(purchase), m_backend(std::move(backend))
{
}

QCoro::Task<document_company::Header> LocalReturnsInvoiceViewController::company() const
{
    QCoro::Task<document_company::Header> loading = m_backend->company();
    co_return co_await std::move(loading);
}

void LocalReturnsInvoiceViewController::onInit()
{
    // The first read waits for the backend to call back. Its task is not awaited here, so getData
    // shows a failed request in its own dialog instead of leaving it to a caller.
    m_backend->whenReady([this] { getData(); });
}

// Reads an amount leniently: a number as it is, text such as " 57.50 " as 57.5, and 0 for a
// missing, null or unreadable value. A 0 therefore doesn't prove that the record states one; where
// the difference matters, as in heldNameOf and getData, the field is checked before this is
// called.
double LocalReturnsInvoiceViewController::numberOf(const Json &row, const char *key)
{
    if (!row.is_object() || !row.contains(key) || row[key].is_null())
        return 0;
    const Json &v = row[key];
    if (v.is_number())
        return v.get<double>();
    bool ok = false;
    const double d = sqlvalue::text(v).trimmed().toDouble(&ok);
    return ok ? d : 0;
}

// Empty for a missing or null field and for a row that is no map, so callers can test isEmpty()
// without looking at the row first.
QString LocalReturnsInvoiceViewController::textOf(const Json &row, const char *key)
{
    return row.is_object() && row.contains(key) && !row[key].is_null() ? sqlvalue::text(row[key]) : QString();
}

// Tries the text as a stored time, then as a plain ISO date, and at last prints what stands before
// the first blank: "2024-03-05" comes out as "05/03/2024", and an unreadable "soon 10:00" as
// "soon".
QString LocalReturnsInvoiceViewController::printDate(const Json &value)
{
    const QString text = value.is_null() ? QString() : sqlvalue::text(value);
    if (text.isEmpty())
        return trKey("457");
    const QDateTime t = readTime(text);
    if (t.isValid())
        return t.toString(QStringLiteral("dd/MM/yyyy"));
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : text.section(QLatin1Char(' '), 0, 0);
}

QCoro::Task<> LocalReturnsInvoiceViewController::getData()
{
    if (paged()) {
        co_await readFirstPage();
        co_return;
    }
    QPointer<LocalReturnsInvoiceViewController> alive(this);
    // Marks this load as the newest. If getData runs again while this one waits, the older answer
    // no longer matches and is dropped below, leaving the busy flag to the newer load.
    const quint64 token = m_loads.next();
    m_isBusy = true;
    update();
    RequestResult result;
    QString raised;
    try {
        QCoro::Task<RequestResult> request = m_backend->list();
        result = co_await std::move(request);
    } catch (const std::exception &e) {
        raised = QString::fromUtf8(e.what());
    }
    // A reload asked for meanwhile answers for itself.
    if (!alive || !m_loads.isCurrent(token))
        co_return;
    m_isBusy = false;
    // Assumes failure until the reply proves good, so that the early exits below need not set it
    // themselves. The rows of an earlier load stay in place on those exits.
    m_readFailed = true;
    if (!raised.isEmpty()) {
        update();
        CustomDefaultDialogs::error(trKey("105"), m_purchase ? trKey("479") : trKey("502") + raised);
        co_return;
    }
    // A status has to be ruled out before replyOf is dereferenced, because a result holding one
    // has no reply map.
    if (isStatus(result)) {
        update();
        CustomDefaultDialogs::error(trKey("105"), trKey("479"));
        co_return;
    }
    const Json &answer = *replyOf(result);
    if (answer.value("status", "") != "success") {
        update();
        CustomDefaultDialogs::error(trKey("105"), answer.contains("message") ? textOf(answer, "message") : trKey("502"));
        co_return;
    }
    m_readFailed = false;
    m_allReturns.clear();
    const Json data = answer.value("data", Json());
    // The user sees here whether a return of unknown outcome was stored: a row of its
    // invoice and net shows it. A row that cannot be told may have been that one.
    bool whole = data.is_array();
    QStringList shown;
    // Data that is no array leaves the list empty, and `whole` is then already false.
    for (const Json &row : data.is_array() ? data : Json::array()) {
        m_allReturns.push_back(row);
        const std::optional<QString> name = heldNameOf(row);
        if (name)
            shown << *name;
        else
            whole = false;
    }
    // Has to come before the statistics, which _calculateStatistics takes from m_filteredReturns
    // and not from m_allReturns.
    m_filteredReturns.assign(m_allReturns, 0, false);
    const Json stats = answer.value("statistics", Json());
    if (!stats.is_object() || stats.empty()) {
        _calculateStatistics();
    } else {
        // A total that is no amount would show a wrong figure: the load fails instead.
        const auto amount = stats.find("total_amount");
        // A missing or null total is accepted and counts as 0, and text has to be a number:
        // "120.50" passes, "n/a" fails the load.
        bool amountOk = amount == stats.end() || amount->is_null() || amount->is_number();
        if (!amountOk && amount->is_string())
            QString::fromStdString(amount->get<std::string>()).trimmed().toDouble(&amountOk);
        if (!amountOk) {
            m_readFailed = true;
            // Both lists are emptied before the recount, so that count, sum and today's number all
            // come out as 0 beside the failed state, with no rows left from this reply.
            m_allReturns.clear();
            m_filteredReturns.clear();
            _calculateStatistics();
            heldRowsChanged();
            update();
            CustomDefaultDialogs::error(trKey("105"), trKey("502"));
            co_return;
        }
        // Without a readable count in the reply, the number of rows received stands in for it.
        m_returnsCount = countOf(stats, "total_returns", static_cast<int>(m_allReturns.size()));
        m_returnsAmount = numberOf(stats, "total_amount");
        m_returnsToday = countOf(stats, "today_returns");
    }
    // The names are handed over only when each row gave one; a single row that could not be named
    // keeps the held returns as they were.
    if (whole)
        m_heldReturns.read(shown);
    heldRowsChanged();
    update();
}

// Names a row by its invoice and its net, the two things a return of unknown outcome is matched
// by. A row with the invoice number "12" and the net "57.50" is named from 12 and 57.5.
std::optional<QString> LocalReturnsInvoiceViewController::heldNameOf(const Json &row)
{
    if (!row.is_object())
        return std::nullopt;
    std::optional<qint64> invoice = wholeNumber(row, "original_invoice_number");
    // The number is preferred; the id stands in when the number is missing or is not whole, such
    // as "A-12".
    if (!invoice)
        invoice = wholeNumber(row, "original_invoice_id");
    const auto net = row.find("final_return_amount");
    // The net is checked here because numberOf would turn an unreadable one into 0, and the row
    // would then get the name of a return with a net of 0.
    bool netRead = net != row.end() && net->is_number();
    if (!netRead && net != row.end() && net->is_string())
        QString::fromStdString(net->get<std::string>()).trimmed().toDouble(&netRead);
    if (!invoice || !netRead)
        return std::nullopt;
    return held_invoice::returnName(*invoice, numberOf(row, "final_return_amount"));
}

// Brings the match count, the match amount and the list generation in line with the rows held in
// memory. Call it after m_filteredReturns or m_allReturns changes in the unpaged mode; paged reads
// set the same fields from the reply's statistics.
void LocalReturnsInvoiceViewController::heldRowsChanged()
{
    m_matchCount = qint64(m_filteredReturns.size());
    m_matchAmount = 0;
    for (const Json &row : m_filteredReturns)
        m_matchAmount += numberOf(row, "final_return_amount");
    // Asks the unfiltered list, so that a filter without matches can be told from a store without
    // returns.
    m_anyReturn = !m_allReturns.empty();
    ++m_listGeneration;
}

// On 15 May at 14:30, "today" starts on 15 May at 00:00, "week" on 8 May at 14:30 and "month" on 1
// May at 00:00. Any other filter gives an invalid time, which callers take as no limit.
QDateTime LocalReturnsInvoiceViewController::periodStart() const
{
    const QDateTime now = Clock::current().now();
    if (m_dateFilter == QLatin1String("today"))
        return QDateTime(now.date(), QTime(0, 0));
    if (m_dateFilter == QLatin1String("week"))
        return now.addDays(-7);
    if (m_dateFilter == QLatin1String("month"))
        return QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0));
    return {};
}

Json LocalReturnsInvoiceViewController::pageQuery(int limit, int offset, bool statistics) const
{
    // Times as the shop stores them: its local time.
    const auto stored = [](const QDateTime &t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(); };
    // The filters go in as they stand now, so they must be set before this is called. A limit of 0
    // asks for all rows, as printFilteredResults does.
    Json q{{"limit", limit}, {"offset", offset}, {"statistics", statistics},
           {"midnight", stored(QDateTime(Clock::current().now().date(), QTime(0, 0)))}};
    // An unused filter is left out of the query altogether: with the date on "all" there is no
    // "since", and "refund" and "search" follow the same rule.
    if (const QDateTime start = periodStart(); start.isValid())
        q["since"] = stored(start);
    if (m_refundFilter != QLatin1String("all"))
        q["refund"] = m_refundFilter.toStdString();
    if (!m_searchText.isEmpty())
        q["search"] = m_searchText.toStdString();
    return q;
}

// Starts the paged list afresh under the present filters, with its statistics. A failure leaves
// the rows already shown in place and sets m_readFailed.
QCoro::Task<> LocalReturnsInvoiceViewController::readFirstPage()
{
    QPointer<LocalReturnsInvoiceViewController> alive(this);
    // Raising the generation outdates the paged reads still under way, those of showMore and
    // readPageAgain included, as their rows belong to the former filters.
    const int generation = ++m_pageGeneration;
    // A filter changed over shown rows keeps them until the new ones come.
    if (m_filteredReturns.empty()) {
        m_isBusy = true;
        update();
    }
    RequestResult result;
    QString raised;
    try {
        QCoro::Task<RequestResult> request = m_backend->page(pageQuery(kPageSize, 0, true));
        result = co_await std::move(request);
    } catch (const std::exception &e) {
        raised = QString::fromUtf8(e.what());
    }
    // Only the newest request may touch the list. If a search for "1" runs as generation 4 and one
    // for "12" as generation 5, the answer to the first is dropped even when it arrives last.
    if (!alive || generation != m_pageGeneration)
        co_return;
    m_isBusy = false;
    // Null stands for both an exception and a failed status, so the checks below need a single
    // test. The pointer looks into `result`, which must outlive it.
    const Json *answer = raised.isEmpty() && !isStatus(result) ? &*replyOf(result) : nullptr;
    m_readFailed = !answer || answer->value("status", "") != "success";
    if (m_readFailed) {
        update();
        CustomDefaultDialogs::error(trKey("105"), !raised.isEmpty() ? (m_purchase ? trKey("479") : trKey("502") + raised)
                                                  : answer && answer->contains("message") ? textOf(*answer, "message")
                                                                                          : trKey("502"));
        co_return;
    }
    std::vector<Json> rows;
    for (const Json &row : (*answer)["data"])
        rows.push_back(row);
    m_filteredReturns.assign(std::move(rows));
    const Json &stats = (*answer)["statistics"];
    // These totals cover what the filters keep in the store, not just the first page, so they
    // can't be summed from the rows held here.
    m_matchCount = wholeNumber(stats, "total_returns").value_or(0);
    m_matchAmount = numberOf(stats, "total_amount");
    m_returnsCount = int(m_matchCount);
    m_returnsAmount = m_matchAmount;
    m_returnsToday = countOf(stats, "today_returns");
    // m_allReturns is not filled in the paged mode, so whether there is any return at all has to
    // come from the statistics.
    m_anyReturn = wholeNumber(stats, "all_returns").value_or(0) > 0;
    ++m_listGeneration;
    update();
}

// Appends the next page to the list. It does nothing while another such read runs; two at once
// would ask for the same offset and append the same rows twice.
QCoro::Task<> LocalReturnsInvoiceViewController::showMore()
{
    if (!paged() || m_readingMore || !hasMore())
        co_return;
    QPointer<LocalReturnsInvoiceViewController> alive(this);
    m_readingMore = true;
    // The generation is noted but not raised: reading on doesn't outdate other reads, it only has
    // to notice when the list was started afresh.
    const int generation = m_pageGeneration;
    RequestResult result;
    bool failed = false;
    try {
        // The rows so far give the offset: after 100 rows the next page starts at 100. Statistics
        // are not asked for, as the first page brought them.
        QCoro::Task<RequestResult> request = m_backend->page(pageQuery(kPageSize, int(m_filteredReturns.size()), false));
        result = co_await std::move(request);
    } catch (const std::exception &) {
        failed = true;
    }
    if (!alive)
        co_return;
    // Cleared before the checks below, so that a failed or outdated answer doesn't block later
    // calls. Such an answer shows no dialog; the next call simply tries again.
    m_readingMore = false;
    // Another filter or a reload meanwhile read its own first page.
    if (failed || generation != m_pageGeneration || isStatus(result) || replyOf(result)->value("status", "") != "success")
        co_return;
    const Json &rows = (*replyOf(result))["data"];
    // An empty page means the end was reached early. Lowering the count to the rows held keeps the
    // list from expecting rows that won't come.
    if (rows.empty())
        m_matchCount = qint64(m_filteredReturns.size());  // fewer than counted: deleted meanwhile
    m_filteredReturns.append(std::vector<Json>(rows.begin(), rows.end()));
    update();
}

// Null means that the row is not held at the moment. In the paged mode this also starts reading
// its page again, and the update() after that read is the sign to ask once more.
const Json *LocalReturnsInvoiceViewController::returnAt(int row)
{
    if (const Json *held = m_filteredReturns.find(row))
        return held;
    // A negative page means there is nothing to read for this row.
    if (const int page = m_filteredReturns.pageToRead(row); page >= 0 && paged())
        readPageAgain(page);
    return nullptr;
}

// Brings back one page of the list whose rows are no longer held, putting it in its own place
// rather than at the end. Failures stay silent.
QCoro::Task<> LocalReturnsInvoiceViewController::readPageAgain(int page)
{
    QPointer<LocalReturnsInvoiceViewController> alive(this);
    // Two generations are noted: the list's own, which readDone compares, and that of the filters,
    // which tells whether the page still answers the present query.
    const int rows = m_filteredReturns.generation();
    const int generation = m_pageGeneration;
    RequestResult result;
    bool failed = false;
    try {
        QCoro::Task<RequestResult> request = m_backend->page(pageQuery(kPageSize, m_filteredReturns.firstOf(page), false));
        result = co_await std::move(request);
    } catch (const std::exception &) {
        failed = true;
    }
    // The order counts. `alive` comes first because the rest reads members, and readDone comes
    // before `failed` so that the list hears of the finished read even when it brought nothing.
    if (!alive || !m_filteredReturns.readDone(page, rows) || failed || generation != m_pageGeneration || isStatus(result)
        || replyOf(result)->value("status", "") != "success")
        co_return;
    const Json &read = (*replyOf(result))["data"];
    m_filteredReturns.put(page, std::vector<Json>(read.begin(), read.end()));
    update();
}

// Counts and sums the rows in m_filteredReturns, so the list has to be assigned first. Amounts
// that can't be read add 0.
void LocalReturnsInvoiceViewController::_calculateStatistics()
{
    m_returnsCount = static_cast<int>(m_filteredReturns.size());
    m_returnsAmount = 0;
    m_returnsToday = 0;
    const QDateTime midnight(Clock::current().now().date(), QTime(0, 0));
    for (const Json &row : m_filteredReturns) {
        m_returnsAmount += numberOf(row, "final_return_amount");
        const QDateTime at = readTime(textOf(row, "created_at"));
        // Strictly after midnight, as the period filter is strict too: 00:00:01 counts as today,
        // 00:00:00 does not. A return without a readable time is left out of today's count but
        // stays in the count and the sum.
        if (at.isValid() && at > midnight)
            ++m_returnsToday;
    }
}

// In memory a row has to pass all three filters. In the paged mode the same filters travel in the
// query instead.
QCoro::Task<> LocalReturnsInvoiceViewController::applyFilters()
{
    if (paged()) {
        co_await readFirstPage();
        co_return;
    }
    const QDateTime start = periodStart();
    std::vector<Json> kept;
    // Starts from the full list and not from the rows shown, so that widening a filter brings back
    // what a narrower one had hidden.
    for (const Json &row : m_allReturns) {
        if (start.isValid()) {
            // A return whose date cannot be read is in no period.
            const QDateTime at = readTime(textOf(row, "created_at"));
            if (!at.isValid() || !(at > start))
                continue;
        }
        if (m_refundFilter != QLatin1String("all") && textOf(row, "refund_method") != m_refundFilter)
            continue;
        // Matches any part of the invoice number: "12" finds 12, 112 and 1234.
        if (!m_searchText.isEmpty() && !textOf(row, "original_invoice_number").contains(m_searchText))
            continue;
        kept.push_back(row);
    }
    // The statistics and the match counts both read this list, so it is assigned before them and
    // the screen is updated last.
    m_filteredReturns.assign(std::move(kept), 0, false);
    _calculateStatistics();
    heldRowsChanged();
    update();
}

// The filters are reset before anything is read, because pageQuery builds its query from them.
// Unpaged, no new request is needed: the full list is still in memory.
QCoro::Task<> LocalReturnsInvoiceViewController::clearFilters()
{
    m_dateFilter = QStringLiteral("all");
    m_refundFilter = QStringLiteral("all");
    m_searchText.clear();
    if (paged()) {
        co_await readFirstPage();
        co_return;
    }
    m_filteredReturns.assign(m_allReturns, 0, false);
    _calculateStatistics();
    heldRowsChanged();
    update();
}

bool LocalReturnsInvoiceViewController::hasActiveFilters() const
{
    return m_dateFilter != QLatin1String("all") || m_refundFilter != QLatin1String("all") || !m_searchText.isEmpty();
}

void LocalReturnsInvoiceViewController::setPrintingList(bool printing)
{
    m_isPrintingList = printing;
    update();
}

// Reads one return with its lines and keeps both for the details and for
// _handlePrintReturnDetails. False means there is nothing to show; on a failed request the return
// kept before stays as it was.
QCoro::Task<bool> LocalReturnsInvoiceViewController::getReturnDetails(QString returnId)
{
    QPointer<LocalReturnsInvoiceViewController> alive(this);
    update();
    RequestResult result;
    QString raised;
    try {
        QCoro::Task<RequestResult> request = m_backend->details(returnId);
        result = co_await std::move(request);
    } catch (const std::exception &e) {
        raised = QString::fromUtf8(e.what());
    }
    if (!alive)
        co_return false;
    // The store could not be asked: the sales side tells why, the purchase side that the
    // connection failed.
    const auto unanswered = [this](const QString &why) {
        CustomDefaultDialogs::error(trKey("105"), m_purchase ? trKey("479") : trKey("502") + why);
    };
    if (!raised.isEmpty()) {
        update();
        unanswered(raised);
        co_return false;
    }
    if (isStatus(result)) {
        unanswered(online_texts::notReached());
        co_return false;
    }
    const Json &answer = *replyOf(result);
    if (answer.value("status", "") != "success") {
        CustomDefaultDialogs::error(trKey("105"), answer.contains("message") ? textOf(answer, "message")
                                                                             : trKey(m_purchase ? "502" : "503"));
        co_return false;
    }
    // Replaced together, so that the header and the lines belong to the same return. Missing lines
    // become an empty array, and the header can still be shown.
    m_shownReturn = answer.value("return_info", Json());
    m_shownReturnLines = answer.value("return_details", Json::array());
    update();
    // A success without the return has nothing to show.
    co_return m_shownReturn.is_object();
}

namespace {

// The VAT a reprinted return gave back of `sale` after `earlier` returns, and the discount
// that leaves its net, where they fit the net it stored.
void stateGivenBack(ReturnDocumentData &d, const return_totals::Sale &sale, const return_totals::Taken &earlier)
{
    const double tax = return_totals::taxGivenBack(sale, d.amounts.total, d.amounts.net, earlier);
    // The discount is what closes the sum total + tax - discount = net. With a total of 100, a tax
    // of 13.50 and a net of 103.50 it is 10.00.
    const double discount = money_round::cents(d.amounts.total + tax - d.amounts.net);
    // A purchase's discount is taken on its lines with VAT: under a heavy one the VAT it gave
    // back is more than its net.
    if ((sale.purchase || tax <= d.amounts.net) && discount >= 0) {
        // Tax and discount change together or not at all; when they don't fit, the amounts the
        // document already had remain and still add up among themselves.
        d.amounts.tax = tax;
        d.amounts.discount = discount;
    }
}

} // namespace

// The answer of a backend that doesn't tell the sale and its earlier returns: the reprint then
// keeps the amounts reprintData worked out.
QCoro::Task<std::optional<ReturnsHistoryBackend::ReturnedFrom>> ReturnsHistoryBackend::returnedFrom(Json)
{
    co_return std::nullopt;
}

// Builds the document from the stored header and lines alone, without asking the backend, and so
// treats the return as the invoice's only one. _handlePrintReturnDetails corrects the VAT
// afterwards where the backend knows of earlier returns.
ReturnDocumentData LocalReturnsInvoiceViewController::reprintData(const Json &header, const Json &lines) const
{
    ReturnDocumentData d;
    d.purchase = m_purchase;
    d.reprint = true;
    // Read once, so that the print time and the fallback for the return's time are the same
    // moment.
    const QDateTime now = Clock::current().now();
    d.returnNumber = textOf(header, "id");
    d.invoiceNumber = textOf(header, "original_invoice_number").isEmpty() ? textOf(header, "original_invoice_id")
                                                                          : textOf(header, "original_invoice_number");
    // The invoice's day as the history prints dates: day/month/year, else the stored text
    // up to its first blank.
    const QString invoiceDate = textOf(header, "original_invoice_date").trimmed();
    const QDateTime invoiceTime = return_document::storedTime(invoiceDate, QDateTime());
    d.invoiceDate = invoiceDate.isEmpty()   ? trKey("457")
                    : invoiceTime.isValid() ? invoiceTime.toString(QStringLiteral("dd/MM/yyyy"))
                                            : invoiceDate.section(QLatin1Char(' '), 0, 0);
    d.printTime = now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The QR carries the return's own time; an unreadable one gives the print time.
    d.returnTime = return_document::storedTime(textOf(header, "created_at"), now);
    // Parsed again with an invalid fallback: the printed date must show the placeholder when the
    // time can't be read, not today's date as d.returnTime would give.
    const QDateTime returned = return_document::storedTime(textOf(header, "created_at"), QDateTime());
    d.returnDate = returned.isValid() ? returned.toString(QStringLiteral("dd/MM/yyyy")) : trKey("457");
    // Set only when the record states it, so that an unknown invoice amount is not printed as a
    // stated 0.
    if (header.contains("original_invoice_amount") && !header["original_invoice_amount"].is_null())
        d.invoiceAmount = numberOf(header, "original_invoice_amount");
    d.refundMethod = textOf(header, "refund_method").isEmpty() ? kUnspecified : textOf(header, "refund_method");
    d.reason = textOf(header, "return_reason").isEmpty() ? kUnspecified : textOf(header, "return_reason");
    d.notes = textOf(header, "notes");
    d.taxPercent = numberOf(header, "tax_return_percent");
    const double total = numberOf(header, "total_return_amount");
    const double net = numberOf(header, "final_return_amount");
    // Tax when the returned invoice carried tax, as the file holds it; a reply without the
    // invoice's tax goes by the percent the return was sent with, never by its amounts (a
    // discount can bring a taxed net under the total).
    d.taxed = header.contains("original_invoice_tax_amount") && !header["original_invoice_tax_amount"].is_null()
                  ? numberOf(header, "original_invoice_tax_amount") != 0
                  : d.taxPercent > 0;
    // A first split of the stored net into tax and discount, which stands unless the invoice's own
    // figures refine it below. An invoice tax stated as 0 makes the return untaxed here even if
    // its percent is 15.
    d.amounts = return_amounts::fromNet(total, d.taxPercent, d.taxed, net);
    // The VAT it gave back, whatever the VAT of its net would come to (the invoice's for a
    // return of its whole net), as if it were the invoice's only return: a store that keeps
    // several tells what those before it took (returnedFrom). Details that do not state the
    // invoice's VAT leave the VAT of the net.
    const auto stated = [&header](const char *key) { return header.contains(key) && !header[key].is_null(); };
    // Both figures have to be present, since numberOf would read a missing one as 0 and the VAT
    // would be worked out from a sale that never was.
    if (d.taxed && stated("original_invoice_amount") && stated("original_invoice_tax_amount")) {
        const return_totals::Sale sale{numberOf(header, "original_invoice_lines"), d.taxPercent, true,
                                       numberOf(header, "original_invoice_tax_amount"),
                                       numberOf(header, "original_invoice_amount"), m_purchase};
        // The empty value says that no earlier return took anything back.
        stateGivenBack(d, sale, {});
    }
    if (lines.is_array())
        for (const Json &l : lines)
            d.lines.push_back({textOf(l, "product_name").isEmpty() ? trKey("457") : textOf(l, "product_name"),
                               textOf(l, "unit"), numberOf(l, "return_quantity"), numberOf(l, "unit_price"),
                               numberOf(l, "return_amount")});
    return d;
}

// Prints the return kept by getReturnDetails again and answers whether that succeeded. Failures
// end in a dialog here and are not thrown on.
QCoro::Task<bool> LocalReturnsInvoiceViewController::_handlePrintReturnDetails()
{
    QPointer<LocalReturnsInvoiceViewController> alive(this);
    m_isPrintingDetails = true;
    update();
    QString failure;
    if (!m_shownReturn.is_object()) {
        failure = QStringLiteral("no return");
    } else {
        // The document is a copy made before the first wait, so opening another return meanwhile
        // doesn't change what is printed.
        ReturnDocumentData data = reprintData(m_shownReturn, m_shownReturnLines);
        try {
            QCoro::Task<std::optional<ReturnsHistoryBackend::ReturnedFrom>> reading = m_backend->returnedFrom(m_shownReturn);
            const std::optional<ReturnsHistoryBackend::ReturnedFrom> from = co_await std::move(reading);
            if (!alive)
                co_return false;
            // Replaces the VAT worked out as for a single return, now that the sale and what
            // earlier returns took are known. Both sides must be taxed; an untaxed return has no
            // VAT to state.
            if (from && data.taxed && from->sale.taxed)
                stateGivenBack(data, from->sale, from->earlier);
            QCoro::Task<document_company::Header> loading = company();
            document_company::Header header = co_await std::move(loading);
            if (!alive)
                co_return false;
            QCoro::Task<void> printing = return_document::print(data, std::move(header));
            co_await std::move(printing);
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    // With the controller gone there is no flag to clear and no screen to report to, but the
    // caller still learns the outcome.
    if (!alive)
        co_return failure.isEmpty();
    if (!failure.isEmpty()) {
        console::line(QStringLiteral("❌ ") + failure);
        CustomDefaultDialogs::error(trKey("105"), trKey("604") + failure);
    }
    m_isPrintingDetails = false;
    update();
    co_return failure.isEmpty();
}

// ---- the printed list -----------------------------------------------------------------

QString LocalReturnsInvoiceViewController::listFileName(qint64 msecs) const
{
    // The time in milliseconds keeps the files of two printouts apart.
    return trKey(m_purchase ? "520" : "541") + QString::number(msecs) + QStringLiteral(".pdf");
}

pdf::Document LocalReturnsInvoiceViewController::listDocument(bool thermal) const
{
    // Loads the company while the caller waits; printFilteredResults awaits company() instead and
    // passes the header in.
    return listDocument(thermal, document_company::load());
}

pdf::Document LocalReturnsInvoiceViewController::listDocument(bool thermal, const document_company::Header &header) const
{
    // Prints the rows held in memory. That is the full result when unpaged; a paged list may hold
    // fewer, so its print passes its own rows.
    return listDocument(thermal, header, m_filteredReturns.heldCopy());
}

pdf::Document LocalReturnsInvoiceViewController::listDocument(bool thermal, const document_company::Header &header,
                                                              const std::vector<Json> &shown) const
{
    const DocumentCompany &company = header.company;
    const QImage currency = loadDynamicCurrencyImage().image;
    // Summed from the rows being printed and not taken from m_matchAmount, so that the total
    // agrees with the lines above it.
    double total = 0;
    for (const Json &row : shown)
        total += numberOf(row, "final_return_amount");
    const QString title = trKey(m_purchase ? "521" : "542");
    const QString printTime = Clock::current().now().toString(QStringLiteral("yyyy-MM-dd HH:mm"));

    std::vector<Block> filters;
    if (m_dateFilter != QLatin1String("all"))
        filters.push_back(label(QStringLiteral("• ") + trKey("526") + m_dateFilter, 9));
    if (m_refundFilter != QLatin1String("all"))
        filters.push_back(label(QStringLiteral("• ") + trKey("527") + return_document::refundMethodLabel(m_refundFilter, m_purchase), 9));
    if (!m_searchText.isEmpty())
        filters.push_back(label(QStringLiteral("• ") + trKey("210") + m_searchText, 9));
    // With no filter set, the box says so instead of staying empty.
    if (filters.empty())
        filters.push_back(label(trKey("528"), 9));
    // The heading goes in front only now; added earlier, it would make the list look filled to the
    // test above.
    filters.insert(filters.begin(), label(trKey("529"), 10, true));
    const Block filterBox = box(column(std::move(filters), {.cross = CrossAxis::Stretch, .spacing = 2}),
                                {.padding = QMarginsF(8, 8, 8, 8), .border = {0.5, kLineGrey}});

    std::vector<Block> companyLines{label(company.name, thermal ? 10 : 18, true)};
    // A detail the company doesn't have takes its whole line away, label included.
    if (!company.phone.isEmpty())
        companyLines.push_back(label(trKey("523") + embedded(company.phone), thermal ? 7 : 10));
    if (!company.address.isEmpty())
        companyLines.push_back(label(trKey("524") + company.address, thermal ? 7 : 10));
    if (!company.taxNumber.isEmpty())
        companyLines.push_back(label(trKey("184") + embedded(company.taxNumber), thermal ? 7 : 10));
    const Block companyBlock = column(std::move(companyLines), {.cross = CrossAxis::Start, .spacing = 2});
    const Block titleBox = box(centred(title, thermal ? 10 : 16, true),
                               {.padding = QMarginsF(10, 10, 10, 10), .background = kLightGrey, .border = {1, kLineGrey}});

    Document doc;
    Section s;
    s.theme.face = FontFace::BoldOnly;
    s.theme.direction = Qt::RightToLeft;
    // The narrow roll gets one line for each return, with number, date and amount; the table, the
    // logo and the summary box are for A4.
    if (thermal) {
        std::vector<Block> body{companyBlock, spacer(6), titleBox, spacer(4), amountText(printTime, {.size = 7}), spacer(10),
                                filterBox, spacer(10)};
        for (const Json &row : shown) {
            // `pdf::row` is spelled out because the loop variable `row` hides the function of that
            // name.
            body.push_back(pdf::row({expanded(label(QStringLiteral("#") + textOf(row, "id") + QStringLiteral("  ") +
                                                    printDate(row.value("created_at", Json())),
                                                8, true)),
                                 amountWithSign(money(numberOf(row, "final_return_amount")), currency, 8, true, 10)}));
            body.push_back(divider(0.3, kLineGrey, 2));
        }
        body.push_back(totalsLine(trKey("135"), money(total), currency, 9, true, 12));
        s.format = PageFormat::roll(58);
        s.body = {box(column(std::move(body), {.cross = CrossAxis::Stretch}), {.padding = QMarginsF(5, 5, 5, 5)})};
        doc.addPage(std::move(s));
        return doc;
    }
    s.format = PageFormat::a4(15);
    std::vector<Block> head{companyBlock};
    if (!header.logo.isNull())
        head.push_back(image(header.logo, 80, 80));
    const Block topRow = pdf::row(std::move(head), {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Start});
    std::vector<TableRow> rows;
    TableRow th;
    // The heads, the cells filled below and the column widths go by position, five of each, so a
    // column has to be added or moved in all three places.
    for (const char *key : {"511", "280", "231", "530", "531"})
        th.cells.push_back(centred(trKey(key), 10, true));
    th.background = kLightGrey;
    rows.push_back(std::move(th));
    for (const Json &row : shown) {
        TableRow r;
        const QString method = textOf(row, "refund_method");
        // A missing refund method gets the placeholder, as refundMethodLabel is called just for a
        // method that is there.
        r.cells = {centred(method.isEmpty() ? trKey("457") : return_document::refundMethodLabel(method, m_purchase), 9),
                   pdf::row({amountWithSign(money(numberOf(row, "final_return_amount")), currency, 9, false, 14)},
                        {.main = MainAxis::Center}),
                   centred(printDate(row.value("created_at", Json())), 9),
                   centred(QStringLiteral("#") + textOf(row, "original_invoice_number"), 9),
                   centred(QStringLiteral("#") + textOf(row, "id"), 9)};
        rows.push_back(std::move(r));
    }
    TableStyle style;
    style.outer = {0.5, kDarkGrey};
    style.inner = {0.5, kDarkGrey};
    style.cellPadding = QMarginsF(4, 4, 4, 4);
    // Marks the first row as the head, which is why it has to be pushed before the returns.
    style.headerRows = 1;
    const Block summaryBox =
        box(pdf::row({label(trKey("522") + QString::number(shown.size()), 12, true),
                  pdf::row({label(trKey("135"), 12, true), hspace(6), amountWithSign(money(total), currency, 12, true, 12)})},
                 {.main = MainAxis::SpaceBetween}),
            {.padding = QMarginsF(10, 10, 10, 10), .background = QColor(0xE8, 0xF5, 0xE9), .border = {1, kLineGrey}});
    s.body = {topRow,
              spacer(10),
              titleBox,
              spacer(8),
              pdf::row({label(trKey("525") + embedded(printTime), 11),
                    label(trKey("522") + QString::number(shown.size()) + QStringLiteral(" | ") + trKey("191") +
                              QLatin1Char(' ') + money(total),
                          11, true)},
                   {.main = MainAxis::SpaceBetween}),
              spacer(10),
              filterBox,
              spacer(10),
              table({ColumnWidth::flex(1.5), ColumnWidth::flex(1.5), ColumnWidth::flex(1.5), ColumnWidth::flex(2),
                     ColumnWidth::flex(2)},
                    std::move(rows), style),
              spacer(10),
              summaryBox,
              spacer(10),
              divider(0.5, kLineGrey, 0),
              spacer(4),
              centred(trKey("196") + embedded(company.phone), 9)};
    // The A4 list goes in as a flow, since its length depends on the number of returns; the roll
    // above is added as a single page.
    doc.addFlow(std::move(s));
    return doc;
}

// Prints all returns that the filters keep. Without settings, or when the rows can't be read, it
// throws and shows no dialog, so the caller has to catch and report.
QCoro::Task<> LocalReturnsInvoiceViewController::printFilteredResults()
{
    MyServices *services = MyServices::find();
    if (!services)
        throw std::runtime_error("No settings");
    SettingsStore &store = services->store();
    const bool thermal = printing::thermalPaper(store);
    QPointer<LocalReturnsInvoiceViewController> alive(this);
    QCoro::Task<document_company::Header> loading = company();
    const document_company::Header header = co_await std::move(loading);
    if (!alive)
        co_return;
    printing::Output options;
    options.shareFileName = listFileName(Clock::current().now().toMSecsSinceEpoch());
    options.dialogFormat = printing::paperDialogFormat(store);
    options.jobName = trKey(m_purchase ? "521" : "542");
    // Unpaged, the filtered list in memory is already complete and no further read is needed.
    if (!paged()) {
        co_await printing::output(store, listDocument(thermal, header), options);
        co_return;
    }
    // Every return the filters keep, not only the pages read. Failures reach the caller.
    QCoro::Task<RequestResult> reading = m_backend->page(pageQuery(0, 0, false));
    const RequestResult result = co_await std::move(reading);
    // Checked again after the second wait, because listDocument below reads the filters and the
    // side from this object.
    if (!alive)
        co_return;
    if (isStatus(result) || replyOf(result)->value("status", "") != "success")
        throw std::runtime_error("The returns could not be read");
    std::vector<Json> rows;
    for (const Json &row : (*replyOf(result))["data"])
        rows.push_back(row);
    // Nothing of the controller is used after this wait, so no further check of `alive` is needed.
    co_await printing::output(store, listDocument(thermal, header, rows), options);
}
