#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

// The style of the header texts of a data table.
struct TableTextStyle {
    QColor color;
    int pointSize = 10;
    int weight = 700;
};

// The widget centred in a cell of its own, for the cells of a table.
QWidget *centredCell(QWidget *child);

// A plain table of widgets: one header row and data rows, every column as wide as its
// widest cell (of the rows built, for a long list), the spare width shared equally among the columns; a rounded light grey
// border, a line between rows, and the first, third, fifth … data rows shaded. The table
// takes ownership of its cells. Without a header style or colour it takes the theme's
// primary colour (and that colour at 10 % for the header row).
class CustomDataTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 32;
    static constexpr int kCellPadding = 8;

    CustomDataTable(const QList<QWidget *> &headers, const QList<QList<QWidget *>> &rows,
                    std::optional<TableTextStyle> headerTextStyle = std::nullopt,
                    std::optional<QColor> headerColor = std::nullopt, QWidget *parent = nullptr);

    // Builds the cells of one row, one per header.
    using RowMaker = std::function<QList<QWidget *>(int row)>;

    // Replaces the rows (the old cells are deleted); each row has one cell per header.
    void setRows(const QList<QList<QWidget *>> &rows);
    void setHeaders(const QList<QWidget *> &headers);
    // A long list: `count` rows of one height, whose cells are built only as they come into
    // view (and dropped again far out of it), so the table holds about a screenful of
    // widgets whatever the count. The first screenful is built at once.
    void setRowSource(int count, RowMaker make);
    // More rows of the same source at the end (the next page came in).
    void appendRows(int count);
    bool isLazy() const { return bool(m_make); }
    // Cells that exist now (a long list builds a screenful and what was scrolled near).
    int builtRowCount() const;
    bool isRowBuilt(int row) const { return row >= 0 && row < m_rows.size() && !m_rows[row].isEmpty(); }

    int columnCount() const { return int(m_headers.size()); }
    int rowCount() const { return int(m_rows.size()); }
    // The cell, built first when its row of a long list is not.
    QWidget *cell(int row, int column) const;
    QWidget *header(int column) const { return m_headers.value(column); }
    // Data rows at even positions (0, 2, 4, …) are shaded.
    static bool isShaded(int row) { return row % 2 == 0; }
    QColor rowBackground(int row) const;
    QRect rowRect(int row) const;
    QList<int> columnWidths() const { return m_widths; }
    QList<int> naturalColumnWidths() const { return m_natural; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The last rows of a long list came into view: the screen may read the next page.
    void endReached();

protected:
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;
    bool event(QEvent *event) override;

private:
    void styleHeaders();
    void measure();
    void place();
    void placeRow(int row);
    int rowTop(int row) const;
    int rowHeight(int row) const;
    QRect columnRect(int column, int top, int height) const;
    // Builds the rows in view (and a few past it), drops those far out of it.
    void fillVisible();

    RowMaker m_make;
    int m_uniformHeight = 0;
    bool m_fillQueued = false;

    QList<QWidget *> m_headers;
    QList<QList<QWidget *>> m_rows;
    std::optional<TableTextStyle> m_headerStyle;
    std::optional<QColor> m_headerColor;
    QList<int> m_natural;
    QList<int> m_widths;
    QList<int> m_rowHeights;
};
