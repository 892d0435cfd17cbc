#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class OverlayLayer;
class PartyPaymentController;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The payment dialog of the customers and suppliers lists: one open credit invoice, the
// method, the amount (its message under it) and notes. It owns the payment state it shows.
class PartyPaymentDialog : public QWidget {
    Q_OBJECT
public:
    // Opens over the context's window; onPaid runs after a payment was stored and the
    // dialog closed.
    static PartyPaymentDialog *open(PartyPaymentController *payment, QWidget *context, std::function<void()> onPaid);

    PartyPaymentController *payment() const { return m_payment; }
    QComboBox *invoiceChooser() const { return m_invoices; }
    QLineEdit *amountField() const { return m_amount; }
    QLabel *amountError() const { return m_error; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cashButton() const { return m_cash; }
    QPushButton *bankButton() const { return m_bank; }
    bool isOpen() const;
    void close();
    void confirm();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    PartyPaymentDialog(PartyPaymentController *payment, std::function<void()> onPaid);
    void refresh();
    void fitHeight();

    PartyPaymentController *m_payment;
    std::function<void()> m_onPaid;
    QPointer<OverlayLayer> m_layer;
    QComboBox *m_invoices = nullptr;
    QPushButton *m_cash = nullptr;
    QPushButton *m_bank = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_error = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QWidget *m_remainingBox = nullptr;
    QLabel *m_remaining = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_close = nullptr;
    QWidget *m_scroll = nullptr;
    QWidget *m_body = nullptr;
};
