#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "controller/local_controller/items/catalogue_form.h"
#include "controller/shared/branches_mixin.h"
#include "core/class/status_request.h"
#include "data/model/categories_model.h"
#include "data/model/items_model.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class LocalEditItemsController : public FocusNodeMixin<BranchesMixin<Controller>> {
    Q_OBJECT
public:
    using FocusNodeMixin<BranchesMixin<Controller>>::FocusNodeMixin;
    virtual QCoro::Task<> editItems() = 0;
};

// The item edit form of both modes: filled from the item handed over under "itemsModel";
// saving updates the item and replaces its units (a kept unit keeps its stock) and
// add-ons. The item keeps its own branch; only an administrator moves it, through the
// branch selector.
class LocalEditItemsControllerImp : public LocalEditItemsController, public LocalItemFormBase {
    Q_OBJECT
public:
    // Without a backend, the shop's database.
    explicit LocalEditItemsControllerImp(QVariantMap arguments = {}, std::shared_ptr<ItemFormBackend> backend = nullptr);

    void onInit() override;

    ItemsModel itemsModel;   // the item as opened; selectedImage is a newly chosen picture only

    // Saves the changes; with none, goes back to the list with the warning and nothing is
    // sent. A refusal, a failure or a lost answer keeps the form as typed and is told.
    QCoro::Task<> editItems() override;

    // The rows as the item was opened (the no-change test compares with them).
    const std::vector<Json> &originalUnitRows() const { return m_originalUnits; }

    // An administrator moves the item to another branch on purpose.
    void chooseBranch(const std::optional<QString> &branchId);
    // The branch the item is saved to, as the selector shows it.
    std::optional<QString> branchShown() const;

    // The address of the stored picture on the server; empty when it has none or it is
    // kept with the shop.
    QString storedImageUrl() const { return m_form->pictureUrl(itemsModel); }

private:
    bool unchanged() const;
    QString branchToWrite() const;

    QVariantMap m_arguments;
    bool m_branchChosen = false;
    std::vector<Json> m_originalUnits;
    std::vector<Json> m_originalAddons;
};
