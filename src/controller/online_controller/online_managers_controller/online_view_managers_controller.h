#pragma once

#include "controller/local_controller/managers/local_managers_controllers.h"

class Crud;

// The users of the server on the shop's users screen. Passwords are dropped as the list
// arrives, so neither the screen nor the console can show one; a delete takes effect only
// once the server said so, and the signed-in user is never deleted.
class OnlineViewManagersControllerImp : public LocalViewManagersControllerImp {
    Q_OBJECT
public:
    explicit OnlineViewManagersControllerImp(Crud *crud = nullptr) : m_crud(crud) {}

    QCoro::Task<> getData() override;
    QCoro::Task<bool> deleteManagers(QString id) override;
    void goToAddManagers() override;
    void goToEditManagers(const ManagersModel &model) override;

private:
    Crud &crud() const;
    Crud *m_crud;
};
