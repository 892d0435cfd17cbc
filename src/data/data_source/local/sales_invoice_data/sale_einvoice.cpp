#include "data/data_source/local/sales_invoice_data/sale_einvoice.h"

#include "core/services/database.h"

#include <QString>

namespace sale_einvoice {

bool carried(Database &db, qint64 invoiceId)
{
    const QString number = QString::number(invoiceId);
    if (!db.queryFirst("SELECT 1 FROM zatca_documents WHERE kind = 'invoice' AND invoiceId = ? LIMIT 1", {number}).is_null())
        return true;
    // A row not signed yet is signed later from what it holds; a credit note's row is
    // the return's.
    return !db.queryFirst("SELECT 1 FROM zatca_queue WHERE invoiceId = ? AND COALESCE(json_extract(CASE WHEN "
                          "json_valid(facts) THEN facts END, '$.kind'), 388) <> 381 LIMIT 1",
                          {number})
                .is_null();
}

} // namespace sale_einvoice
