#pragma once

// The database folder turning read-only under a running program, as SQLite meets it on
// Linux: files already open still take writes, but no file can be made or removed in the
// folder (SQLite's journal). Tests run as root, whom chmod does not stop, so the folder
// is played by a VFS over the default one, made the default for this object's life:
// connections opened meanwhile go through it (reopen the shared one after making this).
class ReadOnlyFolder {
public:
    ReadOnlyFolder();
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    void setReadOnly(bool on);
    // Turns read-only as soon as the next journal has been made: in the middle of a
    // transaction, after its first change.
    void turnReadOnlyAfterNextJournal();
};
