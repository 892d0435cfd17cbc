#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "controller/local_controller/items/catalogue_form.h"
#include "core/class/status_request.h"
#include "data/data_source/local/categories_data/local_categories_data.h"
#include "data/data_source/local/items_data/local_items_data.h"
#include "data/model/categories_model.h"
#include "data/model/items_model.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QVariantMap>

#include <optional>
#include <vector>

class LocalEditItemsController : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    using FocusNodeMixin<Controller>::FocusNodeMixin;
    virtual QCoro::Task<> editItems() = 0;
};

// The item edit form: filled from the item handed over under "itemsModel"; saving
// updates the item and replaces its units (a kept unit keeps its stock) and add-ons.
class LocalEditItemsControllerImp : public LocalEditItemsController, public LocalItemFormBase {
    Q_OBJECT
public:
    explicit LocalEditItemsControllerImp(QVariantMap arguments = {});

    void onInit() override;

    ItemsModel itemsModel;   // the item as opened; selectedImage is a newly chosen picture only

    // Saves the changes; with none, goes back to the list with the warning. A failure
    // shows the error and leaves the form usable.
    QCoro::Task<> editItems() override;

    // The rows as the item was opened (the no-change test compares with them).
    const std::vector<Json> &originalUnitRows() const { return m_originalUnits; }

private:
    bool unchanged() const;

    QVariantMap m_arguments;
    std::vector<Json> m_originalUnits;
    std::vector<Json> m_originalAddons;
    LocalItemsData m_items;
};
