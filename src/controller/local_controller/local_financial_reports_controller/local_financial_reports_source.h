#pragma once

#include "controller/financial_reports/financial_reports_source.h"

#include <QPointer>

#include <memory>

class LocalFinancialReportsControllerImp;

// The Local report controller as the report screens read it.
class LocalFinancialReportsSource final : public FinancialReportsSource {
public:
    explicit LocalFinancialReportsSource(LocalFinancialReportsControllerImp *controller);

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

private:
    QPointer<LocalFinancialReportsControllerImp> m_controller;
};
