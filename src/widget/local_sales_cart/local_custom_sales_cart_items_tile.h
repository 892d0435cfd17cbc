#pragma once

#include "data/model/cart_items_model.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// One line of the cart panel: its number, the item and unit, quantity and price, the
// add-ons, the subtotal chip, and the edit and remove buttons.
class LocalCustomSalesCartItemsTile : public QWidget {
    Q_OBJECT
public:
    LocalCustomSalesCartItemsTile(const CartItemsModel &line, int index, std::function<void()> onEdit,
                                  std::function<void()> onRemove, QWidget *parent = nullptr);

    QString titleText() const;
    QString subtitleText() const;
    QString subtotalText() const;
    QString subtotalTooltip() const;
    bool showsAddons() const { return m_addons != nullptr; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_addons = nullptr;
    QLabel *m_chip = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_remove = nullptr;
};
