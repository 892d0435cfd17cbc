// Every dated report counts a row by the day of its stamp: the first moment of the first
// day and the last moment of the last day are in, a moment either side is out, whether
// the stamp is written with a "T" or with a space.
#include "core/functions/edit_window.h"
#include "data/data_source/local/cashier_closure_data/local_cashier_closure_data.h"
#include "data/data_source/local/customers_data/local_customers_data.h"
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "local_reports_fixture.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

using namespace reports_fixture;

namespace {

// One sale, purchase, return and payment at each moment, its amount telling them apart.
const struct {
    // The third stamp is written with a space, and a space sorts before "T" as text. "2025-03-31
    // 23:59:59" is therefore less than "2025-03-31T00:00:00", and a report that compared raw text
    // with a T-form start of day would lose the 100 when asked for 31 March alone.
    const char *at;
    // The amounts are powers of ten, so the digits of a sum show which moments were counted. March
    // is 10 + 100 + 1000 = 1110; 1111 would mean that the end of 28 February slipped in, and 11110
    // that the start of 1 April did.
    double amount;
} kMoments[] = {
    {"2025-02-28T23:59:59.999999", 1},
    {"2025-03-01T00:00:00.000", 10},
    {"2025-03-31 23:59:59", 100},
    {"2025-03-31T23:59:59.999999", 1000},
    {"2025-04-01T00:00:00.000", 10000},
};

// Gives the same amount to the total, tax, line, refund, payment and purchase of a moment, so that
// one table of expected sums serves reports that read different tables. Using a single customer,
// supplier, seller and item lets the tests read row 0 of each grouped list.
void seedMoments(TempDatabase &t)
{
    Database &db = t.db();
    Transaction batch(db);
    const qint64 customer = t.addCustomer("Ali");
    const qint64 supplier = t.addSupplier("Nile");
    const qint64 seller = addEmployee(db, {.code = "EMP-1", .nameAr = "سالم", .department = text("المبيعات والتسويق"),
                                           .position = text("بائع"), .basicSalary = 1000});
    const qint64 item = t.addItem(t.addCategory(), "شاي", "Tea");
    for (const auto &m : kMoments) {
        const qint64 sale = addSale(db, {.at = m.at, .total = m.amount, .tax = m.amount, .final = m.amount,
                                         .customerId = customer, .userId = seller});
        addSaleLine(db, sale, item, "شاي", 1, m.amount, m.amount);
        // The return carries the stamp of its sale, so refunds and sales fall into the same
        // periods and share the expected sums.
        addSalesReturn(db, {.invoiceId = sale, .total = m.amount, .final = m.amount, .refund = text("نقدي"), .at = m.at});
        db.insertRow("customers_payments", Json{{"customer_id", customer}, {"invoice_id", sale}, {"paid_amount", m.amount},
                                                {"payment_date", m.at}});
        const qint64 purchase = addPurchase(db, {.at = m.at, .total = m.amount, .tax = m.amount, .final = m.amount,
                                                 .supplierId = supplier});
        addPurchaseLine(db, purchase, item, "شاي", 1, m.amount, m.amount);
    }
    batch.commit();
}

// Reads null or text as 0.0, where get<double>() would throw. A period without rows may answer
// with null or an empty list, and this lets it be compared with an expected 0. The price is that a
// wrong key can also read as 0, so a figure needs at least one non-zero expectation to prove its
// path.
double num(const Json &v)
{
    return v.is_number() ? v.get<double>() : 0.0;
}

} // namespace

TEST(LocalReportsDayBounds, FirstAndLastMomentsOfThePeriodCountAndNoOthers)
{
    // The present is put after every seeded moment, so none of them lies in the future when the
    // reports run.
    ClockAt clock("2025-06-09T15:00:00");
    TempDatabase t;
    seedMoments(t);
    LocalFinancialReportsData reports;
    using Figure = std::function<double(const QString &, const QString &)>;
    // The customer and supplier reports take date-times, not text. Noon is chosen on purpose:
    // taken literally, 1 March 12:00 to 1 March 12:00 holds no seeded moment, so the expected 10
    // comes out only if the report widens both ends to the whole day.
    const auto day = [](const QString &d) { return QDateTime(QDate::fromString(d, Qt::ISODate), QTime(12, 0)); };
    const struct {
        const char *what;
        // One std::function type lets lambdas that dig into quite different answers share a table.
        // They hold reports and day by reference, so both must outlive the table.
        Figure figure;
    } figures[] = {
        {"sales", [&](auto f, auto l) { return num(reports.getSalesReport(f, l)["total_amount"]); }},
        {"sales top products",
         [&](auto f, auto l) { return num(reports.getSalesReport(f, l)["top_products"][0]["total_revenue"]); }},
        {"purchases", [&](auto f, auto l) { return num(reports.getPurchasesReport(f, l)["total_amount"]); }},
        {"profit and loss", [&](auto f, auto l) { return num(reports.getProfitLossReport(f, l)["total_sales"]); }},
        {"cash flow sales",
         [&](auto f, auto l) { return num(reports.getCashFlowReport(f, l)["data"]["cash_inflows"][0]["amount"]); }},
        {"cash flow customer payments",
         [&](auto f, auto l) { return num(reports.getCashFlowReport(f, l)["data"]["cash_inflows"][1]["amount"]); }},
        {"cash flow refunds", [&](auto f, auto l) { return num(reports.getCashFlowReport(f, l)["data"]["cash_returns"]); }},
        {"top-selling items",
         [&](auto f, auto l) { return num(reports.getTopSellingItemsReport(f, 10, l)["data"]["summary"]["total_revenue"]); }},
        {"customers",
         [&](auto f, auto l) {
             return num(reports.getCustomersReport(day(f), day(l))["data"]["customers_report"][0]["total_purchases"]);
         }},
        {"customers payments",
         [&](auto f, auto l) {
             return num(reports.getCustomersReport(day(f), day(l))["data"]["customers_report"][0]["total_payments"]);
         }},
        {"top customers",
         [&](auto f, auto l) {
             return num(reports.getCustomersReport(day(f), day(l))["data"]["top_by_revenue"][0]["total_revenue"]);
         }},
        {"suppliers",
         [&](auto f, auto l) {
             return num(reports.getSuppliersReport(day(f), day(l))["data"]["suppliers_report"][0]["total_purchases"]);
         }},
        {"returns",
         [&](auto f, auto l) { return num(reports.getReturnsReport(f, l)["data"]["returns_summary"][0]["total_amount"]); }},
        {"return rate",
         [&](auto f, auto l) {
             return num(reports.getReturnsReport(f, l)["data"]["return_rate_analysis"]["total_sales_amount"]);
         }},
        {"sales tax",
         [&](auto f, auto l) { return num(reports.getTaxReport(f, l)["data"]["tax_summary"][0]["total_tax_amount"]); }},
        {"employee sales",
         [&](auto f, auto l) {
             return num(reports.getEmployeePerformanceReport(f, l)["data"]["sales_performance"][0]["total_sales_amount"]);
         }},
    };
    // The single-day periods test both edges of a day at once: 31 March holds both spellings, 100
    // + 1000 = 1100, while 1 March holds just its midnight row, 10. No expectation is 0, so a
    // figure that num() turned into 0 for want of a number fails on each period.
    const struct {
        const char *from;
        const char *to;
        double expected;
    } periods[] = {
        {"2025-03-01", "2025-03-31", 1110},
        {"2025-03-31", "2025-03-31", 1100},
        {"2025-03-01", "2025-03-01", 10},
        {"2025-02-28", "2025-02-28", 1},
        {"2025-04-01", "2025-04-01", 10000},
    };
    // Each figure runs over each period against the same rows. EXPECT lets the loop go on after a
    // mismatch, and the message names the figure and the period, so one run shows every report
    // that is off.
    for (const auto &f : figures) {
        for (const auto &p : periods)
            EXPECT_DOUBLE_EQ(f.figure(QString::fromLatin1(p.from), QString::fromLatin1(p.to)), p.expected)
                << f.what << " " << p.from << ".." << p.to;
    }
}

// Compares the dumped text, not the parsed numbers, so key order and number form count as well: 0
// and 0.0 are different answers here.
TEST(LocalReportsDayBounds, TaxNetFollowsTheSalesAndPurchasesOfThePeriod)
{
    ClockAt clock("2025-06-09T15:00:00");
    TempDatabase t;
    seedMoments(t);
    LocalFinancialReportsData reports;
    // Sales and purchases carry the same tax at each moment: nothing is owed.
    EXPECT_EQ(reports.getTaxReport("2025-03-01", "2025-03-31")["data"]["net_tax_calculation"].dump(),
              R"({"total_output_tax":1110.0,"total_input_tax":1110.0,"net_tax_payable":0.0,"sales_returns_tax":0.0,"purchase_returns_tax":0.0})");
    // Removes the purchases of 100, 1000 and 10000. The bare date is a prefix of both spellings of
    // 31 March and so sorts before them, which makes this text comparison catch the row with the
    // space too. The purchase of 10 remains in March, and the net becomes 1110 - 10 = 1100.
    t.db().execute("DELETE FROM purchases_invoices WHERE created_at >= '2025-03-31'");
    EXPECT_EQ(reports.getTaxReport("2025-03-01", "2025-03-31")["data"]["net_tax_calculation"].dump(),
              R"({"total_output_tax":1110.0,"total_input_tax":10.0,"net_tax_payable":1100.0,"sales_returns_tax":0.0,"purchase_returns_tax":0.0})");
    // Nothing is seeded in 2030. The two sums and their difference then come back as the integer
    // 0, while the taxes on returns keep the form 0.0.
    EXPECT_EQ(reports.getTaxReport("2030-01-01", "2030-01-31")["data"]["net_tax_calculation"].dump(),
              R"({"total_output_tax":0,"total_input_tax":0,"net_tax_payable":0,"sales_returns_tax":0.0,"purchase_returns_tax":0.0})");
}

namespace {

// The process's time zone for one test, put back afterwards.
class LocalZone {
public:
    // Both members are read in the initializer list, before the body overwrites TZ; reading them
    // any later would save the new zone as the old one.
    explicit LocalZone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Changing the variable is not enough, since localtime_r need not look at TZ again; tzset
        // makes the C library reread it.
        tzset();
    }
    // Runs also when an ASSERT leaves the test early, so later tests in the same process do not
    // inherit the zone.
    ~LocalZone()
    {
        // qgetenv gives an empty array both for an empty and for an unset variable, hence the
        // separate flag. The difference matters: glibc takes an empty TZ as UTC and an unset one
        // as the system's zone.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

// Riyadh is three hours ahead of UTC. A credit sale and its payment, written by the shop
// at 00:30 on 1 March and at 23:30 on 31 March, fall on their local days, in March and
// not in the months either side, and in the shift open at that moment.
TEST(LocalReportsDayBounds, SalesAndPaymentsAroundLocalMidnightKeepTheirLocalDay)
{
    // Declared first, so it is destroyed last, after the database and the clocks that work under
    // this zone.
    LocalZone riyadh("Asia/Riyadh");
    TempDatabase t;
    const qint64 customer = t.addCustomer("Ali");
    const qint64 item = t.addItem(t.addCategory(), "شاي", "Tea");
    t.addStock(item, "default", 100);
    const qint64 cashier = t.db().insert("INSERT INTO myadmin (user_name, name, password) VALUES ('sara', 'سارة', 'x')");
    // Sara's last shift ended at 23:00 on 31 March.
    t.db().insert("INSERT INTO cashier_closures (cashier_name, user_id, shift_start_date, shift_end_date) "
                  "VALUES ('سارة', ?, '2026-03-31T08:00:00.000', '2026-03-31T23:00:00.000')",
                  {cashier});
    // Stamps kept in UTC would show up in both rows: 00:30 on 1 March would become 21:30 on 28
    // February, and 23:30 on 31 March would become 20:30, inside the shift that ended at 23:00.
    const struct {
        const char *at;
        double amount;
    } moments[] = {{"2026-03-01T00:30:00", 10}, {"2026-03-31T23:30:00", 1000}};
    // The clock lives for one pass of the loop, so the sale and its payment are made at the same
    // moment and the next pass sets its own.
    for (const auto &m : moments) {
        ClockAt clock(m.at);
        NewSalesInvoice sale;
        sale.customerId = QString::number(customer);
        sale.items = Json::array({Json{{"product_id", std::to_string(item)}, {"product_name", "شاي"}, {"quantity", 1},
                                       {"unit_price", m.amount}, {"total_price", m.amount}, {"unit", ""},
                                       {"addons", Json::array()}, {"addons_price", 0}}});
        sale.paymentKind = QStringLiteral("cash_payment");
        sale.paymentMethod = QStringLiteral("deferred");
        sale.totalAmount = sale.finalAmount = m.amount;
        sale.userId = QString::number(cashier);
        // Saved through the data class and not with addSale, because the request carries no date:
        // the stamp has to come from the code under test.
        const Json saved = LocalSalesInvoiceData().createSalesInvoice(sale);
        // ASSERT and not EXPECT, as the payment below needs the invoice_id of a saved sale.
        ASSERT_EQ(saved.value("status", ""), "success") << saved.dump();
        const Json paid = LocalCustomersData().sendPayment({{"customer_id", std::to_string(customer)},
                                                             {"invoice_id", saved["invoice_id"]},
                                                             {"paid_amount", m.amount},
                                                             {"payment_method", "cash"},
                                                             {"notes", ""}});
        ASSERT_EQ(paid.value("status", ""), "success") << paid.dump();
    }

    LocalFinancialReportsData reports;
    // The payment settles its sale in full at the same moment, so one expected value fits both
    // figures. The days and months next to March must give 0; since num() also makes 0 of a
    // missing value, it is the rows with 10, 1000 and 1010 that prove the paths exist.
    const struct {
        const char *from;
        const char *to;
        double expected;
    } periods[] = {
        {"2026-02-28", "2026-02-28", 0}, {"2026-03-01", "2026-03-01", 10},   {"2026-03-31", "2026-03-31", 1000},
        {"2026-04-01", "2026-04-01", 0}, {"2026-03-01", "2026-03-31", 1010}, {"2026-02-01", "2026-02-28", 0},
        {"2026-04-01", "2026-04-30", 0},
    };
    for (const auto &p : periods) {
        SCOPED_TRACE(std::string(p.from) + ".." + p.to);
        const QString from = QString::fromLatin1(p.from), to = QString::fromLatin1(p.to);
        EXPECT_DOUBLE_EQ(num(reports.getSalesReport(from, to)["total_amount"]), p.expected);
        EXPECT_DOUBLE_EQ(num(reports.getCashFlowReport(from, to)["data"]["cash_inflows"][1]["amount"]), p.expected);
    }

    // At 23:45 the open shift (from 23:00) holds the 23:30 credit sale and not the one of
    // 1 March.
    ClockAt late("2026-03-31T23:45:00");
    const Json summary = LocalCashierClosureData().getCashierSummaryByUser(QString::number(cashier));
    // If the sale of 1 March were taken into the open shift, the answer would be a total of 1010
    // and a count of 2.
    EXPECT_EQ(summary["deferred_sales"].dump(), Json({{"total", 1000.0}, {"count", 1}}).dump()) << summary.dump();

    // The 23:30 sale stays open to changes until 23:30 the next day, local time.
    const QString lastSale = sqlvalue::text(t.db().queryValue("SELECT created_at FROM sales_invoices ORDER BY id DESC LIMIT 1"));
    // The two moments lie 23 h 59 min and 24 h 1 min after the sale. Mixing local time with UTC
    // would move the limit by three hours, and one of the two checks would fail.
    for (const auto &[at, locked] : {std::pair{"2026-04-01T23:29:00", false}, {"2026-04-01T23:31:00", true}}) {
        ClockAt later(at);
        EXPECT_EQ(edit_window::isLocked(lastSale), locked) << at;
    }
}
