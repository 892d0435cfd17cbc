/*
 * Declares a page that takes its item as route arguments and offers its controller and form by
 * pointer; both are set once, while the page is being constructed.
 */
#pragma once

#include "platform/ui/page.h"

#include <QVariantMap>

class CustomLocalFormScreen;
class LocalEditItemsControllerImp;

// "/localItemsEdit": the item edit form, given {"itemsModel": the item}.
class LocalItemsEdit : public Page {
    Q_OBJECT
public:
    explicit LocalItemsEdit(const QVariantMap &arguments, QWidget *parent = nullptr);

    LocalEditItemsControllerImp *controller() const { return m_controller; }
    CustomLocalFormScreen *form() const { return m_form; }

private:
    LocalEditItemsControllerImp *m_controller;
    CustomLocalFormScreen *m_form;
};
