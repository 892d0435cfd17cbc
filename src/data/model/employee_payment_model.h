/*
 * Holds a salary payment as nine optional texts, amount and dates included, so arithmetic on them
 * needs a parse first.
 */
#pragma once

#include "data/model/read_rules.h"

// A payment made on a salary.
struct EmployeePaymentModel {
    OptText id;
    OptText salaryId;
    OptText paymentAmount;
    OptText paymentDate;
    OptText paymentMethod;
    OptText transactionReference;
    OptText referenceNumber;
    OptText notes;
    OptText createdAt;

    static EmployeePaymentModel fromJson(const Json &map);
    Json toJson() const;
};
