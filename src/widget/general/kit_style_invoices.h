#pragma once

#include "widget/general/kit_style.h"

// Looks of the invoice parts: the lines table, the details sections and the browser's calendar.
namespace kit_style {

// The lines of an invoice: a framed table under a pale head.
inline QString invoiceLinesTableSheet()
{
    return QStringLiteral("QTableView { border: 1px solid #E0E0E0; border-radius: 8px; gridline-color: #EEEEEE; }"
                          " QHeaderView::section { background: #F1F5F9; border: none; padding: 8px;"
                          " font-weight: bold; color: #374151; }");
}

// The details sections: the rule between parts, the sign before a price, the items the
// typed name suggests.
inline QString ruleLineSheet() { return textColorSheet(QStringLiteral("#E0E0E0")); }
inline QString priceSignSheet() { return QStringLiteral("color: #64748B; background: transparent;"); }
inline QString itemSuggestionsSheet()
{
    return QStringLiteral("QListWidget { border: 1px solid #E2E8F0; border-radius: 8px; }"
                          " QListWidget::item { border-bottom: 1px solid #EEEEEE; padding: 6px; }");
}

// The browser's date picker: its choice and bar in blue.
inline QString invoicesCalendarSheet()
{
    return QStringLiteral("QCalendarWidget QAbstractItemView:enabled { selection-background-color: #1E88E5; }"
                          " QCalendarWidget QWidget#qt_calendar_navigationbar { background: #1E88E5; }");
}

} // namespace kit_style
