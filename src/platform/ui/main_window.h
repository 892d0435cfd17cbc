#pragma once

#include "platform/window_service.h"

#include <QMainWindow>

class QStackedWidget;
class SnackbarHost;

// The one main window: its content is the router's current page, with the snackbars
// floating over it. The close button only raises closeRequested().
class MainWindow : public QMainWindow, public WindowService {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    QStackedWidget *pages() const { return m_pages; }
    SnackbarHost *snackbars() const { return m_snackbars; }

    void setPreventClose(bool prevent) override { m_preventClose = prevent; }
    void destroyWindow() override;

Q_SIGNALS:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QStackedWidget *m_pages;
    SnackbarHost *m_snackbars;
    bool m_preventClose = false;
    bool m_destroying = false;
};
