#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "core/class/status_request.h"
#include "data/model/categories_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QVariantMap>

#include <memory>

// The category add and edit forms of both modes: two names. A save the store did not take
// keeps the form usable with what was typed and tells why.
class LocalCategoryFormController : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    // The edit form is given {"categoriesModel": the category}. Without a backend, the
    // shop's database.
    LocalCategoryFormController(bool edit, QVariantMap arguments, std::shared_ptr<CategoriesBackend> backend = nullptr);
    void onInit() override;

    TextController *nameAr = nullptr;
    TextController *nameEn = nullptr;
    FormKey *formKey = nullptr;
    StatusRequest statusRequest = StatusRequest::none;
    CategoriesModel categoriesModel;   // the category edited

    QCoro::Task<> addCategories();
    QCoro::Task<> editCategories();

private:
    // Sends the names and waits for the store's word; answers whether it was saved.
    QCoro::Task<bool> send(bool add, CategoryEntry entry);

    bool m_edit;
    QVariantMap m_arguments;
    std::shared_ptr<CategoriesBackend> m_backend;
};

// "/localCategoriesAdd".
class LocalAddCategoriesControllerImp : public LocalCategoryFormController {
    Q_OBJECT
public:
    LocalAddCategoriesControllerImp() : LocalCategoryFormController(false, {}) {}
};

// "/localCategoriesEdit", given {"categoriesModel": the category}.
class LocalEditCategoriesControllerImp : public LocalCategoryFormController {
    Q_OBJECT
public:
    explicit LocalEditCategoriesControllerImp(QVariantMap arguments = {})
        : LocalCategoryFormController(true, std::move(arguments))
    {
    }
};
