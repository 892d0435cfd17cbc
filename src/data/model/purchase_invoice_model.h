#pragma once

#include "data/model/purchase_invoice_detail_model.h"
#include "data/model/purchase_payment_model.h"

#include <vector>

// A saved purchase invoice; amounts read as in SalesInvoiceModel.
struct PurchaseInvoiceModel {
    OptWhole id;
    QString branchId;
    OptText supplierName;
    OptText supplierTaxNumber;
    OptText createdAt;
    OptText selectedPaymentMethod;  // "cash" or "deferred"
    OptReal totalAmount;
    OptReal taxPercent;
    OptReal discountPercent;
    OptReal taxAmount;
    OptReal discountAmount;
    OptReal finalAmount;
    OptWhole hasReturns;  // 1 once goods of it went back to the supplier
    OptReal paidAmount;
    OptReal remainingAmount;
    std::vector<PurchaseInvoiceDetailModel> details;
    std::vector<PurchasePaymentModel> payments;

    static PurchaseInvoiceModel fromJson(const Json &map);
};
