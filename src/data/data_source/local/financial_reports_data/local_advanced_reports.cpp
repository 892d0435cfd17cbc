// Cash flow, returns and tax reports of LocalFinancialReportsData.
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"

#include "core/services/sqlite_service.h"
#include "core/functions/invoice_totals.h"
#include "core/functions/return_totals.h"
#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "data/data_source/local/financial_reports_data/report_query_support.h"

#include <string>
#include <utility>
#include <vector>

using namespace report_query;

namespace {

// Amounts going out are passed as positive figures too: the list an entry sits in, cash_inflows or
// cash_outflows, tells its direction.
Json flow(const char *type, const char *description, double amount)
{
    return Json{{"flow_type", type}, {"description", description}, {"amount", amount}};
}

} // namespace

// Reads seven kinds of cash movement for the period, works out the opening balance from the daily
// totals before it, and adds the period's net to get the closing balance. A new kind of flow has
// to be added in step to Flows, net(), flowsOf, the cash_flow_days query and the inflow or outflow
// sum below; otherwise the opening balance and the period's net stop following the same formula.
Json LocalFinancialReportsData::getCashFlowReport(const QString &startDate, const QString &endDate)
{
    // Fetched before the try block, so an exception thrown here goes to the caller instead of
    // becoming a failure answer.
    Database &db = SqliteService::db();
    try {
        const SqlParams period = days(startDate, endDate);
        // Every query given to this helper must name its result column amount, since it is looked
        // up by that name; a missing one is handed to number() as null.
        const auto amount = [&db](const std::string &sql, const SqlParams &params) {
            return number(firstRow(db, sql, params).value("amount", Json()));
        };
        // The cash moved in [from, next) by kind; expense days are bare days, both ends kept.
        struct Flows {
            double cashSales = 0, customerPayments = 0, cashPurchases = 0, supplierPayments = 0, expenses = 0,
                   salaries = 0, cashReturns = 0;
            // Refunds lower the money in rather than raise the money out. With sales 1000,
            // customer payments 200, refunds 50 and 600 going out in all, the net is 1000 + 200 -
            // 50 - 600 = 550.
            double net() const
            {
                return cashSales + customerPayments - cashReturns - (cashPurchases + supplierPayments + expenses + salaries);
            }
        };
        // Takes two ranges because the columns are compared differently: timestamps use a
        // half-open range with the day after the end as its bound, while expense dates use
        // BETWEEN, which keeps both ends.
        const auto flowsOf = [&amount](const SqlParams &range, const SqlParams &expenseDays) {
            Flows f;
            // Counts an invoice here only when it was paid in cash. Money received later for other
            // invoices enters through customers_payments, so the two sums come from separate
            // tables.
            f.cashSales = amount(
                "SELECT COALESCE(SUM(final_amount), 0) AS amount FROM sales_invoices "
                "WHERE created_at >= ? AND created_at < ? AND selected_network_or_cash_payment = 'cash_payment'", range);
            f.customerPayments = amount(
                "SELECT COALESCE(SUM(paid_amount), 0) AS amount FROM customers_payments WHERE payment_date >= ? AND payment_date < ?",
                range);
            // The purchases table has its own column and its own word for cash, so the condition
            // used for sales can't be reused here.
            f.cashPurchases = amount(
                "SELECT COALESCE(SUM(final_amount), 0) AS amount FROM purchases_invoices "
                "WHERE created_at >= ? AND created_at < ? AND selected_payment_method = 'cash'", range);
            f.supplierPayments = amount(
                "SELECT COALESCE(SUM(paid_amount), 0) AS amount FROM supplier_payments WHERE payment_date >= ? AND payment_date < ?",
                range);
            // The amount is cast before summing, because the sum should be of REAL values whatever
            // type the column holds.
            f.expenses = amount(
                "SELECT COALESCE(SUM(CAST(expense_amount AS REAL)), 0) AS amount FROM expenses WHERE expense_date BETWEEN ? AND ?",
                expenseDays);
            f.salaries = amount(
                "SELECT COALESCE(SUM(payment_amount), 0) AS amount FROM employee_salary_payment_history "
                "WHERE payment_date >= ? AND payment_date < ?", range);
            // The refund method is compared with the exact stored Arabic word, so a change to the
            // text written with returns has to be made here as well.
            f.cashReturns = amount(
                "SELECT COALESCE(SUM(final_return_amount), 0) AS amount FROM returns_sales_invoices "
                "WHERE created_at >= ? AND created_at < ? AND refund_method = 'نقدي'", range);
            return f;
        };
        const Flows within = flowsOf(period, {startDate, endDate});
        const double cashSales = within.cashSales, customerPayments = within.customerPayments,
                     cashPurchases = within.cashPurchases, supplierPayments = within.supplierPayments,
                     expenses = within.expenses, salaries = within.salaries, cashReturns = within.cashReturns;
        // The opening balance is the cash brought forward: the same flows before the first
        // day, so that one period closes where the next opens. The triggers keep them by
        // day, so this reads a row per day rather than every row since the first one.
        double openingBalance = 0;
        // A start date that does not parse in this format leaves the opening balance at 0, and the
        // closing balance is then just the net of the period.
        if (QDate::fromString(startDate, QStringLiteral("yyyy-MM-dd")).isValid()) {
            // The start day itself is excluded because the period already counts it. TOTAL answers
            // 0.0 over no rows where SUM would answer NULL, so a period before the first recorded
            // day opens at zero.
            const Json before = firstRow(db,
                "SELECT TOTAL(cash_sales) AS cash_sales, TOTAL(customer_payments) AS customer_payments, "
                "TOTAL(cash_purchases) AS cash_purchases, TOTAL(supplier_payments) AS supplier_payments, "
                "TOTAL(expenses) AS expenses, TOTAL(salaries) AS salaries, TOTAL(cash_returns) AS cash_returns "
                "FROM cash_flow_days WHERE day < ?", {startDate});
            Flows f;
            f.cashSales = number(before.value("cash_sales", Json()));
            f.customerPayments = number(before.value("customer_payments", Json()));
            f.cashPurchases = number(before.value("cash_purchases", Json()));
            f.supplierPayments = number(before.value("supplier_payments", Json()));
            f.expenses = number(before.value("expenses", Json()));
            f.salaries = number(before.value("salaries", Json()));
            f.cashReturns = number(before.value("cash_returns", Json()));
            // Uses the same net() formula as the period below, with the refunds taken off, which
            // is what lets the two be added into a closing balance.
            openingBalance = f.net();
        }

        // The inflow total is already less the refunds, so it can be lower than the lines of
        // cash_inflows added up: sales 1000 and payments 200 with refunds of 50 give 1150, not
        // 1200. The cash_returns entry carries the difference.
        const double inflows = cashSales + customerPayments - cashReturns;
        const double outflows = cashPurchases + supplierPayments + expenses + salaries;
        const double net = inflows - outflows;

        Json data = reportMap();
        data["period"] = periodMap(startDate, endDate);
        data["cash_inflows"] = Json::array({flow("sales", "النقد من المبيعات", cashSales),
                                            flow("customer_payments", "مدفوعات العملاء", customerPayments)});
        data["cash_outflows"] = Json::array({flow("purchases", "النقد للمشتريات", cashPurchases),
                                             flow("supplier_payments", "مدفوعات الموردين", supplierPayments),
                                             flow("expenses", "المصروفات", expenses),
                                             flow("salaries", "الرواتب", salaries)});
        data["total_inflows"] = inflows;
        data["total_outflows"] = outflows;
        data["net_cash_flow"] = net;
        data["opening_balance"] = openingBalance;
        // With an opening balance of 300 and a net of 550 the period closes at 850. A negative net
        // simply lowers the balance; nothing is clamped at zero.
        data["closing_balance"] = openingBalance + net;
        data["cash_returns"] = cashReturns;
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير التدفق النقدي: ", e);
    }
}

// Gathers the sales and purchase returns of the period in one answer: the lists, totals, top
// products, reasons, refund methods, days and the rate against sales. All reads share one try
// block, so an exception in one of them turns the whole report into a failure rather than a
// partial answer.
Json LocalFinancialReportsData::getReturnsReport(const QString &startDate, const QString &endDate)
{
    Database &db = SqliteService::db();
    try {
        const SqlParams period = days(startDate, endDate);
        // Kept apart from the period parameters for the two queries that bind the same range more
        // than once.
        const QString next = dayAfter(endDate);

        // The left joins keep a return whose invoice or customer is no longer found, with a null
        // name. Items are counted in a subquery because joining the detail lines would repeat the
        // return once per line.
        Json salesReturns = rows(db,
            "SELECT rsi.id AS return_id, rsi.original_invoice_id, c.name AS customer_name, rsi.total_return_amount, "
            "rsi.final_return_amount, rsi.return_reason, rsi.refund_method, DATE(rsi.created_at) AS return_date, "
            "(SELECT COUNT(*) FROM returns_sales_invoice_details rsid WHERE rsid.return_invoice_id = rsi.id) "
            "AS returned_items_count FROM returns_sales_invoices rsi "
            "LEFT JOIN sales_invoices si ON si.id = rsi.original_invoice_id LEFT JOIN customers c ON c.id = si.customer_id "
            "WHERE rsi.created_at >= ? AND rsi.created_at < ? ORDER BY rsi.created_at DESC, rsi.id",
            period);
        // Same shape as the sales list, with the supplier in place of the customer; the shared
        // column names let both lists be read alike.
        Json purchaseReturns = rows(db,
            "SELECT rpi.id AS return_id, rpi.original_invoice_id, s.name AS supplier_name, rpi.total_return_amount, "
            "rpi.final_return_amount, rpi.return_reason, rpi.refund_method, DATE(rpi.created_at) AS return_date, "
            "(SELECT COUNT(*) FROM returns_purchases_invoice_details rpid WHERE rpid.return_invoice_id = rpi.id) "
            "AS returned_items_count FROM returns_purchases_invoices rpi "
            "LEFT JOIN purchases_invoices pi ON pi.id = rpi.original_invoice_id LEFT JOIN supplier s ON s.id = pi.supplier_id "
            "WHERE rpi.created_at >= ? AND rpi.created_at < ? ORDER BY rpi.created_at DESC, rpi.id",
            period);
        // An aggregate without GROUP BY yields one row even for a period with no returns: the
        // count is then 0, while the sum and the average are NULL.
        const SqlRow salesSummary = db.queryFirst(
            "SELECT 'sales_returns' AS return_type, 'مرتجعات المبيعات' AS return_type_name, COUNT(rsi.id) AS total_returns, "
            "SUM(rsi.final_return_amount) AS total_amount, AVG(rsi.final_return_amount) AS average_return_amount "
            "FROM returns_sales_invoices rsi WHERE rsi.created_at >= ? AND rsi.created_at < ?",
            period);
        const SqlRow purchaseSummary = db.queryFirst(
            "SELECT 'purchase_returns' AS return_type, 'مرتجعات المشتريات' AS return_type_name, COUNT(rpi.id) AS total_returns, "
            "SUM(rpi.final_return_amount) AS total_amount, AVG(rpi.final_return_amount) AS average_return_amount "
            "FROM returns_purchases_invoices rpi WHERE rpi.created_at >= ? AND rpi.created_at < ?",
            period);
        // Products are grouped by the name stored on the return line, so one returned under two
        // names takes two places. The frequency counts distinct returns: two lines of a product on
        // one return count once. The ten are chosen by amount returned, not by quantity.
        Json salesProducts = rows(db,
            "SELECT rsid.product_name, SUM(rsid.return_quantity) AS total_returned_quantity, "
            "SUM(rsid.return_amount) AS total_return_amount, COUNT(DISTINCT rsid.return_invoice_id) AS return_frequency, "
            "AVG(rsid.unit_price) AS average_unit_price FROM returns_sales_invoice_details rsid "
            "JOIN returns_sales_invoices rsi ON rsi.id = rsid.return_invoice_id WHERE rsi.created_at >= ? AND rsi.created_at < ? "
            "GROUP BY rsid.product_name ORDER BY total_return_amount DESC LIMIT 10",
            period);
        // Ranked apart from the sales side, so each side has its own ten.
        Json purchaseProducts = rows(db,
            "SELECT rpid.product_name, SUM(rpid.return_quantity) AS total_returned_quantity, "
            "SUM(rpid.return_amount) AS total_return_amount, COUNT(DISTINCT rpid.return_invoice_id) AS return_frequency, "
            "AVG(rpid.unit_price) AS average_unit_price FROM returns_purchases_invoice_details rpid "
            "JOIN returns_purchases_invoices rpi ON rpi.id = rpid.return_invoice_id WHERE rpi.created_at >= ? AND rpi.created_at < ? "
            "GROUP BY rpid.product_name ORDER BY total_return_amount DESC LIMIT 10",
            period);

        // Column, table and source names are joined into the SQL because identifiers can't be
        // bound as parameters; pass literals only, never text from a user. COALESCE labels a NULL
        // value as unspecified, while an empty string keeps its own text.
        const auto grouped = [&db, &period](const char *column, const char *table, const char *source) {
            const std::string c = column;
            return rows(db,
                "SELECT COALESCE(" + c + ", 'غير محدد') AS " + c + ", COUNT(*) AS frequency, "
                "SUM(final_return_amount) AS total_amount, '" + source + "' AS source_type FROM " + table
                + " WHERE created_at >= ? AND created_at < ? GROUP BY " + c,
                period);
        };
        // Sales groups come first and purchase groups are appended. A reason found on both sides
        // stays two rows, told apart by source_type, so a reader wanting one figure per reason has
        // to add them.
        Json reasons = grouped("return_reason", "returns_sales_invoices", "sales");
        for (Json &row : grouped("return_reason", "returns_purchases_invoices", "purchases"))
            reasons.push_back(std::move(row));
        Json refundMethods = grouped("refund_method", "returns_sales_invoices", "sales");
        for (Json &row : grouped("refund_method", "returns_purchases_invoices", "purchases"))
            refundMethods.push_back(std::move(row));

        // A day with both kinds of return gives two rows, each with zeros in the other side's
        // columns; they are not merged. The column names come from the first SELECT, so the second
        // must keep the same order. The range is bound twice, once per half.
        Json byDate = rows(db,
            "SELECT DATE(rsi.created_at) AS return_date, COUNT(rsi.id) AS sales_returns_count, "
            "SUM(rsi.final_return_amount) AS sales_returns_amount, 0 AS purchase_returns_count, 0 AS purchase_returns_amount "
            "FROM returns_sales_invoices rsi WHERE rsi.created_at >= ? AND rsi.created_at < ? GROUP BY DATE(rsi.created_at) "
            "UNION ALL "
            "SELECT DATE(rpi.created_at) AS return_date, 0, 0, COUNT(rpi.id), SUM(rpi.final_return_amount) "
            "FROM returns_purchases_invoices rpi WHERE rpi.created_at >= ? AND rpi.created_at < ? GROUP BY DATE(rpi.created_at) "
            "ORDER BY return_date ASC",
            {startDate, next, startDate, next});

        // Invoices and their returns summed apart: an invoice with two returns counts its
        // amount once.
        Json rate = firstRow(db,
            "SELECT inv.invoices AS total_sales_invoices, inv.sold AS total_sales_amount, ret.returns AS total_returns, "
            "ret.returned AS total_return_amount, ROUND(ret.returns * 100.0 / inv.invoices, 2) AS return_rate_percentage, "
            "ROUND(ret.returned * 100.0 / inv.sold, 2) AS return_amount_percentage "
            "FROM (SELECT COUNT(*) AS invoices, SUM(final_amount) AS sold FROM sales_invoices "
            "  WHERE created_at >= ? AND created_at < ?) inv, "
            "(SELECT COUNT(*) AS returns, SUM(rsi.final_return_amount) AS returned FROM returns_sales_invoices rsi "
            "  JOIN sales_invoices si ON si.id = rsi.original_invoice_id "
            "  WHERE rsi.created_at >= ? AND rsi.created_at < ? AND si.created_at >= ? AND si.created_at < ?) ret",
            {startDate, next, startDate, next, startDate, next});

        Json summary = Json::array();
        // Tests for a null row, not for an empty period: a period without returns still has a
        // summary row with a count of 0.
        if (!salesSummary.is_null())
            summary.push_back(salesSummary);
        if (!purchaseSummary.is_null())
            summary.push_back(purchaseSummary);

        Json data = reportMap();
        data["period"] = periodMap(startDate, endDate);
        data["sales_returns"] = std::move(salesReturns);
        data["purchase_returns"] = std::move(purchaseReturns);
        data["returns_summary"] = std::move(summary);
        data["most_returned_sales_products"] = std::move(salesProducts);
        data["most_returned_purchase_products"] = std::move(purchaseProducts);
        data["return_reasons_analysis"] = std::move(reasons);
        data["refund_methods_analysis"] = std::move(refundMethods);
        data["returns_by_date"] = std::move(byDate);
        // The rate counts a return only if its sale also falls in the period, so its total can be
        // lower than in returns_summary. With 200 sales and 5 such returns it is 5 * 100.0 / 200 =
        // 2.5 percent. Without sales the division by zero gives NULL in SQLite, not an error.
        data["return_rate_analysis"] = std::move(rate);
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير المرتجعات: ", e);
    }
}

// Sums the VAT of sales and purchases, works out the VAT handed back by returns on both sides, and
// nets the four into the tax payable. Invoices and sales returns are read row by row and added in
// whole cents; purchase returns are summed in SQL.
Json LocalFinancialReportsData::getTaxReport(const QString &startDate, const QString &endDate)
{
    Database &db = SqliteService::db();
    try {
        // The queries run on the parsed dates, while the period entry in the answer repeats the
        // dates as they were passed.
        const QString from = parseDate(startDate);
        const QString to = parseDate(endDate);
        const SqlParams period = days(from, to);
        // The VAT paid is that of the net after the discount, so the amount before tax is the
        // net less that VAT, not the lines. A sale stores its VAT so; a purchase stores the
        // VAT of its lines and takes its discount off the amount with it, so the VAT inside
        // what it paid is that net at the rate its lines were taxed at. Each invoice counts
        // with its net and VAT in cents, as it prints them, so the row adds up as printed
        // however many sub-cent amounts the invoices carry.
        const auto taxOf = [&db, &from, &to](const char *table, const std::string &tax) {
            // The tax argument is an SQL expression, not just a column name, and the three columns
            // are read by position below, so their order matters. Invoices without tax are left
            // out altogether: these totals cover taxed invoices, not all sales or purchases.
            const std::string sql = "SELECT final_amount, " + tax + ", tax_percent FROM " + std::string(table) +
                                    " WHERE created_at >= ? AND created_at < ? AND tax_amount > 0";
            report_line_sums::LineReader rows(db, sql.c_str(), from, dayAfter(to));
            qint64 count = 0, after = 0, vat = 0;
            double rates = 0;
            while (rows.next()) {
                ++count;
                // Cents are added as integers, so many small amounts build up no floating-point
                // drift.
                after += invoice_totals::centsOf(sqlite3_column_double(rows.row(), 0));
                vat += invoice_totals::centsOf(sqlite3_column_double(rows.row(), 1));
                rates += sqlite3_column_double(rows.row(), 2);
            }
            // None at all reads as SQL's empty sums did: whole zeros.
            const auto amount = [count](qint64 cents) { return count > 0 ? Json(double(cents) / 100) : Json(0); };
            Json row = Json::object();
            row["transactions_count"] = count;
            // Derived from the other two sums so the three figures agree: 115.00 after tax with
            // 15.00 VAT gives (11500 - 1500) / 100 = 100.00.
            row["total_before_tax"] = double(after - vat) / 100;
            row["total_tax_amount"] = amount(vat);
            row["total_after_tax"] = amount(after);
            // A plain mean over the invoices, not weighted by amount: one at 15 percent and one at
            // 5 percent average 10 whatever their sizes. The count test avoids dividing by zero.
            row["average_tax_rate"] = count > 0 ? rates / double(count) : 0.0;
            return row;
        };
        const Json salesTax = taxOf("sales_invoices", "tax_amount");
        // Lines of 200 with VAT of 30 and a discount of 23 leave 207 paid, and the VAT inside is
        // 207 * 30 / (200 + 30) = 27, not the stored 30. A discount of 0.005 or less counts as
        // none and keeps the stored VAT.
        const Json purchasesTax = taxOf("purchases_invoices",
                                        "(CASE WHEN CAST(discount_amount AS REAL) > 0.005 "
                                        "THEN final_amount * tax_amount / (total_amount + tax_amount) ELSE tax_amount END)");
        // Output and input tax are the two sums just read; the sales are not read again.
        const Json output = salesTax.value("total_tax_amount", Json(0));
        const Json input = purchasesTax.value("total_tax_amount", Json(0));
        // A return gives back the VAT it carried: the tax inside the amount refunded (its
        // invoice's discount already off), as its credit note states it; nothing when the
        // returned invoice carried no tax. Taxing the amount with tax would tax the tax.
        const std::string carried =
            "CASE WHEN r.tax_return_percent > 0 AND (CASE WHEN i.id IS NULL "
            "THEN r.final_return_amount > r.total_return_amount + 0.005 ELSE i.tax_amount <> 0 END) "
            "THEN ROUND(r.final_return_amount * r.tax_return_percent / (100 + r.tax_return_percent), 2) ELSE 0 END";
        // The expression relies on the aliases r and i that joined() sets up. A refund of 57.50 at
        // 15 percent carries 57.50 * 15 / 115 = 7.50. When the invoice is gone, the return counts
        // as taxed only if its final amount exceeds its total by more than 0.005. COALESCE turns
        // the NULL sum of no rows into 0.
        const std::string carriedTax = "COALESCE(SUM(" + carried + "), 0)";
        // Returns are picked by their own date, whatever the date of the invoice. The left join
        // keeps those whose invoice is gone, with i.id NULL, which the tax rule tests. The text
        // starts with a space because it is appended straight to a table name.
        const auto joined = [](const char *invoices) {
            return " r LEFT JOIN " + std::string(invoices) +
                   " i ON i.id = r.original_invoice_id WHERE r.created_at >= ? AND r.created_at < ?";
        };
        // The tax is a placeholder 0 here, replaced after the row-by-row reading below; the amount
        // and the count are final.
        Json returnsTax = firstRow(db,
            "SELECT COALESCE(SUM(r.final_return_amount), 0) AS total_returns, 0 AS total_returns_tax, "
            "COUNT(*) AS total_returns_count "
            "FROM returns_sales_invoices" + joined("sales_invoices"),
            period);
        // A sales return of a sale still on file gives back the VAT its paper and credit note
        // state (as the sale's only return here), not that of its net worked out again; one
        // whose sale is gone, the VAT inside its net.
        {
            // Columns are read by index below: 0 to 2 come from the return, 3 to 5 from its sale,
            // 6 tells whether the sale exists and 7 is the VAT inside the refund. A column put in
            // the middle shifts those indexes.
            const std::string sql =
                "SELECT r.total_return_amount, r.final_return_amount, r.tax_return_percent, i.total_amount, i.tax_amount, "
                "i.final_amount, i.id IS NOT NULL, " + carried + " FROM returns_sales_invoices" + joined("sales_invoices");
            report_line_sums::LineReader rows(db, sql.c_str(), from, dayAfter(to));
            qint64 vat = 0;
            qint64 count = 0;
            while (rows.next()) {
                sqlite3_stmt *row = rows.row();
                const auto column = [row](int i) { return sqlite3_column_double(row, i); };
                ++count;
                // The sale is gone, so its columns are NULL and would read as 0.0; the VAT already
                // worked out in SQL is used instead.
                if (sqlite3_column_int(row, 6) == 0) {
                    vat += invoice_totals::centsOf(column(7));
                    continue;
                }
                // None without a rate, as the row's own rule has it.
                if (column(2) <= 0)
                    continue;
                // The rate comes from the return, and the other values from the sale: total,
                // whether it was taxed, its tax and its final amount. The order must follow the
                // fields of Sale.
                const return_totals::Sale sale{column(3), column(2), column(4) != 0, column(4), column(5)};
                vat += invoice_totals::centsOf(return_totals::taxGivenBack(sale, column(0), column(1), {}));
            }
            // Overwrites the placeholder. A period without returns gives a whole 0, one whose
            // returns carried no tax gives 0.0; the number type in the answer differs.
            returnsTax["total_returns_tax"] = count > 0 ? Json(double(vat) / 100) : Json(0);
        }
        // Purchase returns all use the VAT inside the refund, whether or not their purchase is
        // still on file, so one SQL sum is enough.
        const Json purchaseReturnsTax = firstRow(db,
            "SELECT " + carriedTax + " AS tax FROM returns_purchases_invoices" + joined("purchases_invoices"), period);
        // Returned goods give their tax back on both sides: what is owed is the output tax
        // less the sales returns' tax, less the input tax net of the purchase returns' tax.
        const double salesReturnsTax = number(returnsTax.value("total_returns_tax", Json()));
        const double purchaseReturnTax = number(purchaseReturnsTax.value("tax", Json()));
        Json net = Json::object();
        net["total_output_tax"] = output;
        net["total_input_tax"] = input;
        const auto cents = [](double amount) { return invoice_totals::centsOf(amount); };
        // Both sides are whole numbers only when neither had a taxed invoice, so this branch keeps
        // the result a whole 0. Otherwise the sum is done in cents: output 150 less 15 returned,
        // minus input 60 less 7.50 returned, is 13500 - 5250 = 8250, or 82.50 payable. The result
        // is negative when the net input tax is larger.
        if (output.is_number_integer() && input.is_number_integer() && salesReturnsTax == 0 && purchaseReturnTax == 0)
            net["net_tax_payable"] = output.get<std::int64_t>() - input.get<std::int64_t>();
        else
            net["net_tax_payable"] =
                double((cents(number(output)) - cents(salesReturnsTax)) - (cents(number(input)) - cents(purchaseReturnTax))) / 100;
        net["sales_returns_tax"] = salesReturnsTax;
        net["purchase_returns_tax"] = purchaseReturnTax;

        // Copies the totals into the fixed fields of a summary line, passing each amount through
        // number(), so a missing key is handled there as null. The count is read back through text
        // and falls to 0 when it is no whole number.
        const auto entry = [](const char *type, const char *description, const Json &row) {
            Json e = Json::object();
            e["tax_type"] = type;
            e["tax_description"] = description;
            bool ok = false;
            const qint64 count = sqlvalue::text(row.value("transactions_count", Json())).toLongLong(&ok);
            e["transactions_count"] = ok ? count : 0;
            for (const char *key : {"total_before_tax", "total_tax_amount", "total_after_tax", "average_tax_rate"})
                e[key] = number(row.value(key, Json()));
            return e;
        };

        Json data = reportMap();
        data["period"] = periodMap(startDate, endDate);
        data["net_tax_calculation"] = net;
        data["tax_summary"] = Json::array({entry("sales_tax", "ضرائب المبيعات (مستحقة)", salesTax),
                                           entry("purchases_tax", "ضرائب المشتريات (قابلة للاسترداد)", purchasesTax)});
        data["sales_tax_details"] = Json::array();
        data["purchases_tax_details"] = Json::array();
        // The single totals object is wrapped in an array, so readers take its first element.
        data["returns_tax"] = Json::array({returnsTax});
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير الضرائب: ", e);
    }
}
