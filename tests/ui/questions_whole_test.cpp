// The questions the shop's screens ask before something is lost: read whole in both
// languages at the smallest window, naming what they act on and what goes with it, and
// answered No by Escape.
#include "core/class/unknown_writes.h"
#include "core/functions/window_close.h"
#include "core/localization/my_translation.h"
#include "data/model/categories_model.h"
#include "data/model/customers_model.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/router.h"
#include "platform/window_service.h"
#include "routes/app_routes.h"
#include "screen/local_screen/categories/local_categories_screens.h"
#include "screen/local_screen/parties/local_party_forms.h"
#include "screen/local_screen/parties/local_party_list_view.h"
#include "support/screen_shop.h"
#include "support/settle.h"
#include "widget/general/account_controls.h"
#include "widget/general/custom_confirmation_dialog.h"
#include "widget/general/form_screen_base.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Whether every line of the label is painted: its wrapped text fits it at its width, and
// it lies inside the card it belongs to and inside the window.
::testing::AssertionResult wholeText(const QLabel *label, const QWidget *card)
{
    // A label that isn't shown may not have been laid out yet, so its geometry would prove
    // nothing. Being hidden is therefore a failure in itself, checked before any measuring.
    if (!label->isVisible())
        return ::testing::AssertionFailure() << "hidden: " << label->text().toStdString();
    const QRect room = label->contentsRect();
    // The text is laid out again at the label's real width but with 100000 pixels of height to
    // grow into, so the result is the height the wrapped text wants, not the height it was given.
    // Alignment and word wrap must be passed as flags, or a long sentence would be measured as one
    // line.
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                           int(label->alignment()) | Qt::TextWordWrap, label->text());
    // Both rectangles are the label's own box moved into another widget's coordinates. mapTo needs
    // an ancestor, so the card passed in must be one that holds the label.
    const QRect inCard(label->mapTo(card, QPoint(0, 0)), label->size());
    const QRect inWindow(label->mapTo(label->window(), QPoint(0, 0)), label->size());
    const int leading = 2;   // a pixel or two under the last line is its leading
    // Only the height has the allowance: text needing 42 pixels in a room of 40 passes and 43
    // fails. Width has none, because a single word too long to wrap makes the needed width exceed
    // the room and would be cut.
    if (needed.height() > room.height() + leading || needed.width() > room.width() || !card->rect().contains(inCard)
        || !label->window()->rect().contains(inWindow))
        return ::testing::AssertionFailure() << label->text().toStdString() << ": needs " << needed.width() << "x"
                                             << needed.height() << ", has " << room.width() << "x" << room.height()
                                             << " at " << inCard.y() << " in a card " << card->height() << " high";
    return ::testing::AssertionSuccess();
}

// Takes the place of the real window so that a close which goes through is counted instead of
// ending the test's window.
struct NoWindow : WindowService {
    int destroyed = 0;
    void setPreventClose(bool) override {}
    void destroyWindow() override { ++destroyed; }
};

// Presses Escape on the question of the window once it shows: whether it closed.
::testing::AssertionResult escapeCloses(const std::function<void()> &ask)
{
    // Works only if ask() runs an event loop while its question is up: the timer set beforehand
    // fires inside that loop and presses the key. An ask() that returned without running one would
    // end as "no question showed".
    bool seen = false, stood = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *question = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Ticks before the dialog is visible are passed over and the next one tries again. Once a
        // question has been handled, later ticks do nothing, so Escape is sent once.
        if (seen || !question || !question->isVisible())
            return;
        // Set before the key is sent, because processEvents below can fire this same timer again
        // from inside the handler.
        seen = true;
        // Closing may delete the dialog while events are processed. The QPointer turns null then,
        // where the plain pointer would be left dangling.
        const QPointer<QDialog> asked(question);
        QTest::keyClick(question, Qt::Key_Escape);
        QApplication::processEvents();
        // A question Escape leaves standing is closed here, so that the test goes on.
        if (asked && asked->isVisible()) {
            stood = true;
            // Ends the dialog's modal loop so that ask() can return; the failure is still reported
            // through the flag.
            asked->reject();
        }
    });
    poll.start(20);
    ask();
    poll.stop();
    if (!seen)
        return ::testing::AssertionFailure() << "no question showed";
    if (stood)
        return ::testing::AssertionFailure() << "Escape left the question standing";
    return ::testing::AssertionSuccess();
}

// The program's window with its routes, signed in, in one language.
class Questions : public ::testing::TestWithParam<const char *> {
protected:
    // The sign-in values, the language and the layout direction are in place before the window is
    // built, and the router has its host before a test opens a route.
    void SetUp() override
    {
        t.store().setString("id", "1");
        t.store().setString("userType", "admin");
        t.store().setString("mode", "local");
        MyTranslation::install();
        // The parameter is "en" or "ar". The tests use this flag to pick the wording they expect.
        arabic = QLatin1String(GetParam()) == QLatin1String("ar");
        Translator::instance().setLanguage(QString::fromLatin1(GetParam()));
        t.env().services().setLang(QString::fromLatin1(GetParam()));
        QApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        window = std::make_unique<MainWindow>();
        Router::instance().setAccessCheck({});
        Router::instance().setHost(window->pages());
        registerAppRoutes(Router::instance());
        window->resize(1280, 800);
        window->show();
    }
    // Pages go first, while the window that hosts them still exists. Their deferred deletions are
    // flushed explicitly, since processEvents alone need not run them, and only then is the window
    // destroyed.
    void TearDown() override
    {
        Router::instance().clearPages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        window.reset();
        // Direction and language belong to the whole process, so they are put back for the tests
        // that run after this one.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage(QStringLiteral("en"));
    }

    // Declared before the window, so it is destroyed after it.
    TempDatabase t;
    std::unique_ptr<MainWindow> window;
    bool arabic = false;
};

} // namespace

// An expense was sent and no answer said whether it was stored. The sign-out question at
// the smallest window shows the whole notice, which names the expense and its list, and
// the whole question under it, ended by its question mark; so does the close question.
TEST_P(Questions, TheSignOutAndCloseQuestionsWithAHeldRecordAreWholeAndNameIt)
{
    // Has to come before either question is raised, since both are expected to mention this
    // record.
    unknown_writes::remember(QString::fromLatin1(unknown_writes::kExpense), Json{{"title", "Rent"}});
    const QString record = arabic ? QStringLiteral("مصروف") : QStringLiteral("An expense");
    const QString list = arabic ? QStringLiteral("قائمة المصروفات") : QStringLiteral("the expenses list");
    ASSERT_TRUE(Router::instance().clearAllAndOpen(QStringLiteral("/localHome")));
    // Qt doesn't shrink a widget below its minimum size, so asking for 0 by 0 yields the smallest
    // window allowed.
    window->resize(0, 0);
    screen_test::settle();
    LogoutDialog *logout = LogoutDialog::open(window->pages());
    ASSERT_NE(logout, nullptr);
    screen_test::settle(4);
    // Saves a picture only when the variable names a folder, for example sign_out_held_ar.png for
    // the Arabic run. The checks don't depend on it.
    if (const QString dir = qEnvironmentVariable("MORVITH_SHOTS"); !dir.isEmpty())
        window->grab().save(QStringLiteral("%1/sign_out_held_%2.png").arg(dir, QLatin1String(GetParam())));
    QString said;
    for (QLabel *label : logout->findChildren<QLabel *>()) {
        // isVisibleTo leaves out labels the dialog itself keeps hidden, so they neither fail the
        // check nor enter the collected text.
        if (label->text().isEmpty() || !label->isVisibleTo(logout))
            continue;
        EXPECT_TRUE(wholeText(label, logout));
        // The texts are joined in the order the labels are found, one per line. The ending checks
        // below rely on the question being the last of them.
        said += label->text() + QLatin1Char('\n');
    }
    EXPECT_TRUE(said.contains(record)) << said.toStdString();
    EXPECT_TRUE(said.contains(list)) << said.toStdString();
    // trimmed() drops the newline added after the last label, which would otherwise defeat
    // endsWith.
    EXPECT_TRUE(said.trimmed().endsWith(trKey("15"))) << said.toStdString();
    EXPECT_TRUE(said.trimmed().endsWith(arabic ? QStringLiteral("؟") : QStringLiteral("?"))) << said.toStdString();
    logout->answerNo();
    screen_test::settle(2);

    RecordingDialogs asked;
    NoWindow none;
    // The answer is fixed before the call, because the recorder replies as soon as it is asked and
    // shows nothing to click.
    asked.answer = false;
    onWindowClose(asked, t.store(), none);
    // An assertion that stops the test, since the lines below index the first question.
    ASSERT_EQ(asked.questions.size(), 1u);
    EXPECT_TRUE(asked.questions[0].message.contains(record)) << asked.questions[0].message.toStdString();
    EXPECT_TRUE(asked.questions[0].message.contains(list)) << asked.questions[0].message.toStdString();
}

// Escape answers No to the window's questions: a list's delete, the window's close.
TEST_P(Questions, EscapeAnswersNo)
{
    // Real dialogs are used here, not the recorder, because the key press needs an actual modal
    // widget to land on.
    QtDialogs dialogs(window.get(), nullptr);
    Dialogs::install(&dialogs);
    const qint64 drinks = t.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
    ASSERT_TRUE(Router::instance().clearAllAndOpen(QStringLiteral("/localCategoriesView")));
    screen_test::settle();
    auto *list = qobject_cast<LocalCategoriesView *>(Router::instance().currentPage());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(escapeCloses([&] { list->confirmDelete(QString::number(drinks)); }));
    screen_test::settle();
    // The one department added above is still stored, so Escape did not count as a Yes.
    EXPECT_EQ(t.count("categories"), 1);

    NoWindow none;
    bool done = false;
    EXPECT_TRUE(escapeCloses([&] { onWindowClose(dialogs, t.store(), none, [&] { done = true; }); }));
    // The callback may come after the question has closed, so it is awaited for up to three
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 3000));
    // Gives a late destroy the chance to happen before the count is expected to be zero.
    screen_test::settle(20);
    EXPECT_EQ(none.destroyed, 0);
    // The id is still the one SetUp stored, so refusing to close did not sign the user out.
    EXPECT_EQ(t.store().string("id"), "1");
    // The installed pointer refers to a local object, so it is withdrawn before that object goes
    // out of scope.
    Dialogs::install(nullptr);
}

// Runs each of the two fixture tests once per language, four runs in all.
INSTANTIATE_TEST_SUITE_P(Languages, Questions, ::testing::Values("en", "ar"));

// A list's delete question names the record; a department's says that its items go with
// it, with their units and add-ons (the store deletes them with it).
TEST(ListDeleteQuestions, NameTheRecordAndWhatGoesWithIt)
{
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        // A new shop for each pass, so the counts and recorded questions of one language don't
        // carry into the next.
        screen_test::ScreenShop shop(QString::fromLatin1(language));
        const bool arabic = shop.code == QLatin1String("ar");
        const qint64 drinks = shop.t.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
        for (int i = 0; i < 5; ++i) {
            const qint64 item = shop.t.addItem(drinks, QStringLiteral("عصير %1").arg(i), QStringLiteral("Juice %1").arg(i));
            shop.t.addUnit(item, QStringLiteral("علبة"), QStringLiteral("Can"), 3, 10);
            shop.t.addAddon(item, QStringLiteral("ثلج"), QStringLiteral("Ice"), 1);
        }
        // A customer has one name, so the Arabic question is expected to carry the same Latin
        // letters.
        const qint64 salem = shop.t.addCustomer(QStringLiteral("Salem Ali"));
        // No is set before the views ask, so the records survive to be counted at the end.
        shop.dialogs.answer = false;
        {
            LocalCategoriesView departments;
            departments.resize(1280, 760);
            departments.show();
            screen_test::settle();
            // Asked first, which makes it question 0; the customer's becomes question 1.
            departments.confirmDelete(QString::number(drinks));
        }
        {
            LocalCustomersView customers;
            customers.resize(1280, 760);
            customers.show();
            screen_test::settle();
            customers.confirmDelete(QString::number(salem));
        }
        ASSERT_EQ(shop.dialogs.questions.size(), 2u);
        // The department's message must be exactly two lines, the question and then the warning.
        // The customer's is compared whole below, so an extra line there would fail.
        const QStringList department = shop.dialogs.questions[0].message.split(QLatin1Char('\n'));
        ASSERT_EQ(department.size(), 2);
        EXPECT_EQ(department[0], arabic ? QStringLiteral("هل أنت متأكد من حذف \"مشروبات\"؟")
                                        : QStringLiteral("Are you sure you want to delete \"Drinks\"?"));
        EXPECT_EQ(department[1], arabic ? QStringLiteral("ستُحذف معه جميع الأصناف التي فيه، بوحداتها وإضافاتها.")
                                        : QStringLiteral("Every item in it is deleted with it, with the items' units and add-ons."));
        EXPECT_EQ(shop.dialogs.questions[1].message, arabic ? QStringLiteral("هل أنت متأكد من حذف \"Salem Ali\"؟")
                                                            : QStringLiteral("Are you sure you want to delete \"Salem Ali\"?"));
        EXPECT_EQ(shop.t.count("items"), 5);
    }
}

// The edit forms of a department and of a customer ask about the record they save, named
// as it is listed, and end in their question mark, in both languages.
TEST(EditQuestions, NameTheRecordTheyAskAbout)
{
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        screen_test::ScreenShop shop(QString::fromLatin1(language));
        const bool arabic = shop.code == QLatin1String("ar");
        shop.t.store().setBool("link_zatca", false);
        const qint64 drinks = shop.t.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
        const qint64 salem = shop.t.addCustomer(QStringLiteral("Salem Ali"));
        CategoriesModel department;
        department.id = QString::number(drinks);
        department.nameAr = QStringLiteral("مشروبات");
        department.nameEn = QStringLiteral("Drinks");
        // Read back from the stored row, so the form edits the customer as the database holds it.
        // The department above is filled by hand with just its id and names.
        const CustomersModel customer =
            CustomersModel::fromJson(shop.t.db().queryFirst("SELECT * FROM customers WHERE id = ?", {salem}));
        // Each entry holds a function instead of a ready page, so a form is built only in its own
        // pass and is gone before the next one opens.
        const struct {
            const char *what;
            std::function<QWidget *()> open;
            QString named;
        } forms[] = {
            {"department",
             [&] { return new LocalCategoriesEdit(QVariantMap{{"categoriesModel", QVariant::fromValue(department)}}); },
             arabic ? QStringLiteral("مشروبات") : QStringLiteral("Drinks")},
            {"customer",
             [&] { return new LocalCustomersEdit(QVariantMap{{"customersModel", QVariant::fromValue(customer)}}); },
             QStringLiteral("Salem Ali")},
        };
        for (const auto &f : forms) {
            SCOPED_TRACE(f.what);
            std::unique_ptr<QWidget> page(f.open());
            page->resize(1280, 860);
            page->show();
            FormScreenBase *form = page->findChild<FormScreenBase *>();
            ASSERT_TRUE(form);
            // Nothing is typed first: the forms are submitted with the values they were opened
            // with. The call has to return with the question still unanswered, because No is
            // clicked further down on this same thread.
            form->submit();
            CustomConfirmationDialog *question = nullptr;
            screen_test::waitUntil([&] {
                // Searches the widgets of the whole application, so it doesn't matter which parent
                // the question was given. isOpen() passes over a dialog that has already been
                // answered.
                for (QWidget *w : QApplication::allWidgets())
                    if (auto *d = qobject_cast<CustomConfirmationDialog *>(w); d && d->isOpen())
                        question = d;
                return question != nullptr;
            });
            ASSERT_TRUE(question);
            // Stays empty when no label contains the expected name, which is what the first check
            // below catches.
            QString asked;
            for (QLabel *l : question->findChildren<QLabel *>())
                if (l->text().contains(f.named))
                    asked = l->text();
            EXPECT_FALSE(asked.isEmpty());
            EXPECT_TRUE(asked.trimmed().endsWith(arabic ? QStringLiteral("؟") : QStringLiteral("?"))) << asked.toStdString();
            // Answers the question before the page is destroyed, so that the next pass doesn't
            // take it for its own.
            question->noButton()->click();
        }
    }
}
