#pragma once

// A write that no answer said the fate of, told the same way on every screen: one title and
// one wording, as a warning rather than an error, since it may have been saved.
namespace outcome_unknown {
void tell();
} // namespace outcome_unknown
