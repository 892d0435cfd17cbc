#pragma once

#include "platform/json.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

class DynamicCurrencyImage;

// The words of one return's card in the history, as it is drawn and as a screen reader
// reads it.
struct ReturnCardTexts {
    QString number;    // "Return 12#"
    QString date;
    QString invoice;   // "Invoice number : 7#"
    QString returned;  // the "returned" badge
    QString party;     // empty when the return names none
    QString items;
    QString reason;    // empty when none was given
    QString amount;
    QString refund;
    QColor refundColour;

    static ReturnCardTexts of(const Json &row, bool purchase);
    QString spoken() const;
};

// The returns a history shows, read from its controller's rows; a page that came is added
// at the end, other changes replace them. Rows far from the view may not be held: they
// are read again when shown.
class ReturnCardsModel : public QAbstractListModel {
    Q_OBJECT
public:
    // How many rows the list came to; a row when it is held; a row to be shown (read
    // again when it is not held, none meanwhile).
    struct Rows {
        std::function<int()> count;
        std::function<const Json *(int row)> held;
        std::function<const Json *(int row)> shown;
    };
    ReturnCardsModel(Rows rows, bool purchase, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The controller's rows changed; `generation` changes when they were replaced.
    void refresh(int generation);
    // The row when held (else an empty one).
    const Json &row(int r) const;
    // The row to draw or read out, asked again when it is not held.
    const Json *shown(int r) const;
    // Whether the card has a line for its reason, remembered while its row is not held.
    bool withReason(int r) const;
    bool purchase() const { return m_purchase; }

private:
    mutable std::vector<bool> m_withReason;
    Rows m_rows;
    bool m_purchase;
    int m_count = 0;
    int m_generation = -1;
};

// Paints a return's card: its number and date, the returned invoice, the party and the
// items, the reason, the amount and refund method, and a "View Details" button.
class ReturnCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ReturnCardDelegate(QObject *parent = nullptr);
    ~ReturnCardDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Where the "View Details" button of a card stands.
    static QRect detailsRect(const QRect &card);
    // The currency sign is read again (the settings may have changed).
    void refreshCurrency();

Q_SIGNALS:
    void detailsPressed(int row);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    std::unique_ptr<DynamicCurrencyImage> m_currencyWidget;
    QPixmap m_currency;
};
