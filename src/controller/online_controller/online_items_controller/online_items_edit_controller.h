#pragma once

#include "controller/online_controller/online_items_controller/online_item_form.h"

#include <QVariantMap>

class OnlineItemsEditController : public FocusNodeMixin<BranchesMixin<Controller>> {
    Q_OBJECT
public:
    using FocusNodeMixin<BranchesMixin<Controller>>::FocusNodeMixin;
    virtual QCoro::Task<> editItems() = 0;
};

// The Online item edit form, filled from the item under "itemsModel". The item keeps its
// own branch; only an administrator moves it, through the branch selector.
class OnlineItemsEditControllerImp : public OnlineItemsEditController, public LocalItemFormBase {
    Q_OBJECT
public:
    explicit OnlineItemsEditControllerImp(QVariantMap arguments = {});
    ~OnlineItemsEditControllerImp() override;

    void onInit() override;

    ItemsModel itemsModel;

    QCoro::Task<> getCategorise();
    // With nothing changed: back to the list with the warning, nothing posted. Else the
    // fields (and a new picture as "files", the old name as "imageold") go to the server,
    // which alone says whether the item was saved.
    QCoro::Task<> editItems() override;

    // An administrator moves the item to another branch on purpose.
    void chooseBranch(const std::optional<QString> &branchId);
    // The branch the item is saved to, as the selector shows it.
    std::optional<QString> branchShown() const;

    // The address of the stored picture; empty when the item has none.
    QString storedImageUrl() const;

private:
    bool unchanged() const;
    QString branchToWrite() const;

    QVariantMap m_arguments;
    bool m_branchChosen = false;
    std::vector<Json> m_originalUnits;
    std::vector<Json> m_originalAddons;
    std::unique_ptr<OnlineItemsData> m_items;
    std::unique_ptr<OnlineCategoriesData> m_categoriesData;
};
