/*
 * Keeps two lists: allBranches as the server sent it, and shownBranches, which applySearch()
 * derives from it for the screen. getData() refills the first, deleteBranches() takes a row out of
 * it once the server agreed, and both then run the search again before update(). Both wait on the
 * server inside a coroutine, so each checks after the wait that the screen still exists. The
 * default branch is not part of the list: it is asked from BranchManager whenever a row or the
 * screen needs it.
 */
#include "controller/online_controller/online_branches_controller/online_branches_view_controller.h"

#include "platform/catalogue_window.h"
#include "controller/shared/branch_manager.h"
#include "core/class/crud.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/branches_data/online_branches_data.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QPointer>

OnlineBranchesViewControllerImp::OnlineBranchesViewControllerImp()
{
    // Without a Crud m_data stays null; getData() then shows serverException and deleteBranches()
    // answers false without sending.
    if (Crud *crud = Crud::find())
        m_data = std::make_unique<OnlineBranchesData>(*crud);
}

OnlineBranchesViewControllerImp::~OnlineBranchesViewControllerImp() = default;

void OnlineBranchesViewControllerImp::onInit()
{
    // The task is not awaited: it runs at once up to its first wait and finishes later through
    // update().
    getData();
}

QCoro::Task<> OnlineBranchesViewControllerImp::getData()
{
    // Each load takes a new token, so when two overlap the answer to the earlier one is dropped,
    // even if it arrives last.
    const quint64 token = m_loads.next();
    allBranches.clear();
    // Stays false until a list was read, so that defaultBranchMissing() does not report a default
    // as missing from a list that is only empty for now.
    m_loaded = false;
    statusRequest = StatusRequest::loading;
    update();
    if (!m_data) {
        statusRequest = StatusRequest::serverException;
        update();
        co_return;
    }
    QPointer<OnlineBranchesViewControllerImp> self(this);
    QCoro::Task<RequestResult> request = m_data->getData();
    const RequestResult result = co_await request;
    if (!self || !m_loads.isCurrent(token))
        co_return;   // the screen went, or asked again since
    // Ends the load when no reply can be judged; the dereference of replyOf() below relies on
    // this.
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        statusRequest = readFailure(*failure);
        update();
        co_return;
    }
    statusRequest = StatusRequest::success;
    const Json &reply = *replyOf(result);
    if (isSuccessReply(result)) {
        try {
            // Filled apart from allBranches, so a row that throws while being read leaves no half
            // list behind.
            std::vector<BranchesModel> loaded;
            // A reply without "data" counts as an empty list, while "data": null is no array and
            // ends as serverFailure.
            const Json data = reply.value("data", Json::array());
            if (!data.is_array())
                throw std::runtime_error("data is not a list");
            bool whole = true;
            for (const Json &entry : data) {
                if (entry.is_object())
                    loaded.push_back(BranchesModel::fromJson(entry));
                else
                    whole = false;   // left out; the others still show
            }
            allBranches = std::move(loaded);
            applySearch();
            m_loaded = true;
            // The user sees here whether a branch of unknown outcome was stored. A row left
            // out may have been that one.
            if (whole)
                m_heldRead.read(allBranches, [](const BranchesModel &b) {
                    return QStringList{b.nameAr.value_or(QString()), b.nameEn.value_or(QString())};
                });
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            statusRequest = StatusRequest::serverFailure;
        }
    } else {
        // Only the status "empty" means that there are no branches; a missing status compares as
        // null and is a failure, which leaves m_loaded false.
        const bool empty = reply.value("status", Json()) == Json("empty");
        statusRequest = empty ? StatusRequest::empty : StatusRequest::serverFailure;
        if (empty) {
            shownBranches.clear();
            m_loaded = true;
            // No branch at all: none of unknown outcome was stored.
            m_heldRead.read();
        }
    }
    update();
}

void OnlineBranchesViewControllerImp::search(const QString &text)
{
    m_search = text;
    applySearch();
    update();
}

void OnlineBranchesViewControllerImp::applySearch()
{
    if (m_search.isEmpty()) {
        shownBranches = allBranches;
        return;
    }
    // The text may stand anywhere in a field: "12" keeps a branch with the id "312", and "MAIN"
    // one named "Main street".
    const QString needle = m_search.toLower();
    shownBranches.clear();
    for (const BranchesModel &b : allBranches)
        if (b.nameAr.value_or(QString()).toLower().contains(needle)
            || b.nameEn.value_or(QString()).toLower().contains(needle)
            || b.id.value_or(QString()).toLower().contains(needle))
            shownBranches.push_back(b);
}

void OnlineBranchesViewControllerImp::goToAddBranches()
{
    catalogue_window::push(QStringLiteral("/onlineBranchesAdd"));
}

void OnlineBranchesViewControllerImp::goToEditBranches(const BranchesModel &branch)
{
    catalogue_window::push(QStringLiteral("/onlineBranchesEdit"),
                           QVariantMap{{QStringLiteral("branchesModel"), QVariant::fromValue(branch)}});
}

// The id is taken by value because the coroutine still needs it after the caller's own string may
// be gone.
QCoro::Task<bool> OnlineBranchesViewControllerImp::deleteBranches(QString id)
{
    const std::optional<QString> station = MyServices::find() ? BranchManager::getSelectedBranchId() : std::nullopt;
    if (station && *station == id) {
        CustomDefaultDialogs::warning(trKey("483"), trKey("1405"));
        co_return false;
    }
    // A second press for the same id sends nothing while the first is on its way; other branches
    // can be deleted meanwhile.
    if (!m_data || m_deleting.contains(id))
        co_return false;
    m_deleting << id;
    update();
    QPointer<OnlineBranchesViewControllerImp> self(this);
    Json fields{{"id", id.toStdString()}};
    QCoro::Task<RequestOutcome> request = m_data->submitDelete(std::move(fields));
    const RequestOutcome outcome = co_await request;
    const WriteResult judged = judgeByBody(outcome);
    // The verdict comes from locals only, so the caller still gets the true answer when the screen
    // has gone; no member may be touched on this path.
    if (!self)
        co_return judged.done();
    // Released on success and failure alike, or the row's buttons would wait for good after a
    // failed delete.
    m_deleting.removeAll(id);
    // An unknown outcome lands here too: the row stays listed, since nothing proves that the
    // branch is gone.
    if (!judged.done()) {
        outcome_unknown::tellNotDone(judged);
        update();
        co_return false;
    }
    // Matches by id, not by position, as the list may have been loaded again during the wait.
    std::erase_if(allBranches, [&](const BranchesModel &b) { return b.id == id; });
    applySearch();
    update();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    co_return true;
}

void OnlineBranchesViewControllerImp::setDefaultBranch(const BranchesModel &branch)
{
    BranchManager::setSelectedBranch(branch);
    update();
    const QString name = branch.nameAr.value_or(QString());
    CustomDefaultDialogs::success(trKey("24"), trKey("1371") + QStringLiteral(" \"") + name + QStringLiteral("\" ")
                                                   + trKey("1372"));
}

bool OnlineBranchesViewControllerImp::isDefaultBranch(const BranchesModel &branch)
{
    if (!MyServices::find())
        return false;
    const std::optional<QString> station = BranchManager::getSelectedBranchId();
    // A row without an id is never the default.
    return station && branch.id && *branch.id == *station;
}

std::optional<QString> OnlineBranchesViewControllerImp::defaultBranchName()
{
    if (!MyServices::find() || !BranchManager::hasSelectedBranch())
        return std::nullopt;
    // A stored default without a name gives an empty text, which callers can tell from no default
    // at all.
    return BranchManager::getSelectedBranchName().value_or(QString());
}

bool OnlineBranchesViewControllerImp::defaultBranchMissing() const
{
    // After the reply "empty" m_loaded is true with no rows, so a stored default is then reported
    // as missing.
    if (!m_loaded || !MyServices::find() || !BranchManager::hasSelectedBranch())
        return false;
    for (const BranchesModel &b : allBranches)
        if (isDefaultBranch(b))
            return false;
    return true;
}
