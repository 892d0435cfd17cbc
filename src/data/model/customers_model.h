#pragma once

#include "data/model/read_rules.h"

// A customer of sales, with the national-address parts printed on tax invoices.
struct CustomersModel {
    OptText id;
    OptText branchId;
    OptText name;
    OptText address;
    OptText phone;
    OptText taxNumber;
    OptText email;
    OptText buildingNumber;
    OptText streetName;
    OptText district;
    OptText city;
    OptText postalCode;
    OptText additionalNumber;
    OptText balance;  // owed on credit sales, as the text form of the number
    OptText date;

    static CustomersModel fromJson(const Json &map);
    Json toJson() const;
};
