/*
 * Paints one item card from the back to the front: shadow, gradient body, footer, then either
 * picture and name or the name alone, and the border last. elidedLines() breaks the name for both
 * kinds of card, and the number of lines it returns decides how much room the picture gets or
 * where the text block starts. The delegate's parent matters: a SalesItemsGridView tells which row
 * is hovered, and a QListView with a grid size sets the size of the card.
 */
#include "widget/purchases_invoice/local/local_custom_purchases_invoice_items_list.h"

#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/sales_invoice/local/local_custom_sales_invoice_items_list.h"

#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace {

// Split in halves around each card, so side-by-side cards stand 6 apart.
constexpr int kGap = 6;
constexpr int kFooterHeight = 26;
constexpr double kLineHeight = 1.3;
const QColor kPrimary = kit_style::kAccentBlue;

} // namespace

LocalCustomPurchasesInvoiceItemsList::LocalCustomPurchasesInvoiceItemsList(bool showImages, QObject *parent)
    : QStyledItemDelegate(parent), m_showImages(showImages)
{
}

QString LocalCustomPurchasesInvoiceItemsList::footerText(const QString &itemId)
{
    return trKey("175") + itemId;
}

// Lays the text out line by line and stops early at the last line allowed. With maxLines 2, the
// first line is taken as it breaks, and at the second the list holds 2 - 1 entries, so everything
// left goes there. A text that needs fewer lines ends the loop through an invalid line and gets no
// ellipsis.
QStringList LocalCustomPurchasesInvoiceItemsList::elidedLines(const QString &text, const QFont &font, int width,
                                                              int maxLines)
{
    QStringList out;
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return out;
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words where it can, and inside a word that is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width makes the line break, so it has to be set before textLength() is read.
        line.setLineWidth(width);
        if (out.size() == maxLines - 1) {
            // The last line allowed takes the rest, cut with an ellipsis.
            const QString rest = text.mid(line.textStart()).trimmed();
            out << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

QSize LocalCustomPurchasesInvoiceItemsList::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Without a grid size from the view, a fixed size for the kind of card is used.
    if (const auto *view = qobject_cast<const QListView *>(parent()); view && view->gridSize().isValid())
        return view->gridSize();
    return m_showImages ? QSize(120, 141) : QSize(140, 88);
}

void LocalCustomPurchasesInvoiceItemsList::paint(QPainter *p, const QStyleOptionViewItem &option,
                                                 const QModelIndex &index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const auto *grid = qobject_cast<const SalesItemsGridView *>(parent());
    const bool hovered = grid ? grid->hoveredRow() == index.row() : bool(option.state & QStyle::State_MouseOver);
    const bool focused = option.state & QStyle::State_HasFocus;
    // A cell of 120 x 141 gives a card of 114 x 133: 3 off each side, and 2 more at the bottom to
    // leave room for the shadow.
    const QRectF card = QRectF(option.rect).adjusted(kGap / 2.0, kGap / 2.0, -kGap / 2.0, -kGap / 2.0 - 2);

    // Raised: a soft shadow under a white to light-grey card.
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0, 0, 0, hovered ? 34 : 20));
    p->drawRoundedRect(card.translated(0, hovered ? 3 : 2), 10, 10);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    QLinearGradient fill(card.topLeft(), card.bottomRight());
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, QColor(0xF1, 0xF3, 0xF5));
    p->fillPath(shape, fill);
    // A second save, so that the rounded clip can be dropped before the border is drawn. The pen
    // runs along the card's edge, and the clip would cut off its outer half.
    p->save();
    p->setClipPath(shape);

    // Footer: "Number : id" on a primary tint across the card's width.
    const QRectF footer(card.left(), card.bottom() - kFooterHeight, card.width(), kFooterHeight);
    p->fillRect(footer, QColor(kPrimary.red(), kPrimary.green(), kPrimary.blue(), 30));
    QFont footerFont = kit_style::font(9, QFont::DemiBold);
    p->setFont(footerFont);
    p->setPen(kPrimary);
    p->drawText(footer.adjusted(6, 0, -6, 0), Qt::AlignCenter,
                QFontMetrics(footerFont).elidedText(footerText(index.data(SalesItemsModel::IdRole).toString()),
                                                    Qt::ElideRight, int(footer.width()) - 12));

    const QFont nameFont = kit_style::font(11, QFont::Bold);
    const QFontMetrics nfm(nameFont);
    const int lineStep = int(std::lround(nfm.height() * kLineHeight));
    const QString name = index.data(Qt::DisplayRole).toString();
    // Leaves 8 free on each side, matching the left offset in drawLines.
    const int textWidth = int(card.width()) - 16;
    const auto drawLines = [&](const QStringList &lines, double top) {
        p->setFont(nameFont);
        p->setPen(kit_style::kDarkText);
        for (int i = 0; i < lines.size(); ++i)
            p->drawText(QRectF(card.left() + 8, top + i * lineStep, textWidth, lineStep),
                        Qt::AlignCenter, lines[i]);
    };

    if (m_showImages) {
        const QStringList lines = elidedLines(name, nameFont, textWidth, 2);
        // Keeps room for one line even when the name is empty, plus 6 that drawLines splits into 3
        // above and 3 below the text.
        const double nameHeight = lineStep * std::max<qsizetype>(1, lines.size()) + 6;
        // Never negative, even in a cell too low for name and footer.
        const QRectF picture(card.left(), card.top(), card.width(), std::max(0.0, footer.top() - nameHeight - card.top()));
        const QPixmap image =
            LocalCustomSalesInvoiceItemsList::itemPicture(index.data(SalesItemsModel::ImageRole).toString());
        if (!image.isNull()) {
            // Covers the whole area and crops the rest. A 400 x 200 picture in an area of 100 x 80
            // is scaled by 0.4 to 160 x 80, and 30 is cut off on the left and on the right.
            const QSizeF scaled = QSizeF(image.size()).scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
            QRectF target(QPointF(0, 0), scaled);
            target.moveCenter(picture.center());
            p->save();
            // Intersecting keeps the card's rounded top corners; replacing the clip would paint
            // over them.
            p->setClipRect(picture, Qt::IntersectClip);
            p->drawPixmap(target, image, QRectF(image.rect()));
            p->restore();
        } else {
            p->fillRect(picture, QColor(0xEE, 0xEE, 0xEE));
            // 40% of the shorter side, held between 16 and 48: a side of 100 gives 40, a side of
            // 30 gives 16.
            const int side = int(std::clamp(std::min(picture.width(), picture.height()) * 0.4, 16.0, 48.0));
            const QRect mark(int(picture.center().x()) - side / 2, int(picture.center().y()) - side / 2, side, side);
            p->drawPixmap(mark, kit_icons::pixmap(QStringLiteral("image_off"), side, kit_style::kHintGrey));
        }
        drawLines(lines, picture.bottom() + 3);
    } else {
        const QStringList lines = elidedLines(name, nameFont, textWidth, 3);
        const double block = lineStep * double(lines.size());
        // Centres the block in the space above the footer: with 100 free and two lines of 20, the
        // text starts 30 below the card's top.
        drawLines(lines, card.top() + (footer.top() - card.top() - block) / 2);
    }
    p->restore();

    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(hovered || focused ? kPrimary : kit_style::kLightGrey, hovered || focused ? 1.5 : 1.0));
    p->drawRoundedRect(card, 10, 10);
    p->restore();
}
