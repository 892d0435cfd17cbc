/*
 * Turns loosely typed JSON values into C++ values under named rules, and back again. The reading
 * rules get their value through present, which makes a missing key and a null the same, and then
 * either check its kind or parse its text form. A failed check ends in fail, which throws
 * ReadError; a failed parse is an empty optional that the calling rule turns into null, a default
 * or a failure. The only state kept between calls is two constant patterns.
 */
#include "data/model/read_rules.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace field {

namespace {

const char *kindOf(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::string: return "text";
    case Json::value_t::boolean: return "boolean";
    // The JSON library stores a parsed 5 as unsigned and -5 as signed; the error text names both
    // the same way.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "whole number";
    case Json::value_t::number_float: return "decimal number";
    case Json::value_t::array: return "list";
    case Json::value_t::object: return "map";
    default: return "unknown";
    }
}

QString stringOf(const Json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

bool isWhole(const Json &value)
{
    return value.is_number_integer() || value.is_number_unsigned();
}

double asDouble(const Json &value)
{
    return value.get<double>();
}

std::optional<qint64> parseWhole(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral(R"(^\s*[+-]?\d+\s*$)"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // The pattern has already checked the shape, so ok is false here only for a number outside the
    // 64-bit range, such as one of twenty nines. wholeOrZero then gives 0 and wholeRequired fails.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> parseReal(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

void fail(const char *key, const char *expected, const Json &value)
{
    // The replace handler keeps dump from throwing its own exception on invalid UTF-8, so callers
    // still get a ReadError.
    throw ReadError(std::string("type error: \"") + key + "\" expects " + expected + ", got "
                    + kindOf(value) + " " + value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

const Json *present(const Json &map, const char *key)
{
    // A value that is not an object counts as having no keys, so optional rules give null and
    // required ones fail.
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return nullptr;
    // The pointer leads into the caller's map and is valid only while that map lives and the entry
    // stays in place.
    return &*it;
}

QString textFormOf(const Json &value)
{
    return json::formValue(value);
}

QString text(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    // A missing key is reported as null. Because fail does not return, the line after it runs only
    // with a real text.
    if (!value || !value->is_string())
        fail(key, "text", value ? *value : Json());
    return stringOf(*value);
}

OptText textOrNull(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        fail(key, "text or null", *value);
    return stringOf(*value);
}

QString textOrEmpty(const Json &map, const char *key)
{
    return textOrNull(map, key).value_or(QString(QLatin1String("")));
}

QString textForm(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    // Afterwards a missing key cannot be told from a real text "null". Callers that need to know
    // use textFormOrNull.
    return value ? textFormOf(*value) : QStringLiteral("null");
}

OptText textFormOrNull(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    return value ? OptText(textFormOf(*value)) : std::nullopt;
}

OptWhole wholeOrNull(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    if (!isWhole(*value))
        fail(key, "a whole number or null", *value);
    return value->get<qint64>();
}

qint64 wholeRequired(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        fail(key, "a whole number", Json());
    // Going through the text form makes 12 and " +12 " both read as 12, while the decimal 12.0 has
    // the form "12.0" and fails.
    const std::optional<qint64> parsed = parseWhole(textFormOf(*value));
    if (!parsed)
        fail(key, "a whole number", *value);
    return *parsed;
}

qint64 wholeOrZero(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    return value ? parseWhole(textFormOf(*value)).value_or(0) : 0;
}

double number(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value || !value->is_number())
        fail(key, "a number", value ? *value : Json());
    return asDouble(*value);
}

OptReal numberOrNull(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        fail(key, "a number or null", *value);
    return asDouble(*value);
}

OptReal parsedDecimal(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    return value ? parseReal(textFormOf(*value)) : std::nullopt;
}

double realOrZero(const Json &map, const char *key)
{
    return parsedDecimal(map, key).value_or(0.0);
}

OptReal realOptional(const Json &map, const char *key)
{
    return parsedDecimal(map, key);
}

bool flag(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    // Comparing as a decimal accepts 1.0 as well as 1, whereas lenientFlag takes only a whole 1.
    return value->is_number() && asDouble(*value) == 1.0;
}

bool lenientFlag(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_string()) {
        const QString text = stringOf(*value);
        return text == QLatin1String("1") || text.toLower() == QLatin1String("true");
    }
    return isWhole(*value) && value->get<qint64>() == 1;
}

OptDateTime parseDateTime(const QString &text)
{
    // Groups 1 to 3 are year, month and day, 4 to 7 hour, minute, second and fraction, 8 the whole
    // zone, and 9 to 11 the offset's sign, hours and minutes. The zone sits inside the optional
    // time part, so a date alone cannot carry one. Adding a group shifts the numbers used below.
    static const QRegularExpression shape(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
        R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // An absent part counts as 0, so "2024-05-01 14" reads as 14:00:00.
    auto part = [&m](int i) { return m.captured(i).isEmpty() ? 0 : m.captured(i).toInt(); };

    const int year = m.captured(1).toInt();
    // Counting on from 1 January is what makes parts roll over: 2024-02-30 goes to 1 February,
    // then 29 days on to 1 March. Building the QDate directly would make it invalid. Month 13
    // lands in January of the next year. Year 0 does not exist in QDate, so it gives nothing.
    QDate date = QDate(year, 1, 1).addMonths(part(2) - 1).addDays(part(3) - 1);
    if (!date.isValid())
        return std::nullopt;

    // The fraction is cut or padded to three digits to be milliseconds: "5" becomes 500 and
    // "123456" becomes 123.
    QString fraction = m.captured(7).left(3);
    while (!fraction.isEmpty() && fraction.size() < 3)
        fraction += QLatin1Char('0');
    qint64 msecs = ((qint64(part(4)) * 60 + part(5)) * 60 + part(6)) * 1000 + fraction.toInt();
    // Whole days in the time move to the date: 25:30 is 91800000 ms, so one day is added and
    // 5400000 ms, or 01:30, remain. This must precede the QTime, which holds less than a day.
    date = date.addDays(msecs / 86400000);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msecs % 86400000));

    if (m.captured(8).isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    QDateTime utc(date, time, Qt::UTC);
    if (!m.captured(9).isEmpty()) {
        const int offsetMinutes = part(10) * 60 + part(11);
        // A positive offset is ahead of UTC, so it is subtracted: 12:00+03:00 becomes 09:00 UTC.
        utc = utc.addSecs(qint64(m.captured(9) == QLatin1String("-") ? offsetMinutes : -offsetMinutes) * 60);
    }
    return utc;
}

OptDateTime dateLenient(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    // Numbers are parsed by their text form too, so 20240101 reads as 1 January 2024; dateStrict
    // fails on the same number.
    return value ? parseDateTime(textFormOf(*value)) : std::nullopt;
}

OptDateTime dateStrict(const Json &map, const char *key)
{
    const Json *value = present(map, key);
    if (!value)
        return std::nullopt;
    // Both a value that is not a text and a text that does not parse end as an empty optional, so
    // the one check below covers them.
    const OptDateTime parsed = value->is_string() ? parseDateTime(stringOf(*value)) : std::nullopt;
    if (!parsed)
        fail(key, "a date-time text", *value);
    return parsed;
}

QString isoText(const QDateTime &time)
{
    QString out = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // parseDateTime gives only UTC or local times, so this mark is enough for the text to read
    // back as the same kind of time.
    if (time.timeSpec() == Qt::UTC)
        out += QLatin1Char('Z');
    return out;
}

Json write(const QString &text)
{
    return json::fromQString(text);
}

Json write(const OptText &text)
{
    // A null is written as a JSON null and the key stays in the map; present treats it like a
    // missing key when it is read again.
    return text ? json::fromQString(*text) : Json();
}

Json write(const OptWhole &number)
{
    return number ? Json(*number) : Json();
}

Json write(const OptReal &number)
{
    return number ? Json(*number) : Json();
}

Json writeIso(const OptDateTime &time)
{
    return time ? json::fromQString(isoText(*time)) : Json();
}

} // namespace field
