#pragma once

#include "backup/backup_models.h"

#include <QObject>

#include <mutex>
#include <optional>

// Publishes the steps of the running backup or restore. Records may be published from
// any thread; subscribers receive them on the interface thread.
class BackupProgressService : public QObject {
    Q_OBJECT
public:
    static BackupProgressService &instance();

    void startOperation(const QString &operation);
    void updateProgress(int value, const QString &message);
    void completeOperation(const QString &message);
    void failOperation(const QString &error);

    std::optional<BackupProgress> current() const;

Q_SIGNALS:
    void progressed(const BackupProgress &record);

private:
    void publish(const BackupProgress &record);

    mutable std::mutex m_mutex;
    std::optional<BackupProgress> m_current;
};
