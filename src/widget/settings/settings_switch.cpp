/*
 * Paints a checkable button as a track with a knob, reading the checked, enabled, focus and
 * direction states afresh at each paint.
 */
#include "widget/settings/settings_switch.h"

#include <QPainter>

SettingsSwitch::SettingsSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsSwitch::setOnColor(const QColor &color)
{
    m_on = color;
    update();
}

void SettingsSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At 46 by 26 the track is 44 by 20 with radius 10; the margin leaves room for the focus ring.
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    const qreal r = track.height() / 2;
    QColor fill = isChecked() ? m_on : QColor(0xBD, 0xBD, 0xBD);
    if (!isEnabled())
        fill.setAlphaF(0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, r, r);
    if (hasFocus()) {
        p.setPen(QPen(QColor(0, 0, 0, 90), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-1, -1, 1, 1), r + 1, r + 1);
    }
    // The knob sits at the reading end when on: right in left-to-right, left in right-to-left.
    const qreal d = height() - 4;
    // The two conditions cancel out: on in right-to-left gives left, off gives right. At 46 by 26
    // the knob is 22 wide, at x 22 or 2.
    const bool atRight = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const QRectF knob(atRight ? width() - d - 2 : 2, 2, d, d);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
}
