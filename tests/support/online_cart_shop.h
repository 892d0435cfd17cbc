#pragma once

#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "platform/translator.h"
#include "support/cart_shop.h"
#include "support/coro_wait.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// A signed-in user at a station of branch 3 against the loopback server, whose save path
// answers success with invoice 57; the Online cart is registered as its screen registers
// it, under the shared cart's type.
template <class Presenter, class Cart, class Notice, class OnlineCart>
struct OnlineCartShop : CartShop<Presenter, Cart, Notice> {
    LoopbackServer server;
    Crud *crud = nullptr;
    QString savePath;

    explicit OnlineCartShop(QString path) : savePath(std::move(path))
    {
        crud = connectToLoopback(server);
        this->t.store().setString("selected_branch_id", "3");
        this->t.env().services().setLang(QStringLiteral("ar"));
        server.reply(savePath, {.body = R"({"status":"success","invoice_id":"57"})"});
    }
    void registerOnlineCart() { this->cart = Registry::instance().put<Cart>(std::make_unique<OnlineCart>()); }

    int savePosts() const
    {
        int n = 0;
        for (const LoopbackServer::Request &r : server.requests())
            n += r.path == savePath;
        return n;
    }
    // The last save request sent (empty when none was).
    LoopbackServer::Request lastSave() const
    {
        LoopbackServer::Request posted;
        for (const LoopbackServer::Request &r : server.requests())
            if (r.path == savePath)
                posted = r;
        return posted;
    }
    const RecordingDialogs::Snack *lastSnack()
    {
        return this->dialogs.snacks.empty() ? nullptr : &this->dialogs.snacks.back();
    }
};

// Only the server's success clears the cart; every other answer keeps it and says why,
// and an answer that never came is not sent again until the lines are cleared. `refusal`
// is the server's message on a refusal; `fill` puts the same three lines in the cart.
template <class Shop>
void expectEveryOutcomeOtherThanSuccessKeepsTheCart(const char *refusal, void (Shop::*fill)())
{
    using namespace std::chrono_literals;
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        bool offline;
        QString message;   // empty: the outcome-unknown text
        int postsAfterSecondPress;
        bool hangUp = false;   // the server reads the request and closes without an answer
    };
    const std::vector<Case> cases = {
        {"refused", {.body = QStringLiteral(R"({"status":"failure","message":"%1"})").arg(QString::fromUtf8(refusal)).toUtf8()},
         false, QString::fromUtf8(refusal), 2},
        {"refused without a message", {.body = R"({"status":"failure"})"}, false, trKey("177"), 2},
        {"HTTP 400", {.status = 400, .body = "oops"}, false, online_texts::serverError(), 2},
        // A server error may come after the invoice was stored.
        {"HTTP 500 without a readable answer", {.status = 500, .body = "oops"}, false, QString(), 1},
        {"HTTP 500 saying why", {.status = 500, .body = R"({"status":"failure","message":"locked"})"}, false,
         QStringLiteral("locked"), 2},
        {"offline", {}, true, online_texts::notReached(), 0},
        {"answer lost", {.never = true}, false, QString(), 1},
        {"connection closed after the request was read", {}, false, QString(), 1, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Shop s;
        s.crud->setTransferTimeout(300ms);
        if (k.offline)
            s.crud->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return false; });
        s.server.reply(s.savePath, k.reply);
        HangUpFront front(s.server);
        const auto posts = [&] { return s.savePosts() + front.hungUpCount(s.savePath); };
        if (k.hangUp) {
            front.hangUpOn(s.savePath);
            AppLink::setServer(front.url(QStringLiteral("/api")));
        }
        (s.*fill)();
        coro::wait(s.cart->saveAndPrintInvoice());
        if (k.hangUp) {
            EXPECT_EQ(front.hungUpCount(s.savePath), 1);   // sent once, never again on a new connection
            AppLink::setServer(s.server.url(QStringLiteral("/api")));
        }
        EXPECT_EQ(s.cart->cartItems().size(), 3u);
        EXPECT_TRUE(s.presenter.shown.empty());
        EXPECT_FALSE(s.cart->isSaving());
        ASSERT_NE(s.lastSnack(), nullptr);
        EXPECT_EQ(s.lastSnack()->title, k.message.isEmpty() ? trKey("483") : trKey("105"));
        EXPECT_EQ(s.lastSnack()->message, k.message.isEmpty() ? online_texts::outcomeUnknown() : k.message);
        EXPECT_EQ(s.cart->outcomeUnknown(), k.message.isEmpty());
        coro::wait(s.cart->saveInvoice());
        EXPECT_EQ(posts(), k.postsAfterSecondPress);
        if (k.message.isEmpty()) {
            // Started again from an empty cart, the next invoice is sent.
            s.cart->clearCart();
            s.server.reply(s.savePath, {.body = R"({"status":"success","invoice_id":"58"})"});
            (s.*fill)();
            coro::wait(s.cart->saveInvoice());
            EXPECT_EQ(posts(), 2);
            EXPECT_TRUE(s.cart->cartItems().empty());
        }
    }
}

// A way the screen offers to empty the cart (Delete All, removing each line, a new cart).
template <class Shop>
struct EmptyingWay {
    const char *name;
    std::function<void(Shop &)> empty;
};

// After a save whose outcome is unknown the same cart is never sent again, but a cart
// emptied by any way the screen offers is a new one: ringing it up again sends it once.
template <class Shop>
void expectAnEmptiedCartIsSentAfterAnUnknownOutcome(void (Shop::*fill)(), const std::vector<EmptyingWay<Shop>> &ways)
{
    for (const EmptyingWay<Shop> &way : ways) {
        SCOPED_TRACE(way.name);
        Shop s;
        s.server.reply(s.savePath, {.status = 500, .body = "oops"});
        (s.*fill)();
        coro::wait(s.cart->saveInvoice());
        ASSERT_TRUE(s.cart->outcomeUnknown());
        coro::wait(s.cart->saveInvoice());
        EXPECT_EQ(s.savePosts(), 1);

        way.empty(s);
        EXPECT_TRUE(s.cart->cartItems().empty());
        s.server.reply(s.savePath, {.body = R"({"status":"success","invoice_id":"58"})"});
        (s.*fill)();
        coro::wait(s.cart->saveInvoice());
        EXPECT_EQ(s.savePosts(), 2);
        EXPECT_TRUE(s.cart->cartItems().empty());
        ASSERT_EQ(s.presenter.shown.size(), 1u);
        EXPECT_EQ(s.presenter.shown.back().invoiceNumber, "58");
    }
}

// A save is judged by what the reply says, whatever its HTTP status: a success stores the
// invoice with its number, so that it is never sent again.
template <class Shop>
void expectASuccessAnswerStoresWhateverTheStatus(void (Shop::*fill)())
{
    for (const int status : {200, 201, 400, 500, 503}) {
        SCOPED_TRACE(status);
        Shop s;
        s.server.reply(s.savePath, {.status = status, .body = R"({"status":"success","invoice_id":"59"})"});
        (s.*fill)();
        coro::wait(s.cart->saveInvoice());
        EXPECT_TRUE(s.cart->cartItems().empty());
        EXPECT_FALSE(s.cart->outcomeUnknown());
        coro::wait(s.cart->saveInvoice());
        EXPECT_EQ(s.savePosts(), 1);
    }
}

// A cart the mode must refuse before anything is sent: `spoil` breaks the filled cart;
// the refusal's text starts with `message` (empty: any text).
template <class Shop>
struct SpoiledCart {
    const char *name;
    std::function<void(Shop &)> spoil;
    QString message;
};

template <class Shop>
void expectRefusedBeforeAnyRequest(const std::vector<SpoiledCart<Shop>> &cases, void (Shop::*fill)())
{
    for (const SpoiledCart<Shop> &k : cases) {
        SCOPED_TRACE(k.name);
        Shop s;
        (s.*fill)();
        k.spoil(s);
        coro::wait(s.cart->saveInvoice());
        EXPECT_EQ(s.savePosts(), 0);
        EXPECT_EQ(s.cart->cartItems().size(), 3u);
        ASSERT_NE(s.lastSnack(), nullptr);
        if (!k.message.isEmpty()) {
            EXPECT_TRUE(s.lastSnack()->message.startsWith(k.message)) << s.lastSnack()->message.toStdString();
        }
    }
}
