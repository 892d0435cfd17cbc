#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "controller/local_controller/items/catalogue_form.h"
#include "controller/local_controller/items/catalogue_import.h"
#include "core/class/status_request.h"
#include "data/data_source/local/categories_data/local_categories_data.h"
#include "data/data_source/local/items_data/local_items_data.h"
#include "data/model/categories_model.h"
#include "data/model/items_model.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The item add form, shared by the add screen, the quick add-item dialogs of the sales
// and purchase screens (which save with addItems(false)), the cart dialogs (which load
// one item's units and add-ons into itemUnits / itemAddons) and the catalogue workbook.
class LocalAddItemsController : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    using FocusNodeMixin<Controller>::FocusNodeMixin;

    virtual void getCategorise() = 0;
    virtual QString generateRandomBarcode() = 0;
    virtual void toggleAutoGenerate(bool on) = 0;
    virtual void addUnit() = 0;
    virtual void removeUnit(int index) = 0;
    virtual void addAddons() = 0;
    virtual void removeAddons(int index) = 0;
    virtual void chooseImage() = 0;
    virtual QCoro::Task<> addItems(bool shouldNavigate = true) = 0;
    virtual void clearAddItemsForm() = 0;
    virtual QCoro::Task<> getUnitsForItemLocal(QString itemId) = 0;
    virtual QCoro::Task<> getAddonsForItemLocal(QString itemId) = 0;
};

class LocalAddItemsControllerImp : public LocalAddItemsController, public LocalItemFormBase {
    Q_OBJECT
public:
    LocalAddItemsControllerImp();

    void onInit() override;

    bool autoGenerateBarcode = true;
    std::optional<QString> generatedBarcode;
    bool isSaving = false;

    // The cart dialogs' item.
    std::vector<ItemUnit> itemUnits;
    std::optional<QString> selectedUnit;
    std::vector<ItemAddons> itemAddons;
    std::optional<Json> selectedAddons;

    void getCategorise() override { LocalItemFormBase::getCategorise(); }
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

    // Saves the new item with its units and add-ons. A failure (picture copy, database)
    // shows the error and leaves the form usable.
    QCoro::Task<> addItems(bool shouldNavigate = true) override;
    void clearAddItemsForm() override;

    QCoro::Task<> getUnitsForItemLocal(QString itemId) override;
    QCoro::Task<> getAddonsForItemLocal(QString itemId) override;

    // The catalogue workbook ("categories", "items", "items_units"). Their progress shows
    // on the items list's buttons, which follow the two signals.
    bool isExporting() const { return m_isExporting; }
    QString exportProgress() const { return m_exportProgress; }
    bool isImporting() const { return m_isImporting; }
    QString importProgress() const { return m_importProgress; }
    // Writes the whole catalogue to the file chosen in the save dialog. The file is
    // written beside its final name and moved there when complete.
    QCoro::Task<> exportItemsToExcel();
    // Adds the categories, items and units of a chosen workbook, reading and writing off
    // the interface thread. A file that is not a workbook, goes beyond importLimits, lacks
    // one of the three sheets or has a sheet narrower than its columns adds nothing; an
    // item whose values the item form would refuse, whose category is not on the
    // categories sheet or whose barcode is already in the catalogue is skipped and
    // counted with its reason.
    QCoro::Task<> importItemsFromExcel();
    QCoro::Task<> _importToSQLiteWithProgress(catalogue_import::Records records);
    // How far the adding has come, 0 to 1 (the import button's progress bar).
    double importFraction() const { return m_importFraction; }
    // What an imported file may ask for (tests set small limits).
    catalogue_import::Limits importLimits;

    // An option of the settings screen, read as every screen reads it.
    static bool settingOn(const char *key);

    // The check digit of 12 digits (EAN-13).
    static int ean13CheckDigit(const QString &twelveDigits);

Q_SIGNALS:
    // A quick add-item dialog saved an item and its success message closed: the screen
    // that opened the dialog reloads its item list (the purchase screen does).
    void quickAddSaved();
    void exportStateChanged();
    void importStateChanged();

protected:
    // A code no item carries and none of `taken`; after a few draws the last is kept.
    QString uniqueBarcode(const QSet<QString> &taken);
    // One code: 12 digits from a generator seeded by the system, and the check digit.
    virtual QString drawBarcode();

    void setExporting(bool on, const QString &progress);
    void setImporting(bool on, const QString &progress);

    LocalItemsData m_items;
    bool m_isExporting = false;
    QString m_exportProgress;
    bool m_isImporting = false;
    QString m_importProgress;
    double m_importFraction = 0;
};
