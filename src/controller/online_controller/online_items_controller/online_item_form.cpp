/*
 * Backs the item forms with server requests: it loads categories, units and add-ons, posts new and
 * edited items, and moves between the screens. The functions of the namespace need no backend
 * object; the backend delegates to them and adds the two data objects it makes from Crud, which
 * stay null when Crud is not found. Both saves build a flat set of text fields, send it with the
 * picture, and let judgeByBody turn the outcome into a WriteResult.
 */
#include "controller/online_controller/online_items_controller/online_item_form.h"

#include "platform/catalogue_window.h"
#include "controller/online_controller/online_items_controller/online_items_view_controller.h"
#include "controller/shared/branch_manager.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "data/data_source/remote/categories_data/online_categories_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

namespace online_item_form {

QString rowsText(const std::vector<Json> &rows)
{
    // Starting from an array and not from a null value makes an empty vector give "[]".
    Json list = Json::array();
    for (const Json &row : rows)
        list.push_back(row);
    return QString::fromStdString(list.dump());
}

std::optional<QString> stationBranch()
{
    if (!MyServices::find())
        return std::nullopt;
    const std::optional<QString> id = BranchManager::getSelectedBranchId();
    // Trimming serves the blank test only: " 7 " is returned with its spaces, while "  " counts as
    // no branch.
    if (!id || id->trimmed().isEmpty())
        return std::nullopt;
    return id;
}

bool checkBranchAvailability()
{
    if (stationBranch())
        return true;
    CustomDefaultDialogs::warning(trKey("483"), trKey("1352"));
    catalogue_window::clearAllAndOpen(QStringLiteral("/onlineHome"));
    return false;
}

// `into` and `status` are references written after the wait, so they must live as long as `owner`,
// the only object whose lifetime is tested. Without a branch or a data object the task ends before
// it touches either, and the form keeps the state it had.
QCoro::Task<> loadCategories(Controller *owner, OnlineCategoriesData *data, std::vector<CategoriesModel> &into,
                             StatusRequest &status)
{
    const std::optional<QString> branch = stationBranch();
    if (!branch) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
        co_return;
    }
    if (!data)
        co_return;
    QPointer<Controller> self(owner);
    status = StatusRequest::loading;
    owner->update();
    QCoro::Task<RequestResult> request = data->getData(Json{{"branch_id", branch->toStdString()}});
    const RequestResult result = co_await request;
    if (!self)
        co_return;
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        status = readFailure(*failure);
    } else if (const Json listed = replyOf(result)->value("status", Json()); listed != "success" && listed != "empty") {
        // Not a shop without categories: the form cannot offer them, and says so.
        status = StatusRequest::serverFailure;
    } else {
        // Both "success" and "empty" arrive here, so a shop that has no categories yet still gets
        // a usable form.
        status = StatusRequest::success;
        if (isSuccessReply(result)) {
            // The rows are gathered aside and moved over once all of them are read, so a row that
            // throws leaves `into` as it was instead of half filled.
            std::vector<CategoriesModel> loaded;
            try {
                for (const Json &entry : replyOf(result)->value("data", Json::array()))
                    loaded.push_back(CategoriesModel::fromJson(entry));
                into = std::move(loaded);
            } catch (const std::exception &e) {
                catalogue_form::logError(e);
            }
        }
    }
    owner->update();
}

QCoro::Task<> openReloadedList()
{
    catalogue_window::clearAllAndOpen(QStringLiteral("/onlineItemsView"));
    // A list made now loads as it starts; one already there loads again.
    if (auto *list = Registry::instance().find<OnlineItemsViewControllerImp>())
        co_await list->getData();
    else
        Registry::instance().putNew<OnlineItemsViewControllerImp>();
}

} // namespace online_item_form

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The rows under "data" of a reply, read as models; none when the load failed.
template <class Model>
ItemRows<Model> readRows(const Json &reply)
{
    ItemRows<Model> out;
    if (reply.value("status", Json()) != Json("success"))
        return out;
    try {
        for (const Json &row : reply.value("data", Json::array()))
            out.rows.push_back(Model::fromJson(row));
    } catch (const std::exception &e) {
        // Rows read before the bad one are dropped too: if the third of three throws, the caller
        // gets none, not two.
        out.rows.clear();
        catalogue_form::logError(e);
        return out;
    }
    // Success is set last; the two early returns hand back no rows and the status an ItemRows
    // starts with.
    out.status = StatusRequest::success;
    return out;
}

} // namespace

OnlineItemFormBackend::OnlineItemFormBackend()
{
    if (Crud *crud = Crud::find()) {
        m_items = std::make_unique<OnlineItemsData>(*crud);
        m_categories = std::make_unique<OnlineCategoriesData>(*crud);
    }
}

// Defined here because deleting through the unique_ptr members needs the complete data classes,
// which the header only declares.
OnlineItemFormBackend::~OnlineItemFormBackend() = default;

void OnlineItemFormBackend::addFormOpened()
{
    // The answer can be dropped, since without a branch the check has itself warned and gone home.
    online_item_form::checkBranchAvailability();
}

QCoro::Task<> OnlineItemFormBackend::loadCategories(Controller *owner, std::vector<CategoriesModel> &into,
                                                    StatusRequest &status)
{
    return online_item_form::loadCategories(owner, m_categories.get(), into, status);
}

bool OnlineItemFormBackend::mayAdd()
{
    if (online_item_form::stationBranch())
        return true;
    // Shows an error and stays on the form, where addFormOpened would leave it for home.
    CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
    return false;
}

QCoro::Task<WriteResult> OnlineItemFormBackend::add(BranchesMixinBase &branches, QPointer<QObject> owner,
                                                    ItemEntry entry)
{
    // The branch a new item goes to follows the one rule of the Online screens.
    co_await branches.ensureBranchesInitialized();
    // `owner` stands for the lifetime of `branches`: once it is gone the reference is not touched
    // again, and a default WriteResult ends the task.
    if (!owner)
        co_return WriteResult{};
    const branch_scope::WriteBranch branch = branches.writeBranch();
    // A refusal ends the save before any request is sent, and its text travels in the result.
    if (!branch.ok())
        co_return refusedWith(branch.refusal);
    // The branch comes from the write rule, not from entry.branchId. Units and add-ons are JSON
    // text inside a text field, not nested arrays.
    const Json fields{{"namear", utf8(entry.nameAr)},
                      {"nameen", utf8(entry.nameEn)},
                      {"descriptionar", utf8(entry.descriptionAr)},
                      {"descriptionen", utf8(entry.descriptionEn)},
                      {"categoriesid", utf8(entry.categoryId)},
                      {"branch_id", utf8(*branch.branchId)},
                      {"barcode", utf8(entry.barcode)},
                      {"units", utf8(online_item_form::rowsText(entry.units))},
                      {"addons", utf8(online_item_form::rowsText(entry.addons))}};
    // m_items must be set by now, which connected() tells. An item without a picture passes an
    // empty string.
    QCoro::Task<RequestOutcome> request = m_items->submitAdd(fields, entry.picture.value_or(QString()));
    const RequestOutcome outcome = co_await request;
    co_return judgeByBody(outcome);
}

StatusRequest OnlineItemFormBackend::stateAfter(const WriteResult &result) const
{
    return result.done() ? StatusRequest::success : StatusRequest::none;
}

void OnlineItemFormBackend::openList()
{
    // Steps back to the previous screen and loads nothing; reloadList is the way that fetches the
    // list again.
    catalogue_window::back();
}

QCoro::Task<> OnlineItemFormBackend::reloadList()
{
    return online_item_form::openReloadedList();
}

QCoro::Task<ItemRows<ItemUnit>> OnlineItemFormBackend::units(QString itemId)
{
    QCoro::Task<Json> request = m_items->getUnitsForItem(itemId);
    const Json reply = co_await request;
    co_return readRows<ItemUnit>(reply);
}

QCoro::Task<ItemRows<ItemAddons>> OnlineItemFormBackend::addons(QString itemId)
{
    QCoro::Task<Json> request = m_items->getAddonsForItem(itemId);
    const Json reply = co_await request;
    co_return readRows<ItemAddons>(reply);
}

QString OnlineItemFormBackend::pictureUrl(const ItemsModel &item) const
{
    const QString name = item.itemsImage.value_or(QString()).trimmed();
    // A blank name gives an empty string and not the bare folder address; " cup.png " is trimmed
    // and gives imageItems() followed by "/cup.png".
    if (name.isEmpty())
        return {};
    return AppLink::imageItems() + QLatin1Char('/') + name;
}

bool OnlineItemFormBackend::mayEdit(const QString &branch)
{
    // A blank branch and a missing data object are refused with the same message, so after a true
    // answer edit can rely on m_items.
    if (!branch.trimmed().isEmpty() && m_items)
        return true;
    CustomDefaultDialogs::error(trKey("105"), trKey("1355"));
    return false;
}

void OnlineItemFormBackend::leaveUnchanged()
{
    catalogue_window::replace(QStringLiteral("/onlineItemsView"));
}

QCoro::Task<WriteResult> OnlineItemFormBackend::edit(ItemEntry entry)
{
    // No branch state is asked here, unlike in add: entry.branchId is sent as it stands, beside
    // the item's id.
    const Json fields{{"namear", utf8(entry.nameAr)},
                      {"nameen", utf8(entry.nameEn)},
                      {"descriptionar", utf8(entry.descriptionAr)},
                      {"descriptionen", utf8(entry.descriptionEn)},
                      {"categoriesid", utf8(entry.categoryId)},
                      {"branch_id", utf8(entry.branchId)},
                      {"barcode", utf8(entry.barcode)},
                      {"id", utf8(entry.id)},
                      {"units", utf8(online_item_form::rowsText(entry.units))},
                      {"addons", utf8(online_item_form::rowsText(entry.addons))},
                      {"imageold", utf8(entry.storedPicture)}};
    QCoro::Task<RequestOutcome> request = m_items->submitEdit(fields, entry.picture.value_or(QString()));
    const RequestOutcome outcome = co_await request;
    co_return judgeByBody(outcome);
}

QCoro::Task<> OnlineItemFormBackend::finishEdit()
{
    // The message waits until the list is open and any reload awaited there has ended, so it
    // appears over the list and not over the form.
    co_await online_item_form::openReloadedList();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
}
