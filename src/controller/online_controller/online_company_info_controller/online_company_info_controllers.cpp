/*
 * Reads and saves the company records over the server for the shared company view and forms. A
 * load goes from the request's outcome to the reply's "status" and then to the rows, and the first
 * of these that fails decides the answer's status. A save renames the record's columns to the
 * posted names and sends them with the logo, and the reply's body decides the result. After that
 * the view can be made anew through the reloader.
 */
#include "controller/online_controller/online_company_info_controller/online_company_info_controllers.h"

#include "core/class/crud.h"
#include "data/functions/online_company_info.h"
#include "data/data_source/remote/company_info_data/company_info_data.h"
#include "platform/console.h"
#include "platform/registry.h"

#include <exception>
#include <stdexcept>

namespace {

// Registers a new view controller and waits for its read. The controller is made without a Crud,
// so it uses the registered one even if the saving backend was given its own.
QCoro::Task<> reloadOnlineView()
{
    co_await Registry::instance().putNew<OnlineCompanyInfoViewControllerImp>()->getData();
}

} // namespace

Crud &OnlineCompanyInfoBackend::crud() const
{
    return Crud::givenOrFound(m_crud);
}

QCoro::Task<CompanyInfoAnswer> OnlineCompanyInfoBackend::load()
{
    OnlineCompanyInfoData data(crud());
    QCoro::Task<RequestResult> request = data.getData();
    const RequestResult result = co_await request;
    CompanyInfoAnswer answer;
    // This return must come first, as the reply is dereferenced below without a test.
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        answer.status = readFailure(*failure);
        co_return answer;
    }
    const Json &reply = *replyOf(result);
    // A status that is missing or not a text becomes an empty one, and so ends as serverFailure.
    // Only "empty" is told apart as a list without records.
    const std::string status =
        reply.contains("status") && reply["status"].is_string() ? reply["status"].get<std::string>() : std::string();
    if (status != "success") {
        answer.status = status == "empty" ? StatusRequest::empty : StatusRequest::serverFailure;
        co_return answer;
    }
    answer.status = StatusRequest::success;
    try {
        // One bad row spoils the whole read. If the third of three entries is not a map, the two
        // already added are cleared and the status turns from success to serverFailure. A success
        // without "data" gives no records.
        for (const Json &entry : reply.value("data", Json::array())) {
            if (!entry.is_object())
                throw std::runtime_error("a company record is not a map");
            answer.records.push_back(CompanyInfoModel::fromJson(entry));
        }
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        answer.records.clear();
        answer.status = StatusRequest::serverFailure;
    }
    co_return answer;
}

QCoro::Task<std::optional<QByteArray>> OnlineCompanyInfoBackend::fetchLogo(CompanyInfoModel record)
{
    QCoro::Task<std::optional<QByteArray>> fetching = online_company::loadLogo(crud(), record);
    co_return co_await fetching;
}

Json OnlineCompanyInfoBackend::serverForm(bool edit, const Json &row)
{
    // A column that is missing, null or not a text is posted as an empty text, so no field is left
    // out of the form.
    const auto text = [&row](const char *column) {
        return row.contains(column) && row[column].is_string() ? row[column].get<std::string>() : std::string();
    };
    Json form = Json::object();
    form["namear"] = text("name_ar");
    form["nameen"] = text("name_en");
    form["taxnumber"] = text("tax_number");
    form["address"] = text("address");
    form["phone"] = text("phone");
    form["return_date"] = text("return_date");
    form["email"] = text("email");
    // An edit also names its record and sends the logo stored until now as "oldlogo", beside any
    // new file.
    if (edit) {
        form["id"] = text("id");
        form["oldlogo"] = text("logo");
    }
    return form;
}

QCoro::Task<WriteResult> OnlineCompanyInfoBackend::store(bool edit, Json row, std::optional<QString> logo)
{
    OnlineCompanyInfoData data(crud());
    QCoro::Task<RequestOutcome> request = edit ? data.submitEdit(serverForm(true, row), logo.value_or(QString()))
                                               : data.submitAdd(serverForm(false, row), logo.value_or(QString()));
    const RequestOutcome outcome = co_await request;
    co_return judgeByBody(outcome);
}

// Hands out a free function, so running it later does not need this backend.
CompanyInfoBackend::Reloader OnlineCompanyInfoBackend::viewReloader() const
{
    return &reloadOnlineView;
}
