#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// Line icons of the screen parts, drawn in any colour. A name ending in "_add" is its
// base icon with a plus sign (the entries that create a record).
//
// Names: home receipt undo redo bag people person store shop category box inventory
// warehouse cash history branch manager badge payments expense business chart globe
// account settings backup logout back search add calendar arrow_drop_down chevron_down
// help check_circle cancel all phone email location tag notes lock number money image
// edit delete print refresh more_vert warning arrow_down arrow_up view folder; and any of them + "_add".
namespace kit_icons {

QStringList names();
bool has(const QString &name);

// "back" points against the reading direction when mirrored is true (right to left).
QPixmap pixmap(const QString &name, int size, const QColor &color, qreal devicePixelRatio = 2.0,
               bool mirrored = false);
QIcon icon(const QString &name, const QColor &color, int size = 24, bool mirrored = false);

// Draws an SVG document into a square pixmap of the given logical size.
QPixmap renderSvg(const QByteArray &svg, int size, qreal devicePixelRatio = 2.0, bool mirrored = false);

// The icon in a rounded badge of the given fill (menu rows).
QPixmap badge(const QString &name, int size, int iconSize, const QColor &fill, const QColor &color,
              qreal radius, qreal devicePixelRatio = 2.0);

} // namespace kit_icons
