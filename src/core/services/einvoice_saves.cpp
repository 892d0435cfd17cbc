/*
 * Keeps a table in memory of saves under way, keyed by kind and number with their start time, and
 * a counter of how often the table was cleared. started() adds an entry, ended() or clear() drops
 * it, and underWay() also stops counting it once its limit has passed. One mutex guards both the
 * table and the counter.
 */
#include "core/services/einvoice_saves.h"

#include <QHash>
#include <QMutex>
#include <QPair>

namespace einvoice_saves {

namespace {

using Key = QPair<int, qint64>;
using Started = std::chrono::steady_clock::time_point;

// Made on first use, so it is ready even for a call during static initialisation. The two
// accessors below do not lock; their callers must hold this mutex.
QMutex &lock()
{
    static QMutex mutex;
    return mutex;
}

QHash<Key, Started> &saves()
{
    static QHash<Key, Started> underWay;
    return underWay;
}

quint64 &opening()
{
    static quint64 closed = 0;
    return closed;
}

} // namespace

void started(Kind kind, qint64 number)
{
    const QMutexLocker locked(&lock());
    // A second start of the same kind and number replaces the time, so its limit counts anew.
    saves().insert(Key(int(kind), number), std::chrono::steady_clock::now());
}

void ended(Kind kind, const QString &number)
{
    // Spaces around the number are dropped, so " 42 " ends save 42; text that is no whole number
    // ends nothing.
    bool read = false;
    const qint64 n = number.trimmed().toLongLong(&read);
    if (!read)
        return;
    const QMutexLocker locked(&lock());
    saves().remove(Key(int(kind), n));
}

bool underWay(Kind kind, qint64 number, std::chrono::seconds limit)
{
    const QMutexLocker locked(&lock());
    const auto it = saves().constFind(Key(int(kind), number));
    // An entry past its limit gives false but stays in the table until ended() or clear(). With a
    // limit of 60 s, one started 60 s ago no longer counts.
    return it != saves().constEnd() && std::chrono::steady_clock::now() - *it < limit;
}

void clear()
{
    const QMutexLocker locked(&lock());
    saves().clear();
    // Moved on under the same lock as the clearing, so no caller sees the emptied table with the
    // old count.
    ++opening();
}

quint64 file()
{
    const QMutexLocker locked(&lock());
    return opening();
}

} // namespace einvoice_saves
