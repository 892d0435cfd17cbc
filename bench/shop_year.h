/*
 * Builds the SQLite database of an invented shop once, keeps it as a cached file, and gives each
 * bench run its own copy, opened through the application's services. A bench constructs Shop,
 * which asks cachedFile for the shared file. When that is missing, generate writes the rows
 * through Writer and upgrade brings the schema up to date under a temporary name, and only then
 * does the file take its final name. Ids link the generated rows: loop counters and returned row
 * ids serve as foreign keys, so the order of the inserts and of the random draws is part of the
 * data. The helpers at the end time a callable and take the median, and keepEInvoiceDocuments adds
 * optional bulk to a file that is already open.
 */
#pragma once

// A busy shop, for the benches: a year of it is 500,000 sales with 2.5 million lines (a
// fifth with an add-on), 10,000 items with 20,000 units and stock rows, 2,000 customers
// (a tenth of the sales are theirs, a third of those on credit and partly paid), 100
// suppliers with 5,000 purchases of 5 lines, 5,000 sales returns and 500 purchase
// returns, 20 employees with their salaries, a closure per cashier and day, and
// expenses. The same shop is also kept for one month (December 2025) and for three
// years (2023 to 2025), at the same pace.
//
// The same rows every time (fixed seeds). The rows are written into a file of the
// schema's version 2, which the application's own upgrade then brings to the current
// version (as it would an old customer's file), once, next to the bench executables
// ("shop_<age>_*.db" in the build folder) or in the folder MORVITH_BENCH_DIR names; each
// bench works on a copy of it in a temporary folder there, opened through the
// application's own connection.
#include "core/functions/password_hash.h"
#include "core/services/database.h"
#include "core/services/local_schema.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <chrono>
#include <optional>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace shop_year {

constexpr int kYear = 2025;     // the last year of every file
constexpr int kSales = 500000;   // in a year
constexpr int kLinesPerSale = 5;
constexpr int kItems = 10000;
constexpr int kCategories = 40;
constexpr int kCustomers = 2000;
constexpr int kSuppliers = 100;
constexpr int kPurchases = 5000;
constexpr int kSalesReturns = 5000;
constexpr int kPurchaseReturns = 500;
constexpr int kEmployees = 20;
constexpr int kCashiers = 5;   // users 1..5 sell; employees share those ids
constexpr int kFormat = 4;     // bump when the generated rows change

// How much of the shop's history a file holds; each ends on the last day of kYear.
enum class Age { Month, Year, ThreeYears };

inline QDate firstDay(Age age)
{
    // ThreeYears leaves the switch to reach the return below it, so every path returns a date:
    // 2025-12-01, 2025-01-01 or 2023-01-01. Each is the first of a month, which the salary loop in
    // generate counts on.
    switch (age) {
    case Age::Month:
        return QDate(kYear, 12, 1);
    case Age::Year:
        return QDate(kYear, 1, 1);
    case Age::ThreeYears:
        break;
    }
    return QDate(kYear - 2, 1, 1);
}

inline QDate lastDay(Age)
{
    return QDate(kYear, 12, 31);
}

inline const char *ageName(Age age)
{
    return age == Age::Month ? "month" : age == Age::Year ? "year" : "3years";
}

// The first index is the unit (0 piece, 1 carton), the second the language (0 Arabic, 1 English).
// Units, stock, sale lines and purchase lines all take their unit text from here, so the Arabic
// name that joins them is the same in each table.
inline const char *const kUnitNames[2][2] = {{"حبة", "Piece"}, {"كرتون", "Carton"}};

// A thin layer over a connection it does not own. Statements stay prepared for the Writer's whole
// life, so generate can prepare each insert once and run it for millions of rows. Any SQLite error
// prints its message and ends the process with code 2, so callers have no failures to handle.
class Writer {
public:
    explicit Writer(sqlite3 *db) : m_db(db) {}
    ~Writer()
    {
        for (sqlite3_stmt *s : m_statements)
            sqlite3_finalize(s);
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "prepare failed: %s\n%s\n", sqlite3_errmsg(m_db), sql);
            std::exit(2);
        }
        m_statements.push_back(s);
        return s;
    }
    void exec(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "exec failed: %s\n%s\n", error ? error : "", sql);
            std::exit(2);
        }
    }
    // Binds the values in order (ints, doubles, texts, nullptr) and runs the statement.
    template <class... A>
    sqlite3_int64 run(sqlite3_stmt *s, const A &...values)
    {
        // The comma fold binds from left to right, so the first value goes to parameter 1, the
        // second to 2, and so on; the number of values must match the question marks in the SQL.
        // Only statements that return no rows belong here, because the step has to answer
        // SQLITE_DONE.
        int i = 0;
        (bindOne(s, ++i, values), ...);
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::fprintf(stderr, "step failed: %s\n", sqlite3_errmsg(m_db));
            std::exit(2);
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next run depends on this. The id returned below is that of the connection's latest
        // insert; after an UPDATE it says nothing about the updated row.
        sqlite3_reset(s);
        return sqlite3_last_insert_rowid(m_db);
    }

private:
    static void bindOne(sqlite3_stmt *s, int i, int v) { sqlite3_bind_int64(s, i, v); }
    static void bindOne(sqlite3_stmt *s, int i, long long v) { sqlite3_bind_int64(s, i, v); }
    static void bindOne(sqlite3_stmt *s, int i, double v) { sqlite3_bind_double(s, i, v); }
    static void bindOne(sqlite3_stmt *s, int i, std::nullptr_t) { sqlite3_bind_null(s, i); }
    static void bindOne(sqlite3_stmt *s, int i, const std::string &v)
    {
        // The length is in bytes, which matters for the Arabic names in UTF-8. SQLITE_TRANSIENT
        // makes SQLite take its own copy, because the bindings outlive the reset while the strings
        // passed to run are mostly temporaries.
        sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    }
    static void bindOne(sqlite3_stmt *s, int i, const char *v) { sqlite3_bind_text(s, i, v, -1, SQLITE_TRANSIENT); }
    static void bindOne(sqlite3_stmt *s, int i, const std::optional<std::string> &v)
    {
        if (v)
            bindOne(s, i, *v);
        else
            sqlite3_bind_null(s, i);
    }

    sqlite3 *m_db;
    std::vector<sqlite3_stmt *> m_statements;
};

// Turns seconds since midnight into clock time: 36000 gives 10:00:00 and 86399 gives 23:59:59, so
// secondOfDay must stay below 86400. Every field is padded to a fixed width, so sorting the texts
// also sorts the moments.
inline std::string stamp(const QDate &day, int secondOfDay, int micros)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06d", day.year(), day.month(), day.day(),
                  secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60, micros);
    return text;
}

// Rounds to two decimals by way of whole hundredths: 7.77 * 0.6 = 4.662 becomes 466 and then 4.66.
// Sums of doubles gather tiny errors, so totals go through here again before they are stored.
inline double money(double v)
{
    return double(qRound64(v * 100)) / 100;
}

inline void generate(const QString &path, Age age)
{
    const QDate start = firstDay(age);
    // Both end days count, hence the 1: December gives 30 + 1 = 31 days. The yearly figures are
    // scaled by days over 365 and cut down: a month holds 500000 * 31 / 365 = 42465 sales and 424
    // purchases, three years (1096 days) hold 1501369 sales.
    const int days = int(start.daysTo(lastDay(age))) + 1;
    const int yearDays = QDate(kYear, 1, 1).daysTo(QDate(kYear + 1, 1, 1));
    const int sales = int(qint64(kSales) * days / yearDays);
    const int purchases = std::max(1, int(qint64(kPurchases) * days / yearDays));
    const int salesReturns = int(qint64(kSalesReturns) * days / yearDays);
    // A file left by an interrupted run would otherwise be opened as it stands, with its tables
    // and rows, and the statements below expect an empty database.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    Writer w(db);
    // Speed is bought with durability: without a journal or syncing, a crash can leave a broken
    // file and nothing can be rolled back. That is acceptable because cachedFile gives the file
    // its final name only after everything has succeeded. Both settings have to come before BEGIN,
    // since SQLite does not change them inside a transaction.
    w.exec("PRAGMA journal_mode = OFF");
    w.exec("PRAGMA synchronous = OFF");
    w.exec("BEGIN");
    for (const char *statement : local_schema::tableStatements())
        w.exec(statement);

    // One generator feeds every draw below, so adding, removing or moving a single draw changes
    // all the rows after it. Such a change needs a new kFormat, or benches would go on using the
    // file already cached.
    std::mt19937_64 random(20250101);
    const auto uniform = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const auto chance = [&random](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };

    sqlite3_stmt *admin = w.prepare("INSERT INTO myadmin (user_name, name, password, user_type, can_update_stock, "
                                    "can_add_items, can_delete_items) VALUES (?, ?, 'x', ?, 1, 1, 1)");
    // From here on loop counters stand in for row ids: this u is the user_id of sales and
    // closures, and items, categories, customers, suppliers and employees are treated the same
    // way. It holds as long as each table starts empty and numbers its rows from 1 in insert
    // order.
    for (int u = 1; u <= kCashiers; ++u)
        w.run(admin, "user" + std::to_string(u), "كاشير " + std::to_string(u), u == 1 ? "admin" : "cashier");

    sqlite3_stmt *category = w.prepare("INSERT INTO categories (name_ar, name_en) VALUES (?, ?)");
    for (int c = 1; c <= kCategories; ++c)
        w.run(category, "فئة " + std::to_string(c), "Category " + std::to_string(c));

    // Items: two units each (piece and carton of 12), a stock row per unit, one add-on.
    sqlite3_stmt *item = w.prepare("INSERT INTO items (name_ar, name_en, description_ar, description_en, image, "
                                   "categories_id, barcode) VALUES (?, ?, '', '', '', ?, ?)");
    sqlite3_stmt *unit = w.prepare("INSERT INTO items_units (items_id, unit_name_ar, unit_name_en, unit_price, quantity) "
                                   "VALUES (?, ?, ?, ?, ?)");
    sqlite3_stmt *stock = w.prepare("INSERT INTO stock (items_id, unit_name, quantity, last_updated, last_purchase_price) "
                                    "VALUES (?, ?, ?, '2025-01-01T08:00:00.000', ?)");
    sqlite3_stmt *addon = w.prepare("INSERT INTO items_addons (items_id, addons_name_ar, addons_name_en, addons_price, quantity) "
                                    "VALUES (?, ?, ?, ?, ?)");
    // Piece price by item id, with slot 0 unused. The sales and purchase loops read it again, so
    // their lines agree with the catalogue without querying it.
    std::vector<double> price(kItems + 1);
    for (int i = 1; i <= kItems; ++i) {
        // Prices run from 1.00 to 100.00 in steps of a hundredth: a draw of 2345 gives 1 + 23.45 =
        // 24.45.
        price[i] = money(1 + double(uniform(0, 9900)) / 100);
        // Categories are dealt out in turn: items 1 to 40 take categories 1 to 40 and item 41
        // starts again at 1, which makes 250 items in each. The barcode is a fixed 13-digit base
        // plus the item id, so it is unique.
        w.run(item, "صنف " + std::to_string(i), "Item " + std::to_string(i), 1 + (i - 1) % kCategories,
              std::to_string(6280000000000LL + i));
        w.run(unit, i, kUnitNames[0][0], kUnitNames[0][1], price[i], uniform(0, 500));
        // A carton costs as much as 11 pieces, so a piece at 10.00 makes a carton of 110.00. The
        // sales loop computes the carton price again with the same factor; change both together.
        // The stock rows below put the purchase price of that item at 6.00 a piece and 70.00 a
        // carton.
        w.run(unit, i, kUnitNames[1][0], kUnitNames[1][1], money(price[i] * 11), uniform(0, 50));
        w.run(stock, i, kUnitNames[0][0], double(uniform(0, 5000)), money(price[i] * 0.6));
        w.run(stock, i, kUnitNames[1][0], double(uniform(0, 400)), money(price[i] * 7));
        // The name depends on the item id modulo 7 and the price is 1. Sale lines write their
        // add-on from the same two rules instead of reading this row, so the three places must
        // stay in step.
        w.run(addon, i, "إضافة " + std::to_string(i % 7), "Extra " + std::to_string(i % 7), 1.0, uniform(0, 100));
    }

    sqlite3_stmt *customer = w.prepare("INSERT INTO customers (name, address, phone, tax_number, building_number, "
                                       "street_name, district, city, postal_code, additional_number, email, balance, date) "
                                       "VALUES (?, 'الرياض', ?, '', '', '', '', 'الرياض', '', '', '', 0, '2024-12-01 09:00:00')");
    for (int c = 1; c <= kCustomers; ++c)
        w.run(customer, "عميل " + std::to_string(c), "05" + std::to_string(10000000 + c));
    sqlite3_stmt *supplier = w.prepare("INSERT INTO supplier (name, address, phone, tax_number, email, balance, date) "
                                       "VALUES (?, 'جدة', ?, '', '', 0, ?)");
    // Every tenth supplier is dated June 2025 and the others November 2024, so a report on the
    // year finds 10 new suppliers out of 100.
    for (int s = 1; s <= kSuppliers; ++s)
        w.run(supplier, "مورد " + std::to_string(s), "05" + std::to_string(20000000 + s),
              std::string(s % 10 == 0 ? "2025-06-15 10:00:00" : "2024-11-01 10:00:00"));

    // Employees: ids 1..5 are the cashiers' sellers.
    sqlite3_stmt *employee = w.prepare("INSERT INTO employees (employee_code, name_ar, name_en, department_name, "
                                       "position_name, basic_salary, employee_status) VALUES (?, ?, ?, ?, ?, ?, 'active')");
    sqlite3_stmt *allowance = w.prepare("INSERT INTO employee_allowances_data (employee_id, allowance_id, allowance_amount, "
                                        "allowance_type) VALUES (?, 'sales_commission', ?, ?)");
    sqlite3_stmt *salary = w.prepare("INSERT INTO employee_salaries (employee_id, basic_salary, net_salary, salary_month, "
                                     "salary_year, payment_date, payment_status, paid_amount, created_at) "
                                     "VALUES (?, ?, ?, ?, ?, ?, 'paid', ?, ?)");
    for (int e = 1; e <= kEmployees; ++e) {
        const char *department = e <= kCashiers ? "المبيعات والتسويق" : e <= 10 ? "الشؤون المالية" : "المستودع";
        const double basic = 4000 + 250 * e;
        w.run(employee, "EMP-" + std::to_string(e), "موظف " + std::to_string(e), "Employee " + std::to_string(e), department,
              e <= kCashiers ? "كاشير" : "موظف", basic);
        // Only the sellers get a commission row: odd ids have 1.5 as a percentage, even ids 2.0 as
        // a fixed amount, so both kinds occur in the data.
        if (e <= kCashiers)
            w.run(allowance, e, e % 2 ? 1.5 : 2.0, e % 2 ? "percentage" : "fixed");
        // The start is the first of a month, so adding months never shortens the date, and each
        // employee gets 1, 12 or 36 salary rows depending on the age. Each is paid in full, at
        // 10:00 on the last day of its month.
        for (QDate month = start; month <= lastDay(age); month = month.addMonths(1)) {
            const std::string paid = stamp(QDate(month.year(), month.month(), month.daysInMonth()), 10 * 3600, 0);
            w.run(salary, e, basic, basic, month.month(), month.year(), paid, basic, paid);
        }
    }

    // Sales: the days of the year, busier at the weekend; times 08:00 to 23:59.
    sqlite3_stmt *sale = w.prepare(
        "INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, final_amount, "
        "selected_payment_method, selected_network_or_cash_payment, created_at, notes, tax_percent, discount_percent, "
        "closure_id, user_id) VALUES (?, ?, ?, 0, ?, ?, ?, ?, '', 15, 0, ?, ?)");
    sqlite3_stmt *line = w.prepare("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, "
                                   "unit_price, total_price, unit, addons_price) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt *lineAddon = w.prepare("INSERT INTO sales_invoice_addons (invoice_detail_id, addons_name, addons_price, "
                                        "addons_quantity) VALUES (?, ?, 1, 1)");
    sqlite3_stmt *payment = w.prepare("INSERT INTO customers_payments (customer_id, invoice_id, paid_amount, payment_date, "
                                      "payment_method) VALUES (?, ?, ?, ?, 'cash')");
    sqlite3_stmt *closure = w.prepare(
        "INSERT INTO cashier_closures (id, cashier_name, user_id, shift_start_date, shift_end_date, total_cash_sales, "
        "total_network_sales, total_deferred_sales, total_sales_count, opening_balance, actual_cash, cash_difference, "
        "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 200, ?, ?, ?, ?)");
    std::vector<double> balance(kCustomers + 1, 0);
    std::vector<sqlite3_int64> someLines;   // lines later returned
    std::vector<int> perDay(days);
    // The remainder of the division goes to the first days, one sale each, so the counts add up
    // exactly: 500000 over 365 days is 1369 with 315 left, which gives 315 days of 1370 sales and
    // 50 days of 1369.
    for (int d = 0; d < days; ++d)
        perDay[d] = sales / days + (d < sales % days ? 1 : 0);
    long long closureId = 0;
    for (int d = 0; d < days; ++d) {
        const QDate day = start.addDays(d);
        std::vector<int> seconds(perDay[d]);
        for (int &s : seconds)
            s = uniform(8 * 3600, 24 * 3600 - 1);
        // Sorting the times makes invoice ids rise with created_at within a day, and the days are
        // written in order, so the highest ids are the latest sales. keepEInvoiceDocuments relies
        // on this when it picks the newest sales by id.
        std::sort(seconds.begin(), seconds.end());
        // The day's totals by user id, with slot 0 unused. Each sale adds its final amount to
        // exactly one of the three and 1 to the count; the closure rows at the end of the day are
        // made from these sums, so they agree with the invoices.
        std::vector<double> cash(kCashiers + 1, 0), network(kCashiers + 1, 0), deferred(kCashiers + 1, 0);
        std::vector<int> count(kCashiers + 1, 0);
        const bool closedDay = d < days - 1;   // the last day's sales are not closed yet
        for (int s : seconds) {
            const int user = uniform(1, kCashiers);
            const bool forCustomer = chance(0.1);
            const int customerId = forCustomer ? uniform(1, kCustomers) : 0;
            // Credit needs a known customer, and a card is considered only when the sale is not on
            // credit. That gives about 3.3% deferred sales (0.1 * 0.33), 38.7% by network and 58%
            // in cash. Because && stops early, the number of draws differs from sale to sale.
            const bool credit = forCustomer && chance(0.33);
            const bool card = !credit && chance(0.4);
            double subtotal = 0;
            struct Line {
                int item;
                int unit;
                double quantity;
                double unitPrice;
                double total;
                bool addon;
            };
            Line lines[kLinesPerSale];
            for (Line &l : lines) {
                l.item = uniform(1, kItems);
                l.unit = chance(0.1) ? 1 : 0;
                l.quantity = double(uniform(1, 3));
                l.unitPrice = l.unit ? money(price[l.item] * 11) : price[l.item];
                l.addon = chance(0.2);
                // The add-on is charged once per line, whatever the quantity: 2 pieces at 10.00
                // with an add-on make 21.00. This matches the add-on row written below, with price
                // 1 and quantity 1.
                l.total = money(l.quantity * l.unitPrice + (l.addon ? 1 : 0));
                subtotal += l.total;
            }
            subtotal = money(subtotal);
            const double tax = money(subtotal * 0.15);
            // Tax is rounded before it is added, so the three stored amounts agree to the
            // hundredth: a subtotal of 21.00 has 3.15 tax and a final amount of 24.15.
            const double final = money(subtotal + tax);
            const std::string at = stamp(day, s, uniform(0, 999999));
            // A sale without a customer stores NULL for it. The closure id is given before the
            // closure exists: the day's closures will take ids closureId + 1 to closureId + 5, so
            // on the second day user 3 sells under 5 + 3 = 8. Both branches of that choice must
            // have one integer type, so -1 marks an open sale until the UPDATE after the loop
            // turns it into NULL.
            const sqlite3_int64 invoice = w.run(
                sale, forCustomer ? std::optional<std::string>(std::to_string(customerId)) : std::nullopt, subtotal, tax, final,
                credit ? "deferred" : "cash", card ? "network_payment" : "cash_payment", at,
                closedDay ? (long long)(closureId + user) : -1LL, user);
            for (const Line &l : lines) {
                const sqlite3_int64 detail =
                    w.run(line, invoice, std::to_string(l.item), "صنف " + std::to_string(l.item), l.quantity, l.unitPrice,
                          l.total, kUnitNames[l.unit][0], l.addon ? 1.0 : 0.0);
                if (l.addon)
                    w.run(lineAddon, detail, "إضافة " + std::to_string(l.item % 7));
                // At 0.003 a line, a year of 2.5 million lines would offer about 7500 candidates
                // for 5000 places, so the list is normally full some two thirds of the way
                // through. The returns therefore gather in the earlier part of the period. Once it
                // is full, no more draws are spent here.
                if (someLines.size() < std::size_t(salesReturns) && chance(0.003))
                    someLines.push_back(detail);
            }
            if (credit) {
                // The whole amount is owed first; half of the credit sales then get one payment of
                // half the amount. A sale of 23.00 adds 23.00 and takes off 11.50, so the balance
                // always equals invoices less payments.
                balance[customerId] += final;
                if (chance(0.5)) {
                    const double paid = money(final / 2);
                    balance[customerId] -= paid;
                    w.run(payment, customerId, invoice, paid, stamp(day.addDays(uniform(0, 20)), s, 0));
                }
            }
            (credit ? deferred : card ? network : cash)[user] += final;
            ++count[user];
        }
        if (closedDay) {
            for (int u = 1; u <= kCashiers; ++u) {
                // User 3's drawer is always 5 short, so the reports have differences to show: cash
                // sales of 1500.00 are counted as 1495.00, with a difference of -5.00. For the
                // other cashiers the difference is 0. The opening 200 is not part of the counted
                // amount.
                const double counted = money(cash[u] + (u == 3 ? -5 : 0));
                w.run(closure, closureId + u, "كاشير " + std::to_string(u), u, stamp(day, 8 * 3600, 0),
                      stamp(day, 24 * 3600 - 1, 0), money(cash[u]), money(network[u]), money(deferred[u]), count[u], counted,
                      money(counted - cash[u]), stamp(day.addDays(1), 60, 0), stamp(day.addDays(1), 60, 0));
            }
            // Moves past the five ids just used. It must stay inside the closed-day branch and
            // after the inserts, because the sales of that day have already been stored with ids
            // counted from the old value.
            closureId += kCashiers;
        }
    }
    // The open day's sales carry no closure.
    w.exec("UPDATE sales_invoices SET closure_id = NULL WHERE closure_id = -1");
    sqlite3_stmt *owed = w.prepare("UPDATE customers SET balance = ? WHERE id = ?");
    // Written at the end because a balance is known only once the last sale has been made.
    // Customers without credit sales get 0.
    for (int c = 1; c <= kCustomers; ++c)
        w.run(owed, money(balance[c]), c);

    // Sales returns of single lines, a few days after the sale.
    sqlite3_stmt *findLine = w.prepare("SELECT d.invoice_id, d.product_id, d.product_name, d.quantity, d.unit_price, "
                                       "d.total_price, d.unit, s.created_at FROM sales_invoice_details d "
                                       "JOIN sales_invoices s ON s.id = d.invoice_id WHERE d.id = ?");
    sqlite3_stmt *salesReturn = w.prepare(
        "INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
        "final_return_amount, return_reason, refund_method, created_at, updated_at, user_id) VALUES (?, ?, 15, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt *salesReturnLine = w.prepare(
        "INSERT INTO returns_sales_invoice_details (return_invoice_id, original_item_id, product_id, product_name, "
        "return_quantity, unit_price, return_amount, unit, created_at) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)");
    sqlite3_stmt *hasReturns = w.prepare("UPDATE sales_invoices SET has_returns = 1 WHERE id = ?");
    for (sqlite3_int64 detail : someLines) {
        // This statement returns a row, which Writer::run would treat as a failure, so it is
        // bound, stepped and reset by hand. The row is there: each id in someLines came from an
        // insert made earlier in this same transaction.
        sqlite3_bind_int64(findLine, 1, detail);
        sqlite3_step(findLine);
        const long long invoice = sqlite3_column_int64(findLine, 0);
        const long long product = sqlite3_column_int64(findLine, 1);
        const std::string name = reinterpret_cast<const char *>(sqlite3_column_text(findLine, 2));
        const double unitPrice = sqlite3_column_double(findLine, 4);
        const std::string unitName = reinterpret_cast<const char *>(sqlite3_column_text(findLine, 6));
        const QDate soldOn = QDate::fromString(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(findLine, 7))).left(10),
                                               QStringLiteral("yyyy-MM-dd"));
        // The reset ends the life of the text pointers SQLite handed out, so the name, the unit
        // and the date have to be copied into their own objects before this line.
        sqlite3_reset(findLine);
        // A return stays within the period of the file: a line sold on 30 December and drawn 3
        // days later is dated the 31st.
        const QDate on = std::min(soldOn.addDays(uniform(0, 3)), lastDay(age));
        const std::string at = stamp(on, uniform(9 * 3600, 22 * 3600), 0);
        // One unit goes back, whatever was sold, so the amount is the unit price plus 15% tax:
        // 10.00 gives 11.50. Every line was sold with a quantity of at least 1 and appears in
        // someLines once, so no line is returned beyond what it sold. The add-on is not refunded.
        const sqlite3_int64 ret = w.run(salesReturn, invoice, unitPrice, money(unitPrice * 1.15),
                                        chance(0.5) ? "تالف" : "غير مطابق", chance(0.7) ? "نقدي" : "استبدال", at, at,
                                        uniform(1, kCashiers));
        w.run(salesReturnLine, ret, (long long)detail, product, name, unitPrice, unitPrice, unitName, at);
        w.run(hasReturns, invoice);
    }

    // Purchases: about fourteen a day, five lines each, from the suppliers in turn.
    sqlite3_stmt *purchase = w.prepare(
        "INSERT INTO purchases_invoices (supplier_id, total_amount, tax_amount, discount_amount, final_amount, "
        "selected_payment_method, created_at, notes, tax_percent) VALUES (?, ?, ?, 0, ?, ?, ?, '', 15)");
    sqlite3_stmt *purchaseLine = w.prepare("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, "
                                           "quantity, unit_price, total_price, unit) VALUES (?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt *supplierPayment = w.prepare("INSERT INTO supplier_payments (supplier_id, invoice_id, paid_amount, "
                                              "payment_date, payment_method) VALUES (?, ?, ?, ?, 'bank')");
    sqlite3_stmt *purchaseReturn = w.prepare(
        "INSERT INTO returns_purchases_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
        "final_return_amount, return_reason, refund_method, created_at, updated_at) VALUES (?, ?, 15, ?, 'منتهي', 'نقدي', ?, ?)");
    sqlite3_stmt *purchaseReturnLine = w.prepare(
        "INSERT INTO returns_purchases_invoice_details (return_invoice_id, original_item_id, product_id, product_name, "
        "return_quantity, unit_price, return_amount, unit, created_at) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)");
    std::vector<double> owedToSupplier(kSuppliers + 1, 0);
    for (int p = 0; p < purchases; ++p) {
        // Spreads the purchases evenly and in date order: for a year, p = 0 to 13 fall on day 0, p
        // = 14 gives 14 * 365 / 5000 = 1, and the last one, 4999, lands on day 364. The result
        // stays below days because p stays below purchases.
        const QDate day = start.addDays(qint64(p) * days / purchases);
        const int supplierId = 1 + p % kSuppliers;
        const bool credit = p % 3 == 0;
        double subtotal = 0;
        int items[5];
        double quantities[5];
        for (int l = 0; l < 5; ++l) {
            items[l] = uniform(1, kItems);
            quantities[l] = double(uniform(10, 100));
            subtotal += money(quantities[l] * price[items[l]] * 0.6);
        }
        subtotal = money(subtotal);
        const double tax = money(subtotal * 0.15);
        const std::string at = stamp(day, uniform(8 * 3600, 18 * 3600), 0);
        const sqlite3_int64 invoice = w.run(purchase, std::to_string(supplierId), subtotal, tax, money(subtotal + tax),
                                            credit ? "deferred" : "cash", at);
        // Keeps the id of the first of the five lines, for the purchase return further down. Zero
        // can mean "not set yet" because the table numbers its rows from 1.
        sqlite3_int64 firstLine = 0;
        for (int l = 0; l < 5; ++l) {
            const double cost = money(price[items[l]] * 0.6);
            const sqlite3_int64 id = w.run(purchaseLine, invoice, std::to_string(items[l]), "صنف " + std::to_string(items[l]),
                                           quantities[l], cost, money(quantities[l] * cost), kUnitNames[0][0]);
            if (!firstLine)
                firstLine = id;
        }
        if (credit) {
            // Every third purchase is on credit and exactly half of it is paid a week later, so
            // the supplier is left with the other half, gathered here for the UPDATE after the
            // loop.
            owedToSupplier[supplierId] += money(subtotal + tax);
            const double paid = money((subtotal + tax) / 2);
            owedToSupplier[supplierId] -= paid;
            w.run(supplierPayment, supplierId, invoice, paid, stamp(day.addDays(7), 12 * 3600, 0));
        }
        // 5000 / 500 = 10, so every tenth purchase returns one piece of its first item: 500 in a
        // year and 43 among the 424 of a month. The constants must keep this quotient at 1 or
        // more, or the remainder would divide by zero.
        if (p % (kPurchases / kPurchaseReturns) == 0) {
            const double cost = money(price[items[0]] * 0.6);
            const std::string back = stamp(std::min(day.addDays(2), lastDay(age)), 11 * 3600, 0);
            const sqlite3_int64 ret = w.run(purchaseReturn, invoice, cost, money(cost * 1.15), back, back);
            w.run(purchaseReturnLine, ret, (long long)firstLine, items[0], "صنف " + std::to_string(items[0]), cost, cost,
                  kUnitNames[0][0], back);
        }
    }
    sqlite3_stmt *supplierOwed = w.prepare("UPDATE supplier SET balance = ? WHERE id = ?");
    for (int s = 1; s <= kSuppliers; ++s)
        w.run(supplierOwed, money(owedToSupplier[s]), s);

    sqlite3_stmt *expense = w.prepare("INSERT INTO expenses (expense_title, expense_description, expense_amount, "
                                      "expense_category, expense_date, expense_invoice) VALUES (?, '-', ?, ?, ?, ?)");
    for (int d = 0; d < days; ++d) {
        const QDate day = start.addDays(d);
        // Three expenses a day, one of each category; only the first carries an invoice text. The
        // amount is bound as text and the date has no time part.
        for (int e = 0; e < 3; ++e)
            w.run(expense, "مصروف", std::to_string(uniform(20, 900)), e == 0 ? "كهرباء" : e == 1 ? "نقل" : "ضيافة",
                  day.toString(QStringLiteral("yyyy-MM-dd")).toStdString(), e == 0 ? "INV" : "");
    }

    // Indexes come after the rows: building each one once over the full table is much cheaper than
    // updating it at every one of millions of inserts.
    for (const char *statement : local_schema::indexStatements())
        w.exec(statement);
    for (const char *statement : local_schema::version2IndexStatements())
        w.exec(statement);
    // What these statements make is the schema's version 2; the application's upgrade
    // takes it from there.
    w.exec("PRAGMA user_version = 2");
    w.exec("COMMIT");
    sqlite3_close(db);
}

// Brings the written file to the current version through the application's own steps.
inline void upgrade(const QString &path)
{
    // The steps run inside one exclusive transaction and start from the version stored in the
    // file, which generate set to 2.
    auto file = Database::open(path);
    file->execute("BEGIN EXCLUSIVE");
    SqliteService::upgrade(*file, sqlvalue::integer(file->queryValue("PRAGMA user_version")));
    file->execute("COMMIT");
    // The version is read back from the file instead of being assumed. A mismatch ends the process
    // before cachedFile renames the file, so a half-upgraded database never becomes the cached
    // one.
    if (sqlvalue::integer(file->queryValue("PRAGMA user_version")) != local_schema::kVersion) {
        std::fprintf(stderr, "the upgrade left %s at another version\n", qPrintable(path));
        std::exit(2);
    }
}

// Where the generated files and each run's copy are kept: the folder MORVITH_BENCH_DIR
// names (made when missing), else the folder of the bench executables.
inline QString folder()
{
    const QString named = qEnvironmentVariable("MORVITH_BENCH_DIR");
    // An unset variable and an empty one are treated alike. applicationDirPath needs the
    // application object, so a bench has to create that before its Shop.
    if (named.isEmpty())
        return QCoreApplication::applicationDirPath();
    if (!QDir().mkpath(named)) {
        std::fprintf(stderr, "MORVITH_BENCH_DIR %s cannot be made\n", qPrintable(named));
        std::exit(2);
    }
    return QDir(named).absolutePath();
}

// The cached file of that age, written when missing or of an older format.
inline QString cachedFile(Age age = Age::Year)
{
    // The qualified name is needed because the local variable hides the function of the same name.
    const QString folder = shop_year::folder();
    // Age, row format and schema version are all in the name, so a change to any of them misses
    // the old file and causes a new one to be written. Files of earlier versions are left in the
    // folder.
    const QString path =
        folder + QStringLiteral("/shop_%1_%2_v%3.db").arg(QLatin1String(ageName(age))).arg(kFormat).arg(local_schema::kVersion);
    if (!QFile::exists(path)) {
        std::printf("writing the shop's %s to %s (once)...\n", ageName(age), qPrintable(path));
        std::fflush(stdout);
        QElapsedTimer timer;
        timer.start();
        // The existence of the final name is the only proof that a cached file is complete, so the
        // work is done under another name and renamed last. After an interruption only the
        // .partial file remains, and the next generate removes it.
        const QString partial = path + QStringLiteral(".partial");
        generate(partial, age);
        const qint64 written = timer.elapsed();
        upgrade(partial);
        QFile::rename(partial, path);
        std::printf("written in %.1f s, upgraded in %.1f s\n", double(written) / 1000, double(timer.elapsed() - written) / 1000);
    }
    return path;
}

// "--three-years", "--month" or "--year" among the arguments (a year without one); the
// flag is taken out of them.
inline Age ageFromArguments(int &argc, char **argv, Age fallback = Age::Year)
{
    // Arguments that are not flags move forward over the removed ones: "bench --month items"
    // becomes "bench items" with argc 2, so positional arguments can be read as if no flag had
    // been given. If several flags are given, the last one wins.
    Age age = fallback;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--three-years")
            age = Age::ThreeYears;
        else if (arg == "--month")
            age = Age::Month;
        else if (arg == "--year")
            age = Age::Year;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return age;
}

// A copy of the shop as the application's own file in a temporary folder, and the
// application's services over it.
class Shop {
public:
    // QTemporaryDir replaces the XXXXXX with random characters, so runs side by side do not share
    // a copy. The cached file itself is only read. The first Shop of an age may take long, since
    // it has to write that file.
    explicit Shop(Age age = Age::Year) : m_dir(folder() + QStringLiteral("/run-XXXXXX"))
    {
        const QString source = cachedFile(age);
        if (!m_dir.isValid()) {
            std::fprintf(stderr, "no folder for this run's copy in %s\n", qPrintable(folder()));
            std::exit(2);
        }
        // Set before the services start and before the database folder is asked for, so that
        // whatever looks up LOCALAPPDATA finds this run's folder and not the user's own.
        qputenv("LOCALAPPDATA", m_dir.path().toUtf8());
        console::setSink([](const QString &) {});
        PasswordHash::setIterations(1000);
        initialServices(std::make_unique<MemorySettingsStore>());
        // QFile::copy does not create folders, so the path is made first, and the copy must be in
        // place before the database is first opened. The last call drops its result: it is there
        // so that the work of a first opening falls in this constructor and not in a bench's
        // measurement.
        QDir().mkpath(SqliteService::databaseFolder());
        QFile::copy(source, SqliteService::databasePath());
        SqliteService::initializeFfi();
        SqliteService::db();
    }
    // The body of the destructor runs before the members are destroyed, so the database is closed
    // before m_dir deletes the folder; on Windows an open file could not be removed.
    ~Shop() { SqliteService::close(); }
    Database &db() { return SqliteService::db(); }

private:
    QTemporaryDir m_dir;
};

// The e-invoicing record of a shop that switched it on `count` sales before the end of
// its file (before its first sale when `count` is all of them) and had every sale since
// reported: for each of those sales, the document the station keeps (a signed XML of
// about 16 KB, its counter in the chain, hash, QR and the authority's "reported") and the
// log row of its report. Written straight into the open file, in one transaction.
inline void keepEInvoiceDocuments(Database &db, int count)
{
    // Held until the function returns, so another thread that takes the same mutex cannot slip its
    // own statements into this transaction on the shared connection.
    std::lock_guard<std::recursive_mutex> lock(db.mutex());
    sqlite3 *h = db.handle();
    const auto exec = [h](const char *sql) {
        char *error = nullptr;
        if (sqlite3_exec(h, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "keeping the e-invoices failed: %s\n%s\n", error ? error : "", sql);
            std::exit(2);
        }
    };
    const auto prepare = [h](const char *sql) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "keeping the e-invoices failed: %s\n", sqlite3_errmsg(h));
            std::exit(2);
        }
        return s;
    };
    exec("BEGIN IMMEDIATE");
    // The inner query takes the newest `count` sales and the outer one puts them back in ascending
    // order, so the chain counter grows with the invoice id. A count beyond the number of sales
    // simply takes them all, and 0 takes none.
    sqlite3_stmt *sales = prepare("SELECT id, created_at FROM (SELECT id, created_at FROM sales_invoices ORDER BY id DESC LIMIT ?) "
                                  "ORDER BY id");
    sqlite3_stmt *document = prepare(
        "INSERT INTO zatca_documents (invoiceId, kind, uuid, hash, icv, qrCode, xml, status, createdAt) "
        "VALUES (?, 'invoice', ?, ?, ?, ?, ?, 'reported', ?)");
    sqlite3_stmt *log = prepare("INSERT INTO zatca_logs (invoiceId, action, status, request, response, errorMessage, createdAt) "
                                "VALUES (?, 'REPORT_INVOICE', 'SUCCESS', ?, ?, NULL, ?)");
    // A generator of its own with a fixed seed, so the documents are the same on every run and do
    // not depend on the draws in generate. The lambda makes random characters from the base64
    // alphabet; they encode nothing.
    std::mt19937 random(11);
    const auto base64 = [&random](int length) {
        static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out(length, 'A');
        for (char &c : out)
            c = kDigits[random() % 64];
        return out;
    };
    // The signed document's body: its header, parties, lines and totals, the signature
    // block with the certificate; varied where a real one varies.
    const std::string certificate = base64(1100);
    const auto bind = [](sqlite3_stmt *s, int i, const std::string &v) {
        sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    };
    sqlite3_bind_int(sales, 1, count);
    // Raised before it is bound, so the first document gets 1. Each call starts again from 0.
    qint64 icv = 0;
    while (sqlite3_step(sales) == SQLITE_ROW) {
        const std::string id = std::to_string(sqlite3_column_int64(sales, 0));
        const std::string at = reinterpret_cast<const char *>(sqlite3_column_text(sales, 1));
        // The usual 8-4-4-4-12 grouping, 36 characters long, though the characters are not limited
        // to hexadecimal. The hash below has 43 characters and a "=", the length of a 32-byte
        // digest in base64.
        const std::string uuid = base64(8) + "-" + base64(4) + "-" + base64(4) + "-" + base64(4) + "-" + base64(12);
        const std::string hash = base64(43) + "=";
        const std::string qr = base64(340);
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice xmlns=\"urn:oasis:names:specification:ubl:"
                          "schema:xsd:Invoice-2\"><cbc:ID>" + id + "</cbc:ID><cbc:UUID>" + uuid + "</cbc:UUID>";
        xml += "<ext:UBLExtensions><ds:SignatureValue>" + base64(96) + "</ds:SignatureValue><ds:X509Certificate>"
               + certificate + "</ds:X509Certificate><xades:SignedProperties>" + base64(600)
               + "</xades:SignedProperties></ext:UBLExtensions>";
        // Repeats a line until the text reaches 15500 bytes; the QR reference added after the loop
        // brings it to about 16 KB. Only the item name varies between the lines, since the aim is
        // a realistic size, not amounts that match the sale.
        while (xml.size() < 15500)
            xml += "<cac:InvoiceLine><cbc:ID>1</cbc:ID><cbc:InvoicedQuantity unitCode=\"PCE\">1.000000</cbc:InvoicedQuantity>"
                   "<cbc:LineExtensionAmount currencyID=\"SAR\">5.00</cbc:LineExtensionAmount><cac:TaxTotal><cbc:TaxAmount "
                   "currencyID=\"SAR\">0.75</cbc:TaxAmount><cbc:RoundingAmount currencyID=\"SAR\">5.75</cbc:RoundingAmount>"
                   "</cac:TaxTotal><cac:Item><cbc:Name>" + base64(24) + "</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>S"
                   "</cbc:ID><cbc:Percent>15.00</cbc:Percent></cac:ClassifiedTaxCategory></cac:Item><cac:Price>"
                   "<cbc:PriceAmount currencyID=\"SAR\">5.00</cbc:PriceAmount></cac:Price></cac:InvoiceLine>\n";
        xml += "<cac:AdditionalDocumentReference><cbc:ID>QR</cbc:ID><cac:Attachment><cbc:EmbeddedDocumentBinaryObject "
               "mimeCode=\"text/plain\">" + qr + "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment>"
               "</cac:AdditionalDocumentReference></Invoice>";
        bind(document, 1, id);
        bind(document, 2, uuid);
        bind(document, 3, hash);
        sqlite3_bind_int64(document, 4, ++icv);
        bind(document, 5, qr);
        bind(document, 6, xml);
        bind(document, 7, at);
        bind(log, 1, uuid);
        bind(log, 2, "{\"invoiceHash\":\"" + hash + "\",\"uuid\":\"" + uuid + "\"}");
        bind(log, 3, "{\"validationResults\":{\"status\":\"PASS\"},\"reportingStatus\":\"REPORTED\"}");
        bind(log, 4, at);
        // Both statements are reset after every sale, or the next round could not bind new values
        // to them.
        for (sqlite3_stmt *s : {document, log}) {
            if (sqlite3_step(s) != SQLITE_DONE) {
                std::fprintf(stderr, "keeping the e-invoices failed: %s\n", sqlite3_errmsg(h));
                std::exit(2);
            }
            sqlite3_reset(s);
        }
    }
    // Finalized by hand because these statements belong to no Writer; otherwise they would stay
    // open on the application's connection.
    for (sqlite3_stmt *s : {sales, document, log})
        sqlite3_finalize(s);
    exec("COMMIT");
}

// Takes its own copy, so sorting leaves the caller's order alone. With an even count it returns
// the upper of the two middle values, so 1, 2, 3, 4 gives 3; an empty list gives 0.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F>
double timeMs(F &&f)
{
    // The steady clock is not moved by changes to the system time, so a duration cannot come out
    // negative. Only what f does before it returns is counted; work it leaves to another thread
    // has to be waited for inside f.
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class F>
double medianMs(int runs, F &&f)
{
    // The same callable runs each time, so state it keeps carries over from one run to the next.
    // There is no separate warm-up: the first run counts like the others, and the median keeps one
    // slow start from deciding the result.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timeMs(f));
    return median(times);
}

} // namespace shop_year
