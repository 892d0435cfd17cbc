#pragma once

#include "controller/form_controls.h"
#include "core/class/status_request.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class MyServices;

// The closings history: nothing until a filter is set, then the matching closings (all
// users' for an administrator, else the user's own) with their totals, read off the
// interface thread; one closing's details, its print and the list's print.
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
    LocalClosuresHistoryControllerImp();

    void onInit() override;

    QCoro::Task<void> getData() override;
    void applyFilters() override;
    void clearFilters() override;
    QCoro::Task<void> viewClosureDetails(qint64 id) override;
    void printClosure(qint64 id) override;
    QCoro::Task<void> printClosuresHistory() override;

    bool isAdmin() const;
    // Whether the cashier and closing-number searches are offered: an administrator's.
    virtual bool searchesEveryCashier() const { return isAdmin(); }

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

protected:
    MyServices *m_services = nullptr;
    // Numbers the loads: only the answer to the latest one counts.
    int m_generation = 0;
};
