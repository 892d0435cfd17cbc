#pragma once

#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

// The cart table of the barcode mode: the view, the lines it shows and how a row is drawn.
namespace barcode_cart {

constexpr int kNameColumn = 0;
constexpr int kQuantityColumn = 1;
constexpr int kPriceColumn = 2;
constexpr int kTotalColumn = 3;
constexpr int kOperationsColumn = 4;

// The cart's table. Lines appended at the end repaint from the first new row down, not
// the whole table: a scan adds a line, and the table's full repaint was most of a scan's
// time on screen.
class CartTable : public QTableView {
public:
    using QTableView::QTableView;

    // The next layout follows rows appended from `row` on.
    void rowsAppendedFrom(int row);
    // The rows a change of the cart touched: a scroll in the same change repaints them
    // where they land. Forgotten when the next change starts.
    void startChange();
    void rowTouched(int row) { m_touched.push_back(row); }

    void doItemsLayout() override;

protected:
    // Once the cart is longer than the table each scan scrolls it by a line: the pixels
    // already painted move (a blit) and only what comes into view is painted, instead of
    // the whole viewport.
    void scrollContentsBy(int dx, int dy) override;

    // The cells draw no focus and the frame has no focused look, so the focus going to
    // the table after each scan, and back to the scan field, changes nothing on screen:
    // no repaint of the whole table for it.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    template <class F>
    void quietly(F &&f);
    bool canBlit() const;
    template <class F>
    void whileOpaque(F &&f);
    void blit(int dy);
    void afterBlit();
    void updateFrom(int row);

    int m_appendedFrom = -1;
    int m_newFrom = -1;
    std::vector<int> m_touched;
};

} // namespace barcode_cart

// The cart lines as the table shows them.
class LocalCustomSalesInvoiceCartBarcodeMode::CartModel : public QAbstractTableModel {
public:
    explicit CartModel(LocalCustomSalesInvoiceCartBarcodeMode *mode) : QAbstractTableModel(mode), m_mode(mode) {}

    // Tells the table what changed since it was last told: lines added or gone at the
    // end, and the lines whose cells now read otherwise. A change of columns starts over.
    void refresh(bool operations, barcode_cart::CartTable *table);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    // What a row shows, to tell which rows changed.
    struct Shown {
        QString name, quantity, price, total;
        bool selected = false;
        bool operator==(const Shown &) const = default;
    };
    Shown shownOf(int row) const;

    LocalCustomSalesInvoiceCartBarcodeMode *m_mode;
    bool m_operations = true;
    bool m_synced = false;
    std::vector<Shown> m_shown;
};

// Draws the accent bar on the leading edge of the selected row, the quantity chip and
// the two operation icons.
class LocalCustomSalesInvoiceCartBarcodeMode::RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(LocalCustomSalesInvoiceCartBarcodeMode *mode) : QStyledItemDelegate(mode), m_mode(mode) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    LocalCustomSalesInvoiceCartBarcodeMode *m_mode;
};
