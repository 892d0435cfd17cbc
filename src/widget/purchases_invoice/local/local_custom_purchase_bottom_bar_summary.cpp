/*
 * Draws the bar from the purchases cart and keeps it in step with it. The two percent fields are
 * made once and live as long as the bar; everything else sits in m_content, which rebuild() throws
 * away and makes again. The cart's updated signal leads to refresh(), which rewrites the figures
 * in place unless m_shape shows that other controls are needed, and then hands over to rebuild().
 * A resize across the one-row width and a change of language rebuild as well. Because the fields
 * move in and out of m_content, they have to leave it before it is deleted.
 */
#include "widget/purchases_invoice/local/local_custom_purchase_bottom_bar_summary.h"

#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/local_sales_cart/sales_cart_parts.h"
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QColor kOrange{0xFB, 0x8C, 0x00};

// The scanner pauses while a percent field has the keyboard and listens again 10 seconds
// after it left.
class PercentFocus : public QObject {
public:
    using QObject::QObject;
    // Only listens: the event still goes on to the field, since the base filter returns false. The
    // controller is looked up at each event, so no pointer to it is kept between events.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *p = Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>();
        if (p && event->type() == QEvent::FocusIn)
            p->setBarcodeListenerActive(false);
        else if (p && event->type() == QEvent::FocusOut)
            p->restartListenerRestoreTimer();
        return QObject::eventFilter(watched, event);
    }
};

QLineEdit *percentField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFixedWidth(70);
    field->setMinimumHeight(34);
    field->setAlignment(Qt::AlignCenter);
    field->setLayoutDirection(Qt::LeftToRight);
    // The filter is a child of the field it watches, so it goes when the field goes.
    field->installEventFilter(new PercentFocus(field));
    return field;
}

// The box takes over the field, so deleting the box would delete the field too. setParent() also
// hides a widget, which is why rebuild() shows the field after this call.
QWidget *labelled(const QString &text, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto *label = new QLabel(text, box);
    label->setStyleSheet(kit_style::sizedTextSheet(QStringLiteral("#374151"), 11));
    l->addWidget(label, 0, Qt::AlignCenter);
    field->setParent(box);
    field->setAccessibleName(text);
    l->addWidget(field, 0, Qt::AlignCenter);
    return box;
}

} // namespace

LocalCustomPurchaseBottomBarSummary::LocalCustomPurchaseBottomBarSummary(std::function<void(QWidget *)> onContinue,
                                                                         QWidget *parent)
    : QWidget(parent), m_onContinue(std::move(onContinue)),
      m_cart(Registry::instance().find<LocalPurchasesCartController>())
{
    setObjectName(QStringLiteral("purchaseBottomBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kit_style::bottomBarSheet(QStringLiteral("purchaseBottomBar"), QStringLiteral("#E0E0E0")));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 8, 12, 8);
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    m_taxField = percentField(QStringLiteral("taxPercent"), this);
    m_discountField = percentField(QStringLiteral("discountPercent"), this);
    // textEdited fires for typing but not for setText(), so text written by code does not call
    // update() from here. With the cart as context object, both connections end when it is
    // destroyed, and m_cart is still set whenever the lambdas run.
    if (m_cart) {
        sales_cart_parts::bind(m_taxField, m_cart->taxController());
        sales_cart_parts::bind(m_discountField, m_cart->discountController());
        connect(m_taxField, &QLineEdit::textEdited, m_cart, [this] { m_cart->update(); });
        connect(m_discountField, &QLineEdit::textEdited, m_cart, [this] { m_cart->update(); });
        connect(m_cart, &Controller::updated, this, &LocalCustomPurchaseBottomBarSummary::refresh);
    }
    // Its captions are made with it: a switch of language makes it again.
    connect(&Translator::instance(), &Translator::languageChanged, this, &LocalCustomPurchaseBottomBarSummary::rebuild);
    // Needs the outer layout and both percent fields, which it uses without a check, so it comes
    // last.
    rebuild();
}

void LocalCustomPurchaseBottomBarSummary::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when the width crosses the limit. From 950 to 899 the test is true against
    // false and the bar becomes two rows; from 899 to 700 both sides are true and nothing is made
    // again.
    if ((width() < kOneRowMinWidth) != m_twoRows)
        rebuild();
}

namespace {

// Whether the discount percent or the rounding down takes anything off the net.
bool takesOff(const LocalPurchasesCartController *cart)
{
    // A remainder of 0.004 or less counts as nothing, so a tiny floating-point rest does not bring
    // up the discount box, while 0.01 does. No cart counts as nothing too.
    return cart && cart->discountAmount() > 0.004;
}

} // namespace

void LocalCustomPurchaseBottomBarSummary::refresh()
{
    // Rebuilding while a percent is typed would take its keyboard away: only the figures
    // and the shape follow then.
    LocalPurchasesCartController *cart = m_cart;
    // One digit, 0 or 1, for each state that changes which controls exist or how they look. Tax
    // on, no rounding, lines in the cart and no save running gives "1010". rebuild() must put the
    // same states in the same order, or the two strings would differ and the bar would be rebuilt
    // at updates that change only figures.
    const QString shape = cart ? QStringLiteral("%1%2%3%4")
                                     .arg(cart->isTaxEnabled())
                                     .arg(cart->isChangeDiscount())
                                     .arg(cart->lineCount() > 0)
                                     .arg(cart->isSaving())
                               : QString();
    if (shape != m_shape) {
        // The new content reads its amounts from the cart while it is made, so no figure is left
        // to set here.
        rebuild();
        return;
    }
    // A screen reader hears what is painted: the box's name follows its caption and figure.
    const auto set = [](QWidget *box, double amount, const QString &caption = QString()) {
        // With the tax off there is no taxBox, and its lookup gives null.
        if (!box)
            return;
        auto *label = box->findChild<QLabel *>(QStringLiteral("amountLabel"));
        // A default QString() is null and leaves the caption alone. Only the tax box passes one,
        // because its caption carries the percent being typed.
        if (label && !caption.isNull())
            label->setText(caption);
        if (auto *value = box->findChild<QLabel *>(QStringLiteral("amountValue")))
            value->setText(sales_cart_parts::money(amount));
        box->setAccessibleName((label ? label->text() + QLatin1Char(' ') : QString()) + sales_cart_parts::money(amount));
    };
    set(m_content->findChild<QWidget *>(QStringLiteral("subtotalBox")), cart->totalAmount());
    set(m_content->findChild<QWidget *>(QStringLiteral("taxBox")), cart->taxAmount(),
        trKey("205").trimmed() + QLatin1Char(' ') + m_taxField->text() + QLatin1Char('%'));
    set(m_content->findChild<QWidget *>(QStringLiteral("netBox")), cart->finalAmount());
    if (QWidget *discount = m_content->findChild<QWidget *>(QStringLiteral("discountBox"))) {
        set(discount, cart->discountAmount());
        discount->setVisible(takesOff(cart));
    }
}

void LocalCustomPurchaseBottomBarSummary::rebuild()
{
    auto *outer = static_cast<QVBoxLayout *>(layout());
    m_twoRows = width() < kOneRowMinWidth;
    // Both fields go back to the bar first: as children of the old content they would be deleted
    // with it, along with their binding to the cart.
    m_taxField->setParent(this);
    m_discountField->setParent(this);
    m_taxField->hide();
    m_discountField->hide();
    if (m_content) {
        outer->removeWidget(m_content);
        m_content->hide();
        // Deleted later, not at once: a switch inside the old content calls the cart, whose
        // updated signal can lead back here while that switch is still handling its click. Until
        // then it is hidden and out of the layout, so it never shows beside the new content.
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    LocalPurchasesCartController *cart = m_cart;
    const bool taxOn = cart ? cart->isTaxEnabled() : true;
    // Records the state this content is made for; refresh() compares against it.
    m_shape = cart ? QStringLiteral("%1%2%3%4")
                         .arg(taxOn)
                         .arg(cart->isChangeDiscount())
                         .arg(cart->lineCount() > 0)
                         .arg(cart->isSaving())
                   : QString();

    m_taxSwitch = buildOptionSwitch(
        kOrange, QStringLiteral("receipt"),
        [cart](bool on) {
            if (cart)
                cart->setTaxEnabled(on);
        },
        trKey("201"), taxOn, m_content);
    m_roundSwitch = buildOptionSwitch(
        kit_style::kGreen, QStringLiteral("money"),
        [cart](bool on) {
            if (cart)
                cart->setChangeDiscount(on);
        },
        trKey("204"), cart && cart->isChangeDiscount(), m_content);
    auto *options = new QHBoxLayout;
    options->setSpacing(8);
    options->addWidget(m_taxSwitch);
    // With the tax off the field stays a hidden child of the bar and keeps its text for when the
    // tax is switched on again.
    if (taxOn) {
        options->addWidget(labelled(trKey("202"), m_taxField, m_content));
        m_taxField->show();
    }
    options->addWidget(labelled(trKey("203"), m_discountField, m_content));
    m_discountField->show();
    auto *roundLabel = new QLabel(trKey("204"), m_content);
    roundLabel->setStyleSheet(kit_style::sizedTextSheet(QStringLiteral("#374151"), 11));
    options->addWidget(roundLabel);
    options->addWidget(m_roundSwitch);

    auto *amounts = new QHBoxLayout;
    amounts->setSpacing(8);
    QWidget *subtotal = buildAmountBox(kit_style::kGreen, QStringLiteral("receipt"), trKey("198"),
                                       cart ? cart->totalAmount() : 0, false, m_content);
    subtotal->setObjectName(QStringLiteral("subtotalBox"));
    amounts->addWidget(subtotal);
    if (taxOn) {
        QWidget *tax = buildAmountBox(kOrange, QStringLiteral("receipt"),
                                      trKey("205").trimmed() + QLatin1Char(' ') + m_taxField->text() + QLatin1Char('%'),
                                      cart ? cart->taxAmount() : 0, false, m_content);
        tax->setObjectName(QStringLiteral("taxBox"));
        amounts->addWidget(tax);
    }
    // What the discount percent or "Change Discount" takes off, so the figures add up; made
    // always and only shown while something is taken off, so typing a percent keeps its field.
    QWidget *discount = buildAmountBox(kit_style::kRed, QStringLiteral("money"), trKey("199"),
                                       cart ? cart->discountAmount() : 0, false, m_content);
    discount->setObjectName(QStringLiteral("discountBox"));
    discount->setVisible(takesOff(cart));
    amounts->addWidget(discount);
    QWidget *net = buildAmountBox(kit_style::kAccentBlue, QStringLiteral("cash"), trKey("200"),
                                  cart ? cart->finalAmount() : 0, true, m_content);
    net->setObjectName(QStringLiteral("netBox"));
    // Belongs to the current content, like the switches and m_continue. Fetch these through their
    // accessors after a rebuild instead of keeping an earlier pointer.
    m_net = net->findChild<QLabel *>(QStringLiteral("amountValue"));
    amounts->addWidget(net);

    // Cleared first, since an empty cart gets no button and the old one is about to be deleted.
    m_continue = nullptr;
    if (cart && cart->lineCount() > 0) {
        const bool saving = cart->isSaving();
        m_continue = sales_cart_parts::iconButton(kit_icons::icon(QStringLiteral("redo"), Qt::white, 18),
                                                  trKey(saving ? "390" : "389"), m_content);
        m_continue->setObjectName(QStringLiteral("continue"));
        // The saving state is part of m_shape, so the start and the end of a save each make the
        // button again with the right caption and state.
        m_continue->setEnabled(!saving);
        m_continue->setMinimumHeight(40);
        m_continue->setStyleSheet(kit_style::whiteTextButtonSheet(kit_style::kAccentBlue, 8, QStringLiteral("6px 18px"), true)
                                  + kit_style::disabledBackgroundSheet(QStringLiteral("#9E9E9E")));
        // The bar is passed as context, not the button, which the next rebuild deletes.
        connect(m_continue, &QPushButton::clicked, this, [this] {
            if (m_onContinue)
                m_onContinue(this);
        });
    }

    // Until here the two row layouts have no parent. addLayout() gives them and their widgets to
    // the content's layout, so each branch has to add both.
    if (m_twoRows) {
        auto *column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        options->addStretch();
        column->addLayout(options);
        if (m_continue) {
            amounts->addStretch();
            amounts->addWidget(m_continue);
        }
        column->addLayout(amounts);
    } else {
        auto *row = new QHBoxLayout(m_content);
        row->setContentsMargins(0, 0, 0, 0);
        row->addLayout(options);
        row->addStretch();
        row->addLayout(amounts);
        row->addStretch();
        if (m_continue)
            row->addWidget(m_continue);
    }
}
