#pragma once

#include <QFrame>
#include <QPointer>

#include <memory>
#include <vector>

class CustomLocalSalesChoseUnits;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class SalesLineDialogState;

// The card of the add-to-cart dialog and, with an edit state, of the edit-line dialog:
// item name, unit, add-ons, quantity and price, the line total, and the number pad.
// Everything it shows and changes lives in the dialog state.
class LocalAddToCartDialog : public QFrame {
    Q_OBJECT
public:
    explicit LocalAddToCartDialog(std::shared_ptr<SalesLineDialogState> state, QWidget *parent = nullptr);

    SalesLineDialogState *state() const { return m_state.get(); }

    // The parts a cashier presses or reads.
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *priceField() const { return m_price; }    // nullptr at a fixed price
    QLabel *priceDisplay() const { return m_priceDisplay; }   // nullptr when typed
    QLabel *totalLabel() const { return m_total; }
    QLabel *titleLabel() const { return m_title; }
    CustomLocalSalesChoseUnits *unitChooser() const { return m_units; }
    QToolButton *addonsHeader() const { return m_addonsHeader; }
    QCheckBox *addonBox(int row) const;
    QPushButton *addonPlus(int row) const;
    QPushButton *addonMinus(int row) const;
    QPushButton *padKey(const QString &key) const;
    QPushButton *padAction() const { return m_padAction; }   // "Next" / "Enter"
    QPushButton *quantityPlus() const { return m_plus; }
    QPushButton *quantityMinus() const { return m_minus; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *cancelButton() const { return m_cancel; }
    QToolButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // With the pad on, a digit, the point or Backspace typed on the keyboard works as
    // the pad's key; answers whether the key was one.
    bool typedPadKey(const QKeyEvent *event);

    struct AddonRow {
        QWidget *box = nullptr;
        QCheckBox *tick = nullptr;
        QWidget *second = nullptr;
        QLabel *quantity = nullptr;
        QLabel *amount = nullptr;
        QPushButton *plus = nullptr;
        QPushButton *minus = nullptr;
        QString name;
    };

    QWidget *buildForm();
    QWidget *buildPad();
    QWidget *buildAddons();
    void refresh();

    std::shared_ptr<SalesLineDialogState> m_state;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    CustomLocalSalesChoseUnits *m_units = nullptr;
    QToolButton *m_addonsHeader = nullptr;
    QWidget *m_addonsBody = nullptr;
    std::vector<AddonRow> m_addonRows;
    QWidget *m_quantityBox = nullptr;
    QWidget *m_priceBox = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_price = nullptr;
    QLabel *m_priceDisplay = nullptr;
    QPushButton *m_plus = nullptr;
    QPushButton *m_minus = nullptr;
    QLabel *m_total = nullptr;
    QWidget *m_pad = nullptr;
    QPushButton *m_padAction = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_fixedPrice = true;
};
