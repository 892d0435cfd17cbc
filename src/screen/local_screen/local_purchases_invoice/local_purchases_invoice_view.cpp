/*
 * Sets up the shared invoices browser for purchases: the kPurchases table gives the base class its
 * label keys and switches, and the purchase controller is bound and then handed to setUp.
 */
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_view.h"

#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_view_controller.h"
#include "widget/purchases_invoice/local/local_purchases_invoice_details_section.h"

namespace {

const LocalInvoicesBrowserView::Side kPurchases{.titleKey = "208",
                                                .addKey = "100",
                                                .partyFilterKey = "122",
                                                .partyHeadingKey = "279",
                                                .partyCardKey = "185",
                                                .cardShowsTime = true,
                                                .paymentWords = true};

} // namespace

LocalPurchasesInvoiceView::LocalPurchasesInvoiceView(QWidget *parent) : LocalInvoicesBrowserView(kPurchases, parent)
{
    // Stored in the member first, because makeDetailsSection passes m_purchases to the section it
    // builds.
    m_purchases = bindController(std::make_unique<LocalPurchasesInvoiceViewControllerImp>());
    setUp(m_purchases);
}

LocalPurchasesInvoiceDetailsSection *LocalPurchasesInvoiceView::detailsSection() const
{
    // qobject_cast gives null while there is no details widget or it is of another class, so
    // callers need to check.
    return qobject_cast<LocalPurchasesInvoiceDetailsSection *>(detailsWidget());
}

QWidget *LocalPurchasesInvoiceView::makeDetailsSection()
{
    return new LocalPurchasesInvoiceDetailsSection(m_purchases);
}
