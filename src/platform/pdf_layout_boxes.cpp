// Boxes, fixed sizes, spaces and dividers.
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

// Draws the framed and fixed-size building blocks of a page: styled boxes, sized wrappers, empty
// spaces and divider lines. Each node first reports a size for an offered width, asking the
// context for its child's size, and later paints into a rectangle that may be larger than that
// size. The style's fixed sides are therefore applied twice, once in measuring and once in
// painting, and both passes must agree. The free functions at the end wrap the nodes into blocks,
// with spaces being sized blocks that fix one side.
class BoxNode : public Node {
public:
    BoxNode(Block child, BoxStyle style) : m_child(std::move(child)), m_style(std::move(style)) {}

    QSizeF measure(Ctx &ctx, double maxWidth) const override
    {
        // From outside in, the width shrinks by margin, then by border and padding. With 200
        // offered, margins of 10, padding of 5 and a border of 1, the box may be 180 wide and the
        // child is offered 168. If the child takes 100, the box is 112 and 132 is reported.
        const QMarginsF in = insets();
        const double outerMax = maxWidth - hInsets(m_style.margin);
        double w = m_style.width > 0 ? m_style.width : 0;
        double h = m_style.height > 0 ? m_style.height : 0;
        const QSizeF child = ctx.size(m_child, (w > 0 ? w : outerMax) - hInsets(in));
        if (w <= 0)
            w = m_style.fillWidth ? outerMax : child.width() + hInsets(in);
        if (h <= 0)
            h = child.height() + vInsets(in);
        // A circle needs equal sides, so the larger one wins and the content keeps its room.
        if (m_style.shape == Shape::Circle)
            w = h = std::max(w, h);
        return QSizeF(w + hInsets(m_style.margin), h + vInsets(m_style.margin));
    }

    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override
    {
        QRectF outer = rect.marginsRemoved(m_style.margin);
        // A parent may hand over more width than the style fixes. The box then keeps its width and
        // is centred: 120 in a range of 200 starts 40 from the left. A spare height is left below
        // instead. A side that is not fixed fills the rectangle.
        if (m_style.width > 0 && outer.width() > m_style.width + kEpsilon)
            outer = QRectF(outer.left() + (outer.width() - m_style.width) / 2, outer.top(), m_style.width, outer.height());
        if (m_style.height > 0 && outer.height() > m_style.height + kEpsilon)
            outer.setHeight(m_style.height);
        // The rectangle can be stretched by the parent, so the circle takes the shorter side and
        // sits in the middle.
        if (m_style.shape == Shape::Circle) {
            const double d = std::min(outer.width(), outer.height());
            outer = QRectF(outer.center().x() - d / 2, outer.center().y() - d / 2, d, d);
        }

        QPainterPath path;
        if (m_style.shape == Shape::Circle)
            path.addEllipse(outer);
        else if (m_style.radius > 0)
            path.addRoundedRect(outer, m_style.radius, m_style.radius);
        else
            path.addRect(outer);

        if (m_style.background.isValid()) {
            painter.fillPath(path, m_style.background);
        }

        const QRectF inner = outer.marginsRemoved(insets());
        if (!m_child.isEmpty()) {
            // With an alignment the child keeps its measured size and is placed inside the
            // padding. Without one it receives the whole inner rectangle and can fill it.
            if (m_style.alignment) {
                const QSizeF s = ctx.size(m_child, inner.width());
                const double w = std::min(s.width(), inner.width());
                const double x = ctx.alignX(m_style.alignment->horizontal, inner.left(), inner.width(), w);
                const double y = alignY(m_style.alignment->vertical, inner.top(), inner.height(), s.height());
                paintBlock(ctx, painter, m_child, QRectF(x, y, w, s.height()));
            } else {
                paintBlock(ctx, painter, m_child, inner);
            }
        }

        if (m_style.border.width > 0) {
            // The line lies inside the box.
            const double half = m_style.border.width / 2;
            // A pen strokes half its width to each side of the path, so a border of 2 is drawn 1
            // further in. It is painted after the child and lies over it where they meet.
            const QRectF line = outer.adjusted(half, half, -half, -half);
            QPainterPath edge;
            if (m_style.shape == Shape::Circle)
                edge.addEllipse(line);
            else if (m_style.radius > 0)
                edge.addRoundedRect(line, std::max(0.0, m_style.radius - half), std::max(0.0, m_style.radius - half));
            else
                edge.addRect(line);
            painter.save();
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(m_style.border.color, m_style.border.width));
            painter.drawPath(edge);
            painter.restore();
        }
    }

private:
    // The border counts as padding, which keeps the content clear of the line. Measuring and
    // painting both rely on this sum.
    QMarginsF insets() const { return grow(m_style.padding, m_style.border.width); }

    Block m_child;
    BoxStyle m_style;
};

// Fixes one or both sides of a child; a side of zero or less is left to the child when measuring
// and to the rectangle when painting.
class SizedNode : public Node {
public:
    SizedNode(double width, double height, Block child) : m_width(width), m_height(height), m_child(std::move(child)) {}

    QSizeF measure(Ctx &ctx, double maxWidth) const override
    {
        // The child is measured at the fixed width, so that its height matches the width it is
        // painted with.
        const QSizeF child = ctx.size(m_child, m_width > 0 ? m_width : maxWidth);
        return QSizeF(m_width > 0 ? m_width : child.width(), m_height > 0 ? m_height : child.height());
    }

    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override
    {
        paintBlock(ctx, painter, m_child, QRectF(rect.topLeft(), QSizeF(m_width > 0 ? m_width : rect.width(),
                                                                         m_height > 0 ? m_height : rect.height())));
    }

private:
    double m_width;
    double m_height;
    Block m_child;
};

class DividerNode : public Node {
public:
    // The height is never below the thickness, so the line's offset in paint cannot become
    // negative.
    DividerNode(double thickness, QColor color, double height)
        : m_thickness(thickness), m_color(std::move(color)), m_height(std::max(height, thickness))
    {
    }
    // Takes all the width offered. In a row that leaves nothing for unexpanded children after it.
    QSizeF measure(Ctx &, double maxWidth) const override { return QSizeF(maxWidth, m_height); }
    void paint(Ctx &, QPainter &painter, const QRectF &rect) const override
    {
        // Centred in the divider's own height, not the rectangle's: a thickness of 1 in a height
        // of 9 starts 4 below the top.
        const double y = rect.top() + (m_height - m_thickness) / 2;
        painter.fillRect(QRectF(rect.left(), y, rect.width(), m_thickness), m_color);
    }

private:
    double m_thickness;
    QColor m_color;
    double m_height;
};

} // namespace
} // namespace detail

using namespace detail;

Block box(Block child, const BoxStyle &style)
{
    return Block(std::make_shared<BoxNode>(std::move(child), style));
}

Block box(const BoxStyle &style)
{
    return box(Block(), style);
}

Block sized(double width, double height, Block child)
{
    return Block(std::make_shared<SizedNode>(width, height, std::move(child)));
}

Block spacer(double height)
{
    return sized(0, height);
}

Block hspace(double width)
{
    return sized(width, 0);
}

Block divider(double thickness, const QColor &color, double height)
{
    return Block(std::make_shared<DividerNode>(thickness, color, height));
}

} // namespace pdf
