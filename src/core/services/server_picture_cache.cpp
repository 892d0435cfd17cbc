/*
 * Answers a picture from its file on disk when there is one, and otherwise asks the server through
 * Crud and keeps what decodes as an image.
 */
#include "core/services/server_picture_cache.h"

#include "core/class/crud.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>

ServerPictureCache::ServerPictureCache(QString folder) : m_folder(std::move(folder)) {}

QString ServerPictureCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/item_pictures");
}

QString ServerPictureCache::cachedPath(const QString &url) const
{
    // The hex digest is always 64 plain characters, so slashes or a long query in the address
    // cannot affect the file name.
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_folder + QLatin1Char('/') + QString::fromLatin1(hash);
}

QCoro::Task<std::optional<QByteArray>> ServerPictureCache::fetch(QString url) const
{
    if (url.isEmpty())
        co_return std::nullopt;
    const QString path = cachedPath(url);
    QFile kept(path);
    if (kept.open(QIODevice::ReadOnly))
        co_return kept.readAll();
    Crud *crud = Crud::find();
    if (!crud)
        co_return std::nullopt;
    QCoro::Task<BytesResult> request = crud->getBytes(url);
    const BytesResult result = co_await request;
    const QByteArray *bytes = std::get_if<QByteArray>(&result);
    // Bytes that do not decode are not kept, as a kept file is later answered without this test.
    if (!bytes || QImage::fromData(*bytes).isNull())
        co_return std::nullopt;
    QDir().mkpath(m_folder);
    // QSaveFile replaces the target only on commit(), so a short write leaves no partial picture;
    // the caller still gets the bytes.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size())
        file.commit();
    co_return *bytes;
}
