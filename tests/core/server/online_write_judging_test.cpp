/*
 * Sends the writes of the Online screens to a loopback server and checks what each caller is told
 * about the outcome. Two tables drive the test: a write is a closure that sends one request and
 * reduces the backend's own result type to a Seen, and a reply says how the server behaves and
 * which Fate must come of it. The nested loops cross the two tables, move the server address to
 * suit the reply, and compare the fate, the text and the number of arrivals. Server, connection
 * and screens serve all the rounds, so arrivals are measured as differences.
 */
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_backend.h"
#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"
#include "controller/online_controller/online_expenses_controller/online_expenses_controller.h"
#include "controller/online_controller/online_items_controller/online_item_form.h"
#include "controller/online_controller/online_purchases_cart_controller/online_purchases_cart_backend.h"
#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_view_controller.h"
#include "controller/online_controller/online_returns_controller/online_returns_invoice_add_controller.h"
#include "controller/online_controller/online_sales_controller/online_sales_cart_backend.h"
#include "controller/online_controller/online_sales_invoice_controller/online_sales_invoice_view_controller.h"
#include "controller/online_controller/online_stock_controller/online_stock_view_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "support/coro_wait.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace std::chrono_literals;

namespace {

// What a write's caller learnt: stored, not stored, or perhaps stored; and the words it
// has for the user when it was not stored.
enum class Fate { saved, notSaved, unknown };

// The common form that the different answer types are brought to, so that one loop can compare
// them.
struct Seen {
    Fate fate = Fate::notSaved;
    QString text;
};

// Both refused and notDone leave the switch and share the last return, so the two differ only in
// the text they bring. An unknown outcome keeps its text too, while a stored one has none.
Seen ofResult(const WriteResult &r)
{
    switch (r.verdict) {
    case WriteVerdict::done: return {Fate::saved, {}};
    case WriteVerdict::unknown: return {Fate::unknown, r.userText()};
    case WriteVerdict::refused:
    case WriteVerdict::notDone: break;
    }
    return {Fate::notSaved, r.userText()};
}

// The invoice stores answer with a type of their own. Here an unknown outcome carries no text,
// unlike in ofResult, so a check on the wording can only rest on the refused case.
Seen ofAnswer(const InvoiceStoreAnswer &a)
{
    switch (a.kind) {
    case InvoiceStoreAnswer::Kind::stored: return {Fate::saved, {}};
    case InvoiceStoreAnswer::Kind::unknown: return {Fate::unknown, {}};
    case InvoiceStoreAnswer::Kind::refused: break;
    }
    return {Fate::notSaved, a.message};
}

// Gives words in place of enum values, so that a failed comparison prints "unknown" against
// "saved".
const char *fateName(Fate f)
{
    return f == Fate::saved ? "saved" : f == Fate::unknown ? "unknown" : "not saved";
}

// Ids of every write in the reply, each as `id` (a JSON value's text).
QByteArray success(const char *id)
{
    // The value goes in without added quotes, so the argument also chooses the JSON type:
    // success(R"("41")") gives "invoice_id":"41", while success("null") gives "invoice_id":null.
    return QByteArray(R"({"status":"success","message":"ok","invoice_id":)") + id + R"(,"return_invoice_id":)" + id
           + R"(,"closure_id":)" + id + R"(,"id":)" + id + R"(,"payment_amount":)" + id + "}";
}

} // namespace

// Every Online write of the screens, answered every way a server can answer: a success
// body is stored whatever the HTTP status, an answer that cannot be read after the request
// left is perhaps stored (never "not saved"), and only a server that cannot be reached is
// not. Each write arrives once.
TEST(OnlineWriteJudging, EveryWriteIsJudgedByWhatTheServerSaid)
{
    TestEnv env;
    // The same branch, 3, is named again in the stock entry, the expense and the item below.
    env.store().setString("selected_branch_id", "3");
    env.store().setString("id", "1");
    env.store().setString("userType", "admin");
    LoopbackServer server;
    HangUpFront front(server);
    Crud *crud = connectToLoopback(server, 800ms);
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    {
        // The inner block ends the life of the QFile, which flushes and closes it, so the 500
        // bytes are on disk before a write reads the picture.
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(500, 'x'));
    }
    // The screens' branch state only; nothing of theirs is loaded.
    OnlineStockViewControllerImp stockScreen(crud);
    OnlineSalesInvoiceViewControllerImp salesScreen(crud);
    OnlinePurchasesInvoiceViewControllerImp purchasesScreen(crud);
    // These backends are built on the screens above, so they are declared after them and are
    // destroyed before them.
    OnlineStockViewBackend stock(stockScreen, crud);
    OnlineSalesInvoicesBackend salesLines(crud, salesScreen);
    OnlinePurchasesInvoicesBackend purchaseLines(crud, purchasesScreen, &purchasesScreen);
    // Set once for the whole test. It takes effect only in the rounds that point the address at
    // the front.
    front.hangUpOn(QStringLiteral("*"));
    StockModel entry;
    entry.id = 5;
    entry.branchId = 3;
    entry.itemsId = 11;
    ReturnForm returned;
    returned.originalInvoiceId = 57;

    // Each call of send makes a new request, which lets one row be used again for every reply.
    struct Write {
        const char *name;
        std::function<Seen()> send;
    };
    // The closures capture by reference, so whatever they use (crud, the screens' backends, entry,
    // returned, picture) is declared earlier and stays alive until the loops end. coro::wait turns
    // each asynchronous write into a plain call that returns its final result.
    const std::vector<Write> writes = {
        {"sale", [&] { return ofAnswer(coro::wait(OnlineSalesCartBackend(crud).store(SaleSnapshot{}, "1"))); }},
        {"purchase", [&] { return ofAnswer(coro::wait(OnlinePurchasesCartBackend(crud).store(PurchaseSnapshot{}, "1"))); }},
        {"return", [&] { return ofResult(coro::wait(OnlineReturnsAddBackend(false).process(returned, "1"))); }},
        {"shift closing", [&] {
             return ofResult(coro::wait(OnlineCashierClosureBackend(crud).close({"Amina", "1", "0", "10", {}})).written);
         }},
        {"salary payment", [&] {
             return ofResult(coro::wait(OnlinePayrollBackend(crud).pay(Json{{"action", "pay_salary_full"}, {"salary_id", "4"}})));
         }},
        {"employee with a photo", [&] {
             return ofResult(coro::wait(OnlinePayrollBackend(crud).saveEmployee(true, Json{{"name", "Ali"}}, Json(), picture)));
         }},
        {"expense", [&] {
             return ofResult(coro::wait(OnlineExpensesBackend(crud).save(
                 std::nullopt, ExpenseEntry{"Rent", "", "100", "rent", "2026-12-01", QStringLiteral("3")}, std::nullopt)));
         }},
        {"item save", [&] {
             ItemEntry item;
             item.id = QStringLiteral("11");
             item.nameAr = item.nameEn = QStringLiteral("Tea");
             item.branchId = QStringLiteral("3");
             return ofResult(coro::wait(OnlineItemFormBackend().edit(item)));
         }},
        {"stock transfer", [&] { return ofResult(coro::wait(stock.transfer(entry, "4", "2", "")).result); }},
        {"stock quantity", [&] { return ofResult(coro::wait(stock.writeCount(entry, 7, "7", "count", "")).result); }},
        {"sales invoice line change", [&] { return ofResult(coro::wait(salesLines.changeLine(8, 2, 5))); }},
        {"sales invoice line removal", [&] { return ofResult(coro::wait(salesLines.removeLine(8))); }},
        {"purchase invoice line change", [&] { return ofResult(coro::wait(purchaseLines.changeLine(8, 2, 5))); }},
        {"purchase invoice line removal", [&] { return ofResult(coro::wait(purchaseLines.removeLine(8))); }},
    };

    // One way of answering, with the fate that each write must report for it. The flags down and
    // hangUp choose another address, so the reply field has no part in those rounds.
    struct Reply {
        const char *name;
        LoopbackServer::Reply reply;
        Fate fate;
        // An empty text means that the wording is not compared, as in the "refusal" row, where
        // only the fate is checked.
        QString text;          // when not saved
        bool down = false;     // nothing listens at the address
        bool hangUp = false;   // read whole, then the connection closes unanswered
    };
    // The status decides and the id does not: an id that is null or an object still counts as
    // saved. The cut reply begins with a success status but ends inside the id's string, the array
    // holds its success one level too deep, and the map has an id of 41 but no status, so none of
    // these three can be read as stored or refused.
    const std::vector<Reply> replies = {
        {"normal", {.body = success(R"("41")")}, Fate::saved},
        {"server down", {}, Fate::notSaved, online_texts::notReached(), true},
        {"dropped after the request was read", {}, Fate::unknown, {}, false, true},
        {"HTTP 500 with a success body", {.status = 500, .body = success(R"("41")")}, Fate::saved},
        {"HTTP 503 without a readable body", {.status = 503, .body = "<html>down</html>", .contentType = "text/html"},
         Fate::unknown},
        {"reply cut in the middle", {.body = R"({"status":"success","invoice_id":"4)"}, Fate::unknown},
        {"invalid UTF-8", {.body = "{\"status\":\"success\",\"message\":\"\xff\xfe\"}"}, Fate::unknown},
        {"id of another type", {.body = success(R"({"n":41})")}, Fate::saved},
        {"id null", {.body = success("null")}, Fate::saved},
        {"array for an object", {.body = R"([{"status":"success"}])"}, Fate::unknown},
        {"HTTP 503 empty", {.status = 503, .body = ""}, Fate::unknown},
        // The server read the request before it sent it elsewhere.
        {"redirect", {.status = 302, .body = ""}, Fate::unknown},
        {"map that does not say", {.body = R"({"data":{"id":41}})"}, Fate::unknown},
        {"refusal", {.body = R"({"status":"failure","message":"Closed for the day"})"}, Fate::notSaved},
    };

    for (const Reply &r : replies) {
        for (const Write &w : writes) {
            // Puts the pair into each failure message, for example "sale answered refusal".
            SCOPED_TRACE(std::string(w.name) + " answered " + r.name);
            server.setDefaultReply(r.reply);
            // The address is chosen anew in each round, before the write is sent, so no round
            // inherits the one before. Port 1 on the local machine stands for a server that cannot
            // be reached.
            AppLink::setServer(r.down ? QStringLiteral("http://127.0.0.1:1/api")
                               : r.hangUp ? front.url(QStringLiteral("/api"))
                                          : server.url(QStringLiteral("/api")));
            // A request that the front drops does not reach the server's count, so the two counts
            // are added and one check serves both kinds of round.
            const int before = server.requestCount() + int(front.hungUp().size());
            const Seen seen = w.send();
            // One side is made a std::string on purpose: with two char pointers EXPECT_EQ would
            // compare addresses and not the words.
            EXPECT_EQ(fateName(seen.fate), std::string(fateName(r.fate)));
            if (r.fate == Fate::notSaved && !r.text.isEmpty()) {
                EXPECT_EQ(seen.text, r.text);
            }
            // A write that was sent again after the connection closed would give 2 here. With the
            // server down nothing can arrive, so 0 is right.
            EXPECT_EQ(server.requestCount() + int(front.hungUp().size()) - before, r.down ? 0 : 1);
        }
    }
    // The address is shared by the whole process, so it must not go on naming a server that ends
    // with this test.
    AppLink::setServer(QString());
}
