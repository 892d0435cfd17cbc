#pragma once

#include <QObject>

// Installed on the application by the main window: Enter (or the keypad's Enter) on a
// focused push or tool button presses it, as Space does, so a cashier working from the
// keyboard alone can press what Tab reached, in a dialog card as on a screen.
class EnterPressesButtons : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
