// The catalogue workbook of the item form controller: export and import.
#include "controller/local_controller/items/local_add_items_controller.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/items/catalogue_workbook.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "core/functions/upload_files.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/spreadsheet.h"
#include "platform/translator.h"
#include "core/services/sqlite_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSaveFile>

#include <QCoroFuture>
#include <QCoroTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <stdexcept>

namespace {


} // namespace

void LocalAddItemsControllerImp::setExporting(bool on, const QString &progress)
{
    m_isExporting = on;
    m_exportProgress = progress;
    Q_EMIT exportStateChanged();
}

void LocalAddItemsControllerImp::setImporting(bool on, const QString &progress)
{
    m_isImporting = on;
    m_importProgress = progress;
    Q_EMIT importStateChanged();
}

QCoro::Task<> LocalAddItemsControllerImp::exportItemsToExcel()
{
    QPointer<LocalAddItemsControllerImp> self(this);
    QCoro::Task<> exporting = catalogue_workbook::exportCatalogue(
        QPointer<QObject>(self), [this](bool on, const QString &text) { setExporting(on, text); },
        [this]() -> QCoro::Task<std::optional<std::vector<CategoriesModel>>> {
            std::vector<CategoriesModel> categories;
            for (const SqlRow &row : m_categories.getData())
                categories.push_back(CategoriesModel::fromJson(row));
            console::line(QStringLiteral("✅ تم جلب %1 فئة").arg(categories.size()));
            co_return categories;
        },
        [this]() -> QCoro::Task<std::optional<std::vector<ItemsModel>>> {
            std::vector<ItemsModel> items;
            for (const SqlRow &row : m_items.getData())
                items.push_back(ItemsModel::fromJson(row));
            console::line(QStringLiteral("✅ تم جلب %1 صنف").arg(items.size()));
            co_return items;
        },
        QStringLiteral("📊 بدء تصدير البيانات إلى Excel..."));
    co_await std::move(exporting);
}

QCoro::Task<> LocalAddItemsControllerImp::importItemsFromExcel()
{
    QPointer<LocalAddItemsControllerImp> self(this);
    m_importFraction = 0;
    // Read and checked whole before anything is added, so a refused file adds nothing.
    QCoro::Task<std::optional<catalogue_import::Records>> reading = catalogue_workbook::chooseAndRead(
        importLimits, QPointer<QObject>(self), [this](bool on, const QString &text) { setImporting(on, text); },
        QStringLiteral("📊 بدء استيراد البيانات من Excel..."));
    std::optional<catalogue_import::Records> records = co_await std::move(reading);
    if (!records)
        co_return;
    console::line(QStringLiteral("✅ تم قراءة %1 فئة").arg(records->categories.size()));
    console::line(QStringLiteral("✅ تم قراءة %1 صنف").arg(records->items.size()));
    console::line(QStringLiteral("✅ تم قراءة %1 وحدة").arg(records->units));
    co_await _importToSQLiteWithProgress(std::move(*records));
}

QCoro::Task<> LocalAddItemsControllerImp::_importToSQLiteWithProgress(catalogue_import::Records records)
{
    QPointer<LocalAddItemsControllerImp> self(this);
    const qint64 total = qint64(records.items.size());
    setImporting(true, catalogue_workbook::counted("1943", 0, total));
    struct Adding {
        std::optional<catalogue_import::Outcome> outcome;
        QString error;
    };
    auto progress = std::make_shared<catalogue_import::Progress>();
    QFuture<Adding> adding = SqliteService::run([records = std::move(records), progress]() mutable {
        Adding out;
        try {
            out.outcome = catalogue_import::add(std::move(records), progress.get());
        } catch (const std::exception &e) {
            out.error = QString::fromUtf8(e.what());
        } catch (...) {
            out.error = QStringLiteral("unknown error");
        }
        return out;
    });
    // The interface follows the adding thread's count until it is done.
    while (!adding.isFinished()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        if (!self)
            co_return;
        const qint64 done = progress->done;
        m_importFraction = total > 0 ? double(done) / double(total) : 1.0;
        setImporting(true, catalogue_workbook::counted("1943", done, total));
    }
    const Adding result = adding.result();
    if (!result.outcome) {
        console::line(QStringLiteral("❌ خطأ عام في الاستيراد: ") + result.error);
        setImporting(false, QString());
        CustomDefaultDialogs::error(trKey("105"), trKey("1949") + QStringLiteral("\n") + result.error);
        co_return;
    }
    const catalogue_import::Outcome &outcome = *result.outcome;
    m_importFraction = 1.0;
    catalogue_workbook::showImported(outcome, [this](bool on, const QString &text) { setImporting(on, text); });
    update();
    if (auto *list = Registry::instance().find<LocalViewItemsControllerImp>())
        list->getData();
}
