/*
 * Puts the sales screen's line dialogs on overlay layers and decides what happens to an open one
 * when a barcode is scanned. The presenter, once installed, turns a line state into a card on a
 * layer, and the free functions below build the cart parts and open the payment dialog. The scan
 * path relies on the same layers: it reads the card of the first open layer and, through the state
 * that card shares, submits or keeps the item.
 */
#include "widget/sales_invoice/local/local_sales_line_dialogs.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/translator.h"
#include "widget/general/overlay_layer.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_summary.h"
#include "widget/local_sales_cart/local_sales_payment_dialog.h"
#include "widget/sales_invoice/local/local_add_to_cart_dialog.h"
#include "widget/sales_invoice/local/local_edit_cart_item_dialog.h"
#include "widget/sales_invoice/local/local_quick_add_item_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

class OverlayPresenter : public SalesLineDialogPresenter {
public:
    void openLineDialog(QWidget *parent, std::shared_ptr<SalesLineDialogState> state) override
    {
        // Without a parent the default window carries the layer; with neither, nothing opens.
        QWidget *window = parent ? parent->window() : OverlayLayer::defaultWindow();
        if (!window)
            return;
        auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 90), true);
        // Both kinds are held as the add-to-cart type, so sizing, closing and focus below are the
        // same for either.
        LocalAddToCartDialog *card = state->kind() == SalesLineDialogState::Kind::editLine
                                         ? new LocalEditCartItemDialog(state)
                                         : new LocalAddToCartDialog(state);
        // The card leaves 40 pixels of the window free, within 320 to 600: a window 500 wide gives
        // 460, one 1000 wide gives 600.
        card->setFixedWidth(std::min(600, std::max(320, window->width() - 40)));
        card->setMaximumHeight(int(window->height() * 0.85));
        // Capped by the same 85% as the maximum, so the minimum cannot exceed it: a window 500
        // high gives 425 for both, one 800 high gives 460 and 680.
        card->setMinimumHeight(std::min(int(window->height() * 0.85), 460));
        layer->setCard(card);
        QObject::connect(card, &LocalAddToCartDialog::closeRequested, layer, &OverlayLayer::dismiss);
        layer->open();
        if (card->quantityField() && !state->useCustomKeyboard())
            card->quantityField()->setFocus();
        else
            card->setFocus();
    }

    void openAddItemDialog(QWidget *parent) override { LocalQuickAddItemDialog::open(parent); }

    // The QPointer turns null when the widget is destroyed, so a holder can tell that it is gone.
    QPointer<QObject> watch(QWidget *parent) override { return parent; }

    // Closes at most one dialog per call, an overlay before a modal window, and returns false only
    // when it found neither.
    bool closeOpenDialog() override
    {
        QWidget *window = OverlayLayer::defaultWindow();
        const auto layers = OverlayLayer::openLayers(window);
        if (!layers.isEmpty()) {
            layers.first()->dismiss();
            return true;
        }
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modal->close();
            return true;
        }
        return false;
    }
};

} // namespace

namespace local_sales_dialogs {

void installPresenter()
{
    // Static, so the installed pointer stays valid after this returns and a repeated call hands
    // over the same object.
    static OverlayPresenter presenter;
    SalesLineDialogPresenter::install(&presenter);
}

QWidget *buildCartPanel()
{
    return new LocalCustomSalesInvoiceCartSummary;
}

QWidget *buildBarcodeCart(QWidget *parent)
{
    return new LocalCustomSalesInvoiceCartBarcodeMode(parent);
}

bool makeWayForScan(QWidget *window, const QString &code, bool known)
{
    const auto layers = OverlayLayer::openLayers(window);
    if (layers.isEmpty()) {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
        return true;
    }
    auto *line = qobject_cast<LocalAddToCartDialog *>(layers.first()->card());
    // The cast alone does not single out an add: an edit card passes it too, so the kind decides,
    // and an edit is dismissed unsaved.
    if (!line || line->state()->kind() != SalesLineDialogState::Kind::addToCart) {
        layers.first()->dismiss();
        return true;
    }
    // Nothing opens for an unknown code: the item stays open for the cashier.
    if (!known)
        return true;
    // A field left empty is named, once: its Add would only say that something is wrong.
    if (const auto missing = line->state()->missingField()) {
        CustomDefaultDialogs::error(
            trKey("105"),
            builtInText("لم يُضف الباركود %1: أدخل %2 للصنف المفتوح أولاً (أو ألغه) ثم امسح مرة أخرى.",
                        "Barcode %1 was not added: enter the %2 of the open item first (or cancel it), then scan again.")
                .arg(code, trKey(*missing == SalesLineDialogState::Field::quantity ? "59" : "58")));
        // submit() has not run at this point, so the cashier gets this message alone.
        return false;
    }
    // Its Add closes it; a refusal leaves it open and has said why.
    if (line->state()->submit())
        return true;
    // Follows the refusal's own message to name the barcode that was dropped, which submit() is
    // never given.
    CustomDefaultDialogs::error(trKey("105"),
                                builtInText("لم يُضف الباركود %1: أكمل الصنف المفتوح أولاً (أضفه أو ألغه) ثم امسح مرة أخرى.",
                                            "Barcode %1 was not added: finish the open item first (add or cancel it), then scan again.")
                                    .arg(code));
    return false;
}

void openPaymentDialog(LocalSalesCartController *cart, QWidget *context)
{
    if (cart)
        LocalSalesPaymentDialog::open(cart, context);
}

} // namespace local_sales_dialogs
