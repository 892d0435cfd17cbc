/*
 * Builds the user list and the user forms of Online mode on the local manager pages. Each
 * constructor binds a server controller and gives it to the inherited build(); the list also
 * passes the online frame.
 */
#include "screen/online_screen/online_managers/online_managers_view.h"

#include "controller/online_controller/online_managers_controller/online_managers_form_controllers.h"
#include "controller/online_controller/online_managers_controller/online_view_managers_controller.h"

OnlineManagersView::OnlineManagersView(QWidget *parent) : LocalManagersView(Unbuilt{}, parent)
{
    build(bindController(std::make_unique<OnlineViewManagersControllerImp>()), &MainLayoutFrame::online);
}

OnlineManagersAdd::OnlineManagersAdd(QWidget *parent) : LocalManagersFormPage(parent)
{
    build(bindController(std::make_unique<OnlineAddManagersControllerImp>()));
}

OnlineManagersEdit::OnlineManagersEdit(const QVariantMap &arguments, QWidget *parent) : LocalManagersFormPage(parent)
{
    // The arguments are needed only by the controller, which is made from them before the form is
    // built.
    build(bindController(std::make_unique<OnlineEditManagersControllerImp>(arguments)));
}
