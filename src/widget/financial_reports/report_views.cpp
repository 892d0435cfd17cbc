#include "widget/financial_reports/report_views.h"

#include "platform/translator.h"
#include "widget/financial_reports/report_kit.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_reports.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace report_views {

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
        auto *button = new QPushButton(kit_icons::icon(QString::fromLatin1(b[1]), Qt::white, 18), trKey(b[0]));
        button->setAccessibleName(trKey(b[0]));
        button->setMinimumHeight(38);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(kit_style::reportReloadButtonSheet());
        const QString key = QString::fromLatin1(b[2]);
        QObject::connect(button, &QPushButton::clicked, button, [s, key] { s->reload(key); });
        row->addWidget(button);
    }
    row->addStretch(1);
    return w;
}

QWidget *view(const FinancialReportsSource::Report &report, QWidget *content, bool periodless)
{
    QWidget *notice = report_kit::notice(report, periodless);
    if (!notice)
        return content;
    return column({notice, content}, 8);
}

std::vector<Part> groupParts(FinancialReportsSource &source, int index)
{
    FinancialReportsSource *s = &source;
    switch (index) {
    case 0:
        return {[s] { return profitLossSummary(*s); }, [s] { return revenueChart(*s); }, [s] { return expensesBreakdown(*s); },
                [s] { return salesSection(*s); },      [s] { return kpiCards(*s); },     [s] { return quickStats(*s); },
                [s] { return purchasesSection(*s); }};
    case 1:
        return {[s] { return reloadButtons(*s, {{"933", "cash", "cash_flow"}, {"934", "inventory", "inventory"},
                                                 {"935", "arrow_up", "top_selling"}}); },
                [s] { return cashFlowReport(*s); }, [s] { return inventoryReport(*s); }, [s] { return topSellingReport(*s); }};
    case 2:
        return {[s] { return reloadButtons(*s, {{"936", "people", "customers"}, {"937", "business", "suppliers"}}); },
                [s] { return customersReport(*s); }, [s] { return suppliersReport(*s); }};
    case 3:
        return {[s] { return reloadButtons(*s, {{"938", "undo", "returns"}, {"939", "receipt", "tax"},
                                                 {"940", "people", "employee_performance"}}); },
                [s] { return returnsReport(*s); }, [s] { return taxReport(*s); }, [s] { return employeePerformanceReport(*s); }};
    default:
        return {};
    }
}

namespace {

QWidget *built(FinancialReportsSource &source, int index)
{
    std::vector<QWidget *> parts;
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
    return index >= 0 && index <= 3 ? built(source, index) : new QWidget;
}

} // namespace report_views
