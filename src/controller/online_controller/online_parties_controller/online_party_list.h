#pragma once

#include "controller/local_controller/local_party/party_list.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "controller/shared/branches_mixin.h"
#include "data/model/customers_model.h"
#include "data/model/supplier_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

// The lists of customers and suppliers kept on the server, on the screens of the shop's own
// lists. The whole list of the user's scope is read at once and narrowed on the station by
// name, branch and balance; a delete takes effect only once the server said so.
class OnlinePartyListController : public LocalPartyListController, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlinePartyListController(const PartySide &side, Crud *crud = nullptr);

    const PartySide &side() const override { return m_side; }
    void onInit() override;
    QCoro::Task<void> getData() override;
    void search(const QString &text) override;
    void applyNameFilter(const QString &text) override;
    void applyBalanceFilter(const QString &value) override;
    void applyBranchFilter(const QString &branchId);
    void applyAllFilters();
    void clearFilters() override;
    QCoro::Task<void> showMore() override { co_return; }
    QCoro::Task<bool> deleteParty(QString id) override;
    std::shared_ptr<PartyPaymentBackend> paymentBackend() const override;

    std::vector<PartyRow> rows() const override;
    bool hasMoreRows() const override { return false; }
    bool showsBranch() const override { return canViewAllBranches(); }
    std::vector<CustomersModel> shownCustomers() const override;
    std::vector<SupplierModel> shownSuppliers() const override;
    void goToAddParty() override;
    void goToEditParty(const QString &id) override;
    // The parties the table shows, with the company read from the server.
    QCoro::Task<void> print() override;
    bool isPrinting = false;

    // "Not Specified", the branch's name, or "Unknown" for a branch not loaded.
    QString getBranchName(const QString &branchId) const;

    QString branchFilter = QStringLiteral("all");
    std::vector<Json> partyList;       // the last load, in the reply's order
    std::vector<Json> filteredParties; // what the table shows

protected:
    Crud &crud() const;

private:
    const PartySide &m_side;
    Crud *m_crud;
    RequestTokens m_loads;
};

// "/onlineCustomersView".
class OnlineCustomersViewControllerImp : public OnlinePartyListController {
    Q_OBJECT
public:
    explicit OnlineCustomersViewControllerImp(Crud *crud = nullptr)
        : OnlinePartyListController(PartySide::onlineCustomers(), crud) {}
};

// "/onlineSupplierView".
class OnlineSupplierViewControllerImp : public OnlinePartyListController {
    Q_OBJECT
public:
    explicit OnlineSupplierViewControllerImp(Crud *crud = nullptr)
        : OnlinePartyListController(PartySide::onlineSuppliers(), crud) {}
};
