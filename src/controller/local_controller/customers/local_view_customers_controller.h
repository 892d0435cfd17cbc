/*
 * Fits the shared party list to customers: PartyListMixin is bound to CustomersModel and a
 * LocalPartyListBackend for PartySide::customers(), and the methods with customer names forward to
 * its general ones.
 */
#pragma once

#include "controller/local_controller/local_party/party_list.h"
#include "data/model/customers_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

// The list of Local customers (also the sales screen's customer picker).
class LocalViewCustomersController : public LocalPartyListController {
    Q_OBJECT
public:
    using LocalPartyListController::LocalPartyListController;
};

class LocalViewCustomersControllerImp : public PartyListMixin<LocalViewCustomersController, CustomersModel> {
    Q_OBJECT
public:
    // The backend is built for the same PartySide that side() answers; the two have to stay in
    // step.
    LocalViewCustomersControllerImp()
        : PartyListMixin(std::make_shared<LocalPartyListBackend>(PartySide::customers()))
    {
    }

    const PartySide &side() const override { return PartySide::customers(); }

    // The picker's names for the lists: every customer read, and those shown.
    const std::vector<CustomersModel> &allCustomers() const { return loaded; }
    // Both lists are handed out by reference, so what a caller holds changes with the list and
    // ends with this controller.
    const std::vector<CustomersModel> &filteredCustomers() const { return shown; }

    QCoro::Task<bool> deleteCustomers(QString id) { return deleteParty(std::move(id)); }
    void goToAddCustomers() { goToAdd(); }
    void goToEditCustomers(const CustomersModel &model) { goToEdit(model); }
    QCoro::Task<void> showSalesPaymentDialog(QString id, QString name) { return openPayment(std::move(id), std::move(name)); }
    QCoro::Task<void> printCustomers();
};
