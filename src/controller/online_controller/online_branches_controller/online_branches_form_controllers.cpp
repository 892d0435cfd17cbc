/*
 * Drives the add and edit forms of a branch. onInit() fills the fields, a save validates them, and
 * send() posts them through the unknown-writes guard and sets the status and notice both forms
 * share. When the write is done the branches list is opened and loaded again; otherwise the form
 * stays with what was typed. Adding can also make the new branch the station's default.
 */
#include "controller/online_controller/online_branches_controller/online_branches_form_controllers.h"

#include "platform/catalogue_window.h"
#include "controller/online_controller/online_branches_controller/online_branches_view_controller.h"
#include "controller/shared/branch_manager.h"
#include "core/class/crud.h"
#include "core/class/unknown_writes.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "data/data_source/remote/branches_data/online_branches_data.h"
#include "data/model/read_rules.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoroTimer>
#include <QPointer>

#include <chrono>

namespace {

// The server's answer to a branch write, judged by what it says; an edit's answer goes to
// the console.
QCoro::Task<WriteResult> judgedWrite(QCoro::Task<RequestOutcome> request, bool edit)
{
    const RequestOutcome outcome = co_await std::move(request);
    // The status is dereferenced only when there is no reply, which relies on a result holding one
    // or the other.
    if (edit)
        console::line(replyOf(outcome.result) ? QString::fromStdString(replyOf(outcome.result)->dump())
                                              : toString(*statusOf(outcome.result)));
    co_return judgeByBody(outcome);
}

} // namespace

OnlineBranchesFormBase::OnlineBranchesFormBase()
{
    // Without a Crud, m_data stays null, and send() then answers with a notice instead of posting.
    if (Crud *crud = Crud::find())
        m_data = std::make_unique<OnlineBranchesData>(*crud);
}

OnlineBranchesFormBase::~OnlineBranchesFormBase() = default;

// Must run before a save: fields(), send() and both save methods use these pointers without a null
// check. Absent names and locations become empty text.
void OnlineBranchesFormBase::setUpForm(const BranchesModel &start)
{
    nameAr = new TextController(start.nameAr.value_or(QString()), this);
    nameEn = new TextController(start.nameEn.value_or(QString()), this);
    locationAr = new TextController(start.locationAr.value_or(QString()), this);
    locationEn = new TextController(start.locationEn.value_or(QString()), this);
    formKey = new FormKey(this);
    initializeFocusNodes();
    requestInitialFocus(focus1);
}

Json OnlineBranchesFormBase::fields() const
{
    return Json{{"namear", nameAr->text().toStdString()},
                {"nameen", nameEn->text().toStdString()},
                {"locationar", locationAr->text().toStdString()},
                {"locationen", locationEn->text().toStdString()}};
}

// Answers nothing when the form is gone or the guard gave no result, and a default WriteResult
// when there is no data source. Callers go on only when the result is done().
QCoro::Task<std::optional<WriteResult>> OnlineBranchesFormBase::send(bool edit, Json form)
{
    if (!m_data) {
        statusRequest = StatusRequest::none;
        notice = online_texts::notReached();
        update();
        co_return WriteResult{};
    }
    QPointer<OnlineBranchesFormBase> self(this);
    const QString name = translateDatabase(nameAr->text(), nameEn->text());
    QCoro::Task<std::optional<WriteResult>> sending =
        unknown_writes::send(this, unknown_writes::kBranch, form, name, [&] {
            // Set inside the callback, so the form turns to loading only if the guard really
            // starts the request.
            statusRequest = StatusRequest::loading;
            notice.clear();
            update();
            return judgedWrite(edit ? m_data->submitEdit(form) : m_data->submitAdd(form), edit);
        });
    const std::optional<WriteResult> judged = co_await sending;
    // The form may have been destroyed during the wait, so `self` is tested before a member is
    // touched.
    if (!self || !judged)
        co_return std::nullopt;
    // A save that did not go through leaves the form usable, with what was typed and the
    // reason beside it.
    statusRequest = judged->done() ? StatusRequest::success : StatusRequest::none;
    notice = judged->userText();
    update();
    co_return judged;
}

// The load starts at once and its task is dropped, so this returns without waiting for the list to
// fill; the edit form awaits the same load instead.
void OnlineBranchesFormBase::openList()
{
    catalogue_window::clearAllAndOpen(QStringLiteral("/onlineBranchesView"));
    Registry::instance().putNew<OnlineBranchesViewControllerImp>()->getData();
}

void OnlineBranchesAddControllerImp::onInit()
{
    setUpForm(BranchesModel{});
    // Preset when the station has no branch selected yet.
    setAsDefault = !BranchManager::hasSelectedBranch();
}

QCoro::Task<> OnlineBranchesAddControllerImp::addBranches()
{
    // A second press while a save is under way is ignored.
    if (isSending() || !formKey->validate())
        co_return;
    // Taken before the wait, so a branch made default carries the texts that were sent, even if
    // the fields change meanwhile.
    const BranchesModel typed{std::nullopt, nameAr->text(), nameEn->text(), locationAr->text(), locationEn->text(),
                              std::nullopt};
    Json form = fields();
    QCoro::Task<std::optional<WriteResult>> sending = send(false, std::move(form));
    const std::optional<WriteResult> judged = co_await sending;
    if (!judged || !judged->done())
        co_return;

    // The new branch becomes the station's default only under the id the server gave it.
    bool madeDefault = false;
    bool idMissing = false;
    // With no branch selected the new one becomes the default even if setAsDefault was turned off.
    if (setAsDefault || !BranchManager::hasSelectedBranch()) {
        const Json id = judged->reply.value("branch_id", Json());
        // A missing, null or blank branch_id counts as no id: " " trims to empty. The branch is
        // still saved, but no default is set and the message says so.
        const QString text = id.is_null() ? QString() : field::textFormOf(id).trimmed();
        if (text.isEmpty()) {
            idMissing = true;
        } else {
            BranchesModel branch = typed;
            branch.id = text;
            BranchManager::setSelectedBranch(branch);
            madeDefault = true;
        }
    }
    QString message = trKey(madeDefault ? "1368" : "1369");
    if (madeDefault)
        message += QStringLiteral("\n⭐ ") + trKey("1371") + QStringLiteral(" \"") + typed.nameAr.value_or(QString())
                   + QStringLiteral("\" ") + trKey("1372");
    if (idMissing)
        message += QStringLiteral("\n") + online_texts::noBranchIdInReply();
    catalogue_window::showSuccessMessage(trKey("24"), message);
    // The message with the extra line about the missing id stays up twice as long.
    co_await QCoro::sleepFor(std::chrono::seconds(idMissing ? 4 : 2));
    catalogue_window::closeDialog();
    openList();
}

OnlineBranchesEditControllerImp::OnlineBranchesEditControllerImp(QVariantMap arguments)
    : m_arguments(std::move(arguments))
{
}

void OnlineBranchesEditControllerImp::onInit()
{
    const QVariant branch = m_arguments.value(QStringLiteral("branchesModel"));
    // An argument that holds no branch leaves branchesModel as it was; the form still opens, and
    // editBranches() stops at hasBranch() before posting.
    if (branch.canConvert<BranchesModel>())
        branchesModel = branch.value<BranchesModel>();
    setUpForm(branchesModel);
}

QCoro::Task<> OnlineBranchesEditControllerImp::editBranches()
{
    if (isSending() || !formKey->validate())
        co_return;
    if (!hasBranch()) {
        // Nothing to edit: never post an edit without the branch's id.
        notice = trKey("1497");
        update();
        co_return;
    }
    // An absent stored value equals an empty field, so a null nameEn left blank is no change. When
    // all four match, nothing is sent and the list returns with a warning.
    if (nameAr->text() == branchesModel.nameAr.value_or(QString())
        && nameEn->text() == branchesModel.nameEn.value_or(QString())
        && locationAr->text() == branchesModel.locationAr.value_or(QString())
        && locationEn->text() == branchesModel.locationEn.value_or(QString())) {
        catalogue_window::replace(QStringLiteral("/onlineBranchesView"));
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    Json form = fields();
    // The id is dereferenced unchecked, so this must stay below the hasBranch() test.
    form["id"] = branchesModel.id->toStdString();
    QCoro::Task<std::optional<WriteResult>> sending = send(true, std::move(form));
    const std::optional<WriteResult> judged = co_await sending;
    if (!judged || !judged->done())
        co_return;
    catalogue_window::clearAllAndOpen(QStringLiteral("/onlineBranchesView"));
    // The new route is opened first, then its controller is loaded; the success message waits
    // until that load ends.
    QCoro::Task<> reload = Registry::instance().putNew<OnlineBranchesViewControllerImp>()->getData();
    co_await reload;
    CustomDefaultDialogs::success(trKey("24"), trKey("1373"));
}
