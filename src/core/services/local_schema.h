#pragma once

#include <vector>

// The schema of the Local database file, version 1.
namespace local_schema {

inline constexpr int kVersion = 1;

// The 36 CREATE TABLE statements, in creation order.
const std::vector<const char *> &tableStatements();
// The 21 CREATE INDEX statements, in creation order (after the tables).
const std::vector<const char *> &indexStatements();

} // namespace local_schema
