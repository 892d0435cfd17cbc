#pragma once

#include "data/model/items_model.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

// The picker's items as a list model: the name in the current language is the display
// text (read by screen readers), the id and picture path ride along.
class SalesItemsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, ImageRole };

    explicit SalesItemsModel(QObject *parent = nullptr);

    void setItems(const std::vector<ItemsModel> &items);
    const ItemsModel *itemAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<ItemsModel> m_items;
};

// One picture card of the item grid: the picture (or a box icon over "No Image"), the
// item's "#id" badge and its name on at most two lines. Grows a little and takes an
// accent border while the pointer is over it.
class LocalCustomSalesInvoiceItemsList : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The text under the box icon of an item without a picture.
    static QString noImageText();
    // The picture at the path, null when there is no file or it does not decode.
    static QPixmap itemPicture(const QString &path);
};

// A list view of the picker's items that opens an item with a click or Enter.
class SalesItemsView : public QListView {
    Q_OBJECT
public:
    explicit SalesItemsView(QWidget *parent = nullptr);

    void setOnItemChosen(std::function<void(const ItemsModel &)> chosen) { m_chosen = std::move(chosen); }
    SalesItemsModel *itemsModel() const { return m_model; }
    // Opens the item of the row as a click would.
    void choose(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

    SalesItemsModel *m_model;
    std::function<void(const ItemsModel &)> m_chosen;
};

// The item grid: cards in a number of columns, 6 apart, each 0.85 as wide as high.
class SalesItemsGridView : public SalesItemsView {
    Q_OBJECT
public:
    explicit SalesItemsGridView(QWidget *parent = nullptr);

    void setColumns(int columns);
    int columns() const { return m_columns; }
    // A cell's width over its height.
    void setCellAspect(double widthOverHeight);

    // The card under the pointer (-1: none) and how far a card has grown, 0 to 1: it
    // grows over 150 ms when the pointer enters and shrinks back when it leaves.
    int hoveredRow() const { return m_hoverRow; }
    qreal growth(int row) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void layoutCells();
    void hover(int row);

    int m_columns = 4;
    double m_aspect = 0.85;
    int m_hoverRow = -1;
    int m_leaveRow = -1;
    class QVariantAnimation *m_enter = nullptr;
    class QVariantAnimation *m_leave = nullptr;
};

// The compact item table: a badge with the item's id and its name on one line, rows on
// white and very light grey by turns.
class ModernTableView : public SalesItemsView {
    Q_OBJECT
public:
    explicit ModernTableView(QWidget *parent = nullptr);

    static QColor rowColor(int index);
};
