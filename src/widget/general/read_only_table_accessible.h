#pragma once

#include <QAccessibleWidget>

// A table as screen readers see it, where nothing can be selected: no caption, no
// summary, no row descriptions, no selection. Subclasses give the cells and columns.
class ReadOnlyTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ReadOnlyTableAccessible(QWidget *table) : QAccessibleWidget(table, QAccessible::Table) {}

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}
};
