/*
 * Makes a popup list of entries and the button that opens it. The button asks for a popup, which
 * is put as the card on an overlay layer made for the button's window; a click on a row leads by
 * its index to the entry's action. Closing goes through that layer, and the button and the popup
 * hold guarded pointers that turn null when their target is destroyed.
 */
#include "widget/general/menu.h"

#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/general/overlay_layer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

namespace {
constexpr int kRowHeight = 48;
constexpr int kShadow = 10;   // room around the popup card for its shadow
const QColor kHover{0xF1, 0xF5, 0xF9};

// Five faint layers, reaching 10, 8, 6, 4 and 2 beyond the card, lie on top of each other, so the
// shadow darkens towards the card. The 3 added to top and bottom shifts it downwards.
void paintRaisedCard(QPainter &p, const QRectF &card, qreal radius)
{
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = kShadow; i > 0; i -= 2) {
        QPainterPath shadow;
        shadow.addRoundedRect(card.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
        p.fillPath(shadow, QColor(0, 0, 0, 5));
    }
    QPainterPath path;
    path.addRoundedRect(card, radius, radius);
    p.fillPath(path, Qt::white);
    p.setPen(QPen(kit_style::kMenuLine, 1));
    p.drawPath(path);
}
} // namespace

PopupRow::PopupRow(const DropdownMenu &entry, Look look, QWidget *parent)
    : QAbstractButton(parent), m_entry(entry), m_look(look)
{
    setText(entry.label);
    setAccessibleName(entry.label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(kit_style::font(14, QFont::Medium));
    setMinimumHeight(kRowHeight);
    setMaximumHeight(kRowHeight);
}

// The 20 at the end is 4 more than paintEvent keeps free there, so a label fits whole at this
// width: with a badge, a label 100 wide gives 184, and 104 of that is left for the text.
QSize PopupRow::sizeHint() const
{
    const int iconPart = m_look == Look::Badge ? 36 : 18;
    return {16 + iconPart + 12 + fontMetrics().horizontalAdvance(text()) + 20, kRowHeight};
}

void PopupRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || hasFocus() || isDown()) {
        QPainterPath bg;
        bg.addRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 8, 8);
        p.fillPath(bg, hasFocus() ? QColor(0xE8, 0xF2, 0xFB) : kHover);
    }
    const bool rtl = isRightToLeft();
    // An entry without a colour has an invalid one: the text then takes the caption colour and a
    // plain icon the slate one. The badge keeps the accent blue whatever the entry's colour.
    const QColor color = m_entry.color.isValid() ? m_entry.color : kit_style::kCaption;
    int x = 16;
    const int iconPart = m_look == Look::Badge ? 36 : 18;
    QRect iconRect(x, (height() - iconPart) / 2, iconPart, iconPart);
    // QRect::right() is the last pixel inside, hence the 1: in a row 200 wide the right edge lands
    // on 183 and 16 pixels stay free.
    if (rtl)
        iconRect.moveRight(width() - 1 - x);
    if (m_look == Look::Badge) {
        QColor fill = kit_style::kAccentBlue;
        fill.setAlphaF(0.1);
        p.drawPixmap(iconRect, kit_icons::badge(m_entry.icon, 36, 20, fill, kit_style::kAccentBlue, 8));
    } else {
        p.drawPixmap(iconRect, kit_icons::pixmap(m_entry.icon, 18,
                                                 m_entry.color.isValid() ? m_entry.color : kit_style::kSlate));
    }
    x += iconPart + 12;
    QRect textRect(x, 0, width() - x - 16, height());
    if (rtl)
        textRect.moveRight(width() - 1 - x);
    p.setPen(color);
    p.setFont(font());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeading,
               fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

void PopupRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    // The base class would use these keys for its own focus moves; an ignored event goes on to the
    // parent, the popup.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->ignore();   // the popup moves between its rows
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

PopupMenu::PopupMenu(const QList<DropdownMenu> &entries, PopupRow::Look look) : m_entries(entries)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kShadow + 4, kShadow + 6, kShadow + 4, kShadow + 6);
    layout->setSpacing(0);
    for (int i = 0; i < entries.size(); ++i) {
        auto *row = new PopupRow(entries[i], look, this);
        // The index stays right because m_entries is the popup's own copy, in the same order as
        // the rows.
        connect(row, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        layout->addWidget(row);
        m_rows << row;
    }
    int width = 220;
    for (auto *r : m_rows)
        width = qMax(width, r->sizeHint().width());
    // The widest row counts within 220 to 340, and the layout's side margins come on top: 300
    // gives 328, while 500 gives 368 and its label is cut with an ellipsis.
    setFixedWidth(qMin(width, 340) + 2 * (kShadow + 4));
    setFocusPolicy(Qt::NoFocus);
    // Focus given to the popup goes to its first row, from where the arrow keys work.
    if (!m_rows.isEmpty())
        setFocusProxy(m_rows.first());
}

PopupMenu *PopupMenu::openUnder(QWidget *anchor, int offsetFromTop, const QList<DropdownMenu> &entries,
                                PopupRow::Look look)
{
    QWidget *window = anchor->window();
    auto *layer = new OverlayLayer(window, Qt::transparent, true);
    auto *menu = new PopupMenu(entries, look);
    menu->m_layer = layer;
    layer->setCard(menu);
    // The size has to be settled first, as the right-to-left place is worked out from the menu's
    // width.
    menu->adjustSize();
    // Aligned with the button's leading edge, in either reading direction.
    const QPoint top = anchor->mapTo(window, QPoint(0, offsetFromTop));
    // The card is drawn kShadow inside the widget, so the widget starts that much further out.
    // Right to left, a button at 400, 80 wide, with a menu 248 wide gives 242, and the card ends
    // at 480 like the button.
    int x = top.x() - kShadow;
    if (anchor->isRightToLeft())
        x = top.x() + anchor->width() - menu->width() + kShadow;
    layer->placeAt(QPoint(x, top.y() - kShadow));
    layer->open();
    return menu;
}

void PopupMenu::choose(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    // Copied before closing, so that the action can still run if closing destroys the popup and
    // its entries.
    const auto action = m_entries[index].onTap;
    close();
    if (action)
        action();
}

void PopupMenu::close()
{
    if (m_layer)
        m_layer->dismiss();
}

void PopupMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintRaisedCard(p, QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow), 12);
}

void PopupMenu::moveFocus(int step)
{
    if (m_rows.isEmpty())
        return;
    int current = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->hasFocus())
            current = i;
    // Adding the size keeps the sum from going negative, so the focus wraps: Up from the first of
    // four rows gives (0 - 1 + 4) % 4 = 3. With no row focused, the count starts from the first.
    const int next = (current + step + m_rows.size()) % m_rows.size();
    m_rows[next]->setFocus(Qt::TabFocusReason);
}

void PopupMenu::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        moveFocus(-1);
        return;
    case Qt::Key_Down:
        moveFocus(1);
        return;
    default:
        event->ignore();
    }
}

MenuGroupButton::MenuGroupButton(const QString &label, QList<DropdownMenu> entries, QWidget *parent)
    : QAbstractButton(parent), m_entries(std::move(entries))
{
    setText(label);
    setAccessibleName(label);
    setFont(kit_style::font(14, QFont::Medium));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(this, &QAbstractButton::clicked, this, [this] { openPopup(); });
}

QSize MenuGroupButton::sizeHint() const
{
    // A few pixels over the measured text: joined Arabic measures a little short of
    // what the ellipsis check needs.
    return {kSide + fontMetrics().horizontalAdvance(text()) + 6 + 4 + 16 + kSide, 40};
}

QSize MenuGroupButton::minimumSizeHint() const
{
    // A narrow window cuts the labels with an ellipsis before the row has to scroll.
    return {kSide + fontMetrics().horizontalAdvance(QStringLiteral("Ab…")) + 4 + 16 + kSide, 40};
}

PopupMenu *MenuGroupButton::openPopup()
{
    // One popup at a time: while it exists, a further call returns the same one.
    if (m_popup)
        return m_popup;
    m_popup = PopupMenu::openUnder(this, 40, m_entries, PopupRow::Look::Badge);
    update();
    // The highlight depends on m_popup, which is null again by the time this repaint runs.
    connect(m_popup, &QObject::destroyed, this, [this] { update(); });
    return m_popup;
}

void MenuGroupButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 7, -2, -7);
    if (underMouse() || m_popup || isDown()) {
        QPainterPath bg;
        bg.addRoundedRect(box, 8, 8);
        QColor fill = kit_style::kAccentBlue;
        fill.setAlphaF(0.08);
        p.fillPath(bg, fill);
    }
    if (hasFocus()) {
        p.setPen(QPen(kit_style::kAccentBlue, 1.5));
        p.drawRoundedRect(box, 8, 8);
    }
    const bool rtl = isRightToLeft();
    const int arrow = 16;
    // Never negative, even when the button is narrower than its sides, gap and arrow, 32 together.
    const int textWidth = qMax(0, width() - 2 * kSide - 4 - arrow);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, textWidth);
    const int used = fontMetrics().horizontalAdvance(shown) + 4 + arrow;
    // Centres label and arrow as one pair, by the label as shown: at width 138 with 100 of text,
    // the pair takes 120 and starts at 9, with the arrow at 113. Right to left, the arrow takes 9
    // and the text 29.
    int x = (width() - used) / 2;
    QRect textRect(x, 0, fontMetrics().horizontalAdvance(shown), height());
    QRect arrowRect(textRect.right() + 1 + 4, (height() - arrow) / 2, arrow, arrow);
    if (rtl) {
        arrowRect.moveLeft(x);
        textRect.moveLeft(x + arrow + 4);
    }
    p.setPen(kit_style::kDarkText);
    p.setFont(font());
    p.drawText(textRect, Qt::AlignCenter, shown);
    p.drawPixmap(arrowRect, kit_icons::pixmap(QStringLiteral("chevron_down"), arrow, kit_style::kSlate));
}
