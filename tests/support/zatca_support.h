#pragma once

#include "platform/translator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

// The application's real texts in one language for the life of the object; the
// translator's previous tables and language come back afterwards.
class ZatcaScopedTexts {
public:
    explicit ZatcaScopedTexts(const QString &language);
    ~ZatcaScopedTexts();

private:
    QHash<QString, Translator::Table> m_savedTables;
    QString m_savedLanguage;
};

// The station's time zone (an Olson name, "Asia/Riyadh") for the life of the object.
class ZatcaScopedTimeZone {
public:
    explicit ZatcaScopedTimeZone(const char *zone);
    ~ZatcaScopedTimeZone();

private:
    QByteArray m_saved;
    bool m_had = false;
};

// The records of a QR payload (Base64 of tag, length, value), by tag.
std::map<int, QByteArray> qrRecords(const QString &qr);

// The values of one element of a document, in document order.
QStringList xmlValues(const QString &xml, const QString &element);

// The text between the first `open` and the `close` after it; empty when `open` is not there.
QString textBetween(const QString &text, const QString &open, const QString &close);
