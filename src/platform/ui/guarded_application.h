#pragma once

#include <QApplication>

// The application object whose event delivery catches what a screen throws: the error
// is printed as a toolkit error and the process goes on.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Installs the process-wide handler of uncaught errors (terminate handler).
void installUncaughtErrorHandler();
