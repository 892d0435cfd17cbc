#pragma once

#include "backup/backup_models.h"
#include "platform/json.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The questions and windows of the backup screen, as its controller sees them. The
// screen installs the real ones; tests install a fake.
class BackupDialogs {
public:
    virtual ~BackupDialogs() = default;

    // The password dialog; nothing when cancelled. In setup mode it asks twice and
    // stays open until setupPasswordError() has nothing to say.
    virtual std::optional<QString> askPassword(bool isRestore, bool isSetup) = 0;
    // The restore question, with the backup's summary when there is one.
    virtual bool confirmRestore(const std::optional<BackupSummary> &summary) = 0;
    // A yes/no question; `danger` paints the yes button red, else orange.
    virtual bool confirm(const QString &title, const QString &message, const QString &yesText, bool danger) = 0;
    // The progress dialog of a "backup" or "restore"; the answer closes it.
    virtual std::function<void()> showProgress(const QString &operation) = 0;
    // A dialog holding only a spinner; the answer closes it.
    virtual std::function<void()> showSpinner() = 0;
    virtual std::optional<QString> saveFile(const QString &title, const QString &suggestedName, const QString &extension) = 0;
    virtual std::optional<QString> openFile(const QString &title, const QStringList &extensions) = 0;

    enum class DetailsAction { None, Restore, Export };
    virtual DetailsAction showDetails(const BackupInfo &info, const std::optional<BackupSummary> &summary,
                                      const std::optional<Json> &meta) = 0;
    // Opens the folder in the desktop's file manager.
    virtual bool openFolder(const QString &path) = 0;
    // The toolkit's plain snackbar at the bottom of the window.
    virtual void bottomSnackbar(const QString &title, const QString &message) = 0;

    static BackupDialogs *current();
    static void install(BackupDialogs *dialogs);

    // The key of the message that refuses a new password pair, or nothing when fine:
    // "1778" when they differ, "1779" when shorter than 6 characters.
    static std::optional<QString> setupPasswordError(const QString &password, const QString &confirmation);
};
