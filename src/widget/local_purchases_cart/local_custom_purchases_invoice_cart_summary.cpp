/*
 * Wires the purchase cart into the shared cart panel frame. The frame asks for purchase tiles
 * through makeTile and for emptying through clearCart, while this class adds the supplier field
 * and hands over the lines. Data flows one way: the controller signals a change, rebuild passes
 * its lines to the frame, and the tiles' callbacks go back to the controllers by line index. Both
 * controllers are held through guarded pointers and checked before use once construction is over.
 */
#include "widget/local_purchases_cart/local_custom_purchases_invoice_cart_summary.h"

#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/follow_language.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/local_purchases_cart/local_custom_purchases_cart_items_tile.h"
#include "widget/local_purchases_cart/purchase_dialogs.h"
#include "widget/local_sales_cart/sales_cart_parts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace sales_cart_parts;

LocalCustomPurchasesInvoiceCartSummary::LocalCustomPurchasesInvoiceCartSummary(QWidget *parent)
    : CartPanelFrame({QStringLiteral("cart"), QStringLiteral("121"), QStringLiteral("cart")}, parent)
{
    setObjectName(QStringLiteral("purchaseCartPanel"));
    m_cart = Registry::instance().putNew<LocalPurchasesCartController>();
    m_picker = Registry::instance().putNew<LocalPurchasesInvoiceAddControllerImp>();

    QWidget *box = headerBox();
    auto *label = new QLabel(box);
    label->setFont(kit_style::font(10, QFont::DemiBold));
    label->setStyleSheet(kit_style::clearCaptionSheet(kit_style::kCaption));
    m_supplier = new QLineEdit(box);
    m_supplier->setObjectName(QStringLiteral("supplierField"));
    m_supplier->setReadOnly(true);
    follow_language::texts(this, [this, label] {
        label->setText(trKey("122"));
        m_supplier->setAccessibleName(trKey("122"));
        m_supplier->setPlaceholderText(trKey("115"));
    });
    m_supplier->setMinimumHeight(36);
    m_supplier->setCursor(Qt::PointingHandCursor);
    m_supplier->addAction(kit_icons::icon(QStringLiteral("person"), kit_style::kSlate), QLineEdit::LeadingPosition);
    m_supplier->addAction(kit_icons::icon(QStringLiteral("arrow_drop_down"), kit_style::kSlate), QLineEdit::TrailingPosition);
    bind(m_supplier, m_cart->supplierNameController());
    // The field is read-only, so clicks and Enter are caught by this filter and open the supplier
    // dialog instead of editing text.
    m_supplier->installEventFilter(this);
    auto *field = new QVBoxLayout;
    field->setSpacing(2);
    field->addWidget(label);
    field->addWidget(m_supplier);
    headerColumn()->addLayout(field);

    connect(m_cart, &Controller::updated, this, &LocalCustomPurchasesInvoiceCartSummary::rebuild);
    // The signal reports later changes only; without this first call, lines already in the cart
    // would stay unseen until the next change.
    rebuild();
}

LocalCustomSalesCartItemsTile *LocalCustomPurchasesInvoiceCartSummary::makeTile(const CartItemsModel &line, int index,
                                                                                std::function<void()> onEdit,
                                                                                std::function<void()> onRemove,
                                                                                QWidget *parent) const
{
    return new LocalCustomPurchasesCartItemsTile(line, index, std::move(onEdit), std::move(onRemove), parent);
}

void LocalCustomPurchasesInvoiceCartSummary::clearCart()
{
    if (m_cart)
        m_cart->clearCart();
}

void LocalCustomPurchasesInvoiceCartSummary::rebuild()
{
    if (!m_cart)
        return;
    QPointer<LocalPurchasesCartController> cart = m_cart;
    QPointer<LocalPurchasesInvoiceAddControllerImp> picker = m_picker;
    showLines(
        m_cart->cartItems(),
        [this, picker](int i) {
            if (picker)
                picker->showEditCartItemDialog(this, i);
        },
        [cart](int i) {
            // One line: the same item may stand on two lines in different units.
            if (cart)
                cart->removeLine(i);
        });
}

// Release of a mouse button or a press of either Enter key on the supplier field opens the dialog,
// and returning true keeps that event from the line edit. The event type is tested before the cast
// to QKeyEvent, which is valid for key events alone. Everything else, Tab included, goes on to the
// frame's own filter.
bool LocalCustomPurchasesInvoiceCartSummary::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_supplier && m_cart) {
        const bool enter = event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        if (event->type() == QEvent::MouseButtonRelease || enter) {
            LocalCustomPurchasesSupplierDialog::openFor(this, m_cart);
            return true;
        }
    }
    return CartPanelFrame::eventFilter(watched, event);
}
