#pragma once

#include "controller/local_controller/local_expenses_controller/expenses_report.h"
#include "core/class/status_request.h"
#include "core/class/write_result.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "data/model/expenses_model.h"
#include "platform/json.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class BranchesMixinBase;
class LocalViewExpensesControllerImp;

// What an expenses screen was answered.
struct ExpensesReply {
    StatusRequest status = StatusRequest::failure;  // success, empty, failure or the request's own failure
    QString message;                                // why not, for the user; empty when done
    std::vector<ExpensesModel> rows;                // a load's expenses
    bool whole = true;                              // false: a row could not be read and is left out
    ExpensesSummary summary;                        // a page's: the count and amount of all it is part of
    QStringList categories;                         // a page's: every stored category
    bool done() const { return status == StatusRequest::success; }
};

// An expense as typed in the form.
struct ExpenseEntry {
    QString title;
    QString description;
    QString amount;
    QString category;
    QString date;  // "yyyy-MM-dd"
    std::optional<QString> branchId;  // Online: the branch it is written with
};

// The branch an expense is written with, or why it may not be written.
struct ExpenseSaveBranch {
    std::optional<QString> branchId;
    QString refusal;  // when not empty the save is refused with it
};

// Where the expenses live: the shop's database (Local) or the business server (Online).
// The screens, their rules and the report are the same for both.
class ExpensesBackend {
public:
    virtual ~ExpensesBackend() = default;

    // "/local" or "/online": the routes of the screens are this and "ExpensesView" etc.
    virtual QString routePrefix() const = 0;
    // Every expense the fields ask for.
    virtual QCoro::Task<ExpensesReply> load(Json fields) = 0;
    // Whether the store narrows and pages the list itself (page() below); otherwise the
    // list holds what load() answers and narrows it in memory.
    virtual bool pagesInStore() const { return false; }
    // `limit` expenses the filter keeps from `offset` (a limit below 1: all); with
    // `withSummary` also the count and amount of all it keeps, and the categories.
    virtual QCoro::Task<ExpensesReply> page(ExpensesFilter filter, int limit, int offset, bool withSummary);
    // The writes answer what became of them; one that tells no text of its own leaves the
    // screen's own words.
    virtual QCoro::Task<WriteResult> remove(ExpensesModel expense) = 0;
    // A new expense without `edited`, else its edit; the invoice file goes with it.
    virtual QCoro::Task<WriteResult> save(std::optional<ExpensesModel> edited, ExpenseEntry entry,
                                          std::optional<QString> invoiceFile) = 0;
    // Fills the report's company and prints it.
    virtual QCoro::Task<void> printReport(expenses_report::Input input) = 0;
    // The bytes of a stored invoice; nothing when they cannot be had.
    virtual QCoro::Task<std::optional<QByteArray>> invoiceBytes(QString stored) = 0;
    // A stored invoice is the path of a file on this station, which the screens read
    // themselves; otherwise they ask invoiceBytes().
    virtual bool invoicesAreStationFiles() const { return false; }

    // --- the list's branches
    // The branch state behind the list's branch filter and the edit form's branch choice;
    // none where the expenses have no branches.
    virtual BranchesMixinBase *branchState() const { return nullptr; }
    // Runs `then` once the list may be asked for.
    virtual void whenReady(std::function<void()> then) { then(); }
    // Whether the list may be asked for yet.
    virtual bool mayList() const { return true; }
    // What is read before the list (the user and the branches): how that failed, if it did.
    virtual QCoro::Task<std::optional<StatusRequest>> readBeforeList() { co_return std::nullopt; }
    // The fields of the list request; nothing when nothing may be listed.
    virtual std::optional<Json> listFields() const { return Json::object(); }
    // Whether the list shows the expense under the branch filter ("all": every branch).
    virtual bool keeps(const ExpensesModel &, const QString &) const { return true; }
    // The list open in this mode, when there is one.
    virtual LocalViewExpensesControllerImp *registeredList() const = 0;

    // --- the forms
    // A form opens; `edit`: for a stored expense.
    virtual void formOpening(bool, QObject &) {}
    // The number of the form's field that has the keyboard when it opens: 1 the title,
    // 2 the description.
    virtual int openingField() const { return 2; }
    // The branch a save writes with: `edited` the stored expense, `chosen` the branch an
    // administrator chose on the edit form.
    virtual ExpenseSaveBranch saveBranch(const std::optional<ExpensesModel> &, const std::optional<QString> &) const
    {
        return {};
    }
};

// The shop's database.
class LocalExpensesBackend : public ExpensesBackend {
public:
    QString routePrefix() const override { return QStringLiteral("/local"); }
    QCoro::Task<ExpensesReply> load(Json fields) override;
    bool pagesInStore() const override { return true; }
    QCoro::Task<ExpensesReply> page(ExpensesFilter filter, int limit, int offset, bool withSummary) override;
    QCoro::Task<WriteResult> remove(ExpensesModel expense) override;
    QCoro::Task<WriteResult> save(std::optional<ExpensesModel> edited, ExpenseEntry entry,
                                  std::optional<QString> invoiceFile) override;
    QCoro::Task<void> printReport(expenses_report::Input input) override;
    QCoro::Task<std::optional<QByteArray>> invoiceBytes(QString stored) override;
    bool invoicesAreStationFiles() const override { return true; }
    LocalViewExpensesControllerImp *registeredList() const override;
};
