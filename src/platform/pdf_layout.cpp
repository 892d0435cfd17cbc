/*
 * Holds the page presets, the two ways of adding a section, and the layout context that resolves
 * styles against the theme and measures nodes. Layout asks Ctx::size for a node's size at an
 * offered width; the context calls the node's measure once for that pair and answers repeats from
 * its cache. Sizes are in points, and the context's scale converts to device units where Qt
 * expects those.
 */
#include "platform/pdf_layout_parts.h"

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
    // Height 0 is what makes isRoll() true.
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
    // Overrides whatever the caller left in the flag; addPage does the same with false.
    section.flow = true;
    m_sections.push_back(std::move(section));
}

void Document::addPage(Section section)
{
    section.flow = false;
    m_sections.push_back(std::move(section));
}

namespace detail {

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
    // Qt takes absolute spacing in device pixels, unlike the point size: 1 pt on a 144 dpi device
    // becomes 2.
    if (style.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing * m_scale);
    // Binds the font to the device, so that its point size is resolved at the device's resolution.
    return QFont(f, m_device);
}

QSizeF Ctx::size(const Node &node, double maxWidth)
{
    // The key is the node's address, so a node must stay alive as long as this cache; a new node
    // at a reused address would get the old size.
    const auto key = std::make_pair(&node, maxWidth);
    const auto it = m_sizes.find(key);
    if (it != m_sizes.end())
        return it->second;
    // Parents measure their children through this function, so the map may grow during the call;
    // the entry is added afterwards instead of reusing the iterator. Negative widths are measured
    // as 0.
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
    // With left 10, available 100 and width 30, Left gives 10, Center 45 and Right 80; Start gives
    // 80 right to left, and 10 otherwise.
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
    // The default for nodes that cannot be divided; a divisible kind overrides it.
    return std::nullopt;
}

} // namespace detail
} // namespace pdf
