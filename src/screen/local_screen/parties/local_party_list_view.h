#pragma once

#include "platform/registry.h"
#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <QPointer>

class BranchFilterWidget;
class CustomTableViewScreen;
class HandlingDataView;
class LocalPartyListController;
class LocalViewCustomersControllerImp;
class LocalViewSupplierControllerImp;
class PartyPaymentController;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The customers and suppliers lists: the filters card (name, balance, clear, add, print),
// the table with payment, edit and delete on each row, and more rows on demand.
class LocalPartyListView : public Page {
    Q_OBJECT
public:
    LocalPartyListController *controller() const { return m_controller; }
    CustomTableViewScreen *tableScreen() const { return m_table; }
    QLineEdit *nameFilter() const { return m_name; }
    QComboBox *balanceFilter() const { return m_balance; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *moreButton() const { return m_more; }
    // The branch filter of a list with branches (Online); none otherwise.
    BranchFilterWidget *branchFilter() const { return m_branchFilter; }

    // The row actions, as their buttons run them.
    void confirmDelete(const QString &id);
    void confirmPrint();

protected:
    explicit LocalPartyListView(QWidget *parent = nullptr) : Page(parent) {}
    // The side's list controller. One registered before this page (the sales screen's
    // customer picker keeps one) holds what it read then: it reads again, so the page
    // shows the balances as they are now.
    template <class T>
    T *bindList()
    {
        const bool earlier = Registry::instance().has<T>();
        T *c = bindController(std::make_unique<T>());
        if (earlier)
            c->getData();
        return c;
    }
    // Builds the screen over the side's registered list controller, in the frame of its
    // mode and with the branch filter where the list has branches.
    void build(LocalPartyListController *controller, MainLayoutFrame::Maker makeFrame);
    void retranslate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void fillBalanceEntries();
    void openPaymentDialog(PartyPaymentController *payment);

    LocalPartyListController *m_controller = nullptr;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    CustomTableViewScreen *m_table = nullptr;
    QBoxLayout *m_cardLayout = nullptr;
    QLabel *m_nameCaption = nullptr;
    QLabel *m_balanceCaption = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_balance = nullptr;
    QToolButton *m_clear = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_more = nullptr;
    BranchFilterWidget *m_branchFilter = nullptr;
};

// "/localCustomersView".
class LocalCustomersView : public LocalPartyListView {
    Q_OBJECT
public:
    explicit LocalCustomersView(QWidget *parent = nullptr);
};

// "/localSupplierView".
class LocalSupplierView : public LocalPartyListView {
    Q_OBJECT
public:
    explicit LocalSupplierView(QWidget *parent = nullptr);
};
