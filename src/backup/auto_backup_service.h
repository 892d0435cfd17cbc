#pragma once

#include "platform/controller.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QTimer>

#include <optional>

// Makes a plain backup every "backup_interval_hours" hours while "auto_backup_enabled"
// is on. The next backup is due one interval after "last_backup_time" (at once when
// that is past), so a shop that restarts daily still gets its backups.
class AutoBackupService : public Controller {
    Q_OBJECT
public:
    AutoBackupService();

    void onInit() override;
    void onClose() override;

    bool isAutoBackupEnabled() const { return m_enabled; }
    int backupIntervalHours() const { return m_intervalHours; }
    std::optional<QDateTime> lastBackupTime() const { return m_lastBackupTime; }

    void startAutoBackup(bool announce = true);
    void stopAutoBackup();
    void toggleAutoBackup();
    QString getStatusText() const;

    // When the next automatic backup runs; nothing while stopped.
    std::optional<QDateTime> nextDue() const;
    // One automatic backup now (the timer's work).
    QCoro::Task<void> performAutoBackup();

    static constexpr int kKeepAutomatic = 5;

private:
    void loadSettings();
    void schedule();

    QTimer m_timer;
    bool m_enabled = false;
    int m_intervalHours = 24;
    std::optional<QDateTime> m_lastBackupTime;
    bool m_running = false;
};
