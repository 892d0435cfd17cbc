/*
 * Checks the requests for stock, warehouse and expenses. Stock calls take plain arguments and
 * build the form themselves, with an action field that tells calls on the same path apart.
 * Warehouse and expense calls post the caller's map: the warehouse writes go through one method
 * that is given a link, and the expense writes choose between a URL-encoded form and an image
 * upload. The stock test also stores a user id between its two tables, so their order matters.
 */
#include "core/constant/link_api.h"
#include "data/data_source/remote/expenses_data/expenses_data.h"
#include "data/data_source/remote/stock_data/online_stock_data.h"
#include "data/data_source/remote/warehouse_data/warehouse_data.h"
#include "support/remote_data_harness.h"

namespace {

Json map(const char *text)
{
    return Json::parse(text);
}

using StockData = RemoteDataTest;

// Reads go to viewstock.php and writes to stockedit.php. The action is list, adjustments_history
// or transfers_history on the first path and update or transfer on the second. An empty stock id
// is still posted, as stock_id=.
TEST_F(StockData, StockBuildsEveryFormWithItsAction)
{
    OnlineStockData stock(crud);
    // These lambdas start a new call whenever they run, so both tables can share them and the
    // second run picks up the id stored in between. The quantity is text, so 7.5 is posted as
    // written.
    const auto adjust = [&] { return asResult(stock.submitStockQuantity("12", "7.5", "جرد", "shelf 3")); };
    const auto transfer = [&] { return asResult(stock.submitTransfer("2", "3", "7", "Box", "4", "")); };
    // Settings "id" unset: the user goes as the empty text.
    checkCalls({
        {"getData", [&] { return stock.getData(); }, "/stock/viewstock.php", "action=list"},
        {"getAdjustmentsHistory", [&] { return stock.getAdjustmentsHistory("12"); }, "/stock/viewstock.php",
         "action=adjustments_history&stock_id=12"},
        {"getAdjustmentsHistory without an id", [&] { return stock.getAdjustmentsHistory(""); }, "/stock/viewstock.php",
         "action=adjustments_history&stock_id="},
        {"getTransfersHistory", [&] { return stock.getTransfersHistory("7"); }, "/stock/viewstock.php",
         "action=transfers_history&item_id=7"},
        {"updateStockQuantity", adjust, "/stock/stockedit.php",
         "action=update&stock_id=12&new_quantity=7.5&reason=%D8%AC%D8%B1%D8%AF&notes=shelf+3&user_id="},
        {"transferStock", transfer, "/stock/stockedit.php",
         "action=transfer&from_branch_id=2&to_branch_id=3&item_id=7&unit_name=Box&quantity=4&notes=&user_id="},
    });
    // Must come after the first table, which expects an empty user_id.
    env.store().setString("id", "4");
    // Confirms that currentUserId gives the same stored id that the two writes below post.
    EXPECT_EQ(stock.currentUserId(), "4");
    checkCalls({
        {"updateStockQuantity", adjust, "/stock/stockedit.php",
         "action=update&stock_id=12&new_quantity=7.5&reason=%D8%AC%D8%B1%D8%AF&notes=shelf+3&user_id=4"},
        {"transferStock", transfer, "/stock/stockedit.php",
         "action=transfer&from_branch_id=2&to_branch_id=3&item_id=7&unit_name=Box&quantity=4&notes=&user_id=4"},
    });
}

// The write method takes a pointer to an AppLink member together with the form, so it serves
// items, categories and transactions alike, and the row states which path that link must lead to.
TEST_F(StockData, WarehousePostsTheCallersForms)
{
    OnlineWarehouseData warehouse(crud);
    // The empty items entry holds a place: assigning to an existing key keeps its position, so the
    // list is posted before notes, as the expected body requires.
    Json voucher = map(R"({"type":"in","invoice_number":"W-1","date":"2025-01-31T10:00:00.000","branch_id":"2","items":"","notes":""})");
    // The list is stored as JSON text and not as a nested array, because a form field carries
    // plain text. Its brackets and quotes are then escaped by the form, so it starts with
    // %5B%7B%22item_id%22.
    voucher["items"] = json::dump(map(R"([{"item_id":"3","item_code":"FL-1","item_name_ar":"دقيق","item_name_en":"Flour",
        "quantity":"2.5","branch_id":"2"}])")).toStdString();
    // Characters with a special meaning are escaped inside values: the # of #FF9800 becomes %23
    // and the colons in the time become %3A, while hyphens and dots stay as they are.
    checkCalls({
        {"getItems", [&] { return warehouse.getItems(map(R"({"user_type":"admin","branch_id":"2"})")); },
         "/warehouse/view_items.php", "user_type=admin&branch_id=2"},
        {"getCategories", [&] { return warehouse.getCategories(map(R"({"user_type":"admin"})")); },
         "/warehouse/view_categories.php", "user_type=admin"},
        {"getTransactions", [&] { return warehouse.getTransactions(map(R"({"user_type":"user","branch_id":"2"})")); },
         "/warehouse/view_transactions.php", "user_type=user&branch_id=2"},
        {"addItem", [&] { return asResult(warehouse.write(&AppLink::warehouseAddItem, map(R"({"name_ar":"","name_en":"Flour","category_id":"1","branch_id":"2"})"))); },
         "/warehouse/add_item.php", "name_ar=&name_en=Flour&category_id=1&branch_id=2"},
        {"updateItem", [&] { return asResult(warehouse.write(&AppLink::warehouseUpdateItem, map(R"({"item_id":"3","name_ar":"","name_en":"Flour","category_id":"1"})"))); },
         "/warehouse/update_item.php", "item_id=3&name_ar=&name_en=Flour&category_id=1"},
        {"deleteItem", [&] { return asResult(warehouse.write(&AppLink::warehouseDeleteItem, map(R"({"item_id":"9"})"))); }, "/warehouse/delete_item.php", "item_id=9"},
        {"addCategory",
         [&] {
             return asResult(warehouse.write(&AppLink::warehouseAddCategory, map(R"({"name_ar":"","name_en":"Dry",
                 "prefix":"DR","color":"#FF9800","icon":"57534","branch_id":"2"})")));
         },
         "/warehouse/add_categories.php", "name_ar=&name_en=Dry&prefix=DR&color=%23FF9800&icon=57534&branch_id=2"},
        {"addTransaction", [&] { return asResult(warehouse.write(&AppLink::warehouseAddTransaction, voucher)); }, "/warehouse/add_transaction.php",
         "type=in&invoice_number=W-1&date=2025-01-31T10%3A00%3A00.000&branch_id=2"
         "&items=%5B%7B%22item_id%22%3A%223%22%2C%22item_code%22%3A%22FL-1%22%2C%22item_name_ar%22%3A"
         "%22%D8%AF%D9%82%D9%8A%D9%82%22%2C%22item_name_en%22%3A%22Flour%22%2C%22quantity%22%3A%222.5%22"
         "%2C%22branch_id%22%3A%222%22%7D%5D&notes="},
        {"deleteTransaction", [&] { return asResult(warehouse.write(&AppLink::warehouseDeleteTransaction, map(R"({"transaction_id":"4"})"))); }, "/warehouse/delete_transaction.php",
         "transaction_id=4"},
    });
}

// The image path decides the format: without it the fields go as a URL-encoded body, with it as
// parts plus the file, on the same path. Both variants use the same map, so the two formats are
// checked against the same data.
TEST_F(StockData, ExpensesUploadTheInvoiceImageOnlyWhenOneIsGiven)
{
    OnlineExpensesData expenses(crud);
    // The amount is text, so 1500.0 keeps its decimal without any number formatting.
    const Json expense = map(R"({"title":"Rent","description":"January","amount":"1500.0","category":"rent",
        "expense_date":"2025-01-31","branch_id":"2"})");
    const std::vector<std::pair<QByteArray, QByteArray>> expenseParts = {
        {"title", "Rent"}, {"description", "January"}, {"amount", "1500.0"}, {"category", "rent"},
        {"expense_date", "2025-01-31"}, {"branch_id", "2"}};
    // Here branch_id comes first, unlike in the map for adding, and the expected body and parts
    // follow that order. The invoiceold field is posted in both edit rows, with and without a new
    // image.
    const Json edited = map(R"({"branch_id":"2","title":"Rent","description":"","amount":"1500.0","category":"rent",
        "expense_date":"2025-01-31","id":"8","invoiceold":"old.png"})");
    // An empty value still gets its own part: description is expected as an empty part, just as
    // the URL-encoded row has description=.
    const std::vector<std::pair<QByteArray, QByteArray>> editedParts = {
        {"branch_id", "2"}, {"title", "Rent"}, {"description", ""}, {"amount", "1500.0"}, {"category", "rent"},
        {"expense_date", "2025-01-31"}, {"id", "8"}, {"invoiceold", "old.png"}};
    checkCalls({
        {"getData", [&] { return expenses.getData(map(R"({"user_type":"user","branch_id":"2"})")); },
         "/expenses/viewexpenses.php", "user_type=user&branch_id=2"},
        {"submitAdd", [&] { return asResult(expenses.submitAdd(expense)); }, "/expenses/addexpense.php",
         "title=Rent&description=January&amount=1500.0&category=rent&expense_date=2025-01-31&branch_id=2"},
        {"submitAdd with an image", [&] { return asResult(expenses.submitAdd(expense, picturePath())); }, "/expenses/addexpense.php", {},
         expenseParts, "صورة 1.png"},
        {"submitEdit", [&] { return asResult(expenses.submitEdit(edited)); }, "/expenses/editexpense.php",
         "branch_id=2&title=Rent&description=&amount=1500.0&category=rent&expense_date=2025-01-31&id=8&invoiceold=old.png"},
        {"submitEdit with an image", [&] { return asResult(expenses.submitEdit(edited, picturePath())); }, "/expenses/editexpense.php", {},
         editedParts, "صورة 1.png"},
        {"submitDelete", [&] { return asResult(expenses.submitDelete(map(R"({"id":"8","invoice":"old.png"})"))); },
         "/expenses/deleteexpense.php", "id=8&invoice=old.png"},
    });
}

} // namespace
