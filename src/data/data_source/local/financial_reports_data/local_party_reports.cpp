// Customers and suppliers reports of LocalFinancialReportsData.
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"

#include "core/services/sqlite_service.h"
#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "data/data_source/local/financial_reports_data/report_query_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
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

// A party report's days: the ones given, else from the first of this month to fallbackEnd.
std::pair<QString, QString> partyPeriod(const QDateTime &start, const QDateTime &end, const QDate &fallbackEnd)
{
    return {dateText(start.isValid() ? start.date() : firstOfMonth(today())),
            dateText(end.isValid() ? end.date() : fallbackEnd)};
}

using namespace report_line_sums;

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
        // Each customer's balance once, however many invoices it has; every customer is
        // counted, whether or not they bought in the period, as the suppliers report counts
        // its suppliers. The sums add up customer by customer, as the pass over the parties
        // read them.
        Json stats = Json::object();
        stats["total_active_customers"] = sums.parties;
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
