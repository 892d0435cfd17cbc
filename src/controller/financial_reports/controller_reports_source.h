#pragma once

#include "controller/financial_reports/financial_reports_controller.h"
#include "controller/financial_reports/financial_reports_source.h"

#include <QPointer>

// A report controller of either mode as the report screens read it; each mode's adapter
// adds only what it shows beyond the common figures.
class ControllerReportsSource : public FinancialReportsSource {
public:
    explicit ControllerReportsSource(FinancialReportsControllerBase *controller);

    Controller *notifier() const override;
    Report report(const QString &key) const override;
    StatusRequest status() const override;
    bool isPrinting() const override;
    QString selectedPeriod() const override;
    QDate periodStart() const override;
    QDate periodEnd() const override;
    QStringList groupTitles() const override;
    int groupIndex() const override;
    int topItemsLimit() const override;

    void setPeriod(const QString &name) override;
    void setCustomDateRange(const QDate &start, const QDate &end) override;
    void changeGroup(int index) override;
    void setTopItemsLimit(int limit) override;
    void reload(const QString &key) override;
    void reloadAll() override;
    void print(const QString &key) override;

protected:
    QPointer<FinancialReportsControllerBase> m_base;
};
