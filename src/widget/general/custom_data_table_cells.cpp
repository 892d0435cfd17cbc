// The pieces of the cells a table draws itself.
#include "widget/general/custom_data_table.h"

#include <utility>

// Builds the descriptions of cells a table paints itself, and turns a cell back into plain words.
// The builders only fill in CellPart values and create no widgets. Reading a cell skips icons,
// buttons and empty texts and puts line breaks on one line, so a text "Due\ntoday" beside a badge
// "Open" reads "Due today Open".
QString TableCell::text() const
{
    QStringList words;
    for (const CellPart &part : parts)
        if ((part.kind == CellPart::Kind::Text || part.kind == CellPart::Kind::Badge) && !part.text.isEmpty())
            words << QString(part.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return words.join(QLatin1Char(' '));
}

namespace table_cells {

CellPart textPart(const QString &text, const QColor &colour, const std::optional<QFont> &font)
{
    CellPart part;
    part.text = text;
    part.colour = colour;
    part.font = font;
    return part;
}

TableCell text(const QString &text, const QColor &colour, const std::optional<QFont> &font)
{
    // One part only, with the cell's other settings left at their defaults.
    return TableCell{{textPart(text, colour, font)}};
}

CellPart badge(const QString &text, const QColor &foreground, const QColor &background, const QMargins &padding,
               qreal radius, const std::optional<QFont> &font, const QColor &frame)
{
    // Starts as a text part, so words, colour and font are set in one place.
    CellPart part = textPart(text, foreground, font);
    part.kind = CellPart::Kind::Badge;
    part.background = background;
    part.frame = frame;
    part.padding = padding;
    part.radius = radius;
    return part;
}

CellPart picture(const QPixmap &picture, int size)
{
    CellPart part;
    part.kind = CellPart::Kind::Icon;
    // The icon name stays empty; the picture is what gets drawn.
    part.picture = picture;
    part.iconSize = size;
    return part;
}

CellPart icon(const QString &name, const QColor &colour, int size)
{
    CellPart part;
    part.kind = CellPart::Kind::Icon;
    part.icon = name;
    part.colour = colour;
    part.iconSize = size;
    return part;
}

CellPart action(const QString &icon, const QColor &colour, const QString &tip, std::function<void()> press, bool enabled)
{
    CellPart part;
    part.kind = CellPart::Kind::Action;
    part.icon = icon;
    part.colour = colour;
    part.tip = tip;
    part.enabled = enabled;
    // A flat tool button's icon.
    part.iconSize = 16;
    // The wrapper drops the point, for actions that open no menu. It also makes an empty callback
    // harmless, since calling an empty std::function throws; part.press itself is therefore never
    // empty here.
    part.press = [press = std::move(press)](const QPoint &) {
        if (press)
            press();
    };
    return part;
}

TableCell actions(const QList<CellPart> &buttons)
{
    return TableCell{buttons};
}

} // namespace table_cells
