#pragma once

#include "widget/general/kit_style.h"

// Looks of the stock screen, its update dialog and the return screens.
namespace kit_style {

// The stock screen's filter, reload and print buttons in their colour; the low-stock
// filter shows when it is on.
inline QString stockControlButtonSheet(const QColor &colour)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 6px 14px; }"
                          "QPushButton:checked { background: #E65100; border: 2px solid #BF360C; }"
                          "QPushButton:disabled { background: #B0BEC5; }")
        .arg(colour.name());
}
// A white card with a light frame (the figures, the station's branch).
inline QString stockCardSheet(const QString &id)
{
    return QStringLiteral("#%1 { background: white; border: 1px solid #E2E8F0; border-radius: 10px; }").arg(id);
}
// A rounded pill of text on its tint.
inline QString stockPillSheet(const QString &id, const QString &fill, const QString &text)
{
    return QStringLiteral("#%1 { background: %2; color: %3; border-radius: 10px; padding: 2px 10px; }").arg(id, fill, text);
}
// A figure's tile: its colour, faint.
inline QString stockFigureTileSheet(const QColor &colour)
{
    return QStringLiteral("#figure { background: %1; border-radius: 8px; }")
        .arg(QColor(colour.red(), colour.green(), colour.blue(), 25).name(QColor::HexArgb));
}
// The entry's details at the top of the update dialog.
inline QString stockInfoSheet() { return QStringLiteral("#stockInfo { background: #E3F2FD; border-radius: 8px; }"); }
inline QString stockUpdateButtonSheet()
{
    return QStringLiteral("QPushButton { background: #2196F3; color: white; border-radius: 6px; padding: 6px 18px; }"
                          "QPushButton:disabled { background: #90CAF9; }");
}

// The rule of a return card (its frame and fill) on the one widget named id.
inline QString returnsCardSheet(const QString &id, const QString &style) { return QStringLiteral("#%1 { %2 }").arg(id, style); }
// The "OK" of the already-returned warning.
inline QString returnsWarningButtonSheet() { return QStringLiteral("color: #FF9800; font-weight: bold;"); }
inline QString returnsSwitchSheet() { return QStringLiteral("QCheckBox::indicator { width: 36px; height: 20px; }"); }
inline QString returnsNumberFieldSheet()
{
    return QStringLiteral("QLineEdit { background: #F5F5F5; border: 1px solid #E0E0E0; border-radius: 8px; padding: 0 8px; }");
}
inline QString returnsSearchButtonSheet()
{
    return QStringLiteral("QPushButton { background: #2196F3; color: white; border-radius: 8px; padding: 0 16px; font-weight: bold; }");
}
// The round "-" and "+" of a return quantity.
inline QString returnsStepButtonSheet(const QString &fill)
{
    return QStringLiteral("color: white; background: %1; border-radius: 12px; min-width: 24px; min-height: 24px; font-weight: bold;")
        .arg(fill);
}
inline QString returnsQuantityBoxSheet()
{
    return QStringLiteral("border: 1px solid #BDBDBD; border-radius: 4px; padding: 2px 10px; background: white;");
}
inline QString returnsConfirmButtonSheet()
{
    return QStringLiteral("QPushButton { background: #4CAF50; color: white; border-radius: 10px; font-weight: bold; font-size: 14px; }");
}
// The history's "New Return" and filter buttons in their colour.
inline QString returnsActionButtonSheet(const QString &fill)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 8px; font-weight: bold; }").arg(fill);
}
// The history's print and reload icons in their colour.
inline QString returnsIconButtonSheet(const QString &fill)
{
    return QStringLiteral("QPushButton { background: %1; border-radius: 8px; padding: 8px; }").arg(fill);
}
inline QString returnsCardListSheet() { return QStringLiteral("QListView#returnCards { background: white; }"); }
// The details dialog's print and close.
inline QString returnsDetailsPrintSheet()
{
    return QStringLiteral("QPushButton { background: #2196F3; color: white; border-radius: 8px; padding: 8px; } QPushButton:disabled { background: #9E9E9E; }");
}
inline QString returnsDetailsCloseSheet()
{
    return QStringLiteral("QPushButton { border: 1px solid #BDBDBD; border-radius: 8px; padding: 8px; }");
}
// The blue button of the filter, print and instructions dialogs.
inline QString returnsDialogButtonSheet()
{
    return QStringLiteral("QPushButton { background: #2196F3; color: white; border-radius: 6px; padding: 6px 14px; }");
}
inline QString returnsDialogPrintSheet()
{
    return QStringLiteral("QPushButton { background: #2196F3; color: white; border-radius: 6px; padding: 6px 14px; } QPushButton:disabled { background: #9E9E9E; }");
}
// The number of an instruction step.
inline QString returnsStepBadgeSheet() { return QStringLiteral("color: white; background: #2196F3; border-radius: 9px; padding: 1px 6px;"); }

} // namespace kit_style
