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

// A period with its comparison window: the same number of days just before it.
struct Period {
    QString from;
    QString to;
    qint64 days = 0;
    QString previousFrom;
    QString previousTo;
};

Period comparedPeriod(const QString &fromDate, const QString &toDate)
{
    const QDate day = today();
    Period p;
    p.from = fromDate.isEmpty() ? dateText(firstOfMonth(day)) : fromDate;
    p.to = toDate.isEmpty() ? dateText(lastOfMonth(day)) : toDate;
    const QDate first = requireDate(p.from);
    const QDate last = requireDate(p.to);
    p.days = first.daysTo(last) + 1;
    p.previousFrom = dateText(first.addDays(-p.days));
    p.previousTo = dateText(last.addDays(-p.days));
    return p;
}

// The period and both totals, the way every compared report ends.
void putPeriodTotals(Json &report, const Period &p, double total, double previousTotal)
{
    report["current_period_total"] = total;
    report["previous_period_total"] = previousTotal;
    report["from_date"] = p.from.toStdString();
    report["to_date"] = p.to.toStdString();
    report["period_days"] = p.days;
}

// What tells the sales report from the purchases report.
struct TradeTables {
    const char *invoices;         // invoice table
    const char *details;          // its lines
    const char *paymentColumns;   // grouping of the payment breakdown
    const char *partyTable;       // customers / supplier
    const char *partyIdColumn;    // customer_id / supplier_id
    const char *partyNameAlias;   // customer_name / supplier_name
    const char *partyKey;         // top_customers / top_supplier
    const char *dayAlias;         // sale_date / purchase_date
    const char *dailyKey;
    const char *monthlyKey;
    const char *hourlyKey;
    const char *errorPrefix;
};

const TradeTables kSales{"sales_invoices", "sales_invoice_details",
                         "selected_payment_method, selected_network_or_cash_payment",
                         "customers", "customer_id", "customer_name", "top_customers",
                         "sale_date", "daily_sales", "monthly_sales", "hourly_sales",
                         "Error generating sales report: "};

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
    std::shared_ptr<const LineSums> sums;
    if (std::string_view(t.details) == "sales_invoice_details")
        sums = saleLines(db, from, next, false);
    else
        sums = std::make_shared<const LineSums>(readLines(db, t.invoices, t.details, from, next, false));
    // Highest revenue first; ties keep the names' order. Only the ten shown are made.
    std::vector<double> revenue;
    revenue.reserve(sums->byName.size());
    for (const auto &entry : sums->byName)
        revenue.push_back(entry.second.revenue.number());
    Json top = Json::array();
    for (const std::size_t i : highestFirst(revenue, 10)) {
        const auto &[name, p] = sums->byName[i];
        top.push_back(Json{{"product_name", name.json()}, {"total_quantity", p.quantity.value()},
                           {"total_revenue", p.revenue.value()},
                           {"average_price", p.priced ? Json(p.unitPrices.number() / double(p.priced)) : Json()},
                           {"invoice_count", p.invoices}});
    }
    return top;
}

// The calendar parts SQLite's DATE() and strftime() give of a stamp.
struct StampParts {
    Json day, weekDay, year, month, hour;
};

// Two digits at text[at]; -1 when they are not digits.
int twoDigits(const char *text, int at)
{
    const char a = text[at], b = text[at + 1];
    return (a >= '0' && a <= '9' && b >= '0' && b <= '9') ? (a - '0') * 10 + (b - '0') : -1;
}

// The day and hour of a stamp "yyyy-MM-dd", optionally followed by " HH:mm" or
// "THH:mm", ":ss" and a fraction, read here; anything else (a time zone, a day out of
// range, a fraction that SQLite rounds up to the next minute) is left to SQLite.
struct PlainStamp {
    int year = 0, month = 0, day = 0, hour = 0;
    bool operator==(const PlainStamp &o) const
    {
        return year == o.year && month == o.month && day == o.day && hour == o.hour;
    }
};

std::optional<PlainStamp> plainStamp(const char *text, int size)
{
    if (!text || size < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const int c = twoDigits(text, 0), y = twoDigits(text, 2), mo = twoDigits(text, 5), d = twoDigits(text, 8);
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
        int at = 16;
        if (size > 16) {
            if (text[16] != ':' || size < 19)
                return std::nullopt;
            const int second = twoDigits(text, 17);
            if (second < 0 || second > 59)
                return std::nullopt;
            at = 19;
            double fraction = 0, scale = 1;
            if (at + 1 < size && text[at] == '.' && text[at + 1] >= '0' && text[at + 1] <= '9') {
                for (++at; at < size && text[at] >= '0' && text[at] <= '9'; ++at) {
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
    const int year = c * 100 + y;
    if (year < 1 || !QDate(year, mo, d).isValid())
        return std::nullopt;
    return PlainStamp{year, mo, d, hour};
}

StampParts partsOf(const PlainStamp &s)
{
    const QDate date(s.year, s.month, s.day);
    const QString day = dateText(date);
    return StampParts{day.toStdString(), std::to_string(date.dayOfWeek() % 7), day.left(4).toStdString(),
                      day.mid(5, 2).toStdString(), QStringLiteral("%1").arg(s.hour, 2, 10, QLatin1Char('0')).toStdString()};
}

// SQLite's own reading of a stamp it is not plain enough to read here.
StampParts sqliteStampParts(Database &db, const std::string &stamp)
{
    const SqlRow row = db.queryFirst("SELECT DATE(?1) AS d, strftime('%w', ?1) AS w, strftime('%Y', ?1) AS y, "
                                     "strftime('%m', ?1) AS m, strftime('%H', ?1) AS h",
                                     {QString::fromStdString(stamp)});
    return StampParts{row["d"], row["w"], row["y"], row["m"], row["h"]};
}

// A group of invoices: its total, its count and the mean of its totals.
struct InvoiceGroup {
    report_line_sums::SqlSum total;
    qint64 count = 0;
    Json average() const { return count ? Json(total.inOrder / double(count)) : Json(); }
};

Json tradeReport(const TradeTables &t, const QString &fromDate, const QString &toDate)
{
    using namespace report_line_sums;
    Database &db = SqliteService::db();
    const Period p = comparedPeriod(fromDate, toDate);
    const std::string inv = t.invoices;
    const std::string inPeriod = " WHERE created_at >= ? AND created_at < ?";
    std::vector<std::string> payColumns;
    for (const QString &c : QString::fromLatin1(t.paymentColumns).split(QLatin1Char(','), Qt::SkipEmptyParts))
        payColumns.push_back(c.trimmed().toStdString());
    const int payCount = int(payColumns.size());

    // One read of the period's invoices gives the summary, the payment breakdown, the
    // parties and the daily, monthly and hourly totals, each as its SQL grouping gave it.
    SqlSum final, subtotal, tax, discount;
    qint64 count = 0;
    std::map<std::vector<SqlKey>, InvoiceGroup> payments;
    std::map<SqlKey, InvoiceGroup> parties;
    struct DayGroup {
        InvoiceGroup sums;
        Json weekDay;
    };
    std::map<SqlKey, DayGroup> daily;
    std::map<std::pair<SqlKey, SqlKey>, InvoiceGroup> monthly;
    std::map<SqlKey, InvoiceGroup> hourly;
    const auto keyOf = [](const Json &v) {
        SqlKey k;
        if (v.is_string()) {
            k.kind = 2;
            k.text = v.get<std::string>();
        }
        return k;
    };
    {
        std::string sql = "SELECT created_at, final_amount, total_amount, tax_amount, discount_amount, "
                          + std::string(t.partyIdColumn);
        for (const std::string &c : payColumns)
            sql += ", " + c;
        sql += " FROM " + inv + inPeriod;
        std::map<std::string, StampParts> unusual;
        std::vector<SqlKey> payKey(static_cast<std::size_t>(payCount));
        std::optional<PlainStamp> lastPlain;
        StampParts parts;
        // Groups met on the row before are found again without a search: stamps of one
        // hour come together, and there are few ways of payment.
        std::vector<std::pair<std::vector<SqlKey>, InvoiceGroup *>> payGroups;
        std::unordered_map<std::string, InvoiceGroup *> partyGroups;
        std::string partyKey;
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
                payGroups.push_back({payKey, pay});
            }
            pay->total.add(amount);
            ++pay->count;
            if (sqlite3_column_type(row, 5) != SQLITE_NULL) {
                partyKey.clear();
                appendKey(partyKey, row, 5);
                auto found = partyGroups.find(partyKey);
                if (found == partyGroups.end())
                    found = partyGroups.emplace(partyKey, &parties[SqlKey::of(row, 5)]).first;
                found->second->total.add(amount);
                ++found->second->count;
            }
            const char *stamp = reinterpret_cast<const char *>(sqlite3_column_text(row, 0));
            const int size = sqlite3_column_bytes(row, 0);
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
                lastPlain.reset();
                changed = true;
            }
            if (changed) {
                dayGroup = &daily[keyOf(parts.day)];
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
    for (const auto &entry : parties)
        ranked.push_back(&entry);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto *a, const auto *b) { return a->second.total.number() > b->second.total.number(); });
    Json topParties = Json::array();
    const std::string nameSql = "SELECT name FROM " + std::string(t.partyTable) + " WHERE id = ?";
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

    const double previousTotal = number(db.queryValue(
        "SELECT COALESCE(SUM(final_amount), 0) FROM " + inv + inPeriod, days(p.previousFrom, p.previousTo)));

    const double total = final.number();
    Json report = reportMap();
    report["total_amount"] = total;
    report["subtotal"] = subtotal.number();
    report["total_tax"] = tax.number();
    report["total_discount"] = discount.number();
    report["invoice_count"] = count;
    report["average_invoice_value"] = count > 0 ? round2(final.inOrder / double(count)) : 0.0;
    report["growth_rate"] = round2(growthRate(total, previousTotal));
    report["payment_methods"] = std::move(paymentMethods);
    report[t.partyKey] = std::move(topParties);
    report["top_products"] = std::move(topProducts);
    report[t.dailyKey] = std::move(dailyRows);
    report[t.monthlyKey] = std::move(monthlyRows);
    report[t.hourlyKey] = std::move(hourlyRows);
    putPeriodTotals(report, p, total, previousTotal);
    return report;
}

Json errorMap(const std::string &text)
{
    return Json{{"error", text}};
}

} // namespace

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
        const bool filtered = !fromDate.isEmpty() && !toDate.isEmpty();
        const SqlParams period = filtered ? days(fromDate, toDate) : SqlParams{};
        // Expense days are stored as bare days and compared as such.
        const SqlParams expenseDays = filtered ? SqlParams{fromDate, toDate} : SqlParams{};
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
        const double netRevenue = totalSales - totalReturns;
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
        report["profit_margin"] = netRevenue > 0 ? netProfit / netRevenue * 100 : 0.0;
        report["tax_collected"] = number(sales.value("tax", Json()));
        report["sales_count"] = integer(sales.value("count", Json()));
        report["purchases_count"] = integer(purchases.value("count", Json()));
        report["expenses_count"] = integer(expenses.value("count", Json()));
        report["salary_payments_count"] = integer(salaries.value("count", Json()));
        report["returns_count"] = integer(returns.value("count", Json()));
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

namespace {

// What the expenses report shows of its period, before it is laid out.
struct ExpenseFigures {
    double total = 0;
    qint64 count = 0;
    double average = 0;
    double previousTotal = 0;
    double monthlyAverage = 0;
    qint64 withInvoicesCount = 0;
    double withInvoicesTotal = 0;
    Json categories, daily, monthly, largest;
};

const char *const kExpenseAmount = "CAST(expense_amount AS REAL)";

// The figures as separate statements: kept for a file whose days or categories are no
// text, which the one read below does not compare as SQLite would.
ExpenseFigures expensesBySql(Database &db, const Period &p, const QString &yearBack)
{
    const SqlParams period{p.from, p.to};
    const std::string amount = kExpenseAmount;
    const std::string inPeriod = " FROM expenses WHERE expense_date BETWEEN ? AND ?";
    ExpenseFigures f;
    const Json summary = firstRow(db,
        "SELECT COALESCE(SUM(" + amount + "), 0) AS total_expenses, COUNT(*) AS expense_count, "
        "AVG(" + amount + ") AS average_expense" + inPeriod, period);
    f.total = number(summary.value("total_expenses", Json()));
    f.count = integer(summary.value("expense_count", Json()));
    f.average = number(summary.value("average_expense", Json()));

    f.categories = rows(db,
        "SELECT expense_category, SUM(" + amount + ") AS category_total, COUNT(*) AS category_count, "
        "AVG(" + amount + ") AS category_average, "
        "ROUND(SUM(" + amount + ") * 100.0 / (SELECT SUM(" + amount + ")" + inPeriod + "), 2) AS percentage"
        + inPeriod + " GROUP BY expense_category ORDER BY category_total DESC",
        {p.from, p.to, p.from, p.to});

    f.daily = rows(db,
        "SELECT expense_date, strftime('%w', expense_date) AS day_name, SUM(" + amount + ") AS daily_total, "
        "COUNT(*) AS daily_count" + inPeriod + " GROUP BY expense_date ORDER BY expense_date",
        period);

    f.monthly = rows(db,
        "SELECT strftime('%Y', expense_date) AS year, strftime('%m', expense_date) AS month, "
        "strftime('%m', expense_date) AS month_name, SUM(" + amount + ") AS monthly_total, COUNT(*) AS monthly_count"
        + inPeriod + " GROUP BY year, month ORDER BY year, month",
        period);

    f.largest = rows(db,
        "SELECT expense_title, expense_category, " + amount + " AS amount, expense_date, expense_description"
        + inPeriod + " ORDER BY " + amount + " DESC LIMIT 10",
        period);

    const Json withInvoices = firstRow(db,
        "SELECT COUNT(*) AS with_invoices_count, COALESCE(SUM(" + amount + "), 0) AS with_invoices_total"
        + inPeriod + " AND expense_invoice IS NOT NULL AND expense_invoice != ''",
        period);
    f.withInvoicesCount = integer(withInvoices.value("with_invoices_count", Json()));
    f.withInvoicesTotal = number(withInvoices.value("with_invoices_total", Json()));

    f.previousTotal = number(db.queryValue("SELECT COALESCE(SUM(" + amount + "), 0)" + inPeriod,
                                           {p.previousFrom, p.previousTo}));

    f.monthlyAverage = number(db.queryValue(
        "SELECT AVG(monthly_total) FROM (SELECT SUM(" + amount + ") AS monthly_total FROM expenses "
        "WHERE expense_date >= ? GROUP BY strftime('%Y', expense_date), strftime('%m', expense_date))",
        {yearBack}));
    return f;
}

// SQLite's strftime('%Y'), ('%m') and ('%w') of a stored day: worked out here for a plain
// "yyyy-MM-dd" day, asked of SQLite for anything else.
struct DayParts {
    report_line_sums::SqlKey year, month;
    Json weekDay;
};

DayParts dayParts(Database &db, const std::string &day)
{
    using report_line_sums::SqlKey;
    const auto digit = [&day](int i) { return day[std::size_t(i)] >= '0' && day[std::size_t(i)] <= '9'; };
    if (day.size() == 10 && day[4] == '-' && day[7] == '-' && digit(0) && digit(1) && digit(2) && digit(3) && digit(5)
        && digit(6) && digit(8) && digit(9)) {
        const QDate date(std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2)), std::stoi(day.substr(8, 2)));
        if (date.isValid() && date.year() > 0) {
            DayParts parts;
            parts.year.kind = parts.month.kind = 2;
            parts.year.text = day.substr(0, 4);
            parts.month.text = day.substr(5, 2);
            parts.weekDay = std::to_string(date.dayOfWeek() % 7);
            return parts;
        }
    }
    const SqlRow row = db.queryFirst("SELECT strftime('%Y', ?1) AS y, strftime('%m', ?1) AS m, strftime('%w', ?1) AS w",
                                     {QString::fromStdString(day)});
    const auto key = [](const Json &v) {
        SqlKey k;
        if (v.is_string()) {
            k.kind = 2;
            k.text = v.get<std::string>();
        }
        return k;
    };
    return DayParts{key(row.value("y", Json())), key(row.value("m", Json())), row.value("w", Json())};
}

// The SQL's ORDER BY … DESC: nothing lowest, equal values keep their order.
struct SumsHighestFirst {
    bool operator()(const report_line_sums::SqlSum &a, const report_line_sums::SqlSum &b) const
    {
        if (!b.any)
            return a.any;
        return a.any && a.number() > b.number();
    }
};

// The period, the period before it and the months back to `yearBack` read once, by day
// and entry as the statements above meet them, each figure summed in that order.
std::optional<ExpenseFigures> expensesInOnePass(Database &db, const Period &p, const QString &yearBack)
{
    using namespace report_line_sums;
    const std::string from = p.from.toStdString(), to = p.to.toStdString();
    const std::string previousFrom = p.previousFrom.toStdString(), previousTo = p.previousTo.toStdString();
    const std::string back = yearBack.toStdString();
    const std::string lowest = std::min(back, previousFrom);

    struct Group {
        SqlSum sum;
        qint64 count = 0, values = 0;
        void add(const Cell &amount)
        {
            sum.add(amount);
            ++count;
            if (amount.type != SQLITE_NULL)
                ++values;
        }
    };
    struct Largest {
        Cell amount;
        Json row;
    };
    SqlSum total, previous, withInvoices, unusedTotal;
    qint64 count = 0, values = 0, withInvoicesCount = 0;
    std::map<SqlKey, Group> categories;
    std::vector<std::pair<std::string, std::pair<Json, Group>>> daily;
    std::map<std::pair<SqlKey, SqlKey>, Group> monthly, yearMonths;
    std::vector<Largest> largest;
    const auto above = [](const Cell &a, const Cell &b) {   // a before b in ORDER BY amount DESC
        if (b.type == SQLITE_NULL)
            return a.type != SQLITE_NULL;
        return a.type != SQLITE_NULL && a.real > b.real;
    };
    {
        LineReader read(db, "SELECT expense_date, expense_category, CAST(expense_amount AS REAL), "
                            "expense_invoice IS NOT NULL AND expense_invoice != '', expense_title, expense_description "
                            "FROM expenses WHERE expense_date >= ? ORDER BY expense_date, id");
        sqlite3_bind_text(read.row(), 1, lowest.data(), int(lowest.size()), SQLITE_TRANSIENT);
        std::string day;
        DayParts parts;
        bool first = true;
        while (read.next()) {
            sqlite3_stmt *row = read.row();
            const int categoryType = sqlite3_column_type(row, 1);
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT || categoryType == SQLITE_BLOB)
                return std::nullopt;
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(row, 0));
            const std::size_t size = std::size_t(sqlite3_column_bytes(row, 0));
            if (first || day.size() != size || day.compare(0, size, text, size) != 0) {
                day.assign(text, size);
                parts = dayParts(db, day);
                first = false;
            }
            Cell amount;
            amount.read(row, 2);
            if (amount.type == SQLITE_INTEGER) {   // a cast to REAL gives none, but stay exact
                amount.type = SQLITE_FLOAT;
                amount.real = double(amount.integer);
            }
            if (day >= back)
                yearMonths[{parts.year, parts.month}].add(amount);
            if (day >= previousFrom && day <= previousTo)
                previous.add(amount);
            if (day < from || day > to)
                continue;
            total.add(amount);
            ++count;
            if (amount.type != SQLITE_NULL)
                ++values;
            if (sqlite3_column_int(row, 3) != 0) {
                ++withInvoicesCount;
                withInvoices.add(amount);
            }
            categories[SqlKey::of(row, 1)].add(amount);
            if (daily.empty() || daily.back().first != day)
                daily.push_back({day, {parts.weekDay, Group()}});
            daily.back().second.second.add(amount);
            monthly[{parts.year, parts.month}].add(amount);
            // The ten largest so far; an equal amount goes after those read before it.
            if (largest.size() < 10 || above(amount, largest.back().amount)) {
                auto at = std::upper_bound(largest.begin(), largest.end(), amount,
                                           [&above](const Cell &a, const Largest &l) { return above(a, l.amount); });
                Json entry = reportMap(5);
                entry["expense_title"] = columnJson(row, 4);
                entry["expense_category"] = columnJson(row, 1);
                entry["amount"] = amount.type == SQLITE_NULL ? Json() : Json(amount.real);
                entry["expense_date"] = columnJson(row, 0);
                entry["expense_description"] = columnJson(row, 5);
                largest.insert(at, Largest{amount, std::move(entry)});
                if (largest.size() > 10)
                    largest.pop_back();
            }
        }
    }
    const auto average = [](const Group &g) { return g.values ? Json(g.sum.inOrder / double(g.values)) : Json(); };

    ExpenseFigures f;
    f.total = total.number();
    f.count = count;
    f.average = values ? total.inOrder / double(values) : 0.0;
    f.previousTotal = previous.number();
    f.withInvoicesCount = withInvoicesCount;
    f.withInvoicesTotal = withInvoices.number();

    // Categories by name, then the highest total first.
    std::vector<std::pair<const SqlKey *, const Group *>> byTotal;
    for (const auto &[key, group] : categories)
        byTotal.push_back({&key, &group});
    std::stable_sort(byTotal.begin(), byTotal.end(),
                     [](const auto &a, const auto &b) { return SumsHighestFirst()(a.second->sum, b.second->sum); });
    f.categories = Json::array();
    for (const auto &[key, group] : byTotal) {
        Json share;
        if (group->sum.any && total.any && total.inOrder != 0) {
            const double ratio = group->sum.inOrder * 100.0 / total.inOrder;
            if (!std::isnan(ratio))
                share = db.queryValue("SELECT ROUND(?, 2)", {ratio});   // SQLite's rounding, not printf's
        }
        Json row = reportMap(5);
        row["expense_category"] = key->json();
        row["category_total"] = group->sum.value();
        row["category_count"] = group->count;
        row["category_average"] = average(*group);
        row["percentage"] = std::move(share);
        f.categories.push_back(std::move(row));
    }

    f.daily = Json::array();
    for (const auto &[day, entry] : daily) {
        Json row = reportMap(4);
        row["expense_date"] = day;
        row["day_name"] = entry.first;
        row["daily_total"] = entry.second.sum.value();
        row["daily_count"] = entry.second.count;
        f.daily.push_back(std::move(row));
    }

    f.monthly = Json::array();
    for (const auto &[key, group] : monthly) {
        Json row = reportMap(5);
        row["year"] = key.first.json();
        row["month"] = key.second.json();
        row["month_name"] = key.second.json();
        row["monthly_total"] = group.sum.value();
        row["monthly_count"] = group.count;
        f.monthly.push_back(std::move(row));
    }

    f.largest = Json::array();
    for (Largest &entry : largest)
        f.largest.push_back(std::move(entry.row));

    // AVG of the months' totals, in the months' order.
    SqlSum months;
    qint64 monthCount = 0;
    for (const auto &[key, group] : yearMonths) {
        if (!group.sum.any)
            continue;
        months.add(SQLITE_FLOAT, 0, group.sum.number());
        ++monthCount;
    }
    f.monthlyAverage = monthCount ? months.inOrder / double(monthCount) : 0.0;
    return f;
}

} // namespace

Json LocalFinancialReportsData::getExpensesReport(const QString &fromDate, const QString &toDate)
{
    try {
        Database &db = SqliteService::db();
        const Period p = comparedPeriod(fromDate, toDate);
        const QString yearBack = dateText(requireDate(p.to).addMonths(-12));
        std::optional<ExpenseFigures> read = expensesInOnePass(db, p, yearBack);
        ExpenseFigures f = read ? std::move(*read) : expensesBySql(db, p, yearBack);

        Json report = reportMap();
        report["total_expenses"] = f.total;
        report["expense_count"] = f.count;
        report["average_expense"] = f.average;
        report["growth_rate"] = growthRate(f.total, f.previousTotal);
        report["monthly_average"] = f.monthlyAverage;
        report["with_invoices_count"] = f.withInvoicesCount;
        report["with_invoices_total"] = f.withInvoicesTotal;
        report["invoices_percentage"] = f.count >= 1 ? double(f.withInvoicesCount) / double(f.count) * 100 : 0.0;
        report["categories"] = std::move(f.categories);
        report["daily_expenses"] = std::move(f.daily);
        report["monthly_expenses"] = std::move(f.monthly);
        report["largest_expenses"] = std::move(f.largest);
        putPeriodTotals(report, p, f.total, f.previousTotal);
        return report;
    } catch (const std::exception &e) {
        return errorMap(e.what());
    }
}

namespace {

// What the salaries report shows of its period, before it is laid out.
struct SalaryFigures {
    double totalPaid = 0, totalNet = 0, totalBasic = 0, totalAllowances = 0, totalBonuses = 0, totalDeductions = 0,
           totalRemaining = 0, previousTotal = 0;
    qint64 records = 0, employees = 0;
    Json salaryStatus, paymentMethods, topSalaries, departments, monthly, deductions;
};

// Paid salaries of a period, by the day of payment (a payment late on the last day still
// belongs to it).
const char *const kPaidIn = "es.payment_status = 'paid' AND es.payment_date >= ? AND es.payment_date < ?";

// The figures as separate statements: kept for a file holding an amount that is no number
// or a month, year or employee that is no whole number, which SQLite's own sums and
// comparisons are left to.
SalaryFigures salariesBySql(Database &db, const Period &p)
{
    const SqlParams period = days(p.from, p.to);
    const std::string paid = kPaidIn;
    SalaryFigures f;
    const Json summary = firstRow(db,
        "SELECT COALESCE(SUM(es.paid_amount), 0) AS total_paid, COALESCE(SUM(es.net_salary), 0) AS total_net_salary, "
        "COALESCE(SUM(es.basic_salary), 0) AS total_basic, COALESCE(SUM(es.allowances), 0) AS total_allowances, "
        "COALESCE(SUM(es.bonuses), 0) AS total_bonuses, COALESCE(SUM(es.deductions), 0) AS total_deductions, "
        "COALESCE(SUM(es.remaining_balance), 0) AS total_remaining, COUNT(*) AS salary_records_count, "
        "COUNT(DISTINCT es.employee_id) AS employees_count FROM employee_salaries es WHERE " + paid,
        period);
    f.totalPaid = number(summary.value("total_paid", Json()));
    f.totalNet = number(summary.value("total_net_salary", Json()));
    f.totalBasic = number(summary.value("total_basic", Json()));
    f.totalAllowances = number(summary.value("total_allowances", Json()));
    f.totalBonuses = number(summary.value("total_bonuses", Json()));
    f.totalDeductions = number(summary.value("total_deductions", Json()));
    f.totalRemaining = number(summary.value("total_remaining", Json()));
    f.records = integer(summary.value("salary_records_count", Json()));
    f.employees = integer(summary.value("employees_count", Json()));

    f.salaryStatus = rows(db,
        "SELECT payment_status, SUM(net_salary) AS status_total, COUNT(*) AS status_count FROM employee_salaries "
        "WHERE created_at >= ? AND created_at < ? GROUP BY payment_status",
        period);

    f.paymentMethods = rows(db,
        "SELECT es.payment_method, SUM(es.paid_amount) AS method_total, COUNT(*) AS method_count "
        "FROM employee_salaries es WHERE " + paid + " GROUP BY es.payment_method",
        period);

    f.topSalaries = rows(db,
        "SELECT e.name_ar AS employee_name, e.department_name, e.position_name, es.net_salary, es.paid_amount, "
        "es.payment_date, es.salary_month, es.salary_year FROM employee_salaries es "
        "JOIN employees e ON e.id = es.employee_id WHERE " + paid + " ORDER BY es.net_salary DESC LIMIT 10",
        period);

    f.departments = rows(db,
        "SELECT e.department_name, SUM(es.paid_amount) AS department_total, COUNT(es.id) AS department_count, "
        "AVG(es.net_salary) AS department_average FROM employee_salaries es "
        "JOIN employees e ON e.id = es.employee_id WHERE " + paid
        + " GROUP BY e.department_name ORDER BY department_total DESC",
        period);

    f.monthly = rows(db,
        "SELECT es.salary_year, es.salary_month, SUM(es.paid_amount) AS monthly_total, COUNT(*) AS monthly_count, "
        "COUNT(DISTINCT es.employee_id) AS employees_paid FROM employee_salaries es WHERE " + paid
        + " GROUP BY es.salary_year, es.salary_month ORDER BY es.salary_year, es.salary_month",
        period);

    // EXISTS, not a join: two paid rows for one month must not count an entry twice.
    f.deductions = rows(db,
        "SELECT dt.deduction_name_ar, SUM(de.deduction_amount) AS total_deduction, COUNT(*) AS deduction_count "
        "FROM employee_deduction_entries de JOIN employee_deduction_types dt ON dt.id = de.deduction_type_id "
        "WHERE EXISTS (SELECT 1 FROM employee_salaries es WHERE es.employee_id = de.employee_id "
        "AND es.salary_month = de.salary_month AND es.salary_year = de.salary_year AND " + paid + ") "
        "GROUP BY dt.deduction_name_ar ORDER BY total_deduction DESC",
        period);

    f.previousTotal = number(db.queryValue(
        "SELECT COALESCE(SUM(es.paid_amount), 0) FROM employee_salaries es WHERE " + paid,
        days(p.previousFrom, p.previousTo)));
    return f;
}

// A column's value read once, its text in place.
struct Value {
    int type = SQLITE_NULL;
    double num = 0;
    std::string_view text;

    static Value of(sqlite3_stmt *row, int column)
    {
        Value v;
        v.type = sqlite3_column_type(row, column);
        if (v.type == SQLITE_INTEGER || v.type == SQLITE_FLOAT) {
            v.num = sqlite3_column_double(row, column);
        } else if (v.type != SQLITE_NULL) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_blob(row, column));
            v.text = std::string_view(text ? text : "", std::size_t(sqlite3_column_bytes(row, column)));
        }
        return v;
    }
    // A text column's value within [from, next), as SQLite compares text with text
    // (a null or a blob never is).
    bool within(const std::string &from, const std::string &next) const
    {
        return type == SQLITE_TEXT && text >= from && text < next;
    }
};

// The few groups of a list (statuses, methods, departments), found without building a key
// for every row; in SQLite's grouping order once sorted.
template <class T>
struct Groups {
    std::vector<std::pair<report_line_sums::SqlKey, T>> list;

    // The value's group; nothing for a blob, which the lists here leave to SQLite.
    T *at(const Value &v)
    {
        if (v.type == SQLITE_BLOB)
            return nullptr;
        const int kind = v.type == SQLITE_NULL ? 0 : v.type == SQLITE_TEXT ? 2 : 1;
        for (auto &[key, group] : list) {
            if (key.kind == kind && (kind == 0 || (kind == 1 ? key.num == v.num : key.text == v.text)))
                return &group;
        }
        report_line_sums::SqlKey key;
        key.kind = kind;
        key.num = v.num;
        key.text = std::string(v.text);
        list.emplace_back(std::move(key), T());
        return &list.back().second;
    }
    std::vector<std::pair<report_line_sums::SqlKey, T>> &sorted()
    {
        std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        return list;
    }
};

// The salaries paid in the period or the one before it and those entered in the period,
// read once in the order the statements above meet them (by entry, each with its
// employee), then the deductions of the months paid; each figure summed in that order.
std::optional<SalaryFigures> salariesInOnePass(Database &db, const Period &p)
{
    using namespace report_line_sums;
    struct Count {
        SqlSum sum;
        qint64 count = 0;
    };
    struct Department {
        SqlSum paid, net;
        qint64 count = 0, nets = 0;
    };
    struct Month {
        SqlSum paid;
        qint64 count = 0;
        DistinctIds employees;
    };
    // A candidate of the ten highest, kept as read; made a row only if it stays.
    struct Top {
        Cell net;
        std::optional<std::string> texts[4];   // name, department, position, payment date (text columns)
        Cell paid, month, year;
    };
    SqlSum paid, net, basic, allowances, bonuses, deductions, remaining, previous;
    qint64 records = 0;
    DistinctIds employees;
    Groups<Count> statuses, methods, byName;
    Groups<Department> departments;
    std::map<std::pair<qint64, qint64>, Month> months;
    std::vector<std::tuple<qint64, qint64, qint64>> paidMonths;   // employee, month, year
    std::vector<Top> top;
    const auto valueOf = [](const Cell &c) { return c.type == SQLITE_INTEGER ? double(c.integer) : c.real; };
    const auto above = [&valueOf](const Cell &a, const Cell &b) {   // a before b in ORDER BY … DESC
        if (b.type == SQLITE_NULL)
            return a.type != SQLITE_NULL;
        return a.type != SQLITE_NULL && valueOf(a) > valueOf(b);
    };
    {
        // The statement picks the salaries (by entry, as the join meets them), then every
        // deduction entry (the last column tells them apart); which lists a salary counts in
        // is told here, and a deduction counts once the months paid are all known.
        LineReader read(db,
            "SELECT es.payment_status, es.payment_date, es.created_at, e.id IS NOT NULL, es.paid_amount, es.net_salary, "
            "es.basic_salary, es.allowances, es.bonuses, es.deductions, es.remaining_balance, es.employee_id, "
            "es.salary_month, es.salary_year, es.payment_method, e.department_name, e.name_ar, e.position_name, 0 "
            "FROM employee_salaries es LEFT JOIN employees e ON e.id = es.employee_id "
            "WHERE es.payment_status = 'paid' AND (es.payment_date >= ?1 AND es.payment_date < ?2 "
            "OR es.payment_date >= ?3 AND es.payment_date < ?4) OR es.created_at >= ?1 AND es.created_at < ?2 "
            "UNION ALL SELECT de.employee_id, de.salary_month, de.salary_year, dt.deduction_name_ar, de.deduction_amount, "
            "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1 "
            "FROM employee_deduction_entries de JOIN employee_deduction_types dt ON dt.id = de.deduction_type_id");
        const std::string bounds[] = {p.from.toStdString(), dayAfter(p.to).toStdString(), p.previousFrom.toStdString(),
                                      dayAfter(p.previousTo).toStdString()};
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_text(read.row(), i + 1, bounds[i].data(), int(bounds[i].size()), SQLITE_STATIC);
        const auto summable = [](const Cell &c) { return c.type != SQLITE_TEXT && c.type != SQLITE_BLOB; };
        bool deductionsStarted = false;
        while (read.next()) {
            sqlite3_stmt *row = read.row();
            if (sqlite3_column_int(row, 18) != 0) {
                // The deductions entered for an employee's month paid in the period, by name.
                if (paidMonths.empty())
                    break;
                if (!deductionsStarted) {
                    std::sort(paidMonths.begin(), paidMonths.end());
                    deductionsStarted = true;
                }
                Cell key[3];
                for (int i = 0; i < 3; ++i) {
                    key[i].read(row, i);
                    if (key[i].type != SQLITE_INTEGER)
                        return std::nullopt;
                }
                if (!std::binary_search(paidMonths.begin(), paidMonths.end(),
                                        std::make_tuple(key[0].integer, key[1].integer, key[2].integer)))
                    continue;
                Cell amount;
                amount.read(row, 4);
                Count *entry = byName.at(Value::of(row, 3));
                if (amount.type == SQLITE_TEXT || amount.type == SQLITE_BLOB || !entry)
                    return std::nullopt;
                entry->sum.add(amount);
                ++entry->count;
                continue;
            }
            const Value status = Value::of(row, 0);
            const Value paidOn = Value::of(row, 1);
            const bool paidRow = status.type == SQLITE_TEXT && status.text == "paid";
            const bool inPeriod = paidRow && paidOn.within(bounds[0], bounds[1]);
            const bool inPrevious = paidRow && paidOn.within(bounds[2], bounds[3]);
            const bool entered = Value::of(row, 2).within(bounds[0], bounds[1]);
            // paid, net, basic, allowances, bonuses, deductions, remaining; employee, month, year
            Cell cells[10];
            const int columns = inPeriod ? 10 : 2;
            for (int i = 0; i < columns; ++i)
                cells[i].read(row, i + 4);
            const Cell &paidAmount = cells[0], &netSalary = cells[1];
            if (entered) {
                Count *group = statuses.at(status);
                if (!summable(netSalary) || !group)
                    return std::nullopt;
                group->sum.add(netSalary);
                ++group->count;
            }
            if (inPrevious) {
                if (!summable(paidAmount))
                    return std::nullopt;
                previous.add(paidAmount);
            }
            if (!inPeriod)
                continue;
            for (int i = 0; i < 7; ++i) {
                if (!summable(cells[i]))
                    return std::nullopt;
            }
            if (cells[7].type != SQLITE_INTEGER || cells[8].type != SQLITE_INTEGER || cells[9].type != SQLITE_INTEGER)
                return std::nullopt;
            const qint64 employee = cells[7].integer, month = cells[8].integer, year = cells[9].integer;
            paid.add(paidAmount);
            net.add(netSalary);
            basic.add(cells[2]);
            allowances.add(cells[3]);
            bonuses.add(cells[4]);
            deductions.add(cells[5]);
            remaining.add(cells[6]);
            ++records;
            employees.add(employee);
            Count *method = methods.at(Value::of(row, 14));
            if (!method)
                return std::nullopt;
            method->sum.add(paidAmount);
            ++method->count;
            Month &m = months[{year, month}];
            m.paid.add(paidAmount);
            ++m.count;
            m.employees.add(employee);
            paidMonths.emplace_back(employee, month, year);
            if (sqlite3_column_int(row, 3) == 0)   // no such employee: out of the joined lists
                continue;
            Department *d = departments.at(Value::of(row, 15));
            if (!d)
                return std::nullopt;
            d->paid.add(paidAmount);
            d->net.add(netSalary);
            ++d->count;
            if (netSalary.type != SQLITE_NULL)
                ++d->nets;
            // The ten highest so far; an equal salary goes after those read before it.
            if (top.size() < 10 || above(netSalary, top.back().net)) {
                auto at = std::upper_bound(top.begin(), top.end(), netSalary,
                                           [&above](const Cell &a, const Top &t) { return above(a, t.net); });
                Top entry{netSalary, {}, paidAmount, cells[8], cells[9]};
                const int textColumns[4] = {16, 15, 17, 1};
                for (int i = 0; i < 4; ++i) {
                    if (const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, textColumns[i])))
                        entry.texts[i].emplace(text, std::size_t(sqlite3_column_bytes(row, textColumns[i])));
                }
                top.insert(at, std::move(entry));
                if (top.size() > 10)
                    top.pop_back();
            }
        }
    }

    // Groups in their names' order, then the highest total first.
    const auto highestFirst = [](auto &groups, auto total) {
        std::vector<typename std::remove_reference_t<decltype(groups)>::value_type *> order;
        for (auto &entry : groups)
            order.push_back(&entry);
        std::stable_sort(order.begin(), order.end(), [&total](const auto *a, const auto *b) {
            const SqlSum &x = total(a->second), &y = total(b->second);
            if (!y.any)
                return x.any;
            return x.any && x.number() > y.number();
        });
        return order;
    };

    SalaryFigures f;
    f.totalPaid = paid.number();
    f.totalNet = net.number();
    f.totalBasic = basic.number();
    f.totalAllowances = allowances.number();
    f.totalBonuses = bonuses.number();
    f.totalDeductions = deductions.number();
    f.totalRemaining = remaining.number();
    f.previousTotal = previous.number();
    f.records = records;
    f.employees = employees.count();

    f.salaryStatus = Json::array();
    for (const auto &[key, status] : statuses.sorted()) {
        Json row = reportMap(3);
        row["payment_status"] = key.json();
        row["status_total"] = status.sum.value();
        row["status_count"] = status.count;
        f.salaryStatus.push_back(std::move(row));
    }
    f.paymentMethods = Json::array();
    for (const auto &[key, method] : methods.sorted()) {
        Json row = reportMap(3);
        row["payment_method"] = key.json();
        row["method_total"] = method.sum.value();
        row["method_count"] = method.count;
        f.paymentMethods.push_back(std::move(row));
    }
    f.topSalaries = Json::array();
    const auto cellJson = [](const Cell &c) {
        if (c.type == SQLITE_NULL)
            return Json();
        return c.type == SQLITE_INTEGER ? Json(c.integer) : Json(c.real);
    };
    for (const Top &entry : top) {
        Json texts[4];
        for (int i = 0; i < 4; ++i) {
            if (entry.texts[i])
                texts[i] = *entry.texts[i];
        }
        Json row = reportMap(8);
        row["employee_name"] = std::move(texts[0]);
        row["department_name"] = std::move(texts[1]);
        row["position_name"] = std::move(texts[2]);
        row["net_salary"] = cellJson(entry.net);
        row["paid_amount"] = cellJson(entry.paid);
        row["payment_date"] = std::move(texts[3]);
        row["salary_month"] = cellJson(entry.month);
        row["salary_year"] = cellJson(entry.year);
        f.topSalaries.push_back(std::move(row));
    }
    f.departments = Json::array();
    for (const auto *entry : highestFirst(departments.sorted(), [](const Department &d) -> const SqlSum & { return d.paid; })) {
        const Department &d = entry->second;
        Json row = reportMap(4);
        row["department_name"] = entry->first.json();
        row["department_total"] = d.paid.value();
        row["department_count"] = d.count;
        row["department_average"] = d.nets ? Json(d.net.inOrder / double(d.nets)) : Json();
        f.departments.push_back(std::move(row));
    }
    f.monthly = Json::array();
    for (auto &[key, m] : months) {
        Json row = reportMap(5);
        row["salary_year"] = key.first;
        row["salary_month"] = key.second;
        row["monthly_total"] = m.paid.value();
        row["monthly_count"] = m.count;
        row["employees_paid"] = m.employees.count();
        f.monthly.push_back(std::move(row));
    }
    f.deductions = Json::array();
    for (const auto *entry : highestFirst(byName.sorted(), [](const Count &c) -> const SqlSum & { return c.sum; })) {
        Json row = reportMap(3);
        row["deduction_name_ar"] = entry->first.json();
        row["total_deduction"] = entry->second.sum.value();
        row["deduction_count"] = entry->second.count;
        f.deductions.push_back(std::move(row));
    }
    return f;
}

} // namespace

Json LocalFinancialReportsData::getSalariesReport(const QString &fromDate, const QString &toDate)
{
    try {
        if (fromDate.isEmpty() || toDate.isEmpty())
            throw std::runtime_error("the first and the last day of the period are required");
        Database &db = SqliteService::db();
        const Period p = comparedPeriod(fromDate, toDate);
        std::optional<SalaryFigures> read = salariesInOnePass(db, p);
        SalaryFigures f = read ? std::move(*read) : salariesBySql(db, p);

        const auto share = [&f](double part) { return f.totalBasic > 0 ? part * 100 / f.totalBasic : 0.0; };
        Json data = reportMap();
        data["total_paid"] = f.totalPaid;
        data["total_net_salary"] = f.totalNet;
        data["total_basic"] = f.totalBasic;
        data["total_allowances"] = f.totalAllowances;
        data["total_bonuses"] = f.totalBonuses;
        data["total_deductions"] = f.totalDeductions;
        data["total_remaining"] = f.totalRemaining;
        data["salary_records_count"] = f.records;
        data["employees_count"] = f.employees;
        data["average_salary"] = f.employees >= 1 ? f.totalPaid / double(f.employees) : 0.0;
        data["growth_rate"] = growthRate(f.totalPaid, f.previousTotal);
        data["allowances_percentage"] = share(f.totalAllowances);
        data["deductions_percentage"] = share(f.totalDeductions);
        data["bonuses_percentage"] = share(f.totalBonuses);
        data["salary_status"] = std::move(f.salaryStatus);
        data["payment_methods"] = std::move(f.paymentMethods);
        data["top_salaries"] = std::move(f.topSalaries);
        data["departments"] = std::move(f.departments);
        data["monthly_salaries"] = std::move(f.monthly);
        data["deductions_analysis"] = std::move(f.deductions);
        putPeriodTotals(data, p, f.totalPaid, f.previousTotal);
        return Json{{"status", "success"}, {"data", std::move(data)}};
    } catch (const std::exception &e) {
        return Json{{"status", "failure"}, {"message", "Error generating salaries report: " + std::string(e.what())}};
    }
}
