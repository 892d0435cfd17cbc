/*
 * Holds the arithmetic that nodes use to turn margins, alignments and free space into offsets,
 * together with the handling of empty blocks.
 */
#pragma once

#include "platform/pdf_layout.h"

#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

// The small measures every kind of layout node shares.
namespace pdf::detail {

// Slack for comparing sums of floating-point sizes.
constexpr double kEpsilon = 0.01;

inline double hInsets(const QMarginsF &m)
{
    return m.left() + m.right();
}

inline double vInsets(const QMarginsF &m)
{
    return m.top() + m.bottom();
}

inline QMarginsF grow(const QMarginsF &m, double by)
{
    return QMarginsF(m.left() + by, m.top() + by, m.right() + by, m.bottom() + by);
}

// Does not clamp: a height of 40 in 100 gives 30 for Middle, but content taller than the range
// starts above its top.
inline double alignY(VAlign align, double top, double available, double height)
{
    switch (align) {
    case VAlign::Top: return top;
    case VAlign::Middle: return top + (available - height) / 2;
    case VAlign::Bottom: return top + available - height;
    }
    return top;
}

inline void paintBlock(Ctx &ctx, QPainter &painter, const Block &block, const QRectF &rect)
{
    if (!block.isEmpty())
        block.node()->paint(ctx, painter, rect);
}

inline std::vector<Block> nonEmpty(std::vector<Block> blocks)
{
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [](const Block &b) { return b.isEmpty(); }),
                 blocks.end());
    return blocks;
}

// Offsets of the free space before the first child and between children.
inline std::pair<double, double> distribute(MainAxis main, double free, size_t count)
{
    // Overfull content starts at the edge instead of before it.
    free = std::max(0.0, free);
    switch (main) {
    case MainAxis::Start: return {0, 0};
    case MainAxis::End: return {free, 0};
    case MainAxis::Center: return {free / 2, 0};
    // With 60 free and three children, SpaceBetween leaves gaps of 30, SpaceAround starts at 10
    // with gaps of 20, and SpaceEvenly uses 15 throughout. The count checks avoid dividing by
    // zero.
    case MainAxis::SpaceBetween: return {0, count > 1 ? free / double(count - 1) : 0};
    case MainAxis::SpaceAround: return {count ? free / double(count) / 2 : 0, count ? free / double(count) : 0};
    case MainAxis::SpaceEvenly: return {free / double(count + 1), free / double(count + 1)};
    }
    return {0, 0};
}

} // namespace pdf::detail
