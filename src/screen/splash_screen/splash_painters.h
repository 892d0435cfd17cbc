#pragma once

#include <QSizeF>

class QPainter;

// The splash background: five growing, fading circles and three waves, moved by the
// repeating animation value t (0 to 1).
class ModernBackgroundPainter {
public:
    static void paint(QPainter &painter, const QSizeF &size, double t);
};

// Thirty rising particles and fifteen twinkling dots over the splash background.
class ParticlesPainter {
public:
    static void paint(QPainter &painter, const QSizeF &size, double t);
};
