/*
 * Shows the lines of an invoice as a table whose cells are painted chips and icon buttons, not
 * child widgets. rebuild() picks the columns from the settings, turns the lines into LineCell
 * values with their press callbacks, hands them to the model in one reset and fits the table's
 * height to its rows. The delegate paints from those cells, the table turns clicks and keys into a
 * call of the cell's callback, and the accessible classes read the same model. The callbacks know
 * their line by row number, which holds until the next rebuild().
 */
#include "widget/general/invoice_lines_section.h"

#include "core/functions/settings_options.h"
#include "core/functions/custom_default_dialogs.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_invoices.h"
#include "widget/general/read_only_table_accessible.h"
#include "widget/general/ui_texts.h"
#include "widget/sales_invoice/local/invoice_dialog_card.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <utility>

#include <cmath>

namespace {

const QColor kLockedGrey{0xF5, 0xF5, 0xF5};
const QColor kGreenText{0x2E, 0x7D, 0x32};
const QColor kGreenGround{0xE8, 0xF5, 0xE9};
const QColor kBlueText{0x15, 0x65, 0xC0};
const QColor kBlueGround{0xE3, 0xF2, 0xFD};
const QColor kOrangeText{0xEF, 0x6C, 0x00};
const QColor kOrangeGround{0xFF, 0xF3, 0xE0};

constexpr int kRowHeight = 48;
constexpr int kCellMargin = 4;       // around a cell's chip
constexpr int kChipSide = 8;         // the chip's padding beside its words
constexpr int kChipSpacing = 4;      // between the words and the currency sign
constexpr int kSignSize = 24;
const QSize kButtonSize{36, 32};

using ui_texts::money;

struct CellLook {
    bool isMain = false;
    bool isQuantity = false;
    bool isPrice = false;
    bool isTotal = false;
    bool isCurrencySymbol = false;
};

// One cell: words in a centred chip, or an icon button.
struct LineCell {
    bool isButton = false;
    QString text;   // a button's name
    // The first of total, price and quantity that is set gives the chip its colours.
    QColor color = kit_style::kDarkText;
    // Stays invalid for a plain cell, and the delegate then paints no chip behind the words.
    QColor ground;
    QFont font;
    bool currencySign = false;
    QIcon icon;
    // Empty on data cells, so a press on one does nothing.
    std::function<void()> press;
};

// A total wins over a price and a price over a quantity when several flags are set. The main cell
// is bold at size 11, a total bold at 10, and the others normal at 10.
LineCell dataCell(const QString &text, CellLook look)
{
    LineCell cell;
    cell.text = text;
    int weight = look.isMain ? QFont::Bold : QFont::Normal;
    if (look.isTotal) {
        cell.color = kGreenText;
        cell.ground = kGreenGround;
        weight = QFont::Bold;
    } else if (look.isPrice) {
        cell.color = kBlueText;
        cell.ground = kBlueGround;
    } else if (look.isQuantity) {
        cell.color = kOrangeText;
        cell.ground = kOrangeGround;
    }
    cell.font = kit_style::font(look.isMain ? 11 : 10, QFont::Weight(weight));
    cell.currencySign = look.isCurrencySymbol;
    return cell;
}

LineCell buttonCell(const QIcon &icon, const QString &tip, std::function<void()> press)
{
    LineCell cell;
    cell.isButton = true;
    cell.text = tip;
    cell.icon = icon;
    cell.press = std::move(press);
    return cell;
}

// Where a layout centring `size` in `area` puts it: right to left the odd pixel goes to the other side.
QRect centred(const QRect &area, const QSize &size, Qt::LayoutDirection direction)
{
    const int spareX = area.width() - size.width(), spareY = area.height() - size.height();
    // With 7 pixels to spare, left to right puts 3 before the box and right to left puts 7 - 3 =
    // 4.
    const int x = direction == Qt::RightToLeft ? spareX - spareX / 2 : spareX / 2;
    return QRect(QPoint(area.left() + x, area.top() + spareY / 2), size);
}

// The delegate paints with this rectangle and LinesTable::buttonRect() tests against it, so the
// button that is seen and the area that reacts stay the same.
QRect buttonRectIn(const QRect &cell, Qt::LayoutDirection direction)
{
    return centred(cell, kButtonSize, direction);
}

// The words' width as a label sizes itself for them.
int wordsWidth(const LineCell &cell)
{
    // Measuring in a box honours line breaks, so a text of two lines counts as wide as its wider
    // line. No wrapping is asked for, so the 2000 does not limit the width.
    return QFontMetrics(cell.font).boundingRect(0, 0, 2000, 2000, Qt::AlignLeft | Qt::AlignVCenter, cell.text).width();
}

// The shop's currency sign as it stands now, drawn beside the amounts.
QPixmap currencySign()
{
    // A throwaway widget, never shown: grab() renders it to a pixmap that outlives it. The model
    // takes one per reset and the delegate reuses it for each amount.
    DynamicCurrencyImage sign(kSignSize, kSignSize);
    return sign.grab();
}

} // namespace

// The lines as rows of cells, the headings with their icons.
class InvoiceLinesModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    struct Heading {
        QString text;
        QIcon icon;
    };

    // Replaces the headings, cells and sign between begin and end, so no view sees new rows under
    // old headings. The old cells are destroyed here along with their callbacks, possibly the very
    // one that led to this reset; LinesTable::press() therefore runs a copy.
    void reset(QList<Heading> headings, QList<QList<LineCell>> rows, bool closed)
    {
        beginResetModel();
        m_headings = std::move(headings);
        m_rows = std::move(rows);
        m_closed = closed;
        m_sign = currencySign();
        endResetModel();
    }

    // The pointer leads into m_rows and is good until the next reset(). It is null for an invalid
    // index or one beyond the rows or cells, and the callers use that as their range check.
    const LineCell *cell(const QModelIndex &index) const
    {
        if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_rows[index.row()].size())
            return nullptr;
        return &m_rows[index.row()][index.column()];
    }
    const QPixmap &sign() const { return m_sign; }

    // A valid parent has no children: a table model that answered with its full counts there would
    // describe a tree.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_headings.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const LineCell *shown = cell(index);
        if (!shown)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            // A button is drawn as an icon, so it gives no display text; its name goes out through
            // the accessible text and the tooltip instead.
            return shown->isButton ? QVariant() : QVariant(shown->text);
        case Qt::AccessibleTextRole:
            return shown->text;
        case Qt::ToolTipRole:
            return shown->isButton ? QVariant(shown->text) : QVariant();
        case Qt::BackgroundRole:
            return QBrush(m_closed ? kLockedGrey : QColor(Qt::white));
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_headings.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_headings[section].text;
        if (role == Qt::DecorationRole)
            return m_headings[section].icon;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Enabled, but neither selectable nor editable. A cell can still become the current one,
        // which the press by keyboard depends on.
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    QList<Heading> m_headings;
    QList<QList<LineCell>> m_rows;
    bool m_closed = false;
    QPixmap m_sign;
};

namespace {

// Where the words and the sign of a chip stand in its cell.
struct ChipPlace {
    QRect chip, words, sign;
};

// Worked left to right for an area of 120 by 48 at 0,0 with words 40 wide and a sign: the inner
// area is 112 wide from 4, and the chip is 16 + 40 + 28 = 84 wide from 18. The content runs from
// 26 to 93, the sign from 70 to 93 and the words from 26 to 65. Right to left, both are mirrored
// within the chip: the sign runs from 26 to 49 and the words from 54 to 93.
ChipPlace chipPlace(const LineCell &cell, const QRect &area, Qt::LayoutDirection direction)
{
    const QRect inner = area.adjusted(kCellMargin, kCellMargin, -kCellMargin, -kCellMargin);
    // In a narrow cell the chip stops at the inner width; the sign keeps its size and the words
    // get what is left.
    const int width = qMin(inner.width(), 2 * kChipSide + wordsWidth(cell) + (cell.currencySign ? kChipSpacing + kSignSize : 0));
    ChipPlace place;
    place.chip = centred(inner, QSize(width, inner.height()), direction);
    const QRect content = place.chip.adjusted(kChipSide, 2, -kChipSide, -2);
    QRect words = content;
    if (cell.currencySign) {
        QRect sign(0, 0, kSignSize, kSignSize);
        sign.moveTop(content.top() + (content.height() - kSignSize) / 2);
        // QRect::right() is the last pixel inside, one less than left plus width, hence the + 1
        // here and the - 1 on the next line.
        sign.moveLeft(content.right() + 1 - kSignSize);
        words.setRight(sign.left() - 1 - kChipSpacing);
        place.sign = sign;
    }
    place.words = words;
    // Right to left the sign stands before the words, at the left.
    if (direction == Qt::RightToLeft) {
        place.words = QStyle::visualRect(direction, place.chip, place.words);
        if (place.sign.isValid())
            place.sign = QStyle::visualRect(direction, place.chip, place.sign);
    }
    return place;
}

// Draws a chip or a flat icon button in each cell.
class LineCellDelegate : public QStyledItemDelegate {
public:
    LineCellDelegate(InvoiceLinesModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    // Both indexes are written by LinesTable, which clears them after a model reset: kept longer,
    // they could name a row that is gone or holds another line.
    QModelIndex pressed;
    QModelIndex hovered;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
        const LineCell *cell = m_model->cell(index);
        if (!cell)
            return;
        if (cell->isButton) {
            QStyleOptionButton button;
            button.rect = buttonRectIn(option.rect, option.direction);
            button.direction = option.direction;
            button.palette = option.palette;
            button.fontMetrics = option.fontMetrics;
            button.features = QStyleOptionButton::Flat;
            button.icon = cell->icon;
            button.iconSize = QSize(20, 20);
            button.state = QStyle::State_Enabled;
            // Drawn down just while the pointer is still over the button that was pressed. Sliding
            // off raises it again, matching the release, which then presses nothing.
            if (index == pressed && index == hovered)
                button.state |= QStyle::State_Sunken;
            if (index == hovered)
                button.state |= QStyle::State_MouseOver;
            if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active))
                button.state |= QStyle::State_HasFocus;
            // The plain style, as a button under the table's sheet (which has no button rules) draws.
            QApplication::style()->drawControl(QStyle::CE_PushButton, &button, p, nullptr);
            return;
        }
        const ChipPlace place = chipPlace(*cell, option.rect, option.direction);
        // The painter is shared with the view's other cells; save and restore keep this cell's
        // clip, font and pen from reaching them.
        p->save();
        p->setClipRect(option.rect);
        if (cell->ground.isValid()) {
            p->setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(place.chip), 6, 6);
            p->fillPath(path, cell->ground);
        }
        p->setFont(cell->font);
        p->setPen(cell->color);
        p->drawText(place.words, int(QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter)), cell->text);
        if (place.sign.isValid())
            p->drawPixmap(place.sign, m_model->sign());
        p->restore();
    }

    // The same sum as in chipPlace() plus the margins around the chip, so a column of this width
    // shows the words whole: words of 40 with a sign need 8 + 16 + 40 + 28 = 92.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const LineCell *cell = m_model->cell(index);
        if (!cell)
            return {};
        if (cell->isButton)
            return kButtonSize;
        return {2 * kCellMargin + 2 * kChipSide + wordsWidth(*cell) + (cell->currencySign ? kChipSpacing + kSignSize : 0), kRowHeight};
    }

private:
    InvoiceLinesModel *m_model;
};

// The table: a button is pressed by the mouse (press and release on it), or by Enter or
// Space when the keyboard is on it.
class LinesTable : public QTableView {
public:
    LinesTable(InvoiceLinesModel *model, QWidget *parent) : QTableView(parent), m_model(model)
    {
        setModel(model);
        m_delegate = new LineCellDelegate(model, this);
        setItemDelegate(m_delegate);
        setMouseTracking(true);
        // After a reset the indexes and the hand cursor may belong to a button that is gone; the
        // next mouse move finds the new one. The handles given to screen readers are dropped as
        // well, because their row and column may now hold something else.
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            m_delegate->pressed = m_delegate->hovered = QModelIndex();
            viewport()->unsetCursor();
            dropAccessibleCells();
        });
    }
    // Registered interfaces sit in Qt's accessibility cache and are not children of the table, so
    // they have to be removed by hand.
    ~LinesTable() override { dropAccessibleCells(); }

    const InvoiceLinesModel *linesModel() const { return m_model; }

    // The registered handle of a cell (row -1: a heading) for screen readers, made on first ask.
    unsigned accessibleId(int row, int column) const;

    // In viewport coordinates, and empty for a data cell or an invalid index. An empty rectangle
    // contains no point, so buttonAt() needs no check of its own.
    QRect buttonRect(const QModelIndex &index) const
    {
        const LineCell *cell = m_model->cell(index);
        return cell && cell->isButton ? buttonRectIn(visualRect(index), layoutDirection()) : QRect();
    }

protected:
    // The button alone counts, not the cell around it: in a cell 100 by 48 at 0,0 it covers 32 to
    // 67 across and 8 to 39 down, so a click at 20,20 finds nothing.
    QModelIndex buttonAt(const QPoint &pos) const
    {
        const QModelIndex index = indexAt(pos);
        return buttonRect(index).contains(pos) ? index : QModelIndex();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_delegate->pressed = buttonAt(event->position().toPoint());
            viewport()->update();
        }
        QTableView::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QModelIndex over = buttonAt(event->position().toPoint());
        if (over != m_delegate->hovered) {
            m_delegate->hovered = over;
            if (over.isValid())
                viewport()->setCursor(Qt::PointingHandCursor);
            else
                viewport()->unsetCursor();
            viewport()->update();
        }
        QTableView::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Taken before the base handler runs. A persistent index turns invalid if the model is
        // reset meanwhile, and then nothing is pressed. A release over a different button fails
        // the comparison below and does nothing either.
        const QPersistentModelIndex was = m_delegate->pressed;
        m_delegate->pressed = QModelIndex();
        viewport()->update();
        QTableView::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && was.isValid() && buttonAt(event->position().toPoint()) == was)
            press(was);
    }

    void leaveEvent(QEvent *event) override
    {
        m_delegate->hovered = QModelIndex();
        viewport()->unsetCursor();
        viewport()->update();
        QTableView::leaveEvent(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const LineCell *cell = m_model->cell(currentIndex());
        // The key is used up here when a button is current, so the base class does not act on it
        // as well. On a data cell, or with no current cell, it goes on as usual.
        if (cell && cell->isButton
            && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            press(currentIndex());
            return;
        }
        QTableView::keyPressEvent(event);
    }

    // A cell that is already current is kept. Otherwise the first row is searched from column 0,
    // and with no lines each lookup gives null and nothing is chosen. A reset clears the current
    // cell, so the search runs again the next time the keyboard comes in.
    void focusInEvent(QFocusEvent *event) override
    {
        // The keyboard stops on the first button of the lines.
        if (!m_model->cell(currentIndex()))
            for (int c = 0; c < m_model->columnCount(); ++c)
                if (const LineCell *cell = m_model->cell(m_model->index(0, c)); cell && cell->isButton) {
                    setCurrentIndex(m_model->index(0, c));
                    break;
                }
        QTableView::focusInEvent(event);
    }

public:
    // The one way into a cell's callback for mouse, keyboard and screen readers alike, so a check
    // made inside the callback holds for all three.
    void press(const QModelIndex &index)
    {
        const LineCell *cell = m_model->cell(index);
        // A copy: pressing may rebuild the lines.
        const std::function<void()> action = cell ? cell->press : nullptr;
        if (action)
            action();
    }

private:
    // New lines, new cells: a screen reader never keeps one of the old lines.
    void dropAccessibleCells()
    {
        // The map is emptied before the first handle is deleted, so it holds no id whose interface
        // is already gone.
        for (const unsigned id : std::exchange(m_accessibleIds, {}))
            QAccessible::deleteAccessibleInterface(id);
    }

    InvoiceLinesModel *m_model;
    LineCellDelegate *m_delegate;
    // Mutable because accessibleId() is const and fills it on demand. The key packs row and column
    // into one number.
    mutable QHash<quint64, unsigned> m_accessibleIds;
};

// A heading or a cell of the lines as a screen reader meets it: its words or button name,
// and for a button a press that does what a click does. It reads the table each time.
class LineCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    LineCellAccessible(LinesTable *table, int row, int column) : m_table(table), m_row(row), m_column(column) {}

    bool isValid() const override
    {
        // A heading has row -1, which passes the row test even when there are no lines. Once the
        // table is destroyed the guarded pointer is null and the cell reports itself invalid.
        return m_table && m_row < model()->rowCount() && m_column < model()->columnCount();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_table ? m_table->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_table ? QAccessible::queryAccessibleInterface(m_table.data()) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    // Headings and cells answer to Name; a button gives the same words as its Description too.
    // Other kinds of text come back empty.
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && !(t == QAccessible::Description && isButton())))
            return {};
        if (m_row < 0)
            return model()->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString();
        return index().data(Qt::AccessibleTextRole).toString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (m_row < 0) {
            const QHeaderView *header = m_table->horizontalHeader();
            // Section positions are relative to the header's own viewport, so they are mapped from
            // there and not from the table's.
            const QRect local(header->sectionViewportPosition(m_column), 0, header->sectionSize(m_column), header->height());
            return QRect(header->viewport()->mapToGlobal(local.topLeft()), local.size());
        }
        // A button reports its own 36 by 32 rectangle instead of the whole cell, so a click aimed
        // anywhere inside it reaches the button.
        const QRect local = isButton() ? m_table->buttonRect(index()) : m_table->visualRect(index());
        return QRect(m_table->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        return m_row < 0 ? QAccessible::ColumnHeader : isButton() ? QAccessible::Button : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QRect local = m_row < 0 ? QRect() : m_table->visualRect(index());
        // A cell of the lines is invisible when it is scrolled out of the viewport or the table is
        // hidden; a heading follows the table's visibility alone.
        s.invisible = !m_table->isVisible() || (m_row >= 0 && !m_table->viewport()->rect().intersects(local));
        s.offscreen = s.invisible;
        s.focusable = isButton();
        s.focused = isButton() && m_table->hasFocus() && m_table->currentIndex() == index();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        // The action interface is offered for buttons alone, so a screen reader is not told that a
        // heading or a data cell can be pressed.
        if (type == QAccessible::ActionInterface && isButton())
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        // A heading has no heading of its own, so it gives an empty list.
        if (m_row < 0 || !m_table)
            return {};
        return {QAccessible::accessibleInterface(m_table->accessibleId(-1, m_column))};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // QAccessibleActionInterface
    QStringList actionNames() const override { return isButton() ? QStringList{pressAction()} : QStringList{}; }
    void doAction(const QString &name) override
    {
        // Goes through the table's press(), so the callback still asks whether the invoice is
        // locked.
        if (name == pressAction() && isButton())
            m_table->press(index());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Uses m_table unchecked: callers test isValid(), isButton() or the pointer first.
    const InvoiceLinesModel *model() const { return m_table->linesModel(); }
    QModelIndex index() const { return model()->index(m_row, m_column); }
    // False for headings and for a cell that is no longer valid, so a true answer also means that
    // index() can be used.
    bool isButton() const
    {
        const LineCell *cell = isValid() && m_row >= 0 ? model()->cell(index()) : nullptr;
        return cell && cell->isButton;
    }

    QPointer<LinesTable> m_table;
    int m_row, m_column;
};

// Registers an interface the first time a cell is asked for and returns the same id until the next
// reset. A position out of range gives 0, for which QAccessible finds no interface.
unsigned LinesTable::accessibleId(int row, int column) const
{
    if (row < -1 || column < 0 || row >= m_model->rowCount() || column >= m_model->columnCount())
        return 0;
    // The row is shifted by one so that a heading's -1 becomes 0: heading 2 has key 2, and column
    // 2 of the first line has 4294967296 + 2. No two cells share a key.
    const quint64 key = (quint64(quint32(row + 1)) << 32) | quint32(column);
    if (const auto found = m_accessibleIds.constFind(key); found != m_accessibleIds.constEnd())
        return found.value();
    const unsigned id = QAccessible::registerAccessibleInterface(
        new LineCellAccessible(const_cast<LinesTable *>(this), row, column));
    m_accessibleIds.insert(key, id);
    return id;
}

// The lines as a table for screen readers: the headings, then the cells row by row (as the
// view counts them when it tells where the focus went).
class LinesTableAccessible : public ReadOnlyTableAccessible {
public:
    explicit LinesTableAccessible(LinesTable *table) : ReadOnlyTableAccessible(table) {}

    // With 7 columns and 3 lines there are 7 * 4 = 28 children: 0 to 6 are headings and 7 is the
    // first cell of the first line.
    int childCount() const override { return view() ? columnCount() * (1 + rowCount()) : 0; }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        if (!view() || index < 0 || index >= childCount())
            return nullptr;
        // With 7 columns, index 9 gives row 9 / 7 - 1 = 0 and column 2, and index 3 gives row -1,
        // a heading. With no columns childCount() is 0, so the check above returns before the
        // division.
        return QAccessible::accessibleInterface(view()->accessibleId(index / columns - 1, index % columns));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QAccessibleTableCellInterface *cell = child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
        // A cell of another table can carry the same row and column, so the position counts only
        // if this table's own child there is the very same object.
        if (!cell || this->child((cell->rowIndex() + 1) * columnCount() + cell->columnIndex()) != child)
            return -1;
        return (cell->rowIndex() + 1) * columnCount() + cell->columnIndex();
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!view())
            return nullptr;
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!view() || !view()->hasFocus() || !view()->currentIndex().isValid())
            return nullptr;
        return cellAt(view()->currentIndex().row(), view()->currentIndex().column());
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The table's cells and columns
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // accessibleId() takes row -1 for a heading, so negative rows are turned away here and a
        // heading is not passed off as a cell.
        return view() && row >= 0 ? QAccessible::accessibleInterface(view()->accessibleId(row, column)) : nullptr;
    }
    QString columnDescription(int column) const override
    {
        return view() ? view()->linesModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    }
    int columnCount() const override { return view() ? view()->linesModel()->columnCount() : 0; }
    int rowCount() const override { return view() ? view()->linesModel()->rowCount() : 0; }

private:
    // The cast holds because the factory makes this class for a LinesTable alone. A null widget
    // stays null, which the methods above test for.
    LinesTable *view() const { return static_cast<LinesTable *>(widget()); }
};

QAccessibleInterface *linesAccessibleFactory(const QString &className, QObject *object)
{
    // LinesTable has no Q_OBJECT, so it goes by its base's class name. The dynamic_cast then tells
    // it from other table views, which get null here and are left to other factories.
    if (className != QLatin1String("QTableView"))
        return nullptr;
    auto *table = dynamic_cast<LinesTable *>(object);
    return table ? new LinesTableAccessible(table) : nullptr;
}

} // namespace

QString invoice_lines::quantityText(double quantity)
{
    // Whole numbers are written without decimals, so 3.0 gives "3" and 2.5 gives "2.5". The limit
    // keeps the cast within qint64, and the finite test is needed because infinity equals its own
    // floor. From 1e15 on, the general form below gives "1e+15"; its 12 digits also turn 0.1 + 0.2
    // into "0.3".
    if (std::isfinite(quantity) && std::floor(quantity) == quantity && std::abs(quantity) < 1e15)
        return QString::number(static_cast<qint64>(quantity));
    return QString::number(quantity, 'g', 12);
}

InvoiceLinesSection::InvoiceLinesSection(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(10);

    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(header);
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("notes"), 24, kit_style::kAccentBlue, devicePixelRatioF()));
    headerRow->addWidget(icon);
    m_title = new QLabel(header);
    m_title->setFont(kit_style::font(13, QFont::Bold));
    headerRow->addWidget(m_title, 1);
    m_add = InvoiceDialogCard::textButton(QString(), kit_style::kAccentBlue, Qt::white, header);
    m_add->setIcon(kit_icons::icon(QStringLiteral("add"), Qt::white, 20));
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (!warnWhenLocked())
            addLine();
    });
    headerRow->addWidget(m_add);
    layout->addWidget(header);

    // A static local runs its initialiser once, when the first section is made, so the factory is
    // in place before this section's table exists.
    static const bool accessible = [] {
        QAccessible::installFactory(linesAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    // The table owns its model: what a screen reader still holds of a line never outlives it.
    m_model = new InvoiceLinesModel;
    m_table = new LinesTable(m_model, this);
    m_model->setParent(m_table);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab brings the keyboard here; a mouse click does not take it away from another field.
    m_table->setFocusPolicy(Qt::TabFocus);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // rebuild() makes the table as tall as all its rows, so there is nothing for a vertical bar to
    // scroll.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->horizontalHeader()->setMinimumSectionSize(90);
    m_table->setStyleSheet(kit_style::invoiceLinesTableSheet());
    layout->addWidget(m_table);
}

// True means that the warning has been shown and the caller has to give up its change.
bool InvoiceLinesSection::warnWhenLocked() const
{
    if (!locked())
        return false;
    CustomDefaultDialogs::warning(trKey("123"), trKey("244"));
    return true;
}

// Answers from the columns of the last rebuild(): -1 before the first one, and for a column the
// settings leave out.
int InvoiceLinesSection::columnOf(const QString &headingKey) const
{
    return int(m_columns.indexOf(headingKey));
}

QRect InvoiceLinesSection::rowButtonRect(int row, const QString &headingKey) const
{
    const int column = columnOf(headingKey);
    // A row out of range gives an invalid model index, for which buttonRect() returns an empty
    // rectangle.
    return column < 0 ? QRect() : static_cast<LinesTable *>(m_table)->buttonRect(m_model->index(row, column));
}

QString InvoiceLinesSection::cellText(int row, const QString &headingKey) const
{
    const int column = columnOf(headingKey);
    return column < 0 ? QString() : m_model->index(row, column).data(Qt::AccessibleTextRole).toString();
}

void InvoiceLinesSection::rebuild()
{
    m_title->setText(trKey("214"));
    m_add->setText(trKey("48"));
    m_add->setAccessibleName(trKey("48"));

    const bool useUnits = settings_options::isOn(QStringLiteral("use_units"));
    const bool useAdditions = hasAddons() && settings_options::isOn(QStringLiteral("use_additions"));
    struct Column {
        const char *key;
        const char *icon;
    };
    // The cells of each line are appended further down in this same order and under the same two
    // conditions. A column added here without its cell there would put the later values under the
    // wrong headings. With both settings off there are 6 columns, with both on 9.
    std::vector<Column> columns{{"188", "box"}};
    if (useUnits)
        columns.push_back({"197", "tag"});
    columns.push_back({"59", "number"});
    columns.push_back({"58", "money"});
    if (useAdditions) {
        columns.push_back({"445", "add"});
        columns.push_back({"452", "money"});
    }
    columns.push_back({"189", "cash"});
    columns.push_back({"32", "edit"});
    columns.push_back({"34", "delete"});

    m_columns.clear();
    QList<InvoiceLinesModel::Heading> headings;
    for (const Column &column : columns) {
        m_columns << QString::fromLatin1(column.key);
        headings.push_back({trKey(column.key), kit_icons::icon(QString::fromLatin1(column.icon), kit_style::kSlate, 18)});
    }

    const bool closed = locked();
    // Read once for the whole build. The callbacks keep the row number and not the line, so the
    // line itself is looked up by the method they call.
    const std::vector<InvoiceLineView> shown = lines();
    // The two row icons are the same on every line.
    const QIcon editIcon = kit_icons::icon(QStringLiteral("edit"), closed ? kit_style::kHintGrey : kBlueText, 20);
    const QIcon removeIcon = kit_icons::icon(QStringLiteral("delete"), closed ? kit_style::kHintGrey : kit_style::kRed, 20);
    const QIcon viewIcon = useAdditions ? kit_icons::icon(QStringLiteral("search"), kit_style::kIndigo, 20) : QIcon();
    QList<QList<LineCell>> rows;
    rows.reserve(int(shown.size()));
    for (int r = 0; r < int(shown.size()); ++r) {
        const InvoiceLineView &line = shown[r];
        QList<LineCell> cells;
        cells << dataCell(line.name, {.isMain = true});
        if (useUnits)
            cells << dataCell(line.unit, {});
        cells << dataCell(line.quantity, {.isQuantity = true});
        cells << dataCell(money(line.unitPrice), {.isPrice = true, .isCurrencySymbol = true});
        if (useAdditions) {
            // Carries no lock check, unlike editing and deleting, so the additions can still be
            // looked at when the invoice is locked.
            cells << buttonCell(viewIcon, trKey("64"), [this, r] { showAddons(r); });
            // A line without a price for its additions shows an amount of 0.
            cells << dataCell(money(line.addonsPrice.value_or(0)), {.isPrice = true, .isCurrencySymbol = true});
        }
        cells << dataCell(money(line.total), {.isTotal = true, .isCurrencySymbol = true});
        // The button turns grey when locked but can still be pressed, and then brings up the
        // warning. The lock is asked for at the press and not taken from `closed`, which is as old
        // as the last rebuild().
        cells << buttonCell(editIcon, trKey("32"), [this, r] {
            if (!warnWhenLocked())
                editLine(r);
        });
        cells << buttonCell(removeIcon, trKey("34"), [this, r] {
            if (!warnWhenLocked())
                deleteLine(r);
        });
        rows << cells;
    }
    m_model->reset(std::move(headings), std::move(rows), closed);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->resizeColumnsToContents();
    // The height is added up from the headings and the rows: headings of 30 and 3 lines give 30 +
    // 4 + 144 = 178, and 2 more make 180. A visible horizontal bar adds its own height in place of
    // the 2, so it does not cover the last line. With no lines the headings remain.
    int height = m_table->horizontalHeader()->sizeHint().height() + 4;
    for (int r = 0; r < m_model->rowCount(); ++r)
        height += m_table->rowHeight(r);
    m_table->setFixedHeight(height + (m_table->horizontalScrollBar()->isVisible() ? m_table->horizontalScrollBar()->height() : 2));
}

