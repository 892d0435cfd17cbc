#pragma once

#include "widget/general/custom_data_table.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QScrollArea;

// The body of the list screens: an optional toolbar (search field, add button) and the
// table in a card that scrolls sideways when the table is wider than the card, while the
// page scrolls up and down. The screen builds the header and row cells; when its
// controller updates it hands the new rows to setRows().
class CustomTableViewScreen : public QWidget {
    Q_OBJECT
public:
    // onSearch gets the whole search text after every change; addButtonText is already
    // translated.
    CustomTableViewScreen(std::function<void(const QString &)> onSearch, std::function<void()> onAdd,
                          const QString &addButtonText, bool showSearch, bool showAddButton,
                          const QList<QWidget *> &headers, const QList<QList<QWidget *>> &rows,
                          QWidget *parent = nullptr);

    void setRows(const QList<QList<QWidget *>> &rows);
    // A long list: its rows built as they come into view (see CustomDataTable).
    void setRowSource(int count, std::function<QList<QWidget *>(int row)> make);
    // A long list the table draws itself from rows described as data (see CustomDataTable).
    void setRowCells(int count, CustomDataTable::RowDescriber describe);
    void appendRows(int count);
    void setHeaders(const QList<QWidget *> &headers);
    void setAddButtonText(const QString &text);

    QLineEdit *searchField() const { return m_search; }
    QPushButton *addButton() const { return m_add; }
    QWidget *toolbar() const { return m_toolbar; }
    CustomDataTable *table() const { return m_table; }
    QScrollArea *sideways() const { return m_sideways; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitSideways();
    void retranslate();

    std::function<void(const QString &)> m_onSearch;
    std::function<void()> m_onAdd;
    QWidget *m_toolbar = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_add = nullptr;
    CustomDataTable *m_table;
    QScrollArea *m_sideways;
};
