#pragma once

#include "platform/json.h"

// Strict reading of amounts that feed a write: a stored balance or quantity, or an amount
// handed in as text. Where the lenient sqlvalue readers would quietly take 0, these
// refuse, so a bad value fails the whole operation instead of being written.
namespace local_number {

// A number as it is; a text that spells a number (blanks around it allowed) as that
// number; null as `nullValue`. Anything else throws std::invalid_argument naming it.
double strict(const Json &value, double nullValue = 0);

// The same, but null (a missing value) is refused too.
double required(const Json &value);

} // namespace local_number
