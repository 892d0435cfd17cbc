#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QKeyEvent;
class QWidget;

// Keys kept from the control they were typed into until a run of keys shows whether a
// scanner or a person typed them; a person's go to their control as typed, in order.
class HeldKeys {
public:
    // `due` runs when no key was held for `waitMs` after the last one.
    HeldKeys(int waitMs, std::function<void()> due);

    void hold(QWidget *target, const QKeyEvent *key);
    // The keys were a scanner's: none goes.
    void drop();
    bool empty() const { return m_keys.empty(); }
    // Each key to its control, in order; replaying() meanwhile.
    void giveBack();
    bool replaying() const { return m_replaying; }

private:
    struct Held {
        QPointer<QWidget> target;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> m_keys;
    QTimer m_wait;
    bool m_replaying = false;
};
