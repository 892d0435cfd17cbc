#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Why a picked currency icon file is refused, with its built-in Arabic and English
// title and message.
struct CurrencyIconRefusal {
    enum Kind { Size, Format, Read, Dimensions, Transparency } kind;
    QString titleAr, titleEn, messageAr, messageEn;
};

// Checks a picked file in order: at most 100 KB, a ".png" name, a decodable picture,
// exactly 50 by 50 pixels, and an alpha channel. Nothing answered: accepted.
std::optional<CurrencyIconRefusal> checkCurrencyIcon(const QString &path, const QByteArray &bytes);
