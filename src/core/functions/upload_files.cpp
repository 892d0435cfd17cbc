#include "core/functions/upload_files.h"

namespace {
FileChooser *g_chooser = nullptr;
}

FileChooser *FileChooser::current()
{
    return g_chooser;
}

void FileChooser::install(FileChooser *chooser)
{
    g_chooser = chooser;
}

QStringList imageExtensions()
{
    return {QStringLiteral("png"), QStringLiteral("PNG"), QStringLiteral("jpg"),
            QStringLiteral("JPG"), QStringLiteral("jpeg"), QStringLiteral("JPEG")};
}

std::optional<QString> fileUploadGallery()
{
    FileChooser *chooser = FileChooser::current();
    if (!chooser)
        return std::nullopt;
    return chooser->chooseFile(imageExtensions());
}
