#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class LocalSalesCartController;
class LocalPartyListController;
struct CustomersModel;
class OverlayLayer;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The customer picker of the sales screen: the customers with their balances, narrowed by
// a search, and the way to add one. Choosing a customer makes it the sale's customer.
class LocalCustomSalesCustomerDialog : public QWidget {
    Q_OBJECT
public:
    // Opens the picker over the context's window for the cart; returns at once, and
    // closed() tells when it goes. A click beside it closes it.
    static LocalCustomSalesCustomerDialog *open(LocalSalesCartController *cart, QWidget *context = nullptr);

    bool isOpen() const;
    void close();

    QLineEdit *searchField() const { return m_search; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *addButton() const { return m_add; }
    // The rows shown, in order (each a button named after the customer).
    QList<QPushButton *> rows() const;
    // The row's chip text ("" without a chip) and the colour of its balance text.
    static QString chipKey(const QString &balanceText);
    static bool balanceIsOwed(const QString &balanceText);
    // The balance as the row shows it: an amount with two decimals.
    static QString balanceText(const QString &stored);

    // Opens the add-customer screen; the customer it saves becomes the sale's customer.
    static void addCustomer(LocalSalesCartController *cart);

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    LocalCustomSalesCustomerDialog(LocalSalesCartController *cart);
    void rebuildList();
    void choose(int index);

    QPointer<LocalSalesCartController> m_cart;
    // The customers list of the cart's mode: the shop's database, or the server's.
    QPointer<LocalPartyListController> m_customers;
    std::vector<CustomersModel> listedCustomers() const;
    QPointer<OverlayLayer> m_layer;
    QLineEdit *m_search = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_add = nullptr;
};
