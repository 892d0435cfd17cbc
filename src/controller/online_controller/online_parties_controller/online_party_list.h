#pragma once

#include "controller/local_controller/local_party/party_list.h"
#include "controller/shared/branches_mixin.h"
#include "data/model/customers_model.h"
#include "data/model/supplier_model.h"

#include <memory>

class Crud;

// The customers and suppliers kept on the server. The whole list of the user's scope is
// read at once (and narrowed on the station); a delete takes effect only once the server
// said so. Nothing is asked for before the user and the branches are known, nor without a
// branch.
class OnlinePartyListBackend : public PartyListBackend {
public:
    // `branches`: the list's own branch state, alive as long as the list.
    OnlinePartyListBackend(const PartySide &side, Crud *crud, BranchesMixinBase &branches)
        : m_side(side), m_crud(crud), m_branches(branches)
    {
    }

    bool pagesInStore() const override { return false; }
    BranchesMixinBase *branchState() const override { return &m_branches; }
    bool showsBranch() const override;
    // "Not Specified", the branch's name, or "Unknown" for a branch not loaded.
    QString branchName(const QString &branchId) const override;
    void whenReady(std::function<void()> then) override;
    bool mayList() const override;
    void tellRefusal() override;
    QCoro::Task<PartyListAnswer> load(PartyQuery query, bool withCount) override;
    QCoro::Task<WriteResult> remove(QString id) override;
    std::shared_ptr<PartyPaymentBackend> payments() const override;
    // The parties the table shows, with the company read from the server.
    QCoro::Task<void> print(PartyQuery query, std::vector<party_list_print::PartyLine> shown) override;

private:
    Crud &crud() const;

    const PartySide &m_side;
    Crud *m_crud;
    BranchesMixinBase &m_branches;
};

// The shared list over the server, with the branch state its branch filter and column read.
class OnlinePartyListController : public LocalPartyListController, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlinePartyListController(const PartySide &side, Crud *crud = nullptr);

    const PartySide &side() const override { return m_side; }
    QString getBranchName(const QString &branchId) const { return backend().branchName(branchId); }

private:
    const PartySide &m_side;
};

// "/onlineCustomersView".
class OnlineCustomersViewControllerImp : public PartyListMixin<OnlinePartyListController, CustomersModel> {
    Q_OBJECT
public:
    explicit OnlineCustomersViewControllerImp(Crud *crud = nullptr) : PartyListMixin(PartySide::onlineCustomers(), crud) {}
};

// "/onlineSupplierView".
class OnlineSupplierViewControllerImp : public PartyListMixin<OnlinePartyListController, SupplierModel> {
    Q_OBJECT
public:
    explicit OnlineSupplierViewControllerImp(Crud *crud = nullptr) : PartyListMixin(PartySide::onlineSuppliers(), crud) {}
};
