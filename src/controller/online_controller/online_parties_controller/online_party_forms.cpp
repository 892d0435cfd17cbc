/*
 * Runs the add and edit forms of customers and suppliers against the business server. The
 * controller is at once the form and the holder of the branch state, and its backend keeps
 * references to both. started() prepares the branch, store() settles which branch to write to,
 * posts the fields and turns the answer into a model, and reloadList() refreshes the matching list
 * if one is registered. Both editBranch() and keepsRecord() follow the same branch rule, so what
 * counts as a change agrees with what is posted.
 */
#include "controller/online_controller/online_parties_controller/online_party_forms.h"

#include "controller/online_controller/online_parties_controller/online_party_list.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "platform/catalogue_window.h"
#include "controller/shared/branch_manager.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "data/model/customers_model.h"
#include "data/model/supplier_model.h"
#include "platform/registry.h"

#include <QPointer>
#include <QTimer>

namespace {

// Form values are expected as strings; a missing key or another type reads as empty.
QString valueOf(const Json &values, const char *key)
{
    if (!values.is_object() || !values.contains(key) || !values[key].is_string())
        return {};
    return QString::fromStdString(values[key].get<std::string>());
}

// Unlike valueOf(), this keeps values that aren't strings, since a record's id or branch may be a
// number: 7 becomes "7". Comparisons of ids rely on that.
QString recordText(const Json &record, const char *key)
{
    if (!record.is_object() || !record.contains(key) || record[key].is_null())
        return {};
    const Json &v = record[key];
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

} // namespace

OnlinePartyFormController::OnlinePartyFormController(const PartySide &side, bool edit, QVariantMap arguments, Crud *crud)
    : LocalPartyFormController(side, edit, std::move(arguments)), BranchesMixinBase(static_cast<Controller &>(*this))
{
    // *this goes in twice, as the branch state and as the form object. The backend holds
    // references to both, so it must not outlive this controller.
    setBackend(std::make_shared<OnlinePartyFormBackend>(side, crud, *this, *this));
}

Crud &OnlinePartyFormBackend::crud() const
{
    return Crud::givenOrFound(m_crud);
}

void OnlinePartyFormBackend::started(bool edit, const Json &record)
{
    if (!edit)
        branch_scope::turnAwayWithoutBranch(&m_form);
    if (edit) {
        // The record's branch is selected before the branches are initialised, so that step
        // already finds a selection. A record without a branch leaves the selection alone.
        const QString own = recordText(record, "branch_id");
        if (!own.isEmpty())
            m_branches.selectedBranchId = own;
    }
    m_branches.ensureBranchesInitialized();
}

std::optional<QString> OnlinePartyFormBackend::editBranch(const Json &record) const
{
    // Only an administrator moves a record to another branch, and only by choosing one.
    if (m_branches.canViewAllBranches() && m_branches.selectedBranchId && !m_branches.selectedBranchId->trimmed().isEmpty())
        return m_branches.selectedBranchId;
    // For a record of branch 1, an administrator who chose 3 posts "3", while a user without the
    // all-branches permission posts "1" whatever is selected. nullopt means that neither a choice
    // nor a record branch exists.
    const QString own = recordText(record, "branch_id");
    return own.isEmpty() ? std::nullopt : std::optional<QString>(own);
}

bool OnlinePartyFormBackend::keepsRecord(const Json &record) const
{
    // A missing branch counts as empty on both sides. Moving a record from branch 1 to 3 compares
    // "3" with "1" and gives false, so the move counts as a change even when no typed field
    // differs.
    return editBranch(record).value_or(QString()) == recordText(record, "branch_id");
}

// The branch goes in at one of three places: after the name when a customer is edited, after the
// email on any add, and after the id when a supplier is edited. Just one of them applies per call.
// The detailed address parts are posted for customers alone.
Json OnlinePartyFormBackend::serverForm(bool add, const Json &values, const Json &record, const QString &branchId) const
{
    const bool customer = m_side.isCustomer();
    const auto put = [&values](Json &form, const char *key, const char *column) {
        form[key] = valueOf(values, column).toStdString();
    };
    Json form = Json::object();
    put(form, "name", "name");
    if (!add && customer)
        form["branch_id"] = branchId.toStdString();
    put(form, "address", "address");
    put(form, "phone", "phone");
    // Blanks around the tax number would reach the e-invoice's buyer number.
    form["taxnumber"] = valueOf(values, "tax_number").trimmed().toStdString();
    put(form, "email", "email");
    if (add)
        form["branch_id"] = branchId.toStdString();
    if (customer)
        for (const char *column : {"building_number", "street_name", "district", "city", "postal_code", "additional_number"})
            put(form, column, column);
    if (!add) {
        form["id"] = recordText(record, "id").toStdString();
        if (!customer)
            form["branch_id"] = branchId.toStdString();
    }
    return form;
}

QCoro::Task<PartyStored> OnlinePartyFormBackend::store(bool add, Json values, Json record)
{
    // The branch is settled before anything is sent; a refusal ends the save here with its text
    // and no request. An add passes nullopt, having no record to take a branch from.
    const branch_scope::WriteBranch branch = m_branches.writeBranch(add ? std::nullopt : editBranch(record));
    if (!branch.ok())
        co_return PartyStored{refusedWith(branch.refusal), {}};
    const Json form = serverForm(add, values, record, *branch.branchId);
    // Two choices, party side and add or edit, select one of four addresses.
    const bool customer = m_side.isCustomer();
    const QString url = customer ? (add ? AppLink::customersAdd() : AppLink::customersEdit())
                                 : (add ? AppLink::supplierAdd() : AppLink::supplierEdit());
    auto request = crud().submitData(url, form);
    const RequestOutcome outcome = co_await request;
    const WriteResult judged = judgeByBody(outcome);
    if (!judged.done())
        co_return PartyStored{judged, {}};
    // The caller of an add form takes the server's record, or what was posted.
    Json saved = judged.reply.contains("data") && judged.reply["data"].is_object() ? judged.reply["data"] : Json();
    // The typed values hold neither branch nor balance, so the branch just posted and a zero
    // balance are filled in before the model is built.
    if (saved.is_null()) {
        saved = values;
        saved["branch_id"] = branch.branchId->toStdString();
        saved["balance"] = "0";
    }
    // The variant holds a CustomersModel or a SupplierModel depending on the side, so a reader
    // must ask for the matching type.
    const QVariant model = customer ? QVariant::fromValue(CustomersModel::fromJson(saved))
                                    : QVariant::fromValue(SupplierModel::fromJson(saved));
    co_return PartyStored{judged, model};
}

QCoro::Task<> OnlinePartyFormBackend::reloadList()
{
    OnlinePartyListController *list = nullptr;
    if (m_side.isCustomer())
        list = Registry::instance().find<OnlineCustomersViewControllerImp>();
    else
        list = Registry::instance().find<OnlineSupplierViewControllerImp>();
    // No registered list means there is nothing on display to refresh, and the call ends quietly.
    if (list)
        co_await list->getData();
}
