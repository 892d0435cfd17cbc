#pragma once

#include <vector>

class Database;

// The schema of the Local database file. Version 1 is the table and index list below;
// later versions are steps applied in order on top of it (new files too).
namespace local_schema {

inline constexpr int kVersion = 3;

// The 36 CREATE TABLE statements, in creation order.
const std::vector<const char *> &tableStatements();
// The 21 CREATE INDEX statements, in creation order (after the tables).
const std::vector<const char *> &indexStatements();

// Step to version 3: sales_invoices.cash_amount (REAL, default 0), the cash part of a
// sale paid by card and cash. Safe to run on a file that already has it.
void addSaleCashPart(Database &db);

} // namespace local_schema
