/*
 * Shows the server's purchase invoices on the shared invoices browser. A constant record describes
 * the wording and the frame, while two overrides supply the details section and the branch filter.
 * Both overrides use the purchases controller, so it must be bound before setUp() is called.
 */
#include "screen/online_screen/online_purchases_invoice/online_purchases_invoice_view.h"

#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_view_controller.h"
#include "widget/general/branch_filter_widget.h"
#include "widget/purchases_invoice/local/local_purchases_invoice_details_section.h"

namespace {

const LocalInvoicesBrowserView::Side kOnlinePurchases{.titleKey = "208",
                                                      .addKey = "100",
                                                      .partyFilterKey = "122",
                                                      .partyHeadingKey = "279",
                                                      .partyCardKey = "185",
                                                      .cardShowsTime = true,
                                                      .paymentWords = true,
                                                      .makeFrame = &MainLayoutFrame::online};

} // namespace

OnlinePurchasesInvoiceView::OnlinePurchasesInvoiceView(QWidget *parent) : LocalInvoicesBrowserView(kOnlinePurchases, parent)
{
    // The setup cannot move into the base constructor: virtual calls made there would not reach
    // the overrides of this class, and m_purchases would not be set yet.
    m_purchases = bindController(std::make_unique<OnlinePurchasesInvoiceViewControllerImp>());
    setUp(m_purchases);
}

// Gives null when there is no details widget or when it is of another type, so callers must check.
LocalPurchasesInvoiceDetailsSection *OnlinePurchasesInvoiceView::detailsSection() const
{
    return qobject_cast<LocalPurchasesInvoiceDetailsSection *>(detailsWidget());
}

QWidget *OnlinePurchasesInvoiceView::makeDetailsSection()
{
    return new LocalPurchasesInvoiceDetailsSection(m_purchases);
}

QWidget *OnlinePurchasesInvoiceView::makeSideFilter(QWidget *parent)
{
    OnlinePurchasesInvoiceViewControllerImp *c = m_purchases;
    // The filter takes an optional value; the controller's current branch is wrapped in one, so
    // this callback never returns an empty optional.
    m_branchFilter = new BranchFilterWidget(
        *c, *c, [c] { return std::optional<QString>(c->branchFilter()); },
        [c](const QString &value) { c->applyBranchFilter(value); }, std::nullopt, false, parent);
    // Rebuilding on each update keeps the filter in step with changes made in the controller.
    connect(c, &Controller::updated, m_branchFilter, &BranchFilterWidget::rebuild);
    return m_branchFilter;
}
