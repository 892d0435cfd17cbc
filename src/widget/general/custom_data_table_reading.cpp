// What screen readers and callers read and press in a table's cells.
#include "widget/general/custom_data_table.h"

#include "widget/general/data_table_accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>

#include <utility>

// For drawn rows the text comes from the description. For widget rows cell() builds the row if
// needed; a label gives its own text, any other widget the non-empty texts of the labels inside
// it, joined by spaces.
QString CustomDataTable::cellText(int row, int column) const
{
    if (isDrawn())
        return describedCell(row, column).text();
    QWidget *w = cell(row, column);
    if (!w)
        return {};
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    QStringList words;
    for (QLabel *label : w->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            words << label->text();
    return words.join(QLatin1Char(' '));
}

// The names that pressAction() accepts: the tip of a drawn button, the accessible name of a widget
// button. Disabled buttons are listed too, though pressAction() passes over them.
QStringList CustomDataTable::cellActions(int row, int column) const
{
    QStringList names;
    if (isDrawn()) {
        for (const CellPart &part : describedCell(row, column).parts)
            if (part.kind == CellPart::Kind::Action)
                names << part.tip;
    } else if (QWidget *w = cell(row, column)) {
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            names << b->accessibleName();
        // findChildren() leaves out the widget itself, so a cell that is a button is looked at
        // separately.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            names << b->accessibleName();
    }
    return names;
}

bool CustomDataTable::pressAction(int row, int column, const QString &name)
{
    if (!isDrawn()) {
        QWidget *w = cell(row, column);
        QList<QAbstractButton *> buttons = w ? w->findChildren<QAbstractButton *>() : QList<QAbstractButton *>();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            buttons << b;
        for (QAbstractButton *b : buttons)
            if (b->accessibleName() == name && b->isEnabled()) {
                // Returns straight after the click, as its handler may remove the other buttons in
                // the list.
                b->click();
                return true;
            }
        return false;
    }
    // A copy, since reading the row again could empty the cache behind a reference.
    const TableCell cell = describedCell(row, column);
    for (int i = 0; i < cell.parts.size(); ++i)
        if (cell.parts[i].kind == CellPart::Kind::Action && cell.parts[i].tip == name && cell.parts[i].enabled) {
            pressPart({row, column, i});
            return true;
        }
    return false;
}

unsigned CustomDataTable::accessibleId(int row, int column, int part) const
{
    if (!isDrawn() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return 0;
    // The row starts at bit 24, the column at bit 8, and part + 1 fills the low byte, so the whole
    // cell (-1) becomes 0. Row 2, column 1, part 0 gives 33554432 + 256 + 1. The fields stay apart
    // for columns below 65536 and parts below 255.
    const quint64 key = (quint64(row) << 24) | (quint64(column) << 8) | quint64(part + 1);
    if (auto found = m_accessibleIds.constFind(key); found != m_accessibleIds.constEnd())
        return *found;
    const unsigned id = QAccessible::registerAccessibleInterface(
        DataTableAccessible::drawnPart(const_cast<CustomDataTable *>(this), row, column, part));
    m_accessibleIds.insert(key, id);
    return id;
}

void CustomDataTable::dropAccessibleCells()
{
    if (m_accessibleIds.isEmpty())
        return;
    // The map is emptied before the interfaces are deleted, so no lookup meanwhile can return an
    // id that is going away.
    const auto ids = std::exchange(m_accessibleIds, {});
    for (unsigned id : ids)
        QAccessible::deleteAccessibleInterface(id);
}

// Told once the table lists its new children only, so a reader asking again never
// registers a cell of the old rows. A hidden table is read afresh when it shows.
void CustomDataTable::announceRows()
{
    if (!QAccessible::isActive() || !isVisible())
        return;
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}
