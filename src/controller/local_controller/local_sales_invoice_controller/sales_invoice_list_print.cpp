/*
 * Turns the filtered sales invoices into a sheet for the shared list printer and starts the
 * printing. The coroutine awaits the complete filtered list first, then passes it with the
 * screen's date bounds to sheetOf and gives the sheet to the store to print. sheetOf only builds
 * data: every invoice becomes one entry that holds both its table cells and its lines for a paper
 * roll.
 */
#include "controller/local_controller/local_sales_invoice_controller/sales_invoice_list_print.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "platform/translator.h"

#include <QPointer>

using sales_document::datePart;
using sales_document::money;

namespace sales_invoice_list {

invoice_list_print::Sheet sheetOf(const ListInput &input)
{
    invoice_list_print::Sheet sheet;
    sheet.title = trKey("463");
    sheet.columns = {{trKey("231"), 2}, {trKey("280"), 1.5}, {trKey("281"), 2},
                     {trKey("444"), 1.5}, {trKey("418"), 2}, {trKey("45"), 1}};
    // Indexes count from 0 in sheet.columns: 1 is the money column, so the total stands under the
    // amounts and its label in column 2 beside it. Moving a column means changing these too.
    sheet.amountColumn = 1;
    sheet.totalColumn = 1;
    sheet.totalLabelColumn = 2;
    sheet.fromDate = input.fromDate;
    sheet.toDate = input.toDate;
    for (const SalesInvoiceModel &invoice : input.invoices) {
        // The payment as the shop reads it on paper, not the stored word.
        const QString payment = sales_document::paymentWord(invoice.selectedPaymentMethod.value_or(QString()),
                                                            invoice.selectedNetworkOrCashPayment.value_or(QString()));
        const QString number = QString::number(invoice.id.value_or(0));
        invoice_list_print::Entry entry;
        entry.amount = invoice.finalAmount.value_or(0.0);
        // Same order as sheet.columns, date first and number last. An absent delivery number or
        // customer leaves an empty cell so the later ones keep their places; the roll lines below
        // drop such a line instead.
        entry.cells = {datePart(invoice.createdAt), money(entry.amount), payment,
                       invoice.deliveryNumber.value_or(QString()), invoice.customerName.value_or(QString()), number};
        entry.rollLines.emplace_back(trKey("175"), number);
        if (!invoice.customerName.value_or(QString()).isEmpty())
            entry.rollLines.emplace_back(trKey("418"), *invoice.customerName);
        if (!invoice.deliveryNumber.value_or(QString()).isEmpty())
            entry.rollLines.emplace_back(trKey("444"), *invoice.deliveryNumber);
        entry.rollLines.emplace_back(trKey("187"), payment);
        entry.rollLines.emplace_back(trKey("183"), datePart(invoice.createdAt));
        sheet.entries.push_back(std::move(entry));
    }
    return sheet;
}

} // namespace sales_invoice_list

QCoro::Task<> LocalSalesInvoiceViewControllerImp::printFilteredInvoices()
{
    if (isPrintingList())
        co_return;
    QPointer<LocalSalesInvoiceViewControllerImp> alive(this);
    // The whole filtered list, not only the rows read for the screen.
    QCoro::Task<std::vector<SalesInvoiceModel>> reading = wholeFilteredList();
    std::vector<SalesInvoiceModel> invoices = co_await reading;
    // The screen can be gone once the list has been read, and the store and the date bounds are
    // reached through it.
    if (!alive)
        co_return;
    // With the company header of the store: the shop's own, or the server's.
    QCoro::Task<> printing = store().printList(this, sales_invoice_list::sheetOf({std::move(invoices), m_fromDate, m_toDate}),
                                               trKey("463") + QStringLiteral(".pdf"));
    co_await printing;
}
