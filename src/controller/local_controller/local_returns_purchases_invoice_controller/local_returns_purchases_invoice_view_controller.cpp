/*
 * Gives the shared returns history controller its three purchase readers (the whole list, one
 * return's details by id, a page by query), each building its own data object per call, so none is
 * kept in between.
 */
#include "controller/local_controller/local_returns_purchases_invoice_controller/local_returns_purchases_invoice_view_controller.h"

#include "data/data_source/local/returns_purchases_invoice_data/local_returns_purchases_invoice_data.h"

LocalReturnsPurchasesInvoiceViewControllerImp::LocalReturnsPurchasesInvoiceViewControllerImp()
    : LocalReturnsInvoiceViewController(
          true, std::make_unique<LocalReturnsHistoryBackend>(
                    [] { return LocalReturnsPurchasesInvoiceData().getReturnsList(); },
                    [](const QString &id) { return LocalReturnsPurchasesInvoiceData().getReturnDetails(id); },
                    [](const Json &query) { return LocalReturnsPurchasesInvoiceData().getReturnsPage(query); }))
{
}
