#pragma once

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/online_controller/online_items_controller/online_item_form.h"
#include "controller/local_controller/items/catalogue_import.h"
#include "controller/local_controller/items/catalogue_workbook_form.h"


#include <vector>

// The catalogue workbook through the server (the same sheets as the Local side). Every
// request waits for the one before.
class OnlineWorkbookBackend : public CatalogueWorkbookBackend {
public:
    OnlineWorkbookBackend();
    ~OnlineWorkbookBackend() override;

    QString exportStartLine() const override { return {}; }
    QString importStartLine() const override { return {}; }
    bool countsFraction() const override { return false; }
    QCoro::Task<std::optional<std::vector<CategoriesModel>>>
    readCategories(BranchesMixinBase &branches, QPointer<QObject> owner, std::function<void()> stop) override;
    QCoro::Task<std::optional<std::vector<ItemsModel>>> readItems(BranchesMixinBase &branches,
                                                                 QPointer<QObject> owner) override;
    void fileRead(const catalogue_import::Records &) override {}
    // Posts the categories, then the items with their units (and the units' stock).
    QCoro::Task<WorkbookAdded> add(catalogue_import::Records records, WorkbookAdding adding) override;
    QCoro::Task<> reloadList() override;

    // The items request of the export: "user_type", and a non-administrator's own branch.
    static Json itemsForm(const BranchesMixinBase &branches);

private:
    std::unique_ptr<OnlineItemsData> m_items;
    std::unique_ptr<OnlineCategoriesData> m_categories;
};

// "/onlineItemsAdd", the Online quick add-item dialogs and the Online catalogue workbook:
// the shared item add form over the server.
class OnlineItemsAddControllerImp : public LocalAddItemsControllerImp {
    Q_OBJECT
public:
    OnlineItemsAddControllerImp()
        : LocalAddItemsControllerImp(std::make_shared<OnlineItemFormBackend>(), std::make_shared<OnlineWorkbookBackend>())
    {
    }
};
