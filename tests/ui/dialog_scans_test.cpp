// A barcode scanner types a code a few milliseconds a key and ends it with Enter. Over a
// dialog that takes no codes (a date picker, a question, the printer's dialog, a file
// chooser) the code is no date, no answer and no file name, while a person's keys work as
// ever. And a question open while the language changes does not stay in the old one.

#include "core/catalogue/catalogue_fixture.h"

#include "backup/ui/qt_backup_dialogs.h"
#include "controller/local_controller/categories/local_category_form_controllers.h"
#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "controller/local_controller/local_warehouse_controller/local_warehouse_controller.h"
#include "core/constant/link_api.h"
#include "core/localization/my_translation.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_print_service.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/local_screen/categories/local_categories_screens.h"
#include "screen/local_screen/local_expenses/local_expenses_screens.h"
#include "screen/local_screen/local_warehouse_view/local_warehouse_view.h"
#include "screen/online_screen/online_categories/online_categories_screens.h"
#include "support/key_stream.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/settle.h"
#include "support/temp_database.h"
#include "widget/general/account_controls.h"
#include "widget/general/custom_confirmation_dialog.h"
#include "widget/general/form_cells.h"
#include "widget/general/form_screen_base.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using online_test::ok;
using screen_test::waitUntil;

const QString kCode = QStringLiteral("6281000000011");

// Runs `inside` once a shown widget of type T is found, while `open` opens it (and, for a
// window of its own, waits in its loop, or leaves it to open later); `inside` closes what
// stays open. Every window opened meanwhile besides that one (a question the dialog's
// answer asked, say) is closed unread, its title noted in `alsoOpened`; so is whatever
// still waits once `inside` is done, or when nothing of type T shows at all.
template <class T>
bool whileShown(const std::function<void()> &open, const std::function<void(T *)> &inside,
                QStringList *alsoOpened = nullptr)
{
    bool seen = false, done = false;
    int polls = 0;
    QPointer<QWidget> shownWindow;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (seen) {
            if (modal && (done || modal != shownWindow)) {
                if (!done && alsoOpened) {
                    auto *box = qobject_cast<QMessageBox *>(modal);
                    *alsoOpened << (box ? modal->windowTitle() + QStringLiteral(": ") + box->text() : modal->windowTitle());
                }
                modal->reject();
            }
            return;
        }
        for (QWidget *w : QApplication::allWidgets())
            if (auto *found = qobject_cast<T *>(w); found && found->isVisible()) {
                seen = true;
                shownWindow = found->window();
                // Off the poll's own call: a loop `inside` sets off still hears the poll.
                QTimer::singleShot(0, found, [&, found] {
                    inside(found);
                    done = true;
                });
                return;
            }
        if (++polls > 100 && modal)
            modal->reject();
    });
    poll.start(50);
    open();
    const bool shown = QTest::qWaitFor([&] { return done; }, 5000);
    poll.stop();
    return seen && shown;
}

// The program's window with its routes, in one language, over a Local shop file and a
// loopback business server for the Online screens.
class DialogScans : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        t.store().setString("id", "1");
        t.store().setString("userType", "admin");
        t.store().setString("mode", "local");
        t.store().setString("selected_branch_id", "2");
        MyTranslation::install();
        Translator::instance().setLanguage(QString::fromLatin1(GetParam()));
        QApplication::setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        Dialogs::install(&dialogs);
        connectToLoopback(server);
        server.reply("/api/managers/viewmanagers.php", ok(R"([{"id":1,"name":"Amina","user_type":"admin","branch_id":2}])"));
        server.reply("/api/branches/viewbranches.php", ok(R"([{"id":2,"name_ar":"الفرع الرئيسي","name_en":"Main branch"}])"));
        server.reply("/api/expenses/viewexpenses.php", ok("[]"));
        Router::instance().setAccessCheck({});
        Router::instance().setHost(window.pages());
        registerAppRoutes(Router::instance());
        window.resize(1280, 800);
        window.show();
    }
    void TearDown() override
    {
        Router::instance().clearPages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        Dialogs::install(nullptr);
        PrintService::install(nullptr);
        AppLink::setServer({});
    }

    // The page the router shows, opened by its route.
    template <class T>
    T *openPage(const QString &route)
    {
        if (!Router::instance().clearAllAndOpen(route))
            return nullptr;
        QTest::qWait(200);
        return qobject_cast<T *>(Router::instance().currentPage());
    }

    TempDatabase t;
    LoopbackServer server;
    RecordingDialogs dialogs;
    MainWindow window;
};

// Fills in the new expense shown with the day already picked and saves it; the form then
// gives way to the list.
void saveExpense()
{
    const QPointer<LocalExpenseForm> form(qobject_cast<LocalExpenseForm *>(Router::instance().currentPage()));
    ASSERT_TRUE(form);
    ExpenseFormController *c = form->controller();
    // The Online form knows the user's branch once the server has said it.
    waitUntil([c] { return c->backend().saveBranch(std::nullopt, std::nullopt).refusal.isEmpty(); }, 3000);
    c->titleController->setText(QStringLiteral("Rent"));
    c->descriptionController->setText(QStringLiteral("April"));
    c->amountController->setText(QStringLiteral("1500"));
    c->selectedCategory = expense_categories::all().first();
    form->saveButton()->click();
    waitUntil([&] { return Router::instance().currentPage() != form.data(); }, 3000);
}

} // namespace

// The date of a new expense (one picker for both modes) and the reports' From: a scan leaves the
// picker open on its day; a typed Enter then picks that day, and the expense is saved with it.
TEST_P(DialogScans, ADatePickerTakesNoScanAndATypedEnterPicksItsDay)
{
    server.reply("/api/expenses/addexpense.php", {.body = R"({"status":"success","message":"ok"})"});
    struct Picker {
        const char *route;
        const char *openerKey;   // the accessible name of what opens it; none: the first date cell
        const char *mode;
        // Saves the form with the day picked; answers the day stored or sent. None: no form to save.
        std::function<QString()> savedDay;
    };
    const Picker pickers[] = {
        {"/localExpensesAdd", "231", "local",
         [&] {
             saveExpense();
             waitUntil([&] { return t.count("expenses") == 1; }, 3000);
             return sqlvalue::text(t.db().queryValue("SELECT expense_date FROM expenses")).left(10);
         }},
        {"/onlineExpensesAdd", "231", "online",
         [&] {
             saveExpense();
             QString sent;
             waitUntil([&] {
                 for (const auto &r : server.requests()) {
                     if (r.path != QLatin1String("/api/expenses/addexpense.php"))
                         continue;
                     for (const auto &[name, value] : online_test::fieldsOf(r.body))
                         if (name == QLatin1String("expense_date"))
                             sent = value;
                     for (const LoopbackServer::Part &part : r.parts)
                         if (part.name == "expense_date")
                             sent = QString::fromUtf8(part.content);
                 }
                 return !sent.isEmpty();
             }, 3000);
             return sent;
         }},
        {"/localFinancialReportsView", nullptr, "local", nullptr},
    };
    for (const Picker &picker : pickers) {
        SCOPED_TRACE(picker.route);
        t.store().setString("mode", QString::fromLatin1(picker.mode));
        ASSERT_TRUE(openPage<QWidget>(QString::fromLatin1(picker.route)));
        QAbstractButton *opener = nullptr;
        for (QAbstractButton *b : window.pages()->findChildren<QAbstractButton *>())
            if (!opener && b->isVisibleTo(window.pages())
                && (picker.openerKey ? b->accessibleName() == trKey(picker.openerKey)
                                   : qobject_cast<DateCell *>(b->parentWidget()) != nullptr))
                opener = b;
        ASSERT_NE(opener, nullptr);
        QDate before, afterScan;
        bool openAfterScan = false, closedByEnter = false;
        QStringList alsoOpened;
        const bool shown = whileShown<QCalendarWidget>([&] { opener->click(); }, [&](QCalendarWidget *found) {
            const QPointer<QCalendarWidget> calendar(found);
            before = calendar->selectedDate();
            key_stream::KeyStream keys(calendar->window(), key_stream::KeyStream::Delivery::ThroughWindow);
            keys.scan(kCode);
            openAfterScan = calendar && calendar->isVisible();
            if (!openAfterScan)
                return;
            afterScan = calendar->selectedDate();
            keys.enter();
            closedByEnter = !calendar || !calendar->isVisible();
            if (!closedByEnter)
                if (auto *dialog = qobject_cast<QDialog *>(calendar->window()))
                    dialog->reject();
        }, &alsoOpened);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(openAfterScan);
        EXPECT_EQ(afterScan, before);
        EXPECT_TRUE(closedByEnter);
        EXPECT_EQ(alsoOpened, QStringList());
        if (picker.savedDay)
            EXPECT_EQ(picker.savedDay(), before.toString(QStringLiteral("yyyy-MM-dd")));
    }
}

// The printer's dialog (Warehouses › Print Inventory, with Auto Print on) prints nothing on
// a scan, and the file chooser takes no file name from one; both stay open for the person
// to answer, and no other question opens over them.
TEST_P(DialogScans, ThePrinterDialogAndTheFileChooserTakeNoScan)
{
    // What the printer's dialog would print to a file goes to a home of the test's own.
    QTemporaryDir home;
    struct Home {
        QByteArray before = qgetenv("HOME");
        explicit Home(const QString &path) { qputenv("HOME", path.toUtf8()); }
        ~Home() { qputenv("HOME", before); }
    } inHome(home.path());
    QtPrintService printing(&window);
    PrintService::install(&printing);
    t.store().setBool("auto_print", true);
    QtBackupDialogs backups(&window);
    std::optional<QString> chosenFile;
    LocalWarehouseView *warehouse = nullptr;
    const QString printed = home.filePath(QStringLiteral("inventory.pdf"));
    struct Case {
        const char *name;
        const char *dialogClass;
        std::function<void()> open;               // opens the dialog as the user does
        std::function<void(QDialog *)> prepare;   // what the person filled in before the scan
        std::function<bool()> answered;           // whether the dialog's answer went on: a print, a file chosen
    };
    const Case cases[] = {
        {"print inventory", "QPrintDialog",
         [&] {
             warehouse = openPage<LocalWarehouseView>(QStringLiteral("/localWarehouseView"));
             ASSERT_TRUE(warehouse);
             warehouse->quickButton(4)->click();
         },
         // A station without a printer offers Print to File; the person names the file.
         [&](QDialog *dialog) {
             QLineEdit *file = nullptr;
             for (QLineEdit *line : dialog->findChildren<QLineEdit *>())
                 if (line->isVisible() && line->text().startsWith(home.path()))
                     file = line;
             ASSERT_TRUE(file);
             file->setText(printed);
         },
         [&] {
             waitUntil([&] { return !warehouse->controller()->isPrintingInventory; }, 3000);
             // A print says that it was printed (or that it failed), and leaves its file.
             return !dialogs.snacks.empty() || QFileInfo::exists(printed);
         }},
        {"backup file", "QFileDialog",
         [&] { chosenFile = backups.saveFile(QStringLiteral("Backup"), QStringLiteral("backup.db"), QStringLiteral("db")); },
         nullptr, [&] { return chosenFile.has_value(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool openAfterScan = false;
        QString shownClass;
        QStringList fieldsBefore, fieldsAfter, alsoOpened;
        const auto fields = [](QWidget *dialog) {
            QStringList out;
            for (QLineEdit *line : dialog->findChildren<QLineEdit *>())
                out << line->text();
            return out;
        };
        const bool shown = whileShown<QDialog>(c.open, [&](QDialog *found) {
            const QPointer<QDialog> dialog(found);
            shownClass = QString::fromLatin1(found->metaObject()->className());
            if (c.prepare)
                c.prepare(found);
            fieldsBefore = fields(dialog);
            key_stream::KeyStream keys(dialog, key_stream::KeyStream::Delivery::ThroughWindow);
            keys.scan(kCode);
            openAfterScan = dialog && dialog->isVisible();
            if (dialog)
                fieldsAfter = fields(dialog);
            if (openAfterScan)
                dialog->reject();
        }, &alsoOpened);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shownClass, QString::fromLatin1(c.dialogClass));
        EXPECT_TRUE(openAfterScan);
        EXPECT_EQ(alsoOpened, QStringList());
        const bool answered = c.answered();
        QStringList told;
        for (const RecordingDialogs::Snack &snack : dialogs.snacks)
            told << snack.message;
        EXPECT_FALSE(answered) << chosenFile.value_or(QString()) << told;
        EXPECT_EQ(fieldsAfter, fieldsBefore);
    }
}

// A person typing a file name into the file chooser is no scanner, however quick: two keys
// rolled over 15 ms apart then a person's pace, or text an auto-type tool types at a
// scanner's pace without an Enter, land in the name, and the person's Enter chooses it.
TEST_P(DialogScans, APersonsKeysInTheFileChooserAreNeverTakenForAScan)
{
    QTemporaryDir home;
    struct Home {
        QByteArray before = qgetenv("HOME");
        explicit Home(const QString &path) { qputenv("HOME", path.toUtf8()); }
        ~Home() { qputenv("HOME", before); }
    } inHome(home.path());
    QtBackupDialogs backups(&window);
    struct Case {
        const char *name;
        std::function<void(key_stream::KeyStream &)> type;
        const char *fileName;
    };
    const Case cases[] = {
        {"roll-over then a person's pace",
         [](key_stream::KeyStream &keys) {
             keys.wait(600);
             keys.type(QStringLiteral("ma"), 15);
             keys.type(QStringLiteral("rch.db"), 150);
         },
         "march.db"},
        {"auto-type without an Enter",
         [](key_stream::KeyStream &keys) {
             keys.wait(600);
             keys.type(QStringLiteral("shop-may.db"), 4);
             keys.wait(600);
         },
         "shop-may.db"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QString> chosen;
        QString typed;
        const bool shown = whileShown<QFileDialog>(
            [&] { chosen = backups.saveFile(QStringLiteral("Backup"), QStringLiteral("backup.db"), QStringLiteral("db")); },
            [&](QFileDialog *found) {
                const QPointer<QFileDialog> dialog(found);
                auto *name = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                ASSERT_TRUE(name);
                name->clear();
                key_stream::KeyStream keys(dialog, key_stream::KeyStream::Delivery::ThroughWindow);
                c.type(keys);
                QTest::qWaitFor([&] { return name->text() == QLatin1String(c.fileName); }, 1000);
                typed = name->text();
                keys.enter();
                if (dialog && dialog->isVisible())
                    dialog->reject();
            });
        ASSERT_TRUE(shown);
        EXPECT_EQ(typed, QString::fromLatin1(c.fileName));
        EXPECT_EQ(QFileInfo(chosen.value_or(QString())).fileName(), QString::fromLatin1(c.fileName));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogScans, ::testing::Values("en", "ar"));

namespace {

const QString kOnlineEdit = QStringLiteral("/api/categories/editcategories.php");

// A Local shop file with the category Drinks, and the business server with it as 5.
class EditFormQuestion : public CatalogueTest {
protected:
    EditFormQuestion()
    {
        drinks = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
        connectToLoopback(server);
        db.store().setString("selected_branch_id", "2");
    }
    ~EditFormQuestion() override { AppLink::setServer({}); }

    int sent(const QString &path) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path;
        return n;
    }

    qint64 drinks = 0;
    LoopbackServer server;
};

CustomConfirmationDialog *openQuestion()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *d = qobject_cast<CustomConfirmationDialog *>(w); d && d->isOpen())
            return d;
    return nullptr;
}

// Drinks as the edit forms are handed it.
CategoriesModel drinksModel(const QString &id)
{
    CategoriesModel model;
    model.id = id;
    model.nameAr = QStringLiteral("مشروبات");
    model.nameEn = QStringLiteral("Drinks");
    return model;
}

} // namespace

// The edit forms ask "Are you sure?" with Yes chosen: a scan answers nothing (Local: nothing
// stored; Online: nothing sent) and the question says why; the cashier's Enter answers Yes
// and the change is saved.
TEST_F(EditFormQuestion, AScanIsNotTheCashiersEnter)
{
    struct Form {
        const char *name;
        std::function<LocalCategoriesFormPage *()> open;   // the edit screen with an English name changed
        std::function<int()> saves;                          // the changes stored or sent so far
    };
    const Form forms[] = {
        {"category",
         [&] {
             return new LocalCategoriesEdit(QVariantMap{{QStringLiteral("categoriesModel"),
                                                         QVariant::fromValue(drinksModel(QString::number(drinks)))}});
         },
         [&] {
             return int(sqlvalue::integer(db.db().queryValue("SELECT COUNT(*) FROM categories WHERE name_en = 'Beverages'")));
         }},
        {"online category",
         [&] {
             return new OnlineCategoriesEdit(
                 QVariantMap{{QStringLiteral("categoriesModel"), QVariant::fromValue(drinksModel(QStringLiteral("5")))}});
         },
         [&] { return sent(kOnlineEdit); }},
    };
    for (const char *language : {"en", "ar"}) {
        Translator::instance().setLanguage(QString::fromLatin1(language));
        for (const Form &form : forms) {
            SCOPED_TRACE(std::string(language) + " " + form.name);
            std::unique_ptr<LocalCategoriesFormPage> screen(form.open());
            ASSERT_TRUE(screen);
            screen->controller()->nameEn->setText(QStringLiteral("Beverages"));
            screen->resize(1000, 800);
            screen->show();
            QApplication::processEvents();
            const int savesBefore = form.saves();
            screen->form()->submit();
            QTest::qWait(50);
            const QPointer<CustomConfirmationDialog> question(openQuestion());
            ASSERT_TRUE(question);
            EXPECT_EQ(question->selectedButton(), QStringLiteral("yes"));

            key_stream::KeyStream keys(screen.get(), key_stream::KeyStream::Delivery::ThroughWindow);
            keys.scan(kCode);
            keys.scan(kCode + QLatin1Char(' '));
            // A Yes would have stored or sent the change by now.
            waitUntil([&] { return form.saves() != savesBefore; }, 500);
            const bool answeredByScan = !question || !question->isOpen();
            EXPECT_FALSE(answeredByScan);
            EXPECT_EQ(form.saves(), savesBefore);
            if (!answeredByScan) {
                auto *refusal = question->findChild<QLabel *>(QStringLiteral("scanRefused"));
                ASSERT_TRUE(refusal);
                EXPECT_TRUE(refusal->isVisibleTo(question));
                EXPECT_EQ(refusal->text().contains(QStringLiteral("scan")), QLatin1String(language) == QLatin1String("en"))
                    << refusal->text();

                keys.wait(600);
                keys.enter();
                EXPECT_TRUE(!question || !question->isOpen());
                EXPECT_TRUE(QTest::qWaitFor([&] { return form.saves() == savesBefore + 1; }, 3000));
            }
            db.db().execute("UPDATE categories SET name_en = 'Drinks'");
        }
    }
}

// A question open while the language changes (the window's language button, pressed by a
// screen reader while it waits) stays open, waiting for its answer, and says everything in
// the new language: none vanishes unanswered, none stays in the old language over the
// screen shown anew. Its answer then does what it would have done.
TEST(QuestionAndLanguage, AQuestionOpenWhileTheLanguageChangesStaysInTheNewLanguage)
{
    TempDatabase t;
    MyTranslation::install();
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QtDialogs dialogs(&window, nullptr);
    const Translator &tr = Translator::instance();
    // Every text the question shows or says, and whether it says the keys' texts in the
    // language now and none of them in the other one.
    const auto saysNow = [&](QWidget *question) -> ::testing::AssertionResult {
        QStringList said;
        for (QWidget *w : question->findChildren<QWidget *>()) {
            if (auto *l = qobject_cast<QLabel *>(w))
                said << l->text();
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                said << b->text() << b->accessibleName();
        }
        const QString other = tr.language() == QLatin1String("ar") ? QStringLiteral("en") : QStringLiteral("ar");
        for (const char *key : {"14", "15", "16", "17"}) {
            if (!said.contains(tr.text(tr.language(), QString::fromLatin1(key))))
                return ::testing::AssertionFailure() << "not said: " << trKey(key).toStdString() << " in "
                                                     << said.join(QLatin1Char('|')).toStdString();
            if (said.contains(tr.text(other, QString::fromLatin1(key))))
                return ::testing::AssertionFailure() << "still said: " << tr.text(other, QString::fromLatin1(key)).toStdString();
        }
        return ::testing::AssertionSuccess();
    };
    const auto press = [](QWidget *question, const QString &text) {
        for (QAbstractButton *b : question->findChildren<QAbstractButton *>())
            if (b->text() == text && b->isVisible()) {
                b->click();
                return true;
            }
        return false;
    };
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        // The window question: Yes after the switch answers Yes.
        Translator::instance().setLanguage(QString::fromLatin1(language));
        bool answer = false, standing = false, said = false;
        const bool shown = whileShown<QDialog>(
            [&] { answer = dialogs.confirm(trKey("14"), trKey("15"), trKey("16"), trKey("17")); },
            [&](QDialog *found) {
                const QPointer<QDialog> question(found);
                RightControls::toggleLanguage();
                QApplication::processEvents();
                standing = question && question->isVisible();
                said = standing && saysNow(question);
                EXPECT_TRUE(!standing || saysNow(question));
                if (standing && !press(question, trKey("16")))
                    question->reject();
            });
        ASSERT_TRUE(shown);
        EXPECT_TRUE(standing) << "the window question vanished";
        EXPECT_TRUE(said);
        EXPECT_TRUE(answer) << "Yes after the switch did not answer Yes";

        // The cards of the edit forms and of the sign-out.
        Translator::instance().setLanguage(QString::fromLatin1(language));
        int confirmed = 0;
        const QPointer<QWidget> edit(CustomConfirmationDialog::show(trKey("14"), trKey("15"), [&] { ++confirmed; }, &window));
        const QPointer<LogoutDialog> logout(LogoutDialog::open(&window));
        ASSERT_TRUE(edit && logout);
        QApplication::processEvents();
        RightControls::toggleLanguage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        for (QWidget *question : {edit.data(), static_cast<QWidget *>(logout.data())}) {
            ASSERT_TRUE(question && question->isVisible()) << "a card question vanished";
            EXPECT_TRUE(saysNow(question));
        }
        logout->answerNo();
        QApplication::processEvents();
        ASSERT_TRUE(edit && edit->isVisible());
        EXPECT_TRUE(press(edit, trKey("16")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(confirmed, 1);
    }
}
