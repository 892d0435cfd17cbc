#pragma once

#include <QString>

// Where the application keeps its files. The Windows-era variables LOCALAPPDATA and
// USERPROFILE win when set; otherwise the XDG folders of the desktop are used.
namespace paths {

inline constexpr const char *kAppName = "morvith";

QString localAppData();   // $LOCALAPPDATA, else $XDG_DATA_HOME/morvith (~/.local/share/morvith)
QString documents();      // $USERPROFILE/Documents, else the XDG documents folder (~/Documents)
QString configDir();      // $XDG_CONFIG_HOME/morvith, else ~/.config/morvith
QString settingsFile();   // configDir()/settings.json

// Creates the folder (and its parents) and gives it mode 0700. Answers false on failure.
bool ensurePrivateDir(const QString &dir);

// Whether the disk that holds the path (or, while it does not exist, its nearest existing
// folder) takes no writes: mounted read-only.
bool onReadOnlyDisk(const QString &path);

// Opens a file or folder with the desktop's default application.
bool openWithDesktop(const QString &path);

} // namespace paths
