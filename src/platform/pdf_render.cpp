/*
 * Turns a document into PDF bytes, a file or pages on a given device. Work runs in two passes:
 * Renderer::plan measures the blocks and cuts them into page plans, then Renderer::paint draws
 * those plans, when the total page count is known and can be given to headers and footers. The
 * entry points all reach paintDocument, which reports failure by throwing, and they turn standard
 * exceptions into error text. Page plans point into the document and into contexts owned by the
 * renderer, so both must stay alive and unmoved until painting ends.
 */
#include "platform/pdf_render.h"

#include "platform/pdf_fonts.h"
#include "platform/pdf_layout.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QtConcurrent>

#include <cmath>
#include <deque>

namespace pdf {
namespace {

using detail::Ctx;

// Tolerance in points for summed heights: a total of 700.005 still fits a room of 700 instead of
// pushing a block to the next page over a rounding error.
constexpr double kEpsilon = 0.01;

// A block with the height it was given during planning; painting advances by this height and does
// not measure it again.
struct Placed {
    Block block;
    double height = 0;
};

// What paint needs for one page. Neither section nor ctx is owned.
struct PagePlan {
    const Section *section = nullptr;
    Ctx *ctx = nullptr;
    QSizeF size;
    std::vector<Placed> body;
    double headerHeight = 0;
    double footerHeight = 0;
};

class Renderer {
public:
    explicit Renderer(QPagedPaintDevice &device) : m_device(device) {}

    void plan(const Document &document)
    {
        for (const Section &section : document.sections()) {
            m_contexts.push_back(std::make_unique<Ctx>(&m_device, section.theme));
            Ctx &ctx = *m_contexts.back();
            // A roll has no fixed height to cut at, so it takes the single-page path even when the
            // section asks for flow.
            if (section.flow && !section.format.isRoll())
                planFlow(section, ctx);
            else
                planSingle(section, ctx);
        }
    }

    int pageCount() const { return int(m_pages.size()); }

    void paint(QPainter &painter)
    {
        const int count = pageCount();
        for (int i = 0; i < count; ++i) {
            PagePlan &page = m_pages[size_t(i)];
            // The size is set before newPage() because it applies to the page about to start. The
            // first page is skipped: paintDocument sets its size before the painter begins.
            if (i > 0) {
                setPageSize(page.size);
                m_device.newPage();
            }
            Ctx &ctx = *page.ctx;
            const Section &s = *page.section;
            const QMarginsF &m = s.format.margins;
            const double width = page.size.width() - m.left() - m.right();
            // Numbers run through the whole document, not per section: after a section of 2 pages,
            // the next one of 3 starts at page 3 of 5.
            const PageContext pc{i + 1, count};

            // Starts from a clean transform so that the scale does not multiply from page to page;
            // from here on coordinates are points.
            painter.resetTransform();
            painter.scale(ctx.scale(), ctx.scale());
            const QRectF content(m.left(), m.top(), width, page.size.height() - m.top() - m.bottom());
            painter.save();
            painter.setClipRect(content);

            if (s.header) {
                // Built a second time, now with the real page count. Its band keeps the height
                // planned with a count of 0, so a builder's height must not depend on the count.
                const Block header = s.header(pc);
                ctx.keep(header);
                paintAt(ctx, painter, header, QRectF(content.left(), content.top(), width, page.headerHeight),
                        CrossAxis::Stretch);
            }
            double y = content.top() + page.headerHeight;
            for (const Placed &p : page.body) {
                paintAt(ctx, painter, p.block, QRectF(content.left(), y, width, p.height), s.bodyCross);
                y += p.height;
            }
            // The footer hangs from the bottom of the content area, however short the body is.
            if (s.footer) {
                const Block footer = s.footer(pc);
                ctx.keep(footer);
                paintAt(ctx, painter, footer,
                        QRectF(content.left(), content.bottom() - page.footerHeight, width, page.footerHeight),
                        CrossAxis::Stretch);
            }
            painter.restore();
        }
    }

    QSizeF firstPageSize() const { return m_pages.empty() ? QSizeF() : m_pages.front().size; }

    // Device margins are zeroed because the section's own margins are already part of the
    // coordinates. ExactMatch keeps an unusual size, such as a roll, from being replaced by a
    // similar standard one.
    void setPageSize(const QSizeF &size)
    {
        m_device.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        m_device.setPageMargins(QMarginsF(0, 0, 0, 0));
    }

private:
    // Stretch hands the block the full width. Otherwise the block is measured and gets a rectangle
    // no wider than its own size, placed by alignX; the height stays as planned.
    static void paintAt(Ctx &ctx, QPainter &painter, const Block &block, const QRectF &rect, CrossAxis cross)
    {
        if (block.isEmpty())
            return;
        if (cross == CrossAxis::Stretch) {
            block.node()->paint(ctx, painter, rect);
            return;
        }
        const QSizeF s = ctx.size(block, rect.width());
        const double w = std::min(s.width(), rect.width());
        const Align a = cross == CrossAxis::Start ? Align::Start : cross == CrossAxis::End ? Align::End : Align::Center;
        block.node()->paint(ctx, painter, QRectF(ctx.alignX(a, rect.left(), rect.width(), w), rect.top(), w, rect.height()));
    }

    // Height to reserve for a header or footer, 0 without a builder. The builder runs here and
    // again in paint, so it must bear being called more than once per page.
    double decorationHeight(Ctx &ctx, const PageBuilder &builder, int pageNumber, double width)
    {
        if (!builder)
            return 0;
        // The page count is not known yet while the pages are being cut.
        const Block b = builder(PageContext{pageNumber, 0});
        ctx.keep(b);
        return ctx.size(b, width).height();
    }

    // Puts the whole body on one page and never splits a block. On a fixed format, what reaches
    // past the content area is clipped by paint.
    void planSingle(const Section &section, Ctx &ctx)
    {
        const PageFormat &f = section.format;
        const double width = f.width - f.margins.left() - f.margins.right();
        PagePlan page;
        page.section = &section;
        page.ctx = &ctx;
        const int number = pageCount() + 1;
        page.headerHeight = decorationHeight(ctx, section.header, number, width);
        page.footerHeight = decorationHeight(ctx, section.footer, number, width);
        double bodyHeight = 0;
        for (const Block &b : section.body) {
            if (b.isEmpty())
                continue;
            const double h = ctx.size(b, width).height();
            page.body.push_back({b, h});
            bodyHeight += h;
        }
        double height = f.height;
        // A roll page grows with its content: header 10, body 120.4, footer 10 and margins of 5 +
        // 5 give ceil(150.4) = 151 points.
        if (f.isRoll())
            height = std::ceil(page.headerHeight + bodyHeight + page.footerHeight + f.margins.top() + f.margins.bottom());
        page.size = QSizeF(f.width, std::max(height, 1.0));
        m_pages.push_back(std::move(page));
    }

    // Fills pages in order from a queue. A block that fits is placed; otherwise its first part is
    // placed, or it waits for a fresh page, or, if already on an empty one, it is cut off. Each
    // case uses up content or leads to an empty page, so the loop ends as long as split makes
    // progress.
    void planFlow(const Section &section, Ctx &ctx)
    {
        const PageFormat &f = section.format;
        const double width = f.width - f.margins.left() - f.margins.right();
        const double pageInner = f.height - f.margins.top() - f.margins.bottom();

        std::deque<Block> queue;
        for (const Block &b : section.body)
            if (!b.isEmpty())
                queue.push_back(b);

        auto newPage = [&]() {
            PagePlan page;
            page.section = &section;
            page.ctx = &ctx;
            page.size = QSizeF(f.width, f.height);
            const int number = pageCount() + 1;
            page.headerHeight = decorationHeight(ctx, section.header, number, width);
            page.footerHeight = decorationHeight(ctx, section.footer, number, width);
            m_pages.push_back(std::move(page));
        };

        // Opened before the loop, so a section with an empty body still yields a page.
        newPage();
        double used = 0;
        while (!queue.empty()) {
            // Fetched anew on each round: newPage() grows m_pages, which can move its elements and
            // leave an older reference dangling.
            PagePlan &page = m_pages.back();
            const double available = pageInner - page.headerHeight - page.footerHeight;
            Block block = queue.front();
            queue.pop_front();
            const double h = ctx.size(block, width).height();
            if (used + h <= available + kEpsilon) {
                page.body.push_back({block, h});
                used += h;
                continue;
            }
            // With 700 available and 500 used, a block of 300 is offered the remaining 200. The
            // rest returns to the front of the queue to keep the reading order.
            if (auto parts = block.node()->split(ctx, width, available - used)) {
                ctx.keep(parts->first);
                ctx.keep(parts->second);
                page.body.push_back({parts->first, ctx.size(parts->first, width).height()});
                queue.push_front(parts->second);
            } else if (used > 0) {
                queue.push_front(block);
            } else {
                // Taller than a whole page and not divisible: it is cut off at the bottom.
                page.body.push_back({block, available});
            }
            newPage();
            used = 0;
        }
    }

    QPagedPaintDevice &m_device;
    // Held by pointer so that the addresses stored in the page plans survive growth of this
    // vector.
    std::vector<std::unique_ptr<Ctx>> m_contexts;
    std::vector<PagePlan> m_pages;
};

QString exceptionText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Lays out and paints; throws on a layout failure.
int paintDocument(const Document &document, QPagedPaintDevice &device)
{
    QString fontError;
    if (!fonts::load(&fontError))
        throw DocumentError(fontError);
    if (document.isEmpty())
        throw DocumentError(QStringLiteral("The document has no page"));

    Renderer renderer(device);
    renderer.plan(document);
    // Has to stand between plan, which determines the size, and begin, which starts the first
    // page.
    renderer.setPageSize(renderer.firstPageSize());
    QPainter painter;
    if (!painter.begin(&device))
        throw DocumentError(QStringLiteral("Cannot start painting the document"));
    try {
        renderer.paint(painter);
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
    return renderer.pageCount();
}

} // namespace

Rendered render(const Document &document)
{
    Rendered out;
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::WriteOnly);
    try {
        // The writer lives inside the try block, so it is destroyed before the buffer it writes to
        // is closed.
        QPdfWriter writer(&buffer);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Morvith"));
        writer.setResolution(1200);
        out.pageCount = paintDocument(document, writer);
    } catch (const std::exception &e) {
        out.error = exceptionText(e);
    }
    buffer.close();
    // Drops whatever was written before a failure, so a failed result carries no partial PDF.
    if (!out.ok()) {
        out.bytes.clear();
        out.pageCount = 0;
    }
    return out;
}

QFuture<Rendered> renderAsync(Document document)
{
    // The task owns its document, but anything its builder functions capture by reference must
    // live until the future finishes.
    return QtConcurrent::run([doc = std::move(document)]() { return render(doc); });
}

QString save(const Document &document, const QString &path)
{
    // Rendering comes before the file is opened, because opening truncates it: a document that
    // fails to render leaves an existing file untouched.
    const Rendered r = render(document);
    if (!r.ok())
        return r.error;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(r.bytes) != r.bytes.size())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return QString();
}

// pageCount may be null and is left unchanged on failure.
QString renderTo(const Document &document, QPagedPaintDevice &device, int *pageCount)
{
    try {
        const int pages = paintDocument(document, device);
        if (pageCount)
            *pageCount = pages;
    } catch (const std::exception &e) {
        return exceptionText(e);
    }
    return QString();
}

} // namespace pdf
