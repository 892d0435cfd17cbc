#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QLabel;
class QToolButton;
class QWidget;

// The cells of the catalogue's lists (items and categories).
namespace catalogue_cells {

// A centred text.
QLabel *cellText(const QString &text);
// A flat icon button whose tooltip is also its accessible name.
QToolButton *iconButton(const QString &icon, const QColor &colour, const QString &tip, std::function<void()> action);

} // namespace catalogue_cells
