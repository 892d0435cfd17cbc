#include "widget/sales_invoice/local/scanner_wedge.h"

#include "platform/clock.h"
#include "widget/general/overlay_layer.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// Keys further apart than this start a new code.
constexpr qint64 kScanGapMs = 500;
// A keyboard-wedge scanner types a character every few milliseconds; a person does not
// come near this average.
constexpr qint64 kScannerAverageGapMs = 30;
// Characters at scanner speed before the input is taken as a scan.
constexpr int kScannerBurst = 3;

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

// The first widget a key event is delivered to: the focus widget of this window, or the
// window itself when nothing has the focus. Key events that go on to a parent are seen
// once only.
bool ScannerWedge::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !m_screen->isVisible() || w->window() != m_screen->window())
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == m_screen->window() ? w != focus : !w->isWindow())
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
    const QWidget *focus = QApplication::focusWidget();
    if (m_hooks.takesOwnScans)
        return focus && m_hooks.takesOwnScans(focus);
    return focus && area && area->isAncestorOf(focus) && qobject_cast<const QLineEdit *>(focus);
}

void ScannerWedge::handleKey(QKeyEvent *event)
{
    const QDateTime now = Clock::current().now();
    const qint64 gap = m_lastKeyTime.msecsTo(now);
    if (gap > kScanGapMs) {
        m_buffer.clear();
        m_burstField.clear();
        m_scannerBurst = false;
    }
    m_lastKeyTime = now;
    if (event->type() != QEvent::KeyPress)
        return;
    const QString text = event->text();
    if (text.isEmpty())
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_buffer.isEmpty())
            return;
        const QString code = m_buffer;
        const bool scanner = m_scannerBurst || m_burstStart.msecsTo(now) <= kScannerAverageGapMs * code.size();
        QWidget *focus = QApplication::focusWidget();
        const QPointer<QLineEdit> field = m_burstField;
        m_buffer.clear();
        m_burstField.clear();
        m_scannerBurst = false;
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
        m_scanned = true;
        if (m_hooks.onScan)
            m_hooks.onScan(code);
        return;
    }
    const ushort first = text.at(0).unicode();
    if (first < 32 || first > 126)
        return;
    if (m_buffer.isEmpty()) {
        m_burstStart = now;
        m_fastKeys = 0;
        m_burstField = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        m_burstFieldText = m_burstField ? m_burstField->text() : QString();
    }
    m_buffer += text.at(0);
    m_fastKeys = m_buffer.size() == 1 || gap <= kScannerAverageGapMs ? m_fastKeys + 1 : 0;
    if (!m_scannerBurst && m_fastKeys >= kScannerBurst && !targetIsOwnScanField()) {
        // Scanner speed: this is a code, not typing. What it put into the focused field
        // goes back, and the rest of it is kept from the field.
        m_scannerBurst = true;
        if (m_burstField && m_burstField->text() != m_burstFieldText) {
            m_burstField->setText(m_burstFieldText);
            Q_EMIT m_burstField->textEdited(m_burstFieldText);
        }
    }
    m_scanned = m_scannerBurst && !targetIsOwnScanField();
}
