#include "controller/online_controller/online_items_controller/online_items_view_controller.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QPointer>
#include <QSet>

OnlineItemsViewControllerImp::OnlineItemsViewControllerImp()
{
    if (Crud *crud = Crud::find())
        m_data = std::make_unique<OnlineItemsData>(*crud);
    labels.services = MyServices::find();
}

OnlineItemsViewControllerImp::~OnlineItemsViewControllerImp() = default;

void OnlineItemsViewControllerImp::onInit()
{
    getData();
}

QCoro::Task<> OnlineItemsViewControllerImp::getData()
{
    const quint64 token = m_loads.next();
    QPointer<OnlineItemsViewControllerImp> self(this);
    allItems.clear();
    statusRequest = StatusRequest::loading;
    update();
    co_await ensureBranchesInitialized();
    if (!self || !m_loads.isCurrent(token))
        co_return;
    const branch_scope::ListScope scope = listScope();
    const std::optional<Json> scoped = scope.fields();
    if (!m_data || !scoped) {
        // Nobody may see every branch's items by accident.
        filteredItems.clear();
        statusRequest = m_data ? StatusRequest::empty : StatusRequest::serverException;
        update();
        if (m_data && scope.kind == branch_scope::ListScope::none)
            tellNoBranch();
        co_return;
    }
    Json form{{"user_type", (myServices ? myServices->store().string(QStringLiteral("userType"), QStringLiteral("user"))
                                        : QStringLiteral("user"))
                                .toStdString()}};
    if (!canViewAllBranches() && scoped->contains("branch_id"))
        form["branch_id"] = (*scoped)["branch_id"];
    QCoro::Task<RequestResult> request = m_data->getData(form);
    const RequestResult result = co_await request;
    if (!self || !m_loads.isCurrent(token))
        co_return;   // asked again since: the later answer counts
    const catalogue_form::ListReply taken = catalogue_form::readListReply(result, allItems, statusRequest);
    if (taken == catalogue_form::ListReply::read) {
        if (auto *form = Registry::instance().find<OnlineItemsAddControllerImp>())
            for (const ItemsModel &item : allItems)
                if (item.itemsBarcode && !item.itemsBarcode->isEmpty())
                    form->knownBarcodes.insert(*item.itemsBarcode);
        applyAllFilters();
        co_return;
    }
    if (statusRequest == StatusRequest::empty)
        filteredItems.clear();
    update();
}

bool OnlineItemsViewControllerImp::passes(const ItemsModel &item) const
{
    if (currentBranchFilter != QLatin1String("all") && item.branchId != currentBranchFilter)
        return false;
    if (selectedCategoryId && item.categoryId() != *selectedCategoryId)
        return false;
    if (m_search.isEmpty())
        return true;
    const QString needle = m_search.toLower();
    return item.itemsNameAr.value_or(QString()).toLower().contains(needle)
        || item.itemsNameEn.value_or(QString()).toLower().contains(needle)
        || item.itemsId.toLower().contains(needle);
}

void OnlineItemsViewControllerImp::applyAllFilters()
{
    filteredItems.clear();
    for (const ItemsModel &item : allItems)
        if (passes(item))
            filteredItems.push_back(item);
    update();
}

void OnlineItemsViewControllerImp::search(const QString &text)
{
    m_search = text;
    applyAllFilters();
}

void OnlineItemsViewControllerImp::clearFilters()
{
    currentBranchFilter = QStringLiteral("all");
    selectedCategoryId.reset();
    applyAllFilters();
}

void OnlineItemsViewControllerImp::applyBranchFilter(const QString &branchId)
{
    currentBranchFilter = branchId.isEmpty() ? QStringLiteral("all") : branchId;
    applyAllFilters();
}

void OnlineItemsViewControllerImp::selectCategory(const std::optional<QString> &categoryId)
{
    selectedCategoryId = categoryId && *categoryId != QLatin1String("all") ? categoryId : std::nullopt;
    applyAllFilters();
}

QCoro::Task<bool> OnlineItemsViewControllerImp::deleteItems(QString id, QString image)
{
    if (!m_data || m_deleting.contains(id))
        co_return false;
    QPointer<OnlineItemsViewControllerImp> self(this);
    m_deleting.append(id);
    update();
    QCoro::Task<RequestOutcome> request =
        m_data->submitDelete(Json{{"id", id.toStdString()}, {"image", image.toStdString()}});
    const RequestOutcome outcome = co_await request;
    const WriteResult result = judgeByBody(outcome);
    if (!self)
        co_return result.done();
    m_deleting.removeAll(id);
    if (!result.done()) {
        update();
        CustomDefaultDialogs::error(trKey("105"), result.userText());
        co_return false;
    }
    std::erase_if(allItems, [&](const ItemsModel &item) { return item.itemsId == id; });
    applyAllFilters();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    co_return true;
}

void OnlineItemsViewControllerImp::goToEditItems(const ItemsModel &item)
{
    catalogue_window::push(QStringLiteral("/onlineItemsEdit"), {{QStringLiteral("itemsModel"), QVariant::fromValue(item)}});
}

void OnlineItemsViewControllerImp::goToAddItems()
{
    catalogue_window::push(QStringLiteral("/onlineItemsAdd"));
}

std::vector<OnlineItemsViewControllerImp::CategoryEntry> OnlineItemsViewControllerImp::categoryEntries() const
{
    std::vector<CategoryEntry> entries;
    QSet<QString> seen;
    for (const ItemsModel &item : allItems) {
        const QString id = item.categoryId();
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        entries.push_back({id, translateDatabase(item.categoriesNameAr.value_or(QString()),
                                                 item.categoriesNameEn.value_or(QString()))});
    }
    return entries;
}

QString OnlineItemsViewControllerImp::imageUrl(const ItemsModel &item)
{
    const QString name = item.itemsImage.value_or(QString()).trimmed();
    return name.isEmpty() ? QString() : AppLink::imageItems() + QLatin1Char('/') + name;
}
