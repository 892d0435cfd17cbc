#include "core/services/local_schema.h"

#include "core/services/database.h"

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
