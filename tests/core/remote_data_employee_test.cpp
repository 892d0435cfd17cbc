/*
 * Checks that the employee list call posts an empty form to its path, using a table with one row.
 */
#include "data/data_source/remote/online_employee_data/online_employee_data.h"
#include "support/remote_data_harness.h"

namespace {

using EmployeeData = RemoteDataTest;

TEST_F(EmployeeData, TheListPostsAnEmptyForm)
{
    OnlineEmployeeData employees(crud);
    checkCalls({
        {"getData", [&] { return employees.getData(); }, "/employee/employee_view.php", ""},
    });
}

} // namespace
