#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QLabel;

// The small pieces both returns screens are built from.
namespace returns_widgets {

// The returns screens' colours.
inline const QColor kBlue{0x21, 0x96, 0xF3};
inline const QColor kGreen{0x4C, 0xAF, 0x50};
inline const QColor kOrange{0xFF, 0x98, 0x00};
inline const QColor kRed{0xE5, 0x39, 0x35};
inline const QColor kYellow{0xF9, 0xA8, 0x25};
inline const QColor kGrey{0x75, 0x75, 0x75};

// Kept left to right inside Arabic lines (numbers, dates).
QString ltr(const QString &t);
// A text whose first strong letter runs against the interface (an Arabic name on the
// English screen) keeps the interface's side instead of jumping to the other edge.
QString onInterfaceSide(const QString &t);
QLabel *text(const QString &t, int size = 10, bool bold = false, const QColor &colour = {});
QLabel *icon(const QString &name, const QColor &colour, int size);
// A frame styled by its own object name, so the style does not reach its children.
QFrame *card(const QString &objectName, const QString &style);

} // namespace returns_widgets
