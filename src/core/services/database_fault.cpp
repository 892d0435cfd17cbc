/*
 * Sorts exceptions and SQLite result codes into a few faults, and turns faults into text for the
 * screen. An exception goes through of(), which takes the fault it already carries or passes its
 * code to ofCode(). The storage check and userText() both build on that answer, so a code mapped
 * differently here changes what is shown and which errors count as storage trouble. Nothing is
 * kept between calls.
 */
#include "core/services/database_fault.h"

#include "core/services/database.h"
#include "platform/paths.h"
#include "platform/translator.h"

#include <sqlite3.h>

// The header writes the code as plain numbers so that it needs no sqlite3.h; this ties it to
// SQLite's macro. The value is 8 + 60 * 256 = 15368.
static_assert(kReadOnlyDiskCode == (SQLITE_READONLY | (60 << 8)));

namespace database_fault {

DatabaseFault of(const std::exception &e)
{
    // Both casts are needed: DatabaseOpenError derives from std::runtime_error, not from
    // DatabaseError, and brings its fault ready-made without a code.
    if (const auto *open = dynamic_cast<const DatabaseOpenError *>(&e))
        return open->fault();
    const auto *db = dynamic_cast<const DatabaseError *>(&e);
    // None covers two cases: an exception of another type, and a DatabaseError whose code is no
    // file fault, such as a broken constraint.
    return db ? ofCode(db->code()) : DatabaseFault::None;
}

DatabaseFault ofCode(int code)
{
    // The two exact codes must be tested before the mask below. 15368 & 0xFF is 8 and would come
    // out as ReadOnly; a short read is 522, whose low byte 10 would come out as DiskError instead
    // of Damaged.
    if (code == kReadOnlyDiskCode)
        return DatabaseFault::ReadOnlyDisk;
    // Extended result codes are on: the primary code is the low byte.
    if (code == SQLITE_IOERR_SHORT_READ)
        return DatabaseFault::Damaged;
    // An extended code falls in with its family: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5,
    // SQLITE_BUSY, so Locked.
    switch (code & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DatabaseFault::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseFault::Locked;
    case SQLITE_READONLY:
        return DatabaseFault::ReadOnly;
    case SQLITE_FULL:
        return DatabaseFault::DiskFull;
    case SQLITE_IOERR:
        return DatabaseFault::DiskError;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DatabaseFault::NoPermission;
    default:
        return DatabaseFault::None;
    }
}

bool isStorageFault(DatabaseFault fault)
{
    // Damaged, Newer and NoPermission are left out, so a step that meets one of them gets false
    // here although messageKey() has a text for it.
    return fault == DatabaseFault::DiskFull || fault == DatabaseFault::ReadOnly || fault == DatabaseFault::ReadOnlyDisk
        || fault == DatabaseFault::DiskError || fault == DatabaseFault::Locked;
}

bool isStorageFault(const std::exception &e)
{
    return isStorageFault(of(e));
}

QString messageKey(DatabaseFault fault)
{
    // Without a default branch, a compiler that checks enum switches can point out a fault added
    // without a key. None leaves the switch and gives the empty string.
    switch (fault) {
    case DatabaseFault::Damaged: return QStringLiteral("database_damaged");
    case DatabaseFault::Newer: return QStringLiteral("database_newer");
    case DatabaseFault::Locked: return QStringLiteral("database_locked");
    case DatabaseFault::NoPermission: return QStringLiteral("database_no_permission");
    case DatabaseFault::ReadOnly: return QStringLiteral("database_read_only");
    case DatabaseFault::ReadOnlyDisk: return QStringLiteral("database_read_only_disk");
    case DatabaseFault::DiskFull: return QStringLiteral("database_disk_full");
    case DatabaseFault::DiskError: return QStringLiteral("database_disk_error");
    case DatabaseFault::None: break;
    }
    return {};
}

QString userText(const std::exception &e)
{
    // The fault is asked first, so a full disk is reported as such whatever the statement was; the
    // constraint codes further down map to None and get past this step.
    const DatabaseFault fault = of(e);
    if (fault != DatabaseFault::None)
        return trKey(messageKey(fault));
    const auto *db = dynamic_cast<const DatabaseError *>(&e);
    if (!db)
        return QString::fromUtf8(e.what());
    // A value another record holds already is the user's to change.
    if (db->code() == SQLITE_CONSTRAINT_UNIQUE || db->code() == SQLITE_CONSTRAINT_PRIMARYKEY)
        return trKey("database_taken");
    return trKey("database_failed");
}

QString userText(const std::exception_ptr &failure)
{
    // An exception_ptr does not show its type, so it is thrown again here to reach the overload
    // above. It must hold an exception: rethrowing a null one is undefined.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return userText(e);
    } catch (...) {
        return trKey("database_failed");
    }
}

DatabaseFault onDiskOf(DatabaseFault fault, const QString &path)
{
    const bool diskMayBeTheCause = fault == DatabaseFault::ReadOnly || fault == DatabaseFault::NoPermission
        || fault == DatabaseFault::DiskError;
    // The disk is looked up just for the three faults it could explain; for the others && stops
    // before the path is used.
    return diskMayBeTheCause && paths::onReadOnlyDisk(path) ? DatabaseFault::ReadOnlyDisk : fault;
}

} // namespace database_fault
