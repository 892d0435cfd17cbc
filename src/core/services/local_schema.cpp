/*
 * Holds the SQL that builds the database as three lists: the tables, a first set of indexes and a
 * second set. Nothing is run here; a caller walks a list and runs its entries one by one, which
 * works because each entry is a single statement without parameters. The tables must be there
 * before either index list runs, since an index names its table and columns. The two index lists
 * share no index name, so both can be applied to one file, in either order.
 */
#include "core/services/local_schema.h"

namespace local_schema {

// The Local database file format: tables in their creation order. Backups copy the file,
// so names, types, defaults and constraints must stay exactly as they are.
const std::vector<const char *> &tableStatements()
{
    // A table that others refer to comes before them: categories (2) before items (5), and items
    // before items_units (6) and items_addons (7). Keep this when adding one. Tables 24 to 29 say
    // IF NOT EXISTS and are passed over when present; the others fail if their table exists, so
    // the whole list suits a file without these tables. Neither form alters a table that is
    // already there, so a column added to a text here reaches new files only. In categories, the
    // bare word in DEFAULT network is taken by SQLite as the text 'network'.
    static const std::vector<const char *> statements = {
        // 1
        R"sql(CREATE TABLE myadmin (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          user_name TEXT NOT NULL UNIQUE,
          name TEXT NOT NULL,
          password TEXT NOT NULL,
          user_type TEXT NOT NULL CHECK(user_type IN ('admin', 'cashier', 'warehouse', 'stock')) DEFAULT 'cashier',
          can_update_stock BOOLEAN NOT NULL DEFAULT 0,
          can_add_items BOOLEAN NOT NULL DEFAULT 0,
          can_delete_items BOOLEAN NOT NULL DEFAULT 0,
          is_active BOOLEAN NOT NULL DEFAULT 1,
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          updated_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP
        ))sql",
        // 2
        R"sql(CREATE TABLE categories (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          name_ar TEXT NOT NULL,
          name_en TEXT NOT NULL,
          printer_ip TEXT,
          printer_name TEXT,
          enable_printing BOOLEAN NOT NULL DEFAULT 0,
          printer_mac_address TEXT,
          printer_type TEXT NOT NULL DEFAULT network
        ))sql",
        // 3
        R"sql(CREATE TABLE company_info (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          name_ar TEXT NOT NULL,
          name_en TEXT NOT NULL,
          address TEXT NOT NULL,
          phone TEXT NOT NULL,
          return_date TEXT NOT NULL,
          tax_number TEXT NOT NULL,
          email TEXT NOT NULL,
          logo TEXT NOT NULL,
          date TIMESTAMP DEFAULT CURRENT_TIMESTAMP
        ))sql",
        // 4
        R"sql(CREATE TABLE customers (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          name TEXT NOT NULL,
          address TEXT NOT NULL,
          phone TEXT NOT NULL,
          tax_number TEXT NOT NULL,
          building_number TEXT NOT NULL,
          street_name TEXT NOT NULL,
          district TEXT NOT NULL,
          city TEXT NOT NULL,
          postal_code TEXT NOT NULL,
          additional_number TEXT NOT NULL,
          email TEXT NOT NULL,
          balance REAL DEFAULT 0,
          date TIMESTAMP DEFAULT CURRENT_TIMESTAMP
        ))sql",
        // 5
        R"sql(CREATE TABLE items (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          name_ar TEXT NOT NULL,
          name_en TEXT NOT NULL,
          description_ar TEXT NOT NULL,
          description_en TEXT NOT NULL,
          image TEXT NOT NULL,
          categories_id INTEGER NOT NULL,
          barcode TEXT NOT NULL,
          FOREIGN KEY (categories_id) REFERENCES categories(id) ON DELETE CASCADE
        ))sql",
        // 6
        R"sql(CREATE TABLE items_units (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          items_id INTEGER NOT NULL,
          unit_name_ar TEXT NOT NULL,
          unit_name_en TEXT NOT NULL,
          unit_price REAL NOT NULL,
          quantity INTEGER DEFAULT 0,
          FOREIGN KEY (items_id) REFERENCES items(id) ON DELETE CASCADE
        ))sql",
        // 7
        R"sql(CREATE TABLE items_addons (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          items_id INTEGER NOT NULL,
          addons_name_ar TEXT NOT NULL,
          addons_name_en TEXT NOT NULL,
          addons_price REAL NOT NULL,
          quantity INTEGER DEFAULT 0,
          FOREIGN KEY (items_id) REFERENCES items(id) ON DELETE CASCADE
        ))sql",
        // 8
        R"sql(CREATE TABLE supplier (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          name TEXT NOT NULL,
          address TEXT NOT NULL,
          phone TEXT NOT NULL,
          tax_number TEXT NOT NULL,
          email TEXT NOT NULL,
          balance REAL NOT NULL DEFAULT 0,
          date TIMESTAMP DEFAULT CURRENT_TIMESTAMP
        ))sql",
        // 9
        R"sql(CREATE TABLE purchases_invoices (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          supplier_id TEXT,
          total_amount REAL NOT NULL,
          tax_amount REAL NOT NULL,
          discount_amount REAL NOT NULL,
          final_amount REAL NOT NULL,
          selected_payment_method TEXT NOT NULL CHECK(selected_payment_method IN ('cash', 'deferred')),
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          notes TEXT,
          tax_percent REAL DEFAULT 0,
          discount_percent REAL DEFAULT 0,
          has_returns INTEGER DEFAULT 0
        ))sql",
        // 10
        R"sql(CREATE TABLE purchases_invoice_details (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          invoice_id INTEGER NOT NULL,
          product_id TEXT NOT NULL,
          product_name TEXT NOT NULL,
          quantity REAL NOT NULL DEFAULT 1,
          unit_price REAL NOT NULL,
          total_price REAL NOT NULL,
          unit TEXT NOT NULL,
          FOREIGN KEY (invoice_id) REFERENCES purchases_invoices(id) ON DELETE CASCADE
        ))sql",
        // 11
        R"sql(CREATE TABLE sales_invoices (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          customer_id TEXT,
          total_amount REAL NOT NULL,
          tax_amount REAL NOT NULL,
          discount_amount REAL NOT NULL,
          final_amount REAL NOT NULL,
          selected_payment_method TEXT NOT NULL CHECK(selected_payment_method IN ('cash', 'deferred')),
          selected_network_or_cash_payment TEXT NOT NULL CHECK(selected_network_or_cash_payment IN ('cash_payment', 'network_payment', 'exchange_payment')),
          delivery_number TEXT,
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          notes TEXT,
          tax_percent REAL DEFAULT 0,
          discount_percent REAL DEFAULT 0,
          has_returns INTEGER DEFAULT 0,
          exchange_amount REAL DEFAULT 0.00,
          closure_id INTEGER,
          user_id INTEGER
        ))sql",
        // 12
        R"sql(CREATE TABLE sales_invoice_details (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          invoice_id INTEGER NOT NULL,
          product_id TEXT NOT NULL,
          product_name TEXT NOT NULL,
          quantity REAL NOT NULL DEFAULT 1,
          unit_price REAL NOT NULL,
          total_price REAL NOT NULL,
          unit TEXT NOT NULL,
          addons_price REAL NOT NULL DEFAULT 0,
          FOREIGN KEY (invoice_id) REFERENCES sales_invoices(id) ON DELETE CASCADE
        ))sql",
        // 13
        R"sql(CREATE TABLE sales_invoice_addons (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          invoice_detail_id INTEGER NOT NULL,
          addons_name TEXT NOT NULL,
          addons_price REAL NOT NULL,
          addons_quantity REAL NOT NULL DEFAULT 1,
          FOREIGN KEY (invoice_detail_id) REFERENCES sales_invoice_details(id) ON DELETE CASCADE
        ))sql",
        // 14
        R"sql(CREATE TABLE supplier_payments (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          supplier_id INTEGER NOT NULL,
          invoice_id INTEGER NOT NULL,
          paid_amount REAL NOT NULL,
          payment_date TEXT DEFAULT CURRENT_TIMESTAMP,
          payment_method TEXT DEFAULT 'cash' CHECK(payment_method IN ('cash', 'bank')),
          notes TEXT,
          FOREIGN KEY (supplier_id) REFERENCES supplier(id) ON DELETE CASCADE,
          FOREIGN KEY (invoice_id) REFERENCES purchases_invoices(id) ON DELETE CASCADE
        ))sql",
        // 15
        R"sql(CREATE TABLE customers_payments (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          customer_id INTEGER NOT NULL,
          invoice_id INTEGER NOT NULL,
          paid_amount REAL NOT NULL,
          payment_date TEXT DEFAULT CURRENT_TIMESTAMP,
          payment_method TEXT DEFAULT 'cash' CHECK(payment_method IN ('cash', 'bank')),
          notes TEXT,
          FOREIGN KEY (customer_id) REFERENCES customers(id) ON DELETE CASCADE,
          FOREIGN KEY (invoice_id) REFERENCES sales_invoices(id) ON DELETE CASCADE
        ))sql",
        // 16
        R"sql(CREATE TABLE stock (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          items_id INTEGER NOT NULL,
          unit_name TEXT NOT NULL,
          quantity REAL NOT NULL DEFAULT 0,
          last_updated TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          last_purchase_price REAL DEFAULT 0
        ))sql",
        // 17
        R"sql(CREATE TABLE stock_adjustments (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          stock_id INTEGER NOT NULL,
          old_quantity REAL NOT NULL,
          new_quantity REAL NOT NULL,
          difference REAL NOT NULL,
          reason TEXT NOT NULL,
          notes TEXT,
          user_id INTEGER,
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP
        ))sql",
        // 18
        R"sql(CREATE TABLE returns_sales_invoices (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          original_invoice_id INTEGER NOT NULL,
          total_return_amount REAL NOT NULL,
          tax_return_percent REAL NOT NULL,
          final_return_amount REAL NOT NULL,
          return_reason TEXT,
          notes TEXT,
          refund_method TEXT,
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          updated_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          is_exchange_processed INTEGER DEFAULT 0,
          closure_id INTEGER,
          user_id INTEGER,
          FOREIGN KEY (original_invoice_id) REFERENCES sales_invoices(id) ON DELETE CASCADE
        ))sql",
        // 19
        R"sql(CREATE TABLE returns_sales_invoice_details (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          return_invoice_id INTEGER NOT NULL,
          original_item_id INTEGER NOT NULL,
          product_id INTEGER NOT NULL,
          product_name TEXT NOT NULL,
          return_quantity REAL NOT NULL,
          unit_price REAL NOT NULL,
          return_amount REAL NOT NULL,
          unit TEXT,
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          FOREIGN KEY (return_invoice_id) REFERENCES returns_sales_invoices(id) ON DELETE CASCADE,
          FOREIGN KEY (original_item_id) REFERENCES sales_invoice_details(id) ON DELETE CASCADE
        ))sql",
        // 20
        R"sql(CREATE TABLE returns_purchases_invoices (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          original_invoice_id INTEGER NOT NULL,
          total_return_amount REAL NOT NULL,
          tax_return_percent REAL NOT NULL,
          final_return_amount REAL NOT NULL,
          return_reason TEXT,
          notes TEXT,
          refund_method TEXT,
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          updated_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          FOREIGN KEY (original_invoice_id) REFERENCES purchases_invoices(id) ON DELETE CASCADE
        ))sql",
        // 21
        R"sql(CREATE TABLE returns_purchases_invoice_details (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          return_invoice_id INTEGER NOT NULL,
          original_item_id INTEGER NOT NULL,
          product_id INTEGER NOT NULL,
          product_name TEXT NOT NULL,
          return_quantity REAL NOT NULL,
          unit_price REAL NOT NULL,
          return_amount REAL NOT NULL,
          unit TEXT,
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          FOREIGN KEY (return_invoice_id) REFERENCES returns_purchases_invoices(id) ON DELETE CASCADE,
          FOREIGN KEY (original_item_id) REFERENCES purchases_invoice_details(id) ON DELETE CASCADE
        ))sql",
        // 22
        R"sql(CREATE TABLE cashier_closures (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          cashier_name TEXT NOT NULL,
          user_id INTEGER NOT NULL,
          shift_start_date TEXT NOT NULL,
          shift_end_date TEXT NOT NULL,
          total_cash_sales REAL DEFAULT 0,
          total_network_sales REAL DEFAULT 0,
          total_deferred_sales REAL DEFAULT 0,
          total_exchange_sales REAL DEFAULT 0,
          total_returns REAL DEFAULT 0,
          total_sales_count INTEGER DEFAULT 0,
          total_returns_count INTEGER DEFAULT 0,
          total_exchange_count INTEGER DEFAULT 0,
          opening_balance REAL DEFAULT 0,
          expected_cash REAL DEFAULT 0,
          expected_network REAL DEFAULT 0,
          expected_cash_and_network REAL DEFAULT 0,
          actual_cash REAL DEFAULT 0,
          cash_difference REAL DEFAULT 0,
          cashier_closing_balance REAL DEFAULT 0,
          total_cash_returns REAL DEFAULT 0,
          total_exchange_returns REAL DEFAULT 0,
          total_cash_returns_count INTEGER DEFAULT 0,
          total_exchange_returns_count INTEGER DEFAULT 0,
          notes TEXT,
          status TEXT DEFAULT 'closed',
          created_at TEXT,
          updated_at TEXT
        ))sql",
        // 23
        R"sql(CREATE TABLE cashier_closure_details (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          closure_id INTEGER NOT NULL,
          invoice_id INTEGER NOT NULL,
          invoice_type TEXT DEFAULT 'sale' CHECK(invoice_type IN ('sale', 'return')),
          amount REAL NOT NULL,
          payment_method TEXT NOT NULL,
          payment_type TEXT NOT NULL,
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          FOREIGN KEY (closure_id) REFERENCES cashier_closures(id) ON DELETE CASCADE
        ))sql",
        // 24
        R"sql(CREATE TABLE IF NOT EXISTS employees (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          employee_code TEXT UNIQUE NOT NULL,
          name_ar TEXT NOT NULL,
          name_en TEXT NOT NULL,
          email TEXT UNIQUE,
          phone TEXT UNIQUE,
          address TEXT,
          national_id TEXT UNIQUE,
          image TEXT,
          department_name TEXT,
          position_name TEXT,
          basic_salary REAL DEFAULT 0,
          hire_date TEXT,
          contract_type TEXT DEFAULT 'permanent',
          employee_status TEXT DEFAULT 'active',
          bank_account TEXT,
          iban TEXT,
          emergency_contact TEXT,
          emergency_phone TEXT,
          birth_date TEXT,
          gender TEXT DEFAULT 'male',
          marital_status TEXT DEFAULT 'single',
          nationality TEXT,
          qualification TEXT,
          experience TEXT,
          notes TEXT,
          created_at TEXT DEFAULT CURRENT_TIMESTAMP,
          updated_at TEXT DEFAULT CURRENT_TIMESTAMP
        ))sql",
        // 25
        R"sql(CREATE TABLE IF NOT EXISTS employee_allowances_data (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          employee_id INTEGER NOT NULL,
          allowance_id TEXT NOT NULL,
          allowance_amount REAL NOT NULL DEFAULT 0,
          allowance_type TEXT DEFAULT 'fixed',
          is_active INTEGER DEFAULT 1,
          created_at TEXT DEFAULT CURRENT_TIMESTAMP,
          updated_at TEXT DEFAULT CURRENT_TIMESTAMP,
          FOREIGN KEY (employee_id) REFERENCES employees(id) ON DELETE CASCADE
        ))sql",
        // 26
        R"sql(CREATE TABLE IF NOT EXISTS employee_salaries (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          employee_id INTEGER NOT NULL,
          basic_salary REAL NOT NULL DEFAULT 0,
          allowances REAL DEFAULT 0,
          bonuses REAL DEFAULT 0,
          deductions REAL DEFAULT 0,
          net_salary REAL NOT NULL DEFAULT 0,
          salary_month INTEGER NOT NULL,
          salary_year INTEGER NOT NULL,
          payment_date TEXT,
          payment_status TEXT DEFAULT 'pending',
          notes TEXT,
          paid_amount REAL DEFAULT 0,
          remaining_balance REAL DEFAULT 0,
          auto_generated INTEGER DEFAULT 0,
          payment_method TEXT DEFAULT 'bank_transfer',
          transaction_reference TEXT,
          deduction_details TEXT,
          created_by INTEGER,
          created_at TEXT DEFAULT CURRENT_TIMESTAMP,
          updated_at TEXT DEFAULT CURRENT_TIMESTAMP,
          FOREIGN KEY (employee_id) REFERENCES employees(id) ON DELETE CASCADE
        ))sql",
        // 27
        R"sql(CREATE TABLE IF NOT EXISTS employee_deduction_types (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          deduction_name_ar TEXT NOT NULL,
          deduction_name_en TEXT NOT NULL,
          deduction_type TEXT DEFAULT 'fixed',
          is_active INTEGER DEFAULT 1,
          created_at TEXT DEFAULT CURRENT_TIMESTAMP,
          updated_at TEXT DEFAULT CURRENT_TIMESTAMP
        ))sql",
        // 28
        R"sql(CREATE TABLE IF NOT EXISTS employee_salary_payment_history (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          salary_id INTEGER NOT NULL,
          payment_amount REAL NOT NULL,
          payment_date TEXT NOT NULL,
          payment_method TEXT DEFAULT 'bank_transfer',
          reference_number TEXT,
          notes TEXT,
          created_at TEXT DEFAULT CURRENT_TIMESTAMP,
          FOREIGN KEY (salary_id) REFERENCES employee_salaries(id) ON DELETE CASCADE
        ))sql",
        // 29
        R"sql(CREATE TABLE IF NOT EXISTS employee_deduction_entries (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          employee_id INTEGER NOT NULL,
          deduction_type_id INTEGER NOT NULL,
          deduction_amount REAL NOT NULL,
          salary_month INTEGER NOT NULL,
          salary_year INTEGER NOT NULL,
          deduction_reason TEXT,
          is_active INTEGER DEFAULT 1,
          created_at TEXT DEFAULT CURRENT_TIMESTAMP,
          updated_at TEXT DEFAULT CURRENT_TIMESTAMP,
          FOREIGN KEY (employee_id) REFERENCES employees(id) ON DELETE CASCADE,
          FOREIGN KEY (deduction_type_id) REFERENCES employee_deduction_types(id)
        ))sql",
        // 30
        R"sql(CREATE TABLE expenses (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          expense_title TEXT NOT NULL,
          expense_description TEXT NOT NULL,
          expense_amount TEXT NOT NULL,
          expense_category TEXT NOT NULL,
          expense_date TEXT NOT NULL,
          expense_invoice TEXT,
          expense_created_at TEXT DEFAULT CURRENT_TIMESTAMP,
          expense_updated_at TEXT DEFAULT CURRENT_TIMESTAMP
        ))sql",
        // 31
        R"sql(CREATE TABLE warehouse_categories (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          name_ar TEXT NOT NULL,
          name_en TEXT NOT NULL,
          prefix TEXT NOT NULL UNIQUE,
          color TEXT DEFAULT '#2196F3',
          icon TEXT DEFAULT 'category',
          is_active INTEGER DEFAULT 1,
          sort_order INTEGER DEFAULT 0,
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          updated_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP
        ))sql",
        // 32
        R"sql(CREATE TABLE warehouse_items (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          code TEXT UNIQUE NOT NULL,
          name_ar TEXT NOT NULL,
          name_en TEXT NOT NULL,
          category_id INTEGER NOT NULL,
          current_stock REAL DEFAULT 0,
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          updated_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
          FOREIGN KEY (category_id) REFERENCES warehouse_categories(id) ON DELETE CASCADE
        ))sql",
        // 33
        R"sql(CREATE TABLE warehouse_transactions (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          type TEXT NOT NULL CHECK(type IN ('in', 'out')),
          invoice_number TEXT UNIQUE NOT NULL,
          date TEXT NOT NULL,
          items TEXT NOT NULL,
          notes TEXT,
          created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP
        ))sql",
        // 34
        R"sql(CREATE TABLE zatca_settings (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          companyNameAr TEXT,
          companyNameEn TEXT,
          vatNumber TEXT,
          buildingNumber TEXT,
          streetName TEXT,
          district TEXT,
          city TEXT,
          country TEXT,
          postalCode TEXT,
          additionalNumber TEXT,
          otp TEXT,
          csid TEXT,
          secret TEXT,
          csr TEXT,
          isProduction INTEGER,
          isActive INTEGER,
          lastSync TEXT,
          certificateExpiry TEXT
        ))sql",
        // 35
        R"sql(CREATE TABLE zatca_logs (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          invoiceId TEXT,
          action TEXT,
          status TEXT,
          request TEXT,
          response TEXT,
          errorMessage TEXT,
          createdAt TEXT
        ))sql",
        // 36
        R"sql(CREATE TABLE zatca_queue (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          invoiceId TEXT,
          sellerName TEXT,
          totalAmount REAL,
          taxAmount REAL,
          items TEXT,
          invoiceType TEXT,
          customerName TEXT,
          customerVatNumber TEXT,
          customerAddress TEXT,
          status TEXT,
          retryCount INTEGER,
          createdAt TEXT,
          lastRetry TEXT
        ))sql",
    };
    // The ON DELETE CASCADE clauses above act only on a connection that has foreign keys switched
    // on. Deleting a category then removes its items and, through them, their units and addons,
    // while stock rows stay, as stock declares no foreign key. A deduction type still used by an
    // entry cannot be deleted, because that reference has no cascade. UNIQUE lets many rows hold
    // NULL but only one hold an empty text: two employees may both have a NULL email, yet two with
    // "" collide, so an absent email, phone or national_id must be bound as NULL.
    return statements;
}

// IF NOT EXISTS lets this list run again on a file that has some or all of these indexes. SQLite
// compares just the name, not the columns: if idx_sales_user were given a third column here, a
// file that already has an index of that name would keep the two-column one without any error. A
// changed index therefore needs a new name, or a DROP INDEX before it. A missing table or column
// is still an error, which IF NOT EXISTS does not hide.
const std::vector<const char *> &indexStatements()
{
    // Column order matters, as SQLite searches an index from its leftmost column.
    // idx_sales_closure finds the rows of one closure_id and, within them, a range of created_at;
    // a search by created_at alone has idx_sales_invoices_created_at instead. NULLs are indexed
    // too, so rows where closure_id IS NULL can be found the same way. idx_salaries_date puts the
    // year first: March 2024 is looked up as (2024, 3), and all of 2024 is one unbroken stretch,
    // whereas a search for month 3 of every year could not seek on the month directly.
    static const std::vector<const char *> statements = {
        "CREATE INDEX IF NOT EXISTS idx_sales_invoices_created_at ON sales_invoices(created_at)",
        "CREATE INDEX IF NOT EXISTS idx_sales_invoices_payment ON sales_invoices(selected_payment_method, selected_network_or_cash_payment)",
        "CREATE INDEX IF NOT EXISTS idx_sales_closure ON sales_invoices(closure_id, created_at)",
        "CREATE INDEX IF NOT EXISTS idx_sales_user ON sales_invoices(user_id, created_at)",
        "CREATE INDEX IF NOT EXISTS idx_returns_sales_invoices_created_at ON returns_sales_invoices(created_at)",
        "CREATE INDEX IF NOT EXISTS idx_returns_closure ON returns_sales_invoices(closure_id, created_at)",
        "CREATE INDEX IF NOT EXISTS idx_returns_user ON returns_sales_invoices(user_id, created_at)",
        "CREATE INDEX IF NOT EXISTS idx_cashier_closures_range ON cashier_closures(shift_start_date, shift_end_date)",
        "CREATE INDEX IF NOT EXISTS idx_cashier_closures_created_at ON cashier_closures(created_at)",
        "CREATE INDEX IF NOT EXISTS idx_closures_user ON cashier_closures(user_id)",
        "CREATE INDEX IF NOT EXISTS idx_cashier_closure_details_closure ON cashier_closure_details(closure_id)",
        "CREATE INDEX IF NOT EXISTS idx_cashier_closure_details_invoice ON cashier_closure_details(invoice_id)",
        "CREATE INDEX IF NOT EXISTS idx_employees_code ON employees(employee_code)",
        "CREATE INDEX IF NOT EXISTS idx_employees_email ON employees(email)",
        "CREATE INDEX IF NOT EXISTS idx_employees_phone ON employees(phone)",
        "CREATE INDEX IF NOT EXISTS idx_employees_national_id ON employees(national_id)",
        "CREATE INDEX IF NOT EXISTS idx_employees_department ON employees(department_name)",
        "CREATE INDEX IF NOT EXISTS idx_employees_status ON employees(employee_status)",
        "CREATE INDEX IF NOT EXISTS idx_allowances_employee ON employee_allowances_data(employee_id)",
        "CREATE INDEX IF NOT EXISTS idx_salaries_employee ON employee_salaries(employee_id)",
        "CREATE INDEX IF NOT EXISTS idx_salaries_date ON employee_salaries(salary_year, salary_month)",
    };
    // The vector is built on the first call and lives until the program ends, and its pointers
    // lead to string literals, so a caller may keep them. Later calls hand out the same vector,
    // const, so no caller can change the list for another.
    return statements;
}

// SQLite makes no index by itself for the referring side of a foreign key.
// idx_sales_details_invoice, for one, serves both reading the lines of an invoice and the cascade
// when that invoice is deleted; without it each would scan the whole lines table. The list can be
// run repeatedly, under the same rule as the first: an index is recognised by its name alone. None
// of these is UNIQUE, so they speed up searches and refuse no row: two items may share a barcode,
// and stock may hold two rows for one item and unit.
const std::vector<const char *> &version2IndexStatements()
{
    // Every lookup by key of a sale, a screen or a report, so none scans a year of rows.
    static const std::vector<const char *> statements = {
        "CREATE INDEX IF NOT EXISTS idx_items_barcode ON items(barcode)",
        "CREATE INDEX IF NOT EXISTS idx_items_category ON items(categories_id)",
        "CREATE INDEX IF NOT EXISTS idx_items_units_item ON items_units(items_id)",
        "CREATE INDEX IF NOT EXISTS idx_items_addons_item ON items_addons(items_id, addons_name_ar)",
        "CREATE INDEX IF NOT EXISTS idx_stock_item_unit ON stock(items_id, unit_name)",
        "CREATE INDEX IF NOT EXISTS idx_stock_adjustments_stock ON stock_adjustments(stock_id, created_at)",
        "CREATE INDEX IF NOT EXISTS idx_sales_invoices_customer ON sales_invoices(customer_id, created_at, selected_payment_method, final_amount)",
        "CREATE INDEX IF NOT EXISTS idx_sales_details_invoice ON sales_invoice_details(invoice_id)",
        "CREATE INDEX IF NOT EXISTS idx_sales_addons_detail ON sales_invoice_addons(invoice_detail_id)",
        "CREATE INDEX IF NOT EXISTS idx_customers_payments_invoice ON customers_payments(invoice_id)",
        "CREATE INDEX IF NOT EXISTS idx_customers_payments_customer ON customers_payments(customer_id)",
        "CREATE INDEX IF NOT EXISTS idx_customers_payments_date ON customers_payments(payment_date)",
        "CREATE INDEX IF NOT EXISTS idx_purchases_invoices_created_at ON purchases_invoices(created_at)",
        "CREATE INDEX IF NOT EXISTS idx_purchases_invoices_supplier ON purchases_invoices(supplier_id, created_at, selected_payment_method, final_amount)",
        "CREATE INDEX IF NOT EXISTS idx_purchases_details_invoice ON purchases_invoice_details(invoice_id)",
        "CREATE INDEX IF NOT EXISTS idx_supplier_payments_invoice ON supplier_payments(invoice_id)",
        "CREATE INDEX IF NOT EXISTS idx_supplier_payments_supplier ON supplier_payments(supplier_id)",
        "CREATE INDEX IF NOT EXISTS idx_supplier_payments_date ON supplier_payments(payment_date)",
        "CREATE INDEX IF NOT EXISTS idx_returns_sales_original ON returns_sales_invoices(original_invoice_id)",
        "CREATE INDEX IF NOT EXISTS idx_returns_sales_details_return ON returns_sales_invoice_details(return_invoice_id)",
        "CREATE INDEX IF NOT EXISTS idx_returns_sales_details_line ON returns_sales_invoice_details(original_item_id)",
        "CREATE INDEX IF NOT EXISTS idx_returns_purchases_created_at ON returns_purchases_invoices(created_at)",
        "CREATE INDEX IF NOT EXISTS idx_returns_purchases_original ON returns_purchases_invoices(original_invoice_id)",
        "CREATE INDEX IF NOT EXISTS idx_returns_purchases_details_return ON returns_purchases_invoice_details(return_invoice_id)",
        "CREATE INDEX IF NOT EXISTS idx_returns_purchases_details_line ON returns_purchases_invoice_details(original_item_id)",
        "CREATE INDEX IF NOT EXISTS idx_expenses_date ON expenses(expense_date)",
        "CREATE INDEX IF NOT EXISTS idx_salary_payments_salary ON employee_salary_payment_history(salary_id)",
        "CREATE INDEX IF NOT EXISTS idx_salary_payments_date ON employee_salary_payment_history(payment_date)",
        "CREATE INDEX IF NOT EXISTS idx_deduction_entries_employee ON employee_deduction_entries(employee_id, salary_year, salary_month)",
    };
    // The four-column indexes on customer_id and supplier_id carry selected_payment_method and
    // final_amount so that a query can be answered from the index alone. Adding up the deferred
    // invoices of customer 42 over a range of dates seeks to the customer, walks the dates, and
    // reads method and amount on the way. Once the query also asks for a column outside the index,
    // such as tax_amount, SQLite must fetch the table row for each match. The key comes first,
    // then the range column, then the columns merely read; another order would lose the seek.
    return statements;
}

} // namespace local_schema
