/*
 * Gives the shared returns history controller its three sales readers (the whole list, one
 * return's details by id, a page by query); `false` marks the sales side, where the purchase
 * controller passes `true`.
 */
#include "controller/local_controller/local_returns_sales_invoice_controller/local_returns_sales_invoice_view_controller.h"

#include "data/data_source/local/returns_sales_invoice_data/local_returns_sales_invoice_data.h"

LocalReturnsSalesInvoiceViewControllerImp::LocalReturnsSalesInvoiceViewControllerImp()
    : LocalReturnsInvoiceViewController(
          false, std::make_unique<LocalReturnsHistoryBackend>(
                     [] { return LocalReturnsSalesInvoiceData().getReturnsList(); },
                     [](const QString &id) { return LocalReturnsSalesInvoiceData().getReturnDetails(id); },
                     [](const Json &query) { return LocalReturnsSalesInvoiceData().getReturnsPage(query); }))
{
}
