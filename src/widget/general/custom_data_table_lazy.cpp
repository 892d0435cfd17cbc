// A long list of widget rows built as they come into view, and the end of a long list
// coming into view.
#include "widget/general/custom_data_table.h"

#include "widget/general/custom_data_table_internal.h"
#include "widget/general/lazy_rows.h"

#include <utility>

using custom_data_table_internal::kMinRowHeight;

namespace {
// The last rows of a long list are on screen now.
bool endShown(const CustomDataTable *table)
{
    const QRect shown = lazy_rows::shownArea(table);
    if (shown.isEmpty())
        return false;
    const int count = table->rowCount();
    return count <= lazy_rows::kAhead + 1 || shown.bottom() >= table->rowRect(count - 1 - lazy_rows::kAhead).top();
}
} // namespace

void CustomDataTable::setRowSource(int count, RowMaker make)
{
    replaceRows({});
    m_make = std::move(make);
    m_uniformHeight = kMinRowHeight;
    m_natural.clear();
    m_rows = QList<QList<QWidget *>>(qMax(0, count));
    for (int r = 0; r < qMin(int(m_rows.size()), lazy_rows::kFirstRows); ++r)
        lazy_rows::build(m_rows, r, this, m_make);
    measure();
    announceRows();
}

void CustomDataTable::appendRows(int count)
{
    if (count <= 0)
        return;
    if (isDrawn()) {
        m_drawnCount += count;
        measure();
        update();
        return;
    }
    if (!m_make)
        return;
    m_rows.resize(m_rows.size() + count);
    measure();
    if (!m_fillQueued) {
        m_fillQueued = true;
        QMetaObject::invokeMethod(this, &CustomDataTable::fillVisible, Qt::QueuedConnection);
    }
}

int CustomDataTable::builtRowCount() const
{
    return isDrawn() ? int(m_described.size()) : lazy_rows::builtCount(m_rows);
}

QWidget *CustomDataTable::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    auto *self = const_cast<CustomDataTable *>(this);
    if (lazy_rows::build(self->m_rows, row, self, m_make))
        self->measure();
    return m_rows[row].value(column);
}

void CustomDataTable::fillVisible()
{
    m_fillQueued = false;
    if (!m_make)
        return;
    const lazy_rows::Range range = lazy_rows::wanted(lazy_rows::shownArea(this), rowTop(0), m_uniformHeight + 1, rowCount());
    if (range.last < 0)
        return;
    if (lazy_rows::fill(m_rows, range, this, m_make))
        measure();
    if (range.last >= rowCount() - 1 - lazy_rows::kAhead)
        Q_EMIT endReached();
}

void CustomDataTable::queueEndCheck()
{
    if (m_endQueued)
        return;
    m_endQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_endQueued = false;
            // The rows painted may be gone or not on screen by now (other rows, the page not
            // laid out yet, the table hidden): the end counts only as shown now.
            if (isDrawn() && endShown(this))
                Q_EMIT endReached();
        },
        Qt::QueuedConnection);
}
