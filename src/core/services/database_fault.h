#pragma once

#include <QString>

#include <exception>
#include <stdexcept>
#include <string>

// Why the Local database cannot be used, in the words a shop owner can act on.
enum class DatabaseFault {
    None,           // not a fault of the file (or not known)
    Damaged,        // not a database, or its pages are broken or cut short
    Newer,          // made by a newer version of the program
    Locked,         // another program holds the file
    NoPermission,   // the folder or the file cannot be opened or written
    ReadOnly,       // the file opens for reading only (made read-only)
    ReadOnlyDisk,   // the disk that holds the file is mounted read-only
    DiskFull,       // no room left on the disk
    DiskError,      // the disk failed a read or a write (a folder turned read-only, a failing disk)
};

struct sqlite3;

// The code of a DatabaseError refused because the file's disk is mounted read-only: an
// extended code of SQLite's read-only refusal that SQLite itself never gives.
inline constexpr int kReadOnlyDiskCode = 8 | (60 << 8);   // SQLITE_READONLY | (60 << 8)

// Raises the error of a statement run on a raw handle as the connection's own statements
// do: a busy file or a disk fault in the screen's language, never SQLite's words.
[[noreturn]] void raiseSqliteError(sqlite3 *db, int rc);

// Raised while opening the file when the reason is known before SQLite answers.
class DatabaseOpenError : public std::runtime_error {
public:
    DatabaseOpenError(DatabaseFault fault, const std::string &message) : std::runtime_error(message), m_fault(fault) {}
    DatabaseFault fault() const { return m_fault; }

private:
    DatabaseFault m_fault;
};

namespace database_fault {

// The fault behind an error raised by the database service or a query.
DatabaseFault of(const std::exception &e);
// The fault behind one of SQLite's (extended) result codes.
DatabaseFault ofCode(int code);

// A fault of the file or its storage (another program holds the file, a full, read-only
// or failing disk): whatever step met it, it is the reason to show, not that step's own
// failure. The connection raises these with the fault's own text, in the screen's
// language, as what() (not SQLite's words).
bool isStorageFault(DatabaseFault fault);
bool isStorageFault(const std::exception &e);

// The translation key of the fault's message; empty for None.
QString messageKey(DatabaseFault fault);

// What the user is told of an error met reading or writing the database, in the screen's
// language: the fault's own text, that the value is taken for a duplicate, or a plain
// sentence for anything else SQLite refused (a missing table, a trigger's refusal).
// SQLite's words are for the log only; an error not raised by the database (a refusal of
// the program's own) keeps its text.
QString userText(const std::exception &e);
// The same for a failure carried back from the database worker.
QString userText(const std::exception_ptr &failure);

// A file that may not be written, or a folder that cannot be made private, on a disk
// mounted read-only is the disk's fault, not the file's or its owner's.
DatabaseFault onDiskOf(DatabaseFault fault, const QString &path);

} // namespace database_fault
