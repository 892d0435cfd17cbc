#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_print_cart.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_context.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "zatca_settings/zatca_database.h"

#include <QCoroFuture>
#include <QFuture>

// Prints the sale saved under the number: receipts and cashier copies or the A4 invoice,
// and the department copies, by the print settings. Failures reach the caller. Answers
// whether it reached a printer or was shared, and where the PDF was saved.
QCoro::Task<sale_print::Delivery> LocalSalesCartController::printInvoice(QString invoiceNumber)
{
    const SaleSnapshot sale = saleToPrint(invoiceNumber);
    const QDateTime now = Clock::current().now();
    SalesDocumentData data = sale_print::saleDocumentData(sale, invoiceNumber, now);
    const std::optional<QString> signedHere =
        m_signedQrs.contains(invoiceNumber) ? std::optional<QString>(m_signedQrs.value(invoiceNumber)) : std::nullopt;
    std::vector<department_copies::Line> lines = sale_print::departmentLines(sale);
    // The stored document's QR first: a standard invoice cleared by now carries the
    // authority's. Looked for on the database worker, in both modes.
    QFuture<std::optional<QString>> lookingUp = SqliteService::run([invoiceNumber] {
        return ZatcaDatabase().printedQr(QString::fromLatin1(ZatcaDatabase::kInvoiceKind), invoiceNumber);
    });
    data.signedQrText = co_await lookingUp;
    data.signedQrRead = true;
    if (!data.signedQrText)
        data.signedQrText = signedHere;
    auto reading = m_backend->printSources(invoiceNumber);
    sale_print::SaleSources sources = co_await reading;
    // The QR code carries the time the invoice was stored with, as a reprint does.
    const QDateTime invoiceTime = sources.savedTime.value_or(now);
    co_return co_await sale_print::printSale(std::move(data), std::move(lines), invoiceTime, nullptr,
                                             std::move(sources));
}
