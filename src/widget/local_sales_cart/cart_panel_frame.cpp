/*
 * Builds the cart column once and redraws its content from whatever lines the derived class hands
 * over. The constructor makes the header and a two-page stack, the empty state and the list;
 * showLines then picks the page, sets the count and replaces the tiles with new ones. No copy of
 * the lines is kept here and a tile knows its line only by position, so showLines has to run again
 * after each change to the cart. Clearing the cart is left to the derived class through clearCart.
 */
#include "widget/local_sales_cart/cart_panel_frame.h"

#include "core/functions/custom_default_dialogs.h"
#include "platform/translator.h"
#include "platform/ui/follow_language.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/local_sales_cart/local_custom_sales_cart_items_tile.h"
#include "widget/local_sales_cart/sales_cart_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace sales_cart_parts;

CartPanelFrame::CartPanelFrame(const Look &look, QWidget *parent) : QWidget(parent)
{
    setMinimumWidth(300);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addWidget(_buildCompactHeader(look));
    // The empty state goes in first, so it is the current page until showLines chooses one.
    m_body = new QStackedWidget(this);
    m_empty = _buildEmptyState(look);
    m_listBox = _buildCartItemsList();
    m_body->addWidget(m_empty);
    m_body->addWidget(m_listBox);
    column->addWidget(m_body, 1);
}

QWidget *CartPanelFrame::_buildCompactHeader(const Look &look)
{
    m_header = tintedBox(kit_style::kAccentBlue, this, 1, 0.04);
    m_headerColumn = new QVBoxLayout(m_header);
    m_headerColumn->setContentsMargins(10, 8, 10, 10);
    m_headerColumn->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel(m_header);
    icon->setPixmap(kit_icons::pixmap(look.headerIcon, 22, kit_style::kAccentBlue));
    icon->setStyleSheet(kit_style::clearBackgroundSheet());
    auto *title = new QLabel(m_header);
    title->setFont(kit_style::font(14, QFont::Bold));
    title->setStyleSheet(kit_style::clearBackgroundSheet());
    m_deleteAll = iconButton(kit_icons::icon(QStringLiteral("delete"), Qt::white, 16), QString(), m_header);
    // The callback reads m_deleteAll, so the button has to exist before this call. The title key
    // is copied into it because look is only a reference and may be gone when the callback runs
    // later.
    follow_language::texts(this, [this, title, key = look.titleKey] {
        title->setText(trKey(key));
        m_deleteAll->setText(trKey("129"));
        m_deleteAll->setAccessibleName(trKey("129"));
    });
    m_deleteAll->setCursor(Qt::PointingHandCursor);
    m_deleteAll->setStyleSheet(kit_style::whiteTextButtonSheet(kit_style::kRed, 12, QStringLiteral("4px 10px")));
    titleRow->addWidget(icon);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(m_deleteAll);
    m_headerColumn->addLayout(titleRow);
    // clearCart is pure virtual here, which works because it is reached only from a click, after
    // the derived object is complete. Nothing in this handler redraws the panel; that takes a
    // showLines call from the derived side.
    connect(m_deleteAll, &QPushButton::clicked, this, [this] {
        clearCart();
        CustomDefaultDialogs::success(trKey("127"), trKey("128"));
    });
    return m_header;
}

QWidget *CartPanelFrame::_buildCartItemsList()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *strip = new QHBoxLayout;
    auto *icon = new QLabel(box);
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("notes"), 18, kit_style::kSlate));
    auto *title = new QLabel(box);
    follow_language::texts(title, [title] { title->setText(trKey("256")); });
    title->setFont(kit_style::font(12, QFont::DemiBold));
    m_badge = new QLabel(box);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setMinimumWidth(26);
    // A fixed height keeps the pill round whatever the script's line height.
    m_badge->setFixedHeight(22);
    m_badge->setStyleSheet(kit_style::pillSheet(kit_style::kAccentBlue.name(), QStringLiteral("white"), 11, QStringLiteral("0 8px"), true));
    strip->addWidget(icon);
    strip->addWidget(title, 1);
    strip->addWidget(m_badge);
    column->addLayout(strip);
    auto *scroll = new QScrollArea(box);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, tiles must fit the width of the viewport, so a tile has to
    // shorten or wrap its long texts.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tiles = new QWidget(scroll);
    m_tilesLayout = new QVBoxLayout(m_tiles);
    m_tilesLayout->setContentsMargins(0, 0, 4, 0);
    m_tilesLayout->setSpacing(4);
    scroll->setWidget(m_tiles);
    column->addWidget(scroll, 1);
    return box;
}

QWidget *CartPanelFrame::_buildEmptyState(const Look &look)
{
    // The scroll area lets a low panel scroll this page instead of being forced taller by it; the
    // stretches above and below centre the content when there is room.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *box = new QWidget(scroll);
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    auto *icon = new QLabel(box);
    icon->setPixmap(kit_icons::pixmap(look.emptyIcon, 72, kit_style::kHintGrey));
    icon->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(box);
    title->setFont(kit_style::font(14, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    auto *hint = new QLabel(box);
    follow_language::texts(box, [title, hint] {
        title->setText(trKey("130"));
        hint->setText(trKey("257"));
    });
    hint->setFont(kit_style::font(11));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(kit_style::greyTextSheet());
    column->addWidget(icon);
    column->addWidget(title);
    column->addWidget(hint);
    column->addStretch(1);
    scroll->setWidget(box);
    return scroll;
}

LocalCustomSalesCartItemsTile *CartPanelFrame::makeTile(const CartItemsModel &line, int index, std::function<void()> onEdit,
                                                        std::function<void()> onRemove, QWidget *parent) const
{
    // An override must return a new tile each time, since showLines later deletes it.
    return new LocalCustomSalesCartItemsTile(line, index, std::move(onEdit), std::move(onRemove), parent);
}

void CartPanelFrame::showLines(const std::vector<CartItemsModel> &lines, const std::function<void(int)> &edit,
                               const std::function<void(int)> &remove)
{
    m_deleteAll->setVisible(!lines.empty());
    m_badge->setText(QString::number(lines.size()));
    m_body->setCurrentWidget(lines.empty() ? m_empty : m_listBox);
    // A tile's own button may be what changed the cart: the old tiles go once the event
    // that pressed it is over.
    while (QLayoutItem *item = m_tilesLayout->takeAt(0)) {
        // The trailing stretch is also an item in this layout but has no widget, hence the check.
        if (QWidget *w = item->widget()) {
            w->hide();
            // Deletion is delayed, so the old tile stays a child of m_tiles for a while; this mark
            // lets tiles() leave it out.
            w->setProperty("retired", true);
            w->deleteLater();
        }
        // takeAt hands over ownership of the layout item, which is separate from the widget it
        // held.
        delete item;
    }
    for (int i = 0; i < int(lines.size()); ++i)
        m_tilesLayout->addWidget(makeTile(lines[std::size_t(i)], i, [edit, i] { edit(i); }, [remove, i] { remove(i); },
                                          m_tiles));
    // Takes up the spare height so that a few tiles stay together at the top; the loop above
    // removes it on the next call.
    m_tilesLayout->addStretch(1);
}

bool CartPanelFrame::showsEmptyState() const
{
    return m_body->currentWidget() == m_empty;
}

QList<LocalCustomSalesCartItemsTile *> CartPanelFrame::tiles() const
{
    QList<LocalCustomSalesCartItemsTile *> out;
    // After three lines and then two are shown within one event, m_tiles has five tile children,
    // and only the two unmarked ones are returned.
    for (auto *tile : m_tiles->findChildren<LocalCustomSalesCartItemsTile *>(QString(), Qt::FindDirectChildrenOnly))
        if (!tile->property("retired").toBool())
            out << tile;
    return out;
}
