/*
 * Lays a thin VFS over SQLite's default one: opening and deleting by name are checked here, while
 * reads and writes on an open file go straight to the base. Two flags, shared by all connections
 * through it, decide what is refused.
 */
#include "support/read_only_folder.h"

#include <sqlite3.h>

#include <atomic>

namespace {

sqlite3_vfs *g_base = nullptr;
sqlite3_vfs g_folder;
std::atomic<bool> g_readOnly{false};
std::atomic<bool> g_afterJournal{false};

int folderOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    // Only a file that does not exist yet is refused, so the database itself still opens.
    if (g_readOnly && name && (flags & SQLITE_OPEN_CREATE)) {
        int exists = 0;
        g_base->xAccess(g_base, name, SQLITE_ACCESS_EXISTS, &exists);
        if (!exists) {
            // SQLite closes a file whose methods are set even after a failed open; null tells it
            // there is nothing to close.
            file->pMethods = nullptr;
            // What the unix VFS answers when the folder refuses a new journal.
            return (flags & SQLITE_OPEN_MAIN_JOURNAL) ? SQLITE_READONLY_DIRECTORY : SQLITE_CANTOPEN;
        }
    }
    const int rc = g_base->xOpen(g_base, name, file, flags, outFlags);
    // The exchange clears the request as it reads it, so it works once. This journal is already
    // made; its removal is what fails.
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_JOURNAL) && g_afterJournal.exchange(false))
        g_readOnly = true;
    return rc;
}

int folderDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    if (g_readOnly)
        return SQLITE_IOERR_DELETE;
    return g_base->xDelete(g_base, name, syncDir);
}

int folderAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_base->xAccess(g_base, name, flags, out);
}

int folderFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return g_base->xFullPathname(g_base, name, size, out);
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder()
{
    if (!g_base) {
        g_base = sqlite3_vfs_find(nullptr);
        // The copy keeps the base's szOsFile, the room its xOpen needs in the file object.
        g_folder = *g_base;
        g_folder.zName = "read_only_folder";
        g_folder.pNext = nullptr;
        g_folder.xOpen = folderOpen;
        g_folder.xDelete = folderDelete;
        g_folder.xAccess = folderAccess;
        g_folder.xFullPathname = folderFullPathname;
    }
    g_readOnly = false;
    g_afterJournal = false;
    sqlite3_vfs_register(&g_folder, 1);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    g_readOnly = false;
    g_afterJournal = false;
    // The VFS stays registered for connections still open through it; only the default
    // goes back.
    sqlite3_vfs_register(g_base, 1);
}

void ReadOnlyFolder::setReadOnly(bool on)
{
    g_readOnly = on;
    if (!on)
        g_afterJournal = false;
}

void ReadOnlyFolder::turnReadOnlyAfterNextJournal()
{
    g_afterJournal = true;
}
