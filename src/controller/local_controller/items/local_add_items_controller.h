#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "controller/local_controller/items/catalogue_form.h"
#include "controller/local_controller/items/catalogue_import.h"
#include "controller/local_controller/items/catalogue_workbook_form.h"
#include "core/class/status_request.h"
#include "data/model/categories_model.h"
#include "data/model/items_model.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The catalogue workbook over the shop's database.
class LocalWorkbookBackend : public CatalogueWorkbookBackend {
public:
    QString exportStartLine() const override;
    QString importStartLine() const override;
    bool countsFraction() const override { return true; }
    QCoro::Task<std::optional<std::vector<CategoriesModel>>>
    readCategories(BranchesMixinBase &branches, QPointer<QObject> owner, std::function<void()> stop) override;
    QCoro::Task<std::optional<std::vector<ItemsModel>>> readItems(BranchesMixinBase &branches,
                                                                 QPointer<QObject> owner) override;
    void fileRead(const catalogue_import::Records &records) override;
    QCoro::Task<WorkbookAdded> add(catalogue_import::Records records, WorkbookAdding adding) override;
    QCoro::Task<> reloadList() override;
};

// The item add form of both modes, shared by the add screen, the quick add-item dialogs of
// the sales and purchase screens (which save with addItems(false)), the cart dialogs (which
// load one item's units and add-ons into itemUnits / itemAddons) and the catalogue
// workbook.
class LocalAddItemsController : public CatalogueWorkbookForm {
    Q_OBJECT
public:
    using CatalogueWorkbookForm::CatalogueWorkbookForm;

    virtual QCoro::Task<> getCategorise() = 0;
    virtual void toggleAutoGenerate(bool on) = 0;
    virtual void addUnit() = 0;
    virtual void removeUnit(int index) = 0;
    virtual void addAddons() = 0;
    virtual void removeAddons(int index) = 0;
    virtual void chooseImage() = 0;
    virtual QCoro::Task<> addItems(bool shouldNavigate = true) = 0;
    virtual void clearAddItemsForm() = 0;
    // One item's units or add-ons into itemUnits / itemAddons; answers whether they were
    // read (false too when the form went meanwhile).
    virtual QCoro::Task<bool> getUnitsForItemLocal(QString itemId) = 0;
    virtual QCoro::Task<bool> getAddonsForItemLocal(QString itemId) = 0;
};

class LocalAddItemsControllerImp : public LocalAddItemsController, public LocalItemFormBase {
    Q_OBJECT
public:
    // Without backends, the shop's database.
    explicit LocalAddItemsControllerImp(std::shared_ptr<ItemFormBackend> form = nullptr,
                                        std::shared_ptr<CatalogueWorkbookBackend> workbook = nullptr);

    void onInit() override;

    bool autoGenerateBarcode = true;
    std::optional<QString> generatedBarcode;
    bool isSaving = false;

    // The cart dialogs' item.
    std::vector<ItemUnit> itemUnits;
    std::optional<QString> selectedUnit;
    std::vector<ItemAddons> itemAddons;
    std::optional<Json> selectedAddons;

    QCoro::Task<> getCategorise() override { return LocalItemFormBase::getCategorise(); }
    // 12 pseudo-random digits and the EAN-13 check digit, drawn again while an item
    // already carries the code.
    QString generateRandomBarcode() override;
    void toggleAutoGenerate(bool on) override;

    // The interface's row and picture calls answer with the shared form handling.
    void addUnit() override { LocalItemFormBase::addUnit(); }
    void removeUnit(int index) override { LocalItemFormBase::removeUnit(index); }
    void addAddons() override { LocalItemFormBase::addAddons(); }
    void removeAddons(int index) override { LocalItemFormBase::removeAddons(index); }
    void chooseImage() override { LocalItemFormBase::chooseImage(); }

    // Checks the form, then saves the new item with its units and add-ons and waits for
    // the store's word. A refusal, a failure (picture copy, database, server) or a lost
    // answer keeps the form as typed and is told; a lost answer is never resent.
    QCoro::Task<> addItems(bool shouldNavigate = true) override;
    void clearAddItemsForm() override;

    QCoro::Task<bool> getUnitsForItemLocal(QString itemId) override;
    QCoro::Task<bool> getAddonsForItemLocal(QString itemId) override;

    // An option of the settings screen, read as every screen reads it.
    static bool settingOn(const char *key);

    // The check digit of 12 digits (EAN-13).
    static int ean13CheckDigit(const QString &twelveDigits);

Q_SIGNALS:
    // A quick add-item dialog saved an item and its success message closed: the screen
    // that opened the dialog reloads its item list (the purchase screen does).
    void quickAddSaved();

protected:
    // A code no item carries and none of `taken`; after a few draws the last is kept.
    QString uniqueBarcode(const QSet<QString> &taken);
    // One code: 12 uniform digits and the check digit.
    virtual QString drawBarcode();
};
