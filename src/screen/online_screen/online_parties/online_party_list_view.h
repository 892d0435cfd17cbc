#pragma once

#include "screen/local_screen/parties/local_party_list_view.h"

class BranchFilterWidget;

// The customers and suppliers of the server on the shop's list screen, with the branch
// filter and column for an administrator.
class OnlinePartyListView : public LocalPartyListView {
    Q_OBJECT
public:
    BranchFilterWidget *branchFilter() const { return m_branchFilter; }

protected:
    using LocalPartyListView::LocalPartyListView;
    template <class C>
    void buildOnline(C *controller);

private:
    BranchFilterWidget *m_branchFilter = nullptr;
};

// "/onlineCustomersView".
class OnlineCustomersView : public OnlinePartyListView {
    Q_OBJECT
public:
    explicit OnlineCustomersView(QWidget *parent = nullptr);
};

// "/onlineSupplierView".
class OnlineSupplierView : public OnlinePartyListView {
    Q_OBJECT
public:
    explicit OnlineSupplierView(QWidget *parent = nullptr);
};
