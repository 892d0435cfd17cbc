/*
 * Runs the shared returns routines with the sales side selected. The methods hold no state or
 * rules of their own, so a change in behaviour belongs in local_returns, where it also reaches
 * purchase returns.
 */
#include "data/data_source/local/returns_sales_invoice_data/local_returns_sales_invoice_data.h"

#include "data/data_source/local/local_returns_common.h"

Json LocalReturnsSalesInvoiceData::searchInvoice(const QString &invoiceId)
{
    return local_returns::searchInvoice(LocalReturnsSide::salesSide(), invoiceId);
}

Json LocalReturnsSalesInvoiceData::processReturn(const ReturnForm &form, const QString &userId)
{
    // Unlike the purchases counterpart, this passes on the user given by the caller.
    return local_returns::processReturn(LocalReturnsSide::salesSide(), form, userId);
}

Json LocalReturnsSalesInvoiceData::getReturnsList()
{
    return local_returns::getReturnsList(LocalReturnsSide::salesSide());
}

Json LocalReturnsSalesInvoiceData::getReturnDetails(const QString &returnId)
{
    return local_returns::getReturnDetails(LocalReturnsSide::salesSide(), returnId);
}

Json LocalReturnsSalesInvoiceData::getReturnsPage(const Json &query)
{
    return local_returns::getReturnsPage(LocalReturnsSide::salesSide(), query);
}
