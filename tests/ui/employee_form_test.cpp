// The employee form as a user fills it, in both modes and both languages: typed into its
// fields, Save pressed at the foot of the long form, and what is then shown; and the
// stored dates an edit opens with.
#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"
#include "core/functions/built_in_text.h"
#include "core/functions/upload_files.h"
#include "data/data_source/local/employee_data/local_employee_data.h"
#include "data/model/employee_model.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_employees/local_employees_form.h"
#include "screen/local_screen/local_employees/local_employees_view.h"
#include "screen/online_screen/online_employees/online_employees_screens.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/routed_screens.h"
#include "support/settle.h"
#include "support/temp_database.h"
#include "support/test_env.h"
#include "support/typed_numbers.h"
#include "widget/general/custom_text_form.h"
#include "widget/general/form_screen_base.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using screen_test::waitUntil;

// The editor's accessible name is compared with the label as shown in the running language, so
// callers pass trKey(...) and one walk serves both languages. The first match wins, and a label no
// field carries gives nullptr, which callers check before use.
CustomTextForm *fieldNamed(LocalEmployeesForm *form, const QString &label)
{
    for (CustomTextForm *f : form->form()->textFields())
        if (f->editor()->accessibleName() == label)
            return f;
    return nullptr;
}

// Key presses carrying the text, Arabic included.
void type(LocalEmployeesForm *form, const char *labelKey, const QString &text)
{
    CustomTextForm *field = fieldNamed(form, trKey(labelKey));
    // An ASSERT leaves only the function it stands in, so a missing field ends this call and the
    // walk that made it goes on. It also means that helpers using ASSERT must return void.
    ASSERT_TRUE(field) << labelKey;
    auto *line = qobject_cast<QLineEdit *>(field->editor());
    ASSERT_TRUE(line);
    line->setFocus();
    // With everything selected, the first key replaces the old text: "807" typed as 4000 and later
    // as -3000 ends as "-3000", not "4000-3000". An empty text sends no key at all and so leaves
    // the field's old content.
    line->selectAll();
    for (const QChar ch : text) {
        // The key code is 0 because the line edit inserts the event's text. That lets Arabic
        // letters through, which have no plain key to press.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(line, &press);
    }
}

// The form may hold other scroll areas, so the right one is known by the widget it scrolls.
// Callers use the result unchecked, so the form's fields must sit directly in a QScrollArea.
QScrollArea *scrollOf(LocalEmployeesForm *form)
{
    for (QScrollArea *area : form->findChildren<QScrollArea *>())
        if (area->widget() == form->form()->form())
            return area;
    return nullptr;
}

bool inView(LocalEmployeesForm *form, QWidget *w)
{
    QScrollArea *scroll = scrollOf(form);
    // The position is taken relative to the viewport, so it moves with the scroll. The whole
    // widget must lie inside: in a viewport 600 high, a field 40 high at y 580 ends at 619 and
    // counts as out of view.
    const QRect at(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
    return scroll->viewport()->rect().contains(at);
}

// Save at the foot of the form, where the user finds it.
void pressSave(LocalEmployeesForm *form)
{
    QPushButton *save = form->form()->submitButton();
    screen_test::settle();   // rows just added are laid out first
    scrollOf(form)->ensureWidgetVisible(save);
    QApplication::processEvents();
    // QTest hands the click to the button itself, wherever it is scrolled to. This check is what
    // ties the press to a button the user could really see.
    ASSERT_TRUE(inView(form, save));
    QTest::mouseClick(save, Qt::LeftButton);
    QApplication::processEvents();
}

// Every field a new employee needs, but the e-mail near the top, and no date.
void fillAllButTheEmail(LocalEmployeesForm *form)
{
    type(form, "65", QStringLiteral("ليلى حسن"));
    type(form, "66", "Layla Hassan");
    type(form, "71", "0501234567");
    type(form, "785", "1098765432");
    type(form, "807", "4000");
    type(form, "814", "3");
    type(form, "817", "123456789");
    type(form, "821", "0509876543");
    // The signal is emitted by hand, so whatever is connected to it receives the index as if the
    // user had picked it, while the emission by itself does not move the drop-down's current
    // index.
    Q_EMIT form->choice("805")->activated(2);
    Q_EMIT form->choice("806")->activated(0);
}

// The allowance rows as the user sees them: the "Select Allowance" drop-downs still shown.
QList<QComboBox *> allowancePickers(LocalEmployeesForm *form)
{
    // isVisible() stays true for a drop-down that is merely scrolled away, so this counts rows and
    // not what fits on the screen. It leaves out hidden ones, such as a row taken off the form but
    // not yet deleted. Callers take at(0) as the first row, relying on the children's order.
    QList<QComboBox *> shown;
    for (QComboBox *combo : form->findChildren<QComboBox *>())
        if (combo->accessibleName() == trKey("824") && combo->isVisible())
            shown << combo;
    return shown;
}

// Add Allowance pressed, an allowance chosen from the list with the mouse, another with
// the keyboard, then a row deleted by its own button: the rows are drawn anew from the
// very control that was used, and the typed form stays.
void walkAllowanceRows(LocalEmployeesForm *form)
{
    // Typed before any row exists, so that the last two checks of the walk can show both texts
    // outlived every redraw.
    type(form, "66", "Layla Hassan");
    type(form, "807", "4000");
    QPushButton *add = nullptr;
    for (QPushButton *b : form->findChildren<QPushButton *>())
        if (b->accessibleName() == trKey("830"))
            add = b;
    ASSERT_TRUE(add);
    scrollOf(form)->ensureWidgetVisible(add);
    QTest::mouseClick(add, Qt::LeftButton);
    // The second press uses the same pointer as the first, so the Add button has to outlive the
    // drawing of the new row.
    QTest::mouseClick(add, Qt::LeftButton);
    screen_test::settle();
    ASSERT_EQ(allowancePickers(form).size(), 2);

    // By the mouse: the list opened, the second allowance clicked.
    QPointer<QComboBox> first = allowancePickers(form).at(0);
    scrollOf(form)->ensureWidgetVisible(first);
    first->showPopup();
    // The list ignores a release that comes as fast as a double click after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    // The id is read before the click, because the choice redraws the rows and this drop-down may
    // be gone afterwards.
    const QString firstChoice = first->itemData(1).toString();
    QAbstractItemView *list = first->view();
    const QRect item = list->visualRect(first->model()->index(1, 0));
    // visualRect() answers in the viewport's coordinates, so both mouse events go to the viewport
    // and not to the list. The move comes first because the open list follows the pointer, making
    // the second entry current before the click takes it.
    QTest::mouseMove(list->viewport(), item.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    screen_test::settle();
    // A choice redraws the rows but must neither add nor drop one. The pickers are fetched anew
    // after each redraw, since the earlier pointers may be dead.
    ASSERT_EQ(allowancePickers(form).size(), 2);
    // value_or turns an id that was never set into an empty text, so the comparison fails cleanly
    // where reading an empty optional would be undefined.
    EXPECT_EQ(form->controller()->employeeAllowances[0].allowanceId.value_or(QString()), firstChoice);
    EXPECT_EQ(allowancePickers(form).at(0)->currentIndex(), 1);

    // By the keyboard: Down on the second row's closed list takes its first allowance.
    QComboBox *second = allowancePickers(form).at(1);
    scrollOf(form)->ensureWidgetVisible(second);
    // A drop-down with nothing chosen is at index -1, and Down takes it to index 0. The id
    // expected is therefore item 0's, again read before the redraw.
    const QString secondChoice = second->itemData(0).toString();
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Down);
    screen_test::settle();
    ASSERT_EQ(allowancePickers(form).size(), 2);
    EXPECT_EQ(form->controller()->employeeAllowances[1].allowanceId.value_or(QString()), secondChoice);

    // The first row's delete button.
    QToolButton *remove = nullptr;
    // Each row's delete button has the same accessible name, so the search is kept to the parent
    // of the first picker, which is that row.
    for (QToolButton *b : allowancePickers(form).at(0)->parentWidget()->findChildren<QToolButton *>())
        if (b->accessibleName() == trKey("34"))
            remove = b;
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    screen_test::settle();
    EXPECT_EQ(allowancePickers(form).size(), 1);
    ASSERT_EQ(form->controller()->employeeAllowances.size(), 1u);
    // This tells which row went. The first row stood at index 1 and the second at index 0, so the
    // one left must show 0; had the wrong row been deleted, it would show 1.
    EXPECT_EQ(allowancePickers(form).at(0)->currentIndex(), 0);
    EXPECT_EQ(fieldNamed(form, trKey("66"))->editor()->property("text").toString(), "Layla Hassan");
    EXPECT_EQ(form->controller()->basicSalaryController->text(), "4000");
}

// A figure below zero is refused on Save with a message, the form kept as typed: the
// basic salary, then an allowance's amount.
void walkNegativeFigures(LocalEmployeesForm *form, RecordingDialogs &dialogs, const char *formRoute)
{
    // All else is filled validly, and the date picked below, so the figure under test is the only
    // thing Save can object to.
    fillAllButTheEmail(form);
    type(form, "72", "layla@shop.test");
    type(form, "807", "-3000");
    form->datePicker = [](const std::optional<QDate> &, const QDate &) { return std::optional<QDate>(QDate(2024, 3, 5)); };
    QTest::mouseClick(form->dateButton(true), Qt::LeftButton);
    // Messages gather in the recorder until cleared. Emptying it just before Save makes the count
    // of one below speak for that press alone.
    dialogs.snacks.clear();
    pressSave(form);
    EXPECT_EQ(Router::instance().currentRoute(), formRoute);
    const QString belowZero = builtInText("لا يمكن أن يكون المبلغ أقل من صفر", "The amount cannot be below zero");
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks.back().message, belowZero);
    EXPECT_EQ(form->controller()->basicSalaryController->text(), "-3000");

    // The salary must be valid again first. Both refusals use the same message, so a salary still
    // below zero would make the allowance's check pass without the allowance having been looked
    // at.
    type(form, "807", "3000");
    form->controller()->addAllowance();
    screen_test::settle();
    // value(0) gives nullptr for an empty list, where at(0) would stop the whole run, so a row
    // that failed to appear becomes an ordinary test failure.
    QComboBox *pick = allowancePickers(form).value(0);
    ASSERT_TRUE(pick);
    pick->setFocus();
    QTest::keyClick(pick, Qt::Key_Down);
    screen_test::settle();
    QLineEdit *amount = nullptr;
    // Looked up only after the choice has settled, since choosing an allowance redraws its row.
    // The last line edit found in the row is taken as the amount.
    for (QLineEdit *line : allowancePickers(form).at(0)->parentWidget()->findChildren<QLineEdit *>())
        amount = line;
    ASSERT_TRUE(amount);
    amount->setFocus();
    amount->selectAll();
    QTest::keyClicks(amount, "-200");
    dialogs.snacks.clear();
    pressSave(form);
    EXPECT_EQ(Router::instance().currentRoute(), formRoute);
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks.back().message, belowZero);
}

// Each typed text in a fixed allowance's amount, beside a basic salary typed "5,000": the
// summary counts the number the text reads as; one that reads as no number is refused on
// Save with a message, not dropped. Saved with "1,500", the employee is stored with 5000
// and 1500.
void walkTypedAllowances(LocalEmployeesForm *form, RecordingDialogs &dialogs, const char *formRoute)
{
    fillAllButTheEmail(form);
    type(form, "72", "layla@shop.test");
    type(form, "807", "5,000");
    form->datePicker = [](const std::optional<QDate> &, const QDate &) { return std::optional<QDate>(QDate(2024, 3, 5)); };
    QTest::mouseClick(form->dateButton(true), Qt::LeftButton);
    form->controller()->addAllowance();
    screen_test::settle();
    QComboBox *pick = allowancePickers(form).value(0);
    ASSERT_TRUE(pick);
    pick->setFocus();
    QTest::keyClick(pick, Qt::Key_Down);   // the first allowance, housing: a fixed amount
    screen_test::settle();
    // The sums in the loop add the typed number as it stands, which holds for a fixed amount, so
    // the kind is pinned down before they are trusted.
    ASSERT_EQ(form->controller()->allowanceKind(0), "fixed");
    QLineEdit *amount = nullptr;
    for (QLineEdit *line : allowancePickers(form).at(0)->parentWidget()->findChildren<QLineEdit *>())
        amount = line;
    ASSERT_TRUE(amount);
    // One line edit is used for the whole loop, so neither typing an amount nor a refused Save may
    // rebuild the row under it.
    for (const typed_numbers::Typed &t : typed_numbers::cases()) {
        SCOPED_TRACE(t.text);
        typed_numbers::typeInto(amount, QString::fromUtf8(t.text));
        EXPECT_DOUBLE_EQ(form->controller()->totalAllowances, t.amount.value_or(0));
        // With the salary at 5000, a text that reads as 1500 must give a net of 6500, and one that
        // reads as no number counts as 0 and leaves 5000.
        EXPECT_DOUBLE_EQ(form->controller()->netSalary, 5000 + t.amount.value_or(0));
        // Save is pressed just for texts that should be refused, since a save that goes through
        // would close the form and end the loop. Blank text reads as no number either, but no
        // refusal is expected of it here, so it is passed over.
        if (!t.amount && !amount->text().trimmed().isEmpty()) {
            dialogs.snacks.clear();
            pressSave(form);
            EXPECT_EQ(Router::instance().currentRoute(), formRoute);
            ASSERT_EQ(dialogs.snacks.size(), 1u);
            EXPECT_EQ(dialogs.snacks.back().message, trKey("226"));
        }
    }
    typed_numbers::typeInto(amount, QStringLiteral("1,500"));
    dialogs.snacks.clear();
    // The walk stops at the press. The two modes keep the employee in different places, so each
    // test waits for its own result and checks it.
    pressSave(form);
}

// A file that does not read as a picture is refused with a message, as the expense
// form refuses it; the photo chosen before stays.
void walkPhotoChoices(LocalEmployeesForm *form, RecordingDialogs &dialogs, const QString &folder)
{
    // Stands in for the system's file window: it returns the path set beforehand and ignores the
    // filters it is given, so a file the filters might hide still reaches the form.
    struct Chooser : FileChooser {
        QString path;
        std::optional<QString> chooseFile(const QStringList &) override { return path; }
    } chooser;
    FileChooser::install(&chooser);
    QImage face(40, 40, QImage::Format_RGB32);
    face.fill(Qt::darkCyan);
    // Both names end in .png, so the form cannot tell them apart by extension; it has to try
    // reading the contents.
    const QString picture = folder + "/face.png", notPicture = folder + "/notes.png";
    ASSERT_TRUE(face.save(picture));
    QFile notes(notPicture);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture at all");
    // Closing writes the text out, so the form finds the full file on disk when it tries to read
    // it.
    notes.close();

    QPushButton *photo = nullptr;
    for (QPushButton *b : form->findChildren<QPushButton *>())
        if (b->accessibleName() == trKey("837"))
            photo = b;
    ASSERT_TRUE(photo);
    scrollOf(form)->ensureWidgetVisible(photo);
    chooser.path = picture;
    QTest::mouseClick(photo, Qt::LeftButton);
    // The click is delivered at once and the chooser answers without a window, so the result can
    // be checked on the next line with no waiting.
    EXPECT_EQ(form->controller()->imageFile.value_or(QString()), picture);
    EXPECT_EQ(photo->text(), trKey("370"));
    dialogs.snacks.clear();
    chooser.path = notPicture;
    QTest::mouseClick(photo, Qt::LeftButton);
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks.back().message,
              builtInText("الملف ليس صورة يمكن قراءتها", "The file is not a picture that can be read"));
    // The path must still be that of the first picture: a refusal neither clears the choice nor
    // replaces it with the unreadable file.
    EXPECT_EQ(form->controller()->imageFile.value_or(QString()), picture);
    // The chooser is a local object installed by pointer, so it is taken out before it goes out of
    // scope.
    FileChooser::install(nullptr);
}

// What the walk of a new employee shows, the same in both modes: the refused field out of
// sight is brought into view with its message and the keyboard; then the missing
// employment date is said; with it picked, the save goes.
void walkNewEmployee(LocalEmployeesForm *form, RecordingDialogs &dialogs, const char *listRoute, const char *formRoute)
{
    fillAllButTheEmail(form);
    CustomTextForm *email = fieldNamed(form, trKey("72"));
    ASSERT_TRUE(email);
    dialogs.snacks.clear();
    scrollOf(form)->ensureWidgetVisible(form->form()->submitButton());
    QApplication::processEvents();
    // Without this the later check that the e-mail is in view would prove nothing, as the field
    // might never have left it. It relies on the window size set in SetUp being too low for the
    // whole form.
    ASSERT_FALSE(inView(form, email));   // the user is at Save, far below it
    pressSave(form);
    EXPECT_EQ(Router::instance().currentRoute(), formRoute);
    // The date is missing too, yet nothing is said of it: a refused field stops the save first,
    // and its message stands at the field, not in a snack.
    EXPECT_TRUE(dialogs.snacks.empty());
    EXPECT_EQ(email->errorText(), trKey("77"));
    EXPECT_TRUE(inView(form, email));
    EXPECT_TRUE(email->editor()->hasFocus());

    type(form, "72", "layla@shop.test");
    pressSave(form);
    EXPECT_EQ(Router::instance().currentRoute(), formRoute);
    // With the e-mail in place the fields all pass, so the same press now gets as far as the date,
    // and exactly one message comes of it.
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks.back().title, trKey("8"));
    EXPECT_EQ(dialogs.snacks.back().message, trKey("719"));

    form->datePicker = [](const std::optional<QDate> &, const QDate &) { return std::optional<QDate>(QDate(2024, 3, 5)); };
    QTest::mouseClick(form->dateButton(true), Qt::LeftButton);
    // A picker closed without a date keeps the one picked.
    form->datePicker = [](const std::optional<QDate> &, const QDate &) { return std::optional<QDate>(); };
    QTest::mouseClick(form->dateButton(true), Qt::LeftButton);
    // Day before month, without leading zeros. Day 5 and month 3 differ, so a swap would show as
    // 3/5/2024.
    EXPECT_EQ(form->dateButton(true)->text(), "5/3/2024");
    // The save goes back to the list, then a second later opens it afresh alone.
    ASSERT_EQ(Router::instance().stackNames(), (QStringList{listRoute, formRoute}));
    pressSave(form);
    waitUntil([&] { return Router::instance().currentRoute() == listRoute; }, 4000);
    // The route's name is the same before and after the list is opened afresh, so the page's
    // pointer is kept to see the change. By then the form is off the stack and must not be touched
    // through its pointer.
    QWidget *listBefore = Router::instance().currentPage();
    waitUntil([&] { return Router::instance().currentPage() != listBefore; }, 4000);
    EXPECT_EQ(Router::instance().stackNames(), QStringList{listRoute});
}

// An employee as the register hands him to the edit form, complete but for his dates.
EmployeeModel storedEmployee(const QString &hireDate)
{
    // The hire date is the one value that varies. As the rest is complete, a refusal on Save can
    // come only from it; the birth date is left empty and must draw no complaint.
    return EmployeeModel::fromJson(Json{{"id", "7"}, {"branch_id", "2"}, {"employee_code", "EMP000107"},
                                        {"name_ar", "سارة محمد"}, {"name_en", "Sara Mohammed"}, {"email", "sara@shop.test"},
                                        {"phone", "0501112233"}, {"national_id", "1122334455"},
                                        {"department_name", "المبيعات والتسويق"}, {"position_name", "مندوب مبيعات"},
                                        {"basic_salary", "2500.0"}, {"experience", "2"}, {"bank_account", "99887766"},
                                        {"emergency_phone", "0504445566"}, {"hire_date", hireDate.toStdString()},
                                        {"birth_date", ""}});
}

// The hire date an edit opens with: a day with a time of day (as a server's date-time
// column gives it) is that day; an empty one is asked for on Save; one that is no date
// is said on opening, then asked for.
void walkStoredHireDates(RecordingDialogs &dialogs, const QString &editRoute)
{
    struct Case {
        const char *stored;
        const char *shown;        // nullptr: the prompt to pick one
        bool refusedOnOpening;
    };
    // The last case is a date to a human reader but not in the year-first order of the others. It
    // must not be guessed at, as 05/03 could be either 5 March or 3 May.
    for (const Case &c : {Case{"2024-03-05", "5/3/2024", false}, Case{"2024-03-05 00:00:00", "5/3/2024", false},
                          Case{"2024-03-05T08:30:00", "5/3/2024", false}, Case{"", nullptr, false},
                          Case{"05/03/2024", nullptr, true}}) {
        SCOPED_TRACE(c.stored);
        // Cleared before the page is pushed, because opening the form can itself raise the message
        // that is counted below.
        dialogs.snacks.clear();
        Router::instance().push(editRoute, QVariantMap{{"employeeModel", QVariant::fromValue(storedEmployee(c.stored))}});
        QApplication::processEvents();
        QPointer<LocalEmployeesForm> form = qobject_cast<LocalEmployeesForm *>(Router::instance().currentPage());
        // On failure this prints the route stack and the class of any modal window, which tells a
        // page that never opened from one with a dialog in front.
        ASSERT_TRUE(form) << Router::instance().stackNames().join(",").toStdString() << " modal "
                          << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "");
        EXPECT_EQ(form->dateButton(true)->text(), c.shown ? QString::fromLatin1(c.shown) : trKey("712"));
        if (c.refusedOnOpening) {
            ASSERT_EQ(dialogs.snacks.size(), 1u);
            EXPECT_EQ(dialogs.snacks.back().title, trKey("727"));
            // The message is the stored text itself, so the user sees what could not be read.
            EXPECT_EQ(dialogs.snacks.back().message, c.stored);
        } else {
            EXPECT_TRUE(dialogs.snacks.empty());
        }
        // Save is pressed only where no date could be shown. With a date the employee is complete,
        // and the save would leave the form.
        if (!c.shown) {
            dialogs.snacks.clear();
            pressSave(form);
            EXPECT_EQ(Router::instance().currentRoute(), editRoute);
            ASSERT_EQ(dialogs.snacks.size(), 1u);
            EXPECT_EQ(dialogs.snacks.back().message, trKey("719"));
        }
        // Each case goes back to the list, so the next one gets a form of its own and no date
        // carries over from the last.
        Router::instance().back();
        QApplication::processEvents();
    }
}

// Runs the form on a temporary database, with the list, add and edit pages registered on the
// shared router and shown in a real window. The test parameter is the language. Tests open the
// list first and push the form over it, so that a save has a page to return to.
class EmployeeFormUi : public RoutedScreensTest {
protected:
    EmployeeFormUi() : RoutedScreensTest(QStringLiteral("employee_form_")) {}
    void SetUp() override
    {
        // Done before any page is built, so that the texts, dialogs and clock the pages meet are
        // already the test's own.
        enterLanguage(&dialogs, &clock);
        Router &router = Router::instance();
        // The router is one object for the whole program, so pages registered by an earlier test
        // would still be there.
        router.clearPages();
        router.setAccessCheck({});   // an earlier test's administrator guard
        router.setHost(window.pages());
        router.addPage({QStringLiteral("/localEmployeesView"), [](const QVariantMap &) { return new LocalEmployeesView; }, {}});
        router.addPage({QStringLiteral("/localEmployeesAdd"), &LocalEmployeesForm::createAdd, {}});
        router.addPage({QStringLiteral("/localEmployeesEdit"), &LocalEmployeesForm::createEdit, {}});
        // A fixed size keeps the form taller than its view, which the walk of a new employee
        // depends on.
        window.resize(1280, 860);
        window.show();
        // Keyboard focus belongs to the active window, so without this the checks on the focused
        // field could not hold.
        window.activateWindow();
    }
    void TearDown() override { leave(window); }

    // Gives nullptr when the page on top is not this form, for example once a save has gone back
    // to the list. Tests assert it before handing it to a walk.
    LocalEmployeesForm *current() { return qobject_cast<LocalEmployeesForm *>(Router::instance().currentPage()); }

    TempDatabase db;
    // A fixed day keeps results from changing with the date of the run; it lies a year after the
    // hire date the walks pick.
    FixedClock clock{QDateTime(QDate(2025, 3, 15), QTime(10, 0))};
    RecordingDialogs dialogs;
    // Declared last and so destroyed first, while the database, clock and dialogs its pages may
    // use are still alive.
    MainWindow window;
};

// The same walks against a loopback server with canned answers. That server stores no employee, so
// what a save did is judged by the body of the request it received.
class OnlineEmployeeFormUi : public RoutedScreensTest {
protected:
    OnlineEmployeeFormUi() : RoutedScreensTest(QStringLiteral("online_employee_form_")) {}
    void SetUp() override
    {
        enterLanguage(&dialogs, &clock);
        connectToLoopback(server);
        env.store().setString("id", "12");
        // Branch 2 is used throughout: it is the branch selected here, the one the server lists
        // and the one the stored employee belongs to.
        env.store().setString("selected_branch_id", "2");
        server.reply("/api/managers/viewmanagers.php", online_test::reply(online_test::managers("admin", "2")));
        server.reply("/api/branches/viewbranches.php",
                     online_test::ok(R"([{"id":2,"name_ar":"الفرع الرئيسي","name_en":"Main branch"}])"));
        server.reply("/api/employee/employee_view.php", online_test::ok("[]"));
        server.reply("/api/employee/employee_add.php", {200, R"({"status":"success"})"});
        Router &router = Router::instance();
        router.clearPages();
        router.setAccessCheck({});   // an earlier test's administrator guard
        router.setHost(window.pages());
        router.addPage({QStringLiteral("/onlineEmployeesView"), [](const QVariantMap &) { return new OnlineEmployeesView; }, {}});
        router.addPage({QStringLiteral("/onlineEmployeesAdd"), &OnlineEmployeesForm::createAdd, {}});
        router.addPage({QStringLiteral("/onlineEmployeesEdit"), &OnlineEmployeesForm::createEdit, {}});
        window.resize(1280, 860);
        window.show();
        window.activateWindow();
    }
    void TearDown() override { leave(window); }

    // The cast to the local form also serves here, since the online form is one too; this is what
    // lets both fixtures share the walks.
    LocalEmployeesForm *current() { return qobject_cast<LocalEmployeesForm *>(Router::instance().currentPage()); }
    // Returns the body of the first request to the path, and an empty one if there was none, which
    // is how the tests tell that nothing was sent.
    QByteArray sent(const char *path)
    {
        for (const auto &r : server.requests())
            if (r.path == path)
                return r.body;
        return {};
    }

    TestEnv env;
    LoopbackServer server;
    FixedClock clock{QDateTime(QDate(2025, 3, 15), QTime(10, 0))};
    RecordingDialogs dialogs;
    MainWindow window;
};

} // namespace

TEST_P(EmployeeFormUi, SaveShowsWhatIsMissingFieldFirstThenTheEmploymentDate)
{
    Router::instance().clearAllAndOpen("/localEmployeesView");
    Router::instance().push("/localEmployeesAdd");
    QApplication::processEvents();
    LocalEmployeesForm *form = current();
    ASSERT_TRUE(form);
    walkNewEmployee(form, dialogs, "/localEmployeesView", "/localEmployeesAdd");
    const SqlRow layla = db.db().queryFirst("SELECT hire_date, birth_date FROM employees WHERE name_en = 'Layla Hassan'");
    // The date shown as 5/3/2024 is stored year first. The birth date was never picked and is kept
    // as empty text, not filled with some default day.
    EXPECT_EQ(layla["hire_date"], "2024-03-05");
    EXPECT_EQ(layla["birth_date"], "");
}

TEST_P(OnlineEmployeeFormUi, SaveShowsWhatIsMissingFieldFirstThenTheEmploymentDate)
{
    Router::instance().clearAllAndOpen("/onlineEmployeesView");
    Router::instance().push("/onlineEmployeesAdd");
    QApplication::processEvents();
    LocalEmployeesForm *form = current();
    ASSERT_TRUE(form);
    walkNewEmployee(form, dialogs, "/onlineEmployeesView", "/onlineEmployeesAdd");
    const auto fields = online_test::fieldsOf(sent("/api/employee/employee_add.php"));
    // An absent field gives no value, while one sent empty gives an empty text. The birth date
    // check below therefore demands that the field is sent, and sent empty.
    const auto value = [&](const char *key) {
        for (const auto &[k, v] : fields)
            if (k == key)
                return std::optional<QString>(v);
        return std::optional<QString>();
    };
    EXPECT_EQ(value("hire_date"), "2024-03-05");
    EXPECT_EQ(value("birth_date"), "");
}

TEST_P(EmployeeFormUi, TheEditReadsTheStoredHireDateOrAsksForIt)
{
    Router::instance().clearAllAndOpen("/localEmployeesView");
    walkStoredHireDates(dialogs, "/localEmployeesEdit");
}

TEST_P(OnlineEmployeeFormUi, TheEditReadsTheStoredHireDateOrAsksForIt)
{
    Router::instance().clearAllAndOpen("/onlineEmployeesView");
    walkStoredHireDates(dialogs, "/onlineEmployeesEdit");
}

TEST_P(EmployeeFormUi, AnAllowanceChosenFromItsListRedrawsTheRowsAndKeepsTheForm)
{
    Router::instance().clearAllAndOpen("/localEmployeesView");
    Router::instance().push("/localEmployeesAdd");
    QApplication::processEvents();
    // Checked here because the walk uses the form straight away without testing the pointer.
    ASSERT_TRUE(current());
    walkAllowanceRows(current());
    shot(&window, "allowance_rows");
}

TEST_P(OnlineEmployeeFormUi, AnAllowanceChosenFromItsListRedrawsTheRowsAndKeepsTheForm)
{
    Router::instance().clearAllAndOpen("/onlineEmployeesView");
    Router::instance().push("/onlineEmployeesAdd");
    QApplication::processEvents();
    ASSERT_TRUE(current());
    walkAllowanceRows(current());
    shot(&window, "allowance_rows");
}

TEST_P(EmployeeFormUi, ASalaryOrAllowanceBelowZeroIsRefused)
{
    Router::instance().clearAllAndOpen("/localEmployeesView");
    Router::instance().push("/localEmployeesAdd");
    QApplication::processEvents();
    ASSERT_TRUE(current());
    walkNegativeFigures(current(), dialogs, "/localEmployeesAdd");
    shot(&window, "below_zero");
    // Staying on the form does not by itself show that nothing was saved; an empty table after
    // both refused presses does.
    EXPECT_EQ(db.count("employees"), 0);
}

TEST_P(OnlineEmployeeFormUi, ASalaryOrAllowanceBelowZeroIsRefused)
{
    Router::instance().clearAllAndOpen("/onlineEmployeesView");
    Router::instance().push("/onlineEmployeesAdd");
    QApplication::processEvents();
    ASSERT_TRUE(current());
    walkNegativeFigures(current(), dialogs, "/onlineEmployeesAdd");
    shot(&window, "below_zero");
    // An empty body means no add request reached the server, so both figures were refused before
    // anything was sent.
    EXPECT_TRUE(sent("/api/employee/employee_add.php").isEmpty());
}

TEST_P(EmployeeFormUi, TheSalaryAndAnAllowanceAreTheTypedNumbers)
{
    Router::instance().clearAllAndOpen("/localEmployeesView");
    // Turns null by itself when this first list is destroyed, which marks the moment the fresh
    // list has taken its place.
    const QPointer<QWidget> firstList(Router::instance().currentPage());
    Router::instance().push("/localEmployeesAdd");
    QApplication::processEvents();
    ASSERT_TRUE(current());
    walkTypedAllowances(current(), dialogs, "/localEmployeesAdd");
    // Stored, the form goes back to the list, which opens anew a second later.
    waitUntil([&] { return db.count("employees") == 1 && firstList.isNull(); });
    EXPECT_EQ(Router::instance().currentRoute(), "/localEmployeesView");
    // The salary typed as "5,000" is stored as the number 5000, so the comma was read as a
    // thousands mark and not as a decimal point.
    EXPECT_EQ(db.db().queryValue("SELECT basic_salary FROM employees"), Json(5000.0));
    EXPECT_EQ(db.db().queryValue("SELECT allowance_amount FROM employee_allowances_data"), Json(1500.0));
}

TEST_P(OnlineEmployeeFormUi, TheSalaryAndAnAllowanceAreTheTypedNumbers)
{
    Router::instance().clearAllAndOpen("/onlineEmployeesView");
    const QPointer<QWidget> firstList(Router::instance().currentPage());
    Router::instance().push("/onlineEmployeesAdd");
    QApplication::processEvents();
    ASSERT_TRUE(current());
    walkTypedAllowances(current(), dialogs, "/onlineEmployeesAdd");
    waitUntil([&] {
        // Both conditions are needed: the request may arrive well before the old list is gone, and
        // the route is checked right after.
        return !sent("/api/employee/employee_add.php").isEmpty() && firstList.isNull();
    });
    EXPECT_EQ(Router::instance().currentRoute(), "/onlineEmployeesView");
    const QByteArray body = sent("/api/employee/employee_add.php");
    // Form encoding writes a space as a plus sign, which QUrlQuery leaves alone, so it is turned
    // back first. A real plus travels as %2B and is untouched by this.
    const QUrlQuery form(QString::fromUtf8(body).replace(QLatin1Char('+'), QLatin1Char(' ')));
    EXPECT_EQ(form.queryItemValue("basic_salary", QUrl::FullyDecoded), "5000") << body.toStdString();
    // The allowances travel as JSON inside one form field, where the amount is a text with a
    // decimal, "1500.0", while the salary is sent as plain "5000".
    EXPECT_TRUE(form.queryItemValue("allowances", QUrl::FullyDecoded).contains(R"("allowance_amount":"1500.0")"))
        << body.toStdString();
}

TEST_P(EmployeeFormUi, AFileThatIsNoPictureIsRefusedAsThePhoto)
{
    Router::instance().clearAllAndOpen("/localEmployeesView");
    Router::instance().push("/localEmployeesAdd");
    QApplication::processEvents();
    ASSERT_TRUE(current());
    // The folder lasts to the end of the test, so the chosen picture is still on disk when the
    // screen is captured.
    QTemporaryDir folder;
    walkPhotoChoices(current(), dialogs, folder.path());
    shot(&window, "photo_kept");
}

TEST_P(OnlineEmployeeFormUi, AFileThatIsNoPictureIsRefusedAsThePhoto)
{
    Router::instance().clearAllAndOpen("/onlineEmployeesView");
    Router::instance().push("/onlineEmployeesAdd");
    QApplication::processEvents();
    ASSERT_TRUE(current());
    QTemporaryDir folder;
    walkPhotoChoices(current(), dialogs, folder.path());
    shot(&window, "photo_kept");
}

// The Local forms open with the keyboard in the employee number, the Online ones in the
// Arabic name: there the number is the server's to give.
QString focusedField()
{
    // Empty both when nothing has the keyboard and when the widget that has it carries no
    // accessible name, so callers can treat either as not being on a named field.
    return QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName() : QString();
}

// Opened new or for an edit, by each road, with the keyboard somewhere else before (the
// list's search field): the form takes it into its employee number.
TEST_P(EmployeeFormUi, TheFormOpensInTheEmployeeNumber)
{
    Router &router = Router::instance();
    const auto listShown = [&router] {
        router.clearAllAndOpen("/localEmployeesView");
        QApplication::processEvents();
        auto *search = router.currentPage()->findChild<QLineEdit *>();
        ASSERT_TRUE(search);
        // The keyboard is put in the search field on purpose: the form then has to take it away,
        // and cannot pass by finding it unclaimed.
        search->setFocus(Qt::OtherFocusReason);
    };
    // Kept outside the list of roads because the Edit road captures it by reference and uses it
    // only when run.
    const EmployeeModel sara =
        EmployeeModel::fromJson(Json{{"id", 4}, {"employee_code", "EMP100004"}, {"name_ar", "سارة"}, {"name_en", "Sara"}});
    struct Road {
        const char *name;
        std::function<void()> open;
    };
    const std::vector<Road> roads = {
        {"the list's Add", [&] {
             listShown();
             QPushButton *add = nullptr;
             for (QPushButton *b : router.currentPage()->findChildren<QPushButton *>())
                 if (b->accessibleName() == trKey("432"))
                     add = b;
             ASSERT_TRUE(add);
             add->click();
         }},
        {"the top menu's Add", [&] {
             listShown();
             router.openFromMenu("/localEmployeesAdd");
         }},
        {"a row's Edit", [&] {
             listShown();
             auto *list = qobject_cast<LocalEmployeesView *>(router.currentPage());
             ASSERT_TRUE(list);
             list->controller()->goToEdit(sara);
         }},
    };
    // An inactive window would give no focus widget at all, so activation is awaited once before
    // the first road.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        road.open();
        // Deletes the pages left by the previous road now. Plain processEvents may leave such
        // deferred deletions pending, and an old form could then still be around while the new one
        // is examined.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LocalEmployeesForm *form = current();
        ASSERT_TRUE(form);
        // In the form and on a field, not left where it was nor on the form's scroll area.
        const auto onAField = [form] {
            return QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget()) && !focusedField().isEmpty();
        };
        // The form may take the keyboard a little after it opens, so this waits up to two seconds.
        // On failure it prints where the keyboard was instead.
        EXPECT_TRUE(QTest::qWaitFor(onAField, 2000)) << focusedField().toStdString();
        EXPECT_EQ(focusedField(), trKey("782"));
    }
}

TEST_P(OnlineEmployeeFormUi, TheFormOpensInTheArabicName)
{
    Router::instance().clearAllAndOpen("/onlineEmployeesView");
    for (const char *route : {"/onlineEmployeesAdd", "/onlineEmployeesEdit"}) {
        SCOPED_TRACE(route);
        // Both routes get the same employee, so one loop covers add and edit, and the keyboard
        // must land in the Arabic name either way.
        Router::instance().push(route, {{"employeeModel", QVariant::fromValue(EmployeeModel::fromJson(
                                                              Json{{"id", "4"}, {"branch_id", "2"}, {"name_ar", "ليلى"}}))}});
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        screen_test::waitUntil([] { return !focusedField().isEmpty(); }, 2000);
        EXPECT_EQ(focusedField(), trKey("65"));
        // Returns to the list, so the edit form opens over it just as the add form did.
        Router::instance().back();
        QApplication::processEvents();
    }
}

// The TEST_P bodies run only through these two lines, once for each language, so a language added
// to one mode has to be added to the other as well.
INSTANTIATE_TEST_SUITE_P(BothLanguages, EmployeeFormUi, ::testing::Values("en", "ar"));
INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineEmployeeFormUi, ::testing::Values("en", "ar"));
