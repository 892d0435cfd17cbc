/*
 * Shows the registered sales cart as a column of line tiles below a customer field and an
 * additional number field. The constructor registers a new cart, builds the two fields on it, then
 * connects the redraw and draws once; after that each update of the cart and each change of
 * language redraws the tiles. A tile's buttons hand back a line index, which goes to the edit
 * action or to the cart's removal. The cart is held by a guarded pointer, so work that comes after
 * its end is skipped.
 */
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_summary.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/follow_language.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/local_sales_cart/local_custom_sales_customer_dialog.h"
#include "widget/local_sales_cart/sales_cart_parts.h"
#include "widget/general/leading_edge.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace sales_cart_parts;

LocalCustomSalesInvoiceCartSummary::LocalCustomSalesInvoiceCartSummary(QWidget *parent)
    : CartPanelFrame({QStringLiteral("bag"), QStringLiteral("417"), QStringLiteral("bag")}, parent)
{
    // The cart has to exist before the fields are built: addCustomerFields binds them to its text
    // controllers without testing for null.
    m_cart = Registry::instance().putNew<LocalSalesCartController>();
    addCustomerFields();
    connect(m_cart, &Controller::updated, this, &LocalCustomSalesInvoiceCartSummary::rebuild);
    // The tiles name each line's item and unit in the screen's language.
    connect(&Translator::instance(), &Translator::languageChanged, this, &LocalCustomSalesInvoiceCartSummary::rebuild);
    rebuild();
}

void LocalCustomSalesInvoiceCartSummary::addCustomerFields()
{
    QWidget *box = headerBox();
    auto *fields = new QHBoxLayout;
    fields->setSpacing(8);
    // The caption's callback keeps the bare key pointer, so key must outlive the label, as a
    // string literal does.
    const auto labelled = [box](const char *key, QLineEdit *edit) {
        auto *c = new QVBoxLayout;
        c->setSpacing(2);
        auto *l = new QLabel(box);
        follow_language::texts(l, [l, key] { l->setText(trKey(QString::fromLatin1(key))); });
        l->setFont(kit_style::font(10, QFont::DemiBold));
        l->setStyleSheet(kit_style::clearCaptionSheet(kit_style::kCaption));
        c->addWidget(l);
        c->addWidget(edit);
        return c;
    };
    m_customer = new QLineEdit(box);
    m_customer->setReadOnly(true);
    m_customer->setMinimumHeight(36);
    m_customer->setCursor(Qt::PointingHandCursor);
    m_customer->addAction(kit_icons::icon(QStringLiteral("person"), kit_style::kSlate), QLineEdit::LeadingPosition);
    m_customer->addAction(kit_icons::icon(QStringLiteral("arrow_drop_down"), kit_style::kSlate), QLineEdit::TrailingPosition);
    bind(m_customer, m_cart->customerNameController());
    m_customer->installEventFilter(this);
    m_additionalNumber = new QLineEdit(box);
    m_additionalNumber->setMinimumHeight(36);
    m_additionalNumber->setInputMethodHints(Qt::ImhDigitsOnly);
    m_additionalNumber->addAction(kit_icons::icon(QStringLiteral("location"), kit_style::kSlate), QLineEdit::LeadingPosition);
    bind(m_additionalNumber, m_cart->deliveryNumberController());
    follow_language::texts(this, [this] {
        m_customer->setAccessibleName(trKey("418"));
        m_customer->setPlaceholderText(trKey("414"));
        m_additionalNumber->setPlaceholderText(trKey("444"));
        m_additionalNumber->setAccessibleName(trKey("444"));
        leading_edge::alignValue(m_additionalNumber);
    });
    fields->addLayout(labelled("418", m_customer), 1);
    fields->addLayout(labelled("444", m_additionalNumber), 1);
    headerColumn()->addLayout(fields);
}

void LocalCustomSalesInvoiceCartSummary::clearCart()
{
    if (m_cart)
        m_cart->removeAllLines();
}

void LocalCustomSalesInvoiceCartSummary::rebuild()
{
    if (!m_cart)
        return;
    // The removal callback carries its own guarded pointer and leaves this widget alone, so a
    // click after the cart is destroyed does nothing.
    QPointer<LocalSalesCartController> cart = m_cart;
    showLines(
        m_cart->cartItems(), [this](int i) { editLine(i); },
        [cart](int i) {
            if (cart)
                cart->removeFromCart(i);
        });
}

// An action given to setEditAction replaces the default altogether. Without one the registered
// sales screen opens its dialog, and with no such screen the click has no effect.
void LocalCustomSalesInvoiceCartSummary::editLine(int index)
{
    if (m_editAction) {
        m_editAction(index);
        return;
    }
    if (auto *screen = Registry::instance().find<LocalSalesInvoiceAddControllerImp>())
        screen->showEditCartItemDialog(this, index);
}

bool LocalCustomSalesInvoiceCartSummary::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_customer && m_cart) {
        // The event type is tested first, as the cast to QKeyEvent is valid for a key event only.
        const bool enter = event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        // The read-only customer field works as a button. Returning true ends the event here, so
        // the line edit handles neither the release nor Enter; other keys, such as Tab, still
        // reach it.
        if (event->type() == QEvent::MouseButtonRelease || enter) {
            LocalCustomSalesCustomerDialog::open(m_cart, this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
