#pragma once

#include <QString>

#include <initializer_list>

// A failure's text as a person reads it: the class names errors describe themselves
// with ("Exception: ", "FormatException: ", "DatabaseError: ") are dropped, and the
// application's own Arabic refusals show in English on an English screen. The stored
// and logged text stays as it was.
namespace failure_text {

QString shown(const QString &message);

// Each known Arabic text replaced by its English one when the interface speaks English.
struct Pair {
    const char *arabic;
    const char *english;
};
QString inLanguage(QString text, std::initializer_list<Pair> pairs);

} // namespace failure_text
