/*
 * Copies a picture into the images folder under a name made from the current time, trying later
 * milliseconds until one is free. The one-argument overload passes "png" to the other, which makes
 * the folder, picks the name and copies.
 */
#include "core/services/image_service.h"

#include "platform/clock.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

QString ImageService::imagesFolder()
{
    // Only builds the path; the folder itself is made by mkpath() when a picture is saved.
    return paths::documents() + QStringLiteral("/MorvithImages");
}

QString ImageService::saveImageToLocal(const QString &file)
{
    // The ending is fixed, not read from the file: the bytes are copied as they are, so a JPEG
    // saved this way still ends in .png.
    return saveImageToLocal(file, QStringLiteral("png"));
}

QString ImageService::saveImageToLocal(const QString &file, const QString &suffix)
{
    const QString folder = imagesFolder();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create the folder " + folder.toStdString());

    // Read once, then counted up by the loop: if img_1000.png is taken, img_1001.png is next,
    // without waiting for the clock.
    qint64 stamp = Clock::current().now().toMSecsSinceEpoch();
    QString target;
    // QFile::copy never replaces a file, so a taken name fails and the next is tried.
    for (int attempt = 0;; ++attempt, ++stamp) {
        // Ends the search after 10000 taken names, about ten seconds' worth of milliseconds,
        // instead of looping on.
        if (attempt == 10000)
            throw std::runtime_error("no free image name in " + folder.toStdString());
        target = folder + QStringLiteral("/img_") + QString::number(stamp) + QLatin1Char('.') + suffix;
        if (QFile::exists(target))
            continue;
        QFile source(file);
        if (source.copy(target))
            break;
        // A failed copy with the target now present means that the name was taken after the check
        // above, so the loop goes on; with no target the copy itself failed, and another name
        // would not help.
        if (!QFile::exists(target))
            throw std::runtime_error("cannot copy " + file.toStdString() + " to " + target.toStdString()
                                     + ": " + source.errorString().toStdString());
    }
    return target;
}
