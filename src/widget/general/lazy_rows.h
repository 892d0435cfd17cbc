#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>

// Rows of widgets built only as they come into view, and dropped again once far out of
// it, so a list of thousands holds about a screenful of widgets. Shared by the data table
// and the column of cards.
namespace lazy_rows {

// Rows built before the list is first shown.
constexpr int kFirstRows = 25;
// Rows built past either edge of the view, so a small scroll finds them ready.
constexpr int kAhead = 10;

using RowMaker = std::function<QList<QWidget *>(int row)>;

struct Range {
    int first = 0;
    int last = -1;
};

// The rows to have for a view `area` over `count` rows of `step` pixels from `top`.
Range wanted(const QRect &area, int top, int step, int count);

// Builds row `row` (empty: not built) under `owner`; answers whether it was built now.
bool build(QList<QList<QWidget *>> &rows, int row, QWidget *owner, const RowMaker &make);

// Builds the rows of `range` and, once many are built, drops those far out of it (but
// not one holding the focus); answers whether any row was built.
bool fill(QList<QList<QWidget *>> &rows, Range range, QWidget *owner, const RowMaker &make);

int builtCount(const QList<QList<QWidget *>> &rows);

// Hides `w` now and deletes it once the event in hand is over, so a screen reader being
// answered meanwhile still finds it whole. Callers stop listing it first.
void retire(QWidget *w);

// The part of `w` on screen (empty when hidden).
QRect shownArea(const QWidget *w);

} // namespace lazy_rows

// A column of same-height rows (cards) built as they come into view; the column is as
// tall as all its rows, for a scroll area to hold.
class LazyColumn : public QWidget {
    Q_OBJECT
public:
    explicit LazyColumn(QWidget *parent = nullptr);

    void setSource(int count, std::function<QWidget *(int row)> make);
    void appendRows(int count);
    int count() const { return int(m_rows.size()); }
    bool isBuilt(int row) const { return row >= 0 && row < m_rows.size() && !m_rows[row].isEmpty(); }
    int builtCount() const { return lazy_rows::builtCount(m_rows); }
    // The row, built first when it is not.
    QWidget *row(int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The last rows came into view: the screen may read the next page.
    void endReached();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool event(QEvent *event) override;

private:
    void fillVisible();
    void measure();
    void place();

    QList<QList<QWidget *>> m_rows;
    lazy_rows::RowMaker m_make;
    int m_height = 0;
    int m_width = 0;
    bool m_fillQueued = false;
};
