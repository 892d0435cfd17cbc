/*
 * Rewrites typed digits and separators as Western ones before a text field handles them. A key
 * press is swallowed and a replacement sent in its place, while an input method's commit is edited
 * and passed on. The replacement comes through this filter again, where text that no longer
 * changes is let through.
 */
#include "platform/ui/western_digit_keys.h"

#include "platform/number_text.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool isTextField(QObject *o)
{
    return qobject_cast<QLineEdit *>(o) || qobject_cast<QTextEdit *>(o) || qobject_cast<QPlainTextEdit *>(o)
           || qobject_cast<QAbstractSpinBox *>(o);
}

} // namespace

bool WesternDigitKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text.isEmpty() || !isTextField(watched))
            return false;
        const QString western = number_text::westernDigits(text);
        if (western == text)
            return false;
        // The key travels on with the Western text; the original goes no further.
        const int code = western.size() == 1 ? western.at(0).unicode() : key->key();
        // A single character serves as its own key code: "٥" becomes "5", 0x35, which is
        // Qt::Key_5. Longer text keeps the original code.
        QKeyEvent replaced(QEvent::KeyPress, code, key->modifiers(), key->nativeScanCode(),
                           key->nativeVirtualKey(), key->nativeModifiers(), western, key->isAutoRepeat(),
                           quint16(key->count()), key->device());
        // When it was typed goes with it: the scanner tells a scanner from a person by it.
        replaced.setTimestamp(key->timestamp());
        // sendEvent() delivers before it returns, so an event on the stack is enough.
        QCoreApplication::sendEvent(watched, &replaced);
        return true;
    }
    if (event->type() == QEvent::InputMethod && isTextField(watched)) {
        auto *im = static_cast<QInputMethodEvent *>(event);
        const QString western = number_text::westernDigits(im->commitString());
        if (western != im->commitString())
            im->setCommitString(western, im->replacementStart(), im->replacementLength());
    }
    return false;
}
