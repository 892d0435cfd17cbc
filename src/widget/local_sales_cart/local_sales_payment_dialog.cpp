/*
 * Takes the payment of a sale on a card laid over the window: the cashier picks a payment option,
 * enters the amounts and saves, with or without printing. The amounts and the choice live in the
 * cart controller, while the dialog keeps the active field and the pad setting. Option cards, pad
 * keys and typed text change the cart and call its update; the cart's updated signal then runs
 * refresh, which redraws the card from the cart's figures. Saving closes the card first and starts
 * the cart's save afterwards.
 */
#include "widget/local_sales_cart/local_sales_payment_dialog.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/functions/money.h"
#include "core/services/my_services.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/spinner.h"
#include "widget/local_sales_cart/local_sales_success_dialog.h"
#include "widget/local_sales_cart/sales_cart_parts.h"
#include "core/functions/settings_options.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace sales_cart_parts;

namespace {

const QColor kBlue{0x19, 0x76, 0xD2};
const QColor kOrange{0xFB, 0x8C, 0x00};
const QColor kPurple{0x8E, 0x24, 0xAA};
const QColor kGrey{0x9E, 0x9E, 0x9E};

// The look of one option card. choice is the value stored in the cart as the selected payment, and
// key names the translated label.
struct OptionLook {
    const char *choice;
    const char *key;
    const char *icon;
    QColor color;
};

// The cards are laid out in this order. Each choice has to match a branch of chooseOption, or a
// click on its card leaves the cart as it was; refresh compares the same strings to pick icon and
// colour.
const OptionLook kOptions[] = {
    {"network_payment", "442", "payments", kOrange},
    {"cash_payment", "142", "cash", kit_style::kGreen},
    {"exchange_payment", "596", "undo", kBlue},
};

// accessible is the name a screen reader announces. The received amount passes an empty one,
// because its name depends on the payment option and is set by refresh.
QLineEdit *amountField(QWidget *parent, const QString &accessible)
{
    auto *edit = new QLineEdit(parent);
    edit->setAccessibleName(accessible);
    edit->setMinimumHeight(40);
    edit->setFont(kit_style::font(13, QFont::DemiBold));
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return edit;
}

QLabel *caption(const QString &text, QWidget *parent, int size = 11, QFont::Weight weight = QFont::DemiBold)
{
    auto *label = new QLabel(text, parent);
    label->setFont(kit_style::font(size, weight));
    return label;
}

// A labelled amount box: a small caption over a bold amount.
QWidget *amountBox(const QColor &color, QLabel *&title, QLabel *&amount, QWidget *parent)
{
    QWidget *box = tintedBox(color, parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(2);
    // Both labels start empty and are handed back through the references, for build or refresh to
    // fill.
    title = caption(QString(), box, 10);
    title->setStyleSheet(kit_style::clearTextSheet(color));
    amount = caption(QString(), box, 14, QFont::Bold);
    amount->setStyleSheet(kit_style::clearTextSheet(color));
    column->addWidget(title);
    column->addWidget(amount);
    return box;
}

} // namespace

// Returns null when there is no cart or no window to lie over, so callers have to test the result.
// Without a context widget the overlay's default window is used.
LocalSalesPaymentDialog *LocalSalesPaymentDialog::open(LocalSalesCartController *cart, QWidget *context)
{
    if (!cart)
        return nullptr;
    QWidget *window = context ? context->window() : OverlayLayer::defaultWindow();
    if (!window)
        return nullptr;
    installSaleSuccessDialog();
    auto *dialog = new LocalSalesPaymentDialog(cart);
    // A click beside the dialog does not close it.
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), false);
    // The layer is known only after the dialog is built, so the refresh in the constructor runs
    // without one. It is set before the layer opens, as isOpen and close work through it.
    dialog->m_layer = layer;
    layer->setCard(dialog);
    layer->open();
    return dialog;
}

// The cart must not be null, since it is used at once; open tests it. The pad setting is read
// before build, which takes the width, the number pad and the read-only state of the fields from
// it.
LocalSalesPaymentDialog::LocalSalesPaymentDialog(LocalSalesCartController *cart) : m_cart(cart)
{
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Opening: no active field, the pad setting read afresh, a card payment starts at the
    // full amount.
    MyServices *services = cart->myServices() ? cart->myServices() : MyServices::find();
    // Without services to ask, the pad is shown.
    m_padOn = services ? settings_options::isOn(services->store(), QStringLiteral("use_custom_keyboard")) : true;
    if (cart->selectedNetworkOrCashPayment() == QLatin1String("network_payment"))
        cart->receivedAmountController()->setText(money(cart->finalAmount()));
    build();
    connect(cart, &Controller::updated, this, &LocalSalesPaymentDialog::refresh);
    // The connection above acts from the next update on, so the first state is drawn by hand.
    refresh();
}

// False as long as no layer is set, which includes the time in the constructor.
bool LocalSalesPaymentDialog::isOpen() const
{
    return m_layer && m_layer->isOpen();
}

// Dismisses the layer that carries the card, not just this widget. QWidget::close is not virtual,
// so a call through a plain QWidget pointer does not come here.
void LocalSalesPaymentDialog::close()
{
    if (m_layer)
        m_layer->dismiss();
}

// Runs once, from the constructor, and creates the widgets of all payment kinds together. Which of
// them show, and the texts and colours that depend on the cart, are left to refresh, so a change
// of option hides and shows widgets but builds none anew.
void LocalSalesPaymentDialog::build()
{
    // With the pad the 900 pixels are shared 2 to 1 by the stretch factors at the end of build,
    // about 600 for the form and 300 for the keys. Without it the form has all 700.
    setFixedWidth(m_padOn ? 900 : 700);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *left = new QWidget(this);
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);

    // Header band.
    auto *band = new QWidget(left);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(kit_style::bandSheet(kBlue));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(20, 14, 20, 14);
    auto *bandIcon = new QLabel(band);
    bandIcon->setPixmap(kit_icons::pixmap(QStringLiteral("receipt"), 26, Qt::white));
    auto *bandTitle = caption(trKey("391"), band, 16, QFont::Bold);
    bandTitle->setStyleSheet(kit_style::textColorSheet(QStringLiteral("white")));
    bandRow->addWidget(bandIcon);
    bandRow->addWidget(bandTitle, 1);
    column->addWidget(band);

    // Payment box.
    auto *payment = new QWidget(left);
    auto *paymentColumn = new QVBoxLayout(payment);
    paymentColumn->setContentsMargins(20, 0, 20, 0);
    paymentColumn->setSpacing(10);
    auto *paymentTitleRow = new QHBoxLayout;
    auto *paymentIcon = new QLabel(payment);
    paymentIcon->setPixmap(kit_icons::pixmap(QStringLiteral("payments"), 22, kBlue));
    paymentTitleRow->addWidget(paymentIcon);
    paymentTitleRow->addWidget(caption(trKey("441"), payment, 14, QFont::Bold), 1);
    paymentColumn->addLayout(paymentTitleRow);

    // Stands alone in the payment box for a deferred sale, when refresh hides the options and the
    // amounts.
    m_creditLabel = caption(trKey("143"), payment, 22, QFont::Bold);
    m_creditLabel->setAlignment(Qt::AlignCenter);
    m_creditLabel->setMinimumHeight(120);
    paymentColumn->addWidget(m_creditLabel);

    m_cashContent = new QWidget(payment);
    auto *cashColumn = new QVBoxLayout(m_cashContent);
    cashColumn->setContentsMargins(0, 0, 0, 0);
    cashColumn->setSpacing(10);

    // The three option cards.
    auto *options = new QHBoxLayout;
    options->setSpacing(12);
    for (const OptionLook &look : kOptions) {
        auto *card = new QPushButton(m_cashContent);
        const QString choice = QString::fromLatin1(look.choice);
        card->setAccessibleName(trKey(look.key));
        card->setCursor(Qt::PointingHandCursor);
        card->setMinimumHeight(118);
        // Tab reaches the cards, Space or Enter chooses one: the keyboard alone switches
        // between card and cash.
        card->setFocusPolicy(Qt::StrongFocus);
        // The chosen card is told as checked, not by its colour alone.
        card->setCheckable(true);
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(6, 8, 6, 8);
        auto *image = new QLabel(card);
        // refresh finds the two labels of a card by these object names. If a name differs there,
        // the lookup gives null and that label silently stops following the choice.
        image->setObjectName(QStringLiteral("image"));
        image->setAlignment(Qt::AlignCenter);
        // The labels cover the button, so they let the mouse through to it.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *label = new QLabel(trKey(look.key), card);
        label->setObjectName(QStringLiteral("label"));
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        cardColumn->addWidget(image, 1);
        cardColumn->addWidget(label);
        // A click toggles the checkable card by itself. chooseOption then updates the cart and
        // refresh sets the check again from the cart's choice, so a click on the card already
        // chosen leaves it chosen.
        connect(card, &QPushButton::clicked, this, [this, choice] { chooseOption(choice); });
        options->addWidget(card, 1);
        m_options.emplace_back(choice, card);
    }
    cashColumn->addLayout(options);

    // Exchange box: the return number, its search, the credited amount.
    m_exchangeBox = tintedBox(kBlue, m_cashContent);
    auto *exchangeRow = new QHBoxLayout(m_exchangeBox);
    exchangeRow->setContentsMargins(10, 8, 10, 8);
    auto *returnColumn = new QVBoxLayout;
    returnColumn->addWidget(caption(trKey("608"), m_exchangeBox, 10));
    m_returnNumber = amountField(m_exchangeBox, trKey("608"));
    m_returnNumber->addAction(kit_icons::icon(QStringLiteral("receipt"), kBlue), QLineEdit::LeadingPosition);
    bind(m_returnNumber, m_cart->exchangeInvoiceIdController());
    returnColumn->addWidget(m_returnNumber);
    exchangeRow->addLayout(returnColumn, 2);
    m_search = sales_cart_parts::iconButton(kit_icons::icon(QStringLiteral("search"), Qt::white), trKey("553"), m_exchangeBox);
    m_search->setAccessibleName(trKey("553"));
    m_search->setMinimumHeight(40);
    m_search->setStyleSheet(kit_style::whiteTextButtonSheet(kBlue, 8, QStringLiteral("0 14px")));
    exchangeRow->addWidget(m_search, 0, Qt::AlignBottom);
    auto *creditColumn = new QVBoxLayout;
    creditColumn->addWidget(caption(trKey("609"), m_exchangeBox, 10));
    m_exchange = amountField(m_exchangeBox, trKey("609"));
    m_exchange->addAction(kit_icons::icon(QStringLiteral("money"), kPurple), QLineEdit::LeadingPosition);
    bind(m_exchange, m_cart->exchangeAmountController());
    // The credit is what the return's search found, never a figure typed at the counter.
    m_exchange->setReadOnly(true);
    // Tab and clicks pass over the credit as well, so the keyboard never stops on a field that
    // takes no input.
    m_exchange->setFocusPolicy(Qt::NoFocus);
    creditColumn->addWidget(m_exchange);
    exchangeRow->addLayout(creditColumn, 2);
    cashColumn->addWidget(m_exchangeBox);
    // Shared by the search button and Enter in the return number; an empty number starts no
    // search. The event filter is not installed on this field, so Enter here searches, while in
    // the amount fields it saves and prints.
    const auto search = [this] {
        if (m_cart && !m_returnNumber->text().isEmpty())
            m_cart->searchExchangeInvoice(m_returnNumber->text());
    };
    connect(m_search, &QPushButton::clicked, this, search);
    connect(m_returnNumber, &QLineEdit::returnPressed, this, search);
    paymentColumn->addWidget(m_cashContent);

    // Amounts box (every cash option).
    m_amountsBox = tintedBox(kit_style::kGreen, payment, 1, 0.04);
    auto *amountsColumn = new QVBoxLayout(m_amountsBox);
    amountsColumn->setContentsMargins(10, 8, 10, 8);
    auto *firstRow = new QHBoxLayout;
    firstRow->setSpacing(10);
    auto *receivedColumn = new QVBoxLayout;
    m_receivedLabel = caption(QString(), m_amountsBox, 10);
    receivedColumn->addWidget(m_receivedLabel);
    m_received = amountField(m_amountsBox, QString());
    bind(m_received, m_cart->receivedAmountController());
    receivedColumn->addWidget(m_received);
    firstRow->addLayout(receivedColumn, 3);
    QLabel *baseTitle = nullptr;
    QWidget *baseBox = amountBox(kBlue, baseTitle, m_baseLabel, m_amountsBox);
    baseTitle->setText(trKey("612"));
    firstRow->addWidget(baseBox, 2);
    // This box shows its caption and amount in one text, which refresh writes into the amount
    // label, so the separate title is hidden.
    QLabel *unused = nullptr;
    m_exchangeCreditBox = amountBox(kPurple, unused, m_exchangeCreditLabel, m_amountsBox);
    unused->hide();
    firstRow->addWidget(m_exchangeCreditBox, 2);
    m_resultBox = amountBox(kit_style::kGreen, m_resultTitle, m_resultLabel, m_amountsBox);
    firstRow->addWidget(m_resultBox, 2);
    amountsColumn->addLayout(firstRow);

    // One widget holds the whole second row, so refresh can hide the cash field and the required
    // amount in one step.
    m_cashRow = new QWidget(m_amountsBox);
    auto *secondRow = new QHBoxLayout(m_cashRow);
    secondRow->setContentsMargins(0, 0, 0, 0);
    auto *cashFieldColumn = new QVBoxLayout;
    cashFieldColumn->addWidget(caption(trKey("615"), m_cashRow, 10));
    m_cash = amountField(m_cashRow, trKey("615"));
    m_cash->addAction(kit_icons::icon(QStringLiteral("money"), kit_style::kGreen), QLineEdit::LeadingPosition);
    bind(m_cash, m_cart->cashAmountController());
    cashFieldColumn->addWidget(m_cash);
    secondRow->addLayout(cashFieldColumn, 3);
    QLabel *requiredTitle = nullptr;
    m_cashRequiredBox = amountBox(kOrange, requiredTitle, m_cashRequiredLabel, m_cashRow);
    requiredTitle->setText(trKey("615"));
    secondRow->addWidget(m_cashRequiredBox, 2);
    secondRow->addStretch(2);
    amountsColumn->addWidget(m_cashRow);
    paymentColumn->addWidget(m_amountsBox);
    column->addWidget(payment);
    column->addStretch(1);

    // Cancel, Save, Save and Print.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 0, 20, 0);
    buttons->setSpacing(10);
    // The disabled background shows while a save runs, when refresh disables the two save buttons.
    const auto button = [this](const QString &text, const char *icon, const QColor &color) {
        auto *b = sales_cart_parts::iconButton(kit_icons::icon(QString::fromLatin1(icon), Qt::white), text, this);
        b->setAccessibleName(text);
        b->setMinimumHeight(46);
        b->setFont(kit_style::font(13, QFont::Bold));
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(kit_style::whiteTextButtonSheet(color, 10, QStringLiteral("0 12px"))
                         + kit_style::disabledBackgroundSheet(color.lighter(140).name()));
        return b;
    };
    m_cancel = button(trKey("141"), "cancel", kGrey);
    m_save = button(trKey("104"), "check_circle", kBlue);
    m_savePrint = button(trKey("140"), "print", kit_style::kGreen);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_save, 1);
    buttons->addWidget(m_savePrint, 1);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(m_save, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_savePrint, &QPushButton::clicked, this, [this] { finish(true); });

    outer->addWidget(left, m_padOn ? 2 : 1);
    if (m_padOn)
        outer->addWidget(buildPad(), 1);

    for (QLineEdit *field : {m_received, m_cash}) {
        // The filter sees a field's events before the field does: a press makes it the active one,
        // and Enter finishes the sale.
        field->installEventFilter(this);
        // With the pad the amounts come from its keys only.
        field->setReadOnly(m_padOn);
        // Tab skips the amounts while the pad is on, but a click still reaches a field and makes
        // it the one the keys write to.
        if (m_padOn)
            field->setFocusPolicy(Qt::ClickFocus);
        // A typed amount is the cart's as a pad key's is: the change, the amount still
        // required and the cash row follow each key.
        connect(field, &QLineEdit::textEdited, this, [this] {
            // textEdited is emitted for the user's own edits, not for setText. With textChanged,
            // each amount set by code, such as the full amount of a card payment, would call
            // update from here too.
            if (m_cart)
                m_cart->update();
        });
    }
}

// Builds the keys and records each with its text, which is also what a click hands to pressPadKey.
QWidget *LocalSalesPaymentDialog::buildPad()
{
    auto *pad = new QWidget(this);
    // A number pad keeps the layout of the keyboard's keypad in either language.
    pad->setLayoutDirection(Qt::LeftToRight);
    auto *grid = new QGridLayout(pad);
    grid->setContentsMargins(12, 70, 16, 16);
    grid->setSpacing(8);
    const QStringList keys = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                              QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                              QStringLiteral("9"), QStringLiteral("."), QStringLiteral("0"), QStringLiteral("⌫")};
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys[i];
        auto *b = new QPushButton(key, pad);
        // The erase sign is not a word a screen reader can announce well, so that key gets a
        // spoken name.
        b->setAccessibleName(key == QStringLiteral("⌫") ? ui_texts::pick("حذف", "Backspace") : key);
        b->setMinimumSize(64, 58);
        // The keys take no focus, so pressing one leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(kit_style::font(18, QFont::Bold));
        b->setStyleSheet(key == QStringLiteral("⌫")   ? kit_style::filledPadKeySheet(kit_style::kRed)
                         : key == QStringLiteral(".") ? kit_style::filledPadKeySheet(kit_style::kGreen)
                                                      : kit_style::plainPadKeySheet(kBlue));
        connect(b, &QPushButton::clicked, this, [this, key] { pressPadKey(key); });
        // Three keys to a row, filled in list order: "0" has index 10, so it lands in row 3,
        // column 1, the middle of the last row.
        grid->addWidget(b, i / 3, i % 3);
        m_keys.emplace_back(key, b);
    }
    // Row 4 holds no key. It takes the spare height, which keeps the keys together at the top.
    grid->setRowStretch(4, 1);
    return pad;
}

// Gives null for Field::none, so callers have to test the result.
QLineEdit *LocalSalesPaymentDialog::fieldOf(Field field) const
{
    switch (field) {
    case Field::received: return m_received;
    case Field::cash: return m_cash;
    case Field::none: break;
    }
    return nullptr;
}

// The choice is the cart's value, such as "cash_payment", not the label on the card. An unknown
// one gives null.
QPushButton *LocalSalesPaymentDialog::optionButton(const QString &choice) const
{
    for (const auto &[c, b] : m_options)
        if (c == choice)
            return b;
    return nullptr;
}

// Looks a key up by the exact text on it, the erase sign included; null when there is none.
QPushButton *LocalSalesPaymentDialog::padKey(const QString &key) const
{
    for (const auto &[k, b] : m_keys)
        if (k == key)
            return b;
    return nullptr;
}

// The active field is the dialog's own state and no change of the cart, so no signal comes and the
// redraw is called directly.
void LocalSalesPaymentDialog::activate(Field field)
{
    m_active = field;
    refresh();
}

// Edits the text in the cart's controller, not in the widget, and always at its end, whatever the
// cursor position. From "12", the keys "." and "5" give "12.5"; a second "." is ignored, and erase
// goes back to "12.". With no active field, or nothing left to erase, the press is dropped without
// an update.
void LocalSalesPaymentDialog::pressPadKey(const QString &key)
{
    if (!m_cart)
        return;
    TextController *target = nullptr;
    switch (m_active) {
    case Field::received: target = m_cart->receivedAmountController(); break;
    case Field::cash: target = m_cart->cashAmountController(); break;
    case Field::none: return;
    }
    QString text = target->text();
    if (key == QStringLiteral("⌫")) {
        if (text.isEmpty())
            return;
        text.chop(1);
    } else if (key == QStringLiteral(".")) {
        if (text.contains(QLatin1Char('.')))
            return;
        text += key;
    } else {
        text += key;
    }
    target->setText(text);
    m_cart->update();
}

// Sets the choice and the amounts that go with it, makes the received amount active, and calls
// update once at the end, so that redraw sees choice and amounts together. Amounts entered under
// the previous option are replaced or cleared.
void LocalSalesPaymentDialog::chooseOption(const QString &choice)
{
    if (!m_cart)
        return;
    LocalSalesCartController *cart = m_cart;
    if (choice == QLatin1String("network_payment")) {
        cart->setSelectedNetworkOrCashPayment(choice);
        // With a final amount of 80 the field starts at 80 and the cash is empty. The cashier can
        // lower it, and refresh then works out the rest as the cash required.
        cart->receivedAmountController()->setText(sale_numbers::shortestText(cart->finalAmount()));
        cart->cashAmountController()->clear();
        m_active = Field::received;
    } else if (choice == QLatin1String("cash_payment")) {
        cart->setSelectedNetworkOrCashPayment(choice);
        // The credit of an exchange chosen earlier does not belong to a plain cash payment.
        cart->clearExchange();
        cart->receivedAmountController()->clear();
        cart->cashAmountController()->clear();
        m_active = Field::received;
    } else if (choice == QLatin1String("exchange_payment")) {
        cart->setSelectedNetworkOrCashPayment(choice);
        cart->clearReceivedAmount();
        cart->cashAmountController()->clear();
        // The credit comes from the search; the pad keys in the cash on top of it.
        m_active = Field::received;
    } else {
        // An unknown choice leaves before update, with the cart unchanged.
        return;
    }
    cart->update();
}

// True only while this dialog's cart is still the registered one. Once another cart has taken its
// place, or none is registered, the dialog may still be open but finish must not save through it.
bool LocalSalesPaymentDialog::screenStillShown() const
{
    return m_cart && Registry::instance().find<LocalSalesCartController>() == m_cart.data();
}

// Does nothing while a save is running, so a second click or Enter does not start another. When
// the cart is no longer the registered one, the card closes and nothing is saved.
void LocalSalesPaymentDialog::finish(bool print)
{
    if (!m_cart || m_cart->isSaving())
        return;
    // Closing dismisses the layer that holds this dialog, so what is needed afterwards is taken
    // into locals first. After close no member is read; the guarded copy also tells whether the
    // cart itself outlived the closing.
    QPointer<LocalSalesCartController> cart = m_cart;
    const bool shown = screenStillShown();
    close();
    if (!shown || !cart)
        return;
    if (print)
        cart->saveAndPrintInvoice();
    else
        cart->saveInvoice();
}

// Handles the two amount fields; events of other widgets go straight to the base class. A press or
// focus change is noted and still passed on, so the field reacts as usual.
bool LocalSalesPaymentDialog::eventFilter(QObject *watched, QEvent *event)
{
    const auto field = [&]() -> Field {
        if (watched == m_received) return Field::received;
        if (watched == m_cash) return Field::cash;
        return Field::none;
    }();
    if (field == Field::none)
        return QWidget::eventFilter(watched, event);
    // Without the pad, focus gained by Tab also makes a field active. With it only a press counts,
    // so focus that arrives in another way does not change where the keys write. A field that is
    // already active causes no redraw.
    if (event->type() == QEvent::MouseButtonPress || (event->type() == QEvent::FocusIn && !m_padOn)) {
        if (m_active != field)
            activate(field);
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter in an amount is the same as Save and Print. Returning true stops the event, so it
        // does not go on to a field whose layer has just been dismissed.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            finish(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Redraws the card from the cart; it runs on each update, on a change of the active field and once
// from the constructor. It has to stay free of changes to the cart and calls to its update: the
// updated signal leads back here, and the two would call each other without end.
void LocalSalesPaymentDialog::refresh()
{
    if (!m_cart)
        return;
    LocalSalesCartController *cart = m_cart;
    const bool credit = cart->selectedPaymentMethod() == QLatin1String("deferred");
    const QString choice = cart->selectedNetworkOrCashPayment();
    const bool network = choice == QLatin1String("network_payment");
    const bool exchange = choice == QLatin1String("exchange_payment");
    m_creditLabel->setVisible(credit);
    m_cashContent->setVisible(!credit);
    m_amountsBox->setVisible(!credit);

    for (const auto &[value, card] : m_options) {
        QColor color = kGrey;
        for (const OptionLook &look : kOptions)
            if (value == QLatin1String(look.choice))
                color = look.color;
        const bool selected = value == choice;
        // setChecked does not emit clicked, the signal chooseOption is connected to, so setting
        // the check here does not count as a new choice.
        card->setChecked(selected);
        card->setStyleSheet(kit_style::paymentOptionSheet(selected, color));
        if (auto *image = card->findChild<QLabel *>(QStringLiteral("image")))
            image->setPixmap(kit_icons::pixmap(QString::fromLatin1(
                                                   value == QLatin1String("network_payment") ? "payments"
                                                   : value == QLatin1String("cash_payment") ? "cash" : "undo"),
                                               70, selected ? color : kGrey));
        if (auto *label = card->findChild<QLabel *>(QStringLiteral("label"))) {
            label->setFont(kit_style::font(12, selected ? QFont::DemiBold : QFont::Normal));
            label->setStyleSheet(kit_style::textColorSheet(selected ? color : kit_style::kGreyText));
        }
    }

    m_exchangeBox->setVisible(exchange);
    setBoxColour(m_exchangeBox, kBlue);
    // The box is drawn more strongly while the received amount is active, which shows where the
    // pad's keys go.
    setBoxColour(m_amountsBox, kit_style::kGreen, m_active == Field::received ? 2 : 1,
                 m_active == Field::received ? 0.08 : 0.03);

    m_receivedLabel->setText(trKey(network ? "610" : "611"));
    m_received->setAccessibleName(m_receivedLabel->text());
    // The leading icon depends on the option, so the old one is removed before the new one is
    // added; otherwise each redraw would put one more icon in the field. actions returns a list of
    // its own, so removing while going through it does not disturb the loop.
    const QList<QAction *> actions = m_received->actions();
    for (QAction *a : actions)
        m_received->removeAction(a);
    m_received->addAction(kit_icons::icon(QString::fromLatin1(network ? "payments" : "money"), kit_style::kGreen),
                          QLineEdit::LeadingPosition);

    const double finalAmount = cart->finalAmount();
    m_baseLabel->setText(money(finalAmount));
    const double exchangeAmount = cart->exchangeAmount();
    // Stays hidden under the exchange option until there is a credit above zero to show.
    m_exchangeCreditBox->setVisible(exchange && exchangeAmount > 0);
    m_exchangeCreditLabel->setText(trKey("609") + QStringLiteral(" : ") + money(exchangeAmount));

    const double remaining = cart->remainingAmount();
    // A card above the net is no change due: the customer gave no cash to hand back.
    const bool cardAbove = network && cart->cardAboveNet();
    // The sign of remaining picks the title and colour, and the amount is shown without it: 5
    // reads as 5 in green, as change, and -15 as 15 in red, as still owed. Exactly 0 counts as
    // change. A card above the net turns red whatever the sign.
    m_resultIsChange = remaining >= 0 && !cardAbove;
    const QColor resultColor = m_resultIsChange ? kit_style::kGreen : kit_style::kRed;
    setBoxColour(m_resultBox, resultColor);
    m_resultTitle->setText(cardAbove ? ui_texts::pick("أكثر من المبلغ الأساسي", "Above the Base Amount")
                                     : trKey(m_resultIsChange ? "614" : "613"));
    for (QLabel *l : {m_resultTitle, m_resultLabel})
        l->setStyleSheet(kit_style::clearTextSheet(resultColor));
    m_resultLabel->setText(money(std::abs(remaining)));

    const double networkAmount = cart->networkAmount();
    const bool cashRow = cart->cashAsked();
    m_cashRow->setVisible(cashRow);
    // What the card leaves to be paid in cash: 100 with 60 on the card leaves 40. The rounding
    // matters for the comparison below: 1.1 less 1.0 in binary comes out slightly above 0.1, and
    // cash of exactly 0.10 would still count as short.
    const double missing = money_round::cents(finalAmount - networkAmount);
    // With 40 missing the box stays for cash of 30 and goes at 40.
    m_cashRequiredBox->setVisible(cashRow && cart->cashAmount() < missing);
    m_cashRequiredLabel->setText(money(missing));

    // A save in progress: the buttons show only a turning circle and do nothing.
    const bool saving = cart->isSaving();
    const std::pair<QPushButton *, const char *> saves[] = {{m_save, "104"}, {m_savePrint, "140"}};
    for (const auto &[button, key] : saves) {
        button->setEnabled(!saving);
        button->setText(saving ? QString() : trKey(key));
        button->setIcon(saving ? QIcon() : kit_icons::icon(QString::fromLatin1(button == m_save ? "check_circle" : "print"), Qt::white));
        auto *spinner = button->findChild<Spinner *>();
        // The circle is created at the first save and kept as a child of the button, so later
        // redraws find it and only show or hide it.
        if (saving && !spinner) {
            spinner = new Spinner(20, 2.5, button);
            // Centres the 20 pixel circle: in a button 120 wide and 46 high it sits at 50, 13. The
            // place is worked out only when the circle is created.
            spinner->move((button->width() - 20) / 2, (button->height() - 20) / 2);
        }
        // A child added to a button already on screen stays hidden until it is shown, so a new
        // circle needs this call too.
        if (spinner)
            spinner->setVisible(saving);
    }
    // The exchange box and the cash row come and go: the card keeps room for them.
    if (m_layer && m_layer->isOpen() && sizeHint().height() != height())
        m_layer->refit();
}

// Only the inside of the rounded path is filled; the four corners stay unpainted, and what lies
// behind the card shows there.
void LocalSalesPaymentDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 14, 14);
    p.fillPath(path, Qt::white);
}
