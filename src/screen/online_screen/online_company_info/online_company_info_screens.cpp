/*
 * Builds the company record pages of Online mode on the local bases, with the server's
 * controllers. Each constructor binds a controller, then calls the inherited build() with the
 * online frame or the online form function.
 */
#include "screen/online_screen/online_company_info/online_company_info_screens.h"

#include "controller/online_controller/online_company_info_controller/online_company_info_controllers.h"

OnlineCompanyInfoView::OnlineCompanyInfoView(QWidget *parent) : LocalCompanyInfoView(Unbuilt{}, parent)
{
    build(bindController(std::make_unique<OnlineCompanyInfoViewControllerImp>()), &MainLayoutFrame::online);
}

OnlineCompanyInfoAdd::OnlineCompanyInfoAdd(QWidget *parent) : LocalCompanyInfoFormPage(parent)
{
    build(bindController(std::make_unique<OnlineCompanyInfoAddControllerImp>()), &text_field_form::online);
}

OnlineCompanyInfoEdit::OnlineCompanyInfoEdit(const QVariantMap &arguments, QWidget *parent)
    : LocalCompanyInfoFormPage(parent)
{
    // The route arguments go to the controller alone; the base page receives only the parent.
    build(bindController(std::make_unique<OnlineCompanyInfoEditControllerImp>(arguments)), &text_field_form::online);
}
