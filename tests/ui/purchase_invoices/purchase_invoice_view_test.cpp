/*
 * Runs the local purchase invoice screen against a saved purchase and checks what it shows, what
 * it refuses and what it writes. A test puts the screen in a real window, waits for the
 * controller's first read, then works the details section and the dialog cards as a user would.
 * Edits made in a dialog are written later on the database worker, so the tests wait for the
 * stored result before comparing it. The last test compares nothing in its pictures: it leaves
 * them in a folder for a person to look at.
 */
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_view_controller.h"
#include "core/localization/my_translation.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "routes/app_routes.h"
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_view.h"
#include "support/coro_wait.h"
#include "support/invoice_lines.h"
#include "support/purchase_invoices_fixture.h"
#include "support/first_read.h"
#include "widget/general/overlay_layer.h"
#include "widget/purchases_invoice/local/local_purchases_invoice_details_section.h"
#include "widget/sales_invoice/local/local_invoice_details_section.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The credit purchase of tea and sugar on the screen, in a window.
struct PurchaseOnScreen : TeaAndSugarPurchase {
    // The window owns the view through Qt parenting, so view is a plain pointer that stays valid
    // as long as this fixture does.
    QWidget window;
    LocalPurchasesInvoiceView *view = nullptr;

    // The age reaches the saved purchase before the view is built. The default of 2 hours gives a
    // purchase that can still be edited; 24 gives a locked one.
    explicit PurchaseOnScreen(double ageHours = 2) : TeaAndSugarPurchase(ageHours)
    {
        window.resize(1280, 1000);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new LocalPurchasesInvoiceView(&window);
        layout->addWidget(view);
        window.show();
        // Waits for the controller's first read to finish, then lets the widgets it fills be
        // built. Without both, section() and the invoice card could still be missing when a test
        // starts.
        EXPECT_TRUE(first_read::wait(*view->controller()));
        QApplication::processEvents();
    }
    LocalPurchasesInvoiceDetailsSection *section() { return view->detailsSection(); }
    // Returns null both when no layer is open and when the front layer's card is of another type,
    // so a failed ASSERT on it can mean either. It looks at one layer, so a test closes one dialog
    // before it asks for the next.
    template <class T>
    T *openCard()
    {
        const QList<OverlayLayer *> layers = OverlayLayer::openLayers(&window);
        return layers.isEmpty() ? nullptr : qobject_cast<T *>(layers.front()->card());
    }
    QString cell(int row, const char *key)
    {
        return invoice_lines_test::text(section(), row, key);
    }
};

} // namespace

TEST(PurchaseInvoicesScreenView, TheRouteOpensThePurchaseScreen)
{
    SavedPurchases s;
    RoutePage route;
    // A missing name leaves route without a builder, and the assertion below stops the test before
    // an empty builder is called.
    for (const RoutePage &page : localRoutes())
        if (page.name == "/localPurchasesInvoiceView")
            route = page;
    ASSERT_TRUE(route.builder);
    // The page is built without a parent, so the unique_ptr owns it. No purchase has been added
    // here, and an empty list must end in the empty state with the status success, not in a
    // failure.
    std::unique_ptr<QWidget> built(route.builder({}));
    auto *view = qobject_cast<LocalPurchasesInvoiceView *>(built.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->currencyImage()->sizeHint(), QSize(24, 24));
    ASSERT_TRUE(first_read::wait(*view->controller()));
    QApplication::processEvents();
    EXPECT_TRUE(view->emptyState());
    EXPECT_EQ(view->controller()->statusRequest(), StatusRequest::success);
}

TEST(PurchaseInvoicesScreenView, TheCardAndLinesOfTheNewestPurchase)
{
    PurchaseOnScreen s;
    ASSERT_TRUE(s.view->invoiceCard());
    EXPECT_EQ(s.view->invoiceCard()->findChild<QLabel *>("number")->text(), trKey("243") + QString::number(s.invoice));
    ASSERT_TRUE(s.section());
    EXPECT_EQ(invoice_lines_test::rows(s.section()), 2);
    EXPECT_EQ(s.section()->columnOf("197"), -1);   // no units without "use_units"
    EXPECT_EQ(s.cell(0, "59"), "10");
    EXPECT_EQ(s.cell(0, "189"), "50.00");

    // A quantity stored with a fraction shows as it is, in the table and in the dialog.
    s.t.db().execute("UPDATE purchases_invoice_details SET quantity = 2.7 WHERE id = ?", {s.sugarLine});
    coro::wait(s.c->loadInvoiceDetails(s.invoice));
    EXPECT_EQ(s.cell(1, "59"), "2.7");
    ASSERT_TRUE(invoice_lines_test::click(s.section(), 1, "32"));
    auto *edit = s.openCard<LocalCustomQuantityPriceEditDialog>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->quantityField()->text(), "2.7");
    EXPECT_TRUE(edit->priceField()->findChild<DynamicCurrencyImage *>());   // the shop's sign, not "$"
    // Saving it untouched is refused rather than cutting it to 2.
    EXPECT_FALSE(edit->submit());
    EXPECT_EQ(edit->quantityError()->text(), trKey("226"));
    edit->quantityField()->setText("0");
    EXPECT_FALSE(edit->submit());
    edit->quantityField()->setText("3");
    edit->priceField()->setText("2.5");
    EXPECT_TRUE(edit->submit());
    // The change is written on the database worker.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(s.stored("total_amount") - 57.5) < 1e-9; }, 10000))
        << s.stored("total_amount");
}

TEST(PurchaseInvoicesScreenView, ALockedPurchaseIsGreyAndWarns)
{
    PurchaseOnScreen s(24);
    ASSERT_TRUE(s.section());
    for (const char *key : {"32", "34"}) {
        // The snacks are cleared for every key, so the size of 1 below counts the warning of this
        // click alone. The loop then checks that no dialog opened behind the warning.
        s.dialogs.snacks.clear();
        ASSERT_TRUE(invoice_lines_test::click(s.section(), 0, key));
        ASSERT_EQ(s.dialogs.snacks.size(), 1u) << key;
        EXPECT_EQ(s.dialogs.snacks[0].title, trKey("123"));
        EXPECT_EQ(s.dialogs.snacks[0].message, trKey("244"));
        EXPECT_FALSE(s.openCard<InvoiceDialogCard>());
    }
    s.section()->addItemButton()->click();
    EXPECT_FALSE(s.openCard<InvoiceDialogCard>());
    // The grey must cover the whole row, so every column is checked, not just the first.
    for (int column = 0; column < s.section()->table()->model()->columnCount(); ++column)
        EXPECT_EQ(invoice_lines_test::background(s.section(), 0, column), QColor(0xF5, 0xF5, 0xF5));
}

TEST(PurchaseInvoicesScreenView, TheAddLineDialogFindsAnItemAndItsUnit)
{
    PurchaseOnScreen s;
    s.section()->addItemButton()->click();
    auto *add = s.openCard<LocalCustomAddPurchaseLineDialog>();
    ASSERT_TRUE(add);
    // The catalogue is read on the database worker.
    ASSERT_TRUE(QTest::qWaitFor([add] { return !add->loadingProducts(); }, 5000));
    EXPECT_TRUE(add->suggestions("").empty());
    EXPECT_EQ(add->suggestions("Tea").size(), 0u);   // the other language's name is not searched
    // Two letters of the Arabic name are enough to find the one match, while the empty text above
    // finds nothing.
    const Json found = add->suggestions(QStringLiteral("شا"));
    ASSERT_EQ(found.size(), 1u);
    // The form is refused twice before it is accepted: first with no item chosen, then with a cost
    // of 0. Neither attempt may close the dialog, since the same pointer is used for the next
    // step.
    EXPECT_FALSE(add->submitForm());
    EXPECT_EQ(add->itemError(), trKey("221"));
    add->chooseItem(found[0]);
    EXPECT_EQ(add->unitBox()->currentText(), QStringLiteral("كرتون"));
    add->costField()->setText("0");
    EXPECT_FALSE(add->submitForm());
    EXPECT_FALSE(add->costError().isEmpty());
    add->quantityField()->setText("2");
    add->costField()->setText("6");
    EXPECT_TRUE(add->submitForm());
    // The line is written on the database worker and the lines read back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.c->currentInvoice()->details.size() == 3u; }, 10000))
        << s.c->currentInvoice()->details.size() << " lines";
    EXPECT_EQ(s.t.unitQuantity(s.carton), 12);
    EXPECT_DOUBLE_EQ(s.teaStock(), 12);
    // The new line adds 2 x 6 = 12, so a total of 72 means the invoice stood at 60 before it.
    EXPECT_NEAR(s.stored("total_amount"), 72, 1e-9);
}

TEST(PurchaseInvoicesScreenView, PicturesInBothLanguages)
{
    const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    PurchaseOnScreen s;
    // A part payment of 20 gives the pictured invoice something paid.
    s.t.db().execute("INSERT INTO supplier_payments (supplier_id, invoice_id, paid_amount, payment_date, payment_method) "
                     "VALUES (?, ?, 20, '2024-05-20', 'cash')",
                     {s.supplier, s.invoice});
    // Fills the list with three more purchases: i = 0 and 2 are deferred with the supplier, at 48
    // and 96 hours old, and i = 1 is a cash one without a supplier, at 72 hours.
    for (int i = 0; i < 3; ++i)
        s.addInvoice(s.hoursAgo(48 + i * 24), i % 2 ? "cash" : "deferred", i % 2 ? 0 : s.supplier, 80 + i, 15);
    s.t.store().setBool("use_units", true);
    // The translator is shared by the whole test program, so its tables and language are kept here
    // and put back after the loop.
    const QHash<QString, Translator::Table> tables = Translator::instance().tables();
    const QString language = Translator::instance().language();
    Translator::instance().setTables(MyTranslation::keys());
    for (const char *lang : {"ar", "en"}) {
        const QString code = QString::fromLatin1(lang);
        Translator::instance().setLanguage(code);
        s.t.env().services().setLang(code);
        s.window.setLayoutDirection(code == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        s.window.resize(1280, 1300);
        coro::wait(s.c->getData());
        coro::wait(s.c->toFirstInvoice());   // the tea purchase, the oldest
        QApplication::processEvents();
        s.window.grab().save(dir + QStringLiteral("/purchase_invoices_card_%1.png").arg(code));

        // Filtering by payment method brings up the table for the second picture. The filters are
        // cleared before the tea purchase's details are opened again.
        s.c->setPaymentMethod(QStringLiteral("deferred"));
        coro::wait(s.c->applyFilters());
        QApplication::processEvents();
        s.window.grab().save(dir + QStringLiteral("/purchase_invoices_table_%1.png").arg(code));
        s.c->clearAllFilters();
        coro::wait(s.c->showDetails(s.invoice));
        QApplication::processEvents();

        ASSERT_TRUE(invoice_lines_test::click(s.section(), 0, "32"));
        QApplication::processEvents();
        s.window.grab().save(dir + QStringLiteral("/purchase_invoices_edit_%1.png").arg(code));
        // The edit card is closed before the add dialog opens, because openCard looks at the front
        // layer alone.
        s.openCard<InvoiceDialogCard>()->close();
        s.section()->addItemButton()->click();
        auto *add = s.openCard<LocalCustomAddPurchaseLineDialog>();
        EXPECT_TRUE(QTest::qWaitFor([add] { return !add->loadingProducts(); }, 5000));
        // Product names are searched in the language on the screen, so the letter typed has to
        // change with it.
        add->searchField()->setText(code == "ar" ? QStringLiteral("س") : QStringLiteral("S"));
        QApplication::processEvents();
        s.window.grab().save(dir + QStringLiteral("/purchase_invoices_add_%1.png").arg(code));
        add->close();
        QApplication::processEvents();
    }
    Translator::instance().setLanguage(language);
    Translator::instance().setTables(tables);
}
