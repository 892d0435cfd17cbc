/*
 * Sums one user's unclaimed sales and sales returns over a period and, on closing, writes those
 * sums to cashier_closures and stamps the new row's id on the same documents. The summary and the
 * closing share _querySalesData but reach it differently: the summary goes through two wrappers
 * that turn a failure into zeros, while the closing calls it directly inside its transaction, so
 * that a failure stops it. The filter kOpenShift ties the steps together: a stamped document drops
 * out of later sums, so summing has to come before stamping.
 */
#include "data/data_source/local/cashier_closure_data/local_cashier_closure_data.h"

#include "core/class/operation_error.h"
#include "core/functions/local_time.h"
#include "core/functions/money.h"
#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_numbers.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QDateTime>

#include <cmath>
#include <exception>
#include <string>

namespace {

// The user's documents of the period that no closing has claimed yet.
constexpr const char *kOpenShift =
    " WHERE user_id = ? AND (closure_id IS NULL OR closure_id = 0 OR closure_id = '') AND created_at BETWEEN ? AND ?";

// The money keys of _querySalesData, zeroed as 0.0. The names must match on both sides, since
// _calculateCurrentSalesData reads them with at(), which throws on a missing key.
const char *const kSalesKeys[] = {"total_cash_sales", "total_network_sales", "total_deferred_sales", "total_exchange_sales",
                                  "total_cash_returns", "total_exchange_returns"};
// Zeroed as the integer 0, so the fallback carries the same JSON types as real sums.
const char *const kCountKeys[] = {"total_sales_count", "total_returns_count", "total_cash_returns_count",
                                  "total_exchange_returns_count", "total_exchange_count", "cash_sales_count",
                                  "network_sales_count", "deferred_sales_count"};

Json zeroSalesData()
{
    Json zeros = Json::object();
    for (const char *key : kSalesKeys)
        zeros[key] = 0.0;
    for (const char *key : kCountKeys)
        zeros[key] = 0;
    return zeros;
}

struct Sum {
    double total = 0;
    qint64 count = 0;
};

// The query has to name its columns total and count: a column under another name is not found here
// and reads as 0 without an error.
Sum sumOf(Database &db, const std::string &sql, const SqlParams &params)
{
    const SqlRow row = db.queryFirst(sql, params);
    // The sum of amounts in cents is cents, whatever binary arithmetic adds to it.
    return {money_round::cents(LocalCashierClosureData::safeToDouble(row.value("total", Json()))),
            LocalCashierClosureData::safeToInt(row.value("count", Json()))};
}

Json pair(double total, qint64 count)
{
    return Json{{"total", total}, {"count", count}};
}

// An absent key and a map that isn't an object both read as null, so the closing can pick optional
// fields such as "notes" without testing for them first.
Json valueOr(const Json &map, const char *key)
{
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? Json(nullptr) : *it;
}

QString describe(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

Json LocalCashierClosureData::_querySalesData(Database &executor, const QString &userId, const QString &start,
                                              const QString &end)
{
    const std::string sales = std::string("SELECT COALESCE(SUM(final_amount), 0) AS total, COUNT(*) AS count FROM sales_invoices") +
                              kOpenShift;
    const std::string returns =
        std::string("SELECT COALESCE(SUM(final_return_amount), 0) AS total, COUNT(*) AS count FROM returns_sales_invoices") +
        kOpenShift + " AND refund_method = ?";
    // The three placeholders of kOpenShift come first in each query, so these values lead each
    // parameter list. The lambda copies them and appends the payment or refund values, which must
    // follow the order of the AND clauses.
    const SqlParams shift{userId, start, end};
    auto with = [&shift](std::initializer_list<SqlParam> more) {
        SqlParams params = shift;
        params.insert(params.end(), more.begin(), more.end());
        return params;
    };

    // Two fields class a sale. Method "cash" with "cash_payment" is wholly cash, and method "cash"
    // with "network_payment" is a card sale that may hold a cash part. Deferred sales are picked
    // by the method alone, exchange sales by the second field alone.
    const Sum cashOnly = sumOf(executor, sales + " AND selected_payment_method = ? AND selected_network_or_cash_payment = ?",
                               with({"cash", "cash_payment"}));
    // A card sale topped up in cash: its cash part is drawer cash, the rest is card. Each
    // row counts the invoices whose money it holds, so a mixed sale counts once under cash
    // and once under network, and a part of nothing is not counted.
    // A sale corrected later never counts more cash than its own final amount.
    const std::string cashPart = "MAX(0, MIN(COALESCE(cash_amount, 0), final_amount))";
    // A final amount of 100 with 30 paid in cash splits into 30 cash and 70 card. If the sale is
    // later corrected to 20, MIN caps the cash at 20 and the card part becomes 0, so the two parts
    // still add up to the final amount.
    const std::string cardPart = "(final_amount - " + cashPart + ")";
    // In SQLite the comparison gives 1 or 0 for a row, so its SUM counts the rows whose part is
    // above zero. SUM over no rows is null, hence the COALESCE around both.
    const std::string mixed = "SELECT COALESCE(SUM(" + cashPart + "), 0) AS total, COALESCE(SUM(" + cashPart +
                              " > 0), 0) AS count FROM sales_invoices" + kOpenShift +
                              " AND selected_payment_method = ? AND selected_network_or_cash_payment = ?";
    const std::string card = "SELECT COALESCE(SUM(" + cardPart + "), 0) AS total, COALESCE(SUM(" + cardPart +
                             " > 0), 0) AS count FROM sales_invoices" + kOpenShift +
                             " AND selected_payment_method = ? AND selected_network_or_cash_payment = ?";
    const Sum cashParts = sumOf(executor, mixed, with({"cash", "network_payment"}));
    const Sum network = sumOf(executor, card, with({"cash", "network_payment"}));
    // Rounded once more after the addition, because two amounts in whole cents can still leave a
    // stray binary fraction, as 0.1 + 0.2 does.
    const Sum cash{money_round::cents(cashOnly.total + cashParts.total), cashOnly.count + cashParts.count};
    const Sum deferred = sumOf(executor, sales + " AND selected_payment_method = ?", with({"deferred"}));
    const Sum exchange = sumOf(executor, sales + " AND selected_network_or_cash_payment = ?", with({"exchange_payment"}));
    // These two texts are compared with the stored refund_method as they stand. They are data, not
    // labels to translate: changing one would drop its returns from the sums.
    const Sum cashReturns = sumOf(executor, returns, with({QStringLiteral("نقدي")}));
    const Sum exchangeReturns = sumOf(executor, returns, with({QStringLiteral("إستبدال")}));
    // Counted separately over the shift's sales, because adding up the counts per method would be
    // wrong: a mixed sale of 30 cash and 70 card adds one to cash and one to network, but is a
    // single sale here.
    const qint64 salesCount = safeToInt(
        executor.queryValue(std::string("SELECT COUNT(*) FROM sales_invoices") + kOpenShift, shift));

    return Json{{"total_cash_sales", cash.total},
                {"total_network_sales", network.total},
                {"total_deferred_sales", deferred.total},
                {"total_exchange_sales", exchange.total},
                {"total_cash_returns", cashReturns.total},
                {"total_exchange_returns", exchangeReturns.total},
                {"total_sales_count", salesCount},
                {"total_returns_count", cashReturns.count + exchangeReturns.count},
                {"total_cash_returns_count", cashReturns.count},
                {"total_exchange_returns_count", exchangeReturns.count},
                {"total_exchange_count", exchange.count},
                {"cash_sales_count", cash.count},
                {"network_sales_count", network.count},
                {"deferred_sales_count", deferred.count}};
}

// All zeros can mean an empty shift or a failed query, and only the console line tells them apart.
// That is good enough for a display but not for figures that get stored.
Json LocalCashierClosureData::_calculateSalesData(Database &executor, const QString &userId, const QString &start,
                                                  const QString &end)
{
    try {
        return _querySalesData(executor, userId, start, end);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("Error in _calculateSalesData: ") + describe(e));
        return zeroSalesData();
    }
}

// Maps the closure keys to the summary keys and leaves out total_sales_count and
// total_returns_count. A failed query already arrives as zeros from _calculateSalesData, so the
// catch here is for the mapping itself, such as a key that at() can't find.
Json LocalCashierClosureData::_calculateCurrentSalesData(Database &executor, const QString &userId, const QString &start,
                                                         const QString &end)
{
    try {
        const Json s = _calculateSalesData(executor, userId, start, end);
        return Json{{"cash_sales_total", s.at("total_cash_sales")},
                    {"network_sales_total", s.at("total_network_sales")},
                    {"deferred_sales_total", s.at("total_deferred_sales")},
                    {"exchange_sales_total", s.at("total_exchange_sales")},
                    {"cash_returns_total", s.at("total_cash_returns")},
                    {"exchange_returns_total", s.at("total_exchange_returns")},
                    {"cash_sales_count", s.at("cash_sales_count")},
                    {"network_sales_count", s.at("network_sales_count")},
                    {"deferred_sales_count", s.at("deferred_sales_count")},
                    {"exchange_sales_count", s.at("total_exchange_count")},
                    {"cash_returns_count", s.at("total_cash_returns_count")},
                    {"exchange_returns_count", s.at("total_exchange_returns_count")}};
    } catch (const std::exception &e) {
        console::line(QStringLiteral("Error in _calculateCurrentSalesData: ") + describe(e));
        Json zeros = Json::object();
        for (const char *key : {"cash_sales_total", "network_sales_total", "deferred_sales_total", "exchange_sales_total",
                                "cash_returns_total", "exchange_returns_total"})
            zeros[key] = 0.0;
        for (const char *key : {"cash_sales_count", "network_sales_count", "deferred_sales_count", "exchange_sales_count",
                                "cash_returns_count", "exchange_returns_count"})
            zeros[key] = 0;
        return zeros;
    }
}

// Works out the open shift as a preview: closeCashierAccount sums again on its own and reuses
// nothing computed here. Without an earlier closing the balance carried forward is 0 and the
// period starts at the user's oldest unclaimed document.
Json LocalCashierClosureData::getCashierSummaryByUser(const QString &userId)
{
    try {
        Database &db = SqliteService::db();
        // Thrown inside the try, so an unknown user is logged and wrapped under text 693 like the
        // other failures.
        if (db.queryFirst("SELECT id FROM myadmin WHERE id = ?", {userId}).is_null())
            throw OperationError(QStringLiteral("المستخدم غير موجود"));

        // The id decides between closings that carry the same created_at.
        const SqlRow last = db.queryFirst(
            "SELECT * FROM cashier_closures WHERE user_id = ? ORDER BY created_at DESC, id DESC LIMIT 1", {userId});
        const double lastBalance = last.is_null() ? 0.0 : safeToDouble(last["cashier_closing_balance"]);
        const QDateTime now = Clock::current().now();
        const QString end = localIsoTimestamp(now);
        // Both ends of the period are included, so a document dated exactly at the last closing's
        // end falls in this range as well. Its closure_id, once stamped, is what keeps it from
        // being counted twice.
        const QString start = last.is_null() ? _firstShiftStart(db, userId, end) : sqlvalue::text(last["shift_end_date"]);

        const Json f = _calculateCurrentSalesData(db, userId, start, end);
        const double cashSales = safeToDouble(f.at("cash_sales_total"));
        const double exchangeSales = safeToDouble(f.at("exchange_sales_total"));
        const double cashReturns = safeToDouble(f.at("cash_returns_total"));
        const double exchangeReturns = safeToDouble(f.at("exchange_returns_total"));
        const qint64 cashReturnsCount = safeToInt(f.at("cash_returns_count"));
        const qint64 exchangeReturnsCount = safeToInt(f.at("exchange_returns_count"));
        const QString period = trKey("271") + QLatin1Char(' ') + _formatDate(start) + QLatin1Char(' ') + trKey("272") +
                               QLatin1Char(' ') + _formatDate(end);

        // A last balance of 200, cash sales of 500, exchange sales of 50, cash returns of 30 and
        // exchange returns of 50 give 200 + 500 + 50 - 80 = 670 as the current cash balance.
        // Exchange sales and exchange returns stand on opposite sides, so equal ones cancel out.
        // Network and deferred sales stay out of it.
        return Json{
            {"cash_sales", pair(cashSales, safeToInt(f.at("cash_sales_count")))},
            {"network_sales", pair(safeToDouble(f.at("network_sales_total")), safeToInt(f.at("network_sales_count")))},
            {"deferred_sales", pair(safeToDouble(f.at("deferred_sales_total")), safeToInt(f.at("deferred_sales_count")))},
            {"exchange_sales", pair(exchangeSales, safeToInt(f.at("exchange_sales_count")))},
            {"cash_returns", pair(cashReturns, cashReturnsCount)},
            {"exchange_returns", pair(exchangeReturns, exchangeReturnsCount)},
            {"total_returns", pair(cashReturns + exchangeReturns, cashReturnsCount + exchangeReturnsCount)},
            {"last_closure_balance", lastBalance},
            {"current_cash_balance", lastBalance + cashSales + exchangeSales - (cashReturns + exchangeReturns)},
            {"period_info", period.toStdString()}};
    } catch (const std::exception &e) {
        console::line(QStringLiteral("Error in getCashierSummaryByUser: ") + describe(e));
        throw OperationError(trKey("693") + database_fault::userText(e));
    }
}

// The order of steps matters. The period is fixed first, then the sums are read, then the row is
// inserted to obtain its id, and last the documents are stamped with that id. Stamping earlier
// would empty the sums, because kOpenShift skips claimed documents. An exception on the way
// bypasses the commit, so neither the row nor any stamp remains.
qint64 LocalCashierClosureData::closeCashierAccount(const Json &data)
{
    try {
        Transaction txn(SqliteService::db());
        const QString userId = sqlvalue::text(valueOr(data, "user_id"));
        const QDateTime now = Clock::current().now();
        // One end text serves the sums, the stored row and the stamping. Reading the clock again
        // for the stamping could claim a document that the sums did not cover.
        const QString end = localIsoTimestamp(now);
        const std::optional<QString> lastEnd = _getLastEndDate(txn, userId);
        const QString start = lastEnd ? *lastEnd : _firstShiftStart(txn.db(), userId, end);

        // Inside the transaction, so the sums and the claims below cover the same
        // documents; a failed sum fails the closing rather than recording zeros.
        const Json f = _querySalesData(txn.db(), userId, start, end);
        const double opening = local_number::required(valueOr(data, "opening_balance"));
        const double actual = local_number::required(valueOr(data, "actual_cash"));

        const double cashSales = f.at("total_cash_sales").get<double>();
        const double networkSales = f.at("total_network_sales").get<double>();
        const double exchangeSales = f.at("total_exchange_sales").get<double>();
        const double cashReturns = f.at("total_cash_returns").get<double>();
        const double exchangeReturns = f.at("total_exchange_returns").get<double>();
        // Stored as the cents the closing shows, so that one closed at no difference has none.
        const double expectedCash = money_round::cents(opening + cashSales + exchangeSales - (cashReturns + exchangeReturns));
        const Json notes = valueOr(data, "notes");
        // Taken apart from end, so created_at can differ slightly from shift_end_date. The next
        // shift starts from shift_end_date, not from this time.
        const std::string insertedAt = nowLocalIso().toStdString();

        // The difference is counted cash minus expected cash, so a shortage is negative: an
        // opening of 200, cash sales of 500 and cash returns of 30 expect 670, and 665 counted
        // gives -5. With 300 of network sales the expected cash and network is 970.
        // cashier_closing_balance repeats the expected cash, not the counted cash, and it is the
        // figure the next summary carries forward, so the -5 stays with this closing.
        const qint64 closureId = txn.insertRow(
            "cashier_closures",
            Json{{"cashier_name", valueOr(data, "cashier_name")},
                 {"user_id", userId.toStdString()},
                 {"shift_start_date", start.toStdString()},
                 {"shift_end_date", end.toStdString()},
                 {"total_cash_sales", cashSales},
                 {"total_network_sales", networkSales},
                 {"total_deferred_sales", f.at("total_deferred_sales")},
                 {"total_exchange_sales", exchangeSales},
                 {"total_returns", money_round::cents(cashReturns + exchangeReturns)},
                 {"total_sales_count", f.at("total_sales_count")},
                 {"total_returns_count", f.at("total_returns_count")},
                 {"total_exchange_count", f.at("total_exchange_count")},
                 {"opening_balance", opening},
                 {"expected_cash", expectedCash},
                 {"expected_network", networkSales},
                 {"expected_cash_and_network", money_round::cents(expectedCash + networkSales)},
                 {"actual_cash", actual},
                 {"cash_difference", money_round::cents(actual - expectedCash)},
                 {"cashier_closing_balance", expectedCash},
                 {"total_cash_returns", cashReturns},
                 {"total_exchange_returns", exchangeReturns},
                 {"total_cash_returns_count", f.at("total_cash_returns_count")},
                 {"total_exchange_returns_count", f.at("total_exchange_returns_count")},
                 {"notes", notes.is_null() ? Json("") : notes},
                 {"status", "closed"},
                 {"created_at", insertedAt},
                 {"updated_at", insertedAt}});

        // Needs the same user, start and end as the sums above, and has to run before the commit:
        // a closing saved without its stamps would not show which documents it covers.
        _updateInvoicesWithClosureId(txn, userId, start, end, closureId);
        txn.commit();
        return closureId;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("Error in closeCashierAccount: ") + describe(e));
        throw OperationError(trKey("694") + database_fault::userText(e));
    }
}

Json LocalCashierClosureData::getClosureDetails(qint64 closureId)
{
    try {
        SqlRow row = SqliteService::db().queryFirst("SELECT * FROM cashier_closures WHERE id = ?", {closureId});
        // Raised inside the try, so a missing row is logged too and reaches the caller as the
        // cause behind text 699.
        if (row.is_null())
            throw OperationError(trKey("698"));
        return Json{{"closure_info", std::move(row)}};
    } catch (const std::exception &e) {
        console::line(QStringLiteral("Error in getClosureDetails: ") + describe(e));
        throw OperationError(trKey("699") + database_fault::userText(e));
    }
}

QString LocalCashierClosureData::_firstShiftStart(Database &executor, const QString &userId, const QString &end)
{
    // A first shift reaches back to the user's oldest unclaimed document, however old,
    // so nothing sold before the first closing is left out of every closing.
    const char *unclaimed = " WHERE user_id = ? AND (closure_id IS NULL OR closure_id = 0 OR closure_id = '') AND created_at <= ?";
    // The condition is pasted into both halves of the union, so the user and the end are bound
    // twice. MIN over no rows is null, and the shift then starts and ends at the same moment.
    const Json oldest = executor.queryValue(std::string("SELECT MIN(created_at) FROM (SELECT created_at FROM sales_invoices") +
                                                unclaimed + " UNION ALL SELECT created_at FROM returns_sales_invoices" +
                                                unclaimed + ")",
                                            {userId, end, userId, end});
    return oldest.is_null() ? end : sqlvalue::text(oldest);
}

std::optional<QString> LocalCashierClosureData::_getLastEndDate(Transaction &txn, const QString &userId)
{
    const Json last = txn.queryValue("SELECT MAX(shift_end_date) AS last_end_date FROM cashier_closures WHERE user_id = ?",
                                     {userId});
    // MAX over no rows still answers one null. It becomes nullopt, which tells closeCashierAccount
    // that this is the user's first shift.
    if (last.is_null())
        return std::nullopt;
    return sqlvalue::text(last);
}

void LocalCashierClosureData::_updateInvoicesWithClosureId(Transaction &txn, const QString &userId, const QString &start,
                                                           const QString &end, qint64 closureId)
{
    // The closure id comes first because SET stands before WHERE; the other three fill kOpenShift
    // in its order. As that filter passes over stamped documents, a second call can't take a
    // document away from an earlier closing.
    const SqlParams params{closureId, userId, start, end};
    txn.update(std::string("UPDATE sales_invoices SET closure_id = ?") + kOpenShift, params);
    txn.update(std::string("UPDATE returns_sales_invoices SET closure_id = ?") + kOpenShift, params);
}

double LocalCashierClosureData::safeToDouble(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        // The text " 12.50 " gives 12.5, while "12,50" and an empty text fail to convert and give
        // 0.
        const double d = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

// Numbers and texts differ on fractions: the number 2.7 is cut to 2 and -2.7 to -2, but the text
// "2.7" gives 0, because toLongLong accepts whole numbers only.
qint64 LocalCashierClosureData::safeToInt(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_unsigned())
        return static_cast<qint64>(value.get<quint64>());
    if (value.is_number_float())
        return static_cast<qint64>(std::trunc(value.get<double>()));
    if (value.is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

QString LocalCashierClosureData::_formatDate(const QString &text)
{
    const std::optional<QDateTime> parsed = local_time::parseStored(text);
    if (!parsed)
        return text;
    const QDate d = parsed->date();
    // Month and day are padded to two digits, so 5 March 2024 becomes 2024-03-05.
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
}
