/*
 * Reads purchase invoices, their suppliers, lines, payments and the item catalogue from the local
 * SQLite database, and holds the shared expiry and supplier balance helpers. Header lists pass
 * through markExpired, which adds the editing flag from the creation time already in the row. The
 * balance helper instead works on a transaction the caller opened, so its write stands or falls
 * with the caller's other steps.
 */
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"

#include "core/class/operation_error.h"
#include "data/data_source/local/local_edit_window.h"
#include "core/functions/local_time.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_item_rows.h"
#include "platform/translator.h"

#include <QHash>

namespace {

constexpr const char *kSupplierJoin = "LEFT JOIN supplier s ON pi.supplier_id = s.id";
constexpr const char *kInvoiceSelect =
    "SELECT pi.*, s.name AS supplier_name, s.tax_number AS supplier_tax_number "
    "FROM purchases_invoices pi LEFT JOIN supplier s ON pi.supplier_id = s.id";

Json arrayOf(SqlRows rows)
{
    Json list = Json::array();
    for (SqlRow &row : rows)
        list.push_back(std::move(row));
    return list;
}

} // namespace

SqlRows LocalPurchasesInvoiceData::getAllItems()
{
    return SqliteService::db().query(std::string(kLocalItemRowsSelect) + " ORDER BY items.id");
}

SqlRows LocalPurchasesInvoiceData::getItemsAndUnit()
{
    Database &db = SqliteService::db();
    SqlRows items = getAllItems();
    // Every unit in one read, handed to its item, rather than one read per item.
    QHash<QString, Json> unitsByItem;
    for (SqlRow &unit : db.query("SELECT * FROM items_units ORDER BY id")) {
        // A first lookup inserts a null value, which is turned into an array before the unit is
        // added.
        Json &units = unitsByItem[sqlvalue::text(unit["items_id"])];
        if (!units.is_array())
            units = Json::array();
        units.push_back(std::move(unit));
    }
    for (SqlRow &item : items) {
        const auto it = unitsByItem.find(sqlvalue::text(item["items_id"]));
        // The array is moved out of the map, which relies on an item id appearing once among the
        // rows. An item without units gets an empty array, not null.
        item["units"] = it == unitsByItem.end() ? Json::array() : std::move(*it);
    }
    return items;
}

Json LocalPurchasesInvoiceData::getInvoiceDetails(qint64 invoiceId)
{
    Database &db = SqliteService::db();
    SqlRow invoice = db.queryFirst(std::string(kInvoiceSelect) + " WHERE pi.id = ?", {invoiceId});
    if (invoice.is_null())
        return invoice;
    invoice["details"] = arrayOf(db.query("SELECT * FROM purchases_invoice_details WHERE invoice_id = ? ORDER BY id", {invoiceId}));
    invoice["payments"] = arrayOf(db.query("SELECT * FROM supplier_payments WHERE invoice_id = ? ORDER BY id", {invoiceId}));
    // SUM over no payments yields NULL, which counts as 0. With a final amount of 500 and payments
    // of 200 and 100, paid is 300 and 200 remains.
    const double paid = sqlvalue::number(
        db.queryValue("SELECT SUM(paid_amount) as total_paid FROM supplier_payments WHERE invoice_id = ?", {invoiceId}));
    invoice["paid_amount"] = paid;
    invoice["remaining_amount"] = sqlvalue::number(invoice["final_amount"]) - paid;
    return invoice;
}

SqlRows LocalPurchasesInvoiceData::getAllInvoices()
{
    return markExpired(SqliteService::db().query(std::string(kInvoiceSelect) + " ORDER BY pi.id DESC"));
}

SqlRows LocalPurchasesInvoiceData::getInvoicesPage(qint64 beforeId, int limit)
{
    Database &db = SqliteService::db();
    // Paging goes by id, not by offset, so invoices added meanwhile do not shift later pages. With
    // beforeId 101 and limit 20, the rows start at the highest id below 101.
    if (beforeId > 0)
        return markExpired(db.query(std::string(kInvoiceSelect) + " WHERE pi.id < ? ORDER BY pi.id DESC LIMIT ?", {beforeId, limit}));
    return markExpired(db.query(std::string(kInvoiceSelect) + " ORDER BY pi.id DESC LIMIT ?", {limit}));
}

SqlRows LocalPurchasesInvoiceData::getInvoicesList(const InvoiceListFilter &filter, const InvoiceListPage &at)
{
    return markExpired(invoice_list_sql::page(SqliteService::db(), kInvoiceSelect, "pi", "s.name", filter, at));
}

qint64 LocalPurchasesInvoiceData::countInvoices(const InvoiceListFilter &filter)
{
    // The join is passed along because the filter is given s.name; alias and name column must
    // match those in getInvoicesList, or count and pages would disagree.
    return invoice_list_sql::count(SqliteService::db(), "purchases_invoices", kSupplierJoin, "pi", "s.name", filter);
}

SqlRows LocalPurchasesInvoiceData::markExpired(SqlRows invoices)
{
    for (SqlRow &invoice : invoices) {
        invoice["isExpired"] = isExpiredAt(sqlvalue::text(invoice["created_at"])) ? 1 : 0;
    }
    return invoices;
}

bool LocalPurchasesInvoiceData::isInvoiceExpired(qint64 invoiceId)
{
    return _isInvoiceExpired(SqliteService::db(), invoiceId);
}

bool LocalPurchasesInvoiceData::_isInvoiceExpired(Database &executor, qint64 invoiceId)
{
    return edit_window::isLocked(editVerdict(executor, "purchases_invoices", invoiceId));
}

bool LocalPurchasesInvoiceData::isExpiredAt(const QString &createdAt)
{
    return edit_window::isLocked(createdAt);
}

void LocalPurchasesInvoiceData::updateSupplierBalance(Transaction &txn, const QString &supplierId, double amount)
{
    // The amount is signed: a balance of 300 with amount -50 becomes 250. Reading and writing in
    // the same transaction keeps the sum consistent.
    const SqlRow row = txn.queryFirst("SELECT balance FROM supplier WHERE id = ?", {supplierId});
    if (row.is_null())
        throw OperationError(trKey("328"));
    txn.update("UPDATE supplier SET balance = ? WHERE id = ?", {sqlvalue::number(row["balance"]) + amount, supplierId});
}
