/*
 * Builds Qt style sheet text from colours, radii and flags; the functions keep no state and touch
 * no widget, so a look appears only once the caller sets the returned text. A flag such as
 * selected or active is settled while the text is built, so a change of state needs a new sheet,
 * whereas :hover, :focus, :pressed and :disabled rules are followed by Qt itself. Sheets that
 * start with "#" reach only a widget with that object name. Sheets without a selector also reach
 * the children of the widget they are set on, which is why labels on a tinted box have clear
 * sheets of their own.
 */
#pragma once

#include "widget/general/kit_style_forms.h"

// Looks of the sale and purchase screens: their carts, bars, line dialogs and payment.
namespace kit_style {

// Text in a colour on a tinted box: no background of its own (two spellings kept).
inline QString clearTextSheet(const QColor &c) { return QStringLiteral("color: %1; background: transparent;").arg(c.name()); }
// Same two declarations as clearTextSheet in the other order; the result looks the same, only the
// text differs.
inline QString clearCaptionSheet(const QColor &c) { return QStringLiteral("background: transparent; color: %1;").arg(c.name()); }
inline QString clearBackgroundSheet() { return fillSheet(QStringLiteral("transparent")); }
// A box tinted in a colour and framed in it.
inline QString tintedBoxSheet(const QColor &color, int borderWidth, double tint)
{
    // The tint goes on a copy because the frame below is written from the untouched colour. The
    // value is a fraction from 0 (no fill) to 1 (solid).
    QColor fill = color;
    fill.setAlphaF(tint);
    // The alpha goes in as a fraction here, not as the 0..255 number that rgbaText writes. Each
    // arg() fills the lowest marker still left, so the calls must stay in marker order.
    return QStringLiteral("#tintedBox { background: rgba(%1,%2,%3,%4); border: %5px solid %6; border-radius: 10px; }")
        .arg(fill.red())
        .arg(fill.green())
        .arg(fill.blue())
        .arg(fill.alphaF())
        .arg(borderWidth)
        .arg(color.name());
}
// A button that is only a rounded fill (its icon says the rest).
inline QString fillButtonSheet(const QColor &fill, int radius)
{
    // QColor::name() gives #rrggbb without the alpha, so a translucent fill comes out solid here.
    // Looks that need transparency write rgba() instead.
    return QStringLiteral("QPushButton { background: %1; border-radius: %2px; }").arg(fill.name()).arg(radius);
}
// A white button framed and written in a colour, at a corner radius.
inline QString whiteOutlinedButtonSheet(const QColor &c, int radius)
{
    // One arg() fills both places of %1, so text and frame share the colour and the radius is
    // already %2.
    return QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: %2px; }").arg(c.name()).arg(radius);
}
// A framed box with no fill of its own ("QListWidget", "#addons").
inline QString frameOnlySheet(const QString &selector, const QString &border, int radius)
{
    // The selector is used as given, so an object name needs its own "#": "#addons", "#E0E0E0" and
    // 8 give "#addons { border: 1px solid #E0E0E0; border-radius: 8px; }".
    return QStringLiteral("%1 { border: 1px solid %2; border-radius: %3px; }").arg(selector, border).arg(radius);
}
// The bar under a screen: white with a line over it.
inline QString bottomBarSheet(const QString &id, const QString &line)
{
    // The "#" is added here, so id is the bare object name, unlike the selector of frameOnlySheet.
    return QStringLiteral("#%1 { background: white; border-top: 1px solid %2; }").arg(id, line);
}

// The customer list of the sale cart: a row, its balance chip.
inline QString customerRowSheet()
{
    // Type and object name together keep the rule off other buttons under the same parent. Only
    // the bottom edge is drawn, so stacked rows have a single line between them.
    return QStringLiteral("QPushButton#customerRow { background: white; border: none; border-bottom: 1px solid %1; text-align: left; }"
                          "QPushButton#customerRow:hover { background: %2; }")
        .arg(kLine.name(), kPageBackground.name());
}
inline QString customerChipSheet(const QColor &fill)
{
    return QStringLiteral("color: white; background: %1; border-radius: 10px; padding: 2px 10px;").arg(fill.name());
}

// The barcode cart: the hint over the lines, the head and frame of the table, its scroll bar.
inline QString barcodeHintSheet()
{
    return QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 4px;").arg(kSlate.name(), kPageBackground.name());
}
inline QString cartHeaderSheet()
{
    // The rule addresses the header's sections, not the header widget as a whole; "border: none"
    // removes the separators between the columns.
    return QStringLiteral("QHeaderView::section { background: %1; color: white; font-weight: bold; border: none; padding: 6px; }")
        .arg(kAccentBlue.name());
}
inline QString cartTableSheet() { return QStringLiteral("QTableView { border: 1px solid %1; border-radius: 6px; }").arg(kLine.name()); }
inline QString cartScrollBarSheet()
{
    // The handle is 8px wide (10px bar less 1px margin on both sides), so its 4px radius gives
    // fully round ends; a new width needs a new radius. min-height keeps the handle large enough
    // to grab in a long cart. Zero height removes the arrow buttons, and the page areas are
    // cleared so that the bar's own background shows.
    return QStringLiteral("QScrollBar:vertical { background: #F1F3F5; width: 10px; margin: 0; }"
                          "QScrollBar::handle:vertical { background: #C5CDD6; border-radius: 4px; min-height: 30px; margin: 1px; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
}
inline QString purchaseTotalSheet()
{
    return QStringLiteral("QLabel { background: #E3F2FD; color: #1565C0; border-radius: 8px; font-weight: bold; padding: 0 8px; }");
}

// The purchase dialogs: a read-only value, the round step buttons, the total, a supplier row.
inline QString readOnlyBoxSheet()
{
    return QStringLiteral("QLabel { background: #F5F7FA; border: 1px solid %1; border-radius: 8px; padding: 8px; }").arg(kFieldBorder.name());
}
inline QString stepButtonSheet()
{
    // The sheet sets no size: the 18px radius makes a circle only on a button of 36 by 36 px,
    // which the caller has to give it.
    return QStringLiteral("QPushButton { background: %1; color: white; border-radius: 18px; font-weight: bold; font-size: 16px; }")
        .arg(kAccentBlue.name());
}
inline QString purchaseDialogTotalSheet()
{
    return QStringLiteral("QLabel { background: #E8F5E9; color: #2E7D32; border-radius: 8px; padding: 8px; }");
}
inline QString supplierRowSheet()
{
    // Matches by type alone, so it styles any push button below the widget it is set on, unlike
    // customerRowSheet, which asks for an object name.
    return QStringLiteral("QPushButton { text-align: left; border: none; border-bottom: 1px solid %1; background: white; }"
                          "QPushButton:hover { background: #F5F9FF; }")
        .arg(kLine.name());
}

// The payment dialog: the blue band, the keys of its pad, a way of paying.
inline QString bandSheet(const QColor &fill)
{
    // Only the top corners are rounded; the bottom edge stays straight to meet what lies under the
    // band.
    return QStringLiteral("background: %1; border-top-left-radius: 14px; border-top-right-radius: 14px;").arg(fill.name());
}
// look is pasted in front of the radius, so it must be complete declarations ending in a
// semicolon; without the last one the radius would run into the declaration before it.
inline QString padKeySheet(const QString &look) { return QStringLiteral("QPushButton { %1 border-radius: 10px; }").arg(look); }
inline QString filledPadKeySheet(const QColor &fill) { return padKeySheet(QStringLiteral("background: %1; color: white;").arg(fill.name())); }
inline QString plainPadKeySheet(const QColor &text)
{
    // The thin frame keeps a white key visible on a white ground.
    return padKeySheet(QStringLiteral("background: white; color: %1; border: 1px solid %2;").arg(text.name(), kLine.name()));
}
// The card the keyboard is on shows a dashed border.
inline QString paymentOptionSheet(bool selected, const QColor &c)
{
    // Fill and frame colour show the choice, dashes show the keyboard focus, so both can be read
    // at once. A selected card already has a 2px frame in its colour and only changes its style on
    // focus; an unselected one needs width, style and colour replaced.
    return selected ? QStringLiteral("QPushButton { background: rgba(%1,%2,%3,0.12); border: 2px solid %4; border-radius: 12px; }"
                                     " QPushButton:focus { border-style: dashed; }")
                          .arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.name())
                    : QStringLiteral("QPushButton { background: white; border: 1px solid %1; border-radius: 12px; }"
                                     " QPushButton:focus { border: 2px dashed %2; }")
                          .arg(kLine.name(), c.name());
}

// The sale and purchase screens: the view toggles, the category chips, the chip strip.
inline QString viewToggleSheet(bool active)
{
    // The blue is spelled out here and in the sheets below, also as rgba(52,152,219,...), so
    // changing kAccentBlue does not reach them.
    return active ? QStringLiteral("QToolButton { background: #3498DB; border-radius: 6px; border: none; }")
                  : QStringLiteral("QToolButton { background: transparent; border-radius: 6px; border: none; }"
                                   "QToolButton:hover { background: #F1F5F9; }");
}
inline QString categoryChipSheet(bool selected)
{
    // The unselected chip has a transparent frame rather than none: it holds the room of the
    // visible one, so the text hardly shifts when the chip is picked.
    return selected ? QStringLiteral("QPushButton { background: rgba(52,152,219,26); border: 1.5px solid #3498DB;"
                                     " border-radius: 8px; color: #3498DB; font-weight: bold; font-size: 14px;"
                                     " padding: 2px 12px; }")
                    : QStringLiteral("QPushButton { background: transparent; border: 1px solid transparent;"
                                     " border-radius: 8px; color: #424242; font-size: 14px; padding: 2px 12px; }"
                                     "QPushButton:hover { background: #F1F5F9; }");
}
inline QString allCategoriesChipSheet(bool selected)
{
    // Both states have a 1px frame and the same padding, so only the font weight can change the
    // chip's width. The size is in points and follows the screen's resolution, unlike the 14px of
    // the category chips.
    return selected ? QStringLiteral("QPushButton { background: #3498DB; color: white; font-weight: bold;"
                                     " font-size: 11pt; border: 1px solid #3498DB; border-radius: 12px;"
                                     " padding: 2px 12px; }")
                    : QStringLiteral("QPushButton { background: #F5F5F5; color: #616161; font-weight: 500;"
                                     " font-size: 11pt; border: 1px solid #BDBDBD; border-radius: 12px;"
                                     " padding: 2px 12px; }");
}
inline QString purchaseChipSheet(bool marked)
{
    return marked ? QStringLiteral("QPushButton { background: rgba(52,152,219,26); border: 1.5px solid #3498DB; color: #3498DB; font-weight: bold; border-radius: 8px; padding: 6px 14px; }")
                  : QStringLiteral("QPushButton { background: transparent; border: none; color: #374151; padding: 6px 14px; }");
}
inline QString chipsScrollSheet()
{
    // The second selector reaches the content widget, which sits inside the viewport, and stops at
    // that depth, so the chips placed in the content keep their own backgrounds.
    return QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                          "QScrollBar:horizontal { height: 4px; }");
}

// The sale bar under the cart: its fields, switches, choices, amounts and action.
inline QString numberFieldSheet()
{
    return QStringLiteral("QLineEdit { border: 1px solid #E2E8F0; border-radius: 6px; background: white; }"
                          "QLineEdit:focus { border: 1.5px solid #3498DB; }");
}
inline QString barSwitchSheet(bool on, const QColor &c)
{
    // Alpha 51 of 255 is a fifth, a light tint under a solid frame. The off look is plain grey and
    // ignores c.
    return on ? QStringLiteral("QToolButton { background: %1; border: 1.5px solid %2; border-radius: 8px; }")
                    .arg(rgbaText(c, 51), rgbaText(c, 255))
              : QStringLiteral("QToolButton { background: #F5F5F5; border: 1px solid #BDBDBD; border-radius: 8px; }");
}
inline QString barChoiceSheet(bool marked)
{
    return marked ? QStringLiteral("QPushButton { background: rgba(52,152,219,40); border: 1.5px solid #3498DB;"
                                   " border-radius: 8px; color: #1F6FA8; font-weight: bold; padding: 4px 12px; }")
                  : QStringLiteral("QPushButton { background: white; border: 1px solid #E2E8F0;"
                                   " border-radius: 8px; color: #475569; padding: 4px 12px; }");
}
inline QString amountBoxSheet(const QColor &c, bool isMain)
{
    // The main amount stands out by a stronger tint, a thicker frame and a solid frame colour. For
    // kGreen, not main: fill rgba(67,160,71,18), 1px frame in rgba(67,160,71,90); main: alpha 38,
    // 2px and alpha 255.
    return QStringLiteral("#amountBox { background: %1; border: %2px solid %3; border-radius: 8px; }")
        .arg(rgbaText(c, isMain ? 38 : 18))
        .arg(isMain ? 2 : 1)
        .arg(rgbaText(c, isMain ? 255 : 90));
}
inline QString amountValueSheet(const QColor &c, bool isMain)
{
    // Pass the same colour and isMain as to amountBoxSheet, or the figure and its box will not
    // match.
    return QStringLiteral("color: %1; font-weight: bold; font-size: %2px;").arg(rgbaText(c, 255)).arg(isMain ? 17 : 13);
}
inline QString saleActionButtonSheet()
{
    return QStringLiteral("QPushButton { background: #3498DB; color: white; font-weight: bold;"
                          " border-radius: 8px; padding: 6px 18px; }"
                          "QPushButton:disabled { background: #94A3B8; }");
}

// The line dialogs: units, fields, the boxes the pad writes in, the pad and the buttons.
inline QString unitComboSheet()
{
    return QStringLiteral("QComboBox { background: white; border: 1.5px solid #3498DB; border-radius: 8px;"
                          " padding: 4px 10px; }");
}
inline QString dialogTextButtonSheet(const QColor &fill, const QColor &text)
{
    // A white button gets a light grey frame, as its own colour would not show on white; any other
    // fill is framed in itself, which keeps the size equal. With kRed the frame is #e53935. The
    // test is for exact opaque white, so kPageBackground is framed in its own shade.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                          " padding: 4px 16px; } QPushButton:disabled { background: #E0E0E0; color: #9E9E9E; }")
        .arg(fill.name(), text.name(), fill == Qt::white ? kLightGrey.name() : fill.name());
}
inline QString invoiceFieldSheet()
{
    return QStringLiteral("QLineEdit { border: 1px solid #E2E8F0; border-radius: 8px; padding: 6px 8px; background: white; }"
                          " QLineEdit:focus { border: 2px solid #3498DB; }");
}
inline QString invoiceReadOnlyFieldSheet()
{
    // Only the look: the sheet does not stop typing, so the field itself has to be made read-only
    // by the caller.
    return QStringLiteral("QLineEdit { border: 1px solid #A5D6A7; border-radius: 8px; padding: 6px 8px;"
                          " background: #E8F5E9; color: #2E7D32; font-weight: bold; }");
}
inline QString quickFieldSheet()
{
    return QStringLiteral("QLineEdit { border: 1px solid #E2E8F0; border-radius: 6px; padding: 2px 8px;"
                          " background: white; }");
}
inline QString fieldBoxSheet(bool active)
{
    // The highlight follows the flag and not the keyboard focus, so when another box becomes
    // active both boxes need a new sheet.
    return active ? QStringLiteral("#fieldBox { background: white; border: 2px solid #3498DB; border-radius: 10px; }")
                  : QStringLiteral("#fieldBox { background: white; border: 1px solid #E2E8F0; border-radius: 10px; }");
}
inline QString addonStepButtonSheet()
{
    // Round only at 32 by 32 px, twice the radius.
    return QStringLiteral("QPushButton { background: #EFF6FF; color: #1D4ED8; border: 1px solid #BFDBFE;"
                          " border-radius: 16px; font-weight: bold; font-size: 16px; }"
                          "QPushButton:hover { background: #DBEAFE; }");
}
inline QString lineCancelButtonSheet()
{
    return QStringLiteral("QPushButton { background: white; border: 1px solid #CBD5E1; border-radius: 8px;"
                          " color: #475569; font-weight: bold; }");
}
inline QString lineSubmitButtonSheet()
{
    return QStringLiteral("QPushButton { background: #3498DB; border-radius: 8px; color: white;"
                          " font-weight: bold; }");
}
inline QString linePadKeySheet()
{
    // Written out apart from padKeySheet, so a change to the payment pad's keys does not reach
    // these.
    return QStringLiteral("QPushButton { background: white; border: 1px solid #E2E8F0; border-radius: 10px; }"
                          "QPushButton:pressed { background: #DBEAFE; }");
}

} // namespace kit_style
