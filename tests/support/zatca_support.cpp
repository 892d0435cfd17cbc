/*
 * Changes the translator's texts or the process's time zone for one scope, and reads values back
 * out of QR payloads and XML. The two scope classes save global state on construction and restore
 * it on destruction, so nested ones must end in reverse order.
 */
#include "support/zatca_support.h"

#include "core/localization/my_translation.h"

#include <QRegularExpression>

#include <ctime>

ZatcaScopedTexts::ZatcaScopedTexts(const QString &language)
    : m_savedTables(Translator::instance().tables()), m_savedLanguage(Translator::instance().language())
{
    Translator::instance().setTables(MyTranslation::keys());
    Translator::instance().setLanguage(language);
}

ZatcaScopedTexts::~ZatcaScopedTexts()
{
    Translator::instance().setTables(m_savedTables);
    Translator::instance().setLanguage(m_savedLanguage);
}

ZatcaScopedTimeZone::ZatcaScopedTimeZone(const char *zone) : m_saved(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
{
    // The C library keeps the zone it has read, so tzset() must follow each change of TZ.
    qputenv("TZ", zone);
    tzset();
}

ZatcaScopedTimeZone::~ZatcaScopedTimeZone()
{
    // m_had tells an unset TZ from an empty one; qgetenv() gives an empty value for both.
    if (m_had)
        qputenv("TZ", m_saved);
    else
        qunsetenv("TZ");
    tzset();
}

std::map<int, QByteArray> qrRecords(const QString &qr)
{
    std::map<int, QByteArray> records;
    const QByteArray bytes = QByteArray::fromBase64(qr.toLatin1());
    for (int i = 0; i + 1 < bytes.size();) {
        // Read as unsigned: a length byte of 0x90 is 144, not -112. The bytes 01 03 41 42 43 give
        // record 1 = "ABC" and move i from 0 to 5. A repeated tag keeps its last value.
        const int tag = uchar(bytes[i]);
        const int length = uchar(bytes[i + 1]);
        records[tag] = bytes.mid(i + 2, length);
        i += 2 + length;
    }
    return records;
}

QStringList xmlValues(const QString &xml, const QString &element)
{
    QStringList values;
    // Matches elements that hold plain text; one with child elements is passed over.
    const QRegularExpression re(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(QRegularExpression::escape(element)));
    for (auto it = re.globalMatch(xml); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

QString textBetween(const QString &text, const QString &open, const QString &close)
{
    const int start = text.indexOf(open);
    if (start < 0)
        return {};
    const int end = text.indexOf(close, start + open.size());
    return text.mid(start + open.size(), end - start - open.size());
}
