#pragma once

#include "platform/ui/page.h"

#include <QCoroTask>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSet>

class BranchFilterWidget;
class CustomDataTable;
class HandlingDataView;
class LocalEmployeesViewControllerImp;
class MainLayoutFrame;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
struct EmployeeModel;

// "/localEmployeesView": the statistics cards, search, the add button, the employees
// report, the department and status filters and the employees table with its details,
// photo, edit and delete actions.
class LocalEmployeesView : public Page {
    Q_OBJECT
public:
    explicit LocalEmployeesView(QWidget *parent = nullptr);
    // `online`: the register on the server, with the branch filter and column.
    LocalEmployeesView(bool online, QWidget *parent);

    LocalEmployeesViewControllerImp *controller() const;
    CustomDataTable *table() const { return m_table; }
    QLineEdit *searchField() const { return m_search; }
    QComboBox *departmentFilter() const { return m_department; }
    QComboBox *statusFilter() const { return m_status; }
    QPushButton *printButton() const { return m_print; }
    BranchFilterWidget *branchFilter() const { return m_branchFilter; }

    void _showEmployeeDetailsDialog(const EmployeeModel &employee);
    void _showImageDialog(const EmployeeModel &employee);
    void confirmDelete(const QString &id);

protected:
    void retranslate() override;

private:
    void rebuild();
    // The employee's photo: the file in Local mode; on the server's register the picture
    // fetched once per screen (nothing until it came).
    QPixmap pictureOf(const EmployeeModel &employee);
    QCoro::Task<> fetchPhoto(QString name);
    // The round photo of a row (the person icon until there is one).
    QPixmap rowAvatar(const EmployeeModel &employee);

    QPointer<LocalEmployeesViewControllerImp> m_controller;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    QHBoxLayout *m_cards = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_print = nullptr;
    QComboBox *m_department = nullptr;
    QComboBox *m_status = nullptr;
    QPushButton *m_clear = nullptr;
    CustomDataTable *m_table = nullptr;
    BranchFilterWidget *m_branchFilter = nullptr;
    bool m_online = false;
    QHash<QString, QPixmap> m_photos;
    QSet<QString> m_fetching;
    QHash<QString, QPixmap> m_avatars;
    QStringList m_headerTitles;
};
