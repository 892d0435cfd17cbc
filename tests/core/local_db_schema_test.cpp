/*
 * Checks the local SQLite file that SqliteService opens: its layout, its first start, the files it
 * refuses and its migrations from older versions. kTables and kIndexes spell out the expected
 * layout by hand, and the schema test compares them with what SQLite itself reports. The tests
 * build a TempDatabase of their own, but the service behind it is shared static state, so a test
 * closes it before removing, replacing or digesting the file and lets the next SqliteService::db()
 * open it again. Where a migration should succeed, the upgraded file must end up with the same
 * columns and index names as a new one.
 */
#include "core/functions/password_hash.h"
#include "core/services/database.h"
#include "core/services/local_schema.h"
#include "core/services/sqlite_service.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct ColumnDef {
    const char *name;
    const char *type;
    // True only where the column is declared NOT NULL. The INTEGER id keys stand as false because
    // SQLite reports the declared constraint, not the fact that such a key never holds null; the
    // TEXT keys of the summary tables declare it and stand as true.
    bool notNull;
    // The comparison is on the text of the expression, not on its value: a text default keeps its
    // quotes, as in 'cashier', and 0.00 for exchange_amount is not the same as 0.
    const char *defaultValue;   // as SQLite keeps the DEFAULT expression; nullptr for none
    // Most tables write true or false here, which become 1 and 0, enough for a key of one column.
    // A key over several columns needs the numbers themselves, counted from 1: in sales_day_hours,
    // day is 1 and selected_network_or_cash_payment is 6, while the counters after them are 0.
    int primaryKey;   // its place in the primary key, 0 when outside it
};
// One expected foreign key, seen from the table that holds it: the column from refers to the
// column to of the other table. The schema test joins the four fields into one string, so a
// difference in any of them shows as a missing and an extra entry.
struct ForeignKeyDef {
    const char *from;
    const char *table;
    const char *to;
    // The action in the words SQLite reports. A key without an ON DELETE clause is reported as NO
    // ACTION, which is how deduction_type_id of employee_deduction_entries is listed; the other
    // keys in kTables are CASCADE.
    const char *onDelete;
};
// The expected shape of one table. The order of columns counts, since they are compared by
// position, while foreignKeys and uniqueColumns are compared as sets and may stand in any order.
struct TableDef {
    const char *name;
    std::vector<ColumnDef> columns;
    std::vector<ForeignKeyDef> foreignKeys;
    // Columns named by a UNIQUE constraint in the table's own definition, as a flat list that does
    // not tell which columns share a constraint. An index made by a separate CREATE INDEX belongs
    // in kIndexes instead, even when it covers the same column: employee_code is listed in both
    // places.
    std::vector<const char *> uniqueColumns;
};
// One index made by a CREATE INDEX statement. The indexes SQLite builds by itself for UNIQUE and
// key constraints are left out, as their names begin with sqlite_autoindex and the queries here
// filter them away.
struct IndexDef {
    const char *name;
    const char *table;
    // In index order, which the schema test compares too. The order decides what an index can
    // serve: one on items_id and then addons_name_ar helps a search by items_id alone, but not a
    // search by addons_name_ar alone.
    std::vector<const char *> columns;
};

// The file format, table by table, in creation order.
const std::vector<TableDef> kTables = {
    {"myadmin",
      {{"id", "INTEGER", false, nullptr, true},
       {"user_name", "TEXT", true, nullptr, false},
       {"name", "TEXT", true, nullptr, false},
       {"password", "TEXT", true, nullptr, false},
       {"user_type", "TEXT", true, "'cashier'", false},
       {"can_update_stock", "BOOLEAN", true, "0", false},
       {"can_add_items", "BOOLEAN", true, "0", false},
       {"can_delete_items", "BOOLEAN", true, "0", false},
       {"is_active", "BOOLEAN", true, "1", false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false},
       {"updated_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {},
      {"user_name"}},
    {"categories",
      {{"id", "INTEGER", false, nullptr, true},
       {"name_ar", "TEXT", true, nullptr, false},
       {"name_en", "TEXT", true, nullptr, false},
       {"printer_ip", "TEXT", false, nullptr, false},
       {"printer_name", "TEXT", false, nullptr, false},
       {"enable_printing", "BOOLEAN", true, "0", false},
       {"printer_mac_address", "TEXT", false, nullptr, false},
       {"printer_type", "TEXT", true, "network", false}},
      {},
      {}},
    {"company_info",
      {{"id", "INTEGER", false, nullptr, true},
       {"name_ar", "TEXT", true, nullptr, false},
       {"name_en", "TEXT", true, nullptr, false},
       {"address", "TEXT", true, nullptr, false},
       {"phone", "TEXT", true, nullptr, false},
       {"return_date", "TEXT", true, nullptr, false},
       {"tax_number", "TEXT", true, nullptr, false},
       {"email", "TEXT", true, nullptr, false},
       {"logo", "TEXT", true, nullptr, false},
       {"date", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {},
      {}},
    {"customers",
      {{"id", "INTEGER", false, nullptr, true},
       {"name", "TEXT", true, nullptr, false},
       {"address", "TEXT", true, nullptr, false},
       {"phone", "TEXT", true, nullptr, false},
       {"tax_number", "TEXT", true, nullptr, false},
       {"building_number", "TEXT", true, nullptr, false},
       {"street_name", "TEXT", true, nullptr, false},
       {"district", "TEXT", true, nullptr, false},
       {"city", "TEXT", true, nullptr, false},
       {"postal_code", "TEXT", true, nullptr, false},
       {"additional_number", "TEXT", true, nullptr, false},
       {"email", "TEXT", true, nullptr, false},
       {"balance", "REAL", false, "0", false},
       {"date", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {},
      {}},
    {"items",
      {{"id", "INTEGER", false, nullptr, true},
       {"name_ar", "TEXT", true, nullptr, false},
       {"name_en", "TEXT", true, nullptr, false},
       {"description_ar", "TEXT", true, nullptr, false},
       {"description_en", "TEXT", true, nullptr, false},
       {"image", "TEXT", true, nullptr, false},
       {"categories_id", "INTEGER", true, nullptr, false},
       {"barcode", "TEXT", true, nullptr, false}},
      {{"categories_id", "categories", "id", "CASCADE"}},
      {}},
    {"items_units",
      {{"id", "INTEGER", false, nullptr, true},
       {"items_id", "INTEGER", true, nullptr, false},
       {"unit_name_ar", "TEXT", true, nullptr, false},
       {"unit_name_en", "TEXT", true, nullptr, false},
       {"unit_price", "REAL", true, nullptr, false},
       {"quantity", "INTEGER", false, "0", false}},
      {{"items_id", "items", "id", "CASCADE"}},
      {}},
    {"items_addons",
      {{"id", "INTEGER", false, nullptr, true},
       {"items_id", "INTEGER", true, nullptr, false},
       {"addons_name_ar", "TEXT", true, nullptr, false},
       {"addons_name_en", "TEXT", true, nullptr, false},
       {"addons_price", "REAL", true, nullptr, false},
       {"quantity", "INTEGER", false, "0", false}},
      {{"items_id", "items", "id", "CASCADE"}},
      {}},
    {"supplier",
      {{"id", "INTEGER", false, nullptr, true},
       {"name", "TEXT", true, nullptr, false},
       {"address", "TEXT", true, nullptr, false},
       {"phone", "TEXT", true, nullptr, false},
       {"tax_number", "TEXT", true, nullptr, false},
       {"email", "TEXT", true, nullptr, false},
       {"balance", "REAL", true, "0", false},
       {"date", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {},
      {}},
    {"purchases_invoices",
      {{"id", "INTEGER", false, nullptr, true},
       {"supplier_id", "TEXT", false, nullptr, false},
       {"total_amount", "REAL", true, nullptr, false},
       {"tax_amount", "REAL", true, nullptr, false},
       {"discount_amount", "REAL", true, nullptr, false},
       {"final_amount", "REAL", true, nullptr, false},
       {"selected_payment_method", "TEXT", true, nullptr, false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false},
       {"notes", "TEXT", false, nullptr, false},
       {"tax_percent", "REAL", false, "0", false},
       {"discount_percent", "REAL", false, "0", false},
       {"has_returns", "INTEGER", false, "0", false}},
      {},
      {}},
    {"purchases_invoice_details",
      {{"id", "INTEGER", false, nullptr, true},
       {"invoice_id", "INTEGER", true, nullptr, false},
       {"product_id", "TEXT", true, nullptr, false},
       {"product_name", "TEXT", true, nullptr, false},
       {"quantity", "REAL", true, "1", false},
       {"unit_price", "REAL", true, nullptr, false},
       {"total_price", "REAL", true, nullptr, false},
       {"unit", "TEXT", true, nullptr, false}},
      {{"invoice_id", "purchases_invoices", "id", "CASCADE"}},
      {}},
    {"sales_invoices",
      {{"id", "INTEGER", false, nullptr, true},
       {"customer_id", "TEXT", false, nullptr, false},
       {"total_amount", "REAL", true, nullptr, false},
       {"tax_amount", "REAL", true, nullptr, false},
       {"discount_amount", "REAL", true, nullptr, false},
       {"final_amount", "REAL", true, nullptr, false},
       {"selected_payment_method", "TEXT", true, nullptr, false},
       {"selected_network_or_cash_payment", "TEXT", true, nullptr, false},
       {"delivery_number", "TEXT", false, nullptr, false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false},
       {"notes", "TEXT", false, nullptr, false},
       {"tax_percent", "REAL", false, "0", false},
       {"discount_percent", "REAL", false, "0", false},
       {"has_returns", "INTEGER", false, "0", false},
       {"exchange_amount", "REAL", false, "0.00", false},
       {"closure_id", "INTEGER", false, nullptr, false},
       {"user_id", "INTEGER", false, nullptr, false},
       {"cash_amount", "REAL", false, "0", false}},
      {},
      {}},
    {"sales_invoice_details",
      {{"id", "INTEGER", false, nullptr, true},
       {"invoice_id", "INTEGER", true, nullptr, false},
       {"product_id", "TEXT", true, nullptr, false},
       {"product_name", "TEXT", true, nullptr, false},
       {"quantity", "REAL", true, "1", false},
       {"unit_price", "REAL", true, nullptr, false},
       {"total_price", "REAL", true, nullptr, false},
       {"unit", "TEXT", true, nullptr, false},
       {"addons_price", "REAL", true, "0", false}},
      {{"invoice_id", "sales_invoices", "id", "CASCADE"}},
      {}},
    {"sales_invoice_addons",
      {{"id", "INTEGER", false, nullptr, true},
       {"invoice_detail_id", "INTEGER", true, nullptr, false},
       {"addons_name", "TEXT", true, nullptr, false},
       {"addons_price", "REAL", true, nullptr, false},
       {"addons_quantity", "REAL", true, "1", false}},
      {{"invoice_detail_id", "sales_invoice_details", "id", "CASCADE"}},
      {}},
    {"supplier_payments",
      {{"id", "INTEGER", false, nullptr, true},
       {"supplier_id", "INTEGER", true, nullptr, false},
       {"invoice_id", "INTEGER", true, nullptr, false},
       {"paid_amount", "REAL", true, nullptr, false},
       {"payment_date", "TEXT", false, "CURRENT_TIMESTAMP", false},
       {"payment_method", "TEXT", false, "'cash'", false},
       {"notes", "TEXT", false, nullptr, false}},
      {{"supplier_id", "supplier", "id", "CASCADE"}, {"invoice_id", "purchases_invoices", "id", "CASCADE"}},
      {}},
    {"customers_payments",
      {{"id", "INTEGER", false, nullptr, true},
       {"customer_id", "INTEGER", true, nullptr, false},
       {"invoice_id", "INTEGER", true, nullptr, false},
       {"paid_amount", "REAL", true, nullptr, false},
       {"payment_date", "TEXT", false, "CURRENT_TIMESTAMP", false},
       {"payment_method", "TEXT", false, "'cash'", false},
       {"notes", "TEXT", false, nullptr, false}},
      {{"customer_id", "customers", "id", "CASCADE"}, {"invoice_id", "sales_invoices", "id", "CASCADE"}},
      {}},
    {"stock",
      {{"id", "INTEGER", false, nullptr, true},
       {"items_id", "INTEGER", true, nullptr, false},
       {"unit_name", "TEXT", true, nullptr, false},
       {"quantity", "REAL", true, "0", false},
       {"last_updated", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false},
       {"last_purchase_price", "REAL", false, "0", false}},
      {},
      {}},
    {"stock_adjustments",
      {{"id", "INTEGER", false, nullptr, true},
       {"stock_id", "INTEGER", true, nullptr, false},
       {"old_quantity", "REAL", true, nullptr, false},
       {"new_quantity", "REAL", true, nullptr, false},
       {"difference", "REAL", true, nullptr, false},
       {"reason", "TEXT", true, nullptr, false},
       {"notes", "TEXT", false, nullptr, false},
       {"user_id", "INTEGER", false, nullptr, false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {},
      {}},
    {"returns_sales_invoices",
      {{"id", "INTEGER", false, nullptr, true},
       {"original_invoice_id", "INTEGER", true, nullptr, false},
       {"total_return_amount", "REAL", true, nullptr, false},
       {"tax_return_percent", "REAL", true, nullptr, false},
       {"final_return_amount", "REAL", true, nullptr, false},
       {"return_reason", "TEXT", false, nullptr, false},
       {"notes", "TEXT", false, nullptr, false},
       {"refund_method", "TEXT", false, nullptr, false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false},
       {"updated_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false},
       {"is_exchange_processed", "INTEGER", false, "0", false},
       {"closure_id", "INTEGER", false, nullptr, false},
       {"user_id", "INTEGER", false, nullptr, false}},
      {{"original_invoice_id", "sales_invoices", "id", "CASCADE"}},
      {}},
    {"returns_sales_invoice_details",
      {{"id", "INTEGER", false, nullptr, true},
       {"return_invoice_id", "INTEGER", true, nullptr, false},
       {"original_item_id", "INTEGER", true, nullptr, false},
       {"product_id", "INTEGER", true, nullptr, false},
       {"product_name", "TEXT", true, nullptr, false},
       {"return_quantity", "REAL", true, nullptr, false},
       {"unit_price", "REAL", true, nullptr, false},
       {"return_amount", "REAL", true, nullptr, false},
       {"unit", "TEXT", false, nullptr, false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {{"return_invoice_id", "returns_sales_invoices", "id", "CASCADE"}, {"original_item_id", "sales_invoice_details", "id", "CASCADE"}},
      {}},
    {"returns_purchases_invoices",
      {{"id", "INTEGER", false, nullptr, true},
       {"original_invoice_id", "INTEGER", true, nullptr, false},
       {"total_return_amount", "REAL", true, nullptr, false},
       {"tax_return_percent", "REAL", true, nullptr, false},
       {"final_return_amount", "REAL", true, nullptr, false},
       {"return_reason", "TEXT", false, nullptr, false},
       {"notes", "TEXT", false, nullptr, false},
       {"refund_method", "TEXT", false, nullptr, false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false},
       {"updated_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {{"original_invoice_id", "purchases_invoices", "id", "CASCADE"}},
      {}},
    {"returns_purchases_invoice_details",
      {{"id", "INTEGER", false, nullptr, true},
       {"return_invoice_id", "INTEGER", true, nullptr, false},
       {"original_item_id", "INTEGER", true, nullptr, false},
       {"product_id", "INTEGER", true, nullptr, false},
       {"product_name", "TEXT", true, nullptr, false},
       {"return_quantity", "REAL", true, nullptr, false},
       {"unit_price", "REAL", true, nullptr, false},
       {"return_amount", "REAL", true, nullptr, false},
       {"unit", "TEXT", false, nullptr, false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {{"return_invoice_id", "returns_purchases_invoices", "id", "CASCADE"}, {"original_item_id", "purchases_invoice_details", "id", "CASCADE"}},
      {}},
    {"cashier_closures",
      {{"id", "INTEGER", false, nullptr, true},
       {"cashier_name", "TEXT", true, nullptr, false},
       {"user_id", "INTEGER", true, nullptr, false},
       {"shift_start_date", "TEXT", true, nullptr, false},
       {"shift_end_date", "TEXT", true, nullptr, false},
       {"total_cash_sales", "REAL", false, "0", false},
       {"total_network_sales", "REAL", false, "0", false},
       {"total_deferred_sales", "REAL", false, "0", false},
       {"total_exchange_sales", "REAL", false, "0", false},
       {"total_returns", "REAL", false, "0", false},
       {"total_sales_count", "INTEGER", false, "0", false},
       {"total_returns_count", "INTEGER", false, "0", false},
       {"total_exchange_count", "INTEGER", false, "0", false},
       {"opening_balance", "REAL", false, "0", false},
       {"expected_cash", "REAL", false, "0", false},
       {"expected_network", "REAL", false, "0", false},
       {"expected_cash_and_network", "REAL", false, "0", false},
       {"actual_cash", "REAL", false, "0", false},
       {"cash_difference", "REAL", false, "0", false},
       {"cashier_closing_balance", "REAL", false, "0", false},
       {"total_cash_returns", "REAL", false, "0", false},
       {"total_exchange_returns", "REAL", false, "0", false},
       {"total_cash_returns_count", "INTEGER", false, "0", false},
       {"total_exchange_returns_count", "INTEGER", false, "0", false},
       {"notes", "TEXT", false, nullptr, false},
       {"status", "TEXT", false, "'closed'", false},
       {"created_at", "TEXT", false, nullptr, false},
       {"updated_at", "TEXT", false, nullptr, false}},
      {},
      {}},
    {"cashier_closure_details",
      {{"id", "INTEGER", false, nullptr, true},
       {"closure_id", "INTEGER", true, nullptr, false},
       {"invoice_id", "INTEGER", true, nullptr, false},
       {"invoice_type", "TEXT", false, "'sale'", false},
       {"amount", "REAL", true, nullptr, false},
       {"payment_method", "TEXT", true, nullptr, false},
       {"payment_type", "TEXT", true, nullptr, false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {{"closure_id", "cashier_closures", "id", "CASCADE"}},
      {}},
    {"employees",
      {{"id", "INTEGER", false, nullptr, true},
       {"employee_code", "TEXT", true, nullptr, false},
       {"name_ar", "TEXT", true, nullptr, false},
       {"name_en", "TEXT", true, nullptr, false},
       {"email", "TEXT", false, nullptr, false},
       {"phone", "TEXT", false, nullptr, false},
       {"address", "TEXT", false, nullptr, false},
       {"national_id", "TEXT", false, nullptr, false},
       {"image", "TEXT", false, nullptr, false},
       {"department_name", "TEXT", false, nullptr, false},
       {"position_name", "TEXT", false, nullptr, false},
       {"basic_salary", "REAL", false, "0", false},
       {"hire_date", "TEXT", false, nullptr, false},
       {"contract_type", "TEXT", false, "'permanent'", false},
       {"employee_status", "TEXT", false, "'active'", false},
       {"bank_account", "TEXT", false, nullptr, false},
       {"iban", "TEXT", false, nullptr, false},
       {"emergency_contact", "TEXT", false, nullptr, false},
       {"emergency_phone", "TEXT", false, nullptr, false},
       {"birth_date", "TEXT", false, nullptr, false},
       {"gender", "TEXT", false, "'male'", false},
       {"marital_status", "TEXT", false, "'single'", false},
       {"nationality", "TEXT", false, nullptr, false},
       {"qualification", "TEXT", false, nullptr, false},
       {"experience", "TEXT", false, nullptr, false},
       {"notes", "TEXT", false, nullptr, false},
       {"created_at", "TEXT", false, "CURRENT_TIMESTAMP", false},
       {"updated_at", "TEXT", false, "CURRENT_TIMESTAMP", false}},
      {},
      {"employee_code", "email", "phone", "national_id"}},
    {"employee_allowances_data",
      {{"id", "INTEGER", false, nullptr, true},
       {"employee_id", "INTEGER", true, nullptr, false},
       {"allowance_id", "TEXT", true, nullptr, false},
       {"allowance_amount", "REAL", true, "0", false},
       {"allowance_type", "TEXT", false, "'fixed'", false},
       {"is_active", "INTEGER", false, "1", false},
       {"created_at", "TEXT", false, "CURRENT_TIMESTAMP", false},
       {"updated_at", "TEXT", false, "CURRENT_TIMESTAMP", false}},
      {{"employee_id", "employees", "id", "CASCADE"}},
      {}},
    {"employee_salaries",
      {{"id", "INTEGER", false, nullptr, true},
       {"employee_id", "INTEGER", true, nullptr, false},
       {"basic_salary", "REAL", true, "0", false},
       {"allowances", "REAL", false, "0", false},
       {"bonuses", "REAL", false, "0", false},
       {"deductions", "REAL", false, "0", false},
       {"net_salary", "REAL", true, "0", false},
       {"salary_month", "INTEGER", true, nullptr, false},
       {"salary_year", "INTEGER", true, nullptr, false},
       {"payment_date", "TEXT", false, nullptr, false},
       {"payment_status", "TEXT", false, "'pending'", false},
       {"notes", "TEXT", false, nullptr, false},
       {"paid_amount", "REAL", false, "0", false},
       {"remaining_balance", "REAL", false, "0", false},
       {"auto_generated", "INTEGER", false, "0", false},
       {"payment_method", "TEXT", false, "'bank_transfer'", false},
       {"transaction_reference", "TEXT", false, nullptr, false},
       {"deduction_details", "TEXT", false, nullptr, false},
       {"created_by", "INTEGER", false, nullptr, false},
       {"created_at", "TEXT", false, "CURRENT_TIMESTAMP", false},
       {"updated_at", "TEXT", false, "CURRENT_TIMESTAMP", false}},
      {{"employee_id", "employees", "id", "CASCADE"}},
      {}},
    {"employee_deduction_types",
      {{"id", "INTEGER", false, nullptr, true},
       {"deduction_name_ar", "TEXT", true, nullptr, false},
       {"deduction_name_en", "TEXT", true, nullptr, false},
       {"deduction_type", "TEXT", false, "'fixed'", false},
       {"is_active", "INTEGER", false, "1", false},
       {"created_at", "TEXT", false, "CURRENT_TIMESTAMP", false},
       {"updated_at", "TEXT", false, "CURRENT_TIMESTAMP", false}},
      {},
      {}},
    {"employee_salary_payment_history",
      {{"id", "INTEGER", false, nullptr, true},
       {"salary_id", "INTEGER", true, nullptr, false},
       {"payment_amount", "REAL", true, nullptr, false},
       {"payment_date", "TEXT", true, nullptr, false},
       {"payment_method", "TEXT", false, "'bank_transfer'", false},
       {"reference_number", "TEXT", false, nullptr, false},
       {"notes", "TEXT", false, nullptr, false},
       {"created_at", "TEXT", false, "CURRENT_TIMESTAMP", false}},
      {{"salary_id", "employee_salaries", "id", "CASCADE"}},
      {}},
    {"employee_deduction_entries",
      {{"id", "INTEGER", false, nullptr, true},
       {"employee_id", "INTEGER", true, nullptr, false},
       {"deduction_type_id", "INTEGER", true, nullptr, false},
       {"deduction_amount", "REAL", true, nullptr, false},
       {"salary_month", "INTEGER", true, nullptr, false},
       {"salary_year", "INTEGER", true, nullptr, false},
       {"deduction_reason", "TEXT", false, nullptr, false},
       {"is_active", "INTEGER", false, "1", false},
       {"created_at", "TEXT", false, "CURRENT_TIMESTAMP", false},
       {"updated_at", "TEXT", false, "CURRENT_TIMESTAMP", false}},
      {{"employee_id", "employees", "id", "CASCADE"}, {"deduction_type_id", "employee_deduction_types", "id", "NO ACTION"}},
      {}},
    {"expenses",
      {{"id", "INTEGER", false, nullptr, true},
       {"expense_title", "TEXT", true, nullptr, false},
       {"expense_description", "TEXT", true, nullptr, false},
       {"expense_amount", "TEXT", true, nullptr, false},
       {"expense_category", "TEXT", true, nullptr, false},
       {"expense_date", "TEXT", true, nullptr, false},
       {"expense_invoice", "TEXT", false, nullptr, false},
       {"expense_created_at", "TEXT", false, "CURRENT_TIMESTAMP", false},
       {"expense_updated_at", "TEXT", false, "CURRENT_TIMESTAMP", false}},
      {},
      {}},
    {"warehouse_categories",
      {{"id", "INTEGER", false, nullptr, true},
       {"name_ar", "TEXT", true, nullptr, false},
       {"name_en", "TEXT", true, nullptr, false},
       {"prefix", "TEXT", true, nullptr, false},
       {"color", "TEXT", false, "'#2196F3'", false},
       {"icon", "TEXT", false, "'category'", false},
       {"is_active", "INTEGER", false, "1", false},
       {"sort_order", "INTEGER", false, "0", false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false},
       {"updated_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {},
      {"prefix"}},
    {"warehouse_items",
      {{"id", "INTEGER", false, nullptr, true},
       {"code", "TEXT", true, nullptr, false},
       {"name_ar", "TEXT", true, nullptr, false},
       {"name_en", "TEXT", true, nullptr, false},
       {"category_id", "INTEGER", true, nullptr, false},
       {"current_stock", "REAL", false, "0", false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false},
       {"updated_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {{"category_id", "warehouse_categories", "id", "CASCADE"}},
      {"code"}},
    {"warehouse_transactions",
      {{"id", "INTEGER", false, nullptr, true},
       {"type", "TEXT", true, nullptr, false},
       {"invoice_number", "TEXT", true, nullptr, false},
       {"date", "TEXT", true, nullptr, false},
       {"items", "TEXT", true, nullptr, false},
       {"notes", "TEXT", false, nullptr, false},
       {"created_at", "TIMESTAMP", false, "CURRENT_TIMESTAMP", false}},
      {},
      {"invoice_number"}},
    {"zatca_settings",
      {{"id", "INTEGER", false, nullptr, true},
       {"companyNameAr", "TEXT", false, nullptr, false},
       {"companyNameEn", "TEXT", false, nullptr, false},
       {"vatNumber", "TEXT", false, nullptr, false},
       {"buildingNumber", "TEXT", false, nullptr, false},
       {"streetName", "TEXT", false, nullptr, false},
       {"district", "TEXT", false, nullptr, false},
       {"city", "TEXT", false, nullptr, false},
       {"country", "TEXT", false, nullptr, false},
       {"postalCode", "TEXT", false, nullptr, false},
       {"additionalNumber", "TEXT", false, nullptr, false},
       {"otp", "TEXT", false, nullptr, false},
       {"csid", "TEXT", false, nullptr, false},
       {"secret", "TEXT", false, nullptr, false},
       {"csr", "TEXT", false, nullptr, false},
       {"isProduction", "INTEGER", false, nullptr, false},
       {"isActive", "INTEGER", false, nullptr, false},
       {"lastSync", "TEXT", false, nullptr, false},
       {"certificateExpiry", "TEXT", false, nullptr, false}},
      {},
      {}},
    {"zatca_logs",
      {{"id", "INTEGER", false, nullptr, true},
       {"invoiceId", "TEXT", false, nullptr, false},
       {"action", "TEXT", false, nullptr, false},
       {"status", "TEXT", false, nullptr, false},
       {"request", "TEXT", false, nullptr, false},
       {"response", "TEXT", false, nullptr, false},
       {"errorMessage", "TEXT", false, nullptr, false},
       {"createdAt", "TEXT", false, nullptr, false}},
      {},
      {}},
    {"zatca_queue",
      {{"id", "INTEGER", false, nullptr, true},
       {"invoiceId", "TEXT", false, nullptr, false},
       {"sellerName", "TEXT", false, nullptr, false},
       {"totalAmount", "REAL", false, nullptr, false},
       {"taxAmount", "REAL", false, nullptr, false},
       {"items", "TEXT", false, nullptr, false},
       {"invoiceType", "TEXT", false, nullptr, false},
       {"customerName", "TEXT", false, nullptr, false},
       {"customerVatNumber", "TEXT", false, nullptr, false},
       {"customerAddress", "TEXT", false, nullptr, false},
       {"status", "TEXT", false, nullptr, false},
       {"retryCount", "INTEGER", false, nullptr, false},
       {"createdAt", "TEXT", false, nullptr, false},
       {"lastRetry", "TEXT", false, nullptr, false},
       {"documentId", "INTEGER", false, nullptr, false},
       {"facts", "TEXT", false, nullptr, false},
       {"answer", "TEXT", false, nullptr, false}},
      {},
      {}},
    {"zatca_documents",
      {{"id", "INTEGER", false, nullptr, true},
       {"invoiceId", "TEXT", true, nullptr, false},
       {"kind", "TEXT", true, nullptr, false},
       {"uuid", "TEXT", false, nullptr, false},
       {"hash", "TEXT", false, nullptr, false},
       {"icv", "INTEGER", false, nullptr, false},
       {"qrCode", "TEXT", false, nullptr, false},
       {"xml", "TEXT", false, nullptr, false},
       {"status", "TEXT", false, nullptr, false},
       {"clearedXml", "TEXT", false, nullptr, false},
       {"clearedQrCode", "TEXT", false, nullptr, false},
       {"createdAt", "TEXT", false, nullptr, false}},
      {},
      {}},
    // The report summaries the triggers keep.
    {"cash_flow_days",
      {{"day", "TEXT", true, nullptr, true},
       {"cash_sales", "REAL", true, "0", false},
       {"customer_payments", "REAL", true, "0", false},
       {"cash_purchases", "REAL", true, "0", false},
       {"supplier_payments", "REAL", true, "0", false},
       {"expenses", "REAL", true, "0", false},
       {"salaries", "REAL", true, "0", false},
       {"cash_returns", "REAL", true, "0", false}},
      {},
      {}},
    {"customer_deferred_sales",
      {{"customer_id", "TEXT", true, nullptr, true},
       {"invoices", "INTEGER", true, "0", false},
       {"amount", "REAL", true, "0", false}},
      {},
      {}},
    {"sales_day_hours",
      {{"day", "TEXT", true, nullptr, 1},
       {"date", "TEXT", true, nullptr, 2},
       {"hour", "TEXT", true, nullptr, 3},
       {"week_day", "TEXT", true, nullptr, 4},
       {"selected_payment_method", "TEXT", true, nullptr, 5},
       {"selected_network_or_cash_payment", "TEXT", true, nullptr, 6},
       {"invoices", "INTEGER", true, "0", 0},
       {"final_amount", "REAL", true, "0", 0},
       {"total_amount", "REAL", true, "0", 0},
       {"tax_amount", "REAL", true, "0", 0},
       {"discount_amount", "REAL", true, "0", 0}},
      {},
      {}},
    {"sales_customer_days",
      {{"day", "TEXT", true, nullptr, 1},
       {"customer_id", "TEXT", true, nullptr, 2},
       {"invoices", "INTEGER", true, "0", 0},
       {"final_amount", "REAL", true, "0", 0}},
      {},
      {}},
    {"sales_product_months",
      {{"month", "TEXT", true, nullptr, 1},
       {"product_id", "TEXT", true, nullptr, 2},
       {"product_name", "TEXT", true, nullptr, 3},
       {"lines", "INTEGER", true, "0", 0},
       {"quantity", "REAL", true, "0", 0},
       {"revenue", "REAL", true, "0", 0},
       {"unit_prices", "REAL", true, "0", 0},
       {"invoices", "INTEGER", true, "0", 0}},
      {},
      {}},
    {"sales_name_months",
      {{"month", "TEXT", true, nullptr, 1},
       {"product_name", "TEXT", true, nullptr, 2},
       {"invoices", "INTEGER", true, "0", 0}},
      {},
      {}},
    {"sales_addon_months",
      {{"month", "TEXT", true, nullptr, 1},
       {"product_id", "TEXT", true, nullptr, 2},
       {"product_name", "TEXT", true, nullptr, 3},
       {"addon_name", "TEXT", true, nullptr, 4},
       {"addons", "INTEGER", true, "0", 0},
       {"quantity", "REAL", true, "0", 0},
       {"revenue", "REAL", true, "0", 0}},
      {},
      {}},
    // The Online writes whose e-invoice is not made yet.
    {"zatca_awaiting",
      {{"id", "INTEGER", false, nullptr, true},
       {"kind", "INTEGER", true, nullptr, false},
       {"total", "TEXT", true, nullptr, false},
       {"createdAt", "TEXT", true, nullptr, false}},
      {},
      {}},
    // Where the sales and returns that may still lack their e-invoice begin.
    {"zatca_unreported",
      {{"id", "INTEGER", false, nullptr, true},
       {"since", "TEXT", true, nullptr, false},
       {"salesFrom", "INTEGER", true, nullptr, false},
       {"returnsFrom", "INTEGER", true, nullptr, false}},
      {},
      {}},
};

// The expected indexes in creation order, compared position by position with the rowid order of
// sqlite_master. A new index therefore goes at the place where the schema creates it, not beside
// the others of its table: idx_sales_invoices_customer stands far below the first indexes of
// sales_invoices for this reason.
const std::vector<IndexDef> kIndexes = {
    {"idx_sales_invoices_created_at", "sales_invoices", {"created_at"}},
    {"idx_sales_invoices_payment", "sales_invoices", {"selected_payment_method", "selected_network_or_cash_payment"}},
    {"idx_sales_closure", "sales_invoices", {"closure_id", "created_at"}},
    {"idx_sales_user", "sales_invoices", {"user_id", "created_at"}},
    {"idx_returns_sales_invoices_created_at", "returns_sales_invoices", {"created_at"}},
    {"idx_returns_closure", "returns_sales_invoices", {"closure_id", "created_at"}},
    {"idx_returns_user", "returns_sales_invoices", {"user_id", "created_at"}},
    {"idx_cashier_closures_range", "cashier_closures", {"shift_start_date", "shift_end_date"}},
    {"idx_cashier_closures_created_at", "cashier_closures", {"created_at"}},
    {"idx_closures_user", "cashier_closures", {"user_id"}},
    {"idx_cashier_closure_details_closure", "cashier_closure_details", {"closure_id"}},
    {"idx_cashier_closure_details_invoice", "cashier_closure_details", {"invoice_id"}},
    {"idx_employees_code", "employees", {"employee_code"}},
    {"idx_employees_email", "employees", {"email"}},
    {"idx_employees_phone", "employees", {"phone"}},
    {"idx_employees_national_id", "employees", {"national_id"}},
    {"idx_employees_department", "employees", {"department_name"}},
    {"idx_employees_status", "employees", {"employee_status"}},
    {"idx_allowances_employee", "employee_allowances_data", {"employee_id"}},
    {"idx_salaries_employee", "employee_salaries", {"employee_id"}},
    {"idx_salaries_date", "employee_salaries", {"salary_year", "salary_month"}},
    {"idx_items_barcode", "items", {"barcode"}},
    {"idx_items_category", "items", {"categories_id"}},
    {"idx_items_units_item", "items_units", {"items_id"}},
    {"idx_items_addons_item", "items_addons", {"items_id", "addons_name_ar"}},
    {"idx_stock_item_unit", "stock", {"items_id", "unit_name"}},
    {"idx_stock_adjustments_stock", "stock_adjustments", {"stock_id", "created_at"}},
    {"idx_sales_invoices_customer", "sales_invoices", {"customer_id", "created_at", "selected_payment_method", "final_amount"}},
    {"idx_sales_details_invoice", "sales_invoice_details", {"invoice_id"}},
    {"idx_sales_addons_detail", "sales_invoice_addons", {"invoice_detail_id"}},
    {"idx_customers_payments_invoice", "customers_payments", {"invoice_id"}},
    {"idx_customers_payments_customer", "customers_payments", {"customer_id"}},
    {"idx_customers_payments_date", "customers_payments", {"payment_date"}},
    {"idx_purchases_invoices_created_at", "purchases_invoices", {"created_at"}},
    {"idx_purchases_invoices_supplier", "purchases_invoices", {"supplier_id", "created_at", "selected_payment_method", "final_amount"}},
    {"idx_purchases_details_invoice", "purchases_invoice_details", {"invoice_id"}},
    {"idx_supplier_payments_invoice", "supplier_payments", {"invoice_id"}},
    {"idx_supplier_payments_supplier", "supplier_payments", {"supplier_id"}},
    {"idx_supplier_payments_date", "supplier_payments", {"payment_date"}},
    {"idx_returns_sales_original", "returns_sales_invoices", {"original_invoice_id"}},
    {"idx_returns_sales_details_return", "returns_sales_invoice_details", {"return_invoice_id"}},
    {"idx_returns_sales_details_line", "returns_sales_invoice_details", {"original_item_id"}},
    {"idx_returns_purchases_created_at", "returns_purchases_invoices", {"created_at"}},
    {"idx_returns_purchases_original", "returns_purchases_invoices", {"original_invoice_id"}},
    {"idx_returns_purchases_details_return", "returns_purchases_invoice_details", {"return_invoice_id"}},
    {"idx_returns_purchases_details_line", "returns_purchases_invoice_details", {"original_item_id"}},
    {"idx_expenses_date", "expenses", {"expense_date"}},
    {"idx_salary_payments_salary", "employee_salary_payment_history", {"salary_id"}},
    {"idx_salary_payments_date", "employee_salary_payment_history", {"payment_date"}},
    {"idx_deduction_entries_employee", "employee_deduction_entries", {"employee_id", "salary_year", "salary_month"}},
    {"idx_zatca_documents_invoice", "zatca_documents", {"kind", "invoiceId"}},
    {"idx_zatca_documents_chain", "zatca_documents", {"icv"}},
    {"idx_zatca_documents_created", "zatca_documents", {"createdAt"}},
    {"idx_zatca_documents_uuid", "zatca_documents", {"uuid"}},
    {"idx_zatca_queue_invoice", "zatca_queue", {"invoiceId"}},
    {"idx_zatca_queue_status", "zatca_queue", {"status"}},
    {"idx_zatca_logs_action", "zatca_logs", {"action"}},
    {"idx_zatca_logs_created", "zatca_logs", {"createdAt"}},
};

// Every table with its columns (name, type, not-null, default, key), in order: what a
// migration must leave exactly as it found it.
std::vector<std::string> tablesAndColumns(Database &db)
{
    // Each entry describes one column in a single string, for example "stock.quantity REAL 1 0 0":
    // not null, a default of 0, outside the primary key. Two files can then be compared with a
    // plain vector comparison, and a change to any one property makes the string differ.
    std::vector<std::string> out;
    // Sorting by name keeps the result independent of when a table was created. That matters for
    // an upgraded file, whose later tables were added in another order than in a new file.
    // SQLite's own sqlite_sequence is not filtered out here, so where a file has it, its columns
    // are listed as well.
    for (const Json &table : db.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const std::string name = table["name"].get<std::string>();
        for (const Json &c : db.query("SELECT name, type, \"notnull\" AS nn, dflt_value, pk FROM pragma_table_info(?)", {name}))
            out.push_back(name + "." + sqlvalue::text(c["name"]).toStdString() + " " + sqlvalue::text(c["type"]).toStdString()
                          + " " + sqlvalue::text(c["nn"]).toStdString() + " " + sqlvalue::text(c["dflt_value"]).toStdString()
                          + " " + sqlvalue::text(c["pk"]).toStdString());
    }
    return out;
}

// Names of the indexes made by CREATE INDEX, sorted so that files whose indexes were created in a
// different order still compare equal. Only names are returned; the tables and columns behind them
// are checked by the schema test against kIndexes.
std::vector<std::string> indexNames(Database &db)
{
    std::vector<std::string> out;
    for (const Json &row : db.query("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_autoindex%' "
                                    "ORDER BY name"))
        out.push_back(row["name"].get<std::string>());
    return out;
}

// Text form of a value read from SQLite. Null becomes the visible marker <null>, so that a column
// without a default can be told from one whose default is an empty text, and a failed comparison
// prints something readable.
std::string str(const Json &v)
{
    return v.is_null() ? std::string("<null>") : sqlvalue::text(v).toStdString();
}

// SHA-256 over the whole content of the file. Two equal digests stand for two equal files, which
// is a stricter test than comparing tables and rows. The tests take the first digest only after
// the connection that wrote the file is gone, so that the bytes on disk are settled.
QByteArray fileDigest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Permission bits of a file or folder. The mask drops the file type that st_mode also carries: a
// regular file with mode 0100600 gives 0600. The structure starts zeroed, so a path that stat
// cannot read gives 0 and fails a comparison with 0600 or 0700.
unsigned modeOf(const QString &path)
{
    // The word struct is needed, since the function stat has the same name and would otherwise
    // hide the type.
    struct stat st {};
    ::stat(path.toUtf8().constData(), &st);
    return st.st_mode & 0777;
}

} // namespace

// Compares a new file with kTables and kIndexes in both directions, so a table, column, key or
// index that is on one side only fails. A change to the schema has to be entered in those lists as
// well.
TEST(LocalDbSchema, MatchesTheFileFormatTableByTable)
{
    TempDatabase t;
    Database &db = t.db();

    std::vector<std::string> names;
    // The rowid of sqlite_master follows the order of creation in a new file, which is the order
    // kTables promises. The table sqlite_sequence is left out because SQLite adds it by itself
    // once a table uses AUTOINCREMENT.
    for (const Json &row : db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                                    "ORDER BY rowid"))
        names.push_back(row["name"].get<std::string>());
    std::vector<std::string> expectedNames;
    for (const TableDef &table : kTables)
        expectedNames.push_back(table.name);
    // An assertion that stops the test, because the checks below look up each table by the names
    // in kTables and would only repeat the same difference many times over if the two lists did
    // not agree.
    ASSERT_EQ(names, expectedNames);

    for (const TableDef &table : kTables) {
        // Adds the table's name to the message of any check that fails inside this round; without
        // it a failure would show two values and not say where they belong.
        SCOPED_TRACE(table.name);
        const SqlRows info = db.query(std::string("PRAGMA table_info(") + table.name + ")");
        // Must stop the test when the counts differ: the loop below runs over the rows SQLite
        // returned and uses the same index into table.columns, which would be read past its end if
        // the file had more columns than the list.
        ASSERT_EQ(info.size(), table.columns.size());
        for (std::size_t i = 0; i < info.size(); ++i) {
            const ColumnDef &c = table.columns[i];
            SCOPED_TRACE(c.name);
            // The left side is a std::string, so the comparison with the const char pointer is one
            // of characters and not of addresses. The same holds for the type and the default.
            EXPECT_EQ(str(info[i]["name"]), c.name);
            EXPECT_EQ(str(info[i]["type"]), c.type);
            EXPECT_EQ(info[i]["notnull"].get<int>(), c.notNull ? 1 : 0);
            // A missing default is nullptr in the list and null in the row; both are turned into
            // the marker that str uses, so they meet as equal text.
            EXPECT_EQ(str(info[i]["dflt_value"]), c.defaultValue ? c.defaultValue : "<null>");
            // SQLite gives the place in the key and not a yes or no, so the columns of
            // sales_customer_days must report 1 for day, 2 for customer_id and 0 for the rest.
            EXPECT_EQ(info[i]["pk"].get<int>(), c.primaryKey);
        }

        // Each key becomes a string such as "categories_id>categories.id CASCADE". Sets are used
        // because foreign_key_list does not return the keys in the order they were declared, which
        // would matter for supplier_payments with its two keys.
        std::set<std::string> fks, expectedFks;
        for (const Json &fk : db.query(std::string("PRAGMA foreign_key_list(") + table.name + ")"))
            fks.insert(str(fk["from"]) + ">" + str(fk["table"]) + "." + str(fk["to"]) + " " + str(fk["on_delete"]));
        for (const ForeignKeyDef &fk : table.foreignKeys)
            expectedFks.insert(std::string(fk.from) + ">" + fk.table + "." + fk.to + " " + fk.onDelete);
        EXPECT_EQ(fks, expectedFks);

        std::set<std::string> unique, expectedUnique;
        for (const Json &index : db.query(std::string("PRAGMA index_list(") + table.name + ")")) {
            // The origin is u for an index that comes from a UNIQUE constraint, pk for a primary
            // key and c for CREATE INDEX. Only the first kind is wanted here: employees has a
            // UNIQUE email and also idx_employees_email, and the latter is checked further down.
            if (str(index["origin"]) != "u")
                continue;
            EXPECT_EQ(index["unique"].get<int>(), 1);
            for (const Json &col : db.query("PRAGMA index_info(" + str(index["name"]) + ")"))
                unique.insert(str(col["name"]));
        }
        for (const char *col : table.uniqueColumns)
            expectedUnique.insert(col);
        EXPECT_EQ(unique, expectedUnique);
    }

    // Taken for the whole file and not table by table, so that an index on a table where none was
    // expected is noticed as well, and the order of creation can be compared.
    const SqlRows indexes = db.query("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' "
                                     "AND name NOT LIKE 'sqlite_autoindex%' ORDER BY rowid");
    // Stops the test on a different count, since the loop uses one index for both lists. If a
    // single index is missing in the middle, this is the message to read first.
    ASSERT_EQ(indexes.size(), kIndexes.size());
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const IndexDef &expected = kIndexes[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(str(indexes[i]["name"]), expected.name);
        EXPECT_EQ(str(indexes[i]["tbl_name"]), expected.table);
        std::vector<std::string> cols;
        for (const Json &col : db.query(std::string("PRAGMA index_info(") + expected.name + ")"))
            cols.push_back(str(col["name"]));
        // Compared as vectors and not as sets: the same columns in another order make a different
        // index, as with salary_year before salary_month in idx_salaries_date.
        EXPECT_EQ(cols, std::vector<std::string>(expected.columns.begin(), expected.columns.end()));
    }

    // The number that tells the service at the next start whether the file is up to date. A new
    // file must get the latest one at once, or the migrations would run over tables that are
    // already complete.
    EXPECT_EQ(sqlvalue::integer(db.queryValue("PRAGMA user_version")), local_schema::kVersion);
    // SQLite keeps this setting per connection and not in the file, so it has to be switched on at
    // every opening. Without it the CASCADE rules listed above would be stored but not carried
    // out.
    EXPECT_EQ(sqlvalue::integer(db.queryValue("PRAGMA foreign_keys")), 1);
}

// Follows a first start from the folder to the one user row, then a second start on the same file.
// The modes expected are octal: 0700 lets only the owner into the folder, and 0600 lets only the
// owner read or write the file.
TEST(LocalDbFile, FirstStartCreatesPrivateFolderFileAndOneAdministrator)
{
    TempDatabase t;
    EXPECT_EQ(t.file(), t.env().dir() + "/local/MorvithDB/local_vantrel.db");
    EXPECT_EQ(modeOf(t.folder()), 0700);
    EXPECT_EQ(modeOf(t.file()), 0600);

    const SqlRows admins = t.db().query("SELECT * FROM myadmin");
    // Stops the test unless there is exactly one row, because admins[0] is read next and does not
    // exist in an empty result.
    ASSERT_EQ(admins.size(), 1u);
    const Json &admin = admins[0];
    EXPECT_EQ(admin["id"], 1);
    EXPECT_EQ(admin["user_name"], "admin");
    EXPECT_EQ(admin["name"], "مدير النظام");
    EXPECT_EQ(admin["user_type"], "admin");
    // All four flags are expected as 1, although kTables gives the three permission flags a
    // default of 0. The first administrator therefore has to be inserted with these values spelled
    // out; leaving them to the defaults would create an administrator who may not change stock or
    // items.
    for (const char *flag : {"can_update_stock", "can_add_items", "can_delete_items", "is_active"})
        EXPECT_EQ(admin[flag], 1) << flag;
    // Three separate questions: the plain password must not appear anywhere in the stored text,
    // the text must carry the name of the method as its prefix, and verify must accept the
    // password against it. The last one ties the service to the same code that checks a password
    // elsewhere.
    const QString stored = sqlvalue::text(admin["password"]);
    EXPECT_FALSE(stored.contains(QString::fromLatin1(TempDatabase::kAdminPassword)));
    EXPECT_TRUE(stored.startsWith("pbkdf2_sha256$"));
    EXPECT_TRUE(PasswordHash::verify(QString::fromLatin1(TempDatabase::kAdminPassword), stored));
    // The line says in Arabic that the database was initialised successfully. The tests compare
    // console text literally, so a new wording in the program has to be entered here too.
    EXPECT_TRUE(t.consoleLines().contains("✅ تم تهيئة قاعدة البيانات بنجاح"));

    // Second start: nothing is created again.
    t.clearConsole();
    // The console was emptied just before, so the lines looked at below come from this second
    // start and not from the first one.
    t.reopen();
    EXPECT_EQ(t.count("myadmin"), 1);
    // The text says that the database tables are being created. Since this checks for absence, it
    // has to stay equal to what the program prints at that step; with any other text the check
    // would hold whatever the second start does.
    EXPECT_FALSE(t.consoleLines().contains("🔨 إنشاء جداول قاعدة البيانات..."));
    // Asked again after the reopening because this is a new connection, and the setting does not
    // carry over from the earlier one.
    EXPECT_EQ(sqlvalue::integer(t.db().queryValue("PRAGMA foreign_keys")), 1);
}

// Covers the choice of folder: with LOCALAPPDATA set the file is expected below local, as the
// first-start test shows, and without it below the data folder of the test's environment.
TEST(LocalDbFile, WithoutLocalAppDataTheFileLivesInTheDataFolder)
{
    TempDatabase t;
    // The connection made with the variable still set has to go first; otherwise db() below could
    // hand back the one already open, and no file would appear at the new place.
    SqliteService::close();
    qunsetenv("LOCALAPPDATA");
    // The path is asked for before anything is opened, which shows that it follows the environment
    // at the time of the call. The opening after it then proves that the file is created at that
    // same path, folders included.
    EXPECT_EQ(SqliteService::databasePath(), t.env().dir() + "/data/morvith/MorvithDB/local_vantrel.db");
    SqliteService::db();
    EXPECT_TRUE(QFile::exists(t.env().dir() + "/data/morvith/MorvithDB/local_vantrel.db"));
}

// Without a configured password the first start still counts as complete: the tables are there,
// the version is the latest, and myadmin is simply empty. No user with a blank or made-up password
// may appear in its place.
TEST(LocalDbFile, WithoutAdministratorPasswordNoUserIsCreated)
{
    TempDatabase t(TempDatabase::Admin::NotConfigured);
    EXPECT_EQ(t.count("myadmin"), 0);
    EXPECT_EQ(sqlvalue::integer(t.db().queryValue("PRAGMA user_version")), local_schema::kVersion);
}

// A file whose version is above kVersion comes from a later program and may hold things this one
// does not know. Opening it must fail with a message that contains the word newer, and must not
// write a single byte to it.
TEST(LocalDbFile, NewerFileIsRefusedAndLeftUntouched)
{
    TempDatabase t;
    t.db().execute("PRAGMA user_version = " + std::to_string(local_schema::kVersion + 1));
    // Closed before the digest is taken, so that the new version number is in the file and the
    // next db() call has to open the file again instead of returning the open connection.
    SqliteService::close();
    const QByteArray before = fileDigest(t.file());

    // Tried twice because a first failure must not leave a half-opened connection behind that the
    // second call would return as if all were well.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            SqliteService::db();
            // FAIL returns from the test function and does not throw, so the catch below cannot
            // swallow it. An exception that is not a std::exception would pass the catch as well
            // and be reported by the test framework.
            FAIL() << "a newer file was opened";
        } catch (const std::exception &e) {
            EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(fileDigest(t.file()), before);
    // The refusal must also be logged: the last line on the console is the one that starts the
    // stack trace, so nothing may be printed after it on this path.
    EXPECT_TRUE(t.consoleLines().last().startsWith("Stack trace: "));
}

// Creation is all or nothing. A table that is in the way makes it fail, whatever was created
// before the failure must be gone again, and once the obstacle is removed the next call must start
// over and succeed without restarting the program.
TEST(LocalDbFile, FailedCreationLeavesNoTablesAndIsTriedAgain)
{
    TempDatabase t;
    SqliteService::close();
    // The file made by the TempDatabase is complete already, so it is removed to bring about a
    // first start. This comes after the close, while no connection holds the file.
    QFile::remove(t.file());
    {
        // An empty-version file whose table clashes with the schema.
        auto raw = Database::open(t.file());
        // A file made by plain SQLite has user_version 0, the number of a file not yet set up. The
        // table has only a column x, so it cannot stand in for the real items table. The inner
        // scope ends the raw connection before the service opens the same file.
        raw->execute("CREATE TABLE items (x)");
    }
    EXPECT_THROW(SqliteService::db(), DatabaseError);
    {
        auto raw = Database::open(t.file());
        EXPECT_EQ(sqlvalue::integer(raw->queryValue("PRAGMA user_version")), 0);
        // The single entry left is the table put there by the test. By the order of kTables,
        // myadmin, categories, company_info and customers come before items, so a creation that
        // was not rolled back would leave more entries here. The version must still be 0, or the
        // next start would take the file as finished.
        EXPECT_EQ(sqlvalue::integer(raw->queryValue("SELECT COUNT(*) FROM sqlite_master")), 1);
        raw->execute("DROP TABLE items");
    }
    // The same process tries again after the failure. The earlier exception must not have been
    // remembered as the final state of the service.
    EXPECT_EQ(sqlvalue::integer(SqliteService::db().queryValue("PRAGMA user_version")), local_schema::kVersion);
    // Exactly one administrator after a failed and a successful attempt: the failed one left none
    // behind, and the successful one did not skip the step.
    EXPECT_EQ(t.count("myadmin"), 1);
}

// Creation belongs to version 0 alone. A file with another number below the known ones, here -3,
// is not taken for a new one: it gets the latest version number and nothing else, so sqlite_master
// stays empty and there is no user either.
TEST(LocalDbFile, UnknownOlderVersionIsMarkedWithoutCreatingTables)
{
    TempDatabase t;
    SqliteService::close();
    QFile::remove(t.file());
    {
        auto raw = Database::open(t.file());
        // SQLite stores user_version as a signed 32-bit number, so a negative value is kept as it
        // is. It lies below the known versions without being 0, which a test with a small positive
        // number could not promise once more migrations exist.
        raw->execute("PRAGMA user_version = -3");
    }
    EXPECT_EQ(sqlvalue::integer(SqliteService::db().queryValue("PRAGMA user_version")), local_schema::kVersion);
    EXPECT_EQ(sqlvalue::integer(SqliteService::db().queryValue("SELECT COUNT(*) FROM sqlite_master")), 0);
}

// Two calls may reach the service while no connection is open and no file exists. Whichever comes
// first has to create the file, and the other has to wait for it and receive the same object.
TEST(LocalDbFile, TwoCallersOnAFreshStartShareOneConnection)
{
    TempDatabase t;
    SqliteService::close();
    QFile::remove(t.file());
    // The lambda returns the address and not the database, so the two results can be compared for
    // identity. Which of the two calls comes first is not fixed, and the test must hold in either
    // order.
    auto a = SqliteService::run([] { return &SqliteService::db(); });
    Database *b = &SqliteService::db();
    a.waitForFinished();
    EXPECT_EQ(a.result(), b);
    // One row, although two callers asked on a fresh start: the file was set up once and not once
    // for each caller.
    EXPECT_EQ(t.count("myadmin"), 1);
}

// Builds a sale with a line, an add-on, a payment and a return, then deletes the sale and later
// the item. It shows that the keys in kTables are in force on the service's connection and not
// merely declared.
TEST(LocalDbSchema, CascadesFollowTheForeignKeys)
{
    TempDatabase t;
    Database &db = t.db();
    const qint64 customer = t.addCustomer("C");
    const qint64 category = t.addCategory();
    const qint64 item = t.addItem(category, "شاي");
    t.addUnit(item, "كرتون", "Carton", 10, 3);
    t.addAddon(item, "سكر", "Sugar", 1);
    t.addStock(item, "default", 4);

    // The customer's id is passed as text because customer_id is a TEXT column here, without a
    // foreign key. In customers_payments further down the same id goes into an INTEGER column and
    // is passed as a number.
    const qint64 invoice = db.insert("INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, "
                                     "final_amount, selected_payment_method, selected_network_or_cash_payment) "
                                     "VALUES (?, 10, 0, 0, 10, 'cash', 'cash_payment')",
                                     {QString::number(customer)});
    const qint64 line = db.insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                                  "total_price, unit) VALUES (?, ?, 'شاي', 1, 10, 10, '')",
                                  {invoice, QString::number(item)});
    db.insert("INSERT INTO sales_invoice_addons (invoice_detail_id, addons_name, addons_price) VALUES (?, 'سكر', 1)", {line});
    db.insert("INSERT INTO customers_payments (customer_id, invoice_id, paid_amount) VALUES (?, ?, 5)", {customer, invoice});
    const qint64 ret = db.insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, "
                                 "tax_return_percent, final_return_amount) VALUES (?, 10, 0, 10)",
                                 {invoice});
    // This row hangs on the sale by two ways: through the return it belongs to and through the
    // sold line it refers to. Both keys cascade, so it has to disappear whichever way SQLite
    // follows first.
    db.insert("INSERT INTO returns_sales_invoice_details (return_invoice_id, original_item_id, product_id, product_name, "
              "return_quantity, unit_price, return_amount) VALUES (?, ?, ?, 'شاي', 1, 10, 10)",
              {ret, line, item});

    // The result counts the row named by the DELETE itself, so it is 1 even though five other
    // tables lose a row in the same step.
    EXPECT_EQ(db.remove("DELETE FROM sales_invoices WHERE id = ?", {invoice}), 1);
    // The add-on is the proof that the cascade goes on through several levels: it refers to the
    // line and not to the sale, so it disappears only because the deletion of the line passes on
    // to it.
    for (const char *table : {"sales_invoice_details", "sales_invoice_addons", "customers_payments", "returns_sales_invoices",
                              "returns_sales_invoice_details"})
        EXPECT_EQ(t.count(table), 0) << table;

    db.remove("DELETE FROM items WHERE id = ?", {item});
    EXPECT_EQ(t.count("items_units"), 0);
    EXPECT_EQ(t.count("items_addons"), 0);
    // The stock row stays, since the table stock has no foreign key to items. Units and add-ons
    // have one and are gone. Giving stock such a key would delete its quantities along with the
    // item and would fail here.
    EXPECT_EQ(t.count("stock"), 1);
}

// Tries statements one after the other against the constraints of the tables, then looks at values
// SQLite fills in when a column is left out of the INSERT.
TEST(LocalDbSchema, ChecksAndDefaults)
{
    TempDatabase t;
    Database &db = t.db();
    struct Case {
        const char *what;
        const char *sql;
        bool accepted;
    };
    // The first case must be accepted, and it is the base for the next two: each changes just one
    // word, cash to card or cash_payment to card_payment. Their refusal can therefore not come
    // from a missing column or a wrong statement. Keep the rest of the three texts equal when the
    // table sales_invoices changes.
    const Case cases[] = {
        {"sale paid cash", "INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                           "selected_payment_method, selected_network_or_cash_payment) VALUES (1, 0, 0, 1, 'cash', 'cash_payment')",
         true},
        {"unknown payment method", "INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                                   "selected_payment_method, selected_network_or_cash_payment) VALUES (1, 0, 0, 1, 'card', 'cash_payment')",
         false},
        {"unknown payment kind", "INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                                 "selected_payment_method, selected_network_or_cash_payment) VALUES (1, 0, 0, 1, 'cash', 'card_payment')",
         false},
        {"unknown user type", "INSERT INTO myadmin (user_name, name, password, user_type) VALUES ('u', 'n', 'p', 'boss')", false},
        {"warehouse voucher kind", "INSERT INTO warehouse_transactions (type, invoice_number, date, items) VALUES ('sideways', 'A1', '', '[]')",
         false},
        {"supplier payment by card", "INSERT INTO supplier_payments (supplier_id, invoice_id, paid_amount, payment_method) VALUES (1, 1, 1, 'card')",
         false},
    };
    for (const Case &c : cases) {
        // Counts as accepted until a DatabaseError says otherwise. Another kind of exception is
        // not caught, so it ends the test as a failure and is not mistaken for a refusal.
        bool accepted = true;
        try {
            db.execute(c.sql);
        } catch (const DatabaseError &) {
            accepted = false;
        }
        // The text in what is printed on failure, since the two compared values are bare booleans
        // and would not tell which statement was meant.
        EXPECT_EQ(accepted, c.accepted) << c.what;
    }

    t.addCategory();
    const SqlRow category = db.queryFirst("SELECT printer_type, enable_printing FROM categories");
    // In kTables this default is the bare word network, without the quotes that 'cashier' has. It
    // still arrives in the row as ordinary text, which is what this line pins down.
    EXPECT_EQ(category["printer_type"], "network");
    EXPECT_EQ(category["enable_printing"], 0);
    const qint64 user = db.insert("INSERT INTO myadmin (user_name, name, password) VALUES ('c', 'n', 'p')");
    // The row names no user_type, so the default applies. The quotes around 'cashier' in kTables
    // belong to the SQL expression; the stored value is cashier without them.
    EXPECT_EQ(db.queryValue("SELECT user_type FROM myadmin WHERE id = ?", {user}), "cashier");
}

namespace {

// A file as the first version of the program left it: its tables and first indexes,
// a sale with a line, an add-on and a payment.
void writeVersionOneFile(const QString &path)
{
    // The caller must have closed the service before this point, because the file is replaced and
    // not changed. Removing it first also guarantees that ids start at 1, on which the rows below
    // rely.
    QFile::remove(path);
    auto raw = Database::open(path);
    // Tables go first, since an index can only be created on a table that exists. Both lists come
    // from the program's own schema code, so they have to go on describing version 1; later
    // additions belong to the migrations, or the tests below would start from a file that is
    // already upgraded.
    for (const char *statement : local_schema::tableStatements())
        raw->execute(statement);
    for (const char *statement : local_schema::indexStatements())
        raw->execute(statement);
    // Parents are inserted before the rows that refer to them, so the inserts work with foreign
    // keys switched on as well. Each table receives its first row and thereby the id 1, which the
    // later statements use as a literal.
    raw->execute("INSERT INTO customers (name, address, phone, tax_number, building_number, street_name, district, city, "
                 "postal_code, additional_number, email) VALUES ('C', '', '', '', '', '', '', '', '', '', '')");
    raw->execute("INSERT INTO categories (name_ar, name_en) VALUES ('فئة', 'Category')");
    raw->execute("INSERT INTO items (name_ar, name_en, description_ar, description_en, image, categories_id, barcode) "
                 "VALUES ('شاي', 'Tea', '', '', '', 1, '628100')");
    raw->execute("INSERT INTO items_units (items_id, unit_name_ar, unit_name_en, unit_price, quantity) VALUES (1, 'حبة', 'Piece', 5, 9)");
    // The time is written out, with a T and milliseconds, and not left to CURRENT_TIMESTAMP, which
    // writes a space and no fraction. The migration test can then demand exactly this text back
    // and would notice a rewritten date.
    raw->execute("INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, final_amount, "
                 "selected_payment_method, selected_network_or_cash_payment, created_at) "
                 "VALUES ('1', 10, 0, 0, 10, 'deferred', 'cash_payment', '2025-03-31T23:59:59.000')");
    // Two pieces at 5 make the 10 that the sale carries as its total, so the line and the sale
    // agree with each other.
    raw->execute("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
                 "VALUES (1, '1', 'شاي', 2, 5, 10, 'حبة')");
    raw->execute("INSERT INTO sales_invoice_addons (invoice_detail_id, addons_name, addons_price) VALUES (1, 'سكر', 1)");
    raw->execute("INSERT INTO customers_payments (customer_id, invoice_id, paid_amount) VALUES (1, 1, 4)");
    // Set by hand because nothing else marks a raw file; at its initial 0 the service would take
    // it for a new file and try to create the tables again. No administrator is inserted, which
    // the migration test relies on.
    raw->execute("PRAGMA user_version = 1");
}

} // namespace

// Upgrades a version 1 file simply by opening it through the service, then asks whether the old
// columns and rows are still there, whether the result equals a new file, and whether the new
// indexes are really used.
TEST(LocalDbMigration, VersionOneFileGetsTheIndexesAndKeepsTablesAndRows)
{
    TempDatabase t;
    // The shape of a new file is read first, while the TempDatabase still has its own. After the
    // close the same path holds the old file.
    const std::vector<std::string> freshTables = tablesAndColumns(t.db());
    const std::vector<std::string> freshIndexes = indexNames(t.db());
    SqliteService::close();
    writeVersionOneFile(t.file());
    std::vector<std::string> oldTables;
    {
        auto raw = Database::open(t.file());
        // Has to be read over a raw connection, because opening the file through the service would
        // already migrate it and there would be no earlier state to compare with.
        oldTables = tablesAndColumns(*raw);
    }

    Database &db = SqliteService::db();
    EXPECT_EQ(sqlvalue::integer(db.queryValue("PRAGMA user_version")), local_schema::kVersion);
    // Every table and column is kept; what is added is the sale's cash part, the e-invoice
    // documents' table (twelve columns), the report summaries of the later versions and the
    // three columns by which a queue row keeps its document, the Online writes awaiting
    // their e-invoice (four columns) and the mark of the sales that may lack theirs (four).
    const std::vector<std::string> now = tablesAndColumns(db);
    // Looks for the complete description of each old column, so a changed type, default or
    // not-null flag counts as a loss just like a removed column. This loop names the column
    // concerned, which the two comparisons after it do not do as clearly.
    for (const std::string &column : oldTables)
        EXPECT_NE(std::find(now.begin(), now.end(), column), now.end()) << column;
    // The terms add up to 68 new columns. After the 1 for cash_amount and the 12 for
    // zatca_documents come 8, 3, 11, 4, 8, 3 and 7 for the summary tables from cash_flow_days to
    // sales_addon_months, then 3 for zatca_queue, 4 for zatca_awaiting and 4 for zatca_unreported.
    // A migration that adds a column needs its own term here.
    EXPECT_EQ(now.size(), oldTables.size() + 1 + 12 + 8 + 3 + 11 + 4 + 8 + 3 + 7 + 3 + 4 + 4);
    // Equal in order too. ALTER TABLE puts an added column at the end, so the definition used for
    // new files must also list it last, as kTables does with cash_amount in sales_invoices and
    // with documentId, facts and answer in zatca_queue.
    EXPECT_EQ(now, freshTables);
    EXPECT_EQ(indexNames(db), freshIndexes);
    for (const char *table : {"sales_invoices", "sales_invoice_details", "sales_invoice_addons", "customers_payments", "items_units"})
        EXPECT_EQ(t.count(table), 1) << table;
    // The same text as inserted: the summaries that group sales by day and month may read the
    // time, but the sale itself must not be changed by the migration.
    EXPECT_EQ(db.queryValue("SELECT created_at FROM sales_invoices"), "2025-03-31T23:59:59.000");
    // No administrator is added to a file that already has its data.
    EXPECT_EQ(t.count("myadmin"), 0);

    // The lookups a sale and a screen make are served by the new indexes.
    const auto plan = [&db](const std::string &sql) {
        std::string text;
        for (const Json &row : db.query("EXPLAIN QUERY PLAN " + sql))
            text += sqlvalue::text(row["detail"]).toStdString() + "\n";
        return text;
    };
    EXPECT_NE(plan("SELECT * FROM sales_invoice_details WHERE invoice_id = 1").find("idx_sales_details_invoice"), std::string::npos);
    // The id is given as the text '1' on purpose of the comparison with an INTEGER column: SQLite
    // converts the literal to the column's type, so the index still serves the search. The plan
    // has to name the index on both columns.
    EXPECT_NE(plan("SELECT * FROM stock WHERE items_id = '1' AND unit_name = 'حبة'").find("idx_stock_item_unit"), std::string::npos);
    EXPECT_NE(plan("SELECT * FROM items WHERE barcode = '628100'").find("idx_items_barcode"), std::string::npos);

    // Opened again, nothing more is done.
    t.clearConsole();
    t.reopen();
    // The text says that the indexes are being created. The version written at the end of the
    // first opening must keep the second one from going through the steps again. As with the other
    // check for absence, the text has to match what the program prints.
    EXPECT_FALSE(t.consoleLines().contains("🔨 إنشاء الفهارس..."));
}

// A migration that breaks off must leave nothing behind, neither a new index nor a new version
// number, so that the old file stays usable and the upgrade can be tried again.
TEST(LocalDbMigration, FailedMigrationLeavesTheVersionOneFileAsItWas)
{
    TempDatabase t;
    SqliteService::close();
    writeVersionOneFile(t.file());
    {
        // A table the new indexes need is missing: the migration cannot finish.
        auto raw = Database::open(t.file());
        // The index idx_deduction_entries_employee is made on this table, so creating it must
        // fail. The table is dropped after the version 1 file is complete, and the scope ends the
        // raw connection before the digest is taken.
        raw->execute("DROP TABLE employee_deduction_entries");
    }
    const QByteArray before = fileDigest(t.file());
    EXPECT_THROW(SqliteService::db(), DatabaseError);
    // Compares bytes and not just tables, so anything the broken migration left written in the
    // file would show, even where the layout looks unchanged.
    EXPECT_EQ(fileDigest(t.file()), before);
    auto raw = Database::open(t.file());
    // Still 1: the version may only move together with the changes it stands for. If it were
    // raised first and kept after the failure, the next start would skip the missing steps for
    // good.
    EXPECT_EQ(sqlvalue::integer(raw->queryValue("PRAGMA user_version")), 1);
    // One of the added indexes, looked up by name. It is created without trouble on items, so its
    // absence shows that steps which had succeeded were undone as well.
    EXPECT_EQ(sqlvalue::integer(raw->queryValue("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_items_barcode'")), 0);
}

namespace {

// Rebuilds an older file from a new one by taking away zatca_documents and setting the version
// back. What later versions added besides that table is therefore already present, so the steps
// from version 3 or 4 upwards have to cope with columns and tables that exist.
TEST(LocalDbMigration, VersionThreeAndFourFilesGetTheEInvoiceDocumentsAndKeepEverything)
{
    for (const int from : {3, 4}) {
        SCOPED_TRACE(from);
        // A separate database for each starting version, so that the second round does not begin
        // with the file the first one has upgraded.
        TempDatabase t;
        const std::vector<std::string> fresh = tablesAndColumns(t.db());
        const std::vector<std::string> freshIndexes = indexNames(t.db());
        // A row in a neighbouring table, to show that the migration keeps what it finds in the
        // queue. The columns that later versions added are left null.
        t.db().execute("INSERT INTO zatca_queue (invoiceId, status, retryCount) VALUES ('7', 'pending', 0)");
        SqliteService::close();
        {
            auto raw = Database::open(t.file());
            // Dropping the table also drops the indexes on it, the four whose names begin with
            // idx_zatca_documents. The comparison of index names further down therefore demands
            // that the migration brings back the indexes and not just the table.
            raw->execute("DROP TABLE zatca_documents");
            raw->execute("PRAGMA user_version = " + std::to_string(from));
        }
        Database &db = SqliteService::db();
        EXPECT_EQ(sqlvalue::integer(db.queryValue("PRAGMA user_version")), local_schema::kVersion);
        EXPECT_EQ(tablesAndColumns(db), fresh);
        EXPECT_EQ(indexNames(db), freshIndexes);
        // Both columns are checked in one value. In SQL a null on either side of || makes the
        // whole result null, so a lost invoiceId or status cannot pass as the expected text.
        EXPECT_EQ(db.queryValue("SELECT invoiceId || ':' || status FROM zatca_queue"), "7:pending");
        // The administrator came from the first start of this round. One row means that the
        // migration neither removed that user nor added a second one.
        EXPECT_EQ(t.count("myadmin"), 1);
        // Closes the shared connection while this round's database still exists, so the next round
        // starts without a connection to the earlier file.
        SqliteService::close();
    }
}

} // namespace
