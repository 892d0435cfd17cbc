/*
 * Draws small line icons with QPainter on a 24 by 24 grid, scaled to the size and pixel ratio
 * asked for. pixmap sets up the canvas and one round-ended pen, then picks the strokes by name;
 * shapes used by two names have helpers of their own.
 */
#include "widget/settings/printer_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace printer_icons {

namespace {

// Paths on a 24 by 24 grid.
void drawPrinter(QPainter &p)
{
    p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
    p.drawRect(QRectF(7, 3.5, 10, 5.5));
    p.drawRect(QRectF(7, 14, 10, 6.5));
}

void drawBluetooth(QPainter &p)
{
    QPainterPath path;
    path.moveTo(7, 7.5);
    path.lineTo(16.5, 16);
    path.lineTo(12, 20.5);
    path.lineTo(12, 3.5);
    path.lineTo(16.5, 8);
    path.lineTo(7, 16.5);
    p.drawPath(path);
}

} // namespace

QPixmap pixmap(const QString &name, int size, const QColor &color, qreal devicePixelRatio)
{
    // Size 24 at ratio 2.0 gives 48 by 48 pixels, while the painter still counts 24 units a side.
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap holds undefined pixels until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("printer")) {
        drawPrinter(p);
    } else if (name == QLatin1String("printer_off")) {
        drawPrinter(p);
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
    } else if (name == QLatin1String("bluetooth")) {
        drawBluetooth(p);
    } else if (name == QLatin1String("bluetooth_search")) {
        p.save();
        // Moves the glyph from x 7 to 16.5 over to 5 to 14.5, clear of the arc whose box starts at
        // 16; restore puts the arc back on the plain grid.
        p.translate(-2, 0);
        drawBluetooth(p);
        p.restore();
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this
        // one runs from -60 to 60 degrees.
        p.drawArc(QRectF(16, 6, 5, 12), -60 * 16, 120 * 16);
    } else if (name == QLatin1String("wifi")) {
        for (int i = 0; i < 3; ++i) {
            // Radii 4, 8.5 and 13 share the centre (12, 19), where the dot is drawn.
            const qreal r = 4 + i * 4.5;
            p.drawArc(QRectF(12 - r, 19 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
        }
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 19), 1.2, 1.2);
    } else if (name == QLatin1String("computer")) {
        p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
        p.drawLine(QPointF(12, 16), QPointF(12, 20));
    } else if (name == QLatin1String("refresh")) {
        // Starts at 60 degrees and spans 290, leaving a gap of 70 degrees for the arrow head.
        p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 290 * 16);
        QPainterPath head;
        head.moveTo(15.5, 3.5);
        head.lineTo(16, 7.5);
        head.lineTo(12, 8);
        p.drawPath(head);
    } else if (name == QLatin1String("close")) {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    } else if (name == QLatin1String("label")) {
        p.drawPolygon(QPolygonF({{3, 6}, {15, 6}, {21, 12}, {15, 18}, {3, 18}}));
    } else if (name == QLatin1String("receipt_paper")) {
        // The torn foot of a till roll.
        p.drawPolygon(QPolygonF(
            {{6, 3}, {18, 3}, {18, 21}, {16, 19.5}, {14, 21}, {12, 19.5}, {10, 21}, {8, 19.5}, {6, 21}}));
        p.drawLine(QPointF(9, 8), QPointF(15, 8));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
    } else if (name == QLatin1String("invoice")) {
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
        p.drawLine(QPointF(8, 8), QPointF(16, 8));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        p.drawLine(QPointF(8, 16), QPointF(13, 16));
    }
    return pm;
}

} // namespace printer_icons
