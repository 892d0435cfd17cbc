/*
 * Builds the window around its page stack and decides whether a close goes through or is only
 * announced.
 */
#include "platform/ui/main_window.h"

#include "platform/ui/enter_presses_buttons.h"
#include "platform/ui/snackbar_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStackedWidget>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    m_pages = new QStackedWidget(this);
    setCentralWidget(m_pages);
    m_snackbars = new SnackbarHost(this);
    qApp->installEventFilter(new EnterPressesButtons(this));
    resize(1280, 800);
}

void MainWindow::destroyWindow()
{
    // Set before close(), or closeEvent() would refuse while m_preventClose is on.
    m_destroying = true;
    close();
    QApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_preventClose && !m_destroying) {
        event->ignore();
        Q_EMIT closeRequested();
        return;
    }
    event->accept();
}
