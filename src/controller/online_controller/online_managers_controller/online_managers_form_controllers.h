/*
 * Puts the shared add and edit user forms over the business server by handing their base class an
 * OnlineManagersBackend. The two subclasses differ in the edit flag, in the arguments they take
 * and in the name under which they offer the inherited save().
 */
#pragma once

#include "controller/online_controller/online_managers_controller/online_view_managers_controller.h"

// The shared user forms over the server, with the two branch permissions and the user's
// branch.
class OnlineManagersFormController : public LocalManagersFormController {
    Q_OBJECT
public:
    OnlineManagersFormController(bool edit, QVariantMap arguments, Crud *crud)
        : LocalManagersFormController(edit, std::move(arguments), std::make_shared<OnlineManagersBackend>(crud))
    {
    }
};

class OnlineAddManagersControllerImp : public OnlineManagersFormController {
    Q_OBJECT
public:
    // Adding starts from no record, hence the empty argument map.
    explicit OnlineAddManagersControllerImp(Crud *crud = nullptr) : OnlineManagersFormController(false, {}, crud) {}
    QCoro::Task<> addManagers() { return save(); }
};

class OnlineEditManagersControllerImp : public OnlineManagersFormController {
    Q_OBJECT
public:
    explicit OnlineEditManagersControllerImp(QVariantMap arguments, Crud *crud = nullptr)
        : OnlineManagersFormController(true, std::move(arguments), crud)
    {
    }
    QCoro::Task<> editManagers() { return save(); }
};
