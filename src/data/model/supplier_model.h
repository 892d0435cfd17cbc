#pragma once

#include "data/model/read_rules.h"

// A supplier of purchases.
struct SupplierModel {
    OptText id;
    OptText branchId;
    OptText name;
    OptText address;
    OptText phone;
    OptText taxNumber;
    OptText email;
    OptText balance;  // owed to the supplier
    OptText date;

    static SupplierModel fromJson(const Json &map);
    Json toJson() const;
};
