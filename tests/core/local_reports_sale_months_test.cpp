// The sales report reads the sales summed by day and the best sellers of whole months the
// sale lines summed by month, which the triggers keep; after every kind of write the
// figures must still be those of the invoices and lines themselves, summed by hand.
#include "core/services/local_schema.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "platform/clock.h"
#include "support/clock_at.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>
#include <string>

namespace {

// The periods read: whole months alone, months with days on both sides, and days only.
const std::pair<const char *, const char *> kPeriods[] = {
    {"2024-03-01", "2024-03-31"}, {"2024-02-15", "2024-04-10"}, {"2024-01-01", "2024-12-31"}, {"2024-03-05", "2024-03-20"}};

using Figures = std::map<std::string, double>;

// Hand SQL over the lines of the invoices stamped within the days: the figures of the
// best-selling report and of the sales report's top products, each under a name.
Figures fromRows(Database &db, const QString &from, const QString &to)
{
    // The day after the last one, so both ends work as a half-open range on the text of
    // created_at: 2024-03-31 gives 2024-04-01, and a stamp such as 2024-03-31T23:59:59.9999 still
    // sorts below it. Comparing with the last day itself would lose all that is stamped later on
    // that day.
    const QString next = QDate::fromString(to, Qt::ISODate).addDays(1).toString(Qt::ISODate);
    // Shared by the queries over lines below. A line has no day of its own, so the join to its
    // invoice supplies one. The numbered parameters let longer queries take the same two values,
    // and the add-on query cuts this text at " WHERE" to slip in one more join, so that word must
    // stay there just once.
    const std::string lines = "FROM sales_invoice_details d JOIN sales_invoices s ON s.id = d.invoice_id "
                              "WHERE s.created_at >= ?1 AND s.created_at < ?2";
    Figures out;
    // Without GROUP BY this gives one row even when no line falls in the period; the sums and the
    // average are then null. The average is taken over lines, not weighted by their quantity.
    const SqlRow all = db.queryFirst("SELECT COUNT(DISTINCT d.product_id) AS p, SUM(d.quantity) AS q, SUM(d.total_price) AS r, "
                                     "AVG(d.unit_price) AS u " + lines, {from, next});
    out["unique_products"] = sqlvalue::number(all["p"]);
    out["total_quantity"] = sqlvalue::number(all["q"]);
    out["total_revenue"] = sqlvalue::number(all["r"]);
    out["average_unit_price"] = sqlvalue::number(all["u"]);
    // COUNT(DISTINCT d.invoice_id) makes the frequency a number of invoices: tea sold on two lines
    // of one invoice counts once.
    for (const SqlRow &row : db.query("SELECT d.product_name AS n, SUM(d.quantity) AS q, SUM(d.total_price) AS r, "
                                      "COUNT(DISTINCT d.invoice_id) AS f " + lines + " GROUP BY d.product_id, d.product_name",
                                      {from, next})) {
        const std::string name = sqlvalue::text(row["n"]).toStdString();
        out["quantity " + name] = sqlvalue::number(row["q"]);
        out["revenue " + name] = sqlvalue::number(row["r"]);
        out["frequency " + name] = sqlvalue::number(row["f"]);
    }
    // Grouping by the name alone merges product ids that share it. After the first sales, March
    // holds three lines named "قهوة" in two invoices: 1 and 3 at 5.3 and 1 at 4.7, so quantity 5,
    // revenue 25.9, average price 15.3 / 3 = 5.1 and 2 invoices.
    for (const SqlRow &row : db.query("SELECT d.product_name AS n, SUM(d.quantity) AS q, SUM(d.total_price) AS r, "
                                      "AVG(d.unit_price) AS u, COUNT(DISTINCT d.invoice_id) AS f " + lines
                                      + " GROUP BY d.product_name", {from, next})) {
        const std::string name = sqlvalue::text(row["n"]).toStdString();
        out["by name quantity " + name] = sqlvalue::number(row["q"]);
        out["by name revenue " + name] = sqlvalue::number(row["r"]);
        out["by name price " + name] = sqlvalue::number(row["u"]);
        out["by name invoices " + name] = sqlvalue::number(row["f"]);
    }
    // The sales report's own figures, from the invoices.
    const std::string invoices = "FROM sales_invoices WHERE created_at >= ?1 AND created_at < ?2";
    // Read without joining the lines; with them an invoice of three lines would be counted and
    // summed three times. TOTAL gives 0.0 over no rows, where SUM would give null.
    const SqlRow sales = db.queryFirst("SELECT COUNT(*) AS n, TOTAL(final_amount) AS f, TOTAL(total_amount) AS t, "
                                       "TOTAL(tax_amount) AS x, TOTAL(discount_amount) AS d " + invoices, {from, next});
    out["sales invoice_count"] = sqlvalue::number(sales["n"]);
    // The names cross over here: the report's total_amount is the sum of the final_amount column,
    // and its subtotal is the sum of the total_amount column.
    out["sales total_amount"] = sqlvalue::number(sales["f"]);
    out["sales subtotal"] = sqlvalue::number(sales["t"]);
    out["sales total_tax"] = sqlvalue::number(sales["x"]);
    out["sales total_discount"] = sqlvalue::number(sales["d"]);
    // The previous period is as many days long as the one read and ends right before it. For
    // 2024-03-01 to 2024-03-31 that is 31 days back from March 1, so from 2024-01-30 up to but not
    // including 2024-03-01, which takes in the sale of February 20.
    const QDate first = QDate::fromString(from, Qt::ISODate);
    out["sales previous_period_total"] = sqlvalue::number(db.queryValue(
        "SELECT TOTAL(final_amount) FROM sales_invoices WHERE created_at >= ? AND created_at < ?",
        {first.addDays(first.daysTo(QDate::fromString(next, Qt::ISODate)) * -1).toString(Qt::ISODate), from}));
    // Pairs of a name and the SQL expression that makes the group's label. Joining with || gives
    // null as soon as one part is null, so a stamp SQLite can't read as a date yields no label at
    // all, not half of one. For 2024-03-10, a Sunday, the day label is 2024-03-10/0.
    const std::pair<const char *, const char *> groups[] = {
        {"payment", "selected_payment_method || '/' || selected_network_or_cash_payment"},
        {"day", "DATE(created_at) || '/' || strftime('%w', created_at)"},
        {"month", "strftime('%Y', created_at) || '/' || strftime('%m', created_at)"},
        {"hour", "strftime('%H', created_at)"},
        {"customer", "customer_id"}};
    // GROUP BY 1 groups by the label after COALESCE, so unreadable stamps gather under "-". Once
    // the odd stamps are written, the whole year has three such invoices of 1 each
    // (2024-03-00T10:00, 2024-13-01 and 2024-03-1), giving count 3 and total 3. Invoices with no
    // customer are dropped from the customer groups alone.
    for (const auto &[kind, key] : groups)
        for (const SqlRow &row : db.query(std::string("SELECT COALESCE(") + key + ", '-') AS k, COUNT(*) AS n, "
                                          "TOTAL(final_amount) AS f " + invoices
                                          + (std::string(kind) == "customer" ? " AND customer_id IS NOT NULL" : "")
                                          + " GROUP BY 1", {from, next})) {
            const std::string name = std::string(kind) + " " + sqlvalue::text(row["k"]).toStdString();
            out[name + " count"] = sqlvalue::number(row["n"]);
            out[name + " total"] = sqlvalue::number(row["f"]);
        }
    // The add-on join has to stand before WHERE, hence the two halves of the shared text. EXISTS
    // keeps an add-on just if the line's product still offers one of that name. Quantities are
    // summed as stored, not multiplied by the line's: two teas with a mint quantity of 2 count 2
    // mints, not 4.
    for (const SqlRow &row : db.query("SELECT d.product_name AS n, a.addons_name AS a, SUM(a.addons_quantity) AS q, "
                                      "SUM(a.addons_quantity * a.addons_price) AS r " + lines.substr(0, lines.find(" WHERE"))
                                      + " JOIN sales_invoice_addons a ON a.invoice_detail_id = d.id"
                                      + lines.substr(lines.find(" WHERE")) + " AND EXISTS (SELECT 1 FROM items_addons ia "
                                      "WHERE ia.items_id = d.product_id AND ia.addons_name_ar = a.addons_name) "
                                      "GROUP BY d.product_name, a.addons_name", {from, next})) {
        // Product, slash, add-on: fromReports builds the same key, and the two must change
        // together or the comparison finds no match.
        const std::string key = (sqlvalue::text(row["n"]) + QLatin1Char('/') + sqlvalue::text(row["a"])).toStdString();
        out["addon quantity " + key] = sqlvalue::number(row["q"]);
        out["addon revenue " + key] = sqlvalue::number(row["r"]);
    }
    return out;
}

// The same figures as the two reports show them (every product: the lists are long enough).
Figures fromReports(const QString &from, const QString &to)
{
    LocalFinancialReportsData reports;
    // The middle argument is the length of the lists. It must exceed the number of products, since
    // a product cut off the end would look like a missing figure.
    const Json answer = reports.getTopSellingItemsReport(from, 100, to);
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_EQ(answer["status"], "success") << answer.dump();
    const Json &data = answer["data"];
    Figures out;
    for (const char *key : {"unique_products", "total_quantity", "total_revenue", "average_unit_price"})
        out[key] = sqlvalue::number(data["summary"][key]);
    // The three lists hold the same products ranked in different ways, so each one supplies just
    // the figure it is ranked by.
    for (const Json &row : data["top_by_quantity"])
        out["quantity " + row["product_name"].get<std::string>()] = sqlvalue::number(row["total_quantity"]);
    for (const Json &row : data["top_by_revenue"])
        out["revenue " + row["product_name"].get<std::string>()] = sqlvalue::number(row["total_revenue"]);
    for (const Json &row : data["top_by_frequency"])
        out["frequency " + row["product_name"].get<std::string>()] = sqlvalue::number(row["frequency"]);
    for (const Json &row : data["top_with_addons"]) {
        const std::string key = row["product_name"].get<std::string>() + "/" + row["addon_name"].get<std::string>();
        out["addon quantity " + key] = sqlvalue::number(row["addon_quantity"]);
        out["addon revenue " + key] = sqlvalue::number(row["addon_revenue"]);
    }
    // These figures sit at the top of the answer, not under "data" as those of the best sellers
    // do.
    const Json sales = reports.getSalesReport(from, to);
    for (const char *key : {"invoice_count", "total_amount", "subtotal", "total_tax", "total_discount", "previous_period_total"})
        out[std::string("sales ") + key] = sqlvalue::number(sales[key]);
    // Null becomes "-", the label COALESCE gives in fromRows. Anything else must already be a
    // string, as get throws on a number; the day number, month and hour are therefore expected as
    // text.
    const auto text = [](const Json &v) { return v.is_null() ? std::string("-") : v.get<std::string>(); };
    const auto group = [&out](const std::string &name, const Json &count, const Json &total) {
        out[name + " count"] = sqlvalue::number(count);
        out[name + " total"] = sqlvalue::number(total);
    };
    for (const Json &row : sales["payment_methods"])
        group("payment " + text(row["selected_payment_method"]) + "/" + text(row["selected_network_or_cash_payment"]),
              row["count"], row["amount"]);
    // An unreadable date has to give a bare "-" and not "-/-", because in fromRows the null
    // swallows the whole joined label. The months below follow the same rule.
    for (const Json &row : sales["daily_sales"])
        group("day " + (row["sale_date"].is_null() ? std::string("-") : text(row["sale_date"]) + "/" + text(row["day_number"])),
              row["daily_count"], row["daily_total"]);
    for (const Json &row : sales["monthly_sales"])
        group("month " + (row["year"].is_null() ? std::string("-") : text(row["year"]) + "/" + text(row["month"])),
              row["monthly_count"], row["monthly_total"]);
    for (const Json &row : sales["hourly_sales"])
        group("hour " + text(row["hour"]), row["hourly_count"], row["hourly_total"]);
    for (const Json &row : sales["top_customers"])
        group("customer " + text(row["customer_id"]), row["invoice_count"], row["total_spent"]);
    // Here a product is known by its name alone, so these figures go under the "by name" keys and
    // don't overwrite those of the best sellers.
    for (const Json &row : sales["top_products"]) {
        const std::string name = row["product_name"].get<std::string>();
        out["by name quantity " + name] = sqlvalue::number(row["total_quantity"]);
        out["by name revenue " + name] = sqlvalue::number(row["total_revenue"]);
        out["by name price " + name] = sqlvalue::number(row["average_price"]);
        out["by name invoices " + name] = sqlvalue::number(row["invoice_count"]);
    }
    return out;
}

// Checks one state of the database: for each period it works out the figures both ways and
// compares them name by name. A fatal failure leaves this function but not the test, so the later
// steps still run, each under its own trace.
void expectReportsEqualRows(Database &db, const char *step)
{
    SCOPED_TRACE(step);
    for (const auto &[from, to] : kPeriods) {
        SCOPED_TRACE(std::string(from) + " .. " + to);
        const Figures expected = fromRows(db, from, to), shown = fromReports(from, to);
        // Equal sizes, together with finding each expected name below, mean that the two sets of
        // names are the same. Without this check, a group that the report shows but the rows don't
        // have would go unnoticed.
        ASSERT_EQ(shown.size(), expected.size());
        for (const auto &[key, value] : expected) {
            // Looked up first because at() throws on a name that isn't there, which would end the
            // test without saying which figure is missing.
            ASSERT_TRUE(shown.count(key)) << key;
            // Sums of doubles depend on the order of adding, and the summaries also subtract, so
            // the two ways may differ in the last digits.
            EXPECT_NEAR(shown.at(key), value, 1e-9) << key;
        }
    }
}

// The rows of the summaries, sums to six decimals (what is added and taken away again may
// leave a trace in the last bits), in order.
std::vector<std::string> summaryRows(Database &db)
{
    std::vector<std::string> out;
    // These must be the same five tables as the refill writes; one left out here would not be
    // compared at the end of the test.
    for (const char *table : {"sales_day_hours", "sales_customer_days", "sales_product_months", "sales_name_months",
                              "sales_addon_months"})
        for (const SqlRow &row : db.query(std::string("SELECT * FROM ") + table)) {
            // The table's name opens the text, so that rows with the same columns and values in
            // two tables stay apart after sorting.
            std::string line = table;
            for (const auto &[column, value] : row.items())
                line += " " + column + "=" + (value.is_number_float() ? QString::number(value.get<double>(), 'f', 6).toStdString()
                                                                       : value.dump());
            out.push_back(line);
        }
    // The SELECT asks for no order, and a refill may store the rows in another one than the
    // triggers did; sorting makes the two lists comparable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Writes go first through the sales class, then as plain SQL, and the reports are checked after
// each group. Every step builds on the rows left by those before it, so moving one changes which
// line lineOf finds later. The end compares the summary tables themselves.
TEST(LocalReportSaleMonths, FollowEverySaleEditMoveAndDelete)
{
    // The sales below take their stamps from this clock, so setting it decides which day, hour and
    // month a sale lands in.
    ClockAt clock(QDateTime(QDate(2024, 3, 10), QTime(11, 0)));
    TempDatabase t;
    Database &db = t.db();
    t.store().setString("id", "1");
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea");
    const qint64 coffee = t.addItem(category, "قهوة", "Coffee");
    t.addUnit(tea, "كوب", "Cup", 3, 100);
    t.addUnit(coffee, "كوب", "Cup", 5, 100);
    t.addStock(tea, "كوب", 100);
    t.addStock(coffee, "كوب", 100);
    // Shares its Arabic name with the item before it but has its own id. The figures by product
    // count two, the figures by name one.
    const qint64 beans = t.addItem(category, "قهوة", "Beans");
    t.addUnit(beans, "كوب", "Cup", 4, 100);
    t.addStock(beans, "كوب", 100);
    // Mint is offered with tea and milk with coffee, and nothing else. The "سكر" sold further down
    // belongs to no item, so the add-on figures must leave it out.
    t.addAddon(tea, "نعناع", "Mint", 0.5);
    t.addAddon(coffee, "حليب", "Milk", 1.25);

    // Each line: product id, name, quantity, unit price and its add-ons (name, price, quantity).
    struct Line {
        qint64 product;
        const char *name;
        double quantity, price;
        std::vector<std::tuple<const char *, double, double>> addons;
    };
    const qint64 amina = t.addCustomer("أمينة");
    // Sells the given lines at the clock's time and returns the invoice's id. A customer makes the
    // sale deferred, and 0 means a cash sale with no customer; more than one line makes it a
    // network payment. The payment groups thus vary without further arguments.
    const auto sell = [&](const std::vector<Line> &lines, qint64 customer = 0) {
        NewSalesInvoice s;
        s.items = Json::array();
        double total = 0;
        for (const Line &l : lines) {
            Json addons = Json::array();
            for (const auto &[name, price, quantity] : l.addons)
                addons.push_back({{"addons_name", name}, {"addons_price", price}, {"addons_quantity", quantity}});
            s.items.push_back({{"product_id", std::to_string(l.product)}, {"product_name", l.name}, {"quantity", l.quantity},
                               {"unit_price", l.price}, {"total_price", l.quantity * l.price}, {"unit", "كوب"},
                               {"addons", addons}});
            // Add-ons are not part of the total: the first invoice comes to 2 * 3.1 + 3.1 + 5.3 =
            // 14.6.
            total += l.quantity * l.price;
        }
        s.paymentMethod = customer ? "deferred" : "cash";
        s.paymentKind = lines.size() > 1 ? "network_payment" : "cash_payment";
        s.customerId = customer ? QString::number(customer) : QString();
        s.totalAmount = s.finalAmount = total;
        s.userId = "1";
        const Json r = LocalSalesInvoiceData().createSalesInvoice(s);
        EXPECT_EQ(r["status"], "success") << r.dump();
        return r["invoice_id"].get<qint64>();
    };
    // The id of an invoice's nth line, counted from 0 in the order of ids. It reads the database
    // at each call, so after a delete the same number means another line.
    const auto lineOf = [&](qint64 invoice, int nth = 0) {
        return sqlvalue::integer(db.queryValue("SELECT id FROM sales_invoice_details WHERE invoice_id = ? ORDER BY id LIMIT 1 "
                                               "OFFSET ?", {invoice, nth}));
    };

    // Sales on the 10th: a product twice in one invoice, add-ons of the item and one it
    // no longer offers, and two product ids under one name.
    const qint64 first = sell({{tea, "شاي", 2, 3.1, {{"نعناع", 0.5, 2}}}, {tea, "شاي", 1, 3.1, {}},
                               {coffee, "قهوة", 1, 5.3, {{"حليب", 1.25, 1}, {"سكر", 0.2, 3}}}});
    const qint64 second = sell({{coffee, "قهوة", 3, 5.3, {{"حليب", 1.25, 2}}}, {beans, "قهوة", 1, 4.7, {}}}, amina);
    // For the period from 2024-02-15 this falls in the days before the whole month of March; for
    // March alone it counts just in the previous period.
    clock.set(QDateTime(QDate(2024, 2, 20), QTime(9, 0)));
    const qint64 february = sell({{tea, "شاي", 4, 3, {{"نعناع", 0.5, 1}}}});
    // Likewise in the days after March for the period that ends on 2024-04-10, and outside the two
    // periods that end in March.
    clock.set(QDateTime(QDate(2024, 4, 5), QTime(18, 30)));
    sell({{coffee, "قهوة", 2, 5.3, {}}}, amina);
    // Back to an hour after the first two sales, so that the edits below find them recent.
    clock.set(QDateTime(QDate(2024, 3, 10), QTime(12, 0)));
    expectReportsEqualRows(db, "sales");

    // Within the edit window: a line changed, one added with add-ons, one deleted (its
    // add-ons go with it), the last line of a product in an invoice deleted.
    LocalSalesInvoiceData sales;
    ASSERT_EQ(sales.updateInvoiceItem(lineOf(first), 5, 3.2)["status"], "success");
    // The second invoice had no tea so far, so in March the number of invoices with tea must rise
    // from 1 to 2, along with its quantity.
    ASSERT_EQ(sales.addItemToInvoice(second, QString::number(tea), "شاي", 2, 3, 0.5, 6.5, "كوب",
                                     Json::array({{{"addons_name", "نعناع"}, {"addons_price", 0.5}, {"addons_quantity", 1}}}))["status"],
              "success");
    expectReportsEqualRows(db, "a line changed and one added");
    // The first invoice still has its other tea line, so the quantity falls while the number of
    // invoices with tea stays.
    ASSERT_EQ(sales.deleteInvoiceItem(lineOf(first))["status"], "success");
    // Offset 1 is the beans line, the sole one there is: the product must leave the lists, and the
    // unique products of March go from 3 to 2.
    ASSERT_EQ(sales.deleteInvoiceItem(lineOf(second, 1))["status"], "success");
    expectReportsEqualRows(db, "lines deleted");

    // Rows written by hand: an invoice moved to another month, a line moved to another
    // invoice and product, add-ons changed and removed, an invoice deleted with its lines.
    db.execute("UPDATE sales_invoices SET created_at = '2024-04-02T08:00:00.000' WHERE id = ?", {february});
    // One write changes the invoice, the product and the name, so the line has to leave its old
    // groups and join new ones. Its milk stays attached, but tea offers no milk, so that add-on
    // drops out of the figures.
    db.execute("UPDATE sales_invoice_details SET invoice_id = ?, product_id = ?, product_name = 'شاي' WHERE id = ?",
               {first, QString::number(tea), lineOf(second)});
    // Touches the milk of the coffee line and that of the line just turned into tea. Just the
    // first is counted: 4 at 1.25, so 5.
    db.execute("UPDATE sales_invoice_addons SET addons_quantity = 4 WHERE addons_name = 'حليب'");
    db.execute("DELETE FROM sales_invoice_addons WHERE addons_name = 'سكر'");
    expectReportsEqualRows(db, "moves and changes");
    // The two invoices swap roles: this one gains a customer, the next loses hers and moves from
    // the deferred to the cash group. Amina still has one invoice in March, but with another
    // total.
    db.execute("UPDATE sales_invoices SET customer_id = ? WHERE id = ?", {QString::number(amina), first});
    db.execute("UPDATE sales_invoices SET customer_id = NULL, selected_payment_method = 'cash' WHERE id = ?", {second});
    expectReportsEqualRows(db, "customers and payment changed");
    // The stamp that told the month of these lines goes with the invoice, yet their quantities,
    // revenues and add-ons must all be taken out of that month.
    db.execute("DELETE FROM sales_invoices WHERE id = ?", {first});
    expectReportsEqualRows(db, "an invoice deleted");

    // Stamps of other forms: still found by their text, within a month or beside it.
    db.execute("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
               "selected_network_or_cash_payment, created_at) VALUES (1, 0, 0, 1, 'cash', 'cash_payment', '2024-03-15 10:00:00'), "
               "(1, 0, 0, 1, 'cash', 'cash_payment', '2024-03-00T10:00'), (1, 0, 0, 1, 'cash', 'cash_payment', '2024-13-01'), "
               "(1, 0, 0, 1, 'cash', 'cash_payment', '2024-03-1'), (1, 0, 0, 1, 'cash', 'cash_payment', '2024-03-20T10:00:00+05:00'), "
               "(1, 0, 0, 1, 'cash', 'cash_payment', '2024-03-31T23:59:59.9999')");
    // None of the six stamps above ends in ".000", so each gets a tea line. By text, March alone
    // holds four of them: 2024-03-1 sorts after 2024-03-01, but 2024-03-00T10:00 sorts before it
    // and 2024-13-01 after the month. The period from 2024-02-15 holds five, the year all six.
    db.execute("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
               "SELECT id, ?, 'شاي', 1, 2.5, 2.5, 'كوب' FROM sales_invoices WHERE created_at NOT LIKE '%.000'",
               {QString::number(tea)});
    expectReportsEqualRows(db, "stamps of other forms");

    // What the triggers kept is what a refill from the rows gives.
    const std::vector<std::string> kept = summaryRows(db);
    // Run after the rows are read into kept, as it writes the same tables.
    local_schema::addSalesSummaries(db);
    // Stricter than the reports, which could still agree if a group that lost its last line had
    // left a row of zeros behind.
    EXPECT_EQ(summaryRows(db), kept);
}

// A file made before the month summaries gets them filled from its lines when opened,
// keeps every table and column, and they then follow later writes.
TEST(LocalReportSaleMonths, AnOlderFileIsSummedWhenOpened)
{
    TempDatabase t;
    Database &db = t.db();
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea");
    t.addAddon(tea, "نعناع", "Mint", 0.5);
    // Dropped before any row is written, so the file holds sales but no sums of them, as the
    // upgrade has to find it.
    for (const char *table : {"sales_day_hours", "sales_customer_days", "sales_product_months", "sales_name_months",
                              "sales_addon_months"})
        db.execute(std::string("DROP TABLE ") + table);
    // Dropping a table leaves the triggers of other tables in place, and one that writes to a
    // table no longer there makes the insert that fires it fail. So these go before the sales are
    // added.
    for (const SqlRow &row : db.query("SELECT name FROM sqlite_master WHERE type = 'trigger' AND (name LIKE '%months%' OR name LIKE '%days_update')"))
        db.execute("DROP TRIGGER " + sqlvalue::text(row["name"]).toStdString());
    // One sale inside March and one on each side at the very edge: the first instant of April, and
    // the last millisecond of February, which has 29 days in 2024. A month cut wrongly would pull
    // one of the 9s into March.
    db.execute("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
               "selected_network_or_cash_payment, created_at) VALUES (6, 0, 0, 6, 'cash', 'cash_payment', '2024-03-09T10:00:00.000'), "
               "(9, 0, 0, 9, 'cash', 'network_payment', '2024-04-01T00:00:00.000'), "
               "(9, 0, 0, 9, 'cash', 'network_payment', '2024-02-29T23:59:59.999')");
    // Quantities follow from the amounts at a price of 3: 2 for the sale of 6, and 3 for each sale
    // of 9.
    db.execute("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
               "SELECT id, ?, 'شاي', final_amount / 3, 3, final_amount, 'كوب' FROM sales_invoices", {QString::number(tea)});
    db.execute("INSERT INTO sales_invoice_addons (invoice_detail_id, addons_name, addons_price, addons_quantity) "
               "SELECT id, 'نعناع', 0.5, 2 FROM sales_invoice_details");
    // Table and column pairs, taken after the drops, so the list holds just what the older file
    // has.
    std::set<std::string> before;
    for (const SqlRow &row : db.query("SELECT m.name || '.' || c.name AS n FROM sqlite_master m, pragma_table_info(m.name) c "
                                      "WHERE m.type = 'table'"))
        before.insert(sqlvalue::text(row["n"]).toStdString());
    // Marks the file as older, so that opening it runs the upgrade; with the current number there
    // would be nothing to upgrade.
    db.execute("PRAGMA user_version = 6");
    t.reopen();

    Database &opened = t.db();
    EXPECT_EQ(sqlvalue::integer(opened.queryValue("PRAGMA user_version")), local_schema::kVersion);
    std::set<std::string> after;
    for (const SqlRow &row : opened.query("SELECT m.name || '.' || c.name AS n FROM sqlite_master m, pragma_table_info(m.name) c "
                                          "WHERE m.type = 'table'"))
        after.insert(sqlvalue::text(row["n"]).toStdString());
    // Goes one way on purpose: the upgrade may add tables and columns, but must not lose any.
    for (const std::string &column : before)
        EXPECT_TRUE(after.count(column)) << column;
    // One product sold in February, March and April makes three rows.
    EXPECT_EQ(sqlvalue::integer(opened.queryValue("SELECT COUNT(*) FROM sales_product_months")), 3);
    expectReportsEqualRows(opened, "after the upgrade");
    // Invoice 1 is the March sale, the first row inserted. Its lines go but the invoice stays, so
    // March keeps a sales total of 6 while the figures by line have nothing left to sum.
    opened.execute("DELETE FROM sales_invoice_details WHERE invoice_id = 1");
    expectReportsEqualRows(opened, "a later delete");
}
