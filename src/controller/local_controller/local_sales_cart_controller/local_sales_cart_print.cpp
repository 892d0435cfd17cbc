#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_print_cart.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_context.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "platform/clock.h"

// Prints the sale saved under the number: receipts and cashier copies or the A4 invoice,
// and the department copies, by the print settings. Failures reach the caller. Answers
// whether it reached a printer or was shared, and where the PDF was saved.
QCoro::Task<sale_print::Delivery> LocalSalesCartController::printInvoice(QString invoiceNumber)
{
    const SaleSnapshot sale = saleToPrint(invoiceNumber);
    const QDateTime now = Clock::current().now();
    // The QR code carries the time the invoice was stored with, as a reprint does.
    const QDateTime invoiceTime = m_backend->storedSaleTime(invoiceNumber).value_or(now);
    SalesDocumentData data = sale_print::saleDocumentData(sale, invoiceNumber, now);
    // The stored document's QR first: a standard invoice cleared by now carries the authority's.
    data.signedQrText = m_zatcaDatabase.printedQr(QString::fromLatin1(ZatcaDatabase::kInvoiceKind), invoiceNumber);
    if (!data.signedQrText && m_signedQrs.contains(invoiceNumber))
        data.signedQrText = m_signedQrs.value(invoiceNumber);
    std::vector<department_copies::Line> lines = sale_print::departmentLines(sale);
    auto reading = m_backend->printSources();
    sale_print::SaleSources sources = co_await reading;
    co_return co_await sale_print::printSale(std::move(data), std::move(lines), invoiceTime, nullptr,
                                             std::move(sources));
}
