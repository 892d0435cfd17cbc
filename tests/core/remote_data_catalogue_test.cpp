/*
 * Pins the request path and the form body expected from the items, categories, sales invoice and
 * purchase invoice data classes. A test builds one data object over the fixture's crud and hands
 * checkCalls a table of rows: a label, a lambda that starts the call, the expected path and the
 * expected body. Rows with a picture leave the body empty and give the form parts and the file
 * name instead. Expected bodies list the fields in the order of the map's keys, so a literal and
 * its body must change together.
 */
#include "data/data_source/remote/categories_data/online_categories_data.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "data/data_source/remote/purchases_invoice_data/online_purchases_invoice_data.h"
#include "data/data_source/remote/sales_invoice_data/online_sales_invoice_data.h"
#include "support/remote_data_harness.h"

namespace {

Json map(const char *text)
{
    // Malformed text makes parse throw, so a typo in a literal shows up as an exception and not as
    // a wrong body.
    return Json::parse(text);
}

using CatalogueData = RemoteDataTest;

TEST_F(CatalogueData, ItemsPostEveryOperationToItsPath)
{
    OnlineItemsData items(crud);
    const Json item = map(R"({"items_name_en":"Arabic coffee","items_price":"12.5","items_categories":"3"})");
    // A form body writes the space in Arabic coffee as a plus sign. The picture rows below expect
    // the same value with its plain space, because form parts are not URL-encoded.
    const QByteArray itemBody = "items_name_en=Arabic+coffee&items_price=12.5&items_categories=3";
    // Giving a picture path changes the format but not the address: submitAdd goes to additems.php
    // either way. getData without a map is expected to post an empty form.
    checkCalls({
        {"getData without a map", [&] { return items.getData(); }, "/items/viewitems.php", ""},
        {"getData", [&] { return items.getData(map(R"({"branch_id":"2"})")); }, "/items/viewitems.php", "branch_id=2"},
        {"submitAdd", [&] { return asResult(items.submitAdd(item)); }, "/items/additems.php", itemBody},
        {"submitAdd with a picture", [&] { return asResult(items.submitAdd(item, picturePath())); }, "/items/additems.php", {},
         {{"items_name_en", "Arabic coffee"}, {"items_price", "12.5"}, {"items_categories", "3"}}, "صورة 1.png"},
        {"submitEdit", [&] { return asResult(items.submitEdit(item)); }, "/items/edititems.php", itemBody},
        {"submitEdit with a picture", [&] { return asResult(items.submitEdit(item, picturePath())); }, "/items/edititems.php", {},
         {{"items_name_en", "Arabic coffee"}, {"items_price", "12.5"}, {"items_categories", "3"}}, "صورة 1.png"},
        {"submitDelete", [&] { return asResult(items.submitDelete(map(R"({"id":"7","imagename":"a b.png"})"))); },
         "/items/deleteitems.php", "id=7&imagename=a+b.png"},
    });
    // The add-on and unit lookups answer a failure map, never a status.
    checkCalls({
        {"getAddonsForItem", [&] { return asResult(items.getAddonsForItem("7")); }, "/items/get_addons.php", "items_id=7"},
        {"getUnitsForItem", [&] { return asResult(items.getUnitsForItem("7")); }, "/items/get_units.php", "items_id=7"},
    }, FailureAnswer::failureMap);
}

// Values are escaped byte by byte in UTF-8: the first letter of the Arabic name becomes %D9%85.
// The ampersand in Hot & cold must become %26, or it would be read as the start of another field.
TEST_F(CatalogueData, CategoriesPostTheCallersMap)
{
    OnlineCategoriesData categories(crud);
    const Json printer = map(R"({"category_id":"4","printer_name":"Kitchen 1"})");
    checkCalls({
        {"getData", [&] { return categories.getData(map(R"({"user_type":"admin"})")); },
         "/categories/viewcategories.php", "user_type=admin"},
        {"submitAdd", [&] { return asResult(categories.submitAdd(map(R"({"name_ar":"مشروبات","name_en":"Drinks"})"))); },
         "/categories/addcategories.php", "name_ar=%D9%85%D8%B4%D8%B1%D9%88%D8%A8%D8%A7%D8%AA&name_en=Drinks"},
        {"submitEdit", [&] { return asResult(categories.submitEdit(map(R"({"name_en":"Hot & cold","id":"4"})"))); },
         "/categories/editcategories.php", "name_en=Hot+%26+cold&id=4"},
        {"submitDelete", [&] { return asResult(categories.submitDelete(map(R"({"id":"4"})"))); },
         "/categories/deletecategories.php", "id=4"},
        {"submitPrinterSettings", [&] { return asResult(categories.submitPrinterSettings(printer)); },
         "/categories/update_printer.php", "category_id=4&printer_name=Kitchen+1"},
    });
}

// Whole numbers still carry a decimal: quantity 2 is expected as 2.0 and unit price 5 as 5.0. The
// same data object is used before and after the settings are stored, which shows that they are
// read when the call is made.
TEST_F(CatalogueData, SalesInvoiceLinesCarryDecimalsAndTheNegativeStockSetting)
{
    OnlineSalesInvoiceData sales(crud);
    // Designated initialisers must follow the member order of the struct. The empty unit and the
    // empty add-on array are still posted, as unit= and as the escaped brackets %5B%5D.
    const SalesInvoiceLine plain{.invoiceId = 15, .productId = "7", .productName = "Tea", .quantity = 2,
                                 .unitPrice = 5, .addonsPrice = 0, .totalPrice = 10, .unit = "", .addons = Json::array()};
    // Settings "id" and "allow_negative_stock" absent.
    checkCalls({
        {"getAllInvoices", [&] { return sales.getAllInvoices(map(R"({"user_type":"user","branch_id":"2"})")); },
         "/sales_invoice/view_all_invoices.php", "user_type=user&branch_id=2"},
        {"getItemsData", [&] { return sales.getItemsData(map(R"({"invoice_id":"15"})")); },
         "/sales_invoice/viewinvoiceitems.php", "invoice_id=15"},
        {"getAllItemsData", [&] { return sales.getAllItemsData(map(R"({"branch_id":"2"})")); },
         "/sales_invoice/viewallinvoiceitems.php", "branch_id=2"},
        {"getCategoriesData", [&] { return sales.getCategoriesData(map(R"({"branch_id":"2"})")); },
         "/sales_invoice/viewinvoicecategories.php", "branch_id=2"},
        {"submitInvoiceItem without add-ons", [&] { return asResult(sales.submitInvoiceItem(plain)); },
         "/sales_invoice/add_sales_invoice_details.php",
         "invoice_id=15&product_id=7&product_name=Tea&quantity=2.0&unit_price=5.0&addons_price=0.0"
         "&total_price=10.0&unit=&addons=%5B%5D&allow_negative_stock=false"},
        {"submitDetailUpdate", [&] { return asResult(sales.submitDetailUpdate(31, 2.5, 4)); },
         "/sales_invoice/update_invoice_detail.php", "detailId=31&quantity=2.5&unitPrice=4.0&user_id=&allow_negative_stock=false"},
        {"submitDetailDelete", [&] { return asResult(sales.submitDetailDelete(31, "4")); },
         "/sales_invoice/delete_invoice_detail.php", "detailId=31&user_id=4"},
    });

    // These writes must stay after the first table, which expects an empty user_id and
    // allow_negative_stock=false.
    env.store().setString("id", "4");
    env.store().setBool("allow_negative_stock", true);
    // The amounts agree: 3 x 2.5 + 1.5 = 9, posted as 9.0. The add-on's null ids stay null in the
    // JSON text, and its quantity 1 stays 1, unlike the line's own quantity 3, which goes out as
    // 3.0.
    const SalesInvoiceLine withAddons{
        .invoiceId = 15, .productId = "7", .productName = "Latte", .quantity = 3, .unitPrice = 2.5,
        .addonsPrice = 1.5, .totalPrice = 9, .unit = "Cup",
        .addons = map(R"([{"id":null,"invoice_detail_id":null,"addons_name":"Milk","addons_price":1.5,"addons_quantity":1}])")};
    // Very small and very large numbers use exponent form: 1e-7 stays 1e-7, while 1e21 becomes
    // 1e+21 and its plus sign must be escaped as %2B, since a bare plus in a form means a space.
    // submitDetailUpdate takes its user from the stored id, whereas submitDetailDelete above got
    // the user as an argument.
    checkCalls({
        {"submitInvoiceItem with add-ons", [&] { return asResult(sales.submitInvoiceItem(withAddons)); },
         "/sales_invoice/add_sales_invoice_details.php",
         "invoice_id=15&product_id=7&product_name=Latte&quantity=3.0&unit_price=2.5&addons_price=1.5&total_price=9.0"
         "&unit=Cup&addons=%5B%7B%22id%22%3Anull%2C%22invoice_detail_id%22%3Anull%2C%22addons_name%22%3A%22Milk%22"
         "%2C%22addons_price%22%3A1.5%2C%22addons_quantity%22%3A1%7D%5D&allow_negative_stock=true"},
        {"submitDetailUpdate", [&] { return asResult(sales.submitDetailUpdate(31, 1e-7, 1e21)); },
         "/sales_invoice/update_invoice_detail.php",
         "detailId=31&quantity=1e-7&unitPrice=1e%2B21&user_id=4&allow_negative_stock=true"},
    });
}

// Unlike the sales lines, these carry the branch and the user themselves, and no
// allow_negative_stock field is expected. The detail update places user_id before the quantity,
// where the sales one puts it after the unit price.
TEST_F(CatalogueData, PurchaseInvoiceLinesPostTheirFieldsInOrder)
{
    OnlinePurchasesInvoiceData purchases(crud);
    // Here 4 x 3.25 = 13, posted as 13.0. The empty userId is expected as user_id= in its place,
    // so an empty user does not drop the field.
    const PurchaseInvoiceLine line{.invoiceId = 9, .branchId = "2", .userId = "", .productId = "7",
                                   .productName = "Sugar 1kg", .quantity = 4, .unitPrice = 3.25, .totalPrice = 13,
                                   .unit = "Bag"};
    // getInvoiceById and the two detail calls build their forms from plain arguments: the integer
    // 9 becomes id=9 with no decimal, while quantity 3 becomes 3.0.
    checkCalls({
        {"getAllInvoices", [&] { return purchases.getAllInvoices(map(R"({"user_type":"admin"})")); },
         "/purchases_invoice/view_all_invoices.php", "user_type=admin"},
        {"getItemsData", [&] { return purchases.getItemsData(map(R"({"invoice_id":"9"})")); },
         "/purchases_invoice/viewinvoiceitems.php", "invoice_id=9"},
        {"getAllItemsData", [&] { return purchases.getAllItemsData(map(R"({"branch_id":"2"})")); },
         "/purchases_invoice/viewallinvoiceitems.php", "branch_id=2"},
        {"getCategoriesData", [&] { return purchases.getCategoriesData(map(R"({"branch_id":"2"})")); },
         "/purchases_invoice/viewinvoicecategories.php", "branch_id=2"},
        {"getInvoiceById", [&] { return purchases.getInvoiceById(9); },
         "/purchases_invoice/get_invoice_details.php", "id=9"},
        {"submitInvoiceItem", [&] { return asResult(purchases.submitInvoiceItem(line)); },
         "/purchases_invoice/add_purchases_invoice_details.php",
         "invoice_id=9&branch_id=2&user_id=&product_id=7&product_name=Sugar+1kg&quantity=4.0&unit_price=3.25"
         "&total_price=13.0&unit=Bag"},
        {"submitInvoiceDetailUpdate", [&] { return asResult(purchases.submitInvoiceDetailUpdate(12, "4", 3, 2.25)); },
         "/purchases_invoice/update_invoice_detail.php", "detailId=12&user_id=4&quantity=3.0&unitPrice=2.25"},
        {"submitInvoiceDetailDelete", [&] { return asResult(purchases.submitInvoiceDetailDelete(12, "4")); },
         "/purchases_invoice/delete_invoice_detail.php", "detailId=12&user_id=4"},
    });
}

} // namespace
