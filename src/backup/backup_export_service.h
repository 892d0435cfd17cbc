#pragma once

#include "backup/backup_models.h"

#include <QCoro/QCoroTask>

class BackupManager;

// Moves backups between the backup folder and places the user picks, and opens the
// folder in the desktop's file manager.
class BackupExportService {
public:
    explicit BackupExportService(BackupManager &manager) : m_manager(manager) {}

    // Copies the backup to a file chosen in the save dialog; data is that path.
    Result exportSpecificBackup(const BackupInfo &backup);
    // Picks a file, asks, and restores it through the guarded restore.
    QCoro::Task<Result> importBackup();

    enum class FolderOutcome { Opened, NoBackups, Failed };
    FolderOutcome openBackupsFolder();

    static inline const QString kCancelled = QStringLiteral("تم إلغاء العملية");

private:
    BackupManager &m_manager;
};
