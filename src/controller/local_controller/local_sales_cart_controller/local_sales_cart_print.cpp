#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"

#include <stdexcept>

// The receipt printing of a sale comes with the sales printing; until then a print is
// reported as not available, and the sale itself is kept.
QCoro::Task<void> LocalSalesCartController::printInvoice(QString invoiceNumber)
{
    Q_UNUSED(invoiceNumber);
    throw std::runtime_error("Printing is not available yet");
    co_return;
}
