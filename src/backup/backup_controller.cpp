/*
 * Carries out the actions of the backup screen, joining the administrator check, the dialogs,
 * BackupManager and the password service. Most actions follow one path: check the user, ask
 * through the installed BackupDialogs, do the work, then reload the lists and show a message.
 * Creating, restoring and importing are coroutines, and the screen may close while they wait, so
 * they hold a QPointer to the controller and fetch the dialogs anew after the user check. The
 * public fields are the state the screen draws, and update() announces each change to them.
 */
#include "backup/backup_controller.h"

#include "backup/backup_dialogs.h"
#include "backup/backup_manager.h"
#include "backup/backup_security_service.h"
#include "controller/shared/admin_access.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QPromise>

#include <functional>
#include <memory>

namespace {

// Shared by every controller and not owned here: whoever installs the dialogs keeps them alive
// until another pointer, or null, is installed.
BackupDialogs *g_dialogs = nullptr;

// The notice of a successful restore, when the backup lacked documents the tax
// authority has or will have, or the restore removed sales it never heard of; empty
// otherwise. Told from now on.
QString restoreNotice()
{
    const std::optional<backup_einvoice::Carried> &carried = BackupManager::instance().lastRestoreCarried;
    if (!carried)
        return {};
    // Marks the notice as told before its text is even built, so call this only when the result is
    // about to be shown.
    BackupManager::restoreNoticeTold(carried->noticeLogId);
    return backup_einvoice::notice(*carried);
}

// Takes either a translated text or a raw error from a Result; backup_texts::shown() turns it into
// what the user reads.
void errorSnack(const QString &message)
{
    CustomDefaultDialogs::error(trKey("105"), backup_texts::shown(message));
}

// Replacing every record of the shop and deleting backups are an administrator's, in
// both modes: the signed-in user's own record decides, as for the administration
// screens, and anyone else is told why.
QCoro::Task<bool> administratorAllows(const char *refusedKey)
{
    AdminRouteAccess *access = Registry::instance().find<AdminRouteAccess>();
    // Without the access service nobody can be confirmed as administrator, so the answer is no.
    if (!access) {
        CustomDefaultDialogs::warning(trKey("8"), trKey(refusedKey));
        co_return false;
    }
    // QPromise can only be moved, so a shared pointer lets the callback be copied and keeps the
    // promise alive until the answer comes. The future is taken and the promise started before the
    // check, so an answer given at once, inside the call, is kept and the co_await below simply
    // reads it.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> answer = promise->future();
    promise->start();
    access->checkAdministrator(refusedKey, [promise](bool allowed) {
        promise->addResult(allowed);
        promise->finish();
    });
    const bool allowed = co_await answer;
    co_return allowed;
}

// Whether the signed-in user's own record says "admin", nobody being told: for the part
// of an action every user may take that only an administrator's may do.
QCoro::Task<bool> quietlyAdministrator()
{
    AdminRouteAccess *access = Registry::instance().find<AdminRouteAccess>();
    if (!access)
        co_return false;
    // The same bridge from callback to coroutine as in administratorAllows(), but a refusal shows
    // no message.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> answer = promise->future();
    promise->start();
    access->isAdministrator([promise](bool allowed) {
        promise->addResult(allowed);
        promise->finish();
    });
    const bool allowed = co_await answer;
    co_return allowed;
}

} // namespace

BackupDialogs *BackupDialogs::current()
{
    return g_dialogs;
}

void BackupDialogs::install(BackupDialogs *dialogs)
{
    g_dialogs = dialogs;
}

std::optional<QString> BackupDialogs::setupPasswordError(const QString &password, const QString &confirmation)
{
    // The mismatch is reported before the length: "abc" with "abd" gives "1778", "abc" twice gives
    // "1779", and six matching characters pass. An empty pair counts as too short.
    if (password != confirmation)
        return QStringLiteral("1778");
    if (password.size() < 6)
        return QStringLiteral("1779");
    return std::nullopt;
}

BackupController::BackupController()
    : m_export(BackupManager::instance())
{
}

void BackupController::onInit()
{
    loadBackups();
    loadDatabaseType();
    loadStatistics();
    loadSettings();
}

void BackupController::loadBackups()
{
    isLoading = true;
    update();
    backups = BackupManager::instance().getBackupsList();
    isLoading = false;
    update();
}

void BackupController::loadDatabaseType()
{
    databaseType = BackupManager::instance().getCurrentDatabaseType();
    update();
}

void BackupController::loadStatistics()
{
    statistics = BackupManager::instance().getBackupStatistics();
    update();
}

void BackupController::loadSettings()
{
    // A copy of the service's state; the password actions below must set it themselves whenever
    // they change the protection.
    isPasswordProtected = BackupSecurityService::instance().isPasswordProtected();
    update();
}

void BackupController::setCompressionEnabled(bool on)
{
    // Kept in memory only, and read when the next backup is created.
    compressionEnabled = on;
    update();
}

QCoro::Task<void> BackupController::createEnhancedBackup()
{
    if (!BackupDialogs::current())
        co_return;
    // Becomes null when the controller is destroyed. No member may be touched after a co_await
    // until it has been tested.
    QPointer<BackupController> self(this);
    // Only an administrator's backup makes room by deleting the oldest ones.
    const bool administrator = co_await quietlyAdministrator();
    // The screen's dialogs go with it while the record is asked for.
    BackupDialogs *dialogs = BackupDialogs::current();
    if (!self || !dialogs)
        co_return;
    // Stays empty when the backups are not protected.
    QString password;
    if (isPasswordProtected) {
        const std::optional<QString> typed = dialogs->askPassword(false, false);
        if (!typed)
            co_return;
        // A mistyped password would lock the shop out of its own backup.
        if (typed->isEmpty() || !BackupSecurityService::instance().verifyPassword(*typed)) {
            errorSnack(trKey("1784"));
            co_return;
        }
        password = *typed;
    }
    const auto close = dialogs->showProgress(QStringLiteral("backup"));
    // The screen, and this controller with it, may go while the backup is made.
    const Result result = co_await BackupManager::instance().createBackupWithRetry(compressionEnabled, isPasswordProtected, password, administrator);
    // The closing function is a local of the coroutine, so the progress dialog is closed even when
    // the controller is gone. The test of self comes after it, before the lists are reloaded.
    close();
    if (!self)
        co_return;
    if (result.success) {
        CustomDefaultDialogs::success(trKey("24"), trKey("1712"));
        loadBackups();
        loadStatistics();
    } else {
        errorSnack(result.error.isEmpty() ? trKey("1706") : result.error);
    }
}

// The backup is taken by value: the coroutine outlives its caller's expression, and a reference
// into the backups list would dangle once the list is reloaded.
QCoro::Task<void> BackupController::restoreEnhancedBackup(BackupInfo info)
{
    if (!BackupDialogs::current())
        co_return;
    QPointer<BackupController> self(this);
    const bool allowed = co_await administratorAllows("admin_refused_restore");
    // The screen's dialogs go with it while the record is asked for.
    BackupDialogs *dialogs = BackupDialogs::current();
    if (!allowed || !self || !dialogs)
        co_return;
    const std::optional<BackupSummary> summary = BackupManager::instance().getBackupSummary(info.filePath);
    if (!dialogs->confirmRestore(summary))
        co_return;
    QString password;
    // The file itself decides whether a password is needed, not isPasswordProtected: a backup may
    // have been made under another setting than today's.
    if (BackupSecurityService::instance().needsPassword(info.filePath)) {
        const std::optional<QString> typed = dialogs->askPassword(true, false);
        if (!typed)
            co_return;
        password = *typed;
    }
    const auto close = dialogs->showProgress(QStringLiteral("restore"));
    const Result result = co_await BackupManager::instance().restoreWithRollback(info.filePath, password);
    close();
    // From here on only free functions and static calls are used, no member, so this part needs no
    // test of self.
    if (result.success) {
        CustomDefaultDialogs::success(trKey("1716"), trKey("1717"));
        if (const QString notice = restoreNotice(); !notice.isEmpty())
            BackupManager::showRestoreNotice(notice);
    } else {
        errorSnack(result.error.isEmpty() ? trKey("1718") : result.error);
    }
}

QCoro::Task<void> BackupController::importBackup()
{
    QPointer<BackupController> self(this);
    const bool allowed = co_await administratorAllows("admin_refused_restore");
    // m_export is a member, so self is tested before it is used.
    if (!allowed || !self)
        co_return;
    const Result result = co_await m_export.importBackup();
    // Leaving here does not mark the restore's notice as told, since restoreNotice() has not run
    // yet.
    if (!self)
        co_return;
    if (result.success) {
        CustomDefaultDialogs::success(trKey("1729"), trKey("1730"));
        // The notice is taken at once but shown last, when the screen already lists the backups as
        // they are after the import.
        const QString notice = restoreNotice();
        loadBackups();
        loadStatistics();
        if (!notice.isEmpty())
            BackupManager::showRestoreNotice(notice);
    } else if (result.error != BackupExportService::kCancelled) {
        // Cancelling the import is the user's own choice and shows nothing; an error without text
        // gets the general message.
        errorSnack(result.error.isEmpty() ? trKey("1731") : result.error);
    }
}

void BackupController::exportBackup(const BackupInfo &info)
{
    BackupDialogs *dialogs = BackupDialogs::current();
    // Exporting also works with no dialogs installed: the closing function then does nothing, and
    // close() can be called either way.
    const auto close = dialogs ? dialogs->showSpinner() : std::function<void()>([] {});
    const Result result = m_export.exportSpecificBackup(info);
    close();
    if (result.success)
        CustomDefaultDialogs::success(trKey("1725"), trKey("1726").replace(QStringLiteral("{path}"), result.data.toString()));
    else if (result.error != BackupExportService::kCancelled)
        errorSnack(result.error.isEmpty() ? trKey("1727") : result.error);
}

void BackupController::deleteBackup(const BackupInfo &info)
{
    // The callback may run after this function has returned, so it holds its own copy of info and
    // looks up the dialogs only when it runs.
    whenAdministrator(this, "admin_refused_delete", [this, info] {
        BackupDialogs *dialogs = BackupDialogs::current();
        if (!dialogs
            || !dialogs->confirm(trKey("1719"), trKey("1720").replace(QStringLiteral("{fileName}"), info.fileName), trKey("1721"), true))
            return;
        // The lists are reloaded only after a successful deletion; a failure leaves the screen's
        // state as it was.
        if (BackupManager::instance().deleteBackup(info.filePath)) {
            CustomDefaultDialogs::success(trKey("1722"), trKey("1723"));
            loadBackups();
            loadStatistics();
        } else {
            errorSnack(trKey("1724"));
        }
    });
}

void BackupController::applySmartRetention()
{
    whenAdministrator(this, "admin_refused_smart_policy", [this] {
        BackupDialogs *dialogs = BackupDialogs::current();
        if (!dialogs || !dialogs->confirm(trKey("1786"), trKey("1799"), trKey("597"), false))
            return;
        isLoading = true;
        update();
        // Runs only after the administrator check and the confirmation. The backups and statistics
        // are read again afterwards, since the policy may have removed files they still name.
        BackupManager::instance().applySmartRetentionPolicy();
        loadBackups();
        loadStatistics();
        isLoading = false;
        update();
        CustomDefaultDialogs::success(trKey("24"), trKey("1787"));
    });
}

void BackupController::openBackupsFolder()
{
    // Only the Failed outcome is reported; the others need no message here.
    if (m_export.openBackupsFolder() == BackupExportService::FolderOutcome::Failed)
        errorSnack(trKey("1734"));
}

// What guards the backups is an administrator's, as restoring them is. The administrator
// replaces or removes the password without the current one: a password someone else
// set must never keep the shop from its backups.
void BackupController::setupPassword()
{
    whenAdministrator(this, "admin_refused_set_password", [this] {
        BackupDialogs *dialogs = BackupDialogs::current();
        if (!dialogs)
            return;
        const std::optional<QString> typed = dialogs->askPassword(false, true);
        if (!typed || typed->isEmpty())
            return;
        // The dialog enforces this too; a fake or a future caller must not bypass it.
        if (BackupDialogs::setupPasswordError(*typed, *typed))
            return;
        // The hash is stored before the flag is raised, because createEnhancedBackup() checks the
        // typed password against the service as soon as the flag is set.
        BackupSecurityService::instance().savePasswordHash(*typed);
        isPasswordProtected = true;
        update();
        CustomDefaultDialogs::success(trKey("24"), trKey("1780"));
    });
}

void BackupController::changePassword()
{
    whenAdministrator(this, "admin_refused_change_password", [this] {
        BackupDialogs *dialogs = BackupDialogs::current();
        if (!dialogs)
            return;
        const std::optional<QString> fresh = dialogs->askPassword(false, true);
        // Cancelled, empty and too short all end here with the old password still in force.
        // Passing the same text twice leaves only the length to be checked.
        if (!fresh || fresh->isEmpty() || BackupDialogs::setupPasswordError(*fresh, *fresh))
            return;
        BackupSecurityService::instance().savePasswordHash(*fresh);
        isPasswordProtected = true;
        update();
        CustomDefaultDialogs::success(trKey("24"), trKey("1781"));
    });
}

void BackupController::removePassword()
{
    whenAdministrator(this, "admin_refused_remove_password", [this] {
        BackupSecurityService::instance().removePasswordProtection();
        // From now on createEnhancedBackup() asks for no password and passes an empty one.
        isPasswordProtected = false;
        update();
        CustomDefaultDialogs::success(trKey("24"), trKey("1783"));
    });
}

QCoro::Task<void> BackupController::showBackupDetails(BackupInfo info)
{
    BackupDialogs *dialogs = BackupDialogs::current();
    if (!dialogs)
        co_return;
    // Either of these may be missing for a backup; the dialog takes both as optional.
    const auto summary = BackupManager::instance().getBackupSummary(info.filePath);
    const auto meta = BackupSecurityService::instance().loadBackupMetadata(info.filePath);
    switch (dialogs->showDetails(info, summary, meta)) {
    case BackupDialogs::DetailsAction::Restore:
        // No administrator check is needed here, as restoreEnhancedBackup() makes its own before
        // asking anything.
        co_await restoreEnhancedBackup(info);
        break;
    case BackupDialogs::DetailsAction::Export:
        exportBackup(info);
        break;
    case BackupDialogs::DetailsAction::None:
        break;
    }
}
