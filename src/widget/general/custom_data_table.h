#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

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
// widest cell, the spare width shared equally among the columns; a rounded light grey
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

    // Replaces the rows (the old cells are deleted); each row has one cell per header.
    void setRows(const QList<QList<QWidget *>> &rows);
    void setHeaders(const QList<QWidget *> &headers);

    int columnCount() const { return int(m_headers.size()); }
    int rowCount() const { return int(m_rows.size()); }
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

protected:
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;
    bool event(QEvent *event) override;

private:
    void styleHeaders();
    void measure();
    void place();

    QList<QWidget *> m_headers;
    QList<QList<QWidget *>> m_rows;
    std::optional<TableTextStyle> m_headerStyle;
    std::optional<QColor> m_headerColor;
    QList<int> m_natural;
    QList<int> m_widths;
    QList<int> m_rowHeights;
};
