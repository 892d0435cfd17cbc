#include "platform/number_text.h"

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

// Drops "," between digits; a "," anywhere else leaves the text unreadable.
std::optional<QString> withoutGrouping(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(',')) {
            out += text[i];
            continue;
        }
        const bool between = i > 0 && text[i - 1].isDigit() && i + 1 < text.size() && text[i + 1].isDigit();
        if (!between)
            return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<double> parseNumber(const QString &text)
{
    const auto plain = withoutGrouping(westernDigits(text).trimmed());
    if (!plain || plain->isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = plain->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseWhole(const QString &text)
{
    const auto plain = withoutGrouping(westernDigits(text).trimmed());
    if (!plain || plain->isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 value = plain->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace number_text
