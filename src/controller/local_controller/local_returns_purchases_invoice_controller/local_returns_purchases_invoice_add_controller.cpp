/*
 * Binds the shared return-entry controller to the local purchase returns: searching and saving
 * each build a fresh data object, and the save leaves out the user id it is handed.
 */
#include "controller/local_controller/local_returns_purchases_invoice_controller/local_returns_purchases_invoice_add_controller.h"

#include "data/data_source/local/returns_purchases_invoice_data/local_returns_purchases_invoice_data.h"

LocalReturnsPurchasesInvoiceAddControllerImp::LocalReturnsPurchasesInvoiceAddControllerImp()
    : LocalReturnsInvoiceAddController(
          true, std::make_unique<LocalReturnsAddBackend>(
                    [](const QString &number) { return LocalReturnsPurchasesInvoiceData().searchInvoice(number); },
                    [](const ReturnForm &form, const QString &) { return LocalReturnsPurchasesInvoiceData().processReturn(form); }))
{
}
