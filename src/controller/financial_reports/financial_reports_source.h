#pragma once

#include "core/class/status_request.h"
#include "platform/json.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Controller;

// What the financial report screens read of a report controller, and the few things they
// ask of it. The views are written once against this; each mode gives its controller
// behind it (the Online one adds its branch filter beside the period bar).
class FinancialReportsSource {
public:
    virtual ~FinancialReportsSource() = default;

    // Emits updated() whenever anything below changes.
    virtual Controller *notifier() const = 0;

    // One report as the views see it: its figures, how its last load went and the period
    // the figures belong to.
    struct Report {
        const Json *data = nullptr;   // never null: an empty map before a load
        StatusRequest status = StatusRequest::none;
        QDate from, to;               // invalid before the first successful load
        bool current = false;         // the figures are those of the chosen period
        QString otherBranch;          // the branch of the figures when it is not the chosen one
        QString failure;              // why the last load failed, when the source can say
    };
    virtual Report report(const QString &key) const = 0;

    // The status of the load that changed it last (loading while any load runs).
    virtual StatusRequest status() const = 0;
    virtual bool isPrinting() const = 0;
    virtual QString selectedPeriod() const = 0;
    virtual QDate periodStart() const = 0;
    virtual QDate periodEnd() const = 0;
    virtual QStringList groupTitles() const = 0;
    virtual int groupIndex() const = 0;
    virtual int topItemsLimit() const = 0;

    virtual void setPeriod(const QString &name) = 0;
    virtual void setCustomDateRange(const QDate &start, const QDate &end) = 0;
    virtual void changeGroup(int index) = 0;
    virtual void setTopItemsLimit(int limit) = 0;
    // Loads run on; the screen follows them through notifier().
    virtual void reload(const QString &key) = 0;
    virtual void reloadAll() = 0;
    virtual void print(const QString &key) = 0;
};
