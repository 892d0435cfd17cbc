// Each dated report over a month (June 2025) and over the whole year 2025 of shop_year.h
// ("--three-years": on the file of three years, "--month": of one month), against
// hand-written SQL for the same figures run as bare statements on the same file, in
// the same run. Prints the median of each and their ratio.
#include "shop_year.h"

#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_controller.h"
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"
#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "platform/pdf_render.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>

#include <functional>

namespace {

// Runs every statement with ?1 = first day, ?2 = the day after the last, ?3 = the first
// day of the comparison period before it, reading every column of every row.
void runBare(Database &db, const std::vector<std::string> &statements, const QString &from, const QString &to)
{
    // Both days are inclusive, as the reports take them, while the statements use half-open ranges
    // (>= ?1 AND < ?2). The dates are parsed only so that whole days can be added and taken away;
    // what is bound is ISO text again, whose alphabetical order is also its date order.
    const QDate first = QDate::fromString(from, Qt::ISODate);
    const QDate last = QDate::fromString(to, Qt::ISODate);
    const std::string a = from.toStdString();
    // The upper bound is the day after the last one because created_at also carries a time: a sale
    // at '2025-06-30 18:20' sorts after the bare '2025-06-30' and would fall out of a range ending
    // there, but it sorts before '2025-07-01'.
    const std::string b = last.addDays(1).toString(Qt::ISODate).toStdString();
    // The comparison period has as many days as the period itself and ends the day before it.
    // June: daysTo gives 29, plus 1 is 30 days, so it starts on 2025-05-02, not on 1 May. The year
    // 2025: 365 days back from 2025-01-01 is 2024-01-02, since 2024 was a leap year.
    const std::string c = first.addDays(-(first.daysTo(last) + 1)).toString(Qt::ISODate).toStdString();
    // The statements go straight to the SQLite handle, so the connection's mutex is taken here and
    // held over the whole list. That also keeps sqlite3_errmsg below speaking of the prepare that
    // has just failed. Waiting for the lock is part of the time the caller measures.
    std::lock_guard lock(db.mutex());
    // Each statement is compiled, run and finalized on every call, with nothing kept between
    // calls. The hand-written figure therefore includes compiling the SQL each time, and an
    // untimed run beforehand can only warm the database pages for it.
    for (const std::string &sql : statements) {
        sqlite3_stmt *s = nullptr;
        // The length -1 makes SQLite read up to the terminating zero. SQL that does not compile,
        // for instance after a column is renamed, ends the program with code 2, because skipping
        // the statement would leave a time that is too short and a ratio that means nothing.
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "hand SQL failed: %s\n%s\n", sqlite3_errmsg(db.handle()), sql.c_str());
            std::exit(2);
        }
        // For numbered parameters SQLite returns the highest number used, not how many there are.
        // A statement with only ?3 and ?1 gives 3, so all three values are bound and ?2 is merely
        // unused; one with only ?1 gives 1, and the undated inventory statements give 0 and bind
        // nothing.
        const int params = sqlite3_bind_parameter_count(s);
        const std::string *values[] = {&a, &b, &c};
        // Parameters count from 1 and the array from 0, hence i - 1. SQLITE_STATIC tells SQLite
        // not to copy the text, so a, b and c must stay alive and unchanged until the statement is
        // finalized; they do, being locals declared before the loop.
        for (int i = 1; i <= params && i <= 3; ++i)
            sqlite3_bind_text(s, i, values[i - 1]->data(), int(values[i - 1]->size()), SQLITE_STATIC);
        // Being volatile, the sum cannot be optimized away, so every column really is fetched. The
        // value itself has no meaning: NULL reads as 0, and text is converted from its leading
        // digits, so '2025-06-03' adds 2025.
        volatile double sink = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int col = 0; col < sqlite3_column_count(s); ++col)
                sink = sink + sqlite3_column_double(s, col);
        }
        // Finalized before the next statement is prepared, which ends its read of the file and its
        // use of the bound strings.
        sqlite3_finalize(s);
    }
}

// The trade report's figures: one pass grouped by payment, day and hour (summary,
// payment methods, daily, monthly and hourly totals follow from it), the top parties,
// the top products and the previous period's total.
std::vector<std::string> tradeSql(const std::string &invoices, const std::string &payment, const std::string &party,
                                  const std::string &parties, const std::string &products)
{
    // The arguments are pasted into the SQL as they are, so they must be table and column names
    // or, for products, a finished statement written in this program, never outside input. Only
    // the dates remain placeholders, filled in by runBare. The top-parties query spells the range
    // out again because its columns need the alias x, and the last statement runs from ?3 up to,
    // but not including, ?1.
    const std::string in = " WHERE created_at >= ?1 AND created_at < ?2";
    return {
        "SELECT " + payment + ", substr(created_at, 1, 10), substr(created_at, 12, 2), COUNT(*), SUM(final_amount), "
        "SUM(total_amount), SUM(tax_amount), SUM(discount_amount) FROM " + invoices + in + " GROUP BY " + payment + ", 2, 3",
        // The top parties with their names.
        "SELECT top.*, p.name FROM (SELECT x." + party + " AS party, SUM(x.final_amount) AS t, COUNT(*), AVG(x.final_amount) "
        "FROM " + invoices + " x WHERE x.created_at >= ?1 AND x.created_at < ?2 AND x." + party + " IS NOT NULL "
        "GROUP BY x." + party + " ORDER BY t DESC LIMIT 10) top LEFT JOIN " + parties + " p ON p.id = top.party",
        products,
        "SELECT SUM(final_amount) FROM " + invoices + " WHERE created_at >= ?3 AND created_at < ?1",
    };
}

// One line of the comparison: the same figures obtained in two ways. An entry is only a fair
// measure while hand asks for what run computes, so a report that gains or loses a figure needs
// its statements changed with it.
struct Report {
    // Printed in the first column and also matched against the command line argument, so renaming
    // an entry changes which argument selects it.
    const char *name;
    // Called with the first and the last day, both inclusive, as ISO text. What the report returns
    // is dropped, since only the time counts; the inventory entry ignores both dates.
    std::function<void(LocalFinancialReportsData &, const QString &, const QString &)> run;
    std::vector<std::string> hand;
};

// The top products by name of the lines of the invoices of the period.
std::string productsOfLines(const std::string &invoices, const std::string &details)
{
    // The date stands on the invoice and not on its lines, so the lines get their period through
    // the join. Invoices are counted with DISTINCT because one invoice can hold the same product
    // twice: lines of 2 and 3 pieces on invoice 5 give a quantity of 5 but one invoice. The ten
    // with the largest revenue are kept.
    return "SELECT d.product_name, SUM(d.quantity), SUM(d.total_price) AS t, AVG(d.unit_price), COUNT(DISTINCT d.invoice_id) "
           "FROM " + invoices + " x JOIN " + details + " d ON d.invoice_id = x.id WHERE x.created_at >= ?1 AND x.created_at < ?2 "
           "GROUP BY d.product_name ORDER BY t DESC LIMIT 10";
}

// The sale lines of the period's whole months as the file keeps them by month (both
// periods here are whole months).
const std::string kMonths = " month >= substr(?1, 1, 7) AND month < substr(?2, 1, 7)";

// The month condition begins with a space so that it can follow WHERE directly; substr(1) drops
// that space where an alias such as "p." goes in front. The alias then covers only the first
// "month", so no other table joined there may have a column of that name. For June the bounds are
// cut to '2025-06' and '2025-07', which selects June alone; a range inside one month would cut
// both to the same month and select nothing.
std::vector<Report> reports()
{
    // The customers and suppliers reports take QDateTime where the others take text, so their
    // entries turn each day into its noon. The lambdas capture this helper by value, because they
    // are called after reports() has returned.
    const auto at = [](const QString &d) { return QDateTime(QDate::fromString(d, Qt::ISODate), QTime(12, 0)); };
    return {
        {"sales", [](auto &r, auto f, auto t) { r.getSalesReport(f, t); },
         tradeSql("sales_invoices", "selected_payment_method, selected_network_or_cash_payment", "customer_id", "customers",
                  "SELECT p.product_name, SUM(p.quantity), SUM(p.revenue) AS t, SUM(p.unit_prices) / SUM(p.lines), n.invoices "
                  "FROM sales_product_months p JOIN (SELECT product_name, SUM(invoices) AS invoices FROM sales_name_months "
                  "WHERE" + kMonths + " GROUP BY product_name) n USING (product_name) WHERE p." + kMonths.substr(1)
                  + " GROUP BY p.product_name ORDER BY t DESC LIMIT 10")},
        {"purchases", [](auto &r, auto f, auto t) { r.getPurchasesReport(f, t); },
         tradeSql("purchases_invoices", "selected_payment_method", "supplier_id", "supplier",
                  productsOfLines("purchases_invoices", "purchases_invoice_details"))},
        {"profit and loss", [](auto &r, auto f, auto t) { r.getProfitLossReport(f, t); },
         {"SELECT SUM(final_amount), COUNT(*), SUM(tax_amount) FROM sales_invoices WHERE created_at >= ?1 AND created_at < ?2",
          "SELECT SUM(final_amount), COUNT(*) FROM purchases_invoices WHERE created_at >= ?1 AND created_at < ?2",
          "SELECT SUM(CAST(expense_amount AS REAL)), COUNT(*) FROM expenses WHERE expense_date >= ?1 AND expense_date < ?2",
          "SELECT SUM(paid_amount), COUNT(*) FROM employee_salaries WHERE payment_status = 'paid' AND payment_date >= ?1 "
          "AND payment_date < ?2",
          "SELECT SUM(final_return_amount), COUNT(*) FROM returns_sales_invoices WHERE created_at >= ?1 AND created_at < ?2"}},
        {"cash flow", [](auto &r, auto f, auto t) { r.getCashFlowReport(f, t); },
         {"SELECT SUM(final_amount) FROM sales_invoices WHERE created_at >= ?1 AND created_at < ?2 "
          "AND selected_network_or_cash_payment = 'cash_payment'",
          "SELECT SUM(paid_amount) FROM customers_payments WHERE payment_date >= ?1 AND payment_date < ?2",
          "SELECT SUM(final_amount) FROM purchases_invoices WHERE created_at >= ?1 AND created_at < ?2 "
          "AND selected_payment_method = 'cash'",
          "SELECT SUM(paid_amount) FROM supplier_payments WHERE payment_date >= ?1 AND payment_date < ?2",
          "SELECT SUM(CAST(expense_amount AS REAL)) FROM expenses WHERE expense_date >= ?1 AND expense_date < ?2",
          "SELECT SUM(payment_amount) FROM employee_salary_payment_history WHERE payment_date >= ?1 AND payment_date < ?2",
          "SELECT SUM(final_return_amount) FROM returns_sales_invoices WHERE created_at >= ?1 AND created_at < ?2 "
          "AND refund_method = 'نقدي'",
          // The opening balance is the cash brought forward: the same flows before the period,
          // as the file keeps them by day.
          "SELECT TOTAL(cash_sales), TOTAL(customer_payments), TOTAL(cash_purchases), TOTAL(supplier_payments), "
          "TOTAL(expenses), TOTAL(salaries), TOTAL(cash_returns) FROM cash_flow_days WHERE day < ?1"}},
        {"inventory valuation", [](auto &r, auto, auto) { r.getInventoryValuationReport(); },
         // Not dated: the same for a month and a year. Units and add-ons in stock, then
         // the sums by category, overall and by stock level.
         {"SELECT i.id, i.name_ar, i.barcode, c.name_ar, iu.unit_name_ar, iu.quantity, iu.unit_price, "
          "iu.quantity * iu.unit_price AS v FROM items i JOIN items_units iu ON iu.items_id = i.id "
          "LEFT JOIN categories c ON c.id = i.categories_id WHERE iu.quantity > 0 ORDER BY v DESC",
          "SELECT ia.id, i.name_ar, ia.addons_name_ar, ia.quantity, ia.addons_price, ia.quantity * ia.addons_price AS v "
          "FROM items_addons ia LEFT JOIN items i ON i.id = ia.items_id WHERE ia.quantity > 0 ORDER BY v DESC",
          "SELECT i.categories_id, COUNT(*), SUM(iu.quantity), SUM(iu.quantity * iu.unit_price) FROM items i "
          "JOIN items_units iu ON iu.items_id = i.id WHERE iu.quantity > 0 GROUP BY i.categories_id",
          "SELECT CASE WHEN iu.quantity = 0 THEN 0 WHEN iu.quantity <= 10 THEN 1 WHEN iu.quantity <= 50 THEN 2 ELSE 3 END AS l, "
          "COUNT(*), SUM(iu.quantity * iu.unit_price) FROM items_units iu WHERE iu.quantity IS NOT NULL GROUP BY l"}},
        {"top-selling items", [](auto &r, auto f, auto t) { r.getTopSellingItemsReport(f, 10, t); },
         // The period's months grouped by product; summary and the three rankings follow
         // from it. Then categories and add-ons, from the same months.
         {"SELECT product_id, product_name, SUM(quantity), SUM(revenue), SUM(invoices), SUM(unit_prices), SUM(lines) "
          "FROM sales_product_months WHERE" + kMonths + " GROUP BY product_id, product_name",
          "SELECT c.id, c.name_ar, SUM(p.revenue) AS t FROM sales_product_months p JOIN items i ON i.id = p.product_id "
          "JOIN categories c ON c.id = i.categories_id WHERE p." + kMonths.substr(1) + " GROUP BY c.id ORDER BY t DESC LIMIT 10",
          "SELECT a.product_name, a.addon_name, SUM(a.quantity), SUM(a.revenue) AS t FROM sales_addon_months a WHERE a."
              + kMonths.substr(1) + " AND EXISTS (SELECT 1 FROM items_addons ia WHERE ia.items_id = a.product_id "
              "AND ia.addons_name_ar = a.addon_name) GROUP BY a.product_name, a.addon_name ORDER BY t DESC LIMIT 10"}},
        {"customers", [at](auto &r, auto f, auto t) { r.getCustomersReport(at(f), at(t)); },
         // Per customer once (the rankings and totals follow from it), and the owing ones.
         {"SELECT customer_id, COUNT(*), SUM(final_amount), MAX(created_at) FROM sales_invoices "
          "WHERE created_at >= ?1 AND created_at < ?2 AND customer_id IS NOT NULL GROUP BY customer_id",
          "SELECT customer_id, SUM(paid_amount) FROM customers_payments WHERE payment_date >= ?1 AND payment_date < ?2 "
          "GROUP BY customer_id",
          "SELECT si.customer_id, COUNT(*), SUM(r.final_return_amount) FROM returns_sales_invoices r "
          "JOIN sales_invoices si ON si.id = r.original_invoice_id WHERE r.created_at >= ?1 AND r.created_at < ?2 "
          "AND si.created_at >= ?1 AND si.created_at < ?2 GROUP BY si.customer_id",
          "SELECT id, name, phone, email, address, balance FROM customers",
          // The owing ones with their credit sales of all time, as the file keeps them.
          "SELECT c.id, c.name, c.phone, c.balance, d.invoices, d.amount FROM customers c "
          "LEFT JOIN customer_deferred_sales d ON d.customer_id = CAST(c.id AS TEXT) WHERE c.balance > 0 "
          "ORDER BY c.balance DESC"}},
        {"suppliers", [at](auto &r, auto f, auto t) { r.getSuppliersReport(at(f), at(t)); },
         {"SELECT supplier_id, selected_payment_method, COUNT(*), SUM(final_amount), MAX(created_at) FROM purchases_invoices "
          "WHERE created_at >= ?1 AND created_at < ?2 GROUP BY supplier_id, selected_payment_method",
          "SELECT supplier_id, SUM(paid_amount) FROM supplier_payments WHERE payment_date >= ?1 AND payment_date < ?2 "
          "GROUP BY supplier_id",
          "SELECT pi.supplier_id, COUNT(*), SUM(r.final_return_amount) FROM returns_purchases_invoices r "
          "JOIN purchases_invoices pi ON pi.id = r.original_invoice_id WHERE r.created_at >= ?1 AND r.created_at < ?2 "
          "AND pi.created_at >= ?1 AND pi.created_at < ?2 GROUP BY pi.supplier_id",
          "SELECT id, name, phone, email, address, balance, date FROM supplier",
          "SELECT s.id, COUNT(CASE WHEN pi.selected_payment_method = 'deferred' THEN pi.id END), "
          "SUM(CASE WHEN pi.selected_payment_method = 'deferred' THEN pi.final_amount ELSE 0 END) "
          "FROM supplier s LEFT JOIN purchases_invoices pi ON pi.supplier_id = CAST(s.id AS TEXT) WHERE s.balance > 0 "
          "GROUP BY s.id",
          // Suppliers registered in the period, with what they sold of all time.
          "SELECT s.id, COUNT(pi.id), SUM(pi.final_amount) FROM supplier s LEFT JOIN purchases_invoices pi "
          "ON pi.supplier_id = CAST(s.id AS TEXT) WHERE s.date >= ?1 AND s.date < ?2 GROUP BY s.id",
          "SELECT pi.supplier_id, d.product_id, d.product_name, SUM(d.quantity), SUM(d.total_price), AVG(d.unit_price) "
          "FROM purchases_invoices pi JOIN purchases_invoice_details d ON d.invoice_id = pi.id "
          "WHERE pi.created_at >= ?1 AND pi.created_at < ?2 GROUP BY pi.supplier_id, d.product_id, d.product_name"}},
        {"returns", [](auto &r, auto f, auto t) { r.getReturnsReport(f, t); },
         {"SELECT r.id, r.original_invoice_id, c.name, r.total_return_amount, r.final_return_amount, r.return_reason, "
          "r.refund_method, r.created_at, (SELECT COUNT(*) FROM returns_sales_invoice_details d WHERE d.return_invoice_id = r.id) "
          "FROM returns_sales_invoices r LEFT JOIN sales_invoices si ON si.id = r.original_invoice_id "
          "LEFT JOIN customers c ON c.id = si.customer_id WHERE r.created_at >= ?1 AND r.created_at < ?2",
          "SELECT r.id, r.original_invoice_id, s.name, r.total_return_amount, r.final_return_amount, r.return_reason, "
          "r.refund_method, r.created_at, (SELECT COUNT(*) FROM returns_purchases_invoice_details d "
          "WHERE d.return_invoice_id = r.id) FROM returns_purchases_invoices r "
          "LEFT JOIN purchases_invoices pi ON pi.id = r.original_invoice_id LEFT JOIN supplier s ON s.id = pi.supplier_id "
          "WHERE r.created_at >= ?1 AND r.created_at < ?2",
          "SELECT d.product_name, SUM(d.return_quantity), SUM(d.return_amount), COUNT(DISTINCT d.return_invoice_id), "
          "AVG(d.unit_price) FROM returns_sales_invoice_details d JOIN returns_sales_invoices r ON r.id = d.return_invoice_id "
          "WHERE r.created_at >= ?1 AND r.created_at < ?2 GROUP BY d.product_name",
          "SELECT d.product_name, SUM(d.return_quantity), SUM(d.return_amount), COUNT(DISTINCT d.return_invoice_id), "
          "AVG(d.unit_price) FROM returns_purchases_invoice_details d "
          "JOIN returns_purchases_invoices r ON r.id = d.return_invoice_id "
          "WHERE r.created_at >= ?1 AND r.created_at < ?2 GROUP BY d.product_name",
          "SELECT COUNT(*), SUM(final_amount) FROM sales_invoices WHERE created_at >= ?1 AND created_at < ?2",
          "SELECT COUNT(*), SUM(r.final_return_amount) FROM returns_sales_invoices r JOIN sales_invoices si "
          "ON si.id = r.original_invoice_id WHERE r.created_at >= ?1 AND r.created_at < ?2 AND si.created_at >= ?1 "
          "AND si.created_at < ?2"}},
        {"tax", [](auto &r, auto f, auto t) { r.getTaxReport(f, t); },
         {"SELECT COUNT(*), SUM(total_amount), SUM(tax_amount), SUM(final_amount), AVG(tax_percent) FROM sales_invoices "
          "WHERE created_at >= ?1 AND created_at < ?2 AND tax_amount > 0",
          "SELECT COUNT(*), SUM(total_amount), SUM(tax_amount), SUM(final_amount), AVG(tax_percent) FROM purchases_invoices "
          "WHERE created_at >= ?1 AND created_at < ?2 AND tax_amount > 0",
          "SELECT SUM(final_return_amount), SUM(total_return_amount * tax_return_percent / 100), COUNT(*) "
          "FROM returns_sales_invoices WHERE created_at >= ?1 AND created_at < ?2"}},
        {"employee performance", [](auto &r, auto f, auto t) { r.getEmployeePerformanceReport(f, t); },
         // One pass over the period's sales per seller; the rest is small tables.
         {"SELECT user_id, COUNT(*), SUM(final_amount), AVG(final_amount), MAX(final_amount), MIN(final_amount), "
          "SUM(CASE WHEN closure_id IS NOT NULL THEN final_amount ELSE 0 END), COUNT(closure_id) FROM sales_invoices "
          "WHERE created_at >= ?1 AND created_at < ?2 GROUP BY user_id",
          "SELECT user_id, COUNT(*), SUM(total_cash_sales + total_network_sales), SUM(total_returns), AVG(cash_difference), "
          "COUNT(CASE WHEN cash_difference = 0 THEN 1 END) FROM cashier_closures WHERE created_at >= ?1 AND created_at < ?2 "
          "GROUP BY user_id",
          "SELECT user_id, COUNT(*) FROM returns_sales_invoices WHERE created_at >= ?1 AND created_at < ?2 GROUP BY user_id",
          "SELECT e.*, es.* FROM employees e LEFT JOIN employee_salaries es ON es.employee_id = e.id",
          "SELECT * FROM employee_allowances_data"}},
        {"salaries", [](auto &r, auto f, auto t) { r.getSalariesReport(f, t); },
         // The paid ones of both periods with what their lists show (a salary of an employee no
         // longer on file still counts in the totals).
         {"SELECT es.employee_id, es.paid_amount, es.net_salary, es.basic_salary, es.allowances, es.bonuses, es.deductions, "
          "es.remaining_balance, es.payment_method, es.payment_date, es.salary_month, es.salary_year, e.name_ar, "
          "e.department_name, e.position_name FROM employee_salaries es LEFT JOIN employees e ON e.id = es.employee_id "
          "WHERE es.payment_status = 'paid' AND es.payment_date >= ?3 AND es.payment_date < ?2",
          "SELECT payment_status, SUM(net_salary), COUNT(*) FROM employee_salaries WHERE created_at >= ?1 AND created_at < ?2 "
          "GROUP BY payment_status",
          // The deductions, kept for the months paid in the period.
          "SELECT de.employee_id, de.salary_year, de.salary_month, dt.deduction_name_ar, de.deduction_amount "
          "FROM employee_deduction_entries de JOIN employee_deduction_types dt ON dt.id = de.deduction_type_id"}},
        {"expenses", [](auto &r, auto f, auto t) { r.getExpensesReport(f, t); },
         {"SELECT expense_date, expense_category, COUNT(*), SUM(CAST(expense_amount AS REAL)), "
          "SUM(expense_invoice IS NOT NULL AND expense_invoice != ''), SUM(CASE WHEN expense_invoice IS NOT NULL "
          "AND expense_invoice != '' THEN CAST(expense_amount AS REAL) END) FROM expenses WHERE expense_date >= ?3 "
          "AND expense_date < ?2 GROUP BY expense_date, expense_category",
          "SELECT expense_title, expense_category, CAST(expense_amount AS REAL) AS a, expense_date, expense_description "
          "FROM expenses "
          "WHERE expense_date >= ?1 AND expense_date < ?2 ORDER BY a DESC LIMIT 10",
          // The monthly average over the twelve months up to the period's end.
          "SELECT AVG(t) FROM (SELECT SUM(CAST(expense_amount AS REAL)) AS t FROM expenses "
          "WHERE expense_date >= date(?2, '-1 day', '-12 months') GROUP BY substr(expense_date, 1, 7))"}},
    };
}

} // namespace

// Runs in two parts: first each report against its hand-written SQL, then the complete update of
// the reports screen with the loaders and PDFs behind it. The optional first argument narrows this
// to matching reports or to the second part alone.
int main(int argc, char **argv)
{
    const shop_year::Age age = shop_year::ageFromArguments(argc, argv);
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that. A value already in the environment is kept; otherwise no display
    // is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);   // the PDFs need fonts
    shop_year::Shop shop(age);
    Database &db = shop.db();
    // The number of lines is read as the highest id instead of being counted, so it equals the
    // true number only while ids run from 1 without gaps. The casts make the arguments match %lld
    // whatever 64-bit type the helper returns.
    std::printf("sales in the file: %lld, lines: %lld\n",
                static_cast<long long>(sqlvalue::integer(db.queryValue("SELECT COUNT(*) FROM sales_invoices"))),
                static_cast<long long>(sqlvalue::integer(db.queryValue("SELECT MAX(id) FROM sales_invoice_details"))));
    // Empty means everything. Otherwise it is a case-sensitive piece of a report's name: "sal"
    // runs both sales and salaries, "profit" runs profit and loss, and "update" matches no report
    // and so leads straight to the second part.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    LocalFinancialReportsData data;
    // Both dates are inclusive, and must span whole months for the statements that read the
    // monthly tables. The number of runs is used for the reports, the complete update and the PDFs
    // alike; the year, with far more rows to read, gets 3 instead of 7.
    const struct {
        const char *name;
        QString from, to;
        int runs;
    } periods[] = {{"June", QStringLiteral("2025-06-01"), QStringLiteral("2025-06-30"), 7},
                   {"year", QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31"), 3}};
    // The widths are the same as in the row format below; change both together or the columns
    // drift apart.
    std::printf("%-22s %-5s %12s %12s %7s\n", "report", "days", "report ms", "hand SQL ms", "ratio");
    for (const Report &report : reports()) {
        // Only the report is skipped here. Whether the second part runs is decided separately
        // after the loop, by the same argument.
        if (!only.isEmpty() && !QString::fromUtf8(report.name).contains(only))
            continue;
        for (const auto &p : periods) {
            // One untimed run of each warms the pages and the statement caches.
            report.run(data, p.from, p.to);
            runBare(db, report.hand, p.from, p.to);
            std::vector<double> layer, hand;
            // The two sides take turns instead of running in two blocks, so a slow spell of the
            // machine, or a file cache filling up, touches both and distorts their ratio less.
            for (int i = 0; i < p.runs; ++i) {
                layer.push_back(shop_year::timeMs([&] { report.run(data, p.from, p.to); }));
                hand.push_back(shop_year::timeMs([&] { runBare(db, report.hand, p.from, p.to); }));
            }
            // The ratio is the report's median over that of the bare SQL: 12 ms against 10 ms
            // prints 1.20. Above 1 is what the report costs beyond its figures, such as building
            // the result; below 1, it was faster than the hand-written statements.
            const double a = shop_year::median(layer), b = shop_year::median(hand);
            std::printf("%-22s %-5s %12.1f %12.1f %7.2f\n", report.name, p.name, a, b, a / b);
            // Output to a pipe or a file is buffered in blocks, so without the flush a finished
            // row could stay unseen while the next, slower measurement runs.
            std::fflush(stdout);
        }
    }
    // Here the test is the other way round: the argument must be a piece of the word "update".
    // With "tax" the program ends after its rows above, "up" or "update" goes on, and no argument
    // at all runs both parts.
    if (!only.isEmpty() && !QStringLiteral("update").contains(only))
        return 0;
    // The whole "Update Report" of the reports screen (thirteen reports one after another,
    // each on the database worker), then each report's PDF built from what it loaded.
    std::printf("\n%-22s %-5s %12s\n", "update report", "days", "ms");
    // Each period gets a controller of its own, so the reports and dates the PDFs are built from
    // below belong to that period and not to the one before.
    for (const auto &p : periods) {
        LocalFinancialReportsControllerImp controller;
        controller.setCustomDateRange(QDate::fromString(p.from, Qt::ISODate), QDate::fromString(p.to, Qt::ISODate));
        // waitFor spins an event loop until the coroutine is done, so work finished on another
        // thread can be handed back to this one. This first load is not timed: it warms the file,
        // and it comes after the date range is set because the range decides what is loaded.
        QCoro::waitFor(controller.loadCompleteReports());
        std::vector<double> runs;
        // Each run loads all the reports anew and waits for the last of them, so the time is that
        // of the whole update, including the hand-over between threads.
        for (int i = 0; i < p.runs; ++i)
            runs.push_back(shop_year::timeMs([&] { QCoro::waitFor(controller.loadCompleteReports()); }));
        std::printf("%-22s %-5s %12.1f\n", "all thirteen", p.name, shop_year::median(runs));
        {
            // Where the time goes: the same loaders one after another in one sharing scope.
            const report_line_sums::SharedReads sharing;
            // The customers and suppliers loaders take QDateTime. Here b is the start of the last
            // day itself, as p.to names it, and not the day after, which is what runBare binds as
            // ?2.
            const QDateTime a(QDate::fromString(p.from, Qt::ISODate), QTime(0, 0));
            const QDateTime b(QDate::fromString(p.to, Qt::ISODate), QTime(0, 0));
            // The order is part of the measurement: in a shared scope a loader may find rows that
            // an earlier one has already read, so moving an entry can shift time from one row to
            // another. The lambdas capture by reference and are used only within this block, while
            // data, p, a and b are alive.
            const std::pair<const char *, std::function<void()>> loaders[] = {
                {"profit_loss", [&] { data.getProfitLossReport(p.from, p.to); }},
                {"sales", [&] { data.getSalesReport(p.from, p.to); }},
                {"purchases", [&] { data.getPurchasesReport(p.from, p.to); }},
                {"expenses", [&] { data.getExpensesReport(p.from, p.to); }},
                {"salaries", [&] { data.getSalariesReport(p.from, p.to); }},
                {"cash_flow", [&] { data.getCashFlowReport(p.from, p.to); }},
                {"inventory", [&] { data.getInventoryValuationReport(); }},
                {"top_selling", [&] { data.getTopSellingItemsReport(p.from, 10, p.to); }},
                {"customers", [&] { data.getCustomersReport(a, b); }},
                {"suppliers", [&] { data.getSuppliersReport(a, b); }},
                {"returns", [&] { data.getReturnsReport(p.from, p.to); }},
                {"tax", [&] { data.getTaxReport(p.from, p.to); }},
                {"employee_performance", [&] { data.getEmployeePerformanceReport(p.from, p.to); }},
            };
            // Each loader is timed once, directly on this thread and without the worker. The rows
            // show how the time divides up, but they need not add up to the median printed above
            // them.
            for (const auto &[name, load] : loaders)
                std::printf("  load %-17s %-5s %12.1f\n", name, p.name, shop_year::timeMs(load));
        }
        // The PDFs are built from what the controller holds after its last load, so this loop has
        // to come after the loads and inside the controller's lifetime. No report is loaded again
        // here, which keeps database time out of the PDF figures.
        for (const QString &key : financial_report_print::reportKeys()) {
            // The period comes from the controller, so the header names the same days as the
            // loaded figures. The print time is a fixed text and the logo an empty image, which
            // makes the header equal from run to run.
            financial_report_print::Header header{QStringLiteral("1-6-2025 9:0"), QImage(), QStringLiteral("Shop"), key,
                                                  controller.startDate, controller.endDate};
            // A pointer to the report the controller loaded, dereferenced below. It relies on
            // every key listed by reportKeys() having been filled by the complete load; a new key
            // needs its loader there as well.
            const Json *map = controller.reportData(key);
            std::vector<double> pdfRuns;
            // Laying out the document and rendering it are timed together, and the PDF is
            // discarded. The report's data is only read, so each run does the same work.
            for (int i = 0; i < p.runs; ++i)
                pdfRuns.push_back(shop_year::timeMs([&] { pdf::render(financial_report_print::document(header, *map, QImage())); }));
            // The temporary byte array from toUtf8() lives until the end of this statement, so its
            // constData() is still valid while printf reads it.
            std::printf("  pdf %-18s %-5s %12.1f\n", key.toUtf8().constData(), p.name, shop_year::median(pdfRuns));
        }
        std::fflush(stdout);
    }
    // The times do not affect the exit code: a report five times slower than its SQL still ends
    // with 0. Anything that should fail on a slow report has to read the printed ratios.
    return 0;
}
