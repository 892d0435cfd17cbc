#pragma once

#include "core/services/database.h"

// The local data source of the company information (callers use the first row). Reads catch nothing: a database error reaches the
// caller as DatabaseError (or the opening error).
class LocalCompanyInfoData {
public:
    // Every company_info row, in table order.
    SqlRows getData();

    // Record writes: every key of the map is a company_info column (others are refused).
    qint64 addData(const Json &company);    // new row id
    qint64 editData(const Json &company);   // rows changed; the row is the map's "id"
};
