#include "widget/general/overlay_layer.h"

#include "platform/ui/snackbar_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>

OverlayLayer::OverlayLayer(QWidget *window, const QColor &barrier, bool dismissible)
    : QWidget(window), m_barrier(barrier), m_dismissible(dismissible)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    hide();
    window->installEventFilter(this);
}

OverlayLayer::~OverlayLayer()
{
    qApp->removeEventFilter(this);
}

void OverlayLayer::setCard(QWidget *card)
{
    m_card = card;
    card->setParent(this);
    place();
}

void OverlayLayer::placeAt(const QPoint &topLeftInWindow)
{
    m_at = topLeftInWindow;
    place();
}

void OverlayLayer::place()
{
    if (QWidget *w = parentWidget())
        setGeometry(w->rect());
    if (!m_card)
        return;
    m_card->adjustSize();
    QSize size = m_card->size().boundedTo(this->size());
    QPoint at;
    if (m_at) {
        at = *m_at;
        at.setX(qBound(0, at.x(), qMax(0, width() - size.width())));
        at.setY(qBound(0, at.y(), qMax(0, height() - size.height())));
    } else {
        at = QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
    }
    m_card->setGeometry(QRect(at, size));
}

void OverlayLayer::open()
{
    m_previousFocus = QApplication::focusWidget();
    qApp->installEventFilter(this);
    m_open = true;
    place();
    show();
    raise();
    // Messages stay readable above the layer.
    if (QWidget *w = parentWidget())
        if (auto *snackbars = w->findChild<SnackbarHost *>(QString(), Qt::FindDirectChildrenOnly))
            snackbars->raise();
    if (m_card) {
        m_card->show();
        m_card->setFocus(Qt::PopupFocusReason);
    }
}

void OverlayLayer::dismiss()
{
    if (!m_open)
        return;
    m_open = false;
    qApp->removeEventFilter(this);
    hide();
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    Q_EMIT dismissed();
    deleteLater();
}

QWidget *OverlayLayer::defaultWindow()
{
    if (QWidget *w = QApplication::activeWindow())
        return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMainWindow *>(w))
            return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return w;
    return nullptr;
}

QList<OverlayLayer *> OverlayLayer::openLayers(QWidget *window)
{
    QList<OverlayLayer *> out;
    if (!window)
        return out;
    const auto children = window->findChildren<OverlayLayer *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->isOpen())
            out << *it;
    return out;
}

bool OverlayLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
        return false;
    }
    if (!m_open)
        return false;
    // Keys typed inside the layer are its own: the window's shortcuts stay quiet.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            event->accept();
            return false;
        }
    }
    return false;
}

void OverlayLayer::paintEvent(QPaintEvent *)
{
    if (m_barrier.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), m_barrier);
}

void OverlayLayer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_dismissible)
        dismiss();
}

bool OverlayLayer::focusNextPrevChild(bool next)
{
    // Tab goes round inside the card.
    if (!m_card)
        return true;
    QWidget *w = QApplication::focusWidget();
    if (!w || !m_card->isAncestorOf(w))
        w = m_card;
    QWidget *const start = w;
    for (int guard = 0; guard < 1000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            break;
        if (m_card->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(m_card)
            && w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

void OverlayLayer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_dismissible) {
        dismiss();
        return;
    }
    event->accept();
}
