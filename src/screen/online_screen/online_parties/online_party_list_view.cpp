#include "screen/online_screen/online_parties/online_party_list_view.h"

#include "controller/online_controller/online_parties_controller/online_party_list.h"
#include "widget/general/branch_filter_widget.h"

template <class C>
void OnlinePartyListView::buildOnline(C *c)
{
    m_branchFilter = new BranchFilterWidget(
        *c, *c, [c] { return std::optional<QString>(c->branchFilter); },
        [c](const QString &value) { c->applyBranchFilter(value); });
    connect(c, &Controller::updated, m_branchFilter, &BranchFilterWidget::rebuild);
    BranchFilterWidget *filter = m_branchFilter;
    build(c, true, m_branchFilter, [filter] { filter->rebuild(); });
}

OnlineCustomersView::OnlineCustomersView(QWidget *parent) : OnlinePartyListView(parent)
{
    buildOnline(bindList<OnlineCustomersViewControllerImp>());
}

OnlineSupplierView::OnlineSupplierView(QWidget *parent) : OnlinePartyListView(parent)
{
    buildOnline(bindList<OnlineSupplierViewControllerImp>());
}
