#pragma once

#include "controller/form_controls.h"
#include "controller/local_controller/local_cashier_closure_controller/closures_history_backend.h"
#include "core/class/unknown_writes.h"
#include "core/class/status_request.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class BranchesMixinBase;
class MyServices;

// The closings history of both modes: nothing until a filter is set, then the matching
// closings of the history's backend with their totals; one closing's details, its print
// and the list's print.
class LocalClosuresHistoryController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    virtual QCoro::Task<void> getData() = 0;
    virtual void applyFilters() = 0;
    virtual void clearFilters() = 0;
    virtual QCoro::Task<void> viewClosureDetails(qint64 id) = 0;
    virtual void printClosure(qint64 id) = 0;
    virtual QCoro::Task<void> printClosuresHistory() = 0;

Q_SIGNALS:
    // A closing read afresh for the details dialog.
    void detailsReady(const Json &closure);
};

class LocalClosuresHistoryControllerImp : public LocalClosuresHistoryController {
    Q_OBJECT
public:
    // Without a backend the closings are the station's database.
    explicit LocalClosuresHistoryControllerImp(std::shared_ptr<ClosuresHistoryBackend> backend = {});

    void onInit() override;
    ClosuresHistoryBackend &backend() const { return *m_backend; }
    // The branch state behind an administrator's branch filter; none without branches.
    BranchesMixinBase *branchState() const { return m_backend->branchState(); }
    // Whether the closings name their branch.
    bool namesBranches() const { return m_backend->namesBranches(); }

    QCoro::Task<void> getData() override;
    void applyFilters() override;
    void clearFilters() override;
    QCoro::Task<void> viewClosureDetails(qint64 id) override;
    void printClosure(qint64 id) override;
    QCoro::Task<void> printClosuresHistory() override;

    bool isAdmin() const;
    // Whether the cashier and closing-number searches are offered: an administrator's.
    bool searchesEveryCashier() const { return m_backend->searchesEveryCashier(isAdmin()); }
    void applyBranchFilter(const QString &value);
    // The listed row of the closing; nothing when it is not listed.
    std::optional<Json> rowOf(qint64 id) const { return m_backend->listedRow(id, closures); }

    // "0.00" when absent or unreadable, two decimals, no grouping.
    static QString money(const Json &value);
    // Grouped thousands with two decimals ("1,234.50"), whatever the language.
    static QString formatMoney(const Json &value);
    // "yyyy-MM-dd HH:mm"; "-" when absent; the stored text when it does not read.
    static QString formatDateTime(const Json &value);
    static double parseDouble(const Json &value);

    StatusRequest statusRequest = StatusRequest::none;
    std::vector<Json> closures;
    Json closuresTotals = Json::object();
    TextController *cashierFilterController = nullptr;
    TextController *closuresIdFilterController = nullptr;
    std::optional<QDate> fromDate;
    std::optional<QDate> toDate;
    bool hasActiveFilters = false;
    // "all" or a branch id; an administrator's choice.
    QString selectedBranchFilter = QStringLiteral("all");

protected:
    // A mode whose backend reads the controller's own state hands it over once built.
    void setBackend(std::shared_ptr<ClosuresHistoryBackend> backend) { m_backend = std::move(backend); }
    MyServices *m_services = nullptr;
    // Numbers the loads: only the answer to the latest one counts.
    int m_generation = 0;
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(unknown_writes::kShiftClosing)}};

private:
    // Which held closings a read under these filters would have shown.
    static unknown_writes::Within heldWithin(const ClosuresHistoryQuery &query);

    std::shared_ptr<ClosuresHistoryBackend> m_backend;
};
