#pragma once

#include "controller/local_controller/local_cashier_closure_controller/closure_print.h"
#include "core/class/status_request.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class BranchesMixinBase;

// What a closings list is asked for: the filters as typed and who asks.
struct ClosuresHistoryQuery {
    QString cashier;
    QString number;
    QString from;   // "yyyy-MM-dd", empty for none
    QString to;
    QString userId;
    QString userType;
    bool admin = false;
    QString branchFilter;   // "all" or a branch id, an administrator's choice
};

// What a closings list was answered.
struct ClosuresHistoryAnswer {
    StatusRequest status = StatusRequest::failure;
    // The closings and their totals; nothing keeps those shown.
    std::optional<std::vector<Json>> closures;
    // false: an element of the list could not be read and is left out of `closures`
    bool whole = true;
    Json totals = Json::object();
    // The message shown when not answered; none is shown when empty.
    QString errorTitle;
    QString error;
};

// What a closing's details were answered.
struct ClosureDetailsAnswer {
    std::optional<Json> closure;
    QString error;   // shown when there is no closure; none is shown when empty
};

// Where the closings are kept: the station's database (Local) or the business server
// (Online). The filters, the screen and the prints are one for both; only this differs.
class ClosuresHistoryBackend {
public:
    virtual ~ClosuresHistoryBackend() = default;

    // The branch state behind an administrator's branch filter; none where the closings
    // have no branches.
    virtual BranchesMixinBase *branchState() const { return nullptr; }
    // Whether the closings name their branch (the table, the details and the prints).
    virtual bool namesBranches() const { return false; }
    // The screen opens.
    virtual void opening() {}
    // Whether the cashier and closing-number searches are offered.
    virtual bool searchesEveryCashier(bool admin) const { return admin; }
    // Waits until the list may be asked for.
    virtual QCoro::Task<void> prepare(bool) { co_return; }
    virtual QCoro::Task<ClosuresHistoryAnswer> load(ClosuresHistoryQuery query) = 0;
    // The closing for the details dialog; `listed` the closings shown.
    virtual QCoro::Task<ClosureDetailsAnswer> details(qint64 id, std::vector<Json> listed) = 0;
    // The listed row of the closing; nothing when it is not listed.
    virtual std::optional<Json> listedRow(qint64 id, const std::vector<Json> &listed) const = 0;
    // The company header of the prints; none: the station's own.
    virtual closure_print::CompanyReader companyReader() const { return {}; }
};

// The closings in the station's database, read off the interface thread: all users' for
// an administrator, else the user's own.
class LocalClosuresHistoryBackend : public ClosuresHistoryBackend {
public:
    QCoro::Task<ClosuresHistoryAnswer> load(ClosuresHistoryQuery query) override;
    // Read afresh from the database.
    QCoro::Task<ClosureDetailsAnswer> details(qint64 id, std::vector<Json> listed) override;
    std::optional<Json> listedRow(qint64 id, const std::vector<Json> &listed) const override;
};
