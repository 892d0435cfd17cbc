#pragma once

#include "data/model/sales_invoice_detail_model.h"
#include "data/model/sales_payment_model.h"

#include <vector>

// A saved sales invoice. Its amounts are read through their text form, so 12.5 and
// "12.50" alike give 12.5, and a bad amount gives null instead of failing.
struct SalesInvoiceModel {
    OptWhole id;
    QString branchId;  // "null" in Local mode
    OptText customerName;
    OptText deliveryNumber;
    OptText customerTaxNumber;
    OptText createdAt;
    OptText selectedPaymentMethod;          // "cash" or "deferred"
    OptText selectedNetworkOrCashPayment;   // "cash_payment", "network_payment", "exchange_payment"
    OptReal totalAmount;
    OptReal taxPercent;
    OptReal discountPercent;
    OptReal taxAmount;
    OptReal discountAmount;
    OptReal finalAmount;
    OptWhole hasReturns;  // 1 once a return was made against it
    // This station's e-invoicing record holds it (sale_einvoice): set by the read of the
    // shown invoice, not part of the stored record.
    bool einvoiced = false;
    OptReal paidAmount;
    OptReal remainingAmount;
    std::vector<SalesInvoiceDetailModel> details;
    std::vector<SalesPaymentModel> payments;

    static SalesInvoiceModel fromJson(const Json &map);
};
