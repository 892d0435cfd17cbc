/*
 * Keeps a long list of row widgets light by making only the rows near the visible area and
 * retiring those far from it. The free functions work on a list of rows that the caller owns,
 * where an empty entry means the row is not built. LazyColumn is such a caller with one widget per
 * row: a paint queues fillVisible, which turns the visible area into a range of rows, fills it and
 * measures again when something was built. All rows take one shared height, so a row's number
 * alone gives its place.
 */
#include "widget/general/lazy_rows.h"

#include <QApplication>
#include <QEvent>
#include <QRegion>

#include <utility>

namespace lazy_rows {

namespace {
// Once more rows than this are built, those this far out of view go.
constexpr int kKeepRows = 150;
// Counted from the range, which already holds kAhead extra rows: with row 100 at the top of the
// view the range starts at 90, and rows before 50 may go.
constexpr int kDropBeyond = 40;
} // namespace

Range wanted(const QRect &area, int top, int step, int count)
{
    // The default range runs from 0 to -1, so loops over it do nothing; the test on step also
    // guards the divisions below.
    if (area.isEmpty() || count <= 0 || step <= 0)
        return {};
    const int last = count - 1;
    // With top 0, step 50, 100 rows and an area from 500 to 899 this gives 10 - 10 = 0 to 17 + 10
    // = 27.
    return {qBound(0, (area.top() - top) / step - kAhead, last), qBound(0, (area.bottom() - top) / step + kAhead, last)};
}

bool build(QList<QList<QWidget *>> &rows, int row, QWidget *owner, const RowMaker &make)
{
    // A row whose maker returned an empty list still counts as not built and is asked for again.
    if (!make || row < 0 || row >= rows.size() || !rows[row].isEmpty())
        return false;
    QList<QWidget *> cells = make(row);
    for (QWidget *w : cells)
        if (w) {
            w->setParent(owner);
            // A child added to a parent already on screen stays hidden until it is shown.
            w->show();
        }
    rows[row] = cells;
    return true;
}

bool fill(QList<QList<QWidget *>> &rows, Range range, QWidget *owner, const RowMaker &make)
{
    bool built = false;
    for (int r = range.first; r <= range.last; ++r)
        built |= build(rows, r, owner, make);
    if (builtCount(rows) <= kKeepRows)
        return built;
    QWidget *focused = QApplication::focusWidget();
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].isEmpty() || (r >= range.first - kDropBeyond && r <= range.last + kDropBeyond))
            continue;
        bool holdsFocus = false;
        for (QWidget *w : rows[r])
            holdsFocus |= w && focused && (w == focused || w->isAncestorOf(focused));
        // Retiring this row would take the focus from under the user's typing, so it stays built
        // however far away it is.
        if (holdsFocus)
            continue;
        // The entry is emptied before its widgets go, so the list never names a retired one.
        const QList<QWidget *> dropped = std::exchange(rows[r], {});
        for (QWidget *w : dropped)
            retire(w);
    }
    return built;
}

void retire(QWidget *w)
{
    if (w) {
        w->hide();
        w->deleteLater();
    }
}

int builtCount(const QList<QList<QWidget *>> &rows)
{
    int built = 0;
    for (const auto &row : rows)
        built += row.isEmpty() ? 0 : 1;
    return built;
}

QRect shownArea(const QWidget *w)
{
    return w->isVisible() ? w->visibleRegion().boundingRect() : QRect();
}

} // namespace lazy_rows

namespace {
// The height of rows a column builds before it is first shown.
constexpr int kFirstHeight = 1400;
} // namespace

LazyColumn::LazyColumn(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LazyColumn::setSource(int count, std::function<QWidget *(int row)> make)
{
    // Hiding a focused widget makes Qt hand the focus to another one, so it is dropped before the
    // old rows are retired.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // The column stops listing the old rows before they go.
    const QList<QList<QWidget *>> old = std::exchange(m_rows, {});
    for (const auto &row : old)
        for (QWidget *w : row)
            lazy_rows::retire(w);
    // A null card still gives a list of one entry, so that row counts as built and is not made
    // again.
    m_make = [make = std::move(make)](int row) { return QList<QWidget *>{make(row)}; };
    m_rows = QList<QList<QWidget *>>(qMax(0, count));
    // measure only ever raises these two, so the old source's sizes must be cleared here.
    m_height = 0;
    m_width = 0;
    // Tall rows (cards): only as many as a tall window shows before the first paint.
    int filled = 0;
    // Cards 300 high stop after five rows, at 1500.
    for (int r = 0; r < qMin(int(m_rows.size()), lazy_rows::kFirstRows) && filled < kFirstHeight; ++r) {
        lazy_rows::build(m_rows, r, this, m_make);
        filled += m_rows[r].value(0) ? m_rows[r][0]->sizeHint().height() : 0;
    }
    measure();
}

void LazyColumn::appendRows(int count)
{
    if (count <= 0)
        return;
    m_rows.resize(m_rows.size() + count);
    measure();
    // The new rows are empty entries; the paint asked for here leads to building those in view.
    update();
}

QWidget *LazyColumn::row(int row)
{
    if (lazy_rows::build(m_rows, row, this, m_make))
        measure();
    return row >= 0 && row < m_rows.size() ? m_rows[row].value(0) : nullptr;
}

void LazyColumn::measure()
{
    // Rows share the height of the tallest built so far, so a row's place is known
    // before it is built.
    for (const auto &row : m_rows)
        if (!row.isEmpty() && row[0]) {
            const QSize hint = row[0]->sizeHint();
            m_height = qMax(m_height, qMax(hint.height(), row[0]->minimumSizeHint().height()));
            m_width = qMax(m_width, row[0]->minimumSizeHint().width());
        }
    updateGeometry();
    // A changed height brings a resize event, but an unchanged one does not, so place is also
    // called directly.
    setFixedHeight(sizeHint().height());
    place();
}

QSize LazyColumn::sizeHint() const
{
    return {m_width, int(m_rows.size()) * m_height};
}

QSize LazyColumn::minimumSizeHint() const
{
    return sizeHint();
}

void LazyColumn::place()
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_rows[r].isEmpty() && m_rows[r][0])
            m_rows[r][0]->setGeometry(0, r * m_height, width(), m_height);
}

void LazyColumn::fillVisible()
{
    // Cleared first, so a paint caused by the work below can queue another pass.
    m_fillQueued = false;
    const lazy_rows::Range range = lazy_rows::wanted(lazy_rows::shownArea(this), 0, m_height, count());
    if (range.last < 0)
        return;
    if (lazy_rows::fill(m_rows, range, this, m_make))
        measure();
    // With 100 rows this holds from range end 89, when row 79 is at the bottom of the view. The
    // signal repeats on later passes near the end, so a receiver must cope with that.
    if (range.last >= count() - 1 - lazy_rows::kAhead)
        Q_EMIT endReached();
}

void LazyColumn::paintEvent(QPaintEvent *)
{
    // Scrolled into rows not built yet: they are built just after this paint.
    if (!m_fillQueued) {
        // Many paints before the queued call runs lead to a single pass.
        m_fillQueued = true;
        QMetaObject::invokeMethod(this, &LazyColumn::fillVisible, Qt::QueuedConnection);
    }
}

void LazyColumn::resizeEvent(QResizeEvent *)
{
    place();
}

bool LazyColumn::event(QEvent *event)
{
    // Qt posts this when a child's size hint changes; the column has no layout of its own to
    // answer it, so it measures again.
    if (event->type() == QEvent::LayoutRequest) {
        measure();
        return true;
    }
    return QWidget::event(event);
}
