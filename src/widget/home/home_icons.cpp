#include "widget/home/home_icons.h"

#include "widget/general/kit_icons.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace home_icons {

namespace {

const QHash<QString, QString> &bodies()
{
    static const QHash<QString, QString> map = {
        {"cart", R"(<circle cx="9" cy="20" r="1.5"/><circle cx="18" cy="20" r="1.5"/><path d="M2 3h3l2.5 12h11.5l2-8H6.2"/>)"},
        {"cart_add", R"(<circle cx="9" cy="20" r="1.5"/><circle cx="18" cy="20" r="1.5"/><path d="M2 3h3l2.5 12h11.5l2-8H6.2"/><path d="M13.5 7.5v5M11 10h5"/>)"},
        {"truck", R"(<path d="M2 5h12v11H2z"/><path d="M14 9h4l3 3.5V16h-7"/><circle cx="6" cy="18" r="2"/><circle cx="17" cy="18" r="2"/>)"},
        {"dashboard", R"(<rect x="3" y="3" width="8" height="10" rx="1"/><rect x="13" y="3" width="8" height="6" rx="1"/><rect x="3" y="15" width="8" height="6" rx="1"/><rect x="13" y="11" width="8" height="10" rx="1"/>)"},
        {"search_off", R"(<circle cx="10" cy="10" r="6.5"/><path d="M20.5 20.5 15 15"/><path d="M3 3l18 18"/>)"},
        {"arrow_forward", R"(<path d="M5 12h14"/><path d="M13 6l6 6-6 6"/>)"},
        {"close", R"(<path d="M6 6l12 12M18 6 6 18"/>)"},
        {"assignment_return", R"(<rect x="4" y="4" width="16" height="17" rx="2"/><path d="M9 2h6v4H9z"/><path d="M16 13H9"/><path d="M11.5 10.5 9 13l2.5 2.5"/>)"},
    };
    return map;
}

} // namespace

QPixmap pixmap(const QString &name, int size, const QColor &color, bool mirrored)
{
    const QString body = bodies().value(name);
    if (body.isEmpty())
        return kit_icons::pixmap(name, size, color, 2.0, mirrored);
    const QString doc = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" )"
                                       R"(stroke="%1" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" )"
                                       R"(stroke-opacity="%2">%3</svg>)")
                            .arg(color.name(QColor::HexRgb))
                            .arg(color.alphaF())
                            .arg(body);
    const qreal ratio = 2.0;
    const int px = qRound(size * ratio);
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QSvgRenderer renderer(doc.toUtf8());
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (mirrored) {
        p.translate(px, 0);
        p.scale(-1, 1);
    }
    renderer.render(&p, QRectF(0, 0, px, px));
    p.end();
    pm.setDevicePixelRatio(ratio);
    return pm;
}

} // namespace home_icons
