#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

// A value of the wrong kind under a checked key: the whole record read fails and no
// record is made.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using OptText = std::optional<QString>;
using OptWhole = std::optional<qint64>;
using OptReal = std::optional<double>;
using OptDateTime = std::optional<QDateTime>;

// The named reading rules of the records. Every rule reads one key of a map (a server
// reply object or a local row); a missing key and a null value are alike unless a rule
// says otherwise. The rules that check kinds throw ReadError.
namespace field {

// The text form of a value: a text unchanged, a whole number in decimal digits, a
// decimal in its shortest exact form with a fraction (12.0, 12.5; exponent form below
// 1e-6 and from 1e21), "true"/"false", "null".
QString textFormOf(const Json &value);

// text: a text; anything else (missing and null included) fails.
QString text(const Json &map, const char *key);
// text or null: a text, or null when missing/null; any other kind fails.
OptText textOrNull(const Json &map, const char *key);
// text or empty: the empty text when missing/null; otherwise as textOrNull.
QString textOrEmpty(const Json &map, const char *key);
// text form: the value's text form; missing/null give the four letters "null".
QString textForm(const Json &map, const char *key);
// text form or null: null when missing/null; otherwise the value's text form.
OptText textFormOrNull(const Json &map, const char *key);

// whole number or null: a whole number, or null; a decimal (3.0 too), a text or any
// other kind fails.
OptWhole wholeOrNull(const Json &map, const char *key);
// whole number, required: the text form read as a whole number (sign and surrounding
// blanks allowed); missing, null or not whole ("12.0", 12.5) fails.
qint64 wholeRequired(const Json &map, const char *key);
// whole number, default 0: as wholeRequired, but 0 instead of failing.
qint64 wholeOrZero(const Json &map, const char *key);

// number: a whole or decimal number, as a decimal; anything else fails.
double number(const Json &map, const char *key);
// number or null: a number, or null when missing/null; any other kind fails.
OptReal numberOrNull(const Json &map, const char *key);
// parsed decimal: the text form read as a decimal; null when missing, null or not a
// number. Never fails.
OptReal parsedDecimal(const Json &map, const char *key);
// real, default 0 / real, optional: the text form read as a decimal, else 0 / nothing.
double realOrZero(const Json &map, const char *key);
OptReal realOptional(const Json &map, const char *key);

// flag: the number 1 or the boolean true; everything else (the texts "1" and "true"
// too) is false.
bool flag(const Json &map, const char *key);
// lenient flag: a boolean as it is; a text equal to "1" or to "true" in any case; the
// whole number 1. Everything else (1.0 included) is false.
bool lenientFlag(const Json &map, const char *key);

// An ISO-8601 date-time: a date (with or without "-") alone, or with "T" or a blank and
// a time (hours, optional minutes, seconds and fraction), and an optional zone ("Z" or
// an offset). With a zone the value is UTC, without it local time. Out-of-range parts
// roll over (30 February reads as 1 March). Nothing for any other shape.
OptDateTime parseDateTime(const QString &text);
// date, lenient: nothing when missing/null or not parseable; other kinds by text form.
OptDateTime dateLenient(const Json &map, const char *key);
// date, strict: nothing when missing/null; otherwise a text that must parse.
OptDateTime dateStrict(const Json &map, const char *key);
// "yyyy-MM-ddTHH:mm:ss.zzz", with "Z" at the end for a UTC time.
QString isoText(const QDateTime &time);

// Writing values back into a map.
Json write(const QString &text);
Json write(const OptText &text);
Json write(const OptWhole &number);
Json write(const OptReal &number);
Json writeIso(const OptDateTime &time);

// The value under the key, nullptr when missing or null.
const Json *present(const Json &map, const char *key);

// list, empty when null: missing/null gives an empty list; a list gives one record per
// element, each a map; any other kind, or an element that is not a map, fails.
template <class T>
std::vector<T> listEmptyWhenNull(const Json &map, const char *key);
// list or null: as listEmptyWhenNull, but missing/null gives null.
template <class T>
std::optional<std::vector<T>> listOrNull(const Json &map, const char *key);
// The records of a JSON list whose elements must all be maps.
template <class T>
std::vector<T> recordsOf(const Json &list, const char *key);

template <class T>
Json writeList(const std::vector<T> &records)
{
    Json out = Json::array();
    for (const T &record : records)
        out.push_back(record.toJson());
    return out;
}

template <class T>
Json writeList(const std::optional<std::vector<T>> &records)
{
    return records ? writeList(*records) : Json();
}

[[noreturn]] void fail(const char *key, const char *expected, const Json &value);

template <class T>
std::vector<T> recordsOf(const Json &list, const char *key)
{
    if (!list.is_array())
        fail(key, "a list", list);
    std::vector<T> out;
    out.reserve(list.size());
    for (const Json &element : list) {
        if (!element.is_object())
            fail(key, "a list of maps", element);
        out.push_back(T::fromJson(element));
    }
    return out;
}

template <class T>
std::vector<T> listEmptyWhenNull(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    return value ? recordsOf<T>(*value, key) : std::vector<T>{};
}

template <class T>
std::optional<std::vector<T>> listOrNull(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    return recordsOf<T>(*value, key);
}

} // namespace field
