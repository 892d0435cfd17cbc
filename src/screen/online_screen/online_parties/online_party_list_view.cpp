/*
 * Builds the customer and supplier lists on the shared local list page, where bindList supplies
 * the controller that build() receives with the online frame.
 */
#include "screen/online_screen/online_parties/online_party_list_view.h"

#include "controller/online_controller/online_parties_controller/online_party_list.h"

OnlineCustomersView::OnlineCustomersView(QWidget *parent) : LocalPartyListView(parent)
{
    build(bindList<OnlineCustomersViewControllerImp>(), &MainLayoutFrame::online);
}

OnlineSupplierView::OnlineSupplierView(QWidget *parent) : LocalPartyListView(parent)
{
    build(bindList<OnlineSupplierViewControllerImp>(), &MainLayoutFrame::online);
}
