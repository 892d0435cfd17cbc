/*
 * Paints a push button in two passes: the style draws the frame from an option emptied of text and
 * icon, then both are placed by hand as one centred group. sizeHint() counts the icon and the gap,
 * so the group fits at that size, and a narrower button elides the text.
 */
#include "widget/general/icon_text_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int kGap = 8;
}

QSize IconTextButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    const int iconPart = icon().isNull() ? 0 : iconSize().width() + kGap;
    return {qMax(base.width(), fontMetrics().horizontalAdvance(text()) + iconPart + 32), base.height()};
}

void IconTextButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);

    const QSize iconSz = icon().isNull() ? QSize() : iconSize();
    const int textWidth = fontMetrics().horizontalAdvance(text()) + 4;   // room for rounding
    const int iconPart = iconSz.isEmpty() ? 0 : iconSz.width() + kGap;
    // Keeps 8 free on each side: in a button 100 wide, an icon of 20 and a text of 90 would need
    // 28 + 94 = 122, so the group is cut to 84 and the text gets 56.
    const int total = qMin(width() - 16, iconPart + textWidth);
    int x = (width() - total) / 2;
    const bool rtl = isRightToLeft();
    QRect iconRect, textRect;
    if (!rtl) {
        iconRect = QRect(x, (height() - iconSz.height()) / 2, iconSz.width(), iconSz.height());
        textRect = QRect(x + iconPart, 0, total - iconPart, height());
    } else {
        textRect = QRect(x, 0, total - iconPart, height());
        iconRect = QRect(x + total - iconSz.width(), (height() - iconSz.height()) / 2, iconSz.width(), iconSz.height());
    }
    if (!iconSz.isEmpty())
        p.drawPixmap(iconRect, icon().pixmap(iconSz, devicePixelRatio()));
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(textRect, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}
