#include "screen/local_screen/local_cashier_closure/local_cashier_closure.h"

#include "controller/local_controller/local_cashier_closure_controller/local_cashier_closure_controller.h"
#include "core/functions/money.h"
#include "platform/catalogue_window.h"
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_controller.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/translator.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_staff.h"
#include "widget/general/number_input.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

const QColor kBlue{0x21, 0x96, 0xF3};
const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kRed{0xF4, 0x43, 0x36};
const QColor kOrange{0xFF, 0x98, 0x00};
const QColor kPurple{0x9C, 0x27, 0xB0};

QFrame *card(QVBoxLayout *&inside)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("closureCard"));
    frame->setStyleSheet(kit_style::framedSheet(QStringLiteral("#closureCard"), QStringLiteral("white"), QStringLiteral("#E2E8F0"), 12));
    inside = new QVBoxLayout(frame);
    inside->setContentsMargins(16, 14, 16, 14);
    inside->setSpacing(8);
    return frame;
}

QLabel *heading(QVBoxLayout *into, const QString &icon)
{
    auto *row = new QHBoxLayout;
    auto *mark = new QLabel;
    mark->setPixmap(kit_icons::icon(icon, kit_style::kAccentBlue, 22).pixmap(22, 22));
    auto *text = new QLabel;
    text->setFont(kit_style::font(13, QFont::Bold));
    row->addWidget(mark);
    row->addWidget(text, 1);
    into->addLayout(row);
    return text;
}

QLabel *errorLabel()
{
    auto *l = new QLabel;
    l->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#E53935")));
    l->setVisible(false);
    return l;
}

void showError(QLabel *label, const QString &message)
{
    label->setText(message);
    label->setVisible(!message.isEmpty());
}

QLineEdit *moneyField()
{
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(QStringLiteral("0.00"));
    edit->setMinimumHeight(40);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Counted cash and a starting float keep what was typed: a text that is no amount is
    // told in words under the field, never mended into another figure out of sight.
    number_input::digitsAsTyped(edit);
    return edit;
}

// Two decimals; a value that rounds to zero shows without a minus sign.
QString money(double value)
{
    return money_round::text(value);
}

// A figure of the shift: its title, the total with the currency sign and the count.
QWidget *figureCard(const QString &title, double total, const QString &count, const QColor &colour, const QString &icon)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("figure"));
    QColor tint = colour;
    tint.setAlpha(26);
    frame->setStyleSheet(kit_style::framedSheet(QStringLiteral("#figure"), tint.name(QColor::HexArgb), colour.name(), 10));
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(12, 10, 12, 10);
    auto *top = new QHBoxLayout;
    auto *mark = new QLabel;
    mark->setPixmap(kit_icons::icon(icon, colour, 20).pixmap(20, 20));
    auto *name = new QLabel(title);
    name->setFont(kit_style::font(10, QFont::DemiBold));
    top->addWidget(mark);
    top->addWidget(name, 1);
    v->addLayout(top);
    auto *amountRow = new QHBoxLayout;
    auto *amount = new QLabel(money(total));
    amount->setObjectName(QStringLiteral("figureTotal"));
    amount->setFont(kit_style::font(14, QFont::Bold));
    amount->setStyleSheet(kit_style::textColorSheet(colour));
    amountRow->addWidget(amount);
    amountRow->addWidget(new DynamicCurrencyImage(24, 24));
    amountRow->addStretch(1);
    v->addLayout(amountRow);
    auto *countLabel = new QLabel(count + QLatin1Char(' ') + trKey("644"));
    countLabel->setStyleSheet(kit_style::greyTextSheet());
    v->addWidget(countLabel);
    return frame;
}

QHBoxLayout *cashRow(QLabel *&caption, QLabel *&value)
{
    auto *row = new QHBoxLayout;
    caption = new QLabel;
    caption->setFont(kit_style::font(11, QFont::DemiBold));
    value = new QLabel;
    value->setFont(kit_style::font(12, QFont::Bold));
    row->addWidget(caption, 1);
    row->addWidget(value);
    row->addWidget(new DynamicCurrencyImage(24, 24));
    return row;
}

} // namespace

LocalCashierClosure::LocalCashierClosure(QWidget *parent)
    : LocalCashierClosure(std::in_place_type<LocalCashierClosureControllerImp>, &MainLayoutFrame::localScreen, parent)
{
}

OnlineCashierClosure::OnlineCashierClosure(QWidget *parent)
    : LocalCashierClosure(std::in_place_type<OnlineCashierClosureControllerImp>, &MainLayoutFrame::online, parent)
{
}

void LocalCashierClosure::build(MainLayoutFrame::Maker makeFrame)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    QVBoxLayout *in = nullptr;
    column->addWidget(card(in));
    m_infoTitle = heading(in, QStringLiteral("person"));
    m_nameCaption = new QLabel;
    m_name = new QLineEdit;
    m_name->setReadOnly(true);
    m_name->setMinimumHeight(40);
    m_name->setStyleSheet(kit_style::greyTextSheet());
    m_nameError = errorLabel();
    in->addWidget(m_nameCaption);
    in->addWidget(m_name);
    in->addWidget(m_nameError);

    m_loadCard = card(in);
    column->addWidget(m_loadCard);
    m_loadTitle = heading(in, QStringLiteral("chart"));
    m_loadLine = new QLabel;
    m_loadLine->setStyleSheet(kit_style::greyTextSheet());
    m_load = new QPushButton;
    m_load->setIcon(kit_icons::icon(QStringLiteral("redo"), Qt::white, 18));
    m_load->setMinimumHeight(40);
    m_load->setStyleSheet(kit_style::blueButtonSheet(8, QStringLiteral("padding: 6px 16px;")));
    in->addWidget(m_loadLine);
    in->addWidget(m_load, 0, Qt::AlignLeft);
    connect(m_load, &QPushButton::clicked, this, [this] { m_controller->getCashierSummary(); });

    m_summaryCard = card(in);
    column->addWidget(m_summaryCard);
    m_openingCaption = new QLabel;
    m_opening = moneyField();
    m_openingError = errorLabel();
    in->addWidget(m_openingCaption);
    in->addWidget(m_opening);
    in->addWidget(m_openingError);
    m_summaryTitle = heading(in, QStringLiteral("chart"));
    m_period = new QLabel;
    m_period->setStyleSheet(kit_style::paddedPatchSheet(QStringLiteral("#EAF4FB"), 6, 6));
    in->addWidget(m_period);
    m_figures = new QGridLayout;
    m_figures->setSpacing(10);
    in->addLayout(m_figures);

    m_cashCard = card(in);
    column->addWidget(m_cashCard);
    m_cashTitle = heading(in, QStringLiteral("cash"));
    m_actualCaption = new QLabel;
    m_actual = moneyField();
    m_actualError = errorLabel();
    in->addWidget(m_actualCaption);
    in->addWidget(m_actual);
    in->addWidget(m_actualError);
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("cashBox"));
    box->setStyleSheet(kit_style::framedSheet(QStringLiteral("#cashBox"), QStringLiteral("#F8F9FA"), QStringLiteral("#E0E0E0"), 8));
    auto *boxRows = new QVBoxLayout(box);
    boxRows->addLayout(cashRow(m_expectedCaption, m_expected));
    boxRows->addLayout(cashRow(m_actualShownCaption, m_actualShown));
    boxRows->addLayout(cashRow(m_differenceCaption, m_difference));
    in->addWidget(box);
    m_notesCaption = new QLabel;
    m_notes = new QPlainTextEdit;
    m_notes->setFixedHeight(80);
    in->addWidget(m_notesCaption);
    in->addWidget(m_notes);

    m_close = new QPushButton;
    m_close->setMinimumHeight(50);
    m_close->setStyleSheet(kit_style::blueButtonSheet(10, QStringLiteral("font-weight: bold;")));
    column->addWidget(m_close);
    column->addStretch(1);
    connect(m_close, &QPushButton::clicked, this, [this] { m_controller->requestClosing(); });

    // A blank waits for the closing to be asked for; anything else is checked as it is typed.
    const auto checkTyped = [](QLabel *error, const QString &text, QString (*check)(const QString &)) {
        showError(error, text.trimmed().isEmpty() ? QString() : check(text));
    };
    connect(m_opening, &QLineEdit::textEdited, this, [this, checkTyped](const QString &text) {
        m_controller->openingBalanceController->setText(text);
        checkTyped(m_openingError, text, &LocalCashierClosureControllerImp::validateOpeningBalance);
        m_controller->updateOpeningBalance(text);
    });
    connect(m_actual, &QLineEdit::textEdited, this, [this, checkTyped](const QString &text) {
        m_controller->actualCashController->setText(text);
        checkTyped(m_actualError, text, &LocalCashierClosureControllerImp::validateActualCash);
        m_controller->updateActualCash(text);
    });
    connect(m_notes, &QPlainTextEdit::textChanged, this,
            [this] { m_controller->notesController->setText(m_notes->toPlainText()); });

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    const QString home = m_controller->backend().routePrefix() + QStringLiteral("Home");
    FrameOptions frame{true, trKey("634"), [home] { catalogue_window::replace(home); }, nullptr};
    m_frame = makeFrame(scroll, frame, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    connect(m_controller, &Controller::updated, this, &LocalCashierClosure::rebuild);
    connect(m_controller, &LocalCashierClosureControllerImp::validationFailed, this, &LocalCashierClosure::showFieldErrors);
    retranslate();
}

void LocalCashierClosure::retranslate()
{
    m_frame->setTitle(trKey("634"));
    m_infoTitle->setText(trKey("635"));
    m_nameCaption->setText(trKey("636"));
    m_name->setPlaceholderText(trKey("636"));
    m_name->setAccessibleName(trKey("636"));
    m_loadTitle->setText(trKey("637"));
    m_loadLine->setText(trKey("638"));
    m_openingCaption->setText(trKey("640"));
    m_opening->setAccessibleName(trKey("640"));
    m_summaryTitle->setText(trKey("641"));
    m_cashTitle->setText(trKey("651"));
    m_actualCaption->setText(trKey("652"));
    m_actual->setAccessibleName(trKey("652"));
    m_expectedCaption->setText(trKey("653"));
    m_actualShownCaption->setText(trKey("654"));
    m_differenceCaption->setText(trKey("655"));
    m_notesCaption->setText(trKey("657"));
    m_notes->setPlaceholderText(trKey("656"));
    m_notes->setAccessibleName(trKey("657"));
    m_close->setText(trKey("658"));
    m_close->setAccessibleName(trKey("658"));
    rebuild();
}

void LocalCashierClosure::showFieldErrors()
{
    showError(m_nameError, LocalCashierClosureControllerImp::validateCashierName(m_controller->cashierNameController->text()));
    showError(m_openingError,
              LocalCashierClosureControllerImp::validateOpeningBalance(m_controller->openingBalanceController->text()));
    showError(m_actualError, LocalCashierClosureControllerImp::validateActualCash(m_controller->actualCashController->text()));
}

void LocalCashierClosure::rebuild()
{
    LocalCashierClosureControllerImp *c = m_controller;
    if (m_name->text() != c->cashierNameController->text())
        m_name->setText(c->cashierNameController->text());
    if (m_opening->text() != c->openingBalanceController->text())
        m_opening->setText(c->openingBalanceController->text());
    const bool loaded = c->isSummaryLoaded;
    const bool loading = c->summaryStatusRequest == StatusRequest::loading;
    m_loadCard->setVisible(!loaded);
    m_load->setEnabled(!loading);
    m_load->setText(loading ? trKey("258") : trKey("639"));
    m_summaryCard->setVisible(loaded);
    m_cashCard->setVisible(loaded);
    m_close->setVisible(loaded);
    const bool closing = c->closeStatusRequest == StatusRequest::loading;
    m_close->setEnabled(!closing && !c->closingLocked);
    m_close->setText(closing ? trKey("258") : trKey("658"));

    const bool hasPeriod = c->summaryData.is_object() && c->summaryData.contains("period_info");
    m_period->setVisible(hasPeriod);
    if (hasPeriod) {
        QString period = QString::fromStdString(c->summaryData["period_info"].is_string()
                                                    ? c->summaryData["period_info"].get<std::string>()
                                                    : std::string());
        // Worded in the language of its reading: after a switch, in the language in force.
        const QString now = Translator::instance().language();
        for (const QString &other : {QStringLiteral("ar"), QStringLiteral("en")})
            if (other != now)
                for (const char *key : {"271", "272"})
                    period.replace(Translator::instance().text(other, QString::fromLatin1(key)), trKey(key));
        // Dates read left to right inside an Arabic line.
        static const QRegularExpression date(QStringLiteral("(\\d{4}-\\d{2}-\\d{2})"));
        period.replace(date, QStringLiteral("\u200E\\1\u200E"));
        m_period->setText(trKey("642") + period);
    }
    while (QLayoutItem *item = m_figures->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    struct Figure {
        const char *title, *kind;
        QColor colour;
        const char *icon;
    };
    const Figure figures[] = {
        {"643", "cash_sales", kGreen, "money"},         {"645", "network_sales", kBlue, "payments"},
        {"646", "deferred_sales", kOrange, "calendar"}, {"647", "exchange_sales", kPurple, "redo"},
        {"648", "cash_returns", kRed, "undo"},          {"649", "exchange_returns", kPurple, "redo"},
        {"650", "total_returns", kRed, "undo"},
    };
    for (int i = 0; i < 7; ++i) {
        const Figure &f = figures[i];
        QWidget *w = figureCard(trKey(f.title), c->totalOf(f.kind), c->countOf(f.kind), f.colour, QString::fromLatin1(f.icon));
        if (i < 6)
            m_figures->addWidget(w, i / 2, i % 2);
        else
            m_figures->addWidget(w, 3, 0, 1, 2);
    }

    m_expected->setText(money(c->getExpectedCash()));
    m_expected->setStyleSheet(kit_style::textColorSheet(kBlue));
    m_actualShown->setText(money(c->actualCash()));
    m_actualShown->setStyleSheet(kit_style::textColorSheet(kGreen));
    const double difference = c->getCashDifference();
    m_difference->setText(money(difference));
    m_difference->setStyleSheet(kit_style::textColorSheet(std::round(difference * 100) < 0 ? kRed : kGreen));
}
