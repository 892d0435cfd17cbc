#include "platform/pdf_layout.h"

#include "platform/pdf_fonts.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pdf {

PageFormat PageFormat::a4(double margin)
{
    return {mm(210), mm(297), QMarginsF(margin, margin, margin, margin)};
}

PageFormat PageFormat::a4Landscape(double margin)
{
    return {mm(297), mm(210), QMarginsF(margin, margin, margin, margin)};
}

PageFormat PageFormat::roll(double widthMm, double margin)
{
    return {mm(widthMm), 0, QMarginsF(margin, margin, margin, margin)};
}

TableStyle TableStyle::grid(double width, const QColor &color)
{
    TableStyle s;
    s.outer = {width, color};
    s.inner = {width, color};
    return s;
}

void Document::addFlow(Section section)
{
    section.flow = true;
    m_sections.push_back(std::move(section));
}

void Document::addPage(Section section)
{
    section.flow = false;
    m_sections.push_back(std::move(section));
}

namespace detail {

namespace {
constexpr double kEpsilon = 0.01;

double hInsets(const QMarginsF &m)
{
    return m.left() + m.right();
}

double vInsets(const QMarginsF &m)
{
    return m.top() + m.bottom();
}

QMarginsF grow(const QMarginsF &m, double by)
{
    return QMarginsF(m.left() + by, m.top() + by, m.right() + by, m.bottom() + by);
}

double alignY(VAlign align, double top, double available, double height)
{
    switch (align) {
    case VAlign::Top: return top;
    case VAlign::Middle: return top + (available - height) / 2;
    case VAlign::Bottom: return top + available - height;
    }
    return top;
}

} // namespace

// ---------------------------------------------------------------- context

Ctx::Ctx(QPaintDevice *device, const Theme &theme)
    : m_device(device), m_scale(device->logicalDpiX() / 72.0), m_theme(theme)
{
}

double Ctx::fontSize(const TextStyle &style) const
{
    return style.size > 0 ? style.size : m_theme.fontSize;
}

QColor Ctx::color(const TextStyle &style) const
{
    return style.color.isValid() ? style.color : m_theme.color;
}

QFont Ctx::font(const TextStyle &style) const
{
    QFont f;
    f.setFamilies(fonts::families());
    f.setPointSizeF(fontSize(style));
    f.setWeight(style.bold || m_theme.face == FontFace::BoldOnly ? QFont::Bold : QFont::Normal);
    f.setItalic(style.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    if (style.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing * m_scale);
    return QFont(f, m_device);
}

QSizeF Ctx::size(const Node &node, double maxWidth)
{
    const auto key = std::make_pair(&node, maxWidth);
    const auto it = m_sizes.find(key);
    if (it != m_sizes.end())
        return it->second;
    const QSizeF s = node.measure(*this, std::max(0.0, maxWidth));
    m_sizes.emplace(key, s);
    return s;
}

QSizeF Ctx::size(const Block &block, double maxWidth)
{
    return block.isEmpty() ? QSizeF() : size(*block.node(), maxWidth);
}

double Ctx::alignX(Align align, double left, double available, double width) const
{
    switch (align) {
    case Align::Left: return left;
    case Align::Right: return left + available - width;
    case Align::Center: return left + (available - width) / 2;
    case Align::Start: return rtl() ? left + available - width : left;
    case Align::End: return rtl() ? left : left + available - width;
    }
    return left;
}

std::optional<std::pair<Block, Block>> Node::split(Ctx &, double, double) const
{
    return std::nullopt;
}

namespace {

void paintBlock(Ctx &ctx, QPainter &painter, const Block &block, const QRectF &rect)
{
    if (!block.isEmpty())
        block.node()->paint(ctx, painter, rect);
}

// ---------------------------------------------------------------- text

class TextNode : public Node {
public:
    TextNode(std::vector<Span> spans, TextOptions options, int from = 0, int to = -1)
        : m_spans(std::move(spans)), m_options(options), m_from(from), m_to(to)
    {
        for (const Span &s : m_spans)
            m_text += s.text;
        // Explicit line breaks become the separators QTextLayout breaks at.
        m_text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    }

    QSizeF measure(Ctx &ctx, double maxWidth) const override
    {
        const Lines natural = lay(ctx, 1e7);
        if (natural.width <= maxWidth + kEpsilon)
            return QSizeF(natural.width, natural.height);
        const Lines wrapped = lay(ctx, maxWidth);
        return QSizeF(std::min(maxWidth, wrapped.width), wrapped.height);
    }

    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override
    {
        // A hair wider than measured so that rounding never breaks a line anew.
        const double width = rect.width() + 0.05;
        Lines laid = lay(ctx, width, true);
        if (!laid.layout)
            return;
        const double k = ctx.scale();
        painter.save();
        painter.scale(1 / k, 1 / k);
        painter.setPen(ctx.color(m_spans.empty() ? TextStyle() : m_spans.front().style));
        const double shift = laid.firstTop;   // lines before the cut are not drawn
        for (int i = laid.first; i < laid.last; ++i) {
            QTextLine line = laid.layout->lineAt(i);
            line.draw(&painter, QPointF(rect.left() * k, rect.top() * k - shift));
        }
        painter.restore();
    }

    std::optional<std::pair<Block, Block>> split(Ctx &ctx, double width, double height) const override
    {
        Lines laid = lay(ctx, width, true);
        if (!laid.layout)
            return std::nullopt;
        const double k = ctx.scale();
        int fit = 0;
        for (int i = laid.first; i < laid.last; ++i) {
            const QTextLine line = laid.layout->lineAt(i);
            if ((line.y() + line.height()) / k - laid.firstTop / k > height + kEpsilon)
                break;
            ++fit;
        }
        if (fit == 0 || laid.first + fit >= laid.last)
            return std::nullopt;
        const int cut = laid.first + fit;
        Block first(std::make_shared<TextNode>(m_spans, m_options, laid.first, cut));
        Block rest(std::make_shared<TextNode>(m_spans, m_options, cut, laid.last));
        return std::make_pair(first, rest);
    }

private:
    struct Lines {
        std::unique_ptr<QTextLayout> layout;
        int first = 0;
        int last = 0;
        double width = 0;    // points
        double height = 0;   // points
        double firstTop = 0; // device pixels, top of the first shown line
    };

    Lines lay(Ctx &ctx, double width, bool forPaint = false) const
    {
        Lines out;
        if (m_text.isEmpty() && m_spans.empty())
            return out;
        const double k = ctx.scale();
        const TextStyle base = m_spans.empty() ? TextStyle() : m_spans.front().style;
        auto layout = std::make_unique<QTextLayout>(m_text, ctx.font(base), ctx.device());

        QList<QTextLayout::FormatRange> formats;
        int pos = 0;
        for (const Span &s : m_spans) {
            QTextLayout::FormatRange r;
            r.start = pos;
            r.length = int(s.text.size());
            r.format.setFont(ctx.font(s.style));
            r.format.setForeground(ctx.color(s.style));
            formats.append(r);
            pos += int(s.text.size());
        }
        layout->setFormats(formats);

        const Qt::LayoutDirection dir = m_options.direction.value_or(ctx.theme().direction);
        QTextOption option;
        option.setTextDirection(dir);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        option.setAlignment(physical(m_options.align, dir) | Qt::AlignAbsolute);
        layout->setTextOption(option);

        const double lineWidth = width * k;
        layout->beginLayout();
        double y = 0;
        int count = 0;
        while (true) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, y));
            y += line.height();
            ++count;
            if (m_options.maxLines > 0 && count >= m_options.maxLines)
                break;
        }
        layout->endLayout();

        out.first = std::min(m_from, count);
        out.last = m_to < 0 ? count : std::min(m_to, count);
        double w = 0;
        double top = 0;
        double bottom = 0;
        for (int i = out.first; i < out.last; ++i) {
            const QTextLine line = layout->lineAt(i);
            if (i == out.first)
                top = line.y();
            bottom = line.y() + line.height();
            w = std::max(w, line.naturalTextWidth());
        }
        out.width = std::ceil(w) / k + (forPaint ? 0 : 0.01);
        out.height = (bottom - top) / k;
        out.firstTop = top;
        out.layout = std::move(layout);
        return out;
    }

    static Qt::Alignment physical(Align align, Qt::LayoutDirection dir)
    {
        const bool rtl = dir == Qt::RightToLeft;
        switch (align) {
        case Align::Left: return Qt::AlignLeft;
        case Align::Right: return Qt::AlignRight;
        case Align::Center: return Qt::AlignHCenter;
        case Align::Start: return rtl ? Qt::AlignRight : Qt::AlignLeft;
        case Align::End: return rtl ? Qt::AlignLeft : Qt::AlignRight;
        }
        return Qt::AlignLeft;
    }

    std::vector<Span> m_spans;
    QString m_text;
    TextOptions m_options;
    int m_from;
    int m_to;
};

// ---------------------------------------------------------------- rows and columns

class ExpandedNode : public Node {
public:
    ExpandedNode(Block child, double flex) : m_child(std::move(child)), m_flex(flex) {}
    QSizeF measure(Ctx &ctx, double maxWidth) const override
    {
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

std::vector<Block> nonEmpty(std::vector<Block> blocks)
{
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [](const Block &b) { return b.isEmpty(); }),
                 blocks.end());
    return blocks;
}

// Offsets of the free space before the first child and between children.
std::pair<double, double> distribute(MainAxis main, double free, size_t count)
{
    free = std::max(0.0, free);
    switch (main) {
    case MainAxis::Start: return {0, 0};
    case MainAxis::End: return {free, 0};
    case MainAxis::Center: return {free / 2, 0};
    case MainAxis::SpaceBetween: return {0, count > 1 ? free / double(count - 1) : 0};
    case MainAxis::SpaceAround: return {count ? free / double(count) / 2 : 0, count ? free / double(count) : 0};
    case MainAxis::SpaceEvenly: return {free / double(count + 1), free / double(count + 1)};
    }
    return {0, 0};
}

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
        const auto [lead, between] =
            p.hasFlex ? std::make_pair(0.0, 0.0) : distribute(m_options.main, rect.width() - p.total, m_children.size());
        double offset = lead;
        for (size_t i = 0; i < m_children.size(); ++i) {
            const double w = p.widths[i];
            const double h = m_options.cross == CrossAxis::Stretch ? rect.height() : p.heights[i];
            double y = rect.top();
            if (m_options.cross == CrossAxis::Center)
                y += (rect.height() - h) / 2;
            else if (m_options.cross == CrossAxis::End)
                y += rect.height() - h;
            const double x = ctx.rtl() ? rect.right() - offset - w : rect.left() + offset;
            paintBlock(ctx, painter, m_children[i], QRectF(x, y, w, h));
            offset += w + m_options.spacing + between;
        }
    }

private:
    struct Plan {
        std::vector<double> widths;
        std::vector<double> heights;
        double total = 0;
        double height = 0;
        bool hasFlex = false;
    };

    Plan plan(Ctx &ctx, double width) const
    {
        Plan p;
        const size_t n = m_children.size();
        p.widths.assign(n, 0);
        p.heights.assign(n, 0);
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
                p.heights[i] = ctx.size(m_children[i], p.widths[i]).height();
                used += p.widths[i];
            }
        }
        p.total = used;
        for (double h : p.heights)
            p.height = std::max(p.height, h);
        return p;
    }

    std::vector<Block> m_children;
    FlexOptions m_options;
};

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
        const auto [lead, between] = distribute(m_options.main, rect.height() - content, m_children.size());
        double y = rect.top() + lead;
        for (size_t i = 0; i < m_children.size(); ++i) {
            double w = std::min(sizes[i].width(), rect.width());
            double x = rect.left();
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

    std::optional<std::pair<Block, Block>> split(Ctx &ctx, double width, double height) const override
    {
        double y = 0;
        for (size_t i = 0; i < m_children.size(); ++i) {
            const double h = ctx.size(m_children[i], width).height();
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
            if (first.empty())
                return std::nullopt;
            return std::make_pair(Block(std::make_shared<ColumnNode>(first, m_options)),
                                  Block(std::make_shared<ColumnNode>(rest, m_options)));
        }
        return std::nullopt;
    }

private:
    std::vector<Block> m_children;
    FlexOptions m_options;
};

// ---------------------------------------------------------------- boxes

class BoxNode : public Node {
public:
    BoxNode(Block child, BoxStyle style) : m_child(std::move(child)), m_style(std::move(style)) {}

    QSizeF measure(Ctx &ctx, double maxWidth) const override
    {
        const QMarginsF in = insets();
        const double outerMax = maxWidth - hInsets(m_style.margin);
        double w = m_style.width > 0 ? m_style.width : 0;
        double h = m_style.height > 0 ? m_style.height : 0;
        const QSizeF child = ctx.size(m_child, (w > 0 ? w : outerMax) - hInsets(in));
        if (w <= 0)
            w = m_style.fillWidth ? outerMax : child.width() + hInsets(in);
        if (h <= 0)
            h = child.height() + vInsets(in);
        if (m_style.shape == Shape::Circle)
            w = h = std::max(w, h);
        return QSizeF(w + hInsets(m_style.margin), h + vInsets(m_style.margin));
    }

    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override
    {
        QRectF outer = rect.marginsRemoved(m_style.margin);
        if (m_style.width > 0 && outer.width() > m_style.width + kEpsilon)
            outer = QRectF(outer.left() + (outer.width() - m_style.width) / 2, outer.top(), m_style.width, outer.height());
        if (m_style.height > 0 && outer.height() > m_style.height + kEpsilon)
            outer.setHeight(m_style.height);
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
    QMarginsF insets() const { return grow(m_style.padding, m_style.border.width); }

    Block m_child;
    BoxStyle m_style;
};

class SizedNode : public Node {
public:
    SizedNode(double width, double height, Block child) : m_width(width), m_height(height), m_child(std::move(child)) {}

    QSizeF measure(Ctx &ctx, double maxWidth) const override
    {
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
    DividerNode(double thickness, QColor color, double height)
        : m_thickness(thickness), m_color(std::move(color)), m_height(std::max(height, thickness))
    {
    }
    QSizeF measure(Ctx &, double maxWidth) const override { return QSizeF(maxWidth, m_height); }
    void paint(Ctx &, QPainter &painter, const QRectF &rect) const override
    {
        const double y = rect.top() + (m_height - m_thickness) / 2;
        painter.fillRect(QRectF(rect.left(), y, rect.width(), m_thickness), m_color);
    }

private:
    double m_thickness;
    QColor m_color;
    double m_height;
};

// ---------------------------------------------------------------- pictures

class ImageNode : public Node {
public:
    ImageNode(QImage image, double width, double height, Fit fit)
        : m_image(std::move(image)), m_width(width), m_height(height), m_fit(fit)
    {
    }

    QSizeF measure(Ctx &, double maxWidth) const override
    {
        QSizeF s = box();
        if (s.width() > maxWidth && s.width() > 0)
            s = QSizeF(maxWidth, s.height() * maxWidth / s.width());
        return s;
    }

    void paint(Ctx &, QPainter &painter, const QRectF &rect) const override
    {
        if (m_image.isNull())
            return;
        const QSizeF s = box();
        const double bw = std::min(s.width(), rect.width());
        const double bh = s.width() > 0 ? s.height() * bw / s.width() : 0;
        const QRectF area(rect.left() + (rect.width() - bw) / 2, rect.top() + (rect.height() - bh) / 2, bw, bh);
        QSizeF drawn = QSizeF(m_image.size());
        switch (m_fit) {
        case Fit::Fill: drawn = area.size(); break;
        case Fit::Contain: drawn.scale(area.size(), Qt::KeepAspectRatio); break;
        case Fit::Cover: drawn.scale(area.size(), Qt::KeepAspectRatioByExpanding); break;
        }
        const QRectF target(area.center().x() - drawn.width() / 2, area.center().y() - drawn.height() / 2,
                            drawn.width(), drawn.height());
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
        painter.restore();
    }

private:
    QSizeF box() const
    {
        const QSizeF natural = m_image.isNull() ? QSizeF(0, 0) : QSizeF(m_image.size());
        if (m_width > 0 && m_height > 0)
            return QSizeF(m_width, m_height);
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

class SymbolNode : public Node {
public:
    SymbolNode(barcode::Symbology symbology, QString data, double width, double height, SymbolStyle style)
        : m_symbology(symbology), m_data(std::move(data)), m_width(width), m_height(height), m_style(std::move(style)),
          m_vector(barcode::vector(symbology, m_data, m_style.qrLevel))
    {
        if (m_style.textStyle.size <= 0)
            m_style.textStyle.size = 9;
    }

    QSizeF measure(Ctx &, double) const override
    {
        if (!m_vector.ok())
            throw DocumentError(QStringLiteral("Cannot draw the barcode \"%1\": %2").arg(m_data, m_vector.error));
        return QSizeF(m_width, m_height);
    }

    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override
    {
        if (!m_vector.ok())
            throw DocumentError(QStringLiteral("Cannot draw the barcode \"%1\": %2").arg(m_data, m_vector.error));
        const QRectF area(rect.left() + (rect.width() - m_width) / 2, rect.top(), m_width, m_height);
        const bool square = m_symbology == barcode::Symbology::QrCode;
        Block caption;
        double captionHeight = 0;
        if (m_style.drawText && !square) {
            // Code 39 holds capitals only; the text says what the bars say.
            const QString shown = m_symbology == barcode::Symbology::Code39 ? m_data.toUpper() : m_data;
            caption = text(shown, m_style.textStyle, {Align::Center, 0, Qt::LeftToRight});
            ctx.keep(caption);
            captionHeight = ctx.size(caption, m_width).height();
        }
        QRectF bars(area.left(), area.top(), area.width(), std::max(0.0, area.height() - captionHeight));
        if (square) {
            const double side = std::min(bars.width(), bars.height());
            bars = QRectF(bars.center().x() - side / 2, bars.center().y() - side / 2, side, side);
        }
        const double sx = bars.width() / m_vector.size.width();
        const double sy = bars.height() / m_vector.size.height();
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_style.color);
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
    barcode::Vector m_vector;
};

// ---------------------------------------------------------------- stacks and drawing

class PositionedNode : public Node {
public:
    PositionedNode(double left, double top, Block child) : m_offset(left, top), m_child(std::move(child)) {}
    QSizeF measure(Ctx &ctx, double maxWidth) const override { return ctx.size(m_child, maxWidth); }
    void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const override { paintBlock(ctx, painter, m_child, rect); }
    QPointF offset() const { return m_offset; }
    const Block &child() const { return m_child; }

private:
    QPointF m_offset;
    Block m_child;
};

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

class CanvasNode : public Node {
public:
    CanvasNode(double width, double height, CanvasPainter paint)
        : m_width(width), m_height(height), m_paint(std::move(paint))
    {
    }
    QSizeF measure(Ctx &, double) const override { return QSizeF(m_width, m_height); }
    void paint(Ctx &, QPainter &painter, const QRectF &rect) const override
    {
        if (!m_paint)
            return;
        painter.save();
        m_paint(painter, QRectF(rect.topLeft(), QSizeF(m_width, m_height)));
        painter.restore();
    }

private:
    double m_width;
    double m_height;
    CanvasPainter m_paint;
};

// ---------------------------------------------------------------- tables

class TableNode : public Node {
public:
    TableNode(std::vector<ColumnWidth> columns, std::vector<TableRow> rows, TableStyle style)
        : m_columns(std::move(columns)), m_rows(std::move(rows)), m_style(std::move(style))
    {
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
        const QRectF frame(rect.left(), rect.top(), tableWidth, tableHeight);
        QPainterPath clip;
        if (m_style.radius > 0)
            clip.addRoundedRect(frame, m_style.radius, m_style.radius);

        // Row shading, clipped to a rounded frame.
        painter.save();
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
                if (c < m_rows[i].cells.size() && !m_rows[i].cells[c].isEmpty()) {
                    const QRectF cell = QRectF(x, y, widths[c], heights[i]).marginsRemoved(m_style.cellPadding);
                    const double h = ctx.size(m_rows[i].cells[c], cell.width()).height();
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
        if (m_style.inner.width > 0) {
            painter.setPen(QPen(m_style.inner.color, m_style.inner.width, Qt::SolidLine, Qt::FlatCap));
            y = rect.top();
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
            const QRectF line = frame.adjusted(half, half, -half, -half);
            if (m_style.radius > 0)
                painter.drawRoundedRect(line, m_style.radius, m_style.radius);
            else
                painter.drawRect(line);
        }
        painter.restore();
    }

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
    std::vector<double> columnWidths(double width) const
    {
        std::vector<double> out(m_columns.size(), 0);
        double fixed = 0;
        double flex = 0;
        for (const ColumnWidth &c : m_columns)
            (c.fixed ? fixed : flex) += std::max(0.0, c.value);
        const double scale = fixed > width && fixed > 0 ? width / fixed : 1;
        const double free = std::max(0.0, width - fixed * scale);
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const double v = std::max(0.0, m_columns[i].value);
            out[i] = m_columns[i].fixed ? v * scale : (flex > 0 ? free * v / flex : 0);
        }
        return out;
    }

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

// ---------------------------------------------------------------- builders

using namespace detail;

Block text(const QString &value, const TextStyle &style, const TextOptions &options)
{
    return Block(std::make_shared<TextNode>(std::vector<Span>{{value, style}}, options));
}

Block richText(std::vector<Span> spans, const TextOptions &options)
{
    return Block(std::make_shared<TextNode>(std::move(spans), options));
}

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
    return Block(std::make_shared<ExpandedNode>(std::move(child), flex > 0 ? flex : 1));
}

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

Block table(std::vector<ColumnWidth> columns, std::vector<TableRow> rows, const TableStyle &style)
{
    return Block(std::make_shared<TableNode>(std::move(columns), std::move(rows), style));
}

} // namespace pdf
