#pragma once

#include "widget/general/kit_style.h"

// Looks of the first screens: choosing the mode, the country and signing in.
namespace kit_style {

// A white panel with large round corners.
inline QString whitePanelSheet(const QString &id) { return QStringLiteral("#%1{background:white;border-radius:16px;}").arg(id); }
// A framed patch of colour.
inline QString framedFillSheet(const QString &fill, const QString &border, int radius)
{
    return QStringLiteral("background:%1;border:1px solid %2;border-radius:%3px;").arg(fill, border).arg(radius);
}
// Text laid on a framed card: no frame, no background of its own.
inline QString cardTextSheet(const QString &colour)
{
    return QStringLiteral("color:%1;border:none;background:transparent;").arg(colour);
}
inline QString countryToastSheet()
{
    return QStringLiteral("#countryToast{background:#E8F5E9;border:1px solid #A5D6A7;border-radius:10px;}"
                          "QLabel{color:#1B5E20;}");
}
inline QString countryButtonSheet(const QColor &fill)
{
    return QStringLiteral("QPushButton{background:%1;color:white;border-radius:10px;font-weight:bold;"
                          "padding:0 16px;}").arg(fill.name());
}
inline QString countryRowSheet()
{
    return QStringLiteral("QPushButton{text-align:left;background:white;border:none;border-bottom:1px solid #EEE;}"
                          "QPushButton:hover,QPushButton:focus{background:#F1F8FF;}");
}
// A mode card framed in its colour, and its "select" pill.
inline QString modeCardSheet(const QColor &c)
{
    return QStringLiteral("QPushButton{background:white;border:2px solid %1;border-radius:16px;}"
                          "QPushButton:hover,QPushButton:focus{background:%2;}")
        .arg(c.name(), c.lighter(185).name());
}
inline QString modeSelectPillSheet(const QColor &c)
{
    return QStringLiteral("background:%1;color:white;border-radius:12px;padding:4px 16px;").arg(c.name());
}
// A language choice: filled when it is the one in use.
inline QString languageButtonSheet(const QString &fill, const QString &text)
{
    return QStringLiteral("QPushButton{background:%1;color:%2;border-radius:8px;padding:4px 14px;}").arg(fill, text);
}
inline QString serverSaveButtonSheet(const QColor &fill)
{
    return QStringLiteral("QPushButton{background:%1;color:white;border-radius:6px;padding:6px 16px;}").arg(fill.name());
}
// The sign-in card: its fields, its button and the message over it.
inline QString authFieldSheet()
{
    return QStringLiteral("QLineEdit{border:1px solid #D0D5DD;border-radius:10px;padding:0 10px;background:white;}"
                          "QLineEdit:focus{border:2px solid #3498DB;}");
}
inline QString loginButtonSheet()
{
    return QStringLiteral("QPushButton{background:#3498DB;color:white;border-radius:10px;font-weight:bold;}"
                          "QPushButton:hover,QPushButton:focus{background:#2980B9;}");
}
inline QString loginOverlayTextSheet()
{
    return QStringLiteral("background:rgba(0,0,0,170);color:white;font-size:16px;font-weight:bold;"
                          "border-radius:12px;padding:16px;");
}
// The first start's note asking for the administrator's password, and its green button.
inline QString firstAdminNoteSheet()
{
    return framedFillSheet(QStringLiteral("#FFF8E1"), QStringLiteral("#FFE082"), 8) + QStringLiteral("padding:8px;");
}
inline QString firstAdminSaveSheet()
{
    return QStringLiteral("QPushButton{background:#27AE60;color:white;border-radius:10px;font-weight:bold;}");
}

} // namespace kit_style
