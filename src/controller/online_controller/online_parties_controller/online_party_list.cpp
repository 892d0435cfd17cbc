#include "controller/online_controller/online_parties_controller/online_party_list.h"

#include "platform/catalogue_window.h"
#include "controller/online_controller/online_parties_controller/online_party_backend.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"

#include <QPointer>

#include <cmath>

namespace {

QString textOf(const Json &record, const char *key)
{
    if (!record.is_object() || !record.contains(key) || record[key].is_null())
        return {};
    const Json &v = record[key];
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

double balanceOf(const Json &record)
{
    return std::round(party_balance::of(textOf(record, "balance")) * 100) / 100;
}

} // namespace

OnlinePartyListController::OnlinePartyListController(const PartySide &side, Crud *crud)
    : BranchesMixinBase(static_cast<Controller &>(*this)), m_side(side), m_crud(crud)
{
}

Crud &OnlinePartyListController::crud() const
{
    return Crud::givenOrFound(m_crud);
}

void OnlinePartyListController::onInit()
{
    afterBranches([this] { getData(); });
}

QCoro::Task<void> OnlinePartyListController::getData()
{
    const quint64 token = m_loads.next();
    QPointer<OnlinePartyListController> self(this);
    const branch_scope::ListScope scope = listScope();
    if (scope.kind == branch_scope::ListScope::none || scope.kind == branch_scope::ListScope::waiting) {
        // Without a branch nothing is asked for, and the user is told why.
        partyList.clear();
        filteredParties.clear();
        statusRequest = StatusRequest::failure;
        update();
        if (scope.kind == branch_scope::ListScope::none)
            tellNoBranch();
        co_return;
    }
    partyList.clear();
    statusRequest = StatusRequest::loading;
    update();
    const QString userType =
        myServices ? myServices->store().string(QStringLiteral("userType"), QStringLiteral("user")) : QStringLiteral("user");
    const QString branch = selectedBranchId.value_or(QString());
    if (!branch.isEmpty())
        console::line(QStringLiteral("📤 جلب البيانات للفرع: ") + branch);
    const QString url = m_side.isCustomer() ? AppLink::customersView() : AppLink::supplierView();
    auto request = crud().postData(url, Json{{"user_type", userType.toStdString()}, {"branch_id", branch.toStdString()}});
    const RequestResult result = co_await request;
    if (!self || !m_loads.isCurrent(token))
        co_return;
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        statusRequest = *failure;
        update();
        co_return;
    }
    const Json &reply = *replyOf(result);
    const std::string status = reply.value("status", "");
    if (status == "success" && reply.contains("data") && reply["data"].is_array()) {
        for (const Json &record : reply["data"])
            if (record.is_object())
                partyList.push_back(record);
        filteredParties = partyList;
        statusRequest = StatusRequest::success;
        matchCount = qint64(partyList.size());
        console::line(QStringLiteral("✅ تم جلب ") + QString::number(partyList.size()) +
                      (m_side.isCustomer() ? QStringLiteral(" عميل") : QStringLiteral(" مورد")));
    } else {
        filteredParties.clear();
        statusRequest = status == "empty" ? StatusRequest::empty : StatusRequest::failure;
    }
    update();
}

void OnlinePartyListController::applyAllFilters()
{
    const QString name = nameFilter.toLower();
    // An administrator narrows by the branch filter; anyone else sees the own branch only.
    filteredParties.clear();
    for (const Json &record : partyList) {
        if (!name.isEmpty() && !textOf(record, "name").toLower().contains(name))
            continue;
        if (branchFilter != QLatin1String("all") && textOf(record, "branch_id") != branchFilter)
            continue;
        const double balance = balanceOf(record);
        if (balanceFilter == QLatin1String("positive") && !(balance > 0))
            continue;
        if (balanceFilter == QLatin1String("negative") && !(balance < 0))
            continue;
        if (balanceFilter == QLatin1String("zero") && balance != 0)
            continue;
        filteredParties.push_back(record);
    }
    matchCount = qint64(filteredParties.size());
    update();
}

void OnlinePartyListController::applyNameFilter(const QString &text)
{
    nameFilter = text;
    applyAllFilters();
}

void OnlinePartyListController::applyBalanceFilter(const QString &value)
{
    balanceFilter = value;
    applyAllFilters();
}

void OnlinePartyListController::applyBranchFilter(const QString &branchId)
{
    branchFilter = branchId.isEmpty() ? QStringLiteral("all") : branchId;
    applyAllFilters();
}

void OnlinePartyListController::clearFilters()
{
    nameFilter.clear();
    branchFilter = QStringLiteral("all");
    balanceFilter = QStringLiteral("all");
    filteredParties = partyList;
    matchCount = qint64(filteredParties.size());
    update();
}

void OnlinePartyListController::search(const QString &text)
{
    const QString wanted = text.toLower();
    filteredParties.clear();
    for (const Json &record : partyList)
        if (wanted.isEmpty() || textOf(record, "name").toLower().contains(wanted) ||
            textOf(record, "id").toLower().contains(wanted))
            filteredParties.push_back(record);
    update();
}

QCoro::Task<bool> OnlinePartyListController::deleteParty(QString id)
{
    const QString url = m_side.isCustomer() ? AppLink::customersDelete() : AppLink::supplierDelete();
    QPointer<OnlinePartyListController> self(this);
    auto request = crud().submitData(url, Json{{"id", id.toStdString()}});
    const RequestOutcome outcome = co_await request;
    const WriteResult judged = judgeByBody(outcome);
    if (!judged.done()) {
        // The row stays until the server says it is gone.
        CustomDefaultDialogs::error(trKey("105"), judged.userText());
        co_return false;
    }
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    if (self) {
        std::erase_if(partyList, [&](const Json &r) { return textOf(r, "id") == id; });
        std::erase_if(filteredParties, [&](const Json &r) { return textOf(r, "id") == id; });
        matchCount = qint64(partyList.size());
        update();
    }
    co_return true;
}

std::shared_ptr<PartyPaymentBackend> OnlinePartyListController::paymentBackend() const
{
    return std::make_shared<OnlinePartyPaymentBackend>(m_side, m_crud);
}

std::vector<PartyRow> OnlinePartyListController::rows() const
{
    std::vector<PartyRow> out;
    out.reserve(filteredParties.size());
    for (const Json &r : filteredParties)
        out.push_back({textOf(r, "id"), textOf(r, "name"), textOf(r, "phone"), textOf(r, "tax_number"), balanceOf(r),
                       showsBranch() ? getBranchName(textOf(r, "branch_id")) : QString()});
    return out;
}

void OnlinePartyListController::goToAddParty()
{
    catalogue_window::push(QString::fromLatin1(m_side.addRoute));
}

void OnlinePartyListController::goToEditParty(const QString &id)
{
    for (const Json &r : filteredParties) {
        if (textOf(r, "id") != id)
            continue;
        const QVariant model = m_side.isCustomer() ? QVariant::fromValue(CustomersModel::fromJson(r))
                                                   : QVariant::fromValue(SupplierModel::fromJson(r));
        catalogue_window::push(QString::fromLatin1(m_side.editRoute),
                               QVariantMap{{QString::fromLatin1(m_side.modelArgument), model}});
        return;
    }
}

QString OnlinePartyListController::getBranchName(const QString &branchId) const
{
    if (branchId.isEmpty())
        return trKey("457");
    for (const BranchesModel &b : branches)
        if (b.id.value_or(QString()) == branchId)
            return translateDatabase(b.nameAr.value_or(QStringLiteral("غير معروف")), b.nameEn.value_or(QStringLiteral("Unknown")));
    return translateDatabase(QStringLiteral("غير معروف"), QStringLiteral("Unknown"));
}

QCoro::Task<void> OnlinePartyListController::print()
{
    if (isPrinting)
        co_return;
    QPointer<OnlinePartyListController> self(this);
    isPrinting = true;
    update();
    std::vector<party_list_print::PartyLine> parties;
    for (const PartyRow &row : rows())
        parties.push_back({row.id, row.name, row.phone, row.taxNumber, row.balance});
    DocumentCompany company;
    QImage logo;
    Crud &server = crud();
    auto loading = online_company::load(server);
    const std::optional<CompanyInfoModel> info = co_await loading;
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
    QCoro::Task<void> printing = party_list_print::printParties(m_side, std::move(parties), company, logo);
    co_await printing;
    if (self) {
        isPrinting = false;
        update();
    }
}

std::vector<CustomersModel> OnlinePartyListController::shownCustomers() const
{
    std::vector<CustomersModel> out;
    if (m_side.isCustomer())
        for (const Json &row : filteredParties)
            out.push_back(CustomersModel::fromJson(row));
    return out;
}

std::vector<SupplierModel> OnlinePartyListController::shownSuppliers() const
{
    std::vector<SupplierModel> out;
    if (!m_side.isCustomer())
        for (const Json &row : filteredParties)
            out.push_back(SupplierModel::fromJson(row));
    return out;
}
