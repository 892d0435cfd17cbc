#include "controller/online_controller/online_items_controller/online_item_form.h"

#include "platform/catalogue_window.h"
#include "controller/online_controller/online_items_controller/online_items_view_controller.h"
#include "controller/shared/branch_manager.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/categories_data/online_categories_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

namespace online_item_form {

QString rowsText(const std::vector<Json> &rows)
{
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
        status = *failure;
    } else {
        status = StatusRequest::success;
        if (isSuccessReply(result)) {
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

void showNotSaved(Controller &owner, StatusRequest &status, const WriteResult &result)
{
    // The form stays usable with what was typed; the reason is told.
    status = StatusRequest::none;
    owner.update();
    const QString text = result.userText();
    console::line(QStringLiteral("❌ ") + text);
    if (result.verdict == WriteVerdict::unknown)
        CustomDefaultDialogs::warning(trKey("483"), text);
    else
        CustomDefaultDialogs::error(trKey("105"), text);
}

} // namespace online_item_form
