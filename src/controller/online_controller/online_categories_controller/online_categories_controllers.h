#pragma once

#include "controller/local_controller/categories/local_category_form_controllers.h"
#include "controller/local_controller/categories/local_view_categories_controller.h"

#include <memory>

class OnlineCategoriesData;

// The categories of the station's branch on the business server. Without the station's
// branch nothing is asked or saved (no branch is invented); a write counts only once the
// server confirmed it.
class OnlineCategoriesBackend : public CategoriesBackend {
public:
    OnlineCategoriesBackend();
    ~OnlineCategoriesBackend() override;

    QString routePrefix() const override { return QStringLiteral("/online"); }
    bool keepsSearch() const override { return true; }
    bool readsAgainOnReturn() const override { return false; }
    bool mayLoad() override;
    QCoro::Task<CategoriesAnswer> load() override;
    QCoro::Task<WriteResult> remove(QString id) override;
    QCoro::Task<WriteResult> storePrinter(CategoriesModel category) override;
    void addFormOpened() override;
    bool mayAdd() override;
    QCoro::Task<WriteResult> store(bool add, CategoryEntry entry) override;
    // A form not saved stays usable, whatever the server said.
    StatusRequest stateAfter(const WriteResult &result) const override;
    void leaveUnchanged() override;
    QCoro::Task<> openSavedList() override;

private:
    std::unique_ptr<OnlineCategoriesData> m_data;
};

// "/onlineCategoriesView": the shared list over the server. The Online sales printing
// reads allCategories of the registered instance.
class OnlineCategoriesViewControllerImp : public LocalViewCategoriesControllerImp {
    Q_OBJECT
public:
    OnlineCategoriesViewControllerImp() : LocalViewCategoriesControllerImp(std::make_shared<OnlineCategoriesBackend>()) {}
};

// "/onlineCategoriesAdd".
class OnlineCategoriesAddControllerImp : public LocalCategoryFormController {
    Q_OBJECT
public:
    OnlineCategoriesAddControllerImp() : LocalCategoryFormController(false, {}, std::make_shared<OnlineCategoriesBackend>())
    {
    }
};

// "/onlineCategoriesEdit", given {"categoriesModel": the category}.
class OnlineCategoriesEditControllerImp : public LocalCategoryFormController {
    Q_OBJECT
public:
    explicit OnlineCategoriesEditControllerImp(QVariantMap arguments = {})
        : LocalCategoryFormController(true, std::move(arguments), std::make_shared<OnlineCategoriesBackend>())
    {
    }
};
