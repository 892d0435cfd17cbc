/*
 * Runs the export and import of the catalogue workbook for the item form, leaving the sheets to
 * catalogue_workbook and the catalogue itself to the backend. An export hands the backend's two
 * reads to exportCatalogue. An import passes from chooseAndRead through the backend's fileRead to
 * the adding, then shows the outcome and reloads the list. Each step's text is stored in the form
 * and announced by a signal. The coroutines keep a QPointer to the form and their own share of the
 * backend, since the form can be destroyed while they are suspended.
 */
#include "controller/local_controller/items/catalogue_workbook_form.h"

#include "controller/local_controller/items/catalogue_workbook.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/console.h"
#include "platform/translator.h"

CatalogueWorkbookForm::CatalogueWorkbookForm(std::shared_ptr<CatalogueWorkbookBackend> workbook)
    : m_workbook(std::move(workbook))
{
}

void CatalogueWorkbookForm::setExporting(bool on, const QString &progress)
{
    // The state is stored before the signal goes out, so a slot that reads the getters sees the
    // new values.
    m_isExporting = on;
    m_exportProgress = progress;
    Q_EMIT exportStateChanged();
}

void CatalogueWorkbookForm::setImporting(bool on, const QString &progress)
{
    m_isImporting = on;
    m_importProgress = progress;
    Q_EMIT importStateChanged();
}

QCoro::Task<> CatalogueWorkbookForm::exportItemsToExcel()
{
    QPointer<CatalogueWorkbookForm> self(this);
    const std::shared_ptr<CatalogueWorkbookBackend> store = m_workbook;
    QCoro::Task<> exporting = catalogue_workbook::exportCatalogue(
        QPointer<QObject>(self), [this](bool on, const QString &text) { setExporting(on, text); },
        [this, self, store]() {
            return store->readCategories(*this, QPointer<QObject>(self), [this] { setExporting(false, QString()); });
        },
        [this, self, store]() { return store->readItems(*this, QPointer<QObject>(self)); }, store->exportStartLine());
    co_await std::move(exporting);
}

QCoro::Task<> CatalogueWorkbookForm::importItemsFromExcel()
{
    QPointer<CatalogueWorkbookForm> self(this);
    const std::shared_ptr<CatalogueWorkbookBackend> store = m_workbook;
    m_importFraction = 0;
    // Read and checked whole before anything is added, so a refused file adds nothing.
    QCoro::Task<std::optional<catalogue_import::Records>> reading = catalogue_workbook::chooseAndRead(
        importLimits, QPointer<QObject>(self), [this](bool on, const QString &text) { setImporting(on, text); },
        store->importStartLine());
    std::optional<catalogue_import::Records> records = co_await std::move(reading);
    if (!records)
        co_return;
    store->fileRead(*records);
    co_await _importToSQLiteWithProgress(std::move(*records));
}

QCoro::Task<> CatalogueWorkbookForm::_importToSQLiteWithProgress(catalogue_import::Records records)
{
    QPointer<CatalogueWorkbookForm> self(this);
    const std::shared_ptr<CatalogueWorkbookBackend> store = m_workbook;
    WorkbookAdding adding;
    adding.owner = QPointer<QObject>(self);
    adding.branches = this;
    // A step without a fraction leaves the last one standing. The fraction is set first because
    // setImporting emits the signal on which listeners read it.
    adding.step = [this](const QString &text, std::optional<double> fraction) {
        if (fraction)
            m_importFraction = *fraction;
        setImporting(true, text);
    };
    adding.drawBarcode = [this] { return generateRandomBarcode(); };
    adding.knownBarcodes = &knownBarcodes;
    QCoro::Task<WorkbookAdded> adds = store->add(std::move(records), std::move(adding));
    const WorkbookAdded added = co_await std::move(adds);
    // The form went away during the adding, so no member is touched and no message shown.
    if (added.gone)
        co_return;
    if (!added.outcome) {
        console::line(QStringLiteral("❌ خطأ عام في الاستيراد: ") + added.error);
        // Only the progress depends on the form; the error is told even if the form has closed
        // meanwhile.
        if (self)
            setImporting(false, QString());
        CustomDefaultDialogs::error(trKey("105"), trKey("1949") + QStringLiteral("\n") + added.error);
        co_return;
    }
    if (!self)
        co_return;
    m_importFraction = 1.0;
    catalogue_workbook::showImported(*added.outcome, [this](bool on, const QString &text) { setImporting(on, text); });
    update();
    co_await store->reloadList();
}
