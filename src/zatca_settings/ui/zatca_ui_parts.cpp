/*
 * Supplies the painted pieces of the e-invoicing screens: a pressable card, a one-line label that
 * shortens its text, line icons, the back button's name and a passing message. The card takes its
 * size from the layout put on it, and a child's clicks reach it once that child has gone through
 * passThrough. Icons are drawn from fractions of their size, so one description serves every size.
 * No state is kept outside the widgets themselves.
 */
#include "zatca_settings/ui/zatca_ui_parts.h"

#include "platform/translator.h"
#include "widget/general/kit_style_zatca.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace zatca_ui {

TapArea::TapArea(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// A repaint is enough here: the border is drawn inside the card's own rectangle, so a wider one
// does not change the size hints.
void TapArea::setColors(const QColor &background, const QColor &border, int borderWidth)
{
    m_background = background;
    m_border = border;
    m_borderWidth = borderWidth;
    update();
}

// The attribute covers the child's own children too, so a button placed inside it gets no mouse
// clicks either.
void TapArea::passThrough(QWidget *child)
{
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize TapArea::sizeHint() const
{
    // A card without a layout falls back to a 40 by 40 square, so it still has a valid preferred
    // size.
    return layout() ? layout()->sizeHint() : QSize(40, 40);
}

QSize TapArea::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize(20, 20);
}

void TapArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on the outline it follows, so the box moves in by half the border to keep
    // the whole stroke visible. With a border of 2 on a card 100 wide, the outline runs from 1 to
    // 99.
    const qreal half = m_borderWidth / 2.0;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setPen(m_borderWidth > 0 ? QPen(m_border, m_borderWidth) : Qt::NoPen);
    p.setBrush(m_background);
    p.drawRoundedRect(box, 10, 10);
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The focus ring lies 2 inside the border, and its radius drops from 10 to 8 so that the
        // corners run parallel.
        p.drawRoundedRect(box.adjusted(2, 2, -2, -2), 8, 8);
    }
}

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    // Ignored lets the layout give any width, however long the text is; otherwise the full text
    // would set the preferred width and seldom be shortened.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(20, QLabel::minimumSizeHint().height());
}

// Takes the place of QLabel's own painting, so rich text and pixmaps are not shown. text() keeps
// the full string; the shortened one is worked out again at each paint.
void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().windowText().color());
    const QRect box = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, box.width());
    p.drawText(box, int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextSingleLine, shown);
}

QIcon icon(const QString &mark, const QColor &color, int size)
{
    // Twice the pixels with a ratio of 2 keeps the icon sharp on dense displays while the painter
    // still counts in logical units. For size 20 the pixmap is 40 by 40, the pen is 2 wide and
    // pt(0.5, 0.5) is (10, 10).
    QPixmap pm(size * 2, size * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QPen pen(color, s / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    auto pt = [s](qreal x, qreal y) { return QPointF(x * s, y * s); };
    if (mark == QLatin1String("check")) {
        p.drawEllipse(QRectF(pt(0.08, 0.08), pt(0.92, 0.92)));
        p.drawPolyline(QPolygonF({pt(0.3, 0.52), pt(0.45, 0.67), pt(0.72, 0.36)}));
    } else if (mark == QLatin1String("error")) {
        p.drawEllipse(QRectF(pt(0.08, 0.08), pt(0.92, 0.92)));
        p.drawLine(pt(0.5, 0.28), pt(0.5, 0.56));
        // A single point shows as a round dot as wide as the pen, thanks to the round cap.
        p.drawPoint(pt(0.5, 0.72));
    } else if (mark == QLatin1String("warning")) {
        p.drawPolygon(QPolygonF({pt(0.5, 0.1), pt(0.92, 0.88), pt(0.08, 0.88)}));
        p.drawLine(pt(0.5, 0.38), pt(0.5, 0.62));
        p.drawPoint(pt(0.5, 0.76));
    } else if (mark == QLatin1String("info")) {
        p.drawEllipse(QRectF(pt(0.08, 0.08), pt(0.92, 0.92)));
        p.drawPoint(pt(0.5, 0.3));
        p.drawLine(pt(0.5, 0.45), pt(0.5, 0.72));
    } else if (mark == QLatin1String("list")) {
        for (const qreal y : {0.25, 0.5, 0.75})
            p.drawLine(pt(0.15, y), pt(0.85, y));
    } else if (mark == QLatin1String("clock")) {
        p.drawEllipse(QRectF(pt(0.08, 0.08), pt(0.92, 0.92)));
        p.drawPolyline(QPolygonF({pt(0.5, 0.25), pt(0.5, 0.5), pt(0.68, 0.62)}));
    } else if (mark == QLatin1String("receipt")) {
        p.drawRect(QRectF(pt(0.22, 0.1), pt(0.78, 0.9)));
        for (const qreal y : {0.32, 0.5, 0.68})
            p.drawLine(pt(0.34, y), pt(0.66, y));
    } else if (mark == QLatin1String("upload") || mark == QLatin1String("download")) {
        const bool up = mark == QLatin1String("upload");
        p.drawLine(pt(0.5, 0.15), pt(0.5, 0.7));
        p.drawPolyline(up ? QPolygonF({pt(0.3, 0.35), pt(0.5, 0.15), pt(0.7, 0.35)})
                          : QPolygonF({pt(0.3, 0.5), pt(0.5, 0.7), pt(0.7, 0.5)}));
        p.drawLine(pt(0.2, 0.88), pt(0.8, 0.88));
    } else if (mark == QLatin1String("copy")) {
        p.drawRoundedRect(QRectF(pt(0.3, 0.3), pt(0.88, 0.88)), s / 12, s / 12);
        p.drawPolyline(QPolygonF({pt(0.12, 0.66), pt(0.12, 0.12), pt(0.66, 0.12)}));
    } else if (mark == QLatin1String("key")) {
        p.drawEllipse(QRectF(pt(0.1, 0.3), pt(0.5, 0.7)));
        p.drawLine(pt(0.5, 0.5), pt(0.9, 0.5));
        p.drawLine(pt(0.78, 0.5), pt(0.78, 0.66));
    } else if (mark == QLatin1String("inbox")) {
        p.drawPolyline(QPolygonF({pt(0.1, 0.55), pt(0.1, 0.88), pt(0.9, 0.88), pt(0.9, 0.55)}));
        p.drawPolyline(QPolygonF({pt(0.1, 0.55), pt(0.35, 0.55), pt(0.42, 0.68), pt(0.58, 0.68), pt(0.65, 0.55), pt(0.9, 0.55)}));
        p.drawPolyline(QPolygonF({pt(0.1, 0.55), pt(0.25, 0.15), pt(0.75, 0.15), pt(0.9, 0.55)}));
    } else if (mark == QLatin1String("signal")) {
        p.drawLine(pt(0.2, 0.85), pt(0.2, 0.65));
        p.drawLine(pt(0.4, 0.85), pt(0.4, 0.5));
        p.drawLine(pt(0.6, 0.85), pt(0.6, 0.32));
        p.drawLine(pt(0.8, 0.85), pt(0.8, 0.15));
    } else if (mark == QLatin1String("save")) {
        p.drawRect(QRectF(pt(0.12, 0.12), pt(0.88, 0.88)));
        p.drawRect(QRectF(pt(0.3, 0.12), pt(0.7, 0.38)));
    } else if (mark == QLatin1String("pin")) {
        for (const qreal x : {0.2, 0.5, 0.8})
            p.drawPoint(pt(x, 0.5));
        p.drawRoundedRect(QRectF(pt(0.05, 0.3), pt(0.95, 0.7)), s / 8, s / 8);
    } else if (mark == QLatin1String("calendar")) {
        p.drawRect(QRectF(pt(0.12, 0.2), pt(0.88, 0.88)));
        p.drawLine(pt(0.12, 0.4), pt(0.88, 0.4));
    } else if (mark == QLatin1String("arrow")) {
        p.drawLine(pt(0.15, 0.5), pt(0.85, 0.5));
        p.drawPolyline(QPolygonF({pt(0.6, 0.25), pt(0.85, 0.5), pt(0.6, 0.75)}));
    } else {
        // An unknown mark gives a filled dot, not an empty icon.
        p.setBrush(color);
        p.drawEllipse(QRectF(pt(0.3, 0.3), pt(0.7, 0.7)));
    }
    return QIcon(pm);
}

QString backText()
{
    return Translator::instance().isRightToLeft() ? QStringLiteral("رجوع") : QStringLiteral("Back");
}

QLabel *showToast(QWidget *anchor, const QString &text, int ms)
{
    QWidget *host = anchor->window();
    auto *toast = new QLabel(QStringLiteral("✓ ") + text, host);
    toast->setObjectName(QStringLiteral("zatcaToast"));
    toast->setStyleSheet(kit_style::zatcaToastSheet());
    toast->adjustSize();
    // Needs the size set by adjustSize. In an 800 by 600 window a 200 by 40 message lands at (300,
    // 536); it is placed once and does not follow a later resize.
    toast->move((host->width() - toast->width()) / 2, host->height() - toast->height() - 24);
    toast->show();
    toast->raise();
    QPointer<QLabel> guard(toast);
    // With the toast as context object the call is dropped if the window has already deleted it. A
    // caller that keeps the returned pointer should hold it in a QPointer, since the label goes
    // after ms.
    QTimer::singleShot(ms, toast, [guard] {
        if (guard)
            guard->deleteLater();
    });
    return toast;
}

} // namespace zatca_ui
