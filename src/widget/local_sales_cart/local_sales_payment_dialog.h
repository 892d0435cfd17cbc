#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class LocalSalesCartController;
class OverlayLayer;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog in which the cashier finishes a sale: how a cash sale is paid (card, cash, or
// the credit of a sales return topped up in cash) or that it is on credit, the amounts,
// the change due or the amount still required, and Save / Save and Print. Everything it
// changes lives in the cart; the checks and messages of a save are the cart's.
class LocalSalesPaymentDialog : public QWidget {
    Q_OBJECT
public:
    enum class Field { none, received, cash };

    // Opens the dialog over the context's window and returns at once (the bottom bar's
    // "Continuing" button).
    static LocalSalesPaymentDialog *open(LocalSalesCartController *cart, QWidget *context = nullptr);

    bool isOpen() const;
    void close();

    Field activeField() const { return m_active; }
    bool numberPadShown() const { return m_padOn; }

    // The parts a cashier presses or reads (tests drive them as a cashier would).
    QPushButton *optionButton(const QString &choice) const;
    QPushButton *padKey(const QString &key) const;
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *savePrintButton() const { return m_savePrint; }
    QPushButton *searchButton() const { return m_search; }
    QLineEdit *receivedField() const { return m_received; }
    QLineEdit *cashField() const { return m_cash; }
    // Shows the credit a return-number search found; it cannot be typed.
    QLineEdit *exchangeField() const { return m_exchange; }
    QLineEdit *returnNumberField() const { return m_returnNumber; }
    QLabel *resultLabel() const { return m_resultLabel; }
    QWidget *resultBox() const { return m_resultBox; }
    QWidget *cashRow() const { return m_cashRow; }
    QLabel *cashRequiredLabel() const { return m_cashRequiredLabel; }
    QWidget *exchangeCreditBox() const { return m_exchangeCreditBox; }
    QWidget *exchangeBox() const { return m_exchangeBox; }
    QLabel *creditLabel() const { return m_creditLabel; }
    // True when the result box shows change due (green), false for an amount required.
    bool resultIsChange() const { return m_resultIsChange; }

    // A pad key: "0".."9", "." or "⌫".
    void pressPadKey(const QString &key);
    void chooseOption(const QString &choice);
    void activate(Field field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    explicit LocalSalesPaymentDialog(LocalSalesCartController *cart);
    void build();
    QWidget *buildPad();
    void refresh();
    void finish(bool print);
    bool screenStillShown() const;
    QLineEdit *fieldOf(Field field) const;

    QPointer<LocalSalesCartController> m_cart;
    QPointer<OverlayLayer> m_layer;
    Field m_active = Field::none;
    bool m_padOn = true;
    bool m_resultIsChange = true;

    std::vector<std::pair<QString, QPushButton *>> m_options;
    std::vector<std::pair<QString, QPushButton *>> m_keys;
    QLabel *m_creditLabel = nullptr;
    QWidget *m_cashContent = nullptr;
    QWidget *m_exchangeBox = nullptr;
    QLineEdit *m_returnNumber = nullptr;
    QPushButton *m_search = nullptr;
    QLineEdit *m_exchange = nullptr;
    QWidget *m_amountsBox = nullptr;
    QLabel *m_receivedLabel = nullptr;
    QLineEdit *m_received = nullptr;
    QLabel *m_baseLabel = nullptr;
    QWidget *m_exchangeCreditBox = nullptr;
    QLabel *m_exchangeCreditLabel = nullptr;
    QWidget *m_resultBox = nullptr;
    QLabel *m_resultTitle = nullptr;
    QLabel *m_resultLabel = nullptr;
    QWidget *m_cashRow = nullptr;
    QLineEdit *m_cash = nullptr;
    QWidget *m_cashRequiredBox = nullptr;
    QLabel *m_cashRequiredLabel = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_savePrint = nullptr;
};
