#pragma once

#include "controller/local_controller/items/local_view_items_controller.h"

#include <memory>

class OnlineItemsData;

// The server's items within the user's reach: a non-administrator asks for the own branch
// only, and one without a branch gets nothing. Narrowed on the station by branch,
// category and search together; the add form learns the barcodes in use.
class OnlineItemsBackend : public ItemsBackend {
public:
    OnlineItemsBackend();
    ~OnlineItemsBackend() override;

    QString routePrefix() const override { return QStringLiteral("/online"); }
    bool picturesOnServer() const override { return true; }
    bool filtersByBranch() const override { return true; }
    bool readsInPages() const override { return false; }
    bool combinesFilters() const override { return true; }
    bool needsBranches() const override { return true; }
    bool readsAgainOnReturn() const override { return false; }
    QString categoryOf(const ItemsModel &item) const override { return item.categoryId(); }
    // Distinct categories in the order each first occurs, named by the first item; an
    // item without a category adds none.
    std::vector<ItemsCategoryEntry> categoryEntries(const std::vector<ItemsModel> &items) const override;
    QString pictureUrl(const ItemsModel &item) const override { return imageUrl(item); }
    QCoro::Task<ItemsAnswer> load(BranchesMixinBase &branches, std::optional<int> firstRows) override;
    void loaded(const std::vector<ItemsModel> &items) override;
    // A refusal or failure is told by the list.
    QCoro::Task<ItemDeleted> remove(QString id, QString image) override;

    // The address of an item's picture; empty when it has none.
    static QString imageUrl(const ItemsModel &item);

private:
    std::unique_ptr<OnlineItemsData> m_data;
};

// "/onlineItemsView": the shared list over the server.
class OnlineItemsViewControllerImp : public LocalViewItemsControllerImp {
    Q_OBJECT
public:
    OnlineItemsViewControllerImp() : LocalViewItemsControllerImp(std::make_shared<OnlineItemsBackend>()) {}
};
