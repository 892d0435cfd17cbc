#pragma once

#include <vector>

// The schema of the Local database file. Version 2 added indexes only; the tables and
// columns are those of version 1.
namespace local_schema {

inline constexpr int kVersion = 2;

// The 36 CREATE TABLE statements, in creation order.
const std::vector<const char *> &tableStatements();
// The 21 CREATE INDEX statements, in creation order (after the tables).
const std::vector<const char *> &indexStatements();
// The CREATE INDEX statements added by version 2 (all IF NOT EXISTS); a new file gets
// them right after the first ones, a version-1 file when it is opened.
const std::vector<const char *> &version2IndexStatements();

} // namespace local_schema
