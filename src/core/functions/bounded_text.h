#pragma once

#include <QString>

// Text from a server (a name, a message) kept to a length a screen, a settings file and a
// layout can take: cut after `limit` characters, never inside a surrogate pair, with "…"
// added when cut.
QString boundedText(const QString &text, qsizetype limit);

namespace bounded {
constexpr qsizetype kName = 100;      // a user's or a record's name
constexpr qsizetype kMessage = 500;   // a message shown to the user
} // namespace bounded
