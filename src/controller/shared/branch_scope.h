#pragma once

#include "core/class/status_request.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

class BranchesMixinBase;
class QObject;
struct BranchesModel;

// The one rule for the branch an Online screen lists and the branch it writes:
// - lists: an administrator sees the branch chosen in the filter, or every branch for
//   "all"; anyone else sees the own branch of the user record, and nothing when that
//   record has none; nothing is listed until the user and the branches are loaded;
// - writes: a record keeps its own branch; a new record goes to the user's own branch, or
//   for an administrator to the station's default branch. A branch id is never invented:
//   without one the write is refused with a message.
namespace branch_scope {

struct ListScope {
    enum Kind {
        waiting,  // the user or the branches are still loading
        none,     // nothing may be listed (no user record, or a user without a branch)
        all,      // every branch: the request carries no "branch_id"
        one,      // the request carries "branch_id" = branchId
        failed,   // the user or the branches could not be read: the list's read failed too
    } kind = waiting;
    QString branchId;
    StatusRequest failure = StatusRequest::serverFailure;  // how, when failed

    // The form fields to add to a list request; nothing while nothing may be listed.
    std::optional<Json> fields() const;
};

ListScope listScope(const BranchesMixinBase &state);

struct WriteBranch {
    std::optional<QString> branchId;
    QString refusal;  // the message when there is no branch to write with
    bool ok() const { return branchId.has_value(); }
};

// The branch of a record being saved: its own branch when it has one, else the branch a
// new record takes.
WriteBranch writeBranch(const BranchesMixinBase &state, const std::optional<QString> &recordBranch = std::nullopt);

// The station's default branch is stored and, when the branch list is known, still on the
// server.
bool stationBranchValid(const QList<BranchesModel> &branches);

// The station has a branch chosen for new records.
bool stationHasBranch();

// A new record on a station without a chosen branch: once the form is on screen, a notice
// over it whose one button leads home. Does nothing when a branch is chosen.
void turnAwayWithoutBranch(QObject *form);

} // namespace branch_scope
