#pragma once

#include "platform/ui/page.h"
#include "screen/local_screen/items/local_items_view.h"

#include <QVariantMap>

class CustomOnlineFormScreen;
class OnlineItemsAddControllerImp;
class OnlineItemsEditControllerImp;
class QWidget;

// "/onlineItemsAdd": the item form of the Online catalogue (the Local form's sections).
class OnlineItemsAdd : public Page {
    Q_OBJECT
public:
    explicit OnlineItemsAdd(QWidget *parent = nullptr);
    OnlineItemsAddControllerImp *controller() const { return m_controller; }
    CustomOnlineFormScreen *form() const { return m_form; }

private:
    OnlineItemsAddControllerImp *m_controller;
    CustomOnlineFormScreen *m_form;
};

// "/onlineItemsEdit", given {"itemsModel": the item}: the same form, an administrator's
// branch selector, and the stored picture from the server.
class OnlineItemsEdit : public Page {
    Q_OBJECT
public:
    explicit OnlineItemsEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
    OnlineItemsEditControllerImp *controller() const { return m_controller; }
    CustomOnlineFormScreen *form() const { return m_form; }

private:
    OnlineItemsEditControllerImp *m_controller;
    CustomOnlineFormScreen *m_form;
};

// "/onlineItemsView": the items list over the server's items.
class OnlineItemsView : public LocalItemsView {
    Q_OBJECT
public:
    explicit OnlineItemsView(QWidget *parent = nullptr);
};
