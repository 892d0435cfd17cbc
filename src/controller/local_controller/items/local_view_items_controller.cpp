#include "controller/local_controller/items/local_view_items_controller.h"

#include "controller/local_controller/items/catalogue_window.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "platform/console.h"
#include "platform/thermal_printer_channel.h"
#include "platform/translator.h"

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
    try {
        for (const SqlRow &row : m_items.getData())
            allItems.push_back(ItemsModel::fromJson(row));
        statusRequest = StatusRequest::success;
    } catch (const std::exception &e) {
        // A failed read is shown instead of leaving the list loading for ever.
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        statusRequest = StatusRequest::failure;
    }
    shownItems = allItems;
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
    update();
}

void LocalViewItemsControllerImp::filter()
{
    std::vector<ItemsModel> out;
    for (const ItemsModel &item : allItems)
        if (!selectedCategoryId || item.categoriesId == *selectedCategoryId)
            out.push_back(item);
    shownItems = std::move(out);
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
    try {
        if (m_items.deleteData(id.toLongLong()) < 1) {
            CustomDefaultDialogs::error(trKey("105"), trKey("8"));
            return false;
        }
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        CustomDefaultDialogs::error(trKey("105"), QString::fromUtf8(e.what()));
        return false;
    }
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
