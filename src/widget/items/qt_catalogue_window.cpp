/*
 * Passes screen changes to the Router singleton and shows messages and file choices as dialogs
 * over whichever window parentWindow() finds. It keeps no state, so each call asks the router or
 * the application afresh. back() closes an open modal window before it leaves a screen, while
 * closeWith() goes straight to the router with its result.
 */
#include "widget/items/qt_catalogue_window.h"

#include "platform/paths.h"
#include "platform/ui/page_question.h"
#include "platform/ui/router.h"
#include "widget/general/kit_style_items.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// There is no active window while another application has the focus, so a visible top-level window
// is taken instead. A null result leaves the dialog without a parent.
QWidget *parentWindow()
{
    if (QWidget *w = QApplication::activeWindow())
        return w;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (w->isVisible())
            return w;
    return nullptr;
}

} // namespace

void QtCatalogueWindow::push(const QString &route, const QVariantMap &arguments)
{
    Router::instance().push(route, arguments);
}

QString QtCatalogueWindow::currentRoute() const
{
    return Router::instance().currentRoute();
}

void QtCatalogueWindow::replace(const QString &route)
{
    Router::instance().replace(route);
}

void QtCatalogueWindow::clearAllAndOpen(const QString &route)
{
    Router::instance().clearAllAndOpen(route);
}

void QtCatalogueWindow::returnTo(const QString &route)
{
    if (Router::instance().currentRoute() != route)
        Router::instance().returnTo(route);
}

void QtCatalogueWindow::back()
{
    if (!closeDialog())
        Router::instance().back();
}

void QtCatalogueWindow::closeWith(const QVariant &result)
{
    Router::instance().back(result);
}

void QtCatalogueWindow::showSuccessMessage(const QString &title, const QString &text)
{
    auto *dialog = new QDialog(parentWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(title);
    dialog->setStyleSheet(kit_style::catalogueSuccessSheet());
    auto *layout = new QVBoxLayout(dialog);
    auto *heading = new QLabel(title, dialog);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    auto *body = new QLabel(text, dialog);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(body);
    dialog->open();
}

// True means a modal window was found and asked to close. A dialog is rejected, so code waiting on
// it sees a cancel. Only the topmost one is handled: with two stacked, the lower stays open.
bool QtCatalogueWindow::closeDialog()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
    return true;
}

std::optional<QString> QtCatalogueWindow::chooseSaveFile(const QString &title, const QString &fileName,
                                                         const QString &extension)
{
    const QString start = QDir(paths::documents()).filePath(fileName);
    // Must exist before the file dialog, whose nested event loop lets the page change while the
    // user chooses. A path picked after the page was left is dropped, just like a cancel.
    const page_question::Scope question;
    const QString path = QFileDialog::getSaveFileName(parentWindow(), title, start,
                                                      QStringLiteral("(*.%1)").arg(extension), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (path.isEmpty() || question.pageLeft())
        return std::nullopt;
    return path;
}

void QtCatalogueWindow::ensureInstalled()
{
    // Static because install() is given its address, which has to stay valid after this call. A
    // window installed earlier is kept.
    static QtCatalogueWindow window;
    if (!CatalogueWindow::current())
        CatalogueWindow::install(&window);
}
