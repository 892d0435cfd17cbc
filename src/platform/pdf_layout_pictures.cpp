// Pictures, barcodes, stacked and positioned blocks, and free drawing.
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

// Paints pictures, barcodes, layered blocks and the drawings of a callback. A picture works out
// missing sides from its proportions and shrinks to the offered width, whereas barcodes and
// canvases keep the size they were given. A barcode is encoded once on construction, but a failure
// is reported only when it is measured or painted. A stack paints its children in list order and
// recognises positioned ones by their type, so that they are placed by offset and left out of its
// size.
class ImageNode : public Node {
public:
    ImageNode(QImage image, double width, double height, Fit fit)
        : m_image(std::move(image)), m_width(width), m_height(height), m_fit(fit)
    {
    }

    QSizeF measure(Ctx &, double maxWidth) const override
    {
        QSizeF s = box();
        // Shrinks in proportion: 400 by 200 offered a width of 300 becomes 300 by 150. A smaller
        // picture is not enlarged.
        if (s.width() > maxWidth && s.width() > 0)
            s = QSizeF(maxWidth, s.height() * maxWidth / s.width());
        return s;
    }

    void paint(Ctx &, QPainter &painter, const QRectF &rect) const override
    {
        if (m_image.isNull())
            return;
        // Works out the same reduced box as measure and centres it in the rectangle. A box without
        // width gets no height either, which avoids a division by zero.
        const QSizeF s = box();
        const double bw = std::min(s.width(), rect.width());
        const double bh = s.width() > 0 ? s.height() * bw / s.width() : 0;
        const QRectF area(rect.left() + (rect.width() - bw) / 2, rect.top() + (rect.height() - bh) / 2, bw, bh);
        QSizeF drawn = QSizeF(m_image.size());
        // For a picture of 200 by 100 in a square of 100, Fill distorts it to 100 by 100, Contain
        // draws 100 by 50, and Cover draws 200 by 100 with the sides cut off by the clip below.
        switch (m_fit) {
        case Fit::Fill: drawn = area.size(); break;
        case Fit::Contain: drawn.scale(area.size(), Qt::KeepAspectRatio); break;
        case Fit::Cover: drawn.scale(area.size(), Qt::KeepAspectRatioByExpanding); break;
        }
        const QRectF target(area.center().x() - drawn.width() / 2, area.center().y() - drawn.height() / 2,
                            drawn.width(), drawn.height());
        painter.save();
        // Intersecting keeps a clip that is already set on the painter, which a plain replacement
        // would drop.
        painter.setClipRect(area, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
        painter.restore();
    }

private:
    // The size before any shrinking. A picture of 400 by 200 with only a width of 100 gives 100 by
    // 50; with neither side given, its pixel counts are used as layout units.
    QSizeF box() const
    {
        const QSizeF natural = m_image.isNull() ? QSizeF(0, 0) : QSizeF(m_image.size());
        if (m_width > 0 && m_height > 0)
            return QSizeF(m_width, m_height);
        // A null picture has no proportions to divide by, so the given sides are returned as they
        // are.
        if (natural.isEmpty())
            return QSizeF(m_width, m_height);
        if (m_width > 0)
            return QSizeF(m_width, natural.height() * m_width / natural.width());
        if (m_height > 0)
            return QSizeF(natural.width() * m_height / natural.height(), m_height);
        return natural;
    }

    QImage m_image;
    double m_width;
    double m_height;
    Fit m_fit;
};

// A barcode with an optional caption inside a fixed area; the caption takes its height from the
// bars.
class SymbolNode : public Node {
public:
    SymbolNode(barcode::Symbology symbology, QString data, double width, double height, SymbolStyle style)
        : m_symbology(symbology), m_data(std::move(data)), m_width(width), m_height(height), m_style(std::move(style)),
          m_vector(barcode::vector(symbology, m_data, m_style.qrLevel))
    {
        // The caption needs a usable font size, so an unset one becomes 9.
        if (m_style.textStyle.size <= 0)
            m_style.textStyle.size = 9;
    }

    QSizeF measure(Ctx &, double) const override
    {
        // The constructor only stores the error, so building a document does not throw here;
        // laying it out does.
        if (!m_vector.ok())
            throw DocumentError(QStringLiteral("Cannot draw the barcode \"%1\": %2").arg(m_data, m_vector.error));
        return QSizeF(m_width, m_height);
    }

    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override
    {
        // Checked again because the scaling below divides by the encoded size and must not depend
        // on an earlier measure call.
        if (!m_vector.ok())
            throw DocumentError(QStringLiteral("Cannot draw the barcode \"%1\": %2").arg(m_data, m_vector.error));
        const QRectF area(rect.left() + (rect.width() - m_width) / 2, rect.top(), m_width, m_height);
        // A QR code is kept square and gets no caption, even if the style asks for text.
        const bool square = m_symbology == barcode::Symbology::QrCode;
        Block caption;
        double captionHeight = 0;
        if (m_style.drawText && !square) {
            // Code 39 holds capitals only; the text says what the bars say.
            const QString shown = m_symbology == barcode::Symbology::Code39 ? m_data.toUpper() : m_data;
            caption = text(shown, m_style.textStyle, {Align::Center, 0, Qt::LeftToRight});
            // The caption is created anew on each paint, and sizes are cached by node address. If
            // it were freed on return, a later caption could get the same address and pick up its
            // size.
            ctx.keep(caption);
            captionHeight = ctx.size(caption, m_width).height();
        }
        // An area 50 high with a caption of 12 leaves 38 for the bars, and the caption starts
        // right where they end.
        QRectF bars(area.left(), area.top(), area.width(), std::max(0.0, area.height() - captionHeight));
        if (square) {
            const double side = std::min(bars.width(), bars.height());
            bars = QRectF(bars.center().x() - side / 2, bars.center().y() - side / 2, side, side);
        }
        // Converts the encoder's units to the area: a symbol 95 units wide drawn 190 wide has a
        // factor of 2. The two axes are scaled independently.
        const double sx = bars.width() / m_vector.size.width();
        const double sy = bars.height() / m_vector.size.height();
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_style.color);
        // Smoothing would blur the bars' edges and could leave faint seams between touching
        // rectangles.
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const QRectF &b : m_vector.bars)
            painter.drawRect(QRectF(bars.left() + b.left() * sx, bars.top() + b.top() * sy, b.width() * sx, b.height() * sy));
        painter.restore();
        if (!caption.isEmpty())
            paintBlock(ctx, painter, caption, QRectF(area.left(), bars.bottom(), area.width(), captionHeight));
    }

private:
    barcode::Symbology m_symbology;
    QString m_data;
    double m_width;
    double m_height;
    SymbolStyle m_style;
    // Must stay declared after the data and the style: members are initialised in declaration
    // order, and the encoding reads both.
    barcode::Vector m_vector;
};

// ---------------------------------------------------------------- stacks and drawing

class PositionedNode : public Node {
public:
    // The offset is read by StackNode alone. Under any other parent this node measures and paints
    // just like its child.
    PositionedNode(double left, double top, Block child) : m_offset(left, top), m_child(std::move(child)) {}
    QSizeF measure(Ctx &ctx, double maxWidth) const override { return ctx.size(m_child, maxWidth); }
    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override { paintBlock(ctx, painter, m_child, rect); }
    QPointF offset() const { return m_offset; }
    const Block &child() const { return m_child; }

private:
    QPointF m_offset;
    Block m_child;
};

// Lays children over each other; later ones cover earlier ones.
class StackNode : public Node {
public:
    StackNode(std::vector<Block> children, Alignment alignment)
        : m_children(nonEmpty(std::move(children))), m_alignment(alignment)
    {
    }

    QSizeF measure(Ctx &ctx, double maxWidth) const override
    {
        QSizeF s(0, 0);
        for (const Block &c : m_children) {
            // Positioned children do not enlarge the stack, so one holding nothing else measures 0
            // by 0.
            if (dynamic_cast<const PositionedNode *>(c.node()))
                continue;
            s = s.expandedTo(ctx.size(c, maxWidth));
        }
        return s;
    }

    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override
    {
        for (const Block &c : m_children) {
            const QSizeF s = ctx.size(c, rect.width());
            if (const auto *p = dynamic_cast<const PositionedNode *>(c.node())) {
                // The offset counts from the top left corner in both reading directions. The child
                // is painted directly, at the size measured for the stack's full width, and may
                // reach beyond the stack.
                paintBlock(ctx, painter, p->child(), QRectF(rect.topLeft() + p->offset(), s));
                continue;
            }
            const double w = std::min(s.width(), rect.width());
            const double x = ctx.alignX(m_alignment.horizontal, rect.left(), rect.width(), w);
            const double y = alignY(m_alignment.vertical, rect.top(), rect.height(), s.height());
            paintBlock(ctx, painter, c, QRectF(x, y, w, s.height()));
        }
    }

private:
    std::vector<Block> m_children;
    Alignment m_alignment;
};

// Reserves a fixed area for a drawing callback, whatever width is offered.
class CanvasNode : public Node {
public:
    CanvasNode(double width, double height, CanvasPainter paint)
        : m_width(width), m_height(height), m_paint(std::move(paint))
    {
    }
    QSizeF measure(Ctx &, double) const override { return QSizeF(m_width, m_height); }
    void paint(Ctx &, QPainter &painter, const QRectF &rect) const override
    {
        // Calling an empty std::function would throw, so a canvas without a callback stays blank.
        if (!m_paint)
            return;
        // Pens, brushes and transforms set by the callback must not leak into the blocks painted
        // next.
        painter.save();
        // The callback gets the canvas's own size at the top left, even if the rectangle is
        // larger. No clip is set here.
        m_paint(painter, QRectF(rect.topLeft(), QSizeF(m_width, m_height)));
        painter.restore();
    }

private:
    double m_width;
    double m_height;
    CanvasPainter m_paint;
};

} // namespace
} // namespace detail

using namespace detail;

Block image(const QImage &picture, double width, double height, Fit fit)
{
    return Block(std::make_shared<ImageNode>(picture, width, height, fit));
}

Block symbol(barcode::Symbology symbology, const QString &data, double width, double height, const SymbolStyle &style)
{
    return Block(std::make_shared<SymbolNode>(symbology, data, width, height, style));
}

Block stack(std::vector<Block> children, const Alignment &alignment)
{
    return Block(std::make_shared<StackNode>(std::move(children), alignment));
}

Block positioned(double left, double top, Block child)
{
    return Block(std::make_shared<PositionedNode>(left, top, std::move(child)));
}

Block canvas(double width, double height, CanvasPainter paint)
{
    return Block(std::make_shared<CanvasNode>(width, height, std::move(paint)));
}

} // namespace pdf
