/*
 * Builds the sales, purchases and profit-and-loss reports as Json from the SQLite database. The
 * sales and purchases reports share tradeReport, which a TradeTables value steers to its tables
 * and report keys. Sales are summed from rows already totalled by day, purchases invoice by
 * invoice, but both fill the same ordered groups, and one common part ranks and lays them out. The
 * profit-and-loss report stands apart, with one aggregate query for each kind of income or cost.
 * The public report methods turn a std::exception into an error map.
 */
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"

#include "core/services/sqlite_service.h"
#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "data/data_source/local/financial_reports_data/report_query_support.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <set>
#include <unordered_map>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

using namespace report_query;

namespace {

// What tells the sales report from the purchases report.
struct TradeTables {
    // This name and the one of the details table also choose the way of reading: the code compares
    // them with the sales names, so changing them in kSales moves sales to the other branch.
    const char *invoices;         // invoice table
    const char *details;          // its lines
    // Separated by commas; tradeReport splits and trims the list, and uses each column's name as a
    // key in the payment entries too.
    const char *paymentColumns;   // grouping of the payment breakdown
    const char *partyTable;       // customers / supplier
    const char *partyIdColumn;    // customer_id / supplier_id
    const char *partyNameAlias;   // customer_name / supplier_name
    const char *partyKey;         // top_customers / top_supplier
    const char *dayAlias;         // sale_date / purchase_date
    // The report keys under which the three breakdowns by time are stored.
    const char *dailyKey;
    const char *monthlyKey;
    const char *hourlyKey;
    // Put in front of the exception's text when the report fails.
    const char *errorPrefix;
};

// The values are matched to the fields by position, so a field added to TradeTables needs its
// value at the same place in both constants.
const TradeTables kSales{"sales_invoices", "sales_invoice_details",
                         "selected_payment_method, selected_network_or_cash_payment",
                         "customers", "customer_id", "customer_name", "top_customers",
                         "sale_date", "daily_sales", "monthly_sales", "hourly_sales",
                         "Error generating sales report: "};

// Purchases are grouped by the payment method alone, where sales add a second column.
const TradeTables kPurchases{"purchases_invoices", "purchases_invoice_details",
                             "selected_payment_method",
                             "supplier", "supplier_id", "supplier_name", "top_supplier",
                             "purchase_date", "daily_purchases", "monthly_purchases", "hourly_purchases",
                             "Error generating purchases report: "};

// The ten products (by name) of the most revenue among the lines of the invoices created
// in [from, next): quantity, revenue, mean unit price and invoices, as the SQL grouping
// gave them. Sale lines come from the read the best-selling report shares.
Json topProductsByName(Database &db, const TradeTables &t, const QString &from, const QString &next)
{
    using namespace report_line_sums;
    // Held as shared and const because sale lines may be in use by another report; nothing here
    // may alter them.
    std::shared_ptr<const LineSums> sums;
    if (std::string_view(t.details) == "sales_invoice_details")
        sums = saleLines(db, from, next, false);
    else
        sums = std::make_shared<const LineSums>(readLines(db, t.invoices, t.details, from, next, false));
    // Highest revenue first; ties keep the names' order. Only the ten shown are made.
    std::vector<double> revenue;
    // revenue[i] must belong to byName[i], since highestFirst answers with indexes that are used
    // on byName below.
    revenue.reserve(sums->byName.size());
    for (const auto &entry : sums->byName)
        revenue.push_back(entry.second.revenue.number());
    Json top = Json::array();
    for (const std::size_t i : highestFirst(revenue, 10)) {
        const auto &[name, p] = sums->byName[i];
        // The average price is the sum of unit prices over their number, not revenue over
        // quantity: unit prices of 10 and 20 give 15 however many pieces each line sold. Without a
        // priced line it is null.
        top.push_back(Json{{"product_name", name.json()}, {"total_quantity", p.quantity.value()},
                           {"total_revenue", p.revenue.value()},
                           {"average_price", p.priced ? Json(p.unitPrices.number() / double(p.priced)) : Json()},
                           {"invoice_count", p.invoices}});
    }
    return top;
}

// The calendar parts SQLite's DATE() and strftime() give of a stamp.
struct StampParts {
    // Json rather than text, so that a part can be null when SQLite cannot read the stamp.
    Json day, weekDay, year, month, hour;
};

// Two digits at text[at]; -1 when they are not digits.
int twoDigits(const char *text, int at)
{
    // Reads two characters without knowing the length, so callers check the size first.
    const char a = text[at], b = text[at + 1];
    return (a >= '0' && a <= '9' && b >= '0' && b <= '9') ? (a - '0') * 10 + (b - '0') : -1;
}

// The day and hour of a stamp "yyyy-MM-dd", optionally followed by " HH:mm" or
// "THH:mm", ":ss" and a fraction, read here; anything else (a time zone, a day out of
// range, a fraction that SQLite rounds up to the next minute) is left to SQLite.
struct PlainStamp {
    // Minutes and seconds are left out on purpose of the comparison: two stamps within one hour
    // are equal, which lets tradeReport keep the groups of the row before.
    int year = 0, month = 0, day = 0, hour = 0;
    bool operator==(const PlainStamp &o) const
    {
        return year == o.year && month == o.month && day == o.day && hour == o.hour;
    }
};

// An empty result means "ask SQLite", not "invalid". The length is tested before each part is
// read.
std::optional<PlainStamp> plainStamp(const char *text, int size)
{
    if (!text || size < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // The year is read in two halves and joined further down: 20 and 24 make 2024.
    const int c = twoDigits(text, 0), y = twoDigits(text, 2), mo = twoDigits(text, 5), d = twoDigits(text, 8);
    // The month is checked before it is used to make a date. 2000 is a leap year, so 29 February
    // passes here and is tested against its real year below.
    if (c < 0 || y < 0 || mo < 1 || mo > 12 || d < 1 || d > QDate(2000, mo, 1).daysInMonth())
        return std::nullopt;
    int hour = 0;
    if (size > 10) {
        if ((text[10] != 'T' && text[10] != ' ') || size < 16 || text[13] != ':')
            return std::nullopt;
        hour = twoDigits(text, 11);
        const int minute = twoDigits(text, 14);
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
            return std::nullopt;
        // at marks how far the text has been understood. Whatever remains after it, such as
        // "+02:00" behind the seconds, fails the comparison with size.
        int at = 16;
        if (size > 16) {
            if (text[16] != ':' || size < 19)
                return std::nullopt;
            const int second = twoDigits(text, 17);
            if (second < 0 || second > 59)
                return std::nullopt;
            at = 19;
            double fraction = 0, scale = 1;
            // A dot without a digit behind it is not consumed, so such a stamp also goes to
            // SQLite.
            if (at + 1 < size && text[at] == '.' && text[at + 1] >= '0' && text[at + 1] <= '9') {
                for (++at; at < size && text[at] >= '0' && text[at] <= '9'; ++at) {
                    // The digits are gathered as a whole number beside their scale: ".25" becomes
                    // 25 and 100.
                    fraction = fraction * 10 + (text[at] - '0');
                    scale *= 10;
                }
            }
            // SQLite keeps milliseconds, rounded: 59.9995 s is the next minute.
            if (qint64((second + fraction / scale) * 1000 + 0.5) >= 60000)
                return std::nullopt;
        }
        if (at != size)
            return std::nullopt;
    }
    // Only here are the day and its own year tested together: 2023-02-29 got past the leap-year
    // check and is turned away now.
    const int year = c * 100 + y;
    if (year < 1 || !QDate(year, mo, d).isValid())
        return std::nullopt;
    return PlainStamp{year, mo, d, hour};
}

// Must give the same texts as sqliteStampParts, because both feed the same groups; a difference in
// form would split one day or hour in two.
StampParts partsOf(const PlainStamp &s)
{
    const QDate date(s.year, s.month, s.day);
    const QString day = dateText(date);
    // The remainder turns Qt's Sunday, 7, into SQLite's 0. The hour is padded to two digits, so 9
    // becomes "09" as '%H' writes it.
    return StampParts{day.toStdString(), std::to_string(date.dayOfWeek() % 7), day.left(4).toStdString(),
                      day.mid(5, 2).toStdString(), QStringLiteral("%1").arg(s.hour, 2, 10, QLatin1Char('0')).toStdString()};
}

// SQLite's own reading of a stamp it is not plain enough to read here.
StampParts sqliteStampParts(Database &db, const std::string &stamp)
{
    // One bound text serves all five columns through ?1. Columns SQLite cannot work out come back
    // NULL and end up in the group with the null key.
    const SqlRow row = db.queryFirst("SELECT DATE(?1) AS d, strftime('%w', ?1) AS w, strftime('%Y', ?1) AS y, "
                                     "strftime('%m', ?1) AS m, strftime('%H', ?1) AS h",
                                     {QString::fromStdString(stamp)});
    return StampParts{row["d"], row["w"], row["y"], row["m"], row["h"]};
}

// A group of invoices: its total, its count and the mean of its totals.
struct InvoiceGroup {
    // The mean is null for an empty group, which spares the callers a check for zero.
    report_line_sums::SqlSum total;
    qint64 count = 0;
    Json average() const { return count ? Json(total.inOrder / double(count)) : Json(); }
};

// Runs in three stages: gather the groups from the table's rows, lay them out as arrays, then
// fetch the previous period's total for the growth. Errors are left to pass up to getSalesReport
// and getPurchasesReport.
Json tradeReport(const TradeTables &t, const QString &fromDate, const QString &toDate)
{
    using namespace report_line_sums;
    Database &db = SqliteService::db();
    const Period p = comparedPeriod(fromDate, toDate);
    const std::string inv = t.invoices;
    // The end is exclusive and is bound to the day after the last one, so stamps late on the last
    // day still count: up to 2024-03-31 means below 2024-04-01.
    const std::string inPeriod = " WHERE created_at >= ? AND created_at < ?";
    std::vector<std::string> payColumns;
    // The list has a blank after its comma, hence the trimming.
    for (const QString &c : QString::fromLatin1(t.paymentColumns).split(QLatin1Char(','), Qt::SkipEmptyParts))
        payColumns.push_back(c.trimmed().toStdString());
    const int payCount = int(payColumns.size());

    // One read of the period's invoices gives the summary, the payment breakdown, the
    // parties and the daily, monthly and hourly totals, each as its SQL grouping gave it.
    SqlSum final, subtotal, tax, discount;
    qint64 count = 0;
    // These are ordered maps for two reasons: walking them gives rows in key order, and their
    // values stay in place when more keys are added, which the pointers kept in the purchases
    // branch depend on.
    std::map<std::vector<SqlKey>, InvoiceGroup> payments;
    std::map<SqlKey, InvoiceGroup> parties;
    struct DayGroup {
        InvoiceGroup sums;
        Json weekDay;
    };
    std::map<SqlKey, DayGroup> daily;
    std::map<std::pair<SqlKey, SqlKey>, InvoiceGroup> monthly;
    std::map<SqlKey, InvoiceGroup> hourly;
    // Anything but a text, a null above all, becomes the default key, so unreadable stamps share
    // one group.
    const auto keyOf = [](const Json &v) {
        SqlKey k;
        if (v.is_string()) {
            k.kind = 2;
            k.text = v.get<std::string>();
        }
        return k;
    };
    const bool byDay = std::string_view(t.invoices) == "sales_invoices";
    // Reads a NULL column as 0.0, so a row always adds a value to the sum.
    const auto real = [](sqlite3_stmt *row, int column) {
        Cell cell;
        cell.type = SQLITE_FLOAT;
        cell.real = sqlite3_column_double(row, column);
        return cell;
    };
    if (byDay) {
        // The sales as the file keeps them by day, hour and way of payment, and by day and
        // customer: a few thousand rows for a month rather than every sale.
        const auto keyOrNull = [](sqlite3_stmt *row, int column) {
            SqlKey k = SqlKey::of(row, column);
            // An empty text in these columns is treated as no date or hour and joins the null
            // group.
            return k.kind == 2 && k.text.empty() ? SqlKey() : k;
        };
        LineReader hours(db,
            "SELECT date, hour, selected_payment_method, selected_network_or_cash_payment, invoices, final_amount, "
            "total_amount, tax_amount, discount_amount, NULLIF(week_day, '') FROM sales_day_hours "
            "WHERE day >= ? AND day < ?", p.from, dayAfter(p.to));
        // The two places follow the order of kSales's payment columns, because the entries are
        // later named by position.
        std::vector<SqlKey> payKey(2);
        while (hours.next()) {
            sqlite3_stmt *row = hours.row();
            // Each row stands for several invoices, so the counts grow by this number and not by
            // one.
            const qint64 invoices = sqlite3_column_int64(row, 4);
            const Cell amount = real(row, 5);
            count += invoices;
            final.add(amount);
            subtotal.add(real(row, 6));
            tax.add(real(row, 7));
            discount.add(real(row, 8));
            payKey[0] = SqlKey::of(row, 2);
            payKey[1] = SqlKey::of(row, 3);
            const SqlKey date = keyOrNull(row, 0);
            // The row goes into four groups at once. Year and month are cut from the date by
            // position, "2024-03-05" giving "2024" and "03"; a null date gets a pair of null keys.
            InvoiceGroup *groups[] = {&payments[payKey], &daily[date].sums, &hourly[keyOrNull(row, 1)],
                                      &monthly[date.kind == 0 ? std::pair<SqlKey, SqlKey>()
                                                              : std::pair{keyOf(date.text.substr(0, 4)), keyOf(date.text.substr(5, 2))}]};
            daily[date].weekDay = columnJson(row, 9);
            for (InvoiceGroup *group : groups) {
                group->total.add(amount);
                group->count += invoices;
            }
        }
        // Customers need a second read, as the hourly rows do not name them. It covers the same
        // days, and several days of one customer add up in one group.
        LineReader customers(db, "SELECT customer_id, invoices, final_amount FROM sales_customer_days WHERE day >= ? AND day < ?",
                             p.from, dayAfter(p.to));
        while (customers.next()) {
            InvoiceGroup &group = parties[SqlKey::of(customers.row(), 0)];
            group.total.add(real(customers.row(), 2));
            group.count += sqlite3_column_int64(customers.row(), 1);
        }
    } else {
        // The order of the columns is fixed: 0 to 5 are read by number below, and the payment
        // columns start at 6.
        std::string sql = "SELECT created_at, final_amount, total_amount, tax_amount, discount_amount, "
                          + std::string(t.partyIdColumn);
        for (const std::string &c : payColumns)
            sql += ", " + c;
        sql += " FROM " + inv + inPeriod;
        // Remembers SQLite's answer for each odd stamp, so a repeated one costs a single query.
        std::map<std::string, StampParts> unusual;
        std::vector<SqlKey> payKey(static_cast<std::size_t>(payCount));
        std::optional<PlainStamp> lastPlain;
        StampParts parts;
        // Groups met on the row before are found again without a search: stamps of one
        // hour come together, and there are few ways of payment.
        std::vector<std::pair<std::vector<SqlKey>, InvoiceGroup *>> payGroups;
        // Finds a party by a key built from the row without making a SqlKey each time. The
        // pointers lead into parties, which remains the ordered source for the ranking.
        std::unordered_map<std::string, InvoiceGroup *> partyGroups;
        std::string partyKey;
        // The groups of the row before; null only until the first row is read.
        DayGroup *dayGroup = nullptr;
        InvoiceGroup *monthGroup = nullptr, *hourGroup = nullptr;
        LineReader invoices(db, sql.c_str(), p.from, dayAfter(p.to));
        while (invoices.next()) {
            sqlite3_stmt *row = invoices.row();
            ++count;
            Cell amount;
            amount.read(row, 1);
            final.add(amount);
            subtotal.add(row, 2);
            tax.add(row, 3);
            discount.add(row, 4);
            InvoiceGroup *pay = nullptr;
            // A plain walk over the payment ways met so far, comparing the row's columns directly
            // with the stored keys.
            for (const auto &[keys, group] : payGroups) {
                bool same = true;
                for (int i = 0; i < payCount && same; ++i)
                    same = sameValue(keys[std::size_t(i)], row, 6 + i);
                if (same) {
                    pay = group;
                    break;
                }
            }
            if (!pay) {
                for (int i = 0; i < payCount; ++i)
                    payKey[std::size_t(i)] = SqlKey::of(row, 6 + i);
                pay = &payments[payKey];
                // The address of the map's value is kept, so later rows of this payment way add to
                // it directly.
                payGroups.push_back({payKey, pay});
            }
            pay->total.add(amount);
            ++pay->count;
            // An invoice without a party stays in the totals and the other groups but makes no
            // entry among the parties.
            if (sqlite3_column_type(row, 5) != SQLITE_NULL) {
                partyKey.clear();
                appendKey(partyKey, row, 5);
                auto found = partyGroups.find(partyKey);
                if (found == partyGroups.end())
                    found = partyGroups.emplace(partyKey, &parties[SqlKey::of(row, 5)]).first;
                found->second->total.add(amount);
                ++found->second->count;
            }
            // The text is asked for before its length, so that the length is that of the text
            // form.
            const char *stamp = reinterpret_cast<const char *>(sqlite3_column_text(row, 0));
            const int size = sqlite3_column_bytes(row, 0);
            // True on the first row, which has no groups yet. Afterwards only a different hour or
            // an odd stamp calls for a new search.
            bool changed = !dayGroup;
            if (const std::optional<PlainStamp> plain = plainStamp(stamp, size)) {
                if (!lastPlain || !(*lastPlain == *plain)) {
                    parts = partsOf(*plain);
                    lastPlain = plain;
                    changed = true;
                }
            } else {
                const std::string text(stamp ? stamp : "", std::size_t(size));
                auto found = unusual.find(text);
                if (found == unusual.end())
                    found = unusual.emplace(text, sqliteStampParts(db, text)).first;
                parts = found->second;
                // The groups are about to become those of the odd stamp. Were the last plain stamp
                // kept, a following row of that same hour would seem unchanged and be added to the
                // wrong groups.
                lastPlain.reset();
                changed = true;
            }
            if (changed) {
                dayGroup = &daily[keyOf(parts.day)];
                // Set at each search; the week day follows from the day, so repeating it does no
                // harm.
                dayGroup->weekDay = parts.weekDay;
                monthGroup = &monthly[{keyOf(parts.year), keyOf(parts.month)}];
                hourGroup = &hourly[keyOf(parts.hour)];
            }
            dayGroup->sums.total.add(amount);
            ++dayGroup->sums.count;
            monthGroup->total.add(amount);
            ++monthGroup->count;
            hourGroup->total.add(amount);
            ++hourGroup->count;
        }
    }

    Json paymentMethods = Json::array();
    // The percentage is the share of invoices, not of money: 3 of 8 gives 37.5. Without groups the
    // loop does not run, so an empty period does not reach the division.
    for (const auto &[key, group] : payments) {
        Json entry = Json::object();
        for (int i = 0; i < payCount; ++i)
            entry[payColumns[std::size_t(i)]] = key[std::size_t(i)].json();
        entry["amount"] = group.total.value();
        entry["count"] = group.count;
        // Rounded by SQLite, whose ROUND the figures always went through.
        entry["percentage"] = db.queryValue("SELECT ROUND(?, 2)", {double(group.count) * 100.0 / double(count)});
        paymentMethods.push_back(std::move(entry));
    }

    // The ten parties of the most spent; ties in the parties' order.
    std::vector<const std::pair<const SqlKey, InvoiceGroup> *> ranked;
    // Pointers into the map spare copying the groups, and start in key order, which the stable
    // sort keeps for equal totals.
    for (const auto &entry : parties)
        ranked.push_back(&entry);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto *a, const auto *b) { return a->second.total.number() > b->second.total.number(); });
    Json topParties = Json::array();
    const std::string nameSql = "SELECT name FROM " + std::string(t.partyTable) + " WHERE id = ?";
    // Names are looked up only for the entries shown, at most ten queries.
    for (std::size_t i = 0; i < ranked.size() && i < 10; ++i) {
        const SqlKey &id = ranked[i]->first;
        const InvoiceGroup &group = ranked[i]->second;
        Json entry = Json::object();
        entry[t.partyIdColumn] = id.json();
        entry[t.partyNameAlias] = db.queryValue(nameSql, {id.json()});
        entry["total_spent"] = group.total.value();
        entry["invoice_count"] = group.count;
        entry["average_invoice"] = group.average();
        topParties.push_back(std::move(entry));
    }

    Json topProducts = topProductsByName(db, t, p.from, dayAfter(p.to));

    Json dailyRows = Json::array();
    // No gaps are filled: a day without invoices has no row, and the same holds for the months and
    // hours below.
    for (const auto &[key, day] : daily)
        dailyRows.push_back(Json{{t.dayAlias, key.json()}, {"day_number", day.weekDay}, {"daily_total", day.sums.total.value()},
                                 {"daily_count", day.sums.count}, {"daily_average", day.sums.average()}});
    Json monthlyRows = Json::array();
    for (const auto &[key, month] : monthly)
        monthlyRows.push_back(Json{{"year", key.first.json()}, {"month", key.second.json()},
                                   {"monthly_total", month.total.value()}, {"monthly_count", month.count}});
    Json hourlyRows = Json::array();
    for (const auto &[key, hour] : hourly)
        hourlyRows.push_back(Json{{"hour", key.json()}, {"hourly_total", hour.total.value()}, {"hourly_count", hour.count}});

    // Must read from the same source as the current period, or the growth would compare unlike
    // sums. TOTAL gives 0.0 without rows, which SUM needs COALESCE for.
    const double previousTotal = number(db.queryValue(
        byDay ? std::string("SELECT TOTAL(final_amount) FROM sales_day_hours WHERE day >= ? AND day < ?")
              : "SELECT COALESCE(SUM(final_amount), 0) FROM " + inv + inPeriod,
        days(p.previousFrom, p.previousTo)));

    const double total = final.number();
    Json report = reportMap();
    report["total_amount"] = total;
    report["subtotal"] = subtotal.number();
    report["total_tax"] = tax.number();
    report["total_discount"] = discount.number();
    report["invoice_count"] = count;
    // An empty period shows 0 instead of dividing by zero.
    report["average_invoice_value"] = count > 0 ? round2(final.inOrder / double(count)) : 0.0;
    report["growth_rate"] = round2(growthRate(total, previousTotal));
    report["payment_methods"] = std::move(paymentMethods);
    report[t.partyKey] = std::move(topParties);
    report["top_products"] = std::move(topProducts);
    report[t.dailyKey] = std::move(dailyRows);
    report[t.monthlyKey] = std::move(monthlyRows);
    report[t.hourlyKey] = std::move(hourlyRows);
    // Takes the unrounded totals; only the average and the growth above went through round2.
    putPeriodTotals(report, p, total, previousTotal);
    return report;
}

} // namespace

// Does not report a bad date. The day comes first in the slash form, so "5/3/2024" is 5 March;
// then the ISO form is tried, and any other text, an empty one included, gives today.
QString LocalFinancialReportsData::parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        date = today();
    return dateText(date);
}

Json LocalFinancialReportsData::getProfitLossReport(const QString &fromDate, const QString &toDate)
{
    try {
        Database &db = SqliteService::db();
        // Both dates are needed for a filter. With one of them empty, the other is ignored and the
        // sums run over all rows.
        const bool filtered = !fromDate.isEmpty() && !toDate.isEmpty();
        // Has two values or none, and must stay in step with the clause made by byDay, whose
        // placeholders it fills.
        const SqlParams period = filtered ? days(fromDate, toDate) : SqlParams{};
        // Expense days are stored as bare days and compared as such.
        const SqlParams expenseDays = filtered ? SqlParams{fromDate, toDate} : SqlParams{};
        // Gives an empty text when unfiltered, so it can be appended to any of the statements. The
        // end is exclusive.
        const auto byDay = [filtered](const char *column) {
            const std::string c = column;
            return filtered ? " WHERE " + c + " >= ? AND " + c + " < ?" : std::string();
        };

        const Json sales = firstRow(db,
            "SELECT COALESCE(SUM(final_amount), 0) AS total, COUNT(*) AS count, COALESCE(SUM(tax_amount), 0) AS tax "
            "FROM sales_invoices" + byDay("created_at"), period);
        const Json purchases = firstRow(db,
            "SELECT COALESCE(SUM(final_amount), 0) AS total, COUNT(*) AS count FROM purchases_invoices" + byDay("created_at"),
            period);
        // Both ends are included here, unlike in byDay, since a bare day has no time after it to
        // catch.
        const Json expenses = firstRow(db,
            "SELECT COALESCE(SUM(CAST(expense_amount AS REAL)), 0) AS total, COUNT(*) AS count FROM expenses"
                + std::string(filtered ? " WHERE expense_date BETWEEN ? AND ?" : ""),
            expenseDays);
        // Salaries as paid out, each payment on its own day: a partly paid salary counts
        // what was paid, as the cash flow does.
        const Json salaries = firstRow(db,
            "SELECT COALESCE(SUM(payment_amount), 0) AS total, COUNT(*) AS count FROM employee_salary_payment_history"
                + byDay("payment_date"),
            period);
        const Json returns = firstRow(db,
            "SELECT COALESCE(SUM(final_return_amount), 0) AS total, COUNT(*) AS count FROM returns_sales_invoices"
                + byDay("created_at"),
            period);

        // Goods sent back to a supplier lower what the purchases cost.
        const Json purchaseReturns = firstRow(db,
            "SELECT COALESCE(SUM(final_return_amount), 0) AS total, COUNT(*) AS count FROM returns_purchases_invoices"
                + byDay("created_at"),
            period);

        const double totalSales = number(sales.value("total", Json()));
        const double totalPurchaseReturns = number(purchaseReturns.value("total", Json()));
        const double totalPurchases = number(purchases.value("total", Json()));
        const double totalExpenses = number(expenses.value("total", Json()));
        const double totalSalaries = number(salaries.value("total", Json()));
        const double totalReturns = number(returns.value("total", Json()));
        // Sales returns lower the revenue, while purchase returns lower the costs in the next
        // step.
        const double netRevenue = totalSales - totalReturns;
        // Purchases of 600, returns of 100, expenses of 50 and salaries of 150 make costs of 700.
        const double totalCosts = totalPurchases - totalPurchaseReturns + totalExpenses + totalSalaries;
        const double netProfit = netRevenue - totalCosts;

        Json report = reportMap();
        report["total_sales"] = totalSales;
        report["total_purchases"] = totalPurchases;
        report["total_expenses"] = totalExpenses;
        report["total_salaries"] = totalSalaries;
        report["total_returns"] = totalReturns;
        report["net_revenue"] = netRevenue;
        report["total_costs"] = totalCosts;
        report["net_profit"] = netProfit;
        // With a net revenue of 1000 and costs of 700 the margin is 30. A revenue of zero or below
        // gives 0, as a share of it would mean nothing.
        report["profit_margin"] = netRevenue > 0 ? netProfit / netRevenue * 100 : 0.0;
        // The tax on the sales invoices as written; sales returns are not taken off.
        report["tax_collected"] = number(sales.value("tax", Json()));
        report["sales_count"] = integer(sales.value("count", Json()));
        report["purchases_count"] = integer(purchases.value("count", Json()));
        report["expenses_count"] = integer(expenses.value("count", Json()));
        report["salary_payments_count"] = integer(salaries.value("count", Json()));
        report["returns_count"] = integer(returns.value("count", Json()));
        // Handed back as they were given, so an unfiltered report may carry an empty date.
        report["from_date"] = fromDate.toStdString();
        report["to_date"] = toDate.toStdString();
        report["total_purchase_returns"] = totalPurchaseReturns;
        report["purchase_returns_count"] = integer(purchaseReturns.value("count", Json()));
        return report;
    } catch (const std::exception &e) {
        return errorMap(e.what());
    }
}

Json LocalFinancialReportsData::getSalesReport(const QString &fromDate, const QString &toDate)
{
    try {
        return tradeReport(kSales, fromDate, toDate);
    } catch (const std::exception &e) {
        // The prefix tells the reader of the message which of the two trade reports failed.
        return errorMap(kSales.errorPrefix + std::string(e.what()));
    }
}

Json LocalFinancialReportsData::getPurchasesReport(const QString &fromDate, const QString &toDate)
{
    try {
        return tradeReport(kPurchases, fromDate, toDate);
    } catch (const std::exception &e) {
        return errorMap(kPurchases.errorPrefix + std::string(e.what()));
    }
}
