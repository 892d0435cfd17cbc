/*
 * Shows returns as painted cards in an item view, with one set of prepared words serving both the
 * painting and the screen reader. The model stores a row count, a generation and which rows have a
 * reason, but no rows: those come through its callbacks and may be absent. refresh() has to follow
 * a change in the controller's rows, since rowCount() answers from the stored count. The delegate
 * takes a card's height and row from the model, so it needs a ReturnCardsModel as the index's own
 * model. Height, painting and the button's click area share the line constants and must change
 * together.
 */
#include "screen/local_screen/local_returns/return_cards.h"

#include "controller/local_controller/local_returns_controller/local_returns_invoice_view_controller.h"
#include "controller/local_controller/local_returns_controller/return_document.h"
#include "core/functions/bidi_text.h"
#include "core/functions/local_time.h"
#include "core/functions/money.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/translator.h"
#include "screen/local_screen/local_returns/local_returns_widgets.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

using C = LocalReturnsInvoiceViewController;
using returns_widgets::ltr;

using returns_widgets::kBlue;
using returns_widgets::kGreen;
using returns_widgets::kOrange;
using returns_widgets::kRed;
using returns_widgets::kYellow;
using returns_widgets::kGrey;

// The card's lines, top to bottom.
constexpr int kMargin = 12;
// Pads the card at its top and again below the button.
constexpr int kTop = 10;
constexpr int kGap = 6;
constexpr int kHeadLine = 26;
constexpr int kLine = 24;
constexpr int kReasonLine = 20;
constexpr int kMoneyLine = 32;
constexpr int kButtonLine = 34;

// Compares with the exact Arabic words held in the row, not with translated ones, so any other
// spelling falls through to grey. ReturnCardTexts::of() reads grey as "method not recognised"; a
// new method therefore needs a colour of its own here to get its label.
QColor methodColour(const QString &method)
{
    if (method == QStringLiteral("نقدي"))
        return kGreen;
    if (method == QStringLiteral("تحويل بنكي"))
        return kBlue;
    if (method == QStringLiteral("رصيد عميل"))
        return kOrange;
    if (method == QStringLiteral("إستبدال"))
        return kYellow;
    return kGrey;
}

QColor faded(QColor c, qreal alpha)
{
    c.setAlphaF(alpha);
    return c;
}

// Must add up the same lines that paint() lays out. Without a reason: 10+26+6+24+6+24+6+32+6+34+10
// = 184; a reason adds 20+6, giving 210.
int cardHeight(bool withReason)
{
    return kTop + kHeadLine + kGap + kLine + kGap + kLine + kGap + (withReason ? kReasonLine + kGap : 0) + kMoneyLine + kGap
           + kButtonLine + kTop;
}

// Draws words in a rounded badge whose leading or trailing edge is at `edge` of `line`;
// answers the badge's place.
QRect drawBadge(QPainter &p, const QRect &line, bool atLead, bool rtl, const QString &words, const QFont &font, const QColor &ink,
                const QColor &fill, const QColor &frame, qreal radius, int padX)
{
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(words) + 2 * padX;
    const int h = qMin(line.height(), fm.height() + 6);
    // The leading edge is the left one in a left-to-right card and the right one otherwise, so the
    // two flags differ exactly when the badge goes left.
    const bool left = atLead != rtl;
    // QRect::right() is the last pixel inside, hence the + 1. On a line from 12 to 387, a badge 72
    // wide at the right starts at 387 - 72 + 1 = 316 and ends at 387.
    QRect r(left ? line.left() : line.right() - w + 1, line.top() + (line.height() - h) / 2, w, h);
    QPainterPath path;
    // Half a pixel in on each side puts the one-pixel outline on whole pixels inside the badge.
    path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(path, fill);
    if (frame.isValid()) {
        p.setPen(QPen(frame, 1));
        p.drawPath(path);
    }
    p.setFont(font);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, words);
    return r;
}

// An icon at the leading edge of a line, and the line's rest after it.
QRect drawLeadIcon(QPainter &p, const QRect &line, bool rtl, const QString &icon, const QColor &colour, qreal dpr)
{
    const int size = 18;
    const QRect r(rtl ? line.right() - size + 1 : line.left(), line.top() + (line.height() - size) / 2, size, size);
    p.drawPixmap(r, kit_icons::pixmap(icon, size, colour, dpr));
    // Takes 24 pixels, the icon and a gap of 6, off the side where the icon stands, so the words
    // that follow cannot run under it.
    return rtl ? line.adjusted(0, 0, -(size + 6), 0) : line.adjusted(size + 6, 0, 0, 0);
}

// Words too long for the rectangle are cut with an ellipsis, so callers narrow it first to keep
// clear of badges on the same line.
void drawWords(QPainter &p, const QRect &r, bool rtl, const QString &words, const QFont &font, const QColor &ink)
{
    p.setFont(font);
    p.setPen(ink);
    const QFontMetrics fm(font);
    p.drawText(r, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, fm.elidedText(words, Qt::ElideRight, r.width()));
}

} // namespace

// ---- texts ------------------------------------------------------------------------------

ReturnCardTexts ReturnCardTexts::of(const Json &row, bool purchase)
{
    // Every text is finished here, translated and with its direction marks, so that paint() and
    // spoken() need no access to the row's fields.
    ReturnCardTexts t;
    t.number = trKey("582") + QLatin1Char(' ') + ltrIsolated(QStringLiteral("#") + C::textOf(row, "id"));
    t.date = ltr(local_time::shown(C::textOf(row, "created_at"), true));
    t.invoice = trKey("490") + QStringLiteral(" : ") + ltrIsolated(QStringLiteral("#") + C::textOf(row, "original_invoice_number"));
    t.returned = QStringLiteral("⛔ ") + trKey("583");
    // The key is looked up only in an object that has it with a value; otherwise the party stays
    // empty and paint() leaves out its icon and words. The name follows the label directly, so any
    // separator has to be part of the translation.
    const char *partyKey = purchase ? "supplier_name" : "customer_name";
    if (row.is_object() && row.contains(partyKey) && !row[partyKey].is_null())
        t.party = trKey(purchase ? "185" : "411") + C::textOf(row, partyKey);
    t.items = QString::number(static_cast<int>(C::numberOf(row, "items_count"))) + QLatin1Char(' ') + trKey("584");
    // An empty reason leaves the field without its label too. withReason() tests the same
    // "return_reason" text, which keeps the card's height in step with what is drawn.
    const QString reason = C::textOf(row, "return_reason");
    if (!reason.isEmpty())
        t.reason = QStringLiteral("ⓘ ") + trKey("501") + reason;
    t.amount = ltr(money_round::text(C::numberOf(row, "final_return_amount")));
    const QString method = C::textOf(row, "refund_method");
    t.refundColour = methodColour(method);
    // The colour doubles as the test for a known method: grey takes the general text instead of a
    // method's label.
    t.refund = t.refundColour != kGrey ? return_document::refundMethodLabel(method, purchase) : trKey("457");
    return t;
}

QString ReturnCardTexts::spoken() const
{
    QStringList parts{number, date, invoice, returned};
    // Only these five are dropped when empty, so a return without party or reason is read out with
    // no stray commas.
    for (const QString &p : {party, items, reason, amount, refund})
        if (!p.isEmpty())
            parts << p;
    return parts.join(QStringLiteral(", "));
}

// ---- the model ----------------------------------------------------------------------------

ReturnCardsModel::ReturnCardsModel(Rows rows, bool purchase, QObject *parent)
    : QAbstractListModel(parent), m_rows(std::move(rows)), m_purchase(purchase)
{
}

int ReturnCardsModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent has no rows. The count is the one refresh()
    // announced, not the callback's current one, because views must not see rows before they are
    // told of them.
    return parent.isValid() ? 0 : m_count;
}

QVariant ReturnCardsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        // Goes through shown(), so reading out a row that is not held also asks for it; until it
        // arrives the text is empty.
        const Json *r = shown(index.row());
        return r ? ReturnCardTexts::of(*r, m_purchase).spoken() : QString();
    }
    if (role == Qt::AccessibleDescriptionRole)
        return trKey("585");
    return {};
}

// Looks only at held rows and never asks for one to be read. The empty object is static, so the
// returned reference stays valid when there is no row or `r` is out of range.
const Json &ReturnCardsModel::row(int r) const
{
    static const Json none = Json::object();
    const Json *held = r >= 0 && r < m_count ? m_rows.held(r) : nullptr;
    return held ? *held : none;
}

const Json *ReturnCardsModel::shown(int r) const
{
    return r >= 0 && r < m_count ? m_rows.shown(r) : nullptr;
}

bool ReturnCardsModel::withReason(int r) const
{
    if (r < 0 || r >= m_count)
        return false;
    // Grows with the list as pages arrive: earlier answers stay and new entries start as false. A
    // row that has not been held since the last reset therefore counts as having no reason.
    if (m_withReason.size() < size_t(m_count))
        m_withReason.resize(size_t(m_count));
    // Uses held() rather than shown(), because sizeHint() comes here and measuring the list should
    // not ask for each far row again. While the row is held the answer is renewed; otherwise the
    // remembered one keeps the card's height steady.
    if (const Json *held = m_rows.held(r))
        m_withReason[size_t(r)] = !C::textOf(*held, "return_reason").isEmpty();
    return m_withReason[size_t(r)];
}

void ReturnCardsModel::refresh(int generation)
{
    const int count = m_rows.count();
    // Same generation and no fewer rows means the known rows kept their places. Going from 20 to
    // 35 announces rows 20 to 34 only, so the view keeps its selection and scroll position. An
    // equal count reports every row as changed, unless the list is empty and has no index to name.
    if (generation == m_generation && count >= m_count) {
        if (count > m_count) {
            beginInsertRows({}, m_count, count - 1);
            m_count = count;
            endInsertRows();
        } else if (count > 0) {
            Q_EMIT dataChanged(index(0), index(count - 1));
        }
        return;
    }
    // Replaced or shortened lists start over. The remembered reasons belong to the old rows and
    // would give the new ones wrong heights, so they go too. The first call normally lands here,
    // as the stored generation starts at -1.
    beginResetModel();
    m_withReason.clear();
    m_generation = generation;
    m_count = count;
    endResetModel();
}

// ---- the card -----------------------------------------------------------------------------

ReturnCardDelegate::ReturnCardDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
    refreshCurrency();
}

// Defined here, where DynamicCurrencyImage is a complete type, because the unique_ptr has to be
// able to delete it.
ReturnCardDelegate::~ReturnCardDelegate() = default;

// Renders the sign once into a pixmap so that painting a card does not have to render a widget.
// The size and the translucent background must be set before grab(), which takes the picture.
// Nothing here repaints the view; cards show the new sign the next time they are painted.
void ReturnCardDelegate::refreshCurrency()
{
    if (!m_currencyWidget)
        m_currencyWidget = std::make_unique<DynamicCurrencyImage>(24, 24);
    else
        m_currencyWidget->rebuild();
    m_currencyWidget->resize(24, 24);
    m_currencyWidget->setAttribute(Qt::WA_TranslucentBackground);
    m_currency = m_currencyWidget->grab();
}

QSize ReturnCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ReturnCardsModel *>(index.model());
    const bool reason = model && model->withReason(index.row());
    // A card is at least 320 wide, even in a narrower view.
    return {qMax(320, option.rect.width()), cardHeight(reason)};
}

// Measured from the card's bottom, so a reason line does not matter. In a card of 184 at top 0,
// bottom() is 183 and the button starts at 183 - 10 - 34 + 1 = 140, just where paint()'s lines
// end. editorEvent() uses the same rectangle for clicks.
QRect ReturnCardDelegate::detailsRect(const QRect &card)
{
    return QRect(card.left() + kMargin, card.bottom() - kTop - kButtonLine + 1, card.width() - 2 * kMargin, kButtonLine);
}

void ReturnCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ReturnCardsModel *>(index.model());
    if (!model)
        return;
    // Not read again yet: drawn once it is in.
    const Json *row = model->shown(index.row());
    // The card's space stays blank until the row has been read and the view paints again.
    if (!row)
        return;
    const ReturnCardTexts t = ReturnCardTexts::of(*row, model->purchase());
    QPainter &p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = option.direction == Qt::RightToLeft;
    p.setLayoutDirection(option.direction);
    const qreal dpr = option.widget ? option.widget->devicePixelRatioF() : 1.0;
    const QRect card = option.rect;
    p.fillRect(card, Qt::white);
    if (option.state & QStyle::State_HasFocus)
        p.fillRect(card, QColor(0x21, 0x96, 0xF3, 14));
    p.fillRect(QRect(card.left(), card.bottom(), card.width(), 1), QColor(0xEE, 0xEE, 0xEE));

    const int left = card.left() + kMargin;
    const int width = card.width() - 2 * kMargin;
    int y = card.top() + kTop;
    // Each call hands out the next line and moves `y` past it and its gap, so the order of the
    // calls is the order on the card.
    const auto line = [&](int height) {
        const QRect r(left, y, width, height);
        y += height + kGap;
        return r;
    };

    // The number and the date.
    const QRect head = line(kHeadLine);
    drawBadge(p, head, true, rtl, t.number, kit_style::font(10, QFont::Bold), Qt::white, kRed, {}, 10, 10);
    drawBadge(p, head, false, rtl, t.date, kit_style::font(9), kGrey, QColor(0xF5, 0xF5, 0xF5), {}, 6, 6);

    // The returned invoice.
    const QRect invoice = line(kLine);
    // The badge is drawn first because its width depends on its words; the invoice text then gets
    // what is left, less a gap of 8.
    const QRect badge = drawBadge(p, invoice, false, rtl, t.returned, kit_style::font(8, QFont::Bold), Qt::white, kRed, {}, 6, 6);
    QRect rest = drawLeadIcon(p, invoice, rtl, QStringLiteral("receipt"), kGrey, dpr);
    rtl ? rest.setLeft(badge.right() + 8) : rest.setRight(badge.left() - 8);
    drawWords(p, rest, rtl, returns_widgets::onInterfaceSide(t.invoice), kit_style::font(10), kit_style::kDarkText);

    // The party and the items.
    const QRect party = line(kLine);
    const QRect items = drawBadge(p, party, false, rtl, t.items, kit_style::font(9, QFont::Bold), kBlue, QColor(0xE3, 0xF2, 0xFD), {}, 6, 6);
    if (!t.party.isEmpty()) {
        rest = drawLeadIcon(p, party, rtl, QStringLiteral("person"), kGrey, dpr);
        rtl ? rest.setLeft(items.right() + 8) : rest.setRight(items.left() - 8);
        drawWords(p, rest, rtl, returns_widgets::onInterfaceSide(t.party), kit_style::font(10, QFont::Bold), kit_style::kDarkText);
    }

    // line() is called only when there is a reason, so without one the amount moves up and no gap
    // stays behind.
    if (!t.reason.isEmpty())
        drawWords(p, line(kReasonLine), rtl, returns_widgets::onInterfaceSide(t.reason), kit_style::font(9), kOrange);

    // The amount and the refund method.
    const QRect money = line(kMoneyLine);
    const QRect chip = drawBadge(p, money, false, rtl, t.refund, kit_style::font(9, QFont::Bold), t.refundColour,
                                 faded(t.refundColour, 0.1), faded(t.refundColour, 0.3), 8, 8);
    // The green box fills what the refund chip leaves of the line, so a longer method name makes
    // it narrower.
    QRect box = money;
    rtl ? box.setLeft(chip.right() + 8) : box.setRight(chip.left() - 8);
    QPainterPath boxPath;
    boxPath.addRoundedRect(QRectF(box), 6, 6);
    p.fillPath(boxPath, QColor(0xE8, 0xF5, 0xE9));
    rest = drawLeadIcon(p, box.adjusted(8, 0, -8, 0), rtl, QStringLiteral("money"), kGreen, dpr);
    const QFont amountFont = kit_style::font(11, QFont::Bold);
    const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(t.amount);
    QRect amount = rest;
    // One pixel wider than the measured text, so that drawWords() does not cut the amount. The
    // currency sign is then placed 4 pixels beyond its trailing end, which is the left side in a
    // right-to-left card.
    rtl ? amount.setLeft(rest.right() - amountWidth) : amount.setWidth(amountWidth + 1);
    drawWords(p, amount, rtl, t.amount, amountFont, kGreen);
    if (!m_currency.isNull()) {
        QRect sign(0, 0, 24, 24);
        sign.moveTop(rest.top() + (rest.height() - 24) / 2);
        rtl ? sign.moveRight(amount.left() - 4) : sign.moveLeft(amount.right() + 4);
        p.drawPixmap(sign, m_currency);
    }

    // "View Details".
    const QRect button = detailsRect(card);
    QPainterPath buttonPath;
    buttonPath.addRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    if (option.state & QStyle::State_MouseOver && button.contains(option.widget ? option.widget->mapFromGlobal(QCursor::pos()) : QPoint()))
        p.fillPath(buttonPath, QColor(0x21, 0x96, 0xF3, 20));
    p.setPen(QPen(kBlue, 1));
    p.drawPath(buttonPath);
    const QString words = trKey("585");
    const QFont font = kit_style::font(10);
    const int wordsWidth = QFontMetrics(font).horizontalAdvance(words);
    const int total = 18 + 6 + wordsWidth;
    // Centres icon, gap and words as one group. Words 70 wide make 94 in total, starting 47 left
    // of the centre; left to right the words begin at start + 24, right to left they come first
    // and the icon stands at start + 76.
    const int start = button.center().x() - total / 2;
    const QRect icon(rtl ? start + wordsWidth + 6 : start, button.center().y() - 9, 18, 18);
    p.drawPixmap(icon, kit_icons::pixmap(QStringLiteral("view"), 18, kBlue, dpr));
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRect(rtl ? start : start + 24, button.top(), wordsWidth + 1, button.height()), Qt::AlignCenter, words);
    p.restore();
}

// The button is only painted, so its clicks are found here by position. The signal carries the row
// number, not the return's id, and returning true marks the release as handled. All other events
// go to the base class.
bool ReturnCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && detailsRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT detailsPressed(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
