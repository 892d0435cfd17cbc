// What the returns history says when one return's details cannot be shown: each side has
// its own words, whichever mode's store answered.
#include "controller/local_controller/local_returns_controller/local_returns_invoice_view_controller.h"
#include "support/coro_wait.h"

#include <stdexcept>

#include "../sale_print/sale_print_fixture.h"

namespace {

// A store whose details answer is set by the test: a reply, a failed request, or an error.
class ScriptedBackend : public ReturnsHistoryBackend {
public:
    // Must be set before a details request: calling an empty std::function throws
    // std::bad_function_call.
    std::function<RequestResult()> answer;

    // Runs the continuation at once, so nothing waits for the store to open.
    void whenReady(std::function<void()> then) override { then(); }
    bool pagesInStore() const override { return false; }
    QCoro::Task<RequestResult> list() override { co_return Json{{"status", "success"}, {"data", Json::array()}}; }
    QCoro::Task<RequestResult> page(Json) override { co_return Json{{"status", "success"}, {"data", Json::array()}}; }
    // answer() runs inside the coroutine, so what it throws is held by the task and rethrown to
    // the awaiting controller, as a failing store's error would be.
    QCoro::Task<RequestResult> details(QString) override { co_return answer(); }
    QCoro::Task<document_company::Header> company() override { co_return document_company::Header{}; }
};

class ReturnDetailsAnswers : public SalePrintFixture {
protected:
    // The expected texts come from trKey while the test runs, so the language is fixed before the
    // test body starts.
    ReturnDetailsAnswers() { setLanguage(QStringLiteral("en")); }

    // Searches from the newest snack back for one titled with text 105 and returns its message, or
    // an empty string if there is none.
    QString lastError() const
    {
        for (auto it = dialogs.snacks.rbegin(); it != dialogs.snacks.rend(); ++it)
            if (it->title == trKey("105"))
                return it->message;
        return {};
    }
};

} // namespace

// Runs each answer on both sides. A reason given by the store is shown as it is on both; without
// one, sales says 503 and purchase 502. For an error or a missing reply, sales appends the cause
// to 502 while purchase says 479 alone.
TEST_F(ReturnDetailsAnswers, EachSideSaysItsOwnFailure)
{
    struct Case {
        const char *name;
        std::function<RequestResult()> answer;
        QString sales, purchase;
    };
    const std::vector<Case> cases{
        {"a refusal with its reason", [] { return RequestResult(Json{{"status", "error"}, {"message", "Return invoice not found"}}); },
         QStringLiteral("Return invoice not found"), QStringLiteral("Return invoice not found")},
        {"a refusal without a reason", [] { return RequestResult(Json{{"status", "error"}}); }, trKey("503"), trKey("502")},
        {"the store raised an error", []() -> RequestResult { throw std::runtime_error("disk I/O error"); },
         trKey("502") + QStringLiteral("disk I/O error"), trKey("479")},
        {"no reply came", [] { return RequestResult(StatusRequest::offlineFailure); }, trKey("502") + trKey("737"), trKey("479")},
    };
    for (const bool purchase : {false, true}) {
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(purchase ? "purchase: " : "sales: ") + k.name);
            auto backend = std::make_unique<ScriptedBackend>();
            // Set before the move below, after which this pointer is empty.
            backend->answer = k.answer;
            LocalReturnsInvoiceViewController c(purchase, std::move(backend));
            dialogs.snacks.clear();
            EXPECT_FALSE(coro::wait(c.getReturnDetails(QStringLiteral("12"))));
            EXPECT_EQ(lastError(), purchase ? k.purchase : k.sales);
            EXPECT_TRUE(c.shownReturn().is_null());
        }
    }
}

// A success that carries no return opens nothing: the lines are kept, the return is not.
TEST_F(ReturnDetailsAnswers, ASuccessWithoutTheReturnOpensNothing)
{
    auto backend = std::make_unique<ScriptedBackend>();
    backend->answer = [] {
        // Status is success and one line is present, but there is no entry for the return itself.
        return RequestResult(Json{{"status", "success"}, {"return_details", Json::array({{{"product_name", "Tea"}}})}});
    };
    LocalReturnsInvoiceViewController c(false, std::move(backend));
    EXPECT_FALSE(coro::wait(c.getReturnDetails(QStringLiteral("12"))));
    EXPECT_TRUE(c.shownReturn().is_null());
    EXPECT_EQ(c.shownReturnLines().size(), 1u);
    // No snack titled 105 appears here; the false result alone tells the caller.
    EXPECT_TRUE(lastError().isEmpty());
}
