/*
 * Converts between JSON text, JSON values and the strings of form fields. formValue and toQString
 * turn a value into text, with dump for arrays and objects and, in formValue, formNumber for
 * decimals. Two parsers share one nesting limit: parse uses the library's own document builder,
 * while parseLinear feeds the library's parse events to LinearBuilder, which appends members
 * without a search and settles repeated names as each object closes.
 */
#include "platform/json.h"

#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace json {

QString formNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Zero would fall under the 1e-6 branch below and come out as 0e+0. The sign bit tells -0.0
    // apart, since -0.0 == 0.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // Shortest round-trip digits in scientific form: d[.ddd]e±x
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    bool negative = sci[0] == '-';
    if (negative)
        sci.erase(0, 1);
    const auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    // to_chars writes at least two exponent digits, as in 1.5e-07; reading them as a number drops
    // the padding, so the text becomes 1.5e-7.
    const int exponent = std::stoi(sci.substr(ePos + 1));
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;

    std::string out;
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e21 || magnitude < 1e-6) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += exponent >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(exponent));
    } else if (exponent >= 0) {
        // The point moves right by the exponent. 1234.5 is 1.2345e+03: digits 12345, intLen 4, so
        // 1234.5. 100 is 1e+02: digits 1, intLen 3, so two zeros and .0 are added, giving 100.0.
        const int intLen = exponent + 1;
        if (static_cast<int>(digits.size()) <= intLen) {
            out = digits + std::string(intLen - digits.size(), '0') + ".0";
        } else {
            out = digits.substr(0, intLen) + "." + digits.substr(intLen);
        }
    } else {
        // 0.00015 is 1.5e-04: three zeros follow the point, then the digits 15.
        out = "0." + std::string(-exponent - 1, '0') + digits;
    }
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

QString formValue(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return QString::fromStdString(value.get<std::string>());
    case Json::value_t::number_integer:
        return QString::number(value.get<long long>());
    // Kept apart from the signed case so that values above the long long range, such as
    // 18446744073709551615, keep their digits.
    case Json::value_t::number_unsigned:
        return QString::number(value.get<unsigned long long>());
    case Json::value_t::number_float:
        return formNumber(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::null:
        return QStringLiteral("null");
    default:
        return dump(value);
    }
}

QString toQString(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return dump(value);
}

Json fromQString(const QString &text)
{
    return Json(text.toStdString());
}

Json parse(const QString &text)
{
    // The library reports depth 0 for the outermost container, so 200 nested levels pass and the
    // opening of the 201st throws. Returning true keeps the parsed values in the document.
    const Json::parser_callback_t depthCheck = [](int depth, Json::parse_event_t event, Json &) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
            && depth >= int(kMaxDepth))
            throw Json::parse_error::create(
                101, 0, "the JSON is nested more than " + std::to_string(kMaxDepth) + " levels deep", nullptr);
        return true;
    };
    return Json::parse(text.toStdString(), depthCheck);
}

namespace {

// Builds the document with members appended in order; duplicates are settled once per
// object when it closes, through a hash of its names.
class LinearBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;
    using Members = Json::object_t::Container;

    Json root;
    std::string error;
    bool cutShort = false;   // the text ended inside a value

    bool null() { place(Json(nullptr)); return true; }
    bool boolean(bool v) { place(Json(v)); return true; }
    bool number_integer(number_integer_t v) { place(Json(v)); return true; }
    bool number_unsigned(number_unsigned_t v) { place(Json(v)); return true; }
    bool number_float(number_float_t v, const string_t &) { place(Json(v)); return true; }
    bool string(string_t &v) { place(Json(std::move(v))); return true; }
    // sax_parse requires this handler, though JSON text has no binary values.
    bool binary(binary_t &v) { place(Json::binary(std::move(v))); return true; }
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    // The name waits here until its value arrives. A nested container takes it as it opens, before
    // its own first key overwrites m_key.
    bool key(string_t &k) { m_key = std::move(k); return true; }
    bool end_object()
    {
        settleDuplicates(*m_open.back());
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_array() { m_open.pop_back(); return true; }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e)
    {
        // Without the bytes last read: they may be a secret from the reply.
        error = e.what();
        cutShort = error.find("unexpected end of input") != std::string::npos
            || error.find("missing closing quote") != std::string::npos;
        if (const auto cut = error.find("; last read:"); cut != std::string::npos)
            error.erase(cut);
        return false;
    }

private:
    // A document nested deeper than any reply can be is refused: copying, printing and
    // freeing such a value recurse once per level and would overflow the stack.
    bool open(Json::value_t kind)
    {
        // The error is set here because returning false stops the parser without a call to
        // parse_error; cutShort stays false.
        if (m_open.size() >= json::kMaxDepth) {
            error = "the JSON is nested more than " + std::to_string(json::kMaxDepth) + " levels deep";
            return false;
        }
        m_open.push_back(place(Json(kind)));
        return true;
    }

    // Only the innermost open container grows, so pointers to the outer ones hold.
    Json *place(Json value)
    {
        if (m_open.empty()) {
            root = std::move(value);
            return &root;
        }
        Json &into = *m_open.back();
        if (into.is_array()) {
            auto &items = into.get_ref<Json::array_t &>();
            items.push_back(std::move(value));
            return &items.back();
        }
        Members &members = into.get_ref<Json::object_t &>();
        // Appends without looking for the name, so a repeated name stays in the list until the
        // object closes.
        members.emplace_back(std::move(m_key), std::move(value));
        return &members.back().second;
    }

    // For a=1, b=2, a=3 the first places are a:0 and b:1. values[0] takes 1 and then 3, values[1]
    // takes 2, and slot 2 is not kept, so a=3, b=2 remains.
    static void settleDuplicates(Json &object)
    {
        Members &members = object.get_ref<Json::object_t &>();
        if (members.size() < 2)
            return;
        std::unordered_map<std::string_view, std::size_t> first;
        first.reserve(members.size());
        bool twice = false;
        // emplace leaves an existing entry alone, so the map holds the index of each name's first
        // appearance.
        for (std::size_t i = 0; i < members.size(); ++i)
            twice |= !first.emplace(members[i].first, i).second;
        if (!twice)
            return;
        std::vector<Json> values(members.size());
        std::vector<bool> keep(members.size(), false);
        for (std::size_t i = 0; i < members.size(); ++i) {
            const std::size_t at = first.at(members[i].first);
            values[at] = std::move(members[i].second);
            keep[at] = true;
        }
        Members settled;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (keep[i])
                settled.emplace_back(members[i].first, std::move(values[i]));
        // The views point at the old names, which settled takes over in the swap and frees on
        // return, before the map itself is destroyed.
        first.clear();
        members.swap(settled);
    }

    // The containers still being filled, outermost first; empty before the root arrives and again
    // once it closes.
    std::vector<Json *> m_open;
    string_t m_key;
};

} // namespace

Json parseLinear(std::string_view text)
{
    LinearBuilder builder;
    // An empty or blank text counts as cut short too. Anything but white space after the value is
    // an error, since sax_parse is strict by default.
    if (!Json::sax_parse(text.begin(), text.end(), &builder))
        throw ParseError(builder.error, builder.cutShort || text.find_first_not_of(" \t\r\n") == std::string_view::npos);
    return std::move(builder.root);
}

QString dump(const Json &value)
{
    // Invalid UTF-8 becomes U+FFFD, where the library's default would throw.
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace json
