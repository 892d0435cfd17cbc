// Cash flow, inventory valuation, top-selling items, customers, suppliers, returns and
// tax reports of LocalFinancialReportsData.
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"

#include "core/services/sqlite_service.h"
#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "data/data_source/local/financial_reports_data/report_query_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <tuple>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace report_query;

namespace {

Json success(Json data)
{
    return Json{{"status", "success"}, {"data", std::move(data)}};
}

Json failure(const char *prefix, const std::exception &e)
{
    return Json{{"status", "failure"}, {"message", std::string(prefix) + e.what()}};
}

Json periodMap(const QString &from, const QString &to)
{
    return Json{{"from_date", from.toStdString()}, {"to_date", to.toStdString()}};
}

// A party report's days: the ones given, else from the first of this month to fallbackEnd.
std::pair<QString, QString> partyPeriod(const QDateTime &start, const QDateTime &end, const QDate &fallbackEnd)
{
    return {dateText(start.isValid() ? start.date() : firstOfMonth(today())),
            dateText(end.isValid() ? end.date() : fallbackEnd)};
}

Json flow(const char *type, const char *description, double amount)
{
    return Json{{"flow_type", type}, {"description", description}, {"amount", amount}};
}

double sumOf(const Json &rowList, const char *column)
{
    double total = 0;
    for (const Json &row : rowList)
        total += number(row.value(column, Json()));
    return total;
}


using namespace report_line_sums;

struct TopSelling {
    Json summary, byQuantity, byRevenue, byFrequency, categories, addons;
};

// The top-selling figures of the sales created in [from, next): what the report's
// SQL grouping gave, from the sums of one read of the lines.
TopSelling sumTopSelling(Database &db, const QString &from, const QString &next, int limit)
{
    const std::shared_ptr<const LineSums> lines = saleLines(db, from, next, true);
    const LineSums &sums = *lines;
    TopSelling out;
    out.summary = Json{{"unique_products", sums.productIds},
                       {"total_quantity", sums.quantity.value()},
                       {"total_revenue", sums.revenue.value()},
                       {"average_unit_price", sums.unitPriceCount ? Json(sums.unitPrices.number() / double(sums.unitPriceCount)) : Json()}};

    // Highest first; ties keep the grouping's order; at most `limit`. Only the entries
    // shown are made.
    const auto ranked = [limit](const std::vector<double> &values, const auto &entry) {
        Json result = Json::array();
        for (const std::size_t i : highestFirst(values, limit))
            result.push_back(entry(i));
        return result;
    };
    std::vector<double> q, r, f;
    q.reserve(sums.byProduct.size());
    r.reserve(sums.byProduct.size());
    f.reserve(sums.byProduct.size());
    for (const auto &entry : sums.byProduct) {
        q.push_back(entry.second.quantity.number());
        r.push_back(entry.second.revenue.number());
        f.push_back(double(entry.second.invoices));
    }
    const auto product = [&sums](std::size_t i) -> const auto & { return sums.byProduct[i]; };
    out.byQuantity = ranked(q, [&](std::size_t i) {
        return Json{{"product_name", product(i).first.second.json()}, {"total_quantity", product(i).second.quantity.value()}};
    });
    out.byRevenue = ranked(r, [&](std::size_t i) {
        return Json{{"product_name", product(i).first.second.json()}, {"total_revenue", product(i).second.revenue.value()}};
    });
    out.byFrequency = ranked(f, [&](std::size_t i) {
        return Json{{"product_name", product(i).first.second.json()}, {"frequency", product(i).second.invoices}};
    });

    // The categories of the sold items, by category id.
    std::unordered_map<qint64, qint64> categoryOfItem;
    std::map<qint64, Json> categoryName;
    {
        LineReader items(db, "SELECT i.id, c.id AS category_id, c.name_ar FROM items i JOIN categories c ON c.id = i.categories_id");
        while (items.next()) {
            const qint64 category = sqlite3_column_int64(items.row(), 1);
            categoryOfItem[sqlite3_column_int64(items.row(), 0)] = category;
            if (!categoryName.count(category))
                categoryName.emplace(category, columnJson(items.row(), 2));
        }
    }
    std::map<qint64, SqlSum> perCategory;
    for (const auto &entry : sums.byProduct) {
        const std::optional<qint64> item = entry.first.first.whole();
        if (!item)
            continue;
        const auto found = categoryOfItem.find(*item);
        if (found == categoryOfItem.end())
            continue;
        perCategory[found->second].add(entry.second.revenue);
    }
    std::vector<const std::pair<const qint64, SqlSum> *> categories;
    std::vector<double> cats;
    for (const auto &entry : perCategory) {
        categories.push_back(&entry);
        cats.push_back(entry.second.number());
    }
    out.categories = ranked(cats, [&](std::size_t i) {
        return Json{{"category_name", categoryName[categories[i]->first]}, {"category_revenue", categories[i]->second.value()}};
    });

    std::vector<const std::pair<const std::pair<std::string, std::string>, LineSums::Addon> *> addons;
    std::vector<double> adds;
    for (const auto &entry : sums.addons) {
        addons.push_back(&entry);
        adds.push_back(entry.second.revenue.number());
    }
    out.addons = ranked(adds, [&](std::size_t i) {
        const auto &[key, a] = *addons[i];
        return Json{{"product_name", key.first}, {"addon_name", key.second}, {"addon_quantity", a.quantity.value()},
                    {"addon_revenue", a.revenue.value()}};
    });
    return out;
}

// What tells the customers report from the suppliers report.
struct PartyTables {
    const char *parties;    // customers / supplier
    const char *idAlias;    // customer_id / supplier_id
    const char *nameAlias;  // customer_name / supplier_name
    const char *invoices;   // sales_invoices / purchases_invoices
    const char *payments;   // customers_payments / supplier_payments
    const char *returns;    // returns_sales_invoices / returns_purchases_invoices
};

// Every party with its invoices, payments and returns of [from, next), most bought first
// (ties in the parties' order), and the sums over all parties of the period's invoices.
struct PartySums {
    Json rows;
    qint64 parties = 0;
    qint64 invoices = 0;           // COUNT of the invoices met with a party
    report_line_sums::SqlSum amount;   // their SUM, party by party, each by the party's index
    qint64 amounts = 0;            // their amounts that are not null (AVG's count)
    report_line_sums::SqlSum balances;   // SUM of the parties' balances
};

// A party's invoices are found by the text of its id through the index of party, time,
// payment and amount, which holds every figure read here: one pass gives both each
// party's sums and the totals. Payments and returns are summed on their own by SQLite,
// then met with their party: two payments and two returns on one invoice count once each.
PartySums partySums(Database &db, const PartyTables &t, const QString &from, const QString &next)
{
    using namespace report_line_sums;
    const std::string id = t.idAlias, inv = t.invoices;
    PartySums out;
    struct Invoices {
        qint64 count = 0;
        SqlSum amount;
        std::string last;
    };
    std::unordered_map<qint64, Invoices> invoices;
    {
        // A party's invoices come by time; those of one time by payment and amount, and are
        // added up here by id, as a grouping of the period's invoices by time adds them.
        LineReader rows(db, ("SELECT p.id, x.created_at, x.final_amount, x.id FROM " + std::string(t.parties) + " p "
                             "LEFT JOIN " + inv + " x ON x." + id + " = CAST(p.id AS TEXT) AND x.created_at >= ? "
                             "AND x.created_at < ?").c_str(), from, next);
        Invoices *party = nullptr;
        qint64 partyId = 0;
        std::string stamp;
        std::vector<std::pair<qint64, Cell>> run;   // invoices of one time: id, amount
        const auto flush = [&] {
            if (run.size() > 1)
                std::sort(run.begin(), run.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
            for (const auto &[invoice, amount] : run)
                party->amount.add(amount);
            run.clear();
        };
        while (rows.next()) {
            sqlite3_stmt *row = rows.row();
            if (sqlite3_column_type(row, 3) == SQLITE_NULL)
                continue;
            const qint64 owner = sqlite3_column_int64(row, 0);
            if (!party || owner != partyId) {
                if (party)
                    flush();
                partyId = owner;
                party = &invoices[owner];
                run.clear();
            }
            Cell amount;
            amount.read(row, 2);
            ++out.invoices;
            out.amount.add(amount);
            if (amount.type != SQLITE_NULL)
                ++out.amounts;
            ++party->count;
            const char *at = reinterpret_cast<const char *>(sqlite3_column_text(row, 1));
            const std::size_t size = std::size_t(sqlite3_column_bytes(row, 1));
            if (run.empty() || stamp.size() != size || std::memcmp(stamp.data(), at, size) != 0) {
                flush();
                stamp.assign(at, size);
                if (party->last < stamp)
                    party->last = stamp;
            }
            run.push_back({sqlite3_column_int64(row, 3), amount});
        }
        if (party)
            flush();
    }
    std::unordered_map<qint64, Json> payments;
    for (SqlRow &row : db.query("SELECT " + id + " AS k, SUM(paid_amount) AS amount FROM " + std::string(t.payments)
                                + " WHERE payment_date >= ? AND payment_date < ? GROUP BY " + id, {from, next}))
        if (row["k"].is_number_integer())
            payments[row["k"].get<qint64>()] = std::move(row["amount"]);
    std::unordered_map<std::string, std::pair<Json, Json>> returns;
    for (SqlRow &row : db.query("SELECT x." + id + " AS k, COUNT(*) AS returns, SUM(r.final_return_amount) AS amount "
                                "FROM " + std::string(t.returns) + " r JOIN " + inv + " x ON x.id = r.original_invoice_id "
                                "WHERE x.created_at >= ? AND x.created_at < ? AND r.created_at >= ? AND r.created_at < ? "
                                "GROUP BY x." + id, {from, next, from, next}))
        if (row["k"].is_string())
            returns[row["k"].get<std::string>()] = {std::move(row["returns"]), std::move(row["amount"])};

    const auto orZero = [](const Json &value) { return value.is_null() ? Json(0) : value; };
    std::vector<std::pair<double, Json>> list;
    {
        LineReader parties(db, ("SELECT id, name, phone, email, address, balance FROM " + std::string(t.parties)
                                + " ORDER BY id").c_str());
        const auto value = [](sqlite3_stmt *row, int column) -> Json {
            switch (sqlite3_column_type(row, column)) {
            case SQLITE_NULL:
                return nullptr;
            case SQLITE_INTEGER:
                return qint64(sqlite3_column_int64(row, column));
            case SQLITE_FLOAT:
                return sqlite3_column_double(row, column);
            default:
                return std::string(reinterpret_cast<const char *>(sqlite3_column_text(row, column)),
                                   std::size_t(sqlite3_column_bytes(row, column)));
            }
        };
        while (parties.next()) {
            sqlite3_stmt *party = parties.row();
            ++out.parties;
            out.balances.add(party, 5);
            const qint64 partyId = sqlite3_column_int64(party, 0);
            Json row = reportMap(12);
            row[t.idAlias] = partyId;
            row[t.nameAlias] = value(party, 1);
            row["phone"] = value(party, 2);
            row["email"] = value(party, 3);
            row["address"] = value(party, 4);
            row["current_balance"] = value(party, 5);
            const auto bought = invoices.find(partyId);
            const auto paid = payments.find(partyId);
            const auto returned = returns.find(std::to_string(partyId));
            const bool hasInvoices = bought != invoices.end();
            row["total_invoices"] = hasInvoices ? bought->second.count : 0;
            row["total_purchases"] = hasInvoices ? orZero(bought->second.amount.value()) : Json(0);
            row["total_payments"] = paid != payments.end() ? orZero(paid->second) : Json(0);
            row["last_purchase_date"] = hasInvoices ? Json(bought->second.last) : Json();
            row["total_returns"] = returned != returns.end() ? orZero(returned->second.first) : Json(0);
            row["total_return_amount"] = returned != returns.end() ? orZero(returned->second.second) : Json(0);
            list.push_back({hasInvoices ? bought->second.amount.number() : 0.0, std::move(row)});
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    out.rows = Json::array();
    out.rows.get_ref<Json::array_t &>().reserve(list.size());
    for (auto &entry : list)
        out.rows.push_back(std::move(entry.second));
    return out;
}

// The parties who bought in the period, in id order, with the figures they are ranked by
// read once (a row's member is found by a search through its keys).
struct Buyer {
    qint64 id = 0;
    double amount = 0, invoices = 0;
    const Json *row = nullptr;
};

std::vector<Buyer> buyersOf(const Json &perParty, const char *idKey)
{
    std::vector<Buyer> buyers;
    for (const Json &row : perParty) {
        const Json count = row.value("total_invoices", Json());
        if (integer(count) > 0)
            buyers.push_back({integer(row.value(idKey, Json())), number(row.value("total_purchases", Json())), number(count), &row});
    }
    std::stable_sort(buyers.begin(), buyers.end(), [](const Buyer &a, const Buyer &b) { return a.id < b.id; });
    return buyers;
}

// The ten buyers of the most invoices (byCount) or the most bought; ties in id order.
Json topBuyers(std::vector<Buyer> order, bool byCount, const char *nameKey, const char *amountKey)
{
    std::stable_sort(order.begin(), order.end(), [byCount](const Buyer &a, const Buyer &b) {
        return byCount ? a.invoices > b.invoices : a.amount > b.amount;
    });
    Json list = Json::array();
    for (std::size_t i = 0; i < order.size() && i < 10; ++i) {
        const Json &row = *order[i].row;
        const Json amount = row.value("total_purchases", Json());
        const Json count = row.value("total_invoices", Json());
        Json entry = Json::object();
        entry[nameKey] = row.value(nameKey, Json());
        entry["phone"] = row.value("phone", Json());
        entry[byCount ? "invoices_count" : amountKey] = byCount ? count : amount;
        entry[byCount ? amountKey : "invoices_count"] = byCount ? amount : count;
        entry["average_invoice_amount"] = number(amount) / double(integer(count));
        list.push_back(std::move(entry));
    }
    return list;
}

// What each supplier sold of each product in [from, next): its lines met supplier by
// supplier through the supplier index, summed by supplier and product as SQLite's grouping
// sums them, by supplier name and then the most bought first (ties in the grouping's order).
Json supplierProducts(Database &db, const QString &from, const QString &next)
{
    using namespace report_line_sums;
    struct Group {
        qint64 supplier = 0;
        SqlKey productId, productName;
        SqlKey supplierName;
        Json supplierNameValue, productNameValue;
        SqlSum quantity, amount, unitPrices;
        qint64 priced = 0;
    };
    std::vector<Group> groups;
    std::unordered_map<std::string, std::size_t> index;
    std::string key;
    {
        LineReader lines(db,
            "SELECT s.id, s.name, pid.product_id, pid.product_name, pid.quantity, pid.total_price, pid.unit_price "
            "FROM supplier s CROSS JOIN purchases_invoices pi ON pi.supplier_id = CAST(s.id AS TEXT) "
            "CROSS JOIN purchases_invoice_details pid ON pid.invoice_id = pi.id WHERE pi.created_at >= ? AND pi.created_at < ?",
            from, next);
        while (lines.next()) {
            sqlite3_stmt *row = lines.row();
            const qint64 supplier = sqlite3_column_int64(row, 0);
            key.assign(reinterpret_cast<const char *>(&supplier), sizeof supplier);
            appendKey(key, row, 2);
            appendKey(key, row, 3);
            auto found = index.find(key);
            if (found == index.end()) {
                found = index.emplace(key, groups.size()).first;
                Group g;
                g.supplier = supplier;
                g.supplierName = SqlKey::of(row, 1);
                g.productId = SqlKey::of(row, 2);
                g.productName = SqlKey::of(row, 3);
                g.supplierNameValue = columnJson(row, 1);
                g.productNameValue = columnJson(row, 3);
                groups.push_back(std::move(g));
            }
            Group &g = groups[found->second];
            g.quantity.add(row, 4);
            g.amount.add(row, 5);
            if (sqlite3_column_type(row, 6) != SQLITE_NULL) {
                g.unitPrices.add(row, 6);
                ++g.priced;
            }
        }
    }
    // The grouping's order, then by supplier name and the most bought first.
    std::vector<std::size_t> order(groups.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&groups](std::size_t x, std::size_t y) {
        const Group &a = groups[x], &b = groups[y];
        return std::tie(a.supplier, a.productId, a.productName) < std::tie(b.supplier, b.productId, b.productName);
    });
    std::stable_sort(order.begin(), order.end(), [&groups](std::size_t x, std::size_t y) {
        const Group &a = groups[x], &b = groups[y];
        if (!(a.supplierName == b.supplierName))
            return a.supplierName < b.supplierName;
        if (a.amount.any != b.amount.any)
            return a.amount.any;   // no amount sorts last
        return a.amount.number() > b.amount.number();
    });
    Json out = Json::array();
    out.get_ref<Json::array_t &>().reserve(groups.size());
    static const char *const keys[] = {"supplier_name", "product_name", "total_quantity", "total_amount", "average_unit_price"};
    for (const std::size_t i : order) {
        Group &g = groups[i];
        Json row = reportMap(5);
        auto &members = row.get_ref<Json::object_t &>();
        members.emplace_back(keys[0], std::move(g.supplierNameValue));
        members.emplace_back(keys[1], std::move(g.productNameValue));
        members.emplace_back(keys[2], g.quantity.value());
        members.emplace_back(keys[3], g.amount.value());
        members.emplace_back(keys[4], g.priced ? Json(g.unitPrices.inOrder / double(g.priced)) : Json());
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace

Json LocalFinancialReportsData::getCashFlowReport(const QString &startDate, const QString &endDate)
{
    Database &db = SqliteService::db();
    try {
        const SqlParams period = days(startDate, endDate);
        const auto amount = [&db](const std::string &sql, const SqlParams &params) {
            return number(firstRow(db, sql, params).value("amount", Json()));
        };
        // The cash moved in [from, next) by kind; expense days are bare days, both ends kept.
        struct Flows {
            double cashSales = 0, customerPayments = 0, cashPurchases = 0, supplierPayments = 0, expenses = 0,
                   salaries = 0, cashReturns = 0;
            double net() const
            {
                return cashSales + customerPayments - cashReturns - (cashPurchases + supplierPayments + expenses + salaries);
            }
        };
        const auto flowsOf = [&amount](const SqlParams &range, const SqlParams &expenseDays) {
            Flows f;
            f.cashSales = amount(
                "SELECT COALESCE(SUM(final_amount), 0) AS amount FROM sales_invoices "
                "WHERE created_at >= ? AND created_at < ? AND selected_network_or_cash_payment = 'cash_payment'", range);
            f.customerPayments = amount(
                "SELECT COALESCE(SUM(paid_amount), 0) AS amount FROM customers_payments WHERE payment_date >= ? AND payment_date < ?",
                range);
            f.cashPurchases = amount(
                "SELECT COALESCE(SUM(final_amount), 0) AS amount FROM purchases_invoices "
                "WHERE created_at >= ? AND created_at < ? AND selected_payment_method = 'cash'", range);
            f.supplierPayments = amount(
                "SELECT COALESCE(SUM(paid_amount), 0) AS amount FROM supplier_payments WHERE payment_date >= ? AND payment_date < ?",
                range);
            f.expenses = amount(
                "SELECT COALESCE(SUM(CAST(expense_amount AS REAL)), 0) AS amount FROM expenses WHERE expense_date BETWEEN ? AND ?",
                expenseDays);
            f.salaries = amount(
                "SELECT COALESCE(SUM(payment_amount), 0) AS amount FROM employee_salary_payment_history "
                "WHERE payment_date >= ? AND payment_date < ?", range);
            f.cashReturns = amount(
                "SELECT COALESCE(SUM(final_return_amount), 0) AS amount FROM returns_sales_invoices "
                "WHERE created_at >= ? AND created_at < ? AND refund_method = 'نقدي'", range);
            return f;
        };
        const Flows within = flowsOf(period, {startDate, endDate});
        const double cashSales = within.cashSales, customerPayments = within.customerPayments,
                     cashPurchases = within.cashPurchases, supplierPayments = within.supplierPayments,
                     expenses = within.expenses, salaries = within.salaries, cashReturns = within.cashReturns;
        // The opening balance is the cash brought forward: the same flows before the first
        // day, so that one period closes where the next opens. The triggers keep them by
        // day, so this reads a row per day rather than every row since the first one.
        double openingBalance = 0;
        if (QDate::fromString(startDate, QStringLiteral("yyyy-MM-dd")).isValid()) {
            const Json before = firstRow(db,
                "SELECT TOTAL(cash_sales) AS cash_sales, TOTAL(customer_payments) AS customer_payments, "
                "TOTAL(cash_purchases) AS cash_purchases, TOTAL(supplier_payments) AS supplier_payments, "
                "TOTAL(expenses) AS expenses, TOTAL(salaries) AS salaries, TOTAL(cash_returns) AS cash_returns "
                "FROM cash_flow_days WHERE day < ?", {startDate});
            Flows f;
            f.cashSales = number(before.value("cash_sales", Json()));
            f.customerPayments = number(before.value("customer_payments", Json()));
            f.cashPurchases = number(before.value("cash_purchases", Json()));
            f.supplierPayments = number(before.value("supplier_payments", Json()));
            f.expenses = number(before.value("expenses", Json()));
            f.salaries = number(before.value("salaries", Json()));
            f.cashReturns = number(before.value("cash_returns", Json()));
            openingBalance = f.net();
        }

        const double inflows = cashSales + customerPayments - cashReturns;
        const double outflows = cashPurchases + supplierPayments + expenses + salaries;
        const double net = inflows - outflows;

        Json data = reportMap();
        data["period"] = periodMap(startDate, endDate);
        data["cash_inflows"] = Json::array({flow("sales", "النقد من المبيعات", cashSales),
                                            flow("customer_payments", "مدفوعات العملاء", customerPayments)});
        data["cash_outflows"] = Json::array({flow("purchases", "النقد للمشتريات", cashPurchases),
                                             flow("supplier_payments", "مدفوعات الموردين", supplierPayments),
                                             flow("expenses", "المصروفات", expenses),
                                             flow("salaries", "الرواتب", salaries)});
        data["total_inflows"] = inflows;
        data["total_outflows"] = outflows;
        data["net_cash_flow"] = net;
        data["opening_balance"] = openingBalance;
        data["closing_balance"] = openingBalance + net;
        data["cash_returns"] = cashReturns;
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير التدفق النقدي: ", e);
    }
}

namespace {

// The stock of every unit, read once in the units' order: the valuation's lists and sums,
// each added up and ranked as its own SQL statement over the units did it.
struct UnitStock {
    Json units = Json::array();        // in stock, most valuable first (ties in unit order)
    Json categories = Json::array();   // by category, most valuable first
    Json overall = Json::array();      // one row: every unit in stock
    Json levels = Json::array();       // by stock level, most valuable first
    Json mostValuable = Json::array(); // the ten first units
};

// SQLite's ordering of a value: null, then numbers, then text; true when `a` sorts after `b`.
bool sortsAfter(const report_line_sums::Cell &a, const report_line_sums::Cell &b)
{
    const auto rank = [](const report_line_sums::Cell &c) { return c.type == SQLITE_NULL ? 0 : c.type <= SQLITE_FLOAT ? 1 : 2; };
    const auto value = [](const report_line_sums::Cell &c) { return c.type == SQLITE_INTEGER ? double(c.integer) : c.real; };
    if (rank(a) != rank(b))
        return rank(a) > rank(b);
    return rank(a) == 1 && value(a) > value(b);
}

UnitStock readUnitStock(Database &db)
{
    using namespace report_line_sums;
    struct Unit {
        qint64 id = 0, item = 0;
        std::optional<qint64> category;
        Cell quantity, value;
        Json row;
    };
    std::vector<Unit> inStock;
    SqlSum allQuantity, allValue;
    struct Level {
        qint64 count = 0;
        SqlSum value;
    };
    std::map<std::string, Level> levels;   // by label, as GROUP BY orders text
    std::map<qint64, Json> categoryNames;
    {
        LineReader rows(db,
            "SELECT iu.id, i.id, i.name_ar, i.barcode, c.name_ar, iu.unit_name_ar, iu.quantity, iu.unit_price, "
            "iu.quantity * iu.unit_price, c.id FROM items_units iu JOIN items i ON i.id = iu.items_id "
            "LEFT JOIN categories c ON c.id = i.categories_id WHERE iu.quantity IS NOT NULL ORDER BY iu.id");
        while (rows.next()) {
            sqlite3_stmt *row = rows.row();
            Cell quantity, value;
            quantity.read(row, 6);
            value.read(row, 8);
            // Stock levels by the quantity as SQLite compares it: text is above every number.
            const bool number = quantity.type == SQLITE_INTEGER || quantity.type == SQLITE_FLOAT;
            const double q = quantity.type == SQLITE_INTEGER ? double(quantity.integer) : quantity.real;
            const char *label = !number ? "مخزون مرتفع" : q == 0 ? "نفاد المخزون" : q <= 10 ? "مخزون منخفض"
                                : q <= 50 ? "مخزون متوسط" : "مخزون مرتفع";
            Level &level = levels[label];
            ++level.count;
            level.value.add(value);
            if (number && !(q > 0))
                continue;
            Unit unit;
            unit.id = sqlite3_column_int64(row, 0);
            unit.item = sqlite3_column_int64(row, 1);
            if (sqlite3_column_type(row, 9) != SQLITE_NULL) {
                unit.category = sqlite3_column_int64(row, 9);
                if (!categoryNames.count(*unit.category))
                    categoryNames.emplace(*unit.category, columnJson(row, 4));
            }
            unit.quantity = quantity;
            unit.value = value;
            // Members appended in order: a map that looks each new key up first is slow at
            // twenty thousand rows.
            static const char *const keys[] = {"id", "product_name", "barcode", "category_name", "unit_name_ar",
                                               "current_quantity", "unit_cost", "total_value"};
            unit.row = reportMap(8);
            auto &members = unit.row.get_ref<Json::object_t &>();
            for (int k = 0; k < 8; ++k)
                members.emplace_back(keys[k], columnJson(row, k + 1));
            allQuantity.add(quantity);
            allValue.add(value);
            inStock.push_back(std::move(unit));
        }
    }
    UnitStock out;
    const auto orZero = [](const SqlSum &sum) { return sum.any ? sum.value() : Json(0); };

    // Categories: by category id, each item's units by item and then unit.
    std::vector<const Unit *> byCategory;
    for (const Unit &unit : inStock)
        if (unit.category)
            byCategory.push_back(&unit);
    std::sort(byCategory.begin(), byCategory.end(), [](const Unit *a, const Unit *b) {
        return std::tie(*a->category, a->item, a->id) < std::tie(*b->category, b->item, b->id);
    });
    struct Category {
        qint64 id = 0, count = 0;
        SqlSum quantity, value;
    };
    std::vector<Category> categories;
    for (const Unit *unit : byCategory) {
        if (categories.empty() || categories.back().id != *unit->category)
            categories.push_back(Category{*unit->category, 0, {}, {}});
        Category &c = categories.back();
        ++c.count;
        c.quantity.add(unit->quantity);
        c.value.add(unit->value);
    }
    std::stable_sort(categories.begin(), categories.end(), [](const Category &a, const Category &b) {
        const Json x = a.value.any ? a.value.value() : Json(0), y = b.value.any ? b.value.value() : Json(0);
        return number(x) > number(y);
    });
    for (const Category &c : categories) {
        Json row = reportMap(4);
        row["category_name"] = categoryNames[c.id];
        row["items_count"] = c.count;
        row["total_quantity"] = orZero(c.quantity);
        row["category_value"] = orZero(c.value);
        out.categories.push_back(std::move(row));
    }

    Json overall = reportMap(3);
    overall["items_count"] = qint64(inStock.size());
    overall["total_quantity"] = orZero(allQuantity);
    overall["branch_value"] = orZero(allValue);
    out.overall.push_back(std::move(overall));

    std::vector<std::pair<const std::string *, const Level *>> levelRows;
    for (const auto &[label, level] : levels)
        levelRows.push_back({&label, &level});
    std::stable_sort(levelRows.begin(), levelRows.end(), [&orZero](const auto &a, const auto &b) {
        return number(orZero(a.second->value)) > number(orZero(b.second->value));
    });
    for (const auto &[label, level] : levelRows) {
        Json row = reportMap(3);
        row["stock_level"] = *label;
        row["items_count"] = level->count;
        row["level_value"] = orZero(level->value);
        out.levels.push_back(std::move(row));
    }

    // Most valuable first; equal values in unit order.
    std::stable_sort(inStock.begin(), inStock.end(), [](const Unit &a, const Unit &b) { return sortsAfter(a.value, b.value); });
    out.units.get_ref<Json::array_t &>().reserve(inStock.size());
    for (Unit &unit : inStock) {
        if (out.mostValuable.size() < 10) {
            Json row = reportMap(4);
            row["product_name"] = unit.row["product_name"];
            row["quantity"] = unit.row["current_quantity"];
            row["unit_price"] = unit.row["unit_cost"];
            row["total_value"] = unit.row["total_value"];
            out.mostValuable.push_back(std::move(row));
        }
        out.units.push_back(std::move(unit.row));
    }
    return out;
}

} // namespace

Json LocalFinancialReportsData::getInventoryValuationReport()
{
    Database &db = SqliteService::db();
    try {
        UnitStock stock = readUnitStock(db);
        Json units = std::move(stock.units);
        Json addons = rows(db,
            "SELECT ia.id, i.name_ar AS product_name, ia.addons_name_ar AS addon_name, ia.quantity AS current_quantity, "
            "ia.addons_price AS unit_cost, ia.quantity * ia.addons_price AS total_value "
            "FROM items_addons ia LEFT JOIN items i ON i.id = ia.items_id WHERE ia.quantity > 0 ORDER BY total_value DESC");
        const double unitsValue = sumOf(units, "total_value");
        const double addonsValue = sumOf(addons, "total_value");
        Json categories = std::move(stock.categories);
        Json overall = std::move(stock.overall);
        Json levels = std::move(stock.levels);
        Json mostValuable = std::move(stock.mostValuable);

        Json summary = Json::object();
        summary["total_inventory_value"] = unitsValue;
        summary["total_addons_value"] = addonsValue;
        summary["grand_total_value"] = unitsValue + addonsValue;
        summary["total_items_count"] = qint64(units.size());
        summary["total_addons_count"] = qint64(addons.size());

        Json data = reportMap();
        data["summary"] = std::move(summary);
        data["inventory_details"] = std::move(units);
        data["addons_details"] = std::move(addons);
        data["category_breakdown"] = std::move(categories);
        data["branch_breakdown"] = std::move(overall);
        data["stock_analysis"] = std::move(levels);
        data["top_valuable_items"] = std::move(mostValuable);
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير تقييم المخزون: ", e);
    }
}

Json LocalFinancialReportsData::getTopSellingItemsReport(const QString &startDate, int limit, const QString &endDate)
{
    Database &db = SqliteService::db();
    try {
        const QDate day = today();
        const QString from = startDate.isEmpty() ? dateText(firstOfMonth(day)) : startDate;
        const QString to = endDate.isEmpty() ? dateText(day) : endDate;
        // The period's lines (with their add-ons) are read once, in the order SQLite finds
        // them, and summed here: a month of a busy shop is some hundred thousand lines, and
        // grouping them in SQL once per list took most of the report's time.
        const TopSelling sums = sumTopSelling(db, from, dayAfter(to), limit);
        const Json &summary = sums.summary;
        Json ranking[3] = {sums.byQuantity, sums.byRevenue, sums.byFrequency};
        const Json &categories = sums.categories;
        const Json &addons = sums.addons;
        const Json &byQuantity = ranking[0];
        const Json &byRevenue = ranking[1];
        const Json &byFrequency = ranking[2];

        Json periodInfo = periodMap(from, to);
        periodInfo["limit"] = limit;
        Json data = reportMap();
        data["period"] = periodInfo;
        data["summary"] = summary;
        data["top_by_quantity"] = byQuantity;
        data["top_by_revenue"] = byRevenue;
        data["top_by_frequency"] = byFrequency;
        data["top_categories"] = categories;
        data["top_with_addons"] = addons;
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير أفضل المنتجات مبيعاً: ", e);
    }
}

Json LocalFinancialReportsData::getCustomersReport(const QDateTime &start, const QDateTime &end)
{
    Database &db = SqliteService::db();
    try {
        const auto [from, to] = partyPeriod(start, end, today());
        const QString next = dayAfter(to);

        // Invoices, payments and returns are each summed on their own, then joined to
        // the customer: two payments and two returns on one invoice count once each.
        PartySums sums = partySums(db, {"customers", "customer_id", "customer_name", "sales_invoices", "customers_payments",
                                        "returns_sales_invoices"}, from, next);
        Json &perCustomer = sums.rows;
        // The two rankings come from the per-customer sums above rather than a second and
        // third pass over the period's sales; ties stay in customer order.
        const std::vector<Buyer> buyers = buyersOf(perCustomer, "customer_id");
        Json byRevenue = topBuyers(buyers, false, "customer_name", "total_revenue");
        Json byFrequency = topBuyers(buyers, true, "customer_name", "total_revenue");
        // Who owes, with all their credit sales: the triggers keep each customer's count and
        // sum, so the file's age does not weigh on it.
        Json withBalances = rows(db,
            "SELECT c.name AS customer_name, c.phone, c.balance AS outstanding_balance, "
            "COALESCE(d.invoices, 0) AS deferred_invoices_count, "
            "CASE WHEN d.invoices > 0 THEN d.amount ELSE 0 END AS total_deferred_amount "
            "FROM customers c LEFT JOIN customer_deferred_sales d ON d.customer_id = CAST(c.id AS TEXT) "
            "WHERE c.balance > 0 ORDER BY c.balance DESC, c.id");
        // Each customer's balance once, however many invoices it has; an active customer is
        // one who bought in the period (the buyers above). The sums add up customer by
        // customer, as the pass over the parties read them.
        Json stats = Json::object();
        stats["total_active_customers"] = qint64(buyers.size());
        stats["total_invoices"] = sums.invoices;
        stats["total_revenue"] = sums.amount.any ? sums.amount.value() : Json(0);
        stats["average_invoice_value"] = sums.amounts ? Json(sums.amount.inOrder / double(sums.amounts)) : Json(0);
        stats["total_outstanding_balance"] = sums.balances.any ? sums.balances.value() : Json(0);

        Json data = reportMap();
        data["period"] = periodMap(from, to);
        data["general_stats"] = std::move(stats);
        data["customers_report"] = std::move(perCustomer);
        data["top_by_revenue"] = std::move(byRevenue);
        data["top_by_frequency"] = std::move(byFrequency);
        data["customers_with_balances"] = std::move(withBalances);
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير العملاء: ", e);
    }
}

Json LocalFinancialReportsData::getSuppliersReport(const QDateTime &start, const QDateTime &end)
{
    Database &db = SqliteService::db();
    try {
        const auto [from, to] = partyPeriod(start, end, lastOfMonth(today()));
        const SqlParams period = days(from, to);
        const QString next = dayAfter(to);

        // Each child (invoices, payments, returns) summed on its own before the join.
        PartySums sums = partySums(db, {"supplier", "supplier_id", "supplier_name", "purchases_invoices", "supplier_payments",
                                        "returns_purchases_invoices"}, from, next);
        Json &perSupplier = sums.rows;
        // The two rankings come from the per-supplier sums, as the customers' do; ties stay
        // in supplier order.
        const std::vector<Buyer> sellers = buyersOf(perSupplier, "supplier_id");
        Json byPurchases = topBuyers(sellers, false, "supplier_name", "total_purchases");
        Json byFrequency = topBuyers(sellers, true, "supplier_name", "total_purchases");
        Json withBalances = rows(db,
            "SELECT s.name AS supplier_name, s.phone, s.balance AS outstanding_balance, "
            "COUNT(CASE WHEN pi.selected_payment_method = 'deferred' THEN pi.id END) AS deferred_invoices_count, "
            "COALESCE(SUM(CASE WHEN pi.selected_payment_method = 'deferred' THEN pi.final_amount ELSE 0 END), 0) "
            "AS total_deferred_amount FROM supplier s LEFT JOIN purchases_invoices pi ON pi.supplier_id = CAST(s.id AS TEXT) "
            "WHERE s.balance > 0 GROUP BY s.id, s.name, s.phone, s.balance ORDER BY s.balance DESC");
        Json paymentMethods = rows(db,
            "SELECT pi.selected_payment_method, COUNT(DISTINCT pi.supplier_id) AS unique_suppliers, "
            "COUNT(pi.id) AS invoices_count, SUM(pi.final_amount) AS total_amount FROM purchases_invoices pi "
            "WHERE pi.supplier_id IS NOT NULL AND pi.created_at >= ? AND pi.created_at < ? "
            "GROUP BY pi.selected_payment_method ORDER BY total_amount DESC",
            period);
        Json newSuppliers = rows(db,
            "SELECT s.name AS supplier_name, s.phone, s.email, DATE(s.date) AS registration_date, "
            "COUNT(pi.id) AS purchases_count, COALESCE(SUM(pi.final_amount), 0) AS total_purchased "
            "FROM supplier s LEFT JOIN purchases_invoices pi ON pi.supplier_id = CAST(s.id AS TEXT) "
            "WHERE s.date >= ? AND s.date < ? GROUP BY s.id, s.name, s.phone, s.email, s.date ORDER BY s.date DESC",
            period);
        Json products = supplierProducts(db, from, next);
        // Each supplier's balance once, however many invoices it has; every invoice is joined
        // to one supplier at most, so no DISTINCT is needed to count them.
        Json stats = reportMap(5);
        stats["total_active_suppliers"] = sums.parties;
        stats["total_invoices"] = sums.invoices;
        stats["total_purchases"] = sums.amount.value();
        stats["average_invoice_value"] = sums.amounts ? Json(sums.amount.inOrder / double(sums.amounts)) : Json();
        stats["total_outstanding_balance"] = sums.balances.value();

        Json data = reportMap();
        data["period"] = periodMap(from, to);
        data["general_stats"] = std::move(stats);
        data["suppliers_report"] = std::move(perSupplier);
        data["top_by_purchases"] = std::move(byPurchases);
        data["top_by_frequency"] = std::move(byFrequency);
        data["suppliers_with_balances"] = std::move(withBalances);
        data["payment_method_analysis"] = std::move(paymentMethods);
        data["new_suppliers"] = std::move(newSuppliers);
        data["top_products_by_supplier"] = std::move(products);
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير الموردين: ", e);
    }
}

Json LocalFinancialReportsData::getReturnsReport(const QString &startDate, const QString &endDate)
{
    Database &db = SqliteService::db();
    try {
        const SqlParams period = days(startDate, endDate);
        const QString next = dayAfter(endDate);

        Json salesReturns = rows(db,
            "SELECT rsi.id AS return_id, rsi.original_invoice_id, c.name AS customer_name, rsi.total_return_amount, "
            "rsi.final_return_amount, rsi.return_reason, rsi.refund_method, DATE(rsi.created_at) AS return_date, "
            "(SELECT COUNT(*) FROM returns_sales_invoice_details rsid WHERE rsid.return_invoice_id = rsi.id) "
            "AS returned_items_count FROM returns_sales_invoices rsi "
            "LEFT JOIN sales_invoices si ON si.id = rsi.original_invoice_id LEFT JOIN customers c ON c.id = si.customer_id "
            "WHERE rsi.created_at >= ? AND rsi.created_at < ? ORDER BY rsi.created_at DESC, rsi.id",
            period);
        Json purchaseReturns = rows(db,
            "SELECT rpi.id AS return_id, rpi.original_invoice_id, s.name AS supplier_name, rpi.total_return_amount, "
            "rpi.final_return_amount, rpi.return_reason, rpi.refund_method, DATE(rpi.created_at) AS return_date, "
            "(SELECT COUNT(*) FROM returns_purchases_invoice_details rpid WHERE rpid.return_invoice_id = rpi.id) "
            "AS returned_items_count FROM returns_purchases_invoices rpi "
            "LEFT JOIN purchases_invoices pi ON pi.id = rpi.original_invoice_id LEFT JOIN supplier s ON s.id = pi.supplier_id "
            "WHERE rpi.created_at >= ? AND rpi.created_at < ? ORDER BY rpi.created_at DESC, rpi.id",
            period);
        const SqlRow salesSummary = db.queryFirst(
            "SELECT 'sales_returns' AS return_type, 'مرتجعات المبيعات' AS return_type_name, COUNT(rsi.id) AS total_returns, "
            "SUM(rsi.final_return_amount) AS total_amount, AVG(rsi.final_return_amount) AS average_return_amount "
            "FROM returns_sales_invoices rsi WHERE rsi.created_at >= ? AND rsi.created_at < ?",
            period);
        const SqlRow purchaseSummary = db.queryFirst(
            "SELECT 'purchase_returns' AS return_type, 'مرتجعات المشتريات' AS return_type_name, COUNT(rpi.id) AS total_returns, "
            "SUM(rpi.final_return_amount) AS total_amount, AVG(rpi.final_return_amount) AS average_return_amount "
            "FROM returns_purchases_invoices rpi WHERE rpi.created_at >= ? AND rpi.created_at < ?",
            period);
        Json salesProducts = rows(db,
            "SELECT rsid.product_name, SUM(rsid.return_quantity) AS total_returned_quantity, "
            "SUM(rsid.return_amount) AS total_return_amount, COUNT(DISTINCT rsid.return_invoice_id) AS return_frequency, "
            "AVG(rsid.unit_price) AS average_unit_price FROM returns_sales_invoice_details rsid "
            "JOIN returns_sales_invoices rsi ON rsi.id = rsid.return_invoice_id WHERE rsi.created_at >= ? AND rsi.created_at < ? "
            "GROUP BY rsid.product_name ORDER BY total_return_amount DESC LIMIT 10",
            period);
        Json purchaseProducts = rows(db,
            "SELECT rpid.product_name, SUM(rpid.return_quantity) AS total_returned_quantity, "
            "SUM(rpid.return_amount) AS total_return_amount, COUNT(DISTINCT rpid.return_invoice_id) AS return_frequency, "
            "AVG(rpid.unit_price) AS average_unit_price FROM returns_purchases_invoice_details rpid "
            "JOIN returns_purchases_invoices rpi ON rpi.id = rpid.return_invoice_id WHERE rpi.created_at >= ? AND rpi.created_at < ? "
            "GROUP BY rpid.product_name ORDER BY total_return_amount DESC LIMIT 10",
            period);

        const auto grouped = [&db, &period](const char *column, const char *table, const char *source) {
            const std::string c = column;
            return rows(db,
                "SELECT COALESCE(" + c + ", 'غير محدد') AS " + c + ", COUNT(*) AS frequency, "
                "SUM(final_return_amount) AS total_amount, '" + source + "' AS source_type FROM " + table
                + " WHERE created_at >= ? AND created_at < ? GROUP BY " + c,
                period);
        };
        Json reasons = grouped("return_reason", "returns_sales_invoices", "sales");
        for (Json &row : grouped("return_reason", "returns_purchases_invoices", "purchases"))
            reasons.push_back(std::move(row));
        Json refundMethods = grouped("refund_method", "returns_sales_invoices", "sales");
        for (Json &row : grouped("refund_method", "returns_purchases_invoices", "purchases"))
            refundMethods.push_back(std::move(row));

        Json byDate = rows(db,
            "SELECT DATE(rsi.created_at) AS return_date, COUNT(rsi.id) AS sales_returns_count, "
            "SUM(rsi.final_return_amount) AS sales_returns_amount, 0 AS purchase_returns_count, 0 AS purchase_returns_amount "
            "FROM returns_sales_invoices rsi WHERE rsi.created_at >= ? AND rsi.created_at < ? GROUP BY DATE(rsi.created_at) "
            "UNION ALL "
            "SELECT DATE(rpi.created_at) AS return_date, 0, 0, COUNT(rpi.id), SUM(rpi.final_return_amount) "
            "FROM returns_purchases_invoices rpi WHERE rpi.created_at >= ? AND rpi.created_at < ? GROUP BY DATE(rpi.created_at) "
            "ORDER BY return_date ASC",
            {startDate, next, startDate, next});

        // Invoices and their returns summed apart: an invoice with two returns counts its
        // amount once.
        Json rate = firstRow(db,
            "SELECT inv.invoices AS total_sales_invoices, inv.sold AS total_sales_amount, ret.returns AS total_returns, "
            "ret.returned AS total_return_amount, ROUND(ret.returns * 100.0 / inv.invoices, 2) AS return_rate_percentage, "
            "ROUND(ret.returned * 100.0 / inv.sold, 2) AS return_amount_percentage "
            "FROM (SELECT COUNT(*) AS invoices, SUM(final_amount) AS sold FROM sales_invoices "
            "  WHERE created_at >= ? AND created_at < ?) inv, "
            "(SELECT COUNT(*) AS returns, SUM(rsi.final_return_amount) AS returned FROM returns_sales_invoices rsi "
            "  JOIN sales_invoices si ON si.id = rsi.original_invoice_id "
            "  WHERE rsi.created_at >= ? AND rsi.created_at < ? AND si.created_at >= ? AND si.created_at < ?) ret",
            {startDate, next, startDate, next, startDate, next});

        Json summary = Json::array();
        if (!salesSummary.is_null())
            summary.push_back(salesSummary);
        if (!purchaseSummary.is_null())
            summary.push_back(purchaseSummary);

        Json data = reportMap();
        data["period"] = periodMap(startDate, endDate);
        data["sales_returns"] = std::move(salesReturns);
        data["purchase_returns"] = std::move(purchaseReturns);
        data["returns_summary"] = std::move(summary);
        data["most_returned_sales_products"] = std::move(salesProducts);
        data["most_returned_purchase_products"] = std::move(purchaseProducts);
        data["return_reasons_analysis"] = std::move(reasons);
        data["refund_methods_analysis"] = std::move(refundMethods);
        data["returns_by_date"] = std::move(byDate);
        data["return_rate_analysis"] = std::move(rate);
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير المرتجعات: ", e);
    }
}

Json LocalFinancialReportsData::getTaxReport(const QString &startDate, const QString &endDate)
{
    Database &db = SqliteService::db();
    try {
        const QString from = parseDate(startDate);
        const QString to = parseDate(endDate);
        const SqlParams period = days(from, to);
        const auto taxOf = [&db, &period](const char *table) {
            return firstRow(db,
                "SELECT COUNT(*) AS transactions_count, COALESCE(SUM(total_amount), 0) AS total_before_tax, "
                "COALESCE(SUM(tax_amount), 0) AS total_tax_amount, COALESCE(SUM(final_amount), 0) AS total_after_tax, "
                "COALESCE(AVG(tax_percent), 0) AS average_tax_rate FROM " + std::string(table)
                + " WHERE created_at >= ? AND created_at < ? AND tax_amount > 0",
                period);
        };
        const Json salesTax = taxOf("sales_invoices");
        const Json purchasesTax = taxOf("purchases_invoices");
        // Output and input tax are the two sums just read; the sales are not read again.
        const Json output = salesTax.value("total_tax_amount", Json(0));
        const Json input = purchasesTax.value("total_tax_amount", Json(0));
        // The tax share of a return is taken on its amount before tax.
        const Json returnsTax = firstRow(db,
            "SELECT COALESCE(SUM(final_return_amount), 0) AS total_returns, "
            "COALESCE(SUM(total_return_amount * tax_return_percent / 100), 0) AS total_returns_tax, "
            "COUNT(*) AS total_returns_count FROM returns_sales_invoices WHERE created_at >= ? AND created_at < ?",
            period);
        const Json purchaseReturnsTax = firstRow(db,
            "SELECT COALESCE(SUM(total_return_amount * tax_return_percent / 100), 0) AS tax "
            "FROM returns_purchases_invoices WHERE created_at >= ? AND created_at < ?",
            period);
        // Returned goods give their tax back on both sides: what is owed is the output tax
        // less the sales returns' tax, less the input tax net of the purchase returns' tax.
        const double salesReturnsTax = number(returnsTax.value("total_returns_tax", Json()));
        const double purchaseReturnTax = number(purchaseReturnsTax.value("tax", Json()));
        Json net = Json::object();
        net["total_output_tax"] = output;
        net["total_input_tax"] = input;
        if (output.is_number_integer() && input.is_number_integer() && salesReturnsTax == 0 && purchaseReturnTax == 0)
            net["net_tax_payable"] = output.get<std::int64_t>() - input.get<std::int64_t>();
        else
            net["net_tax_payable"] = (number(output) - salesReturnsTax) - (number(input) - purchaseReturnTax);
        net["sales_returns_tax"] = salesReturnsTax;
        net["purchase_returns_tax"] = purchaseReturnTax;

        const auto entry = [](const char *type, const char *description, const Json &row) {
            Json e = Json::object();
            e["tax_type"] = type;
            e["tax_description"] = description;
            bool ok = false;
            const qint64 count = sqlvalue::text(row.value("transactions_count", Json())).toLongLong(&ok);
            e["transactions_count"] = ok ? count : 0;
            for (const char *key : {"total_before_tax", "total_tax_amount", "total_after_tax", "average_tax_rate"})
                e[key] = number(row.value(key, Json()));
            return e;
        };

        Json data = reportMap();
        data["period"] = periodMap(startDate, endDate);
        data["net_tax_calculation"] = net;
        data["tax_summary"] = Json::array({entry("sales_tax", "ضرائب المبيعات (مستحقة)", salesTax),
                                           entry("purchases_tax", "ضرائب المشتريات (قابلة للاسترداد)", purchasesTax)});
        data["sales_tax_details"] = Json::array();
        data["purchases_tax_details"] = Json::array();
        data["returns_tax"] = Json::array({returnsTax});
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير الضرائب: ", e);
    }
}
