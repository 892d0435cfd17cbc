#pragma once

#include "controller/local_controller/local_warehouse_controller/local_warehouse_controller.h"
#include "controller/shared/branches_mixin.h"

#include <QPointer>

class Crud;

// The warehouse on the business server: the "/warehouse/" endpoints, the server giving
// item codes and keeping the stock.
class OnlineWarehouseBackend : public WarehouseBackend {
public:
    // Without a request class, the one registered for the process at each call.
    // `branches`: the warehouse screen's branch state, alive as long as the backend;
    // `screen`: its controller, which the branch warning of the start belongs to.
    explicit OnlineWarehouseBackend(Crud *crud = nullptr, BranchesMixinBase *branches = nullptr,
                                    QObject *screen = nullptr)
        : m_crud(crud), m_branches(branches), m_screen(screen)
    {
    }

    QCoro::Task<WarehouseLoad> load(Json fields) override;
    QCoro::Task<WriteResult> deleteItem(QString id) override;
    QCoro::Task<WriteResult> deleteTransaction(QString id) override;
    QCoro::Task<WriteResult> addCategory(Json category) override;
    QCoro::Task<WriteResult> addItem(Json item) override;
    QCoro::Task<WriteResult> updateItem(Json values) override;
    QCoro::Task<WriteResult> addTransaction(Json voucher) override;
    QCoro::Task<document_company::Header> company() override;

    // Per branch: an administrator sees every warehouse and narrows by one; anyone else
    // sees the own branch only, and nothing before the user is known. New categories,
    // items and vouchers (header and every line) go to the station's branch, whoever adds
    // them; a station without one adds nothing.
    BranchesMixinBase *branchState() const override { return m_branches; }
    void whenReady(std::function<void()> then) override;
    bool mayList() const override;
    QCoro::Task<std::optional<StatusRequest>> readBeforeList() override;
    std::optional<Json> listFields() const override;
    bool keepsBranch(const QString &branchId, const QString &branchFilter) const override;
    WarehouseRecordBranch newRecordBranch() const override;
    bool namesBranches() const override { return true; }
    // An administrator manages every branch's warehouse.
    const char *titleKey() const override;
    QString branchName(const QString &branchId) const override;
    // The screen has left the window: a read that answers late turns nobody away from
    // the screen shown since.
    void screenLeft() { m_screen = nullptr; }

private:
    Crud &crud() const;
    Crud *m_crud;
    BranchesMixinBase *m_branches;
    QPointer<QObject> m_screen;
};

// "/onlineWarehouseView": the shared warehouse over the server, with the branch state its
// branch filter reads.
class OnlineWarehouseControllerImp : public LocalWarehouseControllerImp, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineWarehouseControllerImp(Crud *crud = nullptr);
    void onClose() override;

private:
    std::shared_ptr<OnlineWarehouseBackend> m_online;
};
