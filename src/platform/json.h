#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

// Server replies, rows and result maps keep their key order and tell 12 from 12.0.
using Json = nlohmann::ordered_json;

namespace json {

// A decimal as the server's forms expect it: the shortest text that reads back to the
// same value, always with a fraction ("2.0", "2.5"), and exponent notation only at
// magnitudes of 1e21 and above or below 1e-6 ("1e+21", "1.5e-7").
QString formNumber(double value);

// Text of a JSON value as a form field: strings as they are, numbers by their kind
// (integers in decimal, decimals by formNumber), booleans as "true"/"false",
// null as "null", arrays and objects as compact JSON.
QString formValue(const Json &value);

// The deepest nesting of objects and arrays a parsed text may have; deeper text is
// refused as not JSON.
constexpr std::size_t kMaxDepth = 200;

QString toQString(const Json &value);   // a string member, else its JSON text
Json fromQString(const QString &text);  // a JSON string value
Json parse(const QString &text);        // throws Json::parse_error on bad input

// Why a text is not JSON.
struct ParseError : std::runtime_error {
    ParseError(const std::string &what, bool cutShort) : std::runtime_error(what), cutShort(cutShort) {}
    bool cutShort;   // the text ended inside a value (a reply cut short)
};

// Parses in time linear in the text's size, also for an object of very many members
// (the ordered type's own parser searches the members on every insert). A member named
// twice keeps its first place and its last value, as the ordered parser does. Throws
// ParseError.
Json parseLinear(std::string_view text);
QString dump(const Json &value);        // compact, UTF-8 kept

} // namespace json
