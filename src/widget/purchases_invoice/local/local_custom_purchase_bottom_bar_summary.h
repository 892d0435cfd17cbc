#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class LocalPurchasesCartController;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The purchase screen's bottom bar: the tax switch and percent, the discount percent,
// "Change Discount", the subtotal, tax and net, and Continue (while the cart has lines).
// One row from a width of 900, else options above amounts.
class LocalCustomPurchaseBottomBarSummary : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOneRowMinWidth = 900;
    explicit LocalCustomPurchaseBottomBarSummary(std::function<void(QWidget *context)> onContinue,
                                                 QWidget *parent = nullptr);

    bool isTwoRows() const { return m_twoRows; }
    QToolButton *taxSwitch() const { return m_taxSwitch; }
    QToolButton *changeDiscountSwitch() const { return m_roundSwitch; }
    QLineEdit *taxField() const { return m_taxField; }
    QLineEdit *discountField() const { return m_discountField; }
    QPushButton *continueButton() const { return m_continue; }
    QLabel *netLabel() const { return m_net; }
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    std::function<void(QWidget *)> m_onContinue;
    QPointer<LocalPurchasesCartController> m_cart;
    bool m_twoRows = false;
    QWidget *m_content = nullptr;
    QToolButton *m_taxSwitch = nullptr;
    QToolButton *m_roundSwitch = nullptr;
    QLineEdit *m_taxField = nullptr;
    QLineEdit *m_discountField = nullptr;
    QPushButton *m_continue = nullptr;
    QLabel *m_net = nullptr;
    QString m_shape;
};
