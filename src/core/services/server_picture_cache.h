#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

// Pictures of the server's records kept on disk, so a picture is fetched once: the file
// is named by a hash of its address, in the user's cache folder.
class ServerPictureCache {
public:
    explicit ServerPictureCache(QString folder = defaultFolder());

    // "item_pictures" under the XDG cache folder of the application.
    static QString defaultFolder();
    QString cachedPath(const QString &url) const;

    // The picture's bytes: from the disk when kept, else from the server (kept when they
    // are a readable picture). Nothing when it cannot be had.
    QCoro::Task<std::optional<QByteArray>> fetch(QString url) const;

private:
    QString m_folder;
};
