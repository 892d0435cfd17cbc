#include "platform/ui/one_copy.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

#include <algorithm>

namespace one_copy {

namespace {

// What a press opens: a dialog window, or a card laid over a window.
bool opensOver(QObject *watched)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    if (auto *dialog = qobject_cast<QDialog *>(w))
        return dialog->isWindow();
    return w->inherits("OverlayLayer");
}

class Guard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            // Every press, by the mouse, the keys or a reader (a click, or an animated
            // one), says so first; the press is over once the button's own handlers ran.
            if (auto *button = qobject_cast<QAbstractButton *>(watched)) {
                connect(button, &QAbstractButton::pressed, this, &Guard::pressed, Qt::UniqueConnection);
                connect(button, &QAbstractButton::clicked, this, &Guard::clicked, Qt::UniqueConnection);
            }
            return false;
        }
        if (event->type() != QEvent::Show || !m_pressing || !opensOver(watched))
            return false;
        auto *shown = static_cast<QWidget *>(watched);
        const QPointer<QAbstractButton> opener = m_pressing;
        m_pressing = nullptr;
        m_open.removeIf([](const Opened &o) { return !o.button || !o.open; });
        auto it = std::find_if(m_open.begin(), m_open.end(), [&](const Opened &o) { return o.button == opener; });
        if (it == m_open.end()) {
            m_open.push_back({opener, shown});
            return false;
        }
        QPointer<QWidget> &open = it->open;
        if (!open->isVisible() || open == shown) {
            open = shown;
            return false;
        }
        // A second copy: never on the screen, and closed once its own loop, if any, runs;
        // a dialog kept to be opened again shows the next time.
        shown->setAttribute(Qt::WA_DontShowOnScreen);
        QMetaObject::invokeMethod(
            shown,
            [copy = QPointer<QWidget>(shown)] {
                if (auto *dialog = qobject_cast<QDialog *>(copy.data()))
                    dialog->reject();
                else if (copy)
                    QMetaObject::invokeMethod(copy, "dismiss");
                if (copy)
                    copy->setAttribute(Qt::WA_DontShowOnScreen, false);
            },
            Qt::QueuedConnection);
        open->raise();
        if (open->isWindow())
            open->activateWindow();
        return false;
    }

private:
    void pressed() { m_pressing = qobject_cast<QAbstractButton *>(sender()); }
    void clicked()
    {
        if (m_pressing == sender())
            m_pressing = nullptr;
    }

    struct Opened {
        QPointer<QAbstractButton> button;
        QPointer<QWidget> open;
    };

    QPointer<QAbstractButton> m_pressing;
    // Each button and what its press opened, while both live.
    QList<Opened> m_open;
};

} // namespace

void guardDialogButtons()
{
    static Guard *guard = nullptr;
    if (guard || !QCoreApplication::instance())
        return;
    guard = new Guard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
}

} // namespace one_copy
