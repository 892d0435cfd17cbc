/*
 * Clicks the focused button on an Enter press and swallows that key; whatever fails a check passes
 * on untouched.
 */
#include "platform/ui/enter_presses_buttons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

bool EnterPressesButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // The keypad's Enter carries KeypadModifier, so that flag must be let through; Ctrl+Enter is
    // left to others.
    if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button)))
        return false;
    if (button != QApplication::focusWidget() || !button->isEnabled() || !button->isVisible())
        return false;
    if (key->isAutoRepeat())
        return true;   // a held Enter presses once
    // The click may delete the button, so nothing touches it afterwards.
    button->click();
    return true;
}
