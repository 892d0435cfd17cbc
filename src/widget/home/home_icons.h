#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// Icons of the dashboard and the settings screen that the kit does not draw ("cart",
// "truck", "search_off", "tune", "barcode", "stamp", "qr", "bell", "bluetooth", ...);
// any other name is the kit's.
namespace home_icons {

QPixmap pixmap(const QString &name, int size, const QColor &color, bool mirrored = false);

} // namespace home_icons
