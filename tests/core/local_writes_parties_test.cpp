/*
 * Runs the local data classes for customers, suppliers, users, company information and expenses
 * against a new temporary database in each test, then checks both what a call returns and what it
 * leaves in the tables. Writes go through the data classes, while starting balances and invoices
 * are put in with plain SQL so that a payment has something to settle. The tests keep two kinds of
 * failure apart: a refusal that comes back as a value and an error that is thrown. Each test
 * declares its TempDatabase before the data classes it uses.
 */
#include "core/functions/password_hash.h"
#include "data/data_source/local/company_info_data/local_company_info_data.h"
#include "data/data_source/local/customers_data/local_customers_data.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "data/data_source/local/managers_data/local_managers_data.h"
#include "data/data_source/local/supplier_data/local_supplier_data.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Writes an invoice row directly and returns what the insert gives back, which the tests use as
// the invoice id. The party's balance is not touched here, so a test sets it separately. Table and
// key names are joined into the SQL text, so pass literals; only the values are bound. The amount
// fills both total_amount and final_amount, with tax and discount at 0.
qint64 creditInvoice(TempDatabase &t, const char *table, const char *partyKey, qint64 party, double finalAmount,
                     const char *method = "deferred")
{
    // The additional column and its value have to appear together, or the column list and the
    // VALUES list would differ in length. The value is a literal, so both tables use the same four
    // bound parameters.
    const std::string extra = std::string(table) == "sales_invoices" ? ", selected_network_or_cash_payment" : "";
    const std::string extraValue = extra.empty() ? "" : ", 'cash_payment'";
    return t.db().insert(std::string("INSERT INTO ") + table + " (" + partyKey
                             + ", total_amount, tax_amount, discount_amount, final_amount, selected_payment_method" + extra
                             + ") VALUES (?, ?, 0, 0, ?, ?" + extraValue + ")",
                         {QString::number(party), finalAmount, finalAmount, method});
}

// Rows are compared as dumped text, so key order and number form count too: a paid of 0 and one of
// 0.0 would not be equal.
std::vector<std::string> unpaid(const SqlRows &rows)
{
    std::vector<std::string> list;
    for (const SqlRow &row : rows)
        list.push_back(row.dump());
    return list;
}

} // namespace

// Follows one customer through three accepted payments of 50, 20 and 20, then through refused
// ones, an edit and a deletion.
TEST(LocalWritesParties, CustomerPaymentsAndUnpaidInvoices)
{
    TempDatabase t;
    LocalCustomersData customers;
    const qint64 customer = customers.addData({{"name", "عميل"}, {"address", ""}, {"phone", "055"}, {"tax_number", ""},
                                               {"email", ""}, {"building_number", ""}, {"street_name", ""}, {"district", ""},
                                               {"city", ""}, {"postal_code", ""}, {"additional_number", ""}});
    // 120 is the sum of the two deferred invoices added below, 100 and 20. The cash invoice of 70
    // is not part of it.
    t.db().execute("UPDATE customers SET balance = 120 WHERE id = ?", {customer});
    EXPECT_TRUE(customers.getUnpaidInvoices(QString::number(customer)).empty());
    const qint64 first = creditInvoice(t, "sales_invoices", "customer_id", customer, 100);
    const qint64 second = creditInvoice(t, "sales_invoices", "customer_id", customer, 20);
    // Paid in cash, so it must stay out of the unpaid list although it has no payment row.
    creditInvoice(t, "sales_invoices", "customer_id", customer, 70, "cash");

    // The amount is passed as Json so that the same helper can send text, numbers, null or a flag.
    const auto pay = [&](qint64 invoice, const Json &amount, const char *method = "cash") {
        return customers.sendPayment({{"customer_id", std::to_string(customer)}, {"invoice_id", invoice},
                                      {"paid_amount", amount}, {"payment_method", method}, {"notes", "دفعة"}});
    };
    const double balance0 = 120;
    // Reads the stored balance anew on each call, so it shows what the last payment really wrote.
    const auto balance = [&] {
        return sqlvalue::number(t.db().queryValue("SELECT balance FROM customers WHERE id = ?", {customer}));
    };

    EXPECT_EQ(pay(first, "50.0"), (Json{{"status", "success"}, {"message", "تم الحفظ بنجاح"}}));
    EXPECT_DOUBLE_EQ(balance(), balance0 - 50);
    // The amount was sent as the text "50.0" but is stored as a number. The query needs no WHERE
    // because this is the only payment so far.
    EXPECT_EQ(t.db().queryValue("SELECT paid_amount FROM customers_payments"), 50.0);
    EXPECT_EQ(pay(first, 20).value("status", ""), "success");
    // The first invoice has 50 + 20 = 70 paid and 30 left. The second has no payment yet and still
    // appears, with paid as 0.
    EXPECT_EQ(unpaid(customers.getUnpaidInvoices(QString::number(customer))),
              (std::vector<std::string>{R"({"id":1,"final_amount":100.0,"paid":70.0,"remaining":30.0})",
                                        R"({"id":2,"final_amount":20.0,"paid":0,"remaining":20.0})"}));
    EXPECT_EQ(pay(second, 20.0)["status"], "success");   // brings it to exactly 0
    // The second invoice leaves the list once nothing remains on it; the first still owes 30.
    EXPECT_EQ(customers.getUnpaidInvoices(QString::number(customer)).size(), 1u);
    EXPECT_DOUBLE_EQ(balance(), balance0 - 90);

    // Refused payments write neither the payment nor the balance.
    const Json refused{{"status", "error"}, {"message", trKey("301").toStdString()}};
    struct Row {
        const char *what;
        Json amount;
    };
    // Every amount here must give the same refusal, whether it arrives as text or as a JSON value.
    // The "missing" row sends the key with null in it rather than leaving the key out.
    const std::vector<Row> bad = {
        {"zero", 0},           {"negative", "-5"},
        {"not a number", "abc"}, {"empty", ""},
        {"infinite", "inf"},   {"not a finite double", std::numeric_limits<double>::infinity()},
        {"missing", nullptr},  {"a flag", true},
    };
    for (const Row &row : bad) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(pay(first, row.amount), refused);
    }
    // A method the table does not know fails as a whole.
    const Json wrongMethod = pay(first, 10, "card");
    EXPECT_EQ(wrongMethod["status"], "error");
    // The amount of 10 is valid, so the answer is the database message and not the one used for
    // bad amounts.
    EXPECT_EQ(wrongMethod["message"], trKey("database_failed").toStdString());
    // Just the payments of 50, 20 and 20 are stored, and the balance stands at 120 - 90 = 30.
    EXPECT_EQ(t.count("customers_payments"), 3);
    EXPECT_DOUBLE_EQ(balance(), balance0 - 90);

    // Editing never touches the balance; deleting takes the payments along.
    EXPECT_EQ(customers.editData({{"id", customer}, {"name", "عميل جديد"}, {"phone", "056"}}), 1);
    EXPECT_DOUBLE_EQ(balance(), balance0 - 90);
    EXPECT_EQ(customers.deleteData(QString::number(customer)), 1);
    EXPECT_EQ(t.count("customers_payments"), 0);
    // The customer's invoices outlive the customer: two deferred and one cash.
    EXPECT_EQ(t.count("sales_invoices"), 3);
}

// The same flow for purchases, with the balance in supplier and the payments in supplier_payments.
TEST(LocalWritesParties, SupplierPaymentsUseTheirOwnTables)
{
    TempDatabase t;
    LocalSupplierData suppliers;
    const qint64 supplier =
        suppliers.addData({{"name", "مورد"}, {"address", ""}, {"phone", ""}, {"tax_number", ""}, {"email", ""}});
    t.db().execute("UPDATE supplier SET balance = 300 WHERE id = ?", {supplier});
    const qint64 invoice = creditInvoice(t, "purchases_invoices", "supplier_id", supplier, 300);
    creditInvoice(t, "purchases_invoices", "supplier_id", supplier, 80, "cash");

    // The spaces around the amount are accepted: " 120.5 " counts as 120.5, and 300 - 120.5 leaves
    // 179.5.
    const Json result = suppliers.sendPayment({{"supplier_id", std::to_string(supplier)}, {"invoice_id", invoice},
                                               {"paid_amount", " 120.5 "}, {"payment_method", "bank"}, {"notes", ""}});
    EXPECT_EQ(result["status"], "success");
    EXPECT_DOUBLE_EQ(sqlvalue::number(t.db().queryValue("SELECT balance FROM supplier")), 179.5);
    EXPECT_EQ(unpaid(suppliers.getUnpaidInvoices(supplier)),
              (std::vector<std::string>{R"({"id":1,"final_amount":300.0,"paid":120.5,"remaining":179.5})"}));

    // An unknown supplier is refused by the payment's foreign key, balance and all.
    const Json unknown = suppliers.sendPayment({{"supplier_id", "999"}, {"invoice_id", invoice}, {"paid_amount", 5},
                                                {"payment_method", "cash"}, {"notes", ""}});
    EXPECT_EQ(unknown["status"], "error");
    // The one row is the earlier payment of 120.5.
    EXPECT_EQ(t.count("supplier_payments"), 1);
    EXPECT_EQ(suppliers.deleteData("999"), 0);
}

// Checks that an empty password in an edit means "keep the old one", and that a typed password is
// stored hashed on both adding and editing.
TEST(LocalWritesParties, UsersKeepTheirPasswordWhenTheFieldIsEmpty)
{
    TempDatabase t;
    LocalManagersData users;
    const Json cashier{{"user_name", "sara"}, {"name", "سارة"}, {"password", "s3cret"}, {"user_type", "cashier"},
                       {"can_update_stock", "0"}, {"can_add_items", "1"}, {"can_delete_items", "0"}, {"is_active", "1"}};
    const qint64 id = users.addData(cashier);
    ASSERT_GT(id, 0);
    // A user name already taken is reported as -1 by addData, not thrown.
    EXPECT_EQ(users.addData(cashier), -1);
    Json other = cashier;
    other["user_name"] = "Sara";
    EXPECT_GT(users.addData(other), 0);   // another letter case is another name

    const auto storedHash = [&] {
        return sqlvalue::text(t.db().queryValue("SELECT password FROM myadmin WHERE id = ?", {id}));
    };
    const QString first = storedHash();
    // Empty text and null both leave the hash as it was. The name changes in the same edit, so the
    // test also shows that the other fields are still written.
    for (const Json &keep : {Json(""), Json(nullptr)}) {
        Json edit = cashier;
        edit["id"] = id;
        edit["name"] = "سارة علي";
        edit["password"] = keep;
        EXPECT_EQ(users.editData(edit), 1);
        EXPECT_EQ(storedHash(), first);
    }
    // With the empty password dropped there is no column left to set, yet the result still tells
    // an existing id (1) from an unknown one (0).
    EXPECT_EQ(users.editData({{"id", id}, {"password", ""}}), 1);   // nothing else to write
    EXPECT_EQ(users.editData({{"id", 999}, {"password", ""}}), 0);
    EXPECT_EQ(t.db().queryValue("SELECT name FROM myadmin WHERE id = ?", {id}), "سارة علي");
    EXPECT_TRUE(users.findSignInUser("sara", "s3cret").is_object());

    Json change = cashier;
    change["id"] = id;
    change["password"] = "n3w";
    EXPECT_EQ(users.editData(change), 1);
    EXPECT_TRUE(PasswordHash::isHash(storedHash()));
    EXPECT_TRUE(users.findSignInUser("sara", "n3w").is_object());
    // Searches all rows, so neither plain password may be stored for any user.
    EXPECT_EQ(t.db().queryValue("SELECT COUNT(*) FROM myadmin WHERE password IN ('s3cret', 'n3w')"), 0);

    // A typed password in the stored form is a password like any other: hashed, and the
    // user signs in with what was typed.
    const QString hashLike = storedHash();
    change["password"] = hashLike.toStdString();
    EXPECT_EQ(users.editData(change), 1);
    // A different value shows that the typed text was hashed again instead of being stored as it
    // came.
    EXPECT_NE(storedHash(), hashLike);
    EXPECT_TRUE(users.findSignInUser("sara", hashLike).is_object());
    EXPECT_FALSE(users.findSignInUser("sara", "n3w").is_object());
    Json typedHash = cashier;
    typedHash["user_name"] = "omar";
    typedHash["password"] = hashLike.toStdString();
    const qint64 omar = users.addData(typedHash);
    ASSERT_GT(omar, 0);
    EXPECT_NE(sqlvalue::text(t.db().queryValue("SELECT password FROM myadmin WHERE id = ?", {omar})), hashLike);
    EXPECT_TRUE(users.findSignInUser("omar", hashLike).is_object());

    Json clash = cashier;
    clash["id"] = id;
    clash["user_name"] = "Sara";
    // Taking another user's name in an edit throws, unlike addData, which answers -1 for a
    // duplicate.
    EXPECT_THROW(users.editData(clash), DatabaseError);
    EXPECT_EQ(users.deleteData(QString::number(id)), 1);
    // The second deletion finds no row and returns 0.
    EXPECT_EQ(users.deleteData(QString::number(id)), 0);
}

TEST(LocalWritesParties, CompanyInformationAndExpenses)
{
    TempDatabase t;
    LocalCompanyInfoData company;
    const Json info{{"name_ar", "متجر"}, {"name_en", "Shop"}, {"tax_number", "300"}, {"address", ""}, {"phone", ""},
                    {"return_date", "14"}, {"email", ""}, {"logo", ""}};
    const qint64 companyId = company.addData(info);
    Json same = info;
    same["id"] = companyId;
    EXPECT_EQ(company.editData(same), 1);   // equal values still match the row

    // The expense timestamps come from the installed clock, so it must be in place before addData.
    // Advancing it by 90 seconds makes the edit fall at 08:01:30, which separates the updated time
    // from the created one.
    FixedClock clock(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
    Clock::install(&clock);
    LocalExpensesData expenses;
    const Json expense{{"expense_title", "كهرباء"}, {"expense_description", ""}, {"expense_amount", "250.5"},
                       {"expense_category", "utilities"}, {"expense_date", "2024-05-01"}, {"expense_invoice", ""}};
    const qint64 id = expenses.addData(expense);
    clock.advanceSecs(90);
    Json edit = expense;
    edit["id"] = QString::number(id).toStdString();
    edit["expense_amount"] = "260";
    EXPECT_EQ(expenses.editData(edit), 1);
    // The clock is a local object installed by pointer, so it is taken out again before it goes
    // out of scope.
    Clock::install(nullptr);
    const SqlRow row = t.db().queryFirst("SELECT * FROM expenses WHERE id = ?", {id});
    EXPECT_EQ(row["expense_created_at"], "2024-05-01T08:00:00.000");
    EXPECT_EQ(row["expense_updated_at"], "2024-05-01T08:01:30.000");
    // The amount is compared as text, in the form it was sent.
    EXPECT_EQ(row["expense_amount"], "260");

    // An id that is no number raises an error instead of returning 0 as an unknown id would.
    edit["id"] = "x1";
    EXPECT_THROW(expenses.editData(edit), std::exception);
    EXPECT_EQ(expenses.deleteData(QString::number(id)), 1);
    EXPECT_EQ(expenses.deleteData(QString::number(id)), 0);
}
