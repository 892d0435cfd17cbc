/*
 * Keeps one chooser pointer for the whole process and sends each file request through it.
 */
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
    // Only the pointer is stored and nothing here deletes it, so the chooser must outlive its use
    // or be replaced, with null if need be.
    g_chooser = chooser;
}

QStringList imageExtensions()
{
    return {QStringLiteral("png"), QStringLiteral("PNG"), QStringLiteral("jpg"),
            QStringLiteral("JPG"), QStringLiteral("jpeg"), QStringLiteral("JPEG")};
}

QStringList invoiceExtensions()
{
    return imageExtensions() << QStringLiteral("pdf");
}

std::optional<QString> fileUploadGallery(const QStringList &extensions)
{
    FileChooser *chooser = FileChooser::current();
    if (!chooser)
        return std::nullopt;
    return chooser->chooseFile(extensions);
}
