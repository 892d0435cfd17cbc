/*
 * Captures console lines and makes small image files in memory for tests. The image builders draw
 * one flat colour and share encode(), which returns the file's bytes; writeFile() puts such bytes
 * on disk.
 */
#include "support/shell_support.h"

#include "platform/console.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

ConsoleCapture::ConsoleCapture()
{
    console::setSink([this](const QString &line) { lines << line; });
}

ConsoleCapture::~ConsoleCapture()
{
    // The sink holds this object's address, so it must go before lines does.
    console::setSink({});
}

namespace {
QByteArray encode(const QImage &image, const char *format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}
} // namespace

QByteArray pngBytes(int w, int h, bool alpha, qsizetype padTo)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? QColor(20, 40, 60, 128) : QColor(20, 40, 60));
    QByteArray bytes = encode(image, "PNG");
    // Zeros after the picture's end bring the file to a wanted size: 900 bytes with padTo 1000
    // gain 100. A smaller padTo changes nothing.
    if (padTo > bytes.size())
        bytes.append(QByteArray(padTo - bytes.size(), '\0'));
    return bytes;
}

QByteArray palettePngWithTransparency(int w, int h)
{
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable({qRgba(10, 20, 30, 255), qRgba(0, 0, 0, 0)});
    // Every pixel uses the opaque entry 0, so the transparency is in the palette alone.
    image.fill(0);
    return encode(image, "PNG");
}

QByteArray jpegBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return encode(image, "JPEG");
}

QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}
