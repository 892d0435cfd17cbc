#pragma once

// Shared by the files of the data table; no caller needs it.
namespace custom_data_table_internal {
constexpr int kMinRowHeight = 40;
} // namespace custom_data_table_internal
