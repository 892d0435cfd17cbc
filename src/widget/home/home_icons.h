#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// Icons of the dashboard: its own ("cart", "cart_add", "truck", "dashboard",
// "search_off", "arrow_forward", "close", "assignment_return"), else the kit's.
namespace home_icons {

QPixmap pixmap(const QString &name, int size, const QColor &color, bool mirrored = false);

} // namespace home_icons
