#pragma once

#include "core/functions/upload_files.h"

class QWidget;

// The system's open-file dialog, with its own title and starting folder.
class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget *parent = nullptr) : m_parent(parent) {}
    std::optional<QString> chooseFile(const QStringList &extensions) override;

    // The dialog's name filter for the extensions: "(*.png *.PNG ...)".
    static QString nameFilter(const QStringList &extensions);

private:
    QWidget *m_parent;
};
