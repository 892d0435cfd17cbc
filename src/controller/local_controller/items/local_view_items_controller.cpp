#include "controller/local_controller/items/local_view_items_controller.h"

#include "core/services/database_fault.h"
#include "platform/catalogue_window.h"
#include "core/class/unknown_writes.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/items_data/local_items_data.h"
#include "platform/console.h"
#include "platform/thermal_printer_channel.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

// What the database worker answers: the catalogue, or the reason it could not be read.
struct Catalogue {
    std::vector<ItemsModel> items;
    std::optional<QString> error;
};

} // namespace

std::vector<ItemsCategoryEntry> LocalItemsBackend::categoryEntries(const std::vector<ItemsModel> &items) const
{
    std::vector<ItemsCategoryEntry> entries;
    for (const ItemsModel &item : items) {
        const QString name = translateDatabase(item.categoriesNameAr.value_or(QString()),
                                               item.categoriesNameEn.value_or(QString()));
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const ItemsCategoryEntry &e) { return e.id == item.categoriesId; });
        if (it == entries.end())
            entries.push_back({item.categoriesId, name});
        else
            it->name = name;
    }
    return entries;
}

QCoro::Task<ItemsAnswer> LocalItemsBackend::load(BranchesMixinBase &, std::optional<int> firstRows)
{
    // Handed over by pointer: a future hands its result out by copy.
    std::shared_ptr<Catalogue> read = co_await SqliteService::run([firstRows] {
        auto answer = std::make_shared<Catalogue>();
        try {
            answer->items = LocalItemsData().getItems(firstRows);
        } catch (const std::exception &e) {
            answer->error = database_fault::userText(e);
        }
        return answer;
    });
    ItemsAnswer answer;
    if (read->error) {
        // The whole catalogue's failure is written; a first page's is left to it.
        if (!firstRows)
            console::line(QStringLiteral("❌ ") + *read->error);
        answer.how = catalogue_form::ListReply::failed;
        // A catalogue that could not be read is no shop without items.
        answer.status = StatusRequest::serverFailure;
        answer.dropRows = true;
        co_return answer;
    }
    answer.status = StatusRequest::success;
    answer.items = std::move(read->items);
    co_return answer;
}

QCoro::Task<ItemDeleted> LocalItemsBackend::remove(QString id, QString)
{
    // A failure is shown here.
    QCoro::Task<bool> removing = catalogue_form::remove([id = id.toLongLong()] { return LocalItemsData().deleteData(id); });
    const bool deleted = co_await std::move(removing);
    // Told already: nothing more to say.
    co_return ItemDeleted{deleted ? WriteResult{.verdict = WriteVerdict::done} : refusedWith(QString())};
}

LocalViewItemsControllerImp::LocalViewItemsControllerImp(std::shared_ptr<ItemsBackend> backend)
    : services(MyServices::find()), printer(&ThermalPrinterChannel::instance()),
      m_backend(backend ? std::move(backend) : std::make_shared<LocalItemsBackend>())
{
}

void LocalViewItemsControllerImp::onInit()
{
    getData();
}

QCoro::Task<> LocalViewItemsControllerImp::getData()
{
    const std::shared_ptr<ItemsBackend> store = m_backend;
    const quint64 token = m_loads.next();
    QPointer<LocalViewItemsControllerImp> self(this);
    const bool paged = store->readsInPages();
    allItems.clear();
    if (paged) {
        shownItems.clear();
        m_readingRest = true;
    }
    m_narrowing = Narrowing::none;
    statusRequest = StatusRequest::loading;
    update();
    if (store->needsBranches()) {
        co_await ensureBranchesInitialized();
        if (!self || !m_loads.isCurrent(token))
            co_return;
    }
    const auto answered = [this](ItemsAnswer answer, bool keepPage) {
        if (answer.how == catalogue_form::ListReply::read) {
            // The user sees here whether an item of unknown outcome was stored; a list that
            // could not be read whole tells nothing.
            if (answer.status == StatusRequest::success)
                m_heldRead.read(answer.items, [](const ItemsModel &row) {
                    return QStringList{row.itemsNameAr.value_or(QString()), row.itemsNameEn.value_or(QString())};
                });
            m_backend->loaded(answer.items);
            take(std::move(answer), keepPage);
            return;
        }
        // A failed read is shown instead of leaving the list loading for ever.
        statusRequest = answer.status;
        allItems.clear();
        if (answer.dropRows)
            shownItems.clear();
        update();
        if (answer.noBranch)
            tellNoBranch();
    };
    if (!paged) {
        QCoro::Task<ItemsAnswer> loading = store->load(*this, std::nullopt);
        ItemsAnswer answer = co_await loading;
        if (!self || !m_loads.isCurrent(token))
            co_return;   // asked again since: the later answer counts
        answered(std::move(answer), false);
        co_return;
    }
    // The first page is read on its own, so a long catalogue shows its first rows at
    // once; the whole of it follows for searching, filtering and the later pages.
    QCoro::Task<ItemsAnswer> first = store->load(*this, kPageRows);
    QCoro::Task<ItemsAnswer> whole = store->load(*this, std::nullopt);
    ItemsAnswer page = co_await first;
    // The whole catalogue may have come first, or an error that it will show.
    if (self && m_loads.isCurrent(token) && m_readingRest && page.how == catalogue_form::ListReply::read)
        take(std::move(page), false);
    ItemsAnswer all = co_await whole;
    if (!self || !m_loads.isCurrent(token))
        co_return;
    m_readingRest = false;
    answered(std::move(all), statusRequest == StatusRequest::success);
}

void LocalViewItemsControllerImp::take(ItemsAnswer answer, bool keepPage)
{
    allItems = std::move(answer.items);
    statusRequest = answer.status;
    // The whole catalogue replacing its first page leaves the pages shown as they are.
    if (!keepPage)
        shownRows = kPageRows;
    // A search typed or a category chosen meanwhile holds for what came.
    narrow();
    update();
}

void LocalViewItemsControllerImp::showMore()
{
    shownRows += kPageRows;
    update();
}

int LocalViewItemsControllerImp::rowsOnScreen() const
{
    const int listed = int(shownItems.size());
    return m_backend->readsInPages() ? std::max(std::min(listed, shownRows), 0) : listed;
}

void LocalViewItemsControllerImp::search(const QString &text)
{
    m_searchText = text;
    m_narrowing = Narrowing::search;
    narrow();
    shownRows = kPageRows;
    update();
}

bool LocalViewItemsControllerImp::passes(const ItemsModel &item, bool byText) const
{
    if (currentBranchFilter != QLatin1String("all") && item.branchId != currentBranchFilter)
        return false;
    if (selectedCategoryId && m_backend->categoryOf(item) != *selectedCategoryId)
        return false;
    if (!byText || m_searchText.isEmpty())
        return true;
    const QString needle = m_searchText.toLower();
    return item.itemsNameAr.value_or(QString()).toLower().contains(needle)
        || item.itemsNameEn.value_or(QString()).toLower().contains(needle)
        || item.itemsId.toLower().contains(needle);
}

void LocalViewItemsControllerImp::narrow()
{
    bool byText = true;
    if (!m_backend->combinesFilters()) {
        if (m_narrowing == Narrowing::none) {
            shownItems = allItems;
            return;
        }
        byText = m_narrowing == Narrowing::search;
    }
    std::vector<ItemsModel> out;
    for (const ItemsModel &item : allItems)
        if (passes(item, byText))
            out.push_back(item);
    shownItems = std::move(out);
}

void LocalViewItemsControllerImp::filter()
{
    m_narrowing = Narrowing::filter;
    narrow();
    shownRows = kPageRows;
    update();
}

void LocalViewItemsControllerImp::selectCategory(const std::optional<QString> &categoryId)
{
    selectedCategoryId = categoryId && *categoryId != QLatin1String("all") ? categoryId : std::nullopt;
    filter();
}

void LocalViewItemsControllerImp::applyBranchFilter(const QString &branchId)
{
    currentBranchFilter = branchId.isEmpty() ? QStringLiteral("all") : branchId;
    narrow();
    update();
}

void LocalViewItemsControllerImp::clearFilters()
{
    currentBranchFilter = QStringLiteral("all");
    selectedCategoryId.reset();
    narrow();
    update();
}

QCoro::Task<bool> LocalViewItemsControllerImp::deleteItem(QString id, QString image)
{
    if (m_deleting.contains(id))
        co_return false;
    const std::shared_ptr<ItemsBackend> store = m_backend;
    QPointer<LocalViewItemsControllerImp> self(this);
    m_deleting.append(id);
    update();
    QCoro::Task<ItemDeleted> removing = store->remove(id, image);
    const ItemDeleted result = co_await removing;
    if (!self)
        co_return result.done();
    m_deleting.removeAll(id);
    if (!result.done()) {
        update();
        outcome_unknown::tellNotDone(result.written);
        co_return false;
    }
    std::erase_if(allItems, [&](const ItemsModel &item) { return item.itemsId == id; });
    if (m_backend->combinesFilters())
        narrow();
    else
        shownItems = allItems;
    update();
    co_return true;
}

void LocalViewItemsControllerImp::goToEditItem(const ItemsModel &item)
{
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("ItemsEdit"),
                           QVariantMap{{QStringLiteral("itemsModel"), QVariant::fromValue(item)}});
}

void LocalViewItemsControllerImp::goToAddItem()
{
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("ItemsAdd"));
}
