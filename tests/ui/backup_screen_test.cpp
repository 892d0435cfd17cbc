/*
 * Runs the backup screen, its dialogs and the backup manager together on a temporary database, and
 * checks what a person sees and is told, and that the live file keeps its bytes when a restore is
 * refused. Fakes installed in BackupDialogs answer the questions, while RecordingDialogs gathers
 * the snackbars and notices for the tests to read. The restore tests make a backup through the
 * manager, look it up in the manager's list and pass it to the screen's controller. The installed
 * dialogs, the manager and the Translator outlast a test, so a fake on a test's stack has to be
 * taken out before it goes.
 */
#include "backup/auto_backup_service.h"
#include "backup/backup_controller.h"
#include "backup/backup_dialogs.h"
#include "backup/backup_manager.h"
#include "backup/ui/backup_screen.h"
#include "backup/backup_progress_service.h"
#include "backup/ui/backup_statistics_widget.h"
#include "backup/ui/qt_backup_dialogs.h"
#include "core/localization/my_translation.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/signed_in_user_type.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QPushButton>

#include <QScrollArea>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

namespace {

// Answers every password question with "cancel".
class CancellingDialogs : public BackupDialogs {
public:
    // Counts the questions, not the answers, so a test can tell "asked and cancelled" from "never
    // asked".
    int passwordAsks = 0;
    std::optional<QString> askPassword(bool, bool) override { return ++passwordAsks, std::nullopt; }
    // The remaining answers refuse or do nothing, so a flow that reaches a question a test did not
    // expect stops there instead of waiting on a real window.
    bool confirmRestore(const std::optional<BackupSummary> &) override { return false; }
    bool confirm(const QString &, const QString &, const QString &, bool) override { return false; }
    // Returns a function that does nothing rather than an empty one: the caller ends the progress
    // by calling it, and calling an empty std::function throws.
    std::function<void()> showProgress(const QString &) override { return [] {}; }
    std::function<void()> showSpinner() override { return [] {}; }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> openFile(const QString &, const QStringList &) override { return std::nullopt; }
    DetailsAction showDetails(const BackupInfo &, const std::optional<BackupSummary> &, const std::optional<Json> &) override
    {
        return DetailsAction::None;
    }
    bool openFolder(const QString &) override { return false; }
    void bottomSnackbar(const QString &, const QString &) override {}
};

// Confirms every restore and asks for no password.
class ConfirmingDialogs : public CancellingDialogs {
public:
    // Only the restore question is answered differently. A password question is still cancelled,
    // so classes that open protected backups override that as well.
    bool confirmRestore(const std::optional<BackupSummary> &) override { return true; }
};

QByteArray bytesOf(const QString &path)
{
    // Reads the whole file, so that two calls around a restore can show that not one byte of the
    // database changed.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Sets up English texts, recorded messages and a signed-in administrator on a new database for
// each test. Tests that change the language set it back to English themselves.
class BackupScreenTest : public ::testing::Test {
protected:
    BackupScreenTest()
    {
        MyTranslation::install();
        Translator::instance().setLanguage(QStringLiteral("en"));
        Dialogs::install(&snacks);
        // The manager lives on between tests, so the time of the last backup made by an earlier
        // test would otherwise still stand.
        BackupManager::instance().lastBackupTime.reset();
    }
    ~BackupScreenTest() override
    {
        // The recorder is a member and is about to go, so it is taken out first. Events still
        // waiting are then handled while the database exists, as members are destroyed only after
        // this body.
        Dialogs::install(nullptr);
        QApplication::processEvents();
    }

    // A sale with its e-invoice of `status` as the e-invoicing service keeps it (none
    // without one): its number.
    qint64 sell(const char *status)
    {
        // The figures agree with each other: 100 plus 15 tax less no discount makes 115. The row's
        // id serves as the invoice number.
        const qint64 id = db.db().insert(
            "INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
            "selected_network_or_cash_payment, user_id, created_at) VALUES (100, 15, 0, 115, 'cash', 'cash_payment', 1, "
            "'2024-03-05T10:00:00')");
        // A null status makes a sale without any e-invoice. Otherwise the document's unique values
        // all come from the sale's id, so the third sale gets "uuid-3", "hash-3" and 3 as its icv,
        // and no two sales clash.
        if (status)
            db.db().insert("INSERT INTO zatca_documents (invoiceId, kind, uuid, hash, icv, qrCode, xml, status, createdAt) "
                           "VALUES (?, 'invoice', ?, ?, ?, 'QR', '<Invoice/>', ?, '2024-03-05T10:00:00')",
                           {QString::number(id), QStringLiteral("uuid-%1").arg(id), QStringLiteral("hash-%1").arg(id), id,
                            QString::fromLatin1(status)});
        return id;
    }

    // Visibility is asked relative to the root, so the labels of a widget that was never shown
    // itself, such as the statistics, still count, while those hidden inside it do not.
    QStringList texts(QWidget *root)
    {
        QStringList out;
        for (QLabel *l : root->findChildren<QLabel *>())
            if (l->isVisibleTo(root))
                out << l->text();
        return out;
    }

    // Saves a picture only when the environment names a folder. Events are handled first so that
    // the picture shows the finished layout.
    void shot(QWidget &w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (dir.isEmpty())
            return;
        QApplication::processEvents();
        w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Declared first because the administrator below is made from its store, and members are
    // destroyed in reverse order, so the database outlives the other two.
    TempDatabase db;
    RecordingDialogs snacks;
    SignedInUserType administrator{db.store()};
};

} // namespace

// With nothing backed up: the empty state, a count of 0, and 0% in both ratios.
TEST_F(BackupScreenTest, EmptyFolderShowsTheEmptyStateAndZeroFigures)
{
    BackupScreen screen;
    screen.resize(900, 1000);
    screen.show();
    ASSERT_NE(screen.findChild<QWidget *>(QStringLiteral("emptyState")), nullptr);
    EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("backupCount"))->text(), QStringLiteral("0"));
    EXPECT_TRUE(texts(&screen).contains(trKey("1758")));
    // The statistics are read without being shown. With no backups each ratio would be 0 of 0, and
    // both have to read 0% all the same.
    BackupStatisticsWidget stats;
    const QStringList figures = texts(&stats);
    EXPECT_EQ(figures.count(QStringLiteral("0%")), 2);
    EXPECT_FALSE(figures.contains(trKey("1832")));
}

// Backups are listed newest first with their badges; the encryption switch moves only
// when a password was really set.
TEST_F(BackupScreenTest, BackupsAreListedAndTheEncryptionSwitchFollowsThePassword)
{
    ASSERT_TRUE(coro::wait(BackupManager::instance().createBackup()).success);
    // A few milliseconds apart, the two backups cannot have the same time, so "newest first" has
    // only one right answer.
    QTest::qWait(5);
    BackupManager::instance().lastBackupTime.reset();
    // The second and newer backup is the encrypted one, so it is expected as the first card below.
    ASSERT_TRUE(coro::wait(BackupManager::instance().createEnhancedBackup(true, true, QStringLiteral("secret-1"))).success);

    for (const char *lang : {"en", "ar"}) {
        Translator::instance().setLanguage(QString::fromLatin1(lang));
        BackupScreen screen;
        screen.resize(900, 1000);
        screen.show();
        QApplication::processEvents();
        const auto cards = screen.findChildren<QWidget *>(QStringLiteral("backupCard"));
        ASSERT_EQ(cards.size(), 2);
        EXPECT_TRUE(cards[0]->accessibleName().endsWith(QLatin1String(".db.gz.encrypted")));
        EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("backupCount"))->text(), QStringLiteral("2"));
        shot(screen, QStringLiteral("backup_screen_") + QString::fromLatin1(lang));
        // In the window's body at 1280 by 800 (below the window's own bars) the floating
        // buttons cover no card's button in view.
        screen.resize(1280, 680);
        QApplication::processEvents();
        auto *list = screen.findChild<QScrollArea *>();
        ASSERT_NE(list, nullptr);
        // The visible part of the list in the screen's own coordinates, the same as are used for
        // the buttons, so that the rectangles can be compared.
        const QRect inView(list->viewport()->mapTo(&screen, QPoint()), list->viewport()->size());
        QList<QRect> floating;
        // A floating button is taken to be any visible push button that does not lie inside the
        // scroll area.
        for (QPushButton *b : screen.findChildren<QPushButton *>())
            if (b->isVisible() && !list->isAncestorOf(b))
                floating << QRect(b->mapTo(&screen, QPoint()), b->size());
        // With no floating button found, the loops below would have nothing to compare and would
        // pass for nothing.
        EXPECT_FALSE(floating.isEmpty());
        for (QWidget *card : screen.findChildren<QWidget *>(QStringLiteral("backupCard")))
            for (QPushButton *b : card->findChildren<QPushButton *>()) {
                // A card's button is cut down to the part in view. One scrolled out altogether
                // leaves an empty rectangle, which intersects nothing, so only buttons a person
                // can see are judged.
                const QRect seen = QRect(b->mapTo(&screen, QPoint()), b->size()).intersected(inView);
                for (const QRect &f : floating)
                    EXPECT_FALSE(seen.intersects(f)) << b->text().toStdString();
            }
        shot(screen, QStringLiteral("backup_screen_1280_") + QString::fromLatin1(lang));
        screen.resize(900, 1000);
        BackupStatisticsWidget stats;
        stats.resize(480, 560);
        shot(stats, QStringLiteral("backup_statistics_") + QString::fromLatin1(lang));
        // One of the two backups is encrypted, which makes 1 of 2, or 50%.
        EXPECT_TRUE(texts(&stats).contains(QStringLiteral("50%")));

        CancellingDialogs cancelling;
        BackupDialogs::install(&cancelling);
        auto *encrypt = screen.findChild<QCheckBox *>(QStringLiteral("encryptSwitch"));
        ASSERT_NE(encrypt, nullptr);
        encrypt->click();
        QApplication::processEvents();   // asked for once the click is answered
        EXPECT_EQ(cancelling.passwordAsks, 1);
        EXPECT_FALSE(screen.controller()->isPasswordProtected);
        // The switch is looked up again instead of using the earlier pointer, since the screen may
        // have rebuilt it after the answer.
        EXPECT_FALSE(screen.findChild<QCheckBox *>(QStringLiteral("encryptSwitch"))->isChecked());
        // The fake ends with this pass of the loop, so it must not stay installed.
        BackupDialogs::install(nullptr);
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// However the encryption switch is turned (a click, the keyboard, a screen reader's toggle
// action, or set in code), turning it on asks for the password, and with none given it
// shows off, as stored.
TEST_F(BackupScreenTest, TheEncryptionSwitchAsksForThePasswordHoweverItIsTurned)
{
    BackupScreen screen;
    screen.resize(900, 1000);
    screen.show();
    QApplication::processEvents();
    CancellingDialogs cancelling;
    BackupDialogs::install(&cancelling);
    struct Way {
        const char *name;
        std::function<void(QCheckBox *)> turn;
    };
    // The ways differ in the signals they raise: setChecked() emits toggled but not clicked, so a
    // screen that listened for clicks alone would miss a switch set in code.
    const std::vector<Way> ways = {
        {"click", [](QCheckBox *s) { s->click(); }},
        {"space key", [](QCheckBox *s) {
             s->setFocus();
             QTest::keyClick(s, Qt::Key_Space);
         }},
        {"accessibility toggle", [](QCheckBox *s) {
             QAccessibleInterface *a = QAccessible::queryAccessibleInterface(s);
             ASSERT_TRUE(a && a->actionInterface());
             a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         }},
        {"set in code", [](QCheckBox *s) { s->setChecked(true); }},
    };
    int asks = 0;
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        // Found anew for each way, as the screen may have replaced the switch after the one
        // before.
        QPointer<QCheckBox> encrypt = screen.findChild<QCheckBox *>(QStringLiteral("encryptSwitch"));
        ASSERT_TRUE(encrypt);
        way.turn(encrypt);
        QApplication::processEvents();
        // The count must rise by exactly one for each way, from 1 to 4, so a switch that asks
        // twice fails as surely as one that never asks.
        EXPECT_EQ(cancelling.passwordAsks, ++asks);
        EXPECT_FALSE(screen.controller()->isPasswordProtected);
        EXPECT_FALSE(screen.findChild<QCheckBox *>(QStringLiteral("encryptSwitch"))->isChecked());
    }
    BackupDialogs::install(nullptr);
}

// The "⋮" menu's entries are in the accessibility tree under its button.
TEST_F(BackupScreenTest, TheMoreMenusEntriesAreInTheAccessibilityTree)
{
    BackupScreen screen;
    screen.resize(900, 1000);
    screen.show();
    QApplication::processEvents();
    // The button is recognised by having a menu, not by its text.
    QToolButton *more = nullptr;
    for (QToolButton *b : screen.findChildren<QToolButton *>())
        if (b->menu())
            more = b;
    ASSERT_TRUE(more);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(more);
    ASSERT_TRUE(button);
    // The menu itself has to be the button's only child; its entries are then read from the menu
    // in the order a reader would meet them.
    ASSERT_EQ(button->childCount(), 1);
    QAccessibleInterface *menu = button->child(0);
    ASSERT_TRUE(menu);
    QStringList entries;
    for (int i = 0; i < menu->childCount(); ++i)
        entries << menu->child(i)->text(QAccessible::Name);
    EXPECT_EQ(entries, (QStringList{trKey("1807"), trKey("1468")}));
}

// A screen reader's toggle of the encryption switch is answered at once; the password is
// asked for after it, never while the reader waits on its action.
TEST_F(BackupScreenTest, AScreenReadersToggleIsAnsweredBeforeThePasswordIsAsked)
{
    BackupScreen screen;
    screen.resize(900, 1000);
    screen.show();
    QApplication::processEvents();
    // Looks at the test's own flag at the moment the password is asked for. Once set,
    // askedInAction stays set, so a later question in good time cannot hide an early one. The
    // pointer must be set before any question can come.
    struct Watching : CancellingDialogs {
        const bool *inAction = nullptr;
        bool askedInAction = false;
        std::optional<QString> askPassword(bool a, bool b) override
        {
            askedInAction = askedInAction || *inAction;
            return CancellingDialogs::askPassword(a, b);
        }
    } watching;
    bool inAction = false;
    watching.inAction = &inAction;
    BackupDialogs::install(&watching);
    auto *encrypt = screen.findChild<QCheckBox *>(QStringLiteral("encryptSwitch"));
    ASSERT_TRUE(encrypt);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(encrypt);
    ASSERT_TRUE(a && a->actionInterface());
    // The flag is up only while doAction() runs, which marks the time a screen reader would spend
    // waiting.
    inAction = true;
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    inAction = false;
    // The action has returned and nothing has been asked yet. The question comes when events are
    // next handled, which is what keeps a modal dialog out of the reader's call.
    EXPECT_EQ(watching.passwordAsks, 0);
    QApplication::processEvents();
    EXPECT_EQ(watching.passwordAsks, 1);
    EXPECT_FALSE(watching.askedInAction);
    EXPECT_FALSE(encrypt->isChecked());
    BackupDialogs::install(nullptr);
}

// The progress dialog follows the published steps: bar, percentage, step text and, for
// a backup, the elapsed and remaining time, in the screen's language.
TEST_F(BackupScreenTest, ProgressDialogShowsEachStep)
{
    for (const char *lang : {"en", "ar"}) {
        const bool english = QLatin1String(lang) == QLatin1String("en");
        Translator::instance().setLanguage(QString::fromLatin1(lang));
        QWidget window;
        window.resize(600, 400);
        window.show();
        QtBackupDialogs dialogs(&window);
        // The dialog is opened before the operation starts, so it has to pick up the steps as they
        // are published. The function it returns closes it.
        const auto close = dialogs.showProgress(QStringLiteral("backup"));
        auto &progress = BackupProgressService::instance();
        progress.startOperation(QStringLiteral("backup"));
        // The step is published in Arabic whatever the language is. The English dialog has to put
        // "Checking the data..." in its place.
        progress.updateProgress(40, QStringLiteral("جاري التحقق من سلامة البيانات..."));
        QApplication::processEvents();
        QDialog *dialog = window.findChild<QDialog *>();
        ASSERT_NE(dialog, nullptr);
        const QStringList shown = texts(dialog);
        EXPECT_TRUE(shown.contains(QStringLiteral("40%")));
        EXPECT_TRUE(shown.contains(english ? QStringLiteral("Checking the data...")
                                           : QStringLiteral("جاري التحقق من سلامة البيانات...")))
            << shown.join(" | ").toStdString();
        // The operation has only just begun, so the time shown comes to less than a minute.
        EXPECT_TRUE(shown.contains(trKey("867") + QStringLiteral(" : ")
                                   + (english ? QStringLiteral("Less than a minute") : QStringLiteral("أقل من دقيقة"))));
        // Beyond the expected texts, no label of the English dialog may hold a single Arabic
        // letter, which catches a step passed through untranslated.
        if (english)
            for (const QString &line : shown)
                EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; }))
                    << line.toStdString();
        shot(*dialog, QStringLiteral("backup_progress_") + QString::fromLatin1(lang));
        // The close is followed by a round of events while the window, the dialog's parent, is
        // still there.
        close();
        QApplication::processEvents();
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// The screen lists only whole backups of this program: half-written files and a user's
// own files in the folder show no card. A listed file that is not this shop's database
// is refused in the screen's language, and the shop's file keeps every byte.
TEST_F(BackupScreenTest, OnlyWholeBackupsAreListedAndAForeignOneIsRefusedInWords)
{
    ASSERT_TRUE(coro::wait(BackupManager::instance().createBackup()).success);
    const QString dir = BackupManager::instance().backupDirectory();
    // Three files that must get no card: one still ending in ".part", one with a backup's name but
    // only three bytes in it, and a text file whose name merely contains "sqlite".
    for (const auto &[name, bytes] : {std::pair{"backup_sqlite_1742472000000.db.gz.part", QByteArray("\x1f\x8b half")},
                                      std::pair{"backup_sqlite_1742472000001.db.gz.encrypted", QByteArray("MVB")},
                                      std::pair{"my_sqlite_notes.txt", QByteArray("notes")}}) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A real SQLite database under a name the list accepts, with a table and a version number of
    // its own. It is listed like a backup, and only its content can get it refused.
    const QString foreign = dir + QStringLiteral("/backup_sqlite_1.db");
    sqlite3 *h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(foreign).constData(), &h), SQLITE_OK);
    sqlite3_exec(h, "CREATE TABLE myadmin (id INTEGER PRIMARY KEY, user_name TEXT); PRAGMA user_version = 2;", nullptr, nullptr, nullptr);
    sqlite3_close(h);

    BackupScreen screen;
    screen.resize(900, 1000);
    screen.show();
    QApplication::processEvents();
    const auto cards = screen.findChildren<QWidget *>(QStringLiteral("backupCard"));
    // The good backup and the foreign file. The foreign one was written later but is expected
    // second; its name carries the low number 1.
    ASSERT_EQ(cards.size(), 2);
    EXPECT_TRUE(cards[1]->accessibleName().endsWith(QLatin1String("backup_sqlite_1.db")));

    ConfirmingDialogs confirming;
    BackupDialogs::install(&confirming);
    const QByteArray live = bytesOf(db.file());
    // Starts out empty, so an empty path after the loop means that the manager did not list the
    // file.
    BackupInfo info;
    for (const BackupInfo &b : BackupManager::instance().getBackupsList())
        if (b.filePath == foreign)
            info = b;
    ASSERT_FALSE(info.filePath.isEmpty());
    // Clears the time of an earlier restore, which the manager would otherwise still hold from
    // another test.
    BackupManager::instance().lastRestoreTime.reset();
    coro::wait(screen.controller()->restoreEnhancedBackup(info));
    BackupDialogs::install(nullptr);
    ASSERT_FALSE(snacks.snacks.empty());
    EXPECT_TRUE(snacks.snacks.back().message.contains(QStringLiteral("is not a backup of this program's data")))
        << snacks.snacks.back().message.toStdString();
    // The file must be the same to the byte, and the next line shows that the open database still
    // reads its one administrator.
    EXPECT_EQ(bytesOf(db.file()), live);
    EXPECT_EQ(db.count("myadmin"), 1);
}

// A protected backup that will not open says why from the screen, in the screen's
// language: another password is a wrong password, a changed header byte is a damaged
// file even with the right one. The shop's file keeps every byte either way.
TEST_F(BackupScreenTest, AProtectedBackupThatWillNotOpenSaysWhy)
{
    // Agrees to the restore and answers with whatever password the current case has set, counting
    // the questions as its base class does.
    class Typing : public ConfirmingDialogs {
    public:
        QString password;
        std::optional<QString> askPassword(bool, bool) override { return ++passwordAsks, password; }
    };
    const Result made = coro::wait(BackupManager::instance().createEnhancedBackup(true, true, QStringLiteral("right-pass")));
    ASSERT_TRUE(made.success) << made.error.toStdString();
    // Both cases start from these bytes. They are written over the same path in turn, so the name
    // and place of the backup never change.
    const QByteArray sealed = bytesOf(made.data.toString());
    QByteArray damaged = sealed;
    // Flipping one bit is sure to change the byte and leaves the length as it was, so the damage
    // cannot be told from the file's size.
    damaged[17] = char(damaged[17] ^ 0x01);   // a byte of the salt
    const QString path = made.data.toString();

    struct Case {
        const char *name;
        QByteArray bytes;
        QString password;
        QString shown;
        QString notShown;
    };
    // Each case also names the other's words as not to be shown, so one message that mentions both
    // causes fits neither.
    const Case cases[] = {
        {"another password", sealed, QStringLiteral("wrong-pass"), QStringLiteral("Check the password"), QStringLiteral("damaged")},
        {"a damaged header", damaged, QStringLiteral("right-pass"), QStringLiteral("The file is damaged"), QStringLiteral("Check the password")},
    };
    BackupScreen screen;
    screen.resize(900, 1000);
    screen.show();
    QApplication::processEvents();
    Typing typing;
    BackupDialogs::install(&typing);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closed before the restore reads it, as the bytes could otherwise still be in the file's
        // buffer.
        f.close();
        BackupInfo info;
        for (const BackupInfo &b : BackupManager::instance().getBackupsList())
            if (b.filePath == path)
                info = b;
        ASSERT_FALSE(info.filePath.isEmpty());
        // Password, count and messages are set anew for each case, so the single question and the
        // last message below belong to this restore.
        typing.password = c.password;
        typing.passwordAsks = 0;
        snacks.snacks.clear();
        const QByteArray live = bytesOf(db.file());
        BackupManager::instance().lastRestoreTime.reset();
        coro::wait(screen.controller()->restoreEnhancedBackup(info));
        EXPECT_EQ(typing.passwordAsks, 1);
        ASSERT_FALSE(snacks.snacks.empty());
        const QString message = snacks.snacks.back().message;
        EXPECT_TRUE(message.contains(c.shown)) << message.toStdString();
        EXPECT_FALSE(message.contains(c.notShown)) << message.toStdString();
        EXPECT_EQ(bytesOf(db.file()), live);
    }
    BackupDialogs::install(nullptr);
}

// A restore of an older backup from the screen tells the administrator, in the screen's
// language, how many documents the tax authority already has that the backup did not
// hold, and where the numbering goes on; the next sale takes that number.
TEST_F(BackupScreenTest, ARestoreOfAnOlderBackupTellsHowManyReportedDocumentsItLacked)
{
    // Sales 1 and 2 go into the backup. Sales 3, 4 and 5 follow it as reported, cleared and only
    // signed, so of those the backup lacks, two have reached the authority.
    sell("reported");
    sell("reported");
    const Result made = coro::wait(BackupManager::instance().createBackup());
    ASSERT_TRUE(made.success) << made.error.toStdString();
    sell("reported");
    sell("cleared");
    sell("signed");

    BackupScreen screen;
    screen.resize(900, 1000);
    screen.show();
    QApplication::processEvents();
    ConfirmingDialogs confirming;
    BackupDialogs::install(&confirming);
    BackupInfo info;
    for (const BackupInfo &b : BackupManager::instance().getBackupsList())
        if (b.filePath == made.data.toString())
            info = b;
    ASSERT_FALSE(info.filePath.isEmpty());
    struct Case {
        const char *language;
        QString told;
    };
    // The count is 2, for sales 3 and 4; the signed fifth does not count as reported. The next
    // number is still 6, since it follows the highest document kept, which is 5. The Arabic case
    // checks the opening sentence with the same count.
    const Case cases[] = {
        {"en", QStringLiteral("Documents already reported to the tax authority that the restored backup did not hold: 2 "
                              "(invoices or credit notes). Their e-invoicing record was kept and the numbering goes on "
                              "after its highest number: the next invoice is number 6 and the next return number 1.")},
        {"ar", QStringLiteral("مستندات أُبلغت بها هيئة الزكاة والضريبة والجمارك ولم تكن في النسخة المستعادة: 2")},
    };
    // The second round restores the same backup over the result of the first. It has to give the
    // same figures, which it can only do if the kept documents survived.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        Translator::instance().setLanguage(QString::fromLatin1(c.language));
        snacks.snacks.clear();
        snacks.questions.clear();
        BackupManager::instance().lastRestoreTime.reset();
        coro::wait(screen.controller()->restoreEnhancedBackup(info));
        ASSERT_FALSE(snacks.snacks.empty());
        // The usual message of success comes last among the snackbars, so the lacking documents
        // are told beside it and not in its place.
        EXPECT_EQ(snacks.snacks.back().message, trKey("1717"));
        // The notice follows in a dialog of its own.
        ASSERT_EQ(snacks.questions.size(), 1u);
        const QString message = snacks.questions.back().message;
        EXPECT_TRUE(message.contains(c.told)) << message.toStdString();
        // The sales go back to the two in the backup while all five documents stay, the signed one
        // included.
        EXPECT_EQ(db.count("sales_invoices"), 2);
        EXPECT_EQ(db.count("zatca_documents"), 5);
    }
    BackupDialogs::install(nullptr);
    Translator::instance().setLanguage(QStringLiteral("en"));
    // The promise in the notice is tried out: the next sale really takes number 6.
    EXPECT_EQ(sell("signed"), 6);
}

// A restore whose notice names many documents and many removed sales: what the
// administrator is told names every one of them, in the screen's language, from the
// screen's restore, its import, and at the next start when the restore was never told.
TEST_F(BackupScreenTest, ALongRestoreNoticeNamesEveryNumberItTells)
{
    // E-invoicing began at the first sale.
    db.db().execute("INSERT INTO zatca_unreported (id, since, salesFrom, returnsFrom) VALUES (1, '2024-03-05T09:00:00', 1, 1)");
    // Sales 1 and 2 are in the backup. The 40 reported after it take numbers 3 to 42, enough to
    // make a notice that would invite shortening.
    sell("reported");
    sell("reported");
    const Result made = coro::wait(BackupManager::instance().createBackup());
    ASSERT_TRUE(made.success) << made.error.toStdString();
    std::vector<qint64> sent;
    for (int i = 0; i < 40; ++i)
        sent.push_back(sell("reported"));

    BackupScreen screen;
    screen.resize(900, 1000);
    screen.show();
    QApplication::processEvents();
    // Answers yes to the import's question as well and picks the test's own backup as the file to
    // open.
    class Importing : public ConfirmingDialogs {
    public:
        QString path;
        bool confirm(const QString &, const QString &, const QString &, bool) override { return true; }
        std::optional<QString> openFile(const QString &, const QStringList &) override { return path; }
    };
    Importing confirming;
    confirming.path = made.data.toString();
    BackupDialogs::install(&confirming);
    BackupInfo info;
    for (const BackupInfo &b : BackupManager::instance().getBackupsList())
        if (b.filePath == made.data.toString())
            info = b;
    ASSERT_FALSE(info.filePath.isEmpty());

    // The three ways a restore comes to be told: from the list, from a chosen file, or by the
    // service that runs when the program starts.
    enum class Road { Restore, Import, NextStart };
    struct Case {
        const char *language;
        Road road;
    };
    const Case cases[] = {{"en", Road::Restore}, {"ar", Road::Restore}, {"en", Road::Import},
                          {"ar", Road::Import},  {"en", Road::NextStart}, {"ar", Road::NextStart}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << int(c.road));
        Translator::instance().setLanguage(QString::fromLatin1(c.language));
        // Sales since the backup that never reached the authority: the restore removes them.
        std::vector<qint64> removed;
        // Made again in each case, because the restore of the case before removed them. As
        // numbering goes on after document 42, they take 43 to 72 each time.
        for (int i = 0; i < 30; ++i)
            removed.push_back(sell(nullptr));
        snacks.snacks.clear();
        snacks.questions.clear();
        BackupManager::instance().lastRestoreTime.reset();
        if (c.road == Road::Restore) {
            coro::wait(screen.controller()->restoreEnhancedBackup(info));
        } else if (c.road == Road::Import) {
            coro::wait(screen.controller()->importBackup());
        } else {
            // Here the manager restores directly, with no screen to tell of it. Messages are then
            // cleared, so what is read below can only come from the service as it starts.
            ASSERT_TRUE(coro::wait(BackupManager::instance().restoreWithRollback(info.filePath, QString())).success);
            snacks.snacks.clear();
            AutoBackupService starting;
            starting.onInit();
            // The service tells of the restore some time after onInit() returns, so events are
            // handled until a message arrives or five seconds have passed.
            QTest::qWaitFor([&] { return !snacks.snacks.empty() || !snacks.questions.empty(); }, 5000);
            starting.onClose();
        }
        // Builds the expected sentence from the translations: each number goes into the wording
        // for one name, the names are joined with commas, and the whole list fills the field. A
        // single number left out makes the texts differ.
        const auto sentence = [](const char *key, const char *field, const char *nameKey, const std::vector<qint64> &numbers) {
            QStringList names;
            for (const qint64 n : numbers)
                names << trKey(nameKey).replace(QStringLiteral("{number}"), QString::number(n));
            return trKey(key).replace(QString::fromLatin1(field), names.join(QStringLiteral(", ")));
        };
        // Snackbars and notices are gathered into one text, since the sentences are looked for
        // wherever they were told.
        QString told;
        for (const auto &snack : snacks.snacks)
            told += snack.message + QLatin1Char('\n');
        for (const auto &question : snacks.questions)
            told += question.message + QLatin1Char('\n');
        // The character is the ellipsis, so a list cut short is caught even before its numbers are
        // compared.
        EXPECT_FALSE(told.contains(QChar(0x2026))) << told.toStdString();
        // In a notice of its own, with its one button.
        ASSERT_EQ(snacks.questions.size(), 1u) << told.toStdString();
        EXPECT_EQ(snacks.questions[0].yes, trKey("1762"));
        // The count is 40 and the next invoice 43, one past the last reported sale. The 30 removed
        // sales do not move it, and with no returns made the next return is number 1.
        EXPECT_TRUE(told.contains(trKey("backup_restore_einvoice_kept")
                                      .replace(QStringLiteral("{count}"), QString::number(sent.size()))
                                      .replace(QStringLiteral("{invoice}"), QString::number(sent.back() + 1))
                                      .replace(QStringLiteral("{return}"), QStringLiteral("1"))))
            << told.toStdString();
        EXPECT_TRUE(told.contains(sentence("backup_restore_einvoice_sent_lacking", "{documents}",
                                           "backup_restore_einvoice_invoice", sent)))
            << told.toStdString();
        EXPECT_TRUE(told.contains(sentence("backup_restore_einvoice_removed", "{records}", "backup_restore_einvoice_sale",
                                           removed)))
            << told.toStdString();
        // Back to the two sales of the backup, which is also the state the next case starts from.
        EXPECT_EQ(db.count("sales_invoices"), 2);
    }
    BackupDialogs::install(nullptr);
    Translator::instance().setLanguage(QStringLiteral("en"));
}
