/*
 * Binds the shared party form to a side and to add or edit, one class per pairing, with each named
 * action simply passing on to save().
 */
#pragma once

#include "controller/local_controller/local_party/party_form_controller.h"

// The four party forms by their own names; each is the shared form for its side.
class LocalAddCustomersControllerImp : public LocalPartyFormController {
    Q_OBJECT
public:
    // Arguments are optional, as a plain add form needs none; with "fromInvoice" set, the saved
    // customer goes back to the caller.
    explicit LocalAddCustomersControllerImp(QVariantMap arguments = {})
        : LocalPartyFormController(PartySide::customers(), false, std::move(arguments))
    {
    }
    QCoro::Task<> addCustomers() { return save(); }
};

class LocalEditCustomersControllerImp : public LocalPartyFormController {
    Q_OBJECT
public:
    // Has no default, because the customer to edit arrives in the arguments; without it the record
    // and fields start empty.
    explicit LocalEditCustomersControllerImp(QVariantMap arguments)
        : LocalPartyFormController(PartySide::customers(), true, std::move(arguments))
    {
    }
    QCoro::Task<> editCustomers() { return save(); }
};

class LocalAddSupplierControllerImp : public LocalPartyFormController {
    Q_OBJECT
public:
    explicit LocalAddSupplierControllerImp(QVariantMap arguments = {})
        : LocalPartyFormController(PartySide::suppliers(), false, std::move(arguments))
    {
    }
    QCoro::Task<> addSupplier() { return save(); }
};

class LocalEditSupplierControllerImp : public LocalPartyFormController {
    Q_OBJECT
public:
    // The supplier model must sit under the side's own argument key.
    explicit LocalEditSupplierControllerImp(QVariantMap arguments)
        : LocalPartyFormController(PartySide::suppliers(), true, std::move(arguments))
    {
    }
    QCoro::Task<> editSupplier() { return save(); }
};
