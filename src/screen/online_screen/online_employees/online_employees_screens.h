/*
 * Adapts the local employee list, employee form and salary screens to Online mode by choosing
 * their controller and frame. The adaptation happens in the constructors, so the screens add no
 * state of their own.
 */
#pragma once

#include "controller/online_controller/online_employees_controller/online_employees_view_controller.h"
#include "screen/local_screen/local_employees/local_employees_form.h"
#include "screen/local_screen/local_employees/local_employees_view.h"
#include "controller/online_controller/online_employees_controller/online_salary_controller.h"
#include "screen/local_screen/local_employees/local_salary_management_view.h"

// The payroll screens of Online mode: the Local screens over the server's register and
// payroll, in the Online frame.

// "/onlineEmployeesView"
class OnlineEmployeesView : public LocalEmployeesView {
    Q_OBJECT
public:
    // std::in_place_type hands the base a controller type, not an object, so making the controller
    // is left to the base.
    explicit OnlineEmployeesView(QWidget *parent = nullptr)
        : LocalEmployeesView(std::in_place_type<OnlineEmployeesViewControllerImp>, &MainLayoutFrame::online, parent)
    {
    }
};

// "/onlineEmployeesAdd" and "/onlineEmployeesEdit" (the route's "employeeModel").
class OnlineEmployeesForm : public LocalEmployeesForm {
    Q_OBJECT
public:
    OnlineEmployeesForm(Mode mode, const QVariantMap &arguments = {}, QWidget *parent = nullptr);
    // The route arguments are dropped when adding, and the edit factory below forwards them. Both
    // return a widget without a parent, so the caller must take it over.
    static QWidget *createAdd(const QVariantMap &) { return new OnlineEmployeesForm(Mode::Add); }
    static QWidget *createEdit(const QVariantMap &a) { return new OnlineEmployeesForm(Mode::Edit, a); }
};

// "/onlineSalaryManagementView"
class OnlineSalaryManagementView : public LocalSalaryManagementView {
    Q_OBJECT
public:
    // Unlike the employee list, this screen makes its controller here and gives up ownership of it
    // through the unique_ptr.
    explicit OnlineSalaryManagementView(QWidget *parent = nullptr)
        : LocalSalaryManagementView(std::make_unique<OnlineSalaryControllerImp>(), &MainLayoutFrame::online, parent)
    {
    }
};
