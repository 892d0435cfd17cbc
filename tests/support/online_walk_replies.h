/*
 * Loads a LoopbackServer with fixed JSON, so that screens opened one after another read data that
 * agrees. answerEveryList sets a fallback reply and then one reply per server path; the rows refer
 * to each other by id (branches 3 and 4, items 1 and 2, employees 1 and 2), so an id changed in
 * one list has to be changed in the others. withoutArabicData is the counterpart for checking
 * text: it takes the listed Arabic names from these rows out of a string, so that they are not
 * mistaken for the program's own wording. The two are tied only by kArabicData, which is kept by
 * hand.
 */
#pragma once

// Header only: what the loopback business server answers the Online screens and their
// printed lists in a walk of every screen, a few plausible rows per list.

#include "support/loopback_server.h"
#include "support/online_replies.h"
#include "support/online_reports_fixture.h"

#include <QByteArray>
#include <QString>

namespace online_walk {

using online_test::ok;

// The server's Arabic names: the lists show both names of a branch, category, item or
// employee, and a unit by the name it was given. Data, not the screen's texts.
inline const char *const kArabicData[] = {"الرئيسي", "الشمال", "مشروبات", "حلويات", "متجر الندى", "شاي أخضر", "كعكة",
                                   "أحمد علي", "سارة محمد", "كوب", "دقيق أبيض", "دقيق"};

// Works on its own copy of the text, so the caller's string stays as it was. Only names in
// kArabicData go: other Arabic in the rows, such as the add-on نعناع, stays in the result until it
// is added there.
inline QString withoutArabicData(QString text)
{
    // The order of the array matters: "دقيق أبيض" stands before "دقيق". The other way round,
    // removing "دقيق" first would leave "أبيض" behind, and the longer name would no longer match.
    // A name that contains another has to come before it.
    for (const char *name : kArabicData)
        text.remove(QString::fromUtf8(name));
    // Spaces and separators around a removed name remain, so a text made only of data may come
    // back blank but not empty.
    return text;
}

// The picture is kept as base64 text and decoded on each call, so the tests need no image file on
// disk.
inline QByteArray png()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
}

// A few rows per list, names in both languages where the server keeps both; a person's
// name, a note or a supplier's name is the shop's data in the language it was typed.
inline void answerEveryList(LoopbackServer &server)
{
    // A path with no reply of its own below gets a successful, empty list, so a screen that asks
    // for it sees no rows instead of a failure.
    server.setDefaultReply({.body = R"({"status":"success","data":[]})"});
    // One admin who may view all branches and one cashier, in different branches. The two
    // created_at values differ in form, one with a T and milliseconds, the other with a space, so
    // date parsing meets both.
    server.reply("/api/managers/viewmanagers.php", ok(R"([
 {"id":"1","name":"مدير النظام","user_name":"admin","user_type":"admin","branch_id":"3","branch_name_ar":"الرئيسي","branch_name_en":"Main",
  "can_view_all_branches":1,"is_active":1,"created_at":"2026-12-18T14:20:29.927"},
 {"id":"14","name":"Omar","user_name":"omar","user_type":"cashier","branch_id":"4","branch_name_ar":"الشمال","branch_name_en":"North",
  "can_update_stock":1,"is_active":1,"created_at":"2026-12-18 09:00:00"}])"));
    // Other lists repeat these branch names beside the id, so renaming a branch means changing
    // those rows and kArabicData too.
    server.reply("/api/branches/viewbranches.php", ok(R"([
 {"id":"3","name_ar":"الرئيسي","name_en":"Main","address":"Riyadh","phone":"0110000000","created_at":"2026-12-18T14:20:29.927"},
 {"id":"4","name_ar":"الشمال","name_en":"North","address":"Hail","phone":"0110000001","created_at":"2026-12-18 09:00:00"}])"));
    server.reply("/api/company_info/viewcompanyinfo.php", ok(R"([{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop",
 "address":"Riyadh","phone":"0110000000","return_date":"7","tax_number":"300000000000003","email":"shop@nada.sa","logo":""}])"));
    // Only the first category has the printer keys; the second leaves them out, so a reader must
    // cope with their absence.
    server.reply("/api/categories/viewcategories.php", ok(R"([
 {"id":"5","name_ar":"مشروبات","name_en":"Drinks","enable_printing":1,"printer_type":"network","printer_name":"Kitchen","printer_ip":"10.0.0.9"},
 {"id":"6","name_ar":"حلويات","name_en":"Sweets"}])"));
    // The first item has units and add-ons, the second has neither key. Barcode "0042" has to stay
    // text: read as a number it would become 42.
    const QByteArray items = R"([
 {"items_id":"1","items_name_ar":"شاي أخضر","items_name_en":"Green tea","items_description_ar":"ساخن","items_description_en":"Hot",
  "items_image":"","categories_id":"5","items_categories_id":"5","categories_name_ar":"مشروبات","categories_name_en":"Drinks","branch_id":"3",
  "branches_name_ar":"الرئيسي","branches_name_en":"Main","items_barcode":"6221234567890","items_price":"3000.0",
  "units":[{"unit_name_ar":"كوب","unit_name_en":"Cup","unit_price":"59.8","quantity":"3000.0"}],
  "addons":[{"addons_name_ar":"نعناع","addons_name_en":"Mint","addons_price":"1.0"}]},
 {"items_id":"2","items_name_ar":"كعكة","items_name_en":"Cake","categories_id":"6","items_categories_id":"6","categories_name_ar":"حلويات",
  "categories_name_en":"Sweets","branch_id":"4","branches_name_ar":"الشمال","branches_name_en":"North","items_barcode":"0042","items_price":"12.5"}])";
    // The same bytes answer all five paths, so an item has the same id, price and barcode in the
    // item list and in both invoice screens.
    for (const char *path : {"/api/items/viewitems.php", "/api/sales_invoice/viewallinvoiceitems.php",
                             "/api/purchases_invoice/viewallinvoiceitems.php", "/api/sales_invoice/viewinvoiceitems.php",
                             "/api/purchases_invoice/viewinvoiceitems.php"})
        server.reply(path, ok(items));
    // Here the list sits under categories.data instead of data, so the body is written out in
    // full. It holds Drinks alone; item 2 belongs to category 6, which is not in it.
    for (const char *path : {"/api/sales_invoice/viewinvoicecategories.php", "/api/purchases_invoice/viewinvoicecategories.php"})
        server.reply(path, {.body = R"({"status":"success","categories":{"data":[{"id":"5","name_ar":"مشروبات","name_en":"Drinks"}]}})"});
    // Balances come both as text ("3000.0") and as a JSON number (-59.8), and the second customer
    // has no tax number or address.
    server.reply("/api/customers/viewcustomers.php", ok(R"([
 {"id":"1","branch_id":"3","name":"Salem","phone":"0500000001","tax_number":"300000000000003","balance":"3000.0","address":"Riyadh"},
 {"id":"2","branch_id":"4","name":"Huda","phone":"0500000002","balance":-59.8}])"));
    server.reply("/api/supplier/viewsupplier.php", ok(R"([
 {"id":"9","branch_id":"3","name":"Nile Traders","phone":"0201","balance":"1200.0"},
 {"id":"10","branch_id":"4","name":"Water Co","phone":"0202","balance":"-250.5"}])"));
    // final_amount and total_amount differ on purpose-free figures (3000.0 and 59.8), so showing
    // the wrong one is visible. The second invoice has a null customer and no total_amount.
    server.reply("/api/sales_invoice/view_all_invoices.php", ok(R"([
 {"id":12,"branch_id":"3","customer_name":"Sara","delivery_number":"0551234567","created_at":"2026-12-18T14:20:29.927",
  "selected_payment_method":"deferred","selected_network_or_cash_payment":"cash_payment","final_amount":"3000.0","total_amount":"59.8"},
 {"id":11,"branch_id":"4","customer_name":null,"created_at":"2026-12-17 10:00:00","selected_payment_method":"cash",
  "selected_network_or_cash_payment":"network_payment","final_amount":"57.50"}])"));
    server.reply("/api/purchases_invoice/view_all_invoices.php", ok(R"([
 {"id":9,"branch_id":"3","supplier_name":"Nile Traders","created_at":"2026-12-18T14:20:29.927","selected_payment_method":"cash","final_amount":"3000.0"},
 {"id":8,"branch_id":"4","supplier_name":"Water Co","created_at":"2026-12-17 12:00:00","selected_payment_method":"deferred","final_amount":"59.8"}])"));
    // One body serves sales and purchase returns, which is why the row carries both a customer and
    // a supplier name. The statistics object stands beside data, and its count of 1 matches the
    // single row.
    const QByteArray returns = R"({"status":"success","data":[{"id":31,"created_at":"2026-12-18T14:20:29.927",
 "final_return_amount":"3000.0","total_return_amount":"59.8","tax_return_percent":"15.00","refund_method":"",
 "return_reason":"Damaged","original_invoice_number":7,"items_count":2,"customer_name":"Sara","supplier_name":"Nile Traders","branch_id":"3"}],
 "statistics":{"total_returns":1,"total_amount":"3000.0","today_returns":0}})";
    server.reply("/api/sales_invoice/returns_sales_invoice.php", {.body = returns});
    server.reply("/api/purchases_invoice/returns_purchases_invoice.php", {.body = returns});
    // Ids are JSON numbers here (3) but text in the branch list ("3"), so matching them needs a
    // conversion. The second row has a quantity of zero.
    server.reply("/api/stock/viewstock.php", ok(R"([
 {"id":21,"branch_id":3,"items_id":1,"unit_name":"كوب","quantity":"3000.0","last_updated":"2026-12-18T14:20:29.927",
  "branch_name_ar":"الرئيسي","branch_name_en":"Main","item_name_ar":"شاي أخضر","item_name_en":"Green tea","unit_price":"59.8"},
 {"id":31,"branch_id":4,"items_id":2,"unit_name":"Piece","quantity":"0","last_updated":"2026-12-17 10:00:00",
  "branch_name_ar":"الشمال","branch_name_en":"North","item_name_ar":"كعكة","item_name_en":"Cake","unit_price":"12"}])"));
    server.reply("/api/expenses/viewexpenses.php", ok(R"([
 {"id":"1","branch_id":"3","expense_title":"Rent","expense_description":"December","expense_amount":"3000.0","expense_category":"إيجار",
  "expense_date":"2026-12-18T14:20:29.927","expense_invoice":""},
 {"id":"2","branch_id":"4","expense_title":"Power","expense_description":"Meter","expense_amount":"59.8","expense_category":"آخرى",
  "expense_date":"2026-12-17","expense_invoice":""}])"));
    server.reply("/api/warehouse/view_categories.php",
                 ok(R"([{"id":"4","branch_id":"3","name_ar":"دقيق","name_en":"Flour","prefix":"FLR","color":"#4CAF50","icon":"grain"}])"));
    // category_id 4 is the warehouse category above, whose prefix FLR begins the item code; the
    // transaction below refers to this item by id 8.
    server.reply("/api/warehouse/view_items.php", ok(R"([
 {"id":"8","branch_id":"3","code":"FLR-0001","name_ar":"دقيق أبيض","name_en":"White flour","category_id":"4","category_name_ar":"دقيق",
  "category_name_en":"Flour","current_stock":"3000.0","min_stock":"59.8","unit":"kg"}])"));
    server.reply("/api/warehouse/view_transactions.php", ok(R"([
 {"id":"30","type":"in","invoice_number":"IN-0007","date":"2026-12-18T14:20:29.927","branch_id":"3",
  "items":[{"item_id":"8","item_code":"FLR-0001","item_name_ar":"دقيق أبيض","item_name_en":"White flour","quantity":"3000.0"}]}])"));
    server.reply("/api/employee/employee_view.php", ok(R"([
 {"id":"1","branch_id":"3","employee_code":"EMP100001","name_ar":"أحمد علي","name_en":"Ahmad Ali","employee_status":"active","image":"",
  "department_name":"الشؤون المالية","position_name":"محاسب","basic_salary":"3000.0","employment_date":"2026-12-18T14:20:29.927",
  "allowances":[{"allowance_id":"housing_allowance","allowance_amount":"500.0","allowance_type":"fixed","is_active":1}]},
 {"id":"2","branch_id":"4","employee_code":"EMP100002","name_ar":"سارة محمد","name_en":"Sara Mohammed","employee_status":"inactive",
  "department_name":"المبيعات والتسويق","basic_salary":"59.8","allowances":[]}])"));
    // The figures add up: 3000 + 500 − 0 = 3500 with nothing paid leaves 3500, and 2000 + 0 − 100
    // = 1900 with 900 paid leaves 1000.
    server.reply("/api/employee/employee_salaries_view.php", ok(R"([
 {"id":"41","employee_id":"1","name_ar":"أحمد علي","name_en":"Ahmad Ali","employee_code":"EMP100001","salary_month":"12","salary_year":"2026",
  "basic_salary":"3000.0","allowances":"500","deductions":"0","net_salary":"3500.0","paid_amount":"0","remaining_balance":"3500","payment_status":"pending",
  "created_at":"2026-12-18T14:20:29.927"},
 {"id":"42","employee_id":"2","name_ar":"سارة محمد","name_en":"Sara Mohammed","employee_code":"EMP100002","salary_month":"11","salary_year":"2026",
  "basic_salary":"2000","allowances":"0","deductions":"100","net_salary":"1900","paid_amount":"900","remaining_balance":"1000","payment_status":"partially_paid"}])"));
    // The data is a single object, not a list. total_returns is the sum of the two kinds: 20.5 +
    // 10 = 30.5, in 1 + 1 = 2 returns.
    server.reply("/api/cashier_closure/get_cashier_summary_by_user.php", ok(R"({"cash_sales":{"total":"3000.0","count":4},
 "network_sales":{"total":59.8,"count":2},"deferred_sales":{"total":35,"count":1},"exchange_sales":{"total":20,"count":1},
 "cash_returns":{"total":20.5,"count":1},"exchange_returns":{"total":10,"count":1},"total_returns":{"total":30.5,"count":2},
 "last_closure_balance":100,"period_info":"2026-12-18 08:00 - 2026-12-18 18:00"})"));
    // The difference is actual less expected, 355 − 360 = −5, so a shortage is negative.
    // expected_cash does not follow from the opening balance and cash sales in this row.
    server.reply("/api/cashier_closure/get_closures_history.php", ok(R"([
 {"id":12,"branch_name_ar":"الرئيسي","branch_name_en":"Main","cashier_name":"Omar","shift_start_date":"2026-12-18T08:00:00.000",
  "shift_end_date":"2026-12-18T14:20:29.927","opening_balance":"3000.0","total_cash_sales":"59.8","total_network_sales":80,
  "total_deferred_sales":35,"total_returns":30.5,"expected_cash":"360.00","actual_cash":"355.00","cash_difference":"-5",
  "total_sales_count":8,"total_returns_count":3,"total_exchange_count":5,"notes":"Evening"}])"));
    using namespace online_reports_fixture;
    // Each key in kReportFiles needs an entry in kReplies, since the body is looked up by that key
    // while the path comes from the file name.
    for (const auto &[key, file] : kReportFiles)
        server.reply(pathOf(file), {.body = success(kReplies.at(QString::fromLatin1(key)))});
    server.reply(pathOf("salaries"), {.body = success(R"({"total_salaries":50,"salary_payments_count":1})")});
    // Status and content type are given here because the body is image bytes, unlike the JSON
    // replies above, which set the body alone.
    server.reply("/api/upload/items/tea.png", {200, png(), "image/png"});
}

} // namespace online_walk
