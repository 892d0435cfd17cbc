#pragma once

#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <QPointer>

#include <QCoroTask>

#include <memory>
#include <vector>

class CustomDataTable;
class HandlingDataView;
class LocalSalaryControllerImp;
class MailService;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
struct EmployeeDeductionModel;
struct EmployeeSalaryModel;

// "/localSalaryManagementView": the payroll cards, the control panel (salary run, add
// deduction, manage deductions), the salaries report, search and filters, and the table
// of salary rows with their details and pay actions. It keeps no state: everything is
// the payroll controller's.
class LocalSalaryManagementView : public Page {
    Q_OBJECT
public:
    explicit LocalSalaryManagementView(QWidget *parent = nullptr, std::shared_ptr<MailService> mail = {});
    // The screen over another payroll store (the server's), in that mode's frame; its home
    // follows the controller's store.
    LocalSalaryManagementView(std::unique_ptr<LocalSalaryControllerImp> controller, MainLayoutFrame::Maker makeFrame,
                              QWidget *parent);

    LocalSalaryControllerImp *controller() const;
    CustomDataTable *table() const { return m_table; }
    QPushButton *runButton() const { return m_run; }
    QPushButton *printButton() const { return m_print; }
    QLineEdit *searchField() const { return m_search; }

    // The dialogs, as the buttons open them; each answers the dialog it opened.
    QDialog *showDownloadSalariesDialog();
    QDialog *showPaymentDialog(const EmployeeSalaryModel &row);
    QDialog *showPartialPaymentDialog(const EmployeeSalaryModel &row);
    QCoro::Task<> showDeductionsListDialog();
    QCoro::Task<> showAddDeductionDialog();
    QDialog *showEditDeductionDialog(const EmployeeDeductionModel &entry);
    QDialog *_showSalaryDetailsDialog(const EmployeeSalaryModel &row);

    // The last dialog opened (tests drive it).
    QDialog *lastDialog() const;

protected:
    void retranslate() override;

private:
    void build(MainLayoutFrame::Maker makeFrame);
    void rebuild();
    // The choices of the month, year and status boxes, in the language shown.
    void fillChoices();
    void openAddDeduction();
    QDialog *track(QDialog *dialog);

    QPointer<LocalSalaryControllerImp> m_controller;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    QHBoxLayout *m_cards = nullptr;
    QPushButton *m_run = nullptr;
    QPushButton *m_addDeduction = nullptr;
    QPushButton *m_manageDeductions = nullptr;
    QPushButton *m_print = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_clear = nullptr;
    QComboBox *m_month = nullptr;
    QComboBox *m_year = nullptr;
    QComboBox *m_status = nullptr;
    CustomDataTable *m_table = nullptr;
    // The controller's list generation and row count the table draws (-1: none yet).
    int m_shownGeneration = -1;
    int m_shownCount = 0;
    QPointer<QDialog> m_lastDialog;
};
