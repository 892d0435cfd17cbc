/*
 * Works out the application's folders from environment variables with fixed fallbacks, and offers
 * a few file system helpers. The path functions only build strings and read the environment at
 * each call; ensurePrivateDir is the one that creates a folder.
 */
#include "platform/paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <sys/statvfs.h>

namespace paths {
namespace {
QString envDir(const char *name)
{
    // A variable set to nothing counts as unset. Cleaning drops a trailing slash, so the joins
    // below do not double it.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString() : QDir::cleanPath(value);
}
} // namespace

QString localAppData()
{
    const QString env = envDir("LOCALAPPDATA");
    // Used as it stands, without the application's name; only the XDG branch appends it.
    if (!env.isEmpty())
        return env;
    QString base = envDir("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QLatin1Char('/') + QLatin1String(kAppName);
}

QString documents()
{
    const QString env = envDir("USERPROFILE");
    if (!env.isEmpty())
        return env + QStringLiteral("/Documents");
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() + QStringLiteral("/Documents") : docs;
}

QString configDir()
{
    QString base = envDir("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QLatin1Char('/') + QLatin1String(kAppName);
}

QString settingsFile()
{
    return configDir() + QStringLiteral("/settings.json");
}

bool ensurePrivateDir(const QString &dir)
{
    if (!QDir().mkpath(dir))
        return false;
    // Applies to an existing folder too, but only to the last one: parents made by mkpath keep
    // their default mode.
    return QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner);
}

bool onReadOnlyDisk(const QString &path)
{
    // statvfs needs an existing path, so climb to the nearest one: for /media/disk/a/b with only
    // /media/disk present, that is /media/disk. The root ends the climb.
    QFileInfo at(QDir::cleanPath(QDir(path).absolutePath()));
    while (!at.exists() && !at.isRoot())
        at = QFileInfo(at.absolutePath());
    struct statvfs disk {};
    // A failed query counts as not read-only.
    if (::statvfs(QFile::encodeName(at.absoluteFilePath()).constData(), &disk) != 0)
        return false;
    return (disk.f_flag & ST_RDONLY) != 0;
}

bool openWithDesktop(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace paths
