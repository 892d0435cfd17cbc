#pragma once

#include "data/model/read_rules.h"

// A payment to a supplier on a credit purchase invoice.
struct PurchasePaymentModel {
    OptWhole id;
    OptWhole invoiceId;
    OptWhole supplierId;
    OptReal paidAmount;
    OptText paymentDate;
    OptText paymentMethod;
    OptText notes;

    static PurchasePaymentModel fromJson(const Json &map);
};
