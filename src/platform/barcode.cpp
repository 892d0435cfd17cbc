/*
 * Encodes text with zint and copies the result into Qt types, either as an RGB image or as a list
 * of dark rectangles. Both entry points follow the same path: refuse empty data, create a symbol,
 * set its options, encode, then copy. Failures come back in the error text of the result, not as
 * exceptions.
 */
#include "platform/barcode.h"

#include <zint.h>

#include <cstring>
#include <memory>

namespace barcode {
namespace {

// zint symbols must be released by zint's own function; it also frees the bitmap and vector data
// hanging from the symbol.
struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

int zintSymbology(Symbology s)
{
    switch (s) {
    case Symbology::QrCode: return BARCODE_QRCODE;
    case Symbology::Code128: return BARCODE_CODE128;
    case Symbology::Code39: return BARCODE_CODE39;
    }
    return BARCODE_CODE128;
}

Symbol makeSymbol(Symbology symbology, QrLevel level)
{
    Symbol s(ZBarcode_Create());
    // A null symbol is handed on, and both callers must test for it before setting options.
    if (!s)
        return s;
    s->symbology = zintSymbology(symbology);
    // Tells zint that the input is UTF-8, which matches the toUtf8() conversion in both callers.
    s->input_mode = UNICODE_MODE;
    // The meaning of option_1 depends on the symbology, so it is set for QR only. The enumerator
    // values are passed as zint's own level numbers, 1 to 4, and must not be renumbered.
    if (symbology == Symbology::QrCode)
        s->option_1 = static_cast<int>(level);
    return s;
}

QString zintError(const zint_symbol *s, int code)
{
    const QString text = QString::fromUtf8(s->errtxt).trimmed();
    // Falls back to the numeric code, so a failed encoding still leaves a non-empty error.
    return text.isEmpty() ? QStringLiteral("zint error %1").arg(code) : text;
}

// zint answers warnings below 5 and errors from 5 on.
constexpr int kFirstError = 5;

} // namespace

Image render(Symbology symbology, const QString &data, const Options &options)
{
    Image out;
    if (data.isEmpty()) {
        out.error = QStringLiteral("No data to encode");
        return out;
    }
    Symbol s = makeSymbol(symbology, options.qrLevel);
    if (!s) {
        out.error = QStringLiteral("Out of memory");
        return out;
    }
    s->scale = static_cast<float>(options.scale);
    s->show_hrt = options.humanReadableText ? 1 : 0;
    if (options.quietZones)
        s->output_options |= BARCODE_QUIET_ZONES;

    const QByteArray utf8 = data.toUtf8();
    // The length is counted in UTF-8 bytes, not characters: a two-letter Arabic text counts 4.
    const int rc = ZBarcode_Encode_and_Buffer(s.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                                              int(utf8.size()), 0);
    // A warning still yields a usable symbol, so it is accepted and its text is not passed on.
    if (rc >= kFirstError || !s->bitmap) {
        out.error = zintError(s.get(), rc);
        return out;
    }
    const int w = s->bitmap_width;
    const int h = s->bitmap_height;
    QImage image(w, h, QImage::Format_RGB888);
    // Copied row by row because QImage pads each line to a multiple of 4 bytes while zint packs
    // them: at a width of 50 a row has 150 bytes, but the QImage line takes 152.
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), s->bitmap + size_t(y) * size_t(w) * 3, size_t(w) * 3);
    out.image = image;
    return out;
}

Vector vector(Symbology symbology, const QString &data, QrLevel qrLevel)
{
    Vector out;
    if (data.isEmpty()) {
        out.error = QStringLiteral("No data to encode");
        return out;
    }
    Symbol s = makeSymbol(symbology, qrLevel);
    if (!s) {
        out.error = QStringLiteral("Out of memory");
        return out;
    }
    s->show_hrt = 0;
    s->output_options |= BARCODE_NO_QUIET_ZONES;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        s.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), 0);
    if (rc >= kFirstError || !s->vector) {
        out.error = zintError(s.get(), rc);
        return out;
    }
    out.size = QSizeF(s->vector->width, s->vector->height);
    // The rectangles are a linked list owned by the symbol, so they are copied out before it is
    // released at the end of the function.
    for (const zint_vector_rect *r = s->vector->rectangles; r; r = r->next) {
        // Colour -1 is the foreground; zint adds no background rectangles.
        if (r->colour == -1)
            out.bars.append(QRectF(r->x, r->y, r->width, r->height));
    }
    if (out.bars.isEmpty())
        out.error = QStringLiteral("Empty symbol");
    return out;
}

} // namespace barcode
