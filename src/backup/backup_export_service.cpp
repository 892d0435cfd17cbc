/*
 * Copies one backup out to a path the user picks, restores one from a picked file, and opens the
 * backup folder. Questions and messages go through the current BackupDialogs, which may be null,
 * while listing, folder lookup and restoring are left to the shared BackupManager. An export is
 * written to a .part file beside the target and renamed at the end. An import passes file choice,
 * confirmation and password, in that order, before the restore coroutine is awaited. Cancelling
 * comes back as a failed Result, while the folder call answers with its own enum.
 */
#include "backup/backup_export_service.h"

#include "core/functions/built_in_text.h"
#include "backup/backup_dialogs.h"
#include "backup/backup_manager.h"
#include "platform/translator.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Can be null. Export and import then answer kCancelled, and openBackupsFolder still returns an
// outcome but shows no message.
BackupDialogs *dialogsOrNull()
{
    return BackupDialogs::current();
}
} // namespace

Result BackupExportService::exportSpecificBackup(const BackupInfo &backup)
{
    try {
        if (!QFileInfo::exists(backup.filePath))
            return Result::fail(QStringLiteral("الملف غير موجود"));
        BackupDialogs *dialogs = dialogsOrNull();
        if (!dialogs)
            return Result::fail(kCancelled);
        // The file's own ending, so a compressed or encrypted backup keeps it.
        const QString extension = QFileInfo(backup.fileName).suffix();
        const std::optional<QString> target = dialogs->saveFile(builtInText("تصدير النسخة الاحتياطية", "Export Backup"),
                                                                      backup.fileName, extension);
        if (!target || target->isEmpty())
            return Result::fail(kCancelled);
        // Choosing the backup itself counts as done; going on would remove the original and put a
        // copy in its place. A target that does not exist yet has an empty canonical path, so a
        // new name cannot match here.
        if (QFileInfo(*target).canonicalFilePath() == QFileInfo(backup.filePath).canonicalFilePath())
            return Result::ok(*target);
        const QString part = *target + QStringLiteral(".part");
        // QFile::copy refuses to overwrite, so a .part left from an earlier run would make every
        // later export to this name fail.
        QFile::remove(part);
        if (!QFile::copy(backup.filePath, part))
            return Result::fail(QStringLiteral("خطأ في التصدير: ") + QStringLiteral("تعذر نسخ الملف إلى ") + *target);
        // QFile::rename does not overwrite either. The old target goes only after the copy has
        // succeeded, so a failed copy leaves it untouched.
        QFile::remove(*target);
        if (!QFile::rename(part, *target)) {
            QFile::remove(part);
            return Result::fail(QStringLiteral("خطأ في التصدير: ") + QStringLiteral("تعذر حفظ الملف ") + *target);
        }
        return Result::ok(*target);
    } catch (const std::exception &e) {
        return Result::fail(QStringLiteral("خطأ في التصدير: ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<Result> BackupExportService::importBackup()
{
    BackupDialogs *dialogs = dialogsOrNull();
    if (!dialogs)
        { Result r_ = Result::fail(kCancelled); co_return r_; }
    const std::optional<QString> path = dialogs->openFile(builtInText("اختر ملف النسخة الاحتياطية", "Choose the backup file"),
                                                          {QStringLiteral("db"), QStringLiteral("json"), QStringLiteral("gz"),
                                                           QStringLiteral("encrypted"), QStringLiteral("enc")});
    // Closing the file picker has its own text, unlike the later steps, which answer kCancelled.
    if (!path || path->isEmpty())
        { Result r_ = Result::fail(QStringLiteral("لم يتم اختيار أي ملف")); co_return r_; }
    if (!dialogs->confirm(trKey("1713"), trKey("1806"), trKey("1715"), false))
        { Result r_ = Result::fail(kCancelled); co_return r_; }
    QString password;
    // The password stays empty for a file that needs none; a dismissed prompt ends the import
    // before anything is restored.
    if (BackupSecurityService::instance().needsPassword(*path)) {
        const std::optional<QString> typed = dialogs->askPassword(true, false);
        if (!typed)
            { Result r_ = Result::fail(kCancelled); co_return r_; }
        password = *typed;
    }
    const auto close = dialogs->showProgress(QStringLiteral("restore"));
    const Result result = co_await m_manager.restoreWithRollback(*path, password);
    close();
    co_return result;
}

BackupExportService::FolderOutcome BackupExportService::openBackupsFolder()
{
    BackupDialogs *dialogs = dialogsOrNull();
    try {
        if (m_manager.getBackupsList().isEmpty()) {
            if (dialogs)
                dialogs->bottomSnackbar(trKey("1732"), trKey("1733"));
            return FolderOutcome::NoBackups;
        }
        const QString folder = m_manager.backupDirectory();
        if (!dialogs || !dialogs->openFolder(folder)) {
            if (dialogs)
                dialogs->bottomSnackbar(trKey("105"), trKey("1734") + QStringLiteral(": ") + folder);
            return FolderOutcome::Failed;
        }
        return FolderOutcome::Opened;
    } catch (const std::exception &e) {
        // The folder path is left out here because backupDirectory() may be the call that threw.
        if (dialogs)
            dialogs->bottomSnackbar(trKey("105"), trKey("1734"));
        return FolderOutcome::Failed;
    }
}
