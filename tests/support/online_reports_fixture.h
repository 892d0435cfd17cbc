/*
 * Holds canned report data as JSON text and builds the path and the envelope that go with it. A
 * row of kReportFiles joins the two sides: its first entry is a key of kReplies, its second is the
 * argument for pathOf(). success() then wraps the data found under the key into a whole reply
 * body. Nothing here touches the network; the two results have the types that LoopbackServer takes
 * as a path and as a Reply's body. The data is constant and inline, so test files that include
 * this header share one copy.
 */
#pragma once

// One March 2026 reply of the business server per financial report, and the file each
// report is asked from; figures come alternately as numbers and as texts.

#include <QByteArray>
#include <QString>

#include <map>

namespace online_reports_fixture {

// The values are only the "data" part of a reply and need success() around them. Their shapes
// differ: the first four reports have from_date and to_date at the top level, inventory has no
// dates of a period, and the others nest them in a "period" object. Some rows have gaps: the sales
// invoice has a null customer_name, the second top_selling item no category_name. Compare with the
// figures as written and do not work one out from others: average_invoice is 250.26 where 1001 / 4
// gives 250.25. The map is const, so look up with at() or find(), not [].
inline const std::map<QString, const char *> kReplies{
    {"profit_loss", R"({"from_date":"2026-03-01","to_date":"2026-03-31","period_days":31,"total_sales":"1500.5","sales_count":12,
      "total_returns":80,"returns_count":"2","tax_collected":"15.5","total_purchases":400,"purchases_count":3,"total_expenses":"100",
      "expenses_count":2,"total_salaries":50,"salary_payments_count":1,
      "payment_methods":[{"count":7,"amount":"900.5","selected_network_or_cash_payment":"cash_payment","selected_payment_method":"cash"},
                         {"count":"5","amount":600,"selected_network_or_cash_payment":"network_payment","selected_payment_method":"credit"}],
      "expenses_by_category":[{"count":2,"amount":"100","expense_category":"Rent"}],
      "daily_sales":[{"daily_count":3,"daily_sales":"300","sale_date":"2026-03-02"},{"daily_count":9,"daily_sales":1200.5,"sale_date":"2026-03-09"}]})"},
    {"sales", R"({"from_date":"2026-03-01","to_date":"2026-03-31","period_days":"31","total_amount":"1500.50","invoice_count":12,
      "average_invoice_value":"125.04","growth_rate":-3.27,"subtotal":1400,"total_discount":"0","total_tax":"100.5",
      "payment_methods":[{"percentage":"60","count":7,"amount":"900.5","selected_network_or_cash_payment":"cash_payment","selected_payment_method":"cash"}],
      "top_customers":[{"average_invoice":"250.26","invoice_count":4,"total_spent":"1001","customer_name":"Ali"}],
      "top_products":[{"invoice_count":5,"average_price":12.5,"total_revenue":"500","total_quantity":40,"product_name":"Tea"}],
      "daily_sales":[{"daily_average":"100","daily_count":3,"daily_total":300,"day_name":"Monday","sale_date":"2026-03-02"}],
      "invoices":[{"selected_payment_method":"cash","customer_name":null,"final_amount":"460","created_at":"2026-03-02 09:00:00","id":"101"}]})"},
    {"purchases", R"({"from_date":"2026-03-01","to_date":"2026-03-31","period_days":31,"total_amount":800,"invoice_count":"3",
      "average_invoice_value":"266.67","growth_rate":"12.50","subtotal":"760","total_tax":40,
      "payment_methods":[{"percentage":100,"count":3,"amount":"800","selected_payment_method":"credit"}],
      "top_supplier":[{"average_invoice":"400","invoice_count":2,"total_spent":800,"supplier_name":"Nile"}],
      "top_products":[{"invoice_count":2,"average_price":"26","total_revenue":"260","total_quantity":"12.6","product_name":"Flour"}],
      "daily_purchases":[{"daily_average":300,"daily_count":1,"daily_total":"300","day_name":"Thursday","sale_date":"2026-03-05"}],
      "invoices":[{"selected_payment_method":"credit","supplier_name":"Nile","final_amount":"300","created_at":"2026-03-05 08:00:00","id":"7"}]})"},
    {"expenses", R"({"from_date":"2026-03-01","to_date":"2026-03-31","period_days":31,"total_expenses":"160","expense_count":3,
      "average_expense":53.333,"growth_rate":3.5,"monthly_average":160,"with_invoices_count":"1","with_invoices_total":"60",
      "invoices_percentage":33.3,
      "categories":[{"percentage":"62.5","category_average":"50","category_count":2,"category_total":"100","expense_category":"Rent"},
                    {"percentage":37.5,"category_average":60,"category_count":"1","category_total":60,"expense_category":"Power"}],
      "largest_expenses":[{"expense_date":"2026-03-07","expense_category":"Rent","expense_title":"March rent","amount":"100"}],
      "monthly_expenses":[{"monthly_count":2,"monthly_total":"100","month_name":"February","year":"2026"},
                          {"monthly_count":1,"monthly_total":60,"month_name":"march","year":2026}]})"},
    {"cash_flow", R"({"period":{"from_date":"2026-03-01","to_date":"2026-03-31"},
      "cash_inflows":[{"amount":"460","description":"Cash sales"}],"cash_outflows":[{"amount":300,"description":"Cash purchases"}],
      "total_inflows":"460","total_outflows":300,"net_cash_flow":"160","opening_balance":1000,"closing_balance":"1160","cash_returns":"12.5"})"},
    {"inventory", R"({"summary":{"total_inventory_value":"700","total_items_count":25,"total_addons_value":0,"grand_total_value":"700",
      "average_item_value":"28","low_stock_count":"1","zero_stock_count":1},
      "stock_analysis":[{"percentage":12.5,"level_value":"87.5","items_count":1,"stock_level":"Low"}],
      "category_breakdown":[{"percentage":"100","category_value":700,"total_quantity":25,"items_count":2,"category_name":"Drinks"}],
      "top_valuable_items":[{"branch_name":"Main","category_name":"Drinks","total_value":"500","unit_price":"100","quantity":5,"product_name":"Cake"}],
      "low_stock_items":[{"total_value":50,"unit_price":10,"quantity":"5","product_name":"Tea"}],
      "zero_stock_items":[{"branch_name":"Main","category_name":"Drinks","product_name":"Juice"}]})"},
    {"top_selling", R"({"period":{"from_date":"2026-03-01","to_date":"2026-03-31"},
      "summary":{"unique_products":12.0,"total_quantity":"12.6","total_revenue":"600","average_unit_price":50},
      "top_items":[{"product_name":"Cake","total_quantity_sold":"4","total_revenue":"400","average_price":100,"category_name":"Sweets"},
                   {"product_name":"Tea","total_quantity_sold":8,"total_revenue":200,"average_price":"25"}]})"},
    {"customers", R"({"period":{"from_date":"2026-03-01","to_date":"2026-03-31"},
      "general_stats":{"total_active_customers":"3","total_invoices":12,"total_revenue":"1500.5","average_invoice_value":125.04,
                       "total_outstanding_balance":"250"},
      "top_by_revenue":[{"customer_name":"Ali","phone":"0501","invoices_count":4,"total_revenue":"1001","average_invoice_amount":"250.26"}],
      "top_by_frequency":[{"customer_name":"Ali","phone":"0501","invoices_count":4,"total_revenue":1001,"average_invoice_amount":250.26}],
      "customers_with_balances":[{"customer_name":"Sara","phone":"0502","deferred_invoices_count":"1","total_deferred_amount":250,"outstanding_balance":"250"}],
      "customers_report":[{"customer_name":"Ali","phone":"0501","total_invoices":4,"total_purchases":"1001","total_payments":1001,"current_balance":"0"}]})"},
    {"suppliers", R"({"period":{"from_date":"2026-03-01","to_date":"2026-03-31"},
      "general_stats":{"total_active_suppliers":2,"total_invoices":"3","total_purchases":"800","average_invoice_value":266.67,
                       "total_outstanding_balance":0},
      "top_by_purchases":[{"supplier_name":"Nile","phone":"0201","invoices_count":2,"total_purchases":"800","average_invoice_amount":400}],
      "payment_method_analysis":[{"selected_payment_method":"cash","total_amount":"500","invoices_count":1,"unique_suppliers":1}],
      "new_suppliers":[{"supplier_name":"Delta","phone":"","registration_date":"2026-03-03","purchases_count":1,"total_purchased":"300"}]})"},
    {"returns", R"({"period":{"from_date":"2026-03-01","to_date":"2026-03-31"},
      "returns_summary":[{"return_type_name":"Sales returns","total_returns":"2","total_amount":"100","average_return_amount":50}],
      "return_rate_analysis":{"return_rate_percentage":12.5,"total_returns":2,"return_amount_percentage":"6.67","total_return_amount":"100"},
      "sales_returns":[{"return_id":"R1","return_date":"2026-03-12","refund_method":"cash","final_return_amount":"100","customer_name":"Ali"}],
      "purchase_returns":[{"return_id":"P1","return_date":"2026-03-06","refund_method":"credit","final_return_amount":50}],
      "most_returned_sales_products":[{"product_name":"Tea","total_returned_quantity":2,"total_return_amount":"40","return_frequency":1,"average_unit_price":"20"}],
      "return_reasons_analysis":[{"return_reason":"Damaged","source_type":"sales","frequency":2,"total_amount":"100"}],
      "refund_methods_analysis":[{"refund_method":"cash","source_type":"purchases","frequency":1,"total_amount":50}]})"},
    {"tax", R"({"period":{"from_date":"2026-03-01","to_date":"2026-03-31"},
      "net_tax_calculation":{"total_output_tax":"1200.5","total_input_tax":200,"net_tax_payable":"-250.5"},
      "tax_summary":[{"tax_type":"sales_tax","tax_description":"VAT 15%","transactions_count":"7","total_before_tax":"1000",
                      "total_tax_amount":150,"total_after_tax":"1150","average_tax_rate":15}],
      "returns_tax":[{"total_returns_count":0,"total_returns":0,"total_returns_tax":0},
                     {"total_returns_count":"4","total_returns":"90","total_returns_tax":"13.5"}]})"},
    {"employee_performance", R"({"period":{"from_date":"2026-03-01","to_date":"2026-03-31"},
      "employee_statistics":{"total_active_employees":"12","employees_with_sales":3,"average_basic_salary":"3000",
                             "total_company_sales":"1500.5","total_actual_commissions":45},
      "performance_summary":{"active_sales_employees":3,"support_employees_count":"1"},
      "sales_performance":[{"employee_name":"Salem","department_name":"Sales","total_sales":4,"total_sales_amount":"1500.5",
                            "average_sale_amount":"375.13","highest_sale":600,"lowest_sale":"100","calculated_commission":"45",
                            "performance_rating":"ممتاز"}],
      "closure_performance":[{"employee_name":"Salem","total_closures":2,"total_handled_returns":"80","total_handled_sales":1500.5,
                              "average_cash_difference":"0","perfect_closures":2,"accuracy_rating":"ممتاز"}],
      "salary_performance":[{"employee_name":"Salem","department_name":"Sales","basic_salary":"3000","average_monthly_salary":3000,
                             "employee_sales_count":4,"employee_sales_amount":"1500.5","calculated_commission":45,"total_expected_income":"3045"}],
      "department_performance":[{"department_name":"Sales","employees_count":2,"total_department_sales":"4","total_department_revenue":"1500.5",
                                 "average_sale_per_transaction":375.13,"total_department_salaries":"6000","revenue_to_salary_ratio":0.25,
                                 "active_sales_employees":1,"revenue_per_active_employee":"1500.5","department_rating":"ضعيف"}],
      "position_performance":[{"position_name":"Cashier","department_name":"Sales","employees_count":"2","total_position_sales":4,
                               "total_position_revenue":"1500.5","average_sale_per_transaction":"375.13","average_position_salary":3000,
                               "revenue_per_employee":"750.25","sales_per_employee":"2"}],
      "most_active_employees":[{"employee_name":"Salem","department_name":"Sales","position_name":"Cashier","sales_count":4,
                                "closures_count":2,"returns_handled":1,"total_activity_score":"7","total_sales_amount":"1234.56",
                                "activity_level":"نشاط عالي"}],
      "inactive_sales_employees":[{"employee_name":"Hind","employee_code":"EMP-7","department_name":"Sales","position_name":"Seller"}],
      "support_department_employees":[{"employee_name":"Karim","employee_code":"EMP-9","department_name":"IT","total_sales_amount":0}]})"},
};

// Each row is {key in kReplies, file stem for pathOf()}. The two differ in two rows: inventory is
// asked from inventory_valuation, and top_selling from top_selling_items. Using the key as the
// stem would work for the other ten and miss these, so take both entries from the row. A report
// added to kReplies needs a row here too, or a loop over this table passes it by; a row whose key
// is absent from kReplies makes at() throw. The array holds pointers to string literals, which
// stay valid for the whole run.
inline const char *const kReportFiles[][2] = {
    {"profit_loss", "profit_loss"},       {"sales", "sales"},         {"purchases", "purchases"},
    {"expenses", "expenses"},             {"cash_flow", "cash_flow"}, {"inventory", "inventory_valuation"},
    {"top_selling", "top_selling_items"}, {"customers", "customers"}, {"suppliers", "suppliers"},
    {"returns", "returns"},               {"tax", "tax"},             {"employee_performance", "employee_performance"},
};

// Takes the stem, the second entry of a kReportFiles row, and not a report's key.
// pathOf("inventory_valuation") gives "/api/reports/inventory_valuation_report.php", while the key
// "inventory" would give a path that belongs to no row of the table. The result has no host and no
// query, so it can be used as a path for LoopbackServer::reply() and compared with Request::path,
// which leaves the query out.
inline QString pathOf(const char *file)
{
    // The "/api" prefix has to agree with the address that connectToLoopback() sets, which ends in
    // "/api" as well. If one changes without the other, a reply scripted under this path is not
    // found and the server's default reply is sent instead. fromLatin1() is enough because the
    // stems in the table are plain ASCII.
    return QStringLiteral("/api/reports/") + QString::fromLatin1(file) + QStringLiteral("_report.php");
}

// Puts `data` in as it stands, without parsing or escaping, so it must be one complete JSON value.
// success("[]") gives {"status":"success","data":[]}, while an empty string would leave nothing
// after the colon and the body would not be valid JSON. The line breaks inside the kReplies texts
// go out with the rest; they fall between JSON tokens, where white space is allowed. The bytes of
// the Arabic ratings are copied unchanged.
inline QByteArray success(const char *data)
{
    // The first piece has to be a QByteArray: two plain C strings cannot be added with +. The raw
    // literal opens the outer object and the final '}' closes it, so `data` brings only its own
    // brackets. The result owns its bytes and does not depend on `data` afterwards.
    return QByteArray(R"({"status":"success","data":)") + data + '}';
}

} // namespace online_reports_fixture
