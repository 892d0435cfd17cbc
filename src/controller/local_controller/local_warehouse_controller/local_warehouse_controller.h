#pragma once

#include "controller/local_controller/local_warehouse_controller/warehouse_backend.h"
#include "core/class/status_request.h"
#include "core/class/unknown_writes.h"
#include "data/model/warehouse_category_model.h"
#include "data/model/warehouse_item_model.h"
#include "data/model/warehouse_transaction_model.h"
#include "platform/controller.h"
#include "platform/print_output.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One line of the voucher being entered: the chosen item and the quantity as typed.
struct VoucherLineInput {
    QString itemId;   // empty: none chosen
    QString quantity;
};

// The raw-material warehouse: departments, coded items with their balance and numbered
// in and out vouchers, with the figures of the control panel, the department filter and
// search over the items, the type filter over the vouchers, the writes of the dialogs and
// the two prints. Every write answers whether it was stored, so that a dialog closes only
// then and keeps what was typed otherwise.
class LocalWarehouseController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    virtual QCoro::Task<void> loadAllData() = 0;
    virtual QCoro::Task<void> refreshData() = 0;
    virtual void search(const QString &text) = 0;
    virtual void filterByCategory(const std::optional<QString> &displayName) = 0;
    virtual void filterByTransactionType(const std::optional<QString> &type) = 0;
    virtual void resetFilters() = 0;
    virtual QCoro::Task<bool> deleteItem(QString id) = 0;
    virtual QCoro::Task<bool> deleteTransaction(QString id) = 0;

    virtual QCoro::Task<bool> addCategory(QString nameAr, QString nameEn, QString prefix, QString color, QString icon) = 0;
    virtual QCoro::Task<bool> addItem(QString categoryId, QString nameAr, QString nameEn) = 0;
    virtual QCoro::Task<bool> updateItem(WarehouseItemModel item, QString categoryId, QString nameAr, QString nameEn) = 0;
    virtual QString generateNextInvoiceNumber(const QString &type) const = 0;
    virtual QCoro::Task<bool> addTransaction(QString type, QString number, std::vector<VoucherLineInput> lines,
                                             QString notes) = 0;

    virtual QCoro::Task<void> printTransactionInvoice(WarehouseTransactionModel voucher) = 0;
    virtual QCoro::Task<void> printInventoryReport() = 0;

    // 5 March 2025 as "5/3/2025".
    static QString formatDate(const QDateTime &at);
    // The department names the items carry, each once, in the order of the items.
    QStringList departmentNames() const;
    const WarehouseItemModel *itemById(const QString &id) const;

    std::vector<WarehouseItemModel> items;
    std::vector<WarehouseItemModel> categoryFilteredItems;
    std::vector<WarehouseItemModel> filteredItems;
    std::vector<WarehouseCategoryModel> categories;
    std::vector<WarehouseTransactionModel> transactions;
    std::vector<WarehouseTransactionModel> typeFilteredTransactions;
    std::vector<WarehouseTransactionModel> filteredTransactions;
    StatusRequest statusRequest = StatusRequest::none;
    QString searchText;
    std::optional<QString> selectedCategory;
    std::optional<QString> selectedTransactionType;
    int totalItems = 0;
    int totalCategories = 0;
    double totalInQuantity = 0;
    double totalOutQuantity = 0;
    int lowStockCount = 0;
    int outOfStockCount = 0;
    bool isPrintingInventory = false;
    bool isPrintingInvoice = false;
};

class LocalWarehouseControllerImp : public LocalWarehouseController {
    Q_OBJECT
public:
    // Without a backend, the shop's database.
    explicit LocalWarehouseControllerImp(std::shared_ptr<WarehouseBackend> backend = nullptr, QObject *parent = nullptr);

    void onInit() override;
    QCoro::Task<void> loadAllData() override;
    QCoro::Task<void> refreshData() override;
    void search(const QString &text) override;
    void filterByCategory(const std::optional<QString> &displayName) override;
    void filterByTransactionType(const std::optional<QString> &type) override;
    void resetFilters() override;
    QCoro::Task<bool> deleteItem(QString id) override;
    QCoro::Task<bool> deleteTransaction(QString id) override;
    QCoro::Task<bool> addCategory(QString nameAr, QString nameEn, QString prefix, QString color, QString icon) override;
    QCoro::Task<bool> addItem(QString categoryId, QString nameAr, QString nameEn) override;
    QCoro::Task<bool> updateItem(WarehouseItemModel item, QString categoryId, QString nameAr, QString nameEn) override;
    QString generateNextInvoiceNumber(const QString &type) const override;
    QCoro::Task<bool> addTransaction(QString type, QString number, std::vector<VoucherLineInput> lines,
                                     QString notes) override;
    QCoro::Task<void> printTransactionInvoice(WarehouseTransactionModel voucher) override;
    QCoro::Task<void> printInventoryReport() override;

    // The branch state behind an administrator's branch filter; none without branches.
    BranchesMixinBase *branchState() const { return m_backend->branchState(); }
    const char *titleKey() const { return m_backend->titleKey(); }
    // Empty: every branch.
    QString selectedBranchFilter;
    void filterByBranch(const QString &branchId);
    // Whether the vouchers name their warehouse, and the name of a voucher's or item's
    // branch ("Unknown" for one the list does not hold).
    bool namesBranches() const { return m_backend->namesBranches(); }
    QString branchName(const QString &branchId) const { return m_backend->branchName(branchId); }

protected:
    // A mode whose backend reads the controller's own state hands it over once built.
    void setBackend(std::shared_ptr<WarehouseBackend> backend) { m_backend = std::move(backend); }
    void applyItemFilters();
    void applyTransactionFilters();

private:
    void calculateStatistics();
    // Runs a write with the screen in loading; answers what became of it.
    QCoro::Task<WriteResult> write(std::function<QCoro::Task<WriteResult>(WarehouseBackend &)> call);
    // A write of `kind` through the hold of writes of unknown outcome (unknown_writes::send),
    // finished as finishWrite does with the words `success` gives the stored record; false,
    // and nothing sent, when the same record is held and the user does not send it again.
    QCoro::Task<bool> saveHeld(const char *kind, Json record, QString name,
                               std::function<QCoro::Task<WriteResult>(WarehouseBackend &)> call,
                               std::function<QString(const WriteResult &)> success, QString fallback);
    // The one outcome of every write: the success message and a reload when stored, else
    // why not (`fallback` when the store gave no reason), and a reload when it may stand.
    QCoro::Task<bool> finishWrite(WriteResult written, QString successMessage, QString fallback);
    // Both prints: one at a time per kind (busy), the document built and sent out, then the
    // success or failure dialog.
    QCoro::Task<void> print(bool LocalWarehouseController::*busy, std::function<pdf::Document()> document,
                            printing::Output options, QString successKey);

    std::shared_ptr<WarehouseBackend> m_backend;
    int m_generation = 0;
    // The screen's lists show whether a department, an item or a voucher of unknown
    // outcome was stored; a read after a write made here tells nothing more.
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(unknown_writes::kWarehouseCategory),
                                         QString::fromLatin1(unknown_writes::kWarehouseItem),
                                         QString::fromLatin1(unknown_writes::kWarehouseTransaction)}};
    bool m_wrote = false;
};
