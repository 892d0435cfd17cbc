/*
 * Describes a table to assistive tools when its cells are painted and have no widgets of their
 * own. The table's interface offers the headers and cells as children, and each cell offers its
 * action buttons. Interfaces are fetched by an id that the table hands out for a row, column and
 * part, where part -1 means the cell itself. When the table is not in drawn mode, navigation falls
 * back to the ordinary widget behaviour. install() must run before Qt can find any of this.
 */
#include "widget/general/data_table_accessible.h"

#include "widget/general/custom_data_table.h"

#include <QLabel>
#include <QPointer>
#include <QWindow>

namespace {

// A drawn cell, or (part >= 0) one of its buttons; it reads the table each time, so it
// never holds a row's data past a change (the table drops these when its rows change).
class DrawnPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    DrawnPartAccessible(CustomDataTable *table, int row, int column, int part)
        : m_table(table), m_row(row), m_column(column), m_part(part)
    {
    }

    // The order of the tests matters: the cell is read only after the table, row and column are
    // known to exist. The other methods ask this first, as the table may have shrunk or gone since
    // the interface was made.
    bool isValid() const override
    {
        return m_table && m_table->isDrawn() && m_row < m_table->rowCount() && m_column < m_table->columnCount()
            && (m_part < 0 || m_part < cell().parts.size());
    }
    // A painted part has no QObject behind it. Code that identifies children by object has to
    // allow for null here.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_table && m_table->window() ? m_table->window()->windowHandle() : nullptr;
    }
    // A button's parent is its cell, and a cell's parent is the table, which gives the tree three
    // levels.
    QAccessibleInterface *parent() const override
    {
        if (!m_table)
            return nullptr;
        if (m_part < 0)
            return QAccessible::queryAccessibleInterface(m_table);
        return QAccessible::accessibleInterface(accessibleIdOf(m_row, m_column, -1));
    }
    // Counts the action parts, not all parts of the cell. A button has no children.
    int childCount() const override { return m_part < 0 && isValid() ? int(buttons().size()) : 0; }
    QAccessibleInterface *child(int index) const override
    {
        if (m_part >= 0 || !isValid())
            return nullptr;
        const QList<int> parts = buttons();
        if (index < 0 || index >= parts.size())
            return nullptr;
        // The child index is translated to a part index. If a cell's parts are a plain one
        // followed by two actions, buttons() gives 1 and 2, so child 0 is part 1.
        return QAccessible::accessibleInterface(accessibleIdOf(m_row, m_column, parts[index]));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    // Takes screen coordinates, which match rect() since that maps to the screen as well.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!isValid() || !m_table->hasFocus())
            return nullptr;
        const CustomDataTable::Spot focus = m_table->focusSpot();
        // Answers for a cell whose button has the focus. Focus on the cell itself is reported
        // through state(), not as a child.
        if (m_part < 0 && focus.row == m_row && focus.column == m_column && focus.part >= 0)
            return QAccessible::accessibleInterface(accessibleIdOf(m_row, m_column, focus.part));
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // A button has no caption to read, so its tip serves as both name and description.
        if (m_part >= 0)
            return t == QAccessible::Name || t == QAccessible::Description ? cell().parts[m_part].tip : QString();
        return t == QAccessible::Name ? cell().text() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_part < 0 ? m_table->cellRect(m_row, m_column) : m_table->partRect(m_row, m_column, m_part);
        // The table gives rectangles in its own coordinates, while assistive tools expect screen
        // positions.
        return QRect(m_table->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        return m_part < 0 ? QAccessible::Cell : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QRect shown = m_table->visibleRegion().boundingRect();
        // The cell's rectangle is used for its buttons too, so a button counts as shown as long as
        // its cell is partly in view.
        const QRect local = m_table->cellRect(m_row, m_column);
        s.invisible = !m_table->isVisible() || !shown.intersects(local);
        s.offscreen = s.invisible;
        const CustomDataTable::Spot focus = m_table->focusSpot();
        // The part is compared as well, so when a button has the focus its cell is not reported as
        // focused.
        const bool here = focus.row == m_row && focus.column == m_column && focus.part == m_part;
        s.focusable = m_part >= 0 ? cell().parts[m_part].enabled : true;
        s.focused = here && m_table->hasFocus();
        s.disabled = m_part >= 0 && !cell().parts[m_part].enabled;
        return s;
    }
    // The action interface is offered for buttons alone, and a cell gets null. The cast is needed
    // because the class has two bases, and a void pointer must point at the right one.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && m_part >= 0)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        return m_part >= 0 ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        // The check for validity comes at the moment of pressing, so a request that arrives after
        // the rows have gone is dropped.
        if (name == pressAction() && isValid() && m_part >= 0)
            m_table->pressPart({m_row, m_column, m_part});
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    TableCell cell() const { return m_table->describedCell(m_row, m_column); }
    // Gives indexes into the cell's parts, in their order, for the parts of kind Action.
    QList<int> buttons() const
    {
        QList<int> out;
        const TableCell c = cell();
        for (int i = 0; i < c.parts.size(); ++i)
            if (c.parts[i].kind == CellPart::Kind::Action)
                out << i;
        return out;
    }
    unsigned accessibleIdOf(int row, int column, int part) const;

    QPointer<CustomDataTable> m_table;
    int m_row, m_column, m_part;
};

// Qt asks every installed factory about an object, so null for other classes lets the next one
// answer. The widget test guards the cast.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("CustomDataTable") && object && object->isWidgetType())
        return new DataTableAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

unsigned DrawnPartAccessible::accessibleIdOf(int row, int column, int part) const
{
    return DataTableAccessible::idOf(m_table, row, column, part);
}

} // namespace

DataTableAccessible::DataTableAccessible(QWidget *table) : ReadOnlyTableAccessible(table) {}

void DataTableAccessible::install()
{
    // A static local is initialised once, so repeated calls to install() leave a single factory in
    // place.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Makes a new object on each call, and the caller takes ownership. Everything else here goes
// through ids instead, so that the same part is the same pointer.
QAccessibleInterface *DataTableAccessible::drawnPart(CustomDataTable *table, int row, int column, int part)
{
    return new DrawnPartAccessible(table, row, column, part);
}

// Without a table the id is 0, for which Qt finds no interface.
unsigned DataTableAccessible::idOf(CustomDataTable *table, int row, int column, int part)
{
    return table ? table->accessibleId(row, column, part) : 0;
}

CustomDataTable *DataTableAccessible::table() const
{
    return static_cast<CustomDataTable *>(widget());
}

bool DataTableAccessible::drawn() const
{
    // The widget is tested first, because it is null once the table has been destroyed.
    return widget() && table()->isDrawn();
}

QAccessible::Role DataTableAccessible::role() const
{
    return QAccessible::Table;
}

// Drawn: the header labels, then the cells row by row.
int DataTableAccessible::childCount() const
{
    if (!drawn())
        return QAccessibleWidget::childCount();
    // Four columns and ten rows give 4 * (1 + 10) = 44 children, the header counting as one more
    // row.
    return table()->columnCount() * (1 + table()->rowCount());
}

QAccessibleInterface *DataTableAccessible::child(int index) const
{
    if (!drawn())
        return QAccessibleWidget::child(index);
    const int columns = table()->columnCount();
    // With no columns the index is refused here, before the division below.
    if (index < 0 || columns == 0 || index >= childCount())
        return nullptr;
    if (index < columns)
        return QAccessible::queryAccessibleInterface(table()->header(index));
    // Takes off the header row: with four columns, index 9 is row 9 / 4 - 1 = 1 and column 1.
    return cellAt(index / columns - 1, index % columns);
}

int DataTableAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!drawn())
        return QAccessibleWidget::indexOfChild(child);
    if (!child)
        return -1;
    const int columns = table()->columnCount();
    // Headers are real widgets, so they can be recognised by their object. The test for null
    // passes over painted parts.
    for (int c = 0; c < columns; ++c)
        if (child->object() && child->object() == table()->header(c))
            return c;
    // Cells have no object, so the search runs through the ids given out so far and compares
    // interfaces. It works on a copy, which stays steady if the table's own map changes meanwhile.
    const auto ids = table()->m_accessibleIds;
    for (auto it = ids.constBegin(); it != ids.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child) {
            // The key holds the row from bit 24 up, the column in the 16 bits below and the part
            // plus one in the lowest 8, and this must match how the table builds it. Key 33554688
            // is row 2, column 1, part -1, which with four columns is child (2 + 1) * 4 + 1 = 13.
            // A button gives -1, being a child of its cell and not of the table.
            const int row = int(it.key() >> 24), column = int((it.key() >> 8) & 0xFFFF), part = int(it.key() & 0xFF) - 1;
            return part < 0 ? (row + 1) * columns + column : -1;
        }
    return -1;
}

QAccessibleInterface *DataTableAccessible::childAt(int x, int y) const
{
    if (!drawn())
        return QAccessibleWidget::childAt(x, y);
    const QPoint local = table()->mapFromGlobal(QPoint(x, y));
    for (int c = 0; c < table()->columnCount(); ++c)
        if (QWidget *h = table()->header(c); h && h->geometry().contains(local))
            return QAccessible::queryAccessibleInterface(h);
    const CustomDataTable::Spot spot = table()->spotAt(local);
    // Stops at the cell even when the point is over a button. The cell's own childAt() finds the
    // button.
    return spot.isValid() ? cellAt(spot.row, spot.column) : nullptr;
}

QAccessibleInterface *DataTableAccessible::focusChild() const
{
    if (!drawn())
        return QAccessibleWidget::focusChild();
    const CustomDataTable::Spot focus = table()->focusSpot();
    if (!table()->hasFocus() || !focus.isValid())
        return nullptr;
    // Unlike childAt(), this may return a button directly when the focus is on one.
    return QAccessible::accessibleInterface(idOf(table(), focus.row, focus.column, focus.part));
}

// The table interface is offered in drawn mode only. Otherwise the base class decides.
void *DataTableAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface && drawn())
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Rows are counted from 0 without the header.
QAccessibleInterface *DataTableAccessible::cellAt(int row, int column) const
{
    return drawn() ? QAccessible::accessibleInterface(idOf(table(), row, column, -1)) : nullptr;
}

QString DataTableAccessible::columnDescription(int column) const
{
    // Does not depend on drawn mode. A header that is not a QLabel gives an empty description.
    auto *label = widget() ? qobject_cast<QLabel *>(table()->header(column)) : nullptr;
    return label ? label->text() : QString();
}

int DataTableAccessible::columnCount() const
{
    return drawn() ? table()->columnCount() : 0;
}

int DataTableAccessible::rowCount() const
{
    return drawn() ? table()->rowCount() : 0;
}
