/*
 * Exercises the returns history against a real database: returns are written through `addReturn`
 * or plain SQL, read back by the view controllers, and judged by the ids shown, the statistics, or
 * the text and QR codes of the PDFs left in `printer.jobs`. A fixed clock decides both the times
 * stored and the "now" the periods, print dates and file names are measured from. Controller calls
 * are coroutines, so each is run to its end with `coro::wait` before its result is read. Filters
 * are set first and then applied with `applyFilters`; a reprint needs `getReturnDetails` to load
 * the return before `_handlePrintReturnDetails` prints it.
 */
#include "controller/local_controller/local_returns_purchases_invoice_controller/local_returns_purchases_invoice_view_controller.h"
#include "controller/local_controller/local_returns_sales_invoice_controller/local_returns_sales_invoice_view_controller.h"
#include "data/data_source/local/returns_sales_invoice_data/local_returns_sales_invoice_data.h"
#include "platform/clock.h"
#include "support/coro_wait.h"
#include "zatca_settings/zatca_qr_service.h"

#include <QSet>

#include "../sale_print/sale_print_fixture.h"

namespace {

// Returns stored at given times of a shop whose clock stands at noon on 20 May 2024.
class ReturnsHistory : public SalePrintFixture {
protected:
    // Must outlive its installation as the global clock, because `Clock` is handed a pointer to
    // this member.
    FixedClock clock{QDateTime(QDate(2024, 5, 20), QTime(12, 0))};

    ReturnsHistory()
    {
        Clock::install(&clock);
        db.store().setString("id", "1");
    }
    // The destructor body runs before the members are destroyed, so the global clock lets go of
    // `clock` while it still exists.
    ~ReturnsHistory() override { Clock::install(nullptr); }

    // A sale of one line (price × 2) and a return of one piece, made at `at`.
    qint64 addReturn(const QDateTime &at, double price, const char *refund, double taxAmount = 0)
    {
        // The sale is dated one minute before its return, so the two are in order and, unless the
        // return falls in the first minute of a day, share a date.
        clock.set(at.addSecs(-60));
        // The percent is stored even when `taxAmount` is 0. That gives a sale that names a rate
        // but charged nothing, which the reprint test needs to tell the stored rate from tax
        // really taken.
        const double taxPercent = 15;
        // `taxAmount` is the tax of the whole sale, not of the piece returned. With price 40 and
        // tax 12 the row holds 80 in total, 12 of tax and 92 final.
        const qint64 sale = db.db().insert(
            "INSERT INTO sales_invoices (total_amount, tax_percent, tax_amount, discount_amount, final_amount, "
            "selected_payment_method, selected_network_or_cash_payment, created_at) VALUES (?, ?, ?, 0, ?, 'cash', "
            "'cash_payment', ?)",
            {price * 2, taxPercent, taxAmount, price * 2 + taxAmount, nowLocalIso()});
        const qint64 line = db.db().insert(
            "INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
            "VALUES (?, '1', 'شاي', 2, ?, ?, '')",
            {sale, price, price * 2});
        // From here "now" is the moment of the return, so `processReturn` has to run before the
        // clock is put back.
        clock.set(at);
        ReturnForm f;
        f.originalInvoiceId = sale;
        // One of the two pieces sold comes back, so the amount is a single unit price and half of
        // the sale stays unreturned.
        f.returnItems = Json::array({{{"original_item_id", line}, {"product_id", line}, {"product_name", "شاي"},
                                      {"return_quantity", 1.0}, {"unit_price", price}, {"return_amount", price}}});
        f.returnReason = QStringLiteral("منتج معيب");
        f.totalReturnAmount = QString::number(price);
        f.taxReturnPercent = QStringLiteral("15.00");
        // Here `taxAmount` only switches the tax on; the figure itself is always 15 % of the
        // price. A caller must therefore pass 15 % of `price * 2` for the sale and its return to
        // agree: 40 with 12 gives 46.00, and 20 with 0 gives 20.00.
        f.finalReturnAmount = QString::number(taxAmount ? price * 1.15 : price, 'f', 2);
        f.refundMethod = QString::fromUtf8(refund);
        const Json r = LocalReturnsSalesInvoiceData().processReturn(f, "1");
        EXPECT_EQ(r["status"], "success") << r.dump();
        // Back to noon of 20 May, so that whatever is filtered or printed next is measured from
        // there and not from the time of the last return added.
        clock.set(QDateTime(QDate(2024, 5, 20), QTime(12, 0)));
        // The reply carries the new id as a string; callers want it as a number to build file
        // names and to bind in SQL.
        return std::stoll(r["return_invoice_id"].get<std::string>());
    }
};

// The ids of the rows now shown, in the order the controller holds them. Only the loaded pages
// count, not everything that matches.
QStringList ids(const LocalReturnsInvoiceViewController &c)
{
    QStringList out;
    for (const Json &row : c.filteredReturns())
        out << LocalReturnsInvoiceViewController::textOf(row, "id");
    return out;
}

} // namespace

// The period, refund and number filters with the statistics over what is shown; a row
// whose date cannot be read is in no period.
TEST_F(ReturnsHistory, FiltersAndStatistics)
{
    // The expected lists below name returns by id, so they rely on these being the first rows of
    // the table and on their order here. Adding one in between shifts the ids after it.
    addReturn(QDateTime(QDate(2024, 5, 20), QTime(0, 10)), 10, "نقدي");       // 1 today
    // Seven days before noon of 20 May is 13 May 12:00. This return and the next stand one minute
    // on either side of that edge, so a week counted in whole days instead of to the minute would
    // fail.
    addReturn(QDateTime(QDate(2024, 5, 13), QTime(12, 1)), 20, "تحويل بنكي");  // 2 within the week
    addReturn(QDateTime(QDate(2024, 5, 13), QTime(11, 59)), 30, "نقدي");      // 3 a week and a minute ago
    addReturn(QDateTime(QDate(2024, 4, 30), QTime(9, 0)), 40, "إستبدال");     // 4 last month
    db.db().update("UPDATE returns_sales_invoices SET created_at = 'garbage' WHERE id = 4");

    LocalReturnsSalesInvoiceViewControllerImp c;
    coro::wait(c.getData());
    EXPECT_EQ(c.filteredReturns().size(), 4u);
    EXPECT_EQ(c.returnsCount(), 4);
    // 10 + 20 + 30 + 40: the row with the unreadable date still counts while no period is chosen.
    EXPECT_DOUBLE_EQ(c.returnsAmount(), 100);

    struct Case {
        const char *period, *refund, *search;
        QStringList expected;
        // How many of the rows kept by the filters are from today, not of the whole table: the
        // search for "3" keeps one old return and so expects 0.
        int today;
    } cases[] = {
        {"today", "all", "", {"1"}, 1},
        {"week", "all", "", {"1", "2"}, 1},
        {"month", "all", "", {"1", "2", "3"}, 1},
        {"all", "نقدي", "", {"1", "3"}, 1},
        {"all", "all", "3", {"3"}, 0},
        {"all", "all", "", {"1", "2", "3", "4"}, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.period) + " " + k.refund + " " + k.search);
        // All three filters are set on each pass, so no case inherits one from the case before.
        c.setDateFilter(QString::fromUtf8(k.period));
        c.setRefundFilter(QString::fromUtf8(k.refund));
        c.setSearchText(QString::fromUtf8(k.search));
        coro::wait(c.applyFilters());
        QStringList got = ids(c);
        // The cases are about which rows are kept, not their order, so both lists are compared in
        // ascending order. Sorting as text does for ids of one digit.
        got.sort();
        EXPECT_EQ(got, k.expected);
        EXPECT_EQ(c.returnsCount(), k.expected.size());
        EXPECT_EQ(c.returnsToday(), k.today);
    }
    coro::wait(c.clearFilters());
    EXPECT_EQ(c.filteredReturns().size(), 4u);
    EXPECT_FALSE(c.hasActiveFilters());
}

// A long history reads one page, then the next ones as asked; the statistics are those of
// everything the filters keep, as SQL counts and sums the whole table.
TEST_F(ReturnsHistory, PagesWithStatisticsOfTheWholeTable)
{
    // Must come before the script below, which takes its `original_invoice_id` from the sale this
    // call stores.
    addReturn(QDateTime(QDate(2024, 5, 20), QTime(9, 0)), 10, "نقدي");
    // Adds 129 returns, each an hour older than the one before, from 20 May 10:00 back to 15 May
    // 02:00. Amounts are i + 0.25 and the refund alternates, so odd i are bank transfers. With the
    // return above the table holds 130 rows.
    db.db().executeScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 129) "
        "INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, final_return_amount, "
        "refund_method, created_at) SELECT (SELECT MIN(id) FROM sales_invoices), i, 0, i + 0.25, "
        "CASE i % 2 WHEN 0 THEN 'نقدي' ELSE 'تحويل بنكي' END, datetime('2024-05-20 11:00:00', '-' || i || ' hours') FROM n;");
    // Asks the database directly for the figure a statistic should equal, so the expectations
    // follow the rows inserted above. The condition "1" takes the whole table.
    const auto sql = [&](const char *what, const char *where) {
        return sqlvalue::number(db.db().queryValue(std::string("SELECT ") + what + " FROM returns_sales_invoices WHERE " + where));
    };
    LocalReturnsSalesInvoiceViewControllerImp c;
    coro::wait(c.getData());
    // Only the first page is loaded, yet the statistics below already speak for all 130 rows;
    // adding up just the loaded rows would fail here.
    ASSERT_EQ(c.filteredReturns().size(), size_t(LocalReturnsInvoiceViewController::kPageSize));
    EXPECT_EQ(c.returnsCount(), 130);
    EXPECT_NEAR(c.returnsAmount(), sql("SUM(final_return_amount)", "1"), 1e-6);
    // The row for i = 11 falls exactly on midnight and the strict comparison leaves it out. Ten
    // generated rows and the one at 09:00 make 11.
    EXPECT_EQ(c.returnsToday(), int(sql("COUNT(*)", "datetime(created_at) > '2024-05-20 00:00:00'")));
    EXPECT_TRUE(c.hasMore());
    // Ends only once `hasMore` turns false, so each `showMore` has to bring the list nearer its
    // end.
    while (c.hasMore())
        coro::wait(c.showMore());
    ASSERT_EQ(c.filteredReturns().size(), 130u);
    const QStringList read = ids(c);
    // 130 rows with 130 different ids: no page repeats a row of another, and none is skipped.
    EXPECT_EQ(QSet<QString>(read.begin(), read.end()).size(), 130);
    // Newest first, as the whole table orders them.
    EXPECT_EQ(LocalReturnsInvoiceViewController::textOf(c.filteredReturns().front(), "created_at"),
              sqlvalue::text(db.db().queryValue("SELECT MAX(created_at) FROM returns_sales_invoices")));

    c.setRefundFilter(QStringLiteral("تحويل بنكي"));
    c.setDateFilter(QStringLiteral("week"));
    coro::wait(c.applyFilters());
    // The same two filters written as SQL; the date is the week's edge, seven days before the
    // fixed noon. Even the oldest row lies inside it, so the refund decides and the 65 rows with
    // odd i remain.
    const char *kept = "refund_method = 'تحويل بنكي' AND datetime(created_at) > '2024-05-13 12:00:00'";
    EXPECT_EQ(c.matchCount(), qint64(sql("COUNT(*)", kept)));
    EXPECT_EQ(c.returnsCount(), int(sql("COUNT(*)", kept)));
    EXPECT_NEAR(c.returnsAmount(), sql("SUM(final_return_amount)", kept), 1e-6);
    // Applying filters starts again from one page, although all pages had been loaded before.
    EXPECT_EQ(qint64(c.filteredReturns().size()), std::min<qint64>(c.matchCount(), LocalReturnsInvoiceViewController::kPageSize));
    EXPECT_TRUE(c.hasAnyReturn());
}

// The reprint: an untaxed return (tax percent 15 stored) has no tax row and no QR; a
// taxed one carries the return's own time in UTC in its QR.
TEST_F(ReturnsHistory, TheReprintShowsTaxOnlyWhenTaxedWithTheReturnTime)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    // A day before the fixed noon, so a QR stamped with the print time instead of the return's
    // could not pass.
    const QDateTime madeAt(QDate(2024, 5, 19), QTime(16, 45));
    const qint64 untaxed = addReturn(madeAt, 20, "نقدي");
    // The sale is 80 + 12 = 92, so the piece returned gives back 40 + 6 = 46.
    const qint64 taxed = addReturn(madeAt, 40, "نقدي", 12);
    LocalReturnsSalesInvoiceViewControllerImp c;

    ASSERT_TRUE(coro::wait(c.getReturnDetails(QString::number(untaxed))));
    ASSERT_TRUE(coro::wait(c._handlePrintReturnDetails()));
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].fileName, QStringLiteral("Sales_Return_Invoice%1.pdf").arg(untaxed));
    QString text = textOf(printer.jobs[0].pdf);
    keep(printer.jobs[0].pdf, QStringLiteral("sales-return-reprint-untaxed"));
    EXPECT_TRUE(text.contains(QStringLiteral("20.00"))) << text;
    EXPECT_FALSE(text.contains(QStringLiteral("Tax ("))) << text;
    EXPECT_FALSE(text.contains(QStringLiteral("3.00"))) << text;   // 15 % of 20 never charged
    EXPECT_TRUE(qrRecordsAmong(symbolsOf(printer.jobs[0].pdf)).isEmpty());

    // Emptied before each print, so that a count of 1 and job 0 speak of this print alone.
    printer.jobs.clear();
    ASSERT_TRUE(coro::wait(c.getReturnDetails(QString::number(taxed))));
    ASSERT_TRUE(coro::wait(c._handlePrintReturnDetails()));
    ASSERT_EQ(printer.jobs.size(), 1u);
    text = textOf(printer.jobs[0].pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("6.00"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral("46.00"))) << text;
    const QMap<int, QString> qr = qrRecordsAmong(symbolsOf(printer.jobs[0].pdf));
    // In the ZATCA code record 3 is the time, 4 the total with VAT and 5 the VAT.
    EXPECT_EQ(qr.value(3), ZatcaQRService::timestampText(madeAt));
    EXPECT_EQ(qr.value(4), QStringLiteral("46.00"));
    EXPECT_EQ(qr.value(5), QStringLiteral("6.00"));

    // A stored time that cannot be read still prints, with the print time.
    printer.jobs.clear();
    db.db().update("UPDATE returns_sales_invoices SET created_at = 'garbage' WHERE id = ?", {taxed});
    // The return is loaded again after the update, so the print works from the changed row.
    ASSERT_TRUE(coro::wait(c.getReturnDetails(QString::number(taxed))));
    ASSERT_TRUE(coro::wait(c._handlePrintReturnDetails()));
    EXPECT_EQ(qrRecordsAmong(symbolsOf(printer.jobs.at(0).pdf)).value(3), ZatcaQRService::timestampText(clock.now()));
}

// The printed list holds the filtered returns and their grand total, on both papers.
TEST_F(ReturnsHistory, TheListPrintsTheFilteredReturnsAndTheirTotal)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    addReturn(QDateTime(QDate(2024, 5, 20), QTime(9, 0)), 12.5, "نقدي");
    addReturn(QDateTime(QDate(2024, 5, 18), QTime(9, 0)), 30, "تحويل بنكي");
    addReturn(QDateTime(QDate(2024, 5, 17), QTime(9, 0)), 7.25, "نقدي");
    LocalReturnsPurchasesInvoiceViewControllerImp purchases;
    // The purchase side is checked by its file name alone; nothing is printed for it here.
    EXPECT_EQ(purchases.listFileName(5), QStringLiteral("Purchase_Return_Invoices_Report_5.pdf"));
    LocalReturnsSalesInvoiceViewControllerImp c;
    coro::wait(c.getData());
    c.setRefundFilter(QStringLiteral("نقدي"));
    coro::wait(c.applyFilters());
    for (const QString paper : {QStringLiteral("A4"), QStringLiteral("حراري")}) {
        SCOPED_TRACE(paper.toStdString());
        // The controller stays the same for both papers, so the size has to be read when printing,
        // not when the controller is made.
        db.store().setString(QStringLiteral("paper_size"), paper);
        printer.jobs.clear();
        coro::wait(c.printFilteredResults());
        ASSERT_EQ(printer.jobs.size(), 1u);
        // The name ends in the clock's milliseconds, which can be foretold only because the clock
        // stands still.
        EXPECT_EQ(printer.jobs[0].fileName,
                  QStringLiteral("Sales_Return_Invoices_Report_%1.pdf").arg(clock.now().toMSecsSinceEpoch()));
        keep(printer.jobs[0].pdf, QStringLiteral("sales-returns-list-") + (paper == QLatin1String("A4") ? "a4" : "thermal"));
        const QString text = textOf(printer.jobs[0].pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("19.75"))) << text;   // 12.50 + 7.25
        EXPECT_TRUE(text.contains(QStringLiteral("Grand Total"))) << text;
        EXPECT_TRUE(text.contains(QStringLiteral("12.50"))) << text;
        // The bank transfer of 30 was filtered out, so it must appear neither as a row nor in the
        // total.
        EXPECT_FALSE(text.contains(QStringLiteral("30.00"))) << text;
        EXPECT_TRUE(text.contains(trKey("592"))) << text;   // the refund by its label, not as stored
        EXPECT_FALSE(text.contains(QStringLiteral("نقدي"))) << text;
    }
}

// The reprint from the history is the history's own layout: the return's date under
// "Return Date" (the print time under "Print Date", not "Date :" alone, which read as the
// return's), the returned invoice's amount, and the refund under "Refund Method" rather
// than "Payment Method"; on the roll too, the purchase side with its own labels.
TEST_F(ReturnsHistory, TheReprintShowsTheReturnsOwnDateTheInvoiceAmountAndTheRefundMethod)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    // Holds the id of the return, not of its sale. The sale was made at 16:44 the same day, hence
    // the equal return and invoice dates expected below.
    const qint64 sale = addReturn(QDateTime(QDate(2024, 5, 17), QTime(16, 45)), 40, "نقدي", 12);
    // `addReturn` knows only sales, so the purchase side is written row by row: 4 pieces at 20
    // make 80, and one of them goes back for 20. Each insert needs the id given by an earlier one.
    const qint64 purchase = db.db().insert(
        "INSERT INTO purchases_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
        "created_at) VALUES (80, 0, 0, 80, 'cash', '2024-05-10T09:00:00.000')");
    const qint64 bought = db.db().insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, "
                                         "unit_price, total_price, unit) VALUES (?, '1', 'شاي', 4, 20, 80, '')",
                                         {purchase});
    const qint64 purchaseReturn = db.db().insert(
        "INSERT INTO returns_purchases_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
        "final_return_amount, return_reason, refund_method, created_at) VALUES (?, 20, 0, 20, 'منتج معيب', 'رصيد عميل', "
        "'2024-05-18T08:00:00.000')",
        {purchase});
    db.db().insert("INSERT INTO returns_purchases_invoice_details (return_invoice_id, original_item_id, product_id, "
                   "product_name, return_quantity, unit_price, return_amount) VALUES (?, ?, 1, 'شاي', 1, 20, 20)",
                   {purchaseReturn, bought});

    LocalReturnsSalesInvoiceViewControllerImp sales;
    LocalReturnsPurchasesInvoiceViewControllerImp purchases;
    struct Case {
        const char *paper;
        bool purchase;
        // Pieces of the text as extracted from the PDF, where a figure may come before its label
        // or touch it, as in "46.00Grand Total :". They follow the layout, so moving a field can
        // change them.
        QStringList expected;
    };
    const Case cases[] = {
        {"A4", false, {"Print Date: 2024-05-20 12:00", "Return Date: 17/05/2024", "Returned Invoice Date: 17/05/2024",
                       "92.00 Returned Invoice Amount", "40.00 Return Total", "6.00 Tax (15%)", "46.00Grand Total :",
                       "Refund Method: Cash"}},
        {"حراري", false, {"Return Date: 17/05/2024", "Refund Method: Cash", "46.00"}},
        {"A4", true, {"Return Date: 18/05/2024", "Returned Invoice Date: 10/05/2024", "Refund Method: Supplier Credit",
                      "20.00 Amount", "20.00Total :"}},
        {"حراري", true, {"Return Date: 18/05/2024", "Refund Method : Supplier Credit", "20.00 Total :"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.paper) + (c.purchase ? " purchase" : " sales"));
        db.store().setString(QStringLiteral("paper_size"), QString::fromUtf8(c.paper));
        printer.jobs.clear();
        // The two controllers share only a base class, so one branch is cast to it to give the
        // conditional a common type; the reference then drives either side alike.
        LocalReturnsInvoiceViewController &history = c.purchase ? static_cast<LocalReturnsInvoiceViewController &>(purchases)
                                                                : sales;
        ASSERT_TRUE(coro::wait(history.getReturnDetails(QString::number(c.purchase ? purchaseReturn : sale))));
        ASSERT_TRUE(coro::wait(history._handlePrintReturnDetails()));
        ASSERT_EQ(printer.jobs.size(), 1u);
        // Runs of spaces and line breaks become single spaces, so an expected piece matches even
        // where the layout splits it.
        const QString text = textOf(printer.jobs[0].pdf).simplified();
        for (const QString &expected : c.expected)
            EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
        EXPECT_FALSE(text.contains(trKey("187").trimmed())) << text;   // "Payment Method"
        // The refund is stored as this Arabic text and must reach the paper only as its label,
        // "Supplier Credit" on the purchase side.
        EXPECT_FALSE(text.contains(QStringLiteral("رصيد عميل"))) << text;
    }
}
