#pragma once

#include "widget/general/kit_style_panels.h"

// Looks of the forms and dialogs: company, managers, items, about, branch choice, form
// cells, party payments and the log screens. Also the filled buttons and pills the carts share.
namespace kit_style {

// A button filled in a colour with white text; padding and bold are added when given.
inline QString whiteTextButtonSheet(const QString &fill, int radius, const QString &padding = QString(), bool bold = false)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border-radius: %2px;").arg(fill).arg(radius)
        + (padding.isEmpty() ? QString() : QStringLiteral(" padding: %1;").arg(padding))
        + (bold ? QStringLiteral(" font-weight: bold;") : QString()) + QStringLiteral(" }");
}
inline QString whiteTextButtonSheet(const QColor &fill, int radius, const QString &padding = QString(), bool bold = false)
{
    return whiteTextButtonSheet(fill.name(), radius, padding, bold);
}
// The fill of a button that cannot be pressed, written right after its look.
inline QString disabledBackgroundSheet(const QString &fill)
{
    return QStringLiteral("QPushButton:disabled { background: %1; }").arg(fill);
}
// A white button framed and written in a colour.
inline QString outlinedButtonSheet(const QColor &c)
{
    return QStringLiteral("QPushButton { border: 1px solid %1; color: %1; border-radius: 8px; background: white; }").arg(c.name());
}
// A rounded patch with text: counts, badges, numbers; padding and bold are added when given.
inline QString pillSheet(const QString &fill, const QString &text, int radius, const QString &padding = QString(),
                         bool bold = false)
{
    return QStringLiteral("background: %1; color: %2; border-radius: %3px;").arg(fill, text).arg(radius)
        + (padding.isEmpty() ? QString() : QStringLiteral(" padding: %1;").arg(padding))
        + (bold ? QStringLiteral(" font-weight: bold;") : QString());
}
// Where a picture is missing: a grey patch with its grey note.
inline QString emptyPictureSheet() { return QStringLiteral("background: #EEEEEE; color: #757575;"); }
inline QString roundedEmptyPictureSheet() { return emptyPictureSheet() + QStringLiteral(" border-radius: 8px;"); }
// Text in a colour at a pixel size.
inline QString sizedTextSheet(const QString &colour, int px)
{
    return QStringLiteral("color: %1; font-size: %2px;").arg(colour).arg(px);
}
// A green note of what was done.
inline QString doneNoteSheet()
{
    return QStringLiteral("background: #E8F5E9; color: #2E7D32; border: 1px solid #A5D6A7; border-radius: 8px; padding: 8px;");
}

// Company: the chosen logo framed in green and the strip under it.
inline QString logoPreviewSheet()
{
    return QStringLiteral("#logoPreview { border: 2px solid #43A047; border-radius: 12px; background: white; }");
}
inline QString logoPreviewStripSheet() { return pillSheet(QStringLiteral("#43A047"), QStringLiteral("white"), 6, QStringLiteral("4px")); }

// Managers: the kind of manager, chosen or not.
inline QString managerTypeSheet(bool chosen, const QColor &c)
{
    return chosen ? QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid %1; border-radius: 10px; }").arg(c.name())
                  : QStringLiteral("QPushButton { background: #F1F5F9; color: #374151; border: 1px solid #E2E8F0; "
                                   "border-radius: 10px; }");
}

// Items: a picture framed in blue.
inline QString pictureFrameSheet() { return QStringLiteral("#pictureFrame { border: 3px solid #1E88E5; border-radius: 12px; }"); }

// About: the pale bar over the page.
inline QString aboutBarSheet() { return QStringLiteral("background:#F8F9FD;"); }

// Branch choice: the title, the captions and the list of branches.
inline QString branchCardSheet()
{
    return QStringLiteral("QWidget#branchCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }");
}
inline QString borderlessTextSheet(const QString &colour) { return QStringLiteral("color: %1; border: none;").arg(colour); }
inline QString branchComboSheet()
{
    return QStringLiteral(
        "QComboBox { background: white; border: 1px solid #9E9E9E; border-radius: 6px; padding: 0 12px; color: #2C3E50; }"
        "QComboBox:focus { border: 2px solid #3498DB; }"
        "QComboBox[error=\"true\"] { border: 1px solid #D32F2F; }"
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 28px; border: none; }"
        "QComboBox::down-arrow { image: url(:/icons/kit/arrow_drop_down.svg); width: 22px; height: 22px; }"
        "QComboBox QAbstractItemView { background: white; color: #2C3E50; selection-background-color: #E3F2FD;"
        " selection-color: #2C3E50; }");
}

// Form cells: the date picker, its buttons and the choice list.
inline QString formCalendarSheet()
{
    return QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: #6366F1; }"
                          "QCalendarWidget QToolButton { color: white; background: transparent; font-weight: 600; }"
                          "QCalendarWidget QAbstractItemView { selection-background-color: #6366F1; selection-color: white;"
                          " color: #374151; background: white; }");
}
inline QString formCalendarButtonSheet()
{
    return QStringLiteral("QPushButton { color: #6366F1; font-weight: 600; padding: 6px 14px; border: none; }"
                          "QPushButton:focus { background: rgba(99,102,241,0.12); border-radius: 6px; }");
}
inline QString formComboSheet()
{
    return QStringLiteral(
        "QComboBox { background: white; color: #374151; border: 1px solid #E2E8F0; border-radius: 12px; padding: 0 12px; }"
        "QComboBox:focus { border: 2px solid #6366F1; }"
        "QComboBox[error=\"true\"] { border: 1px solid #E53935; }"
        "QComboBox[error=\"true\"]:focus { border: 2px solid #E53935; }"
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 28px; border: none; }"
        "QComboBox::down-arrow { image: url(:/icons/kit/arrow_drop_down.svg); width: 22px; height: 22px; }"
        "QComboBox QAbstractItemView { background: white; color: #374151; selection-background-color: #EEF2FF;"
        " selection-color: #374151; }");
}

// Party payments: the band over the dialog, the way of paying, the fields.
inline QString topBandSheet(const QString &selector, const QColor &fill)
{
    return QStringLiteral("%1 { background: %2; border-top-left-radius: 14px; border-top-right-radius: 14px; }").arg(selector, fill.name());
}
inline QString paymentMethodSheet(bool chosen, const QColor &c)
{
    return chosen ? whiteTextButtonSheet(c, 8, QStringLiteral("8px"))
                  : QStringLiteral("QPushButton { background: white; color: #374151; border: 1px solid #E2E8F0; "
                                   "border-radius: 8px; padding: 8px; }");
}
inline QString whiteFramedButtonSheet(const QString &border, const QString &padding)
{
    return QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; padding: %2; background: white; }").arg(border, padding);
}
inline QString wrongFieldSheet(const QColor &c)
{
    return QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px; }").arg(c.name());
}

// Log screens: a status badge, its frame in the fill unless given.
inline QString logBadgeSheet(const QColor &text, const QColor &fill, const QColor &frame)
{
    return QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; padding: 2px 8px; }")
        .arg(text.name(), fill.name(QColor::HexArgb), (frame.isValid() ? frame : fill).name(QColor::HexArgb));
}

} // namespace kit_style
