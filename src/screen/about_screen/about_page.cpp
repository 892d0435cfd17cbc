/*
 * Builds a scrolling product page under a title bar that stays in place, and keeps its wording in
 * step with the interface language. The constructor lays out the widgets once with empty labels:
 * text() creates a label and files it with its translation key in m_texts, and retranslate() walks
 * that list to fill them. A new paragraph therefore needs no more than a key passed through
 * text().
 */
#include "screen/about_screen/about_page.h"

#include "platform/translator.h"
#include "platform/ui/router.h"
#include "widget/general/kit_style_forms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QColor kBlue(0x34, 0x98, 0xDB);
const QColor kGreen(0x2E, 0xCC, 0x71);

// Draws the tick at run time. The 18-pixel circle sits one pixel inside the 20-pixel canvas, which
// leaves room for its smoothed edge.
QPixmap checkIcon()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(1, 1, 18, 18));
    // The circle was drawn with no outline, so the tick needs a pen of its own; the white line is
    // what shows on the green fill.
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(5.5, 10.5), QPointF(8.5, 13.5), QPointF(14.5, 7)}));
    return pm;
}

} // namespace

AboutPage::AboutPage(QWidget *parent) : Page(parent)
{
    setObjectName(QStringLiteral("aboutPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Title bar with the back button; it stays while the body scrolls.
    auto *bar = new QWidget(this);
    bar->setFixedHeight(60);
    bar->setStyleSheet(kit_style::aboutBarSheet());
    auto *barLayout = new QHBoxLayout(bar);
    m_back = new QPushButton(bar);
    m_back->setFlat(true);
    m_back->setIcon(style()->standardIcon(layoutDirection() == Qt::RightToLeft ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft));
    connect(m_back, &QPushButton::clicked, this, [] { Router::instance().back(); });
    m_title = new QLabel(bar);
    QFont tf = m_title->font();
    tf.setPointSize(18);
    tf.setWeight(QFont::DemiBold);
    m_title->setFont(tf);
    barLayout->addWidget(m_back);
    barLayout->addWidget(m_title, 1);
    outer->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Has no parent here because setWidget() below hands it to the scroll area, which then owns it
    // and its labels.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("aboutBody"));
    panel->setStyleSheet(kit_style::idBackgroundSheet(QStringLiteral("aboutBody"), QStringLiteral("white")));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto *logo = new QLabel(panel);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")).scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo);
    QLabel *product = text(QStringLiteral("1901"), panel);
    QFont pf = product->font();
    pf.setPointSize(20);
    pf.setBold(true);
    product->setFont(pf);
    product->setStyleSheet(kit_style::tightColorSheet(kBlue));
    product->setAlignment(Qt::AlignCenter);
    column->addWidget(product);
    QLabel *tagline = text(QStringLiteral("1902"), panel);
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("grey")));
    column->addWidget(tagline);
    column->addSpacing(24);

    // These helpers capture column and panel by reference, which holds because they are called
    // only inside this constructor.
    auto section = [&](const QString &key) {
        auto *row = new QHBoxLayout;
        auto *mark = new QWidget(panel);
        mark->setFixedSize(4, 22);
        mark->setStyleSheet(kit_style::roundedFillSheet(kGreen.name(), 2));
        QLabel *title = text(key, panel);
        QFont f = title->font();
        f.setPointSize(14);
        f.setBold(true);
        title->setFont(f);
        title->setStyleSheet(kit_style::tightColorSheet(kBlue));
        row->addWidget(mark);
        row->addWidget(title, 1);
        column->addSpacing(12);
        column->addLayout(row);
    };
    auto paragraph = [&](const QString &key) { column->addWidget(text(key, panel)); };
    // Both ends are included and each number is itself a translation key: checks(1906, 1914) adds
    // nine rows, keys 1906 to 1914.
    auto checks = [&](int first, int last) {
        for (int k = first; k <= last; ++k) {
            auto *row = new QHBoxLayout;
            auto *icon = new QLabel(panel);
            icon->setPixmap(checkIcon());
            icon->setAlignment(Qt::AlignTop);
            row->addWidget(icon, 0, Qt::AlignTop);
            row->addWidget(text(QString::number(k), panel), 1);
            column->addLayout(row);
        }
    };
    section(QStringLiteral("1903"));
    paragraph(QStringLiteral("1904"));
    section(QStringLiteral("1905"));
    checks(1906, 1914);
    section(QStringLiteral("1915"));
    paragraph(QStringLiteral("1916"));
    section(QStringLiteral("1917"));
    checks(1918, 1922);
    section(QStringLiteral("1923"));
    paragraph(QStringLiteral("1924"));
    section(QStringLiteral("1925"));
    paragraph(QStringLiteral("1926"));
    column->addStretch(1);
    m_scroll->setWidget(panel);
    outer->addWidget(m_scroll, 1);
    // Has to follow the last text() call, since a label created later would stay empty until the
    // next language change. It also uses m_title and m_back, which exist by now.
    retranslate();
}

// Returns the label still empty. m_texts keeps a plain pointer to it, so the parent must live as
// long as the page. Plain text format shows any markup in a translation literally.
QLabel *AboutPage::text(const QString &key, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    m_texts.append({label, key});
    return label;
}

void AboutPage::retranslate()
{
    m_title->setText(trKey("1900"));
    m_back->setAccessibleName(Translator::instance().isRightToLeft() ? QStringLiteral("رجوع") : QStringLiteral("Back"));
    // The back arrow points against the reading direction, so it is chosen again here when the
    // language changes.
    m_back->setIcon(style()->standardIcon(Translator::instance().isRightToLeft() ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft));
    for (const Keyed &k : m_texts)
        k.label->setText(trKey(k.key));
}
