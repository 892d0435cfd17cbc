#include "controller/local_controller/items/local_view_items_controller.h"

#include "controller/local_controller/items/catalogue_form.h"
#include "platform/catalogue_window.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/thermal_printer_channel.h"

#include <memory>

LocalViewItemsControllerImp::LocalViewItemsControllerImp()
    : services(MyServices::find()), printer(&ThermalPrinterChannel::instance())
{
}

void LocalViewItemsControllerImp::onInit()
{
    getData();
}

namespace {

// What the database worker answers: the catalogue, or the reason it could not be read.
struct Catalogue {
    std::vector<ItemsModel> items;
    std::optional<QString> error;
};

} // namespace

void LocalViewItemsControllerImp::getData()
{
    allItems.clear();
    shownItems.clear();
    statusRequest = StatusRequest::loading;
    update();
    const quint64 load = ++m_loadGeneration;
    m_readingRest = true;
    m_narrowing = Narrowing::none;
    // The first page is read on its own, so a long catalogue shows its first rows at
    // once; the whole of it follows for searching, filtering and the later pages.
    const auto read = [](std::optional<int> firstItems) {
        return SqliteService::run([firstItems] {
            auto answer = std::make_shared<Catalogue>();
            try {
                answer->items = LocalItemsData().getItems(firstItems);
            } catch (const std::exception &e) {
                answer->error = QString::fromUtf8(e.what());
            }
            return answer;
        });
    };
    // Handed over by pointer: a future hands its result out by copy.
    // A controller gone meanwhile takes nothing (the continuation goes with it).
    read(kPageRows).then(this, [this, load](std::shared_ptr<Catalogue> answer) {
        // The whole catalogue may have come first, or an error that it will show.
        if (load != m_loadGeneration || !m_readingRest || answer->error)
            return;
        take(std::move(answer->items), false);
    });
    read(std::nullopt).then(this, [this, load](std::shared_ptr<Catalogue> answer) {
        if (load != m_loadGeneration)
            return;
        m_readingRest = false;
        // A failed read is shown instead of leaving the list loading for ever.
        if (answer->error) {
            console::line(QStringLiteral("❌ ") + *answer->error);
            allItems.clear();
            shownItems.clear();
            statusRequest = StatusRequest::failure;
            update();
            return;
        }
        take(std::move(answer->items), statusRequest == StatusRequest::success);
    });
}

void LocalViewItemsControllerImp::take(std::vector<ItemsModel> items, bool keepPage)
{
    allItems = std::move(items);
    statusRequest = StatusRequest::success;
    // The whole catalogue replacing its first page leaves the pages shown as they are.
    if (!keepPage)
        shownRows = kPageRows;
    // A search typed or a category chosen meanwhile holds for what came.
    if (m_narrowing == Narrowing::none)
        shownItems = allItems;
    else
        narrow(m_narrowing == Narrowing::search);
    update();
}

void LocalViewItemsControllerImp::showMore()
{
    shownRows += kPageRows;
    update();
}

void LocalViewItemsControllerImp::search(const QString &text)
{
    m_searchText = text;
    m_narrowing = Narrowing::search;
    narrow(true);
    shownRows = kPageRows;
    update();
}

void LocalViewItemsControllerImp::narrow(bool byText)
{
    const QString text = byText ? m_searchText : QString();
    const QString needle = text.toLower();
    std::vector<ItemsModel> out;
    for (const ItemsModel &item : allItems) {
        if (!text.isEmpty()) {
            const bool hit = item.itemsNameAr.value_or(QString()).toLower().contains(needle)
                || item.itemsNameEn.value_or(QString()).toLower().contains(needle)
                || item.itemsId.toLower().contains(needle);
            if (!hit)
                continue;
        }
        if (selectedCategoryId && item.categoriesId != *selectedCategoryId)
            continue;
        out.push_back(item);
    }
    shownItems = std::move(out);
}

void LocalViewItemsControllerImp::filter()
{
    m_narrowing = Narrowing::filter;
    narrow(false);
    shownRows = kPageRows;
    update();
}

void LocalViewItemsControllerImp::selectCategory(const std::optional<QString> &categoryId)
{
    selectedCategoryId = categoryId;
    filter();
}

std::vector<LocalViewItemsControllerImp::CategoryEntry> LocalViewItemsControllerImp::categoryEntries() const
{
    std::vector<CategoryEntry> entries;
    for (const ItemsModel &item : allItems) {
        const QString name = translateDatabase(item.categoriesNameAr.value_or(QString()),
                                               item.categoriesNameEn.value_or(QString()));
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const CategoryEntry &e) { return e.id == item.categoriesId; });
        if (it == entries.end())
            entries.push_back({item.categoriesId, name});
        else
            it->name = name;
    }
    return entries;
}

bool LocalViewItemsControllerImp::deleteItem(const QString &id)
{
    if (!catalogue_form::remove([&] { return m_items.deleteData(id.toLongLong()); }))
        return false;
    std::erase_if(allItems, [&](const ItemsModel &item) { return item.itemsId == id; });
    shownItems = allItems;
    update();
    return true;
}

void LocalViewItemsControllerImp::goToEditItem(const ItemsModel &item)
{
    catalogue_window::push(QStringLiteral("/localItemsEdit"),
                           QVariantMap{{QStringLiteral("itemsModel"), QVariant::fromValue(item)}});
}

void LocalViewItemsControllerImp::goToAddItem()
{
    catalogue_window::push(QStringLiteral("/localItemsAdd"));
}
