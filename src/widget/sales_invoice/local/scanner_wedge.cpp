#include "widget/sales_invoice/local/scanner_wedge.h"

#include "platform/clock.h"
#include "platform/scan_pace.h"
#include "widget/general/overlay_layer.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace {

constexpr qint64 kScanGapMs = scan_pace::kCodeGapMs;
constexpr qint64 kScannerAverageGapMs = scan_pace::kScannerGapMs;
constexpr int kScannerBurst = scan_pace::kCodeMinLength;

// A field the user types text into.
bool isTextEntry(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    if (const auto *edit = qobject_cast<const QTextEdit *>(w))
        return !edit->isReadOnly();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(w))
        return !edit->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(w) != nullptr;
}

} // namespace

ScannerWedge::ScannerWedge(QWidget *screen, Hooks hooks)
    : QObject(screen), m_screen(screen), m_hooks(std::move(hooks)), m_lastKeyTime(Clock::current().now())
{
    m_burstEnd.setSingleShot(true);
    m_burstEnd.setInterval(int(kScanGapMs));
    connect(&m_burstEnd, &QTimer::timeout, this, &ScannerWedge::giveBackUnfinishedBurst);
}

void ScannerWedge::giveBackUnfinishedBurst()
{
    if (!m_scannerBurst || m_buffer.isEmpty())
        return;
    const QPointer<QLineEdit> field = m_burstField;
    const QString typed = m_buffer;
    m_buffer.clear();
    m_burstField.clear();
    m_scannerBurst = false;
    m_runStart = 0;
    if (!field || !field->isEnabled() || field->isReadOnly() || field->text() != m_burstFieldText)
        return;
    // Each key as typing puts it: over the selection it had, through the field's limits
    // (a key the field would not take is not taken now either).
    if (m_burstSelectionStart >= 0)
        field->setSelection(m_burstSelectionStart, m_burstSelectionLength);
    else
        field->setCursorPosition(m_burstCursor);
    for (const QChar c : typed)
        field->insert(QString(c));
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
    if (!w || !m_screen->isVisible() || w->window() != m_screen->window())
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
qint64 ScannerWedge::gapSinceLastKey(const QKeyEvent *event, const QDateTime &now) const
{
    if (event->timestamp() != 0 && m_lastKeyStamp != 0)
        return std::max<qint64>(0, qint64(event->timestamp()) - qint64(m_lastKeyStamp));
    return m_lastKeyTime.msecsTo(now);
}

qint64 ScannerWedge::sinceBurstStart(const QKeyEvent *event, const QDateTime &now) const
{
    if (event->timestamp() != 0 && m_burstStartStamp != 0)
        return std::max<qint64>(0, qint64(event->timestamp()) - qint64(m_burstStartStamp));
    return m_burstStart.msecsTo(now);
}

void ScannerWedge::handleKey(QKeyEvent *event)
{
    const QDateTime now = Clock::current().now();
    const qint64 gap = gapSinceLastKey(event, now);
    if (gap > kScanGapMs) {
        giveBackUnfinishedBurst();
        m_burstEnd.stop();
        m_buffer.clear();
        m_burstField.clear();
        m_scannerBurst = false;
        m_runStart = 0;
    }
    m_lastKeyTime = now;
    m_lastKeyStamp = event->timestamp();
    if (event->type() != QEvent::KeyPress)
        return;
    const QString text = event->text();
    if (text.isEmpty())
        return;
    if (m_scannerBurst && gap > kScannerAverageGapMs) {
        // A scanner keeps its pace up to its Enter: keys that slow to a person's were a
        // person rolling over a few keys. What was kept from the field goes back into it,
        // and this key is theirs.
        m_burstEnd.stop();
        giveBackUnfinishedBurst();
        m_buffer.clear();
        m_runStart = 0;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_burstEnd.stop();
        if (m_buffer.isEmpty())
            return;
        // Keys a person typed just before a scanner fired are not part of its code.
        const QString run = m_buffer.mid(m_runStart);
        // One character and Enter is a person's (a quantity, say), however quick.
        const bool quickRun = run.size() > 1 && sinceBurstStart(event, now) <= kScannerAverageGapMs * run.size();
        const bool scanner = m_scannerBurst || quickRun;
        const QString code = m_scannerBurst || !quickRun ? m_buffer : run;
        QWidget *focus = keyTarget();
        const QPointer<QLineEdit> field = m_burstField;
        const bool takenBack = m_scannerBurst;
        m_buffer.clear();
        m_burstField.clear();
        m_scannerBurst = false;
        m_runStart = 0;
        if (code.trimmed().isEmpty()) {
            // Blanks and Enter are no code: nothing is looked up. Blanks the scanner kept
            // from the focused control keep their Enter from it too.
            m_scanned = takenBack;
            return;
        }
        if (targetIsOwnScanField())
            return;   // the barcode cart's own scan field takes its scans itself
        // A person typing into a field, a dialog or the barcode cart (a quantity on the
        // keyboard, say): their Enter is that control's, not a scan.
        QWidget *area = m_hooks.ownScanArea ? m_hooks.ownScanArea() : nullptr;
        const bool inOwnArea = focus && area && area->isAncestorOf(focus);
        if (!scanner
            && ((focus && isTextEntry(focus)) || inOwnArea || !OverlayLayer::openLayers(m_screen->window()).isEmpty()))
            return;
        if (field && field == focus && field->text() != m_burstFieldText) {
            field->setText(m_burstFieldText);
            Q_EMIT field->textEdited(m_burstFieldText);
        }
        if (scanner && !takenBack && m_hooks.burstIsScan)
            m_hooks.burstIsScan();
        m_scanned = true;
        if (m_hooks.onScan)
            m_hooks.onScan(code);
        return;
    }
    const ushort first = text.at(0).unicode();
    if (first < 32 || first > 126)
        return;
    if (!m_scannerBurst && (m_buffer.isEmpty() || gap > kScannerAverageGapMs)) {
        // A run of keys that may be a scanner's starts here: what the focused control
        // holds now is what it held before the scanner, if it is one.
        m_runStart = int(m_buffer.size());
        m_burstStart = now;
        m_burstStartStamp = event->timestamp();
        m_burstField = qobject_cast<QLineEdit *>(keyTarget());
        m_burstFieldText = m_burstField ? m_burstField->text() : QString();
        m_burstCursor = m_burstField ? m_burstField->cursorPosition() : 0;
        m_burstSelectionStart = m_burstField && m_burstField->hasSelectedText() ? m_burstField->selectionStart() : -1;
        m_burstSelectionLength = m_burstField ? int(m_burstField->selectedText().size()) : 0;
        if (m_hooks.burstStarts && !targetIsOwnScanField())
            m_hooks.burstStarts();
    }
    m_buffer += text.at(0);
    if (!m_scannerBurst && m_buffer.size() - m_runStart >= kScannerBurst && !targetIsOwnScanField()) {
        // Scanner speed: this is a code, not typing. What it put into the focused control
        // goes back, and the rest of it is kept from the control.
        m_scannerBurst = true;
        m_buffer = m_buffer.mid(m_runStart);
        m_runStart = 0;
        if (m_burstField && m_burstField->text() != m_burstFieldText) {
            m_burstField->setText(m_burstFieldText);
            Q_EMIT m_burstField->textEdited(m_burstFieldText);
        }
        if (m_hooks.burstIsScan)
            m_hooks.burstIsScan();
    }
    m_scanned = m_scannerBurst && !targetIsOwnScanField();
    if (m_scannerBurst)
        m_burstEnd.start();
}
