#pragma once

#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <QCoroTask>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSet>

#include <memory>
#include <utility>

class BranchFilterWidget;
class CustomDataTable;
class HandlingDataView;
class LocalEmployeesViewControllerImp;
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
    // Registers a T, the register of the mode (an existing registration wins), in the
    // frame `makeFrame` makes.
    template <class T>
    LocalEmployeesView(std::in_place_type_t<T>, MainLayoutFrame::Maker makeFrame, QWidget *parent) : Page(parent)
    {
        m_controller = bindController(std::make_unique<T>());
        build(makeFrame);
    }
    void retranslate() override;

private:
    void build(MainLayoutFrame::Maker makeFrame);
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
    QHash<QString, QPixmap> m_photos;
    QSet<QString> m_fetching;
    QHash<QString, QPixmap> m_avatars;
    QStringList m_headerTitles;
};
