#include "data/data_source/remote/online_employee_data/online_employee_data.h"
#include "support/remote_data_harness.h"

namespace {

Json map(const char *text)
{
    return Json::parse(text);
}

using EmployeeData = RemoteDataTest;

TEST_F(EmployeeData, EveryOperationPostsTheCallersFormToItsPath)
{
    OnlineEmployeeData employees(crud);
    // The employee form, cut down to a few keys of each kind; the data source adds none.
    Json employee = map(R"({"branch_id":"2","employee_code":"E-7","name_ar":"","name_en":"Omar","basic_salary":"4000.0",
        "gender":"male","notes":"","allowances":""})");
    employee["allowances"] =
        json::dump(map(R"([{"allowance_id":"1","allowance_amount":"500.0","allowance_type":"fixed"}])")).toStdString();
    const QByteArray allowances =
        "%5B%7B%22allowance_id%22%3A%221%22%2C%22allowance_amount%22%3A%22500.0%22%2C%22allowance_type%22%3A%22fixed%22%7D%5D";
    const QByteArray employeeBody = "branch_id=2&employee_code=E-7&name_ar=&name_en=Omar&basic_salary=4000.0&gender=male"
                                    "&notes=&allowances=" + allowances;
    const std::vector<std::pair<QByteArray, QByteArray>> employeeParts = {
        {"branch_id", "2"}, {"employee_code", "E-7"}, {"name_ar", ""}, {"name_en", "Omar"}, {"basic_salary", "4000.0"},
        {"gender", "male"}, {"notes", ""},
        {"allowances", R"([{"allowance_id":"1","allowance_amount":"500.0","allowance_type":"fixed"}])"}};
    const QString deductions = "/employee/deductions_management.php";
    const QString manual = "/employee/salary_manual_processor.php";
    checkCalls({
        {"getData", [&] { return employees.getData(); }, "/employee/employee_view.php", ""},
        {"addData", [&] { return employees.addData(employee); }, "/employee/employee_add.php", employeeBody},
        {"addData with an image", [&] { return employees.addData(employee, picturePath()); }, "/employee/employee_add.php",
         {}, employeeParts, "صورة 1.png"},
        {"editData", [&] { return employees.editData(employee); }, "/employee/employee_edit.php", employeeBody},
        {"editData with an image", [&] { return employees.editData(employee, picturePath()); },
         "/employee/employee_edit.php", {}, employeeParts, "صورة 1.png"},
        {"deleteData", [&] { return employees.deleteData(map(R"({"employee_id":"7"})")); }, "/employee/employee_delete.php",
         "employee_id=7"},
        {"getSalariesList", [&] { return employees.getSalariesList(map(R"({"action":"get_salaries_list"})")); },
         "/employee/employee_salaries_view.php", "action=get_salaries_list"},
        {"getDeductionTypes", [&] { return employees.getDeductionTypes(map(R"({"action":"get_deduction_types"})")); },
         deductions, "action=get_deduction_types"},
        {"addEmployeeDeduction",
         [&] {
             return employees.addEmployeeDeduction(map(R"({"action":"add_employee_deduction","employee_id":"7",
                 "deduction_type_id":"2","deduction_amount":"150.0","deduction_reason":"late","salary_month":"1",
                 "salary_year":"2025"})"));
         },
         deductions, "action=add_employee_deduction&employee_id=7&deduction_type_id=2&deduction_amount=150.0"
                     "&deduction_reason=late&salary_month=1&salary_year=2025"},
        {"addEmployeeDeduction changing one",
         [&] {
             return employees.addEmployeeDeduction(map(R"({"action":"update_employee_deduction","deduction_id":"11",
                 "deduction_amount":"100.0","deduction_reason":""})"));
         },
         deductions, "action=update_employee_deduction&deduction_id=11&deduction_amount=100.0&deduction_reason="},
        {"deleteEmployeeDeduction",
         [&] { return employees.deleteEmployeeDeduction(map(R"({"action":"delete_employee_deduction","deduction_id":"11"})")); },
         deductions, "action=delete_employee_deduction&deduction_id=11"},
        {"checkDownloadPermission",
         [&] { return employees.checkDownloadPermission(map(R"({"action":"check_download_permission"})")); }, manual,
         "action=check_download_permission"},
        {"downloadSalaries",
         [&] {
             return employees.downloadSalaries(map(R"({"action":"download_salaries","month":"1","year":"2025","send_emails":"0"})"));
         },
         manual, "action=download_salaries&month=1&year=2025&send_emails=0"},
        {"paySalary in full",
         [&] {
             return employees.paySalary(map(R"({"action":"pay_salary_full","salary_id":"30","payment_amount":"4500.0",
                 "payment_method":"bank_transfer","transaction_reference":"TR-1","notes":"","branch_id":"2"})"));
         },
         "/employee/salary_processing.php",
         "action=pay_salary_full&salary_id=30&payment_amount=4500.0&payment_method=bank_transfer"
         "&transaction_reference=TR-1&notes=&branch_id=2"},
    });
}

} // namespace
