#pragma once

#include "core/class/status_request.h"
#include "core/class/write_result.h"
#include "data/functions/document_company.h"
#include "data/model/warehouse_category_model.h"
#include "data/model/warehouse_item_model.h"
#include "data/model/warehouse_transaction_model.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class BranchesMixinBase;

// The warehouse as it was read.
struct WarehouseLoad {
    StatusRequest status = StatusRequest::failure;  // success, empty (no items), failure or the request's own
    std::vector<WarehouseCategoryModel> categories;
    std::vector<WarehouseItemModel> items;
    std::vector<WarehouseTransactionModel> transactions;
    bool whole = true;   // false: a row of one of the three could not be read and is left out
};

// The branch new records are written with, or why none may be written.
struct WarehouseRecordBranch {
    std::optional<QString> branchId;  // written with new records (Online)
    QString refusal;                  // when not empty nothing is written
};

// Where the warehouse lives: the shop's database (Local) or the business server (Online).
// Every write answers what became of it, with the store's reply ("code": a new item's
// code); one that tells no text of its own leaves the screen's own words.
class WarehouseBackend {
public:
    virtual ~WarehouseBackend() = default;

    // Everything the fields ask for (Online: the user's type and branch).
    virtual QCoro::Task<WarehouseLoad> load(Json fields) = 0;
    virtual QCoro::Task<WriteResult> deleteItem(QString id) = 0;
    virtual QCoro::Task<WriteResult> deleteTransaction(QString id) = 0;
    // name_ar, name_en, prefix, color, icon, is_active and, Online, branch_id.
    virtual QCoro::Task<WriteResult> addCategory(Json category) = 0;
    // name_ar, name_en, category_id and, Online, branch_id.
    virtual QCoro::Task<WriteResult> addItem(Json item) = 0;
    // id, name_ar, name_en, category_id.
    virtual QCoro::Task<WriteResult> updateItem(Json values) = 0;
    // type, invoice_number, date, items (a JSON array text), notes and, Online, branch_id.
    virtual QCoro::Task<WriteResult> addTransaction(Json voucher) = 0;
    // The company the inventory print is headed with; empty texts when it cannot be read.
    virtual QCoro::Task<document_company::Header> company() = 0;

    // --- the branches
    // The branch state behind an administrator's branch filter; none where the warehouse
    // has no branches.
    virtual BranchesMixinBase *branchState() const { return nullptr; }
    // Runs `then` once the warehouse may be asked for.
    virtual void whenReady(std::function<void()> then) { then(); }
    // Whether the warehouse may be asked for yet.
    virtual bool mayList() const { return true; }
    // What is read before the list (the user and the branches): how that failed, if it did.
    virtual QCoro::Task<std::optional<StatusRequest>> readBeforeList() { co_return std::nullopt; }
    // The fields of the loads; nothing when nothing may be listed.
    virtual std::optional<Json> listFields() const { return Json::object(); }
    // Whether an item or voucher of the branch is shown under the filter (empty: every branch).
    virtual bool keepsBranch(const QString &, const QString &) const { return true; }
    virtual WarehouseRecordBranch newRecordBranch() const { return {}; }
    // Whether the vouchers name their warehouse, and the name of a branch.
    virtual bool namesBranches() const { return false; }
    virtual QString branchName(const QString &) const { return {}; }
    // The translation key of the screen's title.
    virtual const char *titleKey() const { return "1578"; }
};

// The shop's database, off the interface thread.
class LocalWarehouseBackend : public WarehouseBackend {
public:
    QCoro::Task<WarehouseLoad> load(Json fields) override;
    QCoro::Task<WriteResult> deleteItem(QString id) override;
    QCoro::Task<WriteResult> deleteTransaction(QString id) override;
    QCoro::Task<WriteResult> addCategory(Json category) override;
    QCoro::Task<WriteResult> addItem(Json item) override;
    QCoro::Task<WriteResult> updateItem(Json values) override;
    QCoro::Task<WriteResult> addTransaction(Json voucher) override;
    QCoro::Task<document_company::Header> company() override;
};
