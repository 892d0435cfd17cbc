#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "core/class/server_write.h"
#include "core/class/status_request.h"
#include "data/model/branches_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QVariantMap>

#include <memory>

class OnlineBranchesData;

// What the add and edit forms share: the four texts, the status and the save. A save is
// judged by the server's reply; until then nothing is shown as saved. A save whose answer
// never came is not sent again by itself: the form says so and keeps what was typed, and
// the same branch is held until the branches list was read.
class OnlineBranchesFormBase : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    OnlineBranchesFormBase();
    ~OnlineBranchesFormBase() override;

    TextController *nameAr = nullptr;
    TextController *nameEn = nullptr;
    TextController *locationAr = nullptr;
    TextController *locationEn = nullptr;
    FormKey *formKey = nullptr;
    StatusRequest statusRequest = StatusRequest::none;
    // Why the last save did not go through (shown on the form); empty otherwise.
    QString notice;

    bool isSending() const { return statusRequest == StatusRequest::loading; }

protected:
    // Builds the texts and the focus chain; the focus goes to the Arabic name.
    void setUpForm(const BranchesModel &start);
    // The four texts as typed, under the server's form keys.
    Json fields() const;
    // Sends, and judges the reply; the form's status and notice follow the verdict.
    // Answers nothing when the form went away meanwhile, or when the same branch is held
    // and the user did not say it was not saved (nothing is sent then).
    QCoro::Task<std::optional<WriteResult>> send(bool edit, Json fields);
    // Opens the list afresh and reloads it.
    static void openList();

    std::unique_ptr<OnlineBranchesData> m_data;
};

// "/onlineBranchesAdd": a new branch; it becomes the station's default branch when the
// station has none.
class OnlineBranchesAddControllerImp : public OnlineBranchesFormBase {
    Q_OBJECT
public:
    void onInit() override;

    // True when no default branch was stored when the form opened.
    bool setAsDefault = false;

    QCoro::Task<> addBranches();
};

// "/onlineBranchesEdit", given {"branchesModel": the branch}.
class OnlineBranchesEditControllerImp : public OnlineBranchesFormBase {
    Q_OBJECT
public:
    explicit OnlineBranchesEditControllerImp(QVariantMap arguments = {});
    void onInit() override;

    BranchesModel branchesModel;
    // The route gave a branch with an id to edit.
    bool hasBranch() const { return branchesModel.id.has_value() && !branchesModel.id->isEmpty(); }

    QCoro::Task<> editBranches();

private:
    QVariantMap m_arguments;
};
