/*
 * Sends a sign-in and several writes through a front that reads a request and then closes the
 * connection. Each row's closure performs one request and reduces its outcome to a Told, either
 * with judgeWrite, from the sign-in's own flag, or from the verdict a backend has already reached.
 * The loop runs the rows one after another over the same connection and watches how far the
 * front's list of dropped requests grows.
 */
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_backend.h"
#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "data/data_source/remote/auth_data/online_login_data.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "data/data_source/remote/purchases_invoice_data/online_purchases_invoice_data.h"
#include "data/data_source/remote/returns_sales_invoice_data/returns_sales_invoice_data.h"
#include "data/data_source/remote/sales_invoice_data/online_sales_invoice_data.h"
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

// What a write told its caller when the server closed after reading it.
struct Told {
    // True only when the outcome was judged unknown. A clear success or a clear failure both make
    // it false.
    bool sent = true;      // the caller knows the request left (the outcome is unknown)
};

// The data classes hand back the raw outcome of the request, so judgeWrite is applied here. The
// backends in the table have already done their judging and are asked for the verdict directly.
Told ofOutcome(const RequestOutcome &outcome)
{
    return {judgeWrite(outcome).verdict == WriteVerdict::unknown};
}

} // namespace

// A server that reads a write and closes the connection without answering may have stored
// it: the write arrives exactly once (never again on a new connection) and the caller is
// told the outcome is unknown. The sign-in, too, is sent once.
TEST(OnlineWriteOnce, AConnectionClosedAfterTheRequestNeverSendsItAgain)
{
    TestEnv env;
    env.store().setString("selected_branch_id", "3");
    env.store().setString("id", "1");
    LoopbackServer server;
    HangUpFront front(server);
    front.hangUpOn(QStringLiteral("*"));
    Crud *crud = connectToLoopback(server);
    // Set after connectToLoopback, which was given the server itself, so that the front's address
    // is the one in force when the rows run.
    AppLink::setServer(front.url(QStringLiteral("/api")));
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    {
        // The file is closed at the end of this block, so the upload finds all 5000 bytes on disk.
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'x'));
    }
    ReturnForm returned;
    returned.originalInvoiceId = 57;

    struct Case {
        const char *name;
        std::function<Told()> write;
    };
    const Case cases[] = {
        {"sign-in", [&] {
             OnlineLoginData data(crud);
             const RequestOutcome outcome = coro::wait(data.login(QStringLiteral("amina"), QStringLiteral("secret")));
             // A sign-in is not judged as a write, so its flag is read straight from the outcome.
             return Told{outcome.outcomeUnknown};
         }},
        {"sale", [&] { return ofOutcome(coro::wait(OnlineSalesInvoiceData(*crud).addSalesInvoice(Json{{"a", "1"}}))); }},
        {"purchase",
         [&] { return ofOutcome(coro::wait(OnlinePurchasesInvoiceData(*crud).addPurchasesInvoice(Json{{"a", "1"}}))); }},
        {"return", [&] {
             return ofOutcome(coro::wait(OnlineReturnsSalesInvoiceData(*crud).submitReturn(returned, QStringLiteral("1"))));
         }},
        {"shift closing", [&] {
             const ClosingAnswer answer = coro::wait(OnlineCashierClosureBackend(crud).close(
                 ClosingFields{QStringLiteral("Amina"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("10"), {}}));
             // The closing's answer holds more than the write's result, which is found in its
             // written member.
             return Told{answer.written.verdict == WriteVerdict::unknown};
         }},
        {"salary payment", [&] {
             const WriteResult answer =
                 coro::wait(OnlinePayrollBackend(crud).pay(Json{{"action", "pay_salary_full"}, {"salary_id", "4"}}));
             return Told{answer.verdict == WriteVerdict::unknown};
         }},
        {"upload of an item with its picture", [&] {
             return ofOutcome(coro::wait(OnlineItemsData(*crud).submitAdd(Json{{"name", "Tea"}}, picture)));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = front.hungUp().size();
        const Told told = c.write();
        // A second try on a new connection would make this 2, and a request that never left would
        // make it 0.
        EXPECT_EQ(front.hungUp().size() - before, 1u);
        EXPECT_TRUE(told.sent);
    }
    // Shows that no row went round the front and reached the server directly.
    EXPECT_EQ(server.requestCount(), 0);
}
