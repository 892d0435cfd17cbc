#include "core/functions/valid_input.h"

#include "core/functions/built_in_text.h"
#include "platform/number_text.h"
#include "platform/translator.h"

#include <QRegularExpression>

namespace {

bool matchesWhole(const QString &pattern, const QString &value)
{
    const QRegularExpression re(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")\\z"));
    return re.match(value).hasMatch();
}

bool isUsername(const QString &v)
{
    return matchesWhole(QStringLiteral("[a-zA-Z0-9][a-zA-Z0-9_.]+[a-zA-Z0-9]"), v);
}

bool isEmail(const QString &v)
{
    static const QString local =
        QStringLiteral("(?:[^<>()\\[\\]\\\\.,;:\\s@\"]+(?:\\.[^<>()\\[\\]\\\\.,;:\\s@\"]+)*|\".+\")");
    static const QString domain =
        QStringLiteral("(?:\\[[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\]|(?:[a-zA-Z\\-0-9]+\\.)+[a-zA-Z]{2,})");
    return matchesWhole(local + QStringLiteral("@") + domain, v);
}

// What the one reader of typed numbers reads, so a number field's check passes exactly
// the texts its value is read from ("NaN" and "Infinity" are words, not amounts).
bool isNumber(const QString &raw)
{
    return number_text::parseNumber(raw).has_value();
}

bool isPhone(const QString &v)
{
    if (v.size() < 9 || v.size() > 16)
        return false;
    return matchesWhole(QStringLiteral("[+]*[(]{0,1}[0-9]{1,4}[)]{0,1}[-\\s\\./0-9]*"), v);
}

} // namespace

std::optional<QString> validInput(const QString &value, int min, int max, const QString &type)
{
    if (type == QLatin1String("username") && !isUsername(value))
        return trKey("76");
    if (type == QLatin1String("email") && !isEmail(value))
        return trKey("77");
    if (type == QLatin1String("number") && !isNumber(value))
        return trKey("1544");
    if (type == QLatin1String("phone") && !isPhone(value))
        return trKey("78");
    if (value.isEmpty())
        return trKey("79");
    if (value.size() < min)
        return trKey("80") + QLatin1Char(' ') + QString::number(min);
    if (value.size() > max)
        return trKey("81") + QLatin1Char(' ') + QString::number(max);
    return std::nullopt;
}

std::optional<QString> validName(const QString &value, int min, int max)
{
    if (value.trimmed().isEmpty())
        return trKey("79");
    for (const QChar c : value) {
        const QChar::Category category = c.category();
        if (c != QLatin1Char('\t')
            && (category == QChar::Other_Control || category == QChar::Separator_Line
                || category == QChar::Separator_Paragraph))
            return builtInText("لا يقبل الاسم أحرف التحكم ولا فواصل الأسطر", "A name cannot hold control characters or line breaks");
    }
    return validInput(value, min, max, QString());
}
