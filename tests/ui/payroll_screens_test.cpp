// The employee register and the salary screen as an owner paying staff uses them, in
// both languages: the list, a new employee through the form, the month's run, a full
// and a part payment, and the screens agreeing with what the database holds. With
// MORVITH_SHOTS set to a folder, the walk leaves pictures there.
#include "controller/local_controller/local_employees_controller/employee_reports.h"
#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"
#include "controller/local_controller/local_employees_controller/local_salary_controller.h"
#include "core/functions/money.h"
#include "core/functions/upload_files.h"
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "data/data_source/local/employee_data/local_employee_data.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_employees/local_employees_form.h"
#include "screen/local_screen/local_employees/local_employees_view.h"
#include "screen/local_screen/local_employees/local_salary_management_view.h"
#include "support/routed_screens.h"
#include "support/temp_database.h"
#include "support/typed_numbers.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_local_form_screen.h"
#include "widget/general/lazy_rows.h"
#include "widget/general/overlay_layer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>

#include "screen/local_screen/local_employees/payroll_parts.h"
#include "widget/general/placeholder_page.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

// Runs the event loop in steps of 10 ms until the condition holds, at most 500 steps by default.
// It returns without a word when time runs out, so what was waited for has to be checked again
// afterwards wherever a timeout must fail the test.
void waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    for (int waited = 0; waited < ms && !done(); waited += 10)
        QTest::qWait(10);
}

// Matches the accessible name or the visible text and gives the first button found. The result is
// null when none matches, and the callers here click it without a check, so a wrong key ends in a
// crash rather than a failed expectation.
QPushButton *buttonNamed(QWidget *root, const QString &name)
{
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->accessibleName() == name || b->text() == name)
            return b;
    return nullptr;
}

// Stands in for the file dialog: it answers at once with the path set beforehand and ignores the
// filters it is given.
class PickedPhoto : public FileChooser {
public:
    QString path;
    std::optional<QString> chooseFile(const QStringList &) override { return path; }
};

// Gives each test a fresh database with a shop and three employees, the salary and employee pages
// registered with the router, and a shown window. The tests lean on the figures hired here: Ahmad
// 3000 with a 500 allowance, Sara 2500 and Omar 2000. The parameter is the language, and the clock
// stands still.
class PayrollScreensUi : public RoutedScreensTest {
protected:
    PayrollScreensUi() : RoutedScreensTest(QStringLiteral("payroll_")) {}

    void SetUp() override
    {
        enterLanguage(&dialogs, &clock);
        db.db().execute("INSERT INTO company_info (name_ar, name_en, address, phone, return_date, tax_number, email, logo) "
                        "VALUES ('متجر الندى', 'Nada Shop', 'الرياض', '0110000000', '', '', '', '')");
        LocalEmployeeData data;
        // Gives back the new employee's id, or 0 when the answer has none. Email, phone and
        // national id are left empty, and the edit step of the register test counts on the form
        // refusing such a record.
        auto hire = [&](const char *code, const char *ar, const char *en, double basic, const Json &allowances) {
            const Json e = {{"employee_code", code}, {"name_ar", ar}, {"name_en", en}, {"email", ""}, {"phone", ""},
                            {"national_id", ""}, {"department_name", "المبيعات والتسويق"}, {"position_name", "مندوب مبيعات"},
                            {"basic_salary", basic}, {"employee_status", "active"}, {"hire_date", "2023-01-10"}};
            return data.addEmployee(e, {}, allowances).value("employee_id", qint64(0));
        };
        // The allowance makes Ahmad's net pay 3000 + 500 = 3500, while his basic salary stays
        // 3000; the average salary and the payment dialog tell the two apart.
        ahmad = hire("EMP000101", "أحمد علي", "Ahmad Ali", 3000, Json::array({{{"allowance_id", "housing_allowance"}, {"allowance_amount", "500"}}}));
        sara = hire("EMP000102", "سارة محمد", "Sara Mohammed", 2500, Json::array());
        omar = hire("EMP000103", "عمر خالد", "Omar Khaled", 2000, Json::array());
        Router &router = Router::instance();
        // The router is one object for the whole process, so pages left by an earlier test are
        // dropped before this window becomes the host.
        router.clearPages();
        router.setHost(window.pages());
        router.addPage({QStringLiteral("/localHome"), [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("1")); }, {}});
        router.addPage({QStringLiteral("/localEmployeesView"), [](const QVariantMap &) { return new LocalEmployeesView; }, {}});
        router.addPage({QStringLiteral("/localEmployeesAdd"), &LocalEmployeesForm::createAdd, {}});
        router.addPage({QStringLiteral("/localEmployeesEdit"), &LocalEmployeesForm::createEdit, {}});
        router.addPage({QStringLiteral("/localSalaryManagementView"), [](const QVariantMap &) { return new LocalSalaryManagementView; }, {}});
        window.resize(1280, 860);
        window.show();
    }
    void TearDown() override
    {
        // The chooser installed by the register test lives in that test's body, so the pointer to
        // it must be taken back before another test runs. This also happens when the test stops
        // early at a failed assertion.
        FileChooser::install(nullptr);
        leave(window);
    }

    // Members are destroyed from the last to the first, so the window goes before the dialogs, the
    // clock and the database declared above it. Keep the window below them.
    TempDatabase db;
    // This date makes March 2025 the current month, the one the salary screen opens on.
    FixedClock clock{QDateTime(QDate(2025, 3, 15), QTime(10, 0))};
    RecordingDialogs dialogs;
    MainWindow window;
    qint64 ahmad = 0, sara = 0, omar = 0;
};

} // namespace

// One walk in which later steps build on earlier ones: the three hired employees are listed, a
// fourth is added through the form, and one of the first three is then edited from the renewed
// list.
TEST_P(PayrollScreensUi, TheRegisterShowsAndAddsEmployees)
{
    auto *list = open<LocalEmployeesView>("/localEmployeesView");
    ASSERT_TRUE(list);
    // The rows may arrive after the page is opened. The wait itself cannot fail, so the count is
    // asserted once more.
    waitUntil([&] { return list->table()->rowCount() == 3; });
    ASSERT_EQ(list->table()->rowCount(), 3);
    EXPECT_EQ(list->controller()->activeCount, 3);
    // (3000 + 2500 + 2000) / 3 = 2500: basic salaries only, as Ahmad's allowance would raise the
    // average.
    EXPECT_EQ(list->controller()->averageSalary, 2500);
    shot(&window, "01_employees");
    list->_showEmployeeDetailsDialog(list->controller()->employees.back());
    // The call above comes back with the dialog still open, so it can be picked up as the active
    // modal widget. It is rejected afterwards, as an open modal dialog would keep input from the
    // window.
    QDialog *details = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_TRUE(details);
    shot(details, "02_details");
    details->reject();

    // A new employee through the form: a photo, a department, a position and a date.
    QTemporaryDir pictures;
    QImage photo(120, 120, QImage::Format_RGB32);
    photo.fill(QColor(0x34, 0x98, 0xDB));
    PickedPhoto chooser;
    chooser.path = pictures.filePath("face.png");
    photo.save(chooser.path);
    // Installed by address, not copied here, so chooser must stay in scope until choseImage has
    // been called.
    FileChooser::install(&chooser);
    Router::instance().push("/localEmployeesAdd");
    QApplication::processEvents();
    auto *form = qobject_cast<LocalEmployeesForm *>(Router::instance().currentPage());
    ASSERT_TRUE(form);
    LocalEmployeesFormController *c = form->controller();
    EXPECT_TRUE(c->employeeCodeController->text().startsWith("EMP"));
    c->nameArController->setText("ليلى حسن");
    c->nameEnController->setText("Layla Hassan");
    c->emailController->setText("layla@shop.test");
    c->phoneController->setText("0501234567");
    c->nationalIdController->setText("1098765432");
    c->basicSalaryController->setText("4000");
    c->experienceController->setText("3");
    c->bankAccountController->setText("123456789");
    c->emergencyPhoneController->setText("0509876543");
    QComboBox *department = form->choice("805");
    // setCurrentIndex does not emit activated, so the signal a user's pick would send is emitted
    // by hand. The department goes first, and the positions are looked at only after it.
    Q_EMIT department->activated(2);
    QComboBox *position = form->choice("806");
    ASSERT_GT(position->count(), 0);
    Q_EMIT position->activated(0);
    // Without the employment date the form says so and stays open.
    dialogs.snacks.clear();
    form->form()->submitButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(Router::instance().currentRoute(), "/localEmployeesAdd");
    ASSERT_FALSE(dialogs.snacks.empty());
    EXPECT_EQ(dialogs.snacks.back().message, trKey("719"));
    // Replaces the calendar with a function that answers at once; it must be set before the button
    // is clicked.
    form->datePicker = [](const std::optional<QDate> &, const QDate &) { return std::optional<QDate>(QDate(2024, 3, 5)); };
    form->dateButton(true)->click();
    // On the button the day comes first and without leading zeros; the database check further down
    // expects the same day as 2024-03-05.
    EXPECT_EQ(form->dateButton(true)->text(), "5/3/2024");
    c->addAllowance();
    c->updateAllowance(0, "housing_allowance");
    c->setAllowanceAmount(0, "750");
    // 4000 basic and the 750 allowance give 4750.00, shown before anything is saved.
    EXPECT_EQ(form->summaryNet()->text(), "4750.00");
    c->choseImage();
    shot(&window, "03_form");
    QScrollArea *scroll = nullptr;
    // The form can hold more than one scroll area, so the one with the longest way to scroll is
    // taken as the page's own.
    for (QScrollArea *area : form->form()->findChildren<QScrollArea *>())
        if (!scroll || area->verticalScrollBar()->maximum() > scroll->verticalScrollBar()->maximum())
            scroll = area;
    // The wheel over a closed drop-down the user has not clicked scrolls the form and
    // leaves the choice alone.
    ASSERT_TRUE(scroll);
    {
        QComboBox *marital = form->choice("796");
        // Starting from the top and moving only as far as the drop-down needs puts it in view,
        // where a user's pointer could be over it.
        scroll->verticalScrollBar()->setValue(0);
        scroll->ensureWidgetVisible(marital);
        QApplication::processEvents();
        const QString chosen = marital->currentText();
        const int before = scroll->verticalScrollBar()->value();
        // Four notches downwards, sent straight to the drop-down. One notch of a usual wheel is
        // 120 units, and a negative turn scrolls towards the end.
        for (int turn : {-120, -120, -120, -120}) {
            const QPoint at = marital->rect().center();
            QWheelEvent wheel(at, marital->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(marital, &wheel);
        }
        EXPECT_EQ(marital->currentText(), chosen);
        EXPECT_NE(scroll->verticalScrollBar()->value(), before);   // the page moved instead
    }
    if (scroll) {
        // Multiplied before it is divided, since 6 / 10 in whole numbers is 0: a maximum of 1000
        // gives position 600.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() * 6 / 10);
        shot(&window, "03b_form_middle");
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        shot(&window, "03c_form_bottom");
    }
    form->form()->submitButton()->click();
    // The form goes back, shows its message for a second, then reopens the list alone.
    waitUntil([&] { return db.count("employees") == 4; });
    // The row is in the database before the list is back, so a second wait is needed. The current
    // page is cast anew on each poll because it changes meanwhile, and it is null while another
    // kind of page is on top.
    waitUntil([&] { return Router::instance().currentRoute() == "/localEmployeesView"
                           && qobject_cast<LocalEmployeesView *>(Router::instance().currentPage())
                           && qobject_cast<LocalEmployeesView *>(Router::instance().currentPage())->table()->rowCount() == 4; });
    auto *after = qobject_cast<LocalEmployeesView *>(Router::instance().currentPage());
    ASSERT_TRUE(after);
    ASSERT_EQ(after->table()->rowCount(), 4);
    // The photo is the shop's own copy now, in the images folder.
    const SqlRow layla = db.db().queryFirst("SELECT * FROM employees WHERE name_en = 'Layla Hassan'");
    EXPECT_EQ(layla["hire_date"], "2024-03-05");
    // The picked file lies in a temporary folder that is deleted when the test ends, so the record
    // must not point there.
    const QString stored = sqlvalue::text(layla["image"]);
    EXPECT_NE(stored, chooser.path);
    EXPECT_TRUE(stored.contains("MorvithImages")) << stored.toStdString();
    EXPECT_TRUE(QFile::exists(stored));
    // The allowance was typed as the text "750" and comes back as a number.
    EXPECT_EQ(db.db().queryValue("SELECT allowance_amount FROM employee_allowances_data WHERE employee_id = ?", {layla["id"]}), 750.0);
    shot(&window, "04_employees_after_add");

    // Editing from the row's action: the form opens filled, and the change is saved.
    LocalEmployeesViewControllerImp *lc = after->controller();
    // A copy, so it stays valid when the controller reloads its employees. Sara was hired in
    // SetUp, which is why the result is used without comparing it to the end. From here on the
    // name hides the fixture's id of the same name.
    const EmployeeModel sara = *std::find_if(lc->employees.begin(), lc->employees.end(),
                                             [](const EmployeeModel &e) { return e.nameEn == "Sara Mohammed"; });
    lc->goToEdit(sara);
    QApplication::processEvents();
    auto *edit = qobject_cast<LocalEmployeesForm *>(Router::instance().currentPage());
    // On failure the message names the pages on the stack and the title of a modal dialog that may
    // be in the way.
    ASSERT_TRUE(edit) << Router::instance().stackNames().join(",").toStdString() << " modal "
                      << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->windowTitle().toStdString() : "");
    EXPECT_EQ(edit->controller()->basicSalaryController->text(), "2500.0");
    EXPECT_EQ(edit->choice("805")->currentText().isEmpty(), false);
    // Her record lacks what the form asks for: it is refused until given.
    LocalEmployeesFormController *ec = edit->controller();
    // The new salary is typed before the refused submit and not again after it, so the save below
    // also shows that the refusal kept what was typed.
    ec->basicSalaryController->setText("2600");
    edit->form()->submitButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(Router::instance().currentRoute(), "/localEmployeesEdit");
    ec->emailController->setText("sara@shop.test");
    ec->phoneController->setText("0501112233");
    ec->nationalIdController->setText("1122334455");
    ec->experienceController->setText("2");
    ec->bankAccountController->setText("99887766");
    ec->emergencyPhoneController->setText("0504445566");
    // A QPointer turns null when its object is deleted. The route name is the same for the old
    // list and the new one, so only this shows that the old list is gone; it has to be taken
    // before the submit.
    const QPointer<LocalEmployeesView> earlierList(after);
    edit->form()->submitButton()->click();
    waitUntil([&] { return db.db().queryValue("SELECT basic_salary FROM employees WHERE name_en = 'Sara Mohammed'") == 2600.0; });
    // The form shows its message for a second, then opens the list anew in place of the one
    // it came from.
    waitUntil([&] { return earlierList.isNull() && Router::instance().currentRoute() == "/localEmployeesView"; });
    EXPECT_TRUE(earlierList.isNull());
    EXPECT_EQ(Router::instance().currentRoute(), "/localEmployeesView");
    // Asked again because the wait above would have passed over a timeout in silence.
    EXPECT_EQ(db.db().queryValue("SELECT basic_salary FROM employees WHERE name_en = 'Sara Mohammed'"), 2600.0);
    EXPECT_EQ(db.db().queryValue("SELECT email FROM employees WHERE name_en = 'Sara Mohammed'"), "sara@shop.test");
}

// The steps share one month and must keep their order: the run creates three salaries of 3500,
// 2500 and 2000, Ahmad is paid in full, Sara gets 1000, the screen is compared with the database,
// and a deduction is then taken from Omar, who is still unpaid.
TEST_P(PayrollScreensUi, TheMonthIsRunAndPaidFromTheSalaryScreen)
{
    auto *screen = open<LocalSalaryManagementView>("/localSalaryManagementView");
    ASSERT_TRUE(screen);
    LocalSalaryControllerImp *c = screen->controller();
    // Both conditions are needed: the deduction types fill a drop-down used near the end of the
    // test, and the status alone does not say that they are there.
    waitUntil([&] { return c->statusRequest == StatusRequest::success && !c->deductionTypes.empty(); });
    // The run can be started while the month has no salaries; after the run the button is expected
    // to be disabled.
    EXPECT_TRUE(screen->runButton()->isEnabled());
    EXPECT_EQ(screen->table()->rowCount(), 0);

    QDialog *run = screen->showDownloadSalariesDialog();
    shot(run, "05_run_dialog");
    run->findChild<QCheckBox *>()->setChecked(false);
    buttonNamed(run, trKey("780"))->click();
    // The rows and the button need not change in the same moment, so the wait covers both.
    waitUntil([&] { return screen->table()->rowCount() == 3 && !screen->runButton()->isEnabled(); });
    ASSERT_EQ(screen->table()->rowCount(), 3);
    EXPECT_FALSE(screen->runButton()->isEnabled());
    // The run's success is a modal card over the window without a button, white on green;
    // a click beside it closes it.
    const auto closeSuccessBeside = [&] {
        // A failed ASSERT in a lambda leaves only the lambda, and the test then goes on after the
        // call. The size check comes before first(), which needs a non-empty list.
        const QList<OverlayLayer *> layers = OverlayLayer::openLayers(&window);
        ASSERT_EQ(layers.size(), 1);
        QWidget *card = layers.first()->card();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->objectName(), QStringLiteral("payrollSuccess"));
        EXPECT_TRUE(card->isVisible());
        EXPECT_TRUE(card->findChildren<QAbstractButton *>().isEmpty());
        const QList<QLabel *> labels = card->findChildren<QLabel *>();
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first()->text(), trKey("24"));
        // Eight pixels in from the lower left corner, well away from the card. childAt finds the
        // widget that is really on top at that point, and the click is translated into that
        // widget's own coordinates.
        const QPoint beside(8, window.height() - 8);
        QWidget *under = window.childAt(beside);
        ASSERT_TRUE(under);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&window, beside));
        // Unlike waitUntil, qWaitFor reports a timeout by returning false, so the wait can be the
        // expectation itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return OverlayLayer::openLayers(&window).isEmpty(); }));
    };
    closeSuccessBeside();

    // Finds an employee's place in the filtered list, which is also the row in the table, or -1
    // when absent. It is asked again after each payment instead of being kept, since the list may
    // have been loaded anew. The ids in the list are text, hence the conversion.
    auto rowOf = [&](qint64 employee) {
        for (int r = 0; r < int(c->filteredSalaries.size()); ++r)
            if (c->filteredSalaries[size_t(r)].employeeId == QString::number(employee))
                return r;
        return -1;
    };
    // Ahmad in full from the full dialog, prefilled with what remains.
    QDialog *full = screen->showPaymentDialog(c->filteredSalaries[size_t(rowOf(ahmad))]);
    // 3000 basic and the 500 allowance with nothing paid yet: the whole 3500 remains.
    EXPECT_EQ(c->paymentAmountController->text(), "3500.0");
    shot(full, "06_pay_full");
    buttonNamed(full, trKey("756"))->click();
    // The stored status can change before the screen has finished its own request, so both are
    // awaited before the list is read again.
    waitUntil([&] { return db.db().queryValue("SELECT payment_status FROM employee_salaries WHERE employee_id = ?", {ahmad}) == "paid"
                           && c->statusRequest == StatusRequest::success; });
    // A modal dialog still open would keep the click beside the card from reaching the window. The
    // cast relies on the modal widget being a dialog.
    if (QWidget *message = QApplication::activeModalWidget())
        static_cast<QDialog *>(message)->reject();
    closeSuccessBeside();

    // Sara in part; an amount as large as what remains is refused first.
    QDialog *part = screen->showPartialPaymentDialog(c->filteredSalaries[size_t(rowOf(sara))]);
    QList<QLineEdit *> fields = part->findChildren<QLineEdit *>();
    ASSERT_GE(fields.size(), 1);
    // setText does not emit textEdited, which Qt sends only for a user's typing, so the signal is
    // emitted by hand.
    fields[0]->setText("2500");
    Q_EMIT fields[0]->textEdited("2500");
    buttonNamed(part, trKey("757"))->click();
    // Sara has 2500 left, and an amount equal to it is already too much for a part payment. The
    // dialog stays open, so the same field takes 1000 next.
    EXPECT_EQ(dialogs.snacks.back().message, trKey("758"));
    fields[0]->setText("1000");
    Q_EMIT fields[0]->textEdited("1000");
    buttonNamed(part, trKey("757"))->click();
    waitUntil([&] { return db.db().queryValue("SELECT payment_status FROM employee_salaries WHERE employee_id = ?", {sara}) == "partially_paid"
                           && c->statusRequest == StatusRequest::success; });
    if (QWidget *message = QApplication::activeModalWidget())
        static_cast<QDialog *>(message)->reject();
    closeSuccessBeside();
    waitUntil([&] { return screen->table()->rowCount() == 3; });

    // Every figure on the screen is the one stored.
    const SqlRows stored = db.db().query("SELECT employee_id, net_salary, paid_amount, remaining_balance FROM employee_salaries");
    // The figures at this point are net, paid and remaining: Ahmad 3500, 3500 and 0; Sara 2500,
    // 1000 and 1500; Omar 2000, 0 and 2000. They stand in columns 6, 7 and 8.
    for (const SqlRow &s : stored) {
        const int r = rowOf(sqlvalue::integer(s["employee_id"]));
        ASSERT_GE(r, 0);
        EXPECT_EQ(screen->table()->cellText(r, 6), money_round::text(s["net_salary"].get<double>()));
        EXPECT_EQ(screen->table()->cellText(r, 7), money_round::text(s["paid_amount"].get<double>()));
        EXPECT_EQ(screen->table()->cellText(r, 8), money_round::text(s["remaining_balance"].get<double>()));
    }
    // Ahmad's 3500 and Sara's 1000.
    EXPECT_DOUBLE_EQ(c->totalPaid, 4500);
    // Only Omar counts as pending; Sara's part payment takes her out of the count although 1500 is
    // still owed.
    EXPECT_EQ(c->pendingCount, 1);
    // A paid row offers only its details.
    EXPECT_EQ(screen->table()->cellActions(rowOf(ahmad), 10), QStringList{trKey("585")});
    // A salary paid in part still offers the full payment and another part payment besides its
    // details.
    EXPECT_EQ(screen->table()->cellActions(rowOf(sara), 10), (QStringList{trKey("585"), trKey("870"), trKey("757")}));
    shot(&window, "07_salaries");
    screen->_showSalaryDetailsDialog(c->filteredSalaries[size_t(rowOf(sara))]);
    shot(screen->lastDialog(), "08_salary_details");
    screen->lastDialog()->reject();

    // A deduction after the run, through the add dialog, brings Omar's row down.
    auto adding = screen->showAddDeductionDialog();
    // The dialog need not exist yet when the call returns, and lastDialog may still be the details
    // closed just before, so the title decides.
    waitUntil([&] { return screen->lastDialog() && screen->lastDialog()->windowTitle() == trKey("761"); });
    QDialog *add = screen->lastDialog();
    ASSERT_TRUE(add);
    QList<QComboBox *> combos = add->findChildren<QComboBox *>();
    // Below, the first drop-down is taken as the employees and the second as the deduction types,
    // so their order in the dialog matters.
    ASSERT_EQ(combos.size(), 2);
    // The employees by their names in the screen's language.
    ASSERT_GE(combos[0]->findData(QString::number(omar)), 0);
    // Entries are looked up by the id kept as their data, since the names change with the
    // language.
    EXPECT_EQ(combos[0]->itemText(combos[0]->findData(QString::number(omar))),
              QByteArray(GetParam()) == "ar" ? QStringLiteral("عمر خالد") : QStringLiteral("Omar Khaled"));
    combos[0]->setCurrentIndex(combos[0]->findData(QString::number(omar)));
    // The built-in deduction types in the screen's language.
    ASSERT_GT(combos[1]->count(), 0);
    // The expected name is read from the database by the id behind the entry, so the test does not
    // depend on which type comes first.
    const SqlRow firstType = db.db().queryFirst("SELECT deduction_name_ar, deduction_name_en FROM employee_deduction_types WHERE id = ?",
                                                {combos[1]->itemData(0).toString()});
    EXPECT_EQ(combos[1]->itemText(0),
              sqlvalue::text(firstType[QByteArray(GetParam()) == "ar" ? "deduction_name_ar" : "deduction_name_en"]));
    combos[1]->setCurrentIndex(0);
    QLineEdit *amount = add->findChildren<QLineEdit *>().first();
    // A refused amount is said, and the dialog stays with what was typed.
    const qint64 entriesBefore = db.count("employee_deduction_entries");
    // No number, zero and a negative amount. After each refusal the typed text, the chosen
    // employee and the number of stored entries must be unchanged.
    for (const char *refused : {"abc", "0", "-5"}) {
        SCOPED_TRACE(refused);
        amount->setText(QString::fromLatin1(refused));
        Q_EMIT amount->textEdited(QString::fromLatin1(refused));
        dialogs.snacks.clear();
        buttonNamed(add, trKey("30"))->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 10000));
        EXPECT_TRUE(add->isVisible());
        EXPECT_EQ(amount->text(), QString::fromLatin1(refused));
        EXPECT_EQ(combos[0]->currentData().toString(), QString::number(omar));
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, trKey("774"));
        EXPECT_EQ(db.count("employee_deduction_entries"), entriesBefore);
    }
    // Typed key by key: the dialog's check takes the number the text reads as, and refuses
    // in words, the dialog kept, what reads as no amount above 0.
    for (const typed_numbers::Typed &t : typed_numbers::cases()) {
        SCOPED_TRACE(t.text);
        typed_numbers::typeInto(amount, QString::fromUtf8(t.text));
        // The amount is empty for a text that reads as no number, and such a text must be refused,
        // just as a number of 0 or less must be.
        EXPECT_EQ(LocalSalaryControllerImp::deductionAmountAccepted(amount->text()), t.amount && *t.amount > 0);
        // Texts that read as a number are not submitted: an accepted one would store an entry and
        // upset the count and the net salary checked below.
        if (t.amount)
            continue;
        dialogs.snacks.clear();
        buttonNamed(add, trKey("30"))->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 10000));
        EXPECT_TRUE(add->isVisible());
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, trKey("774"));
        EXPECT_EQ(db.count("employee_deduction_entries"), entriesBefore);
    }
    // "1,500" passes the check and is stored as 1500.
    typed_numbers::typeInto(amount, QStringLiteral("1,500"));
    shot(add, "09_add_deduction");
    buttonNamed(add, trKey("30"))->click();
    // 2000 less 1500 leaves 500. The screen must also have finished loading, with its three rows
    // back, before the table is read.
    waitUntil([&] { return db.db().queryValue("SELECT net_salary FROM employee_salaries WHERE employee_id = ?", {omar}) == 500.0
                           && c->statusRequest == StatusRequest::success && screen->table()->rowCount() == 3; });
    // The newest entry has the highest id. 1500 and not 1.5 shows that the comma was read as a
    // thousands separator.
    EXPECT_EQ(db.db().queryValue("SELECT deduction_amount FROM employee_deduction_entries ORDER BY id DESC LIMIT 1"), Json(1500.0));
    EXPECT_EQ(screen->table()->cellText(rowOf(omar), 6), "500.00");
    auto listing = screen->showDeductionsListDialog();
    waitUntil([&] { return screen->lastDialog() && screen->lastDialog()->windowTitle() == trKey("768"); });
    shot(screen->lastDialog(), "10_deductions");
    screen->lastDialog()->reject();
}

// Thirty months for three employees make 90 rows. Month 0 is 1/2022, month 12 is 1/2023 and month
// 29 is 6/2024, so none falls in the clock's month, March 2025, and the screen opens on an empty
// list until every month is asked for.
TEST_P(PayrollScreensUi, ALongSalaryListShowsAndPaysItsRowsByName)
{
    // Two and a half years of salaries: more rows than the screen holds.
    for (int month = 0; month < 30; ++month)
        for (qint64 employee : {ahmad, sara, omar})
            db.db().execute("INSERT INTO employee_salaries (employee_id, basic_salary, net_salary, salary_month, salary_year, "
                            "payment_status, paid_amount, remaining_balance) VALUES (?, 2000, 2000, ?, ?, 'pending', 0, 2000)",
                            {employee, month % 12 + 1, 2022 + month / 12});
    auto *screen = open<LocalSalaryManagementView>("/localSalaryManagementView");
    ASSERT_TRUE(screen);
    LocalSalaryControllerImp *c = screen->controller();
    // The current month has no rows, so a row count could not tell a finished load from one not
    // yet begun; the list's generation does.
    waitUntil([&] { return c->statusRequest == StatusRequest::success && c->listGeneration() > 0; });
    buttonNamed(screen, trKey("861"))->click();   // every month
    CustomDataTable *table = screen->table();
    waitUntil([&] { return table->rowCount() == 90; });
    ASSERT_EQ(table->rowCount(), 90);
    // The rows are drawn from their data: the table holds its header cells and nothing per row.
    EXPECT_TRUE(table->isDrawn());
    // One direct child for each column, the header cells; a widget made for a row would raise the
    // number.
    EXPECT_EQ(table->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), table->columnCount());
    EXPECT_LT(table->builtRowCount(), table->rowCount());

    // Omar's oldest salary, the last row, found by what it says.
    int last = -1;
    // The row is found by employee code and month. It must turn out to be the very last, 89, which
    // also checks that the oldest month comes at the end.
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->cellText(r, 0) == "EMP000103" && table->cellText(r, 2) == "1/2022")
            last = r;
    ASSERT_EQ(last, table->rowCount() - 1);
    // Kept in the screen's language, as the title of the details dialog is compared with it below.
    const QString name = table->cellText(last, 1);
    EXPECT_TRUE(name == "عمر خالد" || name == "Omar Khaled") << name.toStdString();
    EXPECT_EQ(table->cellText(last, 6), "2000.00");
    EXPECT_EQ(table->cellText(last, 9), trKey("781"));
    // The page scrolls down to it and the table draws it.
    QScrollArea *page = nullptr;
    // Climbs from the table through its parents and stops at the nearest scroll area.
    for (QWidget *w = table->parentWidget(); w && !page; w = w->parentWidget())
        page = qobject_cast<QScrollArea *>(w);
    ASSERT_TRUE(page);
    // Until the page is laid out at its full height, a scroll to the last row would stop short.
    waitUntil([&] { return page->widget()->height() > table->height(); });
    const QRect bottom = table->cellRect(last, 10);
    // The cell's place is known in the table's coordinates and is mapped to those of the scrolled
    // content. The margin of one row height keeps the row clear of the edge.
    page->ensureVisible(0, table->mapTo(page->widget(), bottom.center()).y(), 0, bottom.height());
    QApplication::processEvents();
    EXPECT_TRUE(lazy_rows::shownArea(table).contains(bottom.center()));
    shot(&window, "11_long_salaries");

    // Its details, then its payment, by the buttons' names.
    ASSERT_TRUE(table->pressAction(last, 10, trKey("585")));
    ASSERT_TRUE(screen->lastDialog());
    EXPECT_EQ(screen->lastDialog()->windowTitle(), trKey("871") + QLatin1Char(' ') + name);
    // Closed before the payment is opened, so that lastDialog then gives the new dialog.
    screen->lastDialog()->reject();
    ASSERT_TRUE(table->pressAction(last, 10, trKey("870")));
    QDialog *pay = screen->lastDialog();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->windowTitle(), trKey("750"));
    EXPECT_EQ(c->paymentAmountController->text(), "2000.0");
    // Omar has thirty salaries of the same amount, so only the month in the dialog shows that the
    // right one is about to be paid.
    bool month = false;
    for (QLabel *label : pay->findChildren<QLabel *>())
        month |= label->text() == trKey("752") + "1/2022";
    EXPECT_TRUE(month);
    buttonNamed(pay, trKey("756"))->click();
    waitUntil([&] {
        // Month and year are part of the question because the employee alone would match thirty
        // rows.
        return db.db().queryValue("SELECT payment_status FROM employee_salaries WHERE employee_id = ? AND salary_month = 1 "
                                  "AND salary_year = 2022", {omar}) == "paid"
               && c->statusRequest == StatusRequest::success;
    });
    if (QWidget *message = QApplication::activeModalWidget())
        static_cast<QDialog *>(message)->reject();
    // Paid, it offers only its details.
    waitUntil([&] { return table->rowCount() == 90 && table->cellText(last, 9) == trKey("288"); });
    // Payment does not move the row, so the index found earlier is still the right one after the
    // reload.
    EXPECT_EQ(table->cellText(last, 9), trKey("288"));
    EXPECT_EQ(table->cellActions(last, 10), QStringList{trKey("585")});
}

// Fifty months for three employees make 150 salaries. The list is read first for the current
// month, then page by page over every month, then by status, and after each step the same helper
// compares the count and the cards with the database.
TEST_P(PayrollScreensUi, ALongSalaryListIsReadInPagesWithTheCardsOfEverySalary)
{
    // Fifty months up to this one for the three, paid in every way.
    const char *statuses[] = {"pending", "partially_paid", "paid"};
    const qint64 staff[] = {ahmad, sara, omar};
    for (int month = 0; month < 50; ++month) {
        // Months are counted from year 0 so that going back crosses the years: 2025 * 12 + 2 gives
        // month 3 of 2025, and 49 months earlier, 24253, gives 24253 / 12 = 2021 and 24253 % 12 +
        // 1 = 2, or 2/2021.
        const int at = 2025 * 12 + 2 - month;
        for (int i = 0; i < 3; ++i) {
            // The second employee in month 4 has a net of 2000 + 100 + 4 = 2104, with 500 paid and
            // 1604 left. The status below turns with the month while the paid share stays with the
            // employee, so a month holds one salary of each status, 50 of each in the end.
            const double net = 2000 + 100 * i + month, paid = i == 0 ? 0 : i == 1 ? 500 : net;
            db.db().execute("INSERT INTO employee_salaries (employee_id, basic_salary, net_salary, salary_month, salary_year, "
                            "payment_status, paid_amount, remaining_balance) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                            {staff[i], net, net, at % 12 + 1, at / 12, statuses[(i + month) % 3], paid,
                             net - paid});
        }
    }
    auto *screen = open<LocalSalaryManagementView>("/localSalaryManagementView");
    ASSERT_TRUE(screen);
    LocalSalaryControllerImp *c = screen->controller();
    CustomDataTable *table = screen->table();
    // The list counts what the filters keep; the cards are the database's figures of every
    // salary, whatever the filters show.
    auto cardsAreStored = [&](const std::string &where) {
        SCOPED_TRACE(where);
        // The condition is appended as it stands, so it must be empty or begin with a blank and
        // WHERE.
        EXPECT_EQ(c->matchCount(),
                  sqlvalue::integer(db.db().queryFirst("SELECT COUNT(*) AS n FROM employee_salaries" + where)["n"]));
        // No condition here, as the cards cover the whole table whatever the filter. In SQLite a
        // comparison yields 0 or 1, so its SUM counts the rows that are neither paid nor partially
        // paid.
        const SqlRow sums = db.db().queryFirst(
            "SELECT TOTAL(net_salary) AS net, TOTAL(paid_amount) AS paid, TOTAL(remaining_balance) AS rest, "
            "SUM(payment_status NOT IN ('paid', 'partially_paid')) AS pending FROM employee_salaries");
        EXPECT_DOUBLE_EQ(c->totalNetSalaries, sqlvalue::number(sums["net"]));
        EXPECT_DOUBLE_EQ(c->totalPaid, sqlvalue::number(sums["paid"]));
        EXPECT_DOUBLE_EQ(c->totalRemaining, sqlvalue::number(sums["rest"]));
        EXPECT_EQ(c->pendingCount, sqlvalue::integer(sums["pending"]));
        QStringList shown;
        // The labels come in the order the screen created them: net, paid, remaining and pending.
        // Comparing the whole list also catches a missing or an extra card.
        for (QLabel *value : screen->findChildren<QLabel *>(QStringLiteral("statValue")))
            shown << value->text();
        // In cents, as the table's rows.
        EXPECT_EQ(shown, (QStringList{money_round::text(sqlvalue::number(sums["net"])),
                                      money_round::text(sqlvalue::number(sums["paid"])),
                                      money_round::text(sqlvalue::number(sums["rest"])),
                                      QString::number(sqlvalue::integer(sums["pending"]))}));
    };

    // This month.
    waitUntil([&] { return c->statusRequest == StatusRequest::success && table->rowCount() == 3; });
    ASSERT_EQ(table->rowCount(), 3);
    cardsAreStored(" WHERE salary_month = 3 AND salary_year = 2025");

    // Every month: the first page, then the next as the page is scrolled to its end.
    buttonNamed(screen, trKey("861"))->click();
    waitUntil([&] { return table->rowCount() == LocalSalaryControllerImp::kPageSize; });
    ASSERT_EQ(table->rowCount(), LocalSalaryControllerImp::kPageSize);
    EXPECT_EQ(c->filteredSalaries.size(), size_t(LocalSalaryControllerImp::kPageSize));
    // The rows read in pages are kept in filteredSalaries alone; salaryList stays empty.
    EXPECT_TRUE(c->salaryList.empty());
    EXPECT_TRUE(c->hasMore());
    cardsAreStored("");
    QScrollArea *page = nullptr;
    for (QWidget *w = table->parentWidget(); w && !page; w = w->parentWidget())
        page = qobject_cast<QScrollArea *>(w);
    ASSERT_TRUE(page);
    waitUntil([&] {
        // Scrolled again on each poll, since a page added to the table moves the end further down
        // and one jump would fetch no more than the next page.
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        return table->rowCount() == 150;
    });
    ASSERT_EQ(table->rowCount(), 150);
    EXPECT_FALSE(c->hasMore());
    cardsAreStored("");
    // The pages follow on: every salary once, the oldest last.
    QSet<QString> ids;
    // A set keeps a repeated id once, so 150 ids for 150 rows mean that no salary was read twice
    // where two pages meet. Rows without an id would fall together into one empty entry and lower
    // the number.
    for (const EmployeeSalaryModel &row : c->filteredSalaries)
        ids.insert(row.id.value_or(QString()));
    EXPECT_EQ(ids.size(), 150);
    EXPECT_EQ(table->cellText(149, 2), "2/2021");
    EXPECT_EQ(table->cellText(0, 2), "3/2025");

    // A status chosen: its rows over every month.
    QComboBox *status = nullptr;
    // Found by its accessible name, as the screen may hold other drop-downs.
    for (QComboBox *box : screen->findChildren<QComboBox *>())
        if (box->accessibleName() == trKey("862"))
            status = box;
    ASSERT_TRUE(status);
    // The index is looked up by the status stored as the entry's data, so neither the language nor
    // the order of the entries matters.
    Q_EMIT status->activated(status->findData(QStringLiteral("paid")));
    waitUntil([&] { return table->rowCount() == 50; });
    ASSERT_EQ(table->rowCount(), 50);
    // The count must now be 50, while the cards must still add up all 150 salaries.
    cardsAreStored(" WHERE payment_status = 'paid'");
}

// Every PayrollScreensUi test runs once for each of the two languages, so expected texts have to
// come from trKey, from GetParam or from a comparison that allows both.
INSTANTIATE_TEST_SUITE_P(BothLanguages, PayrollScreensUi, ::testing::Values("en", "ar"));
