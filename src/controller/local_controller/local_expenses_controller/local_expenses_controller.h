#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "controller/local_controller/local_expenses_controller/expenses_backend.h"
#include "core/class/page_window.h"
#include "core/class/unknown_writes.h"
#include "core/class/status_request.h"
#include "data/model/expenses_model.h"
#include "platform/controller.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BranchesMixinBase;

namespace expense_categories {
// The 39 stored category names, in the order the form offers them.
const QStringList &all();
// The name shown for a stored value: entries 1 to 38 as they are, anything else "أخرى".
QString displayName(const QString &stored);
QColor colour(const QString &stored);
} // namespace expense_categories

// An expense's amount as the list and its report show it: to the cent; a text that is no
// number as stored; none at all (the server sent no amount) as "Not Specified".
QString expenseAmountText(const ExpensesModel &expense);

namespace expense_invoice {
// Why a chosen invoice file cannot be attached (missing, over 10 MB, neither a picture nor
// a PDF); empty when it can.
QString problem(const QString &path);
// The bytes are a PDF document.
bool isPdf(const QByteArray &bytes);
// Opens a file with the system's viewer; tests replace it.
using Opener = std::function<bool(const QString &path)>;
void setOpener(Opener opener);
bool open(const QString &path);
// Keeps a copy of a PDF invoice in the cache folder under the file name given and opens it
// with the system's viewer; tells the user when it cannot.
bool openPdf(const QByteArray &bytes, const QString &fileName);
} // namespace expense_invoice

// The expenses list, narrowed by a date range, a category and a search text (all three
// together), with the count and total of all it keeps, the delete and the printed report.
// Where the store pages (Local) the rows are read a page at a time off the interface
// thread and the count, total and categories come from the store; otherwise (Online) the
// store's answer is held and narrowed in memory.
class LocalViewExpensesControllerImp : public Controller {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;

    // Without a backend, the shop's database.
    explicit LocalViewExpensesControllerImp(std::shared_ptr<ExpensesBackend> backend = nullptr);

    void onInit() override;

    QCoro::Task<void> getData();
    QCoro::Task<void> filter();
    QCoro::Task<void> search(const QString &text);
    QCoro::Task<void> clearFilters();
    // The next page, when more expenses match than were read.
    QCoro::Task<void> showMore();
    bool hasMore() const { return qint64(filteredExpenses.size()) < m_matchCount; }
    QStringList getAvailableCategories() const;
    double getTotalAmount() const { return m_total; }
    // The expenses the filters keep in all (more than those read when pages remain).
    qint64 matchCount() const { return m_matchCount; }
    // Changes whenever the shown rows are replaced rather than extended by a page.
    int listGeneration() const { return m_listGeneration; }
    // Deletes once the database did; answers whether it did. A failure shows its reason
    // and keeps the row.
    QCoro::Task<bool> deleteExpense(QString id);
    void goToAddExpense();
    void goToEditExpense(const ExpensesModel &expense);
    QCoro::Task<void> printExpensesReport();
    // The stored invoice: a PDF opens in the system's viewer (answers true), a picture's
    // bytes come back for the screen to show; nothing when it cannot be had.
    QCoro::Task<std::optional<QByteArray>> invoiceOf(ExpensesModel expense, bool *openedAsPdf = nullptr);
    ExpensesBackend &backend() const { return *m_backend; }

    // The branches an administrator narrows the list to (Online), the filter shown and
    // its change; no branch filter where the expenses have no branches.
    BranchesMixinBase *branchFilterSource() const { return m_backend->branchState(); }
    std::optional<QString> branchFilterValue() const;
    void applyBranchFilter(const QString &branchId);
    // "all" or a branch id; an administrator's choice.
    QString selectedBranchFilter = QStringLiteral("all");

    // Online: every expense the server answered; a paging store holds none here.
    std::vector<ExpensesModel> allExpenses;
    // What the list shows: the pages read near where it is scrolled, of all those it came
    // to (the rest read again when scrolled back to), or every expense kept in memory.
    PageWindow<ExpensesModel> filteredExpenses{kPageSize};
    // The row as the list shows it; a row whose page was dropped is read again (the list
    // is told when it is in) and is none meanwhile.
    const ExpensesModel *expenseAt(int row);
    StatusRequest statusRequest = StatusRequest::none;
    std::optional<QString> selectedCategory;
    std::optional<QDate> fromDate;
    std::optional<QDate> toDate;
    QString searchText;
    bool isPrinting = false;

protected:
    // A mode whose backend reads the controller's own state hands it over once built.
    void setBackend(std::shared_ptr<ExpensesBackend> backend) { m_backend = std::move(backend); }

private:
    bool paged() const { return m_backend->pagesInStore(); }
    ExpensesFilter currentFilter() const;
    bool passes(const ExpensesModel &e) const;
    void narrowInMemory();
    // The first `rows` the filters keep (at least a page), with the count, total and categories.
    QCoro::Task<void> readFirstPage(int rows = kPageSize);
    std::shared_ptr<ExpensesBackend> m_backend;
    int m_generation = 0;
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(unknown_writes::kExpense)}};
    int m_listGeneration = 0;
    bool m_readingMore = false;
    QCoro::Task<void> readPageAgain(int page);
    qint64 m_matchCount = 0;
    double m_total = 0;
    QStringList m_categories;
};

// The add and edit forms of an expense: the fields, the checks and the save, which copies
// a chosen invoice file into the images folder under its own file ending.
// The keyboard chain is title, description, amount (focus1 to focus3).
class ExpenseFormController : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    // Without a record: a new expense; with one: its edit. Without a backend, the shop's
    // database.
    explicit ExpenseFormController(std::optional<ExpensesModel> edited = std::nullopt,
                                   std::shared_ptr<ExpensesBackend> backend = nullptr);

    void onInit() override;
    bool isEdit() const { return m_edited.has_value(); }
    const std::optional<ExpensesModel> &edited() const { return m_edited; }

    // The messages of the fields, empty when they pass.
    QString titleError() const;
    QString descriptionError() const;
    QString amountError() const;
    QString categoryError() const;
    QString dateError() const;

    // The dropped file when its ending is taken (".png", ".jpg", ".jpeg", ".pdf") and it
    // is a readable picture or PDF of at most 10 MB; answers whether it was.
    bool dropInvoice(const QStringList &paths);
    // The message of the last file refused; empty when none was.
    QString invoiceError;
    void chooseInvoiceImage();
    void removeInvoice();

    // Checks and saves; on success the list opens again and reloads.
    QCoro::Task<bool> save();
    ExpensesBackend &backend() const { return *m_backend; }

    // The branches an administrator moves the edited expense among (Online), what the
    // choice shows and what choosing does; no branch choice where there are no branches.
    BranchesMixinBase *branchChoice() const { return isEdit() ? m_backend->branchState() : nullptr; }
    // An administrator's choice, else the expense's own.
    std::optional<QString> shownBranch() const;
    void chooseBranch(const std::optional<QString> &branchId);
    std::optional<QString> chosenBranch;

    TextController *titleController = nullptr;
    TextController *descriptionController = nullptr;
    TextController *amountController = nullptr;
    std::optional<QString> selectedCategory;
    std::optional<QDate> selectedDate;
    std::optional<QString> invoiceFile;
    StatusRequest statusRequest = StatusRequest::none;

Q_SIGNALS:
    void validationFailed();

protected:
    // A mode whose backend reads the controller's own state hands it over once built.
    void setBackend(std::shared_ptr<ExpensesBackend> backend) { m_backend = std::move(backend); }

private:
    // Reads the list again after a save.
    void reloadList();
    bool takeInvoice(const QString &path);

    std::optional<ExpensesModel> m_edited;
    std::shared_ptr<ExpensesBackend> m_backend;
};
