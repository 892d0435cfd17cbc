/*
 * Elides the text at paint time for the present width, so text() keeps the whole string.
 */
#include "widget/general/elided_label.h"

#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const
{
    // A plain QLabel asks for its full text width; this lets a layout shrink the label to the
    // ellipsis plus 4 pixels.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + 4, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    Qt::Alignment align = alignment();
    if (!(align & Qt::AlignHorizontal_Mask))
        align |= Qt::AlignLeading;
    style()->drawItemText(&p, r, int(QStyle::visualAlignment(layoutDirection(), align)), palette(),
                          isEnabled(), shown, foregroundRole());
}
