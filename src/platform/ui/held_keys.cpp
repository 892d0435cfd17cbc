/*
 * Queues copies of key events and either drops or replays them, with one timer restarted by each
 * key held.
 */
#include "platform/ui/held_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

HeldKeys::HeldKeys(int waitMs, std::function<void()> due)
{
    m_wait.setSingleShot(true);
    m_wait.setInterval(waitMs);
    QObject::connect(&m_wait, &QTimer::timeout, [due = std::move(due)] { due(); });
}

void HeldKeys::hold(QWidget *target, const QKeyEvent *key)
{
    m_keys.push_back({target, std::unique_ptr<QEvent>(key->clone())});
    m_wait.start();
}

void HeldKeys::drop()
{
    m_wait.stop();
    m_keys.clear();
}

void HeldKeys::giveBack()
{
    m_wait.stop();
    std::vector<Held> keys;
    // Emptied first: a key held while these are sent joins a fresh list, not the one being walked.
    keys.swap(m_keys);
    m_replaying = true;
    for (Held &h : keys)
        if (h.target)
            QApplication::sendEvent(h.target, h.event.get());
    m_replaying = false;
}
