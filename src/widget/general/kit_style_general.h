#pragma once

#include "widget/general/kit_style.h"

// Looks of the shared screen parts: the frame and its bar, the forms, the tables, the
// question dialog, the branch filter, the drop area and the kit's blue button.
namespace kit_style {

// A scroll area and the page inside it showing what is behind them.
inline QString clearScrollPageSheet()
{
    return backgroundSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"), QStringLiteral("transparent"));
}

// The kit's blue button: darker while hovered (and pressed), a dark frame with the focus.
inline QString kitButtonSheet(int radius, const QString &padding = QString(), bool pressedFill = true)
{
    return QStringLiteral("QPushButton { background: #3498DB; color: white; border: none; border-radius: %1px;").arg(radius)
        + (padding.isEmpty() ? QString() : QStringLiteral(" padding: %1;").arg(padding))
        + QStringLiteral(" }QPushButton:hover { background: #2E8BCB; }")
        + (pressedFill ? QStringLiteral("QPushButton:pressed { background: #2A7DB8; }") : QString())
        + QStringLiteral("QPushButton:focus { border: 2px solid #1F5F8B; }");
}

// The frame: the back button, the bar's sideways strip and the line between its rows.
inline QString backButtonSheet()
{
    return QStringLiteral("QToolButton { background: rgba(52,152,219,0.10); border: none; border-radius: 10px; }"
                          "QToolButton:hover { background: rgba(52,152,219,0.18); }"
                          "QToolButton:focus { border: 1.5px solid #3498DB; }");
}
inline QString sidewaysScrollerSheet()
{
    return clearScrollPageSheet()
        + QStringLiteral("QScrollBar:horizontal { height: 4px; background: transparent; }"
                         "QScrollBar::handle:horizontal { background: #CBD5E1; border-radius: 2px; }"
                         "QScrollBar::add-line, QScrollBar::sub-line { width: 0; }");
}
inline QString barRowLineSheet() { return QStringLiteral("background: #E9ECEF;"); }
// The dark text of the bar: the screen's title, the user's name.
inline QString barTextSheet() { return textColorSheet(QStringLiteral("#2C3E50")); }
// The round account button of the bar.
inline QString accountButtonSheet()
{
    return QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                          "QToolButton:hover { background: rgba(52,152,219,0.10); }"
                          "QToolButton:focus { border: 1px solid #3498DB; }");
}

// Forms: a field's caption and its error.
inline QString formCaptionSheet() { return textColorSheet(QStringLiteral("#374151")); }
inline QString fieldErrorSheet() { return textColorSheet(QStringLiteral("#D32F2F")); }

// Tables: the page around the table and the search field over it.
inline QString tablePageSheet()
{
    return backgroundSheet(QStringLiteral("QScrollArea#tablePage, QWidget#tablePageContent"), QStringLiteral("transparent"));
}
inline QString tableSearchSheet()
{
    return QStringLiteral("QLineEdit { background: rgba(158,158,158,0.10); border: none; border-radius: 8px; padding: 0 8px; }"
                          "QLineEdit:focus { border: 1.5px solid #3498DB; }");
}

// The question dialog: its message and the keyboard hint, dark text made faint.
inline QString fadedTextSheet(double opacity) { return textColorSheet(QStringLiteral("rgba(33,33,33,%1)").arg(opacity)); }

// The branch filter: the frame while the branches load, the list of branches.
inline QString branchFilterLoadingSheet()
{
    return QStringLiteral("QWidget#branchFilterLoading { border: 1px solid #BDBDBD; border-radius: 8px; }");
}
inline QString branchFilterComboSheet()
{
    return QStringLiteral(
        "QComboBox { background: #F5F5F5; border: 1px solid #BDBDBD; border-radius: 8px; padding: 0 12px; color: #2C3E50; }"
        "QComboBox:focus { border: 1.5px solid #3498DB; }"
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 28px; border: none; }"
        "QComboBox::down-arrow { image: url(:/icons/kit/arrow_drop_down.svg); width: 22px; height: 22px; }"
        "QComboBox QAbstractItemView { background: white; color: #2C3E50; selection-background-color: #E3F2FD;"
        " selection-color: #2C3E50; }");
}

// Where files are dropped: a dashed frame.
inline QString dropAreaSheet()
{
    return QStringLiteral("#dropArea { border: 2px dashed #BDBDBD; border-radius: 12px; background: #FAFAFA; }");
}

} // namespace kit_style
