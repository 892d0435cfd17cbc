/*
 * Gives controllers one global point through which to reach the window without knowing its type.
 * The free functions forward to whichever window is installed at the moment of the call. The
 * recording window, meant for tests, takes the same calls, writes them down in order and simulates
 * open dialogs with a counter.
 */
#include "platform/catalogue_window.h"

namespace {
// Not owned: whoever installs a window must keep it alive, and uninstall it with install(nullptr)
// before destroying it.
CatalogueWindow *g_window = nullptr;
}

CatalogueWindow *CatalogueWindow::current()
{
    return g_window;
}

void CatalogueWindow::install(CatalogueWindow *window)
{
    // The last one installed wins, and the previous one is not remembered or restored.
    g_window = window;
}

namespace catalogue_window {

void push(const QString &route, const QVariantMap &arguments)
{
    if (CatalogueWindow *w = CatalogueWindow::current())
        w->push(route, arguments);
}

void replace(const QString &route)
{
    if (CatalogueWindow *w = CatalogueWindow::current())
        w->replace(route);
}

void clearAllAndOpen(const QString &route)
{
    if (CatalogueWindow *w = CatalogueWindow::current())
        w->clearAllAndOpen(route);
}

void returnTo(const QString &route)
{
    if (CatalogueWindow *w = CatalogueWindow::current())
        w->returnTo(route);
}

void back()
{
    if (CatalogueWindow *w = CatalogueWindow::current())
        w->back();
}

void closeWith(const QVariant &result)
{
    if (CatalogueWindow *w = CatalogueWindow::current())
        w->closeWith(result);
}

void showSuccessMessage(const QString &title, const QString &text)
{
    if (CatalogueWindow *w = CatalogueWindow::current())
        w->showSuccessMessage(title, text);
}

bool closeDialog()
{
    CatalogueWindow *w = CatalogueWindow::current();
    // With no window installed the answer is false, the same as when no dialog was open.
    return w && w->closeDialog();
}

std::optional<QString> chooseSaveFile(const QString &title, const QString &fileName, const QString &extension)
{
    CatalogueWindow *w = CatalogueWindow::current();
    // Callers cannot tell a cancelled dialog from a missing window; both give an empty optional.
    return w ? w->chooseSaveFile(title, fileName, extension) : std::nullopt;
}

} // namespace catalogue_window

void RecordingCatalogueWindow::push(const QString &route, const QVariantMap &arguments)
{
    calls.push_back({QStringLiteral("push"), route, arguments});
}

void RecordingCatalogueWindow::replace(const QString &route)
{
    calls.push_back({QStringLiteral("replace"), route, {}});
}

void RecordingCatalogueWindow::clearAllAndOpen(const QString &route)
{
    calls.push_back({QStringLiteral("clearAllAndOpen"), route, {}});
}

void RecordingCatalogueWindow::returnTo(const QString &route)
{
    calls.push_back({QStringLiteral("returnTo"), route, {}});
}

void RecordingCatalogueWindow::closeWith(const QVariant &result)
{
    calls.push_back({QStringLiteral("closeWith"), {}, {}, result});
}

void RecordingCatalogueWindow::back()
{
    // Mirrors the rule that a step back closes an open dialog first. The record reads "back" in
    // either case, so a test has to look at openDialogs to tell them apart.
    if (openDialogs > 0)
        --openDialogs;
    calls.push_back({QStringLiteral("back"), {}, {}});
}

void RecordingCatalogueWindow::showSuccessMessage(const QString &, const QString &text)
{
    ++openDialogs;
    // The message text is stored in the route slot and the title is dropped, so a test can check
    // the text but not the title.
    calls.push_back({QStringLiteral("message"), text, {}});
}

bool RecordingCatalogueWindow::closeDialog()
{
    // Recorded before the test, so an attempt with no dialog open also shows up in calls.
    calls.push_back({QStringLiteral("closeDialog"), {}, {}});
    if (openDialogs == 0)
        return false;
    --openDialogs;
    return true;
}

std::optional<QString> RecordingCatalogueWindow::chooseSaveFile(const QString &, const QString &fileName,
                                                               const QString &)
{
    calls.push_back({QStringLiteral("save"), fileName, {}});
    // Left unset, savePath plays the user cancelling the dialog.
    return savePath;
}

// The names are those recorded, not always the method names: a message, its closing and a return
// give "message", "closeDialog", "returnTo".
QStringList RecordingCatalogueWindow::trail() const
{
    QStringList out;
    for (const Call &c : calls)
        out << c.what;
    return out;
}
