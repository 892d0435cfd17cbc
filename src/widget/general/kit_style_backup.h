#pragma once

#include "widget/general/kit_style.h"

// Looks of the backup screen, its statistics and its dialogs.
namespace kit_style {

// A switch drawn as a check box with a pill, filled in the colour when on.
inline QString pillSwitchSheet(const QColor &on)
{
    return QStringLiteral("QCheckBox::indicator{width:40px;height:22px;border-radius:11px;background:#BDBDBD;}"
                          "QCheckBox::indicator:checked{background:%1;}").arg(on.name());
}
// A white button framed and written in a colour, tinted under the pointer.
inline QString outlinedColorButtonSheet(const QColor &c)
{
    return QStringLiteral("QPushButton{color:%1;border:1px solid %1;border-radius:8px;padding:6px 12px;background:white;}"
                          "QPushButton:hover{background:rgba(%2,%3,%4,20);}")
        .arg(c.name()).arg(c.red()).arg(c.green()).arg(c.blue());
}
// The round floating buttons: import above, new backup below.
inline QString backupImportButtonSheet()
{
    return QStringLiteral("QPushButton{background:#FB8C00;color:white;border-radius:22px;font-size:18px;}");
}
inline QString backupNewButtonSheet()
{
    return QStringLiteral("QPushButton{background:#1E88E5;color:white;border-radius:24px;padding:0 22px;font-weight:bold;font-size:14px;}");
}
inline QString backupBarSheet(const QString &id) { return whiteBarSheet(id) + QStringLiteral("QToolButton{border:none;padding:6px;}"); }
inline QString backupMenuButtonSheet()
{
    return QStringLiteral("QToolButton{font-size:20px;font-weight:bold;}QToolButton::menu-indicator{image:none;}");
}
// The blue card of the database in use, white text on it.
inline QString backupDatabaseCardSheet()
{
    return QStringLiteral("#databaseCard{background:qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 #1E88E5,stop:1 #1565C0);border-radius:14px;}"
                          "QLabel{color:white;background:transparent;}");
}
inline QString backupDatabaseCaptionSheet() { return QStringLiteral("font-size:12px;color:rgba(255,255,255,200);"); }
inline QString backupCountPillSheet()
{
    return QStringLiteral("background:#E3F2FD;color:#1E88E5;border-radius:10px;padding:2px 10px;font-weight:bold;");
}
// A row of the password menu; greyed out when it cannot be picked.
inline QString backupMenuRowSheet()
{
    return QStringLiteral("QPushButton{text-align:left;border:none;border-bottom:1px solid #EEEEEE;padding:6px;background:white;}"
                          "QPushButton:hover{background:#F5F5F5;}QPushButton:disabled{color:#BDBDBD;}");
}
inline QString backupMenuRowTitleSheet(bool enabled)
{
    return QStringLiteral("font-weight:bold;background:transparent;") + (enabled ? QString() : QStringLiteral("color:#BDBDBD;"));
}
// The backup dialogs: white throughout, buttons filled or outlined.
inline QString backupDialogSheet()
{
    return QStringLiteral("QDialog, QScrollArea, QScrollArea > QWidget > QWidget{background:white;}");
}
inline QString backupFilledButtonSheet(const QString &fill)
{
    return QStringLiteral("QPushButton{background:%1;color:white;border-radius:6px;padding:6px 18px;font-weight:bold;}").arg(fill);
}
inline QString backupOutlinedButtonSheet()
{
    return QStringLiteral("QPushButton{background:white;color:#1E88E5;border:1px solid #1E88E5;border-radius:6px;padding:6px 18px;}");
}
// A figure of the statistics on a light tint of its colour.
inline QString backupFigureSheet(const QColor &c)
{
    return QStringLiteral("QFrame{background:%1;border-radius:8px;}").arg(rgbaText(c, 20));
}
inline QString backupFigureValueSheet(const QColor &c)
{
    return QStringLiteral("color:%1;font-size:20px;font-weight:bold;background:transparent;").arg(c.name());
}
inline QString thinProgressBarSheet(const QColor &chunk)
{
    return QStringLiteral("QProgressBar{background:#EEEEEE;border:none;border-radius:3px;}"
                          "QProgressBar::chunk{background:%1;border-radius:3px;}").arg(chunk.name());
}

} // namespace kit_style
