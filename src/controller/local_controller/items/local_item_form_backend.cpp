#include "controller/local_controller/items/item_form_backend.h"

#include "controller/local_controller/items/catalogue_form.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/class/local_write.h"
#include "core/services/image_service.h"
#include "data/data_source/local/categories_data/local_categories_data.h"
#include "data/data_source/local/items_data/local_items_data.h"
#include "platform/catalogue_window.h"
#include "platform/controller.h"
#include "core/services/sqlite_service.h"
#include "platform/registry.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPointer>

#include <QSet>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// The rows under `key` of the item `read` answers. A missing item or a failed read
// leaves none and answers failure.
template <class Model, class Read>
ItemRows<Model> readItemRows(Read read, const char *key)
{
    ItemRows<Model> out;
    try {
        const Json item = read();
        if (item.is_null())
            return out;
        if (const auto it = item.find(key); it != item.end() && it->is_array())
            for (const Json &row : *it)
                out.rows.push_back(Model::fromJson(row));
        out.status = StatusRequest::success;
    } catch (const std::exception &) {
        out.rows.clear();
        out.status = StatusRequest::failure;
    }
    return out;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// An item's rows written on the database worker, judged there.
QCoro::Task<WriteResult> written(std::function<qint64()> write)
{
    QFuture<WriteResult> writing =
        SqliteService::run([write = std::move(write)] { return local_write::judge(write, local_write::databaseWords); });
    co_return co_await writing;
}

// The shop's item barcodes as last read on the database worker (with a form's
// categories): the form asks of a code while it is drawn, on the interface thread.
std::mutex g_barcodesMutex;
QSet<QString> g_barcodes;

// The list shows the saved item, without a filter.
void reloadUnfiltered()
{
    auto *list = Registry::instance().putNew<LocalViewItemsControllerImp>();
    list->selectedCategoryId.reset();
    list->getData();
}

} // namespace

QCoro::Task<> LocalItemFormBackend::loadCategories(Controller *owner, std::vector<CategoriesModel> &into,
                                                   StatusRequest &status)
{
    // An unreadable database leaves the form usable, with no category to offer. The read
    // runs on the database worker: a file held by another program never stalls the form.
    status = StatusRequest::loading;
    owner->update();
    QPointer<Controller> alive(owner);
    QFuture<std::shared_ptr<std::optional<std::vector<CategoriesModel>>>> reading = SqliteService::run([] {
        auto read = std::make_shared<std::optional<std::vector<CategoriesModel>>>();
        std::vector<CategoriesModel> rows;
        if (catalogue_form::readInto(rows, [] { return LocalCategoriesData().getData(); }))
            *read = std::move(rows);
        try {
            QSet<QString> codes;
            for (const SqlRow &row : SqliteService::db().query("SELECT barcode FROM items WHERE barcode IS NOT NULL AND barcode <> ''"))
                codes.insert(sqlvalue::text(row["barcode"]));
            std::lock_guard lock(g_barcodesMutex);
            g_barcodes = std::move(codes);
        } catch (const std::exception &) {
            // The codes stay as last read.
        }
        return read;
    });
    const std::shared_ptr<std::optional<std::vector<CategoriesModel>>> read = co_await reading;
    if (!alive)
        co_return;
    if (*read)
        into.insert(into.end(), (*read)->begin(), (*read)->end());
    status = *read ? StatusRequest::success : StatusRequest::none;
    owner->update();
}

bool LocalItemFormBackend::barcodeInUse(const QString &code)
{
    // The codes read with the form's categories: the window never waits for the file.
    // Before they are in, the code cannot be compared; it is still a valid code.
    std::lock_guard lock(g_barcodesMutex);
    return g_barcodes.contains(code);
}

QCoro::Task<WriteResult> LocalItemFormBackend::add(BranchesMixinBase &, QPointer<QObject>, ItemEntry entry)
{
    Json record{{"name_ar", utf8(entry.nameAr)},
                {"name_en", utf8(entry.nameEn)},
                {"description_ar", utf8(entry.descriptionAr)},
                {"description_en", utf8(entry.descriptionEn)},
                {"barcode", utf8(entry.barcode)},
                {"categories_id", utf8(entry.categoryId)},
                {"image", ""}};
    try {
        if (entry.picture)
            record["image"] = utf8(ImageService().saveImageToLocal(*entry.picture));
    } catch (const std::exception &e) {
        co_return local_write::ofError(e, local_write::databaseWords);
    }
    QCoro::Task<WriteResult> writing = written([record, units = Json(entry.units), addons = Json(entry.addons)] {
        return LocalItemsData().addData(record, units, addons);
    });
    co_return co_await std::move(writing);
}

StatusRequest LocalItemFormBackend::stateAfter(const WriteResult &result) const
{
    return result.done() ? StatusRequest::loading : result.status();
}

void LocalItemFormBackend::openList()
{
    catalogue_window::returnTo(QStringLiteral("/localItemsView"));
}

QCoro::Task<> LocalItemFormBackend::reloadList()
{
    reloadUnfiltered();
    co_return;
}

// A file held by another program never stalls the window: the rows are read on the
// database worker.
QCoro::Task<ItemRows<ItemUnit>> LocalItemFormBackend::units(QString itemId)
{
    QFuture<ItemRows<ItemUnit>> reading = SqliteService::run([id = itemId.toLongLong()] {
        return readItemRows<ItemUnit>([id] { return LocalItemsData().getUnitsForItem(id); }, "units");
    });
    co_return co_await reading;
}

QCoro::Task<ItemRows<ItemAddons>> LocalItemFormBackend::addons(QString itemId)
{
    QFuture<ItemRows<ItemAddons>> reading = SqliteService::run([id = itemId.toLongLong()] {
        return readItemRows<ItemAddons>([id] { return LocalItemsData().getAddonsForItem(id); }, "addons");
    });
    co_return co_await reading;
}

void LocalItemFormBackend::leaveUnchanged()
{
    catalogue_window::returnTo(QStringLiteral("/localItemsView"));
}

QCoro::Task<WriteResult> LocalItemFormBackend::edit(ItemEntry entry)
{
    QString image = entry.storedPicture;
    try {
        if (entry.picture)
            image = ImageService().saveImageToLocal(*entry.picture);
    } catch (const std::exception &e) {
        co_return local_write::ofError(e, local_write::databaseWords);
    }
    const Json record{{"id", entry.id.toLongLong()},
                      {"name_ar", utf8(entry.nameAr)},
                      {"name_en", utf8(entry.nameEn)},
                      {"description_ar", utf8(entry.descriptionAr)},
                      {"description_en", utf8(entry.descriptionEn)},
                      {"barcode", utf8(entry.barcode)},
                      {"image", utf8(image)},
                      {"categories_id", utf8(entry.categoryId)}};
    QCoro::Task<WriteResult> writing = written([record, units = Json(entry.units), addons = Json(entry.addons)] {
        return LocalItemsData().editData(record, units, addons);
    });
    co_return co_await std::move(writing);
}

QCoro::Task<> LocalItemFormBackend::finishEdit()
{
    co_await catalogue_form::showSavedAndOpen(QStringLiteral("/localItemsView"));
    reloadUnfiltered();
}
