#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <vector>

// What the catalogue controllers ask of the window: moving between screens, the short
// modal success message shown before a form leaves, and the save-file dialog. The
// window installs the real one; tests install the recording one. With none installed
// every call does nothing (and the save dialog answers nothing).
class CatalogueWindow {
public:
    virtual ~CatalogueWindow() = default;

    virtual void push(const QString &route, const QVariantMap &arguments = {}) = 0;
    // Replaces the top screen.
    virtual void replace(const QString &route) = 0;
    // Closes every screen and opens the route.
    virtual void clearAllAndOpen(const QString &route) = 0;
    // Back to the route when it is on top or just under the top screen; otherwise the
    // top screen is replaced by it. A form returns to the list it was opened from.
    virtual void returnTo(const QString &route) = 0;
    // One step back: the modal dialog on top when one is open, else the top screen.
    virtual void back() = 0;
    // Closes the top screen and hands its caller the result (a screen pushed to answer).
    virtual void closeWith(const QVariant &result) = 0;
    // A modal message, green with white text; it stays until closeDialog().
    virtual void showSuccessMessage(const QString &title, const QString &text) = 0;
    // Closes the modal dialog on top; answers whether one was open.
    virtual bool closeDialog() = 0;
    // The system's save-file dialog; the chosen path, or nothing on cancel.
    virtual std::optional<QString> chooseSaveFile(const QString &title, const QString &fileName,
                                                  const QString &extension) = 0;

    // The route of the screen on top; empty where the window cannot tell.
    virtual QString currentRoute() const { return {}; }

    static CatalogueWindow *current();
    static void install(CatalogueWindow *window);
};

// Calls through the installed window; nothing happens when none is installed.
namespace catalogue_window {
void push(const QString &route, const QVariantMap &arguments = {});
void replace(const QString &route);
void clearAllAndOpen(const QString &route);
void returnTo(const QString &route);
void back();
void closeWith(const QVariant &result);
void showSuccessMessage(const QString &title, const QString &text);
bool closeDialog();
std::optional<QString> chooseSaveFile(const QString &title, const QString &fileName, const QString &extension);
} // namespace catalogue_window

// Records every call (tests). A modal message counts as an open dialog until closed.
class RecordingCatalogueWindow : public CatalogueWindow {
public:
    struct Call {
        QString what;       // "push", "replace", "clearAllAndOpen", "returnTo", "back", "message", "closeDialog", "save"
        QString route;      // route, or the message's text
        QVariantMap arguments;
        QVariant result;    // "closeWith"
    };
    std::vector<Call> calls;
    int openDialogs = 0;
    std::optional<QString> savePath;   // the save dialog's answer

    void push(const QString &route, const QVariantMap &arguments) override;
    void replace(const QString &route) override;
    void clearAllAndOpen(const QString &route) override;
    void returnTo(const QString &route) override;
    void back() override;
    void closeWith(const QVariant &result) override;
    void showSuccessMessage(const QString &title, const QString &text) override;
    bool closeDialog() override;
    std::optional<QString> chooseSaveFile(const QString &title, const QString &fileName,
                                          const QString &extension) override;

    // The "what" of every call, in order.
    QStringList trail() const;
    // Installs itself for its lifetime.
    RecordingCatalogueWindow() { install(this); }
    ~RecordingCatalogueWindow() override
    {
        if (current() == this)
            install(nullptr);
    }
};
