/*
 * Loads the currency sign for documents as raw bytes plus the decoded image. It tries the icon of
 * the stored country first and falls back to the empty sign if there is no choice or its picture
 * fails. The stored choice is read again on each call.
 */
#include "dynamic_currency_image/load_dynamic_currency_image.h"

#include "dynamic_currency_image/country_currency_model.h"
#include "platform/console.h"

#include <QFile>

#include <stdexcept>

namespace {

const QString kConsoleLine = QStringLiteral("⚠️ خطأ أثناء تحميل صورة العملة: ");

CurrencyPicture pictureOf(const QString &assetPath)
{
    QFile file(assetResource(assetPath));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("asset not found: " + assetPath.toStdString());
    CurrencyPicture out{file.readAll(), {}};
    out.image = QImage::fromData(out.bytes);
    // Throwing here, as for a missing file, lets the caller treat both failures alike.
    if (out.image.isNull())
        throw std::runtime_error("not a picture: " + assetPath.toStdString());
    return out;
}

} // namespace

CurrencyPicture loadDynamicCurrencyImage()
{
    try {
        // The element and the documents report an unreadable choice each in its words.
        const std::optional<CountryCurrency> country = readSelectedCountry(kConsoleLine);
        if (country)
            return pictureOf(country->iconAssetPath);
    } catch (const std::exception &e) {
        console::line(kConsoleLine + QString::fromUtf8(e.what()));
    }
    // This runs outside the try, so a failure to load the empty sign itself reaches the caller as
    // an exception.
    return pictureOf(QString::fromLatin1(kEmptyCurrencySymbol));
}
