/*
 * Declares the Qt side of the BackupDialogs interface, so code holding that interface can ask
 * questions, pick files and show progress without touching widgets. Questions hand their answer
 * back as the return value. The progress and spinner calls return a callable instead, which the
 * caller has to keep.
 */
#pragma once

#include "backup/backup_dialogs.h"

#include <QPointer>

class QWidget;

// The backup screen's dialogs drawn over its window.
class QtBackupDialogs : public BackupDialogs {
public:
    explicit QtBackupDialogs(QWidget *parent) : m_parent(parent) {}

    std::optional<QString> askPassword(bool isRestore, bool isSetup) override;
    bool confirmRestore(const std::optional<BackupSummary> &summary) override;
    bool confirm(const QString &title, const QString &message, const QString &yesText, bool danger) override;
    std::function<void()> showProgress(const QString &operation) override;
    std::function<void()> showSpinner() override;
    std::optional<QString> saveFile(const QString &title, const QString &suggestedName, const QString &extension) override;
    std::optional<QString> openFile(const QString &title, const QStringList &extensions) override;
    DetailsAction showDetails(const BackupInfo &info, const std::optional<BackupSummary> &summary,
                              const std::optional<Json> &meta) override;
    bool openFolder(const QString &path) override;
    void bottomSnackbar(const QString &title, const QString &message) override;

private:
    // Turns null by itself when the widget is destroyed; this class does not own the window.
    QPointer<QWidget> m_parent;
};
