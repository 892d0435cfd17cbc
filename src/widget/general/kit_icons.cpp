/*
 * Draws the interface's icons from small SVG fragments kept in memory, so no image files are read.
 * A request starts with a name and a colour, which are turned into a complete SVG document,
 * rendered to a pixmap at the screen's pixel density and kept in Qt's application-wide pixmap
 * cache. Icons and badges are built on top of that cached pixmap. A name may end in "_add" to get
 * the same drawing with a small plus in its corner. Everything here paints on QPixmap, so it
 * belongs on the GUI thread with the application object already created.
 */
#include "widget/general/kit_icons.h"

#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {

// Bodies of 24×24 stroke icons; "C" stands for the colour.
const QHash<QString, QString> &bodies()
{
    // Built once, on the first call, and shared by reference afterwards. An entry holds only the
    // inner shapes: svg() supplies the view box, the stroke, the round caps and "no fill". A shape
    // that must be solid therefore sets its own fill to "C" and turns its stroke off, as
    // "arrow_drop_down" does. Tiny strokes such as "h.01" are dots: with round caps and a width of
    // 2 they show as a spot 2 units across. A key must not end in "_add", because that ending is
    // cut off before the lookup.
    static const QHash<QString, QString> map = {
        {"home", R"(<path d="M3 11 12 3l9 8"/><path d="M5 10v10h5v-6h4v6h5V10"/>)"},
        {"receipt", R"(<path d="M6 2h12v20l-3-2-3 2-3-2-3 2z"/><path d="M9 7h6M9 11h6M9 15h4"/>)"},
        {"undo", R"(<path d="M9 14 4 9l5-5"/><path d="M4 9h10a6 6 0 0 1 0 12h-3"/>)"},
        {"redo", R"(<path d="M15 14l5-5-5-5"/><path d="M20 9H10a6 6 0 0 0 0 12h3"/>)"},
        {"bag", R"(<path d="M5 7h14l-1 14H6z"/><path d="M9 10V6a3 3 0 0 1 6 0v4"/>)"},
        {"cart", R"(<path d="M2 3h3l2.5 12h11L21 7H6.2"/><circle cx="9" cy="19.5" r="1.5"/><circle cx="17" cy="19.5" r="1.5"/>)"},
        {"image_off", R"(<rect x="3" y="4" width="18" height="16" rx="2"/><path d="m3 17 5-5 4 4 3-3 6 6"/><circle cx="15.5" cy="8.5" r="1.5"/><path d="M2 2l20 20"/>)"},
        {"people", R"(<circle cx="9" cy="8" r="3.5"/><path d="M2 20c0-4 3-6 7-6s7 2 7 6"/><path d="M16 4.5a3.5 3.5 0 0 1 0 7"/><path d="M18 14c2.5.5 4 2.5 4 6"/>)"},
        {"person", R"(<circle cx="12" cy="8" r="4"/><path d="M4 21c0-4.5 3.5-7 8-7s8 2.5 8 7"/>)"},
        {"store", R"(<path d="M3 9l2-5h14l2 5"/><path d="M3 9a3 3 0 0 0 6 0 3 3 0 0 0 6 0 3 3 0 0 0 6 0"/><path d="M5 12v9h14v-9"/><path d="M10 21v-5h4v5"/>)"},
        {"category", R"(<rect x="3" y="3" width="7" height="7" rx="1"/><rect x="14" y="3" width="7" height="7" rx="1"/><rect x="3" y="14" width="7" height="7" rx="1"/><circle cx="17.5" cy="17.5" r="3.5"/>)"},
        {"box", R"(<path d="M3 7l9-4 9 4-9 4z"/><path d="M3 7v10l9 4 9-4V7"/><path d="M12 11v10"/>)"},
        {"inventory", R"(<rect x="3" y="4" width="18" height="5" rx="1"/><path d="M5 9v11h14V9"/><path d="M10 13h4"/>)"},
        {"warehouse", R"(<path d="M2 21V8l10-5 10 5v13"/><path d="M6 21v-9h12v9"/><path d="M6 15h12M6 18h12"/>)"},
        {"cash", R"(<rect x="2" y="6" width="20" height="12" rx="2"/><circle cx="12" cy="12" r="3"/><path d="M6 9h.01M18 15h.01"/>)"},
        {"history", R"(<path d="M3 12a9 9 0 1 0 3-6.7L3 8"/><path d="M3 3v5h5"/><path d="M12 7v5l3 3"/>)"},
        {"branch", R"(<rect x="9" y="2" width="6" height="5" rx="1"/><rect x="2" y="17" width="6" height="5" rx="1"/><rect x="16" y="17" width="6" height="5" rx="1"/><path d="M12 7v5M5 17v-5h14v5"/>)"},
        {"manager", R"(<circle cx="12" cy="7" r="4"/><path d="M4 21c0-4.5 3.5-7 8-7s8 2.5 8 7"/><path d="M12 14l-1.5 3 1.5 3 1.5-3z"/>)"},
        {"badge", R"(<rect x="3" y="5" width="18" height="15" rx="2"/><circle cx="9" cy="11" r="2.5"/><path d="M5.5 17c.5-2 2-3 3.5-3s3 1 3.5 3"/><path d="M15 10h3M15 14h3"/><path d="M10 5V3h4v2"/>)"},
        {"payments", R"(<rect x="2" y="5" width="16" height="11" rx="2"/><circle cx="10" cy="10.5" r="2.5"/><path d="M22 9v10H6"/>)"},
        {"expense", R"(<path d="M3 7h15a3 3 0 0 1 3 3v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z"/><path d="M3 7l12-4v4"/><circle cx="16.5" cy="14" r="1.2"/>)"},
        {"business", R"(<rect x="4" y="3" width="10" height="18"/><path d="M14 9h6v12h-6"/><path d="M7 7h4M7 11h4M7 15h4M17 13h1M17 17h1"/><path d="M2 21h20"/>)"},
        {"chart", R"(<path d="M3 3v18h18"/><path d="M7 16v-5M12 16V7M17 16v-8"/>)"},
        {"globe", R"(<circle cx="12" cy="12" r="9"/><ellipse cx="12" cy="12" rx="4" ry="9"/><path d="M3 12h18M4.5 7.5h15M4.5 16.5h15"/>)"},
        {"account", R"(<circle cx="12" cy="12" r="9.5"/><circle cx="12" cy="10" r="3"/><path d="M6.5 18.5c1.2-2 3.2-3 5.5-3s4.3 1 5.5 3"/>)"},
        {"settings", R"(<circle cx="12" cy="12" r="3"/><circle cx="12" cy="12" r="6.5"/><path d="M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9 7 7M17 17l2.1 2.1M4.9 19.1 7 17M17 7l2.1-2.1"/>)"},
        {"backup", R"(<path d="M7 18a5 5 0 0 1-.5-10 6 6 0 0 1 11.5 1.5A4 4 0 0 1 17.5 18"/><path d="M12 12v8M9 15l3-3 3 3"/>)"},
        {"logout", R"(<path d="M10 4H5a1 1 0 0 0-1 1v14a1 1 0 0 0 1 1h5"/><path d="M16 8l4 4-4 4"/><path d="M20 12H9"/>)"},
        {"back", R"(<path d="M19 12H5"/><path d="M11 6l-6 6 6 6"/>)"},
        {"search", R"(<circle cx="11" cy="11" r="7"/><path d="M20 20l-4-4"/>)"},
        {"add", R"(<path d="M12 5v14M5 12h14"/>)"},
        {"calendar", R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4"/>)"},
        {"arrow_drop_down", R"(<path d="M7 10l5 5 5-5z" fill="C" stroke="none"/>)"},
        {"chevron_down", R"(<path d="M6 9l6 6 6-6"/>)"},
        {"help", R"(<circle cx="12" cy="12" r="9.5"/><path d="M9.5 9a2.5 2.5 0 1 1 3.5 2.3c-.7.3-1 .9-1 1.7v.5"/><path d="M12 17h.01"/>)"},
        {"check_circle", R"(<circle cx="12" cy="12" r="9.5"/><path d="M7.5 12.5l3 3 6-6"/>)"},
        {"cancel", R"(<circle cx="12" cy="12" r="9.5"/><path d="M9 9l6 6M15 9l-6 6"/>)"},
        {"all", R"(<path d="M12 12c-2-2.7-3.5-4-5.5-4a4 4 0 0 0 0 8c2 0 3.5-1.3 5.5-4s3.5-4 5.5-4a4 4 0 0 1 0 8c-2 0-3.5-1.3-5.5-4z"/>)"},
        {"phone", R"(<path d="M5 3h4l2 5-2.5 1.5a11 11 0 0 0 6 6L16 13l5 2v4a2 2 0 0 1-2 2A17 17 0 0 1 3 5a2 2 0 0 1 2-2"/>)"},
        {"email", R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3 7l9 6 9-6"/>)"},
        {"location", R"(<path d="M12 21s-7-6.5-7-12a7 7 0 0 1 14 0c0 5.5-7 12-7 12z"/><circle cx="12" cy="9" r="2.5"/>)"},
        {"tag", R"(<path d="M3 12V4a1 1 0 0 1 1-1h8l9 9-9 9z"/><circle cx="7.5" cy="7.5" r="1.5"/>)"},
        {"summary", R"(<path d="M14 3H5a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2V10z"/><path d="M14 3v7h7"/><path d="M7 14h2M11 14h6M7 18h2M11 18h6"/>)"},
        {"notes", R"(<rect x="4" y="3" width="16" height="18" rx="2"/><path d="M8 8h8M8 12h8M8 16h5"/>)"},
        {"lock", R"(<rect x="4" y="10" width="16" height="11" rx="2"/><path d="M8 10V7a4 4 0 0 1 8 0v3"/>)"},
        {"number", R"(<path d="M5 9h15M4 15h15M10 3 8 21M16 3l-2 18"/>)"},
        {"money", R"(<rect x="2" y="6" width="20" height="12" rx="2"/><circle cx="12" cy="12" r="2.5"/>)"},
        {"image", R"(<rect x="3" y="4" width="18" height="16" rx="2"/><circle cx="8.5" cy="9.5" r="1.5"/><path d="M21 16l-5-5-9 9"/>)"},
        {"edit", R"(<path d="M4 20h4L19 9l-4-4L4 16z"/><path d="M13 7l4 4"/>)"},
        {"delete", R"(<path d="M4 7h16M10 11v6M14 11v6"/><path d="M6 7l1 13h10l1-13"/><path d="M9 7V4h6v3"/>)"},
        {"print", R"(<path d="M7 9V3h10v6"/><rect x="3" y="9" width="18" height="8" rx="2"/><path d="M7 14h10v7H7z"/>)"},
        {"refresh", R"(<path d="M20 11a8 8 0 1 0-2.3 5.7"/><path d="M20 4v7h-7"/>)"},
        {"more_vert", R"(<circle cx="12" cy="5" r="1.2"/><circle cx="12" cy="12" r="1.2"/><circle cx="12" cy="19" r="1.2"/>)"},
        {"warning", R"(<path d="M12 3 2 20h20z"/><path d="M12 10v4M12 17h.01"/>)"},
        {"arrow_down", R"(<path d="M12 4v16M6 14l6 6 6-6"/>)"},
        {"arrow_up", R"(<path d="M12 20V4M6 10l6-6 6 6"/>)"},
        {"swap_horiz", R"(<path d="M4 8h14M14 4l4 4-4 4"/><path d="M20 16H6M10 12l-4 4 4 4"/>)"},
        {"arrow_forward", R"(<path d="M4 12h16M14 6l6 6-6 6"/>)"},
        {"view", R"(<path d="M2 12s4-7 10-7 10 7 10 7-4 7-10 7S2 12 2 12z"/><circle cx="12" cy="12" r="3"/>)"},
        {"folder", R"(<path d="M3 6a1 1 0 0 1 1-1h5l2 2h9a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1z"/>)"},
    };
    return map;
}

QString baseName(const QString &name)
{
    // "cart_add" becomes "cart"; plain "add" has no underscore and stays whole.
    return name.endsWith(QLatin1String("_add")) ? name.chopped(4) : name;
}

// Builds the complete document for one icon. A name without an entry leaves the body empty, which
// still makes a valid document that draws nothing, so callers get a transparent picture rather
// than an error.
QByteArray svg(const QString &name, const QColor &color)
{
    const QString base = baseName(name);
    QString body = bodies().value(base.isEmpty() ? name : base);
    // "shop" is a second name for the "store" drawing and has no entry of its own.
    if (body.isEmpty() && name == QLatin1String("shop"))
        body = bodies().value(QStringLiteral("store"));
    // Appended last so that it paints over the icon. The white disc, centred at 18.5 with radius
    // 5.2, reaches from 13.3 to 23.7 and so stays inside the 24-unit box while clearing the lines
    // beneath the plus. The drop-down arrow is left without it.
    if (name.endsWith(QLatin1String("_add")) && base != QLatin1String("arrow_drop_down"))
        body += QStringLiteral(R"(<circle cx="18.5" cy="18.5" r="5.2" fill="white" stroke="none"/><path d="M18.5 15.5v6M15.5 18.5h6" stroke-width="2.2"/>)");
    // HexRgb drops the alpha, which goes into the document separately as stroke and fill opacity.
    // Half-transparent black gives "#000000" with an opacity of about 0.5, and the white disc of
    // the plus fades along with the lines.
    const QString c = color.name(QColor::HexRgb);
    // The quotes are part of the match, so a capital C used as a curve command inside path data is
    // left alone.
    body.replace(QStringLiteral("\"C\""), QStringLiteral("\"%1\"").arg(c));
    const QString doc = QStringLiteral(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="%1" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" stroke-opacity="%2" fill-opacity="%2">%3</svg>)")
                            .arg(c)
                            .arg(color.alphaF())
                            .arg(body);
    return doc.toUtf8();
}

} // namespace

namespace kit_icons {

QStringList names()
{
    // The hash has no fixed order, so the list is sorted to come out the same each time. The
    // "_add" forms are not listed.
    QStringList out = bodies().keys();
    out << QStringLiteral("shop");
    out.sort();
    return out;
}

bool has(const QString &name)
{
    // The ending is removed first, so "cart_add" is answered by "cart". "shop" needs its own test
    // because it is missing from the table.
    const QString base = baseName(name);
    return bodies().contains(base) || base == QLatin1String("shop");
}

QPixmap pixmap(const QString &name, int size, const QColor &color, qreal devicePixelRatio, bool mirrored)
{
    // A list draws the same few icons on every row: each is rendered once.
    const QString key = QStringLiteral("kit_icons/%1/%2/%3/%4/%5")
                            .arg(name)
                            .arg(size)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(devicePixelRatio)
                            .arg(mirrored ? 1 : 0);
    // The key holds each input that changes the picture; a new parameter must join it, or one
    // variant would be returned for another. "cart" at 24 in opaque black, ratio 1, not mirrored,
    // gives "kit_icons/cart/24/ff000000/1/0".
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = renderSvg(svg(name, color), size, devicePixelRatio, mirrored);
    // The cache may refuse or later evict an entry, so the local pixmap is returned and nothing
    // relies on finding it again.
    QPixmapCache::insert(key, pm);
    return pm;
}

// Renders any SVG data into a square, without caching. Data that cannot be parsed leaves the
// pixmap transparent, and a drawing that is not square is stretched to fit.
QPixmap renderSvg(const QByteArray &svg, int size, qreal devicePixelRatio, bool mirrored)
{
    const int px = qRound(size * devicePixelRatio);
    QPixmap pm(px, px);
    // A new pixmap's contents are undefined until filled.
    pm.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (mirrored) {
        // Together these map x to px - x: with px = 36, the left edge 0 lands on 36 and 36 on 0.
        // Without the shift the flipped drawing would fall outside the pixmap.
        p.translate(px, 0);
        p.scale(-1, 1);
    }
    renderer.render(&p, QRectF(0, 0, px, px));
    p.end();
    // Set only after painting, so that the drawing above works in real pixels: size 24 at ratio
    // 1.5 fills 36 by 36, and the result then counts as 24 wide in layouts.
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

QIcon icon(const QString &name, const QColor &color, int size, bool mirrored)
{
    QIcon icon;
    // Always rendered at double density, so size 24 holds 48 by 48 pixels and stays sharp on a
    // high-density screen; QIcon scales it down where less is needed.
    icon.addPixmap(pixmap(name, size, color, 2.0, mirrored));
    return icon;
}

// Paints an icon centred on a rounded plate. The inner icon comes from the cache, but the plate is
// painted anew on each call.
QPixmap badge(const QString &name, int size, int iconSize, const QColor &fill, const QColor &color,
              qreal radius, qreal devicePixelRatio)
{
    const int px = qRound(size * devicePixelRatio);
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Unlike renderSvg(), this painter is scaled, so the size, radius and offset below are in
    // logical units.
    p.scale(devicePixelRatio, devicePixelRatio);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, size, size), radius, radius);
    p.fillPath(path, fill);
    const QPixmap inner = pixmap(name, iconSize, color, devicePixelRatio);
    // Dividing by 2.0 keeps the half: 40 and 24 give 8, 41 and 24 give 8.5. An icon larger than
    // the plate gets a negative offset and is cut at the edges.
    const qreal off = (size - iconSize) / 2.0;
    // The inner pixmap carries its own ratio, so it is drawn iconSize logical units wide. At ratio
    // 2, a 24-unit icon has 48 pixels and covers exactly 48 here, with no resampling.
    p.drawPixmap(QPointF(off, off), inner);
    p.end();
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

} // namespace kit_icons
