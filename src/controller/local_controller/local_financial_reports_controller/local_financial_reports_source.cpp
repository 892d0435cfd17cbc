#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_source.h"

#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_controller.h"

LocalFinancialReportsSource::LocalFinancialReportsSource(LocalFinancialReportsControllerImp *controller)
    : m_controller(controller)
{
}

Controller *LocalFinancialReportsSource::notifier() const
{
    return m_controller;
}

FinancialReportsSource::Report LocalFinancialReportsSource::report(const QString &key) const
{
    static const Json empty = Json::object();
    Report r;
    r.data = &empty;
    if (!m_controller)
        return r;
    if (const Json *data = m_controller->reportData(key))
        r.data = data;
    const auto loaded = m_controller->loaded(key);
    r.status = loaded.status;
    r.from = loaded.from;
    r.to = loaded.to;
    r.current = m_controller->isCurrent(key);
    return r;
}

StatusRequest LocalFinancialReportsSource::status() const
{
    return m_controller ? m_controller->statusRequest : StatusRequest::none;
}

bool LocalFinancialReportsSource::isPrinting() const
{
    return m_controller && m_controller->isPrinting;
}

QString LocalFinancialReportsSource::selectedPeriod() const
{
    return m_controller ? m_controller->selectedPeriod : QString();
}

QDate LocalFinancialReportsSource::periodStart() const
{
    return m_controller ? m_controller->startDate : QDate();
}

QDate LocalFinancialReportsSource::periodEnd() const
{
    return m_controller ? m_controller->endDate : QDate();
}

QStringList LocalFinancialReportsSource::groupTitles() const
{
    return m_controller ? m_controller->reportTabs : QStringList();
}

int LocalFinancialReportsSource::groupIndex() const
{
    return m_controller ? m_controller->currentTabIndex : 0;
}

int LocalFinancialReportsSource::topItemsLimit() const
{
    return m_controller ? m_controller->topItemsLimit : 20;
}

void LocalFinancialReportsSource::setPeriod(const QString &name)
{
    if (m_controller)
        m_controller->setPeriod(name);
}

void LocalFinancialReportsSource::setCustomDateRange(const QDate &start, const QDate &end)
{
    if (m_controller)
        m_controller->setCustomDateRange(start, end);
}

void LocalFinancialReportsSource::changeGroup(int index)
{
    if (m_controller)
        m_controller->changeTab(index);
}

void LocalFinancialReportsSource::setTopItemsLimit(int limit)
{
    if (m_controller)
        m_controller->setTopItemsLimit(limit);
}

void LocalFinancialReportsSource::reload(const QString &key)
{
    if (m_controller)
        m_controller->loadReport(key);
}

void LocalFinancialReportsSource::reloadAll()
{
    if (m_controller)
        m_controller->loadCompleteReports();
}

void LocalFinancialReportsSource::print(const QString &key)
{
    if (m_controller)
        m_controller->printFinancialReport(key);
}
