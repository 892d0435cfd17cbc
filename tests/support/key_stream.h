#pragma once

// Keys as the window system hands them over: each stamped with the moment it was typed
// and sent to whatever holds the focus when it arrives, so a scanner (a few milliseconds
// a key) and a person (a tenth of a second or more) can be told apart by the stamps alone,
// however long the screen takes to handle each key.
//
// ThroughWindow hands each key to the window itself, as the window system does: the
// window passes it to the control it last gave the focus to, or keeps it when there is
// none, whether or not the application counts the window active (a till in an X session
// without a window manager gets its keys that way with no focus widget at all).

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace key_stream {

class KeyStream {
public:
    enum class Delivery { ToFocusWidget, ThroughWindow };
    explicit KeyStream(QWidget *window, Delivery delivery = Delivery::ToFocusWidget)
        : m_window(window), m_delivery(delivery)
    {
    }

    // Time passes without a key.
    void wait(int ms) { m_time += quint64(ms); }

    // One key pressed and let go `gapMs` after the key before.
    void key(Qt::Key key, const QString &text = {}, int gapMs = 150, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_time += quint64(gapMs);
        send(QEvent::KeyPress, key, text, modifiers);
        m_time += 1;
        send(QEvent::KeyRelease, key, text, modifiers);
    }
    void enter(int gapMs = 150) { key(Qt::Key_Return, QStringLiteral("\r"), gapMs); }

    // Printable characters, `gapMs` apart.
    void type(const QString &text, int gapMs = 150)
    {
        for (QChar c : text)
            key(keyOf(c), QString(c), gapMs);
    }

    // A person's keys on an exact schedule: each pressed `gapMs` after the press before and
    // let go `holdMs` after its own press (past the next press, when held that long, as in
    // a roll-over); then Enter `enterGapMs` after the last press, unless it is negative.
    void typeHeld(const QString &text, int gapMs, int holdMs, int enterGapMs = -1)
    {
        struct Stamped {
            quint64 at;
            QEvent::Type type;
            Qt::Key key;
            QString text;
        };
        std::vector<Stamped> events;
        quint64 press = m_time;
        const auto add = [&](Qt::Key k, const QString &t, int gap) {
            press += quint64(gap);
            events.push_back({press, QEvent::KeyPress, k, t});
            events.push_back({press + quint64(std::max(1, holdMs)), QEvent::KeyRelease, k, t});
        };
        for (QChar c : text)
            add(keyOf(c), QString(c), gapMs);
        if (enterGapMs >= 0)
            add(Qt::Key_Return, QStringLiteral("\r"), enterGapMs);
        // A release at the moment of a press comes first.
        std::stable_sort(events.begin(), events.end(), [](const Stamped &a, const Stamped &b) {
            return a.at < b.at || (a.at == b.at && a.type == QEvent::KeyRelease && b.type == QEvent::KeyPress);
        });
        for (const Stamped &e : events) {
            m_time = e.at;
            send(e.type, e.key, e.text, Qt::NoModifier);
        }
    }

    // A scanner: the code then Enter, `gapMs` a key, after a pause that starts a new code.
    void scan(const QString &code, int gapMs = 5)
    {
        wait(600);
        type(code, gapMs);
        enter(gapMs);
    }

private:
    static Qt::Key keyOf(QChar c)
    {
        const QChar upper = c.toUpper();
        if (upper.unicode() >= 0x20 && upper.unicode() <= 0x7E)
            return Qt::Key(upper.unicode());
        return Qt::Key_unknown;
    }

    void send(QEvent::Type type, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(type, key, modifiers, text);
        event.setTimestamp(m_time);
        if (m_delivery == Delivery::ThroughWindow && m_window->window()->windowHandle()) {
            QApplication::sendEvent(m_window->window()->windowHandle(), &event);
        } else {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window->window();
            QApplication::sendEvent(target, &event);
        }
        // What the key set off (a focus move, a redraw) runs before the next key arrives.
        QApplication::processEvents();
    }

    QWidget *m_window;
    Delivery m_delivery;
    quint64 m_time = 1'000'000;
};

// The controls of a screen a person can put the keyboard focus in: shown, enabled, taking
// the focus from Tab or a click.
inline QList<QWidget *> focusableControls(QWidget *screen)
{
    QList<QWidget *> out;
    for (QWidget *w : screen->findChildren<QWidget *>())
        if (w->isVisibleTo(screen) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0
            && !w->focusProxy())
            out << w;
    return out;
}

// Gives the keyboard focus to each of `controls` in turn (first to none, when `withNone`:
// the window then remembers no control) and runs `body` with the control, the line field
// it is (if any) and the text that field held. A control a step before hid or disabled is
// passed over; a fatal failure ends the walk. Answers how many controls were tried.
using FocusStep = std::function<void(QWidget *control, QLineEdit *field, const QString &before)>;
inline int eachFocus(QWidget *screen, const QList<QWidget *> &controls, bool withNone, const FocusStep &body,
                     const std::function<void()> &settle = [] { QApplication::processEvents(); })
{
    const QList<QPointer<QWidget>> steps(controls.begin(), controls.end());
    int tried = 0;
    for (qsizetype i = withNone ? -1 : 0; i < steps.size(); ++i) {
        QWidget *control = i < 0 ? nullptr : steps[i].data();
        if (i >= 0 && (!control || !control->isEnabled() || !control->isVisible()))
            continue;
        SCOPED_TRACE(control ? control->metaObject()->className() + (" " + control->objectName()).toStdString()
                             : std::string("nothing"));
        if (control)
            control->setFocus();
        else if (QWidget *f = screen->focusWidget())
            f->clearFocus();
        settle();
        auto *field = qobject_cast<QLineEdit *>(control);
        body(control, field, field ? field->text() : QString());
        ++tried;
        if (::testing::Test::HasFatalFailure())
            break;
    }
    return tried;
}

} // namespace key_stream
