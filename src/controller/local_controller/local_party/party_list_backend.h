#pragma once

#include "controller/local_controller/local_party/party_list_print.h"
#include "controller/local_controller/local_party/party_side.h"
#include "core/class/status_request.h"
#include "core/class/write_result.h"
#include "core/services/database.h"
#include "data/data_source/local/local_party_writes.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class BranchesMixinBase;
class PartyPaymentBackend;

// What a party list was answered.
struct PartyListAnswer {
    StatusRequest status = StatusRequest::failure;
    SqlRows rows;          // the parties, as records
    qint64 count = 0;      // all the query keeps, when asked for
    bool whole = true;     // false: a row could not be read and is left out of `rows`
};

// Where a party list lives: the shop's database (Local) or the business server (Online).
// The list's rules, the filters and the screens are the same for both.
class PartyListBackend {
public:
    virtual ~PartyListBackend() = default;

    // Whether the store narrows and pages the list itself; otherwise the list holds what
    // load() answers and narrows it in memory.
    virtual bool pagesInStore() const = 0;
    // The branch state of a list narrowed by branch; none for the shop's database.
    virtual BranchesMixinBase *branchState() const { return nullptr; }
    // The branch column, for a user who may see every branch.
    virtual bool showsBranch() const { return false; }
    virtual QString branchName(const QString &branchId) const { return branchId; }

    // Runs `then` once the store may be asked.
    virtual void whenReady(std::function<void()> then) { then(); }
    // Whether a list may be asked for now; tellRefusal() says why not, when the user is told.
    virtual bool mayList() const { return true; }
    virtual void tellRefusal() {}

    // The parties the query keeps (all of them where the store does not page), with their
    // count when `withCount`.
    virtual QCoro::Task<PartyListAnswer> load(PartyQuery query, bool withCount) = 0;
    // What became of a delete; its userText() is what the user is told when not done.
    virtual QCoro::Task<WriteResult> remove(QString id) = 0;
    // Where the payment dialog reads and writes; nothing for the shop's own database.
    virtual std::shared_ptr<PartyPaymentBackend> payments() const { return nullptr; }
    // The printout: the store's parties under `query`, or the lines shown.
    virtual QCoro::Task<void> print(PartyQuery query, std::vector<party_list_print::PartyLine> shown) = 0;
};

// The shop's database, read off the interface thread.
class LocalPartyListBackend : public PartyListBackend {
public:
    explicit LocalPartyListBackend(const PartySide &side) : m_side(side) {}

    bool pagesInStore() const override { return true; }
    QCoro::Task<PartyListAnswer> load(PartyQuery query, bool withCount) override;
    QCoro::Task<WriteResult> remove(QString id) override;
    QCoro::Task<void> print(PartyQuery query, std::vector<party_list_print::PartyLine> shown) override;

private:
    const PartySide &m_side;
};
