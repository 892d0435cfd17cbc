/*
 * Runs the branch list, add and edit screens against a local server with prepared answers, and
 * checks the screen, the settings store and the requests the server received. The fixture
 * registers a list of three branches before a view is shown, so each view loads the same rows. The
 * default branch lives in the store, not in the list, and a test that needs one stores it before
 * building the view. Loading, dialogs and sending finish through the event loop, so settle() comes
 * between an action and its check.
 */
#include "controller/online_controller/online_branches_controller/online_branches_form_controllers.h"
#include "core/functions/valid_input.h"
#include "controller/online_controller/online_branches_controller/online_branches_view_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/online_screen/online_branches/online_branches_screens.h"
#include "support/loopback_server.h"
#include "support/online_screens.h"
#include "support/test_env.h"
#include "support/zatca_support.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_online_form_screen.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/custom_text_form.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kList = QStringLiteral("/api/branches/viewbranches.php");

// The rows differ in form on purpose of the checks below: ids come as a number and as a string,
// and dates with a space, with a T or without a time. The screens must treat them alike, so 1 is
// stored as "1" and the first two dates both lose their time.
const QByteArray kBranches = R"({"status":"success","data":[
    {"id":1,"name_ar":"الفرع الرئيسي","name_en":"Main Branch","location_ar":"الرياض - العليا","location_en":"Riyadh - Olaya","date":"2024-03-05 10:00:00"},
    {"id":"10","name_ar":"فرع الشمال","name_en":"North Branch","location_ar":"حائل","location_en":"Hail","date":"2024-04-01T08:30:00"},
    {"id":21,"name_ar":"فرع جدة","name_en":"Jeddah Branch","location_ar":"جدة - الحمراء","location_en":"Jeddah - Al Hamra","date":"2025-01-15"}]})";

void settle(int rounds = 5)
{
    // Each round lets queued events run. Steps that wait for a server answer ask for more rounds
    // than the usual five.
    screen_test::settle(rounds);
}

// A button of the branches table, found by its name as a screen reader finds it.
struct TableButton {
    // The button is kept as a cell position and an action name, not as a widget. It holds only
    // while the rows stay as they were, so tests search again after a change. The table is not
    // owned.
    CustomDataTable *table;
    int row, column;
    QString name;
    void click() const { table->pressAction(row, column, name); }
};

QList<TableButton> buttonsWithTip(QWidget *root, const QString &tip)
{
    // Tables are read row by row, so when each row has the action, index 2 is the button of the
    // third row, the branch with id 21.
    QList<TableButton> out;
    for (CustomDataTable *t : root->findChildren<CustomDataTable *>())
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->cellActions(r, c).contains(tip))
                    out << TableButton{t, r, c, tip};
    return out;
}

QPushButton *named(QWidget *root, const char *name)
{
    for (QPushButton *b : root->findChildren<QPushButton *>(QString::fromLatin1(name)))
        if (b->isVisible())
            return b;
    return nullptr;
}

class OnlineBranchesScreens : public OnlineScreensTest {
protected:
    void SetUp() override
    {
        settleRounds = 5;
        crud = connectServer();
        // The list answer must be registered before a view is shown, since the view asks for it
        // while loading.
        server.reply(kList, {200, kBranches});
        language(QStringLiteral("en"));
    }
    void storeDefault(const QString &id, const QString &name)
    {
        // Only id and name vary. The location is the same for every caller, and the tests here do
        // not check it.
        env.store().setString(QStringLiteral("selected_branch_id"), id);
        env.store().setString(QStringLiteral("selected_branch_name"), name);
        env.store().setString(QStringLiteral("selected_branch_location"), QStringLiteral("حائل"));
    }

    Crud *crud = nullptr;
};

TEST_F(OnlineBranchesScreens, TheDefaultBranchRowCannotBeDeletedOrSetAgain)
{
    storeDefault(QStringLiteral("10"), QStringLiteral("فرع الشمال"));
    OnlineBranchesView view;
    view.resize(1300, 700);
    view.show();
    settle();
    CustomDataTable *table = view.tableScreen()->table();
    ASSERT_EQ(table->rowCount(), 3);
    ASSERT_EQ(table->columnCount(), 9);
    EXPECT_EQ(qobject_cast<QLabel *>(table->header(5))->text(), trKey("868"));
    EXPECT_EQ(table->cellText(0, 6), QStringLiteral("2024/03/05"));
    EXPECT_EQ(table->cellText(1, 6), QStringLiteral("2024/04/01"));
    // The stored name is shown as it was saved, in Arabic on an English screen, although the list
    // has "North Branch" for this id.
    EXPECT_EQ(view.currentBranchName()->text(), QStringLiteral("فرع الشمال"));
    EXPECT_FALSE(view.branchWarning()->isVisible());
    EXPECT_EQ(buttonsWithTip(&view, trKey("1404")).size(), 2);   // no star on the default row
    // The default row carries a differently named action in place of delete. Pressing it must
    // neither reach the server nor open a question, which the unchanged request count and the
    // missing button show.
    const QList<TableButton> guarded = buttonsWithTip(&view, trKey("1405"));
    ASSERT_EQ(guarded.size(), 1);
    const int before = server.requestCount();
    guarded.first().click();
    settle();
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_EQ(named(&view, "questionYes"), nullptr);

    // Set another branch as the default through its dialog.
    buttonsWithTip(&view, trKey("1404")).first().click();
    settle();
    QPushButton *set = named(view.window(), "questionYes");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->text(), QStringLiteral("★ ") + trKey("1412"));
    set->click();
    settle();
    // The first row's id is the number 1 in the answer and is stored as text, the form in which
    // the default's id is compared.
    EXPECT_EQ(env.store().getString(QStringLiteral("selected_branch_id")), QStringLiteral("1"));
    EXPECT_EQ(view.currentBranchName()->text(), QStringLiteral("Main Branch"));
    // There is still one guarded row: the guard has moved from branch 10 to branch 1 with the
    // default.
    EXPECT_EQ(buttonsWithTip(&view, trKey("1405")).size(), 1);
}

TEST_F(OnlineBranchesScreens, DeleteAsksThenFollowsTheServer)
{
    OnlineBranchesView view;
    view.resize(1300, 700);
    view.show();
    settle();
    EXPECT_EQ(view.currentBranchName()->text(), trKey("1407"));
    EXPECT_TRUE(view.branchWarning()->isVisible());
    EXPECT_EQ(view.branchWarning()->text(), QStringLiteral("⚠ ") + trKey("1408"));
    // With no default stored, each of the three rows offers to become it.
    EXPECT_EQ(buttonsWithTip(&view, trKey("1404")).size(), 3);

    server.reply(QStringLiteral("/api/branches/deletebranches.php"), {200, R"({"status":"success"})"});
    buttonsWithTip(&view, trKey("34"))[2].click();
    settle();
    QPushButton *no = named(view.window(), "questionNo");
    ASSERT_NE(no, nullptr);
    no->click();
    settle();
    EXPECT_EQ(view.tableScreen()->table()->rowCount(), 3);

    // The button is searched for again instead of being kept from before the question was opened
    // and refused.
    buttonsWithTip(&view, trKey("34"))[2].click();
    settle();
    named(view.window(), "questionYes")->click();
    settle(10);
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/branches/deletebranches.php"));
    EXPECT_EQ(server.lastRequest().body, QByteArray("id=21"));
    // The prepared list answer still holds three branches and the last request was the delete, so
    // the row was taken out of the table without loading the list again.
    EXPECT_EQ(view.tableScreen()->table()->rowCount(), 2);
    ASSERT_FALSE(dialogs.snacks.empty());
    EXPECT_EQ(dialogs.snacks.back().message, trKey("25"));
}

TEST_F(OnlineBranchesScreens, FormsRefuseLongTextsAndKeepWhatWasTypedWhenTheAnswerIsLost)
{
    // The server never answers the add, so the short limit is what ends the request. It has to be
    // set before the form is submitted.
    crud->setTransferTimeout(300ms);
    LoopbackServer::Reply silent;
    silent.never = true;
    server.reply(QStringLiteral("/api/branches/addbranches.php"), silent);
    OnlineBranchesAdd screen;
    screen.resize(1100, 700);
    screen.show();
    settle();
    OnlineBranchesAddControllerImp *c = screen.controller();
    // 51 characters are one over the limit of 50. The form stops before sending, so the request
    // count stays the same and the first field shows the error.
    c->nameAr->setText(QString(51, QChar(0x0628)));
    c->nameEn->setText(QStringLiteral("Khobar"));
    c->locationAr->setText(QStringLiteral("الخبر"));
    c->locationEn->setText(QStringLiteral("Khobar"));
    const int before = server.requestCount();
    screen.form()->submit();
    settle();
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_EQ(screen.form()->textFields().first()->errorText(), lengthAtMostText(50));

    // Exactly 50 characters pass, which shows that the limit is inclusive.
    c->nameAr->setText(QString(50, QChar(0x0628)));
    screen.form()->submit();
    // Waits for the time limit to end the sending. The cap of 40 rounds keeps the test from
    // hanging if it never does.
    for (int i = 0; i < 40 && c->isSending(); ++i)
        settle(1);
    settle(10);
    // Exactly one more request: a write whose answer is lost is not sent again, because the server
    // may already have carried it out. The screen says the outcome is unknown, keeps the typed
    // text and leaves the form usable.
    EXPECT_EQ(server.requestCount(), before + 1);
    EXPECT_TRUE(screen.notice()->isVisible());
    EXPECT_EQ(screen.notice()->text(), online_texts::outcomeUnknown());
    EXPECT_EQ(c->nameAr->text(), QString(50, QChar(0x0628)));
    EXPECT_EQ(screen.form()->statusRequest(), StatusRequest::none);
}

TEST_F(OnlineBranchesScreens, ADefaultTheServerNoLongerListsIsWarnedAbout)
{
    // The list holds ids 1, 10 and 21, so 99 matches no row. The stored name is still shown, with
    // a different warning from the one for no default at all.
    storeDefault(QStringLiteral("99"), QStringLiteral("فرع قديم"));
    OnlineBranchesView view;
    view.show();
    settle();
    EXPECT_EQ(view.currentBranchName()->text(), QStringLiteral("فرع قديم"));
    EXPECT_TRUE(view.branchWarning()->isVisible());
    EXPECT_EQ(view.branchWarning()->text(), QStringLiteral("⚠ ") + online_texts::defaultBranchMissing());
    EXPECT_EQ(buttonsWithTip(&view, trKey("1404")).size(), 3);   // every branch may become the default
}

// The delete question names the branch in the screen's language and ends in that
// language's question mark.
TEST_F(OnlineBranchesScreens, TheDeleteQuestionIsAskedInTheScreensLanguage)
{
    for (const auto &[code, asked] : {std::pair<const char *, const char *>{"en", "Do you want to delete branch \"Jeddah Branch\"?"},
                                      std::pair<const char *, const char *>{"ar", "هل تريد حذف الفرع \"فرع جدة\"؟"}}) {
        SCOPED_TRACE(code);
        language(QString::fromLatin1(code));
        OnlineBranchesView view;
        view.resize(1300, 700);
        view.show();
        settle();
        // ASSERT guards the index on the next line, which would read past the end if the list had
        // not loaded.
        ASSERT_EQ(view.controller()->allBranches.size(), 3u);
        view.showDeleteDialog(view.controller()->allBranches[2]);
        QStringList texts;
        for (QLabel *label : view.window()->findChildren<QLabel *>())
            if (label->isVisible())
                texts << label->text();
        // The whole label text must match, so a wrong name, quotation mark or question mark fails
        // the check. The labels that were visible are printed to help find out why.
        EXPECT_TRUE(texts.contains(QString::fromUtf8(asked))) << texts.join(" | ").toStdString();
        // The question is closed before the view goes out of scope at the end of this pass.
        named(view.window(), "questionNo")->click();
    }
}

// The branch screens in both languages, as pictures for a person to look at
// (MORVITH_SHOTS names the folder).
TEST_F(OnlineBranchesScreens, Pictures)
{
    if (qEnvironmentVariable("MORVITH_SHOTS").isEmpty())
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    crud->setTransferTimeout(300ms);
    LoopbackServer::Reply silent;
    silent.never = true;
    server.reply(QStringLiteral("/api/branches/addbranches.php"), silent);
    for (const char *lang : {"ar", "en"}) {
        const QString code = QString::fromLatin1(lang);
        language(code);
        // The Arabic pass leaves a default in the store, which would spoil the English picture of
        // a screen without one.
        env.store().remove(QStringLiteral("selected_branch_id"));
        env.store().remove(QStringLiteral("selected_branch_name"));
        {
            OnlineBranchesView view;
            view.resize(1366, 768);
            view.show();
            settle();
            shot(&view, "branches_no_default_" + code);
        }
        // The view shows the stored name untranslated, so the name is stored in the language of
        // the picture.
        storeDefault(QStringLiteral("10"), code == QLatin1String("ar") ? QStringLiteral("فرع الشمال") : QStringLiteral("North Branch"));
        {
            OnlineBranchesView view;
            view.resize(1366, 768);
            view.show();
            settle();
            shot(&view, "branches_list_" + code);
            view.showDeleteDialog(view.controller()->allBranches[2]);
            shot(&view, "branches_delete_" + code);
            named(view.window(), "questionNo")->click();
            view.showSetDefaultDialog(view.controller()->allBranches[0]);
            shot(&view, "branches_set_default_" + code);
        }
        {
            OnlineBranchesAdd screen;
            screen.resize(1366, 768);
            screen.show();
            screen.controller()->nameAr->setText(QStringLiteral("فرع الخبر"));
            screen.controller()->nameEn->setText(QStringLiteral("Khobar Branch"));
            screen.controller()->locationAr->setText(QStringLiteral("الخبر - الراكة"));
            screen.controller()->locationEn->setText(QStringLiteral("Khobar - Al Rakah"));
            shot(&screen, "branches_add_" + code);
            screen.form()->submit();
            // The picture must show the notice that follows the 300 ms limit, so it is taken once
            // sending has ended.
            for (int i = 0; i < 40 && screen.controller()->isSending(); ++i)
                settle(1);
            shot(&screen, "branches_add_unknown_" + code);
        }
        {
            BranchesModel branch{QStringLiteral("10"), QStringLiteral("فرع الشمال"), QStringLiteral("North Branch"),
                                 QStringLiteral("حائل"), QStringLiteral("Hail"), QStringLiteral("2024-04-01")};
            // The edit screen takes its branch from the argument map under this key, so no list
            // needs to be loaded first.
            OnlineBranchesEdit screen(QVariantMap{{QStringLiteral("branchesModel"), QVariant::fromValue(branch)}});
            screen.resize(1366, 768);
            screen.show();
            shot(&screen, "branches_edit_" + code);
        }
        // Without this the next language could meet controllers still holding the texts and state
        // of this pass.
        Registry::instance().remove<OnlineBranchesViewControllerImp>();
        Registry::instance().remove<OnlineBranchesAddControllerImp>();
        Registry::instance().remove<OnlineBranchesEditControllerImp>();
    }
}

} // namespace
