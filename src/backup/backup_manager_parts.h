#pragma once

#include "backup/backup_manager.h"

#include <QFuture>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <utility>

class SettingsStore;

// What the backup manager's work shares: settings, clock, version, error words, and
// work run off the interface thread.
namespace backup_manager_parts {

SettingsStore *settings();
qint64 nowMs();
QString appVersion();
QString errorText(const std::exception &e);
void syncFile(const QString &path);

// Work run on a pool thread; its failure comes back as the engine's message, since a
// thrown exception does not cross the thread as itself.
template <class T>
struct Outcome {
    std::optional<T> value;
    QString error;
    T take()
    {
        if (!value)
            throw BackupError(error);
        return std::move(*value);
    }
};

template <class F>
auto offThread(F fn) -> QFuture<Outcome<decltype(fn())>>
{
    using T = decltype(fn());
    return QtConcurrent::run([fn = std::move(fn)]() mutable -> Outcome<T> {
        try {
            return Outcome<T>{fn(), {}};
        } catch (const std::exception &e) {
            return Outcome<T>{std::nullopt, errorText(e)};
        }
    });
}

} // namespace backup_manager_parts
