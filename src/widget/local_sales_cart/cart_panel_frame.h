#pragma once

#include "data/model/cart_items_model.h"

#include <QWidget>

#include <functional>
#include <vector>

class LocalCustomSalesCartItemsTile;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The cart column beside an item picker, the same for sales and purchases: a tinted
// header (icon, title and "Delete All Items"; the side adds its own fields under it),
// then the "Items List" strip with the number of lines over one tile per line, or the
// empty state when there is no line.
class CartPanelFrame : public QWidget {
    Q_OBJECT
public:
    QPushButton *deleteAllChip() const { return m_deleteAll; }
    QLabel *badge() const { return m_badge; }
    bool showsEmptyState() const;
    QList<LocalCustomSalesCartItemsTile *> tiles() const;

protected:
    struct Look {
        QString headerIcon;
        QString titleKey;   // shown in the screen's language
        QString emptyIcon;
    };
    CartPanelFrame(const Look &look, QWidget *parent);

    // Where the side's own fields go, under the title row.
    QWidget *headerBox() const { return m_header; }
    QVBoxLayout *headerColumn() const { return m_headerColumn; }

    // Shows the lines; a tile's edit and remove buttons hand over the line's position.
    void showLines(const std::vector<CartItemsModel> &lines, const std::function<void(int)> &edit,
                   const std::function<void(int)> &remove);
    virtual LocalCustomSalesCartItemsTile *makeTile(const CartItemsModel &line, int index, std::function<void()> onEdit,
                                                    std::function<void()> onRemove, QWidget *parent) const;
    // "Delete All Items": the side empties its cart.
    virtual void clearCart() = 0;

private:
    QWidget *_buildCompactHeader(const Look &look);
    QWidget *_buildCartItemsList();
    QWidget *_buildEmptyState(const Look &look);

    QWidget *m_header = nullptr;
    QVBoxLayout *m_headerColumn = nullptr;
    QPushButton *m_deleteAll = nullptr;
    QLabel *m_badge = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_listBox = nullptr;
    QWidget *m_tiles = nullptr;
    QVBoxLayout *m_tilesLayout = nullptr;
};
