/*
 * Builds the category pages of Online mode from the local list and form bases. Each constructor
 * binds its own controller first and passes the result to the inherited build(), which also
 * receives the online frame or the online form.
 */
#include "screen/online_screen/online_categories/online_categories_screens.h"

#include "controller/online_controller/online_categories_controller/online_categories_controllers.h"

OnlineCategoriesView::OnlineCategoriesView(QWidget *parent) : LocalCategoriesView(Unbuilt{}, parent)
{
    build(bindController(std::make_unique<OnlineCategoriesViewControllerImp>()), &MainLayoutFrame::online);
}

OnlineCategoriesAdd::OnlineCategoriesAdd(QWidget *parent) : LocalCategoriesFormPage(parent)
{
    // The flag is false here and true in the edit page.
    build(bindController(std::make_unique<OnlineCategoriesAddControllerImp>()), false, &onlineForm);
}

OnlineCategoriesEdit::OnlineCategoriesEdit(const QVariantMap &arguments, QWidget *parent)
    : LocalCategoriesFormPage(parent)
{
    build(bindController(std::make_unique<OnlineCategoriesEditControllerImp>(arguments)), true, &onlineForm);
}
