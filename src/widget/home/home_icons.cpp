/*
 * Draws an icon as a pixmap from SVG markup: a name is looked up in a built-in table of path
 * snippets, and the snippet found is wrapped in a common 24 by 24 SVG frame that carries the
 * colour, then handed to the kit's renderer. A name that the table lacks goes to the kit's own
 * pixmap function with the same size, colour and mirroring, so callers can use one function for
 * both sets. The snippets hold shapes without any colour of their own; the frame decides how they
 * are stroked.
 */
#include "widget/home/home_icons.h"

#include "widget/general/kit_icons.h"

#include <QHash>

namespace home_icons {

namespace {

// The table is a function-local static: it is filled on the first call and lives until the program
// ends, so handing out a const reference costs no copy and stays valid for the caller.
const QHash<QString, QString> &bodies()
{
    // Coordinates must fit the 0 to 24 box of the frame in pixmap(), and shapes are outlined, not
    // filled. Round caps turn a tiny segment into a dot: in "warning", h.01 draws the point of the
    // exclamation mark. A snippet must not contain a closing parenthesis followed by a double
    // quote, which would end the raw string early. If a key is given twice, the later entry wins.
    static const QHash<QString, QString> map = {
        {"cart", R"(<circle cx="9" cy="20" r="1.5"/><circle cx="18" cy="20" r="1.5"/><path d="M2 3h3l2.5 12h11.5l2-8H6.2"/>)"},
        {"cart_add", R"(<circle cx="9" cy="20" r="1.5"/><circle cx="18" cy="20" r="1.5"/><path d="M2 3h3l2.5 12h11.5l2-8H6.2"/><path d="M13.5 7.5v5M11 10h5"/>)"},
        {"truck", R"(<path d="M2 5h12v11H2z"/><path d="M14 9h4l3 3.5V16h-7"/><circle cx="6" cy="18" r="2"/><circle cx="17" cy="18" r="2"/>)"},
        {"dashboard", R"(<rect x="3" y="3" width="8" height="10" rx="1"/><rect x="13" y="3" width="8" height="6" rx="1"/><rect x="3" y="15" width="8" height="6" rx="1"/><rect x="13" y="11" width="8" height="10" rx="1"/>)"},
        {"search_off", R"(<circle cx="10" cy="10" r="6.5"/><path d="M20.5 20.5 15 15"/><path d="M3 3l18 18"/>)"},
        {"arrow_forward", R"(<path d="M5 12h14"/><path d="M13 6l6 6-6 6"/>)"},
        {"close", R"(<path d="M6 6l12 12M18 6 6 18"/>)"},
        {"tune", R"(<path d="M4 6h10M18 6h2M4 12h4M12 12h8M4 18h12M20 18h0"/><circle cx="16" cy="6" r="2"/><circle cx="10" cy="12" r="2"/><circle cx="18" cy="18" r="2"/>)"},
        {"barcode", R"(<path d="M3 7V4h3M18 4h3v3M21 17v3h-3M6 20H3v-3"/><path d="M7 8v8M10 8v8M13 8v8M16 8v8"/>)"},
        {"ruler", R"(<rect x="2" y="8" width="20" height="8" rx="1"/><path d="M6 8v3M10 8v4M14 8v3M18 8v4"/>)"},
        {"add_circle", R"(<circle cx="12" cy="12" r="9"/><path d="M12 8v8M8 12h8"/>)"},
        {"stamp", R"(<path d="M9 3h6v6l3 4H6l3-4z"/><path d="M5 13h14v4H5zM5 20h14"/>)"},
        {"qr", R"(<rect x="3" y="3" width="7" height="7"/><rect x="14" y="3" width="7" height="7"/><rect x="3" y="14" width="7" height="7"/><path d="M14 14h3v3h-3zM18 18h3v3h-3zM18 14h3M14 18v3"/>)"},
        {"keyboard", R"(<rect x="2" y="6" width="20" height="12" rx="2"/><path d="M6 10h1M10 10h1M14 10h1M18 10h0M6 14h12"/>)"},
        {"dialpad", R"(<circle cx="6" cy="5" r="1.2"/><circle cx="12" cy="5" r="1.2"/><circle cx="18" cy="5" r="1.2"/><circle cx="6" cy="11" r="1.2"/><circle cx="12" cy="11" r="1.2"/><circle cx="18" cy="11" r="1.2"/><circle cx="6" cy="17" r="1.2"/><circle cx="12" cy="17" r="1.2"/><circle cx="18" cy="17" r="1.2"/><circle cx="12" cy="22" r="0.6"/>)"},
        {"warning", R"(<path d="M12 3 2 20h20z"/><path d="M12 10v4M12 17h.01"/>)"},
        {"bell", R"(<path d="M6 16V11a6 6 0 0 1 12 0v5l2 2H4z"/><path d="M10 20a2 2 0 0 0 4 0"/>)"},
        {"trend_down", R"(<path d="M3 7l6 6 4-4 8 8"/><path d="M21 11v6h-6"/>)"},
        {"cloud_sync", R"(<path d="M7 18a5 5 0 0 1-.5-10 6 6 0 0 1 11.5 1.5A4 4 0 0 1 17.5 18z"/><path d="M10 12.5a2.5 2.5 0 0 1 4.3-1.2M14 15a2.5 2.5 0 0 1-4.3 1.2"/>)"},
        {"cloud_upload", R"(<path d="M7 18a5 5 0 0 1-.5-10 6 6 0 0 1 11.5 1.5A4 4 0 0 1 17.5 18"/><path d="M12 12v7M9 15l3-3 3 3"/>)"},
        {"verified", R"(<path d="M12 2l2.5 2 3.2-.3.8 3.1 2.7 1.8-1.2 3 1.2 3-2.7 1.8-.8 3.1-3.2-.3L12 22l-2.5-2-3.2.3-.8-3.1L2.8 15.4 4 12.4 2.8 9.4l2.7-1.8.8-3.1 3.2.3z"/><path d="M8.5 12.5l2.5 2.5 4.5-5"/>)"},
        {"restaurant", R"(<path d="M6 3v8a2 2 0 0 0 2 2v8M10 3v8a2 2 0 0 1-2 2M8 3v6"/><path d="M17 21V3c-2 1-3 4-3 8h3"/>)"},
        {"swap_vert", R"(<path d="M8 20V4M4 8l4-4 4 4"/><path d="M16 4v16M12 16l4 4 4-4"/>)"},
        {"autorenew", R"(<path d="M20 12a8 8 0 0 1-14 5.3M4 12a8 8 0 0 1 14-5.3"/><path d="M18 3v4h-4M6 21v-4h4"/>)"},
        {"document", R"(<path d="M6 2h9l5 5v15H6z"/><path d="M14 2v6h6M9 13h8M9 17h6"/>)"},
        {"point_of_sale", R"(<rect x="4" y="3" width="16" height="7" rx="1"/><path d="M3 21l2-8h14l2 8z"/><path d="M8 16h2M12 16h2M16 16h0"/>)"},
        {"assignment_return_plain", R"(<path d="M9 14 4 9l5-5"/><path d="M4 9h10a6 6 0 0 1 0 12h-3"/>)"},
        {"copy", R"(<rect x="8" y="8" width="13" height="13" rx="2"/><path d="M16 8V5a2 2 0 0 0-2-2H5a2 2 0 0 0-2 2v9a2 2 0 0 0 2 2h3"/>)"},
        {"save", R"(<path d="M5 3h11l4 4v13a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1z"/><path d="M8 3v5h7V3M7 21v-7h10v7"/>)"},
        {"minus", R"(<path d="M5 12h14"/>)"},
        {"plus", R"(<path d="M12 5v14M5 12h14"/>)"},
        {"check", R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)"},
        {"link_off", R"(<path d="M9 15l-2 2a3 3 0 0 1-4-4l3-3M15 9l2-2a3 3 0 0 1 4 4l-3 3"/><path d="M3 3l18 18"/>)"},
        {"bluetooth", R"(<path d="M7 7.5l9.5 8.5-4.5 4.5V3.5l4.5 4.5L7 16.5"/>)"},
        {"assignment_return", R"(<rect x="4" y="4" width="16" height="17" rx="2"/><path d="M9 2h6v4H9z"/><path d="M16 13H9"/><path d="M11.5 10.5 9 13l2.5 2.5"/>)"},
    };
    return map;
}

} // namespace

QPixmap pixmap(const QString &name, int size, const QColor &color, bool mirrored)
{
    // value() gives an empty string for an unknown name, so an empty body means that the table has
    // no such icon. An entry added with an empty body would therefore fall through to the kit too.
    const QString body = bodies().value(name);
    if (body.isEmpty())
        return kit_icons::pixmap(name, size, color, 2.0, mirrored);
    // HexRgb leaves out the alpha, so the opacity travels separately: a red with alpha 128 gives
    // stroke #ff0000 and a stroke-opacity of about 0.502. Each arg() call fills the lowest marker
    // still left, so the order must stay colour, opacity, body. The body comes last, so nothing in
    // it is taken for a marker.
    const QString doc = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" )"
                                       R"(stroke="%1" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" )"
                                       R"(stroke-opacity="%2">%3</svg>)")
                            .arg(color.name(QColor::HexRgb))
                            .arg(color.alphaF())
                            .arg(body);
    return kit_icons::renderSvg(doc.toUtf8(), size, 2.0, mirrored);
}

} // namespace home_icons
