#pragma once

#include "controller/local_controller/local_party/party_form_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// The party forms over the server: the shop's fields and checks, posted under the server's
// field names with the branch. A new party goes to the station's branch; an edited one
// keeps its own. A save is judged by the server's reply and never sent again on its own.
class OnlinePartyFormController : public LocalPartyFormController, public BranchesMixinBase {
    Q_OBJECT
public:
    OnlinePartyFormController(const PartySide &side, bool edit, QVariantMap arguments, Crud *crud = nullptr);

    void onInit() override;

    // An add form at a station without a default branch tells so and goes home.
    void checkBranchAvailability();
    // The branch an edit posts: the one an administrator chose, else the record's own.
    std::optional<QString> editBranch() const;

    // The form as posted, in the server's order.
    Json serverForm(bool add, const Json &values, const QString &branchId) const;

protected:
    QCoro::Task<Stored> store(bool add, Json values) override;
    QCoro::Task<> reloadList() override;
    bool sameAsRecord() const override;

private:
    Crud &crud() const;
    Crud *m_crud;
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
