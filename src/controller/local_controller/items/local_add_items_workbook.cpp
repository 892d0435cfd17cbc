// The catalogue workbook over the shop's database.
#include "controller/local_controller/items/local_add_items_controller.h"

#include "controller/local_controller/items/catalogue_workbook.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/categories_data/local_categories_data.h"
#include "data/data_source/local/items_data/local_items_data.h"
#include "platform/console.h"
#include "platform/registry.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QHash>
#include <QPair>

#include <chrono>
#include <memory>
#include <stdexcept>

QString LocalWorkbookBackend::exportStartLine() const
{
    return QStringLiteral("📊 بدء تصدير البيانات إلى Excel...");
}

QString LocalWorkbookBackend::importStartLine() const
{
    return QStringLiteral("📊 بدء استيراد البيانات من Excel...");
}

// Reads to the end without suspending, so the branches, the owner and the stop callback go unused.
// The answer holds a vector in every case, empty when there are no categories.
QCoro::Task<std::optional<std::vector<CategoriesModel>>>
LocalWorkbookBackend::readCategories(BranchesMixinBase &, QPointer<QObject>, std::function<void()>)
{
    std::vector<CategoriesModel> categories;
    for (const SqlRow &row : LocalCategoriesData().getData())
        categories.push_back(CategoriesModel::fromJson(row));
    console::line(QStringLiteral("✅ تم جلب %1 فئة").arg(categories.size()));
    co_return categories;
}

QCoro::Task<std::optional<std::vector<ItemsModel>>> LocalWorkbookBackend::readItems(BranchesMixinBase &,
                                                                                    QPointer<QObject>)
{
    std::vector<ItemsModel> items;
    for (const SqlRow &row : LocalItemsData().getData())
        items.push_back(ItemsModel::fromJson(row));
    // A unit's quantity is what its stock holds now (a sale takes from the stock, not from
    // the unit row); a unit without a stock row keeps its own, as the stock falls back to it.
    QHash<QPair<QString, QString>, double> held;
    // One query fetches the stock of all items, instead of one per unit. insert() replaces an
    // earlier value under the same key, so with several rows for one item and unit name the
    // highest id counts: 10 in row 4 and 3 in row 9 give 3.
    for (const SqlRow &row : SqliteService::db().query("SELECT items_id, unit_name, quantity FROM stock ORDER BY id"))
        held.insert({sqlvalue::text(row["items_id"]), sqlvalue::text(row["unit_name"])}, sqlvalue::number(row["quantity"]));
    // A stock row may carry either name of the unit: the Arabic one is tried first, then the
    // English one, and the first match ends the search for that unit. Empty names are passed over,
    // so a stock row without a unit name is matched to none.
    for (ItemsModel &item : items)
        for (ItemUnit &unit : item.units)
            for (const QString &name : {unit.unitNameAr, unit.unitNameEn})
                if (const auto it = held.constFind({item.itemsId, name}); !name.isEmpty() && it != held.constEnd()) {
                    unit.quantity = stock_rules::quantityText(*it);
                    break;
                }
    console::line(QStringLiteral("✅ تم جلب %1 صنف").arg(items.size()));
    co_return items;
}

void LocalWorkbookBackend::fileRead(const catalogue_import::Records &records)
{
    console::line(QStringLiteral("✅ تم قراءة %1 فئة").arg(records.categories.size()));
    console::line(QStringLiteral("✅ تم قراءة %1 صنف").arg(records.items.size()));
    console::line(QStringLiteral("✅ تم قراءة %1 وحدة").arg(records.units));
}

QCoro::Task<WorkbookAdded> LocalWorkbookBackend::add(catalogue_import::Records records, WorkbookAdding adding)
{
    // Counted before the records are moved into the worker below.
    const qint64 total = qint64(records.items.size());
    adding.step(catalogue_workbook::counted("1943", 0, total), std::nullopt);
    // Shared by both sides: the worker may still be counting after this coroutine has returned,
    // and its own pointer keeps the counter alive.
    auto progress = std::make_shared<catalogue_import::Progress>();
    QFuture<WorkbookAdded> added = SqliteService::run([records = std::move(records), progress]() mutable {
        WorkbookAdded out;
        try {
            out.outcome = catalogue_import::add(std::move(records), progress.get());
        } catch (const std::exception &e) {
            // Failures travel back as text inside the result, so an import that threw still ends
            // the wait below in the normal way.
            out.error = QString::fromUtf8(e.what());
        } catch (...) {
            out.error = QStringLiteral("unknown error");
        }
        return out;
    });
    // The interface follows the adding thread's count until it is done.
    while (!added.isFinished()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        // Checked after each sleep and before step is called, since the form may have closed
        // meanwhile. Leaving here doesn't cancel the worker, which goes on adding the records.
        if (!adding.owner)
            co_return WorkbookAdded{{}, {}, true};
        // With 50 of 200 items done the fraction is 0.25. A workbook without items reports 1.0,
        // which avoids dividing zero by zero.
        const qint64 done = progress->done;
        adding.step(catalogue_workbook::counted("1943", done, total),
                    total > 0 ? double(done) / double(total) : 1.0);
    }
    // The future has finished by now, so result() doesn't block the interface.
    co_return added.result();
}

// Does nothing when no list controller is registered. The co_return makes this a coroutine, as the
// interface's return type asks.
QCoro::Task<> LocalWorkbookBackend::reloadList()
{
    if (auto *list = Registry::instance().find<LocalViewItemsControllerImp>())
        list->getData();
    co_return;
}
