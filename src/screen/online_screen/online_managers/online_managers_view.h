#pragma once

#include "screen/local_screen/managers/local_managers_screens.h"

// "/onlineViewManagers": the users of the server.
class OnlineManagersView : public LocalManagersView {
    Q_OBJECT
public:
    explicit OnlineManagersView(QWidget *parent = nullptr);
};

// "/onlineAddManagers": a new user of the server.
class OnlineManagersAdd : public LocalManagersFormPage {
    Q_OBJECT
public:
    explicit OnlineManagersAdd(QWidget *parent = nullptr);
};

// "/onlineEditManagers", given {"managersModel": the user}.
class OnlineManagersEdit : public LocalManagersFormPage {
    Q_OBJECT
public:
    explicit OnlineManagersEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
};
