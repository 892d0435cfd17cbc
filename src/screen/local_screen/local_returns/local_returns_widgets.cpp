/*
 * Builds labels, icons and frames without a parent, so the caller has to place them in a layout or
 * own them. text() passes its words through onInterfaceSide(), which leaves alone text that starts
 * with a direction mark, such as what ltr() returns.
 */
#include "screen/local_screen/local_returns/local_returns_widgets.h"

#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/general/kit_style_stock_returns.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

namespace returns_widgets {

QString ltr(const QString &t)
{
    return QChar(0x200E) + t + QChar(0x200E);
}

// The first strong letter decides, so digits and punctuation before it are skipped. On an English
// screen "12 أحمد" passes over "12 ", meets an Arabic letter and gets U+200E in front; text
// without a strong letter comes back unchanged.
QString onInterfaceSide(const QString &t)
{
    const bool rtlUi = QApplication::layoutDirection() == Qt::RightToLeft;
    for (const QChar c : t) {
        if (c == QChar(0x200E) || c == QChar(0x200F))
            return t;   // already set
        const QChar::Direction d = c.direction();
        if (d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL) {
            const bool rtlText = d != QChar::DirL;
            return rtlText == rtlUi ? t : QChar(rtlUi ? 0x200F : 0x200E) + t;
        }
    }
    return t;
}

QLabel *text(const QString &t, int size, bool bold, const QColor &colour)
{
    auto *l = new QLabel(onInterfaceSide(t));
    l->setFont(kit_style::font(size, bold ? QFont::Bold : QFont::Normal));
    if (colour.isValid())
        l->setStyleSheet(kit_style::textColorSheet(colour));
    l->setWordWrap(true);
    return l;
}

QLabel *icon(const QString &name, const QColor &colour, int size)
{
    auto *l = new QLabel;
    l->setPixmap(kit_icons::pixmap(name, size, colour));
    l->setFixedSize(size, size);
    return l;
}

QFrame *card(const QString &objectName, const QString &style)
{
    auto *f = new QFrame;
    f->setObjectName(objectName);
    f->setStyleSheet(kit_style::returnsCardSheet(objectName, style));
    return f;
}

} // namespace returns_widgets
