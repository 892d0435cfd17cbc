/*
 * Puts the shared categories list and form on top of the server. Reads and writes go through one
 * data source that is made with the backend. The operations check what they need first (the
 * station's branch, the data source or both), send their fields as texts, wait for the one request
 * and hand back a judged answer. Opening a form or list only checks the branch and tells the user,
 * so load and store check again for themselves before they send.
 */
#include "controller/online_controller/online_categories_controller/online_categories_controllers.h"

#include "controller/online_controller/online_items_controller/online_item_form.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/functions/custom_default_dialogs.h"
#include "data/data_source/remote/categories_data/online_categories_data.h"
#include "platform/catalogue_window.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

WriteResult judged(const RequestOutcome &outcome)
{
    return judgeByBody(outcome);
}

// Nothing was sent (no server data, no station branch): nothing to tell.
WriteResult notSent()
{
    WriteResult result;
    result.told = QString();
    return result;
}

} // namespace

// The request class is looked up once, here. When none is registered m_data stays null for the
// life of the backend, which is why the methods that send test it.
OnlineCategoriesBackend::OnlineCategoriesBackend()
{
    if (Crud *crud = Crud::find())
        m_data = std::make_unique<OnlineCategoriesData>(*crud);
}

// Defined here because the header only declares OnlineCategoriesData, and the unique_ptr needs the
// full type to delete it.
OnlineCategoriesBackend::~OnlineCategoriesBackend() = default;

// A missing branch is told in a dialog, while a missing data source only gives false.
bool OnlineCategoriesBackend::mayLoad()
{
    if (!online_item_form::stationBranch()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
        return false;
    }
    return m_data != nullptr;
}

QCoro::Task<CategoriesAnswer> OnlineCategoriesBackend::load()
{
    CategoriesAnswer answer;
    const std::optional<QString> branch = online_item_form::stationBranch();
    if (!branch || !m_data) {
        answer.how = catalogue_form::ListReply::failed;
        co_return answer;
    }
    QCoro::Task<RequestResult> request = m_data->getData(Json{{"branch_id", utf8(*branch)}});
    const RequestResult result = co_await request;
    // The reader gets the categories and the status to fill in, and its return value says how the
    // reply is to be taken.
    answer.how = catalogue_form::readListReply(result, answer.categories, answer.status);
    co_return answer;
}

// Only the category's id is sent, so a delete does not depend on the station's branch.
QCoro::Task<WriteResult> OnlineCategoriesBackend::remove(QString id)
{
    if (!m_data)
        co_return notSent();
    QCoro::Task<RequestOutcome> request = m_data->submitDelete(Json{{"id", utf8(id)}});
    const RequestOutcome outcome = co_await request;
    co_return judged(outcome);
}

QCoro::Task<WriteResult> OnlineCategoriesBackend::storePrinter(CategoriesModel category)
{
    // A missing branch and a missing data source are both refused with the same text, where remove
    // and store stay silent.
    const std::optional<QString> branch = online_item_form::stationBranch();
    if (!branch || !m_data)
        co_return refusedWith(trKey("1351"));
    // Unset printer fields go as empty texts, except the type, which falls back to "network". A
    // category "7" with no printer data and printing off is sent with printer_type "network" and
    // enable_printing "0".
    QCoro::Task<RequestOutcome> request = m_data->submitPrinterSettings(
        Json{{"id", utf8(category.id)},
             {"printer_ip", utf8(category.printerIp.value_or(QString()))},
             {"printer_name", utf8(category.printerName.value_or(QString()))},
             {"printer_mac_address", utf8(category.printerMacAddress.value_or(QString()))},
             {"printer_type", utf8(category.printerType.value_or(QStringLiteral("network")))},
             {"enable_printing", category.enablePrinting ? "1" : "0"},
             {"branch_id", utf8(*branch)}});
    const RequestOutcome outcome = co_await request;
    WriteResult result = judgeByBody(outcome);
    // The console line comes before the text is replaced, so it keeps what the judged reply had to
    // say.
    if (!result.done()) {
        console::line(QStringLiteral("Error updating category printer: ") + result.userText());
        // It may have been stored when unknown; any other failure is the settings' own.
        if (result.verdict != WriteVerdict::unknown)
            result.told = trKey("1515");
    }
    co_return result;
}

void OnlineCategoriesBackend::addFormOpened()
{
    online_item_form::checkBranchAvailability();
}

// Looks at the branch only. A missing data source shows up later, when store gives back a result
// for which nothing was sent.
bool OnlineCategoriesBackend::mayAdd()
{
    if (online_item_form::stationBranch())
        return true;
    CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
    return false;
}

StatusRequest OnlineCategoriesBackend::stateAfter(const WriteResult &result) const
{
    return result.done() ? StatusRequest::success : StatusRequest::none;
}

QCoro::Task<WriteResult> OnlineCategoriesBackend::store(bool add, CategoryEntry entry)
{
    const std::optional<QString> branch = online_item_form::stationBranch();
    // Only an add needs the branch. An edit is sent by the category's id, and this test is also
    // what lets the add below read *branch.
    if (!m_data || (add && !branch))
        co_return notSent();
    Json fields{{"namear", utf8(entry.nameAr)}, {"nameen", utf8(entry.nameEn)}};
    if (add)
        fields["branch_id"] = utf8(*branch);
    else
        fields["id"] = utf8(entry.id);
    QCoro::Task<RequestOutcome> request = add ? m_data->submitAdd(std::move(fields)) : m_data->submitEdit(std::move(fields));
    const RequestOutcome outcome = co_await request;
    co_return judged(outcome);
}

void OnlineCategoriesBackend::leaveUnchanged()
{
    catalogue_window::replace(QStringLiteral("/onlineCategoriesView"));
}

// With a list controller already registered, the task ends once its new read has ended. With a new
// one it ends without waiting for that first load.
QCoro::Task<> OnlineCategoriesBackend::openSavedList()
{
    catalogue_window::clearAllAndOpen(QStringLiteral("/onlineCategoriesView"));
    // A list made now loads as it starts; one already there loads again.
    if (auto *list = Registry::instance().find<OnlineCategoriesViewControllerImp>())
        co_await list->getData();
    else
        Registry::instance().putNew<OnlineCategoriesViewControllerImp>();
}
