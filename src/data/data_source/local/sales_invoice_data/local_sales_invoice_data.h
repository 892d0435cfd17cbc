#pragma once

#include "platform/json.h"

#include <QString>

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
    // {"status": "success", "message": text 700, "invoice_id": id}, or
    // {"status": "error", "message": text 701 + the error} with nothing written.
    Json createSalesInvoice(const NewSalesInvoice &sale);

    // {"status": "success", "data": invoice with "customer_name", "customer_tax_number",
    // "details" (each with "addons"), "payments", "paid_amount", "remaining_amount"};
    // not found: message text 323; other failure: text 708 + the error.
    Json getInvoiceById(qint64 invoiceId);
    // {"status": "success", "data": [invoices newest first, each with "customer_name",
    // "customer_tax_number" and "isExpired" (1 past 24 hours, else 0)]}.
    Json getAllInvoices();
    // {"status": "success", "data": [item rows]} (see local_item_rows.h).
    Json getItemsView();
    // {"status": "success", "categories": [categories rows]}.
    Json getCategories();
};
