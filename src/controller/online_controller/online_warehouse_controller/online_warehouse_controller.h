#pragma once

#include "controller/local_controller/local_warehouse_controller/local_warehouse_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// The warehouse on the business server: the "/warehouse/" endpoints, the server giving
// item codes and keeping the stock.
class OnlineWarehouseBackend : public WarehouseBackend {
public:
    // Without a request class, the one registered for the process at each call.
    explicit OnlineWarehouseBackend(Crud *crud = nullptr) : m_crud(crud) {}

    QCoro::Task<WarehouseLoad> load(Json fields) override;
    QCoro::Task<Json> deleteItem(QString id) override;
    QCoro::Task<Json> deleteTransaction(QString id) override;
    QCoro::Task<Json> addCategory(Json category) override;
    QCoro::Task<Json> addItem(Json item) override;
    QCoro::Task<Json> updateItem(Json values) override;
    QCoro::Task<Json> addTransaction(Json voucher) override;
    QCoro::Task<document_company::Header> company() override;

private:
    Crud &crud() const;
    Crud *m_crud;
};

// The warehouse of Online mode: the Local warehouse's tabs, figures, dialogs, rules and
// prints over the server, per branch. An administrator sees every warehouse and narrows
// by one; anyone else sees the own branch only, and nothing before the user is known.
// New categories, items and vouchers (header and every line) go to one branch: the
// user's own, an administrator's to the station's.
class OnlineWarehouseControllerImp : public LocalWarehouseControllerImp, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineWarehouseControllerImp(Crud *crud = nullptr);

    void onInit() override;

    // Empty: every branch.
    QString selectedBranchFilter;
    void filterByBranch(const QString &branchId);
    // The name of a voucher's or item's branch; "Unknown" for one the list does not hold.
    QString branchName(const QString &branchId) const;

protected:
    bool readyToList() const override { return branchesInitialized && !isLoadingBranches; }
    std::optional<Json> listFields() const override;
    bool keepsItem(const WarehouseItemModel &item) const override;
    bool keepsTransaction(const WarehouseTransactionModel &voucher) const override;
    NewRecordBranch newRecordBranch() const override;
    QString voucherWarehouse(const WarehouseTransactionModel &voucher) const override
    {
        return branchName(voucher.branchId.value_or(QString()));
    }

private:
    bool keepsBranch(const QString &branchId) const;
};
