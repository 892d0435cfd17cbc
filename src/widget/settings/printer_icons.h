#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// Line icons of the printer set-up that the kit does not draw: "printer",
// "printer_off" (crossed out), "bluetooth", "bluetooth_search", "wifi", "computer",
// "refresh", "close", "label", "receipt_paper", "invoice". Unknown names draw nothing.
namespace printer_icons {

QPixmap pixmap(const QString &name, int size, const QColor &color, qreal devicePixelRatio = 2.0);

} // namespace printer_icons
