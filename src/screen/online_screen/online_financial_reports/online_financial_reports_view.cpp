/*
 * Assembles the financial reports page: a controller, a source that adapts it for the shared
 * report body, and a filter row placed in that body. Choosing a branch goes from the filter to the
 * controller, whose updated signal then refreshes the filter and the information line. The body
 * depends on the source, which fixes the order of both construction and destruction.
 */
#include "screen/online_screen/online_financial_reports/online_financial_reports_view.h"

#include "controller/online_controller/online_financial_reports_controller/online_financial_reports_controller.h"
#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_source.h"
#include "widget/general/branch_filter_widget.h"
#include "platform/translator.h"
#include "widget/financial_reports/financial_reports_body.h"
#include "widget/financial_reports/report_kit.h"
#include "widget/general/custom_online_main_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OnlineFinancialReportsView::OnlineFinancialReportsView(QWidget *parent) : Page(parent)
{
    m_controller = bindController(std::make_unique<OnlineFinancialReportsControllerImp>());
    m_source = std::make_unique<LocalFinancialReportsSource>(m_controller);
    // The filter's lambdas capture this pointer by value. While selectedBranchId is unset they
    // report "all".
    OnlineFinancialReportsControllerImp *c = m_controller;

    auto *filterRow = new QWidget;
    auto *row = new QHBoxLayout(filterRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // A new branch reloads the basic reports; the other groups then say whose figures
    // they still hold until they are loaded again.
    m_branchFilter = new BranchFilterWidget(
        *c, *c, [c] { return std::optional<QString>(c->selectedBranchId.value_or(QStringLiteral("all"))); },
        [c](const QString &value) {
            // The branch is set before the reload, so that the reload can use the new choice.
            c->onBranchChanged(value);
            c->loadAllReports();
        },
        260);
    m_info = report_kit::label(QString(), 10, true, report_kit::colour::accent);
    m_info->setObjectName(QStringLiteral("reportInfoLine"));
    m_info->setWordWrap(true);
    row->addWidget(m_branchFilter, 0, Qt::AlignVCenter);
    row->addWidget(m_info, 1, Qt::AlignVCenter);
    connect(c, &Controller::updated, m_branchFilter, &BranchFilterWidget::rebuild);
    connect(c, &Controller::updated, this, &OnlineFinancialReportsView::refreshInfo);

    m_body = new FinancialReportsBody(*m_source, filterRow);
    // Framed like every other Online page: its title and Back in the top bar.
    m_frame = new CustomOnlineMainLayout(m_body, FrameOptions{true, trKey("899"), {}, nullptr});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // The connections above act only on later updates, so the first fill is done by hand.
    m_branchFilter->rebuild();
    refreshInfo();
}

// Members are destroyed before the QWidget base deletes its children, so m_source would otherwise
// go while the body still exists. Deleting a child also detaches it from its parent, so the base
// does not delete the frame a second time.
OnlineFinancialReportsView::~OnlineFinancialReportsView()
{
    // The body reads the source until it goes.
    delete m_frame;
}

void OnlineFinancialReportsView::refreshInfo()
{
    if (!m_controller)
        return;
    // Day and month carry no leading zero: the fifth of March starts with 5/3. An invalid date
    // shows the text of key 904 instead.
    const auto day = [](const QDate &d) { return d.isValid() ? report_kit::ltr(d.toString(QStringLiteral("d/M/yyyy"))) : trKey("904"); };
    m_info->setText(trKey("95") + QStringLiteral(" : ") + m_controller->getBranchNameForReport() + QStringLiteral(" | ") + trKey("271")
                    + QStringLiteral(" : ") + day(m_controller->startDate) + QLatin1Char(' ') + trKey("272") + QStringLiteral(" : ")
                    + day(m_controller->endDate));
}

// Texts are fetched through trKey at the moment they are set, so the title and the information
// line have to be set again here.
void OnlineFinancialReportsView::retranslate()
{
    m_frame->setTitle(trKey("899"));
    m_body->retranslate();
    m_branchFilter->rebuild();
    refreshInfo();
}
