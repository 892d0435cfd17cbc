/*
 * Drives the saved-sales screen inside a real window over a test shop and checks what its widgets
 * show. A typical test stores its sales first, then calls open(), which builds the view and waits
 * for the first read, then works the widgets or the controller and reads labels, table cells and
 * buttons back. Reads and filter passes finish later than the call that starts them, so settle()
 * or shownNumber() comes between a change and its check. The translator and the layout direction
 * are shared by the whole process, so tests that change them put them back at the end.
 */
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "widget/general/handling_data_view.h"
#include "core/localization/my_translation.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_view.h"
#include "support/coro_wait.h"
#include "support/invoice_lines.h"
#include "support/sales_invoices_fixture.h"
#include "support/first_read.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/overlay_layer.h"
#include "widget/sales_invoice/local/local_add_invoice_line_dialog.h"
#include "widget/sales_invoice/local/local_invoice_details_section.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// The screen in a window over a shop's saved sales.
struct InvoicesScreen : SavedSales {
    // Members are destroyed before the SavedSales base, so the window and the view inside it are
    // gone before the shop's fixture is taken down.
    QWidget window;
    // Owned by the window through Qt's parent link, so it is not deleted here. It stays null until
    // open() runs, which makes c(), settle() and shownNumber() invalid before that.
    LocalSalesInvoiceView *view = nullptr;
    std::vector<qint64> ids;

    // Sales must be stored before this call to be part of the first read it waits for. It is meant
    // to run once per screen, since a second call would build another view in the same window.
    void open()
    {
        window.resize(1280, 900);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new LocalSalesInvoiceView(&window);
        layout->addWidget(view);
        window.show();
        // A failed wait marks the test as failed but does not stop it, so later lines may run
        // against a screen that has no data yet.
        EXPECT_TRUE(first_read::wait(*view->controller()));
        QApplication::processEvents();
    }
    LocalSalesInvoiceViewControllerImp *c() { return view->controller(); }
    // Waits for the filter pass the last change started.
    void settle()
    {
        // Returns as soon as no pass is running, so call it after the change that starts one;
        // called earlier, it would return at once and prove nothing. A pass still running after
        // 3000 ms fails the test.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !c()->isFiltering(); }, 3000));
        QApplication::processEvents();
    }
    // Gives the whole text of the card's number label, the translated prefix with the invoice
    // number behind it. The string is empty when there is no card or no such label, so a
    // comparison fails cleanly instead of reading a null pointer.
    QString shownNumber()
    {
        EXPECT_TRUE(first_read::waitCard(*c()));
        QApplication::processEvents();
        QWidget *card = view->invoiceCard();
        QLabel *number = card ? card->findChild<QLabel *>("number") : nullptr;
        return number ? number->text() : QString();
    }
    // Twelve sales over four days; every third one on credit to Sara.
    void twelveSales()
    {
        // The customer and the item come first because the invoices and their lines refer to their
        // ids.
        const qint64 sara = t.addCustomer("Sara");
        const qint64 tea = t.addItem(category, "شاي", "Tea");
        for (int i = 0; i < 12; ++i) {
            // True for i = 0, 3, 6 and 9, which become invoices 1, 4, 7 and 10 in a fresh shop.
            // That is where the tests' count of 4 credit sales and their numbers 10 and 7 come
            // from.
            const bool credit = i % 3 == 0;
            // The age falls from 96 hours at i = 0 to 8 hours at i = 11, so a higher number is
            // also a later sale and invoice 12 is the newest. Cash sales pass 0 as the customer.
            // Only i = 4, a cash sale, carries a phone number.
            const qint64 id = addInvoice(hoursAgo(96 - i * 8), credit ? "deferred" : "cash", credit ? sara : 0, 100 + i, 15, 0,
                                         i == 4 ? QStringLiteral("0551234567") : QString());
            addLine(id, tea, "شاي", 1, 100 + i);
            ids.push_back(id);
        }
    }
};

// Runs `check` over a fresh shop's screen in each language, with the shop's own texts; the
// translator is left as it was.
void inEachLanguage(const std::function<void(InvoicesScreen &, const QString &code)> &check)
{
    // Taken before anything is changed, so both the tables and the language can be put back after
    // the loop.
    const QHash<QString, Translator::Table> tables = Translator::instance().tables();
    const QString language = Translator::instance().language();
    Translator::instance().setTables(MyTranslation::keys());
    for (const char *lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        const QString code = QString::fromLatin1(lang);
        Translator::instance().setLanguage(code);
        // Built after the language is set, so its texts start out in that language. A new one each
        // round keeps one language's sales and filters out of the other.
        InvoicesScreen s;
        s.t.env().services().setLang(code);
        // A failed ASSERT inside the callback returns from the callback alone, so the other
        // language is still tried and the translator is still restored.
        check(s, code);
    }
    // Each round's screen has already been destroyed here, so this change redraws none of them.
    Translator::instance().setTables(tables);
    Translator::instance().setLanguage(language);
}

} // namespace

TEST(SalesInvoicesScreen, TheRouteBuildsTheScreenWithItsCurrencySign)
{
    // Declared before the built view, so the shop outlives the screen that works on it.
    SavedSales s;
    RoutePage route;
    for (const RoutePage &page : localRoutes())
        if (page.name == "/localSalesInvoiceView")
            route = page;
    // Stays empty when no route has that name, and the test must stop here because calling an
    // empty builder would fail.
    ASSERT_TRUE(route.builder);
    // The builder hands over a bare widget with no parent, so the test owns it and decides when it
    // is destroyed.
    std::unique_ptr<QWidget> built(route.builder({}));
    auto *view = qobject_cast<LocalSalesInvoiceView *>(built.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->currencyImage()->sizeHint(), QSize(24, 24));
    EXPECT_TRUE(Registry::instance().has<LocalSalesInvoiceViewControllerImp>());
    // Destroying the view must also take its controller out of the registry; one left behind would
    // still be found there after its screen had gone.
    built.reset();
    EXPECT_FALSE(Registry::instance().has<LocalSalesInvoiceViewControllerImp>());
}

// Change Language with the screen open and its filtered table shown: the title, the
// search, the filters, the table and the card speak the new language without the screen
// opened again, either way.
TEST(SalesInvoicesScreen, ChangeLanguageRedrawsTheOpenScreen)
{
    inEachLanguage([](InvoicesScreen &s, const QString &from) {
        // The helper runs this for both languages, so the switch is tested from English to Arabic
        // and from Arabic to English.
        const QString to = QString::fromLatin1(from == "ar" ? "en" : "ar");
        s.twelveSales();
        s.open();
        QComboBox *payment = s.view->paymentField();
        payment->setCurrentIndex(payment->findData("deferred"));
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test sends
        // it by hand to have the filter applied.
        emit payment->activated(payment->currentIndex());
        s.settle();
        ASSERT_TRUE(s.view->invoicesTable());
        Translator::instance().setLanguage(to);
        QApplication::processEvents();
        // Looks a key up in a named language, whichever one is current, so the expected texts do
        // not depend on the switch under test.
        const auto in = [](const QString &lang, const char *key) { return Translator::instance().text(lang, key); };
        // Each key must differ between the languages. With equal texts, the checks below would
        // pass even on a screen that was never redrawn.
        for (const char *key : {"419", "616", "209", "418", "278", "45", "89", "280", "243"})
            ASSERT_NE(in(from, key), in(to, key)) << key;
        EXPECT_EQ(s.view->frame()->title(), in(to, "419"));
        EXPECT_EQ(s.view->addButton()->text(), in(to, "616"));
        EXPECT_EQ(s.view->searchField()->placeholderText(), in(to, "209"));
        EXPECT_EQ(s.view->partyField()->placeholderText(), in(to, "418"));
        ASSERT_TRUE(s.view->tableSection());
        // The filter must survive the switch: the title still counts the 4 credit sales, not all
        // twelve.
        EXPECT_EQ(s.view->tableSection()->findChild<QLabel *>("title")->text(), in(to, "278") + "(4)");
        QStringList headings;
        for (QLabel *heading : s.view->tableSection()->findChildren<QLabel *>("heading"))
            headings << heading->text();
        for (const char *key : {"45", "418", "89", "280"})
            EXPECT_TRUE(headings.contains(in(to, key))) << key << " " << headings.join(" | ").toStdString();
        // The card also keeps to the filtered sales, so it shows invoice 10, the newest on credit,
        // and not 12.
        EXPECT_EQ(s.view->invoiceCard()->findChild<QLabel *>("number")->text(), in(to, "243") + "10");
    });
}

TEST(SalesInvoicesScreen, AnEmptyShopShowsTheEmptyBlock)
{
    InvoicesScreen s;
    s.open();
    // Having no invoices is a successful read with nothing in it, not an error state.
    EXPECT_EQ(s.view->overlay()->statusRequest(), StatusRequest::success);
    EXPECT_TRUE(s.view->emptyState());
    EXPECT_FALSE(s.view->invoiceCard());
    // With nothing to step to, all four arrows must leave the empty block in place.
    for (int i = 0; i < 4; ++i)
        s.view->navigationButton(i)->click();
    EXPECT_TRUE(s.view->emptyState());
    EXPECT_FALSE(s.view->printResultsButton()->isEnabled());
}

TEST(SalesInvoicesScreen, SteppingAndSearchingShowOneInvoice)
{
    InvoicesScreen s;
    s.twelveSales();
    s.open();
    // The screen opens on the newest sale, which is number 12 here.
    EXPECT_EQ(s.shownNumber(), trKey("243") + "12");
    s.view->navigationButton(1)->click();   // previous: one older
    EXPECT_EQ(s.shownNumber(), trKey("243") + "11");
    // Button 0 jumps straight to the oldest invoice and button 3 to the newest, while button 1
    // moves by a single invoice.
    s.view->navigationButton(0)->click();   // to the first invoice
    EXPECT_EQ(s.shownNumber(), trKey("243") + "1");
    s.view->navigationButton(3)->click();
    EXPECT_EQ(s.shownNumber(), trKey("243") + "12");

    s.view->searchField()->setText("5");
    EXPECT_EQ(s.shownNumber(), trKey("243") + "5");
    // The leading zero makes this a number that no invoice has, so the empty block is expected and
    // not invoice 5.
    s.view->searchField()->setText("05");
    // The search reads the file on the worker, as a user waits for it.
    EXPECT_TRUE(first_read::waitCard(*s.c()));
    QApplication::processEvents();
    EXPECT_TRUE(s.view->emptyState());
    // Clearing the search goes back to the newest invoice, not to the one found last.
    s.view->searchField()->clear();
    EXPECT_EQ(s.shownNumber(), trKey("243") + "12");
    ASSERT_TRUE(s.view->detailsSection());
    // twelveSales() gives each invoice exactly one line, so the details hold one row.
    EXPECT_EQ(invoice_lines_test::rows(s.view->detailsSection()), 1);
}

TEST(SalesInvoicesScreen, FiltersShowTheTableAndDetailsGoesBackToOneInvoice)
{
    InvoicesScreen s;
    s.twelveSales();
    s.open();
    EXPECT_FALSE(s.view->tableSection());
    QComboBox *payment = s.view->paymentField();
    payment->setCurrentIndex(payment->findData("deferred"));
    // Setting the index alone would not count as a user's choice, so no filter would start without
    // this signal.
    emit payment->activated(payment->currentIndex());
    EXPECT_FALSE(s.view->tableSection());   // shown from the first pass with a filter set
    s.settle();
    ASSERT_TRUE(s.view->invoicesTable());
    EXPECT_EQ(s.view->tableSection()->findChild<QLabel *>("title")->text(), trKey("278") + "(4)");
    EXPECT_EQ(s.view->invoicesTable()->rowCount(), 4);
    EXPECT_TRUE(s.view->printResultsButton()->isEnabled());
    EXPECT_TRUE(s.view->clearAllButton()->isVisibleTo(s.view));
    // The card follows the filter too: of credit sales 10, 7, 4 and 1, the newest is shown.
    EXPECT_EQ(s.shownNumber(), trKey("243") + "10");

    // A first letter finds no whole name: the no-match block; the print stays possible.
    s.view->customerField()->setText("S");
    s.settle();
    EXPECT_FALSE(s.view->invoicesTable());
    EXPECT_EQ(s.view->tableSection()->findChild<QLabel *>("message")->text(), trKey("276"));
    EXPECT_TRUE(s.view->printResultsButton()->isEnabled());
    s.view->customerField()->setText("Sara");
    s.settle();
    ASSERT_TRUE(s.view->invoicesTable());
    EXPECT_EQ(s.view->invoicesTable()->rowCount(), 4);

    // Details of the second row: the table goes, that invoice alone is listed.
    ASSERT_EQ(s.view->invoicesTable()->cellActions(1, 6), QStringList{trKey("282") + " 7"});
    ASSERT_TRUE(s.view->invoicesTable()->pressAction(1, 6, trKey("282") + " 7"));
    EXPECT_TRUE(first_read::waitCard(*s.c()));
    QApplication::processEvents();
    EXPECT_FALSE(s.view->tableSection());
    // Details works through the search field: the number is put there, the filtered table goes and
    // the card shows that sale. With no filtered list left, printing the results is disabled.
    EXPECT_EQ(s.view->searchField()->text(), QString("7"));
    EXPECT_EQ(s.shownNumber(), trKey("243") + "7");
    EXPECT_FALSE(s.view->printResultsButton()->isEnabled());
}

TEST(SalesInvoicesScreen, ShowMoreAddsFiveRows)
{
    InvoicesScreen s;
    s.twelveSales();
    s.open();
    // A start date long before the sales lets all twelve through, yet it counts as a filter and so
    // brings up the table.
    s.view->pickDate(true, QDate(2000, 1, 1));
    s.settle();
    ASSERT_TRUE(s.view->invoicesTable());
    // The first page stops at ten rows, which leaves two of the twelve for the button.
    EXPECT_EQ(s.view->invoicesTable()->rowCount(), 10);
    EXPECT_EQ(s.view->fromField()->text(), QString("2000-01-01"));
    // The rows are drawn: the table holds no more widgets for twelve rows than for ten.
    const qsizetype forTen = s.view->invoicesTable()->findChildren<QWidget *>().size();
    ASSERT_TRUE(s.view->showMoreButton());
    s.view->showMoreButton()->click();
    QApplication::processEvents();
    // One page more would pass the end, so the list stops at 12 rows and the button disappears
    // with nothing left to add.
    EXPECT_EQ(s.view->invoicesTable()->rowCount(), 12);
    EXPECT_EQ(s.view->invoicesTable()->findChildren<QWidget *>().size(), forTen);
    EXPECT_FALSE(s.view->showMoreButton());
}

TEST(SalesInvoicesScreen, PicturesInBothLanguages)
{
    // Pictures are written only when this variable names a folder; otherwise the test is skipped
    // before it builds anything.
    const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    InvoicesScreen s;
    s.twelveSales();
    const qint64 sara = s.t.addCustomer("سارة أحمد");
    const qint64 juice = s.t.addItem(s.category, "عصير برتقال", "Orange Juice");
    s.t.addUnit(juice, "كوب", "Cup", 12, 40);
    s.t.addAddon(juice, "ثلج", "Ice", 2.5);
    // One hour old, so it is newer than the twelve others and is the sale the card shows first.
    // Its 63.5 agrees with the two lines below: 3 × 12 + 1 × 27.5.
    const qint64 id = s.addInvoice(s.hoursAgo(1), "deferred", sara, 63.5, 15, 5, "0551234567");
    const qint64 line = s.addLine(id, juice, "عصير برتقال", 3, 12, 5, "كوب");
    s.t.db().insert("INSERT INTO sales_invoice_addons (invoice_detail_id, addons_name, addons_price, addons_quantity) "
                    "VALUES (?, 'ثلج', 2.5, 2)",
                    {line});
    s.addLine(id, juice, "عصير برتقال", 1, 27.5, 0, "كوب");
    // A part payment of 30 on the credit sale gives the card a payment record to show.
    s.t.db().insert("INSERT INTO customers_payments (invoice_id, customer_id, paid_amount, payment_date, payment_method) "
                    "VALUES (?, ?, 30, '2024-05-20', 'cash')",
                    {id, sara});
    // Both settings are stored before the screen is first opened in the loop below.
    s.t.store().setBool("use_units", true);
    s.t.store().setBool("use_additions", true);
    const QHash<QString, Translator::Table> tables = Translator::instance().tables();
    const QString language = Translator::instance().language();
    Translator::instance().setTables(MyTranslation::keys());
    for (const char *lang : {"ar", "en"}) {
        const QString code = QString::fromLatin1(lang);
        Translator::instance().setLanguage(code);
        s.t.env().services().setLang(code);
        s.window.setLayoutDirection(code == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        // Opened in the first round only. The second round switches the language of the same open
        // screen.
        if (!s.view)
            s.open();
        // The size is set again each round because the previous one ends with the window narrowed
        // to 560.
        s.window.resize(1280, 1300);
        // Reads the data again under the new language, and waits, so the picture does not catch
        // the screen halfway through.
        coro::wait(s.c()->getData());
        QApplication::processEvents();
        s.window.grab().save(dir + QStringLiteral("/sales_invoices_card_%1.png").arg(code));

        s.c()->setPaymentMethod(QStringLiteral("deferred"));
        s.c()->applyFilters();
        s.settle();
        s.window.grab().save(dir + QStringLiteral("/sales_invoices_table_%1.png").arg(code));
        // The table has to go before the next steps, which work on the single invoice's details.
        s.c()->clearAllFilters();

        s.view->detailsSection()->addItemButton()->click();
        QApplication::processEvents();
        auto *add = qobject_cast<LocalCustomAddInvoiceItemDialog *>(OverlayLayer::openLayers(&s.window).front()->card());
        // The dialog loads its items after it opens, so a search typed earlier could find no
        // suggestions.
        EXPECT_TRUE(QTest::qWaitFor([add] { return !add->isLoading(); }, 5000));
        add->searchField()->setText(code == "ar" ? "عصير" : "juice");
        QApplication::processEvents();
        s.window.grab().save(dir + QStringLiteral("/sales_invoices_add_search_%1.png").arg(code));
        // Needs at least one suggestion, since at(0) is not valid on an empty list. The search
        // word is in the round's language for that reason.
        add->chooseItem(add->suggestions(add->searchField()->text()).at(0));
        add->addonsHeader()->setChecked(true);
        // The chosen item is the last in the dialog's products, and its first extra is ticked
        // before its count is raised.
        add->toggleAddon(add->products().back()["addons"][0], true);
        add->increaseAddon(code == "ar" ? "ثلج" : "Ice");
        add->quantityField()->setText("2");
        QApplication::processEvents();
        s.window.grab().save(dir + QStringLiteral("/sales_invoices_add_line_%1.png").arg(code));
        // Closed before the line is edited, so the front layer taken further down is the edit
        // dialog and not this one.
        add->close();
        QApplication::processEvents();

        ASSERT_TRUE(invoice_lines_test::click(s.view->detailsSection(), 0, "32"));
        QApplication::processEvents();
        s.window.grab().save(dir + QStringLiteral("/sales_invoices_edit_line_%1.png").arg(code));
        qobject_cast<InvoiceDialogCard *>(OverlayLayer::openLayers(&s.window).front()->card())->close();
        QApplication::processEvents();
        s.window.resize(560, 1500);
        QApplication::processEvents();
        // Gives queued events and short timers time to run after the narrowing, so the picture
        // shows the settled layout.
        QTest::qWait(50);
        s.window.grab().save(dir + QStringLiteral("/sales_invoices_narrow_%1.png").arg(code));
    }
    Translator::instance().setTables(tables);
    Translator::instance().setLanguage(language);
}

// Stored sums carry binary residue (0.1 + 0.2 ≠ 0.3): the list and the card's payment
// record show them as amounts, never as the double they are stored as.
TEST(SalesInvoicesScreen, StoredAmountsShowAsMoney)
{
    InvoicesScreen s;
    const qint64 sara = s.t.addCustomer("Sara");
    const qint64 id = s.addInvoice(s.hoursAgo(1), "deferred", sara, 100, 15, 0);
    // Written straight to the database, so the exact residue is stored: 122.29559999999998 must
    // read 122.30 at two decimals, and the payment of 72.29559999999998 must read 72.30.
    s.t.db().execute("UPDATE sales_invoices SET final_amount = 122.29559999999998 WHERE id = ?", {id});
    s.t.db().insert("INSERT INTO customers_payments (invoice_id, customer_id, paid_amount, payment_date, payment_method) "
                    "VALUES (?, ?, 72.29559999999998, '2024-05-20', 'cash')",
                    {id, sara});
    s.open();
    // Called for its wait alone: the card must be loaded before its labels are collected.
    s.shownNumber();
    QStringList amounts;
    for (QLabel *label : s.view->invoiceCard()->findChildren<QLabel *>("amount"))
        amounts << label->text();
    EXPECT_TRUE(amounts.contains("72.30")) << amounts.join(" | ").toStdString();
    EXPECT_TRUE(amounts.contains("122.30")) << amounts.join(" | ").toStdString();

    s.c()->setPaymentMethod(QStringLiteral("deferred"));
    s.c()->applyFilters();
    s.settle();
    ASSERT_TRUE(s.view->invoicesTable());
    // The list formats the amount apart from the card, so it is checked separately. The shop has
    // one sale, hence row 0.
    EXPECT_EQ(s.view->invoicesTable()->cellText(0, 4), QString("122.30"));
}

// The payment column and filter read "Cash" and "Credit" in the screen's language, never
// the stored codes.
TEST(SalesInvoicesScreen, PaymentsShowInTheScreensLanguage)
{
    inEachLanguage([](InvoicesScreen &s, const QString &code) {
        s.twelveSales();
        s.open();
        // The date filter brings up the table without narrowing by payment, so cash and credit
        // sales are listed together.
        s.c()->setFromDate(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        s.c()->applyFilters();
        s.settle();
        ASSERT_TRUE(s.view->invoicesTable());
        QStringList shown;
        for (int row = 0; row < s.view->invoicesTable()->rowCount(); ++row)
            shown << s.view->invoicesTable()->cellText(row, 5);
        EXPECT_TRUE(shown.contains(trKey("142"))) << shown.join('|').toStdString();
        EXPECT_TRUE(shown.contains(trKey("143"))) << shown.join('|').toStdString();
        // The stored codes must not reach the user, even beside correct words in other rows.
        EXPECT_FALSE(shown.contains("cash") || shown.contains("deferred")) << shown.join('|').toStdString();
        QComboBox *payment = s.view->paymentField();
        // The entries carry the stored code as data and the translated word as text, so a lookup
        // by code works in either language.
        EXPECT_EQ(payment->itemText(payment->findData("cash")), trKey("142"));
        EXPECT_EQ(payment->itemText(payment->findData("deferred")), trKey("143"));
        if (const QString dir = qEnvironmentVariable("MORVITH_SHOTS"); !dir.isEmpty())
            s.window.grab().save(dir + QStringLiteral("/sales_invoices_payments_%1.png").arg(code));
    });
}

// The date filter's calendar card names its close button in words, not by its "✕".
TEST(SalesInvoicesScreen, TheCalendarCardsCloseButtonIsNamed)
{
    InvoicesScreen s;
    s.open();
    auto *box = s.view->findChild<QWidget *>(QStringLiteral("dateBox"));
    ASSERT_TRUE(box);
    // Takes the first button found inside the date box; clicking it opens the calendar card.
    auto *field = box->findChild<QPushButton *>();
    ASSERT_TRUE(field);
    field->click();
    QApplication::processEvents();
    // Searched from the window, not from the view, because the card need not be a child of the
    // view.
    auto *card = s.window.findChild<QWidget *>(QStringLiteral("datePicker"));
    ASSERT_TRUE(card);
    QStringList names;
    // Collects the names that assistive tools read out, not the texts drawn on the buttons.
    for (QPushButton *b : card->findChildren<QPushButton *>())
        names << b->accessibleName();
    EXPECT_TRUE(names.contains(trKey("152"))) << names.join(" | ").toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("✕")));
}

// The stepping arrows point the way the screen's language reads: in English "previous"
// points left and "next" right, in Arabic the other way round.
TEST(SalesInvoicesScreen, TheArrowsPointTheWayTheLanguageReads)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "English" : "Arabic");
        // Set before the screen is built, so its widgets start with this direction. Only the
        // direction changes here, not the translator's language.
        QApplication::setLayoutDirection(direction);
        InvoicesScreen s;
        s.open();
        // QIcon has no equality operator, so both icons are drawn at 20 × 20 and compared as
        // images.
        const auto image = [&](const QIcon &icon) { return icon.pixmap(20, 20).toImage(); };
        QStyle *style = s.view->style();
        const bool ltr = direction == Qt::LeftToRight;
        EXPECT_EQ(image(s.view->navigationButton(1)->icon()),
                  image(style->standardIcon(ltr ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight)));
        EXPECT_EQ(image(s.view->navigationButton(2)->icon()),
                  image(style->standardIcon(ltr ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft)));
    }
    // The direction belongs to the whole application and would carry over into later tests. The
    // loop uses no ASSERT of its own, so a failed check still reaches this line.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// A cash sale paid by card, or by card and cash, is listed as its receipt names it:
// "Network", not "Cash"; one paid in cash alone still reads "Cash".
TEST(SalesInvoicesScreen, TheListNamesThePaymentAsTheReceiptDoes)
{
    InvoicesScreen s;
    const qint64 tea = s.t.addItem(s.category, "شاي", "Tea");
    const qint64 card = s.addInvoice(s.hoursAgo(3), "cash", 0, 50);
    // The stored payment type stays "cash" while the second column marks the card. With 20 of the
    // 50 in cash, this is the mixed case.
    s.t.db().execute("UPDATE sales_invoices SET selected_network_or_cash_payment = 'network_payment', cash_amount = 20 WHERE id = ?",
                     {card});
    s.addLine(card, tea, "شاي", 1, 50);
    const qint64 cash = s.addInvoice(s.hoursAgo(2), "cash", 0, 40);
    s.addLine(cash, tea, "شاي", 1, 40);
    s.open();
    QComboBox *payment = s.view->paymentField();
    // The filter goes by the stored type, so it finds both sales although the column names them
    // differently.
    payment->setCurrentIndex(payment->findData("cash"));
    emit payment->activated(payment->currentIndex());
    s.settle();
    ASSERT_TRUE(s.view->invoicesTable());
    ASSERT_EQ(s.view->invoicesTable()->rowCount(), 2);
    QStringList shown;
    for (int row = 0; row < 2; ++row)
        shown << s.view->invoicesTable()->cellText(row, 5);
    // Both lists are sorted, so the check depends neither on row order nor on how the words sort
    // in the current language.
    shown.sort();
    QStringList expected{trKey("142"), trKey("442")};
    expected.sort();
    EXPECT_EQ(shown, expected);
}

// The card of a sale paid by card names the payment as its receipt does, in either
// language: "Network", not "Cash".
TEST(SalesInvoicesScreen, TheCardNamesACardPaymentAsTheReceiptDoes)
{
    inEachLanguage([](InvoicesScreen &s, const QString &) {
        const qint64 tea = s.t.addItem(s.category, "شاي", "Tea");
        const qint64 card = s.addInvoice(s.hoursAgo(1), "cash", 0, 50);
        s.t.db().execute("UPDATE sales_invoices SET selected_network_or_cash_payment = 'network_payment' WHERE id = ?", {card});
        s.addLine(card, tea, "شاي", 1, 50);
        s.open();
        // Also guards the next lines: without a card the text is empty and cannot end with the
        // number, so the test stops before using a null card.
        ASSERT_TRUE(s.shownNumber().endsWith(QString::number(card)));
        QStringList values;
        for (QLabel *value : s.view->invoiceCard()->findChildren<QLabel *>("value"))
            values << value->text();
        EXPECT_TRUE(values.contains(trKey("442"))) << values.join('|').toStdString();
        // Finding "Network" is not enough, because the card could still show "Cash" in another
        // value label.
        EXPECT_FALSE(values.contains(trKey("142"))) << values.join('|').toStdString();
    });
}
