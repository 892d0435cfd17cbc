#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Captures console lines for the life of the object.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    QStringList lines;
};

// PNG bytes of a w×h picture; `alpha` keeps an alpha channel, `pad` appends bytes
// after the end of the picture until the file is that long (0: as written).
QByteArray pngBytes(int w, int h, bool alpha, qsizetype padTo = 0);
// A palette PNG whose palette carries transparency although every pixel is opaque.
QByteArray palettePngWithTransparency(int w, int h);
QByteArray jpegBytes(int w, int h);
// Writes bytes to dir/name and answers the path.
QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes);
