#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"

#include "core/functions/custom_default_dialogs.h"
#include "platform/translator.h"

QCoro::Task<> LocalSalesInvoiceViewControllerImp::printFilteredInvoices()
{
    if (m_isPrintingList)
        co_return;
    CustomDefaultDialogs::error(trKey("105"), trKey("1012"));
}
