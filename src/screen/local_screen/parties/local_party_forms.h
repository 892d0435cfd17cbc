#pragma once

#include "platform/ui/page.h"
#include "widget/general/text_field_form.h"

#include <QVariantMap>

class LocalPartyFormController;

// The add and edit forms of customers and suppliers: the side's rows of fields in the
// Local form frame.
class LocalPartyFormPage : public Page {
    Q_OBJECT
public:
    LocalPartyFormController *controller() const { return m_controller; }
    FormScreenBase *form() const { return m_form; }

protected:
    explicit LocalPartyFormPage(QWidget *parent = nullptr) : Page(parent) {}
    // The form screen of the page's mode; an edit form with branches has the branch
    // selector under the rows.
    void build(LocalPartyFormController *controller, TextFieldForm makeForm);

private:
    LocalPartyFormController *m_controller = nullptr;
    FormScreenBase *m_form = nullptr;
};

// "/localCustomersAdd", or pushed by the sales screen with {"fromInvoice": true}.
class LocalCustomersAdd : public LocalPartyFormPage {
    Q_OBJECT
public:
    explicit LocalCustomersAdd(const QVariantMap &arguments = {}, QWidget *parent = nullptr);
};

// "/localCustomersEdit", given {"customersModel": the customer}.
class LocalCustomersEdit : public LocalPartyFormPage {
    Q_OBJECT
public:
    explicit LocalCustomersEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
};

// "/localSupplierAdd", or pushed by the purchase screen with {"fromInvoice": true}.
class LocalSupplierAdd : public LocalPartyFormPage {
    Q_OBJECT
public:
    explicit LocalSupplierAdd(const QVariantMap &arguments = {}, QWidget *parent = nullptr);
};

// "/localSupplierEdit", given {"supplierModel": the supplier}.
class LocalSupplierEdit : public LocalPartyFormPage {
    Q_OBJECT
public:
    explicit LocalSupplierEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
};
