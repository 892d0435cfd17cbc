#pragma once

#include "controller/online_controller/online_items_controller/online_item_form.h"
#include "controller/local_controller/items/catalogue_import.h"
#include "controller/local_controller/items/catalogue_workbook_form.h"

#include <QSet>

#include <vector>

// The catalogue workbook through the server (the same sheets as the Local side). Every
// request waits for the one before.
class OnlineWorkbookBackend : public CatalogueWorkbookBackend {
public:
    OnlineWorkbookBackend();
    ~OnlineWorkbookBackend() override;

    QString exportStartLine() const override { return {}; }
    QString importStartLine() const override { return {}; }
    bool countsFraction() const override { return false; }
    QCoro::Task<std::optional<std::vector<CategoriesModel>>>
    readCategories(BranchesMixinBase &branches, QPointer<QObject> owner, std::function<void()> stop) override;
    QCoro::Task<std::optional<std::vector<ItemsModel>>> readItems(BranchesMixinBase &branches,
                                                                 QPointer<QObject> owner) override;
    void fileRead(const catalogue_import::Records &) override {}
    // Posts the categories, then the items with their units (and the units' stock).
    QCoro::Task<WorkbookAdded> add(catalogue_import::Records records, WorkbookAdding adding) override;
    QCoro::Task<> reloadList() override;

    // The items request of the export: "user_type", and a non-administrator's own branch.
    static Json itemsForm(const BranchesMixinBase &branches);

private:
    std::unique_ptr<OnlineItemsData> m_items;
    std::unique_ptr<OnlineCategoriesData> m_categories;
};

// The Online item add form: the add screen, the quick add-item dialogs (addItems(false)),
// the cart dialogs' unit and add-on loads and the catalogue workbook of the items list.
class OnlineItemsAddController : public CatalogueWorkbookForm {
    Q_OBJECT
public:
    using CatalogueWorkbookForm::CatalogueWorkbookForm;

    virtual QCoro::Task<> getCategorise() = 0;
    virtual void toggleAutoGenerate(bool on) = 0;
    virtual QCoro::Task<> addItems(bool shouldNavigate = true) = 0;
    virtual void clearAddItemsForm() = 0;
    virtual QCoro::Task<> getUnitsForItem(QString itemId) = 0;
    virtual QCoro::Task<> getAddonsForItem(QString itemId) = 0;
};

class OnlineItemsAddControllerImp : public OnlineItemsAddController, public LocalItemFormBase {
    Q_OBJECT
public:
    OnlineItemsAddControllerImp();
    ~OnlineItemsAddControllerImp() override;

    void onInit() override;

    bool isAutoGenerate = true;
    std::optional<QString> generatedBarcode;
    bool isSaving = false;

    std::vector<ItemUnit> itemUnits;
    std::optional<QString> selectedUnit;
    std::vector<ItemAddons> itemAddons;

    QCoro::Task<> getCategorise() override;
    // 12 uniform digits and the EAN-13 check digit, drawn again while the loaded list
    // already carries the code.
    QString generateRandomBarcode() override;
    void toggleAutoGenerate(bool on) override;

    // Checks the form as the Local form does, then posts the item (an upload with its
    // picture as "files") and waits for the server's word. A refusal, an error or a lost
    // answer keeps the form as typed and is told; a lost answer is never resent.
    QCoro::Task<> addItems(bool shouldNavigate = true) override;
    void clearAddItemsForm() override;

    QCoro::Task<> getUnitsForItem(QString itemId) override;
    QCoro::Task<> getAddonsForItem(QString itemId) override;

Q_SIGNALS:
    void quickAddSaved();

protected:
    virtual QString drawBarcode();

    std::unique_ptr<OnlineItemsData> m_items;
    std::unique_ptr<OnlineCategoriesData> m_categoriesData;
};
