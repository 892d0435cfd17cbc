#include "controller/online_controller/online_company_info_controller/online_company_info_controllers.h"

#include "platform/catalogue_window.h"
#include "core/class/crud.h"
#include "data/functions/online_company_info.h"
#include "data/data_source/remote/company_info_data/company_info_data.h"
#include "platform/console.h"
#include "platform/registry.h"

#include <QPointer>

#include <exception>
#include <set>

namespace {

Crud &crudOr(Crud *given)
{
    if (given)
        return *given;
    if (Crud *registered = Crud::find())
        return *registered;
    static Crud unbound;
    return unbound;
}

QImage pictureOf(const std::optional<QByteArray> &bytes)
{
    return bytes ? QImage::fromData(*bytes) : QImage();
}

QCoro::Task<> reloadOnlineView()
{
    co_await Registry::instance().putNew<OnlineCompanyInfoViewControllerImp>()->getData();
}

} // namespace

Crud &OnlineCompanyInfoViewControllerImp::crud() const
{
    return crudOr(m_crud);
}

QCoro::Task<> OnlineCompanyInfoViewControllerImp::getData()
{
    const quint64 token = m_tokens.next();
    records.clear();
    statusRequest = StatusRequest::loading;
    update();
    QPointer<OnlineCompanyInfoViewControllerImp> self(this);
    OnlineCompanyInfoData data(crud());
    QCoro::Task<RequestResult> request = data.getData();
    const RequestResult result = co_await request;
    if (!self || !m_tokens.isCurrent(token))
        co_return;
    records.clear();
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        statusRequest = *failure;
    } else {
        const Json &reply = *replyOf(result);
        const std::string status = reply.contains("status") && reply["status"].is_string()
                                       ? reply["status"].get<std::string>()
                                       : std::string();
        statusRequest = StatusRequest::success;
        if (status == "success") {
            try {
                for (const Json &entry : reply.value("data", Json::array()))
                    records.push_back(CompanyInfoModel::fromJson(entry));
            } catch (const std::exception &e) {
                console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
                records.clear();
                statusRequest = StatusRequest::failure;
            }
        } else {
            statusRequest = status == "empty" ? StatusRequest::empty : StatusRequest::failure;
        }
    }
    update();
    co_await loadLogos(token);
}

QCoro::Task<> OnlineCompanyInfoViewControllerImp::loadLogos(quint64 token)
{
    std::set<QString> wanted;
    for (const CompanyInfoModel &record : records)
        if (record.logo && !record.logo->isEmpty())
            wanted.insert(*record.logo);
    QPointer<OnlineCompanyInfoViewControllerImp> self(this);
    for (const QString &name : wanted) {
        CompanyInfoModel named;
        named.logo = name;
        QCoro::Task<std::optional<QByteArray>> fetching = online_company::loadLogo(crud(), named);
        const std::optional<QByteArray> bytes = co_await fetching;
        if (!self || !m_tokens.isCurrent(token))
            co_return;
        m_logos[name] = pictureOf(bytes);
        update();
    }
}

QImage OnlineCompanyInfoViewControllerImp::logoPicture(const CompanyInfoModel &record) const
{
    const auto it = m_logos.find(record.logo.value_or(QString()));
    return it == m_logos.end() ? QImage() : it->second;
}

void OnlineCompanyInfoViewControllerImp::goToAddCompanyInfo()
{
    catalogue_window::push(QStringLiteral("/onlineCompanyInfoAdd"));
}

void OnlineCompanyInfoViewControllerImp::goToEditCompanyInfo(const CompanyInfoModel &model)
{
    catalogue_window::push(QStringLiteral("/onlineCompanyInfoEdit"),
                           QVariantMap{{QStringLiteral("companyInfoModel"), QVariant::fromValue(model)}});
}

OnlineCompanyInfoFormController::OnlineCompanyInfoFormController(bool edit, QVariantMap arguments, Crud *crud)
    : LocalCompanyInfoFormController(edit, std::move(arguments)), m_crud(crud)
{
}

Crud &OnlineCompanyInfoFormController::crud() const
{
    return crudOr(m_crud);
}

QCoro::Task<QImage> OnlineCompanyInfoFormController::storedLogo()
{
    QCoro::Task<std::optional<QByteArray>> fetching = online_company::loadLogo(crud(), companyInfoModel);
    co_return pictureOf(co_await fetching);
}

Json OnlineCompanyInfoFormController::serverForm(const Json &row) const
{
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
    if (isEdit()) {
        form["id"] = text("id");
        form["oldlogo"] = text("logo");
    }
    return form;
}

QCoro::Task<LocalCompanyInfoFormController::Stored> OnlineCompanyInfoFormController::store(Json row,
                                                                                          std::optional<QString> logo)
{
    OnlineCompanyInfoData data(crud());
    QCoro::Task<RequestOutcome> request = isEdit() ? data.submitEdit(serverForm(row), logo.value_or(QString()))
                                                   : data.submitAdd(serverForm(row), logo.value_or(QString()));
    const RequestOutcome outcome = co_await request;
    const WriteResult judged = judgeByBody(outcome);
    if (!judged.done())
        co_return Stored{false, judged.status(), judged.userText()};
    co_return Stored{true, StatusRequest::success, {}};
}

LocalCompanyInfoFormController::Reloader OnlineCompanyInfoFormController::viewReloader() const
{
    return &reloadOnlineView;
}
