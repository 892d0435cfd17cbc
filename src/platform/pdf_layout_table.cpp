// Ruled tables, split across pages between rows.
#include "platform/pdf_layout_parts.h"

#include "platform/pdf_fonts.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pdf {
namespace detail {
namespace {

// Lays out a ruled grid and cuts it between rows when it has to continue elsewhere. Column widths
// follow from the column list and the available width alone, never from the content, and row
// heights then follow from the cells at those widths. Measuring, painting and splitting all go
// through the same two helpers, which keeps their results consistent for a given width. Painting
// works in layers: shading, cells, inner lines and finally the frame. A split builds two new
// tables, and the second can start with the heading rows again.
class TableNode : public Node {
public:
    TableNode(std::vector<ColumnWidth> columns, std::vector<TableRow> rows, TableStyle style)
        : m_columns(std::move(columns)), m_rows(std::move(rows)), m_style(std::move(style))
    {
        // Keeps the heading within the rows, since split uses this count as an iterator offset.
        m_style.headerRows = std::clamp(m_style.headerRows, 0, int(m_rows.size()));
    }

    QSizeF measure(Ctx &ctx, double maxWidth) const override
    {
        const std::vector<double> widths = columnWidths(maxWidth);
        double w = 0;
        for (double c : widths)
            w += c;
        double h = 0;
        for (const TableRow &r : m_rows)
            h += rowHeight(ctx, r, widths);
        // With fixed columns only, the table can be narrower than the width offered.
        return QSizeF(w, h);
    }

    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override
    {
        const std::vector<double> widths = columnWidths(rect.width());
        double tableWidth = 0;
        for (double c : widths)
            tableWidth += c;
        std::vector<double> heights;
        double tableHeight = 0;
        for (const TableRow &r : m_rows) {
            heights.push_back(rowHeight(ctx, r, widths));
            tableHeight += heights.back();
        }
        // The frame follows the summed columns and rows, so a larger rectangle leaves space to the
        // right and below instead of stretching the table.
        const QRectF frame(rect.left(), rect.top(), tableWidth, tableHeight);
        QPainterPath clip;
        if (m_style.radius > 0)
            clip.addRoundedRect(frame, m_style.radius, m_style.radius);

        // Row shading, clipped to a rounded frame.
        painter.save();
        // The clip ends with the restore below, so the rounded corners trim the shading but not
        // cells or lines.
        if (m_style.radius > 0)
            painter.setClipPath(clip, Qt::IntersectClip);
        double y = rect.top();
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].background.isValid())
                painter.fillRect(QRectF(rect.left(), y, tableWidth, heights[i]), m_rows[i].background);
            y += heights[i];
        }
        painter.restore();

        // Cells: columns from the left edge, whatever the direction.
        y = rect.top();
        for (size_t i = 0; i < m_rows.size(); ++i) {
            double x = rect.left();
            for (size_t c = 0; c < widths.size(); ++c) {
                // A row may have fewer cells than there are columns; its missing places stay blank
                // but are still shaded and ruled. Cells beyond the last column are ignored.
                if (c < m_rows[i].cells.size() && !m_rows[i].cells[c].isEmpty()) {
                    const QRectF cell = QRectF(x, y, widths[c], heights[i]).marginsRemoved(m_style.cellPadding);
                    const double h = ctx.size(m_rows[i].cells[c], cell.width()).height();
                    // Shorter cells are aligned within the row: in a row of 40 with padding of 4,
                    // a cell 12 high set to Middle starts 10 below the padding.
                    const double top = alignY(m_style.verticalAlign, cell.top(), cell.height(), h);
                    paintBlock(ctx, painter, m_rows[i].cells[c], QRectF(cell.left(), top, cell.width(), h));
                }
                x += widths[c];
            }
            y += heights[i];
        }

        // Lines between rows and columns, then the frame.
        painter.save();
        painter.setBrush(Qt::NoBrush);
        // Lines are centred on the boundaries and add nothing to the measured size, so the cell
        // padding has to leave room for them.
        if (m_style.inner.width > 0) {
            painter.setPen(QPen(m_style.inner.color, m_style.inner.width, Qt::SolidLine, Qt::FlatCap));
            y = rect.top();
            // Written as i + 1 to draw one line fewer than there are rows; subtracting from the
            // unsigned size would wrap around for an empty table.
            for (size_t i = 0; i + 1 < m_rows.size(); ++i) {
                y += heights[i];
                painter.drawLine(QPointF(rect.left(), y), QPointF(rect.left() + tableWidth, y));
            }
            double x = rect.left();
            for (size_t c = 0; c + 1 < widths.size(); ++c) {
                x += widths[c];
                painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.top() + tableHeight));
            }
        }
        if (m_style.outer.width > 0 && !m_rows.empty()) {
            const double half = m_style.outer.width / 2;
            painter.setPen(QPen(m_style.outer.color, m_style.outer.width));
            // Moved in by half the line width so the frame stays inside the measured size. Being
            // last, it covers the ends of the inner lines.
            const QRectF line = frame.adjusted(half, half, -half, -half);
            if (m_style.radius > 0)
                painter.drawRoundedRect(line, m_style.radius, m_style.radius);
            else
                painter.drawRect(line);
        }
        painter.restore();
    }

    // Example: a heading of 20 and five rows of 30, cut at 90. The sums 20, 50 and 80 fit and 110
    // does not, so three rows stay. The rest holds the other three rows, after a copy of the
    // heading if it repeats.
    std::optional<std::pair<Block, Block>> split(Ctx &ctx, double width, double height) const override
    {
        const std::vector<double> widths = columnWidths(width);
        const size_t header = size_t(m_style.headerRows);
        double used = 0;
        size_t fit = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const double h = rowHeight(ctx, m_rows[i], widths);
            if (used + h > height + kEpsilon)
                break;
            used += h;
            fit = i + 1;
        }
        // At least one row beyond the heading, and something left over.
        if (fit <= header || fit >= m_rows.size())
            return std::nullopt;
        std::vector<TableRow> first(m_rows.begin(), m_rows.begin() + long(fit));
        std::vector<TableRow> rest;
        TableStyle restStyle = m_style;
        // A repeated heading keeps its row count in the rest, so a further cut repeats it again.
        // Otherwise the count drops to zero, or ordinary rows at the start of the rest would be
        // taken for a heading.
        if (m_style.repeatHeader) {
            rest.assign(m_rows.begin(), m_rows.begin() + long(header));
        } else {
            restStyle.headerRows = 0;
        }
        rest.insert(rest.end(), m_rows.begin() + long(fit), m_rows.end());
        return std::make_pair(Block(std::make_shared<TableNode>(m_columns, first, m_style)),
                              Block(std::make_shared<TableNode>(m_columns, rest, restStyle)));
    }

private:
    // Fixed columns are served first and flexible ones share the remainder. For a width of 300
    // with one fixed column of 100 and flexible ones of 1 and 3, the shares are 50 and 150.
    // Negative values count as zero.
    std::vector<double> columnWidths(double width) const
    {
        std::vector<double> out(m_columns.size(), 0);
        double fixed = 0;
        double flex = 0;
        for (const ColumnWidth &c : m_columns)
            (c.fixed ? fixed : flex) += std::max(0.0, c.value);
        // Fixed columns that do not fit shrink together: two of 200 in a width of 300 become 150
        // each, and flexible columns get nothing.
        const double scale = fixed > width && fixed > 0 ? width / fixed : 1;
        const double free = std::max(0.0, width - fixed * scale);
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const double v = std::max(0.0, m_columns[i].value);
            out[i] = m_columns[i].fixed ? v * scale : (flex > 0 ? free * v / flex : 0);
        }
        return out;
    }

    // The tallest cell sets the height, measured at the column width less the padding, as in
    // paint. A row without cells is still as high as its vertical padding.
    double rowHeight(Ctx &ctx, const TableRow &row, const std::vector<double> &widths) const
    {
        double h = 0;
        for (size_t c = 0; c < widths.size() && c < row.cells.size(); ++c) {
            const double inner = widths[c] - hInsets(m_style.cellPadding);
            h = std::max(h, ctx.size(row.cells[c], inner).height());
        }
        return h + vInsets(m_style.cellPadding);
    }

    std::vector<ColumnWidth> m_columns;
    std::vector<TableRow> m_rows;
    TableStyle m_style;
};

} // namespace
} // namespace detail

using namespace detail;

Block table(std::vector<ColumnWidth> columns, std::vector<TableRow> rows, const TableStyle &style)
{
    return Block(std::make_shared<TableNode>(std::move(columns), std::move(rows), style));
}

} // namespace pdf
