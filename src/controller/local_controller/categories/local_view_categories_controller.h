#pragma once

#include "core/class/status_request.h"
#include "data/data_source/local/categories_data/local_categories_data.h"
#include "data/model/categories_model.h"
#include "platform/controller.h"

#include <QString>

#include <vector>

// The category list with each category's kitchen printer. Kitchen tickets of a sale read
// allCategories from the registered instance.
class LocalViewCategoriesController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;
    virtual void getData() = 0;
    virtual void search(const QString &text) = 0;
    virtual bool deleteCategories(const QString &id) = 0;
    virtual void goToAddCategories() = 0;
    virtual void goToEditCategories(const CategoriesModel &category) = 0;
    virtual bool updateCategoryPrinter(const CategoriesModel &category) = 0;
};

class LocalViewCategoriesControllerImp : public LocalViewCategoriesController {
    Q_OBJECT
public:
    void onInit() override;

    StatusRequest statusRequest = StatusRequest::none;
    std::vector<CategoriesModel> allCategories;    // in the database's order
    std::vector<CategoriesModel> shownCategories;  // the rows on screen

    // Reads every category; a failed read shows the error and the failure status.
    void getData() override;
    // Keeps the categories whose Arabic name, English name or id contains the text
    // (lower case); an empty text shows them all.
    void search(const QString &text) override;
    // Deletes the category (its items go with it); true only when the database deleted
    // it. A failure is shown and the list keeps its rows.
    bool deleteCategories(const QString &id) override;
    void goToAddCategories() override;
    void goToEditCategories(const CategoriesModel &category) override;
    // Stores the category's kitchen printer as the printer dialog hands it back.
    bool updateCategoryPrinter(const CategoriesModel &category) override;

private:
    LocalCategoriesData m_data;
};

Q_DECLARE_METATYPE(CategoriesModel)
