/*
 * Runs the local and the online sign-in controllers and checks what each attempt leaves behind:
 * keys in the settings store, routes given to the navigator, snacks shown and the request status.
 * Local tests work on a temporary SQLite database, online tests on a loopback HTTP server. login()
 * is a coroutine, so the tests run it to its end with QCoro::waitFor before they check. Recording
 * dialogs are installed through a static call, so a test takes them out again before its recorder
 * is destroyed. The file-fault tests close SqliteService first, so that the controller itself has
 * to open the changed file.
 */
#include "controller/home/home_controller.h"
#include "core/functions/valid_input.h"
#include "controller/local_controller/auth/local_login_controller.h"
#include "controller/online_controller/auth/online_login_controller.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/functions/password_hash.h"
#include "core/localization/my_translation.h"
#include "core/services/sqlite_service.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "support/busy_wait_passes.h"
#include "support/loopback_server.h"
#include "support/temp_database.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QTest>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sqlite3.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The settings keys looked at after a sign-in in either mode; a refused sign-in must leave none of
// them.
const QStringList kSignInKeys = {"id", "userName", "name", "userType", "local_step", "online_step"};

// Goes by contains(), not by value, so the check needs no idea of what would have been written. An
// empty list means that no sign-in has left a trace.
QStringList writtenKeys(SettingsStore &store)
{
    QStringList out;
    for (const QString &k : kSignInKeys)
        if (store.contains(k))
            out << k;
    return out;
}

// Members are destroyed in reverse order, so the controller goes before the dialogs and the
// database it works with.
class LocalSignIn : public ::testing::Test {
protected:
    // Installed in the constructor, before SetUp() makes the controller, so that no message can
    // miss the recorder. The destructor's body uninstalls it while the member is still alive.
    LocalSignIn() { Dialogs::install(&dialogs); }
    ~LocalSignIn() override { Dialogs::install(nullptr); }

    void SetUp() override
    {
        db.db();   // creates the file with the first administrator
        // One account for each outcome: a cashier goes to the home route, a warehouse user to the
        // warehouse route, and is_active 0 gets "gone" refused in spite of its right password.
        addUser("kasim", "Kasim", "cashier-pass", "cashier", 1);
        addUser("stock1", "Store keeper", "ware-pass", "warehouse", 1);
        addUser("gone", "Former cashier", "gone-pass", "cashier", 0);
        controller = std::make_unique<LocalLoginControllerImp>();
        controller->onInit();
        // Routes are recorded instead of opened, so a test can compare the exact list of screens
        // asked for.
        controller->setNavigator([this](const QString &r) { routes << r; });
    }
    // Writes the row straight into the table, past the controller. The password is hashed first,
    // the form in which PasswordHash::verify expects the stored value.
    void addUser(const char *user, const char *name, const char *password, const char *type, int active)
    {
        Json row = {{"user_name", user}, {"name", name}, {"password", PasswordHash::hash(password).toStdString()},
                    {"user_type", type}, {"is_active", active}};
        db.db().insertRow("myadmin", row);
    }
    // Fills in the fields as typed, then keeps an event loop turning until login() has finished,
    // so the checks that follow see the final state.
    void signIn(const QString &user, const QString &password)
    {
        controller->setUserName(user);
        controller->setPassword(password);
        QCoro::waitFor(controller->login());
    }

    TempDatabase db;
    RecordingDialogs dialogs;
    std::unique_ptr<LocalLoginControllerImp> controller;
    QStringList routes;
};

TEST_F(LocalSignIn, AdministratorLandsHomeWithTheUserWritten)
{
    // Put there beforehand to show that a local sign-in leaves the other mode's step alone: it is
    // still "1" at the end, while local_step becomes "2".
    db.store().setString("online_step", "1");
    signIn("admin", TempDatabase::kAdminPassword);
    EXPECT_EQ(routes, QStringList({"/localHome"}));
    EXPECT_EQ(db.store().string("id"), "1");
    EXPECT_EQ(db.store().string("userName"), "admin");
    EXPECT_EQ(db.store().string("name"), QStringLiteral("مدير النظام"));
    EXPECT_EQ(db.store().string("userType"), "admin");
    EXPECT_EQ(db.store().string("local_step"), "2");
    EXPECT_EQ(db.store().string("online_step"), "1");
    EXPECT_EQ(controller->statusRequest(), StatusRequest::success);
    EXPECT_TRUE(dialogs.snacks.empty());
}

// Both sign-ins use one controller and the routes add up, so the second check looks at the last
// entry only.
TEST_F(LocalSignIn, WarehouseUserLandsOnTheWarehouse)
{
    signIn("stock1", "ware-pass");
    EXPECT_EQ(routes, QStringList({"/localWarehouseView"}));
    signIn("kasim", "cashier-pass");
    EXPECT_EQ(routes.last(), "/localHome");
}

// Whatever the reason, the title and the message are the same, so the screen does not tell whether
// an account exists or is disabled.
TEST_F(LocalSignIn, RefusalsLookAlikeAndWriteNothing)
{
    struct Case {
        const char *why;
        QString user, password;
    };
    // "cashier-PASS" differs from the right password in letter case only, and "kasim " from a real
    // user by one blank, so both values have to be compared exactly as typed.
    const std::vector<Case> cases = {
        {"unknown user", "nobody", "whatever1"},
        {"wrong password", "kasim", "cashier-PASS"},
        {"disabled account", "gone", "gone-pass"},
        {"user name with a trailing blank", "kasim ", "cashier-pass"},
    };
    for (const Case &c : cases) {
        // The recorder serves the whole loop; without clearing it, the count of one below would
        // include the earlier cases.
        dialogs.snacks.clear();
        signIn(c.user, c.password);
        EXPECT_EQ(writtenKeys(db.store()), QStringList()) << c.why;
        // ASSERT rather than EXPECT, because the next lines read element 0, which an empty list
        // does not have.
        ASSERT_EQ(dialogs.snacks.size(), 1u) << c.why;
        EXPECT_EQ(dialogs.snacks[0].title, trKey("8"));
        EXPECT_EQ(dialogs.snacks[0].message, trKey("9"));
        EXPECT_EQ(controller->statusRequest(), StatusRequest::failure) << c.why;
        EXPECT_EQ(controller->userName(), c.user);   // the fields keep what was typed
        EXPECT_EQ(controller->password(), c.password);
    }
    // The routes are not cleared inside the loop, so this one check covers all four cases.
    EXPECT_TRUE(routes.isEmpty());
}

// Validation stops the attempt before any request: the status stays none and no snack appears, the
// errors being shown at the fields.
TEST_F(LocalSignIn, InvalidFieldsSendNothing)
{
    // Makes the password visible first, so that the last check can tell whether a rejected attempt
    // hides it again.
    controller->showPassword();
    // Both fields are wrong at once, and both must report it: the name is empty, and "1234" has 4
    // characters where 5 are the least.
    signIn("", "1234");
    EXPECT_EQ(controller->userNameError(), trKey("79"));
    EXPECT_EQ(controller->passwordError(), lengthAtLeastText(5));
    EXPECT_EQ(controller->statusRequest(), StatusRequest::none);
    // 31 characters are one over the limit of 30. The name is valid this time, so its error from
    // the first attempt must be gone.
    signIn("kasim", QString(31, 'x'));
    EXPECT_EQ(controller->userNameError(), std::nullopt);
    EXPECT_EQ(controller->passwordError(), lengthAtMostText(30));
    EXPECT_TRUE(dialogs.snacks.empty());
    EXPECT_FALSE(controller->passwordHidden());   // stays as the user left it
}

// With the table dropped, the query inside login() fails. This has to end as a failure status with
// one snack, not as an exception or a request that keeps loading.
TEST_F(LocalSignIn, DatabaseTroubleEndsTheLoading)
{
    db.db().execute("DROP TABLE myadmin");
    signIn("admin", TempDatabase::kAdminPassword);
    EXPECT_EQ(controller->statusRequest(), StatusRequest::failure);
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(writtenKeys(db.store()), QStringList());
}

namespace {

// A path that cannot be opened gives an empty array, just as an empty file does.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content and creates the file if there is none, which the "folder taken by a
// file" case needs. A failed ASSERT leaves this helper only, not the calling test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Uses a connection of its own, so the change goes past SqliteService, and closes it before
// returning so that no lock is left on the file.
void execRaw(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

// Each case damages a fresh database, signs in once per language, and then compares the file with
// its bytes from before the sign-ins.
TEST(LocalSignInDatabaseFaults, TheMessageSaysWhyAndTheFileStaysAsItWas)
{
    const struct {
        const char *name;
        std::function<void(TempDatabase &)> breakIt;
        const char *key;
    } cases[] = {
        {"not a database", [](TempDatabase &t) { writeBytes(t.file(), QByteArray("these are not the pages of a database").repeated(200)); },
         "database_damaged"},
        {"cut short", [](TempDatabase &t) {
             // 300 names of 200 characters are 60,000 bytes, so the file is far longer than the
             // 8192 bytes kept below and the cut does remove part of its content.
             for (int i = 0; i < 300; ++i)
                 t.db().insertRow("myadmin", Json{{"user_name", "u" + std::to_string(i)}, {"name", std::string(200, 'n')},
                                                  {"password", "x"}, {"user_type", "cashier"}, {"is_active", 1}});
             // Closed before the cut, so that no open connection is working on the file while it
             // is rewritten.
             SqliteService::close();
             writeBytes(t.file(), bytesOf(t.file()).left(8192));
         },
         "database_damaged"},
        {"made by a newer version", [](TempDatabase &t) { execRaw(t.file(), "PRAGMA user_version = 999"); }, "database_newer"},
        {"folder taken by a file", [](TempDatabase &t) {
             // The folder gives way to a plain file of the same name. The database path then leads
             // through something that is no directory, so the file can be neither opened nor
             // created.
             ASSERT_TRUE(QDir(t.folder()).removeRecursively());
             writeBytes(t.folder(), "not a folder");
         },
         "database_no_permission"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase t;
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        // The translator is one shared instance. Its tables and language are kept here and put
        // back at the end of the round, or later tests would run with the real texts.
        const auto tables = Translator::instance().tables();
        const QString language = Translator::instance().language();
        Translator::instance().setTables(MyTranslation::keys());
        // Closed both before and after the damage: breakIt may open the database again, as "cut
        // short" does through t.db(), and the sign-in has to meet the damaged file with a new
        // connection.
        SqliteService::close();
        c.breakIt(t);
        SqliteService::close();
        // When the folder has become a file, the database file cannot exist, so the bytes to watch
        // are those at the folder's path.
        const QString broken = QFileInfo(t.file()).exists() ? t.file() : t.folder();
        const QByteArray before = bytesOf(broken);
        for (const char *lang : {"ar", "en"}) {
            Translator::instance().setLanguage(QString::fromLatin1(lang));
            LocalLoginControllerImp controller;
            controller.onInit();
            controller.setUserName("admin");
            controller.setPassword(TempDatabase::kAdminPassword);
            QCoro::waitFor(controller.login());
            EXPECT_EQ(controller.statusRequest(), StatusRequest::failure);
            // No exact count here: the list is not cleared between the languages, and opening the
            // screen can add a message of its own. Only the last snack is sure to come from this
            // sign-in.
            ASSERT_FALSE(dialogs.snacks.empty());
            EXPECT_EQ(dialogs.snacks.back().title, trKey("8"));
            // Compared with the table of the language itself, not with trKey(), so a text shown in
            // the wrong language fails.
            EXPECT_EQ(dialogs.snacks.back().message, MyTranslation::keys()[lang].value(c.key)) << lang;
        }
        // A sign-in must not repair, replace or recreate what it cannot read, so the bytes stay
        // equal and no journal appears beside the file.
        EXPECT_EQ(bytesOf(broken), before);
        EXPECT_FALSE(QFile::exists(t.file() + "-journal"));
        Translator::instance().setTables(tables);
        Translator::instance().setLanguage(language);
        Dialogs::install(nullptr);
    }
}

TEST(LocalSignInDatabaseFaults, AFileHeldByAnotherProgramSaysSo)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    SqliteService::close();
    // Another program holds the file with a write under way.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(t.file()).constData(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once instead of at the first write. The UPDATE sets each
    // name to itself, which puts a write under way without changing any data.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE myadmin SET name = name;", nullptr, nullptr, nullptr), SQLITE_OK);
    const BusyWaitPasses passing;
    LocalLoginControllerImp controller;
    controller.onInit();
    controller.setUserName("admin");
    controller.setPassword(TempDatabase::kAdminPassword);
    // The screen says so as it opens, before anyone signs in, and again at the sign-in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 10000));
    EXPECT_EQ(dialogs.snacks[0].message, trKey("database_locked"));
    QCoro::waitFor(controller.login());
    // One message from the opening and one from the sign-in. The wait above makes sure that the
    // first has arrived before login() runs, which fixes the order of the two.
    ASSERT_EQ(dialogs.snacks.size(), 2u);
    EXPECT_EQ(dialogs.snacks[1].message, trKey("database_locked"));
    // Gives up the lock and the unfinished write before the temporary database is cleaned up.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Dialogs::install(nullptr);
}

namespace {

// Makes a file read-only for this process: its mode for a user, the immutable flag for
// root (who writes through any mode). False when neither can be set here.
bool makeReadOnly(const QString &path, bool on)
{
    const QByteArray name = QFile::encodeName(path);
    if (::geteuid() != 0)
        return ::chmod(name.constData(), on ? 0400 : 0600) == 0;
    // Opened for reading only, because an immutable file refuses to be opened for writing and the
    // flag is taken off through this same path.
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    // The present flags are read first and a single bit is changed, so the file's other attributes
    // survive. If the reading fails, the && below skips the writing, and the descriptor is closed
    // either way.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// The file read-only for the length of a test; writable again however the test ends, so
// that the temporary folder can be removed (an immutable file cannot be).
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString &path) : m_path(path)
    {
        ::chmod(QFile::encodeName(m_path).constData(), 0400);
        // The order matters: chmod is refused once the file is immutable. The mode is set for root
        // too, whom it does not stop, because the test checks for 0400 afterwards.
        m_on = makeReadOnly(m_path, true);
    }
    ~ReadOnlyFile()
    {
        // The reverse order of the constructor: the flag has to go first, or the chmod after it
        // would fail for root.
        makeReadOnly(m_path, false);
        ::chmod(QFile::encodeName(m_path).constData(), 0600);
    }
    // False when this system or file system does not allow the change; the test then skips, as a
    // writable file would prove nothing.
    bool on() const { return m_on; }

private:
    QString m_path;
    bool m_on = false;
};

// Dialogs installed for one test, uninstalled however it ends.
struct InstalledDialogs {
    explicit InstalledDialogs(Dialogs *dialogs) { Dialogs::install(dialogs); }
    ~InstalledDialogs() { Dialogs::install(nullptr); }
};

} // namespace

// A database file the program may only read is refused at sign-in with its reason and
// keeps its mode; nothing is half-opened to fail at the first sale.
TEST(LocalSignInDatabaseFaults, AReadOnlyFileSaysSoAndKeepsItsMode)
{
    TempDatabase t;
    RecordingDialogs dialogs;
    // Declared after the recorder and so destroyed before it: the installed pointer is gone by the
    // time the recorder is.
    const InstalledDialogs installed(&dialogs);
    SqliteService::close();
    // Set after the service is closed, so the controller's first opening meets a read-only file.
    // Declared after t, it makes the file writable again before t removes its folder.
    const ReadOnlyFile readOnly(t.file());
    if (!readOnly.on())
        GTEST_SKIP() << "the file cannot be made read-only here";
    LocalLoginControllerImp controller;
    controller.onInit();
    controller.setUserName("admin");
    controller.setPassword(TempDatabase::kAdminPassword);
    // Told as the screen opens (read on the database worker), and again at the sign-in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.snacks.empty(); }, 10000));
    QCoro::waitFor(controller.login());
    EXPECT_EQ(controller.statusRequest(), StatusRequest::failure);
    ASSERT_EQ(dialogs.snacks.size(), 2u);
    for (const auto &snack : dialogs.snacks)
        EXPECT_EQ(snack.message, trKey("database_read_only"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(t.file()).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions. 0400 shows that the program
    // did not make the file writable to help itself.
    EXPECT_EQ(st.st_mode & 0777, 0400u);
}

// Follows the first run in order: two refused passwords, one accepted, a second setting turned
// down, then a normal sign-in with the new password.
TEST(LocalFirstAdministrator, PasswordIsSetOnceThenUsedToSignIn)
{
    // Starts without an administrator row, which is what makes the controller ask for a first
    // password.
    TempDatabase db(TempDatabase::Admin::NotConfigured);
    RecordingDialogs dialogs;
    Dialogs::install(&dialogs);
    db.db();
    LocalLoginControllerImp controller;
    controller.onInit();
    // Read on the database worker.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.needsFirstAdministrator(); }, 10000));

    // Both entries agree, so only the length can be at fault: 4 characters where 5 are needed.
    QCoro::waitFor(controller.createFirstAdministrator("abcd", "abcd"));
    EXPECT_EQ(controller.firstAdministratorError(), lengthAtLeastText(5));
    // Long enough but different. The length error from the attempt before must clear, and the new
    // error belongs to the repeated field.
    QCoro::waitFor(controller.createFirstAdministrator("secret-1", "secret-2"));
    EXPECT_FALSE(controller.firstAdministratorError().has_value());
    EXPECT_TRUE(controller.repeatedPasswordError().has_value());
    // Neither refused attempt may have added a row, or the accepted one below would no longer be
    // the first.
    EXPECT_EQ(db.count("myadmin"), 0);

    QCoro::waitFor(controller.createFirstAdministrator("secret-1", "secret-1"));
    EXPECT_FALSE(controller.firstAdministratorError().has_value());
    EXPECT_FALSE(controller.repeatedPasswordError().has_value());
    EXPECT_FALSE(controller.needsFirstAdministrator());
    EXPECT_EQ(db.count("myadmin"), 1);
    EXPECT_EQ(controller.userName(), "admin");
    EXPECT_TRUE(db.store().boolean(LocalHomeController::kFirstRunKey));   // the first run asks for the company
    const Json row = db.db().queryFirst("SELECT * FROM myadmin");
    EXPECT_NE(row["password"], "secret-1");   // stored as a salted hash
    EXPECT_TRUE(PasswordHash::verify("secret-1", QString::fromStdString(row["password"].get<std::string>())));

    // A second setting is refused: the table is no longer empty.
    LocalLoginData data;
    // Asked of the data class directly, past the controller and its state, to show that the
    // refusal does not depend on the screen.
    EXPECT_EQ(data.createFirstAdministrator("other-pass")["status"], "failure");

    QStringList routes;
    controller.setNavigator([&](const QString &r) { routes << r; });
    // Only the password is set: the successful creation has already filled in "admin" as the user
    // name.
    controller.setPassword("secret-1");
    QCoro::waitFor(controller.login());
    EXPECT_EQ(routes, QStringList({"/localHome"}));
    Dialogs::install(nullptr);
}

// The controller holds a pointer to crud, which is declared earlier and therefore outlives it.
class OnlineSignIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialogs::install(&dialogs);
        // Answers from the member online, read at the time of each call, so a test can go offline
        // by changing the member after SetUp().
        crud.setInternetCheck([this](QString) -> QCoro::Task<std::optional<bool>> { co_return online; });
        // A short limit, so that a reply that never comes fails the test soon instead of holding
        // it up.
        crud.setTransferTimeout(3s);
        AppLink::setServer(server.url("/api"));
        controller = std::make_unique<OnlineLoginControllerImp>(&crud);
        controller->setNavigator([this](const QString &r) { routes << r; });
    }
    void TearDown() override { Dialogs::install(nullptr); }
    // Can be called again within a test: the newest reply must replace the one before, which the
    // loop over unusable replies depends on.
    void replyWith(int status, const QByteArray &body)
    {
        LoopbackServer::Reply r;
        r.status = status;
        r.body = body;
        server.reply("/api/auth/login.php", r);
    }
    // The defaults are for tests that care only about the reply, not about what was typed.
    void signIn(const QString &user = "amina", const QString &password = "pass word+1")
    {
        controller->setUserName(user);
        controller->setPassword(password);
        QCoro::waitFor(controller->login());
    }

    TestEnv env;
    RecordingDialogs dialogs;
    LoopbackServer server;
    Crud crud;
    std::optional<bool> online = true;
    std::unique_ptr<OnlineLoginControllerImp> controller;
    QStringList routes;
};

TEST_F(OnlineSignIn, PostsTheFormAndWritesTheServersUser)
{
    replyWith(200, R"({"status":"success","data":{"id":7,"user_name":"amina","name":"أمينة","user_type":"cashier","branch_id":2}})");
    signIn(" amina", "pass word+1");
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().path, "/api/auth/login.php");
    // Form encoding turns a blank into + and a real plus into %2B. The leading + thus shows that
    // the name is sent untrimmed, and the password arrives as "pass word+1".
    EXPECT_EQ(server.lastRequest().body, "username=+amina&password=pass+word%2B1");
    // The number 7 is stored as text. The user name below is the server's "amina", not the typed "
    // amina" with its blank.
    EXPECT_EQ(env.store().string("id"), "7");
    EXPECT_EQ(env.store().string("userName"), "amina");
    EXPECT_EQ(env.store().string("name"), QStringLiteral("أمينة"));
    EXPECT_EQ(env.store().string("userType"), "cashier");
    EXPECT_EQ(env.store().string("online_step"), "2");
    EXPECT_FALSE(env.store().contains("local_step"));
    EXPECT_EQ(routes, QStringList({"/onlineHome"}));
}

// The id comes as the text "12" here and as a number in the test above; both forms are accepted
// and stored alike.
TEST_F(OnlineSignIn, WarehouseUserWithTextIdLandsOnTheWarehouse)
{
    replyWith(200, R"({"status":"success","data":{"id":"12","user_name":"w","name":"W","user_type":"warehouse"}})");
    signIn();
    EXPECT_EQ(env.store().string("id"), "12");
    EXPECT_EQ(routes, QStringList({"/onlineWarehouseView"}));
}

TEST_F(OnlineSignIn, RefusedOrUnusableRepliesWriteNothing)
{
    // After the plain refusal come successes that lack a usable user: data missing, null or a
    // list, an id missing or null, a user name that is a number, and no user type.
    const std::vector<QByteArray> replies = {
        R"({"status":"fail","message":"wrong"})",
        R"({"status":"success"})",
        R"({"status":"success","data":null})",
        R"({"status":"success","data":[]})",
        R"({"status":"success","data":{"user_name":"a","name":"A","user_type":"admin"}})",
        R"({"status":"success","data":{"id":null,"user_name":"a","name":"A","user_type":"admin"}})",
        R"({"status":"success","data":{"id":3,"user_name":5,"name":"A","user_type":"admin"}})",
        R"({"status":"success","data":{"id":3,"user_name":"a","name":"A"}})",
    };
    for (const QByteArray &body : replies) {
        dialogs.snacks.clear();
        replyWith(200, body);
        signIn();
        EXPECT_EQ(writtenKeys(env.store()), QStringList()) << body.toStdString();
        ASSERT_EQ(dialogs.snacks.size(), 1u) << body.toStdString();
        // Only a refusal speaks of a wrong password; a success without a usable user is
        // an answer that could not be read.
        const bool refused = body.contains(R"("fail")");
        EXPECT_EQ(dialogs.snacks[0].message, refused ? trKey("9") : online_texts::unreadableAnswer());
        EXPECT_EQ(controller->statusRequest(), StatusRequest::failure);
    }
    EXPECT_TRUE(routes.isEmpty());
}

// Without a connection the request is not even sent, so the server counts none. With one, status
// 500 decides, whatever the body holds. Neither case shows a snack or writes a key.
TEST_F(OnlineSignIn, NetworkFailuresShowTheOverlayStatusOnly)
{
    online = false;
    signIn();
    EXPECT_EQ(controller->statusRequest(), StatusRequest::offlineFailure);
    EXPECT_EQ(server.requestCount(), 0);
    controller->dismissStatus();
    EXPECT_EQ(controller->statusRequest(), StatusRequest::none);

    online = true;
    replyWith(500, "oops");
    signIn();
    EXPECT_EQ(controller->statusRequest(), StatusRequest::serverFailure);
    EXPECT_TRUE(dialogs.snacks.empty());
    EXPECT_EQ(writtenKeys(env.store()), QStringList());
}

} // namespace
