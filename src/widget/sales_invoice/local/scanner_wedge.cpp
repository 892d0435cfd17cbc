#include "widget/sales_invoice/local/scanner_wedge.h"

#include "platform/clock.h"
#include "platform/scan_pace.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace {

constexpr qint64 kScanGapMs = scan_pace::kCodeGapMs;
constexpr qint64 kScannerGapMs = scan_pace::kScannerGapMs;

} // namespace

bool ScannerWedge::s_givingBack = false;

ScannerWedge::ScannerWedge(QWidget *screen, Hooks hooks)
    : QObject(screen), m_screen(screen), m_hooks(std::move(hooks)), m_lastKeyTime(Clock::current().now()),
      m_lastPressTime(m_lastKeyTime), m_held(int(kScanGapMs), [this] {
          giveBackHeld();
          endRun();
      })
{
}

// The first characters of a scan reached the focused control as they came, not yet known
// to be a scanner's: what they did is undone, and the rest, held back, goes.
void ScannerWedge::takeBackRun()
{
    m_held.drop();
    const QPointer<QLineEdit> field = m_runField;
    m_runField.clear();
    if (field && field->isEnabled() && !field->isReadOnly() && field->text() != m_runFieldText) {
        field->setText(m_runFieldText);
        Q_EMIT field->textEdited(m_runFieldText);
    }
    if (m_hooks.burstIsScan)
        m_hooks.burstIsScan();
}

// Keys held back that no scanner's Enter followed were a person's: they go to the control
// they were typed into, as typed (its own rules, a length limit say, apply to them).
void ScannerWedge::giveBackHeld()
{
    s_givingBack = true;
    m_held.giveBack();
    s_givingBack = false;
}

void ScannerWedge::endRun()
{
    m_runLength = 0;
    m_runField.clear();
}

ScannerWedge::~ScannerWedge()
{
    if (m_installed)
        qApp->removeEventFilter(this);
}

void ScannerWedge::setActive(bool on)
{
    if (on == m_installed)
        return;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    m_installed = on;
}

// The control the window hands its keys to: the application's focus widget while the
// window is active; otherwise the control the window last gave the focus to, which still
// gets the keys the window system sends (a till without a window manager never counts
// its window active). Null: the window keeps them itself.
QWidget *ScannerWedge::keyTarget() const
{
    QWidget *window = m_screen->window();
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == window)
        return focus;
    return window->focusWidget();
}

// The first widget a key event is delivered to: the window's key target, or the window
// itself when there is none. Key events that go on to a parent are seen once only.
bool ScannerWedge::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (s_givingBack || !w || !m_screen->isVisible() || w->window() != m_screen->window())
        return false;
    QWidget *focus = keyTarget();
    if (focus ? w != focus : !w->isWindow())
        return false;
    if (m_hooks.hears && !m_hooks.hears(focus))
        return false;
    m_scanned = false;
    handleKey(static_cast<QKeyEvent *>(event));
    // A scan's characters and its Enter are the scanner's, not the focused control's
    // (they must not type into a field, press a focused button or submit a form).
    return m_scanned;
}

bool ScannerWedge::targetIsOwnScanField() const
{
    QWidget *area = m_hooks.ownScanArea ? m_hooks.ownScanArea() : nullptr;
    const QWidget *focus = keyTarget();
    if (m_hooks.takesOwnScans)
        return focus && m_hooks.takesOwnScans(focus);
    return focus && area && area->isAncestorOf(focus) && qobject_cast<const QLineEdit *>(focus);
}

// The window system stamps each key with the moment it was typed; a busy interface thread
// handles keys late and in bunches, so the moments they are handled say nothing of who
// typed them. Keys made without a stamp (forwarded, synthetic) are timed by the clock.
qint64 ScannerWedge::gapSince(const QKeyEvent *event, const QDateTime &now, quint64 stamp, const QDateTime &time)
{
    if (event->timestamp() != 0 && stamp != 0)
        return std::max<qint64>(0, qint64(event->timestamp()) - qint64(stamp));
    return time.msecsTo(now);
}

void ScannerWedge::handleKey(QKeyEvent *event)
{
    const QDateTime now = Clock::current().now();
    if (gapSince(event, now, m_lastKeyStamp, m_lastKeyTime) > kScanGapMs) {
        giveBackHeld();
        m_buffer.clear();
        endRun();
    }
    m_lastKeyTime = now;
    m_lastKeyStamp = event->timestamp();
    if (event->type() != QEvent::KeyPress)
        return;
    const QString text = event->text();
    if (text.isEmpty())
        return;
    // A scanner's pace is timed from press to press: a person's key held until just before
    // the next one is pressed is still a person's.
    const bool atPace = m_runLength > 0 && gapSince(event, now, m_lastPressStamp, m_lastPressTime) <= kScannerGapMs;
    m_lastPressTime = now;
    m_lastPressStamp = event->timestamp();
    if (!atPace) {
        // The keys before slowed to a person's pace: they go where they were typed, before this one.
        giveBackHeld();
        endRun();
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QString code = m_buffer.right(m_runLength);
        const bool scan = atPace && m_runLength >= m_hooks.shortestCode && !targetIsOwnScanField();
        m_buffer.clear();
        if (!scan) {
            // A person's Enter (or the barcode cart's own scan field's): the focused control's.
            giveBackHeld();
            endRun();
            return;
        }
        takeBackRun();
        endRun();
        // Its Enter is the scanner's too: it must not press a focused button or submit a form.
        m_scanned = true;
        // Blanks and Enter are no code: nothing is looked up.
        if (!code.trimmed().isEmpty() && m_hooks.onScan)
            m_hooks.onScan(code);
        return;
    }
    const ushort first = text.at(0).unicode();
    if (first < 32 || first > 126) {
        // No scanner types it (Backspace, Escape, a letter beyond ASCII): the run was a person's.
        giveBackHeld();
        endRun();
        return;
    }
    if (m_runLength == 0) {
        // A run of keys that may be a scanner's starts here: what the focused control holds
        // now is what it held before the scanner, if it is one.
        auto *field = qobject_cast<QLineEdit *>(keyTarget());
        if (!field)
            if (auto *spin = qobject_cast<QAbstractSpinBox *>(keyTarget()))
                field = spin->findChild<QLineEdit *>();
        m_runField = field;
        m_runFieldText = field ? field->text() : QString();
        if (m_hooks.burstStarts && !targetIsOwnScanField())
            m_hooks.burstStarts();
    }
    ++m_runLength;
    m_buffer += text.at(0);
    if (m_runLength >= scan_pace::kCodeMinLength && !targetIsOwnScanField()) {
        // As many keys at a scanner's pace as a code has: the rest waits for its Enter,
        // or for the pause that shows it was a person's.
        QWidget *target = keyTarget();
        m_held.hold(target ? target : m_screen->window(), event);
        m_scanned = true;
    }
}
