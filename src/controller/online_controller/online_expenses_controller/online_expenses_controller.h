#pragma once

#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "controller/shared/branches_mixin.h"

class Crud;

// The expenses on the business server: "/expenses/" endpoints, invoices uploaded with the
// expense and read back from the server's expenses folder.
class OnlineExpensesBackend : public ExpensesBackend {
public:
    // Without a request class, the one registered for the process at each call.
    // `branches`: the branch state of the screen, alive as long as the backend.
    explicit OnlineExpensesBackend(Crud *crud = nullptr, BranchesMixinBase *branches = nullptr)
        : m_crud(crud), m_branches(branches)
    {
    }

    QString routePrefix() const override { return QStringLiteral("/online"); }
    QCoro::Task<ExpensesReply> load(Json fields) override;
    QCoro::Task<WriteResult> remove(ExpensesModel expense) override;
    QCoro::Task<WriteResult> save(std::optional<ExpensesModel> edited, ExpenseEntry entry,
                                    std::optional<QString> invoiceFile) override;
    QCoro::Task<void> printReport(expenses_report::Input input) override;
    QCoro::Task<std::optional<QByteArray>> invoiceBytes(QString stored) override;

    // The address of a stored invoice: the server's expenses folder and the file name as
    // one path segment.
    static QString invoiceAddress(const QString &stored);

    // The list: an administrator's covers every branch and is narrowed on the station by
    // the branch chosen; anyone else lists the own branch only, and nothing before the
    // user's record is known.
    BranchesMixinBase *branchState() const override { return m_branches; }
    // The user and the branches first, then the expenses.
    void whenReady(std::function<void()> then) override;
    bool mayList() const override;
    QCoro::Task<std::optional<StatusRequest>> readBeforeList() override;
    std::optional<Json> listFields() const override;
    bool keeps(const ExpensesModel &expense, const QString &branchFilter) const override;
    LocalViewExpensesControllerImp *registeredList() const override;

    // The forms: a new expense goes to the user's branch (an administrator's to the
    // station's), an edited one keeps its own branch unless an administrator chooses
    // another. The add form at a station without a branch: a warning whose OK leads home.
    void formOpening(bool edit, QObject &form) override;
    int openingField() const override { return 1; }
    ExpenseSaveBranch saveBranch(const std::optional<ExpensesModel> &edited,
                                 const std::optional<QString> &chosen) const override;

private:
    Crud &crud() const;
    Crud *m_crud;
    BranchesMixinBase *m_branches;
};

// "/onlineExpensesView": the shared list over the server, with the branch state its
// branch filter reads.
class OnlineExpensesViewControllerImp : public LocalViewExpensesControllerImp, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineExpensesViewControllerImp(Crud *crud = nullptr);
};

// "/onlineExpensesAdd" and "/onlineExpensesEdit": the shared forms over the server, with
// the branch state of the edit form's branch choice.
class OnlineExpenseFormController : public ExpenseFormController, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlineExpenseFormController(std::optional<ExpensesModel> edited = std::nullopt, Crud *crud = nullptr);
};
