#include "screen/local_screen/local_cashier_closure/local_cashier_closure_report.h"

#include "core/functions/money.h"
#include "platform/catalogue_window.h"
#include "controller/local_controller/local_cashier_closure_controller/closure_print.h"
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_backend.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_staff.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kBlue{0x21, 0x96, 0xF3};
const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kRed{0xF4, 0x43, 0x36};
const QColor kOrange{0xFF, 0x98, 0x00};
const QColor kPurple{0x9C, 0x27, 0xB0};
const QColor kAccent{0x34, 0x98, 0xDB};
const QColor kDarkGreen{0x38, 0x8E, 0x3C};
const QColor kAmber{0xFF, 0xAB, 0x40};

QString two(double v)
{
    return money_round::text(v);
}

QFrame *card(QVBoxLayout *&inside, const QString &icon, const QString &title)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("reportCard"));
    frame->setStyleSheet(kit_style::framedSheet(QStringLiteral("#reportCard"), QStringLiteral("white"), QStringLiteral("#E2E8F0"), 12));
    inside = new QVBoxLayout(frame);
    inside->setContentsMargins(16, 14, 16, 14);
    auto *head = new QHBoxLayout;
    auto *mark = new QLabel;
    mark->setPixmap(kit_icons::icon(icon, kAccent, 22).pixmap(22, 22));
    auto *text = new QLabel(title);
    text->setFont(kit_style::font(13, QFont::Bold));
    head->addWidget(mark);
    head->addWidget(text, 1);
    inside->addLayout(head);
    return frame;
}

// A label at the start and a value (with the currency sign when money) at the end.
QWidget *line(const QString &label, const QString &value, const QColor &colour, bool money, bool strong = false,
              bool highlighted = false)
{
    auto *w = new QFrame;
    w->setObjectName(QStringLiteral("reportLine"));
    if (highlighted) {
        QColor tint = colour;
        tint.setAlpha(26);
        QColor border = colour;
        border.setAlpha(77);
        w->setStyleSheet(kit_style::framedSheet(QStringLiteral("#reportLine"), tint.name(QColor::HexArgb), border.name(QColor::HexArgb), 8));
    }
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(highlighted ? 10 : 0, 4, highlighted ? 10 : 0, 4);
    auto *l = new QLabel(label);
    l->setFont(kit_style::font(strong || highlighted ? 12 : 11, strong || highlighted ? QFont::Bold : QFont::Medium));
    l->setStyleSheet(kit_style::textColorSheet(highlighted ? colour.name() : strong ? QStringLiteral("black") : QStringLiteral("#8E8E8E")));
    auto *v = new QLabel(value);
    v->setObjectName(QStringLiteral("value"));
    v->setFont(kit_style::font(strong || highlighted ? 12 : 11, QFont::Bold));
    v->setStyleSheet(kit_style::textColorSheet(colour));
    h->addWidget(l, 1);
    h->addWidget(v);
    if (money)
        h->addWidget(new DynamicCurrencyImage(24, 24));
    return w;
}

QFrame *rule()
{
    auto *f = new QFrame;
    f->setFrameShape(QFrame::HLine);
    f->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#E0E0E0")));
    return f;
}

QWidget *statBox(const QString &label, const QString &value, const QColor &colour)
{
    auto *f = new QFrame;
    f->setObjectName(QStringLiteral("stat"));
    QColor tint = colour;
    tint.setAlpha(26);
    QColor border = colour;
    border.setAlpha(77);
    f->setStyleSheet(kit_style::framedSheet(QStringLiteral("#stat"), tint.name(QColor::HexArgb), border.name(QColor::HexArgb), 8));
    auto *v = new QVBoxLayout(f);
    auto *n = new QLabel(value);
    n->setAlignment(Qt::AlignCenter);
    n->setFont(kit_style::font(14, QFont::Bold));
    n->setStyleSheet(kit_style::textColorSheet(colour));
    auto *l = new QLabel(label);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(kit_style::greyTextSheet());
    v->addWidget(n);
    v->addWidget(l);
    return f;
}

QString countText(const Json &row, const char *key)
{
    if (!row.contains(key) || row[key].is_null())
        return QStringLiteral("0");
    return json::toQString(row[key]);
}

} // namespace

LocalCashierClosureReport::LocalCashierClosureReport(const QVariantMap &arguments, QWidget *parent)
    : LocalCashierClosureReport(arguments, QStringLiteral("/localHome"), closure_print::CompanyReader(),
                                &MainLayoutFrame::localScreen, parent)
{
}

OnlineCashierClosureReport::OnlineCashierClosureReport(const QVariantMap &arguments, QWidget *parent)
    : LocalCashierClosureReport(arguments, QStringLiteral("/onlineHome"), online_closure::companyReader(),
                                &MainLayoutFrame::online, parent)
{
}

LocalCashierClosureReport::LocalCashierClosureReport(const QVariantMap &arguments, QString homeRoute,
                                                     closure_print::CompanyReader company,
                                                     MainLayoutFrame::Maker makeFrame, QWidget *parent)
    : Page(parent), m_homeRoute(std::move(homeRoute)), m_company(std::move(company))
{
    m_id = arguments.value(QStringLiteral("closure_id")).toLongLong();
    const QVariantMap data = arguments.value(QStringLiteral("closure_data")).toMap();
    m_closure = json::parse(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact)));

    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(24);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    FrameOptions frame{true, trKey("662"), [home = m_homeRoute] { catalogue_window::replace(home); }, nullptr};
    m_frame = makeFrame(scroll, frame, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    retranslate();
}

void LocalCashierClosureReport::retranslate()
{
    m_frame->setTitle(trKey("662"));
    rebuild();
}

void LocalCashierClosureReport::rebuild()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const Json &c = m_closure;
    const closure_print::Figures f = closure_print::Figures::of(c);
    const QString now = QChar(0x200E) + Clock::current().now().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QChar(0x200E);
    // The closing's own time: what this report shows is what was stored.
    const QString stored = QChar(0x200E) + closure_print::closingTime(c) + QChar(0x200E);
    auto sep = [](const char *key) { return trKey(key) + QStringLiteral(" : "); };

    auto *banner = new QFrame;
    banner->setObjectName(QStringLiteral("banner"));
    banner->setStyleSheet(kit_style::closingBannerSheet());
    auto *bv = new QVBoxLayout(banner);
    auto *title = new QLabel(trKey("662"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(kit_style::font(16, QFont::Bold));
    title->setStyleSheet(kit_style::textColorSheet(QStringLiteral("white")));
    auto *when = new QLabel(trKey("663") + QLatin1Char(' ') + now);
    when->setAlignment(Qt::AlignCenter);
    when->setStyleSheet(kit_style::textColorSheet(QStringLiteral("rgba(255,255,255,179)")));
    bv->addWidget(title);
    bv->addWidget(when);
    m_column->addWidget(banner);

    QVBoxLayout *in = nullptr;
    m_column->addWidget(card(in, QStringLiteral("help"), trKey("664")));
    in->addWidget(line(sep("665"), QString::number(m_id), Qt::black, false));
    in->addWidget(line(sep("666"), stored, Qt::black, false));
    in->addWidget(line(sep("667"), trKey("668"), kGreen, false));

    m_column->addWidget(card(in, QStringLiteral("chart"), trKey("669")));
    in->addWidget(line(sep("643"), two(f.cash), kGreen, true));
    in->addWidget(line(sep("645"), two(f.network), kBlue, true));
    in->addWidget(line(sep("647"), two(f.exchange), kPurple, true));
    in->addWidget(line(sep("646"), two(f.credit), kOrange, true));
    in->addWidget(line(sep("670"), two(f.totalSales()), kBlue, true));
    in->addWidget(rule());
    in->addWidget(line(sep("648"), two(f.cashReturns), kRed, true));
    in->addWidget(line(sep("649"), two(f.exchangeReturns), kPurple, true));
    in->addWidget(line(sep("650"), two(f.totalReturns()), kRed, true));
    in->addWidget(rule());
    in->addWidget(line(closure_print::netLabel("671") + QStringLiteral(" : "), two(f.netWithoutCredit()), kAccent, true, true));
    in->addWidget(line(closure_print::netLabel("672") + QStringLiteral(" : "), two(f.netWithCredit()), kDarkGreen, true, true));
    auto *stats = new QHBoxLayout;
    stats->addWidget(statBox(trKey("673"), countText(c, "total_sales_count"), kBlue), 1);
    stats->addWidget(statBox(trKey("674"), countText(c, "total_returns_count"), kRed), 1);
    stats->addWidget(statBox(trKey("675"), countText(c, "total_exchange_count"), kPurple), 1);
    in->addLayout(stats);

    m_column->addWidget(card(in, QStringLiteral("cash"), trKey("676")));
    in->addWidget(line(sep("640"), two(closure_print::amount(c, "opening_balance")), kBlue, true));
    in->addWidget(line(sep("678"), two(closure_print::amount(c, "expected_cash")), kOrange, true));
    in->addWidget(line(trKey("654"), two(closure_print::amount(c, "actual_cash")), kGreen, true));
    in->addWidget(rule());
    const double d = closure_print::difference(c);
    const bool shortage = std::round(d * 100) < 0;
    const QString differenceText = std::round(d * 100) > 0 ? QLatin1Char('+') + two(d) : two(std::fabs(d));
    in->addWidget(line(sep("679"), differenceText, shortage ? kRed : kGreen, true, false, true));
    // The station's closing keeps the network takings as "expected_network", the server's as its network sales.
    const char *network = c.contains("expected_network") ? "expected_network" : "total_network_sales";
    in->addWidget(line(sep("680"), two(closure_print::amount(c, network)), kAmber, true, false, true));
    in->addWidget(line(sep("681"), two(closure_print::amount(c, "cashier_closing_balance")), kAccent, true, false, true));

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    m_print = new QPushButton(kit_icons::icon(QStringLiteral("print"), Qt::white, 18), trKey("319"));
    m_print->setMinimumHeight(44);
    m_print->setStyleSheet(kit_style::blueButtonSheet(10));
    m_print->setAccessibleName(trKey("319"));
    // The printing runs in a coroutine of its own whose frame holds copies of all it uses:
    // the connection's lambda, and the screen, may be gone when it resumes.
    connect(m_print, &QPushButton::clicked, this, [this] {
        [](QPointer<QPushButton> print, Json closure, qint64 id, closure_print::CompanyReader company) -> QCoro::Task<void> {
            if (print)
                print->setEnabled(false);
            co_await closure_print::printClosure(std::move(closure), id, std::move(company));
            if (print)
                print->setEnabled(true);
        }(m_print, m_closure, m_id, m_company);
    });
    auto *home = new QPushButton(kit_icons::icon(QStringLiteral("home"), kAccent, 18), trKey("683"));
    home->setMinimumHeight(44);
    home->setAccessibleName(trKey("683"));
    home->setStyleSheet(kit_style::outlinedButtonSheet(QStringLiteral("#3498DB"), 10));
    connect(home, &QPushButton::clicked, this,
            [this] { catalogue_window::replace(m_homeRoute); });
    actions->addWidget(m_print, 1);
    actions->addWidget(home, 1);
    m_column->addLayout(actions);
    m_column->addStretch(1);
}
