#include "controller/local_controller/customers/local_view_customers_controller.h"
#include "controller/local_controller/local_party/party_payment_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/suppliers/local_view_supplier_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "data/data_source/local/customers_data/local_customers_data.h"
#include "support/cart_items.h"
#include "support/coro_wait.h"
#include "parties_fixture.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

// Opens the payment dialog's state for a party on its list, as the row's button does.
template <class List>
PartyPaymentController *openPayment(List *list, qint64 id, const QString &name)
{
    PartyPaymentController *ready = nullptr;
    QObject::connect(list, &LocalPartyListController::paymentReady, list,
                     [&ready](PartyPaymentController *p) { ready = p; });
    coro::wait(list->openPayment(QString::number(id), name));
    return ready;
}

struct NoSaleNotice : SaleSuccessPresenter {
    void show(LocalSalesCartController *, const SavedSaleNotice &) override {}
};

} // namespace

// A credit sale of 300 rung up on the sales screen, then paid by the customer in two
// payments from the customers list: the balance falls by each payment, the invoice shows
// what is left, and the invoice row itself never changes.
TEST(PartyPayments, ACreditSaleThenPaymentsAgainstIt)
{
    PartiesShop s;
    NoSaleNotice notice;
    SaleSuccessPresenter::install(&notice);
    const qint64 category = s.t.addCategory();
    const qint64 tea = s.t.addItem(category, "شاي", "Tea", "111");
    s.t.addUnit(tea, "كرتون", "Carton", 100, 10);
    s.t.addStock(tea, "كرتون", 10);
    const qint64 customer = s.t.addCustomer("سالم", 0);
    auto *cart = Registry::instance().put(std::make_unique<LocalSalesCartController>());
    cart->addToCart(cartItem(tea, "شاي", "Tea"), 3, QStringLiteral("كرتون"), 100);
    cart->setTaxEnabled(false);
    cart->setSelectedPaymentMethod("deferred");
    cart->selectCustomer(CustomersModel::fromJson(s.t.db().queryFirst("SELECT * FROM customers WHERE id = ?", {customer})));
    coro::wait(cart->saveInvoice());
    SaleSuccessPresenter::install(nullptr);
    const SqlRow sale = s.t.db().queryFirst("SELECT * FROM sales_invoices ORDER BY id DESC LIMIT 1");
    ASSERT_EQ(sqlvalue::text(sale["selected_payment_method"]), "deferred");
    const qint64 invoice = sqlvalue::integer(sale["id"]);
    EXPECT_DOUBLE_EQ(s.balanceOf("customers", customer), 300);

    auto *list = Registry::instance().putNew<LocalViewCustomersControllerImp>();
    coro::wait(list->getData());
    PartyPaymentController *payment = openPayment(list, customer, "سالم");
    ASSERT_NE(payment, nullptr);
    ASSERT_EQ(payment->invoices.size(), 1u);
    EXPECT_EQ(payment->invoices[0].id, QString::number(invoice));
    EXPECT_DOUBLE_EQ(payment->invoices[0].remaining, 300);

    payment->choose(QString::number(invoice));
    EXPECT_EQ(payment->amount->text(), "300.00");   // the whole remainder is proposed

    // Refused amounts: a message under the field, nothing written.
    struct Bad {
        const char *typed;
        const char *key;
    };
    for (const Bad &bad : {Bad{"", "301"}, Bad{"0", "301"}, Bad{"-5", "301"}, Bad{"abc", "301"}, Bad{"nan", "301"},
                           Bad{"inf", "301"}, Bad{"1e2", "301"}, Bad{"0x10", "301"}, Bad{"1,0,0", "301"},
                           Bad{"300.01", "302"}, Bad{"3,000", "302"}}) {
        SCOPED_TRACE(bad.typed);
        payment->amount->setText(QString::fromLatin1(bad.typed));
        EXPECT_FALSE(coro::wait(payment->confirm()));
        EXPECT_EQ(payment->amountError, trKey(bad.key));
    }
    EXPECT_EQ(s.t.count("customers_payments"), 0);
    EXPECT_DOUBLE_EQ(s.balanceOf("customers", customer), 300);

    payment->amount->setText("100");
    payment->setPaymentMethod("bank");
    payment->notes->setText("  دفعة أولى  ");
    ASSERT_TRUE(coro::wait(payment->confirm()));
    EXPECT_EQ(s.lastSnack()->message, trKey("303"));
    const SqlRow paid = s.t.db().queryFirst("SELECT * FROM customers_payments");
    EXPECT_EQ(sqlvalue::integer(paid["invoice_id"]), invoice);
    EXPECT_DOUBLE_EQ(sqlvalue::number(paid["paid_amount"]), 100);
    EXPECT_EQ(sqlvalue::text(paid["payment_method"]), "bank");
    EXPECT_EQ(sqlvalue::text(paid["notes"]), "دفعة أولى");
    EXPECT_DOUBLE_EQ(s.balanceOf("customers", customer), 200);

    // The invoice row is untouched; the next opening offers what is left.
    const SqlRow after = s.t.db().queryFirst("SELECT * FROM sales_invoices WHERE id = ?", {invoice});
    EXPECT_EQ(sqlvalue::text(after["selected_payment_method"]), "deferred");
    EXPECT_DOUBLE_EQ(sqlvalue::number(after["final_amount"]), 300);
    payment = openPayment(list, customer, "سالم");
    ASSERT_NE(payment, nullptr);
    ASSERT_EQ(payment->invoices.size(), 1u);
    EXPECT_DOUBLE_EQ(payment->invoices[0].remaining, 200);

    // A return of 50 against the credit invoice came off the balance, so it is no longer payable.
    s.t.db().insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
                    "final_return_amount, refund_method) VALUES (?, 50, 0, 50, 'رصيد عميل')",
                    {invoice});
    s.t.db().execute("UPDATE customers SET balance = balance - 50 WHERE id = ?", {customer});
    payment = openPayment(list, customer, "سالم");
    ASSERT_NE(payment, nullptr);
    EXPECT_DOUBLE_EQ(payment->invoices[0].remaining, 150);
    payment->choose(QString::number(invoice));
    ASSERT_TRUE(coro::wait(payment->confirm()));
    EXPECT_DOUBLE_EQ(s.balanceOf("customers", customer), 0);

    // Settled: no dialog, the warning instead.
    EXPECT_EQ(openPayment(list, customer, "سالم"), nullptr);
    EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kWarning);
    EXPECT_EQ(s.lastSnack()->message, trKey("402"));
}

// Suppliers pay through the same dialog; the limit is the remainder in cents on both sides.
TEST(PartyPayments, SuppliersShareTheRuleOfCents)
{
    PartiesShop s;
    const qint64 supplier = s.t.addSupplier("مورد", 149.996);
    const qint64 invoice = s.t.db().insert("INSERT INTO purchases_invoices (supplier_id, total_amount, tax_amount, "
                                           "discount_amount, final_amount, selected_payment_method) "
                                           "VALUES (?, 149.996, 0, 0, 149.996, 'deferred')",
                                           {QString::number(supplier)});
    auto *list = Registry::instance().putNew<LocalViewSupplierControllerImp>();
    PartyPaymentController *payment = openPayment(list, supplier, "مورد");
    ASSERT_NE(payment, nullptr);
    payment->choose(QString::number(invoice));
    EXPECT_EQ(payment->amount->text(), "150.00");
    payment->amount->setText("150.01");
    EXPECT_FALSE(coro::wait(payment->confirm()));
    EXPECT_EQ(payment->amountError, trKey("302"));
    payment->amount->setText("150");
    ASSERT_TRUE(coro::wait(payment->confirm()));
    EXPECT_EQ(s.t.count("supplier_payments"), 1);
    EXPECT_EQ(openPayment(list, supplier, "مورد"), nullptr);
    EXPECT_EQ(s.lastSnack()->message, trKey("295"));
}

namespace {

// Sends nothing anywhere: records what the dialog would have recorded.
struct RecordingPayments : PartyPaymentBackend {
    std::vector<PartyPaymentController::UnpaidInvoice> open;
    std::vector<Json> sent;
    QCoro::Task<std::optional<std::vector<PartyPaymentController::UnpaidInvoice>>> unpaidInvoices(QString) override
    {
        co_return open;
    }
    QCoro::Task<WriteResult> sendPayment(Json payment) override
    {
        sent.push_back(payment);
        co_return WriteResult{WriteVerdict::done};
    }
};

} // namespace

// Two credit invoices of 17.0875 and 37.0875 (a balance of 54.175): the dialog asks 17.09
// for the first, refuses a cent more on its own and in the database, and paying 17.09
// settles it exactly, so the balance and the other invoice both read 37.09.
TEST(PartyPayments, AnInvoiceOwingFractionsOfACentIsPaidAsShown)
{
    PartiesShop s;
    const qint64 customer = s.t.addCustomer("سالم", 54.175);
    qint64 invoices[2] = {};
    int i = 0;
    for (double amount : {17.0875, 37.0875})
        invoices[i++] = s.t.db().insert("INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, "
                                        "final_amount, selected_payment_method, selected_network_or_cash_payment) "
                                        "VALUES (?, ?, 0, 0, ?, 'deferred', 'cash_payment')",
                                        {QString::number(customer), amount, amount});
    const QString first = QString::number(invoices[0]);

    // A cent above what is owed is refused before anything is sent...
    auto recording = std::make_shared<RecordingPayments>();
    recording->open = {{first, 17.09, 17.0875}};
    PartyPaymentController offline(PartySide::customers(), QString::number(customer), "سالم", nullptr, recording);
    ASSERT_TRUE(coro::wait(offline.load()));
    offline.choose(first);
    EXPECT_EQ(offline.amount->text(), "17.09");
    offline.amount->setText("17.10");
    EXPECT_FALSE(coro::wait(offline.confirm()));
    EXPECT_EQ(offline.amountError, trKey("302"));
    EXPECT_TRUE(recording->sent.empty());
    // ...and by the database when it comes from elsewhere.
    const Json refused = LocalCustomersData().sendPayment({{"customer_id", std::to_string(customer)}, {"invoice_id", invoices[0]},
                                                            {"paid_amount", "17.10"}, {"payment_method", "cash"}, {"notes", ""}});
    EXPECT_EQ(refused, (Json{{"status", "error"}, {"message", trKey("302").toStdString()}}));
    EXPECT_EQ(s.t.count("customers_payments"), 0);

    auto *list = Registry::instance().putNew<LocalViewCustomersControllerImp>();
    PartyPaymentController *payment = openPayment(list, customer, "سالم");
    ASSERT_NE(payment, nullptr);
    payment->choose(first);
    EXPECT_EQ(payment->amount->text(), "17.09");
    ASSERT_TRUE(coro::wait(payment->confirm()));
    EXPECT_EQ(party_balance::text(s.balanceOf("customers", customer)), "37.09");
    payment = openPayment(list, customer, "سالم");
    ASSERT_NE(payment, nullptr);
    ASSERT_EQ(payment->invoices.size(), 1u);   // the first is settled, to the last fraction
    EXPECT_EQ(PartyPaymentController::amountText(payment->invoices[0].remaining), "37.09");
    EXPECT_NEAR(s.balanceOf("customers", customer), payment->invoices[0].owed, 1e-9);
}
