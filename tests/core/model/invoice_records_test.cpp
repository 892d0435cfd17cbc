/*
 * Feeds small JSON maps to the sales and purchase invoice records and checks the fields they end
 * up with, then checks the JSON that sales lines and return lines write. Each test parses its text
 * through j() and passes the result to a static fromJson, which also builds the nested lines,
 * add-ons and payments. The return lines are built by constructor instead. The tests share no
 * state, so they can run in any order.
 */
#include "data/model/purchase_invoice_model.h"
#include "data/model/return_purchases_invoice_item_mode.h"
#include "data/model/return_sales_invoice_item_mode.h"
#include "data/model/sales_invoice_model.h"

#include <gtest/gtest.h>

namespace {

Json j(const char *text)
{
    return Json::parse(text);
}

TEST(InvoiceRecords, SalesInvoiceWithLinesAndPayments)
{
    // The amounts deliberately mix numbers, numeric text and unusable text, because the invoice
    // totals accept all three.
    const SalesInvoiceModel inv = SalesInvoiceModel::fromJson(j(R"({
        "id":15,"branch_id":2,"customer_name":"سالم","created_at":"2025-01-05 10:00:00",
        "selected_payment_method":"deferred","selected_network_or_cash_payment":"cash_payment",
        "total_amount":"150.75","tax_percent":15,"discount_percent":"0","tax_amount":"abc","discount_amount":"",
        "final_amount":150.75,"has_returns":1,"paid_amount":"100.50",
        "details":[{"id":1,"invoice_id":15,"product_name":"قهوة","quantity":2,"unit_price":7.5,"addons_price":0,
                    "total_price":15.0,"unit":"كوب","addons":[{"id":9,"invoice_detail_id":1,"addons_name":"حليب",
                    "addons_price":1,"addons_quantity":1}]}],
        "payments":[{"id":3,"invoice_id":15,"customer_id":4,"paid_amount":"50","payment_date":"2025-01-06",
                     "payment_method":"cash","notes":null}]})"));
    EXPECT_EQ(inv.id, 15);
    EXPECT_EQ(inv.branchId, QStringLiteral("2"));
    EXPECT_EQ(inv.totalAmount, 150.75);
    EXPECT_EQ(inv.taxPercent, 15.0);
    EXPECT_EQ(inv.discountPercent, 0.0);
    // Text that is no number reads as no value, while "0" above reads as a real 0.0. Code that
    // uses these fields has to keep the two apart.
    EXPECT_EQ(inv.taxAmount, std::nullopt);
    EXPECT_EQ(inv.discountAmount, std::nullopt);
    EXPECT_EQ(inv.paidAmount, 100.5);
    EXPECT_EQ(inv.remainingAmount, std::nullopt);
    EXPECT_EQ(inv.hasReturns, 1);
    // ASSERT stops the test here, since the next lines index into the list.
    ASSERT_EQ(inv.details.size(), 1u);
    ASSERT_TRUE(inv.details[0].addons.has_value());
    EXPECT_EQ(inv.details[0].addons->at(0).addonsName, QStringLiteral("حليب"));
    ASSERT_EQ(inv.payments.size(), 1u);
    EXPECT_EQ(inv.payments[0].customerId, 4);
    EXPECT_EQ(inv.payments[0].paidAmount, 50.0);

    const SalesInvoiceModel local = SalesInvoiceModel::fromJson(j(R"({"id":1})"));
    // A missing branch id becomes the four-letter text "null", not an empty string, while missing
    // lists become empty vectors.
    EXPECT_EQ(local.branchId, QStringLiteral("null"));
    EXPECT_TRUE(local.details.empty());
    EXPECT_TRUE(local.payments.empty());
}

TEST(InvoiceRecords, WrongKindsFailTheWholeInvoice)
{
    // Each map holds one value of the wrong kind, some of them nested inside a line, payment or
    // add-on. One bad nested value fails the whole invoice instead of dropping that row. Text such
    // as "2" is refused for a line's quantity although the invoice totals accept text.
    const char *bad[] = {
        R"({"id":"15"})",
        R"({"has_returns":"0"})",
        R"({"customer_name":12})",
        R"({"details":[{"quantity":"2"}]})",
        R"({"details":[{"id":1.5}]})",
        R"({"details":{"id":1}})",
        R"({"details":[5]})",
        R"({"payments":[{"customer_id":"4"}]})",
        R"({"details":[{"addons":[{"addons_name":"x","addons_price":"1","addons_quantity":1}]}]})",
    };
    for (const char *map : bad)
        EXPECT_THROW(SalesInvoiceModel::fromJson(j(map)), ReadError) << map;
    EXPECT_THROW(PurchaseInvoiceModel::fromJson(j(R"({"details":[{"unit_price":"3"}]})")), ReadError);
    // 1.0 is refused although its value is whole, because the id must be written as an integer.
    EXPECT_THROW(PurchaseInvoiceModel::fromJson(j(R"({"payments":[{"supplier_id":1.0}]})")), ReadError);
}

TEST(InvoiceRecords, SalesLineToJson)
{
    const SalesInvoiceDetailModel noAddons = SalesInvoiceDetailModel::fromJson(
        j(R"({"id":4,"invoice_id":2,"product_name":"شاي","quantity":3,"unit_price":2.5,"total_price":7.5,"unit":null})"));
    EXPECT_FALSE(noAddons.addons.has_value());
    // Comparing the dumped text also fixes key order and number form: quantity 3 is held as a real
    // and comes out as 3.0.
    EXPECT_EQ(json::dump(noAddons.toJson()),
              QStringLiteral(R"({"id":4,"invoice_id":2,"product_name":"شاي","quantity":3.0,"unit_price":2.5,"addons_price":null,"total_price":7.5,"unit":null,"addons":null})"));

    // An empty add-on list is written back as [], distinct from the null written when the key was
    // missing.
    const SalesInvoiceDetailModel withAddons = SalesInvoiceDetailModel::fromJson(j(R"({"addons":[]})"));
    EXPECT_EQ(withAddons.toJson()["addons"], Json::array());
}

TEST(InvoiceRecords, PurchaseInvoice)
{
    const PurchaseInvoiceModel inv = PurchaseInvoiceModel::fromJson(j(R"({"id":8,"supplier_name":"المورد",
        "supplier_tax_number":"300","final_amount":"99.9","remaining_amount":"10",
        "details":[{"id":1,"quantity":2.5,"unit_price":4,"total_price":10,"unit":"kg"}],
        "payments":[{"supplier_id":6,"paid_amount":89.9}]})"));
    EXPECT_EQ(inv.branchId, QStringLiteral("null"));
    EXPECT_EQ(inv.finalAmount, 99.9);
    EXPECT_EQ(inv.remainingAmount, 10.0);
    EXPECT_EQ(inv.details.at(0).quantity, 2.5);
    EXPECT_EQ(inv.payments.at(0).supplierId, 6);
    EXPECT_EQ(inv.payments.at(0).paidAmount, 89.9);
}

TEST(InvoiceRecords, ReturnLinesOfBothKindsWriteTheSameMap)
{
    // The amount is the return quantity times the unit price: 2 * 7.5 = 15.0. The 5 passed before
    // the quantity does not appear in the output.
    const ReturnSalesInvoiceItemModel sale(11, 3, QStringLiteral("قهوة"), 5, 2, 7.5, QStringLiteral("كوب"));
    EXPECT_EQ(json::dump(sale.toJson()),
              QStringLiteral(R"({"original_item_id":11,"product_id":3,"product_name":"قهوة","return_quantity":2.0,"unit_price":7.5,"return_amount":15.0,"unit":"كوب"})"));

    ReturnPurchasesInvoiceItemModel purchase(12, 4, QStringLiteral("سكر"), 10, 1, 0.1, std::nullopt);
    // Changing the quantity after construction shows that toJson works out the amount at that
    // moment: 3 * 0.1, not the 1 * 0.1 the object was built with.
    purchase.quantity = 3;
    const Json out = purchase.toJson();
    EXPECT_DOUBLE_EQ(out["return_amount"].get<double>(), 3 * 0.1);  // unrounded
    EXPECT_TRUE(out["unit"].is_null());
    EXPECT_FALSE(out.contains("original_quantity"));
}

} // namespace
