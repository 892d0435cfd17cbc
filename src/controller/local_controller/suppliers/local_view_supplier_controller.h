/*
 * Binds the shared party list to suppliers: the mixin does the list's work, and the methods here
 * pass supplier-named calls on to it.
 */
#pragma once

#include "controller/local_controller/local_party/party_list.h"
#include "data/model/supplier_model.h"

#include <QCoro/QCoroTask>
#include <QString>

// The list of Local suppliers (also the purchase screen's supplier picker).
class LocalViewSupplierController : public LocalPartyListController {
    Q_OBJECT
public:
    using LocalPartyListController::LocalPartyListController;
};

class LocalViewSupplierControllerImp : public PartyListMixin<LocalViewSupplierController, SupplierModel> {
    Q_OBJECT
public:
    // The backend is built from the same PartySide that side() returns; changing one without the
    // other would make the list and its store disagree.
    LocalViewSupplierControllerImp()
        : PartyListMixin(std::make_shared<LocalPartyListBackend>(PartySide::suppliers()))
    {
    }

    const PartySide &side() const override { return PartySide::suppliers(); }

    QCoro::Task<bool> deleteSupplier(QString id) { return deleteParty(std::move(id)); }
    void goToAddSupplier() { goToAdd(); }
    void goToEditSupplier(const SupplierModel &model) { goToEdit(model); }
    QCoro::Task<void> showPaymentDialog(QString id, QString name) { return openPayment(std::move(id), std::move(name)); }
    QCoro::Task<void> printSuppliers();
};
