#pragma once

#include "controller/local_controller/local_party/party_form_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// The party forms over the server: the shop's fields and checks, posted under the server's
// field names with the branch. A new party goes to the station's branch; an edited one
// keeps its own. A save is judged by the server's reply and never sent again on its own.
class OnlinePartyFormBackend : public PartyFormBackend {
public:
    // `branches`: the form's own branch state, and `form` the form, alive as long as it.
    OnlinePartyFormBackend(const PartySide &side, Crud *crud, BranchesMixinBase &branches, QObject &form)
        : m_side(side), m_crud(crud), m_branches(branches), m_form(form)
    {
    }

    BranchesMixinBase *branchState() const override { return &m_branches; }
    // An add form at a station without a default branch tells so and goes home; an edit
    // form starts on the record's branch.
    void started(bool edit, const Json &record) override;
    QCoro::Task<PartyStored> store(bool add, Json values, Json record) override;
    QCoro::Task<> reloadList() override;
    bool keepsRecord(const Json &record) const override;

    // The branch an edit posts: the one an administrator chose, else the record's own.
    std::optional<QString> editBranch(const Json &record) const;
    // The form as posted, in the server's order.
    Json serverForm(bool add, const Json &values, const Json &record, const QString &branchId) const;

private:
    Crud &crud() const;

    const PartySide &m_side;
    Crud *m_crud;
    BranchesMixinBase &m_branches;
    QObject &m_form;
};

// The shared form over the server, with the branch state its branch selector reads.
class OnlinePartyFormController : public LocalPartyFormController, public BranchesMixinBase {
    Q_OBJECT
public:
    OnlinePartyFormController(const PartySide &side, bool edit, QVariantMap arguments, Crud *crud = nullptr);
};

class OnlineCustomersAddControllerImp : public OnlinePartyFormController {
    Q_OBJECT
public:
    explicit OnlineCustomersAddControllerImp(QVariantMap arguments = {}, Crud *crud = nullptr)
        : OnlinePartyFormController(PartySide::onlineCustomers(), false, std::move(arguments), crud) {}
    QCoro::Task<> addCustomers() { return save(); }
};

class OnlineCustomersEditControllerImp : public OnlinePartyFormController {
    Q_OBJECT
public:
    explicit OnlineCustomersEditControllerImp(QVariantMap arguments, Crud *crud = nullptr)
        : OnlinePartyFormController(PartySide::onlineCustomers(), true, std::move(arguments), crud) {}
    QCoro::Task<> editCustomers() { return save(); }
};

class OnlineSupplierAddControllerImp : public OnlinePartyFormController {
    Q_OBJECT
public:
    explicit OnlineSupplierAddControllerImp(QVariantMap arguments = {}, Crud *crud = nullptr)
        : OnlinePartyFormController(PartySide::onlineSuppliers(), false, std::move(arguments), crud) {}
    QCoro::Task<> addSupplier() { return save(); }
};

class OnlineSupplierEditControllerImp : public OnlinePartyFormController {
    Q_OBJECT
public:
    explicit OnlineSupplierEditControllerImp(QVariantMap arguments, Crud *crud = nullptr)
        : OnlinePartyFormController(PartySide::onlineSuppliers(), true, std::move(arguments), crud) {}
    QCoro::Task<> editSupplier() { return save(); }
};
