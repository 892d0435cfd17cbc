#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "core/class/status_request.h"
#include "data/data_source/local/categories_data/local_categories_data.h"
#include "data/model/categories_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QVariantMap>

// The category add form: two names, saved as a new category.
class LocalAddCategoriesControllerImp : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    void onInit() override;

    TextController *nameAr = nullptr;
    TextController *nameEn = nullptr;
    FormKey *formKey = nullptr;
    StatusRequest statusRequest = StatusRequest::none;

    // A failure (database) shows the error and leaves the form usable.
    QCoro::Task<> addCategories();

private:
    LocalCategoriesData m_data;
};

// The category edit form, given {"categoriesModel": the category}.
class LocalEditCategoriesControllerImp : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    explicit LocalEditCategoriesControllerImp(QVariantMap arguments = {});
    void onInit() override;

    TextController *nameAr = nullptr;
    TextController *nameEn = nullptr;
    FormKey *formKey = nullptr;
    StatusRequest statusRequest = StatusRequest::none;
    CategoriesModel categoriesModel;

    QCoro::Task<> editCategories();

private:
    QVariantMap m_arguments;
    LocalCategoriesData m_data;
};
