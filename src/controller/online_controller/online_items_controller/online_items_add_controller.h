#pragma once

#include "controller/online_controller/online_items_controller/online_item_form.h"
#include "controller/local_controller/items/catalogue_import.h"

#include <QSet>

#include <vector>

// The Online item add form: the add screen, the quick add-item dialogs (addItems(false)),
// the cart dialogs' unit and add-on loads and the catalogue workbook of the items list.
class OnlineItemsAddController : public FocusNodeMixin<BranchesMixin<Controller>> {
    Q_OBJECT
public:
    using FocusNodeMixin<BranchesMixin<Controller>>::FocusNodeMixin;

    virtual QCoro::Task<> getCategorise() = 0;
    virtual QString generateRandomBarcode() = 0;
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

    // The catalogue workbook through the server (same sheets as the Local side).
    bool isExporting() const { return m_isExporting; }
    QString exportProgress() const { return m_exportProgress; }
    bool isImporting() const { return m_isImporting; }
    QString importProgress() const { return m_importProgress; }
    QCoro::Task<> exportItemsToExcel();
    QCoro::Task<> importItemsFromExcel();
    // Posts the categories, then the items with their units (and the units' stock);
    // every request waits for the one before.
    QCoro::Task<> _importToSQLiteWithProgress(catalogue_import::Records records);
    catalogue_import::Limits importLimits;
    // The items request of the list and the export: "user_type", and a non-administrator's
    // own branch.
    Json itemsForm() const;

    // Codes the server already holds (the items list fills it) are not drawn again.
    QSet<QString> knownBarcodes;

Q_SIGNALS:
    void quickAddSaved();
    void exportStateChanged();
    void importStateChanged();

protected:
    virtual QString drawBarcode();
    void setExporting(bool on, const QString &progress);
    void setImporting(bool on, const QString &progress);

    std::unique_ptr<OnlineItemsData> m_items;
    std::unique_ptr<OnlineCategoriesData> m_categoriesData;
    bool m_isExporting = false;
    QString m_exportProgress;
    bool m_isImporting = false;
    QString m_importProgress;
};
