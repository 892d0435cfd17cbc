#pragma once

#include "screen/local_screen/parties/local_party_forms.h"

// "/onlineCustomersAdd", or pushed by the sales screen with {"fromInvoice": true}.
class OnlineCustomersAdd : public LocalPartyFormPage {
    Q_OBJECT
public:
    explicit OnlineCustomersAdd(const QVariantMap &arguments = {}, QWidget *parent = nullptr);
};

// "/onlineCustomersEdit", given {"customersModel": the customer}.
class OnlineCustomersEdit : public LocalPartyFormPage {
    Q_OBJECT
public:
    explicit OnlineCustomersEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
};

// "/onlineSupplierAdd", or pushed by the purchase screen with {"fromInvoice": true}.
class OnlineSupplierAdd : public LocalPartyFormPage {
    Q_OBJECT
public:
    explicit OnlineSupplierAdd(const QVariantMap &arguments = {}, QWidget *parent = nullptr);
};

// "/onlineSupplierEdit", given {"supplierModel": the supplier}.
class OnlineSupplierEdit : public LocalPartyFormPage {
    Q_OBJECT
public:
    explicit OnlineSupplierEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
};
