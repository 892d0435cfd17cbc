/*
 * Turns plain figures into database rows for tests and compares report rows with expected JSON. A
 * test fills a struct by field name, or passes arguments, and an add function maps them to one
 * insertRow call. No amount is computed or cross-checked on the way, so totals, taxes and line
 * sums agree only as far as the caller makes them. Parents go in before children, because a line,
 * addon, return or salary needs the id that the earlier call returned. ClockAt fixes the time for
 * a scope, and seedFebruary combines the helpers into one complete data set.
 */
#pragma once

// Rows for the report tests, written straight into the tables with SQL. Every helper
// answers the new row id; unset optional columns stay NULL.

#include "core/services/database.h"
#include "platform/clock.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>

namespace reports_fixture {

// For the optional Json fields, such as paymentDate. Pass a real string; for NULL, leave the field
// at its default instead.
inline Json text(const char *s)
{
    return Json(s);
}

// Designated initializers must follow the order of these fields, so moving one breaks callers. The
// pointers are not owned and need to live until addSale returns. Set at every time: it has no
// default text.
struct Sale {
    const char *at;
    double total = 0;
    double tax = 0;
    double discount = 0;
    double final = 0;
    const char *method = "cash";
    const char *kind = "cash_payment";
    Json customerId = nullptr;   // stored as text
    // Unlike customerId, this and closureId are stored in the kind they are given, with no turn
    // into text.
    Json userId = nullptr;
    Json closureId = nullptr;
    double taxPercent = 0;
};

inline qint64 addSale(Database &db, const Sale &s)
{
    // A numeric customer id is written as its digits, 7 as "7", because reports match the column
    // against CAST(id AS TEXT). Null stays NULL and a string passes through unchanged.
    return db.insertRow("sales_invoices",
                        Json{{"created_at", s.at}, {"total_amount", s.total}, {"tax_amount", s.tax},
                             {"discount_amount", s.discount}, {"final_amount", s.final},
                             {"selected_payment_method", s.method}, {"selected_network_or_cash_payment", s.kind},
                             {"customer_id", s.customerId.is_number() ? Json(std::to_string(s.customerId.get<qint64>())) : s.customerId},
                             {"user_id", s.userId}, {"closure_id", s.closureId}, {"tax_percent", s.taxPercent}});
}

// A line of a sales or purchases invoice (its details table).
inline qint64 addInvoiceLine(Database &db, const char *table, qint64 invoiceId, qint64 productId, const char *name,
                             double quantity, double unitPrice, double total)
{
    // The product id becomes text while the invoice id stays a number. The total is stored as
    // given, not worked out from quantity and unit price, and the invoice's own total is left
    // untouched.
    return db.insertRow(table, Json{{"invoice_id", invoiceId}, {"product_id", std::to_string(productId)},
                                    {"product_name", name}, {"quantity", quantity}, {"unit_price", unitPrice},
                                    {"total_price", total}, {"unit", ""}});
}

// Keep the answered id when the line gets addons or is returned: addSaleAddon and addReturnLine
// take the line's id, not the invoice's.
inline qint64 addSaleLine(Database &db, qint64 invoiceId, qint64 productId, const char *name, double quantity,
                          double unitPrice, double total)
{
    return addInvoiceLine(db, "sales_invoice_details", invoiceId, productId, name, quantity, unitPrice, total);
}

inline qint64 addSaleAddon(Database &db, qint64 lineId, const char *name, double price, double quantity)
{
    // The quantity is the addon's total for the line, not per unit sold: a line of 2 teas with an
    // addon quantity of 2 is reported as 2, not 4. The price is not added to the line's total
    // either.
    return db.insertRow("sales_invoice_addons", Json{{"invoice_detail_id", lineId}, {"addons_name", name},
                                                     {"addons_price", price}, {"addons_quantity", quantity}});
}

struct Purchase {
    const char *at;
    double total = 0;
    double tax = 0;
    double discount = 0;
    double final = 0;
    const char *method = "cash";
    Json supplierId = nullptr;   // stored as text
    double taxPercent = 0;
};

inline qint64 addPurchase(Database &db, const Purchase &p)
{
    // The supplier id follows the same rule as a sale's customer id: a number is written as its
    // digits, null stays NULL.
    return db.insertRow("purchases_invoices",
                        Json{{"created_at", p.at}, {"total_amount", p.total}, {"tax_amount", p.tax},
                             {"discount_amount", p.discount}, {"final_amount", p.final},
                             {"selected_payment_method", p.method},
                             {"supplier_id", p.supplierId.is_number() ? Json(std::to_string(p.supplierId.get<qint64>())) : p.supplierId},
                             {"tax_percent", p.taxPercent}});
}

inline qint64 addPurchaseLine(Database &db, qint64 invoiceId, qint64 productId, const char *name, double quantity,
                              double unitPrice, double total)
{
    return addInvoiceLine(db, "purchases_invoice_details", invoiceId, productId, name, quantity, unitPrice, total);
}

// Serves both sales and purchase returns. The percent does not drive the final amount, so give
// figures that fit: 80 at 25 percent is 80 + 20 = 100.
struct Return {
    qint64 invoiceId;
    double total = 0;        // before tax
    double taxPercent = 0;
    double final = 0;        // after tax
    Json reason = nullptr;
    Json refund = nullptr;
    const char *at = "";
    Json userId = nullptr;
};

inline qint64 addSalesReturn(Database &db, const Return &r)
{
    return db.insertRow("returns_sales_invoices",
                        Json{{"original_invoice_id", r.invoiceId}, {"total_return_amount", r.total},
                             {"tax_return_percent", r.taxPercent}, {"final_return_amount", r.final},
                             {"return_reason", r.reason}, {"refund_method", r.refund}, {"created_at", r.at},
                             {"user_id", r.userId}});
}

inline qint64 addPurchaseReturn(Database &db, const Return &r)
{
    // Writes no user_id, so a userId set in the struct has no effect here, unlike in
    // addSalesReturn.
    return db.insertRow("returns_purchases_invoices",
                        Json{{"original_invoice_id", r.invoiceId}, {"total_return_amount", r.total},
                             {"tax_return_percent", r.taxPercent}, {"final_return_amount", r.final},
                             {"return_reason", r.reason}, {"refund_method", r.refund}, {"created_at", r.at}});
}

// A return line against an original invoice line (the schema insists it exists).
inline qint64 addReturnLine(Database &db, const char *table, qint64 returnId, qint64 originalLineId, const char *name,
                            double quantity, double unitPrice, double amount)
{
    // The product id is fixed at 0, so a returned product can be told only by its name or through
    // the original line. Take the return id and the original line id from the same side, sales or
    // purchases, as the table.
    return db.insertRow(table, Json{{"return_invoice_id", returnId}, {"original_item_id", originalLineId},
                                    {"product_id", 0}, {"product_name", name}, {"return_quantity", quantity},
                                    {"unit_price", unitPrice}, {"return_amount", amount}});
}

inline qint64 addExpense(Database &db, const char *date, const char *amount, const char *category,
                         const Json &invoice = nullptr, const char *title = "مصروف")
{
    // The amount is text so that tests can store what is no clean number: a report casting "12abc"
    // to REAL reads 12, and "abc" reads 0. The date is also kept as written, even with a time
    // after the day.
    return db.insertRow("expenses", Json{{"expense_title", title}, {"expense_description", "-"},
                                         {"expense_amount", amount}, {"expense_category", category},
                                         {"expense_date", date}, {"expense_invoice", invoice}});
}

struct Employee {
    const char *code;
    const char *nameAr;
    Json department = nullptr;
    Json position = nullptr;
    double basicSalary = 0;
    const char *status = "active";
};

inline qint64 addEmployee(Database &db, const Employee &e)
{
    // The code doubles as the English name, so a report showing name_en gives "EMP-1" for that
    // employee.
    return db.insertRow("employees", Json{{"employee_code", e.code}, {"name_ar", e.nameAr}, {"name_en", e.code},
                                          {"department_name", e.department}, {"position_name", e.position},
                                          {"basic_salary", e.basicSalary}, {"employee_status", e.status}});
}

// Net, paid and remaining are independent of the parts and of the status. A salary counted as paid
// in a period needs both status "paid" and a paymentDate inside it.
struct Salary {
    qint64 employeeId;
    int month;
    int year;
    double basic = 0;
    double allowances = 0;
    double bonuses = 0;
    double deductions = 0;
    double net = 0;
    const char *status = "pending";
    Json paymentDate = nullptr;
    double paid = 0;
    double remaining = 0;
    const char *method = "bank_transfer";
    // The status breakdown selects by this stamp, not by the payment date. The early default keeps
    // a salary out of a 2025 breakdown unless the test sets it.
    const char *createdAt = "2000-01-01T00:00:00.000";
};

inline qint64 addSalary(Database &db, const Salary &s)
{
    // Writes the salary row alone; a test that needs the payment history inserts that row itself,
    // as seedFebruary does.
    return db.insertRow("employee_salaries",
                        Json{{"employee_id", s.employeeId}, {"salary_month", s.month}, {"salary_year", s.year},
                             {"basic_salary", s.basic}, {"allowances", s.allowances}, {"bonuses", s.bonuses},
                             {"deductions", s.deductions}, {"net_salary", s.net}, {"payment_status", s.status},
                             {"payment_date", s.paymentDate}, {"paid_amount", s.paid}, {"remaining_balance", s.remaining},
                             {"payment_method", s.method}, {"created_at", s.createdAt}});
}

inline qint64 addCommission(Database &db, qint64 employeeId, double rate, const char *type, int active = 1)
{
    // The allowance id is fixed, which marks the row as a commission; the rate goes into the
    // general amount column. Pass 0 as the last argument for an inactive one.
    return db.insertRow("employee_allowances_data", Json{{"employee_id", employeeId}, {"allowance_id", "sales_commission"},
                                                         {"allowance_amount", rate}, {"allowance_type", type},
                                                         {"is_active", active}});
}

struct Closure {
    qint64 userId;
    const char *shiftStart;
    const char *createdAt;
    double cashSales = 0;
    double networkSales = 0;
    double returns = 0;
    double cashDifference = 0;
    double openingBalance = 0;
};

inline qint64 addClosure(Database &db, const Closure &c)
{
    // The closure's creation stamp is also its shift end, so the two cannot differ here. Insert
    // the closure before any sale that is to carry its id in closureId.
    return db.insertRow("cashier_closures",
                        Json{{"cashier_name", "-"}, {"user_id", c.userId}, {"shift_start_date", c.shiftStart},
                             {"shift_end_date", c.createdAt}, {"total_cash_sales", c.cashSales},
                             {"total_network_sales", c.networkSales}, {"total_returns", c.returns},
                             {"cash_difference", c.cashDifference}, {"opening_balance", c.openingBalance},
                             {"created_at", c.createdAt}});
}

inline qint64 addPayment(Database &db, const char *table, const char *partyColumn, qint64 partyId, qint64 invoiceId,
                         double amount, const char *date)
{
    // The party column's name becomes a key of the row, so one helper serves tables that name
    // their party differently. The party id stays a number here, while the invoices hold theirs as
    // text.
    return db.insertRow(table, Json{{partyColumn, partyId}, {"invoice_id", invoiceId}, {"paid_amount", amount},
                                    {"payment_date", date}});
}

// A row compared whole: keys, their order, value kinds (12 is not 12.0) and values.
inline void expectRow(const Json &actual, const char *expected)
{
    // Comparing the dumped text is stricter than comparing Json values, where 12 equals 12.0.
    // Parsing the expected text first drops its spacing; malformed JSON throws and fails the test.
    EXPECT_EQ(actual.dump(), Json::parse(expected).dump());
}

// Installs a fixed "now" for one test.
class ClockAt {
public:
    // A stamp without an offset is read as local time.
    explicit ClockAt(const char *localIso)
        : m_clock(QDateTime::fromString(QString::fromLatin1(localIso), Qt::ISODate))
    {
        // The clock is handed over by address, so this object has to outlive its use: give it a
        // name, as a temporary would be gone at the end of its statement.
        Clock::install(&m_clock);
    }
    // Uninstalls before m_clock is destroyed, so no pointer to a dead clock remains. It does not
    // bring back an earlier clock, so two of these must not overlap in one test.
    ~ClockAt() { Clock::install(nullptr); }

private:
    FixedClock m_clock;
};

// One shop's February 2025, the month the report screens and PDFs are read against:
//   sales    3 Feb Ali  400 +60 tax     = 460 cash / cash_payment (Tea 2×100, Cake 1×200)
//           10 Feb —    200 +30 tax −10 = 220 cash / network_payment (Cake 1×200)
//   return on the first sale, 12 Feb: 100
//   purchase 5 Feb Nile 260 +40 = 300 (Flour 10×26); purchase return 6 Feb: 50
//   expense  7 Feb rent 60;  salary paid 14 Feb: 120
//   stock    Tea 20 cups at 10 = 200, Cake 5 pieces at 100 = 500
//   January: one sale of 999 (outside)
inline void seedFebruary(TempDatabase &t)
{
    Database &db = t.db();
    const qint64 ali = t.addCustomer("Ali");
    const qint64 nile = t.addSupplier("Nile");
    // The ids of the party and the invoice are kept because the lines and the return below refer
    // to them.
    const qint64 s1 = addSale(db, {.at = "2025-02-03T09:00:00.000", .total = 400, .tax = 60, .final = 460, .customerId = ali});
    const qint64 s2 = addSale(db, {.at = "2025-02-10T12:00:00.000", .total = 200, .tax = 30, .discount = 10, .final = 220,
                                   .kind = "network_payment"});
    // A report that lets January in shows 680 + 999 = 1679 in sales instead of 460 + 220 = 680.
    addSale(db, {.at = "2025-01-20T10:00:00.000", .total = 999, .final = 999});
    // The lines add up to their invoices: 200 + 200 = 400 for the first, 200 for the second. Cake
    // is in both, so it sums to 2 pieces and 400 over two invoices.
    addSaleLine(db, s1, 1, "Tea", 2, 100, 200);
    addSaleLine(db, s1, 2, "Cake", 1, 200, 200);
    addSaleLine(db, s2, 2, "Cake", 1, 200, 200);
    addSalesReturn(db, {.invoiceId = s1, .total = 80, .taxPercent = 25, .final = 100, .at = "2025-02-12T10:00:00.000"});
    const qint64 p1 = addPurchase(db, {.at = "2025-02-05T08:00:00.000", .total = 260, .tax = 40, .final = 300, .supplierId = nile});
    // Flour is bought but never added as an item, so the stock below holds Tea and Cake alone.
    addPurchaseLine(db, p1, 7, "Flour", 10, 26, 260);
    addPurchaseReturn(db, {.invoiceId = p1, .total = 40, .taxPercent = 25, .final = 50, .at = "2025-02-06T08:00:00.000"});
    addExpense(db, "2025-02-07", "60", "rent");
    const qint64 drinks = t.addCategory("مشروبات", "Drinks");
    // The last two numbers are the amount per unit and the quantity: 10 × 20 = 200 here and 100 ×
    // 5 = 500 for Cake, 700 in all.
    t.addUnit(t.addItem(drinks, "شاي", "Tea", "111"), "كوب", "Cup", 10, 20);
    t.addUnit(t.addItem(drinks, "كعك", "Cake", "333"), "قطعة", "Piece", 100, 5);
    const qint64 salem = addEmployee(db, {.code = "EMP-1", .nameAr = "سالم", .basicSalary = 120});
    // Paid in full: basic, net and paid are all 120 and the remaining balance stays 0.
    const qint64 salary = addSalary(db, {.employeeId = salem, .month = 2, .year = 2025, .basic = 120, .net = 120,
                                         .status = "paid", .paymentDate = text("2025-02-14T10:00:00.000"), .paid = 120});
    // Repeats the salary's amount and payment date, so a report reading the history and one
    // reading the salary row give the same 120 on 14 February.
    db.insertRow("employee_salary_payment_history",
                 Json{{"salary_id", salary}, {"payment_amount", 120}, {"payment_date", "2025-02-14T10:00:00.000"}});
}

} // namespace reports_fixture
