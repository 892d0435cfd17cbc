/*
 * Runs modal questions, notices and progress over one window, and hands snackbars and field
 * refusals to a separate host. confirm() and notice() return only once their dialog has ended,
 * while showProgress() returns at once with the function that closes its dialog.
 */
#pragma once

#include "platform/dialogs.h"

#include <QPointer>

class QWidget;
class SnackbarHost;

// Dialogs drawn over the main window.
class QtDialogs : public Dialogs {
public:
    QtDialogs(QWidget *window, SnackbarHost *snackbars);

    bool confirm(const QString &title, const QString &message, const QString &yesText,
                 const QString &noText) override;
    void notice(const QColor &background, const QString &title, const QString &message,
                const QString &okText) override;
    std::function<void()> showProgress() override;
    void showSnackbar(const QColor &background, const QString &title, const QString &message) override;
    void showRefusal(const QObject *field, const QColor &background, const QString &title,
                     const QString &message) override;
    void withdrawRefusal(const QObject *field) override;
    OnShow onShow() const override;

private:
    // Neither is owned: once the host is destroyed, the snackbar calls do nothing.
    QPointer<QWidget> m_window;
    QPointer<SnackbarHost> m_snackbars;
};
