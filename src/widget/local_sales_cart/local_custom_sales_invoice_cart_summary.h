#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class LocalCustomSalesCartItemsTile;
class LocalSalesCartController;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The cart column beside the item picker: title, customer, additional number and "Delete
// All Items" above the line tiles, or the empty state. Redrawn from the registered cart
// whenever it changes.
class LocalCustomSalesInvoiceCartSummary : public QWidget {
    Q_OBJECT
public:
    explicit LocalCustomSalesInvoiceCartSummary(QWidget *parent = nullptr);

    LocalSalesCartController *cart() const { return m_cart; }
    QLineEdit *customerField() const { return m_customer; }
    QLineEdit *additionalNumberField() const { return m_additionalNumber; }
    QPushButton *deleteAllChip() const { return m_deleteAll; }
    QLabel *badge() const { return m_badge; }
    bool showsEmptyState() const;
    QList<LocalCustomSalesCartItemsTile *> tiles() const;

    // The edit action of a tile; by default the sales screen's edit-line dialog.
    void setEditAction(std::function<void(int lineIndex)> action) { m_editAction = std::move(action); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildCompactHeader();
    QWidget *_buildCartItemsList();
    QWidget *_buildEmptyState();
    void rebuild();
    void editLine(int index);

    QPointer<LocalSalesCartController> m_cart;
    std::function<void(int)> m_editAction;
    QLineEdit *m_customer = nullptr;
    QLineEdit *m_additionalNumber = nullptr;
    QPushButton *m_deleteAll = nullptr;
    QLabel *m_badge = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_listBox = nullptr;
    QWidget *m_tiles = nullptr;
    QVBoxLayout *m_tilesLayout = nullptr;
};
