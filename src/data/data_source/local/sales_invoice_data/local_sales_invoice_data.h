#pragma once

#include "core/services/database.h"
#include "data/data_source/local/invoice_list_sql.h"
#include "platform/json.h"

#include <QString>
#include <QStringList>

// A sale as the sales screen hands it over for saving.
struct NewSalesInvoice {
    QString customerId;             // empty: a sale without customer
    QString deliveryNumber;         // empty: none
    QString exchangeReturnNumber;   // the sales return taken as exchange payment; empty: none
    // Sale lines: {"product_id", "product_name", "quantity", "unit_price", "total_price",
    // "unit" ("" without unit), "addons": [{"addons_name", "addons_price",
    // "addons_quantity"}], "addons_price" (0 when missing)}.
    Json items = Json::array();
    QString paymentKind;            // "cash_payment", "network_payment" or "exchange_payment"
    double discountAmount = 0;
    double discountPercent = 0;
    double exchangeAmount = 0;
    // The cash part of a sale paid by card and cash (what stays in the drawer); 0 else.
    double cashAmount = 0;
    double finalAmount = 0;
    double taxAmount = 0;
    double taxPercent = 0;
    QString paymentMethod;          // "cash" or "deferred"
    double totalAmount = 0;
    QString userId;                 // the signed-in user
};

// The local data source of sales invoices: saving a sale and the reads of the sales
// screens. Every operation answers a result map and throws nothing:
// {"status": "success", ...} or {"status": "error", "message": ...}.
class LocalSalesInvoiceData {
public:
    // Saves the invoice, its lines and add-ons, the stock movements, the unit quantities,
    // a credit sale's customer balance and the exchange mark in one transaction.
    // {"status": "success", "message": text 700, "invoice_id": id, "stored_in_file": the
    // file's opening (einvoice_saves::file())}, or
    // {"status": "error", "message": text 701 + the error} with nothing written.
    Json createSalesInvoice(const NewSalesInvoice &sale);

    // {"status": "success", "data": invoice with "customer_name", "customer_tax_number",
    // "details" (each with "addons"), "payments", "paid_amount", "remaining_amount"};
    // not found: message text 323; other failure: text 708 + the error.
    Json getInvoiceById(qint64 invoiceId);
    // {"status": "success", "data": [invoices newest first, each with "customer_name",
    // "customer_tax_number" and "isExpired" (1 past the editing window, else 0)]}.
    Json getAllInvoices();
    // The same rows, newest first, at most `limit` of them with ids below `beforeId`
    // (0: from the newest): a list read a page at a time.
    Json getInvoicesPage(qint64 beforeId, int limit);
    // The same rows for a page of the list the filter keeps; failures answered as above.
    Json getInvoicesList(const InvoiceListFilter &filter, const InvoiceListPage &at);
    // How many invoices the filter keeps; failures throw.
    qint64 countInvoices(const InvoiceListFilter &filter);
    // {"status": "success", "data": [item rows]} (see local_item_rows.h).
    Json getItemsView();
    // The first `count` rows of getItemsView().
    Json getFirstItems(int count);
    // {"status": "success", "categories": [categories rows]}.
    Json getCategories();

    // Corrections of a saved invoice within 24 hours of the sale. Each runs its checks
    // and writes in one transaction (the line, its add-ons, the stock movement through
    // LocalStockFunctions as the signed-in user, the unit quantity, the invoice amounts
    // and a credit customer's balance) and answers {"status": "success"|"error",
    // "message": text}; a refusal writes nothing.

    // Adds a line with its add-ons ([{"addons_name", "addons_price", "addons_quantity"}]);
    // totalPrice as the caller computed it (invoice_totals::chargedLine). Success: text
    // 702; errors: 244 (expired or no such invoice), 703 + the error.
    Json addItemToInvoice(qint64 invoiceId, const QString &itemId, const QString &itemName, double quantity,
                          double unitPrice, double addonsPrice, double totalPrice, const QString &unitName,
                          const Json &addons = Json::array());
    // New quantity and unit price of a line; its add-ons stay in its total. Success: 706;
    // errors: 704 (no line), 244, 705 (the unit quantity would turn negative), the error.
    Json updateInvoiceItem(qint64 detailId, double quantity, double unitPrice);
    // Removes a line and gives its stock back. Success: 706; errors: 707 (no line), 244,
    // 266 (the invoice's last line), the error.
    Json deleteInvoiceItem(qint64 detailId);
    // The three refuse an invoice that has a return with the text "sales_lines_returned",
    // and one that carries an e-invoice (sale_einvoice) with its own text.
    static QStringList textKeys();

    // True when the invoice is not open to changes (edit_window): missing, its creation
    // time unreadable or not readable from the file, or 24 hours or more old.
    bool isInvoiceExpired(qint64 invoiceId);
    static bool _isInvoiceExpired(Database &executor, qint64 invoiceId);
    // Inside the caller's transaction: total = sum of the line totals, then tax, discount
    // and final amount by invoice_totals::sale as the cart stores them (a net the cart
    // rounded down is rounded down again); a credit invoice's customer balance
    // moves by the change of the final amount.
    static void _updateInvoiceTotals(Transaction &txn, qint64 invoiceId);
    // Inside the caller's transaction: the first items_units row of the item whose Arabic
    // or English name is unitName moves by the rounded quantity, never below 0.
    static void _updateInventory(Transaction &txn, const QString &itemId, const QString &unitName, bool increase,
                                 double quantity);

    // {"status": "success", "data": [item rows of the category]} (see local_item_rows.h),
    // or {"status": "error", "message": text 711 + the error}.
    Json getItemsByCategory(qint64 categoryId);
};
