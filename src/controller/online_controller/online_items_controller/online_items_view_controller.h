#pragma once

#include "controller/local_controller/items/item_labels.h"
#include "core/class/server_write.h"
#include "core/class/status_request.h"
#include "controller/shared/branches_mixin.h"
#include "data/model/items_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class OnlineItemsData;

// The Online items list: the server's items within the user's reach, narrowed on the
// station by branch, category and a search text; delete, the forms and the labels.
class OnlineItemsViewController : public BranchesMixin<Controller> {
    Q_OBJECT
public:
    using BranchesMixin<Controller>::BranchesMixin;
    virtual QCoro::Task<> getData() = 0;
    virtual void applyAllFilters() = 0;
    virtual void search(const QString &text) = 0;
    virtual void clearFilters() = 0;
    virtual void applyBranchFilter(const QString &branchId) = 0;
    virtual QCoro::Task<bool> deleteItems(QString id, QString image) = 0;
    virtual void goToEditItems(const ItemsModel &item) = 0;
    virtual void goToAddItems() = 0;
};

class OnlineItemsViewControllerImp : public OnlineItemsViewController {
    Q_OBJECT
public:
    OnlineItemsViewControllerImp();
    ~OnlineItemsViewControllerImp() override;

    void onInit() override;

    StatusRequest statusRequest = StatusRequest::none;
    std::vector<ItemsModel> allItems;
    std::vector<ItemsModel> filteredItems;
    std::optional<QString> selectedCategoryId;
    QString currentBranchFilter = QStringLiteral("all");
    ItemLabels labels;

    // Loads once the user and the branches are known; a non-administrator asks for the
    // own branch only, and one without a branch gets nothing. Only the answer to the
    // latest load is applied, and the filters and search in force are applied to it.
    QCoro::Task<> getData() override;
    void applyAllFilters() override;
    // The text stays in force (as it stays in the field) over later filter changes.
    void search(const QString &text) override;
    void clearFilters() override;
    void applyBranchFilter(const QString &branchId) override;
    void selectCategory(const std::optional<QString> &categoryId);
    // Deletes on the server and, once it confirmed, from the list; a refusal or failure
    // keeps the row and is told. Answers whether it was deleted.
    QCoro::Task<bool> deleteItems(QString id, QString image) override;
    void goToEditItems(const ItemsModel &item) override;
    void goToAddItems() override;

    struct CategoryEntry {
        QString id;
        QString name;
    };
    // Distinct categories of allItems, in the order each first occurs.
    std::vector<CategoryEntry> categoryEntries() const;

    // The address of an item's picture; empty when it has none.
    static QString imageUrl(const ItemsModel &item);
    bool isDeleting(const QString &id) const { return m_deleting.contains(id); }
    QString searchText() const { return m_search; }

private:
    bool passes(const ItemsModel &item) const;

    std::unique_ptr<OnlineItemsData> m_data;
    RequestTokens m_loads;
    QString m_search;
    QStringList m_deleting;
};
