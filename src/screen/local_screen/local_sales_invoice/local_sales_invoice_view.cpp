/*
 * Fills in the shared invoices screen for sales: a set of label keys goes to the base class, then
 * the sales controller is bound and handed to the shared setup, and the details widget is made
 * from that same controller.
 */
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_view.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"

namespace {

const LocalInvoicesBrowserView::Side kSales{.titleKey = "419",
                                            .addKey = "616",
                                            .partyFilterKey = "418",
                                            .partyHeadingKey = "418",
                                            .partyCardKey = "411",
                                            .extraHeadingKey = "444",
                                            .paymentWords = true};

} // namespace

LocalSalesInvoiceView::LocalSalesInvoiceView(QWidget *parent) : LocalInvoicesBrowserView(kSales, parent)
{
    m_sales = bindController(std::make_unique<LocalSalesInvoiceViewControllerImp>());
    // m_sales has to be set first, since makeDetailsSection passes it on to the widget it makes.
    setUp(m_sales);
}

LocalInvoiceDetailsSection *LocalSalesInvoiceView::detailsSection() const
{
    return qobject_cast<LocalInvoiceDetailsSection *>(detailsWidget());
}

QWidget *LocalSalesInvoiceView::makeDetailsSection()
{
    return new LocalInvoiceDetailsSection(m_sales);
}
