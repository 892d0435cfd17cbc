#pragma once

#include <QColor>
#include <QString>

// Looks of the window's own notices; the widget kit sits above this layer.
namespace platform_style {

// A notice on its colour: white text, its buttons bare white words.
inline QString noticeSheet(const QColor &background)
{
    return QStringLiteral("#notice { background: %1; } QLabel { color: white; }"
                          "QPushButton { color: white; background: transparent; border: none;"
                          " font-weight: bold; padding: 6px 16px; }")
        .arg(background.name());
}
// The text of a snackbar, laid on the bar's own painting.
inline QString snackbarTextSheet() { return QStringLiteral("color: white; background: transparent;"); }

} // namespace platform_style
