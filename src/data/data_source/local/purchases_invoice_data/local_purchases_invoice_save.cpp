/*
 * Writes a new purchase with its lines, stock movements, unit quantities and, on credit, the
 * supplier's debt. The invoice row comes first because its id links the lines and appears in the
 * stock notes. Each line then resolves its unit, is stored, moves stock and raises the unit's
 * quantity. The commit comes last, so a failure on a later line also undoes the earlier ones.
 */
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"

#include "core/class/operation_error.h"
#include "core/functions/local_stock_functions.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"

#include <cmath>

namespace {

// An absent supplier is stored as NULL and not as empty text, so the column holds either an id or
// nothing.
SqlParam textOrNull(const QString &text)
{
    return text.isEmpty() ? SqlParam(nullptr) : SqlParam(text);
}

} // namespace

qint64 LocalPurchasesInvoiceData::createPurchaseInvoice(const NewPurchaseInvoice &invoice)
{
    const bool deferred = invoice.paymentMethod == QLatin1String("deferred");
    // A purchase on credit is owed to someone: without a supplier the debt is nowhere.
    if (deferred && invoice.supplierId.isEmpty())
        throw OperationError(QStringLiteral("الشراء الآجل يحتاج إلى مورد"));

    Transaction txn(SqliteService::db());
    // The amounts are stored as the cart worked them out; nothing here recomputes them from the
    // lines.
    const qint64 invoiceId = txn.insert(
        "INSERT INTO purchases_invoices (supplier_id, total_amount, tax_percent, discount_percent, tax_amount, "
        "discount_amount, final_amount, selected_payment_method, notes, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?)",
        {textOrNull(invoice.supplierId), invoice.totalAmount, invoice.taxPercent, invoice.discountPercent,
         invoice.taxAmount, invoice.discountAmount, invoice.finalAmount, invoice.paymentMethod, nowLocalIso()});

    for (const NewPurchaseLine &line : invoice.lines) {
        QString unit = line.unit.trimmed();
        if (unit.isNull())
            unit = QStringLiteral("");   // the column takes no NULL: a line without a unit stores ""
        // Stays null when the line has no unit or the item has no such unit; the quantity update
        // at the end of the loop is then skipped.
        SqlRow unitRow;
        if (!unit.isEmpty()) {
            unitRow = txn.queryFirst("SELECT id, unit_name_ar FROM items_units WHERE items_id = ? "
                                     "AND (unit_name_ar = ? OR unit_name_en = ?) ORDER BY id LIMIT 1",
                                     {line.itemId, unit, unit});
            // From here on the Arabic name stands for the unit, so a line entered under the
            // English name is stored and stocked under the same name as one entered in Arabic.
            if (!unitRow.is_null())
                unit = sqlvalue::text(unitRow["unit_name_ar"]);
        }
        txn.insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                   "total_price, unit) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {invoiceId, line.itemId, line.name, line.quantity, line.unitPrice, line.totalPrice, unit});

        // The stock routine finds the unit's row under either of its names and makes one
        // only when the unit has none: one row per unit, whatever language it was sold in.
        const QString stockUnit = unit.isEmpty() ? QStringLiteral("default") : unit;
        const QString notes = QStringLiteral("فاتورة مشتريات رقم: ") + QString::number(invoiceId) + QStringLiteral(" - ")
                              + line.name;
        if (!LocalStockFunctions::updateStock(txn, line.itemId, stockUnit, QStringLiteral("purchase"), invoice.userId,
                                              notes, line.quantity, line.unitPrice))
            throw OperationError(QStringLiteral("فشل في تحديث المخزون للمنتج: ") + line.name);

        // The row is addressed by the id found above, so just that one row changes. COALESCE lets
        // a quantity that was never set start from 0; NULL plus a number would stay NULL.
        if (!unitRow.is_null())
            txn.update("UPDATE items_units SET quantity = COALESCE(quantity, 0) + ? WHERE items_id = ? AND id = ?",
                       {std::llround(line.quantity), line.itemId, unitRow["id"]});
    }

    // The full final amount is added to what is owed. An unknown supplier throws here, which
    // discards the invoice and its lines too.
    if (deferred)
        updateSupplierBalance(txn, invoice.supplierId, invoice.finalAmount);
    txn.commit();
    return invoiceId;
}
