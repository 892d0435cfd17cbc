#pragma once

#include <QString>

// Keeps a Local-mode record's picture: copies a picked image into the application's own
// folder, so the record survives the original being moved or deleted.
class ImageService {
public:
    // <documents>/MorvithImages, created when missing.
    static QString imagesFolder();

    // Copies the file's bytes unchanged to "<folder>/img_<milliseconds since 1970>.png"
    // and answers that path. A name already taken (two saves in one millisecond) moves
    // on to the next free millisecond. Throws std::runtime_error when the folder cannot
    // be made or the copy fails.
    QString saveImageToLocal(const QString &file);
    // The same copy under the given file ending ("jpg", "png" ...), for pictures kept with
    // their real type.
    QString saveImageToLocal(const QString &file, const QString &suffix);
};
