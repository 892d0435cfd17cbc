#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/local_controller/items/catalogue_import.h"
#include "controller/shared/branches_mixin.h"
#include "data/model/categories_model.h"
#include "data/model/items_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What an import's adding came to: the outcome, or why it stopped; neither when the form
// went away meanwhile (gone).
struct WorkbookAdded {
    std::optional<catalogue_import::Outcome> outcome;
    QString error;
    bool gone = false;
};

// What the adding may use of the form that runs it.
struct WorkbookAdding {
    QPointer<QObject> owner;
    BranchesMixinBase *branches = nullptr;
    // A step's text, with how far the adding has come (0 to 1) when it is counted.
    std::function<void(const QString &text, std::optional<double> fraction)> step;
    std::function<QString()> drawBarcode;
    QSet<QString> *knownBarcodes = nullptr;
};

// Where the catalogue workbook reads from and adds to: the shop's database (Local) or the
// business server (Online). The export, the import and their progress are the same for both.
class CatalogueWorkbookBackend {
public:
    virtual ~CatalogueWorkbookBackend() = default;

    // The console lines as an export or an import starts; empty for none.
    virtual QString exportStartLine() const = 0;
    virtual QString importStartLine() const = 0;
    // An import tells how far it has come (the import button's progress bar).
    virtual bool countsFraction() const = 0;

    // The catalogue an export writes. Nothing stops it quietly: a refusal is told here,
    // with `stop` run.
    virtual QCoro::Task<std::optional<std::vector<CategoriesModel>>>
    readCategories(BranchesMixinBase &branches, QPointer<QObject> owner, std::function<void()> stop) = 0;
    virtual QCoro::Task<std::optional<std::vector<ItemsModel>>> readItems(BranchesMixinBase &branches,
                                                                         QPointer<QObject> owner) = 0;
    // The chosen file was read and checked whole.
    virtual void fileRead(const catalogue_import::Records &records) = 0;
    // Adds the records, telling each step.
    virtual QCoro::Task<WorkbookAdded> add(catalogue_import::Records records, WorkbookAdding adding) = 0;
    // After an import: the items list read again.
    virtual QCoro::Task<> reloadList() = 0;
};

// The catalogue workbook ("categories", "items", "items_units") of the item add form, in
// both modes. Its progress shows on the items list's buttons, which follow the two signals.
class CatalogueWorkbookForm : public FocusNodeMixin<BranchesMixin<Controller>> {
    Q_OBJECT
public:
    explicit CatalogueWorkbookForm(std::shared_ptr<CatalogueWorkbookBackend> workbook);

    bool isExporting() const { return m_isExporting; }
    QString exportProgress() const { return m_exportProgress; }
    bool isImporting() const { return m_isImporting; }
    QString importProgress() const { return m_importProgress; }
    // How far the adding has come, 0 to 1, where the backend counts it.
    double importFraction() const { return m_importFraction; }
    bool countsImportFraction() const { return m_workbook->countsFraction(); }

    // Writes the whole catalogue to the file chosen in the save dialog. The file is
    // written beside its final name and moved there when complete.
    QCoro::Task<> exportItemsToExcel();
    // Adds the categories, items and units of a chosen workbook. A file that is not a
    // workbook, goes beyond importLimits, lacks one of the three sheets or has a sheet
    // narrower than its columns adds nothing; an item whose values the item form would
    // refuse, whose category is not on the categories sheet or whose barcode is already in
    // the catalogue is skipped and counted with its reason.
    QCoro::Task<> importItemsFromExcel();
    QCoro::Task<> _importToSQLiteWithProgress(catalogue_import::Records records);
    // What an imported file may ask for (tests set small limits).
    catalogue_import::Limits importLimits;

    // Codes the store holds already, as far as they were seen (the items list fills it).
    QSet<QString> knownBarcodes;
    virtual QString generateRandomBarcode() = 0;

Q_SIGNALS:
    void exportStateChanged();
    void importStateChanged();

protected:
    void setExporting(bool on, const QString &progress);
    void setImporting(bool on, const QString &progress);

private:
    std::shared_ptr<CatalogueWorkbookBackend> m_workbook;
    bool m_isExporting = false;
    QString m_exportProgress;
    bool m_isImporting = false;
    QString m_importProgress;
    double m_importFraction = 0;
};
