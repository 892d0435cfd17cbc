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
        return lengthAtLeastText(min);
    if (value.size() > max)
        return lengthAtMostText(max);
    return std::nullopt;
}

// A length limit is a count of characters: "Maximum value 10" read as ten riyals.
QString lengthAtLeastText(int min)
{
    return trKey("length_at_least").replace(QStringLiteral("{count}"), QString::number(min));
}

QString lengthAtMostText(int max)
{
    return trKey("length_at_most").replace(QStringLiteral("{count}"), QString::number(max));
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
    // Marks and overrides of the text's direction turn the rest of the name round on the
    // lists and the receipts.
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            return trKey("name_direction_marks");
    }
    return validInput(value, min, max, QString());
}
