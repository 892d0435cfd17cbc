#include "widget/general/overlay_layer.h"

#include "platform/ui/router.h"
#include "platform/ui/snackbar_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// The shadow round a card shown without the barrier.
constexpr int kShadow = 12;
}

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
    card->installEventFilter(this);
    place();
}

void OverlayLayer::setBarrierShown(bool shown)
{
    m_barrierShown = shown;
    updateMask();
}

void OverlayLayer::updateMask()
{
    if (m_barrierShown || !m_card) {
        clearMask();
        return;
    }
    setMask(QRegion(m_card->geometry().adjusted(-kShadow, -kShadow, kShadow, kShadow)));
}

void OverlayLayer::placeAt(const QPoint &topLeftInWindow)
{
    m_at = topLeftInWindow;
    place();
}

void OverlayLayer::place()
{
    if (m_closed)
        return;
    if (QWidget *w = parentWidget())
        setGeometry(w->rect());
    if (!m_card)
        return;
    m_card->adjustSize();
    QSize size = m_card->size();
    // A child widget is adjusted to its size hint, whose wrapped texts are reckoned at the
    // width they would like; at a card's fixed width they need more lines, which were cut.
    if (QLayout *layout = m_card->layout(); layout && layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    size = size.boundedTo(this->size());
    QPoint at;
    if (m_at) {
        at = *m_at;
        at.setX(qBound(0, at.x(), qMax(0, width() - size.width())));
        at.setY(qBound(0, at.y(), qMax(0, height() - size.height())));
    } else {
        at = QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
    }
    m_card->setGeometry(QRect(at, size));
    updateMask();
}

void OverlayLayer::open()
{
    // A layer belongs to the page it opens over: its buttons act on that page, which
    // must still be there.
    if (QWidget *page = Router::instance().currentPage(); page && page->isVisible() && page->window() == window())
        closeWith(page);
    m_closed = false;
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
    m_closed = true;
    m_closeOnRelease = false;
    qApp->removeEventFilter(this);
    hide();
    // Qt repaints the whole area a child covered when the child is deleted, even hidden:
    // shrunk to nothing first, a closed layer costs no repaint of the window.
    setGeometry(QRect(geometry().topLeft(), QSize(0, 0)));
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    Q_EMIT dismissed();
    if (!m_reusable)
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

void OverlayLayer::closeWith(QWidget *screen)
{
    if (!screen || screen == m_screen)
        return;
    if (m_screen) {
        m_screen->removeEventFilter(this);
        disconnect(m_screen, &QObject::destroyed, this, nullptr);
    }
    m_screen = screen;
    screen->installEventFilter(this);
    connect(screen, &QObject::destroyed, this, [this] { dismiss(); });
}

bool OverlayLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen && event->type() == QEvent::Hide && !event->spontaneous()) {
        dismiss();
        return false;
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
        return false;
    }
    if (watched == m_card && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        updateMask();
        return false;
    }
    if (!m_open)
        return false;
    if (!m_barrierShown) {
        // The widgets beside the card get no click while it is open; a click there
        // closes a dismissible card once the button is let go, so the release does not
        // land on what lies below either.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            if (auto *w = qobject_cast<QWidget *>(watched); w && takesClickOn(w)) {
                if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                    m_closeOnRelease = m_dismissible;
                if (event->type() == QEvent::MouseButtonRelease && m_closeOnRelease)
                    dismiss();
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
    }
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

bool OverlayLayer::takesClickOn(QWidget *target) const
{
    QWidget *window = parentWidget();
    if (!window || target == this || isAncestorOf(target) || target->window() != window->window())
        return false;
    // Layers opened after this one, and the messages, stay usable.
    QWidget *top = target;
    while (top->parentWidget() && top->parentWidget() != window)
        top = top->parentWidget();
    if (qobject_cast<SnackbarHost *>(top))
        return false;
    if (qobject_cast<OverlayLayer *>(top)) {
        const QObjectList &stack = window->children();
        return stack.indexOf(top) < stack.indexOf(const_cast<OverlayLayer *>(this));
    }
    return true;
}

void OverlayLayer::paintEvent(QPaintEvent *)
{
    if (!m_barrierShown) {
        if (!m_card)
            return;
        // A soft shadow, darker near the card; drawn once per card size, then copied.
        static QImage shadow;
        static QSize shadowFor;
        const QRect card = m_card->geometry();
        if (shadow.isNull() || shadowFor != card.size()) {
            shadowFor = card.size();
            shadow = QImage(card.size() + QSize(2 * kShadow, 2 * kShadow + 3), QImage::Format_ARGB32_Premultiplied);
            shadow.fill(Qt::transparent);
            QPainter s(&shadow);
            s.setRenderHint(QPainter::Antialiasing);
            s.setPen(Qt::NoPen);
            const QRectF body(kShadow, kShadow, card.width(), card.height());
            for (int i = kShadow; i > 0; i -= 2) {
                s.setBrush(QColor(0, 0, 0, 6 + 2 * (kShadow - i) / 2));
                s.drawRoundedRect(body.adjusted(-i, -i + 3, i, i + 3), 14 + i, 14 + i);
            }
        }
        QPainter p(this);
        p.drawImage(card.topLeft() - QPoint(kShadow, kShadow), shadow);
        return;
    }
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
