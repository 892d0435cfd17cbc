#pragma once

#include "controller/local_controller/items/catalogue_form.h"
#include "core/class/server_write.h"
#include "core/class/status_request.h"
#include "core/class/unknown_writes.h"
#include "data/model/categories_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What a categories load was answered; `how` as catalogue_form::readListReply tells it.
struct CategoriesAnswer {
    catalogue_form::ListReply how = catalogue_form::ListReply::read;
    StatusRequest status = StatusRequest::failure;
    std::vector<CategoriesModel> categories;
};

// A category as the form saves it.
struct CategoryEntry {
    QString id;   // on edit
    QString nameAr;
    QString nameEn;
};

// Where the categories live: the shop's database (Local) or the station branch's on the
// business server (Online). The list, the forms and their checks are the same for both.
class CategoriesBackend {
public:
    virtual ~CategoriesBackend() = default;

    // "/local" or "/online": the routes are this and "CategoriesView" etc.
    virtual QString routePrefix() const = 0;
    // After a load, a delete or a printer change the search in force stays applied;
    // otherwise every category is shown again.
    virtual bool keepsSearch() const = 0;
    // The list is read again whenever its screen is shown again.
    virtual bool readsAgainOnReturn() const = 0;

    // Whether the list may be asked for; a refusal is told here.
    virtual bool mayLoad() = 0;
    virtual QCoro::Task<CategoriesAnswer> load() = 0;
    // What became of a delete or a write; its userText() is told when it has one.
    virtual QCoro::Task<WriteResult> remove(QString id) = 0;
    // Stores the kitchen printer: what became of it. A failure the backend told itself
    // carries an empty told().
    virtual QCoro::Task<WriteResult> storePrinter(CategoriesModel category) = 0;

    // The add form opened.
    virtual void addFormOpened() = 0;
    // Whether a new category may be sent; a refusal is told here.
    virtual bool mayAdd() = 0;
    virtual QCoro::Task<WriteResult> store(bool add, CategoryEntry entry) = 0;
    // The form's state after a write.
    virtual StatusRequest stateAfter(const WriteResult &result) const = 0;
    // An edit with nothing changed leaves for the list.
    virtual void leaveUnchanged() = 0;
    // After a save: the list on screen, read again. The form may be gone meanwhile.
    virtual QCoro::Task<> openSavedList() = 0;
};

// The shop's database.
class LocalCategoriesBackend : public CategoriesBackend {
public:
    QString routePrefix() const override { return QStringLiteral("/local"); }
    bool keepsSearch() const override { return false; }
    bool readsAgainOnReturn() const override { return true; }
    bool mayLoad() override { return true; }
    QCoro::Task<CategoriesAnswer> load() override;
    QCoro::Task<WriteResult> remove(QString id) override;
    QCoro::Task<WriteResult> storePrinter(CategoriesModel category) override;
    void addFormOpened() override {}
    bool mayAdd() override { return true; }
    QCoro::Task<WriteResult> store(bool add, CategoryEntry entry) override;
    // A saved form keeps showing its work until the list is back; one not saved stays usable.
    StatusRequest stateAfter(const WriteResult &result) const override;
    void leaveUnchanged() override;
    QCoro::Task<> openSavedList() override;
};

// The category list with each category's kitchen printer, in both modes. Kitchen tickets
// of a sale read allCategories from the registered instance.
class LocalViewCategoriesControllerImp : public Controller {
    Q_OBJECT
public:
    // Without a backend, the shop's database.
    explicit LocalViewCategoriesControllerImp(std::shared_ptr<CategoriesBackend> backend = nullptr);
    void onInit() override;

    CategoriesBackend &backend() const { return *m_backend; }
    StatusRequest statusRequest = StatusRequest::none;
    std::vector<CategoriesModel> allCategories;    // in the store's order
    std::vector<CategoriesModel> shownCategories;  // the rows on screen

    // Reads every category; a failed read shows the failure status. Only the answer to
    // the latest load is applied.
    QCoro::Task<> getData();
    // Keeps the categories whose Arabic name, English name or id contains the text
    // (lower case); an empty text shows them all.
    void search(const QString &text);
    // Deletes the category (its items go with it); true only when the store deleted it.
    // A failure is shown and the list keeps its rows.
    QCoro::Task<bool> deleteCategories(QString id);
    void goToAddCategories();
    void goToEditCategories(const CategoriesModel &category);
    // Stores the category's kitchen printer as the printer dialog hands it back.
    QCoro::Task<bool> updateCategoryPrinter(CategoriesModel category);

private:
    void applySearch();
    // The rows after the list changed.
    void showRows();

    std::shared_ptr<CategoriesBackend> m_backend;
    RequestTokens m_loads;
    QString m_search;
    QStringList m_deleting;
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(unknown_writes::kCategory)}};
};

Q_DECLARE_METATYPE(CategoriesModel)
