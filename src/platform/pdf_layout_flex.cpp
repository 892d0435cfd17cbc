// Rows and columns, and the children that take a share of their free space.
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

// Places children side by side or one below another and shares out the space left over. A row
// plans its widths in two passes, unexpanded children first and then the expanded ones by their
// flex share, and repeats that plan when painting because the final rectangle may be wider than
// the measured size. A column offers its full width to each child and can be cut between or inside
// children. Both drop empty blocks on construction, so their loops can use a child's node without
// a check. The flex share matters to rows only; in a column an expanded child just takes the full
// width.
class ExpandedNode : public Node {
public:
    ExpandedNode(Block child, double flex) : m_child(std::move(child)), m_flex(flex) {}
    QSizeF measure(Ctx &ctx, double maxWidth) const override
    {
        // Claims the whole offered width, while the height is the child's at that width. A row
        // offers exactly the share it has computed.
        return QSizeF(maxWidth, ctx.size(m_child, maxWidth).height());
    }
    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override
    {
        paintBlock(ctx, painter, m_child, rect);
    }
    double flex() const override { return m_flex; }

private:
    Block m_child;
    double m_flex;
};

class RowNode : public Node {
public:
    RowNode(std::vector<Block> children, FlexOptions options)
        : m_children(nonEmpty(std::move(children))), m_options(options)
    {
    }

    QSizeF measure(Ctx &ctx, double maxWidth) const override
    {
        const Plan p = plan(ctx, maxWidth);
        return QSizeF(p.total, p.height);
    }

    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override
    {
        const Plan p = plan(ctx, rect.width());
        // Expanded children have already taken the free width, so the main-axis setting only has
        // an effect in a row without them.
        const auto [lead, between] =
            p.hasFlex ? std::make_pair(0.0, 0.0) : distribute(m_options.main, rect.width() - p.total, m_children.size());
        double offset = lead;
        for (size_t i = 0; i < m_children.size(); ++i) {
            const double w = p.widths[i];
            // Stretch gives each child the full row height; otherwise a child keeps its measured
            // height and is shifted by the cross-axis setting.
            const double h = m_options.cross == CrossAxis::Stretch ? rect.height() : p.heights[i];
            double y = rect.top();
            if (m_options.cross == CrossAxis::Center)
                y += (rect.height() - h) / 2;
            else if (m_options.cross == CrossAxis::End)
                y += rect.height() - h;
            // The offset runs from the reading start. In a right-to-left row from 0 to 200, a
            // first child 50 wide lands at 150.
            const double x = ctx.rtl() ? rect.right() - offset - w : rect.left() + offset;
            paintBlock(ctx, painter, m_children[i], QRectF(x, y, w, h));
            offset += w + m_options.spacing + between;
        }
    }

private:
    // Widths and heights run parallel to the children; the total includes the spacing.
    struct Plan {
        std::vector<double> widths;
        std::vector<double> heights;
        double total = 0;
        double height = 0;
        bool hasFlex = false;
    };

    // Example: width 300, spacing 10, one child of 80 and two expanded ones with flex 1 and 2.
    // Spacing takes 20 and the child 80, so 200 is free and is shared as about 66.7 and 133.3.
    Plan plan(Ctx &ctx, double width) const
    {
        Plan p;
        const size_t n = m_children.size();
        p.widths.assign(n, 0);
        p.heights.assign(n, 0);
        // Must come before the spacing, since n is unsigned and n - 1 would wrap around for an
        // empty row.
        if (n == 0)
            return p;
        const double spacing = m_options.spacing * double(n - 1);
        double used = spacing;
        double flexSum = 0;
        for (size_t i = 0; i < n; ++i) {
            const double f = m_children[i].node()->flex();
            if (f > 0) {
                flexSum += f;
                continue;
            }
            // Each child is offered what the spacing and the earlier unexpanded children have
            // left, so the order of children affects their widths.
            const QSizeF s = ctx.size(m_children[i], std::max(0.0, width - used));
            p.widths[i] = s.width();
            p.heights[i] = s.height();
            used += s.width();
        }
        if (flexSum > 0) {
            p.hasFlex = true;
            const double free = std::max(0.0, width - used);
            for (size_t i = 0; i < n; ++i) {
                const double f = m_children[i].node()->flex();
                if (f <= 0)
                    continue;
                p.widths[i] = free * f / flexSum;
                // The height can depend on the width, so it is asked for only once the share is
                // known.
                p.heights[i] = ctx.size(m_children[i], p.widths[i]).height();
                used += p.widths[i];
            }
        }
        // Can exceed the offered width when children do not shrink; distribute then treats the
        // negative remainder as zero.
        p.total = used;
        for (double h : p.heights)
            p.height = std::max(p.height, h);
        return p;
    }

    std::vector<Block> m_children;
    FlexOptions m_options;
};

// Stacks children from top to bottom, with spacing between them but not around them.
class ColumnNode : public Node {
public:
    ColumnNode(std::vector<Block> children, FlexOptions options)
        : m_children(nonEmpty(std::move(children))), m_options(options)
    {
    }

    QSizeF measure(Ctx &ctx, double maxWidth) const override
    {
        double w = 0;
        double h = 0;
        for (const Block &c : m_children) {
            const QSizeF s = ctx.size(c, maxWidth);
            w = std::max(w, s.width());
            h += s.height();
        }
        if (!m_children.empty())
            h += m_options.spacing * double(m_children.size() - 1);
        // Stretched children need the full width, so the column claims it instead of that of its
        // widest child.
        if (m_options.cross == CrossAxis::Stretch)
            w = maxWidth;
        return QSizeF(w, h);
    }

    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override
    {
        double content = 0;
        std::vector<QSizeF> sizes;
        for (const Block &c : m_children) {
            sizes.push_back(ctx.size(c, rect.width()));
            content += sizes.back().height();
        }
        if (!m_children.empty())
            content += m_options.spacing * double(m_children.size() - 1);
        // Space appears here only when the parent gives more height than was measured, as the
        // children's heights stay unchanged.
        const auto [lead, between] = distribute(m_options.main, rect.height() - content, m_children.size());
        double y = rect.top() + lead;
        for (size_t i = 0; i < m_children.size(); ++i) {
            double w = std::min(sizes[i].width(), rect.width());
            double x = rect.left();
            // Start and End depend on the reading direction, while Center and Stretch come out the
            // same either way.
            switch (m_options.cross) {
            case CrossAxis::Stretch: w = rect.width(); break;
            case CrossAxis::Start: x = ctx.alignX(Align::Start, rect.left(), rect.width(), w); break;
            case CrossAxis::End: x = ctx.alignX(Align::End, rect.left(), rect.width(), w); break;
            case CrossAxis::Center: x = rect.left() + (rect.width() - w) / 2; break;
            }
            paintBlock(ctx, painter, m_children[i], QRectF(x, y, w, sizes[i].height()));
            y += sizes[i].height() + m_options.spacing + between;
        }
    }

    // Walks down to the first child that crosses the height. With children of 30, 40 and 50,
    // spacing 5 and a height of 60, the first ends at 30 and the second would end at 75, so the
    // second is asked to split at the remaining 25. If it refuses, it moves to the rest whole.
    std::optional<std::pair<Block, Block>> split(Ctx &ctx, double width, double height) const override
    {
        double y = 0;
        for (size_t i = 0; i < m_children.size(); ++i) {
            const double h = ctx.size(m_children[i], width).height();
            // The tolerance keeps a child that fits exactly from being moved on by a rounding
            // error.
            if (y + h <= height + kEpsilon) {
                y += h + m_options.spacing;
                continue;
            }
            std::vector<Block> first(m_children.begin(), m_children.begin() + long(i));
            std::vector<Block> rest;
            if (auto parts = m_children[i].node()->split(ctx, width, height - y)) {
                ctx.keep(parts->first);
                ctx.keep(parts->second);
                first.push_back(parts->first);
                rest.push_back(parts->second);
            } else {
                rest.push_back(m_children[i]);
            }
            rest.insert(rest.end(), m_children.begin() + long(i) + 1, m_children.end());
            // The first child neither fits nor splits. A cut here would leave the rest equal to
            // the whole column and make no progress.
            if (first.empty())
                return std::nullopt;
            // Both halves keep the options. The spacing at the cut disappears, since it is only
            // added between children.
            return std::make_pair(Block(std::make_shared<ColumnNode>(first, m_options)),
                                  Block(std::make_shared<ColumnNode>(rest, m_options)));
        }
        // Everything fits, or there are no children. The result is the same as for a failed cut,
        // so a caller has to compare the height to tell them apart.
        return std::nullopt;
    }

private:
    std::vector<Block> m_children;
    FlexOptions m_options;
};

} // namespace
} // namespace detail

using namespace detail;

Block row(std::vector<Block> children, const FlexOptions &options)
{
    return Block(std::make_shared<RowNode>(std::move(children), options));
}

Block column(std::vector<Block> children, const FlexOptions &options)
{
    return Block(std::make_shared<ColumnNode>(std::move(children), options));
}

Block expanded(Block child, double flex)
{
    // A share of zero or less becomes 1, so an expanded child always takes part in the row's
    // second pass.
    return Block(std::make_shared<ExpandedNode>(std::move(child), flex > 0 ? flex : 1));
}

} // namespace pdf
