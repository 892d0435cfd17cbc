/*
 * Changes the lines of a saved sale and carries each change through to the stock, the unit
 * quantities, the invoice amounts and a credit customer's balance. Add, change and delete take one
 * path: open a transaction, check expiry, then returns, then the e-invoice, write the line and the
 * stock movement, recompute the totals from the stored lines, commit. Refusals found by these
 * checks return before the first write; a failure found later throws, which skips the commit and
 * reaches the catch block that words the answer. A read of the items of one category stands beside
 * them.
 */
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"

#include "core/class/operation_error.h"
#include "core/functions/invoice_totals.h"
#include "core/functions/local_stock_functions.h"
#include "core/services/database_fault.h"
#include "data/data_source/local/local_edit_window.h"
#include "core/functions/local_time.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_fields.h"
#include "data/data_source/local/local_item_rows.h"
#include "data/data_source/local/sales_invoice_data/sale_einvoice.h"
#include "platform/translator.h"

#include <algorithm>
#include <cmath>
#include <exception>

using local_fields::signedInUserId;
using local_fields::valueOr;

namespace {


Json answer(const char *status, const QString &message)
{
    return Json{{"status", status}, {"message", message.toStdString()}};
}

// Called from the catch blocks. The prefix is the translated text of the operation that failed and
// goes in front of the error's own text; without one the error text stands alone.
Json errorOf(const std::exception &e, const QString &prefix = {})
{
    return answer("error", prefix + database_fault::userText(e));
}

const char *kLineSelect = "SELECT * FROM sales_invoice_details WHERE id = ?";

// Once goods of the invoice came back, a changed, removed or added line would change what
// the return refunded and move the returned quantity a second time.
bool hasReturns(Transaction &txn, qint64 invoiceId)
{
    // Either sign is enough: the flag on the invoice or a return that names it as its original.
    // The second query runs only when the flag is 0.
    return sqlvalue::integer(txn.queryValue("SELECT has_returns FROM sales_invoices WHERE id = ?", {invoiceId})) != 0
           || !txn.queryFirst("SELECT id FROM returns_sales_invoices WHERE original_invoice_id = ? LIMIT 1", {invoiceId})
                   .is_null();
}

} // namespace

bool LocalSalesInvoiceData::isInvoiceExpired(qint64 invoiceId)
{
    return _isInvoiceExpired(SqliteService::db(), invoiceId);
}

// Takes the database as a parameter so that the corrections can pass txn.db() and judge the
// invoice within their own transaction. A missing invoice counts as locked, so a correction never
// gets past this check with an unknown invoice id.
bool LocalSalesInvoiceData::_isInvoiceExpired(Database &executor, qint64 invoiceId)
{
    return edit_window::isLocked(editVerdict(executor, "sales_invoices", invoiceId));
}

void LocalSalesInvoiceData::_updateInvoiceTotals(Transaction &txn, qint64 invoiceId)
{
    // The sum comes from the stored lines, so callers write or delete their line first; otherwise
    // the totals would describe the invoice before the change.
    const double total = sqlvalue::number(
        txn.queryValue("SELECT SUM(total_price) as total FROM sales_invoice_details WHERE invoice_id = ?", {invoiceId}));
    // The old total_amount and final_amount are needed before the update overwrites them: together
    // they tell whether the net had been rounded down, and the old final amount is the base for
    // the balance change.
    const SqlRow invoice = txn.queryFirst("SELECT total_amount, discount_percent, tax_percent, selected_payment_method, "
                                          "customer_id, final_amount FROM sales_invoices WHERE id = ?",
                                          {invoiceId});
    if (invoice.is_null())
        return;
    // The stored percentages are the fixed terms of the sale; the tax and discount amounts are
    // worked out again from them for the new total.
    const double taxPercent = sqlvalue::number(invoice["tax_percent"]);
    const double discountPercent = sqlvalue::number(invoice["discount_percent"]);
    // A net the cart rounded down ("Change Discount") stays rounded down; the discount is
    // kept as the cart stores it.
    const bool roundedDown = invoice_totals::isRoundedDown(
        sqlvalue::number(invoice["final_amount"]),
        invoice_totals::sale(sqlvalue::number(invoice["total_amount"]), taxPercent, discountPercent, false));
    const InvoiceTotals totals = invoice_totals::sale(total, taxPercent, discountPercent, roundedDown);
    txn.update("UPDATE sales_invoices SET total_amount = ?, discount_amount = ?, tax_amount = ?, final_amount = ? WHERE id = ?",
               {totals.totalAmount, totals.discountAmount, totals.taxAmount, totals.finalAmount, invoiceId});

    // Only a deferred sale with a customer has its amount on a balance. If the final amount goes
    // from 100 to 130, the customer owes 30 more; if it falls to 80, the balance drops by 20. A
    // balance that is still NULL counts as 0.
    if (sqlvalue::text(invoice["selected_payment_method"]) == QLatin1String("deferred") && !invoice["customer_id"].is_null()) {
        const double change = totals.finalAmount - sqlvalue::number(invoice["final_amount"]);
        if (change != 0)
            txn.update("UPDATE customers SET balance = COALESCE(balance, 0) + ? WHERE id = ?", {change, invoice["customer_id"]});
    }
}

void LocalSalesInvoiceData::_updateInventory(Transaction &txn, const QString &itemId, const QString &unitName, bool increase,
                                             double quantity)
{
    // The line keeps the unit's name and not its id, so the unit is looked up by that name in
    // either language.
    const SqlRow unit = txn.queryFirst(
        "SELECT id, quantity FROM items_units WHERE items_id = ? AND (unit_name_ar = ? OR unit_name_en = ?) LIMIT 1",
        {itemId, unitName, unitName});
    // An item without a unit of this name has no unit quantity to move; the caller's stock
    // movement stands alone and the correction goes on.
    if (unit.is_null())
        return;
    // The unit's quantity keeps its fraction (kilos) and moves by what the stock row moves.
    const double stored = sqlvalue::number(unit["quantity"]);
    // Taking 3 from a stored 2 gives 0, not -1. Adding is not limited.
    const double updated = std::max(0.0, increase ? stored + quantity : stored - quantity);
    txn.update("UPDATE items_units SET quantity = ? WHERE id = ?", {updated, unit["id"]});
}

Json LocalSalesInvoiceData::addItemToInvoice(qint64 invoiceId, const QString &itemId, const QString &itemName, double quantity,
                                             double unitPrice, double addonsPrice, double totalPrice,
                                             const QString &unitName, const Json &addons)
{
    try {
        Transaction txn(SqliteService::db());
        if (_isInvoiceExpired(txn.db(), invoiceId))
            return answer("error", trKey("244"));
        if (hasReturns(txn, invoiceId))
            return answer("error", trKey("sales_lines_returned"));
        if (sale_einvoice::carried(txn.db(), invoiceId))
            return answer("error", trKey(sale_einvoice::kLinesRefusedKey));

        // The total is stored as passed in, with the add-ons' price kept in its own column. The
        // new line's id ties the add-on rows to it.
        const qint64 detailId = txn.insert(
            "INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, addons_price, "
            "total_price, unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {invoiceId, itemId, itemName, quantity, unitPrice, addonsPrice, totalPrice, unitName});
        // Anything but an array means no add-ons. In an entry, a missing quantity counts as 1 and
        // a missing price as 0.
        if (addons.is_array()) {
            for (const Json &addon : addons)
                txn.insert("INSERT INTO sales_invoice_addons (invoice_detail_id, addons_name, addons_price, addons_quantity) "
                           "VALUES (?, ?, ?, ?)",
                           {detailId, sqlvalue::text(valueOr(addon, "addons_name", "")),
                            sqlvalue::number(valueOr(addon, "addons_price", 0)),
                            sqlvalue::number(valueOr(addon, "addons_quantity", 1))});
        }

        // The item name is filled in last, so a "%1" or "%2" inside a name is left as it is.
        const QString notes = QStringLiteral("إضافة منتج لفاتورة مبيعات رقم: %1 - %2").arg(invoiceId).arg(itemName);
        // The change is signed from the stock's side: selling 3 passes -3. A false answer has to
        // throw, because the line and its add-ons are already inserted and must not be committed
        // without their stock movement.
        if (!LocalStockFunctions::updateStock(txn, itemId, unitName, QStringLiteral("sale"), signedInUserId(), notes, -quantity))
            throw OperationError(QStringLiteral("فشل في تحديث المخزون للمنتج: ") + itemName);
        if (!unitName.isEmpty())
            _updateInventory(txn, itemId, unitName, false, quantity);

        _updateInvoiceTotals(txn, invoiceId);
        txn.commit();
        return answer("success", trKey("702"));
    } catch (const std::exception &e) {
        return errorOf(e, trKey("703"));
    }
}

// Works with the difference between the new and the stored quantity, so stock and unit move only
// by what changed. Raising a line from 2 to 5 gives a difference of 3 and a stock movement of -3;
// lowering it from 5 to 2 gives -3 and puts 3 back.
Json LocalSalesInvoiceData::updateInvoiceItem(qint64 detailId, double quantity, double unitPrice)
{
    try {
        Transaction txn(SqliteService::db());
        const SqlRow line = txn.queryFirst(kLineSelect, {detailId});
        if (line.is_null())
            return answer("error", trKey("704"));
        const qint64 invoiceId = sqlvalue::integer(line["invoice_id"]);
        if (_isInvoiceExpired(txn.db(), invoiceId))
            return answer("error", trKey("244"));
        if (hasReturns(txn, invoiceId))
            return answer("error", trKey("sales_lines_returned"));
        if (sale_einvoice::carried(txn.db(), invoiceId))
            return answer("error", trKey(sale_einvoice::kLinesRefusedKey));

        const QString itemId = sqlvalue::text(line["product_id"]);
        const QString unitName = sqlvalue::text(line["unit"]);
        // The line keeps its add-ons, and they stay in its total as at the sale.
        const double total = invoice_totals::chargedLine(unitPrice, quantity, sqlvalue::number(line["addons_price"]));
        const double difference = quantity - sqlvalue::number(line["quantity"]);

        // Written even when the quantity is unchanged, since the unit price alone may be new.
        txn.update("UPDATE sales_invoice_details SET quantity = ?, unit_price = ?, total_price = ? WHERE id = ?",
                   {quantity, unitPrice, total, detailId});

        // A change of price only moves no goods, so it leaves no stock movement.
        if (difference != 0) {
            const QString notes = QStringLiteral("تعديل فاتورة مبيعات رقم: %1").arg(invoiceId);
            if (!LocalStockFunctions::updateStock(txn, itemId, unitName, QStringLiteral("sale_edit"), signedInUserId(), notes,
                                                  -difference))
                throw OperationError(QStringLiteral("فشل في تحديث المخزون"));
        }
        if (!unitName.isEmpty()) {
            const SqlRow unit = txn.queryFirst(
                "SELECT id, quantity FROM items_units WHERE items_id = ? AND (unit_name_ar = ? OR unit_name_en = ?) LIMIT 1",
                {itemId, unitName, unitName});
            if (!unit.is_null()) {
                // Here a shortage refuses the change, where _updateInventory would stop at 0. With
                // 2 left in the unit, raising a line from 1 to 4 gives 2 - 3 = -1 and throws; the
                // line and stock writes made above are then not committed.
                const double left = sqlvalue::number(unit["quantity"]) - difference;
                if (left < 0)
                    throw OperationError(trKey("705"));
                txn.update("UPDATE items_units SET quantity = ? WHERE id = ?", {left, unit["id"]});
            }
        }

        _updateInvoiceTotals(txn, invoiceId);
        txn.commit();
        return answer("success", trKey("706"));
    } catch (const std::exception &e) {
        return errorOf(e);
    }
}

Json LocalSalesInvoiceData::deleteInvoiceItem(qint64 detailId)
{
    try {
        Transaction txn(SqliteService::db());
        const SqlRow line = txn.queryFirst(kLineSelect, {detailId});
        if (line.is_null())
            return answer("error", trKey("707"));
        const qint64 invoiceId = sqlvalue::integer(line["invoice_id"]);
        if (_isInvoiceExpired(txn.db(), invoiceId))
            return answer("error", trKey("244"));
        if (hasReturns(txn, invoiceId))
            return answer("error", trKey("sales_lines_returned"));
        if (sale_einvoice::carried(txn.db(), invoiceId))
            return answer("error", trKey(sale_einvoice::kLinesRefusedKey));
        // The count includes the line to be deleted, so 1 means it is the last one and the invoice
        // would be left without lines.
        const qint64 lines =
            sqlvalue::integer(txn.queryValue("SELECT COUNT(*) as count FROM sales_invoice_details WHERE invoice_id = ?", {invoiceId}));
        if (lines <= 1)
            return answer("error", trKey("266"));

        const QString itemId = sqlvalue::text(line["product_id"]);
        const QString itemName = sqlvalue::text(line["product_name"]);
        const QString unitName = sqlvalue::text(line["unit"]);
        const double quantity = sqlvalue::number(line["quantity"]);

        const QString notes = QStringLiteral("حذف من فاتورة مبيعات رقم: %1 - %2").arg(invoiceId).arg(itemName);
        // The quantity is positive because the goods return to stock: deleting a line of 3 adds 3.
        if (!LocalStockFunctions::updateStock(txn, itemId, unitName, QStringLiteral("sale_delete"), signedInUserId(), notes,
                                              quantity))
            throw OperationError(QStringLiteral("فشل في تحديث المخزون"));
        if (!unitName.isEmpty())
            _updateInventory(txn, itemId, unitName, true, quantity);

        // The line must be gone before the totals are summed, or its amount would stay in the
        // invoice and in the customer's balance.
        txn.remove("DELETE FROM sales_invoice_details WHERE id = ?", {detailId});
        _updateInvoiceTotals(txn, invoiceId);
        txn.commit();
        return answer("success", trKey("706"));
    } catch (const std::exception &e) {
        return errorOf(e);
    }
}

QStringList LocalSalesInvoiceData::textKeys()
{
    return {QStringLiteral("sales_lines_returned"), QString::fromLatin1(sale_einvoice::kLinesRefusedKey)};
}

Json LocalSalesInvoiceData::getItemsByCategory(qint64 categoryId)
{
    try {
        Json data = Json::array();
        // The rows are moved because the query result is dropped after the loop. A category
        // without items answers success with an empty array.
        for (SqlRow &row : SqliteService::db().query(std::string(kLocalItemRowsSelect) + " WHERE items.categories_id = ?",
                                                     {categoryId}))
            data.push_back(std::move(row));
        return Json{{"status", "success"}, {"data", std::move(data)}};
    } catch (const std::exception &e) {
        return errorOf(e, trKey("711"));
    }
}
