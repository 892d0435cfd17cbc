#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Barcode symbols (QR Code, Code 128, Code 39) drawn by zint, as raster images for
// screens and as vector bars for documents.
namespace barcode {

enum class Symbology { QrCode, Code128, Code39 };

// QR error-correction levels L, M, Q and H.
enum class QrLevel { Low = 1, Medium = 2, Quartile = 3, High = 4 };

struct Options {
    // 1.0 draws 2 pixels per module.
    double scale = 1.0;
    QrLevel qrLevel = QrLevel::Low;
    // zint's own human-readable text under linear symbols (raster only).
    bool humanReadableText = false;
    // The standard quiet zones around the symbol (raster only).
    bool quietZones = true;
};

struct Image {
    QImage image;
    QString error;   // zint's message when the data cannot be encoded
    bool ok() const { return error.isEmpty() && !image.isNull(); }
};

// The symbol of the data as an RGB image. Code 39 upper-cases the data; data that the
// symbology cannot hold (or empty data) answers an error and a null image.
Image render(Symbology symbology, const QString &data, const Options &options = {});

// The symbol as dark rectangles in a box of `size` (module units of zint, no quiet
// zones, no text), for drawing at any size without resampling.
struct Vector {
    QSizeF size;
    QList<QRectF> bars;
    QString error;
    bool ok() const { return error.isEmpty() && !bars.isEmpty(); }
};
Vector vector(Symbology symbology, const QString &data, QrLevel qrLevel = QrLevel::Low);

} // namespace barcode
