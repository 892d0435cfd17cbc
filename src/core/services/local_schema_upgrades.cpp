#include "core/services/local_schema.h"

#include "core/services/database.h"
#include "core/services/database_fault.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/settings_store.h"

#include <QByteArray>
#include <QSet>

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

void addEInvoiceAwaiting(Database &db)
{
    db.execute(R"sql(CREATE TABLE IF NOT EXISTS zatca_awaiting (
          id INTEGER PRIMARY KEY AUTOINCREMENT,
          kind INTEGER NOT NULL,
          total TEXT NOT NULL,
          createdAt TEXT NOT NULL
        ))sql");
}

namespace {

// A chain that ran before this file kept its documents (the station's counter moved on,
// the file holds none): the sales of that time were reported then.
bool chainRanBeforeTheDocuments(Database &db)
{
    const MyServices *services = MyServices::find();
    return services && services->store().integer(QStringLiteral("zatca_icv"), 0) > 0
        && db.queryValue("SELECT MAX(id) FROM zatca_documents").is_null();
}

// The first row of `table` that may lack its e-invoice by the records alone: the lowest
// number a document of `kind` or a queue row of that kind names, else the next row.
std::string firstNamedOrNext(const char *table, const char *kind, const char *queuedKind)
{
    const std::string digits = " AND length(invoiceId) BETWEEN 1 AND 15 AND invoiceId NOT GLOB '*[^0-9]*'";
    return std::string("MIN((SELECT COALESCE(MAX(id), 0) + 1 FROM ") + table + "), "
           "COALESCE((SELECT MIN(CAST(invoiceId AS INTEGER)) FROM zatca_documents WHERE kind = '" + kind + "'" + digits
           + "), 1e18), COALESCE((SELECT MIN(CAST(invoiceId AS INTEGER)) FROM zatca_queue WHERE COALESCE(json_extract("
             "CASE WHEN json_valid(facts) THEN facts END, '$.kind'), 388) " + queuedKind + digits + "), 1e18))";
}

} // namespace

void markEInvoicingStart(Database &db, const QString &activated)
{
    // Looked at by every step of the walk: once there, nothing is read.
    if (!db.queryFirst("SELECT 1 FROM zatca_unreported WHERE id = 1").is_null() || chainRanBeforeTheDocuments(db))
        return;
    const bool documents = !db.queryValue("SELECT MAX(id) FROM zatca_documents").is_null();
    if (activated.isEmpty() && !documents)
        return;
    // Every sale and return made from now on, and those the record names already.
    db.execute("INSERT OR IGNORE INTO zatca_unreported (id, since, salesFrom, returnsFrom) SELECT 1, ?, "
                   + firstNamedOrNext("sales_invoices", "invoice", "<> 381") + ", "
                   + firstNamedOrNext("returns_sales_invoices", "credit_note", "= 381"),
               {activated});
}

void markUnreportedByRecords(Database &db)
{
    if (chainRanBeforeTheDocuments(db))
        return;
    // The first switching on, in the order the file recorded it: its first production
    // certificate in the log, else the first document kept, else the switching on the
    // settings row keeps. A chain that ran before the file kept documents starts at the
    // first one kept.
    const bool fromTheStart = sqlvalue::integer(db.queryValue("SELECT MIN(icv) FROM zatca_documents"), 1) <= 1;
    const SqlRow settings = db.queryFirst("SELECT isActive, lastSync FROM zatca_settings LIMIT 1");
    const QString activated = !settings.is_null() && sqlvalue::integer(settings["isActive"]) == 1
                                  ? sqlvalue::text(settings["lastSync"])
                                  : QString();
    const SqlRow certificate =
        fromTheStart ? db.queryFirst("SELECT id, createdAt FROM zatca_logs WHERE action = 'GET_PRODUCTION_CSID' AND "
                                     "status = 'SUCCESS' AND typeof(createdAt) = 'text' ORDER BY id LIMIT 1")
                     : SqlRow();
    const SqlRow document = db.queryFirst("SELECT id, createdAt FROM zatca_documents WHERE typeof(createdAt) = 'text' "
                                          "ORDER BY id LIMIT 1");
    QString start;
    qint64 logsAfter = -1;       // the log rows past this one were written after it (none: -1)
    qint64 documentsAfter = 0;   // so were the documents past this one
    if (!certificate.is_null()) {
        start = sqlvalue::text(certificate["createdAt"]);
        logsAfter = sqlvalue::integer(certificate["id"]);
    } else if (!document.is_null()) {
        start = sqlvalue::text(document["createdAt"]);
        documentsAfter = sqlvalue::integer(document["id"]);
    } else if (fromTheStart) {
        start = activated;
    }
    if (start.isEmpty())
        return;
    // Anything written after it and stamped earlier, a sale or return stamped earlier than
    // one before it that came after that time, or a time still to come, says the clock was
    // ahead then: where it fell among the sales the file cannot tell, so they are all
    // looked at.
    const auto wentBack = [](const char *table) {
        return std::string(" OR EXISTS (SELECT 1 FROM ") + table + " WHERE typeof(created_at) = 'text' AND created_at < "
               "?1 AND id > (SELECT MIN(id) FROM " + table + " WHERE typeof(created_at) = 'text' AND created_at >= ?1))";
    };
    const bool clockAhead = sqlvalue::integer(db.queryValue(
        "SELECT EXISTS (SELECT 1 FROM zatca_logs WHERE ?2 >= 0 AND id > ?2 AND typeof(createdAt) = 'text' AND "
        "createdAt < ?1) OR EXISTS (SELECT 1 FROM zatca_documents WHERE id > ?3 AND typeof(createdAt) = 'text' AND "
        "createdAt < ?1) OR (?4 <> '' AND ?4 < ?1) OR ?5 < ?1" + wentBack("sales_invoices")
            + wentBack("returns_sales_invoices"),
        {start, logsAfter, documentsAfter, fromTheStart ? activated : QString(), nowLocalIso()})) != 0;
    // From that time on by the stamps, yet never past a sale or return the record names.
    const auto firstFrom = [](const char *table, const char *kind, const char *queuedKind) {
        return std::string("MIN(") + firstNamedOrNext(table, kind, queuedKind) + ", CASE WHEN ?2 THEN (SELECT "
               "COALESCE(MIN(id), 1) FROM " + table + ") ELSE COALESCE((SELECT id FROM " + table
               + " WHERE typeof(created_at) = 'text' AND created_at >= ?1 ORDER BY created_at, id LIMIT 1), 1e18) END)";
    };
    const std::string sales = firstFrom("sales_invoices", "invoice", "<> 381");
    const std::string returns = firstFrom("returns_sales_invoices", "credit_note", "= 381");
    db.execute("INSERT INTO zatca_unreported (id, since, salesFrom, returnsFrom) SELECT 1, ?1, " + sales + ", " + returns
                   + " WHERE true ON CONFLICT (id) DO UPDATE SET since = excluded.since, "
                     "salesFrom = MIN(salesFrom, excluded.salesFrom), returnsFrom = MIN(returnsFrom, excluded.returnsFrom)",
               {start, clockAhead ? 1 : 0});
}

void addEInvoiceLookups(Database &db)
{
    for (const char *statement : {
             "CREATE INDEX IF NOT EXISTS idx_zatca_documents_chain ON zatca_documents(icv)",
             "CREATE INDEX IF NOT EXISTS idx_zatca_documents_created ON zatca_documents(createdAt)",
             "CREATE INDEX IF NOT EXISTS idx_zatca_documents_uuid ON zatca_documents(uuid)",
             "CREATE INDEX IF NOT EXISTS idx_zatca_queue_invoice ON zatca_queue(invoiceId)",
             "CREATE INDEX IF NOT EXISTS idx_zatca_queue_status ON zatca_queue(status)",
             "CREATE INDEX IF NOT EXISTS idx_zatca_logs_action ON zatca_logs(action)",
             "CREATE INDEX IF NOT EXISTS idx_zatca_logs_created ON zatca_logs(createdAt)",
         })
        db.execute(statement);
    db.execute(R"sql(CREATE TABLE IF NOT EXISTS zatca_unreported (
          id INTEGER PRIMARY KEY CHECK (id = 1),
          since TEXT NOT NULL,
          salesFrom INTEGER NOT NULL,
          returnsFrom INTEGER NOT NULL
        ))sql");
    const SqlRow settings = db.queryFirst("SELECT isActive, lastSync FROM zatca_settings LIMIT 1");
    QString activated;
    if (!settings.is_null() && sqlvalue::integer(settings["isActive"]) == 1)
        activated = sqlvalue::text(settings["lastSync"]);
    markEInvoicingStart(db, activated);
}

void returnLinesNameTheirItems(Database &db)
{
    struct Side {
        const char *returnDetails, *invoiceDetails;
        double direction;   // how the return moved the unit quantity: back in (+) or out (−)
    };
    for (const Side &side : {Side{"returns_sales_invoice_details", "sales_invoice_details", 1.0},
                             Side{"returns_purchases_invoice_details", "purchases_invoice_details", -1.0}}) {
        const SqlRows lines = db.query(std::string("SELECT r.id, r.product_id AS named, d.product_id AS item, r.unit, "
                                                   "r.return_quantity FROM ")
                                       + side.returnDetails + " r JOIN " + side.invoiceDetails
                                       + " d ON d.id = r.original_item_id WHERE CAST(r.product_id AS TEXT) IS NOT "
                                         "CAST(d.product_id AS TEXT)");
        const std::string firstUnit = "SELECT id FROM items_units WHERE items_id = ? AND (unit_name_ar = ? OR "
                                      "unit_name_en = ?) ORDER BY id LIMIT 1";
        for (const SqlRow &line : lines) {
            const QString unit = sqlvalue::text(line["unit"]);
            const double moved = side.direction * sqlvalue::number(line["return_quantity"]);
            if (!unit.isEmpty()) {
                // The return moved the unit row of the item it named: that move is undone
                // and made on the item's own row, as the stock row already had it.
                const Json wrong = db.queryValue(firstUnit, {line["named"], unit, unit});
                if (!wrong.is_null())
                    db.update("UPDATE items_units SET quantity = COALESCE(quantity, 0) - ? WHERE id = ?", {moved, wrong});
                const Json right = db.queryValue(firstUnit, {line["item"], unit, unit});
                if (!right.is_null())
                    db.update("UPDATE items_units SET quantity = COALESCE(quantity, 0) + ? WHERE id = ?", {moved, right});
            }
            db.update(std::string("UPDATE ") + side.returnDetails + " SET product_id = ? WHERE id = ?",
                      {line["item"], line["id"]});
        }
    }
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

namespace local_schema {

namespace {

// The month a sale's stamp `s` is summed under: "yyyy-MM" for a stamp that lies within
// that month's days; any other text stamp under "~" and its first ten characters, so that
// a period of days still finds it by its text; nothing for a stamp that is no text (it
// never falls inside a period of days).
std::string monthOf(const std::string &s)
{
    return "(CASE WHEN typeof(" + s + ") != 'text' THEN NULL WHEN " + s
           + " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-*' AND substr(" + s + ", 6, 2) BETWEEN '01' AND '12' AND " + s
           + " >= substr(" + s + ", 1, 7) || '-01' THEN substr(" + s + ", 1, 7) ELSE '~' || substr(" + s + ", 1, 10) END)";
}

// The month of the invoice `invoice` of a line.
std::string monthOfInvoice(const std::string &invoice)
{
    return "(SELECT " + monthOf("i.created_at") + " FROM sales_invoices i WHERE i.id = " + invoice + ")";
}

const char *const kProductUpsert =
    " ON CONFLICT (month, product_id, product_name) DO UPDATE SET lines = lines + excluded.lines, "
    "quantity = quantity + excluded.quantity, revenue = revenue + excluded.revenue, "
    "unit_prices = unit_prices + excluded.unit_prices, invoices = invoices + excluded.invoices;";
const char *const kNameUpsert =
    " ON CONFLICT (month, product_name) DO UPDATE SET invoices = invoices + excluded.invoices;";
const char *const kAddonUpsert =
    " ON CONFLICT (month, product_id, product_name, addon_name) DO UPDATE SET addons = addons + excluded.addons, "
    "quantity = quantity + excluded.quantity, revenue = revenue + excluded.revenue;";

// Rows left with nothing to sum go, so that a month lists only what it sold.
std::string emptiedRows(const std::string &month, const std::string &products)
{
    return "DELETE FROM sales_product_months WHERE month = " + month + " AND (product_id, product_name) IN (" + products
           + ") AND lines <= 0; DELETE FROM sales_name_months WHERE month = " + month + " AND product_name IN (SELECT "
           "product_name FROM (" + products + ")) AND invoices <= 0; DELETE FROM sales_addon_months WHERE month = " + month
           + " AND (product_id, product_name) IN (" + products + ") AND addons <= 0;";
}

// Adds (sign "+") or takes away (sign "-") one line `r` (NEW or OLD), with its add-ons
// when `withAddons`. An invoice counts once per product and per name: a line counts it
// when no other line of its invoice bears the same product.
std::string lineStep(const std::string &r, const char *sign, bool withAddons = true)
{
    const std::string s = sign;
    const std::string month = monthOfInvoice(r + ".invoice_id");
    const std::string other = "SELECT 1 FROM sales_invoice_details o WHERE o.invoice_id = " + r + ".invoice_id AND o.id != "
                              + r + ".id AND o.product_name = " + r + ".product_name";
    std::string sql =
        "INSERT INTO sales_product_months (month, product_id, product_name, lines, quantity, revenue, unit_prices, invoices) "
        "SELECT m, " + r + ".product_id, " + r + ".product_name, " + s + "1, " + s + "CAST(" + r + ".quantity AS REAL), " + s
        + "CAST(" + r + ".total_price AS REAL), " + s + "CAST(" + r + ".unit_price AS REAL), " + s + "(NOT EXISTS (" + other
        + " AND o.product_id = " + r + ".product_id)) FROM (SELECT " + month + " AS m) WHERE m IS NOT NULL" + kProductUpsert
        + "INSERT INTO sales_name_months (month, product_name, invoices) SELECT m, " + r + ".product_name, " + s
        + "(NOT EXISTS (" + other + ")) FROM (SELECT " + month + " AS m) WHERE m IS NOT NULL" + kNameUpsert;
    if (withAddons)
        sql += "INSERT INTO sales_addon_months (month, product_id, product_name, addon_name, addons, quantity, revenue) "
          "SELECT m, " + r + ".product_id, " + r + ".product_name, a.addons_name, " + s + "COUNT(*), " + s
        + "TOTAL(CAST(a.addons_quantity AS REAL)), " + s
        + "TOTAL(CAST(a.addons_quantity AS REAL) * CAST(a.addons_price AS REAL)) FROM (SELECT " + month
        + " AS m) JOIN sales_invoice_addons a ON a.invoice_detail_id = " + r + ".id WHERE m IS NOT NULL AND "
          "typeof(a.addons_name) = 'text' GROUP BY a.addons_name" + kAddonUpsert;
    if (s == "-")
        sql += emptiedRows(month, "SELECT " + r + ".product_id AS product_id, " + r + ".product_name AS product_name");
    return sql;
}

// Adds or takes away every line of the invoice `r` (NEW or OLD), under its stamp's month.
std::string invoiceStep(const std::string &r, const char *sign)
{
    const std::string s = sign;
    const std::string month = monthOf(r + ".created_at");
    const std::string lines = " FROM sales_invoice_details d WHERE d.invoice_id = " + r + ".id AND " + month + " IS NOT NULL ";
    std::string sql =
        "INSERT INTO sales_product_months (month, product_id, product_name, lines, quantity, revenue, unit_prices, invoices) "
        "SELECT " + month + ", d.product_id, d.product_name, " + s + "COUNT(*), " + s + "TOTAL(CAST(d.quantity AS REAL)), " + s
        + "TOTAL(CAST(d.total_price AS REAL)), " + s + "TOTAL(CAST(d.unit_price AS REAL)), " + s + "1" + lines
        + "GROUP BY d.product_id, d.product_name" + kProductUpsert
        + "INSERT INTO sales_name_months (month, product_name, invoices) SELECT " + month + ", d.product_name, " + s + "1"
        + lines + "GROUP BY d.product_name" + kNameUpsert
        + "INSERT INTO sales_addon_months (month, product_id, product_name, addon_name, addons, quantity, revenue) "
          "SELECT " + month + ", d.product_id, d.product_name, a.addons_name, " + s + "COUNT(*), " + s
        + "TOTAL(CAST(a.addons_quantity AS REAL)), " + s
        + "TOTAL(CAST(a.addons_quantity AS REAL) * CAST(a.addons_price AS REAL)) FROM sales_invoice_details d "
          "JOIN sales_invoice_addons a ON a.invoice_detail_id = d.id WHERE d.invoice_id = " + r + ".id AND " + month
        + " IS NOT NULL AND typeof(a.addons_name) = 'text' GROUP BY d.product_id, d.product_name, a.addons_name" + kAddonUpsert;
    if (s == "-")
        sql += emptiedRows(month, "SELECT product_id, product_name FROM sales_invoice_details WHERE invoice_id = " + r + ".id");
    return sql;
}

// Adds or takes away one add-on `r` of a line, under its line's product and its invoice's month.
std::string addonStep(const std::string &r, const char *sign)
{
    const std::string s = sign;
    const std::string sql =
        "INSERT INTO sales_addon_months (month, product_id, product_name, addon_name, addons, quantity, revenue) "
        "SELECT " + monthOf("i.created_at") + " AS m, d.product_id, d.product_name, " + r + ".addons_name, " + s + "1, " + s
        + "CAST(" + r + ".addons_quantity AS REAL), " + s + "(CAST(" + r + ".addons_quantity AS REAL) * CAST(" + r
        + ".addons_price AS REAL)) FROM sales_invoice_details d JOIN sales_invoices i ON i.id = d.invoice_id WHERE d.id = " + r
        + ".invoice_detail_id AND m IS NOT NULL AND typeof(" + r + ".addons_name) = 'text'" + kAddonUpsert;
    if (s != "-")
        return sql;
    return sql + "DELETE FROM sales_addon_months WHERE addons <= 0 AND (month, product_id, product_name, addon_name) IN (SELECT "
           + monthOf("i.created_at") + ", d.product_id, d.product_name, " + r + ".addons_name FROM sales_invoice_details d "
           "JOIN sales_invoices i ON i.id = d.invoice_id WHERE d.id = " + r + ".invoice_detail_id);";
}

// Adds (sign "+") or takes away (sign "-") one invoice `r` (NEW or OLD) on its day, hour
// and way of payment, and on its day and customer. A row belongs to the day its stamp
// starts with; the day, hour and week day the report lists are SQLite's of the stamp
// ('' where it has none).
std::string invoiceDayStep(const std::string &r, const char *sign)
{
    const std::string s = sign;
    const std::string day = "substr(" + r + ".created_at, 1, 10)";
    const std::string date = "COALESCE(DATE(" + r + ".created_at), '')";
    const std::string hour = "COALESCE(strftime('%H', " + r + ".created_at), '')";
    const std::string weekDay = "COALESCE(strftime('%w', " + r + ".created_at), '')";
    const std::string text = "typeof(" + r + ".created_at) = 'text'";
    std::string sql =
        "INSERT INTO sales_day_hours (day, date, hour, week_day, selected_payment_method, selected_network_or_cash_payment, "
        "invoices, final_amount, total_amount, tax_amount, discount_amount) SELECT " + day + ", " + date + ", " + hour + ", "
        + weekDay + ", " + r
        + ".selected_payment_method, " + r + ".selected_network_or_cash_payment, " + s + "1, " + s + "CAST(" + r
        + ".final_amount AS REAL), " + s + "CAST(" + r + ".total_amount AS REAL), " + s + "CAST(" + r
        + ".tax_amount AS REAL), " + s + "CAST(" + r + ".discount_amount AS REAL) WHERE " + text
        + " ON CONFLICT (day, date, hour, week_day, selected_payment_method, selected_network_or_cash_payment) DO UPDATE SET "
          "invoices = invoices + excluded.invoices, final_amount = final_amount + excluded.final_amount, "
          "total_amount = total_amount + excluded.total_amount, tax_amount = tax_amount + excluded.tax_amount, "
          "discount_amount = discount_amount + excluded.discount_amount;"
          "INSERT INTO sales_customer_days (day, customer_id, invoices, final_amount) SELECT " + day + ", " + r
        + ".customer_id, " + s + "1, " + s + "CAST(" + r + ".final_amount AS REAL) WHERE " + text + " AND " + r
        + ".customer_id IS NOT NULL ON CONFLICT (day, customer_id) DO UPDATE SET invoices = invoices + excluded.invoices, "
          "final_amount = final_amount + excluded.final_amount;";
    if (s == "-")
        sql += "DELETE FROM sales_day_hours WHERE day = " + day + " AND date = " + date + " AND hour = " + hour
               + " AND week_day = " + weekDay + " AND selected_payment_method = " + r + ".selected_payment_method AND selected_network_or_cash_payment = " + r
               + ".selected_network_or_cash_payment AND invoices <= 0; DELETE FROM sales_customer_days WHERE day = " + day
               + " AND customer_id = " + r + ".customer_id AND invoices <= 0;";
    return sql;
}

void createTrigger(Database &db, const std::string &name, const std::string &when, const std::string &body)
{
    db.execute("DROP TRIGGER IF EXISTS " + name);
    db.execute("CREATE TRIGGER " + name + " " + when + " BEGIN " + body + " END");
}

} // namespace

void addSalesSummaries(Database &db)
{
    db.execute("CREATE TABLE IF NOT EXISTS sales_day_hours (day TEXT NOT NULL, date TEXT NOT NULL, hour TEXT NOT NULL, "
               "week_day TEXT NOT NULL, "
               "selected_payment_method TEXT NOT NULL, selected_network_or_cash_payment TEXT NOT NULL, "
               "invoices INTEGER NOT NULL DEFAULT 0, final_amount REAL NOT NULL DEFAULT 0, total_amount REAL NOT NULL DEFAULT 0, "
               "tax_amount REAL NOT NULL DEFAULT 0, discount_amount REAL NOT NULL DEFAULT 0, "
               "PRIMARY KEY (day, date, hour, week_day, selected_payment_method, selected_network_or_cash_payment))");
    db.execute("CREATE TABLE IF NOT EXISTS sales_customer_days (day TEXT NOT NULL, customer_id TEXT NOT NULL, "
               "invoices INTEGER NOT NULL DEFAULT 0, final_amount REAL NOT NULL DEFAULT 0, PRIMARY KEY (day, customer_id))");
    db.execute("CREATE TABLE IF NOT EXISTS sales_product_months (month TEXT NOT NULL, product_id TEXT NOT NULL, "
               "product_name TEXT NOT NULL, lines INTEGER NOT NULL DEFAULT 0, quantity REAL NOT NULL DEFAULT 0, "
               "revenue REAL NOT NULL DEFAULT 0, unit_prices REAL NOT NULL DEFAULT 0, invoices INTEGER NOT NULL DEFAULT 0, "
               "PRIMARY KEY (month, product_id, product_name))");
    db.execute("CREATE TABLE IF NOT EXISTS sales_name_months (month TEXT NOT NULL, product_name TEXT NOT NULL, "
               "invoices INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (month, product_name))");
    db.execute("CREATE TABLE IF NOT EXISTS sales_addon_months (month TEXT NOT NULL, product_id TEXT NOT NULL, "
               "product_name TEXT NOT NULL, addon_name TEXT NOT NULL, addons INTEGER NOT NULL DEFAULT 0, "
               "quantity REAL NOT NULL DEFAULT 0, revenue REAL NOT NULL DEFAULT 0, "
               "PRIMARY KEY (month, product_id, product_name, addon_name))");

    // A line is summed when it is written and taken away before it goes, while its
    // invoice and add-ons are still there to tell its month (a deleted invoice takes its
    // lines, and a deleted line its add-ons, before their own triggers run). A new line
    // has no add-ons yet and a new invoice no lines (each needs the row it belongs to):
    // they are summed as they come, which keeps a sale's save light.
    const std::string lineColumns = "invoice_id, product_id, product_name, quantity, unit_price, total_price";
    createTrigger(db, "sales_invoice_details_months_insert", "AFTER INSERT ON sales_invoice_details",
                  lineStep("NEW", "+", false));
    createTrigger(db, "sales_invoice_details_months_delete", "BEFORE DELETE ON sales_invoice_details", lineStep("OLD", "-"));
    createTrigger(db, "sales_invoice_details_months_update", "AFTER UPDATE OF " + lineColumns + " ON sales_invoice_details",
                  lineStep("OLD", "-") + lineStep("NEW", "+"));
    createTrigger(db, "sales_invoices_months_insert", "AFTER INSERT ON sales_invoices", invoiceDayStep("NEW", "+"));
    createTrigger(db, "sales_invoices_months_delete", "BEFORE DELETE ON sales_invoices",
                  invoiceStep("OLD", "-") + invoiceDayStep("OLD", "-"));
    createTrigger(db, "sales_invoices_days_update",
                  "AFTER UPDATE OF created_at, final_amount, total_amount, tax_amount, discount_amount, customer_id, "
                  "selected_payment_method, selected_network_or_cash_payment ON sales_invoices",
                  invoiceDayStep("OLD", "-") + invoiceDayStep("NEW", "+"));
    createTrigger(db, "sales_invoices_months_update",
                  "AFTER UPDATE OF created_at ON sales_invoices WHEN " + monthOf("OLD.created_at") + " IS NOT "
                      + monthOf("NEW.created_at"),
                  invoiceStep("OLD", "-") + invoiceStep("NEW", "+"));
    createTrigger(db, "sales_invoice_addons_months_insert", "AFTER INSERT ON sales_invoice_addons", addonStep("NEW", "+"));
    createTrigger(db, "sales_invoice_addons_months_delete", "AFTER DELETE ON sales_invoice_addons", addonStep("OLD", "-"));
    createTrigger(db, "sales_invoice_addons_months_update",
                  "AFTER UPDATE OF invoice_detail_id, addons_name, addons_price, addons_quantity ON sales_invoice_addons",
                  addonStep("OLD", "-") + addonStep("NEW", "+"));

    // Filled from the invoices and lines already there.
    db.execute("DELETE FROM sales_day_hours");
    db.execute("DELETE FROM sales_customer_days");
    db.execute("INSERT INTO sales_day_hours (day, date, hour, week_day, selected_payment_method, "
               "selected_network_or_cash_payment, invoices, final_amount, total_amount, tax_amount, discount_amount) "
               "SELECT substr(created_at, 1, 10), COALESCE(DATE(created_at), ''), COALESCE(strftime('%H', created_at), ''), "
               "COALESCE(strftime('%w', created_at), ''), selected_payment_method, selected_network_or_cash_payment, COUNT(*), "
               "TOTAL(CAST(final_amount AS REAL)), TOTAL(CAST(total_amount AS REAL)), TOTAL(CAST(tax_amount AS REAL)), "
               "TOTAL(CAST(discount_amount AS REAL)) FROM sales_invoices WHERE typeof(created_at) = 'text' "
               "GROUP BY 1, 2, 3, 4, 5, 6");
    db.execute("INSERT INTO sales_customer_days (day, customer_id, invoices, final_amount) SELECT substr(created_at, 1, 10), "
               "customer_id, COUNT(*), TOTAL(CAST(final_amount AS REAL)) FROM sales_invoices WHERE typeof(created_at) = 'text' "
               "AND customer_id IS NOT NULL GROUP BY 1, 2");
    db.execute("DELETE FROM sales_product_months");
    db.execute("DELETE FROM sales_name_months");
    db.execute("DELETE FROM sales_addon_months");
    // Each invoice's month is worked out once, not for each of its lines.
    db.execute("DROP TABLE IF EXISTS temp.sale_months_fill");
    db.execute("CREATE TEMP TABLE sale_months_fill (id INTEGER PRIMARY KEY, m TEXT NOT NULL)");
    db.execute("INSERT INTO temp.sale_months_fill (id, m) SELECT id, m FROM (SELECT id, " + monthOf("created_at")
               + " AS m FROM sales_invoices) WHERE m IS NOT NULL");
    const std::string lines = "SELECT i.m AS m, d.* FROM sales_invoice_details d JOIN temp.sale_months_fill i "
                              "ON i.id = d.invoice_id";
    db.execute("INSERT INTO sales_product_months (month, product_id, product_name, lines, quantity, revenue, unit_prices, "
               "invoices) SELECT m, product_id, product_name, COUNT(*), TOTAL(CAST(quantity AS REAL)), "
               "TOTAL(CAST(total_price AS REAL)), TOTAL(CAST(unit_price AS REAL)), COUNT(DISTINCT invoice_id) FROM (" + lines
               + ") WHERE m IS NOT NULL GROUP BY m, product_id, product_name");
    db.execute("INSERT INTO sales_name_months (month, product_name, invoices) SELECT m, product_name, "
               "COUNT(DISTINCT invoice_id) FROM (" + lines + ") WHERE m IS NOT NULL GROUP BY m, product_name");
    db.execute("INSERT INTO sales_addon_months (month, product_id, product_name, addon_name, addons, quantity, revenue) "
               "SELECT l.m, l.product_id, l.product_name, a.addons_name, COUNT(*), TOTAL(CAST(a.addons_quantity AS REAL)), "
               "TOTAL(CAST(a.addons_quantity AS REAL) * CAST(a.addons_price AS REAL)) FROM (" + lines + ") l "
               "JOIN sales_invoice_addons a ON a.invoice_detail_id = l.id WHERE l.m IS NOT NULL "
               "AND typeof(a.addons_name) = 'text' GROUP BY l.m, l.product_id, l.product_name, a.addons_name");
    db.execute("DROP TABLE temp.sale_months_fill");
}

namespace {

bool hasColumn(Database &db, const char *table, const char *name)
{
    for (const SqlRow &column : db.query(std::string("PRAGMA table_info(") + table + ")"))
        if (sqlvalue::text(column["name"]) == QLatin1String(name))
            return true;
    return false;
}

Json parsedObject(const QString &text)
{
    if (text.isEmpty())
        return Json();
    try {
        Json j = Json::parse(text.toStdString());
        if (j.is_object())
            return j;
    } catch (const std::exception &) {
    }
    return Json();
}

} // namespace

void queueRowsKeepTheirDocuments(Database &db)
{
    for (const char *column : {"documentId", "facts", "answer"})
        if (!hasColumn(db, "zatca_queue", column))
            db.execute(std::string("ALTER TABLE zatca_queue ADD COLUMN ") + column
                       + (std::string(column) == "documentId" ? " INTEGER" : " TEXT"));

    MyServices *services = MyServices::find();
    SettingsStore *store = services ? &services->store() : nullptr;
    QSet<qint64> linked;
    for (const SqlRow &row : db.query("SELECT documentId FROM zatca_queue WHERE documentId IS NOT NULL"))
        linked.insert(sqlvalue::integer(row["documentId"]));
    for (const SqlRow &row : db.query("SELECT id, invoiceId, totalAmount, facts, answer FROM zatca_queue "
                                      "WHERE documentId IS NULL ORDER BY id")) {
        const qint64 queueId = sqlvalue::integer(row["id"]);
        const QString invoiceId = sqlvalue::text(row["invoiceId"]);
        const Json kept = store ? parsedObject(store->string(QStringLiteral("zatca_queued_document_%1").arg(queueId)))
                                : Json();
        QString facts = sqlvalue::text(row["facts"]);
        QString answer = sqlvalue::text(row["answer"]);
        if (kept.is_object()) {
            if (facts.isEmpty() && kept.contains("facts") && kept["facts"].is_object())
                facts = QString::fromStdString(kept["facts"].dump());
            if (answer.isEmpty() && kept.contains("answer") && kept["answer"].is_object())
                answer = QString::fromStdString(kept["answer"].dump());
        }
        const Json factsJson = parsedObject(facts);
        const int kindNumber = kept.is_object() && kept.contains("kind") && kept["kind"].is_number_integer()
            ? kept["kind"].get<int>()
            : factsJson.is_object() && factsJson.contains("kind") && factsJson["kind"].is_number_integer()
            ? factsJson["kind"].get<int>()
            : 0;
        std::optional<qint64> documentId;
        // The document the settings store kept for the row: its copy in the file, or moved in.
        const QString uuid = kept.is_object() && kept.contains("uuid") && kept["uuid"].is_string()
            ? QString::fromStdString(kept["uuid"].get<std::string>())
            : QString();
        if (!uuid.isEmpty()) {
            const SqlRow same = db.queryFirst("SELECT id FROM zatca_documents WHERE uuid = ? ORDER BY id LIMIT 1", {uuid});
            if (!same.is_null()) {
                documentId = sqlvalue::integer(same["id"]);
            } else if (kept.contains("invoice") && kept["invoice"].is_string() && kept.contains("hash")) {
                const QString xml = QString::fromUtf8(
                    QByteArray::fromBase64(QByteArray::fromStdString(kept["invoice"].get<std::string>())));
                // Only the row's own document: a file restored from a backup may reuse the id.
                if (xml.contains(QStringLiteral("<cbc:ID>%1</cbc:ID>").arg(invoiceId))) {
                    Json document = Json::object();
                    document["invoiceId"] = invoiceId.toStdString();
                    document["kind"] = kindNumber == 381 ? "credit_note" : "invoice";
                    document["uuid"] = uuid.toStdString();
                    document["hash"] = kept["hash"];
                    document["icv"] = kept.value("icv", Json(nullptr));
                    document["qrCode"] = kept.value("qrCode", Json(""));
                    document["xml"] = xml.toStdString();
                    document["status"] = "signed";
                    document["createdAt"] = sqlvalue::text(db.queryValue(
                        "SELECT strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime')")).toStdString();
                    documentId = db.insertRow("zatca_documents", document);
                }
            }
        }
        if (!documentId && uuid.isEmpty() && facts.isEmpty()) {
            // Killed before its copy reached the settings store: its document was kept in the
            // file with it, unsent, under its number (of the same amount where several are).
            const SqlRows candidates = db.query(
                "SELECT id, xml FROM zatca_documents WHERE invoiceId = ? AND status = 'signed' ORDER BY id", {invoiceId});
            const QString amount = QString::number(sqlvalue::number(row["totalAmount"]), 'f', 2);
            std::optional<qint64> any;
            for (const SqlRow &c : candidates) {
                const qint64 id = sqlvalue::integer(c["id"]);
                if (linked.contains(id))
                    continue;
                if (!any)
                    any = id;
                if (sqlvalue::text(c["xml"]).contains(QStringLiteral(">%1</cbc:TaxInclusiveAmount>").arg(amount))) {
                    documentId = id;
                    break;
                }
            }
            if (!documentId)
                documentId = any;
        }
        if (documentId)
            linked.insert(*documentId);
        db.execute("UPDATE zatca_queue SET documentId = ?, facts = ?, answer = ? WHERE id = ?",
                   {documentId ? Json(*documentId) : Json(nullptr), facts.isEmpty() ? Json(nullptr) : Json(facts.toStdString()),
                    answer.isEmpty() ? Json(nullptr) : Json(answer.toStdString()), queueId});
    }
}

namespace {

qint64 fileVersion(Database &db)
{
    const qint64 version = sqlvalue::integer(db.queryValue("PRAGMA user_version"));
    // A newer program's file is refused untouched rather than marked as ours.
    if (version > kVersion)
        throw DatabaseOpenError(DatabaseFault::Newer, "the database file has version " + std::to_string(version)
                                 + ", newer than this program supports ("
                                 + std::to_string(kVersion) + "); it was left unchanged");
    return version;
}

} // namespace

void bringUpToDate(Database &db)
{
    if (fileVersion(db) == kVersion)
        return;
    db.execute("BEGIN EXCLUSIVE");
    try {
        // Read again inside the transaction: another start may have built or upgraded
        // the file while this one waited for it.
        const qint64 version = fileVersion(db);
        if (version != kVersion)
            SqliteService::upgrade(db, version);
        db.execute("COMMIT");
    } catch (...) {
        if (db.inTransaction())
            db.execute("ROLLBACK");
        throw;
    }
}

} // namespace local_schema
