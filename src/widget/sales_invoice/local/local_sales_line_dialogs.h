#pragma once

class LocalSalesCartController;
class QString;
class QWidget;

// The sales screen's dialogs and cart parts as the screen and the controller open them.
namespace local_sales_dialogs {

// Installs the presenter of the line dialogs and the quick add-item dialog (once).
void installPresenter();

// The cart panel beside the item picker, and the barcode cart mode.
QWidget *buildCartPanel();
QWidget *buildBarcodeCart(QWidget *parent);

// Before the scan of `code` goes on over `window`: an item's add-to-cart dialog open there
// is added with what the cashier typed, so that item never goes unseen; any other dialog
// is closed. A code of no item (`known` false) leaves the item's dialog as it is. False
// when that item's Add was refused: it said why, its dialog stays for the cashier, and the
// scan is refused in words.
bool makeWayForScan(QWidget *window, const QString &code, bool known);

// The payment dialog of the sale.
void openPaymentDialog(LocalSalesCartController *cart, QWidget *context);

} // namespace local_sales_dialogs
