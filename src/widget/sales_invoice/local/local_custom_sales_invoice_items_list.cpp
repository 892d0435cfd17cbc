/*
 * Shows sale items from one list model in two forms, a grid of picture cards and a table of rows.
 * The shared base view turns a click or the Enter key into a call of m_chosen with the item. The
 * grid tracks the hovered row and runs two animations, and its delegate asks it for hoveredRow and
 * growth while painting each card. The table draws its rows with a small delegate of its own and
 * takes the hover from the style state.
 */
#include "widget/sales_invoice/local/local_custom_sales_invoice_items_list.h"

#include "core/functions/bidi_text.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QScrollBar>

namespace {

// Half of it is taken off each side of a cell, so neighbouring cards stand at least 6 apart.
constexpr int kGap = 6;
constexpr int kNameHeight = 40;
constexpr int kRowHeight = 40;
const QColor kPrimary = kit_style::kAccentBlue;

QString shownName(const ItemsModel &item)
{
    return translateDatabase(item.itemsNameAr.value_or(QString()), item.itemsNameEn.value_or(QString()));
}

// The text cut to at most two lines of the width, the second ending in an ellipsis.
QString twoLines(const QString &text, const QFontMetrics &fm, int width)
{
    QString first;
    QString rest = text;
    const QStringList words = text.split(QLatin1Char(' '));
    for (int i = 0; i < words.size(); ++i) {
        const QString tryFirst = first.isEmpty() ? words[i] : first + QLatin1Char(' ') + words[i];
        if (fm.horizontalAdvance(tryFirst) > width)
            break;
        first = tryFirst;
        rest = words.mid(i + 1).join(QLatin1Char(' '));
    }
    // Even the first word is too wide, so the whole text becomes a single shortened line.
    if (first.isEmpty())
        return fm.elidedText(text, Qt::ElideRight, width);
    if (rest.isEmpty())
        return first;
    return first + QLatin1Char('\n') + fm.elidedText(rest, Qt::ElideRight, width);
}

} // namespace

SalesItemsModel::SalesItemsModel(QObject *parent) : QAbstractListModel(parent) {}

// The reset makes attached views drop their indexes and selection. Pointers from itemAt point into
// m_items and must not be kept across this call.
void SalesItemsModel::setItems(const std::vector<ItemsModel> &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

// Gives null for a row outside the list, including the -1 of an invalid index, so callers can pass
// index.row() unchecked.
const ItemsModel *SalesItemsModel::itemAt(int row) const
{
    return row >= 0 && row < static_cast<int>(m_items.size()) ? &m_items[row] : nullptr;
}

int SalesItemsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: an item, which would be a valid parent, has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant SalesItemsModel::data(const QModelIndex &index, int role) const
{
    const ItemsModel *item = itemAt(index.row());
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return shownName(*item);
    case IdRole:
        return item->itemsId;
    case ImageRole:
        return item->itemsImage.value_or(QString());
    default:
        return {};
    }
}

QString LocalCustomSalesInvoiceItemsList::noImageText()
{
    return Translator::instance().language() == QLatin1String("ar") ? QStringLiteral("لا توجد صورة")
                                                                     : QStringLiteral("No Image");
}

// Returns a null pixmap for an empty path, a missing file or an unreadable picture, and paint then
// draws the placeholder. Failures are not cached, so such a file is tried again at the next paint.
QPixmap LocalCustomSalesInvoiceItemsList::itemPicture(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    // The time of the last change is part of the key, so a picture replaced under the same path is
    // read anew instead of coming from the cache.
    const QString key = QStringLiteral("sales-item:") + path + QLatin1Char(':')
                        + QString::number(info.lastModified().toMSecsSinceEpoch());
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Large pictures are reduced while reading, which keeps the cache small: 1600 x 800 becomes
    // 400 x 200. The limit is square, so a picture turned by its orientation data still fits. If
    // the size is not known beforehand, it is read in full.
    if (size.isValid() && (size.width() > 400 || size.height() > 400))
        reader.setScaledSize(size.scaled(400, 400, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    picture = QPixmap::fromImage(image);
    QPixmapCache::insert(key, picture);
    return picture;
}

QSize LocalCustomSalesInvoiceItemsList::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The size of the given rectangle is used when there is one; the fixed size serves calls that
    // come without it.
    return option.rect.size().isValid() && !option.rect.isEmpty() ? option.rect.size() : QSize(120, 141);
}

// Draws from back to front: shadow, card, picture, badge, name and border. The positions are
// derived from the scaled card, so the parts move and grow together during the hover animation.
void LocalCustomSalesInvoiceItemsList::paint(QPainter *p, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // With a grid as parent, the hover comes from its animated state; under any other parent the
    // style state decides and the card grows without steps.
    const auto *grid = qobject_cast<const SalesItemsGridView *>(parent());
    const bool hovered = grid ? grid->hoveredRow() == index.row() : bool(option.state & QStyle::State_MouseOver);
    const qreal growth = grid ? grid->growth(index.row()) : (hovered ? 1.0 : 0.0);
    const bool focused = option.state & QStyle::State_HasFocus;
    QRectF card = QRectF(option.rect).adjusted(kGap / 2.0, kGap / 2.0, -kGap / 2.0, -kGap / 2.0);
    {
        // At rest a little inside its cell, so that at 103 % it still fits.
        const qreal scale = (1.0 + 0.03 * growth) / 1.03;
        const QPointF c = card.center();
        card = QRectF(0, 0, card.width() * scale, card.height() * scale);
        card.moveCenter(c);
    }
    // Shadow, then the white card.
    QColor shadow = hovered ? QColor(kPrimary.red(), kPrimary.green(), kPrimary.blue(), 60) : QColor(0, 0, 0, 18);
    p->setPen(Qt::NoPen);
    p->setBrush(shadow);
    p->drawRoundedRect(card.translated(0, hovered ? 3 : 1), 10, 10);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    p->fillPath(shape, Qt::white);

    const QRectF nameRect(card.left() + 6, card.bottom() - kNameHeight, card.width() - 12, kNameHeight - 4);
    const QRectF pictureRect(card.left(), card.top(), card.width(), card.height() - kNameHeight);
    // This inner save limits the clip to the picture. Without the restore after it, the badge,
    // name and border would be clipped too.
    p->save();
    QPainterPath clip;
    clip.addRoundedRect(pictureRect.adjusted(1, 1, -1, 0), 9, 9);
    p->setClipPath(clip);
    const QPixmap picture = itemPicture(index.data(SalesItemsModel::ImageRole).toString());
    if (!picture.isNull()) {
        // The picture covers its area and the surplus is clipped: 400 x 200 in an area of 100 x
        // 100 is drawn 200 x 100, losing about 50 on each side.
        const QSizeF scaled = QSizeF(picture.size()).scaled(pictureRect.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(0, 0), scaled);
        target.moveCenter(pictureRect.center());
        p->drawPixmap(target, picture, QRectF(picture.rect()));
    } else {
        p->fillRect(pictureRect, QColor(0xF5, 0xF5, 0xF5));
        const int side = 40;
        // Raised by 8 to leave room for the text line below it.
        const QRectF iconRect(pictureRect.center().x() - side / 2.0, pictureRect.center().y() - side / 2.0 - 8, side, side);
        p->drawPixmap(iconRect.toRect(), kit_icons::pixmap(QStringLiteral("box"), side, kit_style::kHintGrey));
        p->setPen(kit_style::kGreyText);
        p->setFont(kit_style::font(9));
        p->drawText(QRectF(pictureRect.left(), iconRect.bottom() + 2, pictureRect.width(), 16), Qt::AlignCenter,
                    noImageText());
    }
    p->restore();

    // "#id" badge over the picture's top-left corner.
    const QString badge = ltrIsolated(QLatin1Char('#') + index.data(SalesItemsModel::IdRole).toString());
    QFont badgeFont = kit_style::font(9, QFont::Bold);
    const QFontMetrics bfm(badgeFont);
    const QRectF badgeRect(card.left() + 6, card.top() + 6, bfm.horizontalAdvance(badge) + 10, bfm.height() + 4);
    p->setPen(Qt::NoPen);
    p->setBrush(Qt::white);
    p->drawRoundedRect(badgeRect, 6, 6);
    p->setFont(badgeFont);
    p->setPen(kPrimary);
    p->drawText(badgeRect, Qt::AlignCenter, badge);

    QFont nameFont = kit_style::font(11, QFont::DemiBold);
    p->setFont(nameFont);
    p->setPen(kit_style::kDarkText);
    p->drawText(nameRect, Qt::AlignCenter | Qt::TextWordWrap,
                twoLines(index.data(Qt::DisplayRole).toString(), QFontMetrics(nameFont), int(nameRect.width())));

    // The border comes last, so the picture does not cover its edge.
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(hovered || focused ? kPrimary : kit_style::kLightGrey, hovered || focused ? 1.5 : 1.0));
    p->drawRoundedRect(card, 10, 10);
    p->restore();
}

SalesItemsView::SalesItemsView(QWidget *parent) : QListView(parent), m_model(new SalesItemsModel(this))
{
    setModel(m_model);
    // Without tracking, mouse moves arrive only while a button is held, and the grid's hover
    // depends on them.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view may take one item's size for all, so a delegate used here must give the same size
    // for each row.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) { choose(index.row()); });
}

// The common end of click and Enter. A row without an item, or a view without m_chosen set, does
// nothing.
void SalesItemsView::choose(int row)
{
    if (const ItemsModel *item = m_model->itemAt(row); item && m_chosen)
        m_chosen(*item);
}

void SalesItemsView::keyPressEvent(QKeyEvent *event)
{
    // Enter is consumed here once a row is current; other keys, such as the arrows that move the
    // current row, go on to QListView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        choose(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

SalesItemsGridView::SalesItemsGridView(QWidget *parent) : SalesItemsView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Icon mode lets the user drag items about by default; this keeps the cards in place.
    setMovement(QListView::Static);
    setSpacing(0);
    setItemDelegate(new LocalCustomSalesInvoiceItemsList(this));
    setStyleSheet(kit_style::backgroundSheet(QStringLiteral("QListView"), QStringLiteral("transparent")));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QVariantAnimation **a : {&m_enter, &m_leave}) {
        *a = new QVariantAnimation(this);
        (*a)->setDuration(150);
        (*a)->setEasingCurve(QEasingCurve::OutCubic);
        // Each animation step repaints the viewport, and paint then reads the new value through
        // growth.
        connect(*a, &QVariantAnimation::valueChanged, viewport(), qOverload<>(&QWidget::update));
    }
    m_enter->setStartValue(0.0);
    m_enter->setEndValue(1.0);
}

// Moves the hover to another row, -1 for none. One animation grows the entered card and the other
// shrinks the one left, so a card still shrinking from an earlier move drops to rest at once when
// the next is left.
void SalesItemsGridView::hover(int row)
{
    if (row == m_hoverRow)
        return;
    if (m_hoverRow >= 0) {
        // The card left runs back from where it had grown to.
        m_leaveRow = m_hoverRow;
        m_leave->stop();
        // Read before m_enter is stopped below, since a stopped animation counts as fully grown
        // here. A card left at 0.4 shrinks from 0.4 instead of jumping to 1 first.
        m_leave->setStartValue(m_enter->state() == QAbstractAnimation::Running ? m_enter->currentValue().toReal() : 1.0);
        m_leave->setEndValue(0.0);
        m_leave->start();
    }
    m_hoverRow = row;
    m_enter->stop();
    if (row >= 0)
        m_enter->start();
    viewport()->update();
}

// The hovered row is tested first, so a card entered again while it was shrinking follows m_enter.
qreal SalesItemsGridView::growth(int row) const
{
    if (row < 0)
        return 0;
    if (row == m_hoverRow)
        return m_enter->state() == QAbstractAnimation::Running ? m_enter->currentValue().toReal() : 1.0;
    if (row == m_leaveRow && m_leave->state() == QAbstractAnimation::Running)
        return m_leave->currentValue().toReal();
    return 0;
}

void SalesItemsGridView::mouseMoveEvent(QMouseEvent *event)
{
    // Over an empty spot indexAt gives an invalid index with row -1, which ends the hover just as
    // leaving the view does.
    hover(indexAt(event->position().toPoint()).row());
    SalesItemsView::mouseMoveEvent(event);
}

void SalesItemsGridView::leaveEvent(QEvent *event)
{
    hover(-1);
    SalesItemsView::leaveEvent(event);
}

void SalesItemsGridView::setColumns(int columns)
{
    // At least one column, as layoutCells divides by it.
    m_columns = std::max(1, columns);
    layoutCells();
}

void SalesItemsGridView::setCellAspect(double widthOverHeight)
{
    // The lower bound keeps the division in layoutCells away from zero and a cell at no more than
    // about five times its width in height.
    m_aspect = std::max(0.2, widthOverHeight);
    layoutCells();
}

void SalesItemsGridView::resizeEvent(QResizeEvent *event)
{
    SalesItemsView::resizeEvent(event);
    layoutCells();
}

void SalesItemsGridView::layoutCells()
{
    // Space for a hidden scroll bar is set aside in advance, so its appearing does not change the
    // cell size. With a bar 16 wide, a viewport of 500 without it and of 484 with it both give
    // 482; four columns then make cells 120 wide, and an aspect of 0.85 makes them 141 high.
    const int scrollbar = verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width();
    const int width = std::max(60, viewport()->width() - scrollbar - 2);
    const int cell = std::max(40, width / m_columns);
    const QSize grid(cell, int(cell / m_aspect));
    // Setting the grid size lays the items out again, so an unchanged size is skipped.
    if (gridSize() != grid)
        setGridSize(grid);
}

// The delegate paints whole rows by hand, so the mirroring for right-to-left languages is also
// done by hand, from option.direction.
ModernTableView::ModernTableView(QWidget *parent) : SalesItemsView(parent)
{
    class RowDelegate : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {200, kRowHeight}; }
        void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
        {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            const QRect r = option.rect;
            p->fillRect(r, rowColor(index.row()));
            // Nearly transparent, so the alternating row colour still shows through.
            if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
                p->fillRect(r, QColor(kPrimary.red(), kPrimary.green(), kPrimary.blue(), 20));
            p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(0xEE, 0xEE, 0xEE));
            const bool rtl = option.direction == Qt::RightToLeft;
            QRect badge(0, r.top() + 8, 40, r.height() - 16);
            // In a row from 0 to 299 the badge starts at 8, or at 251 when mirrored.
            badge.moveLeft(rtl ? r.right() - 8 - 40 : r.left() + 8);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(kPrimary.red(), kPrimary.green(), kPrimary.blue(), 28));
            p->drawRoundedRect(badge, 6, 6);
            p->setPen(kPrimary);
            p->setFont(kit_style::font(11, QFont::Bold));
            p->drawText(badge, Qt::AlignCenter, index.data(SalesItemsModel::IdRole).toString());
            // The name takes the space the badge leaves: in that same row it starts at 59 with a
            // width of 232, or mirrored at 8 with a width of 239.
            QRect name = rtl ? QRect(r.left() + 8, r.top(), badge.left() - 12 - r.left(), r.height())
                             : QRect(badge.right() + 12, r.top(), r.right() - badge.right() - 20, r.height());
            const QFont f = kit_style::font(12, QFont::Medium);
            p->setFont(f);
            p->setPen(kit_style::kDarkText);
            // AlignAbsolute stops Qt from swapping left and right for a right-to-left painter, as
            // the side has already been chosen here.
            p->drawText(name, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                        QFontMetrics(f).elidedText(index.data().toString(), Qt::ElideRight, name.width()));
            p->restore();
        }
    };
    setItemDelegate(new RowDelegate(this));
    setStyleSheet(kit_style::framedSheet(QStringLiteral("QListView"), QStringLiteral("white"), QStringLiteral("#E0E0E0"), 8));
}

QColor ModernTableView::rowColor(int index)
{
    // Counting starts at 0, so the first row is white and the second light grey.
    return index % 2 == 0 ? QColor(Qt::white) : QColor(0xFA, 0xFA, 0xFA);
}
