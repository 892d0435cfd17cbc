#include "platform/ui/question_scan_guard.h"

#include "platform/translator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace {

// Keys further apart than this belong to different codes (as on the sales screens).
constexpr qint64 kCodeGapMs = 500;

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

QuestionScanGuard::QuestionScanGuard(QWidget *question, QLabel *notice)
    : QObject(question), m_question(question), m_notice(notice)
{
    m_clock.start();
    qApp->installEventFilter(this);
}

QuestionScanGuard::~QuestionScanGuard()
{
    qApp->removeEventFilter(this);
}

QString QuestionScanGuard::refusalText()
{
    // The Arabic unless the interface speaks English, as the texts built in code are.
    return Translator::instance().language() == QLatin1String("en")
               ? QStringLiteral("A scan cannot answer this question. Answer it with its buttons.")
               : QStringLiteral("لا يجيب المسح بالماسح عن هذا السؤال. أجب عنه بأزراره.");
}

bool QuestionScanGuard::refuse(int key, bool codeStarts)
{
    m_heldDown.insert(key);
    if (m_notice && m_notice->isHidden()) {
        m_notice->setText(refusalText());
        m_notice->setVisible(true);
    }
    // One sound a code, not one a character.
    if (codeStarts)
        QApplication::beep();
    return true;
}

bool QuestionScanGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !m_question || w->window() != m_question)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyRelease) {
        if (key->isAutoRepeat() || !m_heldDown.contains(key->key()))
            return false;
        m_heldDown.remove(key->key());
        return true;
    }
    // Keys go on to the parents of the widget they were sent to: each press is seen once,
    // at the control that has the question's focus (or the question itself).
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != m_question)
        focus = m_question->focusWidget();
    if (w != (focus ? focus : m_question.data()))
        return false;
    const bool stamped = key->timestamp() != 0;
    const qint64 now = stamped ? qint64(key->timestamp()) : m_clock.elapsed();
    const bool inCode = m_lastCharacter >= 0 && stamped == m_stamped && now - m_lastCharacter <= kCodeGapMs;
    const QString text = key->text();
    const bool character = !text.isEmpty() && text.at(0).unicode() > 32 && text.at(0).unicode() != 127;
    if (character) {
        // No question is answered by typing: a character is a code's (or a slip).
        m_lastCharacter = now;
        m_stamped = stamped;
        return refuse(key->key(), !inCode);
    }
    if ((isEnter(key->key()) || key->key() == Qt::Key_Space) && inCode) {
        // The Enter or blank of a code just read.
        m_lastCharacter = now;
        return refuse(key->key(), false);
    }
    return false;
}
