/*
 * Reads typed numbers in two stages. plainNumber turns the text into a plain form with Western
 * digits, an optional minus and at most one point; the public readers then convert that form or
 * hand it out. All of them share this stage, so they agree on what a comma means, and each answers
 * nothing for text it cannot read.
 */
#include "platform/number_text.h"

#include <QList>
#include <QStringView>

#include <cmath>

namespace number_text {

QString westernDigits(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        const char16_t u = ch.unicode();
        if (u >= 0x0660 && u <= 0x0669)
            ch = QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9)
            ch = QChar(u'0' + (u - 0x06F0));
        else if (u == 0x066B)
            ch = QLatin1Char('.');
        else if (u == 0x066C)
            ch = QLatin1Char(',');
    }
    return out;
}

namespace {

// True for empty text as well; callers that need a digit check for emptiness themselves.
bool digitsOnly(QStringView text)
{
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// "1,500" and "12,345,678": a first group of one to three digits that does not start
// with 0, then groups of exactly three.
bool groupedThousands(QStringView whole)
{
    // split keeps empty parts, so "1,,500" fails on the size of its middle group.
    const QList<QStringView> groups = whole.split(QLatin1Char(','));
    if (groups.size() < 2 || groups.front().isEmpty() || groups.front().size() > 3
        || groups.front().front() == QLatin1Char('0'))
        return false;
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (!digitsOnly(groups[i]) || (i > 0 && groups[i].size() != 3))
            return false;
    return true;
}

// The typed text as plain "-123.45": Western digits, no grouping. A "," that cannot be
// thousands grouping is the decimal point when it is the only separator ("12,5");
// anything else is no number.
std::optional<QString> plainNumber(const QString &text)
{
    QString s = westernDigits(text).trimmed();
    QString sign;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        // Only one sign is taken off: "--5" still holds a "-" afterwards and fails the digit
        // check. A "+" is dropped.
        if (s.front() == QLatin1Char('-'))
            sign = QStringLiteral("-");
        s.remove(0, 1);
    }
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    bool decimal = point >= 0;
    QString whole = point < 0 ? s : s.left(point);
    QString fraction = point < 0 ? QString() : s.mid(point + 1);
    if (whole.contains(QLatin1Char(','))) {
        // Grouping is tried first, so "1,500" is 1500. "1234,567" and "0,500" are no grouping and
        // become 1234.567 and 0.500. With a point present there is no second reading: "1,5.2" is
        // refused.
        if (groupedThousands(whole))
            whole.remove(QLatin1Char(','));
        else if (point < 0 && whole.count(QLatin1Char(',')) == 1 && !whole.startsWith(QLatin1Char(','))
                 && !whole.endsWith(QLatin1Char(','))) {
            const qsizetype comma = whole.indexOf(QLatin1Char(','));
            fraction = whole.mid(comma + 1);
            whole.truncate(comma);
            decimal = true;
        } else
            return std::nullopt;
    }
    // Also refuses a second point ("1.2.3") and a comma after the point ("1.234,5"), since both
    // end up in the fraction. A lone sign or point leaves both parts empty.
    if (!digitsOnly(whole) || !digitsOnly(fraction) || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    return sign + (whole.isEmpty() ? QStringLiteral("0") : whole) + (decimal ? QLatin1Char('.') + fraction : QString());
}

} // namespace

std::optional<double> parseNumber(const QString &text)
{
    const auto plain = plainNumber(text);
    if (!plain)
        return std::nullopt;
    bool ok = false;
    const double value = plain->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Turns the negative zero read from "-0" into plain 0.
    return value == 0 ? 0.0 : value;
}

std::optional<QString> plainText(const QString &text)
{
    // The numeric check comes first so that digits too large for a double give nothing here too.
    if (!parseNumber(text))
        return std::nullopt;
    return plainNumber(text);
}

std::optional<qint64> parseWhole(const QString &text)
{
    const auto plain = plainNumber(text);
    // The text decides, not the value: "5.0" is refused although it is whole, and so is "12,5",
    // which became "12.5". Values outside the qint64 range fail in the conversion below.
    if (!plain || plain->contains(QLatin1Char('.')))
        return std::nullopt;
    bool ok = false;
    const qint64 value = plain->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace number_text
