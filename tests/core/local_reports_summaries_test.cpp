// The cash-flow opening balance and the customers who owe are read from summaries the
// triggers keep; after every kind of write the application makes, they must still equal
// the sums over every row since the first day.
#include "core/services/local_schema.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/customers_data/local_customers_data.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/data_source/local/returns_sales_invoice_data/local_returns_sales_invoice_data.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "data/data_source/local/supplier_data/local_supplier_data.h"
#include "platform/clock.h"
#include "support/clock_at.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The cash brought forward to `day`, summed over every row before it.
double openingFromRows(Database &db, const QString &day)
{
    // Each statement passed in has exactly one "?", the day, which is left out itself: the opening
    // balance stops before it. TOTAL gives 0.0 when nothing matches, so the terms can be added
    // without a check for null.
    const auto sum = [&](const char *sql) { return sqlvalue::number(db.queryValue(sql, {day})); };
    // What counts is the payment kind, not the method: a deferred sale marked cash_payment is in,
    // a cash sale marked network_payment is not. Customer payments count whatever their method,
    // and refunds just when made in cash.
    const double in = sum("SELECT TOTAL(final_amount) FROM sales_invoices WHERE created_at >= '0000-01-01' AND created_at < ? "
                          "AND selected_network_or_cash_payment = 'cash_payment'")
                      + sum("SELECT TOTAL(paid_amount) FROM customers_payments WHERE payment_date >= '0000-01-01' "
                            "AND payment_date < ?")
                      - sum("SELECT TOTAL(final_return_amount) FROM returns_sales_invoices WHERE created_at >= '0000-01-01' "
                            "AND created_at < ? AND refund_method = 'نقدي'");
    // Purchases are told apart by their method, unlike sales. Supplier payments count in full,
    // even by bank. Expense amounts may be text, and the cast turns text that is no number into 0
    // instead of failing.
    const double out = sum("SELECT TOTAL(final_amount) FROM purchases_invoices WHERE created_at >= '0000-01-01' "
                           "AND created_at < ? AND selected_payment_method = 'cash'")
                       + sum("SELECT TOTAL(paid_amount) FROM supplier_payments WHERE payment_date >= '0000-01-01' "
                             "AND payment_date < ?")
                       + sum("SELECT TOTAL(CAST(expense_amount AS REAL)) FROM expenses WHERE expense_date >= '0000-01-01' "
                             "AND expense_date < ?")
                       + sum("SELECT TOTAL(payment_amount) FROM employee_salary_payment_history "
                             "WHERE payment_date >= '0000-01-01' AND payment_date < ?");
    return in - out;
}

// The zeros also stand for a customer who has a balance but no credit sale.
struct Owing {
    qint64 invoices = 0;
    double amount = 0;
};

// Each owing customer's credit sales, counted and summed over every sale.
std::map<std::string, Owing> owingFromRows(Database &db)
{
    std::map<std::string, Owing> out;
    // The balance decides who is listed, and the LEFT JOIN keeps a customer without sales. The
    // CASE without ELSE gives null for other methods, which COUNT skips. Sales store the
    // customer's id as text, hence the cast. The result is keyed by name, so the customers of a
    // test need different names.
    for (const SqlRow &row : db.query(
             "SELECT c.name, COUNT(CASE WHEN si.selected_payment_method = 'deferred' THEN si.id END) AS n, "
             "TOTAL(CASE WHEN si.selected_payment_method = 'deferred' THEN si.final_amount ELSE 0 END) AS amount "
             "FROM customers c LEFT JOIN sales_invoices si ON si.customer_id = CAST(c.id AS TEXT) WHERE c.balance > 0 "
             "GROUP BY c.id"))
        out[sqlvalue::text(row["name"]).toStdString()] = {sqlvalue::integer(row["n"]), sqlvalue::number(row["amount"])};
    return out;
}

// The report's figures against the sums over every row, for first days before, inside
// and after the rows.
void expectReportsEqualAllRows(Database &db, const char *step)
{
    SCOPED_TRACE(step);
    LocalFinancialReportsData reports;
    // The first day lies before all rows, so its opening is 0; the last days lie after them and
    // take in everything. The days between show whether an amount was put on the right day and not
    // merely in the total.
    for (const char *day : {"2024-01-01", "2024-03-10", "2024-03-11", "2024-03-12", "2024-03-13", "2024-04-01"}) {
        const Json answer = reports.getCashFlowReport(day, day);
        ASSERT_EQ(answer["status"], "success") << answer.dump();
        EXPECT_NEAR(answer["data"]["opening_balance"].get<double>(), openingFromRows(db, day), 1e-9) << day;
    }
    // March is the period asked for, but the owing figures are expected to cover a customer's
    // credit sales of any date.
    const Json answer = reports.getCustomersReport(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    ASSERT_EQ(answer["status"], "success") << answer.dump();
    std::map<std::string, Owing> shown;
    for (const Json &row : answer["data"]["customers_with_balances"])
        shown[row["customer_name"].get<std::string>()] = {sqlvalue::integer(row["deferred_invoices_count"]),
                                                          sqlvalue::number(row["total_deferred_amount"])};
    const std::map<std::string, Owing> expected = owingFromRows(db);
    // With the sizes equal, the report can't list more customers than really owe.
    ASSERT_EQ(shown.size(), expected.size());
    for (const auto &[name, owing] : expected) {
        EXPECT_EQ(shown[name].invoices, owing.invoices) << name;
        EXPECT_NEAR(shown[name].amount, owing.amount, 1e-9) << name;
    }
}

} // namespace

// Each block sets the clock one day on, writes, and compares again, so a figure that goes wrong is
// tied to the step that did it. Later blocks use the invoices of the earlier ones and must keep
// their order.
TEST(LocalReportSummaries, FollowEverySaleReturnPaymentEditAndDelete)
{
    ClockAt clock(QDateTime(QDate(2024, 3, 10), QTime(11, 0)));
    TempDatabase t;
    Database &db = t.db();
    t.store().setString("id", "1");
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea");
    t.addUnit(tea, "كرتون", "Carton", 30, 100);
    t.addStock(tea, "كرتون", 100);
    const qint64 amina = t.addCustomer("أمينة");
    const qint64 omar = t.addCustomer("عمر");
    const qint64 supplier = t.addSupplier("مورد");

    // Sells cartons at 30 and returns the invoice's id; customer 0 means none. The method and the
    // kind are given apart, because the opening balance looks at the kind and the owing figures at
    // the method.
    const auto sell = [&](const char *method, const char *kind, qint64 customer, double quantity) {
        NewSalesInvoice s;
        s.items = Json::array({{{"product_id", std::to_string(tea)}, {"product_name", "شاي"}, {"quantity", quantity},
                                {"unit_price", 30.0}, {"total_price", 30 * quantity}, {"unit", "كرتون"}}});
        s.paymentMethod = method;
        s.paymentKind = kind;
        s.customerId = customer ? QString::number(customer) : QString();
        // Two cartons come to 60.15 while their line says 60.
        s.totalAmount = s.finalAmount = 30 * quantity + 0.15;   // an amount whose sums hang on their order
        s.userId = "1";
        const Json r = LocalSalesInvoiceData().createSalesInvoice(s);
        EXPECT_EQ(r["status"], "success") << r.dump();
        return r["invoice_id"].get<qint64>();
    };
    const auto lineOf = [&](qint64 invoice) {
        return sqlvalue::integer(db.queryValue("SELECT id FROM sales_invoice_details WHERE invoice_id = ? ORDER BY id LIMIT 1", {invoice}));
    };

    // Sales of every kind on the 10th.
    const qint64 cash = sell("cash", "cash_payment", 0, 2);
    // Paid over the network, so it must not reach the opening balance.
    sell("cash", "network_payment", 0, 1);
    // On credit yet of the cash kind, so it counts in both summaries.
    const qint64 owed = sell("deferred", "cash_payment", amina, 3);
    sell("deferred", "network_payment", omar, 1);
    // The opening of 2024-03-11 is now 60.15 + 90.15 = 150.3, from the two sales of the cash kind;
    // that of 2024-03-10 is still 0.
    expectReportsEqualAllRows(db, "sales");

    // Edits of a line (the invoice's amount follows), a line added and one removed.
    LocalSalesInvoiceData sales;
    ASSERT_EQ(sales.updateInvoiceItem(lineOf(cash), 4, 31.5)["status"], "success");
    ASSERT_EQ(sales.updateInvoiceItem(lineOf(owed), 1, 30)["status"], "success");
    // Added before the old line is deleted: lineOf then still finds the old one, which has the
    // lower id, and the invoice is never without a line.
    ASSERT_EQ(sales.addItemToInvoice(owed, QString::number(tea), "شاي", 2, 30, 0, 60, "كرتون")["status"], "success");
    ASSERT_EQ(sales.deleteInvoiceItem(lineOf(owed))["status"], "success");
    expectReportsEqualAllRows(db, "edits");

    // The next day: a cash refund and a refund to the account, a customer payment.
    clock.set(QDateTime(QDate(2024, 3, 11), QTime(9, 30)));
    ReturnForm form;
    form.originalInvoiceId = cash;
    form.returnItems = Json::array({{{"original_item_id", lineOf(cash)}, {"product_id", tea}, {"product_name", "شاي"},
                                     {"return_quantity", 1.0}, {"unit_price", 31.5}, {"return_amount", 31.5}, {"unit", "كرتون"}}});
    form.returnReason = "تالف";
    // The very text that openingFromRows looks for; with another method the refund would not lower
    // the cash.
    form.refundMethod = "نقدي";
    form.totalReturnAmount = form.finalReturnAmount = "31.50";
    form.taxReturnPercent = "0.00";
    ASSERT_EQ(LocalReturnsSalesInvoiceData().processReturn(form, "1")["status"], "success");
    LocalCustomersData customers;
    ASSERT_EQ(customers.sendPayment({{"customer_id", std::to_string(amina)}, {"invoice_id", owed}, {"paid_amount", 20.1},
                                     {"payment_method", "cash"}, {"notes", ""}})["status"],
              "success");
    // Both fall on the 11th, so the opening of that day must not move, while the 12th opens lower
    // by 31.5 - 20.1 = 11.4.
    expectReportsEqualAllRows(db, "return and payment");

    // Purchases in cash and on credit, a payment to the supplier, expenses added, changed
    // and removed, a salary paid.
    clock.set(QDateTime(QDate(2024, 3, 12), QTime(14, 0)));
    NewPurchaseInvoice purchase;
    purchase.supplierId = QString::number(supplier);
    purchase.totalAmount = purchase.finalAmount = 60.3;
    purchase.paymentMethod = "cash";
    purchase.userId = "1";
    purchase.lines = {{QString::number(tea), "شاي", 2, 30.15, 60.3, "كرتون"}};
    ASSERT_GT(LocalPurchasesInvoiceData::createPurchaseInvoice(purchase), 0);
    // The same form sent again on credit: the first purchase takes 60.3 out of the cash, this one
    // nothing until it is paid.
    purchase.paymentMethod = "deferred";
    const qint64 credit = LocalPurchasesInvoiceData::createPurchaseInvoice(purchase);
    // Paid by bank, and still part of the money going out.
    ASSERT_EQ(LocalSupplierData().sendPayment({{"supplier_id", std::to_string(supplier)}, {"invoice_id", credit},
                                               {"paid_amount", 10.7}, {"payment_method", "bank"}, {"notes", ""}})["status"],
              "success");
    LocalExpensesData expenses;
    // The amount is passed as text, the form in which the cast in openingFromRows has to read it.
    const auto expense = [](const char *amount, const char *day) {
        return Json{{"expense_title", "شاي"}, {"expense_description", ""}, {"expense_amount", amount},
                    {"expense_category", "ضيافة"}, {"expense_date", day}, {"expense_invoice", ""}};
    };
    const qint64 kept = expenses.addData(expense("15.5", "2024-03-12"));
    const qint64 gone = expenses.addData(expense("7", "2024-03-11"));
    // Moves the expense from the 12th to the 10th and raises it from 15.5 to 18.25. The old amount
    // must leave its old day and the new one join the new day.
    Json changed = expense("18.25", "2024-03-10");
    changed["id"] = kept;
    ASSERT_EQ(expenses.editData(changed), 1);
    ASSERT_EQ(expenses.deleteData(gone), 1);
    // Written by hand, parents first, for the payment points to a salary and the salary to an
    // employee. The ids of 1 hold because these are the first rows of their tables.
    db.execute("INSERT INTO employees (employee_code, name_ar, name_en, basic_salary) VALUES ('E1', 'سالم', 'Salem', 3000)");
    db.execute("INSERT INTO employee_salaries (employee_id, basic_salary, net_salary, salary_month, salary_year) "
               "VALUES (1, 3000, 3000, 3, 2024)");
    db.execute("INSERT INTO employee_salary_payment_history (salary_id, payment_amount, payment_date) "
               "VALUES (1, 1500.35, '2024-03-12')");
    // What is dated the 12th is 60.3 + 10.7 + 1500.35 = 1571.35, the fall from the opening of the
    // 12th to that of the 13th. The changed expense of 18.25 already shows in the opening of the
    // 11th.
    expectReportsEqualAllRows(db, "purchases, expenses and salaries");

    // Rows moved to another day, their kind changed, and rows deleted (with what cascades).
    db.execute("UPDATE sales_invoices SET created_at = '2024-03-12T08:00:00.000' WHERE id = ?", {cash});
    // The kind stays as it was, so the opening balance must not move while the customer's credit
    // sales lose this invoice.
    db.execute("UPDATE sales_invoices SET selected_payment_method = 'cash' WHERE id = ?", {owed});
    // The refund no longer counts as cash, so its 31.5 returns to the opening balance of later
    // days.
    db.execute("UPDATE returns_sales_invoices SET refund_method = 'رصيد عميل'");
    // Day and amount change in a single write, so what is taken from the 12th must be the old
    // 1500.35 and not the new 900.
    db.execute("UPDATE employee_salary_payment_history SET payment_date = '2024-03-10', payment_amount = 900");
    db.execute("DELETE FROM purchases_invoices WHERE selected_payment_method = 'cash'");
    db.execute("DELETE FROM customers WHERE id = ?", {amina});   // its payments go with it
    db.execute("DELETE FROM employee_salaries");                // and the salary's payments
    // A balance above 0 makes sure that someone still owes, so the comparison has a customer to
    // look at now that the other one is gone.
    db.execute("UPDATE customers SET balance = 5 WHERE id = ?", {omar});
    expectReportsEqualAllRows(db, "moves and deletes");
    // Shows that the payments really went with the customer; otherwise the step above would not
    // have tested such a delete.
    EXPECT_EQ(t.count("customers_payments"), 0);
}

// A file made before the summaries gets them filled from what it holds, and they then
// follow later writes.
TEST(LocalReportSummaries, AnOlderFileIsSummedWhenOpened)
{
    TempDatabase t;
    Database &db = t.db();
    db.execute("DROP TABLE cash_flow_days");
    db.execute("DROP TABLE customer_deferred_sales");
    // All triggers go, so the rows written next leave no trace in any summary and just the upgrade
    // can count them.
    for (const SqlRow &row : db.query("SELECT name FROM sqlite_master WHERE type = 'trigger'"))
        db.execute("DROP TRIGGER " + sqlvalue::text(row["name"]).toStdString());
    // The balance of 40 is what puts this customer on the list of those who owe.
    const qint64 customer = t.addCustomer("عميل", 40);
    // One sale per case: on credit of the cash kind, paid in cash, and over the network, which the
    // opening balance must leave out.
    db.execute("INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, final_amount, "
               "selected_payment_method, selected_network_or_cash_payment, created_at) VALUES "
               "(?, 40, 0, 0, 40, 'deferred', 'cash_payment', '2024-03-09T10:00:00.000'), "
               "(NULL, 12.5, 0, 0, 12.5, 'cash', 'cash_payment', '2024-03-10T10:00:00.000'), "
               "(NULL, 99, 0, 0, 99, 'cash', 'network_payment', '2024-03-10T11:00:00.000')",
               {QString::number(customer)});
    // The second amount is no number. It has to count as 0 in the refill too, not stop it.
    db.execute("INSERT INTO expenses (expense_title, expense_description, expense_amount, expense_category, expense_date) "
               "VALUES ('x', '', '3.5', 'y', '2024-03-10'), ('x', '', 'abc', 'y', '2024-03-10')");
    // An older number, so that opening the file again runs the upgrade.
    db.execute("PRAGMA user_version = 3");
    t.reopen();

    EXPECT_EQ(sqlvalue::integer(t.db().queryValue("PRAGMA user_version")), local_schema::kVersion);
    expectReportsEqualAllRows(t.db(), "after the upgrade");
    // Checks the hand SQL itself against a known figure, 49, as the comparison alone would also
    // pass if both sides were wrong in the same way. The sale of 99 and the expense "abc" add
    // nothing.
    EXPECT_DOUBLE_EQ(openingFromRows(t.db(), "2024-03-11"), 40 + 12.5 - 3.5);
    // On credit over the network: the opening balance stays, while the customer goes from 1 credit
    // sale of 40 to 2 of 47 together. This needs the triggers back in place after the upgrade.
    t.db().execute("INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, final_amount, "
                   "selected_payment_method, selected_network_or_cash_payment, created_at) VALUES "
                   "(?, 7, 0, 0, 7, 'deferred', 'network_payment', '2024-03-11T10:00:00.000')",
                   {QString::number(customer)});
    expectReportsEqualAllRows(t.db(), "a later sale");
}
