/*
 * Paints the whole splash by hand in paintEvent, without child widgets. The controller supplies
 * progress, message and a running animation value, while five QVariantAnimations turn sudden
 * changes into movement. follow carries the controller's state into those animations, and every
 * new animation value or controller tick asks for a repaint. The three entrance animations wait
 * for the first showEvent; progress and message react to the controller from the constructor on.
 */
#include "screen/splash_screen/splash_screen.h"

#include "controller/splash_controller.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "screen/splash_screen/splash_painters.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

QColor white(double opacity)
{
    QColor c(Qt::white);
    c.setAlphaF(std::clamp(opacity, 0.0, 1.0));
    return c;
}

QVariantAnimation *entrance(QObject *parent, int ms, QEasingCurve::Type curve)
{
    auto *a = new QVariantAnimation(parent);
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->setDuration(ms);
    a->setEasingCurve(curve);
    return a;
}

double valueOf(const QVariantAnimation *a)
{
    // An animation that has not started counts as 0, so its element stays in its first state. A
    // finished one is stopped too, but its time stands at the end, so it keeps its final value.
    return a->state() == QAbstractAnimation::Stopped && a->currentTime() == 0 ? 0.0 : a->currentValue().toDouble();
}

QFont splashFont(int pixelSize, int weight, double spacing = 0)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

} // namespace

SplashScreen::SplashScreen(QWidget *parent) : Page(parent), m_logo(QStringLiteral(":/images/logo.png"))
{
    // Qt no longer clears the background, so paintEvent has to cover the whole rectangle; its
    // gradient does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // OutElastic swings past 1 before it settles, so the logo briefly grows beyond its size.
    // Opacities taken from it are clamped for that reason.
    m_logoIn = entrance(this, 2000, QEasingCurve::OutElastic);
    m_nameIn = entrance(this, 1500, QEasingCurve::OutCubic);
    m_taglineIn = entrance(this, 1800, QEasingCurve::OutQuad);
    m_messageIn = entrance(this, 400, QEasingCurve::Linear);
    m_progressMove = new QVariantAnimation(this);
    m_progressMove->setDuration(500);
    m_progressMove->setEasingCurve(QEasingCurve::InOutQuad);
    // Both ends are 0, so the bar has a valid value before any progress arrives.
    m_progressMove->setStartValue(0.0);
    m_progressMove->setEndValue(0.0);
    for (QVariantAnimation *a : {m_logoIn, m_nameIn, m_taglineIn, m_messageIn, m_progressMove})
        connect(a, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));

    m_controller = bindController(std::make_unique<SplashController>());
    m_controller->setNavigator([](const QString &route) { return Router::instance().clearAllAndOpen(route); });
    connect(m_controller, &Controller::updated, this, &SplashScreen::follow);
    connect(m_controller, &SplashController::animationTick, this, qOverload<>(&QWidget::update));
    // Takes over what the controller already holds, without waiting for its first update.
    follow();
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::showEvent(QShowEvent *)
{
    // A widget can be shown more than once; the entrances run the first time only.
    if (m_entered)
        return;
    m_entered = true;
    m_logoIn->start();
    m_nameIn->start();
    m_taglineIn->start();
}

int SplashScreen::shownPercent() const
{
    // The small addition makes up for binary fractions: 0.29 * 100 comes out just under 29 and
    // would be cut to 28. This is the target's percentage, which can be ahead of the painted one
    // while the bar still moves.
    return static_cast<int>(std::floor(m_targetProgress * 100 + 1e-9));
}

void SplashScreen::follow()
{
    const double target = m_controller->progress();
    // An update may bring only a new message; the comparison keeps it from restarting the bar's
    // movement.
    if (target != m_targetProgress) {
        // The new movement starts where the bar is now. If it has reached 0.3 on its way to 0.5
        // and the target becomes 0.8, it runs from 0.3 to 0.8 without a jump. The value is read
        // first because new end points change it.
        const double from = m_progressMove->currentValue().toDouble();
        m_progressMove->stop();
        m_progressMove->setStartValue(from);
        m_progressMove->setEndValue(target);
        m_progressMove->start();
        m_targetProgress = target;
    }
    if (m_controller->message() != m_message) {
        m_message = m_controller->message();
        m_messageIn->stop();
        m_messageIn->start();
    }
    update();
}

void SplashScreen::paintPill(QPainter &p, const QRectF &rect, double fill, double border, double radius)
{
    // border is the outline's opacity, not its width; 0 draws no outline.
    p.setPen(border > 0 ? QPen(white(border), 1) : Qt::NoPen);
    p.setBrush(white(fill));
    p.drawRoundedRect(rect, radius, radius);
}

void SplashScreen::paintLogo(QPainter &p, const QPointF &centre)
{
    const double v = valueOf(m_logoIn);
    p.save();
    // Moving the origin to the centre first makes the scaling and turning below happen around the
    // logo's middle.
    p.translate(centre);
    // Grows from half size at 0 to full size at 1.
    p.scale(0.5 + 0.5 * v, 0.5 + 0.5 * v);
    // Starts turned by 0.5 radians, about 29 degrees, and straightens as v reaches 1. rotate takes
    // degrees, hence the conversion.
    p.rotate((1 - v) * 0.5 * 180.0 / M_PI);
    // Glow: a soft white and light blue halo.
    for (int ring = 0; ring < 12; ++ring) {
        // Twelve discs with radii from 100 to 133, each fainter than the one before. They overlap,
        // so the halo is densest near the logo and fades outwards.
        const double r = 100 + ring * 3;
        QColor glow(0x64, 0xB5, 0xF6);
        glow.setAlphaF(std::clamp(0.4 * v * (1 - ring / 12.0) * 0.25, 0.0, 1.0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(0, 0), r, r);
    }
    p.setBrush(white(0.3 * std::clamp(v, 0.0, 1.0)));
    p.drawEllipse(QPointF(0, 0), 100, 100);
    // The ring turns about once every 15 seconds.
    p.save();
    // The animation value is a share of one turn: 0.25 gives about 90 degrees.
    p.rotate(m_controller->animationValue() * 6.28 * 180.0 / M_PI);
    p.setPen(QPen(white(0.2), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 90, 90);
    p.setPen(QPen(white(0.6), 3));
    // Qt measures arcs in sixteenths of a degree, so this one spans 40 degrees.
    p.drawArc(QRectF(-90, -90, 180, 180), 0, 40 * 16);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 26));
    p.drawEllipse(QPointF(0, 10), 72, 72);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 70, 70);
    if (!m_logo.isNull()) {
        p.setOpacity(std::clamp(v, 0.0, 1.0));
        const QRectF box(-45, -45, 90, 90);
        QSizeF s = m_logo.size();
        // Fits the picture into the box without distortion: 200 by 100 becomes 90 by 45, centred
        // by the rectangle below.
        s.scale(box.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height()), m_logo);
    }
    p.restore();
}

void SplashScreen::paintProgress(QPainter &p, double top)
{
    const double cx = width() / 2.0;
    const double shown = std::clamp(m_progressMove->currentValue().toDouble(), 0.0, 1.0);
    const double barWidth = shown * 280;
    // The bar grows from the middle to both sides: at 0.5 it is 140 wide and reaches 70 to each
    // side of cx.
    const QRectF bar(cx - barWidth / 2, top, barWidth, 8);
    if (barWidth > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 26));
        p.drawRoundedRect(bar.translated(0, 2), 10, 10);
        p.setBrush(white(0.15));
        p.drawRoundedRect(bar, 4, 4);
        const double a = m_controller->animationValue();
        QLinearGradient shimmer(bar.left() + a * barWidth, 0, bar.left() + (a + 0.1) * barWidth, 0);
        shimmer.setColorAt(0, white(0.10));
        shimmer.setColorAt(1, white(0.05));
        p.setBrush(shimmer);
        p.drawRoundedRect(bar, 4, 4);
        QLinearGradient fill(bar.topLeft(), bar.topRight());
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, QColor(0xBB, 0xDE, 0xFB));
        p.setBrush(white(0.25));
        p.drawRoundedRect(bar.adjusted(-2, -2, 2, 2), 6, 6);
        p.setBrush(fill);
        p.drawRoundedRect(bar, 4, 4);
    }
    // Uses the animated value, not the target, so the number agrees with the bar beside it.
    const QString percent = QString::number(static_cast<int>(std::floor(shown * 100 + 1e-9))) + QLatin1Char('%');
    p.setFont(splashFont(16, 700, 1));
    // 8 for the bar, a gap of 16 and this pill's 30 add up to the 54 that paintEvent reserves. A
    // change here must be made there as well.
    const QRectF pill(cx - 40, top + 8 + 16, 80, 30);
    paintPill(p, pill, 0.15, 0, 15);
    p.setPen(Qt::white);
    p.drawText(pill, Qt::AlignCenter, percent);
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient ground(rect().topLeft(), rect().bottomRight());
    ground.setColorAt(0, QColor(0x74, 0xB9, 0xFF));
    ground.setColorAt(0.5, QColor(0x34, 0x98, 0xDB));
    ground.setColorAt(1, QColor(0x29, 0x80, 0xB9));
    p.fillRect(rect(), ground);
    const double t = m_controller->animationValue();
    ModernBackgroundPainter::paint(p, size(), t);
    ParticlesPainter::paint(p, size(), t);

    // The centred column: logo, name, tagline, progress, message.
    const double columnHeight = 200 + 56 + 16 + 40 + 30 + 54 + 24 + 40 + 60;
    // The column is 520 high: a window of 800 starts it at 140, and one below 540 keeps a top
    // margin of 10.
    double y = std::max(10.0, (height() - columnHeight) / 2);
    const double cx = width() / 2.0;
    paintLogo(p, QPointF(cx, y + 100));
    y += 200;

    const double name = std::clamp(valueOf(m_nameIn), 0.0, 1.0);
    p.save();
    p.setOpacity(name);
    p.setFont(splashFont(35, 900, 3));
    // The name rises 30 pixels into place while it fades in; halfway it is still 15 too low.
    const QRectF nameRect(0, y + (1 - name) * 30, width(), 56);
    p.setPen(QColor(0, 0, 0, 77));
    p.drawText(nameRect.translated(0, 4), Qt::AlignCenter, QStringLiteral("Morvith"));
    p.setPen(Qt::white);
    p.drawText(nameRect, Qt::AlignCenter, QStringLiteral("Morvith"));
    p.restore();
    y += 56 + 16;

    const double tag = std::clamp(valueOf(m_taglineIn), 0.0, 1.0);
    p.save();
    p.setOpacity(tag);
    const QString tagline = SplashController::translate(QStringLiteral("نظام محاسبة احترافي"),
                                                        QStringLiteral("Professional Accounting System"));
    // Letter spacing would tear joined Arabic letters apart.
    const bool arabic = Translator::instance().language() == QLatin1String("ar");
    p.setFont(splashFont(15, 500, arabic ? 0 : 1));
    // Measured after setFont, because the metrics belong to the painter's current font. Of the 60
    // extra, 34 go to the left for the mark and 14 to the right of the text.
    const double tagWidth = p.fontMetrics().horizontalAdvance(tagline) + 60;
    const QRectF tagRect(cx - tagWidth / 2, y, tagWidth, 40);
    paintPill(p, tagRect, 0.10, 0.20, 20);
    p.setPen(white(0.9));
    p.drawText(tagRect.adjusted(34, 0, -14, 0), Qt::AlignCenter, tagline);
    // A rising-trend mark before the text.
    p.setPen(QPen(white(0.9), 2));
    const QPointF o = tagRect.topLeft() + QPointF(12, 26);
    p.drawPolyline(QPolygonF({o, o + QPointF(5, -6), o + QPointF(9, -3), o + QPointF(15, -11)}));
    p.restore();
    y += 40 + 30;

    paintProgress(p, y);
    y += 54 + 24;

    const double m = std::clamp(m_messageIn->currentValue().toDouble(), 0.0, 1.0);
    p.save();
    // The fade counts only while it runs; at any other time the message is fully visible.
    p.setOpacity(m_messageIn->state() == QAbstractAnimation::Running ? m : 1.0);
    p.setFont(splashFont(14, 500, arabic ? 0 : 0.5));
    const double msgWidth = p.fontMetrics().horizontalAdvance(m_message) + 64;
    // The message starts 12 pixels low, 0.3 of its 40 height, and slides up.
    const double slide = (m_messageIn->state() == QAbstractAnimation::Running ? (1 - m) * 0.3 * 40 : 0);
    const QRectF msgRect(cx - msgWidth / 2, y + slide, msgWidth, 40);
    paintPill(p, msgRect, 0.10, 0.15, 20);
    // A small spinning arc before the text.
    p.setPen(QPen(white(0.8), 2));
    p.setBrush(Qt::NoBrush);
    const QRectF spin(msgRect.left() + 16, msgRect.top() + 12, 16, 16);
    // Fifteen turns for each run of the animation value, wrapped to one turn in sixteenths of a
    // degree. A value of 0.1 is one and a half turns, so the arc starts at about 180 degrees.
    p.drawArc(spin, static_cast<int>(m_controller->animationValue() * 15 * 360 * 16) % (360 * 16), 270 * 16);
    p.setPen(white(0.9));
    p.drawText(msgRect.adjusted(44, 0, -12, 0), Qt::AlignCenter, m_message);
    p.restore();

    // Version pill, 40 above the bottom edge; the brand line 15 above it.
    p.setFont(splashFont(11, 600, 1));
    const QString version = QStringLiteral("Version 1.0.0");
    const double vw = p.fontMetrics().horizontalAdvance(version) + 24;
    const QRectF vRect(cx - vw / 2, height() - 40 - 22, vw, 22);
    paintPill(p, vRect, 0.10, 0, 12);
    p.setPen(white(0.7));
    p.drawText(vRect, Qt::AlignCenter, version);

    QFont small = splashFont(10, 400);
    QFont bold = splashFont(10, 700);
    const QString powered = QStringLiteral("Powered by");
    const QString code = QStringLiteral("</>");
    const QString brand = QStringLiteral("Morvith - Morvith");
    const double w1 = QFontMetricsF(small).horizontalAdvance(powered);
    const double w2 = QFontMetricsF(small).horizontalAdvance(code);
    const double w3 = QFontMetricsF(bold).horizontalAdvance(brand);
    // Centres the three texts as one line; the 12 are the two gaps of 6 between them.
    double x = cx - (w1 + w2 + w3 + 12) / 2;
    // drawText with a point takes the baseline, not the top, so both fonts stand on the same line.
    const double baseline = height() - 15;
    p.setFont(small);
    p.setPen(white(0.4));
    p.drawText(QPointF(x, baseline), powered);
    x += w1 + 6;
    p.drawText(QPointF(x, baseline), code);
    x += w2 + 6;
    p.setFont(bold);
    p.setPen(white(0.5));
    p.drawText(QPointF(x, baseline), brand);
}
