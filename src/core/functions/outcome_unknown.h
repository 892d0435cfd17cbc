#pragma once

#include <QString>

struct WriteResult;

// A write that no answer said the fate of, told the same way on every screen: one title and
// one wording, as a warning rather than an error, since it may have been saved.
namespace outcome_unknown {
void tell();
// A write that was not done: an unknown outcome as tell() says it; any other as an error
// (under `title`, else the error title) with the answer's words, else `fallback`; nothing
// when there are neither.
void tellNotDone(const WriteResult &written, const QString &fallback = {}, const QString &title = {});
} // namespace outcome_unknown
