/*
 * Draws two layers of the splash purely from the size and the value t, keeping nothing between
 * frames. Circles and rising particles shift t by their index and wrap it at 1, which spreads them
 * over the cycle. Both functions save and restore the painter, so the caller's settings survive.
 */
#include "screen/splash_screen/splash_painters.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
QColor whiteAlpha(double fraction)
{
    // 0.05 gives 12.75, rounded to an alpha of 13.
    return QColor(255, 255, 255, static_cast<int>(std::lround(fraction * 255)));
}
} // namespace

void ModernBackgroundPainter::paint(QPainter &painter, const QSizeF &size, double t)
{
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // With t 0.5 and i 3 the sum 1.1 wraps to 0.1: a small circle, 0.03 of the width, near its
        // strongest white.
        const double p = std::fmod(t + 0.2 * i, 1.0);
        painter.setBrush(whiteAlpha((1 - p) * 0.1));
        const QPointF centre((0.2 + 0.15 * i) * w, (0.3 + 0.1 * i) * h);
        const double r = 0.3 * w * p;
        painter.drawEllipse(centre, r, r);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(whiteAlpha(0.05), 2));
    for (int i = 0; i < 3; ++i) {
        const double y0 = (0.3 + 0.2 * i) * h;
        QPainterPath path(QPointF(0, y0));
        for (double x = 0; x < w; x += 20)
            path.lineTo(x, y0 + 30 * std::sin(x / 50 + 6.28 * t));
        painter.drawPath(path);
    }
    painter.restore();
}

void ParticlesPainter::paint(QPainter &painter, const QSizeF &size, double t)
{
    const double w = size.width();
    const double h = size.height();
    // A zero width or height would make the fmod calls below return NaN.
    if (w <= 0 || h <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 30; ++i) {
        const double p = std::fmod(t + 0.03 * i, 1.0);
        painter.setBrush(whiteAlpha((1 - p) * 0.6));
        const double x = std::fmod((i % 5) * w / 5 + 100 * p, w);
        const double r = (i % 3) + 1.5;
        // p runs from 0 at the bottom edge to 1 at the top.
        painter.drawEllipse(QPointF(x, h - p * h), r, r);
    }
    for (int i = 0; i < 15; ++i) {
        const double s = std::sin(6.28 * t + i);
        painter.setBrush(whiteAlpha((s + 1) / 2 * 0.3));
        painter.drawEllipse(QPointF(0.07 * i * w, std::fmod(0.13 * i, 1.0) * h), 2, 2);
    }
    painter.restore();
}
