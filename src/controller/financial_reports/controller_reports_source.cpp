/*
 * Forwards the report screens' reads and commands to a controller held through a QPointer. Nothing
 * is cached here, so a read gives the controller's state at that moment. Once the controller is
 * destroyed, reads fall back to neutral defaults and commands do nothing.
 */
#include "controller/financial_reports/controller_reports_source.h"

ControllerReportsSource::ControllerReportsSource(FinancialReportsControllerBase *controller) : m_base(controller)
{
}

Controller *ControllerReportsSource::notifier() const
{
    return m_base;
}

FinancialReportsSource::Report ControllerReportsSource::report(const QString &key) const
{
    // Static, so the pointer placed in the report outlives this call and data is not null even
    // without a controller.
    static const Json empty = Json::object();
    Report r;
    r.data = &empty;
    if (!m_base)
        return r;
    // An unknown key gives nullptr and keeps the empty map; otherwise the pointer leads into the
    // controller's own field and is valid only while the controller lives.
    if (const Json *data = m_base->reportData(key))
        r.data = data;
    const auto loaded = m_base->loaded(key);
    r.status = loaded.status;
    r.from = loaded.from;
    r.to = loaded.to;
    r.current = m_base->isCurrent(key);
    return r;
}

StatusRequest ControllerReportsSource::status() const
{
    return m_base ? m_base->statusRequest : StatusRequest::none;
}

bool ControllerReportsSource::isPrinting() const
{
    return m_base && m_base->isPrinting;
}

QString ControllerReportsSource::selectedPeriod() const
{
    return m_base ? m_base->selectedPeriod : QString();
}

QDate ControllerReportsSource::periodStart() const
{
    return m_base ? m_base->startDate : QDate();
}

QDate ControllerReportsSource::periodEnd() const
{
    return m_base ? m_base->endDate : QDate();
}

QStringList ControllerReportsSource::groupTitles() const
{
    return m_base ? m_base->reportTabs : QStringList();
}

int ControllerReportsSource::groupIndex() const
{
    return m_base ? m_base->currentTabIndex : 0;
}

int ControllerReportsSource::topItemsLimit() const
{
    return m_base ? m_base->topItemsLimit : 20;
}

void ControllerReportsSource::setPeriod(const QString &name)
{
    if (m_base)
        m_base->setPeriod(name);
}

void ControllerReportsSource::setCustomDateRange(const QDate &start, const QDate &end)
{
    if (m_base)
        m_base->setCustomDateRange(start, end);
}

void ControllerReportsSource::changeGroup(int index)
{
    if (m_base)
        m_base->changeTab(index);
}

void ControllerReportsSource::setTopItemsLimit(int limit)
{
    if (m_base)
        m_base->setTopItemsLimit(limit);
}

void ControllerReportsSource::reload(const QString &key)
{
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    if (m_base)
        m_base->loadReport(key);
}

void ControllerReportsSource::reloadAll()
{
    if (m_base)
        m_base->loadCompleteReports();
}

void ControllerReportsSource::print(const QString &key)
{
    // The key is passed by value, so the coroutine keeps its own copy after this reference ends.
    if (m_base)
        m_base->printFinancialReport(key);
}
