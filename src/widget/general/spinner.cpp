/*
 * Draws a three-quarter arc whose start angle moves on at each timer tick.
 */
#include "widget/general/spinner.h"

#include "widget/general/kit_style.h"

#include <QPainter>

Spinner::Spinner(int side, qreal stroke, QWidget *parent) : QWidget(parent), m_side(side), m_stroke(stroke)
{
    setFixedSize(side, side);
    m_timer.setInterval(40);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // 24 steps of 40 ms make a turn of 0.96 s; the angle wraps from 345 to 0.
        m_angle = (m_angle + 15) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kit_style::kAccentBlue, m_stroke, Qt::SolidLine, Qt::RoundCap));
    const qreal inset = m_stroke / 2 + 0.5;
    p.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
}
