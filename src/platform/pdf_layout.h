#pragma once

// The layout engine behind pdf_document.h: every block is a Node that measures itself
// for a width, paints itself into a rectangle and, for tables, columns and texts, can
// be cut in two at a height so that a flow continues on the next page.

#include "platform/pdf_document.h"

#include <QFont>
#include <QSizeF>

#include <map>
#include <optional>
#include <utility>

class QPaintDevice;

namespace pdf::detail {

// State of one rendering: the target device (text is measured on it), the theme of
// the section being laid out and a cache of measured sizes.
class Ctx {
public:
    Ctx(QPaintDevice *device, const Theme &theme);

    QPaintDevice *device() const { return m_device; }
    // Device pixels per point.
    double scale() const { return m_scale; }
    const Theme &theme() const { return m_theme; }
    bool rtl() const { return m_theme.direction == Qt::RightToLeft; }

    // The font of a style, sized for the device.
    QFont font(const TextStyle &style) const;
    double fontSize(const TextStyle &style) const;
    QColor color(const TextStyle &style) const;

    // The size of a node given a width (cached per node and width).
    QSizeF size(const Node &node, double maxWidth);
    QSizeF size(const Block &block, double maxWidth);

    // Keeps blocks made during layout (the parts of a cut) alive for the whole
    // rendering, so that the cache never sees a reused address.
    void keep(const Block &block) { m_kept.push_back(block); }

    // Left edge of a child of `width` in a range, by a direction-aware alignment.
    double alignX(Align align, double left, double available, double width) const;

private:
    QPaintDevice *m_device;
    double m_scale;
    Theme m_theme;
    std::map<std::pair<const Node *, double>, QSizeF> m_sizes;
    std::vector<Block> m_kept;
};

class Node {
public:
    virtual ~Node() = default;
    // The size the node takes when offered `maxWidth`; its width does not exceed it
    // unless the content cannot shrink.
    virtual QSizeF measure(Ctx &ctx, double maxWidth) const = 0;
    // Paints into `rect`, which is at least the measured size.
    virtual void paint(Ctx &ctx, QPainter &painter, const QRectF &rect) const = 0;
    // Cuts the node at `height` for the width given: the part that fits and the rest.
    // Nothing when the node cannot be cut there.
    virtual std::optional<std::pair<Block, Block>> split(Ctx &ctx, double width, double height) const;
    // Share of a row's free width (expanded children).
    virtual double flex() const { return 0; }
};

} // namespace pdf::detail
