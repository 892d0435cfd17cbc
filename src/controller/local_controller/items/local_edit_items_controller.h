#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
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
class LocalEditItemsControllerImp : public LocalEditItemsController {
    Q_OBJECT
public:
    explicit LocalEditItemsControllerImp(QVariantMap arguments = {});

    void onInit() override;

    StatusRequest statusRequest = StatusRequest::none;
    FormKey *formKey = nullptr;
    TextController *nameAr = nullptr;
    TextController *nameEn = nullptr;
    TextController *descriptionAr = nullptr;
    TextController *descriptionEn = nullptr;
    TextController *barcodeController = nullptr;
    std::optional<QString> categoryId;
    std::vector<CategoriesModel> categoriesList;
    std::vector<Json> unitRows;
    std::vector<Json> addonRows;
    std::optional<QString> selectedImage;   // a newly chosen picture only
    ItemsModel itemsModel;

    void getCategorise();
    void addUnit();
    void removeUnit(int index);
    void addAddons();
    void removeAddons(int index);
    void setUnitText(int index, const char *key, const QString &text);
    void setAddonText(int index, const char *key, const QString &text);
    void setUnitPrice(int index, const QString &text);
    void setAddonPrice(int index, const QString &text);
    void chooseImage();
    bool dropImage(const QStringList &paths);
    void _removeImage();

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
    LocalCategoriesData m_categories;
};
