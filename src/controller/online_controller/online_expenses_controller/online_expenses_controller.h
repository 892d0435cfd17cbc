#pragma once

#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// The expenses on the business server: "/expenses/" endpoints, invoices uploaded with the
// expense and read back from the server's expenses folder.
class OnlineExpensesBackend : public ExpensesBackend {
public:
    // Without a request class, the one registered for the process at each call.
    explicit OnlineExpensesBackend(Crud *crud = nullptr) : m_crud(crud) {}

    QString routePrefix() const override { return QStringLiteral("/online"); }
    QCoro::Task<ExpensesReply> load(Json fields) override;
    QCoro::Task<ExpensesReply> remove(ExpensesModel expense) override;
    QCoro::Task<ExpensesReply> save(std::optional<ExpensesModel> edited, ExpenseEntry entry,
                                    std::optional<QString> invoiceFile) override;
    QCoro::Task<void> printReport(expenses_report::Input input) override;
    QCoro::Task<std::optional<QByteArray>> invoiceBytes(QString stored) override;

    // The address of a stored invoice: the server's expenses folder and the file name as
    // one path segment.
    static QString invoiceAddress(const QString &stored);

private:
    Crud &crud() const;
    Crud *m_crud;
};

// The expenses list of Online mode: the Local list's filters, totals, delete and report
// over the server's expenses, with the branch filter of an administrator. Anyone else
// lists the own branch only, and nothing before the user's record is known.
class OnlineExpensesViewControllerImp : public LocalViewExpensesControllerImp, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineExpensesViewControllerImp(Crud *crud = nullptr);

    // The user and the branches first, then the expenses.
    void onInit() override;

    QString selectedBranchFilter = QStringLiteral("all");
    BranchesMixinBase *branchFilterSource() override { return this; }
    std::optional<QString> branchFilterValue() const override { return selectedBranchFilter; }
    void applyBranchFilter(const QString &branchId) override;

protected:
    bool readyToList() const override { return branchesInitialized && !isLoadingBranches; }
    std::optional<Json> listFields() const override;
    bool keeps(const ExpensesModel &expense) const override;
};

// The add and edit forms of Online mode: a new expense goes to the user's branch (an
// administrator's to the station's), an edited one keeps its own branch unless an
// administrator chooses another.
class OnlineExpenseFormController : public ExpenseFormController, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineExpenseFormController(std::optional<ExpensesModel> edited = std::nullopt, Crud *crud = nullptr);

    void onInit() override;

    // The branch the edit form shows: an administrator's choice, else the expense's own.
    BranchesMixinBase *branchChoice() override { return isEdit() ? this : nullptr; }
    std::optional<QString> shownBranch() const override;
    void chooseBranch(const std::optional<QString> &branchId) override;
    std::optional<QString> chosenBranch;
    // The add form at a station without a branch: a warning whose OK leads home.
    void checkBranchAvailability();

protected:
    SaveBranch saveBranch() const override;
    void reloadList() override;
};
