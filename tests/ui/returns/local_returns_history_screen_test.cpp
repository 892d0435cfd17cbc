/*
 * Drives the local returns history screens for sales and purchases against a seeded shop and
 * checks what a user would read or click. Each test builds a shop, puts rows in its database, and
 * only then creates the view, because the view loads its list from those rows. Loading runs
 * through coroutines, so a test has to turn the event loop until the controller is idle before it
 * reads anything. Results are read from the statistic labels, the card model's accessible text,
 * the dialogs' labels and the controller's window of rows. Tests that print install a recording
 * printer first and withdraw it at the end.
 */
#include "controller/local_controller/local_returns_controller/local_returns_invoice_view_controller.h"
#include "data/data_source/local/returns_purchases_invoice_data/local_returns_purchases_invoice_data.h"
#include "data/data_source/local/returns_sales_invoice_data/local_returns_sales_invoice_data.h"
#include "platform/print_service.h"
#include "screen/local_screen/local_returns/local_returns_invoice_view.h"
#include "support/document_tools.h"
#include "support/screen_shop.h"
#include "screen/local_screen/local_returns/return_cards.h"
#include "widget/general/main_layout_frame.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

using screen_test::ScreenShop;
using screen_test::settle;

namespace {

// A sale of 115 and a return of half of it (57.5) by cash, and a second return by bank.
void seed(TempDatabase &t)
{
    // Each round makes its own sale and returns one of its two pieces, so the history holds two
    // returns worth 2 × 57.5 = 115. Round 0 refunds in cash and round 1 by bank, which is why
    // filtering by cash later leaves exactly one card.
    for (int i = 0; i < 2; ++i) {
        const qint64 sale = t.db().insert(
            "INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
            "selected_network_or_cash_payment, created_at) VALUES (115, 0, 0, 115, 'cash', 'cash_payment', '2026-03-04T10:00:00.000')");
        const qint64 line = t.db().insert(
            "INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
            "VALUES (?, '1', 'شاي', 2, 57.5, 115, 'حبة')",
            {sale});
        // The return goes through the same processing call as a real one instead of plain inserts.
        // The form carries its totals as text, while the amounts inside the items are numbers.
        ReturnForm f;
        f.originalInvoiceId = sale;
        f.returnItems = Json::array({{{"original_item_id", line}, {"product_id", line}, {"product_name", "شاي"},
                                      {"return_quantity", 1.0}, {"unit_price", 57.5}, {"return_amount", 57.5}, {"unit", "حبة"}}});
        f.returnReason = QStringLiteral("منتج معيب");
        f.totalReturnAmount = QStringLiteral("57.5");
        f.taxReturnPercent = QStringLiteral("0.00");
        f.finalReturnAmount = QStringLiteral("57.50");
        f.refundMethod = i ? QStringLiteral("تحويل بنكي") : QStringLiteral("نقدي");
        // A fatal assertion leaves only this helper, which is also why it must return void; the
        // calling test carries on with whatever was stored.
        ASSERT_EQ(LocalReturnsSalesInvoiceData().processReturn(f, "1")["status"], "success");
    }
}

// Loads the first shown return into the details, as "View Details" does.
bool coro_wait_details(LocalReturnsInvoiceView &screen)
{
    // Call this only after the list has loaded, since it takes the front row. With a filter
    // applied, that is the first row that passed the filter.
    const QString id = LocalReturnsInvoiceViewController::textOf(screen.controller()->filteredReturns().front(), "id");
    bool done = false, loaded = false;
    // The lambda captures nothing and takes everything as parameters, because a coroutine keeps
    // copies of its parameters in its own frame. Captures would live in the temporary closure,
    // which is gone at the end of this statement while the coroutine may still be suspended.
    [](LocalReturnsInvoiceViewController *c, QString id, bool *done, bool *loaded) -> QCoro::Task<> {
        *loaded = co_await c->getReturnDetails(id);
        *done = true;
    }(screen.controller(), id, &done, &loaded);
    // Turns the event loop for at most 100 rounds. If the details never arrive, `loaded` is still
    // false and the caller's ASSERT_TRUE reports it.
    for (int i = 0; i < 100 && !done; ++i)
        settle(1);
    return loaded;
}

void waitLoaded(LocalReturnsInvoiceView &screen)
{
    // Being idle is not enough, because a controller that has not begun loading is idle too; the
    // wait therefore also asks for a first row. A history that is really empty would use up all 50
    // rounds.
    for (int i = 0; i < 50 && (screen.controller()->isBusy() || screen.controller()->filteredReturns().empty()); ++i)
        settle(1);
    settle();
}

} // namespace

// The history in both languages: statistics, cards, the filter dialog narrowing the list,
// the details dialog with its percentage, and the print-results dialog.
TEST(ReturnsHistoryScreen, ListFilterAndDetailsInBothLanguages)
{
    for (const QString lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        SCOPED_TRACE(lang.toStdString());
        // Shop and database are built anew for each language, so the second pass starts again from
        // two returns. The shop is declared before the screen and so outlives it.
        ScreenShop shop(lang);
        seed(shop.t);
        LocalReturnsSalesInvoiceView screen;
        screen.resize(1000, 900);
        screen.show();
        waitLoaded(screen);
        EXPECT_EQ(screen.frame()->title(), trKey("468"));
        EXPECT_EQ(screen.statistic(0)->text(), QStringLiteral("2"));
        EXPECT_TRUE(screen.statistic(1)->text().contains(QStringLiteral("115.00")));
        ASSERT_EQ(screen.listArea(), screen.cards());
        EXPECT_EQ(screen.cards()->model()->rowCount(), 2);
        // A card is a painted row with no label to look for, so its text is read through the
        // accessibility role of the model.
        EXPECT_TRUE(screen.cards()->model()->index(0, 0).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("57.50")));
        EXPECT_TRUE(screen.printButton()->isVisibleTo(&screen));
        shop.shoot(screen, QStringLiteral("returns_history"));

        QDialog *filter = screen.filterDialog();
        auto *refund = filter->findChild<QComboBox *>(QStringLiteral("refund"));
        refund->setCurrentIndex(1);
        // QComboBox emits `activated` only when a user picks an entry, not on setCurrentIndex, so
        // the signal is sent by hand to make the dialog notice the choice.
        emit refund->activated(1);
        filter->findChild<QPushButton *>(QStringLiteral("apply"))->click();
        // The filter reloads the list asynchronously. The expectation after the wait repeats the
        // condition, so the count actually found is reported if the wait runs out.
        screen_test::waitUntil([&] { return screen.cards()->model()->rowCount() == 1; });
        EXPECT_EQ(screen.cards()->model()->rowCount(), 1);
        EXPECT_EQ(screen.statistic(0)->text(), QStringLiteral("1"));
        // The filter holds the stored Arabic value in both languages; only what is displayed gets
        // translated.
        EXPECT_EQ(screen.controller()->refundFilter(), QStringLiteral("نقدي"));

        QDialog *results = screen.printResultsDialog();
        results->show();
        shop.shoot(*results, QStringLiteral("returns_print_results"));
        results->close();

        // The details must be loaded before the dialog is asked for, as the dialog shows the
        // return the controller holds.
        ASSERT_TRUE(coro_wait_details(screen));
        QDialog *details = screen.detailsDialog();
        details->resize(800, 700);
        details->show();
        // One piece of 57.5 out of an invoice of 115 gives 57.5 / 115 = 50.0%.
        EXPECT_TRUE(details->findChild<QLabel *>(QStringLiteral("returnPercentage"))->text().contains(QStringLiteral("50.0%")));
        shop.shoot(*details, QStringLiteral("returns_details"));
        details->close();

        QDialog *rules = screen.instructionsDialog();
        rules->show();
        shop.shoot(*rules, QStringLiteral("returns_rules"));
        rules->close();
    }
}

// A return of a 23.10 line with its VAT (26.565 stored) shows as money in the details:
// 26.57, never the stored figure's fractions of a cent.
TEST(ReturnsHistoryScreen, DetailsShowStoredAmountsAsMoney)
{
    ScreenShop shop(QStringLiteral("en"));
    seed(shop.t);
    // There is no WHERE clause, so both seeded returns get the same figures and it does not matter
    // which is listed first. 23.10 with 15% added is 23.10 × 1.15 = 26.565.
    shop.t.db().update("UPDATE returns_sales_invoices SET final_return_amount = 26.565");
    shop.t.db().update("UPDATE returns_sales_invoice_details SET return_amount = 26.565, unit_price = 23.10");
    LocalReturnsSalesInvoiceView screen;
    screen.resize(1000, 900);
    screen.show();
    waitLoaded(screen);
    ASSERT_TRUE(coro_wait_details(screen));
    QDialog *details = screen.detailsDialog();
    QStringList texts;
    // The search for labels is recursive and includes hidden ones, so the dialog need not be
    // shown. Joining all texts lets a figure be found inside a longer label and prints everything
    // on failure.
    for (const QLabel *label : details->findChildren<QLabel *>())
        texts << label->text();
    const QString all = texts.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("26.57"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("23.10"))) << all.toStdString();
    // The sale itself was not touched by the updates, so its amount still reads 115.00.
    EXPECT_TRUE(all.contains(QStringLiteral("115.00"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("26.565"))) << all.toStdString();
}

// An empty history shows its empty state and no print button; the purchase twin builds.
TEST(ReturnsHistoryScreen, EmptyHistory)
{
    ScreenShop shop(QStringLiteral("en"));
    LocalReturnsPurchasesInvoiceView screen;
    screen.show();
    // waitLoaded() is not used here because it also waits for a first row, which never comes in an
    // empty history.
    for (int i = 0; i < 20 && screen.controller()->isBusy(); ++i)
        settle(1);
    settle();
    EXPECT_EQ(screen.frame()->title(), trKey("470"));
    // isVisibleTo() tells whether the button would be visible if the screen were, so it reflects
    // the button's own state and not that of the window.
    EXPECT_FALSE(screen.printButton()->isVisibleTo(&screen));
    const auto labels = screen.listArea()->findChildren<QLabel *>();
    bool saysNone = false;
    // The message may be any of the labels in the list area, so all of them are compared.
    for (QLabel *l : labels)
        saysNone = saysNone || l->text() == trKey("569");
    EXPECT_TRUE(saysNone);
}

// A long history shows its first page of cards at once and reads the next ones as the list
// is scrolled to their end; the cards are painted (no widget per card), a screen reader
// reads each, and the last one's "View Details" opens that return.
TEST(ReturnsHistoryScreen, LongHistoryShowsAPageAndReadsMoreOnScroll)
{
    ScreenShop shop(QStringLiteral("en"));
    seed(shop.t);
    // The recursive query counts i from 1 to 400 and adds one return for each, all against the
    // first sale. With the two from seed() the history has 402. These rows have no item lines.
    shop.t.db().executeScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, final_return_amount, refund_method) "
        "SELECT (SELECT MIN(id) FROM sales_invoices), 1, 0, 1, 'نقدي' FROM n;");
    LocalReturnsSalesInvoiceView screen;
    screen.resize(1000, 900);
    screen.show();
    waitLoaded(screen);
    // The statistic counts the whole history, 402, although only the first page of cards is in the
    // model at this point.
    EXPECT_EQ(screen.statistic(0)->text(), QStringLiteral("402"));
    QListView *cards = screen.cards();
    ASSERT_TRUE(cards->isVisible());
    EXPECT_EQ(cards->model()->rowCount(), LocalReturnsInvoiceViewController::kPageSize);
    EXPECT_TRUE(cards->findChildren<QLabel *>().isEmpty());

    // The scroll bar's maximum grows with every page that arrives, so it is read again in each
    // round. The limit of 40 rounds keeps a list that stops growing from hanging the test.
    for (int i = 0; i < 40 && cards->model()->rowCount() < 402; ++i) {
        cards->verticalScrollBar()->setValue(cards->verticalScrollBar()->maximum());
        settle(3);
    }
    ASSERT_EQ(cards->model()->rowCount(), 402);
    // Rows count from 0, so the last of 402 is row 401. The index is taken only after the model
    // has stopped growing.
    const QModelIndex last = cards->model()->index(401, 0);
    cards->scrollTo(last);
    settle(2);
    // A busy machine may have let the last page go while the view passed earlier rows.
    screen_test::waitUntil([&] { return screen.controller()->filteredReturns().find(401) != nullptr; });
    // find() gives null for a row that is counted but not held at the moment, so this must pass
    // before back() is taken as the last return.
    ASSERT_NE(screen.controller()->filteredReturns().find(401), nullptr);
    const QString lastId = LocalReturnsInvoiceViewController::textOf(screen.controller()->filteredReturns().back(), "id");
    EXPECT_TRUE(last.data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("#") + lastId));
    // The button is painted, not a widget, so its place is worked out by the delegate from the
    // card's rectangle. The card must have been scrolled into view first, and the click goes to
    // the viewport, whose coordinates visualRect() uses.
    const QRect button = ReturnCardDelegate::detailsRect(cards->visualRect(last));
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, button.center());
    // The click starts a load, so the test waits first for the controller to hold the clicked
    // return and then for the dialog to appear.
    screen_test::waitUntil([&] { return LocalReturnsInvoiceViewController::textOf(screen.controller()->shownReturn(), "id") == lastId; });
    auto *details = screen_test::waitForShown<QDialog>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(LocalReturnsInvoiceViewController::textOf(screen.controller()->shownReturn(), "id"), lastId);
    details->close();
}

// Scrolled far down a long history and back, the cards are those of the top again (read
// anew), and the history holds a few pages around the view, not every one it came to.
TEST(ReturnsHistoryScreen, FarScrollKeepsABoundedWindow)
{
    ScreenShop shop(QStringLiteral("en"));
    seed(shop.t);
    // Here 1500 rows are added to the two of seed(), 1502 in all, enough for the early pages to be
    // dropped on the way down.
    shop.t.db().executeScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
        "INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, final_return_amount, refund_method) "
        "SELECT (SELECT MIN(id) FROM sales_invoices), 1, 0, 1, 'نقدي' FROM n;");
    LocalReturnsSalesInvoiceView screen;
    screen.resize(1000, 900);
    screen.show();
    waitLoaded(screen);
    QListView *cards = screen.cards();
    // The id and the spoken text are copied out now, because row 0 will have left the window by
    // the time they are compared.
    const QString firstId = LocalReturnsInvoiceViewController::textOf(screen.controller()->filteredReturns().front(), "id");
    const QString firstSpoken = cards->model()->index(0, 0).data(Qt::AccessibleTextRole).toString();
    ASSERT_TRUE(firstSpoken.contains(QStringLiteral("#") + firstId));

    for (int i = 0; i < 200 && cards->model()->rowCount() < 1502; ++i) {
        cards->verticalScrollBar()->setValue(cards->verticalScrollBar()->maximum());
        settle(2);
    }
    ASSERT_EQ(cards->model()->rowCount(), 1502);
    // Bound by reference so that the wait below sees the controller's window change; a copy would
    // go on saying that row 0 is absent.
    const auto &held = screen.controller()->filteredReturns();
    // The model's row count and the rows held are different things: all 1502 are counted, but at
    // most eight pages of them are kept in memory.
    EXPECT_LE(held.heldRows(), 8 * LocalReturnsInvoiceViewController::kPageSize);
    EXPECT_FALSE(held.holds(0));

    // Row 0 was dropped, so going back to the top makes the controller read it again. The wait is
    // for that read, and the row must then match the text copied at the start.
    cards->verticalScrollBar()->setValue(0);
    screen_test::waitUntil([&] { return held.holds(0); });
    settle(2);
    EXPECT_EQ(cards->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), firstSpoken);
    EXPECT_EQ(LocalReturnsInvoiceViewController::textOf(held.front(), "id"), firstId);
    EXPECT_EQ(cards->model()->rowCount(), 1502);
    EXPECT_LE(held.heldRows(), 8 * LocalReturnsInvoiceViewController::kPageSize);
}

namespace {

// One return of either side, stored without a refund method: 57.5 of an invoice of 115
// bought on 4 March 2025 at 10:00, returned on 7 March at 09:05; one line without a unit.
void seedOneReturn(TempDatabase &t, bool purchase)
{
    // The side is one of two fixed words that complete the table names, so the same inserts serve
    // both sides.
    const std::string side = purchase ? "purchases" : "sales";
    // The invoices need separate statements because the sales insert fills one more column, the
    // kind of cash or network payment.
    const qint64 invoice = purchase
        ? t.db().insert("INSERT INTO purchases_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                        "selected_payment_method, created_at) VALUES (115, 0, 0, 115, 'cash', '2025-03-04T10:00:00.000')")
        : t.db().insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                        "selected_payment_method, selected_network_or_cash_payment, created_at) "
                        "VALUES (115, 0, 0, 115, 'cash', 'cash_payment', '2025-03-04T10:00:00.000')");
    const qint64 line = t.db().insert("INSERT INTO " + side + "_invoice_details (invoice_id, product_id, product_name, quantity, "
                                      "unit_price, total_price, unit) VALUES (?, '1', 'Tea', 2, 57.5, 115, '')",
                                      {invoice});
    // The refund method is left out of the columns on purpose; the test of the details checks how
    // a return without one is worded.
    const qint64 ret = t.db().insert("INSERT INTO returns_" + side + "_invoices (original_invoice_id, total_return_amount, "
                                     "tax_return_percent, final_return_amount, return_reason, created_at) "
                                     "VALUES (?, 57.5, 0, 57.5, 'Damaged', '2025-03-07T09:05:00.000')",
                                     {invoice});
    t.db().insert("INSERT INTO returns_" + side + "_invoice_details (return_invoice_id, original_item_id, product_id, "
                  "product_name, return_quantity, unit_price, return_amount) VALUES (?, ?, 1, 'Tea', 1, 57.5, 57.5)",
                  {ret, line});
}

// Removes the left-to-right mark and the isolate characters U+2066 and U+2069, which are invisible
// but would break exact comparisons. text() returns a copy, so the labels keep theirs.
QStringList labelTexts(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>())
        out << l->text().remove(QChar(0x200E)).remove(QChar(0x2066)).remove(QChar(0x2069));
    return out;
}

// Tells, when the document reaches the printer, whether the dialog then showed it printing.
struct WatchedPrinter : RecordingPrintService {
    std::function<void()> meanwhile;
    QString sharePdf(const QByteArray &pdf, const QString &fileName) override
    {
        // Calling an empty std::function throws, so the hook is skipped until a test has set one.
        // It runs before the job is recorded, while the print is still under way.
        if (meanwhile)
            meanwhile();
        return RecordingPrintService::sharePdf(pdf, fileName);
    }
};

} // namespace

// The details of either side: its own name for the returned invoice, both times as day,
// month, year and time, a refund method never chosen as the system's own words, a close
// icon in the heading, and while the return prints a layer over the dialog that says so.
TEST(ReturnsHistoryScreen, DetailsOfEitherSideAsTheShopReadsThem)
{
    for (const bool purchase : {false, true}) {
        SCOPED_TRACE(purchase ? "purchase" : "sales");
        ScreenShop shop(QStringLiteral("en"));
        WatchedPrinter printer;
        // The service is handed the address of a local, so it is withdrawn at the end of each
        // round before the printer goes out of scope.
        PrintService::install(&printer);
        seedOneReturn(shop.t, purchase);
        std::unique_ptr<LocalReturnsInvoiceView> screen;
        if (purchase)
            screen = std::make_unique<LocalReturnsPurchasesInvoiceView>();
        else
            screen = std::make_unique<LocalReturnsSalesInvoiceView>();
        screen->resize(1000, 900);
        screen->show();
        waitLoaded(*screen);
        ASSERT_TRUE(coro_wait_details(*screen));
        // QPointer turns null when the dialog is deleted, which lets the code below tell a deleted
        // dialog from one that still exists.
        QPointer<QDialog> details = screen->detailsDialog();
        details->resize(800, 700);
        details->show();
        settle(2);
        const QStringList texts = labelTexts(details);
        const QString invoiceLabel = trKey(purchase ? "490" : "530") + QLatin1Char(':');
        EXPECT_TRUE(texts.contains(invoiceLabel)) << texts.join('|').toStdString();
        if (purchase) {
            EXPECT_FALSE(texts.contains(trKey("530") + QLatin1Char(':'))) << texts.join('|').toStdString();
        }
        // Days, months and hours are shown without leading zeros: 2025-03-07T09:05 reads 7/3/2025
        // 9:05.
        EXPECT_TRUE(texts.contains(QStringLiteral("7/3/2025 9:05"))) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("4/3/2025 10:00"))) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("غير محدد"))) << texts.join('|').toStdString();
        EXPECT_FALSE(texts.contains(trKey("457"))) << texts.join('|').toStdString();

        auto *closeIcon = details->findChild<QAbstractButton *>(QStringLiteral("closeDetails"));
        ASSERT_NE(closeIcon, nullptr);
        EXPECT_EQ(closeIcon->accessibleName(), trKey("152"));
        auto *print = details->findChild<QPushButton *>(QStringLiteral("printReturn"));
        ASSERT_NE(print, nullptr);
        bool covered = false, locked = false;
        // The cover exists only during the print, so its state is noted from inside the printer
        // and checked afterwards. The null check comes first because the close icon and print
        // button belong to the dialog and go with it. The cover is a child of the dialog, so
        // matching the dialog's rect() means it covers all of it.
        printer.meanwhile = [&] {
            if (!details)
                return;
            QWidget *cover = details->findChild<QWidget *>(QStringLiteral("printingCover"));
            covered = cover && cover->isVisible() && labelTexts(cover).contains(trKey("505"))
                && cover->geometry() == details->rect();
            locked = !closeIcon->isEnabled() && !print->isEnabled();
        };
        print->click();
        // The print counts as finished only when one job is recorded and the dialog has been
        // deleted.
        screen_test::waitUntil([&] { return printer.jobs.size() == 1 && !details; });
        EXPECT_EQ(printer.jobs.size(), 1u);
        EXPECT_TRUE(covered);
        EXPECT_TRUE(locked);
        EXPECT_TRUE(!details || !details->isVisible());

        // The close icon closes the dialog.
        QPointer<QDialog> again = screen->detailsDialog();
        // The details are not loaded again: the controller still holds the return, so a second
        // dialog can be built from it.
        again->show();
        settle(1);
        auto *icon = again->findChild<QAbstractButton *>(QStringLiteral("closeDetails"));
        ASSERT_NE(icon, nullptr);
        icon->click();
        settle(2);
        EXPECT_TRUE(!again || !again->isVisible());
        PrintService::install(nullptr);
    }
}

// The print-results dialog names the number filter by the invoice number and says what the
// print will hold.
TEST(ReturnsHistoryScreen, PrintResultsNameTheNumberFilterAndWhatIsPrinted)
{
    ScreenShop shop(QStringLiteral("en"));
    seed(shop.t);
    LocalReturnsSalesInvoiceView screen;
    screen.resize(1000, 900);
    screen.show();
    waitLoaded(screen);
    const QString number = LocalReturnsInvoiceViewController::textOf(screen.controller()->filteredReturns().front(), "original_invoice_id");
    // The search text is set directly on the controller and the dialog is built at once, so it has
    // to name the filter from the current text and not from a finished reload.
    screen.controller()->setSearchText(number);
    // The test owns this dialog. Declared after the screen, it is destroyed first, so it is gone
    // before the screen is taken down.
    std::unique_ptr<QDialog> results(screen.printResultsDialog());
    const QStringList texts = labelTexts(results.get());
    EXPECT_TRUE(texts.contains(QStringLiteral("• ") + trKey("230") + QStringLiteral(": ") + number)) << texts.join('|').toStdString();
    // The texts are joined here so that the other label is also caught inside a longer line.
    EXPECT_FALSE(texts.join('|').contains(trKey("530"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(trKey("603"))) << texts.join('|').toStdString();
}

// An English purchase-return history with a refund to the supplier's account: the card,
// the filter, the details dialog and the returns list spoke of a customer's balance
// ("رصيد عميل") where only the creation screen said "Supplier Credit", and the details
// showed "80.6", "Price: 12.5" and an invoice amount of "350.106".
TEST(ReturnsHistoryScreen, ASuppliersRefundIsNamedForTheSupplierAndAmountsReadToTheCent)
{
    ScreenShop shop(QStringLiteral("en"));
    RecordingPrintService printer;
    PrintService::install(&printer);
    // The tax is 15% of 304.44, that is 45.666, so the final amount is 350.106 and has to be shown
    // as 350.11.
    const qint64 purchase = shop.t.db().insert(
        "INSERT INTO purchases_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
        "created_at) VALUES (304.44, 45.666, 0, 350.106, 'deferred', '2025-03-04T10:00:00.000')");
    const qint64 line = shop.t.db().insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, "
                                           "quantity, unit_price, total_price, unit) VALUES (?, '1', 'Tea', 20, 12.5, 250, '')",
                                           {purchase});
    const qint64 ret = shop.t.db().insert("INSERT INTO returns_purchases_invoices (original_invoice_id, total_return_amount, "
                                          "tax_return_percent, final_return_amount, return_reason, refund_method, created_at) "
                                          "VALUES (?, 70.09, 15, 80.6, 'Damaged', 'رصيد عميل', '2025-03-07T09:05:00.000')",
                                          {purchase});
    // 5.6072 pieces at 12.5 make exactly 70.09. The final 80.6 stored above has one decimal, which
    // tests that it is padded to 80.60.
    shop.t.db().insert("INSERT INTO returns_purchases_invoice_details (return_invoice_id, original_item_id, product_id, "
                       "product_name, return_quantity, unit_price, return_amount) VALUES (?, ?, 1, 'Tea', 5.6072, 12.5, 70.09)",
                       {ret, line});
    LocalReturnsPurchasesInvoiceView screen;
    screen.resize(1000, 900);
    screen.show();
    waitLoaded(screen);
    const QString card = screen.cards()->model()->index(0, 0).data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(card.contains(QStringLiteral("Supplier Credit"))) << card.toStdString();
    EXPECT_TRUE(card.contains(QStringLiteral("80.60"))) << card.toStdString();
    EXPECT_FALSE(card.contains(QStringLiteral("رصيد عميل"))) << card.toStdString();

    QDialog *filter = screen.filterDialog();
    auto *refund = filter->findChild<QComboBox *>(QStringLiteral("refund"));
    ASSERT_NE(refund, nullptr);
    // findText() gives -1 for an absent entry, so the supplier's wording must be offered and the
    // other one must not.
    EXPECT_NE(refund->findText(QStringLiteral("Supplier Credit")), -1);
    EXPECT_EQ(refund->findText(trKey("594")), -1);
    filter->close();

    ASSERT_TRUE(coro_wait_details(screen));
    QPointer<QDialog> details = screen.detailsDialog();
    details->show();
    settle(2);
    const QString texts = labelTexts(details).join('|');
    for (const QString &expected : {QStringLiteral("Supplier Credit"), QStringLiteral("80.60"),
                                    trKey("132") + QStringLiteral("12.50"), QStringLiteral("70.09"), QStringLiteral("350.11")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << "\n" << texts.toStdString();
    // A plain search for 12.5 would also match 12.50. The separator after it limits the match to a
    // label that ends in 12.5.
    for (const QString &wrong : {QStringLiteral("رصيد عميل"), QStringLiteral("350.106"), trKey("132") + QStringLiteral("12.5|")})
        EXPECT_FALSE(texts.contains(wrong)) << wrong.toStdString() << "\n" << texts.toStdString();
    details->close();

    // waitFor() runs the event loop until the coroutine ends, so the job is already recorded on
    // the next line. No filter was applied, so the list holds the one seeded return.
    QCoro::waitFor(screen.controller()->printFilteredResults());
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QString list = doctools::pdfText(printer.jobs[0].pdf);
    EXPECT_TRUE(list.contains(QStringLiteral("Supplier Credit"))) << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("رصيد عميل"))) << list.toStdString();
    PrintService::install(nullptr);
}
