#pragma once

#include "screen/local_screen/managers/local_managers_screens.h"

// "/onlineViewManagers": the users of the server.
class OnlineManagersView : public LocalManagersView {
    Q_OBJECT
public:
    explicit OnlineManagersView(QWidget *parent = nullptr);
};
