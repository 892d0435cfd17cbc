// Draws the logo, the currency signs and the empty sign that ship under resources/.
// Build and run by hand when a picture changes:
//   g++ -std=c++20 -fPIC render_shell_images.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/render
//   QT_QPA_PLATFORM=offscreen /tmp/render ../resources
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const QColor kInk(0x2C, 0x3E, 0x50);

QImage canvas(int side)
{
    QImage img(side, side, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without this fill leftover memory would show around
    // the drawing.
    img.fill(Qt::transparent);
    return img;
}

// The sign's text, as large as fits a square of the given side with a small margin.
QImage sign(const QString &text, int side)
{
    QImage img = canvas(side);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans Symbols")});
    f.setBold(true);
    const double box = side * 0.86;
    double px = side;
    // Shrinks the font one pixel at a time until the drawn ink, not the line height, fits the box;
    // for side 96 that is 82.56 pixels each way. Nine pixels is the smallest size tried, and it is
    // kept even if the text is still too wide.
    for (; px > 8; px -= 1) {
        f.setPixelSize(int(px));
        const QRectF r = QFontMetricsF(f).tightBoundingRect(text);
        if (r.width() <= box && r.height() <= box)
            break;
    }
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF r = path.boundingRect();
    // The text was laid out from its baseline origin, so the shift centres its actual outline
    // instead. On a side of 96, an outline spanning x from 2 to 62 has its centre at 32 and moves
    // right by 16.
    p.translate(side / 2.0 - r.center().x(), side / 2.0 - r.center().y());
    p.fillPath(path, kInk);
    return img;
}

QImage emptySign(int side)
{
    QImage img = canvas(side);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the outline: at side 96 it is 6 pixels wide and reaches 3 pixels beyond
    // the circle, which starts at 11.52, so nothing is cut off at the edge.
    QPen pen(QColor(0x95, 0xA5, 0xA6), side / 16.0, Qt::DashLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawEllipse(QRectF(side * 0.12, side * 0.12, side * 0.76, side * 0.76));
    p.setPen(QPen(QColor(0x95, 0xA5, 0xA6), side / 14.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(side * 0.38, side * 0.5), QPointF(side * 0.62, side * 0.5));
    return img;
}

// A blue badge with a till receipt and a rising line: the product's mark.
QImage logo(int side)
{
    QImage img = canvas(side);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    QLinearGradient g(0, 0, s, s);
    g.setColorAt(0, QColor(0x74, 0xB9, 0xFF));
    g.setColorAt(1, QColor(0x29, 0x80, 0xB9));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.22, s * 0.22);
    // Receipt with a torn bottom edge.
    QPainterPath receipt;
    const double l = s * 0.26, r = s * 0.64, t = s * 0.20, b = s * 0.78;
    receipt.moveTo(l, t);
    receipt.lineTo(r, t);
    receipt.lineTo(r, b);
    const int teeth = 5;
    // Walks the bottom edge from right to left, up to a notch and down to a tip for each tooth. At
    // side 512 the edge is 194.56 pixels wide and a tooth 38.912. The last tip lands exactly on
    // `l`, so closing the path draws a straight left side.
    for (int i = 0; i < teeth; ++i) {
        const double x1 = r - (r - l) * (i + 0.5) / teeth;
        const double x2 = r - (r - l) * (i + 1.0) / teeth;
        receipt.lineTo(x1, b - s * 0.04);
        receipt.lineTo(x2, b);
    }
    receipt.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(receipt);
    p.setPen(QPen(QColor(0x29, 0x80, 0xB9), s * 0.03, Qt::SolidLine, Qt::RoundCap));
    // Odd rows stop shorter on the right, which gives the printed lines uneven lengths.
    for (int i = 0; i < 4; ++i) {
        const double y = t + s * (0.1 + 0.09 * i);
        p.drawLine(QPointF(l + s * 0.06, y), QPointF(r - s * (i % 2 ? 0.14 : 0.06), y));
    }
    // Rising line over the corner.
    p.setPen(QPen(QColor(0x2E, 0xCC, 0x71), s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath fills an open path as if it were closed, so the white brush left from the receipt
    // would paint a patch under the line.
    p.setBrush(Qt::NoBrush);
    QPainterPath trend;
    trend.moveTo(s * 0.44, s * 0.80);
    trend.lineTo(s * 0.58, s * 0.64);
    trend.lineTo(s * 0.66, s * 0.71);
    trend.lineTo(s * 0.82, s * 0.50);
    p.drawPath(trend);
    p.drawLine(QPointF(s * 0.82, s * 0.50), QPointF(s * 0.72, s * 0.51));
    p.drawLine(QPointF(s * 0.82, s * 0.50), QPointF(s * 0.81, s * 0.60));
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a running QGuiApplication, so it is created before any sign is drawn.
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    // mkpath also creates missing parents and accepts a folder that exists. QImage::save creates
    // no folders, so these must come first.
    QDir().mkpath(root + "/currencies");
    QDir().mkpath(root + "/images");
    QDir().mkpath(root + "/svg");
    // The first of each pair becomes the file name: "usd" is written to currencies/usd.png. Codes
    // must therefore be unique, while signs may repeat, as for cny and jpy.
    const QList<QPair<QString, QString>> signs = {
        {"sar", "ر.س"}, {"aed", "د.إ"}, {"egp", "ج.م"}, {"jod", "د.ا"}, {"kwd", "د.ك"}, {"qar", "ر.ق"},
        {"bhd", "د.ب"}, {"omr", "ر.ع"}, {"iqd", "د.ع"}, {"lbp", "ل.ل"}, {"syp", "ل.س"}, {"mad", "د.م"},
        {"tnd", "د.ت"}, {"dzd", "د.ج"}, {"lyd", "د.ل"}, {"sdg", "ج.س"}, {"yer", "ر.ي"}, {"phg", "ج.ف"},
        {"usd", "$"},   {"gbp", "£"},   {"eur", "€"},   {"try", "₺"},   {"inr", "₹"},   {"cny", "¥"},
        {"jpy", "¥"},   {"cad", "C$"},  {"aud", "A$"},  {"chf", "CHF"}, {"rub", "₽"}};
    // `&=` does not short-circuit: after one failed save the remaining pictures are still written,
    // but the flag stays false and the exit code is 1.
    bool ok = true;
    for (const auto &[code, text] : signs)
        ok &= sign(text, 96).save(root + "/currencies/" + code + ".png");
    ok &= emptySign(96).save(root + "/svg/empty_currency_symbol.png");
    ok &= logo(512).save(root + "/images/logo.png");
    std::printf("%s\n", ok ? "written" : "failed");
    return ok ? 0 : 1;
}
