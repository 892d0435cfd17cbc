/*
 * Builds a bar of switches, number fields, amount boxes, payment chips and one action button, and
 * keeps it in step with the cart found in the Registry. User input goes into the cart's setters
 * and text controllers; the cart's updated signal brings the result back through refresh. That
 * method compares shapeKey with the key kept at the last rebuild: the same key means new texts in
 * the existing boxes, another key means a new m_content. The two number fields stand outside this
 * cycle, made once in the constructor and moved into each new content. Without a cart the bar
 * still builds, with tax on, cash marked and zero amounts.
 */
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"

#include "core/functions/custom_default_dialogs.h"

#include "controller/form_controls.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "platform/registry.h"
#include "platform/scan_pace.h"
#include "platform/translator.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/spinner.h"
#include "widget/general/ui_texts.h"
#include "widget/local_sales_cart/sales_cart_parts.h"
#include "widget/general/number_input.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

namespace {

using ui_texts::money;

const QColor kOrange{0xF5, 0x7C, 0x00};
// The amount boxes: subtotal, tax and net.
const QColor kDarkGreen{0x2E, 0x7D, 0x32};
const QColor kDarkOrange{0xE6, 0x51, 0x00};
const QColor kDarkBlue{0x15, 0x65, 0xC0};

// "Tax 15%": the Arabic text of the key carries no blank of its own before the percent.
QString taxLabel(const LocalSalesCartController *cart)
{
    QString label = trKey("205");
    // The empty test has to come first, since back() may not be called on an empty string. The
    // blank test keeps a translation that already ends in one from getting two.
    if (!label.isEmpty() && !label.back().isSpace())
        label += QLatin1Char(' ');
    // The rate the amount is computed with: a refused one counts as none.
    const QString rate = !cart ? QString() : cart->taxRateAccepted() ? cart->taxPercentController()->text() : QStringLiteral("0");
    // An accepted rate is shown as typed, so "7.5" gives "7.5%", while a refused one gives "0%".
    // Without a cart the rate is empty and the percent sign stands alone.
    return label + rate + QLatin1Char('%');
}
const QColor kPurple{0x8E, 0x44, 0xAD};

// A label and its number field, the label above (one-row bar) or beside it (two rows).
class LabeledField : public QWidget {
public:
    LabeledField(QLineEdit *field, QWidget *parent) : QWidget(parent), m_field(field)
    {
        m_label = new QLabel(this);
        m_label->setStyleSheet(kit_style::sizedTextSheet(QStringLiteral("#374151"), 11));
        m_label->setAlignment(Qt::AlignCenter);
        m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(2);
        m_layout->addWidget(m_label);
        m_layout->addWidget(field);
    }
    void setText(const QString &text)
    {
        m_label->setText(text);
        m_field->setAccessibleName(text);
    }
    // Call it after setText: the fixed width is worked out from the label's current size hint. A
    // label 40 wide gives 140 when beside its field.
    void setBeside(bool beside)
    {
        m_layout->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_field->setFixedWidth(50);
        if (beside)
            setFixedWidth(100 + m_label->sizeHint().width());
        else
            setMinimumWidth(0), setMaximumWidth(QWIDGETSIZE_MAX);
    }

private:
    QLineEdit *m_field;
    QLabel *m_label;
    QBoxLayout *m_layout;
};

// Makes a field that writes through to one of the cart's text controllers. Without a controller it
// returns a plain field that is styled but bound to nothing, so the bar can still lay it out.
QLineEdit *numberField(TextController *controller, LocalSalesCartController *cart, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignCenter);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setFixedHeight(28);
    edit->setStyleSheet(kit_style::numberFieldSheet());
    if (!controller)
        return edit;
    sales_cart_parts::bind(edit, controller);
    // The totals follow every keystroke.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [cart] {
        if (cart)
            cart->update();
    });
    return edit;
}

void takeAll(QBoxLayout *layout)
{
    // takeAt(0) returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;   // widgets stay; only the layout items go
}

} // namespace

// The look is fixed for the value given here and is not redrawn on a press. The bar shows the
// other state by building a new switch, which works because shapeKey holds both the tax and the
// round-down choice.
QToolButton *buildOptionSwitch(const QColor &color, const QString &icon, std::function<void(bool)> onChanged,
                               const QString &tooltip, bool value, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setFixedSize(34, 34);
    b->setCheckable(true);
    b->setChecked(value);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(18, 18));
    const QColor shown = value ? color : QColor(0x9E, 0x9E, 0x9E);
    b->setIcon(kit_icons::icon(icon, shown, 18));
    b->setStyleSheet(kit_style::barSwitchSheet(value, color));
    // The answer comes from the captured value and not from the button's own checked state, which
    // Qt has already toggled by now: a switch built with true calls onChanged(false).
    QObject::connect(b, &QToolButton::clicked, b, [onChanged = std::move(onChanged), value] {
        if (onChanged)
            onChanged(!value);
    });
    return b;
}

// The chip marks itself by comparing current with own, so two chips given the same current and
// different own values cannot both be built as marked.
QPushButton *buildPaymentMethod(const QString &current, const QString &icon, const QString &label,
                                std::function<void(const QString &)> onSelect, const QString &own, QWidget *parent)
{
    auto *b = new IconTextButton(parent);
    b->setText(label);
    const bool marked = current == own;
    b->setCheckable(true);
    b->setChecked(marked);
    b->setAccessibleName(label);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(kit_icons::icon(icon, marked ? kit_style::kAccentBlue : kit_style::kSlate, 16));
    b->setMinimumHeight(34);
    b->setStyleSheet(kit_style::barChoiceSheet(marked));
    // The check is restored before onSelect runs, because the selection may lead to a rebuild that
    // replaces this very chip.
    QObject::connect(b, &QPushButton::clicked, b, [b, onSelect = std::move(onSelect), own] {
        // A press toggles a checkable button, but the chosen method stays chosen: it reads
        // checked, as it is drawn, however often it is pressed.
        b->setChecked(true);
        if (onSelect)
            onSelect(own);
    });
    return b;
}

// The object names set here are a contract: refresh and netAmountLabel find the two labels by
// "amountLabel" and "amountValue", and renaming either would leave the amounts standing still.
QWidget *buildAmountBox(const QColor &color, const QString &icon, const QString &label, double amount, bool isMain,
                        QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("amountBox"));
    box->setProperty("icon", icon);
    box->setProperty("colour", color);
    // A plain QWidget paints a style sheet background only with this attribute.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(kit_style::amountBoxSheet(color, isMain));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 4, 10, 4);
    row->setSpacing(6);
    auto *mark = new QLabel(box);
    mark->setPixmap(kit_icons::pixmap(icon, isMain ? 20 : 16, color));
    row->addWidget(mark);
    // This layout has no parent until it is added to the row, so the labels below are given the
    // box as their parent directly.
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *caption = new QLabel(label, box);
    caption->setObjectName(QStringLiteral("amountLabel"));
    caption->setStyleSheet(kit_style::sizedTextSheet(QStringLiteral("#64748B"), 10));
    auto *value = new QLabel(money(amount), box);
    value->setObjectName(QStringLiteral("amountValue"));
    value->setStyleSheet(kit_style::amountValueSheet(color, isMain));
    texts->addWidget(caption);
    texts->addWidget(value);
    row->addLayout(texts);
    // One name for the whole box, label then amount. refresh writes it again in the same form when
    // the amount changes.
    box->setAccessibleName(label + QLatin1Char(' ') + money(amount));
    return box;
}

// The order matters: the fields must exist before rebuild, which moves them into the content, and
// m_twoRows must be set before it, since both the layout and shapeKey read it.
LocalCustomSalesBottomBarSummary::LocalCustomSalesBottomBarSummary(std::function<void(QWidget *)> onContinue,
                                                                   QWidget *parent)
    : QWidget(parent), m_onContinue(std::move(onContinue)),
      m_cart(Registry::instance().find<LocalSalesCartController>())
{
    setObjectName(QStringLiteral("salesBottomBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kit_style::bottomBarSheet(QStringLiteral("salesBottomBar"), QStringLiteral("#E2E8F0")));
    m_taxField = numberField(m_cart ? m_cart->taxPercentController() : nullptr, m_cart, this);
    number_input::decimalOnly(m_taxField);
    m_discountField = numberField(m_cart ? m_cart->discountPercentController() : nullptr, m_cart, this);
    // What is typed stays in view: a percent above 100 is not cut to its first digits but
    // refused in words, and counts as no discount until it is put right.
    number_input::decimalOnly(m_discountField);
    if (m_cart) {
        // The rate's own rule lies in the cart. The discount's check below also accepts a blank
        // field, so clearing it withdraws a refusal instead of raising one.
        refuseWhenSettled(m_taxField, m_taxRefusal, [this] { return m_cart->taxRateAccepted(); },
                          &LocalSalesCartController::taxRateText);
        refuseWhenSettled(
            m_discountField, m_discountRefusal,
            [this] { return m_discountField->text().trimmed().isEmpty() || m_cart->discountInRange(); },
            &LocalSalesCartController::discountRangeText);
        connect(m_cart, &Controller::updated, this, &LocalCustomSalesBottomBarSummary::refresh);
        // Saving changes nothing but the button, so the amounts and chips are left alone.
        connect(m_cart, &LocalSalesCartController::savingChanged, this,
                &LocalCustomSalesBottomBarSummary::updateActionButton);
    }
    // The language is part of shapeKey, so a change of language ends in a full rebuild with new
    // texts.
    connect(&Translator::instance(), &Translator::languageChanged, this, &LocalCustomSalesBottomBarSummary::refresh);
    m_twoRows = width() < kOneRowMinWidth;
    rebuild();
}

// Two connections share the work: each edit either clears the refusal at once or restarts the
// timer, and the timer shows the refusal when it runs out. With a discount typed as 150, "1" and
// "15" pass, "150" starts the timer, and deleting the 0 before or after the message takes it back.
// The lambdas hold the Refusal by reference, so it must be a member that lives as long as the bar.
void LocalCustomSalesBottomBarSummary::refuseWhenSettled(QLineEdit *field, Refusal &refusal,
                                                         std::function<bool()> accepted, QString (*message)())
{
    refusal.settle.setSingleShot(true);
    // The wait is the time that a code of the shortest length may take at the widest gap between
    // scanner keys.
    refusal.settle.setInterval(int(scan_pace::kScannerGapMs * scan_pace::kCodeMinLength));
    // Answers whether the field reads right, its refusal then withdrawn.
    const auto mended = [this, field, &refusal, accepted] {
        // Without a cart nothing can be judged, so the value does not count as mended.
        if (!m_cart || !accepted())
            return false;
        // Stopping the timer keeps a refusal that was pending for an earlier text from appearing
        // over a good one.
        refusal.settle.stop();
        if (refusal.told) {
            refusal.told.reset();
            CustomDefaultDialogs::withdrawRefusal(field);
        }
        return true;
    };
    connect(&refusal.settle, &QTimer::timeout, this, [field, &refusal, mended, message] {
        // The value is checked again here because the cart or the text may have changed without an
        // edit by the user. An empty told equals no text, so a first refusal gets through, while
        // the same text is not refused twice in a row.
        if (mended() || field->text() == refusal.told)
            return;
        refusal.told = field->text();
        CustomDefaultDialogs::refuse(field, trKey("105"), message());
    });
    // Connected after the slot in numberField, and Qt runs slots in the order of connection, so
    // cart->update() has been called before the value is judged. Starting a running timer restarts
    // it, which puts the message off until the keys pause.
    connect(field, &QLineEdit::textEdited, this, [&refusal, mended] {
        if (!mended())
            refusal.settle.start();
    });
}

// The label belongs to the present net box and goes with it at the next rebuild, so fetch it anew
// instead of keeping the pointer.
QLabel *LocalCustomSalesBottomBarSummary::netAmountLabel() const
{
    return m_netBox ? m_netBox->findChild<QLabel *>(QStringLiteral("amountValue")) : nullptr;
}

void LocalCustomSalesBottomBarSummary::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only crossing the limit rebuilds: 900 is one row and 899 is two, while going from 1200 to
    // 1000 just stretches the layout.
    const bool two = event->size().width() < kOneRowMinWidth;
    if (two != m_twoRows) {
        m_twoRows = two;
        rebuild();
    }
}

// Joins what decides the structure and marking of the bar, for instance "0|1|0|cash|ar" for one
// row, tax on, no rounding down, cash and Arabic. Anything new that rebuild draws from and that
// refresh does not update in place has to be added here, or the bar would keep its old look.
QString LocalCustomSalesBottomBarSummary::shapeKey() const
{
    const LocalSalesCartController *cart = m_cart;
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(m_twoRows)
        .arg(cart ? cart->taxEnabled() : true)
        .arg(cart && cart->roundDown())
        .arg(cart ? cart->selectedPaymentMethod() : QString())
        .arg(Translator::instance().language());
}

// Typing in the tax or discount field only changes amounts: those are updated in place,
// so the field keeps the keyboard.
void LocalCustomSalesBottomBarSummary::refresh()
{
    if (shapeKey() != m_shape) {
        rebuild();
        return;
    }
    const LocalSalesCartController *cart = m_cart;
    const auto setAmount = [](QWidget *box, const QString &label, double amount) {
        // The tax box is null while tax is off, so its update falls through here.
        if (!box)
            return;
        if (auto *value = box->findChild<QLabel *>(QStringLiteral("amountValue")))
            value->setText(money(amount));
        if (auto *caption = box->findChild<QLabel *>(QStringLiteral("amountLabel")); caption && !label.isNull())
            caption->setText(label);
        box->setAccessibleName((label.isNull() ? QString() : label + QLatin1Char(' ')) + money(amount));
    };
    setAmount(m_subtotalBox, trKey("198"), cart ? cart->totalAmount() : 0);
    setAmount(m_taxBox, taxLabel(cart),
              cart ? cart->taxAmount() : 0);
    setAmount(m_netBox, trKey("200"), cart ? cart->finalAmount() : 0);
    updateActionButton();
}

// The fields live as long as the bar, so typing keeps its focus; everything else is made
// anew from the cart.
void LocalCustomSalesBottomBarSummary::rebuild()
{
    // The outer layout is made on the first call and kept, which is also why the cast below holds.
    if (!layout()) {
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(12, 8, 12, 8);
        // The bar follows the width it is given; it never widens the screen.
        outer->setSizeConstraint(QLayout::SetNoConstraint);
    }
    auto *outer = static_cast<QVBoxLayout *>(layout());
    // The fields are children of the old content's boxes. Without this step they would be
    // destroyed with it, leaving m_taxField and m_discountField dangling.
    m_taxField->setParent(this);
    m_discountField->setParent(this);
    m_taxField->hide();
    m_discountField->hide();
    if (m_content) {
        takeAll(outer);
        // Deleted later and not at once, since a rebuild can be set off by a click on a button
        // inside this content, whose handler is still running. Until then it is hidden, so that
        // old and new are not seen together.
        m_content->deleteLater();
        m_content->hide();
    }
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    // Kept before the parts are made, as the key that the next refresh compares with.
    m_shape = shapeKey();

    LocalSalesCartController *cart = m_cart;
    const bool taxOn = cart ? cart->taxEnabled() : true;
    const bool roundDown = cart && cart->roundDown();

    m_taxSwitch = buildOptionSwitch(
        kOrange, QStringLiteral("receipt"),
        [cart](bool on) {
            if (!cart)
                return;
            // The rate is written before the switch is set, so whoever reacts to setTaxEnabled
            // already finds the new rate. A typed rate is not remembered: 8 becomes 0 when tax
            // goes off and 15 when it comes on again.
            cart->taxPercentController()->setText(on ? QStringLiteral("15") : QStringLiteral("0"));
            cart->setTaxEnabled(on);
        },
        trKey("201"), taxOn, m_content);
    auto *taxBox = new LabeledField(m_taxField, m_content);
    taxBox->setText(trKey("202"));
    taxBox->setVisible(taxOn);
    auto *discountBox = new LabeledField(m_discountField, m_content);
    discountBox->setText(trKey("203"));
    m_roundSwitch = buildOptionSwitch(
        kit_style::kGreen, QStringLiteral("money"),
        [cart](bool on) {
            if (cart)
                cart->setRoundDown(on);
        },
        trKey("204"), roundDown, m_content);
    auto *roundLabel = new QLabel(trKey("204"), m_content);
    roundLabel->setStyleSheet(kit_style::sizedTextSheet(QStringLiteral("#374151"), 11));
    // setParent hides a widget, so both fields have to be shown again explicitly, the tax field
    // only while tax is on.
    m_taxField->setVisible(taxOn);
    m_discountField->show();
    taxBox->setBeside(m_twoRows);
    discountBox->setBeside(m_twoRows);

    auto *options = new QHBoxLayout;
    options->setSpacing(8);
    options->addWidget(m_taxSwitch);
    options->addWidget(taxBox);
    options->addWidget(discountBox);
    auto *roundGroup = new QBoxLayout(m_twoRows ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    roundGroup->setSpacing(2);
    roundGroup->addWidget(roundLabel, 0, Qt::AlignCenter);
    roundGroup->addWidget(m_roundSwitch, 0, Qt::AlignCenter);
    options->addLayout(roundGroup);

    auto *amounts = new QHBoxLayout;
    amounts->setSpacing(8);
    m_subtotalBox = buildAmountBox(kDarkGreen, QStringLiteral("summary"), trKey("198"),
                                   cart ? cart->totalAmount() : 0, false, m_content);
    amounts->addWidget(m_subtotalBox);
    // The former box goes with the old content, so the pointer must be cleared for the case that
    // no new one is made.
    m_taxBox = nullptr;
    if (taxOn) {
        m_taxBox = buildAmountBox(kDarkOrange, QStringLiteral("receipt"),
                                  taxLabel(cart),
                                  cart ? cart->taxAmount() : 0, false, m_content);
        amounts->addWidget(m_taxBox);
    }
    m_netBox = buildAmountBox(kDarkBlue, QStringLiteral("payments"), trKey("200"), cart ? cart->finalAmount() : 0,
                              true, m_content);
    amounts->addWidget(m_netBox);

    const QString method = cart ? cart->selectedPaymentMethod() : QStringLiteral("cash");
    const auto select = [cart](const QString &value) {
        if (cart)
            cart->setSelectedPaymentMethod(value);
    };
    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    m_cashChip = buildPaymentMethod(method, QStringLiteral("cash"), trKey("142"), select, QStringLiteral("cash"), m_content);
    m_creditChip =
        buildPaymentMethod(method, QStringLiteral("history"), trKey("143"), select, QStringLiteral("deferred"), m_content);
    chips->addWidget(m_cashChip);
    chips->addWidget(m_creditChip);

    m_action = new QPushButton(m_content);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setMinimumHeight(40);
    // A button draws its icon before the text in its layout direction. Setting that direction
    // against the language puts the arrow behind the text, where reading ends.
    m_action->setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::LeftToRight : Qt::RightToLeft);
    connect(m_action, &QPushButton::clicked, this, [this] {
        if (m_onContinue)
            m_onContinue(this);
    });
    // Sets the text, arrow and visibility of the new button, which has none of them yet.
    updateActionButton();

    // The groups are the same in both forms and just placed differently: two rows give the options
    // a line of their own, one row puts everything side by side with stretches between.
    if (m_twoRows) {
        auto *column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        options->addStretch(1);
        column->addLayout(options);
        auto *second = new QHBoxLayout;
        second->addLayout(amounts);
        second->addStretch(1);
        second->addLayout(chips);
        second->addStretch(1);
        second->addWidget(m_action);
        column->addLayout(second);
    } else {
        auto *row = new QHBoxLayout(m_content);
        row->setContentsMargins(0, 0, 0, 0);
        row->addLayout(options);
        row->addStretch(1);
        row->addLayout(amounts);
        row->addStretch(1);
        row->addLayout(chips);
        row->addStretch(1);
        row->addWidget(m_action);
    }
    // A child added to a parent that is already on screen stays hidden until shown. The button
    // keeps its own hidden state if the cart is empty.
    m_content->show();
}

void LocalCustomSalesBottomBarSummary::updateActionButton()
{
    // savingChanged is connected before the first rebuild makes the button.
    if (!m_action)
        return;
    const bool any = m_cart && !m_cart->cartItems().empty();
    m_action->setVisible(any);
    const bool saving = m_cart && m_cart->isSaving();
    // Disabled while saving, so a second press cannot call m_onContinue again.
    m_action->setEnabled(!saving);
    m_action->setText(saving ? trKey("390") : trKey("389"));
    m_action->setAccessibleName(m_action->text());
    // A forward arrow: the back arrow turned the other way.
    m_action->setIcon(saving ? QIcon()
                             : kit_icons::icon(QStringLiteral("back"), Qt::white, 18,
                                               !Translator::instance().isRightToLeft()));
    // While saving, a small turning circle at the button's leading edge.
    auto *spinner = m_action->findChild<Spinner *>();
    if (saving && !spinner)
        spinner = new Spinner(16, 2, m_action);
    if (spinner) {
        const bool rtl = Translator::instance().isRightToLeft();
        // 26 is the circle's 16 plus a margin of 10: on a button 160 wide and 40 high it stands at
        // 134 in a right-to-left language, at 10 otherwise, and 12 from the top.
        spinner->move(rtl ? m_action->width() - 26 : 10, (m_action->height() - 16) / 2);
        spinner->setVisible(saving);
    }
    m_action->setStyleSheet(kit_style::saleActionButtonSheet());
}
