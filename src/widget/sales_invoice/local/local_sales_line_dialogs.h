#pragma once

class LocalSalesCartController;
class QWidget;

// The sales screen's dialogs and cart parts as the screen and the controller open them.
namespace local_sales_dialogs {

// Installs the presenter of the line dialogs and the quick add-item dialog (once).
void installPresenter();

// The cart panel beside the item picker, and the barcode cart mode.
QWidget *buildCartPanel();
QWidget *buildBarcodeCart(QWidget *parent);

// The payment dialog of the sale.
void openPaymentDialog(LocalSalesCartController *cart, QWidget *context);

} // namespace local_sales_dialogs
