#pragma once

#include "platform/ui/page.h"

class CustomLocalFormScreen;
class LocalAddItemsControllerImp;

// "/localItemsAdd": the item add form. Works on the registered item form controller
// (the items list's, when opened from it), else registers its own.
class LocalItemsAdd : public Page {
    Q_OBJECT
public:
    explicit LocalItemsAdd(QWidget *parent = nullptr);

    LocalAddItemsControllerImp *controller() const { return m_controller; }
    CustomLocalFormScreen *form() const { return m_form; }

private:
    LocalAddItemsControllerImp *m_controller;
    CustomLocalFormScreen *m_form;
};
