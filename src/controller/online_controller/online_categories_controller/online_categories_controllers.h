#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "core/class/server_write.h"
#include "core/class/status_request.h"
#include "data/model/categories_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

class OnlineCategoriesData;

// The categories of the station's branch on the server, with their kitchen printers.
// The Online sales printing reads allCategories of the registered instance.
class OnlineCategoriesViewControllerImp : public Controller {
    Q_OBJECT
public:
    OnlineCategoriesViewControllerImp();
    ~OnlineCategoriesViewControllerImp() override;
    void onInit() override;

    StatusRequest statusRequest = StatusRequest::none;
    std::vector<CategoriesModel> allCategories;
    std::vector<CategoriesModel> shownCategories;

    // Without a station branch nothing is asked and the list keeps what it shows. Only
    // the answer to the latest load is applied; the search in force stays applied.
    QCoro::Task<> getData();
    void search(const QString &text);
    // Deleted on the server first; the row goes only when the server confirmed it.
    QCoro::Task<bool> deleteCategories(QString id);
    void goToAddCategories();
    void goToEditCategories(const CategoriesModel &category);
    // Saves the kitchen printer for the station's branch; without one it is refused.
    QCoro::Task<bool> updateCategoryPrinter(CategoriesModel category);

private:
    void applySearch();

    std::unique_ptr<OnlineCategoriesData> m_data;
    RequestTokens m_loads;
    QString m_search;
    QStringList m_deleting;
};

// The category add and edit forms: two names.
class OnlineCategoriesFormBase : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    OnlineCategoriesFormBase();
    ~OnlineCategoriesFormBase() override;

    TextController *nameAr = nullptr;
    TextController *nameEn = nullptr;
    FormKey *formKey = nullptr;
    StatusRequest statusRequest = StatusRequest::none;

protected:
    void makeFields(const QString &ar, const QString &en);
    // Sends the fields and waits for the server's word; a save it did not confirm keeps
    // the form and is told. Answers whether it was saved.
    QCoro::Task<bool> send(bool edit, Json fields);

    std::unique_ptr<OnlineCategoriesData> m_data;
};

class OnlineCategoriesAddControllerImp : public OnlineCategoriesFormBase {
    Q_OBJECT
public:
    void onInit() override;
    QCoro::Task<> addCategories();
};

class OnlineCategoriesEditControllerImp : public OnlineCategoriesFormBase {
    Q_OBJECT
public:
    explicit OnlineCategoriesEditControllerImp(QVariantMap arguments = {});
    void onInit() override;
    CategoriesModel categoriesModel;
    QCoro::Task<> editCategories();

private:
    QVariantMap m_arguments;
};
