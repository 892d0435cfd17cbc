#include "core/services/local_schema.h"

#include "core/services/database.h"

#include <string>

namespace local_schema {

// Version 3: a sale paid partly by card and partly in cash keeps its cash part, so the
// shift's expected cash can count it. Older sales read 0 (they never kept it).
void addSaleCashPart(Database &db)
{
    const SqlRows columns = db.query("PRAGMA table_info(sales_invoices)");
    for (const SqlRow &column : columns)
        if (sqlvalue::text(column["name"]) == QLatin1String("cash_amount"))
            return;
    db.execute("ALTER TABLE sales_invoices ADD COLUMN cash_amount REAL DEFAULT 0");
}

void paymentTimesToLocal(Database &db)
{
    for (const char *table : {"customers_payments", "supplier_payments"})
        db.execute(std::string("UPDATE ") + table
                   + " SET payment_date = strftime('%Y-%m-%dT%H:%M:%f', payment_date, 'localtime') "
                     "WHERE payment_date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]*'");
}

void addEInvoiceDocuments(Database &db)
{
    db.execute(R"sql(CREATE TABLE IF NOT EXISTS zatca_documents (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          invoiceId TEXT NOT NULL,
          kind TEXT NOT NULL,
          uuid TEXT,
          hash TEXT,
          icv INTEGER,
          qrCode TEXT,
          xml TEXT,
          status TEXT,
          clearedXml TEXT,
          clearedQrCode TEXT,
          createdAt TEXT
        ))sql");
    db.execute("CREATE INDEX IF NOT EXISTS idx_zatca_documents_invoice ON zatca_documents(kind, invoiceId)");
}

} // namespace local_schema

namespace local_schema {

namespace {

// One flow of the cash-flow report: which rows of which table move cash, on which day
// and by how much. `r.` stands for the row (NEW or OLD in a trigger, the table in the fill).
struct CashFlow {
    const char *table;
    const char *column;   // of cash_flow_days
    const char *amount;
    const char *stamp;
    const char *when;     // extra condition, or ""
    const char *watched;  // the columns an UPDATE must change to move the figure
};

const CashFlow kCashFlows[] = {
    {"sales_invoices", "cash_sales", "r.final_amount", "r.created_at", "r.selected_network_or_cash_payment = 'cash_payment'",
     "final_amount, created_at, selected_network_or_cash_payment"},
    {"customers_payments", "customer_payments", "r.paid_amount", "r.payment_date", "", "paid_amount, payment_date"},
    {"purchases_invoices", "cash_purchases", "r.final_amount", "r.created_at", "r.selected_payment_method = 'cash'",
     "final_amount, created_at, selected_payment_method"},
    {"supplier_payments", "supplier_payments", "r.paid_amount", "r.payment_date", "", "paid_amount, payment_date"},
    {"expenses", "expenses", "CAST(r.expense_amount AS REAL)", "r.expense_date", "", "expense_amount, expense_date"},
    {"employee_salary_payment_history", "salaries", "r.payment_amount", "r.payment_date", "", "payment_amount, payment_date"},
    {"returns_sales_invoices", "cash_returns", "r.final_return_amount", "r.created_at", "r.refund_method = 'نقدي'",
     "final_return_amount, created_at, refund_method"},
};

std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A row counts from the first day on; a missing or non-text stamp never counts, as it
// never falls inside a period of days.
std::string cashFlowCondition(const CashFlow &f)
{
    std::string condition = std::string(f.stamp) + " >= '0000-01-01'";
    if (*f.when)
        condition += std::string(" AND ") + f.when;
    return condition;
}

// Adds (sign "+") or takes away (sign "-") one row's cash on its day.
std::string cashFlowStep(const CashFlow &f, const char *row, const char *sign)
{
    const std::string column = f.column;
    const std::string sql = "INSERT INTO cash_flow_days (day, " + column + ") SELECT substr(" + f.stamp + ", 1, 10), " + sign
                            + "(" + f.amount + ") WHERE " + cashFlowCondition(f) + " ON CONFLICT (day) DO UPDATE SET "
                            + column + " = " + column + " + excluded." + column + ";";
    return replaceAll(sql, "r.", std::string(row) + ".");
}

std::string deferredStep(const char *row, const char *sign)
{
    const std::string sql =
        std::string("INSERT INTO customer_deferred_sales (customer_id, invoices, amount) SELECT r.customer_id, ") + sign + "1, "
        + sign + "(r.final_amount) WHERE r.selected_payment_method = 'deferred' AND r.customer_id IS NOT NULL "
        "ON CONFLICT (customer_id) DO UPDATE SET invoices = invoices + excluded.invoices, amount = amount + excluded.amount;";
    return replaceAll(sql, "r.", std::string(row) + ".");
}

} // namespace

void addReportSummaries(Database &db)
{
    db.execute("CREATE TABLE IF NOT EXISTS cash_flow_days (day TEXT NOT NULL PRIMARY KEY, cash_sales REAL NOT NULL DEFAULT 0, "
               "customer_payments REAL NOT NULL DEFAULT 0, cash_purchases REAL NOT NULL DEFAULT 0, "
               "supplier_payments REAL NOT NULL DEFAULT 0, expenses REAL NOT NULL DEFAULT 0, salaries REAL NOT NULL DEFAULT 0, "
               "cash_returns REAL NOT NULL DEFAULT 0)");
    db.execute("CREATE TABLE IF NOT EXISTS customer_deferred_sales (customer_id TEXT NOT NULL PRIMARY KEY, "
               "invoices INTEGER NOT NULL DEFAULT 0, amount REAL NOT NULL DEFAULT 0)");

    for (const CashFlow &f : kCashFlows) {
        const std::string table = f.table;
        const bool sales = table == "sales_invoices";
        const std::string watched = sales ? std::string(f.watched) + ", selected_payment_method, customer_id" : f.watched;
        db.execute("DROP TRIGGER IF EXISTS " + table + "_summary_insert");
        db.execute("DROP TRIGGER IF EXISTS " + table + "_summary_delete");
        db.execute("DROP TRIGGER IF EXISTS " + table + "_summary_update");
        db.execute("CREATE TRIGGER " + table + "_summary_insert AFTER INSERT ON " + table + " BEGIN " + cashFlowStep(f, "NEW", "+")
                   + (sales ? deferredStep("NEW", "+") : "") + " END");
        db.execute("CREATE TRIGGER " + table + "_summary_delete AFTER DELETE ON " + table + " BEGIN " + cashFlowStep(f, "OLD", "-")
                   + (sales ? deferredStep("OLD", "-") : "") + " END");
        db.execute("CREATE TRIGGER " + table + "_summary_update AFTER UPDATE OF " + watched + " ON " + table + " BEGIN "
                   + cashFlowStep(f, "OLD", "-") + cashFlowStep(f, "NEW", "+")
                   + (sales ? deferredStep("OLD", "-") + deferredStep("NEW", "+") : "") + " END");
    }

    // Filled from the rows already there, in one pass per table.
    db.execute("DELETE FROM cash_flow_days");
    std::string columns, sums, parts;
    for (const CashFlow &f : kCashFlows) {
        columns += std::string(", ") + f.column;
        sums += std::string(", TOTAL(") + f.column + ")";
    }
    for (const CashFlow &f : kCashFlows) {
        std::string select = "SELECT substr(r.stamp_, 1, 10) AS day";
        for (const CashFlow &g : kCashFlows)
            select += std::string(", ") + (&g == &f ? f.amount : "0") + " AS " + g.column;
        select += " FROM " + std::string(f.table) + " r WHERE " + cashFlowCondition(f);
        select = replaceAll(select, "r.stamp_", f.stamp);
        parts += (parts.empty() ? "" : " UNION ALL ") + select;
    }
    db.execute("INSERT INTO cash_flow_days (day" + columns + ") SELECT day" + sums + " FROM (" + parts + ") GROUP BY day");

    db.execute("DELETE FROM customer_deferred_sales");
    db.execute("INSERT INTO customer_deferred_sales (customer_id, invoices, amount) SELECT customer_id, COUNT(*), "
               "TOTAL(final_amount) FROM sales_invoices WHERE selected_payment_method = 'deferred' AND customer_id IS NOT NULL "
               "GROUP BY customer_id");
}

} // namespace local_schema
