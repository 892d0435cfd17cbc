#pragma once

#include "widget/general/kit_style.h"

// Looks of the settings, home and branch panels and the category printer sheet.
namespace kit_style {

// A framed, rounded panel of what the selector picks ("QFrame#row").
inline QString framedSheet(const QString &selector, const QString &fill, const QString &border, int radius)
{
    return QStringLiteral("%1 { background: %2; border: 1px solid %3; border-radius: %4px; }").arg(selector, fill, border).arg(radius);
}
// A rounded panel without a frame.
inline QString roundedSheet(const QString &selector, const QString &fill, int radius)
{
    return QStringLiteral("%1 { background: %2; border-radius: %3px; }").arg(selector, fill).arg(radius);
}
// A rounded patch behind an icon or a mark.
inline QString badgeSheet(const QString &fill, int radius)
{
    return QStringLiteral("background: %1; border-radius: %2px;").arg(fill).arg(radius);
}
inline QString iconTileSheet(const QString &fill) { return badgeSheet(fill, 8) + QStringLiteral(" border: none;"); }
inline QString fillSheet(const QString &fill) { return QStringLiteral("background: %1;").arg(fill); }
// Text in a colour on a card: no frame, no background of its own.
inline QString plainTextSheet(const QColor &c)
{
    return QStringLiteral("color: %1; background: transparent; border: none;").arg(c.name());
}
// A filled button with white text; padX pads its sides. The two below add the
// disabled and the hovered fills.
inline QString filledButtonSheet(const QColor &fill, int radius, int padX = 0)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border-radius: %2px; border: none;").arg(fill.name()).arg(radius)
        + (padX ? QStringLiteral(" padding: 0 %1px;").arg(padX) : QString()) + QStringLiteral(" }");
}
inline QString disabledFillSheet(const QString &fill) { return QStringLiteral(" QPushButton:disabled { background: %1; }").arg(fill); }
inline QString hoverFillSheet(const QString &fill)
{
    return QStringLiteral(" QPushButton:hover, QPushButton:focus { background: %1; }").arg(fill);
}
// A round tool button filled in a colour.
inline QString roundToolButtonSheet(const QColor &fill)
{
    return QStringLiteral("QToolButton { background: %1; border-radius: 18px; border: none; }").arg(fill.name());
}
// A one-line field framed in light grey, its frame in the focus colour while typing.
inline QString lineFieldSheet(const QString &focus, const QString &fill = QString())
{
    return QStringLiteral("QLineEdit { border: 1px solid #E2E8F0; border-radius: 8px; padding: 0 8px;")
        + (fill.isEmpty() ? QString() : QStringLiteral(" background: %1;").arg(fill))
        + QStringLiteral(" } QLineEdit:focus { border-color: %1; }").arg(focus);
}
inline QString bareLineEditSheet() { return QStringLiteral("QLineEdit { border: none; background: transparent; }"); }

// Settings: the strip over a section, a found device, a row leading to another screen.
inline QString sectionStripSheet(const QColor &fill)
{
    return QStringLiteral("QFrame#strip { background: %1; border: none; border-top-left-radius: 13px;"
                          " border-top-right-radius: 13px; border-bottom: 1px solid #E2E8F0; }").arg(fill.name());
}
inline QString deviceEntrySheet(const QString &fill, const QString &border)
{
    return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 8px;"
                          " text-align: left; }").arg(fill, border);
}
inline QString linkRowSheet(const QColor &focus)
{
    return QStringLiteral("QPushButton { background: #F8FAFC; border: 1px solid #E2E8F0; border-radius: 10px; }"
                          " QPushButton:hover, QPushButton:focus { border-color: %1; }").arg(focus.name());
}

// Home: the blue header, its panels, the count badge and the shortcut buttons.
inline QString homeHeaderSheet()
{
    return QStringLiteral("QFrame#homeHeader { border-radius: 16px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                          " stop:0 #1E88E5, stop:1 #1565C0); } QLabel { color: white; background: transparent; }");
}
inline QString homePanelSheet(const QString &id)
{
    return QStringLiteral("QFrame#%1 { background: white; border-radius: 12px;"
                          " border: 1px solid #E2E8F0; }").arg(id);
}
inline QString homeCountSheet()
{
    return QStringLiteral("QLabel { color: #1976D2; background: #E3F2FD; border-radius: 10px;"
                          " padding: 3px 10px; }");
}
inline QString homeShortcutSheet(const QColor &text)
{
    QColor tint = text;
    tint.setAlphaF(0.1);
    QColor border = text;
    border.setAlphaF(0.3);
    QColor hover = text;
    hover.setAlphaF(0.18);
    return QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 10px;"
                          " padding: 8px 14px; } QPushButton:hover, QPushButton:focus { background: %4; }")
        .arg(text.name(), tint.name(QColor::HexArgb), border.name(QColor::HexArgb), hover.name(QColor::HexArgb));
}

// The category printer sheet's buttons.
inline QString printerSearchButtonSheet()
{
    return QStringLiteral("QPushButton { background: #1E88E5; color: white; border-radius: 6px;"
                          " padding: 4px 10px; } QPushButton:disabled { background: #90CAF9; }");
}
inline QString printerCancelButtonSheet()
{
    return QStringLiteral("QPushButton { border: 1px solid #BDBDBD; border-radius: 8px;"
                          " background: white; min-height: 40px; }");
}
inline QString printerSaveButtonSheet()
{
    return QStringLiteral("QPushButton { border-radius: 8px; background: #3498DB; color: white;"
                          " min-height: 40px; }");
}

// Branches: the question's buttons and sign, and the notices.
inline QString branchButtonSheet(const QColor &fill, const QColor &text, const QColor &border)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; "
                          "padding: 6px 18px; font-weight: bold; }")
        .arg(fill.name(), text.name(), border.name());
}
inline QString signSheet(const QColor &c) { return QStringLiteral("color: %1; font-size: 26px;").arg(c.name()); }
inline QString noticeSheet(const QColor &fill, const QColor &text, const QString &border = QString())
{
    return QStringLiteral("background: %1; color: %2;").arg(fill.name(), text.name())
        + (border.isEmpty() ? QString() : QStringLiteral(" border: 1px solid %1;").arg(border))
        + QStringLiteral(" border-radius: 8px; padding: 8px 12px;");
}

} // namespace kit_style
