/*
 * Builds the report groups of the screen as columns of widgets from a FinancialReportsSource.
 * groupParts() is the table behind them: it gives a list of deferred builders for an index, and
 * the group functions run that list at once through built(), while another caller may run the
 * builders one by one. Each figure part looks at its report's state when it is called and gives
 * its view, a failure box or null; column() then drops the nulls. Reload buttons and the failure
 * box call back into the source, so the source must outlive both the parts and the widgets.
 */
#include "widget/financial_reports/report_views.h"

#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "platform/translator.h"
#include "widget/financial_reports/report_kit.h"
#include "widget/general/handling_data_view.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_reports.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace report_views {

// Adding a part to the layout makes the new widget its parent, so the column owns what it is
// given. With an empty list, or nulls alone, the result is an empty widget, never null.
QWidget *column(const std::vector<QWidget *> &parts, int spacing)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    for (QWidget *p : parts)
        if (p)
            v->addWidget(p);
    return w;
}

QWidget *reloadButtons(FinancialReportsSource &source, const std::vector<std::vector<const char *>> &buttons)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    FinancialReportsSource *s = &source;
    for (const auto &b : buttons) {
        // Each inner list must hold at least three texts, as they are read by position without a
        // check: {"933", "cash", "cash_flow"} gives the label key, the icon and the report to
        // reload.
        auto *button = new QPushButton(kit_icons::icon(QString::fromLatin1(b[1]), Qt::white, 18), trKey(b[0]));
        button->setAccessibleName(trKey(b[0]));
        button->setMinimumHeight(38);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(kit_style::reportReloadButtonSheet());
        // Copied out of the list, which may be gone by the time the button is clicked.
        const QString key = QString::fromLatin1(b[2]);
        QObject::connect(button, &QPushButton::clicked, button, [s, key] { s->reload(key); });
        row->addWidget(button);
    }
    // Takes the spare width, so the buttons keep their own size at the start of the row.
    row->addStretch(1);
    return w;
}

// Current figures come back as the very widget passed in, with no wrapper; otherwise both go into
// a new column, the notice first.
QWidget *view(const FinancialReportsSource::Report &report, QWidget *content, bool periodless)
{
    QWidget *notice = report_kit::notice(report, periodless);
    if (!notice)
        return content;
    return column({notice, content}, 8);
}

bool unread(const FinancialReportsSource::Report &report)
{
    // One valid date is enough to count as holding figures: a failed reload that still has its
    // period is not unread, so its old figures stay on view under the notice.
    return readFailed(report.status) && !report.from.isValid() && !report.to.isValid();
}

QWidget *unreadReport(FinancialReportsSource &source, const QString &key)
{
    // Destroyed after the return expression is worked out, so the style sheets go on once the
    // card, the overlay and the notice are all in one tree.
    const report_kit::SheetsAtEnd sheets;
    QVBoxLayout *in = nullptr;
    QWidget *box = report_kit::card(in);
    in->addWidget(report_kit::label(financial_report_print::title(key), 14, true));
    // The overlay covers an empty widget, as there are no figures to put under it, and shows the
    // server failure whichever failing status the report has.
    auto *overlay = new HandlingDataView(StatusRequest::serverFailure, new QWidget);
    overlay->setMinimumHeight(kUnreadHeight);
    overlay->setObjectName(QStringLiteral("reportReadFailed"));
    FinancialReportsSource *s = &source;
    overlay->setReadAgain([s, key] { s->reload(key); });
    in->addWidget(overlay);
    return view(source.report(key), box);
}

namespace {

// A part showing figures of one report. When the report could not be read, its first
// part stands for all of them with the failure, and the others are left out.
Part figuresOf(FinancialReportsSource *s, const char *key, Part build, bool first = true)
{
    return [s, key = QString::fromLatin1(key), build = std::move(build), first]() -> QWidget * {
        // Checked when the part is called, not when the list is made, so a read that ends in
        // between is taken into account.
        if (unread(s->report(key)))
            return first ? unreadReport(*s, key) : nullptr;
        return build();
    };
}

} // namespace

// Nothing is built here. The lambdas keep a pointer to the source, and parts of one report share
// its key, with `first` left true on the earliest of them.
std::vector<Part> groupParts(FinancialReportsSource &source, int index)
{
    FinancialReportsSource *s = &source;
    switch (index) {
    case 0:
        // Four parts read profit_loss. If it is unread, the summary's place shows the failure and
        // the chart, KPI cards and quick statistics give null, while expenses, sales and purchases
        // are judged by their own reports.
        return {figuresOf(s, "profit_loss", [s] { return profitLossSummary(*s); }),
                figuresOf(s, "profit_loss", [s] { return revenueChart(*s); }, false),
                figuresOf(s, "expenses", [s] { return expensesBreakdown(*s); }),
                figuresOf(s, "sales", [s] { return salesSection(*s); }),
                figuresOf(s, "profit_loss", [s] { return kpiCards(*s); }, false),
                figuresOf(s, "profit_loss", [s] { return quickStats(*s); }, false),
                figuresOf(s, "purchases", [s] { return purchasesSection(*s); })};
    case 1:
        // The buttons are not wrapped in figuresOf(), so they stay usable when the reports below
        // them could not be read.
        return {[s] { return reloadButtons(*s, {{"933", "cash", "cash_flow"}, {"934", "inventory", "inventory"},
                                                 {"935", "arrow_up", "top_selling"}}); },
                figuresOf(s, "cash_flow", [s] { return cashFlowReport(*s); }),
                figuresOf(s, "inventory", [s] { return inventoryReport(*s); }),
                figuresOf(s, "top_selling", [s] { return topSellingReport(*s); })};
    case 2:
        return {[s] { return reloadButtons(*s, {{"936", "people", "customers"}, {"937", "business", "suppliers"}}); },
                figuresOf(s, "customers", [s] { return customersReport(*s); }),
                figuresOf(s, "suppliers", [s] { return suppliersReport(*s); })};
    case 3:
        return {[s] { return reloadButtons(*s, {{"938", "undo", "returns"}, {"939", "receipt", "tax"},
                                                 {"940", "people", "employee_performance"}}); },
                figuresOf(s, "returns", [s] { return returnsReport(*s); }),
                figuresOf(s, "tax", [s] { return taxReport(*s); }),
                figuresOf(s, "employee_performance", [s] { return employeePerformanceReport(*s); })};
    default:
        return {};
    }
}

namespace {

QWidget *built(FinancialReportsSource &source, int index)
{
    std::vector<QWidget *> parts;
    // Runs every part in this one call, in list order; nulls are passed on for column() to leave
    // out.
    for (const Part &part : groupParts(source, index))
        parts.push_back(part());
    return column(parts, kGroupSpacing);
}

} // namespace

QWidget *basicGroup(FinancialReportsSource &source)
{
    return built(source, 0);
}

QWidget *advancedGroup(FinancialReportsSource &source)
{
    return built(source, 1);
}

QWidget *partiesGroup(FinancialReportsSource &source)
{
    return built(source, 2);
}

QWidget *otherGroup(FinancialReportsSource &source)
{
    return built(source, 3);
}

QWidget *group(FinancialReportsSource &source, int index)
{
    // The range must grow together with the cases of groupParts(): an index outside it gets an
    // empty widget without asking for parts.
    return index >= 0 && index <= 3 ? built(source, index) : new QWidget;
}

} // namespace report_views
