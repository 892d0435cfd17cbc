#include "platform/ui/dialog_scan_guard.h"

#include "platform/scan_pace.h"
#include "platform/translator.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

// How long a held character waits for the key after it before it is a person's.
constexpr int kHoldMs = 100;

const char *const kGuarded = "dialogScanGuard";
const char *const kTakesCodes = "takesScannedCodes";

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isCharacter(const QKeyEvent *key)
{
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).unicode() > 32 && text.at(0).unicode() != 127;
}

// The line field a character typed into `target` goes into, if it is one.
QLineEdit *fieldOf(QWidget *target)
{
    if (auto *line = qobject_cast<QLineEdit *>(target))
        return line->isReadOnly() ? nullptr : line;
    if (qobject_cast<QAbstractSpinBox *>(target))
        return target->findChild<QLineEdit *>();
    return nullptr;
}

// Puts a Form guard on each dialog window as it shows.
class DialogWindows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow() || dialog->property(kGuarded).toBool() || dialog->property(kTakesCodes).toBool())
            return false;
        // Not while the show is being dispatched: a filter installed meanwhile would make
        // the application pass over one of the filters still to hear it.
        QPointer<QDialog> shown(dialog);
        QTimer::singleShot(0, dialog, [shown] {
            if (shown && !shown->property(kGuarded).toBool())
                new DialogScanGuard(shown, DialogScanGuard::Kind::Form);
        });
        return false;
    }
};

} // namespace

DialogScanGuard::DialogScanGuard(QWidget *dialog, Kind kind, QLabel *notice)
    : QObject(dialog), m_dialog(dialog), m_kind(kind), m_notice(notice), m_held(kHoldMs, [this] { giveBackHeld(); })
{
    dialog->setProperty(kGuarded, true);
    m_clock.start();
    qApp->installEventFilter(this);
}

DialogScanGuard::~DialogScanGuard()
{
    qApp->removeEventFilter(this);
}

QLabel *DialogScanGuard::guardQuestion(QWidget *question)
{
    auto *line = new QLabel(question);
    line->setObjectName(QStringLiteral("scanRefused"));
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: #C62828;"));
    line->hide();
    new DialogScanGuard(question, Kind::Question, line);
    return line;
}

QString DialogScanGuard::refusalText()
{
    // The Arabic unless the interface speaks English, as the texts built in code are.
    return Translator::instance().language() == QLatin1String("en")
               ? QStringLiteral("A scan cannot answer this question. Answer it with its buttons.")
               : QStringLiteral("لا يجيب المسح بالماسح عن هذا السؤال. أجب عنه بأزراره.");
}

void DialogScanGuard::guardDialogWindows()
{
    static DialogWindows *windows = nullptr;
    if (windows || !QCoreApplication::instance())
        return;
    windows = new DialogWindows(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(windows);
}

void DialogScanGuard::letCodesIn(QWidget *dialog)
{
    dialog->setProperty(kTakesCodes, true);
}

bool DialogScanGuard::refuse(int key, bool codeStarts)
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

bool DialogScanGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (m_held.replaying() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !m_dialog)
        return false;
    const bool inside = m_dialog->isWindow() ? w->window() == m_dialog : (w == m_dialog || m_dialog->isAncestorOf(w));
    if (!inside)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Keys go on to the parents of the widget they were sent to: each is seen once, at the
    // control that has the dialog's focus (or the dialog itself).
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !(focus == m_dialog || m_dialog->isAncestorOf(focus)))
        focus = m_dialog->focusWidget();
    QWidget *target = focus ? focus : m_dialog.data();
    if (event->type() == QEvent::KeyRelease) {
        if (!key->isAutoRepeat() && m_heldDown.contains(key->key())) {
            m_heldDown.remove(key->key());
            return true;
        }
        if (w != target || m_held.empty())
            return false;
        // The release of a held press follows it.
        hold(key, w);
        return true;
    }
    if (w != target)
        return false;
    return m_kind == Kind::Question ? questionKey(key) : formKey(key, w);
}

bool DialogScanGuard::questionKey(QKeyEvent *key)
{
    const bool stamped = key->timestamp() != 0;
    const qint64 now = stamped ? qint64(key->timestamp()) : m_clock.elapsed();
    const bool inCode = m_lastCharacter >= 0 && stamped == m_stamped && now - m_lastCharacter <= scan_pace::kCodeGapMs;
    if (isCharacter(key)) {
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

bool DialogScanGuard::formKey(QKeyEvent *key, QWidget *target)
{
    // Keys without the window system's stamp were made by the program, not typed.
    if (key->timestamp() == 0) {
        endRun();
        return false;
    }
    const int k = key->key();
    const QString text = key->text();
    const bool enter = isEnter(k);
    const bool character = !enter && !text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127;
    if (!enter && !character) {
        // The Shift a scanner presses for a capital leaves the run as it is; any other key
        // (Backspace, an arrow, Tab) is a person's, after what they typed before it.
        if (k != Qt::Key_Shift && k != Qt::Key_Control && k != Qt::Key_Alt && k != Qt::Key_Meta)
            endRun();
        return false;
    }
    const qint64 now = qint64(key->timestamp());
    const bool runGoesOn = m_runLength > 0 && m_lastPress >= 0 && now - m_lastPress <= scan_pace::kScannerGapMs;
    m_lastPress = now;
    if (enter) {
        if (runGoesOn && m_runLength >= scan_pace::kCodeMinLength) {
            // A code: what its characters did is undone, and its Enter answers nothing.
            dropRun();
            m_heldDown.insert(k);
            return true;
        }
        // A person's Enter (or an auto-type tool's): it goes after what was typed before it.
        endRun();
        return false;
    }
    if (!runGoesOn) {
        // The keys before, if any, were not a code: they stay where they went.
        endRun();
        m_field = fieldOf(target);
        m_fieldBefore = m_field ? m_field->text() : QString();
    }
    ++m_runLength;
    // A field takes the character now and gives it back if the run ends as a code; a
    // control where it would act at once waits with it.
    if (m_field && m_field == fieldOf(target))
        return false;
    hold(key, target);
    return true;
}

void DialogScanGuard::endRun()
{
    giveBackHeld();
    m_field.clear();
    m_runLength = 0;
}

void DialogScanGuard::dropRun()
{
    m_held.drop();
    takeBackField();
    m_runLength = 0;
}

void DialogScanGuard::hold(QKeyEvent *key, QWidget *target)
{
    m_held.hold(target, key);
}

void DialogScanGuard::giveBackHeld()
{
    m_held.giveBack();
}

void DialogScanGuard::takeBackField()
{
    const QPointer<QLineEdit> field = m_field;
    m_field.clear();
    if (field && field->text() != m_fieldBefore) {
        field->setText(m_fieldBefore);
        Q_EMIT field->textEdited(m_fieldBefore);
    }
}
