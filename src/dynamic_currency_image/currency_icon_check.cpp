/*
 * Decides whether a picked file may serve as a currency icon, and answers the first rule it breaks
 * with ready-made texts in two languages. The cheap tests on byte count and name come before
 * decoding, and the later tests rely on the decoded picture. For PNG content, transparency is
 * judged from the file's own chunks instead of the decoded image.
 */
#include "dynamic_currency_image/currency_icon_check.h"

#include <QImage>
#include <QtEndian>

namespace {

CurrencyIconRefusal refusal(CurrencyIconRefusal::Kind kind)
{
    switch (kind) {
    case CurrencyIconRefusal::Size:
        return {kind, QStringLiteral("خطأ في الحجم"), QStringLiteral("Size Error"),
                QStringLiteral("يجب ألا يتجاوز حجم الصورة 100 كيلوبايت"), QStringLiteral("Image size must not exceed 100 KB")};
    case CurrencyIconRefusal::Format:
        return {kind, QStringLiteral("صيغة خاطئة"), QStringLiteral("Invalid Format"),
                QStringLiteral("يجب أن تكون الصورة بصيغة PNG فقط"), QStringLiteral("Image must be in PNG format only")};
    case CurrencyIconRefusal::Read:
        return {kind, QStringLiteral("خطأ في القراءة"), QStringLiteral("Read Error"),
                QStringLiteral("تعذر قراءة الصورة، الرجاء اختيار صورة صالحة"),
                QStringLiteral("Could not read image, please select a valid image")};
    case CurrencyIconRefusal::Dimensions:
        return {kind, QStringLiteral("أبعاد خاطئة"), QStringLiteral("Invalid Dimensions"),
                QStringLiteral("يجب أن يكون مقاس الصورة بالضبط 50x50 بكسل"),
                QStringLiteral("Image dimensions must be exactly 50x50 pixels")};
    // Transparency leaves the switch and shares the final return, which also ensures that the
    // function ends with a value for any other kind.
    case CurrencyIconRefusal::Transparency:
        break;
    }
    return {CurrencyIconRefusal::Transparency, QStringLiteral("خطأ في الشفافية"), QStringLiteral("Transparency Error"),
            QStringLiteral("الصورة يجب أن تكون شفافة (بدون خلفية)"),
            QStringLiteral("Image must be transparent (without background)")};
}

// For PNG content the channel count follows the colour type, a transparency chunk
// adding alpha (a palette then has four channels); other formats answer by the
// decoded picture.
bool hasAlpha(const QByteArray &bytes, const QImage &image)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.startsWith(signature))
        return image.hasAlphaChannel();
    int colourType = -1;
    // Chunks start right after the 8-byte signature. Each has a 4-byte big-endian length, a 4-byte
    // type, the data and a 4-byte checksum.
    qsizetype pos = 8;
    while (pos + 8 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + pos);
        const QByteArray type = bytes.mid(pos + 4, 4);
        // Within the IHDR data, width and height take 4 bytes each and the bit depth one, which
        // puts the colour type at offset 9. Ten data bytes must therefore be present before it is
        // read.
        if (type == "IHDR" && pos + 8 + 10 <= bytes.size())
            colourType = static_cast<unsigned char>(bytes.at(pos + 8 + 9));
        else if (type == "tRNS")
            return true;
        else if (type == "IDAT" || type == "IEND")
            break;
        // The 12 covers length, type and checksum. IHDR has 13 data bytes, so the walk goes from 8
        // to 8 + 12 + 13 = 33.
        pos += 12 + static_cast<qsizetype>(length);
    }
    // Types 4 and 6 are greyscale and RGB with alpha. The channel's presence is enough; a picture
    // whose pixels are all opaque still passes.
    return colourType == 4 || colourType == 6;
}

} // namespace

std::optional<CurrencyIconRefusal> checkCurrencyIcon(const QString &path, const QByteArray &bytes)
{
    // The limit is inclusive: 102400 bytes pass and 102401 are refused.
    if (static_cast<double>(bytes.size()) / 1024.0 > 100.0)
        return refusal(CurrencyIconRefusal::Size);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Only the part after the last dot counts, in any case: "logo.PNG" passes and "logo.png.jpg"
    // does not.
    const QString extension = (dot < 0 ? path : path.mid(dot + 1)).toLower();
    if (extension != QLatin1String("png"))
        return refusal(CurrencyIconRefusal::Format);
    // No format is given, so Qt detects it from the content and not from the name. This is why
    // hasAlpha must also cope with bytes that are not PNG.
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return refusal(CurrencyIconRefusal::Read);
    if (image.width() != 50 || image.height() != 50)
        return refusal(CurrencyIconRefusal::Dimensions);
    if (!hasAlpha(bytes, image))
        return refusal(CurrencyIconRefusal::Transparency);
    return std::nullopt;
}
