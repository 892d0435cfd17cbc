#include "controller/online_controller/online_purchases_cart_controller/online_purchases_cart_controller.h"
#include "core/class/crud.h"
#include "core/functions/money.h"
#include "platform/translator.h"
#include "support/cart_items.h"
#include "support/cart_backend_meanwhile.h"
#include "support/coro_wait.h"
#include "support/online_cart_shop.h"
#include "support/online_replies.h"
#include "support/purchase_cents.h"

#include <QCoreApplication>
#include <QMap>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;

const QString kSavePath = QStringLiteral("/api/purchases_invoice/add_purchases_invoice.php");

// A signed-in user at a station of branch 3, buying against the loopback server.
struct OnlinePurchaseShop
    : OnlineCartShop<PurchaseSuccessPresenter, LocalPurchasesCartController, SavedPurchaseNotice, OnlinePurchasesCartController> {
    OnlinePurchaseShop() : OnlineCartShop(kSavePath) { registerOnlineCart(); }

    SupplierModel supplier(const char *id) const
    {
        SupplierModel s;
        s.id = QString::fromLatin1(id);
        s.name = QStringLiteral("مؤسسة النور");
        return s;
    }
    // Sugar: 2 cartons at 50 and 5 bags at 4 (two lines, one item); water 1 at 80 without
    // a unit: 200 before tax.
    void fill()
    {
        const ItemsModel sugar = cartItem(21, "سكر", "Sugar");
        cart->addToCart(sugar, 2, QStringLiteral("كرتون"), 50);
        cart->addToCart(sugar, 5, QStringLiteral("كيس"), 4);
        cart->addToCart(cartItem(22, "ماء", "Water"), 1, std::nullopt, 80);
    }
};

} // namespace

// The posted form, field by field and in order, with the lines as JSON text (no add-ons):
// the same item in two units stays two lines. After the save the supplier goes with the
// lines, so the next invoice names none unless one is chosen again.
TEST(OnlinePurchaseCart, APurchaseIsPostedAsTheServerReadsItThenShownAndCleared)
{
    OnlinePurchaseShop s;
    s.fill();
    s.cart->selectSupplier(s.supplier("9"));
    s.cart->setSelectedPaymentMethod("deferred");
    s.cart->discountController()->setText("٥٠");   // typed in Arabic digits, posted as 50
    coro::wait(s.cart->saveInvoice());

    ASSERT_EQ(s.savePosts(), 1);
    const Json items = Json::parse(R"([
        {"product_id":"21","product_name":"سكر","quantity":2,"unit_price":50.0,"total_price":100.0,"unit":"كرتون"},
        {"product_id":"21","product_name":"سكر","quantity":5,"unit_price":4.0,"total_price":20.0,"unit":"كيس"},
        {"product_id":"22","product_name":"ماء","quantity":1,"unit_price":80.0,"total_price":80.0,"unit":""}])");
    Json expected = Json::object();
    // 200 + 15 % = 230; half of it off.
    for (const auto &[name, value] : std::vector<std::pair<const char *, std::string>>{
             {"branch_id", "3"}, {"user_id", "1"}, {"total_amount", "200.0"}, {"tax_percent", "15"},
             {"discount_percent", "50"}, {"tax_amount", "30.0"}, {"discount_amount", "115.0"},
             {"final_amount", "115.0"}, {"selected_payment_method", "deferred"}, {"notes", ""},
             {"items", json::dump(items).toStdString()}, {"supplier_id", "9"}})
        expected[name] = value;
    const LoopbackServer::Request posted = s.lastSave();
    EXPECT_EQ(posted.method, "POST");
    EXPECT_EQ(QString::fromUtf8(posted.body), QString::fromUtf8(formEncode(expected)));

    ASSERT_EQ(s.presenter.shown.size(), 1u);
    EXPECT_EQ(s.presenter.shown[0].invoiceNumber, "57");
    EXPECT_EQ(s.presenter.shown[0].paymentMethod, "deferred");
    EXPECT_TRUE(s.cart->cartItems().empty());
    EXPECT_FALSE(s.cart->selectedSupplier());
    EXPECT_TRUE(s.cart->supplierNameController()->text().isEmpty());
    EXPECT_FALSE(s.cart->isSaving());
    // The saved purchase stays printable from the dialog although the cart is empty.
    EXPECT_EQ(s.cart->purchaseToPrint("57").lines.size(), 3u);

    // A second press finds nothing to send.
    coro::wait(s.cart->saveInvoice());
    EXPECT_EQ(s.savePosts(), 1);
    ASSERT_NE(s.lastSnack(), nullptr);
    EXPECT_EQ(s.lastSnack()->message, trKey("176"));

    // The next cash purchase goes without a supplier, as the panel shows.
    s.fill();
    s.cart->setSelectedPaymentMethod("cash");
    s.cart->setTaxEnabled(false);
    coro::wait(s.cart->saveInvoice());
    ASSERT_EQ(s.savePosts(), 2);
    const QByteArray body = s.server.requests().back().body;
    EXPECT_FALSE(body.contains("supplier_id"));
    EXPECT_TRUE(body.contains("tax_percent=0&"));
    EXPECT_TRUE(body.contains("tax_amount=0.0&"));
}

// The purchase form posts the figures the purchase shows, to the cent, each line as its
// lines' total counts it: the server keeps what the paper prints.
TEST(OnlinePurchaseCart, ThePurchasePostsTheCentsItShows)
{
    for (const purchase_cents::Case &k : purchase_cents::cases()) {
        SCOPED_TRACE(k.name);
        OnlinePurchaseShop s;
        for (size_t i = 0; i < k.lines.size(); ++i)
            s.cart->addToCart(cartItem(31 + qint64(i), "صنف", "Item"), k.lines[i].quantity, std::nullopt, k.lines[i].price);
        s.cart->taxController()->setText(QString::fromLatin1(k.tax));
        s.cart->discountController()->setText(QString::fromLatin1(k.discount));
        s.cart->setChangeDiscount(k.roundDown);
        coro::wait(s.cart->saveInvoice());
        ASSERT_EQ(s.savePosts(), 1);
        QMap<QString, QString> fields;
        for (const auto &[key, value] : online_test::fieldsOf(s.lastSave().body))
            fields[key] = value;
        const std::pair<const char *, const char *> figures[] = {{"total_amount", k.subtotal},
                                                                 {"tax_amount", k.vat},
                                                                 {"discount_amount", k.discountAmount},
                                                                 {"final_amount", k.net}};
        for (const auto &[field, figure] : figures)
            EXPECT_EQ(fields[QString::fromLatin1(field)].toDouble(), QString::fromLatin1(figure).toDouble()) << field;
        const Json items = Json::parse(fields[QStringLiteral("items")].toStdString());
        ASSERT_EQ(items.size(), k.lines.size());
        for (size_t i = 0; i < k.lines.size(); ++i)
            EXPECT_EQ(items[i]["total_price"].get<double>(), QString::fromLatin1(k.lines[i].total).toDouble());
    }
}

// The user changes the lines and totals after the purchase was taken for posting and
// before it is sent: the server gets the purchase taken, and the print shows it.
TEST(OnlinePurchaseCart, ThePurchasePostedIsTheOneTakenNotTheCartAsItIsNow)
{
    OnlinePurchaseShop s;
    Registry::instance().remove<LocalPurchasesCartController>();
    auto backend = std::make_unique<PurchaseBackendMeanwhile>(std::make_unique<OnlinePurchasesCartBackend>(s.crud));
    PurchaseBackendMeanwhile *store = backend.get();
    s.cart = Registry::instance().put(std::make_unique<LocalPurchasesCartController>(std::move(backend)));
    s.fill();
    s.cart->discountController()->setText("10");
    const PurchaseSnapshot taken = s.cart->snapshot();
    store->meanwhile = [&] {
        s.cart->removeLine(0);
        s.cart->discountController()->setText("50");
        s.cart->setTaxEnabled(false);
    };
    coro::wait(s.cart->saveInvoice());

    ASSERT_EQ(s.savePosts(), 1);
    const Json expected = OnlinePurchasesCartBackend(s.crud).purchaseForm(taken, QStringLiteral("1"));
    EXPECT_EQ(QString::fromUtf8(s.lastSave().body), QString::fromUtf8(formEncode(expected)));
    const PurchaseSnapshot printed = s.cart->purchaseToPrint("57");
    EXPECT_EQ(printed.lines.size(), 3u);
    EXPECT_NEAR(printed.finalAmount(), taken.finalAmount(), 1e-9);
}

// Only the server's success clears the cart; every other answer keeps it and says why,
// and an answer that never came is not sent again until the lines are cleared.
TEST(OnlinePurchaseCart, EveryOutcomeOtherThanSuccessKeepsTheCart)
{
    expectEveryOutcomeOtherThanSuccessKeepsTheCart<OnlinePurchaseShop>("Supplier closed", &OnlinePurchaseShop::fill);
}

// Delete All, the lines removed one by one or item by item, or a new purchase.
TEST(OnlinePurchaseCart, AnEmptiedCartIsSentAfterAnUnknownOutcome)
{
    expectAnEmptiedCartIsSentAfterAnUnknownOutcome<OnlinePurchaseShop>(
        &OnlinePurchaseShop::fill, {{"Delete All", [](OnlinePurchaseShop &s) { s.cart->clearCart(); }},
                                    {"each line removed", [](OnlinePurchaseShop &s) {
                                         while (!s.cart->cartItems().empty())
                                             s.cart->removeLine(0);
                                     }},
                                    {"each item removed", [](OnlinePurchaseShop &s) {
                                         s.cart->removeFromCart(QStringLiteral("21"));
                                         s.cart->removeFromCart(QStringLiteral("22"));
                                     }}});
}

TEST(OnlinePurchaseCart, ASuccessAnswerStoresTheInvoiceWhateverTheHttpStatus)
{
    expectASuccessAnswerStoresWhateverTheStatus<OnlinePurchaseShop>(&OnlinePurchaseShop::fill);
}

// Refused before anything is sent: percents the totals would not apply, no branch at the
// station, no signed-in user, credit without a supplier.
TEST(OnlinePurchaseCart, APurchaseThatCannotStandIsRefusedBeforeAnyRequest)
{
    const std::vector<SpoiledCart<OnlinePurchaseShop>> cases = {
        {"discount 150", [](OnlinePurchaseShop &s) { s.cart->discountController()->setText("150"); }, {}},
        {"tax in letters", [](OnlinePurchaseShop &s) { s.cart->taxController()->setText("abc"); }, {}},
        {"no branch", [](OnlinePurchaseShop &s) { s.t.store().remove("selected_branch_id"); }, trKey("1351")},
        {"empty branch", [](OnlinePurchaseShop &s) { s.t.store().setString("selected_branch_id", ""); }, trKey("1351")},
        {"no user", [](OnlinePurchaseShop &s) { s.t.store().remove("id"); }, trKey("695")},
        {"credit without supplier", [](OnlinePurchaseShop &s) { s.cart->setSelectedPaymentMethod("deferred"); }, {}},
    };
    expectRefusedBeforeAnyRequest(cases, &OnlinePurchaseShop::fill);
}

// Stored by the server but not printed (no printer): the purchase is over all the same,
// the dialog says why it did not print, and pressing Save again sends nothing.
TEST(OnlinePurchaseCart, APrintFailureAfterTheSaveNeverSendsItAgain)
{
    OnlinePurchaseShop s;
    s.t.store().setBool("auto_print", true);
    s.t.store().setBool("printer_configured", true);   // straight to a printer, and there is none
    s.fill();
    coro::wait(s.cart->saveAndPrintInvoice());
    EXPECT_EQ(s.savePosts(), 1);
    ASSERT_EQ(s.presenter.shown.size(), 1u);
    EXPECT_FALSE(s.presenter.shown[0].printed);
    EXPECT_FALSE(s.presenter.shown[0].printError.isEmpty());
    EXPECT_TRUE(s.cart->cartItems().empty());
    coro::wait(s.cart->saveAndPrintInvoice());
    EXPECT_EQ(s.savePosts(), 1);
}

// A station without a branch is told so once the screen stands; with one, nothing is said.
TEST(OnlinePurchaseCart, AStationWithoutABranchIsToldAtTheStart)
{
    for (const bool branch : {true, false}) {
        SCOPED_TRACE(branch);
        OnlinePurchaseShop s;
        if (!branch)
            s.t.store().remove("selected_branch_id");
        auto *cart = Registry::instance().put(std::make_unique<OnlinePurchasesCartController>());
        int told = 0;
        QObject::connect(cart, &OnlinePurchasesCartController::branchMissing, [&told] { ++told; });
        for (int i = 0; i < 20 && !told; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        EXPECT_EQ(told, branch ? 0 : 1);
    }
}
