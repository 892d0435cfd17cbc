/*
 * Lets the user pay towards one of a party's unpaid invoices, with the payment's state kept in
 * PartyPaymentController and not in the widgets. Choices and typed text go to the controller, and
 * its changed signal runs refresh(), which redraws the method buttons, the remaining amount, the
 * error and the Confirm button from that state. confirm() awaits the controller's save and, on
 * success, dismisses the dialog and then calls the callback given to open(). The card's height
 * depends on the window behind the layer, so it can be fitted only once the layer is known.
 */
#include "widget/parties/party_payment_dialog.h"

#include "core/functions/bidi_text.h"
#include "controller/local_controller/local_party/party_payment_controller.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/translator.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_forms.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/ui_texts.h"

#include <QCoro/QCoroTask>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 450;

// Made without a parent, as are most widgets of this form; the layout or scroll area that takes
// them gives them one.
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(kit_style::font(9, QFont::DemiBold));
    return label;
}

} // namespace

PartyPaymentDialog *PartyPaymentDialog::open(PartyPaymentController *payment, QWidget *context, std::function<void()> onPaid)
{
    QWidget *window = context ? context->window() : OverlayLayer::defaultWindow();
    // On this early return the controller keeps its old parent, so it is still the caller's to
    // release. Once the constructor has run, it is deleted along with the dialog.
    if (!payment || !window)
        return nullptr;
    auto *dialog = new PartyPaymentDialog(payment, std::move(onPaid));
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), true);
    // Set before fitHeight(), which returns without doing anything while there is no layer.
    // Fitting before open() gives the card its final size by the time it appears.
    dialog->m_layer = layer;
    layer->setCard(dialog);
    dialog->fitHeight();
    layer->open();
    // Choosing an invoice comes first, since Confirm stays disabled until there is one.
    dialog->m_invoices->setFocus(Qt::OtherFocusReason);
    return dialog;
}

PartyPaymentDialog::PartyPaymentDialog(PartyPaymentController *payment, std::function<void()> onPaid)
    : m_payment(payment), m_onPaid(std::move(onPaid))
{
    // The dialog owns the payment's state from now on.
    payment->setParent(this);
    setFixedWidth(kWidth);
    const PartySide &side = payment->side();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("band"));
    band->setStyleSheet(kit_style::topBandSheet(QStringLiteral("#band"), kit_style::kAccentBlue));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(16, 12, 10, 12);
    auto *icon = new QLabel;
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("payments"), 28, Qt::white));
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(trKey(side.paymentTitleKey));
    title->setFont(kit_style::font(13, QFont::Bold));
    title->setStyleSheet(kit_style::textColorSheet(QStringLiteral("white")));
    auto *party = new QLabel(payment->partyName());
    party->setStyleSheet(kit_style::textColorSheet(QStringLiteral("white")));
    titles->addWidget(title);
    titles->addWidget(party);
    m_close = new IconTextButton(kit_icons::icon(QStringLiteral("cancel"), Qt::white), QString());
    m_close->setFlat(true);
    // The button shows only an icon, so a screen reader needs this name.
    m_close->setAccessibleName(ui_texts::pick("إغلاق", "Close"));
    m_close->setCursor(Qt::PointingHandCursor);
    bandRow->addWidget(icon);
    bandRow->addLayout(titles, 1);
    bandRow->addWidget(m_close, 0, Qt::AlignTop);
    outer->addWidget(band);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(8);

    m_invoices = new QComboBox;
    m_invoices->setMinimumHeight(40);
    m_invoices->setAccessibleName(trKey("297"));
    m_invoices->setPlaceholderText(trKey("297"));
    // The invoices are read once, here, so the controller's list must be filled before the dialog
    // is opened; refresh() does not rebuild it. Each entry carries its id as item data, so the
    // displayed text never has to be parsed.
    for (const PartyPaymentController::UnpaidInvoice &invoice : payment->invoices)
        m_invoices->addItem(ltrIsolated(QStringLiteral("#") + invoice.id) + QStringLiteral("   ") + trKey("298")
                                + PartyPaymentController::amountText(invoice.remaining),
                            invoice.id);
    // Index -1 selects nothing and shows the placeholder, so the first invoice does not look as if
    // it were already chosen.
    m_invoices->setCurrentIndex(-1);
    column->addWidget(m_invoices);

    column->addWidget(caption(trKey("274")));
    auto *methods = new QHBoxLayout;
    m_cash = new IconTextButton(kit_icons::icon(QStringLiteral("money"), kit_style::kGreen), trKey("292"));
    m_bank = new IconTextButton(kit_icons::icon(QStringLiteral("business"), kit_style::kAccentBlue), trKey("293"));
    for (QPushButton *b : {m_cash, m_bank}) {
        b->setAccessibleName(b->text());
        b->setCursor(Qt::PointingHandCursor);
        methods->addWidget(b);
    }
    column->addLayout(methods);

    column->addWidget(caption(trKey("299")));
    m_amount = new QLineEdit;
    m_amount->setMinimumHeight(40);
    m_amount->setAccessibleName(trKey("299"));
    m_amount->setPlaceholderText(trKey("299"));
    // A hint for on-screen keyboards only; it does not stop other characters from being typed.
    // What is wrong with an amount comes from the controller's amountError.
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_amount);
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("amountError"));
    m_error->setStyleSheet(kit_style::textColorSheet(kit_style::kRed));
    m_error->setWordWrap(true);
    column->addWidget(m_error);

    column->addWidget(caption(trKey("300")));
    m_notes = new QPlainTextEdit;
    m_notes->setAccessibleName(trKey("300"));
    m_notes->setPlaceholderText(trKey("300"));
    // Three lines of text plus 16 px: a line spacing of 17 gives 67.
    m_notes->setFixedHeight(QFontMetrics(m_notes->font()).lineSpacing() * 3 + 16);
    column->addWidget(m_notes);

    m_remainingBox = new QFrame;
    m_remainingBox->setObjectName(QStringLiteral("remainingBox"));
    m_remainingBox->setStyleSheet(kit_style::framedSheet(QStringLiteral("#remainingBox"), QStringLiteral("#FFF7ED"), QStringLiteral("#FDBA74"), 8));
    auto *remainingRow = new QHBoxLayout(m_remainingBox);
    remainingRow->setContentsMargins(12, 8, 12, 8);
    m_remaining = new QLabel;
    m_remaining->setFont(kit_style::font(11, QFont::Bold));
    remainingRow->addWidget(m_remaining);
    remainingRow->addWidget(new DynamicCurrencyImage(24, 24));
    remainingRow->addStretch(1);
    column->addWidget(m_remainingBox);

    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(trKey("141"));
    m_cancel->setStyleSheet(kit_style::whiteFramedButtonSheet(QStringLiteral("#E2E8F0"), QStringLiteral("10px")));
    m_confirm = new IconTextButton(kit_icons::icon(QStringLiteral("check_circle"), Qt::white), trKey("305"));
    // The second sheet is appended for the disabled state, so Confirm turns grey whenever
    // refresh() disables it.
    m_confirm->setStyleSheet(kit_style::whiteTextButtonSheet(kit_style::kGreen, 8, QStringLiteral("10px"))
                             + kit_style::disabledBackgroundSheet(QStringLiteral("#BDBDBD")));
    for (QPushButton *b : {m_cancel, m_confirm}) {
        b->setAccessibleName(b->text());
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b, 1);
    }
    column->addLayout(buttons);

    auto *scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the body's background filling on. With it off here
    // and on the viewport, the white card painted by paintEvent() shows through.
    body->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
    m_scroll = scroll;
    m_body = body;

    connect(m_close, &QPushButton::clicked, this, &PartyPaymentDialog::close);
    connect(m_cancel, &QPushButton::clicked, this, &PartyPaymentDialog::close);
    connect(m_confirm, &QPushButton::clicked, this, &PartyPaymentDialog::confirm);
    // activated is emitted for the user's picks and not for setCurrentIndex(), so the reset to -1
    // above could not choose anything. Picking the same entry again does call choose() again.
    connect(m_invoices, &QComboBox::activated, this,
            [this](int index) { m_payment->choose(m_invoices->itemData(index).toString()); });
    connect(m_cash, &QPushButton::clicked, this, [this] { m_payment->setPaymentMethod(QStringLiteral("cash")); });
    connect(m_bank, &QPushButton::clicked, this, [this] { m_payment->setPaymentMethod(QStringLiteral("bank")); });
    connect(m_amount, &QLineEdit::textEdited, m_payment->amount, &TextController::setText);
    // Brings amounts set by code into the field. After typing, the texts are already equal and
    // setText() is skipped, so the cursor stays where the user left it.
    connect(m_payment->amount, &TextController::textChanged, this, [this](const QString &text) {
        if (m_amount->text() != text)
            m_amount->setText(text);
    });
    // Notes travel one way only: text set on the controller does not appear in this box.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_payment->notes->setText(m_notes->toPlainText()); });
    connect(m_amount, &QLineEdit::returnPressed, this, &PartyPaymentDialog::confirm);
    connect(m_payment, &PartyPaymentController::changed, this, &PartyPaymentDialog::refresh);
    // Runs last because it touches widgets created throughout the constructor. The layer is not
    // set yet, so the height is left to open().
    refresh();
}

bool PartyPaymentDialog::isOpen() const
{
    return m_layer && m_layer->isOpen();
}

// Takes the place of QWidget::close() for the buttons connected above, so leaving the form goes
// through the layer.
void PartyPaymentDialog::close()
{
    if (m_layer)
        m_layer->dismiss();
}

void PartyPaymentDialog::confirm()
{
    // Enter in the amount field comes here without passing the Confirm button, so its disabled
    // state is not enough: this check stops a payment with no invoice or a second one while the
    // first is being saved.
    if (!m_payment->chosenInvoice || m_payment->saving)
        return;
    QPointer<PartyPaymentDialog> self(this);
    auto onPaid = m_onPaid;
    // The coroutine outlives this statement, so the lambda captures nothing and takes its values
    // as parameters, which are copied into the coroutine's frame. Captures would belong to the
    // temporary lambda and be gone after the first suspension.
    [](QPointer<PartyPaymentDialog> self, PartyPaymentController *payment, std::function<void()> onPaid) -> QCoro::Task<> {
        QCoro::Task<bool> confirming = payment->confirm();
        const bool paid = co_await confirming;
        // A payment that did not go through leaves the form open with its entries. The guard is
        // tested after the wait because the dialog may have been deleted meanwhile.
        if (!paid || !self)
            co_return;
        // Dismissed first, so the callback runs with the form already on its way out. The callback
        // is the frame's own copy and does not depend on the dialog.
        self->close();
        if (onPaid)
            onPaid();
    }(self, m_payment, onPaid);
}

void PartyPaymentDialog::refresh()
{
    const bool chosen = m_payment->chosenInvoice.has_value();
    // Any method other than "cash" is shown as bank, so one of the two buttons is always
    // highlighted.
    const bool cash = m_payment->paymentMethod == QLatin1String("cash");
    m_cash->setStyleSheet(kit_style::paymentMethodSheet(cash, kit_style::kGreen));
    m_bank->setStyleSheet(kit_style::paymentMethodSheet(!cash, kit_style::kAccentBlue));
    m_cash->setIcon(kit_icons::icon(QStringLiteral("money"), cash ? QColor(Qt::white) : kit_style::kGreen));
    m_bank->setIcon(kit_icons::icon(QStringLiteral("business"), !cash ? QColor(Qt::white) : kit_style::kAccentBlue));
    m_remainingBox->setVisible(chosen);
    m_remaining->setText(trKey("298") + PartyPaymentController::amountText(m_payment->remaining));
    m_error->setText(m_payment->amountError);
    m_error->setVisible(!m_payment->amountError.isEmpty());
    // The empty sheet removes the error marking once the amount is accepted again.
    m_amount->setStyleSheet(m_payment->amountError.isEmpty()
                                ? QString()
                                : kit_style::wrongFieldSheet(kit_style::kRed));
    // The same two conditions as the check in confirm(); keep them in step.
    m_confirm->setEnabled(chosen && !m_payment->saving);
    // Comes last, because showing or hiding the error and the remaining box changes the height the
    // body asks for.
    fitHeight();
}

void PartyPaymentDialog::fitHeight()
{
    // The whole form shows unless the window is too short for it; then it scrolls.
    if (!m_layer || !m_layer->parentWidget())
        return;
    const QSize window = m_layer->parentWidget()->size();
    // The body gets its wanted height plus 4, limited to the window's height less 140, with 200 as
    // the lowest limit. For a body of 520, a window of 800 gives 524 and no scrolling, a window of
    // 600 gives 460 and scrolls, and a window of 300 gives 200.
    m_scroll->setFixedHeight(std::min(std::max(200, window.height() - 140), m_body->sizeHint().height() + 4));
    adjustSize();
    // An open card is centred again after its height changes: 450 wide in a window of 1000, it
    // starts at x = 275. Before opening, its place is left alone.
    if (m_layer->isOpen())
        move((window.width() - width()) / 2, (window.height() - height()) / 2);
}

void PartyPaymentDialog::paintEvent(QPaintEvent *)
{
    // Nothing is painted outside the 14 px corners, so the dimmed window stays visible there.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 14, 14);
    p.fillPath(path, Qt::white);
}
