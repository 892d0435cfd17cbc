#include "widget/auth/custom_logo_auth.h"

#include <QPainter>

CustomLogoAuth::CustomLogoAuth(QWidget *parent) : QWidget(parent), m_logo(QStringLiteral(":/images/logo.png"))
{
    setFixedSize(190, 190);
}

void CustomLogoAuth::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x34, 0x98, 0xDB, 26));
    p.drawEllipse(rect());
    const QRectF box((width() - 170) / 2.0, (height() - 170) / 2.0, 170, 170);
    p.drawImage(box.adjusted(28, 28, -28, -28), m_logo);
}
