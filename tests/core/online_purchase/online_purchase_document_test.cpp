#include "controller/online_controller/online_purchases_cart_controller/online_purchases_cart_controller.h"
#include "core/class/crud.h"
#include "platform/clock.h"
#include "support/cart_items.h"
#include "support/coro_wait.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "zatca_settings/zatca_qr_service.h"

#include "../sale_print/sale_print_fixture.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;

// The invoice of an Online purchase: the company comes from the server, never from the
// local company row, and the invoice number heads it as a Code 39 barcode.
class OnlinePurchasePrint : public SalePrintFixture {
protected:
    OnlinePurchasePrint()
    {
        Clock::install(&clock);
        crud = connectToLoopback(server);
        crud->setTransferTimeout(500ms);
        db.store().setString("id", "1");
        db.store().setString("selected_branch_id", "3");
        server.reply(QStringLiteral("/api/company_info/viewcompanyinfo.php"),
                     {.body = R"({"status":"success","data":[{"id":"1","name_ar":"متجر الأمل","name_en":"Hope Store",
                                 "address":"الرياض","phone":"0500000000","tax_number":"300000000000003",
                                 "logo":"never.png"}]})"});
        // A logo that never comes: the invoice goes out without it once the time-out passes.
        server.reply(QStringLiteral("/api/upload/logo/never.png"), {.never = true});
        server.reply(QStringLiteral("/api/purchases_invoice/add_purchases_invoice.php"),
                     {.body = R"({"status":"success","invoice_id":"57"})"});
        // Registering starts it, as the screen's registration does.
        cart = Registry::instance().put<LocalPurchasesCartController>(std::make_unique<OnlinePurchasesCartController>());
        // Tea 3 cartons at 20, coffee 2 at 15, sugar 4 bags at 2.5; tax 15 %, discount 10 %:
        // 100.00, 15.00, 11.50, 103.50.
        cart->addToCart(cartItem(1, "شاي أخضر", "Green tea"), 3, QStringLiteral("كرتون"), 20);
        cart->addToCart(cartItem(2, "قهوة", "Coffee"), 2, std::nullopt, 15);
        cart->addToCart(cartItem(3, "سكر", "Sugar"), 4, QStringLiteral("كيس"), 2.5);
        cart->discountController()->setText("10");
        SupplierModel supplier;
        supplier.id = QStringLiteral("4");
        supplier.name = QStringLiteral("مؤسسة النور");
        cart->selectSupplier(supplier);
    }
    ~OnlinePurchasePrint() override
    {
        Registry::instance().clear();
        Clock::install(nullptr);
    }

    FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 5))};
    LoopbackServer server;
    Crud *crud = nullptr;
    LocalPurchasesCartController *cart = nullptr;
};

} // namespace

// Saved and printed on both papers: the PDF read back holds the lines and figures, the
// server's company, the barcode of the number and a QR code of the server's company.
TEST_F(OnlinePurchasePrint, SavedAndPrintedTheInvoiceCarriesTheServersCompanyBarcodeAndQr)
{
    addCompany(QStringLiteral("399999999999993"));   // a local company that must not show
    for (const QString paper : {QStringLiteral("A4"), QStringLiteral("حراري")}) {
        SCOPED_TRACE(paper.toStdString());
        const bool thermal = paper != QLatin1String("A4");
        db.store().setString(QStringLiteral("paper_size"), paper);
        printer.jobs.clear();
        if (!thermal) {
            coro::wait(cart->saveAndPrintInvoice());
            EXPECT_TRUE(cart->cartItems().empty());
        } else {
            // The saved-invoice dialog's print: the copy kept at the save.
            coro::wait(cart->printInvoice(QStringLiteral("57")));
        }
        ASSERT_EQ(printer.jobs.size(), 1u);
        const QByteArray pdf = printer.jobs[0].pdf;
        keep(pdf, thermal ? QStringLiteral("online_purchase_thermal") : QStringLiteral("online_purchase_a4"));
        EXPECT_EQ(printer.jobs[0].fileName, QStringLiteral("فاتورة_مشتريات_57.pdf"));
        const QList<QSizeF> pages = doctools::pdfPageSizes(pdf);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_NEAR(pages[0].width(), thermal ? 164.41 : 595.28, 0.5);
        const QString text = textOf(pdf);
        for (const QString &expected :
             {QStringLiteral("متجر الأمل"), QStringLiteral("300000000000003"), QStringLiteral("شاي أخضر"),
              QStringLiteral("مؤسسة النور"), QStringLiteral("100.00"), QStringLiteral("11.50"), QStringLiteral("103.50")})
            EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
        EXPECT_FALSE(text.contains(QStringLiteral("399999999999993")));

        const QStringList symbols = symbolsOf(pdf);
        EXPECT_TRUE(symbols.contains(QStringLiteral("57"))) << symbols.join('|');
        const QMap<int, QString> qr = qrRecordsAmong(symbols);
        EXPECT_EQ(qr.value(1), QStringLiteral("متجر الأمل"));
        EXPECT_EQ(qr.value(2), QStringLiteral("300000000000003"));
        EXPECT_EQ(qr.value(3), ZatcaQRService::timestampText(clock.now()));
        EXPECT_EQ(qr.value(4), QStringLiteral("103.50"));
        EXPECT_EQ(qr.value(5), QStringLiteral("15.00"));
    }
}
