// One payroll month of a small shop: three employees, the salary run, deductions
// entered after it, and payments.
#include "core/local_payroll_fixture.h"
#include "support/program_texts.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Ahmad: basic 3,000, fixed allowances 500 and 200, a percentage allowance of 10, March
// deductions 400 and 150 (plus one of February and one removed). Sara: basic 3,000 and
// a 5,000 deduction. Omar: basic 1,000. Huda is inactive.
class PayrollMonth : public ::testing::Test {
protected:
    // Nothing is run here, so each test picks its own moment for the salary run and can enter
    // deductions or change the staff before it. The deduction types come first because the
    // deductions below refer to their ids.
    void SetUp() override
    {
        loan = f.addDeductionType("قرض شخصي", "Personal Loan");
        late = f.addDeductionType("تأخير", "Late Arrival");
        // The amounts mix text ("500") with a number (200), so both forms have to be read. The run
        // must count the two fixed ones only: 500 + 200 = 700, with the percentage entry adding
        // neither 10 nor a tenth of the salary.
        ahmad = f.addEmployee("E1", "أحمد", "Ahmad", 3000, {},
                              Json::array({{{"allowance_id", "housing_allowance"}, {"allowance_amount", "500"}},
                                           {{"allowance_id", "transportation_allowance"}, {"allowance_amount", 200}},
                                           {{"allowance_id", "sales_commission"}, {"allowance_amount", "10"}, {"allowance_type", "percentage"}}}));
        sara = f.addEmployee("E2", "سارة", "Sara", 3000);
        omar = f.addEmployee("E3", "عمر", "Omar", 1000);
        huda = f.addEmployee("E4", "هدى", "Huda", 9000, {}, Json::array(), "inactive");
        f.addDeduction(ahmad, loan, 400);
        f.addDeduction(ahmad, late, 150);
        f.addDeduction(ahmad, loan, 999, 2, 2025);
        // The 77 is removed through the data class itself, so a later total of 550 and not 627
        // also shows that removed entries stay out of the sums. A failed ASSERT in SetUp keeps
        // googletest from running the test body.
        const qint64 removed = f.addDeduction(ahmad, late, 77);
        ASSERT_EQ(f.data.deleteEmployeeDeduction({{"deduction_id", removed}})["status"], "success");
        // Entered before the run, so the run itself has to cope with deductions larger than the
        // 3,000 salary.
        f.addDeduction(sara, loan, 5000);
    }

    // Returns the raw answer without checking it. Tests that go on to read or pay a salary assert
    // its status first, because without the run there is no March row to work on.
    Json run() { return f.data.downloadSalaries(3, 2025, false); }
    // Works only after a successful run: f.salary gives null for an employee without a row in the
    // month, as the first test shows for Huda, and then there is no id to pay.
    qint64 salaryId(qint64 employee) { return sqlvalue::integer(f.salary(employee)["id"]); }
    // The amount is a Json value and not a double, so that tests can send text, null or infinity
    // as well as numbers. The reference TR-1 goes with every payment and is looked for later in
    // the salary row and in the history.
    Json pay(const char *action, qint64 salary, const Json &amount, const char *note = "")
    {
        return f.data.paySalary({{"action", action}, {"salary_id", salary}, {"payment_amount", amount},
                                 {"payment_method", "bank_transfer"}, {"transaction_reference", "TR-1"}, {"notes", note}});
    }

    // googletest builds a new PayrollMonth for each test, so payments and deductions made in one
    // test do not reach the next through this member.
    PayrollFixture f;
    qint64 loan = 0, late = 0, ahmad = 0, sara = 0, omar = 0, huda = 0;
};

} // namespace

TEST_F(PayrollMonth, RunWritesOneSalaryPerActiveEmployeeOnce)
{
    // Three are processed because Ahmad, Sara and Omar are active and Huda is not. Comparing the
    // dumped text fixes the order of the keys and the type of each value, not just the values.
    const Json result = run();
    EXPECT_EQ(result.dump(), R"({"status":"success","message":"تم تنزيل الرواتب بنجاح","processed_count":3,)"
                             R"("downloaded_count":3,"emails_sent":0,"company_email_sent":false,"emails_failed":0})");

    const Json a = f.salary(ahmad);
    EXPECT_EQ(a["basic_salary"], 3000.0);
    EXPECT_EQ(a["allowances"], 700.0);
    EXPECT_EQ(a["bonuses"], 0.0);
    // 400 + 150 for March. The 999 belongs to February and the 77 was removed. The net below
    // follows as 3,000 + 700 - 550 = 3,150, and the whole of it is still owed.
    EXPECT_EQ(a["deductions"], 550.0);
    EXPECT_EQ(a["net_salary"], 3150.0);
    EXPECT_EQ(a["remaining_balance"], 3150.0);
    EXPECT_EQ(a["paid_amount"], 0.0);
    EXPECT_EQ(a["payment_status"], "pending");
    EXPECT_EQ(a["auto_generated"], 1);
    EXPECT_EQ(a["payment_method"], "bank_transfer");
    EXPECT_EQ(a["created_at"], "2025-03-15T10:00:00.000");
    // Stays null until the salary counts as fully paid; the payments test checks that a partial
    // payment does not set it either.
    EXPECT_TRUE(a["payment_date"].is_null());

    const Json s = f.salary(sara);   // deductions above the salary: nothing to pay
    // The deductions keep their full 5,000 although only 3,000 could be taken. Only the net is
    // held at zero: 3,000 - 5,000 gives -2,000, which is stored as 0.
    EXPECT_EQ(s["deductions"], 5000.0);
    EXPECT_EQ(s["net_salary"], 0.0);
    EXPECT_EQ(s["remaining_balance"], 0.0);
    EXPECT_EQ(f.salary(omar)["net_salary"], 1000.0);
    EXPECT_TRUE(f.salary(huda).is_null());

    // A month not yet begun cannot be paid for (the clock stands in March 2025).
    for (const auto &[month, year] : {std::pair{4, 2025}, {1, 2026}, {13, 2024}, {0, 2025}})
        EXPECT_EQ(f.data.downloadSalaries(month, year, false).dump(),
                  R"({"status":"fail","message":"لا يمكن تنزيل رواتب شهر لم يبدأ بعد"})") << month << "/" << year;

    // A month runs once, also when employees were added since.
    f.addEmployee("E5", "ليلى", "Layla", 2000);
    EXPECT_EQ(run().dump(), R"({"status":"fail","message":"تم تنزيل رواتب هذا الشهر مسبقاً"})");
    // Still the three rows of the first run: neither the refused months nor the second run wrote
    // anything, and Layla, added in between, has no March salary.
    EXPECT_EQ(f.db.count("employee_salaries"), 3);
}

TEST_F(PayrollMonth, RunWithoutActiveEmployeesIsRefused)
{
    // Switches off the whole staff. February 2025 has begun and has not been run, so the lack of
    // active employees is the only ground left for refusing.
    f.db.db().execute("UPDATE employees SET employee_status = 'inactive'");
    EXPECT_EQ(f.data.downloadSalaries(2, 2025, true).dump(), R"({"status":"fail","message":"لا يوجد موظفين نشطين"})");
}

TEST_F(PayrollMonth, DeductionsBeforeTheRunWaitForIt)
{
    // Everything arrives as text, as a form would send it. The month "02" has to be stored as the
    // number 2, or the February run would not find the entry.
    const Json result = f.data.addEmployeeDeduction({{"employee_id", std::to_string(omar)}, {"deduction_type_id", std::to_string(loan)},
                                                     {"deduction_amount", "120"}, {"salary_month", "02"}, {"salary_year", "2025"}});
    EXPECT_EQ(result["status"], "success");
    EXPECT_EQ(result["message"], "تم إضافة الخصم بنجاح");
    // With no February salary written yet there is nothing to recalculate, so the answer carries
    // null in place of a refreshed salary row.
    EXPECT_TRUE(result["salary"].is_null());
    // In SQLite, joining with NULL by || gives NULL for the whole expression. The result "2/2025/"
    // therefore also proves that a reason left out is stored as empty text and not as NULL.
    EXPECT_EQ(f.db.db().queryValue("SELECT salary_month || '/' || salary_year || '/' || deduction_reason FROM employee_deduction_entries ORDER BY id DESC LIMIT 1"),
              "2/2025/");
    ASSERT_EQ(f.data.downloadSalaries(2, 2025, false)["status"], "success");
    // 1,000 - 120 = 880: the run picks up the entry that was waiting for it.
    EXPECT_EQ(f.salary(omar, 2)["net_salary"], 880.0);

    // A month that is not a whole number falls back to the current month.
    f.data.addEmployeeDeduction({{"employee_id", omar}, {"deduction_type_id", loan}, {"deduction_amount", 5}, {"salary_month", "5.0"}});
    // Read as a decimal, "5.0" would put the entry in May. The request names no year either, so
    // 2025 comes from the clock too.
    EXPECT_EQ(f.db.db().queryValue("SELECT salary_month || '/' || salary_year FROM employee_deduction_entries ORDER BY id DESC LIMIT 1"), "3/2025");

    const Json list = f.data.getEmployeeDeductions({{"action", "get_employee_deductions"}, {"employee_id", std::to_string(omar)}});
    ASSERT_EQ(list["status"], "success");
    ASSERT_EQ(list["data"].size(), 2u);
    EXPECT_EQ(list["data"][0]["employee_name"], "عمر");
    EXPECT_EQ(list["data"][0]["deduction_name_en"], "Personal Loan");
    // Without an employee id the list covers everyone: Ahmad's 400, 150 and 999, Sara's 5,000, and
    // Omar's 120 and 5 make six.
    EXPECT_EQ(f.data.getEmployeeDeductions(Json::object())["data"].size(), 6u);   // the removed one is not listed
}

// The steps build on one another: the deductions are first changed freely, then limited by a part
// payment, and at last refused. Moving a payment or an entry changes every figure after it.
TEST_F(PayrollMonth, DeductionsAfterTheRunRecalculateUntilMoneyIsPaid)
{
    ASSERT_EQ(run()["status"], "success");

    // Omar: net 1,000. A deduction of 300 takes it to 700 at once.
    const Json added = f.data.addEmployeeDeduction({{"employee_id", omar}, {"deduction_type_id", loan}, {"deduction_amount", 300},
                                                    {"deduction_reason", "سلفة"}, {"salary_month", 3}, {"salary_year", 2025}});
    ASSERT_EQ(added["status"], "success") << added.dump();
    EXPECT_EQ(added["salary"]["deductions"], 300.0);
    EXPECT_EQ(added["salary"]["net_salary"], 700.0);
    EXPECT_EQ(added["salary"]["remaining_balance"], 700.0);
    // The answer to an added deduction is not asked for its id here, so the highest id stands for
    // the entry just written. This holds only while nothing else is inserted in between.
    const qint64 entry = sqlvalue::integer(f.db.db().queryValue("SELECT MAX(id) FROM employee_deduction_entries"));

    // The new amount replaces the old one and is not added to it: 1,000 - 250 = 750, where adding
    // would give 450.
    const Json updated = f.data.updateEmployeeDeduction({{"deduction_id", std::to_string(entry)}, {"deduction_amount", "250"}});
    ASSERT_EQ(updated["status"], "success");
    EXPECT_EQ(updated["message"], "تم تعديل الخصم بنجاح");
    EXPECT_EQ(updated["salary"]["net_salary"], 750.0);
    const Json removed = f.data.deleteEmployeeDeduction({{"deduction_id", entry}});
    ASSERT_EQ(removed["status"], "success");
    EXPECT_EQ(removed["message"], "تم حذف الخصم بنجاح");
    EXPECT_EQ(removed["salary"]["net_salary"], 1000.0);
    // A second removal finds no entry, so the same 250 cannot be given back twice.
    EXPECT_EQ(f.data.deleteEmployeeDeduction({{"deduction_id", entry}}).dump(), R"({"status":"fail","message":"الخصم غير موجود"})");

    // 400 paid of 1,000: a deduction may take the rest, not a riyal more.
    ASSERT_EQ(pay("pay_salary_partial", salaryId(omar), 400)["status"], "success");
    auto addToOmar = [&](double amount) {
        return f.data.addEmployeeDeduction({{"employee_id", omar}, {"deduction_type_id", late}, {"deduction_amount", amount},
                                            {"salary_month", 3}, {"salary_year", 2025}});
    };
    // 601 would leave a net of 399, below the 400 already paid. 600 leaves exactly 400, which is
    // still allowed.
    EXPECT_EQ(addToOmar(601).dump(), R"({"status":"fail","message":"الخصم سيؤثر على المبلغ المدفوع مسبقاً"})");
    const Json rest = addToOmar(600);
    ASSERT_EQ(rest["status"], "success");
    EXPECT_EQ(rest["salary"]["remaining_balance"], 0.0);
    // The recalculation brings the balance to 0 but leaves the status as it was. Code that asks
    // whether money is still owed must look at the balance, since partially_paid alone does not
    // tell.
    EXPECT_EQ(rest["salary"]["payment_status"], "partially_paid");
    const qint64 restEntry = sqlvalue::integer(f.db.db().queryValue("SELECT MAX(id) FROM employee_deduction_entries"));

    // Paid up to the net: the month's deductions are frozen.
    const Json before = f.salary(omar);
    // Refused although the status still reads partially_paid: what counts is that the 400 paid has
    // reached the net of 400. The message also differs from the one for a deduction that merely
    // goes too far.
    EXPECT_EQ(addToOmar(1).dump(), R"({"status":"fail","message":"لا يمكن إضافة خصم بعد دفع الراتب"})");
    EXPECT_EQ(f.data.updateEmployeeDeduction({{"deduction_id", restEntry}, {"deduction_amount", 10}}).dump(),
              R"({"status":"fail","message":"لا يمكن تعديل الخصم بعد دفع الراتب"})");
    EXPECT_EQ(f.data.deleteEmployeeDeduction({{"deduction_id", restEntry}}).dump(),
              R"({"status":"fail","message":"لا يمكن حذف الخصم بعد دفع الراتب"})");
    // Compares the whole row, so a refused change that still touched any column would show.
    EXPECT_EQ(f.salary(omar), before);
    EXPECT_EQ(f.db.db().queryValue("SELECT deduction_amount || '/' || is_active FROM employee_deduction_entries WHERE id = ?", {restEntry}),
              "600.0/1");

    // Ahmad, 3,150 net with 3,000 paid: raising his 150 deduction by more than 150 is refused.
    ASSERT_EQ(pay("pay_salary_partial", salaryId(ahmad), 3000)["status"], "success");
    // SetUp does not keep the ids of Ahmad's entries, so this one is found by its amount, which no
    // other entry of his shares.
    const qint64 lateEntry = sqlvalue::integer(f.db.db().queryValue(
        "SELECT id FROM employee_deduction_entries WHERE employee_id = ? AND deduction_amount = 150", {ahmad}));
    // Only the difference counts against the 150 still owed: 301 - 150 = 151 is one too many,
    // while 300 - 150 = 150 brings the net to the 3,000 already paid.
    EXPECT_EQ(f.data.updateEmployeeDeduction({{"deduction_id", lateEntry}, {"deduction_amount", 301}}).dump(),
              R"({"status":"fail","message":"التعديل سيؤثر على المبالغ المدفوعة مسبقاً"})");
    EXPECT_EQ(f.data.updateEmployeeDeduction({{"deduction_id", lateEntry}, {"deduction_amount", 300}})["status"], "success");
    EXPECT_EQ(f.salary(ahmad)["remaining_balance"], 0.0);
}

TEST_F(PayrollMonth, DeductionsNeverTakeASalaryBelowZero)
{
    ASSERT_EQ(run()["status"], "success");
    const Json net = f.salary(omar)["net_salary"];
    // The run holds Sara's net at zero when her deductions are larger, but an entry made after the
    // run is refused outright and leaves the salary as it was.
    const Json refused = f.data.addEmployeeDeduction({{"employee_id", omar}, {"deduction_type_id", loan}, {"deduction_amount", 1500},
                                                      {"salary_month", 3}, {"salary_year", 2025}});
    EXPECT_EQ(refused.dump(), R"({"status":"fail","message":"الخصومات تتجاوز صافي الراتب"})");
    EXPECT_EQ(f.salary(omar)["net_salary"], net);

    // Up to the whole salary is allowed, and an edit past it is refused likewise.
    const double whole = f.salary(omar)["basic_salary"].get<double>() + f.salary(omar)["allowances"].get<double>()
                         - f.salary(omar)["deductions"].get<double>();
    // The amount is worked out from the stored row: 1,000 + 0 - 0 = 1,000. It takes the net to
    // exactly zero, the edge that is still allowed.
    const Json all = f.data.addEmployeeDeduction({{"employee_id", omar}, {"deduction_type_id", loan}, {"deduction_amount", whole},
                                                  {"salary_month", 3}, {"salary_year", 2025}});
    ASSERT_EQ(all["status"], "success");
    EXPECT_EQ(all["salary"]["net_salary"], 0.0);
    EXPECT_EQ(all["salary"]["remaining_balance"], 0.0);
    const qint64 entry = sqlvalue::integer(f.db.db().queryValue("SELECT MAX(id) FROM employee_deduction_entries"));
    // The entry's own 1,000 must be left out of the sum before the new amount is weighed. The
    // limit is then 1,000 and 1,001 passes it by one.
    EXPECT_EQ(f.data.updateEmployeeDeduction({{"deduction_id", entry}, {"deduction_amount", whole + 1}})["message"],
              "الخصومات تتجاوز صافي الراتب");
}

TEST_F(PayrollMonth, PaymentsMoveTheBalanceAndKeepAHistory)
{
    ASSERT_EQ(run()["status"], "success");
    const qint64 salary = salaryId(ahmad);   // 3,150 to pay

    // A partial payment has to be strictly smaller than the balance; paying all 3,150 is left to
    // the other action.
    EXPECT_EQ(pay("pay_salary_partial", salary, 3150).dump(),
              R"({"status":"fail","message":"للدفع الجزئي، يجب أن يكون المبلغ أقل من المبلغ المتبقي"})");
    EXPECT_EQ(pay("pay_salary_full", salary, 3150.5).dump(), R"({"status":"fail","message":"المبلغ المدفوع أكبر من المبلغ المتبقي"})");

    const Json partial = pay("pay_salary_partial", salary, "1000", "الدفعة الأولى");
    EXPECT_EQ(partial.dump(), R"({"status":"success","message":"تم دفع المبلغ بنجاح","payment_amount":1000.0,)"
                              R"("total_paid":1000.0,"remaining_balance":2150.0,"payment_status":"partially_paid"})");
    EXPECT_TRUE(f.salary(ahmad)["payment_date"].is_null());

    // The full-payment dialog with a smaller amount still records a partial payment.
    const Json smaller = pay("pay_salary_full", salary, 150);
    // The status follows what is left, 2,150 - 150 = 2,000, while the message follows the action
    // that was sent. The two may therefore disagree, and only the status tells whether money is
    // owed.
    EXPECT_EQ(smaller["payment_status"], "partially_paid");
    EXPECT_EQ(smaller["message"], "تم دفع الراتب بالكامل بنجاح");

    const Json full = pay("pay_salary_full", salary, 2000);
    EXPECT_EQ(full["payment_status"], "paid");
    EXPECT_EQ(full["remaining_balance"], 0.0);
    // 1,000 + 150 + 2,000 = 3,150. The two refused payments at the start add nothing to the total.
    EXPECT_EQ(full["total_paid"], 3150.0);

    const Json row = f.salary(ahmad);
    EXPECT_EQ(row["payment_status"], "paid");
    EXPECT_EQ(row["payment_date"], "2025-03-15T10:00:00.000");
    EXPECT_EQ(row["transaction_reference"], "TR-1");
    // Each payment adds a line to the salary's notes. Its opening words come from the action, so
    // the 150 is called a full payment too. The user's own note follows after a dash, and without
    // one the line ends in a space.
    EXPECT_EQ(row["notes"], "دفعة جزئية: 1000.0  - الدفعة الأولى\nدفعة كاملة: 150.0 \nدفعة كاملة: 2000.0 ");
    const SqlRows history = f.db.db().query("SELECT payment_amount, notes, reference_number FROM employee_salary_payment_history ORDER BY id");
    ASSERT_EQ(history.size(), 3u);
    // The history keeps the user's note bare, without the opening words and the amount that the
    // salary row puts in front of it.
    EXPECT_EQ(history[0].dump(), R"({"payment_amount":1000.0,"notes":"الدفعة الأولى","reference_number":"TR-1"})");

    EXPECT_EQ(pay("pay_salary_full", salary, 1).dump(), R"({"status":"fail","message":"الراتب مدفوع بالكامل بالفعل"})");
    // On a paid salary the partial action gives its usual answer about the amount, since 1 is not
    // less than a balance of 0. Only the full action says that the salary is already paid.
    EXPECT_EQ(pay("pay_salary_partial", salary, 1).dump(), R"({"status":"fail","message":"للدفع الجزئي، يجب أن يكون المبلغ أقل من المبلغ المتبقي"})");
    EXPECT_EQ(pay("pay_salary_full", 9999, 1).dump(), R"({"status":"fail","message":"الراتب غير موجود"})");
}

TEST_F(PayrollMonth, ALeftoverOfACentCountsAsPaid)
{
    ASSERT_EQ(run()["status"], "success");
    // Only the balance is changed; the net stays 1,000. A payment of 99.995 can then make the
    // salary paid only if the status is judged by the balance and not by net minus paid.
    f.db.db().execute("UPDATE employee_salaries SET remaining_balance = 100 WHERE employee_id = ?", {omar});
    const Json result = pay("pay_salary_full", salaryId(omar), 99.995);
    EXPECT_EQ(result["payment_status"], "paid");
    // Marked paid, it owes nothing more: no leftover keeps the pay actions open.
    EXPECT_EQ(result["remaining_balance"], 0.0);
    EXPECT_EQ(f.salary(omar)["remaining_balance"], 0.0);
}

// Only a cent or less left counts as paid: any larger leftover is still owed, kept to the
// cent, and the salary stays open for it.
TEST_F(PayrollMonth, ALeftoverAboveACentStaysOwed)
{
    ASSERT_EQ(run()["status"], "success");
    struct Case {
        double paid;
        const char *status;
        double left;
    };
    // In binary floating point 100 - 99.99 comes out slightly above 0.01, so a plain comparison
    // with one cent would wrongly leave the first case open. The second, two cents short, is the
    // nearest case that must stay owed.
    for (const Case &c : {Case{99.99, "paid", 0}, Case{99.98, "partially_paid", 0.02}, Case{99.5, "partially_paid", 0.5},
                          Case{99.01, "partially_paid", 0.99}, Case{99, "partially_paid", 1}}) {
        SCOPED_TRACE(c.paid);
        // Each case needs a fresh start: after the first one the salary is paid, and the next
        // payment would be refused.
        f.db.db().execute("UPDATE employee_salaries SET remaining_balance = 100, paid_amount = 0, payment_status = 'pending' "
                          "WHERE employee_id = ?", {omar});
        const Json result = pay("pay_salary_full", salaryId(omar), c.paid);
        EXPECT_EQ(result["payment_status"], c.status);
        // The margin is there because a difference such as 100 - 99.98 need not equal 0.02 exactly
        // as a double.
        EXPECT_NEAR(sqlvalue::number(f.salary(omar)["remaining_balance"]), c.left, 1e-9);
        EXPECT_EQ(f.salary(omar)["payment_status"], c.status);
    }
}

TEST_F(PayrollMonth, AmountsThatAreNotPositiveNumbersAreRefused)
{
    ASSERT_EQ(run()["status"], "success");
    // Picks an entry that exists, so the amount is the only thing wrong in the edits below.
    const qint64 entry = sqlvalue::integer(f.db.db().queryValue(
        "SELECT id FROM employee_deduction_entries WHERE employee_id = ? AND deduction_amount = 400", {ahmad}));
    const SqlRows rowsBefore = f.db.db().query("SELECT * FROM employee_salaries ORDER BY id");
    const qint64 entriesBefore = f.db.count("employee_deduction_entries");

    // Zero and negative amounts, empty and non-numeric text, and null are joined by values that
    // are harder to catch. NaN compares false with everything, so a test for "zero or less" lets
    // it pass; infinity is positive; and 1e999 is too large for a double.
    const Json bad[] = {Json(0), Json(-50), Json("0"), Json("-1"), Json(""), Json("abc"), Json(nullptr),
                        Json("nan"), Json("inf"), Json(std::numeric_limits<double>::infinity()), Json("1e999")};
    for (const Json &amount : bad) {
        SCOPED_TRACE(amount.dump());
        EXPECT_EQ(f.data.addEmployeeDeduction({{"employee_id", omar}, {"deduction_type_id", loan}, {"deduction_amount", amount},
                                               {"salary_month", 3}, {"salary_year", 2025}})
                      .dump(),
                  R"({"status":"fail","message":"البيانات المطلوبة غير مكتملة أو مبلغ الخصم غير صالح"})");
        EXPECT_EQ(f.data.updateEmployeeDeduction({{"deduction_id", entry}, {"deduction_amount", amount}}).dump(),
                  R"({"status":"fail","message":"البيانات المطلوبة غير مكتملة أو مبلغ الخصم غير صالح"})");
        for (const char *action : {"pay_salary_full", "pay_salary_partial"})
            EXPECT_EQ(pay(action, salaryId(ahmad), amount).dump(), R"({"status":"fail","message":"مبلغ الدفع غير صالح"})");
    }
    // Rows are read in id order both times, so the comparison covers every column of every salary.
    // No refused amount may leave a trace.
    EXPECT_EQ(f.db.db().query("SELECT * FROM employee_salaries ORDER BY id"), rowsBefore);
    EXPECT_EQ(f.db.count("employee_deduction_entries"), entriesBefore);
    EXPECT_EQ(f.db.count("employee_salary_payment_history"), 0);

    // Other refusals of a deduction.
    EXPECT_EQ(f.data.addEmployeeDeduction({{"employee_id", huda}, {"deduction_type_id", loan}, {"deduction_amount", 5}}).dump(),
              R"({"status":"fail","message":"الموظف غير موجود أو غير نشط"})");
    EXPECT_EQ(f.data.addEmployeeDeduction({{"deduction_type_id", loan}, {"deduction_amount", 5}})["status"], "fail");
    EXPECT_EQ(f.data.updateEmployeeDeduction({{"deduction_id", "x"}, {"deduction_amount", 5}}).dump(),
              R"({"status":"fail","message":"معرف الخصم مطلوب"})");
    // Sets the program's language for the rest of the test, so that the answer and the trKey call
    // after it take their words from the same texts.
    const ProgramTexts arabic;
    const Json noType = f.data.addEmployeeDeduction({{"employee_id", omar}, {"deduction_type_id", 999}, {"deduction_amount", 5}});
    // Type 999 has no row. The request passes the input checks and fails only in the database, so
    // the answer joins the general database message to the name of the action.
    EXPECT_EQ(noType["message"], "خطأ أثناء إضافة خصم الموظف: " + trKey("database_failed").toStdString());
}

TEST_F(PayrollMonth, APaymentWhoseHistoryCannotBeWrittenLeavesNothing)
{
    ASSERT_EQ(run()["status"], "success");
    const Json before = f.salary(ahmad);
    // Makes the history insert fail on purpose. The payment has to undo its change to the salary
    // as well, or 100 would count as paid with no record of it.
    f.db.db().execute("CREATE TEMP TRIGGER no_history BEFORE INSERT ON employee_salary_payment_history "
                      "BEGIN SELECT RAISE(ABORT, 'history is full'); END");
    const ProgramTexts arabic;
    const Json result = pay("pay_salary_partial", salaryId(ahmad), 100);
    EXPECT_EQ(result, Json({{"status", "fail"}, {"message", "خطأ أثناء دفع الراتب: " + trKey("database_failed").toStdString()}}));
    EXPECT_EQ(f.salary(ahmad), before);
    // The trigger is temporary and belongs to this connection, so it never becomes part of the
    // stored schema.
    f.db.db().execute("DROP TRIGGER no_history");
}
