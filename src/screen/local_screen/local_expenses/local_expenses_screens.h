#pragma once

#include "data/model/expenses_model.h"
#include "widget/general/custom_data_table.h"
#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>

class BranchFilterWidget;
class CustomTableViewScreen;
class DropArea;
class ExpenseFormController;
class HandlingDataView;
class LocalViewExpensesControllerImp;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The expenses list: date range, category, search, the count and total of what is shown,
// the report, and each expense's invoice, edit and delete. Online ("/onlineExpensesView")
// the server's expenses, with an administrator's branch filter and the invoices read
// from the server.
class LocalExpensesView : public Page {
    Q_OBJECT
public:
    explicit LocalExpensesView(QWidget *parent = nullptr);
    // "/onlineExpensesView"
    static Page *createOnline(const QVariantMap &);

    LocalViewExpensesControllerImp *controller() const { return m_controller; }
    CustomTableViewScreen *tableScreen() const { return m_table; }
    QLabel *totalLabel() const { return m_total; }
    void confirmDelete(const QString &id, const QString &title = {});
    void shownAgain() override;
    // The stored invoice: a PDF in the system's viewer, a picture in a dialog.
    void showInvoice(const ExpensesModel &expense);
    BranchFilterWidget *branchFilter() const { return m_branchFilter; }

protected:
    void retranslate() override;

private:
    // Registers a T, the list of the mode (an existing registration wins), in the frame
    // `makeFrame` makes.
    template <class T>
    LocalExpensesView(std::in_place_type_t<T>, MainLayoutFrame::Maker makeFrame, QWidget *parent) : Page(parent)
    {
        m_controller = bindController(std::make_unique<T>());
        build(makeFrame);
    }
    void build(MainLayoutFrame::Maker makeFrame);
    void rebuild();
    // Describes every row again (new texts, a thumbnail that came).
    void redraw();
    void chooseDate(bool from);
    TableCell invoiceCell(const ExpensesModel &expense);

    LocalViewExpensesControllerImp *m_controller = nullptr;
    BranchFilterWidget *m_branchFilter = nullptr;
    QHash<QString, QPixmap> m_thumbnails;  // by stored name, made once off the interface thread
    QSet<QString> m_fetching;
    int m_shownGeneration = -1;  // the controller's list the table draws
    int m_shownCount = 0;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    QLabel *m_filterTitle = nullptr;
    QLabel *m_fromCaption = nullptr;
    QLabel *m_toCaption = nullptr;
    QLabel *m_categoryCaption = nullptr;
    QPushButton *m_from = nullptr;
    QPushButton *m_to = nullptr;
    QComboBox *m_category = nullptr;
    QPushButton *m_clear = nullptr;
    QWidget *m_strip = nullptr;
    QLabel *m_countCaption = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_totalCaption = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_print = nullptr;
    CustomTableViewScreen *m_table = nullptr;
};

// The add form (no record) and the edit form (arguments {"expenseModel": the record as JSON
// text}): title, description, amount, category, date and the invoice attachment. Online
// ("/onlineExpensesAdd", "/onlineExpensesEdit") the same on the server.
class LocalExpenseForm : public Page {
    Q_OBJECT
public:
    explicit LocalExpenseForm(std::optional<ExpensesModel> edited, QWidget *parent = nullptr);
    static Page *createAdd(const QVariantMap &);
    static Page *createEdit(const QVariantMap &arguments);
    static Page *createOnlineAdd(const QVariantMap &);
    static Page *createOnlineEdit(const QVariantMap &arguments);

    ExpenseFormController *controller() const { return m_controller; }
    QLineEdit *amountField() const { return m_amount; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *amountError() const { return m_amountError; }

protected:
    void retranslate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Registers a T, the form of the mode (tagged "edit" for an edit), in the frame
    // `makeFrame` makes.
    template <class T>
    LocalExpenseForm(std::in_place_type_t<T>, std::optional<ExpensesModel> edited, MainLayoutFrame::Maker makeFrame,
                     QWidget *parent)
        : Page(parent)
    {
        const QString tag = edited ? QStringLiteral("edit") : QString();
        m_controller = bindController(std::make_unique<T>(std::move(edited)), tag);
        build(makeFrame);
    }
    void build(MainLayoutFrame::Maker makeFrame);
    void rebuild();
    void showErrors();

    ExpenseFormController *m_controller = nullptr;
    MainLayoutFrame *m_frame = nullptr;
    QLabel *m_captions[5] = {};
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_amount = nullptr;
    QComboBox *m_category = nullptr;
    QPushButton *m_date = nullptr;
    QLabel *m_titleError = nullptr;
    QLabel *m_descriptionError = nullptr;
    QLabel *m_amountError = nullptr;
    QLabel *m_categoryError = nullptr;
    QLabel *m_dateError = nullptr;
    QLabel *m_invoiceBadge = nullptr;
    QPushButton *m_currentInvoice = nullptr;
    DropArea *m_drop = nullptr;
    QLabel *m_dropText = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_save = nullptr;
    class BranchSelectorWidget *m_branch = nullptr;  // Online edit, administrators
};
