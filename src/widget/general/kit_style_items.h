#pragma once

#include "widget/general/kit_style_forms.h"

// Looks of the items screens: the barcode label dialog, the lists of an item, the catalogue's notice.
namespace kit_style {

// The barcode dialog: the item's box and the print button.
inline QString barcodeItemBoxSheet() { return QStringLiteral("background: #F5F5F5; border-radius: 8px; padding: 10px;"); }
inline QString barcodePrintButtonSheet()
{
    return whiteTextButtonSheet(QStringLiteral("#3498DB"), 8, QStringLiteral("6px 16px"), true);
}
// The close button of an item's units or prices list.
inline QString listCloseButtonSheet() { return whiteTextButtonSheet(QStringLiteral("#E53935"), 8, QStringLiteral("6px")); }
// The catalogue's green note of what was done.
inline QString catalogueSuccessSheet() { return QStringLiteral("QDialog { background: #43A047; } QLabel { color: white; }"); }

} // namespace kit_style
