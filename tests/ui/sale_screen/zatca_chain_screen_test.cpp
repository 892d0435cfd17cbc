// The sales screen left while its save waits for a file another program holds: the sale
// still ends with its e-invoice.
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "core/services/sqlite_service.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "support/quiet.h"
#include "support/cart_items.h"
#include "support/first_read.h"
#include "support/held_file.h"
#include "support/temp_database.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/placeholder_page.h"
#include "widget/local_sales_cart/local_sales_payment_dialog.h"
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_station.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Runs a query that yields one number and converts that value to an integer; the test uses it as a
// polled condition and for the final counts.
qint64 rows(TempDatabase &t, const char *sql)
{
    return sqlvalue::integer(t.db().queryValue(sql));
}

} // namespace

// Continue, Save while another program holds the file, then Escape: the screen closes
// at once; once the file is free the sale is stored with its e-invoice, signed once and
// reported.
TEST(ZatcaChainScreen, SaveThenEscapeWhileTheFileIsHeldStillReportsTheSale)
{
    // Declared first and so destroyed last: the gateway, the window and the dialogs below all go
    // before the database does.
    TempDatabase t;
    RecordingDialogs dialogs;
    // The address of a local is installed globally, so it has to be taken out again before the
    // test returns.
    Dialogs::install(&dialogs);
    MyTranslation::install();
    for (const auto &[key, value] : {std::pair{"id", "1"}, {"userName", "admin"}, {"name", "Admin"},
                                     {"userType", "admin"}, {"local_step", "2"}})
        t.store().setString(key, value);
    LocaleController::ensure().changLanguage("en");
    const qint64 tea = t.addItem(t.addCategory("مشروبات", "Drinks"), "شاي", "Tea", "6281000000011");
    t.addUnit(tea, "حبة", "Piece", 10, 10);
    t.addStock(tea, "default", 50);

    ZatcaFakeGateway gateway;
    // The gateway's address has to be in the store before the sale is made, so that its report
    // reaches the fake one.
    t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
    ZatcaSettings settings = zatcaSellerSettings();
    // The certificate is made for the private key this station generates, so the stored settings
    // and the key used for signing belong together.
    settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(t.store()).makePrivateKey()).toBase64());
    settings.secret = QStringLiteral("S");
    settings.isActive = true;
    ZatcaDatabase().saveSettings(settings);
    gateway.reply("/e-invoicing/developer-portal/compliance", {401});
    // Answers the paths that have no reply of their own; only the compliance path is refused, with
    // 401.
    gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});

    MainWindow window;
    Router &router = Router::instance();
    router.clearPages();
    router.setHost(window.pages());
    router.addPage({QStringLiteral("/localSalesInvoiceAdd"), &LocalSalesInvoiceAdd::create, {}});
    router.addPage({QStringLiteral("/localSalesInvoiceView"),
                    [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("419")); }, {}});
    window.resize(1280, 800);
    // The view page is opened first and the sales screen pushed on top, which gives Escape a page
    // to go back to.
    router.clearAllAndOpen("/localSalesInvoiceView");
    router.push("/localSalesInvoiceAdd");
    window.show();
    QApplication::setActiveWindow(&window);
    // Key presses below go to the focused widget, and a window that is not active has none to
    // offer.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(first_read::waitCatalogue());
    auto *screen = qobject_cast<LocalSalesInvoiceAdd *>(router.currentPage());
    ASSERT_NE(screen, nullptr);
    LocalSalesCartController *cart = Registry::instance().find<LocalSalesCartController>();
    ASSERT_NE(cart, nullptr);
    cart->addToCart(cartItem(tea, "شاي", "Tea"), 2, std::nullopt, 10);

    {
        HeldFileAWhile held(t.file(), std::nullopt);
        screen->bottomBar()->actionButton()->click();   // Continue
        LocalSalesPaymentDialog *payment = nullptr;
        // Walks the open layers for the one whose card is the payment dialog; if none has it, the
        // pointer stays null and the check below stops the test.
        for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
            if (auto *card = qobject_cast<LocalSalesPaymentDialog *>(layer->card()))
                payment = card;
        ASSERT_NE(payment, nullptr);
        payment->saveButton()->click();
        // Escape until the sales screen is gone.
        for (int i = 0; i < 5 && router.currentRoute() == QLatin1String("/localSalesInvoiceAdd"); ++i) {
            // With no focused widget the window itself gets the key. The loop stops after five
            // presses, so a screen that will not close fails the check below and does not hang the
            // test.
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            QTest::keyClick(target, Qt::Key_Escape);
            QApplication::processEvents();
        }
        EXPECT_NE(router.currentRoute(), QLatin1String("/localSalesInvoiceAdd"));
        // Delivers pending deleteLater calls while the file is still held, so that the save has to
        // finish without the objects deleted that way.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        held.release();
    }
    // The compliance path does not contain "/invoices/", so only an invoice request ends this
    // wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto &r : gateway.requests())
                if (r.path.contains("/invoices/"))
                    return true;
            return false;
        },
        15000));
    // The report's answer is kept on the database worker.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows(t, "SELECT COUNT(*) FROM zatca_queue") == 0; }, 15000));
    // Background work has to be over before the counts are read, or a late second sale or document
    // could be missed.
    ASSERT_TRUE(station_test::quiet());
    EXPECT_EQ(rows(t, "SELECT COUNT(*) FROM sales_invoices"), 1);
    EXPECT_EQ(rows(t, "SELECT COUNT(*) FROM zatca_documents WHERE status = 'reported'"), 1);
    EXPECT_EQ(rows(t, "SELECT COUNT(*) FROM zatca_queue"), 0);

    // The pages go while their window and the registry still exist; the registry is emptied after
    // them.
    router.clearPages();
    window.hide();
    QApplication::processEvents();
    Registry::instance().clear();
    Dialogs::install(nullptr);
    Translator::instance().setLanguage("");
}
