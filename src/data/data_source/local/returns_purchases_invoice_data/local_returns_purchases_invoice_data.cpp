/*
 * Binds the shared returns routines to the purchases side. Each method passes its arguments on and
 * hands back the result unchanged, so the rules for returns live in local_returns and affect sales
 * as well.
 */
#include "data/data_source/local/returns_purchases_invoice_data/local_returns_purchases_invoice_data.h"

#include "data/data_source/local/local_returns_common.h"

Json LocalReturnsPurchasesInvoiceData::searchInvoice(const QString &invoiceId)
{
    return local_returns::searchInvoice(LocalReturnsSide::purchasesSide(), invoiceId);
}

Json LocalReturnsPurchasesInvoiceData::processReturn(const ReturnForm &form)
{
    // Purchase returns take no user from the caller, so an empty one is passed.
    return local_returns::processReturn(LocalReturnsSide::purchasesSide(), form, QString());
}

Json LocalReturnsPurchasesInvoiceData::getReturnsList()
{
    return local_returns::getReturnsList(LocalReturnsSide::purchasesSide());
}

Json LocalReturnsPurchasesInvoiceData::getReturnDetails(const QString &returnId)
{
    return local_returns::getReturnDetails(LocalReturnsSide::purchasesSide(), returnId);
}

Json LocalReturnsPurchasesInvoiceData::getReturnsPage(const Json &query)
{
    return local_returns::getReturnsPage(LocalReturnsSide::purchasesSide(), query);
}
