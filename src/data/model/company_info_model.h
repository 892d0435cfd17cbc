#pragma once

#include "data/model/read_rules.h"

// The company shown on every printed document.
struct CompanyInfoModel {
    OptText id;
    OptText nameAr;
    OptText nameEn;
    OptText address;
    OptText phone;
    OptText returnDate;  // the return period in days, as entered
    OptText taxNumber;  // VAT number
    OptText email;
    OptText logo;  // a file path in Local mode, the stored file name on the server in Online mode
    OptText date;

    static CompanyInfoModel fromJson(const Json &map);
    Json toJson() const;
};
