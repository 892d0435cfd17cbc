// The expenses of Online mode against a loopback business server: who lists which
// branch, what a save posts (with its invoice uploaded), deletes that follow the server,
// a PDF invoice opened in the system's viewer and the report read back from its PDF.
#include "platform/catalogue_window.h"
#include "controller/online_controller/online_expenses_controller/online_expenses_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/test_env.h"
#include "support/zatca_support.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

using online_test::reply;
using online_test::settle;

const QString kView = QStringLiteral("/api/expenses/viewexpenses.php");
const QString kAdd = QStringLiteral("/api/expenses/addexpense.php");
const QString kEdit = QStringLiteral("/api/expenses/editexpense.php");
const QString kDelete = QStringLiteral("/api/expenses/deleteexpense.php");
const QString kManagers = QStringLiteral("/api/managers/viewmanagers.php");

// Expenses 1 and 3 belong to branch 2 and expense 2 to branch 3. The amounts add up to 1500.50 +
// 320 + 45 = 1865.50 over all branches and to 1545.50 for branch 2; tests below check both sums,
// so a changed amount must be changed there too.
const QByteArray kExpenses = R"({"status":"success","data":[
 {"id":"1","branch_id":"2","expense_title":"Rent","expense_description":"April","expense_amount":"1500.50","expense_category":"إيجار","expense_date":"2025-04-01","expense_invoice":"rent.pdf"},
 {"id":"2","branch_id":"3","expense_title":"Power","expense_description":"Meter","expense_amount":"320","expense_category":"آخرى","expense_date":"2025-04-05","expense_invoice":""},
 {"id":"3","branch_id":"2","expense_title":"Tea","expense_description":"Staff","expense_amount":"45","expense_category":"مصاريف ضيافة داخلية","expense_date":"2025-04-09"}]})";

using Fields = QList<std::pair<QString, QString>>;

// Turns a form-encoded body into decoded name and value pairs in the order they were sent.
// Comparing two lists therefore checks the order of the fields as well as their values.
Fields fieldsOf(QByteArray body)
{
    // QUrlQuery leaves '+' as it is, while a form body writes a space that way. The replacement
    // has to come before decoding, when a real plus is still "%2B" and cannot be mistaken for a
    // space.
    body.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded);
}

// Gives the ids in the order of the rows. A row without an id adds an empty string, so it shows up
// in a comparison and is not skipped.
template <class Rows>
QStringList ids(const Rows &rows)
{
    QStringList out;
    for (const ExpensesModel &e : rows)
        out << e.id.value_or(QString());
    return out;
}

// The smallest PDF a viewer opens.
const QByteArray kPdf = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
                        "trailer<</Root 1 0 R>>\n%%EOF\n";

// Sets up an admin with id 12 at a station of branch 2, on a fixed day, against a loopback server
// with canned replies. Controllers come from make(), which also owns them; a test that needs
// another role or reply sets it before making the controller that reads it.
class OnlineExpenses : public ::testing::Test {
protected:
    // The recorders and the fixed clock are installed before a test makes a controller, so nothing
    // a controller shows, prints or dates reaches the real services.
    void SetUp() override
    {
        env.services().setLang("en");
        connectToLoopback(server);
        online_company::forget();
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        CatalogueWindow::install(&window);
        Clock::install(&clock);
        // This id has to match the id 12 in the reply that user() builds, since that is how the
        // signed-in user is found in the list.
        env.store().setString("id", "12");
        env.store().setString("userType", "admin");
        env.store().setString("selected_branch_id", "2");
        env.store().setString("selected_branch_name", "Main");
        user("admin", "2");
        server.reply("/api/branches/viewbranches.php",
                     reply(R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"},{"id":3,"name_ar":"الشمال","name_en":"North"}]})"));
        server.reply(kView, reply(kExpenses));
        server.reply("/api/company_info/viewcompanyinfo.php",
                     reply(R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","email":"accounts@shop.test","logo":""}]})"));
    }
    // The installed pointers lead to members of this fixture, so they are taken back while those
    // members still exist. Clearing the opener also drops a lambda that refers to a test's local
    // list.
    void TearDown() override
    {
        expense_invoice::setOpener(nullptr);
        Clock::install(nullptr);
        CatalogueWindow::install(nullptr);
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
    }
    // Replaces the user list with one user. The role is put in quotes but the branch is pasted in
    // bare, so "3" becomes the number 3 and "null" becomes a JSON null, a user without a branch.
    void user(const char *type, const char *branch)
    {
        server.reply(kManagers, reply(QByteArray(R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":")") + type
                                      + R"(","branch_id":)" + branch + "}]}"));
    }
    // Builds a controller, starts it and expects the traffic to settle before handing it out, so a
    // test can read the loaded state on the next line. The returned pointer is borrowed; the
    // fixture keeps the object until the test is over.
    template <class C, class... Args>
    C *make(Args &&...args)
    {
        owned.push_back(std::make_unique<C>(std::forward<Args>(args)...));
        // The cast back is sound because the element was created as a C just above. Later calls
        // may move the vector's storage, but not the controllers, which sit behind unique_ptr.
        auto *c = static_cast<C *>(owned.back().get());
        c->onInit();
        EXPECT_TRUE(online_test::quiet());
        return c;
    }
    // Copies the requests made to one path so far. The result does not grow, so a test calls this
    // again after each action it wants to observe.
    std::vector<LoopbackServer::Request> requestsTo(const QString &path) const
    {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
    // An empty string stands for "no message yet", which spares callers a check before comparing.
    QString lastSnack() const { return dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message; }

    TestEnv env;
    LoopbackServer server;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    RecordingDialogs dialogs;
    RecordingPrintService printer;
    RecordingCatalogueWindow window;
    FixedClock clock{QDateTime(QDate(2025, 4, 20), QTime(10, 0))};
    // Declared last and so destroyed first: the controllers go while the server, the recorders and
    // the environment they work with are still there.
    std::vector<std::unique_ptr<Controller>> owned;
};

} // namespace

TEST_F(OnlineExpenses, TheListIsScopedByBranchAndDeletesFollowTheServer)
{
    auto *admin = make<OnlineExpensesViewControllerImp>();
    ASSERT_EQ(admin->statusRequest, StatusRequest::success);
    EXPECT_EQ(ids(admin->filteredExpenses), (QStringList{"1", "2", "3"}));
    // An admin's request names the role but no branch, which is why all three expenses come back.
    EXPECT_EQ(fieldsOf(requestsTo(kView).back().body), (Fields{{"user_type", "admin"}}));
    // The two filters add up: branch 2 leaves expenses 1 and 3, and the search then leaves 3. The
    // lower-case "tea" has to find the title "Tea".
    admin->applyBranchFilter("2");
    admin->search("tea");
    EXPECT_EQ(ids(admin->filteredExpenses), QStringList{"3"});
    coro::wait(admin->getData());  // the filters hold over a reload
    EXPECT_EQ(ids(admin->filteredExpenses), QStringList{"3"});
    admin->search({});
    admin->applyBranchFilter("all");
    EXPECT_DOUBLE_EQ(admin->getTotalAmount(), 1865.5);

    // A refused delete keeps the row and says why; an accepted one removes it.
    server.reply(kDelete, reply(R"({"status":"fail","message":"Closed period"})"));
    EXPECT_FALSE(coro::wait(admin->deleteExpense("1")));
    EXPECT_EQ(ids(admin->filteredExpenses), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(lastSnack(), "Closed period");
    server.reply(kDelete, reply(R"({"status":"success"})"));
    // Only the id is passed in, yet the request below also carries "rent.pdf": the controller
    // takes the invoice name from the row it holds.
    EXPECT_TRUE(coro::wait(admin->deleteExpense("1")));
    EXPECT_EQ(fieldsOf(requestsTo(kDelete).back().body), (Fields{{"id", "1"}, {"invoice", "rent.pdf"}}));
    EXPECT_EQ(ids(admin->filteredExpenses), (QStringList{"2", "3"}));

    // A cashier asks for the own branch and sees nothing of another, even if sent.
    user("cashier", "3");
    // The role is kept in the store as well as in the server's user list, so both are changed
    // before the cashier's controller starts.
    env.store().setString("userType", "cashier");
    auto *cashier = make<OnlineExpensesViewControllerImp>();
    // The branch asked for is 3, the user's own, although the station's selected branch is still
    // 2. The server answers with all three rows regardless, so the next check shows that the
    // controller filters them itself.
    EXPECT_EQ(fieldsOf(requestsTo(kView).back().body), (Fields{{"user_type", "cashier"}, {"branch_id", "3"}}));
    EXPECT_EQ(ids(cashier->filteredExpenses), QStringList{"2"});

    // A user without a branch asks for nothing and sees nothing.
    user("cashier", "null");
    // The controllers above have already asked for the list, so the check compares with this count
    // and not with zero.
    const size_t asked = requestsTo(kView).size();
    auto *stranger = make<OnlineExpensesViewControllerImp>();
    EXPECT_EQ(requestsTo(kView).size(), asked);
    EXPECT_TRUE(stranger->filteredExpenses.empty());
    // Having no branch counts as an empty list, not as a failed load.
    EXPECT_EQ(stranger->statusRequest, StatusRequest::empty);
}

TEST_F(OnlineExpenses, AnExpenseWithAPdfInvoiceIsUploadedWithItsFields)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("invoice.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kPdf);
    // Closing flushes the bytes to disk before the form reads the file by its path.
    file.close();
    // The name says picture but the content is plain text, so a check of the extension alone would
    // let it through.
    const QString fake = dir.filePath("fake.png");
    QFile text(fake);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    auto *form = make<OnlineExpenseFormController>();
    form->titleController->setText("Printer paper");
    form->descriptionController->setText("Two boxes");
    form->selectedCategory = QString::fromUtf8("لوازم المكتب");
    form->selectedDate = QDate(2025, 4, 18);

    // Amounts that are no money paid out are refused before anything is sent.
    for (const char *amount : {"-5", "0", "abc", ""}) {
        // Each value must be refused twice over: the field shows an error, and save() gives up by
        // itself even when called regardless of that error.
        form->amountController->setText(amount);
        EXPECT_FALSE(form->amountError().isEmpty()) << amount;
        EXPECT_FALSE(coro::wait(form->save())) << amount;
    }
    EXPECT_TRUE(requestsTo(kAdd).empty());

    // A file that is neither a picture nor a PDF is not attached.
    EXPECT_FALSE(form->dropInvoice({fake}));
    // The refused file leaves no trace, so the PDF dropped next is the one invoice the form holds.
    EXPECT_FALSE(form->invoiceFile.has_value());
    EXPECT_TRUE(form->dropInvoice({pdf}));

    form->amountController->setText("85.25");
    // Neither this test nor the fixture's own replies set an answer for kAdd, so success here
    // rests on what the support code answers for such a path.
    EXPECT_TRUE(coro::wait(form->save()));
    const auto adds = requestsTo(kAdd);
    ASSERT_EQ(adds.size(), 1u);
    Fields sent;
    QByteArray uploaded;
    // The upload is a multipart body. The part named "files" is held apart to compare its raw
    // bytes, and the other parts are collected in order as text.
    for (const LoopbackServer::Part &part : adds[0].parts) {
        if (part.name == "files") {
            EXPECT_EQ(part.filename, "invoice.pdf");
            uploaded = part.content;
        } else {
            sent << std::pair{QString::fromUtf8(part.name), QString::fromUtf8(part.content)};
        }
    }
    EXPECT_EQ(uploaded, kPdf);
    // The date goes out as year-month-day without a time, and branch_id is the station's selected
    // branch. The list is compared in order.
    EXPECT_EQ(sent, (Fields{{"title", "Printer paper"},
                            {"description", "Two boxes"},
                            {"amount", "85.25"},
                            {"category", QString::fromUtf8("لوازم المكتب")},
                            {"expense_date", "2025-04-18"},
                            {"branch_id", "2"}}));
    ASSERT_FALSE(window.calls.empty());
    // A stored expense closes the form by clearing the open pages and going to the list.
    EXPECT_EQ(window.calls.back().what, "clearAllAndOpen");
    EXPECT_EQ(window.calls.back().route, "/onlineExpensesView");
    EXPECT_EQ(lastSnack(), "Completed successfully");
}

// A save is judged by what the reply says, whatever its HTTP status; a server error
// without a readable answer may have stored the expense, and says so.
TEST_F(OnlineExpenses, ASaveIsJudgedByWhatTheReplySays)
{
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        bool stored;
        QString told;
    };
    // A readable status in the body outranks the HTTP code, so success with 500 is stored. "oops"
    // carries no status, so the code decides: 400 means the request was turned down, while after
    // 500 the outcome is unknown.
    const Case cases[] = {
        {"success with HTTP 500", reply(R"({"status":"success"})", 500), true, QString()},
        {"refused with HTTP 500", reply(R"({"status":"failure","message":"closed month"})", 500), false, "closed month"},
        {"HTTP 400", {400, "oops", "text/plain"}, false, online_texts::serverError()},
        {"HTTP 500", {500, "oops", "text/plain"}, false, online_texts::outcomeUnknown()},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // A new form for each case, because the one before may have finished its save. The
        // recorders and the server's request list carry on across cases, hence the count taken
        // before each save.
        auto *form = make<OnlineExpenseFormController>();
        form->titleController->setText("Printer paper");
        form->descriptionController->setText("Two boxes");
        form->amountController->setText("85.25");
        form->selectedCategory = QString::fromUtf8("لوازم المكتب");
        form->selectedDate = QDate(2025, 4, 18);
        server.reply(kAdd, k.reply);
        const size_t before = requestsTo(kAdd).size();
        EXPECT_EQ(coro::wait(form->save()), k.stored);
        // Exactly one more request: after an unclear answer the form must not send again by
        // itself, or the expense could be stored twice.
        EXPECT_EQ(requestsTo(kAdd).size(), before + 1);
        if (!k.stored) {
            EXPECT_EQ(lastSnack(), k.told);
            // "may have been saved" is no failure: its title says so.
            ASSERT_FALSE(dialogs.snacks.empty());
            EXPECT_EQ(dialogs.snacks.back().title, k.told == online_texts::outcomeUnknown() ? trKey("483") : trKey("8"));
            // A save that did not go through leaves the typed text in place, so the user can try
            // again.
            EXPECT_EQ(form->titleController->text(), "Printer paper");
        }
    }
}

// The add form at a station without a branch warns at once and leads home; a save made
// anyway is refused and sends nothing. An edit, or a station with a branch, is not warned.
TEST_F(OnlineExpenses, TheAddFormAtAStationWithoutABranchWarnsAndLeadsHome)
{
    // Only the station's branch goes. The admin still has branch 2 in the user list, so the
    // refusal below shows that an add does not fall back on the user's branch.
    env.store().remove("selected_branch_id");
    auto *form = make<OnlineExpenseFormController>();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].title, trKey("483"));
    EXPECT_EQ(dialogs.questions[0].message, trKey("1352"));
    EXPECT_EQ(dialogs.questions[0].yes, trKey("1353"));
    // With no label for "no", the warning offers a single answer, and that one leads home.
    EXPECT_EQ(dialogs.questions[0].no, QString());
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0].what, "clearAllAndOpen");
    EXPECT_EQ(window.calls[0].route, "/onlineHome");

    // The form is filled in so that the missing branch is what stops the save; the message checked
    // below confirms that reason.
    form->titleController->setText("Rent");
    form->amountController->setText("100");
    form->selectedCategory = QString::fromUtf8("إيجار");
    form->selectedDate = QDate(2025, 4, 18);
    EXPECT_FALSE(coro::wait(form->save()));
    EXPECT_EQ(lastSnack(), trKey("1351"));
    EXPECT_TRUE(requestsTo(kAdd).empty());

    // The station still has no branch here, so this form goes unwarned because it edits a stored
    // expense.
    make<OnlineExpenseFormController>(ExpensesModel::fromJson(Json{{"id", "5"}, {"branch_id", "3"}, {"expense_title", "Rent"}}));
    env.store().setString("selected_branch_id", "2");
    make<OnlineExpenseFormController>();
    // Both counts are still those of the first form: neither the refused save nor the two later
    // forms asked or navigated again.
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(window.calls.size(), 1u);
}

TEST_F(OnlineExpenses, AnEditKeepsTheExpensesOwnBranch)
{
    // The cashier belongs to branch 3 while the expense belongs to branch 2, so a form that sent
    // the user's branch would be caught.
    user("cashier", "3");
    ExpensesModel stored = ExpensesModel::fromJson(json::parse(
        R"({"id":"2","branch_id":"2","expense_title":"Power","expense_description":"Meter","expense_amount":"320","expense_category":"آخرى","expense_date":"2025-04-05 10:30:00"})"));
    auto *form = make<OnlineExpenseFormController>(stored);
    // The stored value has a time of day, "2025-04-05 10:30:00"; the form keeps the date and sends
    // just that back.
    EXPECT_EQ(form->selectedDate, QDate(2025, 4, 5));
    form->amountController->setText("330");
    EXPECT_TRUE(coro::wait(form->save()));
    const auto edits = requestsTo(kEdit);
    ASSERT_EQ(edits.size(), 1u);
    // branch_id comes first in the request, which the checks with front() below rely on. The
    // record has no invoice, so invoiceold is sent empty and not left out.
    EXPECT_EQ(fieldsOf(edits[0].body), (Fields{{"branch_id", "2"},
                                               {"title", "Power"},
                                               {"description", "Meter"},
                                               {"amount", "330"},
                                               {"category", QString::fromUtf8("آخرى")},
                                               {"expense_date", "2025-04-05"},
                                               {"id", "2"},
                                               {"invoiceold", ""}}));

    // A cashier cannot move it to another branch; an administrator can, by choosing one.
    form->chooseBranch(QStringLiteral("3"));
    form->amountController->setText("331");
    EXPECT_TRUE(coro::wait(form->save()));
    // The choice of branch 3 was ignored: the expense stays in branch 2.
    EXPECT_EQ(fieldsOf(requestsTo(kEdit).back().body).front(), (std::pair<QString, QString>{"branch_id", "2"}));
    user("admin", "2");
    auto *admin = make<OnlineExpenseFormController>(stored);
    admin->chooseBranch(QStringLiteral("3"));
    EXPECT_TRUE(coro::wait(admin->save()));
    EXPECT_EQ(fieldsOf(requestsTo(kEdit).back().body).front(), (std::pair<QString, QString>{"branch_id", "3"}));

    // The server refuses: the form keeps what was typed and says so.
    server.reply(kEdit, reply(R"({"status":"fail","message":"Locked"})"));
    form->amountController->setText("340");
    EXPECT_FALSE(coro::wait(form->save()));
    EXPECT_EQ(lastSnack(), "Locked");
    EXPECT_EQ(form->amountController->text(), "340");
}

TEST_F(OnlineExpenses, APdfInvoiceOpensInTheViewerAndTheReportPrintsWhatIsShown)
{
    LoopbackServer::Reply pdf;
    pdf.body = kPdf;
    pdf.contentType = "application/pdf";
    // The path ends with the expense_invoice of the first expense, which is how the controller
    // finds the document.
    server.reply("/api/upload/expenses/rent.pdf", pdf);
    QStringList opened;
    // Stands in for the system's viewer. It notes the path and returns true, meaning the document
    // was opened.
    expense_invoice::setOpener([&opened](const QString &path) {
        opened << path;
        return true;
    });
    auto *c = make<OnlineExpensesViewControllerImp>();
    // Starts as false, so the true checked below must have been set by the call.
    bool asPdf = false;
    coro::wait(c->invoiceOf(c->filteredExpenses.front(), &asPdf));
    EXPECT_TRUE(asPdf);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/rent.pdf"));
    // The viewer gets a path and reads it in its own time, so the copy must still be on disk with
    // the served bytes after invoiceOf() has finished.
    QFile copy(opened[0]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), kPdf);

    // The report follows the filter: Rent and Tea make 1500.50 + 45 = 1545.50, and Power of branch
    // 3 must be absent.
    c->applyBranchFilter("2");
    coro::wait(c->printExpensesReport());
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QString report = doctools::pdfText(printer.jobs[0].pdf);
    doctools::keepPdf(printer.jobs[0].pdf, "online_expenses_report", true);
    for (const char *expected : {"Nada Shop", "accounts@shop.test", "Rent", "Tea", "1545.50"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(report.contains("Power"));
}
