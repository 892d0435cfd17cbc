#pragma once

#include "platform/barcode.h"

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QPainter;
class QRectF;

// A small document model for the printed documents: blocks (text, rows and columns,
// boxes, tables, images, barcodes, spacers, dividers, stacks, free drawing) placed on
// pages or flowed over as many pages as they need. Sizes are PDF points
// (1 mm = 72 / 25.4 pt). Building a document draws nothing; pdf_render.h lays it out
// and writes the PDF, on any thread.
//
// Direction: a document runs right to left by default. In a row the first child stands
// at the right; Align::Start and Align::End follow the direction (Start is the right
// edge), Align::Left and Align::Right are physical. Tables are never mirrored: their
// columns stand from the left edge in the order given.
namespace pdf {

constexpr double mm(double millimetres) { return millimetres * 72.0 / 25.4; }

// Thrown by layout code that cannot build its blocks (a missing logo, for instance);
// rendering turns it into the render error. Any std::exception is treated the same way.
struct DocumentError : std::runtime_error {
    explicit DocumentError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

struct PageFormat {
    double width = mm(210);
    double height = mm(297);   // 0: a roll page, as tall as its content
    QMarginsF margins;

    bool isRoll() const { return height <= 0; }

    static PageFormat a4(double margin = 0);            // 595.28 × 841.89
    static PageFormat a4Landscape(double margin = 0);   // 841.89 × 595.28
    // A thermal roll page of the given width in millimetres (58, 72, 80, 50 ...).
    static PageFormat roll(double widthMm, double margin = 0);
};

// Font files of the documents: Noto Sans Arabic (Arabic and digits) with Noto Sans for
// Latin letters. BoldOnly sets every text in the bold face, as the receipts and
// invoices print.
enum class FontFace { Regular, BoldOnly };

struct Theme {
    FontFace face = FontFace::Regular;
    double fontSize = 12;
    QColor color = Qt::black;
    Qt::LayoutDirection direction = Qt::RightToLeft;
};

struct TextStyle {
    double size = 0;   // 0: the theme's size
    bool bold = false;
    bool italic = false;
    QColor color;      // invalid: the theme's colour
    double letterSpacing = 0;
};

enum class Align { Start, Center, End, Left, Right };
enum class VAlign { Top, Middle, Bottom };

struct Alignment {
    Align horizontal = Align::Center;
    VAlign vertical = VAlign::Middle;
};

struct TextOptions {
    Align align = Align::Start;
    int maxLines = 0;   // 0: no limit; further lines are cut off
    // The paragraph direction; the theme's when not set.
    std::optional<Qt::LayoutDirection> direction;
};

struct Span {
    QString text;
    TextStyle style;
};

enum class MainAxis { Start, End, Center, SpaceBetween, SpaceAround, SpaceEvenly };
enum class CrossAxis { Start, End, Center, Stretch };

struct FlexOptions {
    MainAxis main = MainAxis::Start;
    CrossAxis cross = CrossAxis::Center;
    double spacing = 0;   // between neighbouring children
};

struct Border {
    double width = 0;   // 0: none
    QColor color = Qt::black;
};

enum class Shape { Rectangle, Circle };

struct BoxStyle {
    QMarginsF padding;
    QMarginsF margin;
    double width = 0;    // 0: the child's width (or all the width offered when fillWidth)
    double height = 0;   // 0: the child's height
    bool fillWidth = false;
    QColor background;   // invalid: none
    Border border;       // drawn inside the box, on top of the content
    double radius = 0;
    Shape shape = Shape::Rectangle;
    // Where the child stands when the box is larger than it; without one the child
    // fills the box.
    std::optional<Alignment> alignment;
};

enum class Fit { Contain, Cover, Fill };

struct SymbolStyle {
    bool drawText = false;   // the data in plain text under the bars (linear symbols)
    TextStyle textStyle;     // size 0: 9 pt
    QColor color = Qt::black;
    barcode::QrLevel qrLevel = barcode::QrLevel::Low;
};

namespace detail {
class Node;
}

// One block of content. A default-constructed block is empty: it takes no space and
// rows and columns pass over it.
class Block {
public:
    Block() = default;
    explicit Block(std::shared_ptr<const detail::Node> node) : m_node(std::move(node)) {}
    bool isEmpty() const { return !m_node; }
    const detail::Node *node() const { return m_node.get(); }
    const std::shared_ptr<const detail::Node> &shared() const { return m_node; }

private:
    std::shared_ptr<const detail::Node> m_node;
};

Block text(const QString &text, const TextStyle &style = {}, const TextOptions &options = {});
// One paragraph of several styles; it wraps as one text.
Block richText(std::vector<Span> spans, const TextOptions &options = {});

Block row(std::vector<Block> children, const FlexOptions &options = {});
Block column(std::vector<Block> children, const FlexOptions &options = {});
// Inside a row: takes a share of the width left by the other children.
Block expanded(Block child, double flex = 1);

Block box(Block child, const BoxStyle &style);
Block box(const BoxStyle &style);   // an empty box (a bar, a dot, a frame)
// A fixed size: 0 takes the child's size (no child: nothing) in that direction.
Block sized(double width, double height, Block child = {});
Block spacer(double height);   // vertical space
Block hspace(double width);    // horizontal space
// A horizontal rule across the width offered, centred in `height` (at least `thickness`).
Block divider(double thickness = 0.5, const QColor &color = Qt::black, double height = 0);

// An image drawn in a width × height box. 0 for one side keeps the aspect ratio; 0 for
// both uses the picture's pixels as points.
Block image(const QImage &picture, double width = 0, double height = 0, Fit fit = Fit::Contain);

// A barcode symbol drawn as vector bars in width × height (QR codes stay square). With
// drawText the text takes its share of the height. Data the symbology cannot hold
// fails the rendering with zint's message.
Block symbol(barcode::Symbology symbology, const QString &data, double width, double height,
             const SymbolStyle &style = {});

// Children laid over each other, each placed by the alignment; positioned children at
// their offset from the stack's top-left corner. The stack is as large as its largest
// non-positioned child.
Block stack(std::vector<Block> children, const Alignment &alignment = {});
Block positioned(double left, double top, Block child);

// Free drawing in a width × height area, in points; the function may run on another
// thread, so it must only use what it holds.
using CanvasPainter = std::function<void(QPainter &, const QRectF &)>;
Block canvas(double width, double height, CanvasPainter paint);

// Tables.
struct ColumnWidth {
    double value = 1;
    bool fixed = false;
    static ColumnWidth points(double width) { return {width, true}; }
    static ColumnWidth flex(double share = 1) { return {share, false}; }
};

struct TableRow {
    std::vector<Block> cells;   // fewer cells than columns leaves the rest empty
    QColor background;
};

struct TableStyle {
    Border outer;   // the frame around the table
    Border inner;   // the lines between rows and between columns
    double radius = 0;   // rounded frame (the rows are clipped to it)
    QMarginsF cellPadding;
    VAlign verticalAlign = VAlign::Middle;
    // The first rows are the heading; when the table runs over a page they are repeated
    // at the top of the next page unless repeatHeader is off.
    int headerRows = 0;
    bool repeatHeader = true;

    // A grid of one line width and colour, inside and around.
    static TableStyle grid(double width, const QColor &color = Qt::black);
};

// Fixed widths keep their points; flexible columns share what is left. When the fixed
// widths alone exceed the width offered they shrink in proportion. A table longer than
// the page continues on the next one, between rows.
Block table(std::vector<ColumnWidth> columns, std::vector<TableRow> rows, const TableStyle &style = {});

// Page decorations can depend on the page: numbers count over the whole document.
struct PageContext {
    int pageNumber = 1;
    int pageCount = 1;
};
using PageBuilder = std::function<Block(const PageContext &)>;

// One page, or a flow over as many pages as the body needs. Header and footer (built
// for every page) sit inside the margins, above and below the body. The body's blocks
// are stacked top to bottom, each given the whole content width (bodyCross Stretch)
// or its own width placed by bodyCross.
struct Section {
    PageFormat format;
    Theme theme;
    PageBuilder header;
    PageBuilder footer;
    std::vector<Block> body;
    CrossAxis bodyCross = CrossAxis::Stretch;
    bool flow = true;
};

class Document {
public:
    // A multi-page flow. A roll format makes one page as tall as the content instead.
    void addFlow(Section section);
    // A single page: content beyond a fixed page height is cut off.
    void addPage(Section section);

    const std::vector<Section> &sections() const { return m_sections; }
    bool isEmpty() const { return m_sections.empty(); }

    QString title;

private:
    std::vector<Section> m_sections;
};

} // namespace pdf
