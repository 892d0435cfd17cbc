#pragma once

#include "widget/general/kit_style_forms.h"

// Looks of the back office screens: the warehouse and its dialogs, the expenses, the
// stock transfer and the party lists.
namespace kit_style {

// A button filled in a colour with white text, light grey while it cannot be pressed.
inline QString backOfficeButtonSheet(const QString &fill, int radius, const QString &padding = QString(), bool bold = false)
{
    return whiteTextButtonSheet(fill, radius, padding, bold) + disabledBackgroundSheet(QStringLiteral("#B0BEC5"));
}
inline QString backOfficeButtonSheet(const QColor &fill, int radius, const QString &padding = QString(), bool bold = false)
{
    return backOfficeButtonSheet(fill.name(), radius, padding, bold);
}
// A white card with a light frame on the one widget named id (the filters, a figure).
inline QString whiteFramedCardSheet(const QString &id)
{
    return framedSheet(QLatin1Char('#') + id, QStringLiteral("white"), QStringLiteral("#E2E8F0"), 10);
}
// A label on a rounded patch, its text in a colour when given.
inline QString labelPatchSheet(const QString &fill, const QString &text, int padding, int radius)
{
    return QStringLiteral("QLabel { background: %1;").arg(fill)
        + (text.isEmpty() ? QString() : QStringLiteral(" color: %1;").arg(text))
        + QStringLiteral(" padding: %1px; border-radius: %2px; }").arg(padding).arg(radius);
}

// The warehouse: its blue bar, the note while it reads, the title band of a dialog.
inline QString warehouseBarSheet() { return QStringLiteral("#warehouseBar { background: #1565C0; } QLabel { color: white; }"); }
inline QString warehouseUpdatingSheet() { return labelPatchSheet(QStringLiteral("rgba(0,0,0,25)"), QString(), 8, 8); }
inline QString warehouseTitleBandSheet(const QColor &fill) { return labelPatchSheet(fill.name(), QStringLiteral("white"), 12, 6); }
// A category's colour and icon choices; the chosen one is framed in black.
inline QString warehouseColourChoiceSheet(const QString &fill, bool chosen)
{
    return QStringLiteral("QPushButton { background: %1; border-radius: 20px; border: %2; }")
        .arg(fill, chosen ? QStringLiteral("3px solid black") : QStringLiteral("1px solid #BDBDBD"));
}
inline QString warehouseIconChoiceSheet(const QString &chosenFill, bool chosen)
{
    return QStringLiteral("QPushButton { background: %1; border-radius: 8px; border: %2; }")
        .arg(chosen ? chosenFill : QStringLiteral("#EEEEEE"), chosen ? QStringLiteral("2px solid black") : QStringLiteral("none"));
}
// An item's code and the note of the code a new one gets.
inline QString warehouseCodeSheet() { return labelPatchSheet(QStringLiteral("#EEEEEE"), QString(), 8, 6); }
inline QString warehouseCodeNoteSheet() { return labelPatchSheet(QStringLiteral("#E3F2FD"), QStringLiteral("#0D47A1"), 6, 6); }
// A voucher's lines: the grey card around them, a line's card, the quantity in stock.
inline QString warehouseLinesSheet() { return roundedSheet(QStringLiteral("#linesCard"), QStringLiteral("#F5F5F5"), 8); }
inline QString warehouseLineCardSheet()
{
    return framedSheet(QStringLiteral("#lineCard"), QStringLiteral("white"), QStringLiteral("#E0E0E0"), 6);
}
inline QString availableQuantitySheet(const QColor &c) { return QStringLiteral("color: %1; font-weight: bold;").arg(c.name()); }

// The expenses: a field's error, the band over a shown file, the invoice's badge and buttons.
inline QString expenseErrorSheet() { return textColorSheet(QStringLiteral("#E53935")); }
inline QString expenseFileBandSheet()
{
    return QStringLiteral("background: #3498DB; color: white; padding: 10px; border-radius: 6px; font-weight: bold;");
}
inline QString expenseInvoiceBadgeSheet()
{
    return QStringLiteral("color: #3498DB; background: #EAF4FB; border-radius: 8px; padding: 4px 10px;");
}
inline QString expenseRemoveButtonSheet() { return QStringLiteral("QPushButton { background: #E53935; border-radius: 8px; }"); }

// The stock transfer: the entry's details and the green button.
inline QString transferInfoSheet() { return roundedSheet(QStringLiteral("#transferInfo"), QStringLiteral("#E3F2FD"), 8); }
inline QString transferButtonSheet()
{
    return whiteTextButtonSheet(QStringLiteral("#4CAF50"), 6, QStringLiteral("6px 18px")) + disabledBackgroundSheet(QStringLiteral("#A5D6A7"));
}

} // namespace kit_style
