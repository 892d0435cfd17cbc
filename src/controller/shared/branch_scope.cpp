/*
 * Decides which branch an Online list asks for and which branch a save writes with, from the state
 * a BranchesMixinBase has loaded. listScope() and writeBranch() read that state and change
 * nothing; both use ownBranch() for a user who is not an administrator. For an administrator's new
 * record the station's default comes from BranchManager, which is asked after MyServices::find()
 * because it throws without the service.
 */
#include "controller/shared/branch_scope.h"

#include "platform/catalogue_window.h"
#include "controller/shared/branch_manager.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/class/server_write.h"
#include "core/services/my_services.h"
#include "controller/shared/branches_mixin.h"
#include "platform/dialogs.h"
#include "platform/translator.h"

#include <QTimer>

namespace branch_scope {
namespace {

// The id comes back trimmed: " 7 " gives "7", while "  " and "null" count as no branch.
std::optional<QString> ownBranch(const BranchesMixinBase &state)
{
    if (!state.currentManager || !state.currentManager->branchId)
        return std::nullopt;
    const QString id = state.currentManager->branchId->trimmed();
    if (id.isEmpty() || id == QLatin1String("null"))
        return std::nullopt;
    return id;
}

bool listed(const QList<BranchesModel> &branches, const QString &id)
{
    for (const BranchesModel &b : branches)
        if (b.id == id)
            return true;
    return false;
}

} // namespace

// An empty object and nullopt mean opposite things: the first asks for every branch, the second
// says that no request may be sent.
std::optional<Json> ListScope::fields() const
{
    switch (kind) {
    case all:
        return Json::object();
    case one:
        return Json{{"branch_id", branchId.toStdString()}};
    case waiting:
    case none:
    case failed:
        break;
    }
    return std::nullopt;
}

ListScope listScope(const BranchesMixinBase &state)
{
    // The failure is tested first because a failed load leaves branchesInitialized false, which
    // the next test would report as waiting.
    if (state.readFailed && !state.isLoadingBranches)
        return {ListScope::failed, {}, *state.readFailed};
    if (!state.branchesInitialized || state.isLoadingBranches)
        return {ListScope::waiting, {}};
    if (!state.currentManager)
        return {ListScope::none, {}};
    if (state.canViewAllBranches()) {
        const QString chosen = state.selectedBranchId.value_or(QString());
        // An administrator who has chosen nothing is treated as having chosen "all".
        if (chosen.isEmpty() || chosen == QLatin1String("all"))
            return {ListScope::all, {}};
        return {ListScope::one, chosen};
    }
    if (const std::optional<QString> own = ownBranch(state))
        return {ListScope::one, *own};
    return {ListScope::none, {}};
}

WriteBranch writeBranch(const BranchesMixinBase &state, const std::optional<QString> &recordBranch)
{
    // The record's own branch wins before the user is looked at, so saving an old record never
    // moves it to the station's branch.
    if (recordBranch && !recordBranch->trimmed().isEmpty())
        return {recordBranch, {}};
    if (!state.currentManager)
        return {std::nullopt, trKey("1489")};
    if (!state.canViewAllBranches()) {
        if (const std::optional<QString> own = ownBranch(state))
            return {own, {}};
        return {std::nullopt, trKey("1351")};
    }
    const std::optional<QString> station =
        MyServices::find() ? BranchManager::getSelectedBranchId() : std::nullopt;
    if (!station || station->trimmed().isEmpty())
        return {std::nullopt, trKey("1352")};
    if (!stationBranchValid(state.branches))
        return {std::nullopt, online_texts::defaultBranchMissing()};
    return {station, {}};
}

bool stationBranchValid(const QList<BranchesModel> &branches)
{
    const std::optional<QString> station =
        MyServices::find() ? BranchManager::getSelectedBranchId() : std::nullopt;
    if (!station || station->trimmed().isEmpty())
        return false;
    // An empty list cannot disprove the stored id, so the id is accepted. With branches 1 and 2
    // listed, a stored 3 is refused.
    return branches.isEmpty() || listed(branches, *station);
}

bool stationHasBranch()
{
    return MyServices::find() && BranchManager::hasSelectedBranch();
}

void turnAwayWithoutBranch(QObject *form)
{
    if (stationHasBranch())
        return;
    // The zero delay lets the current call finish before the notice appears. With the form as
    // context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, form, [] {
        if (Dialogs *dialogs = Dialogs::current())
            dialogs->notice(CustomDefaultDialogs::kWarning, trKey("483"), trKey("1352"), trKey("1353"));
        catalogue_window::clearAllAndOpen(QStringLiteral("/onlineHome"));
    });
}

} // namespace branch_scope
