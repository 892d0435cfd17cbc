/*
 * Keeps the latest progress record under a mutex and hands each change to subscribers as a queued
 * signal. startOperation replaces the record; the update, complete and fail calls copy it, change
 * the copy and publish that, and do nothing before the first startOperation. publish stores the
 * record before it queues the signal, so current() may already be ahead of what a subscriber is
 * handling.
 */
#include "backup/backup_progress_service.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QMetaObject>

BackupProgressService &BackupProgressService::instance()
{
    static BackupProgressService *service = [] {
        qRegisterMetaType<BackupProgress>();
        auto *s = new BackupProgressService;
        // Without an application object the service stays on the first caller's thread, so the
        // application must exist before the first call for signals to arrive on its thread.
        if (QCoreApplication::instance())
            s->moveToThread(QCoreApplication::instance()->thread());
        return s;
    }();
    return *service;
}

void BackupProgressService::startOperation(const QString &operation)
{
    BackupProgress record;
    record.operation = operation;
    record.startTime = Clock::current().now();
    publish(record);
}

void BackupProgressService::updateProgress(int value, const QString &message)
{
    std::unique_lock lock(m_mutex);
    if (!m_current)
        return;
    BackupProgress record = *m_current;
    record.current = value;
    record.message = message;
    record.isCompleted = record.isFailed = false;
    // publish locks the same non-recursive mutex, so still holding it here would deadlock.
    lock.unlock();
    publish(record);
}

void BackupProgressService::completeOperation(const QString &message)
{
    std::unique_lock lock(m_mutex);
    if (!m_current)
        return;
    BackupProgress record = *m_current;
    record.current = 100;
    record.isCompleted = true;
    record.isFailed = false;
    record.message = message;
    lock.unlock();
    publish(record);
}

void BackupProgressService::failOperation(const QString &error)
{
    std::unique_lock lock(m_mutex);
    if (!m_current)
        return;
    BackupProgress record = *m_current;
    record.isFailed = true;
    record.isCompleted = false;
    record.message = error;
    lock.unlock();
    publish(record);
}

std::optional<BackupProgress> BackupProgressService::current() const
{
    std::lock_guard lock(m_mutex);
    return m_current;
}

void BackupProgressService::publish(const BackupProgress &record)
{
    {
        std::lock_guard lock(m_mutex);
        m_current = record;
    }
    // Always delivered later, on the service's (interface) thread.
    QMetaObject::invokeMethod(this, [this, record] { Q_EMIT progressed(record); }, Qt::QueuedConnection);
}
