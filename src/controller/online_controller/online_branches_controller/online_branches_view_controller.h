#pragma once

#include "core/class/server_write.h"
#include "core/class/status_request.h"
#include "core/class/unknown_writes.h"
#include "data/model/branches_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class OnlineBranchesData;

// The branches screen: the server's branches, the search, and the station's default
// branch.
class OnlineBranchesViewController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;
    virtual QCoro::Task<> getData() = 0;
    virtual void search(const QString &text) = 0;
    virtual void goToAddBranches() = 0;
    virtual void goToEditBranches(const BranchesModel &branch) = 0;
    virtual QCoro::Task<bool> deleteBranches(QString id) = 0;
};

class OnlineBranchesViewControllerImp : public OnlineBranchesViewController {
    Q_OBJECT
public:
    OnlineBranchesViewControllerImp();
    ~OnlineBranchesViewControllerImp() override;
    void onInit() override;

    StatusRequest statusRequest = StatusRequest::none;
    std::vector<BranchesModel> allBranches;    // the server's order
    std::vector<BranchesModel> shownBranches;  // the rows on screen

    // Loads the list; only the answer to the latest load is applied.
    QCoro::Task<> getData() override;
    // Keeps the branches whose Arabic name, English name or id contains the text (any
    // case); an empty text shows them all. The search stays in force over later loads and
    // deletes, as its text stays in the field.
    void search(const QString &text) override;
    void goToAddBranches() override;
    void goToEditBranches(const BranchesModel &branch) override;
    // Deletes the branch on the server and, once the server confirmed it, from the list.
    // The station's default branch is never deleted. Answers whether it was deleted; a
    // failure is told to the user.
    QCoro::Task<bool> deleteBranches(QString id) override;

    // Makes the branch the station's default (nothing is sent to the server).
    void setDefaultBranch(const BranchesModel &branch);

    // The row's id equals the stored "selected_branch_id".
    static bool isDefaultBranch(const BranchesModel &branch);
    // The stored default branch's name; nothing when none is stored.
    static std::optional<QString> defaultBranchName();
    // A default is stored, the list is loaded, and the default is not in it.
    bool defaultBranchMissing() const;
    // A delete is on its way: its row's buttons wait.
    bool isDeleting(const QString &id) const { return m_deleting.contains(id); }

private:
    std::unique_ptr<OnlineBranchesData> m_data;
    void applySearch();

    RequestTokens m_loads;
    QString m_search;
    bool m_loaded = false;
    QStringList m_deleting;
    // Its first read lets go the branches of unknown outcome it does not show.
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(unknown_writes::kBranch)}};
};

Q_DECLARE_METATYPE(BranchesModel)
