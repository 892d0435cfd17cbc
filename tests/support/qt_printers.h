/*
 * Streams Qt strings, byte arrays, string lists and variants as plain text, the first two in
 * quotes and lists in brackets.
 */
#pragma once

// Lets GoogleTest print Qt values in its messages. Included in every test file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <ostream>

inline std::ostream &operator<<(std::ostream &os, const QString &s) { return os << '"' << s.toStdString() << '"'; }
inline std::ostream &operator<<(std::ostream &os, const QByteArray &b) { return os << '"' << b.toStdString() << '"'; }
inline std::ostream &operator<<(std::ostream &os, const QStringList &l) { return os << '[' << l.join(", ").toStdString() << ']'; }
// A variant with no conversion to a string prints as nothing.
inline std::ostream &operator<<(std::ostream &os, const QVariant &v) { return os << v.toString().toStdString(); }
inline void PrintTo(const QString &s, std::ostream *os) { *os << s; }
inline void PrintTo(const std::optional<QString> &s, std::ostream *os)
{
    // Differs from an empty string, which prints as a pair of quotes.
    if (s)
        *os << *s;
    else
        *os << "(absent)";
}
