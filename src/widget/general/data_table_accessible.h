#pragma once

#include "widget/general/read_only_table_accessible.h"

class CustomDataTable;

// What screen readers see of a data table whose rows it draws itself: a table of cells
// (their texts) holding the cells' buttons by name, each pressable. A table of widgets
// shows its widgets as usual.
class DataTableAccessible : public ReadOnlyTableAccessible {
public:
    explicit DataTableAccessible(QWidget *table);

    // Makes every data table answer with this interface (once per process).
    static void install();
    // A new interface for a drawn cell (part < 0) or one of its buttons.
    static QAccessibleInterface *drawnPart(CustomDataTable *table, int row, int column, int part);
    // The registered handle of a drawn cell or button (0 when there is none).
    static unsigned idOf(CustomDataTable *table, int row, int column, int part);

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // The table's cells and columns
    QAccessibleInterface *cellAt(int row, int column) const override;
    QString columnDescription(int column) const override;
    int columnCount() const override;
    int rowCount() const override;

private:
    CustomDataTable *table() const;
    bool drawn() const;
};
