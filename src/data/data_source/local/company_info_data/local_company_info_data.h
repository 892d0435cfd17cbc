#pragma once

#include "core/services/database.h"

// The local data source of the company information (callers use the first row). Reads catch nothing: a database error reaches the
// caller as DatabaseError (or the opening error).
class LocalCompanyInfoData {
public:
    // Every company_info row, in table order.
    SqlRows getData();
};
