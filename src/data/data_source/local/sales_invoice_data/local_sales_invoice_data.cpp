/*
 * Saves sales invoices and reads them back, together with the items and categories a sale is made
 * from. A sale is written by saveSale in one transaction covering the customer's debt, lines,
 * addons, stock and any exchanged return; createSalesInvoice commits it and only then announces it
 * for e-invoicing. Apart from countInvoices, the public methods turn exceptions into an error map,
 * so callers check "status" instead of catching. The invoice lists share one select and get their
 * editing flag in invoicesJson.
 */
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"

#include "core/class/operation_error.h"
#include "data/data_source/local/invoice_list_sql.h"
#include "core/functions/local_stock_functions.h"
#include "core/functions/edit_window.h"
#include "core/functions/local_time.h"
#include "core/services/database_fault.h"
#include "core/services/einvoice_saves.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_fields.h"
#include "data/data_source/local/local_item_rows.h"
#include "platform/clock.h"
#include "platform/translator.h"

#include <algorithm>
#include <cmath>
#include <exception>

using local_fields::valueOr;

namespace {


// Joins the translated text for the failed operation with the reason for the exception, in the
// same map shape that successful calls use.
Json failure(const char *key, const std::exception &e)
{
    // A full disk or a read-only file is said in words the shop can act on.
    const QString reason = database_fault::userText(e);
    return Json{{"status", "error"}, {"message", (trKey(key) + reason).toStdString()}};
}

SqlParam textOrNull(const QString &text)
{
    return text.isEmpty() ? SqlParam(nullptr) : SqlParam(text);
}

// Writes everything but does not commit; that is left to the caller. A throw from any step
// therefore leaves no trace of the sale.
qint64 saveSale(Transaction &txn, const NewSalesInvoice &sale)
{
    const bool deferred = sale.paymentMethod == QLatin1String("deferred");
    // A credit sale must be owed by someone.
    if (deferred && sale.customerId.isEmpty())
        throw OperationError(QStringLiteral("البيع الآجل يحتاج إلى عميل"));

    // Customer, delivery number and user are optional and become NULL when empty, while notes
    // start as empty text. The returned id ties the lines to this invoice.
    const qint64 invoiceId = txn.insert(
        "INSERT INTO sales_invoices (customer_id, delivery_number, total_amount, tax_percent, discount_percent, tax_amount, "
        "discount_amount, final_amount, selected_payment_method, selected_network_or_cash_payment, notes, exchange_amount, "
        "cash_amount, user_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?)",
        {textOrNull(sale.customerId), textOrNull(sale.deliveryNumber), sale.totalAmount, sale.taxPercent, sale.discountPercent,
         sale.taxAmount, sale.discountAmount, sale.finalAmount, sale.paymentMethod, sale.paymentKind, sale.exchangeAmount,
         sale.cashAmount, textOrNull(sale.userId), nowLocalIso()});

    if (deferred) {
        // The addition happens inside the statement, so no separate read is needed, and a balance
        // of NULL counts as 0.
        const qint64 changed = txn.update("UPDATE customers SET balance = COALESCE(balance, 0) + ? WHERE id = ?",
                                          {sale.finalAmount, sale.customerId});
        // An update that matches no customer is not an error to SQLite, so the row count is what
        // reveals a missing one. Without this test the debt would be lost silently.
        if (changed != 1)
            throw OperationError(QStringLiteral("العميل غير موجود: ") + sale.customerId);
    }

    // Items that are not an array are skipped, leaving an invoice header without lines.
    if (sale.items.is_array()) {
        for (const Json &line : sale.items) {
            const QString productId = sqlvalue::text(valueOr(line, "product_id", ""));
            const QString productName = sqlvalue::text(valueOr(line, "product_name", ""));
            const QString unit = sqlvalue::text(valueOr(line, "unit", ""));
            const double quantity = sqlvalue::number(valueOr(line, "quantity", 0));
            // The new line's id is kept because the addon rows refer to the line, not to the
            // invoice.
            const qint64 detailId = txn.insert(
                "INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, addons_price, "
                "total_price, unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {invoiceId, productId, productName, quantity, sqlvalue::number(valueOr(line, "unit_price", 0)),
                 sqlvalue::number(valueOr(line, "addons_price", 0)), sqlvalue::number(valueOr(line, "total_price", 0)), unit});

            // Addons are optional: a missing key or a value that is not an array adds no rows. An
            // addon without a quantity counts as 1.
            const auto addons = line.find("addons");
            if (addons != line.end() && addons->is_array()) {
                for (const Json &addon : *addons)
                    txn.insert("INSERT INTO sales_invoice_addons (invoice_detail_id, addons_name, addons_price, addons_quantity) "
                               "VALUES (?, ?, ?, ?)",
                               {detailId, sqlvalue::text(valueOr(addon, "addons_name", "")),
                                sqlvalue::number(valueOr(addon, "addons_price", 0)),
                                sqlvalue::number(valueOr(addon, "addons_quantity", 1))});
            }

            const QString notes = QStringLiteral("فاتورة مبيعات رقم: %1 - %2").arg(invoiceId).arg(productName);
            // Selling takes goods out, so the quantity is negated: a line of 3 moves stock by -3.
            // A refusal stops the whole sale, not just this line.
            if (!LocalStockFunctions::updateStock(txn, productId, unit, QStringLiteral("sale"), sale.userId, notes, -quantity))
                throw OperationError(QStringLiteral("فشل في تحديث المخزون للمنتج: ") + productName);

            // The unit may be named in either language. A unit without a row is passed over, as
            // the stock movement above has already been booked.
            if (!unit.isEmpty()) {
                const SqlRow unitRow = txn.queryFirst(
                    "SELECT id, quantity FROM items_units WHERE items_id = ? AND (unit_name_ar = ? OR unit_name_en = ?) LIMIT 1",
                    {productId, unit, unit});
                if (!unitRow.is_null()) {
                    // A unit kept in kilos keeps its fraction, and moves as its stock row does.
                    const double left = std::max(0.0, sqlvalue::number(unitRow["quantity"]) - quantity);
                    // The quantity stops at 0: with 2 left and 3 sold the row holds 0, and with 5
                    // left and 1.5 sold it holds 3.5.
                    txn.update("UPDATE items_units SET quantity = ? WHERE id = ?", {left, unitRow["id"]});
                }
            }
        }
    }

    // Both conditions are needed: an exchange payment that names no return marks nothing.
    if (sale.paymentKind == QLatin1String("exchange_payment") && !sale.exchangeReturnNumber.isEmpty()) {
        // A return pays for one exchange only.
        const qint64 marked = txn.update(
            "UPDATE returns_sales_invoices SET is_exchange_processed = 1 WHERE id = ? AND COALESCE(is_exchange_processed, 0) = 0",
            {sale.exchangeReturnNumber});
        // Test and mark are one statement, so a return that is missing or already used changes no
        // row and ends the sale with this error.
        if (marked != 1)
            throw OperationError(QStringLiteral("المرتجع رقم %1 غير موجود أو استُخدم للاستبدال من قبل").arg(sale.exchangeReturnNumber));
    }
    return invoiceId;
}

} // namespace

Json LocalSalesInvoiceData::createSalesInvoice(const NewSalesInvoice &sale)
{
    try {
        Transaction txn(SqliteService::db());
        const qint64 invoiceId = saveSale(txn, sale);
        // The commit comes before the e-invoice is announced, so an id that was rolled back is
        // never handed on.
        txn.commit();
        // Its e-invoice is its own save's to make: the walk over unreported sales leaves it.
        einvoice_saves::started(einvoice_saves::Kind::Sale, invoiceId);
        // And is made in this file only: a restore that replaced it meanwhile leaves it unmade.
        return Json{{"status", "success"}, {"message", trKey("700").toStdString()}, {"invoice_id", invoiceId},
                    {"stored_in_file", einvoice_saves::file()}};
    } catch (const std::exception &e) {
        return failure("701", e);
    }
}

Json LocalSalesInvoiceData::getInvoiceById(qint64 invoiceId)
{
    try {
        Database &db = SqliteService::db();
        // The left join keeps a sale without a customer; its name and tax number are then null.
        SqlRow invoice = db.queryFirst("SELECT si.*, c.name AS customer_name, c.tax_number AS customer_tax_number "
                                       "FROM sales_invoices si LEFT JOIN customers c ON si.customer_id = c.id WHERE si.id = ?",
                                       {invoiceId});
        if (invoice.is_null())
            return Json{{"status", "error"}, {"message", trKey("323").toStdString()}};
        SqlRows lines = db.query("SELECT * FROM sales_invoice_details WHERE invoice_id = ? ORDER BY id", {invoiceId});
        // Must run while the lines are still in this vector, since the loop below moves them out.
        local_fields::attachSalesLineAddons(db, invoiceId, lines);
        Json details = Json::array();
        for (SqlRow &line : lines)
            details.push_back(std::move(line));
        Json payments = Json::array();
        for (SqlRow &payment : db.query("SELECT * FROM customers_payments WHERE invoice_id = ? ORDER BY id", {invoiceId}))
            payments.push_back(std::move(payment));
        // No payments give a SUM of NULL, read as 0. A final amount of 250 with 100 paid leaves
        // 150.
        const double paid = sqlvalue::number(
            db.queryValue("SELECT SUM(paid_amount) as total_paid FROM customers_payments WHERE invoice_id = ?", {invoiceId}));
        invoice["details"] = std::move(details);
        invoice["payments"] = std::move(payments);
        invoice["paid_amount"] = paid;
        invoice["remaining_amount"] = sqlvalue::number(invoice["final_amount"]) - paid;
        return Json{{"status", "success"}, {"data", std::move(invoice)}};
    } catch (const std::exception &e) {
        return failure("708", e);
    }
}

namespace {

// Kept apart from kInvoiceFrom because the count supplies its own table and needs just the join.
// The aliases si and c must stay the same in both.
constexpr const char *kCustomerJoin = "LEFT JOIN customers c ON si.customer_id = c.id";
constexpr const char *kInvoiceFrom = "FROM sales_invoices si LEFT JOIN customers c ON si.customer_id = c.id";
// The trailing space matters: kInvoiceFrom is appended directly behind it.
constexpr const char *kInvoiceColumns = "SELECT si.*, c.name AS customer_name, c.tax_number AS customer_tax_number ";

// Takes the rows by value because each is moved into the answer. The flag is set before that move.
Json invoicesJson(SqlRows rows)
{
    Json data = Json::array();
    for (SqlRow &invoice : rows) {
        // Worked out at reading time from the creation time and not stored, so the same invoice
        // can change from 0 to 1 between two reads.
        invoice["isExpired"] = edit_window::isLocked(sqlvalue::text(invoice["created_at"])) ? 1 : 0;
        data.push_back(std::move(invoice));
    }
    return Json{{"status", "success"}, {"data", std::move(data)}};
}

// The condition is appended as it stands, so it must begin with a space. Values belong in params,
// in the order of their question marks.
Json invoiceRows(const std::string &where, const SqlParams &params)
{
    try {
        return invoicesJson(SqliteService::db().query(std::string(kInvoiceColumns) + kInvoiceFrom + where, params));
    } catch (const std::exception &e) {
        return failure("708", e);
    }
}

} // namespace

Json LocalSalesInvoiceData::getInvoicesList(const InvoiceListFilter &filter, const InvoiceListPage &at)
{
    try {
        // The name column c.name is handed over with the select so that the shared list code can
        // refer to the customer. countInvoices must receive the same alias and column for its
        // number to fit these pages.
        return invoicesJson(
            invoice_list_sql::page(SqliteService::db(), std::string(kInvoiceColumns) + kInvoiceFrom, "si", "c.name", filter, at));
    } catch (const std::exception &e) {
        return failure("708", e);
    }
}

qint64 LocalSalesInvoiceData::countInvoices(const InvoiceListFilter &filter)
{
    // Nothing is caught here: the result is a plain number with no room for an error map, so a
    // database error reaches the caller.
    return invoice_list_sql::count(SqliteService::db(), "sales_invoices", kCustomerJoin, "si", "c.name", filter);
}

Json LocalSalesInvoiceData::getAllInvoices()
{
    return invoiceRows(" ORDER BY si.id DESC", {});
}

Json LocalSalesInvoiceData::getInvoicesPage(qint64 beforeId, int limit)
{
    // A positive beforeId continues below the last invoice already shown; 0 or less starts at the
    // newest. Passing 51 with limit 10 returns at most ten invoices with ids under 51.
    if (beforeId > 0)
        return invoiceRows(" WHERE si.id < ? ORDER BY si.id DESC LIMIT ?", {beforeId, limit});
    return invoiceRows(" ORDER BY si.id DESC LIMIT ?", {limit});
}

Json LocalSalesInvoiceData::getItemsView()
{
    try {
        Json data = Json::array();
        for (SqlRow &row : SqliteService::db().query(std::string(kLocalItemRowsSelect) + " ORDER BY items.id"))
            data.push_back(std::move(row));
        return Json{{"status", "success"}, {"data", std::move(data)}};
    } catch (const std::exception &e) {
        return failure("710", e);
    }
}

Json LocalSalesInvoiceData::getFirstItems(int count)
{
    try {
        Json data = Json::array();
        // Ordering by id before the limit makes repeated calls pick the same first items. In
        // SQLite a negative limit means no limit, so a negative count would read the full list.
        for (SqlRow &row : SqliteService::db().query(std::string(kLocalItemRowsSelect) + " ORDER BY items.id LIMIT ?",
                                                     {count}))
            data.push_back(std::move(row));
        return Json{{"status", "success"}, {"data", std::move(data)}};
    } catch (const std::exception &e) {
        return failure("710", e);
    }
}

Json LocalSalesInvoiceData::getCategories()
{
    try {
        Json data = Json::array();
        for (SqlRow &row : SqliteService::db().query("SELECT * FROM categories ORDER BY id"))
            data.push_back(std::move(row));
        // The rows are returned under "categories", unlike the item and invoice reads, which use
        // "data".
        return Json{{"status", "success"}, {"categories", std::move(data)}};
    } catch (const std::exception &e) {
        return failure("709", e);
    }
}
