/*
 * Builds a page in one chain: a controller, a source wrapped around it, a report body reading that
 * source, and a frame that holds the body and fills the page without margins. Each step needs the
 * one before it, so teardown starts from the frame.
 */
#include "screen/local_screen/local_financial_reports_view/local_financial_reports_view.h"

#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_controller.h"
#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_source.h"
#include "widget/financial_reports/financial_reports_body.h"
#include "widget/general/custom_local_main_layout.h"

#include <QVBoxLayout>

LocalFinancialReportsView::LocalFinancialReportsView(QWidget *parent) : Page(parent)
{
    m_controller = bindController(std::make_unique<LocalFinancialReportsControllerImp>());
    m_source = std::make_unique<LocalFinancialReportsSource>(m_controller);
    m_body = new FinancialReportsBody(*m_source);
    m_frame = new CustomLocalMainLayout(m_body, FrameOptions{false, QString(), {}, nullptr});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

// Child widgets would otherwise go in the QWidget destructor, after the member m_source is already
// destroyed.
LocalFinancialReportsView::~LocalFinancialReportsView()
{
    // The body reads the source until it goes.
    delete m_frame;
}

void LocalFinancialReportsView::retranslate()
{
    m_body->retranslate();
}
