#pragma once

#include "data/model/read_rules.h"

// A customer's payment on a credit sales invoice.
struct SalesPaymentModel {
    OptWhole id;
    OptWhole invoiceId;
    OptWhole customerId;
    OptReal paidAmount;
    OptText paymentDate;
    OptText paymentMethod;
    OptText notes;

    static SalesPaymentModel fromJson(const Json &map);
};
