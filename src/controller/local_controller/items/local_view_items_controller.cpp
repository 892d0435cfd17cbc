#include "controller/local_controller/items/local_view_items_controller.h"

#include "controller/local_controller/items/catalogue_form.h"
#include "controller/local_controller/items/catalogue_window.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "platform/thermal_printer_channel.h"

LocalViewItemsControllerImp::LocalViewItemsControllerImp()
    : services(MyServices::find()), printer(&ThermalPrinterChannel::instance())
{
}

void LocalViewItemsControllerImp::onInit()
{
    getData();
}

void LocalViewItemsControllerImp::getData()
{
    allItems.clear();
    statusRequest = StatusRequest::loading;
    update();
    // A failed read is shown instead of leaving the list loading for ever.
    statusRequest = catalogue_form::readInto(allItems, [this] { return m_items.getData(); })
        ? StatusRequest::success
        : StatusRequest::failure;
    shownItems = allItems;
    shownRows = kPageRows;
    update();
}

void LocalViewItemsControllerImp::showMore()
{
    shownRows += kPageRows;
    update();
}

void LocalViewItemsControllerImp::search(const QString &text)
{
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
    shownRows = kPageRows;
    update();
}

void LocalViewItemsControllerImp::filter()
{
    std::vector<ItemsModel> out;
    for (const ItemsModel &item : allItems)
        if (!selectedCategoryId || item.categoriesId == *selectedCategoryId)
            out.push_back(item);
    shownItems = std::move(out);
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
