// The employee register and the payroll reads of Local mode.
#include "core/local_payroll_fixture.h"
#include "core/functions/failure_text.h"
#include "support/program_texts.h"

#include <gtest/gtest.h>

namespace {

// Contacts default to empty text, the way a form sends blank fields. The "[]" under allowances
// does not decide what is stored: the first test below passes a separate list and gets rows from
// that one.
Json employeeMap(const char *code, const char *nameAr, const char *email = "", const char *phone = "",
                 const char *nationalId = "")
{
    return {{"employee_code", code}, {"name_ar", nameAr},    {"name_en", "Employee"},
            {"email", email},        {"phone", phone},       {"national_id", nationalId},
            {"basic_salary", "4000"}, {"allowances", "[]"}, {"employee_status", "active"}};
}

} // namespace

TEST(LocalPayrollRegister, AllowancesAreWrittenOnlyForRealAmounts)
{
    PayrollFixture f;
    // Only the first three may be stored. The others have an amount of zero or less, one that is
    // not a finite number, no amount, or no id. They are dropped silently and the employee is
    // still added.
    const Json allowances = Json::array({
        {{"allowance_id", "housing_allowance"}, {"allowance_amount", "500"}},
        {{"allowance_id", "food_allowance"}, {"allowance_amount", 200.5}, {"allowance_type", "fixed"}},
        {{"allowance_id", "sales_commission"}, {"allowance_amount", "10"}, {"allowance_type", "percentage"}},
        {{"allowance_id", "zero"}, {"allowance_amount", "0"}},
        {{"allowance_id", "negative"}, {"allowance_amount", -5}},
        {{"allowance_id", "empty"}, {"allowance_amount", ""}},
        {{"allowance_id", "word"}, {"allowance_amount", "abc"}},
        {{"allowance_id", "endless"}, {"allowance_amount", "inf"}},
        {{"allowance_id", "no_amount"}},
        {{"allowance_amount", "300"}},
    });
    const Json added = f.data.addEmployee(employeeMap("E1", "علي"), "/pics/ali.png", allowances);
    ASSERT_EQ(added["status"], "success") << added.dump();
    EXPECT_EQ(added["message"], "تم إضافة الموظف بنجاح");
    const qint64 id = added["employee_id"].get<qint64>();

    const SqlRows rows = f.db.db().query(
        "SELECT allowance_id, allowance_amount, allowance_type, is_active FROM employee_allowances_data WHERE employee_id = ? ORDER BY id",
        {id});
    ASSERT_EQ(rows.size(), 3u);
    // The text "500" is stored as the number 500.0, and the type that was left out becomes fixed.
    EXPECT_EQ(rows[0].dump(), R"({"allowance_id":"housing_allowance","allowance_amount":500.0,"allowance_type":"fixed","is_active":1})");
    EXPECT_EQ(rows[1]["allowance_amount"], 200.5);
    EXPECT_EQ(rows[2]["allowance_type"], "percentage");
    EXPECT_EQ(f.db.db().queryValue("SELECT image FROM employees WHERE id = ?", {id}), "/pics/ali.png");

    // Editing replaces every allowance and keeps the image when none is given.
    Json edit = employeeMap("E1", "علي حسن");
    edit["id"] = id;
    // Housing comes with an amount of 0, so it is dropped like any zero amount, and since the edit
    // replaces the old list, the earlier 500 goes too. The empty image argument must not wipe the
    // stored path.
    const Json edited = f.data.editEmployee(edit, {}, Json::array({{{"allowance_id", "phone_allowance"}, {"allowance_amount", "75"}},
                                                                  {{"allowance_id", "housing_allowance"}, {"allowance_amount", 0}}}));
    ASSERT_EQ(edited["status"], "success") << edited.dump();
    EXPECT_EQ(edited["message"], "تم تعديل بيانات الموظف بنجاح");
    EXPECT_EQ(edited["employee_id"], id);
    EXPECT_EQ(f.db.db().queryValue("SELECT name_ar || '|' || image FROM employees WHERE id = ?", {id}), "علي حسن|/pics/ali.png");
    const SqlRows after = f.db.db().query("SELECT allowance_id FROM employee_allowances_data WHERE employee_id = ?", {id});
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]["allowance_id"], "phone_allowance");
}

TEST(LocalPayrollRegister, EditingAMissingEmployeeFailsAndChangesNothing)
{
    PayrollFixture f;
    const qint64 id = f.addEmployee("E1", "علي", "Ali", 3000);
    // Two ids that no employee has, as a number and as text, and then no id at all. All three must
    // end in the same answer.
    for (const Json &missingId : {Json(id + 40), Json(std::to_string(id + 40)), Json(nullptr)}) {
        Json edit = employeeMap("E9", "غائب");
        edit["id"] = missingId;
        const ProgramTexts arabic;
        const Json result = f.data.editEmployee(edit, {}, Json::array());
        // Adding, editing and deleting employees report "failure", while the payroll calls of this
        // class answer "fail". A caller that tests for one of the two words misses the other.
        EXPECT_EQ(result["status"], "failure") << missingId.dump();
        EXPECT_EQ(result["message"], "خطأ أثناء تعديل الموظف: Exception: الموظف غير موجود");
    }
    {
        // The English screen tells it in English only.
        const ProgramTexts english(QStringLiteral("en"));
        Json edit = employeeMap("E9", "غائب");
        edit["id"] = id + 40;
        const Json result = f.data.editEmployee(edit, {}, Json::array());
        // The answer is passed through failure_text::shown, as the wanted text has no "Exception:"
        // part like the one in the Arabic message above.
        EXPECT_EQ(failure_text::shown(QString::fromStdString(result["message"].get<std::string>())),
                  QStringLiteral("Error editing the employee: The employee does not exist"));
    }
    // An id given as text edits the employee it names.
    Json edit = employeeMap("E1", "علي");
    // The edit must find the row by the number in the text. The new salary of 3,500 shows that it
    // was changed, and the count of one shows that no second employee was inserted.
    edit["id"] = std::to_string(id);
    edit["basic_salary"] = 3500;
    EXPECT_EQ(f.data.editEmployee(edit, {}, Json::array())["status"], "success");
    EXPECT_EQ(f.db.count("employees"), 1);
    EXPECT_EQ(f.db.db().queryValue("SELECT basic_salary FROM employees"), 3500.0);
}

TEST(LocalPayrollRegister, EmptyContactsAreStoredAsNullSoManyEmployeesMayLackThem)
{
    PayrollFixture f;
    ASSERT_EQ(f.data.addEmployee(employeeMap("E1", "أ"), {}, Json::array())["status"], "success");
    // The e-mail is a single space and must count as empty too, so blank text is trimmed before it
    // is judged.
    ASSERT_EQ(f.data.addEmployee(employeeMap("E2", "ب", " ", "", ""), {}, Json::array())["status"], "success");
    // A unique column in SQLite accepts many NULLs but only one empty string. Stored as "", the
    // second employee's missing contacts would clash with the first one's.
    EXPECT_EQ(f.db.db().queryValue("SELECT COUNT(*) FROM employees WHERE email IS NULL AND phone IS NULL AND national_id IS NULL"), 2);

    // A real duplicate is still refused, with its allowances rolled back.
    ASSERT_EQ(f.data.addEmployee(employeeMap("E3", "ج", "a@shop.test", "0500", "N1"), {}, Json::array())["status"], "success");
    const Json allowance = Json::array({{{"allowance_id", "housing_allowance"}, {"allowance_amount", "500"}}});
    const ProgramTexts arabic;
    // Each twin repeats exactly one value of an existing employee: the e-mail, the phone, the
    // national id and last the employee code. Each of the four must be refused by itself.
    for (const Json &twin : {employeeMap("E4", "د", "a@shop.test"), employeeMap("E4", "د", "", "0500"),
                             employeeMap("E4", "د", "", "", "N1"), employeeMap("E1", "د")}) {
        const Json result = f.data.addEmployee(twin, {}, allowance);
        EXPECT_EQ(result["status"], "failure");
        EXPECT_EQ(result["message"], "خطأ أثناء إضافة الموظف: " + trKey("database_taken").toStdString());
    }
    EXPECT_EQ(f.db.count("employees"), 3);
    // The three accepted employees were added without allowances, so a single row here would be
    // left over from a refused one.
    EXPECT_EQ(f.db.count("employee_allowances_data"), 0);

    // Editing an employee to an empty e-mail frees it as well.
    Json edit = employeeMap("E3", "ج", "", "0500", "N1");
    // Relies on the three accepted employees having the ids 1 to 3. Phone and national id are sent
    // again unchanged, so an employee's own values must not count as duplicates.
    edit["id"] = 3;
    ASSERT_EQ(f.data.editEmployee(edit, {}, Json::array())["status"], "success");
    EXPECT_TRUE(f.db.db().queryValue("SELECT email FROM employees WHERE id = 3").is_null());
}

// Order matters here: the run comes while only Ali and Sara exist, so Omar, added afterwards, has
// entries of his own but no salary.
TEST(LocalPayrollRegister, AnEmployeeWithPayrollIsKeptAndOneWithoutGoesWhole)
{
    PayrollFixture f;
    const qint64 type = f.addDeductionType("سلفة", "Advance");
    const qint64 ali = f.addEmployee("E1", "علي", "Ali", 3000, {}, Json::array({{{"allowance_id", "housing_allowance"}, {"allowance_amount", "500"}}}));
    const qint64 sara = f.addEmployee("E2", "سارة", "Sara", 2000);
    f.addDeduction(ali, type, 100);
    f.addDeduction(sara, type, 50);
    ASSERT_EQ(f.data.downloadSalaries(3, 2025, false)["status"], "success");
    const qint64 aliSalary = sqlvalue::integer(f.salary(ali)["id"]);
    // Sends no payment method, reference or notes; a payment needs none of them.
    ASSERT_EQ(f.data.paySalary({{"action", "pay_salary_partial"}, {"salary_id", aliSalary}, {"payment_amount", 100}})["status"], "success");

    // Ali has been paid: deleting him would rewrite the books, so it is refused.
    const Json refused = f.data.deleteEmployee(QString::number(ali));
    EXPECT_EQ(refused["status"], "failure");
    EXPECT_EQ(refused["message"], "لا يمكن حذف موظف له رواتب مسجلة، يمكن تغيير حالته إلى منتهي الخدمة");
    EXPECT_EQ(f.db.count("employees"), 2);
    // The refusal must come before anything is removed: both salaries and the one payment record
    // are still there.
    EXPECT_EQ(f.db.count("employee_salaries"), 2);
    EXPECT_EQ(f.db.count("employee_salary_payment_history"), 1);

    // An employee never paid goes with his allowances and deduction entries.
    const qint64 omar = f.addEmployee("E3", "عمر", "Omar", 1000, {}, Json::array({{{"allowance_id", "housing_allowance"}, {"allowance_amount", "200"}}}));
    // Dated April, a month that has not been run, so the entry belongs to no salary and does not
    // keep Omar from being deleted.
    f.addDeduction(omar, type, 20, 4, 2025);
    const Json deleted = f.data.deleteEmployee(QString::number(omar));
    EXPECT_EQ(deleted.dump(), R"({"status":"success","message":"تم حذف الموظف بنجاح"})");
    // The table employees is searched by id and the other two by employee_id, so the condition
    // changes with the table. Rows left behind in any of them would fail the test.
    for (const char *table : {"employees", "employee_allowances_data", "employee_deduction_entries"})
        EXPECT_EQ(sqlvalue::integer(f.db.db().queryValue(std::string("SELECT COUNT(*) FROM ") + table + (std::string(table) == "employees" ? " WHERE id = ?" : " WHERE employee_id = ?"), {omar})), 0) << table;
    // Deleting an id that does not exist also reports success, so the status does not prove that
    // an employee was there.
    EXPECT_EQ(f.data.deleteEmployee("999")["status"], "success");
}

TEST(LocalPayrollRegister, EmployeeListShapesNumbersAndKeepsTheTwelveLatestSalaries)
{
    PayrollFixture f;
    const qint64 ali = f.addEmployee("E1", "علي", "Ali", 5000, {}, Json::array({{{"allowance_id", "housing_allowance"}, {"allowance_amount", "500"}}}));
    const qint64 sara = f.addEmployee("E2", "سارة", "Sara", 2000);
    for (int i = 0; i < 15; ++i) {
        // Fifteen months in a row: i = 0 is January 2023, i = 11 December 2023, and i = 14 gives
        // 14 % 12 + 1 = 3 and 2023 + 14 / 12 = 2024, which is March 2024.
        const int month = i % 12 + 1, year = 2023 + i / 12;
        f.db.db().execute("INSERT INTO employee_salaries (employee_id, basic_salary, net_salary, salary_month, salary_year) VALUES (?, 5000, 5000, ?, ?)",
                          {ali, month, year});
    }
    const Json list = f.data.getData();
    ASSERT_EQ(list["status"], "success");
    ASSERT_EQ(list["data"].size(), 2u);
    const Json &first = list["data"][0];
    EXPECT_EQ(first["id"], sara);   // newest first
    EXPECT_TRUE(first["allowances"].empty());
    EXPECT_TRUE(first["salaries"].empty());

    const Json &employee = list["data"][1];
    EXPECT_EQ(employee["id"], ali);
    // Amounts are handed out as text with a decimal part, while ids, months and years stay
    // numbers. Code that reads the list must not treat them alike.
    EXPECT_EQ(employee["basic_salary"], "5000.0");
    EXPECT_EQ(employee["allowances"][0]["allowance_amount"], "500.0");
    EXPECT_EQ(employee["allowances"][0]["employee_id"], ali);
    EXPECT_EQ(employee["allowances"][0]["allowance_id"], "housing_allowance");
    const Json &salaries = employee["salaries"];
    // Of the fifteen salaries, January to March 2023 fall away. The list starts with the newest,
    // the reverse of the order in which the rows were inserted.
    ASSERT_EQ(salaries.size(), 12u);
    EXPECT_EQ(salaries[0]["salary_year"], 2024);
    EXPECT_EQ(salaries[0]["salary_month"], 3);
    EXPECT_EQ(salaries[11]["salary_month"], 4);   // 2023: April to December
    EXPECT_EQ(salaries[0]["net_salary"], "5000.0");
    // The insert above names no bonuses, and the list still gives a text amount and not null.
    EXPECT_EQ(salaries[0]["bonuses"], "0.0");
}

TEST(LocalPayrollRegister, SalariesListLeavesDeletedEmployeesOutAndOrdersByName)
{
    PayrollFixture f;
    const qint64 zaid = f.addEmployee("E1", "زيد", "Zaid", 1000);
    const qint64 ahmad = f.addEmployee("E2", "أحمد", "Ahmad", 1000);
    // His name would sort between the other two, so he would show up in the middle of the order
    // checked below if he were not left out.
    const qint64 gone = f.addEmployee("E3", "باسم", "Basem", 1000, {}, Json::array(), "deleted");
    for (qint64 e : {zaid, ahmad, gone})
        f.db.db().execute("INSERT INTO employee_salaries (employee_id, basic_salary, net_salary, salary_month, salary_year) VALUES (?, 1000, 1000, 3, 2025)", {e});
    // Gives one employee two months, so the order within a name can be checked as well.
    f.db.db().execute("INSERT INTO employee_salaries (employee_id, basic_salary, net_salary, salary_month, salary_year) VALUES (?, 1000, 1000, 2, 2025)", {zaid});

    const Json list = f.data.getSalariesList();
    ASSERT_EQ(list["status"], "success");
    // Four rows were inserted and one belongs to the deleted employee.
    EXPECT_EQ(list["count"], 3);
    QStringList order;
    for (const Json &row : list["data"])
        order << QString::fromStdString(row["employee_name"].get<std::string>()) + "/" + QString::number(row["salary_month"].get<int>());
    // Names come first, then the newest month. Zaid was inserted first, so plain id order would
    // put him at the top.
    EXPECT_EQ(order, QStringList({"أحمد/3", "زيد/3", "زيد/2"}));
    EXPECT_TRUE(list["data"][0].contains("is_generated_automatically"));
}

TEST(LocalPayrollRegister, DefaultDeductionTypesComeBackWheneverNoTypeIsActive)
{
    PayrollFixture f;
    // The table starts empty, and reading it is what writes the defaults. This read therefore
    // changes the database.
    const Json first = f.data.getDeductionTypes();
    ASSERT_EQ(first["status"], "success");
    ASSERT_EQ(first["data"].size(), 18u);
    // The list is ordered by name and not by id: unpaid leave heads it although id 1 is Social
    // Insurance.
    EXPECT_EQ(first["data"][0]["deduction_name_ar"], "إجازة بدون راتب");
    EXPECT_EQ(first["data"][1]["deduction_name_ar"], "انصراف مبكر");
    EXPECT_EQ(first["data"][2]["deduction_name_ar"], "تأخير");
    EXPECT_EQ(first["data"][17]["deduction_name_ar"], "مخالفات");
    EXPECT_EQ(f.db.db().queryValue("SELECT deduction_name_en || '/' || deduction_type FROM employee_deduction_types WHERE id = 1"),
              "Social Insurance/percentage");
    EXPECT_EQ(f.db.db().queryValue("SELECT deduction_name_en FROM employee_deduction_types WHERE id = 18"), "End of Service Deduction");
    EXPECT_EQ(f.db.db().queryValue("SELECT COUNT(*) FROM employee_deduction_types WHERE deduction_type = 'percentage'"), 4);
    EXPECT_EQ(f.data.getDeductionTypes()["data"].size(), 18u);
    // The second read finds active types and writes nothing, so there are still 18 rows and not
    // 36.
    EXPECT_EQ(f.db.count("employee_deduction_types"), 18);

    // Every type switched off: the defaults come back, switched on again and never
    // written twice; a default that was removed is written anew.
    f.db.db().execute("UPDATE employee_deduction_types SET is_active = 0");
    f.db.db().execute("DELETE FROM employee_deduction_types WHERE deduction_name_en = 'Violations'");
    f.addDeductionType("قسط", "Instalment");
    // The new type was added after the general switch-off, so it needs one of its own. Left
    // active, it would keep the defaults from coming back.
    f.db.db().execute("UPDATE employee_deduction_types SET is_active = 0 WHERE deduction_name_en = 'Instalment'");
    const Json back = f.data.getDeductionTypes();
    EXPECT_EQ(back["status"], "success");
    EXPECT_EQ(back["data"].size(), 18u);
    // 17 defaults are switched on again, the deleted one is written anew, and the shop's own type
    // makes 19.
    EXPECT_EQ(f.db.count("employee_deduction_types"), 19);
    EXPECT_EQ(f.db.db().queryValue("SELECT COUNT(DISTINCT deduction_name_ar) FROM employee_deduction_types"), 19);
    // Only the defaults are revived; a type the shop added itself stays off.
    EXPECT_EQ(f.db.db().queryValue("SELECT is_active FROM employee_deduction_types WHERE deduction_name_en = 'Instalment'"), 0);
}

TEST(LocalPayrollRegister, OwnDeductionTypeKeepsTheDefaultsOut)
{
    PayrollFixture f;
    f.addDeductionType("قسط", "Instalment");
    const Json types = f.data.getDeductionTypes();
    // One active type is enough to hold the defaults back, even though none of them was ever
    // written.
    ASSERT_EQ(types["data"].size(), 1u);
    EXPECT_EQ(types["data"][0].dump(),
              R"({"id":1,"deduction_name_ar":"قسط","deduction_name_en":"Instalment","deduction_type":"fixed","is_active":1})");
}

TEST(LocalPayrollRegister, ASwitchedOffAllowanceStaysOffWhenTheEmployeeIsSavedAgain)
{
    PayrollFixture f;
    const Json added = f.data.addEmployee(employeeMap("E7", "منى"), {}, Json::array());
    ASSERT_EQ(added["status"], "success") << added.dump();
    const qint64 id = added["employee_id"].get<qint64>();
    Json edit = employeeMap("E7", "منى");
    edit["id"] = id;
    // Saving replaces every allowance row, so the switched-off state survives only because the
    // request carries it. It arrives as the text "0", and non-empty text must not be taken for
    // true. The second allowance names no state.
    const Json saved = f.data.editEmployee(
        edit, {},
        Json::array({{{"allowance_id", "housing_allowance"}, {"allowance_amount", "500.0"}, {"is_active", "0"}},
                     {{"allowance_id", "custom_x"}, {"allowance_amount", "50.0"}}}));
    ASSERT_EQ(saved["status"], "success") << saved.dump();
    const SqlRows rows = f.db.db().query(
        "SELECT allowance_id, is_active FROM employee_allowances_data WHERE employee_id = ? ORDER BY id", {id});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].dump(), R"({"allowance_id":"housing_allowance","is_active":0})");
    // Without a state in the request an allowance starts out switched on.
    EXPECT_EQ(rows[1].dump(), R"({"allowance_id":"custom_x","is_active":1})");
}
