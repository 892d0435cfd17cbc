/*
 * Checks the paper and QR code of an online sale by running the real cart controller against a
 * loopback server. The fixture fixes the clock, connects a client and scripts the server's
 * replies; each test then fills the cart, waits for the print coroutine and inspects the jobs held
 * by the recording printer. Replies and settings must be in place before printInvoice runs, since
 * the print draws on both.
 */
#include "controller/online_controller/online_sales_controller/online_sales_cart_controller.h"
#include "core/class/crud.h"
#include "platform/clock.h"
#include "sale_print_fixture.h"
#include "support/cart_items.h"
#include "support/coro_wait.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "zatca_settings/zatca_qr_service.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Job = RecordingPrintService::Job;

// The receipt of an Online sale: the company, its VAT number and logo come from the
// server, never from the local company row.
class OnlineSaleReceipt : public SalePrintFixture {
protected:
    OnlineSaleReceipt()
    {
        Clock::install(&clock);
        crud = connectToLoopback(server);
        // Bounds the wait for the logo that never arrives, yet stays above the 300 ms delay of the
        // categories reply below; a limit under that delay would fail the department test.
        crud->setTransferTimeout(500ms);
        server.reply(QStringLiteral("/api/company_info/viewcompanyinfo.php"),
                     {.body = R"({"status":"success","data":[{"id":"1","name_ar":"متجر الأمل","name_en":"Hope Store",
                                 "address":"الرياض","phone":"0500000000","tax_number":"300000000000003",
                                 "return_date":"7","logo":"never.png"}]})"});
        // A logo that never comes: the receipt goes out without it once the time-out passes.
        server.reply(QStringLiteral("/api/upload/logo/never.png"), {.never = true});
    }
    ~OnlineSaleReceipt() override
    {
        // The registry owns the cart put there by ringUp, so it is emptied here, while the clock,
        // server and base fixture members still exist.
        Registry::instance().clear();
        Clock::install(nullptr);
    }

    OnlineSalesCartController *ringUp()
    {
        // Registered under the base type, so a lookup of LocalSalesCartController yields the
        // online cart; put returns that base type too, hence the cast at the end.
        auto *cart = Registry::instance().put<LocalSalesCartController>(std::make_unique<OnlineSalesCartController>());
        ItemsModel burger = cartItem(11, "برجر", "Burger");
        // Matches the id of the kitchen category served in the department test.
        burger.itemsCategoriesId = QStringLiteral("4");
        // 2 × 20 = 40, plus add-ons of 2 × 2.50 = 5, makes a line of 45.
        cart->addToCart(burger, 2, QStringLiteral("حبة"), 20, {InvoiceAddonsModel(QStringLiteral("جبن"), 2.5, 2)}, 5);
        cart->addToCart(cartItem(12, "ماء", "Water"), 1, std::nullopt, 5);
        return static_cast<OnlineSalesCartController *>(cart);
    }

    FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 5))};
    LoopbackServer server;
    Crud *crud = nullptr;
};

TEST_F(OnlineSaleReceipt, TheReceiptCarriesTheServersCompanyAndItsQrReadsBack)
{
    // A local company that must not show.
    addCompany(QStringLiteral("399999999999993"));
    OnlineSalesCartController *cart = ringUp();
    coro::wait(cart->printInvoice(QStringLiteral("57")));
    ASSERT_EQ(printer.jobs.size(), 1u);
    // A shared job already holds PDF bytes; other kinds hold a document that must be rendered
    // first.
    const QByteArray pdf = printer.jobs[0].kind == Job::Share ? printer.jobs[0].pdf : rendered(printer.jobs[0].document);
    keep(pdf, QStringLiteral("online_receipt_a4"));
    const QString text = textOf(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("57"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("300000000000003"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("399999999999993")));
    // 45 + 5 = 50, VAT 7.50, 57.50 in all.
    EXPECT_TRUE(text.contains(QStringLiteral("57.50"))) << text.toStdString();
    const QMap<int, QString> qr = qrRecordsAmong(symbolsOf(pdf));
    EXPECT_EQ(qr.value(1), QStringLiteral("متجر الأمل"));
    EXPECT_EQ(qr.value(2), QStringLiteral("300000000000003"));
    // Exact equality holds because the fixed clock is not advanced during the test.
    EXPECT_EQ(qr.value(3), ZatcaQRService::timestampText(clock.now()));
    EXPECT_EQ(qr.value(4), QStringLiteral("57.50"));
    EXPECT_EQ(qr.value(5), QStringLiteral("7.50"));
}

// Department copies read the server's categories before grouping, so the first sale
// after the start finds its kitchen even while the picker's own load is still out.
TEST_F(OnlineSaleReceipt, DepartmentCopiesFindTheServersCategories)
{
    db.store().setString(QStringLiteral("paper_size"), QStringLiteral("حراري"));
    db.store().setBool(QStringLiteral("enable_department_printing"), true);
    db.store().setBool(QStringLiteral("print_cashier_copy"), false);
    server.reply(QStringLiteral("/api/sales_invoice/viewinvoicecategories.php"),
                 {.body = R"({"status":"success","categories":{"data":[{"id":"4","name_ar":"مطبخ","name_en":"Kitchen",
                             "enable_printing":1,"printer_type":"network","printer_ip":"10.0.0.5",
                             "printer_name":"Kitchen printer"}]}})",
                  .delay = 300ms});
    OnlineSalesCartController *cart = ringUp();
    coro::wait(cart->printInvoice(QStringLiteral("58")));
    // Names from all jobs are gathered, so the check depends neither on their order nor on how
    // many there are.
    QStringList names;
    for (const Job &job : printer.jobs)
        names << job.jobName;
    EXPECT_TRUE(names.contains(QStringLiteral("Kitchen printer"))) << names.join('|').toStdString();
}

} // namespace
