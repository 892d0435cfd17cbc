#pragma once

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class LocalSalesCartController;
class QAbstractButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A small square switch with a tooltip: tinted with the colour while on, grey while off;
// a press calls onChanged with the other value.
QToolButton *buildOptionSwitch(const QColor &color, const QString &icon, std::function<void(bool)> onChanged,
                               const QString &tooltip, bool value, QWidget *parent = nullptr);
// A payment chip: marked while the current value is its own; a press selects its own value.
QPushButton *buildPaymentMethod(const QString &current, const QString &icon, const QString &label,
                                std::function<void(const QString &)> onSelect, const QString &own,
                                QWidget *parent = nullptr);
// An amount box: a coloured icon, a label and the amount with two decimals; the main one
// stands out.
QWidget *buildAmountBox(const QColor &color, const QString &icon, const QString &label, double amount,
                        bool isMain = false, QWidget *parent = nullptr);

// The sales screen's bottom bar: tax and discount options, the subtotal, tax and net, the
// cash or credit choice, and the button that opens the payment dialog. One row from a
// width of 900, else two.
class LocalCustomSalesBottomBarSummary : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOneRowMinWidth = 900;

    // onContinue: opens the payment dialog.
    explicit LocalCustomSalesBottomBarSummary(std::function<void(QWidget *context)> onContinue,
                                              QWidget *parent = nullptr);

    bool isTwoRows() const { return m_twoRows; }
    QToolButton *taxSwitch() const { return m_taxSwitch; }
    QToolButton *roundDownSwitch() const { return m_roundSwitch; }
    QLineEdit *taxField() const { return m_taxField; }
    QLineEdit *discountField() const { return m_discountField; }
    QWidget *subtotalBox() const { return m_subtotalBox; }
    QWidget *taxBox() const { return m_taxBox; }
    QWidget *netBox() const { return m_netBox; }
    QPushButton *cashChip() const { return m_cashChip; }
    QPushButton *creditChip() const { return m_creditChip; }
    // The "Continuing" button; hidden while the cart is empty.
    QPushButton *actionButton() const { return m_action; }
    QLabel *netAmountLabel() const;

    // Rebuilds from the cart.
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void updateActionButton();
    QString shapeKey() const;

    std::function<void(QWidget *)> m_onContinue;
    QPointer<LocalSalesCartController> m_cart;
    bool m_twoRows = false;
    QWidget *m_content = nullptr;
    QToolButton *m_taxSwitch = nullptr;
    QToolButton *m_roundSwitch = nullptr;
    // A refused value is told once the keys have settled (a scan's first keys reach the
    // field before they are known to be a scanner's, and are taken back), once for the
    // text the field holds, and withdrawn as soon as the field reads right.
    struct Refusal {
        QTimer settle;
        std::optional<QString> told;   // the text refused on show
    };
    void refuseWhenSettled(QLineEdit *field, Refusal &refusal, std::function<bool()> accepted, QString (*message)());
    QLineEdit *m_taxField = nullptr;
    Refusal m_taxRefusal;
    QLineEdit *m_discountField = nullptr;
    Refusal m_discountRefusal;
    QString m_shape;
    QWidget *m_subtotalBox = nullptr;
    QWidget *m_taxBox = nullptr;
    QWidget *m_netBox = nullptr;
    QPushButton *m_cashChip = nullptr;
    QPushButton *m_creditChip = nullptr;
    QPushButton *m_action = nullptr;
};
