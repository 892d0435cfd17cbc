/*
 * Draws four looping pictures with plain painter calls. An endless animation runs a phase from 0
 * to 1; each value is stored and asks for a repaint, and the paint event hands it to paintFrame,
 * which picks the routine for the kind. The routines keep no state: a picture follows from side
 * and phase alone, and its lengths are fractions of the side, so it scales. Each motion has the
 * same value at phase 0 and 1, so nothing jumps when the loop restarts.
 */
#include "widget/general/status_animation.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {

const QColor kBlue(0x34, 0x98, 0xDB);
const QColor kRed(0xE5, 0x39, 0x35);
const QColor kAmber(0xFF, 0xA0, 0x00);
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kLight(0xEC, 0xEF, 0xF1);

int loopMillis(StatusAnimation::Kind kind)
{
    return kind == StatusAnimation::Kind::loading ? 1200 : 2400;
}

// 0 → 1 → 0 over the loop.
qreal wave(qreal phase)
{
    // A raised cosine: 0 at phase 0, 0.5 at 0.25, 1 at 0.5. It is level at both ends, so motion
    // eases through the restart.
    return 0.5 - 0.5 * std::cos(phase * 2 * M_PI);
}

void paintLoading(QPainter &p, qreal s, qreal phase)
{
    const QRectF ring(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
    p.setPen(QPen(kLight, s * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(ring);
    // The arc turns once per loop and breathes between a short and a long sweep.
    const int start = int(-phase * 360 * 16);
    // Qt counts arc angles in sixteenths of a degree. The sweep goes from 60 degrees (960) to 260
    // (4160) and back, never closing the circle, so the turning stays visible.
    const int span = int((60 + 200 * wave(phase)) * 16);
    p.setPen(QPen(kBlue, s * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, start, span);
    const qreal dot = s * (0.05 + 0.02 * wave(phase));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(s / 2, s / 2), dot, dot);
}

void paintOffline(QPainter &p, qreal s, qreal phase)
{
    const QPointF base(s / 2, s * 0.72);
    // Three arcs light up one after another, the way a signal searches.
    for (int i = 0; i < 3; ++i) {
        const qreal r = s * (0.14 + 0.13 * i);
        // Each arc lags the one inside it by a sixth of the loop: they peak at phases 0.25, 0.42
        // and 0.58. The clamp keeps rounding from pushing the alpha out of range.
        const qreal lit = std::clamp(std::sin((phase - i / 6.0) * 2 * M_PI) * 0.5 + 0.5, 0.0, 1.0);
        QColor c = kGrey;
        c.setAlphaF(0.35 + 0.65 * lit);
        p.setPen(QPen(c, s * 0.06, Qt::SolidLine, Qt::RoundCap));
        // From 45 to 135 degrees: a quarter circle centred straight above the base point.
        p.drawArc(QRectF(base.x() - r, base.y() - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey);
    p.drawEllipse(base, s * 0.045, s * 0.045);
    // The slash shakes a little.
    const qreal shake = std::sin(phase * 4 * M_PI) * s * 0.01;
    p.setPen(QPen(kRed, s * 0.065, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.22 + shake, s * 0.2), QPointF(s * 0.78 + shake, s * 0.8));
}

void paintServer(QPainter &p, qreal s, qreal phase)
{
    const qreal w = s * 0.5;
    const qreal h = s * 0.14;
    const qreal left = s * 0.18;
    for (int i = 0; i < 3; ++i) {
        const QRectF unit(left, s * 0.22 + i * (h + s * 0.04), w, h);
        p.setPen(QPen(kGrey.darker(130), s * 0.012));
        p.setBrush(kLight);
        p.drawRoundedRect(unit, s * 0.02, s * 0.02);
        p.setPen(QPen(kGrey, s * 0.012));
        p.drawLine(QPointF(unit.left() + w * 0.12, unit.center().y()), QPointF(unit.left() + w * 0.55, unit.center().y()));
        // The lamps blink out of step.
        const bool on = std::fmod(phase * 3 + i * 0.37, 1.0) < 0.5;
        p.setPen(Qt::NoPen);
        // The factor 3 must stay whole for the blink to join up at the restart. At phase 0 the
        // lamps stand at 0, 0.37 and 0.74, so two are lit and the third is pale.
        p.setBrush(on ? kRed : kRed.lighter(170));
        p.drawEllipse(QPointF(unit.right() - w * 0.14, unit.center().y()), h * 0.16, h * 0.16);
    }
    // A warning sign rises and falls beside the rack.
    const qreal lift = wave(phase) * s * 0.04;
    // The tip of the triangle; the sign's other points are offsets from it, so the whole sign
    // moves together.
    const QPointF top(s * 0.74, s * 0.5 - lift);
    const qreal t = s * 0.22;
    QPainterPath triangle;
    triangle.moveTo(top);
    triangle.lineTo(top + QPointF(t * 0.58, t));
    triangle.lineTo(top + QPointF(-t * 0.58, t));
    triangle.closeSubpath();
    p.setPen(QPen(Qt::white, s * 0.012));
    p.setBrush(kAmber);
    p.drawPath(triangle);
    p.setPen(QPen(Qt::white, s * 0.03, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top + QPointF(0, t * 0.35), top + QPointF(0, t * 0.65));
    p.drawPoint(top + QPointF(0, t * 0.82));
}

void paintNoData(QPainter &p, qreal s, qreal phase)
{
    // An open, empty box.
    const QRectF box(s * 0.22, s * 0.48, s * 0.56, s * 0.3);
    p.setPen(QPen(kGrey.darker(120), s * 0.015));
    p.setBrush(kLight);
    p.drawRect(box);
    QPainterPath flaps;
    flaps.moveTo(box.topLeft());
    flaps.lineTo(box.topLeft() + QPointF(-s * 0.08, -s * 0.1));
    flaps.moveTo(box.topRight());
    flaps.lineTo(box.topRight() + QPointF(s * 0.08, -s * 0.1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flaps);
    // A magnifier sweeps over it.
    const qreal x = s * 0.5 + std::sin(phase * 2 * M_PI) * s * 0.16;
    const QPointF lens(x, s * 0.4);
    const qreal r = s * 0.1;
    p.setPen(QPen(kBlue, s * 0.035, Qt::SolidLine, Qt::RoundCap));
    // The handle starts 0.7 r along both axes, about 0.99 r from the centre, so it meets the rim.
    p.drawLine(lens + QPointF(r * 0.7, r * 0.7), lens + QPointF(r * 1.6, r * 1.6));
    QColor glass = kBlue;
    glass.setAlphaF(0.15);
    p.setBrush(glass);
    p.setPen(QPen(kBlue, s * 0.025));
    p.drawEllipse(lens, r, r);
}

} // namespace

StatusAnimation::StatusAnimation(Kind kind, int side, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_loop(new QVariantAnimation(this))
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    // Both ends must be floating point: between integers the animation would interpolate whole
    // numbers and lose the steps between 0 and 1.
    m_loop->setStartValue(0.0);
    m_loop->setEndValue(1.0);
    m_loop->setDuration(loopMillis(kind));
    m_loop->setLoopCount(-1);
    connect(m_loop, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setPhase(v.toReal()); });
    m_loop->start();
}

// The running loop calls this too, so a phase set from outside lasts only until the next tick.
void StatusAnimation::setPhase(qreal phase)
{
    m_phase = phase;
    update();
}

void StatusAnimation::paintFrame(QPainter &painter, Kind kind, qreal side, qreal phase)
{
    // The painter may be the caller's own, so the pens, brushes and hints changed here are put
    // back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case Kind::loading: paintLoading(painter, side, phase); break;
    case Kind::offline: paintOffline(painter, side, phase); break;
    case Kind::server: paintServer(painter, side, phase); break;
    case Kind::noData: paintNoData(painter, side, phase); break;
    }
    painter.restore();
}

void StatusAnimation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter, m_kind, qMin(width(), height()), m_phase);
}
