#pragma once

// The lines table of an invoices screen as a user meets it: a line's button is clicked
// where it is drawn, and a cell is read as shown.
#include "widget/general/invoice_lines_section.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QBrush>
#include <QTableView>
#include <QTest>

namespace invoice_lines_test {

// Clicks the button of a row in the Edit, Delete or Add-ons column; false when none is drawn.
inline bool click(InvoiceLinesSection *section, int row, const char *headingKey)
{
    QApplication::processEvents();
    const QRect spot = section->rowButtonRect(row, QString::fromLatin1(headingKey));
    if (spot.isEmpty() || !section->table()->viewport()->rect().contains(spot.center()))
        return false;
    QTest::mouseClick(section->table()->viewport(), Qt::LeftButton, {}, spot.center());
    return true;
}

// Presses the button of a row as a screen reader does: the table's accessible child of
// that row bearing the button's name, by its press action; false when there is none.
inline bool pressByScreenReader(InvoiceLinesSection *section, int row, const char *headingKey)
{
    QApplication::processEvents();
    const QString name = section->cellText(row, QString::fromLatin1(headingKey));
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(section->table());
    if (!table || name.isEmpty())
        return false;
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface *child = table->child(i);
        QAccessibleTableCellInterface *cell = child ? child->tableCellInterface() : nullptr;
        if (!cell || cell->rowIndex() != row || child->text(QAccessible::Name) != name)
            continue;
        QAccessibleActionInterface *actions = child->actionInterface();
        if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            return false;
        actions->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }
    return false;
}

inline int rows(InvoiceLinesSection *section)
{
    return section->table()->model()->rowCount();
}

inline QString text(InvoiceLinesSection *section, int row, const char *headingKey)
{
    return section->cellText(row, QString::fromLatin1(headingKey));
}

inline QColor background(InvoiceLinesSection *section, int row, int column)
{
    return section->table()->model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
}

inline QStringList headings(InvoiceLinesSection *section)
{
    QStringList out;
    const QAbstractItemModel *model = section->table()->model();
    for (int i = 0; i < model->columnCount(); ++i)
        out << model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

} // namespace invoice_lines_test
