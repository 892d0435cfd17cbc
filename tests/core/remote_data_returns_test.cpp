/*
 * Checks how sales and purchase returns are posted, what they answer when the form cannot be
 * built, and what they print to the console. Each of the two classes uses a single path, so the
 * form fields tell its operations apart. teaReturn supplies the shared form and kTeaReturnBody its
 * encoded body without the user, which the tests append. The error and console tests call run
 * directly because they look at the reply, the request count and consoleLines.
 */
#include "data/data_source/remote/returns_purchases_invoice_data/returns_purchases_invoice_data.h"
#include "data/data_source/remote/returns_sales_invoice_data/returns_sales_invoice_data.h"
#include "support/remote_data_harness.h"

namespace {

Json map(const char *text)
{
    return Json::parse(text);
}

// A cash return of two cups of tea against invoice 15, damaged goods.
ReturnForm teaReturn()
{
    // The amounts are text and agree: 10.0 plus 15 percent is 11.5. The quantity 2.0 is a JSON
    // number and must keep its decimal in the posted text.
    return ReturnForm{.originalInvoiceId = 15,
                      .returnItems = map(R"([{"product_name":"Tea","unit":"Cup","return_quantity":2.0}])"),
                      .returnReason = "تالف",
                      .notes = "",
                      .totalReturnAmount = "10.0",
                      .taxReturnPercent = "15",
                      .finalReturnAmount = "11.5",
                      .refundMethod = "نقدي"};
}

// The items travel as compact JSON inside one field, with brackets, quotes and colons escaped. The
// user is left off because the tests add it at the end, as &user_id=4 or as an empty &user_id=.
const QByteArray kTeaReturnBody =
    "original_invoice_id=15"
    "&return_items=%5B%7B%22product_name%22%3A%22Tea%22%2C%22unit%22%3A%22Cup%22%2C%22return_quantity%22%3A2.0%7D%5D"
    "&return_reason=%D8%AA%D8%A7%D9%84%D9%81&notes=&total_return_amount=10.0&tax_return_percent=15"
    "&final_return_amount=11.5&refund_method=%D9%86%D9%82%D8%AF%D9%8A";

// A line whose product name is not UTF-8 cannot be written as JSON.
ReturnForm brokenReturn()
{
    ReturnForm form = teaReturn();
    // The byte 0xC3 opens a two-byte UTF-8 character and needs a second byte from 0x80 to 0xBF,
    // but 0x28 is an opening parenthesis. Building the value succeeds; the exception comes when it
    // is dumped to text.
    form.returnItems = Json::array({Json{{"product_name", "\xC3\x28"}, {"unit", "Cup"}, {"return_quantity", 1}}});
    return form;
}

using ReturnsData = RemoteDataTest;

// Without a map, getReturnsList supplies get_returns=true itself; with one, the caller's keys are
// posted as given. The user is the second argument of submitReturn and goes at the end of the
// form.
TEST_F(ReturnsData, SalesReturnsPostEveryOperationToTheOneEndpoint)
{
    OnlineReturnsSalesInvoiceData returns(crud);
    const QString path = "/sales_invoice/returns_sales_invoice.php";
    checkCalls({
        {"getReturnsList without a map", [&] { return returns.getReturnsList(); }, path, "get_returns=true"},
        {"getReturnsList", [&] { return returns.getReturnsList(map(R"({"user_type":"user","get_returns":"true","branch_id":"2"})")); },
         path, "user_type=user&get_returns=true&branch_id=2"},
        {"getReturnDetails", [&] { return returns.getReturnDetails(5); }, path, "return_id=5"},
        {"searchInvoice", [&] { return returns.searchInvoice("INV 15"); }, path, "invoice_barcode=INV+15"},
        {"submitReturn", [&] { return asResult(returns.submitReturn(teaReturn(), "4")); }, path, kTeaReturnBody + "&user_id=4"},
    });
}

// Unlike the sales side, submitReturn is given no user here and reads the stored id when called,
// so the same object posts user_id= before the setting is stored and user_id=4 after it.
TEST_F(ReturnsData, PurchaseReturnsPostEveryOperationWithTheSignedInUser)
{
    OnlineReturnsPurchasesInvoiceData returns(crud);
    const QString path = "/purchases_invoice/returns_purchases_invoice.php";
    // Setting "id" absent: the user goes as the empty text.
    checkCalls({
        {"getReturnsList", [&] { return returns.getReturnsList(map(R"({"user_type":"admin","get_returns":"true"})")); },
         path, "user_type=admin&get_returns=true"},
        {"getReturnDetails", [&] { return returns.getReturnDetails(5); }, path, "return_id=5"},
        {"searchInvoice", [&] { return returns.searchInvoice("PUR-9"); }, path, "invoice_barcode=PUR-9"},
        {"submitReturn without a user", [&] { return asResult(returns.submitReturn(teaReturn())); }, path, kTeaReturnBody + "&user_id="},
    });
    env.store().setString("id", "4");
    checkCalls({
        {"submitReturn", [&] { return asResult(returns.submitReturn(teaReturn())); }, path, kTeaReturnBody + "&user_id=4"},
    });
}

TEST_F(ReturnsData, AnErrorInsideTheOperationAnswersTheErrorMapAndSendsNothing)
{
    OnlineReturnsSalesInvoiceData sales(crud);
    OnlineReturnsPurchasesInvoiceData purchases(crud);
    const std::vector<std::pair<const char *, std::function<QCoro::Task<RequestResult>()>>> calls = {
        {"sales", [&] { return asResult(sales.submitReturn(brokenReturn(), "4")); }},
        {"purchases", [&] { return asResult(purchases.submitReturn(brokenReturn())); }},
    };
    for (const auto &[side, call] : calls) {
        SCOPED_TRACE(side);
        // Cleared on each pass, so the check after the loop sees the lines of the last call, which
        // is purchases.
        consoleLines.clear();
        const RequestResult answer = run(call);
        // ASSERT ends the test here if the answer holds no map, before the pointer is followed.
        ASSERT_NE(replyOf(answer), nullptr);
        const Json &reply = *replyOf(answer);
        EXPECT_EQ(reply.size(), 2u);
        EXPECT_EQ(reply.value("status", ""), "error");
        // Just the start is compared, since the rest is the JSON library's own wording.
        EXPECT_TRUE(QString::fromStdString(reply.value("message", "")).startsWith("خطأ في الاتصال: [json.exception"));
        // Nothing else in this test sends a request, so the count can be compared with 0 directly.
        EXPECT_EQ(server.requestCount(), 0);
    }
    EXPECT_TRUE(consoleLines.last().startsWith("❌ خطأ في معالجة المرتجع: [json.exception")) << consoleLines.last();
}

TEST_F(ReturnsData, ConsoleShowsTheSalesAnswerAndWarnsOfPurchaseLinesWithoutUnit)
{
    // A fixed reply makes the raw text printed to the console predictable.
    server.setDefaultReply({200, R"({"status":"success","return_id":8})", "application/json"});
    OnlineReturnsSalesInvoiceData sales(crud);
    run([&] { return asResult(sales.submitReturn(teaReturn(), "4")); });
    // Taking the last three lines leaves out what was printed before the answer arrived.
    EXPECT_EQ(consoleLines.mid(consoleLines.size() - 3),
              QStringList({"🔍 Raw Response من السيرفر:", R"({"status":"success","return_id":8})", "Response Type: Map"}));
    // Offline, the answer is a status and not a map, so the type line changes and the status name
    // is printed in place of the raw text.
    online = false;
    run([&] { return asResult(sales.submitReturn(teaReturn(), "4")); });
    EXPECT_EQ(consoleLines.mid(consoleLines.size() - 2),
              QStringList({"StatusRequest.offlineFailure", "Response Type: StatusRequest"}));
    // Needed before the purchase call below, which expects a success reply.
    online = true;

    OnlineReturnsPurchasesInvoiceData purchases(crud);
    ReturnForm form = teaReturn();
    // The three lines cover a unit that is filled, empty and absent. The empty one prints as
    // nothing and the absent one as null, and both bring a warning. Quantities print as written,
    // 2.0 and 1.
    form.returnItems = map(R"([{"product_name":"Tea","unit":"Cup","return_quantity":2.0},
                              {"product_name":"Sugar","unit":"","return_quantity":1},
                              {"product_name":"Salt","return_quantity":3}])");
    // The comparison below starts at index 0, so the lines of the sales calls must go first.
    consoleLines.clear();
    const RequestResult answer = run([&] { return asResult(purchases.submitReturn(form)); });
    EXPECT_TRUE(isSuccessReply(answer));
    const QStringList expected = {
        "=== إرسال المرتجع ===",
        "Original Invoice ID: 15",
        R"(Return Items: [{"product_name":"Tea","unit":"Cup","return_quantity":2.0},{"product_name":"Sugar","unit":"","return_quantity":1},{"product_name":"Salt","return_quantity":3}])",
        "Return Items Count: 3",
        "Item: Tea, Unit: Cup, Qty: 2.0",
        "Item: Sugar, Unit: , Qty: 1",
        "⚠️ تحذير: الوحدة فارغة للمنتج Sugar",
        "Item: Salt, Unit: null, Qty: 3",
        "⚠️ تحذير: الوحدة فارغة للمنتج Salt",
    };
    EXPECT_EQ(consoleLines.mid(0, expected.size()), expected);
    // The lines without a unit still go out unchanged.
    EXPECT_TRUE(server.lastRequest().body.contains(
        "%7B%22product_name%22%3A%22Sugar%22%2C%22unit%22%3A%22%22%2C%22return_quantity%22%3A1%7D"));
}

} // namespace
