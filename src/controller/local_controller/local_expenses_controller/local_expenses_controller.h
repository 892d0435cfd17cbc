#pragma once

#include "controller/form_controls.h"
#include "core/class/status_request.h"
#include "data/model/expenses_model.h"
#include "platform/controller.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace expense_categories {
// The 39 stored category names, in the order the form offers them.
const QStringList &all();
// The name shown for a stored value: entries 1 to 38 as they are, anything else "أخرى".
QString displayName(const QString &stored);
QColor colour(const QString &stored);
} // namespace expense_categories

// The expenses list: every expense read off the interface thread, narrowed in memory by a
// date range, a category and a search text (all three together), with the total of what
// is shown, the delete and the printed report.
class LocalViewExpensesControllerImp : public Controller {
    Q_OBJECT
public:
    void onInit() override;

    QCoro::Task<void> getData();
    void filter();
    void search(const QString &text);
    void clearFilters();
    QStringList getAvailableCategories() const;
    double getTotalAmount() const;
    // Deletes once the database did; answers whether it did. A failure shows its reason
    // and keeps the row.
    QCoro::Task<bool> deleteExpense(QString id);
    void goToAddExpense();
    void goToEditExpense(const ExpensesModel &expense);
    QCoro::Task<void> printExpensesReport();

    std::vector<ExpensesModel> allExpenses;
    std::vector<ExpensesModel> filteredExpenses;
    StatusRequest statusRequest = StatusRequest::none;
    std::optional<QString> selectedCategory;
    std::optional<QDate> fromDate;
    std::optional<QDate> toDate;
    QString searchText;
    bool isPrinting = false;

private:
    bool passes(const ExpensesModel &e) const;
    int m_generation = 0;
};

// The add and edit forms of an expense: the fields, the checks and the save, which copies
// a chosen invoice file into the images folder under its own file ending.
class ExpenseFormController : public Controller {
    Q_OBJECT
public:
    // Without a record: a new expense; with one: its edit.
    explicit ExpenseFormController(std::optional<ExpensesModel> edited = std::nullopt);

    void onInit() override;
    bool isEdit() const { return m_edited.has_value(); }
    const std::optional<ExpensesModel> &edited() const { return m_edited; }

    // The messages of the fields, empty when they pass.
    QString titleError() const;
    QString descriptionError() const;
    QString amountError() const;
    QString categoryError() const;
    QString dateError() const;

    // The dropped file when its ending is taken (".png", ".jpg", ".jpeg", ".pdf"); answers
    // whether it was.
    bool dropInvoice(const QStringList &paths);
    void chooseInvoiceImage();
    void removeInvoice();

    // Checks and saves; on success the list opens again and reloads.
    QCoro::Task<bool> save();

    TextController *titleController = nullptr;
    TextController *descriptionController = nullptr;
    TextController *amountController = nullptr;
    std::optional<QString> selectedCategory;
    std::optional<QDate> selectedDate;
    std::optional<QString> invoiceFile;
    StatusRequest statusRequest = StatusRequest::none;

Q_SIGNALS:
    void validationFailed();

private:
    std::optional<ExpensesModel> m_edited;
};
