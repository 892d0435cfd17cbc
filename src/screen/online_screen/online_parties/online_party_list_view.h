/*
 * Declares the customer and supplier lists, which add no state to the shared list page and differ
 * in their constructors.
 */
#pragma once

#include "screen/local_screen/parties/local_party_list_view.h"

// "/onlineCustomersView".
class OnlineCustomersView : public LocalPartyListView {
    Q_OBJECT
public:
    explicit OnlineCustomersView(QWidget *parent = nullptr);
};

// "/onlineSupplierView".
class OnlineSupplierView : public LocalPartyListView {
    Q_OBJECT
public:
    explicit OnlineSupplierView(QWidget *parent = nullptr);
};
