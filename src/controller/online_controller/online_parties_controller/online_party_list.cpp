/*
 * Feeds the shared customer and supplier lists from the business server and limits them to the
 * user's branch scope. The controller supplies the branch state; the backend consults it to decide
 * whether a list may be asked for, which branch to send and how to name branches. Reads go through
 * load(), which settles a failed branch read first, while deletes and payments pick their address
 * from the party side. Coroutines here copy what they need before waiting, because the list can be
 * closed while a request is under way.
 */
#include "controller/online_controller/online_parties_controller/online_party_list.h"

#include "controller/online_controller/online_parties_controller/online_party_backend.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "data/functions/online_company_info.h"

OnlinePartyListController::OnlinePartyListController(const PartySide &side, Crud *crud)
    : BranchesMixinBase(static_cast<Controller &>(*this)), m_side(side)
{
    // The backend refers back to this controller's branch state, so it must not be used after the
    // controller is gone.
    setBackend(std::make_shared<OnlinePartyListBackend>(side, crud, *this));
}

Crud &OnlinePartyListBackend::crud() const
{
    return Crud::givenOrFound(m_crud);
}

bool OnlinePartyListBackend::showsBranch() const
{
    return m_branches.canViewAllBranches();
}

QString OnlinePartyListBackend::branchName(const QString &branchId) const
{
    // Answering the empty id first also keeps it from matching a loaded branch that has no id,
    // since such an id reads as empty below.
    if (branchId.isEmpty())
        return trKey("457");
    for (const BranchesModel &b : m_branches.branches)
        if (b.id.value_or(QString()) == branchId)
            return translateDatabase(b.nameAr.value_or(QStringLiteral("غير معروف")), b.nameEn.value_or(QStringLiteral("Unknown")));
    return translateDatabase(QStringLiteral("غير معروف"), QStringLiteral("Unknown"));
}

// Hands the callback to the branch state, so a first load started through here waits until the
// branches are dealt with.
void OnlinePartyListBackend::whenReady(std::function<void()> then)
{
    m_branches.afterBranches(std::move(then));
}

bool OnlinePartyListBackend::mayList() const
{
    const branch_scope::ListScope scope = m_branches.listScope();
    // A failed branch read is let through on purpose: load() is the place that tries it again and
    // reports the failure. Only having no branch, or still waiting for one, holds the list back.
    return scope.kind != branch_scope::ListScope::none && scope.kind != branch_scope::ListScope::waiting;
}

void OnlinePartyListBackend::tellRefusal()
{
    // Waiting gives no message, as the scope isn't settled yet.
    if (m_branches.listScope().kind == branch_scope::ListScope::none)
        m_branches.tellNoBranch();
}

// Both parameters are unnamed because the whole list is fetched whatever the query asks; the count
// comes with the rows.
QCoro::Task<PartyListAnswer> OnlinePartyListBackend::load(PartyQuery, bool)
{
    // A false answer ends the load with status none and no rows, before any request is made.
    if (!co_await m_branches.readAgainIfFailed())
        co_return PartyListAnswer{StatusRequest::none, {}, 0};
    // If the branches still can't be read, their failure becomes the status of the list, so the
    // user sees the real cause and not an empty list.
    if (const branch_scope::ListScope scope = m_branches.listScope(); scope.kind == branch_scope::ListScope::failed)
        co_return PartyListAnswer{scope.failure, {}, 0};
    MyServices *services = m_branches.myServices;
    // Without services or a stored type the request goes out as plain "user".
    const QString userType =
        services ? services->store().string(QStringLiteral("userType"), QStringLiteral("user")) : QStringLiteral("user");
    const QString branch = m_branches.selectedBranchId.value_or(QString());
    if (!branch.isEmpty())
        console::line(QStringLiteral("📤 جلب البيانات للفرع: ") + branch);
    // Kept in a local because the line printed after the wait needs it, when m_side may no longer
    // be reachable.
    const bool customer = m_side.isCustomer();
    const QString url = customer ? AppLink::customersView() : AppLink::supplierView();
    auto request = crud().postData(url, Json{{"user_type", userType.toStdString()}, {"branch_id", branch.toStdString()}});
    const RequestResult result = co_await request;
    // The list may be gone by now: nothing of this backend is touched below.
    if (const std::optional<StatusRequest> failure = statusOf(result))
        co_return PartyListAnswer{readFailure(*failure), {}, 0};
    const Json &reply = *replyOf(result);
    const std::string status = reply.value("status", "");
    // "empty" is a normal answer without parties; any other reply lacking "success" and an array
    // under "data" is reported as a server failure.
    if (status != "success" || !reply.contains("data") || !reply["data"].is_array())
        co_return PartyListAnswer{status == "empty" ? StatusRequest::empty : StatusRequest::serverFailure, {}, 0};
    PartyListAnswer answer;
    answer.status = StatusRequest::success;
    for (const Json &record : reply["data"]) {
        if (record.is_object())
            answer.rows.push_back(record);
        else
            answer.whole = false;   // left out; the others still show
    }
    // Counts the rows kept, not those sent: five entries with one that isn't an object give a
    // count of 4 and whole = false.
    answer.count = qint64(answer.rows.size());
    console::line(QStringLiteral("✅ تم جلب ") + QString::number(answer.rows.size()) +
                  (customer ? QStringLiteral(" عميل") : QStringLiteral(" مورد")));
    co_return answer;
}

QCoro::Task<WriteResult> OnlinePartyListBackend::remove(QString id)
{
    const QString url = m_side.isCustomer() ? AppLink::customersDelete() : AppLink::supplierDelete();
    auto request = crud().submitData(url, Json{{"id", id.toStdString()}});
    const RequestOutcome outcome = co_await request;
    co_return judgeByBody(outcome);
}

std::shared_ptr<PartyPaymentBackend> OnlinePartyListBackend::payments() const
{
    // Passes m_crud on as it is, null included, so the payment backend looks up the registered
    // request object by itself at each call.
    return std::make_shared<OnlinePartyPaymentBackend>(m_side, m_crud);
}

QCoro::Task<void> OnlinePartyListBackend::print(PartyQuery, std::vector<party_list_print::PartyLine> shown)
{
    // The side and the request object are bound to locals before the first wait, and the rows are
    // owned by value, so no member is read once the coroutine has been suspended. The reference
    // leads to the PartySide itself, not to this backend's field.
    const PartySide &side = m_side;
    DocumentCompany company;
    QImage logo;
    Crud &server = crud();
    auto loading = online_company::load(server);
    const std::optional<CompanyInfoModel> info = co_await loading;
    // Company details are optional: if they can't be loaded the parties are still printed, with
    // empty fields and a null logo. A logo that fails to arrive likewise leaves just the image
    // empty.
    if (info) {
        company.name = translateDatabase(info->nameAr.value_or(QString()), info->nameEn.value_or(QString()));
        company.address = info->address.value_or(QString());
        company.phone = info->phone.value_or(QString());
        company.taxNumber = info->taxNumber.value_or(QString());
        company.returnDays = info->returnDate.value_or(QString());
        auto fetching = online_company::loadLogo(server, *info);
        const std::optional<QByteArray> bytes = co_await fetching;
        if (bytes)
            logo.loadFromData(*bytes);
    }
    QCoro::Task<void> printing = party_list_print::printParties(side, std::move(shown), company, logo);
    co_await printing;
}
