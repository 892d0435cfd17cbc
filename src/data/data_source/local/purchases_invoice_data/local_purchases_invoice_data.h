#pragma once

#include "core/services/database.h"
#include "data/data_source/local/invoice_list_sql.h"

#include <QString>
#include <QStringList>

#include <vector>

// One line of a purchase as the cart hands it over.
struct NewPurchaseLine {
    QString itemId;
    QString name;         // in the interface language
    double quantity = 0;
    double unitPrice = 0;
    double totalPrice = 0;
    QString unit;         // the unit as chosen, either language; "" for none
};

// A purchase as the cart saves it; the amounts are the cart's.
struct NewPurchaseInvoice {
    QString supplierId;   // "" for none
    double totalAmount = 0;
    double taxPercent = 0;
    double discountPercent = 0;
    double taxAmount = 0;
    double discountAmount = 0;
    double finalAmount = 0;
    QString paymentMethod;   // "cash" or "deferred"
    QString userId;          // "" for none
    std::vector<NewPurchaseLine> lines;
};

// The local data source of purchase invoices: the reads of the purchase screens, the
// 24-hour editing window and the supplier balance. Reads catch nothing: a database
// error reaches the caller as DatabaseError (or the opening error).
class LocalPurchasesInvoiceData {
public:
    // Item rows (see local_item_rows.h), in table order.
    SqlRows getAllItems();
    // Item rows, each with "units": the item's items_units rows.
    SqlRows getItemsAndUnit();
    // The invoice with "supplier_name", "supplier_tax_number", "details", "payments",
    // "paid_amount" and "remaining_amount"; null when no invoice has that id.
    Json getInvoiceDetails(qint64 invoiceId);
    // Every invoice, newest first, with supplier name and tax number and "isExpired":
    // 1 when the invoice is past its editing window (edit_window), else 0.
    SqlRows getAllInvoices();

    // True when the invoice is not open to changes (edit_window): missing, its creation
    // time unreadable or not readable from the file, or 24 hours or more old.
    bool isInvoiceExpired(qint64 invoiceId);
    // The same on a given connection (pass txn.db() inside a transaction).
    static bool _isInvoiceExpired(Database &executor, qint64 invoiceId);
    // The same rule on an invoice already read: its stored creation time.
    static bool isExpiredAt(const QString &createdAt);

    // Inside the caller's transaction: supplier balance = balance (0 when null) + amount.
    // Throws OperationError with text 328 ("Supplier not found") when there is no such
    // supplier.
    static void updateSupplierBalance(Transaction &txn, const QString &supplierId, double amount);

    // Corrections of a saved invoice within 24 hours. Each runs in one transaction (the
    // line, the stock movement through LocalStockFunctions as the signed-in user, the
    // unit quantity, the invoice amounts and a credit invoice's supplier balance) and
    // writes nothing when it fails. Refusals throw OperationError with texts 324 (no
    // line), 244 (expired or no invoice), 266 (last line), 325 (the unit holds less than
    // the removed quantity), 326 (a unit quantity would turn negative), 328 (supplier
    // missing) or "فشل في تحديث المخزون"; database errors throw DatabaseError.

    // A line is refused (text 106) unless its quantity is a whole number of at least 1 and
    // its cost above 0; every change is refused while the invoice has a return.

    // The line map: "invoice_id", "product_id", "product_name", "quantity", "unit_price",
    // "unit" (may be missing); the stored total is quantity × cost, whatever "total_price"
    // says. Answers the new line's id.
    qint64 addInvoiceDetail(const Json &detail);
    // New quantity and unit cost; total_price = quantity × unit cost.
    void updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice);
    void deleteInvoiceDetail(qint64 detailId);
    static bool isValidLine(double quantity, double unitPrice);
    // The named texts of these refusals (beside the numbered ones).
    static QStringList textKeys();

    // A page of invoice headers as getAllInvoices reads them, newest first: the newest
    // when beforeId is 0, else those with a lower id.
    SqlRows getInvoicesPage(qint64 beforeId, int limit);
    // The same rows for a page of the list the filter keeps, and how many it keeps.
    SqlRows getInvoicesList(const InvoiceListFilter &filter, const InvoiceListPage &at);
    qint64 countInvoices(const InvoiceListFilter &filter);

    // Inside the caller's transaction: total = sum of the line totals, then tax, discount
    // and final amount by invoice_totals::restate, the net rounded down again when the
    // stored one was.
    static void _updateInvoiceTotals(Transaction &txn, qint64 invoiceId);
    // Inside the caller's transaction: every items_units row of the item whose Arabic or
    // English name is unitName takes the first row's quantity ± quantity; throws 326
    // when that falls below 0.
    static void updateItemUnitQuantity(Transaction &txn, const QString &itemId, const QString &unitName, bool increase,
                                       double quantity);

    // Stores a purchase in one transaction: the invoice, its lines, a "purchase" stock
    // movement per line at the line's cost, the quantity of the line's unit and, on
    // credit, the supplier's balance. A line's unit is kept under its Arabic name, so
    // stock does not split by interface language; a unit with no stock row yet gets its
    // own row rather than landing on another unit's. Answers the invoice number; throws
    // (OperationError, DatabaseError) and writes nothing when any step fails.
    static qint64 createPurchaseInvoice(const NewPurchaseInvoice &invoice);

    // Item rows (see local_item_rows.h) of one category (an id as number or text).
    SqlRows getItemsByCategory(const SqlParam &categoryId);

private:
    static SqlRows markExpired(SqlRows invoices);
};
