#pragma once

#include <QStyledItemDelegate>

// One card of the purchase item grid, drawn over the sales picker's item model and grid.
// Image card: the item's picture (or a grey box with a no-picture mark), the name on at
// most two lines and the "Number : id" footer. Text card: the name centred on at most
// three lines over the same footer. No price, unit or stock: a purchase's cost is typed.
class LocalCustomPurchasesInvoiceItemsList : public QStyledItemDelegate {
    Q_OBJECT
public:
    LocalCustomPurchasesInvoiceItemsList(bool showImages, QObject *parent = nullptr);

    bool showImages() const { return m_showImages; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A card fills its grid cell.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The footer's text of an item id.
    static QString footerText(const QString &itemId);
    // The text cut to at most that many lines of the width; the last one ends in an ellipsis.
    static QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines);

private:
    bool m_showImages;
};
