/*
 * Draws the home dashboard and turns its clicks and typing into calls on the controller. Control
 * runs in a loop: the view passes search text and category choices to the controller, whose
 * updated signal brings refresh(), which reads the state back into the labels, the sidebar rows
 * and the tile grid. The builders must all run before the first refresh(), since it uses the
 * widgets they store. Tiles are replaced as a whole set when the controller's cards revision
 * differs from the one last shown, and the grid then places them by its own width. Clicked tiles
 * and quick actions end in a route pushed on the Router.
 */
#include "widget/home/home_dashboard_view.h"

#include "controller/home/home_controller.h"
#include "platform/ui/router.h"
#include "widget/general/kit_style_panels.h"
#include "widget/general/lazy_rows.h"
#include "widget/general/ui_texts.h"
#include "widget/home/home_icons.h"
#include "widget/general/leading_edge.h"

#include <QApplication>
#include <QAction>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace {

// The list inside has 8 of margin on each side, so a row's size hint is 150 - 16 = 134.
constexpr int kSidebarWidth = 150;
// Space between cells both across and down. heightForWidth() and place() both use it and have to
// agree, or the last row would not end at the grid's lower edge.
constexpr int kGap = 12;
const QColor kBlue{0x21, 0x96, 0xF3};
const QColor kNewInvoice{0x4C, 0xAF, 0x50};

using ui_texts::pick;

// The painted parts of rows and tiles sit at computed positions that no layout mirrors, so the
// paint code asks this and flips them itself.
bool mirrored(const QWidget *w)
{
    return w->layoutDirection() == Qt::RightToLeft;
}

// A row of the category sidebar: icon and title, highlighted when selected.
class CategoryRow : public QAbstractButton {
public:
    CategoryRow(const QString &id, const QString &icon, QWidget *parent) : QAbstractButton(parent), m_id(id), m_icon(icon)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(42);
    }
    QString id() const { return m_id; }
    // Said to a reader in the screen's language, each time the screen is redrawn.
    void setSelected(bool on)
    {
        setAccessibleDescription(on ? ui_texts::pick("محدد", "selected") : QString());
        // Only the repaint is skipped when the state is unchanged. The description has to be set
        // ahead of this return, or a row that stays selected would keep the old language's word
        // after a switch.
        if (m_selected == on)
            return;
        m_selected = on;
        update();
    }
    bool selected() const { return m_selected; }
    QSize sizeHint() const override { return {kSidebarWidth - 16, 42}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset so that the 1-wide outline is not cut at the widget's edge; 2 above and below also
        // keeps the boxes of neighbouring rows apart.
        const QRectF box = QRectF(rect()).adjusted(1, 2, -1, -2);
        if (m_selected) {
            p.setPen(QPen(kBlue, 1));
            p.setBrush(QColor(0xE3, 0xF2, 0xFD));
            p.drawRoundedRect(box, 8, 8);
        } else if (underMouse() || hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xF5, 0xF5, 0xF5));
            p.drawRoundedRect(box, 8, 8);
        }
        const bool rtl = mirrored(this);
        const QColor iconColor = m_selected ? kBlue : kit_style::kGreyText;
        const int iconSize = 20;
        const int pad = 10;
        const QRect iconRect(rtl ? width() - pad - iconSize : pad, (height() - iconSize) / 2, iconSize, iconSize);
        p.drawPixmap(iconRect, home_icons::pixmap(m_icon, iconSize, iconColor));
        // Measured from the leading edge as if left to right, and mirrored below for Arabic. In a
        // row 134 wide the text starts at 10 + 20 + 8 = 38 and ends at 124, or at 106 when the
        // selected row's arrow takes 14 + 4 of it.
        int textStart = pad + iconSize + 8;
        int textEnd = width() - pad;
        if (m_selected) {
            const int arrow = 14;
            const QRect arrowRect(rtl ? pad : width() - pad - arrow, (height() - arrow) / 2, arrow, arrow);
            p.drawPixmap(arrowRect, home_icons::pixmap(QStringLiteral("arrow_forward"), arrow, kBlue, rtl));
            textEnd -= arrow + 4;
        }
        QFont f = kit_style::font(12, m_selected ? QFont::Bold : QFont::Normal);
        p.setFont(f);
        p.setPen(m_selected ? kBlue : kit_style::kDarkText);
        QRect textRect(textStart, 0, textEnd - textStart, height());
        // QRect::right() is left + width - 1, hence the extra 1. A selected row 134 wide has its
        // text at 38 with width 68, so right() is 105 and the mirrored left is 134 - 105 - 1 = 28,
        // which leaves 38 free on the right for the icon.
        if (rtl)
            textRect.moveLeft(width() - textRect.right() - 1);
        // Measured with the same font the painter uses, bold for the selected row, so a title may
        // be cut when selected and fit when not.
        const QString shown = QFontMetrics(f).elidedText(text(), Qt::ElideRight, textRect.width());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeading, shown);
    }
    void enterEvent(QEnterEvent *e) override
    {
        // The paint reads underMouse(), so entering and leaving each ask for a repaint to show or
        // drop the hover box.
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent *e) override
    {
        update();
        QAbstractButton::leaveEvent(e);
    }

private:
    QString m_id;
    QString m_icon;
    bool m_selected = false;
};

// Makes the button without text: refresh() sets the caption and the accessible name, so both
// follow the language.
QPushButton *quickAction(const QString &icon, const QColor &color, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setIcon(QIcon(home_icons::pixmap(icon, 18, color)));
    b->setIconSize(QSize(18, 18));
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(kit_style::font(12, QFont::Bold));
    b->setStyleSheet(kit_style::homeShortcutSheet(color));
    return b;
}

} // namespace

// ---- HomeCardTile ----

HomeCardTile::HomeCardTile(const HomeCard &card, int position, QWidget *parent)
    : QAbstractButton(parent), m_route(card.route), m_icon(card.icon), m_color(card.color), m_position(position)
{
    setText(card.title);
    setAccessibleName(card.title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Starts the entrance on the first show only. A tile hidden and shown again finds m_entrance set
// and keeps its progress, so returning to the page does not replay it.
void HomeCardTile::showEvent(QShowEvent *)
{
    if (m_entrance || m_progress >= 1)
        return;
    // One after the other in grid order.
    m_entrance = new QVariantAnimation(this);
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    // The tiles shown together all start at once and differ in length: position 0 takes 250 ms,
    // position 5 takes 400 ms. The later tiles therefore finish later.
    m_entrance->setDuration(250 + 30 * m_position);
    m_entrance->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toReal();
        update();
    });
    // The animation deletes itself at its end while m_entrance keeps its old value. From then on
    // the pointer only marks that the entrance has run and must not be dereferenced.
    m_entrance->start(QAbstractAnimation::DeleteWhenStopped);
}

// Paints the whole tile by hand at the current entrance progress. At progress 0 the opacity is 0,
// so a tile that has not begun its entrance shows nothing.
void HomeCardTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_progress);
    // Grows from 85% to full size; halfway through the progress it is 0.85 + 0.075 = 0.925.
    const qreal scale = 0.85 + 0.15 * m_progress;
    const QPointF centre = QRectF(rect()).center();
    // Moving the centre to the origin, scaling and moving back keeps the tile centred as it grows.
    // With the scale alone it would grow out of the top left corner.
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);

    // Soft shadow in the card's colour, then the white tile.
    const QRectF tile = QRectF(rect()).adjusted(4, 3, -4, -6);
    // Four faint layers, each 1 larger on every side and all moved 2 down, add up to a shadow that
    // is densest next to the tile. The largest reaches 4 left and right, 2 up and 6 down, which
    // stays inside the margins of 4, 3 and 6 left around the tile.
    for (int i = 1; i <= 4; ++i) {
        QColor shade = m_color;
        shade.setAlphaF(0.05);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(tile.adjusted(-i, -i + 2, i, i + 2), 14 + i, 14 + i);
    }
    p.setBrush(Qt::white);
    p.setPen(hasFocus() || underMouse() ? QPen(m_color, 1.5) : QPen(QColor(0xEE, 0xEE, 0xEE), 1));
    p.drawRoundedRect(tile, 14, 14);

    // Badge, title and the "Open" chip, centred as one column.
    const QFont titleFont = kit_style::font(12, QFont::Bold);
    const QFont chipFont = kit_style::font(9, QFont::DemiBold);
    const QFontMetrics tm(titleFont);
    const QFontMetrics cm(chipFont);
    int badge = 50;
    // 8 free on each side; the title is drawn from tile.left() + 8 with this same width, so the
    // wrapping measured here matches what is painted.
    const int textWidth = int(tile.width()) - 16;
    // The title in at most two lines, the second cut with an ellipsis.
    QStringList lines;
    {
        QTextLayout layout(text(), titleFont);
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The width has to be set before the line's length is read, because setting it is what
            // breaks the text.
            line.setLineWidth(textWidth);
            // The second line takes all the text that is left, not just its own part, so the
            // ellipsis shows whenever the title would need a third line.
            if (lines.size() == 1) {
                lines << tm.elidedText(text().mid(line.textStart()), Qt::ElideRight, textWidth);
                break;
            }
            lines << text().mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    const int chipHeight = cm.height() + 8;
    // A narrow cell with a two-line title shrinks the badge and the gaps to keep it all in.
    int gap = 8;
    // Height of the whole column, used first to decide whether to shrink and then to centre it.
    // With title lines of 20, two of them, and a chip of 24 it is 50 + 16 + 40 + 24 = 130.
    int total = badge + 2 * gap + lines.size() * tm.height() + chipHeight;
    const int room = int(tile.height()) - 10;
    // The gaps give way first: both go from 8 to 4, which is the 8 taken off the total. The 130
    // above becomes 122.
    if (total > room) {
        gap = 4;
        total -= 8;
    }
    if (total > room) {
        // The badge gives up what is still missing, down to 30 at the least. With a total of 122
        // and room for 104 it loses 18 and becomes 32, and the total is then 104.
        const int smaller = qMax(30, badge - (total - room));
        total -= badge - smaller;
        badge = smaller;
    }
    qreal y = tile.top() + (tile.height() - total) / 2;
    const QRectF badgeRect(centre.x() - badge / 2.0, y, badge, badge);
    QLinearGradient gradient(badgeRect.topLeft(), badgeRect.bottomRight());
    QColor light = m_color;
    light.setAlphaF(0.8);
    gradient.setColorAt(0, light);
    gradient.setColorAt(1, m_color);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(badgeRect);
    // Follows the badge when it shrinks: a badge of 50 gets an icon of 26, one of 30 an icon of
    // 16.
    const int iconSize = badge / 2 + 1;
    p.drawPixmap(QRectF(centre.x() - iconSize / 2.0, y + (badge - iconSize) / 2.0, iconSize, iconSize).toRect(),
                 home_icons::pixmap(m_icon, iconSize, Qt::white));
    y += badge + gap;
    p.setFont(titleFont);
    p.setPen(kit_style::kDarkText);
    for (const QString &line : lines) {
        p.drawText(QRectF(tile.left() + 8, y, textWidth, tm.height()), Qt::AlignCenter, line);
        y += tm.height();
    }
    y += gap;
    const QString open = pick("فتح", "Open");
    const int arrow = 10;
    // 8 of padding at each end, the word, a space of 4 and the arrow. The text rectangle below
    // leaves 8 on one side and 8 + 10 + 4 = 22 on the arrow's side, so these numbers have to
    // change together.
    const int chipWidth = cm.horizontalAdvance(open) + arrow + 4 + 16;
    const QRectF chip(centre.x() - chipWidth / 2.0, y, chipWidth, chipHeight);
    QColor tint = m_color;
    tint.setAlphaF(0.12);
    p.setBrush(tint);
    p.drawRoundedRect(chip, chipHeight / 2.0, chipHeight / 2.0);
    p.setFont(chipFont);
    p.setPen(m_color);
    const bool rtl = mirrored(this);
    const QRectF textRect = chip.adjusted(rtl ? 8 + arrow + 4 : 8, 0, rtl ? -8 : -(8 + arrow + 4), 0);
    p.drawText(textRect, Qt::AlignCenter, open);
    const QRectF arrowRect(rtl ? chip.left() + 8 : chip.right() - 8 - arrow, chip.center().y() - arrow / 2.0, arrow, arrow);
    p.drawPixmap(arrowRect.toRect(), home_icons::pixmap(QStringLiteral("arrow_forward"), arrow, m_color, rtl));
}

// ---- HomeCardGrid ----

HomeCardGrid::HomeCardGrid(QWidget *parent) : QWidget(parent)
{
    // The grid has no layout of its own, so the scroll area learns from this flag that it must ask
    // heightForWidth(). Without it the rows below the visible part could not be scrolled to.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Each limit belongs to the wider shape: 499 gives 3 columns, 500 gives 4. Both the height
// calculation and the placing go through here, so a new limit takes effect in both.
HomeCardGrid::Shape HomeCardGrid::shapeFor(int width)
{
    if (width < 500)
        return {3, 1.0};
    if (width < 700)
        return {4, 1.0};
    if (width < 900)
        return {5, 1.05};
    if (width < 1200)
        return {6, 1.1};
    return {7, 1.15};
}

// Height of all rows at a given width. For 10 tiles at 600 there are 4 columns of (600 - 36) / 4 =
// 141 and (10 + 3) / 4 = 3 rows, so 3 * 141 + 2 * 12 = 447.
int HomeCardGrid::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const Shape shape = shapeFor(width);
    const double cellWidth = double(width - kGap * (shape.columns - 1)) / shape.columns;
    const int cellHeight = int(std::floor(cellWidth / shape.aspect));
    const int rows = (int(m_tiles.size()) + shape.columns - 1) / shape.columns;
    return rows * cellHeight + (rows - 1) * kGap;
}

QSize HomeCardGrid::sizeHint() const
{
    return {600, heightForWidth(600)};
}

// Takes over the given tiles as children and drops the old ones that are not among them; a tile
// found in both lists is kept. An empty list leaves an empty grid of height 0.
void HomeCardGrid::setTiles(const QList<HomeCardTile *> &tiles)
{
    // Focus leaves a tile before it is deleted, so nothing announces a tile half gone.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // The grid stops listing the old tiles before they go.
    const QList<HomeCardTile *> old = std::exchange(m_tiles, tiles);
    for (HomeCardTile *t : old)
        if (!m_tiles.contains(t))
            lazy_rows::retire(t);
    // setParent() hides a widget, so the show() has to follow it. It is also what leads to the
    // tile's showEvent() and its entrance.
    for (HomeCardTile *t : m_tiles) {
        t->setParent(this);
        t->show();
    }
    place();
    // The number of rows may have changed with the width unchanged, so no resize would come by
    // itself; this makes the scroll area ask for the height again.
    updateGeometry();
}

void HomeCardGrid::resizeEvent(QResizeEvent *)
{
    place();
}

// Lays the tiles out row by row from the leading edge. It runs on a resize and on a new set of
// tiles, and uses the same cell size as heightForWidth().
void HomeCardGrid::place()
{
    const Shape shape = shapeFor(width());
    const double cellWidth = double(width() - kGap * (shape.columns - 1)) / shape.columns;
    const int cellHeight = int(std::floor(cellWidth / shape.aspect));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / shape.columns;
        const int column = i % shape.columns;
        // The fractional cell width is kept until here so that rounding does not add up across a
        // row. At 700 the cells are 130.4 wide, the fifth starts at round(4 * 142.4) = 570, and
        // with its width of 130 it ends exactly at 700.
        int x = int(std::round(column * (cellWidth + kGap)));
        if (rtl)
            x = width() - x - int(cellWidth);
        m_tiles[i]->setGeometry(x, row * (cellHeight + kGap), int(cellWidth), cellHeight);
    }
}

// ---- HomeDashboardView ----

HomeDashboardView::HomeDashboardView(HomeController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    // The widget members have no value until the builders below have run, and the refresh() at the
    // end reads nearly all of them, so it has to stay last.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(buildHeader());
    column->addWidget(buildSearchRow());
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(buildSidebar());
    row->addWidget(buildMainContent(), 1);
    column->addLayout(row, 1);
    connect(controller, &Controller::updated, this, &HomeDashboardView::refresh);
    refresh();
}

QWidget *HomeDashboardView::buildHeader()
{
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("homeHeader"));
    m_header->setStyleSheet(kit_style::homeHeaderSheet());
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(20, 14, 20, 14);
    m_greeting = new QLabel(m_header);
    m_greeting->setTextFormat(Qt::PlainText);
    m_greeting->setObjectName(QStringLiteral("greeting"));
    m_greeting->setFont(kit_style::font(20, QFont::Bold));
    m_name = new QLabel(m_header);
    m_name->setTextFormat(Qt::PlainText);   // the signed-in user's name, as stored
    m_name->setObjectName(QStringLiteral("displayName"));
    m_name->setFont(kit_style::font(14));
    row->addWidget(m_greeting);
    row->addSpacing(12);
    row->addWidget(m_name, 0, Qt::AlignBottom);
    row->addStretch(1);
    auto *clock = new QFrame(m_header);
    clock->setObjectName(QStringLiteral("clockBox"));
    // The selector names this one frame. QLabel is itself a QFrame, so a plain QFrame rule would
    // give the time and date labels the rounded box too.
    clock->setStyleSheet(kit_style::roundedSheet(QStringLiteral("QFrame#clockBox"), QStringLiteral("rgba(255,255,255,0.18)"), 12));
    auto *clockRow = new QHBoxLayout(clock);
    clockRow->setContentsMargins(14, 6, 14, 6);
    clockRow->setSpacing(10);
    m_time = new QLabel(clock);
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setFont(kit_style::font(18, QFont::Bold));
    m_date = new QLabel(clock);
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setFont(kit_style::font(10));
    // Digits read left to right in both languages.
    m_time->setLayoutDirection(Qt::LeftToRight);
    m_date->setLayoutDirection(Qt::LeftToRight);
    clockRow->addWidget(m_time, 0, Qt::AlignBottom);
    clockRow->addWidget(m_date, 0, Qt::AlignBottom);
    row->addWidget(clock);
    return m_header;
}

QWidget *HomeDashboardView::buildSearchRow()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("searchRow"));
    bar->setStyleSheet(kit_style::homePanelSheet(QStringLiteral("searchRow")));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("homeSearch"));
    m_search->setFrame(false);
    m_search->setMinimumHeight(36);
    m_search->setFont(kit_style::font(12));
    m_search->setStyleSheet(kit_style::bareLineEditSheet());
    m_search->addAction(QIcon(home_icons::pixmap(QStringLiteral("search"), 18, kit_style::kHintGrey)),
                        QLineEdit::LeadingPosition);
    // Every edit is passed on as typed. refresh() never writes the query back into the field, so
    // the cursor and an input in progress are left alone.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_controller)
            m_controller->filterItems(text);
    });
    row->addWidget(m_search, 1);
    m_clear = new QToolButton(bar);
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setIcon(QIcon(home_icons::pixmap(QStringLiteral("close"), 16, kit_style::kHintGrey)));
    connect(m_clear, &QToolButton::clicked, this, [this] {
        {
            // Without the blocker clear() would emit textChanged and call filterItems() as well as
            // clearSearch(), filtering twice for one click. The block ends before clearSearch(),
            // so the field's signals are on again by then.
            const QSignalBlocker quiet(m_search);
            m_search->clear();
        }
        if (m_controller)
            m_controller->clearSearch();
    });
    row->addWidget(m_clear);
    m_newInvoice = quickAction(QStringLiteral("cart_add"), kNewInvoice, bar);
    m_newInvoice->setObjectName(QStringLiteral("newInvoice"));
    connect(m_newInvoice, &QPushButton::clicked, this, [this] {
        // The route is asked for at the click, not when the button is built, so it is the
        // controller's answer of that moment.
        if (m_controller)
            open(m_controller->newInvoiceRoute());
    });
    row->addWidget(m_newInvoice);
    m_reports = quickAction(QStringLiteral("chart"), kBlue, bar);
    m_reports->setObjectName(QStringLiteral("reports"));
    connect(m_reports, &QPushButton::clicked, this, [this] {
        if (m_controller)
            open(m_controller->reportsRoute());
    });
    row->addWidget(m_reports);
    return bar;
}

// Builds the sidebar with one row per category. The rows are made only here; refresh() later
// changes their titles and selection but adds and removes none.
QWidget *HomeDashboardView::buildSidebar()
{
    auto *side = new QFrame(this);
    side->setObjectName(QStringLiteral("categorySidebar"));
    side->setFixedWidth(kSidebarWidth);
    side->setStyleSheet(kit_style::homePanelSheet(QStringLiteral("categorySidebar")));
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(8, 12, 8, 8);
    column->setSpacing(6);
    m_sidebarTitle = new QLabel(side);
    m_sidebarTitle->setFont(kit_style::font(13, QFont::Bold));
    m_sidebarTitle->setContentsMargins(6, 0, 6, 0);
    column->addWidget(m_sidebarTitle);
    auto *divider = new QFrame(side);
    divider->setFixedHeight(1);
    divider->setStyleSheet(kit_style::fillSheet(QStringLiteral("#E9ECEF")));
    column->addWidget(divider);
    auto *scroll = new QScrollArea(side);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("categoryList"));
    list->setStyleSheet(kit_style::backgroundSheet(QStringLiteral("QWidget#categoryList"), QStringLiteral("white")));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    if (m_controller) {
        for (const HomeCardCategory &c : m_controller->cardCategories()) {
            auto *r = new CategoryRow(c.id, c.icon, list);
            r->setText(c.title);
            r->setAccessibleName(c.title);
            // A copy, since the lambda outlives the loop's reference to the category.
            const QString id = c.id;
            connect(r, &QAbstractButton::clicked, this, [this, id] {
                if (m_controller)
                    m_controller->selectCategory(id);
            });
            rows->addWidget(r);
            m_categoryRows << r;
        }
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    return side;
}

// Builds the heading with its count and a stack of two pages. The order of adding matters:
// rebuildCards() and showsEmptyState() rely on the grid being page 0 and the empty state page 1.
QWidget *HomeDashboardView::buildMainContent()
{
    auto *area = new QFrame(this);
    area->setObjectName(QStringLiteral("cardArea"));
    area->setStyleSheet(kit_style::homePanelSheet(QStringLiteral("cardArea")));
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto *headingRow = new QHBoxLayout;
    m_heading = new QLabel(area);
    m_heading->setObjectName(QStringLiteral("contentHeading"));
    m_heading->setFont(kit_style::font(15, QFont::Bold));
    headingRow->addWidget(m_heading, 1);
    m_count = new QLabel(area);
    m_count->setObjectName(QStringLiteral("cardCount"));
    m_count->setFont(kit_style::font(10, QFont::DemiBold));
    m_count->setStyleSheet(kit_style::homeCountSheet());
    headingRow->addWidget(m_count);
    column->addLayout(headingRow);

    m_content = new QStackedWidget(area);
    m_gridScroll = new QScrollArea(m_content);
    m_gridScroll->setWidgetResizable(true);
    m_gridScroll->setFrameShape(QFrame::NoFrame);
    m_gridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridScroll->setStyleSheet(kit_style::clearScrollAreaSheet());
    m_grid = new HomeCardGrid(m_gridScroll);
    m_grid->setObjectName(QStringLiteral("cardGrid"));
    m_gridScroll->setWidget(m_grid);
    // setWidget() turns on the grid's own background fill, so turning it off has to come after
    // that call. With both fills off the white card area shows between the tiles.
    m_gridScroll->viewport()->setAutoFillBackground(false);
    m_grid->setAutoFillBackground(false);
    m_content->addWidget(m_gridScroll);

    auto *empty = new QWidget(m_content);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto *emptyIcon = new QLabel(empty);
    emptyIcon->setPixmap(home_icons::pixmap(QStringLiteral("search_off"), 72, QColor(0xBD, 0xBD, 0xBD)));
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyIcon);
    m_emptyTitle = new QLabel(empty);
    m_emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    m_emptyTitle->setFont(kit_style::font(16, QFont::Bold));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#616161")));
    emptyColumn->addWidget(m_emptyTitle);
    m_emptyHint = new QLabel(empty);
    m_emptyHint->setObjectName(QStringLiteral("emptyHint"));
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#9E9E9E")));
    emptyColumn->addWidget(m_emptyHint);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
    column->addWidget(m_content, 1);
    return area;
}

void HomeDashboardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kit_style::kPageBackground);
}

// Reads the whole state anew, whatever caused the update, and so may be called at any time after
// construction. The fixed texts are set again as well, which is how they follow a change of
// language. It does nothing once the controller is gone.
void HomeDashboardView::refresh()
{
    if (!m_controller)
        return;
    HomeController &c = *m_controller;
    m_greeting->setText(c.getGreeting());
    m_name->setText(c.displayName());
    m_time->setText(c.currentTime());
    m_date->setText(c.currentDate());
    const QString hint = pick("ابحث عن أي شيء...", "Search for anything...");
    m_search->setPlaceholderText(hint);
    m_search->setAccessibleName(hint);
    leading_edge::alignValue(m_search);
    // Goes by the controller's query rather than the field's text, so the button appears when the
    // search has taken effect.
    m_clear->setVisible(!c.searchQuery().isEmpty());
    m_clear->setAccessibleName(pick("مسح", "Clear"));
    m_clear->setToolTip(m_clear->accessibleName());
    m_newInvoice->setText(pick("فاتورة جديدة", "New Invoice"));
    m_newInvoice->setAccessibleName(m_newInvoice->text());
    m_reports->setText(pick("التقارير", "Reports"));
    m_reports->setAccessibleName(m_reports->text());
    m_sidebarTitle->setText(pick("التصنيفات", "Categories"));
    for (QAbstractButton *b : m_categoryRows) {
        // Only buildSidebar() fills this list, and only with CategoryRow objects, so the cast
        // holds. The header lists them as QAbstractButton because CategoryRow is local to this
        // file.
        auto *row = static_cast<CategoryRow *>(b);
        row->setSelected(row->id() == c.selectedCategory());
        // Finds the row's category by id and sets its title only when it differs, so an ordinary
        // update does not touch the row's text.
        for (const HomeCardCategory &category : c.cardCategories())
            if (category.id == row->id() && row->text() != category.title) {
                row->setText(category.title);
                row->setAccessibleName(category.title);
            }
    }
    m_heading->setText(c.getCurrentCategoryTitle());
    m_count->setText(QStringLiteral("%1 %2").arg(c.visibleCards().size()).arg(pick("عنصر", "items")));
    m_emptyTitle->setText(pick("لا توجد نتائج", "No Results"));
    m_emptyHint->setText(pick("جرب البحث بكلمات أخرى", "Try searching with different words"));
    // The shown revision starts at -1, so the first refresh fills the grid as long as the
    // controller counts from another value. Rebuilding on every update would delete the tiles
    // under the mouse or focus and replay their entrance each time. A change in the cards reaches
    // the screen only if the controller changes its revision too.
    if (m_shownRevision != c.cardsRevision()) {
        m_shownRevision = c.cardsRevision();
        rebuildCards();
    }
}

// Makes a new tile for each visible card and hands the set to the grid. It uses the controller
// without a check, so call it only where refresh() has already made one.
void HomeDashboardView::rebuildCards()
{
    QList<HomeCardTile *> tiles;
    int position = 0;
    for (const HomeCard &card : m_controller->visibleCards()) {
        // The tile has no parent yet; setTiles() gives it one and with it an owner. The position
        // counts from 0 in card order and sets how long its entrance lasts.
        auto *tile = new HomeCardTile(card, position++);
        const QString route = card.route;
        connect(tile, &QAbstractButton::clicked, this, [this, route] { open(route); });
        tiles << tile;
    }
    m_grid->setTiles(tiles);
    // With no cards the stack turns to the empty page; the next set that has some turns it back to
    // the grid.
    m_content->setCurrentIndex(tiles.isEmpty() ? 1 : 0);
}

QList<HomeCardTile *> HomeDashboardView::cardTiles() const
{
    return m_grid->tiles();
}

bool HomeDashboardView::showsEmptyState() const
{
    return m_content->currentIndex() == 1;
}

// The one way out of the dashboard, shared by the tiles and both quick actions, so a rule for all
// navigation from here belongs in it.
void HomeDashboardView::open(const QString &route)
{
    Router::instance().push(route);
}
