#pragma once

#include <QObject>

// Base of every screen controller: it holds the screen's state and rules, and tells
// its screen to rebuild through updated(). onInit runs once, when the controller is
// first registered; onClose when it is removed from the registry.
class Controller : public QObject {
    Q_OBJECT
public:
    explicit Controller(QObject *parent = nullptr) : QObject(parent) {}

    virtual void onInit() {}
    virtual void onClose() {}

    // Asks the screens bound to this controller to rebuild.
    void update() { Q_EMIT updated(); }

Q_SIGNALS:
    void updated();
};
