#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Lets the user pick one file with the system's open-file dialog. The window installs the
// real chooser; tests install a fake.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // One existing file among those with the given extensions; nothing on cancel.
    virtual std::optional<QString> chooseFile(const QStringList &extensions) = 0;

    static FileChooser *current();
    static void install(FileChooser *chooser);
};

// The picture extensions the chooser offers: png, jpg and jpeg in both cases.
QStringList imageExtensions();

// The pictures and PDF files an expense's invoice may be.
QStringList invoiceExtensions();

// The picked file's full path (a picture unless told otherwise); nothing when cancelled
// or when no chooser is installed.
std::optional<QString> fileUploadGallery(const QStringList &extensions = imageExtensions());
