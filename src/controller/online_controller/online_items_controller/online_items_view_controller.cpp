/*
 * Reads the items the user may see from the server, deletes items there and derives category
 * entries and picture addresses for the list. load turns the branch scope into a request and the
 * reply into an ItemsAnswer, while loaded passes the barcodes of the rows on to an open add form.
 * The server access is set once in the constructor and may be null, which load and remove each
 * answer without sending anything.
 */
#include "controller/online_controller/online_items_controller/online_items_view_controller.h"

#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "platform/registry.h"

#include <QSet>

OnlineItemsBackend::OnlineItemsBackend()
{
    if (Crud *crud = Crud::find())
        m_data = std::make_unique<OnlineItemsData>(*crud);
}

OnlineItemsBackend::~OnlineItemsBackend() = default;

// The row limit is ignored, as this backend does not read in pages. The scope is settled first:
// both early answers drop the rows on screen, so items of an earlier scope do not linger.
QCoro::Task<ItemsAnswer> OnlineItemsBackend::load(BranchesMixinBase &branches, std::optional<int>)
{
    ItemsAnswer answer;
    const branch_scope::ListScope scope = branches.listScope();
    if (scope.kind == branch_scope::ListScope::failed) {
        answer.how = catalogue_form::ListReply::failed;
        answer.status = scope.failure;
        answer.dropRows = true;
        co_return answer;
    }
    const std::optional<Json> scoped = scope.fields();
    if (!m_data || !scoped) {
        // Nobody may see every branch's items by accident.
        answer.how = catalogue_form::ListReply::notListed;
        answer.status = m_data ? StatusRequest::empty : StatusRequest::serverException;
        answer.dropRows = true;
        // Set only when the server access exists and the scope is "none"; a missing Crud is
        // reported as a server failure instead.
        answer.noBranch = m_data && scope.kind == branch_scope::ListScope::none;
        co_return answer;
    }
    MyServices *services = branches.myServices;
    Json form{{"user_type", (services ? services->store().string(QStringLiteral("userType"), QStringLiteral("user"))
                                      : QStringLiteral("user"))
                                .toStdString()}};
    // An administrator's form carries "user_type" alone; anyone else's is narrowed to the branch
    // in the scope.
    if (!branches.canViewAllBranches() && scoped->contains("branch_id"))
        form["branch_id"] = (*scoped)["branch_id"];
    QCoro::Task<RequestResult> request = m_data->getData(form);
    const RequestResult result = co_await request;
    // Fills answer.items and answer.status through references, so the status may be read only
    // after this call.
    answer.how = catalogue_form::readListReply(result, answer.items, answer.status);
    // An empty reply clears the list, while a failed one leaves the earlier rows in place.
    answer.dropRows = answer.status == StatusRequest::empty;
    co_return answer;
}

// Does nothing unless an add form is registered. Barcodes are only added, so those of deleted
// items remain known to that form.
void OnlineItemsBackend::loaded(const std::vector<ItemsModel> &items)
{
    if (auto *form = Registry::instance().find<OnlineItemsAddControllerImp>())
        for (const ItemsModel &item : items)
            if (item.itemsBarcode && !item.itemsBarcode->isEmpty())
                form->knownBarcodes.insert(*item.itemsBarcode);
}

QCoro::Task<ItemDeleted> OnlineItemsBackend::remove(QString id, QString image)
{
    if (!m_data)
        co_return ItemDeleted{};
    QCoro::Task<RequestOutcome> request =
        m_data->submitDelete(Json{{"id", id.toStdString()}, {"image", image.toStdString()}});
    const RequestOutcome outcome = co_await request;
    co_return ItemDeleted{judgeByBody(outcome)};
}

std::vector<ItemsCategoryEntry> OnlineItemsBackend::categoryEntries(const std::vector<ItemsModel> &items) const
{
    std::vector<ItemsCategoryEntry> entries;
    // The set finds repeats while the vector keeps the order: categories 4, 9, 4 and an empty one
    // give the entries 4 and 9.
    QSet<QString> seen;
    for (const ItemsModel &item : items) {
        const QString id = item.categoryId();
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        entries.push_back({id, translateDatabase(item.categoriesNameAr.value_or(QString()),
                                                 item.categoriesNameEn.value_or(QString()))});
    }
    return entries;
}

QString OnlineItemsBackend::imageUrl(const ItemsModel &item)
{
    const QString name = item.itemsImage.value_or(QString()).trimmed();
    return name.isEmpty() ? QString() : AppLink::imageItems() + QLatin1Char('/') + name;
}
