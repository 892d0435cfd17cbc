/*
 * Builds the customer and supplier forms of Online mode on one shared local form page. The four
 * constructors follow the same path: the route arguments go into a new controller, which is bound
 * and passed to build() with the online form function.
 */
#include "screen/online_screen/online_parties/online_party_forms.h"

#include "controller/online_controller/online_parties_controller/online_party_forms.h"

// The arguments may be empty: the header defaults them for both add pages, while the edit pages
// require them.
OnlineCustomersAdd::OnlineCustomersAdd(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    build(bindController(std::make_unique<OnlineCustomersAddControllerImp>(arguments)), &text_field_form::online);
}

OnlineCustomersEdit::OnlineCustomersEdit(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    build(bindController(std::make_unique<OnlineCustomersEditControllerImp>(arguments)), &text_field_form::online);
}

OnlineSupplierAdd::OnlineSupplierAdd(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    build(bindController(std::make_unique<OnlineSupplierAddControllerImp>(arguments)), &text_field_form::online);
}

OnlineSupplierEdit::OnlineSupplierEdit(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    build(bindController(std::make_unique<OnlineSupplierEditControllerImp>(arguments)), &text_field_form::online);
}
