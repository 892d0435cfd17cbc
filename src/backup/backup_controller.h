#pragma once

#include "backup/backup_export_service.h"
#include "backup/backup_models.h"
#include "platform/controller.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

// The controller of the backup screen: its state (the backups, the statistics, the
// mode's store, the protection switches) and every action the screen offers.
class BackupController : public Controller {
    Q_OBJECT
public:
    BackupController();

    void onInit() override;

    QList<BackupInfo> backups;
    bool isLoading = false;
    DatabaseType databaseType = DatabaseType::sqlite;
    std::optional<BackupStatistics> statistics;
    bool isPasswordProtected = false;
    bool compressionEnabled = true;

    void loadBackups();
    void loadDatabaseType();
    void loadStatistics();
    void loadSettings();

    QCoro::Task<void> createEnhancedBackup();
    QCoro::Task<void> restoreEnhancedBackup(BackupInfo info);
    QCoro::Task<void> importBackup();
    void exportBackup(const BackupInfo &info);
    void deleteBackup(const BackupInfo &info);
    void applySmartRetention();
    void openBackupsFolder();
    void setupPassword();
    void changePassword();
    void removePassword();
    void setCompressionEnabled(bool on);
    QCoro::Task<void> showBackupDetails(BackupInfo info);

private:
    BackupExportService m_export;
};
