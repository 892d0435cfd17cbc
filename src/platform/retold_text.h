#pragma once

#include <QString>

// Texts on show told again in the language chosen since they were shown.
namespace retold_text {

// The text of a built-in pair (one that has no key) in the current language; the pair is
// kept, so that a text of it on show can be told again after a switch.
QString builtIn(const char *arabic, const char *english);

// A text shown in `language`, told in the current one: each line that is a key's text (or
// a built-in pair's) there, with the spaces and colons round it, becomes that text here;
// so does a line that is a key's text with words put in its places ("{name}"), the words
// kept; any other line (a name, a figure) stays as it is.
QString retold(const QString &text, const QString &language);

} // namespace retold_text
