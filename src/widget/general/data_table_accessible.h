#pragma once

#include <QAccessibleWidget>

class CustomDataTable;

// What screen readers see of a data table whose rows it draws itself: a table of cells
// (their texts) holding the cells' buttons by name, each pressable. A table of widgets
// shows its widgets as usual.
class DataTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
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

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    CustomDataTable *table() const;
    bool drawn() const;
};
