/*
 * Configures the shared invoices screen for sales in the Online frame and supplies its controller,
 * details section and branch filter. The constructor binds the controller first and then calls
 * setUp with it; both make functions read it from m_sales. The filter works both ways: a choice
 * goes to applyBranchFilter, and the controller's updated signal rebuilds the filter.
 */
#include "screen/online_screen/online_sales_invoice/online_sales_invoice_view.h"

#include "controller/online_controller/online_sales_invoice_controller/online_sales_invoice_view_controller.h"
#include "widget/general/branch_filter_widget.h"
#include "widget/sales_invoice/online/online_sales_invoice_dialogs.h"

namespace {

const LocalInvoicesBrowserView::Side kOnlineSales{.titleKey = "419",
                                                  .addKey = "616",
                                                  .partyFilterKey = "418",
                                                  .partyHeadingKey = "418",
                                                  .partyCardKey = "411",
                                                  .extraHeadingKey = "444",
                                                  .paymentWords = true,
                                                  .makeFrame = &MainLayoutFrame::online};

} // namespace

OnlineSalesInvoiceView::OnlineSalesInvoiceView(QWidget *parent) : LocalInvoicesBrowserView(kOnlineSales, parent)
{
    // m_sales is set before setUp because the make functions below pass it on. The base
    // constructor could not reach these overrides, as virtual calls there stay in the base.
    m_sales = bindController(std::make_unique<OnlineSalesInvoiceViewControllerImp>());
    setUp(m_sales);
}

OnlineInvoiceDetailsSection *OnlineSalesInvoiceView::detailsSection() const
{
    return m_detailsSection;
}

QWidget *OnlineSalesInvoiceView::makeDetailsSection()
{
    m_detailsSection = new OnlineInvoiceDetailsSection(m_sales);
    return m_detailsSection;
}

QWidget *OnlineSalesInvoiceView::makeSideFilter(QWidget *parent)
{
    OnlineSalesInvoiceViewControllerImp *c = m_sales;
    m_branchFilter = new BranchFilterWidget(
        *c, *c, [c] { return std::optional<QString>(c->selectedBranchFilter()); },
        [c](const QString &value) { c->applyBranchFilter(value); }, std::nullopt, false, parent);
    // The filter is the receiver, so the connection ends when it is destroyed.
    connect(c, &Controller::updated, m_branchFilter, &BranchFilterWidget::rebuild);
    return m_branchFilter;
}
