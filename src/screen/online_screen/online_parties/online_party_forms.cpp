#include "screen/online_screen/online_parties/online_party_forms.h"

#include "controller/online_controller/online_parties_controller/online_party_forms.h"
#include "widget/general/branch_selector_widget.h"
#include "platform/translator.h"

namespace {

// Administrators may move the party to another branch; others see nothing.
QWidget *branchSelector(OnlinePartyFormController *c)
{
    return new BranchSelectorWidget(
        *c, *c, [c] { return c->selectedBranchId; },
        [c](const std::optional<QString> &id) { c->onBranchChanged(id); }, trKey("95"));
}

} // namespace

OnlineCustomersAdd::OnlineCustomersAdd(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    build(bindController(std::make_unique<OnlineCustomersAddControllerImp>(arguments)), true);
}

OnlineCustomersEdit::OnlineCustomersEdit(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    auto *c = bindController(std::make_unique<OnlineCustomersEditControllerImp>(arguments));
    build(c, true, branchSelector(c));
}

OnlineSupplierAdd::OnlineSupplierAdd(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    build(bindController(std::make_unique<OnlineSupplierAddControllerImp>(arguments)), true);
}

OnlineSupplierEdit::OnlineSupplierEdit(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    auto *c = bindController(std::make_unique<OnlineSupplierEditControllerImp>(arguments));
    build(c, true, branchSelector(c));
}
