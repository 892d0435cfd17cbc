#pragma once

#include "widget/general/kit_style.h"

// Looks of the financial reports screen: its period bar, its buttons, the print menu, the
// notices over the body and the report cards.
namespace kit_style {

// The white bar of the period, the group and the buttons.
inline QString reportPeriodBarSheet()
{
    return QStringLiteral("#periodBar { background: white; border: 1px solid #E2E8F0; border-radius: 12px; }");
}
// A period button of the bar, the chosen one filled blue.
inline QString reportPeriodButtonSheet(bool chosen)
{
    return chosen ? QStringLiteral("QPushButton { background: #3498DB; color: white; border-radius: 8px; padding: 6px 14px; }")
                  : QStringLiteral("QPushButton { background: #EEEEEE; color: rgba(0,0,0,222); border-radius: 8px;"
                                   " padding: 6px 14px; }");
}
// A bold blue button: "Update Report" of the bar (16px at the sides), a button that loads
// one report again on its own view (14px).
inline QString reportBlueButtonSheet(int sidePadding)
{
    return QStringLiteral("QPushButton { background: #3498DB; color: white; border-radius: 8px; padding: 6px %1px;"
                          " font-weight: bold; } QPushButton:hover { background: #2E86C1; }")
        .arg(sidePadding);
}
inline QString reportUpdateButtonSheet() { return reportBlueButtonSheet(16); }
inline QString reportReloadButtonSheet() { return reportBlueButtonSheet(14); }
// The green print button and the menu of the reports it prints.
inline QString reportPrintButtonSheet()
{
    return QStringLiteral("QToolButton { background: #E8F5E9; border: 1px solid #A5D6A7; border-radius: 8px; }"
                          " QToolButton::menu-indicator { image: none; }");
}
inline QString reportPrintMenuSheet()
{
    return QStringLiteral("QMenu::item { padding: 12px 24px 12px 16px; min-height: 24px; }"
                          " QMenu::item:selected { background: #E3F2FD; color: black; }");
}
// What is loading now, over the loading layer.
inline QString reportLoadProgressSheet() { return QStringLiteral("#loadProgress { background: white; border-radius: 10px; }"); }
// The dimmed layer while a report prints, and the card on it.
inline QString reportPrintingNoticeSheet() { return QStringLiteral("#printingNotice { background: rgba(0, 0, 0, 77); }"); }
inline QString reportPrintingCardSheet() { return QStringLiteral("#printingCard { background: white; border-radius: 12px; }"); }
// A chart on its card, with nothing drawn behind it.
inline QString reportChartSheet() { return QStringLiteral("background: transparent;"); }
// The rule over a total.
inline QString reportRuleSheet() { return QStringLiteral("color: #E0E0E0;"); }
// A figure card washed in its colour (#AARRGGBB).
inline QString reportKpiCardSheet(const QColor &fill)
{
    return QStringLiteral("#reportCard { background: %1; border: 1px solid #E2E8F0; border-radius: 8px; }")
        .arg(fill.name(QColor::HexArgb));
}

} // namespace kit_style
