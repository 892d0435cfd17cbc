#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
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

// One piece of a cell the table draws itself: a text, a rounded badge, an icon, or an
// icon button (with its words beside the icon when it has any).
struct CellPart {
    enum class Kind { Text, Badge, Icon, Action };
    Kind kind = Kind::Text;
    QString text;
    QString icon;
    int iconSize = 20;
    // Text, badge words or icon; invalid: the table's text colour.
    QColor colour;
    QColor background;
    // A badge's border; invalid: its background. A button's rounded box behind its icon
    // when `background` is valid.
    QColor frame;
    qreal radius = 8;
    QMargins padding;
    std::optional<QFont> font;
    // A text no wider than this (0: any width): wrapped onto more lines, else elided.
    int maxWidth = 0;
    bool wrap = false;
    // A button's tooltip and accessible name; a tooltip of any other part.
    QString tip;
    bool enabled = true;
    // An icon or button drawn from this picture (a photo, the currency sign) rather than
    // the named icon.
    QPixmap picture;
    // The part starts a line of its own under the parts before it; each line is centred.
    bool newLine = false;
    // Gets the point under the button's leading corner, for a menu to open there.
    std::function<void(const QPoint &below)> press;
};

// The pieces of a cell, side by side in reading order.
struct TableCell {
    QList<CellPart> parts;
    int spacing = 6;
    // What a screen reader reads for the cell: its texts and badges.
    QString text() const;
};
using TableRow = QList<TableCell>;

namespace table_cells {
TableCell text(const QString &text, const QColor &colour = {}, const std::optional<QFont> &font = std::nullopt);
CellPart textPart(const QString &text, const QColor &colour = {}, const std::optional<QFont> &font = std::nullopt);
CellPart badge(const QString &text, const QColor &foreground, const QColor &background, const QMargins &padding,
               qreal radius, const std::optional<QFont> &font = std::nullopt, const QColor &frame = {});
CellPart icon(const QString &name, const QColor &colour, int size);
CellPart picture(const QPixmap &picture, int size);
CellPart action(const QString &icon, const QColor &colour, const QString &tip, std::function<void()> press,
                bool enabled = true);
TableCell actions(const QList<CellPart> &buttons);
} // namespace table_cells

// A plain table: one header row and data rows, every column as wide as its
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
    ~CustomDataTable() override;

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
    bool isLazy() const { return bool(m_make) || isDrawn(); }

    // Describes the cells of one row as data, one per header; no cells: the row's data is
    // not in yet (drawn blank, described again at the next paint).
    using RowDescriber = std::function<TableRow(int row)>;
    // A long list the table draws itself: `count` rows of one height, described only when
    // they are drawn, measured, read or pressed; no widget per cell. Buttons in cells
    // answer the mouse, the keyboard (Tab reaches the table, arrows move between buttons,
    // Enter or Space presses) and screen readers.
    void setRowCells(int count, RowDescriber describe);
    bool isDrawn() const { return bool(m_describe); }
    // A drawn row's cell (empty when out of range).
    TableCell describedCell(int row, int column) const;
    // The words of a cell, drawn or a widget (the texts of its labels).
    QString cellText(int row, int column) const;
    // The names of a cell's buttons, and pressing one by name; false when none has it.
    QStringList cellActions(int row, int column) const;
    bool pressAction(int row, int column, const QString &name);
    // The button the keyboard is on: row, column and its place among the cell's parts.
    struct Spot {
        int row = -1;
        int column = -1;
        int part = -1;
        bool operator==(const Spot &o) const { return row == o.row && column == o.column && part == o.part; }
        bool operator!=(const Spot &o) const { return !(*this == o); }
        bool isValid() const { return row >= 0 && column >= 0; }
    };
    Spot focusSpot() const { return m_focus; }
    // Where a part of a drawn cell stands in the table.
    QRect partRect(int row, int column, int part) const;
    QRect cellRect(int row, int column) const;
    // Presses a drawn cell's part as a click would.
    void pressPart(const Spot &spot);
    // Cells that exist now (a long list builds a screenful and what was scrolled near).
    int builtRowCount() const;
    bool isRowBuilt(int row) const { return row >= 0 && row < m_rows.size() && !m_rows[row].isEmpty(); }

    int columnCount() const { return int(m_headers.size()); }
    int rowCount() const { return isDrawn() ? m_drawnCount : int(m_rows.size()); }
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
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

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

    // Drawn rows.
    const TableRow &described(int row) const;
    void widenFor(const TableRow &row) const;
    void paintDrawnRow(QPainter &p, int row, const QRect &line);
    QList<QRect> partRects(const TableCell &cell, const QRect &cellArea) const;
    QSize partSize(const CellPart &part) const;
    QFont partFont(const CellPart &part) const;
    Spot spotAt(const QPoint &pos) const;
    bool isAction(const Spot &spot) const;
    // The keyboard's stops of a row: its buttons, else its cells.
    QList<Spot> stopsOf(int row) const;
    void moveFocus(const Spot &spot);
    void showSpot(const Spot &spot);
    void clearDrawn();
    // Screen readers' handles of drawn cells and buttons, dropped when the rows change.
    unsigned accessibleId(int row, int column, int part) const;
    void dropAccessibleCells();
    // Tells screen readers the table's children changed.
    void announceRows();
    // setRows without telling screen readers, for callers that go on changing the rows.
    void replaceRows(const QList<QList<QWidget *>> &rows);
    void queueEndCheck();

    RowMaker m_make;
    RowDescriber m_describe;
    int m_drawnCount = 0;
    mutable QHash<int, TableRow> m_described;
    mutable TableRow m_blank;
    mutable QList<int> m_cellNatural;
    mutable int m_cellHeight = 0;
    mutable bool m_widenQueued = false;
    bool m_endQueued = false;
    Spot m_hover, m_pressed, m_focus;
    mutable QHash<quint64, unsigned> m_accessibleIds;
    int m_uniformHeight = 0;
    bool m_fillQueued = false;

    QList<QWidget *> m_headers;
    QList<QList<QWidget *>> m_rows;
    std::optional<TableTextStyle> m_headerStyle;
    std::optional<QColor> m_headerColor;
    QList<int> m_natural;
    QList<int> m_widths;
    QList<int> m_rowHeights;

    friend class DataTableAccessible;
};
