// Text blocks: runs of styled text, broken into lines and across pages.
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

// Shows the lines m_from up to but not including m_to of one QTextLayout built from all its spans.
// No layout is kept between calls: measure, paint and split each run lay() again, so line numbers
// mean the same lines only while the text breaks the same way at the widths given.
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
        // The layout is in device pixels and rect in points, so the painter is scaled back by k
        // and rect is multiplied by it. With k = 10, rect.top() = 30 and a shift of 200, a line at
        // y = 200 lands at 300 + 200 - 200 = 300.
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
        // There is no cut when not even one line fits, or when nothing would remain for the second
        // part; the caller must then place or move the block whole.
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
        // Without spans the layout stays null, which paint and split test before using it. A span
        // with empty text does not return here.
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
            // Span lengths still match positions in m_text because the constructor swaps each
            // newline for exactly one separator character.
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
        // physical() has already turned Start and End into a real side. AlignAbsolute stops Qt
        // from mirroring that side again in right-to-left text, where Start would otherwise end up
        // on the left.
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
            // The limit is tested after the line has been placed, so exactly maxLines lines are
            // kept and the text beyond them is dropped. Zero or less means no limit.
            if (m_options.maxLines > 0 && count >= m_options.maxLines)
                break;
        }
        layout->endLayout();

        out.first = std::min(m_from, count);
        // A negative m_to means up to the last line. Both ends are clamped to the lines that
        // exist, so lineAt() is never asked for one beyond them.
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
        // Rounded up to a whole device pixel, then padded when measuring, so the reported width is
        // not less than the text needs: 100.3 pixels at k = 10 gives 101 / 10 + 0.01 = 10.11
        // points.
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

} // namespace
} // namespace detail

using namespace detail;

Block text(const QString &value, const TextStyle &style, const TextOptions &options)
{
    return Block(std::make_shared<TextNode>(std::vector<Span>{{value, style}}, options));
}

Block richText(std::vector<Span> spans, const TextOptions &options)
{
    return Block(std::make_shared<TextNode>(std::move(spans), options));
}

} // namespace pdf
