/*
 * Corrects the lines of a saved purchase and carries each change through to stock, unit
 * quantities, invoice amounts and the supplier's debt. Adding, updating and deleting follow one
 * path inside a single transaction: check that the invoice is open, remember its old final amount,
 * change the line and stock, restate the totals, then settle the supplier by the difference. That
 * order matters, since the settlement compares the remembered amount with the newly stored one. A
 * throw at any step skips the commit, so no partial correction remains.
 */
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"

#include "core/class/operation_error.h"
#include "core/functions/invoice_totals.h"
#include "core/functions/local_stock_functions.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_fields.h"
#include "data/data_source/local/local_item_rows.h"
#include "platform/translator.h"

#include <cmath>

using local_fields::signedInUserId;
using local_fields::valueOr;

namespace {

// Stock movements need a unit name, so a line without one is booked under "default". The
// items_units update is skipped for such lines, which is why callers test the original name and
// not this one.
QString stockUnit(const QString &unitName)
{
    return unitName.isEmpty() ? QStringLiteral("default") : unitName;
}

// What a credit invoice's supplier balance follows: the final amount before the change.
struct InvoiceState {
    double finalAmount = 0;
    QString supplierId;
    // Stays false when the invoice is not found, so settleSupplier then does nothing.
    bool deferred = false;
};

// Call this before _updateInvoiceTotals: afterwards the stored final amount is already the new one
// and the difference would come out as 0.
InvoiceState readInvoice(Transaction &txn, qint64 invoiceId)
{
    const SqlRow row = txn.queryFirst(
        "SELECT final_amount, supplier_id, selected_payment_method FROM purchases_invoices WHERE id = ?", {invoiceId});
    InvoiceState state;
    if (row.is_null())
        return state;
    state.finalAmount = sqlvalue::number(row["final_amount"]);
    state.supplierId = sqlvalue::text(row["supplier_id"]);
    state.deferred = sqlvalue::text(row["selected_payment_method"]) == QLatin1String("deferred");
    return state;
}

// Call this after _updateInvoiceTotals. If the final amount went from 1000 to 850, the supplier's
// balance moves by -150. Invoices that are not deferred leave the balance alone.
void settleSupplier(Transaction &txn, qint64 invoiceId, const InvoiceState &before)
{
    if (!before.deferred)
        return;
    const double after =
        sqlvalue::number(txn.queryValue("SELECT final_amount FROM purchases_invoices WHERE id = ?", {invoiceId}));
    const double change = after - before.finalAmount;
    if (change != 0)
        LocalPurchasesInvoiceData::updateSupplierBalance(txn, before.supplierId, change);
}

// Returns the line as stored before the change; callers need its old quantity, item and unit to
// work out the stock movement.
SqlRow requireLine(Transaction &txn, qint64 detailId)
{
    SqlRow line = txn.queryFirst("SELECT invoice_id, product_id, product_name, quantity, unit "
                                 "FROM purchases_invoice_details WHERE id = ?",
                                 {detailId});
    if (line.is_null())
        throw OperationError(trKey("324"));
    return line;
}

// The check runs on the transaction's own connection, so it judges the same state that the
// following writes change. A missing invoice counts as expired and is refused with text 244.
void requireOpen(Transaction &txn, qint64 invoiceId)
{
    if (LocalPurchasesInvoiceData::_isInvoiceExpired(txn.db(), invoiceId))
        throw OperationError(trKey("244"));
    // Once goods went back to the supplier, a changed or removed line would move the
    // returned quantity a second time.
    if (sqlvalue::integer(txn.queryValue("SELECT has_returns FROM purchases_invoices WHERE id = ?", {invoiceId})) != 0)
        throw OperationError(trKey("purchase_lines_returned"));
}

// A purchase line is a whole number of at least one piece at a cost above nothing.
void requireValidLine(double quantity, double unitPrice)
{
    if (!LocalPurchasesInvoiceData::isValidLine(quantity, unitPrice))
        throw OperationError(trKey("106"));
}

// Takes three parameters in this order: the item id, then the unit name twice, once for each
// language.
const char *kUnitMatch = "items_id = ? AND (unit_name_ar = ? OR unit_name_en = ?)";

} // namespace

// Recomputes from the stored lines, so the line change must already be written. The stored
// percentages are kept; only the amounts are restated.
void LocalPurchasesInvoiceData::_updateInvoiceTotals(Transaction &txn, qint64 invoiceId)
{
    const double total = sqlvalue::number(
        txn.queryValue("SELECT SUM(total_price) as total FROM purchases_invoice_details WHERE invoice_id = ?", {invoiceId}));
    // The old amounts are read before the update because they show whether the net had been
    // rounded down. Once overwritten, that can no longer be told.
    const SqlRow invoice = txn.queryFirst(
        "SELECT total_amount, final_amount, discount_percent, tax_percent FROM purchases_invoices WHERE id = ?", {invoiceId});
    if (invoice.is_null())
        return;
    const double taxPercent = sqlvalue::number(invoice["tax_percent"]);
    const double discountPercent = sqlvalue::number(invoice["discount_percent"]);
    // The amounts follow the rule the cart saved them by, its rounding of the net included.
    const bool roundedDown = invoice_totals::isRoundedDown(
        sqlvalue::number(invoice["final_amount"]),
        invoice_totals::compute(sqlvalue::number(invoice["total_amount"]), taxPercent, discountPercent));
    const InvoiceTotals totals = invoice_totals::restate(total, taxPercent, discountPercent, roundedDown);
    txn.update(
        "UPDATE purchases_invoices SET total_amount = ?, discount_amount = ?, tax_amount = ?, final_amount = ? WHERE id = ?",
        {totals.totalAmount, totals.discountAmount, totals.taxAmount, totals.finalAmount, invoiceId});
}

void LocalPurchasesInvoiceData::updateItemUnitQuantity(Transaction &txn, const QString &itemId, const QString &unitName,
                                                       bool increase, double quantity)
{
    // The first matching row gives the starting quantity, and the result goes to each row that
    // matches.
    const SqlRow first =
        txn.queryFirst(std::string("SELECT quantity FROM items_units WHERE ") + kUnitMatch + " LIMIT 1", {itemId, unitName, unitName});
    // An item without a row for this unit has no quantity to keep here, so the change goes on
    // without an error.
    if (first.is_null())
        return;
    const double current = sqlvalue::number(first["quantity"]);
    // The direction comes from the flag, so quantity is passed as a positive number: 10 with a
    // decrease of 4 gives 6, while a decrease of 12 gives -2 and is refused.
    const double updated = increase ? current + quantity : current - quantity;
    if (updated < 0)
        throw OperationError(trKey("326"));
    txn.update(std::string("UPDATE items_units SET quantity = ? WHERE ") + kUnitMatch, {updated, itemId, unitName, unitName});
}

qint64 LocalPurchasesInvoiceData::addInvoiceDetail(const Json &detail)
{
    const qint64 invoiceId = sqlvalue::integer(valueOr(detail, "invoice_id", 0));
    const QString itemId = sqlvalue::text(valueOr(detail, "product_id", ""));
    const QString unitName = sqlvalue::text(valueOr(detail, "unit", ""));
    const double quantity = sqlvalue::number(valueOr(detail, "quantity", 0));
    const double unitPrice = sqlvalue::number(valueOr(detail, "unit_price", 0));
    // Checked before the transaction opens, so a bad line costs no database work. A missing
    // quantity or price defaults to 0 and is refused here.
    requireValidLine(quantity, unitPrice);

    Transaction txn(SqliteService::db());
    requireOpen(txn, invoiceId);
    // Taken before the insert and the new totals, as the baseline for settleSupplier.
    const InvoiceState before = readInvoice(txn, invoiceId);

    const qint64 detailId = txn.insert(
        "INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {invoiceId, itemId, sqlvalue::text(valueOr(detail, "product_name", "")), quantity, unitPrice,
         invoice_totals::chargedLine(unitPrice, quantity), unitName});

    const QString notes = QStringLiteral("إضافة منتج لفاتورة مشتريات رقم: %1").arg(invoiceId);
    // The unit price goes along as the cost of the goods received. A false answer is turned into
    // an exception so that the inserted line is not committed without its stock movement.
    if (!LocalStockFunctions::updateStock(txn, itemId, stockUnit(unitName), QStringLiteral("purchase"), signedInUserId(), notes,
                                          quantity, unitPrice))
        throw OperationError(QStringLiteral("فشل في تحديث المخزون"));
    if (!unitName.isEmpty())
        updateItemUnitQuantity(txn, itemId, unitName, true, quantity);

    // The totals must include the new line before the supplier is settled, and both must precede
    // the commit.
    _updateInvoiceTotals(txn, invoiceId);
    settleSupplier(txn, invoiceId, before);
    txn.commit();
    return detailId;
}

QStringList LocalPurchasesInvoiceData::textKeys()
{
    return {QStringLiteral("purchase_lines_returned")};
}

bool LocalPurchasesInvoiceData::isValidLine(double quantity, double unitPrice)
{
    // The finite test is needed because infinity equals its own floor and would pass as a whole
    // number. A quantity of 1 or 3 passes; 0, 0.5 and 2.5 do not.
    return std::isfinite(quantity) && std::isfinite(unitPrice) && quantity >= 1 && std::floor(quantity) == quantity
           && unitPrice > 0;
}

void LocalPurchasesInvoiceData::updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice)
{
    requireValidLine(quantity, unitPrice);
    Transaction txn(SqliteService::db());
    // Keeps the old quantity, which the update below overwrites in the table.
    const SqlRow line = requireLine(txn, detailId);
    const qint64 invoiceId = sqlvalue::integer(line["invoice_id"]);
    requireOpen(txn, invoiceId);
    const InvoiceState before = readInvoice(txn, invoiceId);

    txn.update("UPDATE purchases_invoice_details SET quantity = ?, unit_price = ?, total_price = ? WHERE id = ?",
               {quantity, unitPrice, invoice_totals::chargedLine(unitPrice, quantity), detailId});

    const QString itemId = sqlvalue::text(line["product_id"]);
    const QString unitName = sqlvalue::text(line["unit"]);
    // Only the change is booked, not the whole quantity: going from 5 to 8 moves +3, going from 5
    // to 2 moves -3, which reaches the unit row as a decrease of 3.
    const double difference = quantity - sqlvalue::number(line["quantity"]);
    // A change of price alone moves no stock, yet the totals and the supplier balance below still
    // follow it.
    if (difference != 0) {
        const QString notes = QStringLiteral("تعديل فاتورة مشتريات رقم: %1").arg(invoiceId);
        if (!LocalStockFunctions::updateStock(txn, itemId, stockUnit(unitName), QStringLiteral("purchase_edit"),
                                              signedInUserId(), notes, difference))
            throw OperationError(QStringLiteral("فشل في تحديث المخزون"));
        if (!unitName.isEmpty())
            updateItemUnitQuantity(txn, itemId, unitName, difference > 0, std::abs(difference));
    }

    _updateInvoiceTotals(txn, invoiceId);
    settleSupplier(txn, invoiceId, before);
    txn.commit();
}

void LocalPurchasesInvoiceData::deleteInvoiceDetail(qint64 detailId)
{
    Transaction txn(SqliteService::db());
    const SqlRow line = requireLine(txn, detailId);
    const qint64 invoiceId = sqlvalue::integer(line["invoice_id"]);
    requireOpen(txn, invoiceId);
    const qint64 lines = sqlvalue::integer(
        txn.queryValue("SELECT COUNT(*) as count FROM purchases_invoice_details WHERE invoice_id = ?", {invoiceId}));
    // An invoice keeps at least one line, so the last one cannot be removed this way.
    if (lines <= 1)
        throw OperationError(trKey("266"));
    const InvoiceState before = readInvoice(txn, invoiceId);

    const QString itemId = sqlvalue::text(line["product_id"]);
    const QString unitName = sqlvalue::text(line["unit"]);
    const double quantity = sqlvalue::number(line["quantity"]);
    // Tested before anything is written, so a shortage is reported as text 325 and not as the
    // general 326 of updateItemUnitQuantity. With 3 left and 5 to remove, the deletion is refused.
    // A unit without a row is not refused here.
    if (!unitName.isEmpty()) {
        const SqlRow unit = txn.queryFirst(std::string("SELECT quantity FROM items_units WHERE ") + kUnitMatch + " LIMIT 1",
                                           {itemId, unitName, unitName});
        if (!unit.is_null() && sqlvalue::number(unit["quantity"]) < quantity)
            throw OperationError(trKey("325"));
    }

    const QString notes = QStringLiteral("حذف من فاتورة مشتريات رقم: %1").arg(invoiceId);
    // The negative quantity takes the purchased goods back out of stock.
    if (!LocalStockFunctions::updateStock(txn, itemId, stockUnit(unitName), QStringLiteral("purchase_delete"), signedInUserId(),
                                          notes, -quantity))
        throw OperationError(QStringLiteral("فشل في تحديث المخزون"));
    // The line must be gone before the totals are summed, or its amount would stay in the invoice.
    txn.remove("DELETE FROM purchases_invoice_details WHERE id = ?", {detailId});
    if (!unitName.isEmpty())
        updateItemUnitQuantity(txn, itemId, unitName, false, quantity);

    _updateInvoiceTotals(txn, invoiceId);
    settleSupplier(txn, invoiceId, before);
    txn.commit();
}

SqlRows LocalPurchasesInvoiceData::getItemsByCategory(const SqlParam &categoryId)
{
    // No order is requested, so callers must not rely on the sequence of the rows.
    return SqliteService::db().query(std::string(kLocalItemRowsSelect) + " WHERE items.categories_id = ?", {categoryId});
}
