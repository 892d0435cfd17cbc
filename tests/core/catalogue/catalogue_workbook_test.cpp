#include "catalogue_fixture.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "data/data_source/local/stock_data/local_stock_data.h"
#include "core/functions/upload_files.h"
#include "platform/registry.h"
#include "platform/spreadsheet.h"
#include "platform/translator.h"
#include "support/zip_parts.h"
#include "support/first_read.h"
#include "support/zatca_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Answers the open dialog with a path set in advance and ignores the filters it is given. An unset
// path plays the user who cancels.
class PresetFile : public FileChooser {
public:
    std::optional<QString> path;
    std::optional<QString> chooseFile(const QStringList &) override { return path; }
};

// The catalogue as rows of text, ids left out: what an export and import keep.
QStringList catalogueOf(Database &db)
{
    QStringList rows;
    // Ordering by id makes the order of insertion part of the comparison. Items name their
    // category and units name their item, because the ids differ after an import. Add-ons are not
    // read, so the cream that seed() puts on the cake plays no part in the round trip.
    for (const SqlRow &r : db.query("SELECT name_ar, name_en FROM categories ORDER BY id"))
        rows << QStringLiteral("category ") + QString::fromStdString(r.dump());
    for (const SqlRow &r : db.query("SELECT i.name_ar, i.name_en, i.description_ar, i.description_en, i.image, "
                                    "i.barcode, c.name_ar AS category FROM items i JOIN categories c "
                                    "ON c.id = i.categories_id ORDER BY i.id"))
        rows << QStringLiteral("item ") + QString::fromStdString(r.dump());
    for (const SqlRow &r : db.query("SELECT i.name_ar, u.unit_name_ar, u.unit_name_en, u.unit_price, u.quantity FROM items_units u "
                                    "JOIN items i ON i.id = u.items_id ORDER BY u.id"))
        rows << QStringLiteral("unit ") + QString::fromStdString(r.dump());
    return rows;
}

// The registry owns the form and the fixture only borrows the pointer. The chooser is a member
// whose address is installed globally, so it has to be uninstalled before the fixture goes away.
class CatalogueWorkbook : public CatalogueTest {
protected:
    CatalogueWorkbook()
    {
        FileChooser::install(&chooser);
        form = Registry::instance().put(std::make_unique<LocalAddItemsControllerImp>());
        // The controller's first read has to finish before a test starts, or it could overlap the
        // test's own work. EXPECT is used since a fatal ASSERT cannot return from a constructor.
        EXPECT_TRUE(first_read::wait(*form));
    }
    ~CatalogueWorkbook() override { FileChooser::install(nullptr); }

    // The rows are picked for their edge cases: a price of zero, a quantity of zero, a barcode
    // with leading zeros, an item without units and a category without items. Other tests rely on
    // the totals: three categories, three items, three units and quantities of 4 + 2 + 0 = 6.
    void seed()
    {
        const qint64 drinks = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
        const qint64 sweets = db.addCategory(QStringLiteral("حلويات"), QStringLiteral("Sweets"));
        const qint64 tea = db.addItem(drinks, QStringLiteral("شاي"), QStringLiteral("Tea"), QStringLiteral("6221234567890"));
        db.addUnit(tea, QStringLiteral("كوب"), QStringLiteral("Cup"), 0, 4);
        db.addUnit(tea, QStringLiteral("إبريق"), QStringLiteral("Pot"), 12.5, 2);
        const qint64 cake = db.addItem(sweets, QStringLiteral("كعكة"), QStringLiteral("Cake"), QStringLiteral("0042"));
        db.addUnit(cake, QStringLiteral("قطعة"), QStringLiteral("Slice"), 3, 0);
        db.addAddon(cake, QStringLiteral("كريمة"), QStringLiteral("Cream"), 1);
        db.addItem(sweets, QStringLiteral("بسكويت"), QStringLiteral("Biscuit"), QStringLiteral("99"));
        db.addCategory(QStringLiteral("فارغة"), QStringLiteral("Empty"));
    }

    // Waits for the export to end and answers the path the file should have: "/out/catalogue"
    // becomes "/out/catalogue.xlsx", while a name that already ends so is left alone. Success is
    // not checked here, so the failure tests can use it too.
    QString exportTo(const QString &path)
    {
        window.savePath = path;
        coro::wait(form->exportItemsToExcel());
        return path.endsWith(QLatin1String(".xlsx")) ? path : path + QStringLiteral(".xlsx");
    }

    // Returns once the import has ended, whatever its outcome; the caller reads that from the
    // snackbars and the database. The chosen path stays set until a test changes or resets it.
    void importFrom(const QString &path)
    {
        chooser.path = path;
        coro::wait(form->importItemsFromExcel());
    }

    // Writes a workbook made of the given sheets (rows of texts) and answers its path.
    QString workbookFile(const std::vector<std::pair<QString, std::vector<QStringList>>> &sheets)
    {
        xlsx::Workbook book;
        for (const auto &[name, rows] : sheets) {
            xlsx::Sheet &sheet = book.addSheet(name);
            for (const QStringList &row : rows) {
                std::vector<xlsx::Cell> cells;
                // Each value goes in as a text cell, numbers included, so a price of "12.5"
                // reaches the import as text that it has to parse.
                for (const QString &text : row)
                    cells.push_back(xlsx::Cell::text(text));
                sheet.appendRow(cells);
            }
        }
        // The counter gives each call its own file, made_1.xlsx, then made_2.xlsx, so a test can
        // hold several workbooks at once. The file object ends with the function, which flushes
        // and closes it before an import reads it.
        const QString path = db.env().dir() + QStringLiteral("/made_%1.xlsx").arg(++m_made);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*xlsx::write(book));
        return path;
    }

    PresetFile chooser;
    LocalAddItemsControllerImp *form = nullptr;
    int m_made = 0;
};

// Column order matters: the tests address cells by position, with the category's name in column 5
// and the barcode in column 6, counted from 0.
const QStringList kItemsHeader{"name_ar", "name_en", "description_ar", "description_en", "image", "category_name_ar",
                               "barcode"};
// Here the price is column 3 and the quantity column 4. A unit finds its item by the Arabic name
// in column 0, not by an id.
const QStringList kUnitsHeader{"item_name_ar", "unit_name_ar", "unit_name_en", "unit_price", "quantity"};

} // namespace

TEST_F(CatalogueWorkbook, ExportWritesTheThreeSheetsAndReadsBack)
{
    seed();
    // The progress text is gone once the export ends, so the steps are collected as the signal
    // fires and searched afterwards.
    std::vector<QString> progress;
    QObject::connect(form, &LocalAddItemsControllerImp::exportStateChanged,
                     [&] { progress.push_back(form->exportProgress()); });
    // The test does not make the "out" folder and gives no extension, so the export has to supply
    // both.
    const QString path = exportTo(db.env().dir() + QStringLiteral("/out/catalogue"));
    EXPECT_FALSE(form->isExporting());
    ASSERT_TRUE(QFile::exists(path)) << path;
    EXPECT_EQ(window.calls.back().what, QStringLiteral("save"));
    EXPECT_TRUE(window.calls.back().route.startsWith(QStringLiteral("items_export_")));
    // Searching for "(1/3)" anywhere in the list leaves the test free of how many times the signal
    // fires or what else it reports.
    EXPECT_NE(std::find(progress.begin(), progress.end(), trKey("1955") + QStringLiteral(" (1/3)")), progress.end());
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].title, trKey("1960"));
    EXPECT_TRUE(dialogs.snacks[0].message.contains(QStringLiteral("\n• 3 ") + trKey("1962")));
    EXPECT_TRUE(dialogs.snacks[0].message.endsWith(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<xlsx::Workbook> book = xlsx::read(file.readAll());
    ASSERT_TRUE(book);
    ASSERT_EQ(book->sheets().size(), 3u);
    EXPECT_EQ(book->sheets()[0].name(), QStringLiteral("categories"));
    const xlsx::Sheet &items = *book->sheet(QStringLiteral("items"));
    // One header and three items. The same count holds for the units below, although the biscuit
    // has none: the tea has two and the cake one.
    ASSERT_EQ(items.rowCount(), 4);
    EXPECT_EQ(items.cell(0, 5).toText(), QStringLiteral("category_name_ar"));
    EXPECT_EQ(items.cell(1, 6).toText(), QStringLiteral("6221234567890"));
    EXPECT_EQ(items.cell(2, 6).toText(), QStringLiteral("0042"));   // barcodes stay text
    EXPECT_EQ(items.cell(3, 5).toText(), QStringLiteral("حلويات"));
    const xlsx::Sheet &units = *book->sheet(QStringLiteral("items_units"));
    ASSERT_EQ(units.rowCount(), 4);
    // The cell's type is tested as well as its value, so a zero written as text would fail. Row 1
    // is the tea's cup, priced 0 with 4 in hand, and row 2 its pot at 12.5.
    EXPECT_TRUE(units.cell(1, 3).isNumber());
    EXPECT_EQ(units.cell(1, 3).decimalValue(), 0.0);   // a zero price is the number 0
    EXPECT_EQ(units.cell(2, 3).decimalValue(), 12.5);
    EXPECT_EQ(units.cell(1, 4).integerValue(), 4);
}

TEST_F(CatalogueWorkbook, AnIndependentReaderSeesTheSameWorkbook)
{
    // Debian's own interpreter, where python3-openpyxl installs.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
        ? QStringLiteral("/usr/bin/python3")
        : QStandardPaths::findExecutable(QStringLiteral("python3"));
    // QProcess::execute gives a negative number when the program cannot start or crashes, and
    // otherwise the exit code. One test against 0 therefore covers a broken interpreter as well as
    // a missing module.
    if (python.isEmpty() || QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) != 0)
        GTEST_SKIP() << "python3 with openpyxl is not installed";
    seed();
    const QString path = exportTo(db.env().dir() + QStringLiteral("/catalogue.xlsx"));

    // The script prints one JSON object: for each sheet its rows and the style of its first header
    // cell, and the sheet names in workbook order. openpyxl gives colours as eight hex digits with
    // the alpha first, so the last six are kept: "FF4F46E5" would become "4F46E5".
    const char *script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {}
for ws in book.worksheets:
    rows = [[c.value for c in row] for row in ws.iter_rows()]
    head = ws.cell(row=1, column=1)
    out[ws.title] = {"rows": rows, "bold": bool(head.font.b), "fill": str(head.fill.fgColor.rgb)[-6:],
                     "font": str(head.font.color.rgb)[-6:] if head.font.color is not None else ""}
out["order"] = book.sheetnames
print(json.dumps(out, ensure_ascii=False))
)";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // False when the script has not ended within 30 seconds, which stops the test before it reads
    // half an answer.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The same is done wherever a braced list is compared in this way.
    EXPECT_EQ(read["order"].toArray(), (QJsonArray{"categories", "items", "items_units"}));
    EXPECT_EQ(read["categories"]["fill"].toString(), QStringLiteral("4F46E5"));
    EXPECT_EQ(read["items"]["fill"].toString(), QStringLiteral("10B981"));
    EXPECT_EQ(read["items_units"]["fill"].toString(), QStringLiteral("F59E0B"));
    EXPECT_TRUE(read["items"]["bold"].toBool());
    EXPECT_EQ(read["items"]["font"].toString(), QStringLiteral("FFFFFF"));
    const QJsonArray categories = read["categories"]["rows"].toArray();
    ASSERT_EQ(categories.size(), 4);
    EXPECT_EQ(categories[1].toArray(), (QJsonArray{QStringLiteral("مشروبات"), QStringLiteral("Drinks")}));
    const QJsonArray items = read["items"]["rows"].toArray();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1].toArray()[0].toString(), QStringLiteral("شاي"));
    EXPECT_EQ(items[2].toArray()[6].toString(), QStringLiteral("0042"));
    const QJsonArray units = read["items_units"]["rows"].toArray();
    ASSERT_EQ(units.size(), 4);
    // 12.5 and 2 are JSON numbers here, so the row matches only if the workbook stored both as
    // numeric cells and not as text.
    EXPECT_EQ(units[2].toArray(),
              (QJsonArray{QStringLiteral("شاي"), QStringLiteral("إبريق"), QStringLiteral("Pot"), 12.5, 2}));
}

TEST_F(CatalogueWorkbook, ImportingAnExportIntoAnEmptyDatabaseGivesTheSameCatalogue)
{
    seed();
    const QStringList before = catalogueOf(db.db());
    const QString path = exportTo(db.env().dir() + QStringLiteral("/catalogue.xlsx"));

    // A second, empty database.
    db.db().execute("DELETE FROM categories");
    // Only the categories were deleted; this confirms that their items went with them. Without it,
    // leftover items would be skipped as already there and the comparison would prove little.
    ASSERT_EQ(db.count("items"), 0);
    // Registered before the import, so the list exists when the import ends and its reload can be
    // seen below.
    auto *list = Registry::instance().put(std::make_unique<LocalViewItemsControllerImp>());
    dialogs.snacks.clear();
    importFrom(path);

    EXPECT_EQ(catalogueOf(db.db()), before);
    EXPECT_FALSE(form->isImporting());
    EXPECT_TRUE(form->importProgress().isEmpty());
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].title, trKey("1929"));
    // The text under key 1947 introduces the count of skipped rows, so its absence means that
    // nothing was left out.
    EXPECT_FALSE(dialogs.snacks[0].message.contains(trKey("1947")));
    ASSERT_TRUE(first_read::wait(*list));
    EXPECT_EQ(list->allItems.size(), 3u);   // the list was reloaded
}

TEST_F(CatalogueWorkbook, AnImportedQuantityIsInTheInventoryAsAPurchaseWouldPutIt)
{
    seed();
    const QString path = exportTo(db.env().dir() + QStringLiteral("/catalogue.xlsx"));
    db.db().execute("DELETE FROM categories");
    ASSERT_EQ(db.count("items"), 0);
    importFrom(path);

    // The inventory: the tea's cups and pots as exported, nothing for the slice of none.
    QStringList shown;
    // Read through the inventory's own data source rather than from the stock table, so the test
    // sees the rows and names that source gives out.
    for (const SqlRow &r : LocalStockData().getData())
        shown << sqlvalue::text(r["item_name_en"]) + QStringLiteral(" ") + sqlvalue::text(r["unit_name"])
                + QStringLiteral(" ") + QString::number(sqlvalue::number(r["quantity"]));
    // Sorting takes the order of the query out of the comparison.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Tea إبريق 2"), QStringLiteral("Tea كوب 4")}));
    // Each with its movement, as a purchase's.
    const SqlRows moves = db.db().query("SELECT s.unit_name, a.old_quantity, a.new_quantity, a.difference, a.reason "
                                        "FROM stock_adjustments a JOIN stock s ON s.id = a.stock_id ORDER BY s.unit_name");
    // Two movements for three imported units: the slice came in with a quantity of 0 and so has
    // neither a stock row nor a movement.
    ASSERT_EQ(moves.size(), 2u);
    for (const SqlRow &m : moves) {
        EXPECT_EQ(sqlvalue::text(m["reason"]), QStringLiteral("purchase"));
        EXPECT_EQ(sqlvalue::number(m["old_quantity"]), 0);
        // Starting from 0, the new quantity equals the difference: the cups go from 0 to 4 with a
        // difference of 4.
        EXPECT_EQ(sqlvalue::number(m["new_quantity"]), sqlvalue::number(m["difference"]));
    }
    // The units keep their quantities, as the catalogue round trip expects.
    EXPECT_EQ(db.db().queryValue("SELECT SUM(quantity) FROM items_units"), 6);
}

// Weighed stock keeps its decimals through the spreadsheet: imported with the unit's
// price as its cost, exported as the stock holds it after a sale, and imported again.
TEST_F(CatalogueWorkbook, WeighedStockGoesInAndOutAsTheStockHoldsIt)
{
    importFrom(workbookFile({{"categories", {{"name_ar", "name_en"}, {"حبوب", "Grains"}}},
                             {"items", {kItemsHeader, {"أرز بسمتي", "Basmati rice", "", "", "", "حبوب", "6281000000099"}}},
                             {"items_units", {kUnitsHeader, {"أرز بسمتي", "كيلو", "Kg", "12.5", "25.5"}}}}));
    ASSERT_EQ(db.count("items"), 1);
    // Asks the database again at each call, so the checks after the second import see the new row.
    // The file has a single unit, so the first row is the only one.
    const auto stock = [&] { return db.db().queryFirst("SELECT unit_name, quantity, last_purchase_price FROM stock"); };
    ASSERT_FALSE(stock().is_null());
    EXPECT_EQ(sqlvalue::text(stock()["unit_name"]), QStringLiteral("كيلو"));
    EXPECT_DOUBLE_EQ(sqlvalue::number(stock()["quantity"]), 25.5);
    EXPECT_DOUBLE_EQ(sqlvalue::number(stock()["last_purchase_price"]), 12.5);
    EXPECT_DOUBLE_EQ(sqlvalue::number(db.db().queryValue("SELECT quantity FROM items_units")), 25.5);
    EXPECT_DOUBLE_EQ(sqlvalue::number(db.db().queryValue("SELECT difference FROM stock_adjustments")), 25.5);

    // 5.25 kg sold: the export writes what is left, not what the unit row was given.
    db.db().execute("UPDATE stock SET quantity = 20.25");
    dialogs.snacks.clear();
    const QString path = exportTo(db.env().dir() + QStringLiteral("/weighed.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<xlsx::Workbook> book = xlsx::read(file.readAll());
    ASSERT_TRUE(book);
    const xlsx::Sheet &units = *book->sheet(QStringLiteral("items_units"));
    ASSERT_EQ(units.rowCount(), 2);
    EXPECT_EQ(units.cell(1, 4).toText(), QStringLiteral("20.25"));
    EXPECT_EQ(units.cell(1, 3).toText(), QStringLiteral("12.5"));

    // Movements point at stock rows, so they are deleted first. The stock has to go as well: if
    // the old row stayed, its 20.25 would satisfy the last checks even if the import wrote
    // nothing.
    db.db().execute("DELETE FROM stock_adjustments");
    db.db().execute("DELETE FROM stock");
    db.db().execute("DELETE FROM categories");
    importFrom(path);
    EXPECT_DOUBLE_EQ(sqlvalue::number(stock()["quantity"]), 20.25);
    EXPECT_DOUBLE_EQ(sqlvalue::number(stock()["last_purchase_price"]), 12.5);
}

TEST_F(CatalogueWorkbook, TheSummariesCountItemsAsItemsInBothLanguages)
{
    seed();
    // Made once before the loop. The exports inside it write to another file, so both languages
    // import the same workbook.
    const QString path = exportTo(db.env().dir() + QStringLiteral("/catalogue.xlsx"));
    struct Case {
        const char *language;
        const char *items;   // what the count of items reads as
    };
    for (const Case &c : {Case{"en", "Item"}, Case{"ar", "صنف"}}) {
        SCOPED_TRACE(c.language);
        ZatcaScopedTexts texts(QString::fromLatin1(c.language));
        dialogs.snacks.clear();
        exportTo(db.env().dir() + QStringLiteral("/again.xlsx"));
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        // The line break after the word pins the end of the line: a longer word, or anything after
        // the count, would not match.
        EXPECT_TRUE(dialogs.snacks[0].message.contains(QStringLiteral("\n• 3 ") + QString::fromUtf8(c.items) + QStringLiteral("\n")))
            << dialogs.snacks[0].message.toStdString();
        // Imported again over itself: every item is there already, and is skipped.
        dialogs.snacks.clear();
        // The database still holds all three items, so each is counted as skipped, and the word
        // after that count has to follow the screen's language too.
        importFrom(path);
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        EXPECT_TRUE(dialogs.snacks[0].message.contains(trKey("1947") + QStringLiteral(" 3 ") + QString::fromUtf8(c.items)))
            << dialogs.snacks[0].message.toStdString();
    }
}

TEST_F(CatalogueWorkbook, ItemsOfUnknownCategoriesAreSkippedAndEmptyBarcodesGenerated)
{
    // A category the database knows but the workbook's own sheet does not list. The coffee below
    // names it, to show that the import looks up categories in the file alone.
    const qint64 existing = db.addCategory(QStringLiteral("قائمة"), QStringLiteral("Existing"));
    ASSERT_EQ(existing, 1);
    // Of the four item rows the tea is added, the coffee and the water are skipped, and the row
    // without an Arabic name is passed over without being counted. The nameless category is passed
    // over in the same way, hence "1" of "1" in the summary.
    const QString path = workbookFile({
        {"categories", {{"name_ar", "name_en"}, {"مشروبات", "Drinks"}, {"", "no name"}}},
        {"items",
         {kItemsHeader,
          {"شاي", "Tea", "", "", "", "مشروبات", ""},
          {"قهوة", "Coffee", "", "", "", "قائمة", "123"},   // only in the database: skipped
          {"ماء", "Water", "", "", "", "", "456"},          // no category: skipped
          {"", "Blank row", "", "", "", "مشروبات", ""}}},
        {"items_units", {kUnitsHeader, {"شاي", "كوب", "Cup", "2,5", ""}, {"قهوة", "كوب", "Cup", "1", "1"}}},
    });
    importFrom(path);
    EXPECT_EQ(db.count("items"), 1);
    const SqlRow tea = db.db().queryFirst("SELECT barcode, categories_id FROM items");
    // The empty barcode was filled with a generated one of 13 characters.
    EXPECT_EQ(tea["barcode"].get<std::string>().size(), 13u);
    EXPECT_NE(tea["categories_id"], existing);
    EXPECT_EQ(db.db().queryValue("SELECT unit_price FROM items_units"), 0.0);   // a decimal comma reads as 0
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    // Matching the end of the message fixes the total of 2 and the reason's own count of 2, and
    // shows that no second reason follows.
    EXPECT_TRUE(dialogs.snacks[0].message.endsWith(QStringLiteral("⚠️ ") + trKey("1947") + QStringLiteral(" 2 ")
                                                   + trKey("584") + QStringLiteral("\n  – ")
                                                   + trKey("import_skip_category") + QStringLiteral(": 2")));
    EXPECT_TRUE(dialogs.snacks[0].message.contains(QStringLiteral("• 1 ") + trKey("1945") + QStringLiteral(" 1")));
    // The console line is the same Arabic text whatever language the screen has, and names both
    // the category and the item.
    EXPECT_TRUE(db.consoleLines().contains(QStringLiteral("⚠️ الفئة 'قائمة' غير موجودة للصنف: قهوة")));
}

TEST_F(CatalogueWorkbook, BadFilesAddNothingAndSayWhy)
{
    const QString notABook = db.env().dir() + QStringLiteral("/notes.xlsx");
    QFile f(notABook);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("name_ar,name_en\nشاي,Tea\n");
    // Closed by hand because the file object lives on to the end of the test, while the import
    // opens the same path well before that.
    f.close();
    struct Case {
        const char *name;
        QString path;
        QString inMessage;
    };
    // The last two workbooks are sound apart from one fault: the first lacks the units sheet, the
    // second has an items sheet of two columns. Each has a valid category row, so a import that
    // wrote as it read would leave that row behind.
    const std::vector<Case> cases = {
        {"not a workbook", notABook, QString()},
        {"missing file", db.env().dir() + QStringLiteral("/gone.xlsx"), QString()},
        {"no units sheet",
         workbookFile({{"categories", {{"name_ar", "name_en"}, {"مشروبات", "Drinks"}}},
                       {"items", {kItemsHeader, {"شاي", "Tea", "", "", "", "مشروبات", "1"}}}}),
         QStringLiteral("items_units")},
        {"narrow items sheet",
         workbookFile({{"categories", {{"name_ar", "name_en"}, {"مشروبات", "Drinks"}}},
                       {"items", {{"name_ar", "name_en"}, {"شاي", "Tea"}}},
                       {"items_units", {kUnitsHeader}}}),
         QStringLiteral("items")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.snacks.clear();
        importFrom(c.path);
        // Categories are counted as well as items, since they come first and would be the trace of
        // an import that stopped half-way.
        EXPECT_EQ(db.count("categories"), 0) << dialogs.snacks[0].message.toStdString();
        EXPECT_EQ(db.count("items"), 0);
        EXPECT_FALSE(form->isImporting());
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        EXPECT_EQ(dialogs.snacks[0].title, trKey("105"));
        EXPECT_TRUE(dialogs.snacks[0].message.startsWith(trKey("1941") + QStringLiteral("\n")));
        EXPECT_TRUE(dialogs.snacks[0].message.contains(c.inMessage));
    }

    // Cancelling the chooser: nothing, no message.
    dialogs.snacks.clear();
    // An unset path is a cancelled dialog. It must end the import without a snackbar, unlike the
    // missing file above, which is an error.
    chooser.path.reset();
    coro::wait(form->importItemsFromExcel());
    EXPECT_FALSE(form->isImporting());
    EXPECT_TRUE(dialogs.snacks.empty());
}

TEST_F(CatalogueWorkbook, OnlyHeadersAddNothingAndReportZeroOfZero)
{
    importFrom(workbookFile({{"categories", {{"name_ar", "name_en"}}},
                             {"items", {kItemsHeader}},
                             {"items_units", {kUnitsHeader}}}));
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    // The whole message is compared, so there can be no line about skipped rows. A workbook with
    // headers alone counts as a finished import of 0 out of 0, not as a failure.
    EXPECT_EQ(dialogs.snacks[0].message, trKey("1930") + QStringLiteral("\n• 0 ") + trKey("1945")
                                             + QStringLiteral(" 0\n• 0 ") + trKey("1946") + QStringLiteral(" 0\n"));
}

TEST_F(CatalogueWorkbook, AFailedOrCancelledExportLeavesNoFile)
{
    seed();
    // Cancelled: no file, no message.
    window.savePath.reset();
    coro::wait(form->exportItemsToExcel());
    EXPECT_TRUE(dialogs.snacks.empty());
    EXPECT_FALSE(form->isExporting());

    // A folder that cannot be made (a file stands in its way).
    const QString blocker = db.env().dir() + QStringLiteral("/blocker");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    exportTo(blocker + QStringLiteral("/out.xlsx"));
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].title, trKey("105"));
    EXPECT_TRUE(dialogs.snacks[0].message.startsWith(trKey("1965")));
    EXPECT_FALSE(form->isExporting());
    EXPECT_TRUE(form->exportProgress().isEmpty());
    // Hidden files are listed too, so a temporary file left over from the failed write would show
    // up beside the blocker.
    const QStringList left = QDir(db.env().dir()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{QStringLiteral("blocker")});
}

namespace {

// One sheet row of inline strings, numbered as a spreadsheet numbers it.
QByteArray rowXml(int number, const QStringList &cells)
{
    // The cells carry no reference of their own, so a cell's column follows from its place in the
    // row. The text goes in unescaped, so callers must not pass "&" or "<".
    QByteArray xml = "<row r=\"" + QByteArray::number(number) + "\">";
    for (const QString &cell : cells)
        xml += "<c t=\"inlineStr\"><is><t>" + cell.toUtf8() + "</t></is></c>";
    return xml + "</row>";
}

QByteArray sheetXml(const QByteArray &rows)
{
    // Just enough of a worksheet to carry rows, so that a test can put in numbers and references
    // that the workbook writer is not asked to produce.
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

} // namespace

TEST_F(CatalogueWorkbook, HostileFilesAreRefusedWithinTheCapAndAddNothing)
{
    const QByteArray categories = sheetXml(rowXml(1, {"name_ar", "name_en"}) + rowXml(2, {"مشروبات", "Drinks"}));
    const QByteArray units = sheetXml(rowXml(1, kUnitsHeader));
    // A good tea row stands before whatever each case adds. Finding no items afterwards shows that
    // the rows ahead of the fault were not kept either.
    const QByteArray itemsHead = rowXml(1, kItemsHeader) + rowXml(2, {"شاي", "Tea", "", "", "", "مشروبات", "1"});
    // Caps small enough for the test to pass them with little data: 64 KiB for the file, 1 MiB for
    // an unpacked part and 10,000 cells. The file cap is reported in MiB, so 64 / 1024 appears in
    // the message as 0.0625.
    catalogue_import::Limits small;
    small.maxFileBytes = 64 * 1024;
    small.read = {1024 * 1024, 10'000};

    // Each case breaks one limit. XFD1048576 is the last cell an XLSX sheet can have, so filling
    // the grid up to it would take about 17 thousand million cells. The row number 2000000000 fits
    // a 32-bit integer but lies far past the last row. Two MiB of blanks exceed the part cap, and
    // 1500 rows of 7 cells make 10,500 against 10,000. Those repeated rows lose their number so
    // that they do not all claim to be row 3. The 70 KiB tail exceeds the file cap by itself.
    const struct {
        const char *name;
        QByteArray bytes;
        QString says;
    } cases[] = {
        {"a value in the last cell of the last row",
         catalogueZip(categories, sheetXml(itemsHead + "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"), units),
         trKey("import_far_cell").replace("{sheet}", "items").replace("{cell}", "XFD1048576")},
        {"a row numbered two thousand million",
         catalogueZip(categories, sheetXml(itemsHead + "<row r=\"2000000000\"><c><v>1</v></c></row>"), units),
         // Broken XML: said in the screen's language, with the detail where it is English.
         Translator::instance().language() == QLatin1String("en") ? QStringLiteral("bad row number 2000000000")
                                                                  : QStringLiteral("الملف ليس مصنفًا بصيغة XLSX يمكن قراءته")},
        {"a sheet that unpacks past the cap",
         catalogueZip(categories, sheetXml(itemsHead + QByteArray(2 * 1024 * 1024, ' ')), units),
         trKey("import_part_too_large").replace("{size}", "1")},
        {"more cells than the cap",
         catalogueZip(categories, sheetXml(itemsHead + rowXml(3, QStringList(7, "x")).replace(" r=\"3\"", "").repeated(1500)),
                      units),
         trKey("import_too_many_cells").replace("{sheet}", "items")},
        {"a file larger than the cap", catalogueZip(categories, sheetXml(itemsHead), units) + QByteArray(70 * 1024, 'z'),
         trKey("import_file_too_large").replace("{size}", "0.0625")},
    };
    // The limits belong to the form, so they are set once and hold for each import in the loop.
    form->importLimits = small;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = db.env().dir() + QStringLiteral("/hostile.xlsx");
        QFile f(path);
        // The same path is written again for each case; truncating keeps the tail of a longer
        // earlier file from ending up in a shorter one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        dialogs.snacks.clear();
        importFrom(path);
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        EXPECT_EQ(dialogs.snacks[0].title, trKey("105"));
        EXPECT_TRUE(dialogs.snacks[0].message.contains(c.says)) << dialogs.snacks[0].message.toStdString();
        EXPECT_EQ(db.count("categories"), 0) << dialogs.snacks[0].message.toStdString();
        EXPECT_EQ(db.count("items"), 0);
        EXPECT_FALSE(form->isImporting());
    }
}

// A workbook without one of the catalogue's sheets, or with a sheet too narrow, is
// refused in the screen's language alone, whatever language the program started in.
TEST_F(CatalogueWorkbook, AWorkbookOfTheWrongShapeIsRefusedInTheScreensLanguage)
{
    const std::vector<QStringList> categories{{"name_ar", "name_en"}, {"مشروبات", "Drinks"}};
    const std::vector<QStringList> items{kItemsHeader, {"شاي", "Tea", "", "", "", "مشروبات", "1"}};
    const QString noUnits = workbookFile({{"categories", categories}, {"items", items}});
    const QString narrow = workbookFile({{"categories", categories}, {"items", {{"name_ar", "name_en"}, {"شاي", "Tea"}}},
                                         {"items_units", {kUnitsHeader}}});
    // The wording is spelled out here instead of being looked up with trKey, so a missing or
    // swapped translation fails the test.
    const struct {
        const char *language;
        QString noSheet;
        QString tooNarrow;
    } screens[] = {
        {"en", QStringLiteral("The file has no sheet \"items_units\""), QStringLiteral("The sheet \"items\" has fewer than 7 columns")},
        {"ar", QStringLiteral("لا توجد ورقة \"items_units\" في الملف"), QStringLiteral("الورقة \"items\" أقل من 7 أعمدة")},
    };
    const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    for (const auto &screen : screens) {
        // The workbooks were made before the loop and the language changes only here, so the
        // message has to be put into words at the time of the import.
        Translator::instance().setLanguage(QString::fromLatin1(screen.language));
        for (const auto &[path, says] : {std::pair{noUnits, screen.noSheet}, std::pair{narrow, screen.tooNarrow}}) {
            SCOPED_TRACE(std::string(screen.language) + ": " + says.toStdString());
            dialogs.snacks.clear();
            importFrom(path);
            ASSERT_EQ(dialogs.snacks.size(), 1u);
            const QString message = dialogs.snacks[0].message;
            EXPECT_TRUE(message.contains(says)) << message.toStdString();
            // Checked in one direction only: the Arabic message rightly contains Latin letters,
            // because it quotes the sheet's name.
            if (QLatin1String(screen.language) == QLatin1String("en"))
                EXPECT_FALSE(message.contains(arabic)) << message.toStdString();
            EXPECT_EQ(db.count("items"), 0);
        }
    }
    // The translator outlives the test, so English is set again for whatever runs next.
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// A file that is no workbook, or cannot be opened, is refused in Arabic on the Arabic
// screen; the English screen keeps the English reason with its detail.
TEST_F(CatalogueWorkbook, AFileThatIsNoWorkbookIsRefusedInTheScreensLanguage)
{
    const QString notABook = db.env().dir() + QStringLiteral("/notes.xlsx");
    QFile f(notABook);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("name_ar,name_en\nشاي,Tea\n");
    f.close();
    const QString noBookPart = db.env().dir() + QStringLiteral("/no_book.xlsx");
    QFile z(noBookPart);
    ASSERT_TRUE(z.open(QIODevice::WriteOnly));
    // A readable zip archive that lacks xl/workbook.xml. It passes the zip stage and has to be
    // refused one step later than the text file.
    z.write(zipOfParts({{"docProps/app.xml", "<Properties/>"}}));
    z.close();
    const QString gone = db.env().dir() + QStringLiteral("/gone.xlsx");
    const struct {
        const char *name;
        QString path;
        QString arabic;
        QString english;
    } files[] = {
        {"not a zip", notABook, QStringLiteral("الملف ليس مصنفًا بصيغة XLSX يمكن قراءته"),
         QStringLiteral("The file is not an XLSX workbook")},
        {"a zip without a workbook", noBookPart, QStringLiteral("الملف ليس مصنفًا بصيغة XLSX يمكن قراءته"),
         QStringLiteral("The file is not an XLSX workbook (no xl/workbook.xml)")},
        {"missing", gone, QStringLiteral("تعذر فتح الملف gone.xlsx"), QString()},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        Translator::instance().setLanguage(QStringLiteral("ar"));
        dialogs.snacks.clear();
        importFrom(file.path);
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        // Exact equality on the Arabic screen leaves no room for an English detail after the
        // reason. The English check below only looks for its text inside the message.
        EXPECT_EQ(dialogs.snacks[0].message, trKey("1941") + QStringLiteral("\n") + file.arabic);
        Translator::instance().setLanguage(QStringLiteral("en"));
        dialogs.snacks.clear();
        importFrom(file.path);
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        EXPECT_TRUE(dialogs.snacks[0].message.contains(file.english)) << dialogs.snacks[0].message.toStdString();
        EXPECT_EQ(db.count("items"), 0);
    }
}

TEST_F(CatalogueWorkbook, ValuesAreCheckedAsTheItemFormChecksThem)
{
    // A real picture, since the import looks at the content: notes.png below has the right
    // extension but holds plain text and is refused.
    const QString picture = db.env().dir() + QStringLiteral("/tea.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture));
    const QString notAPicture = db.env().dir() + QStringLiteral("/notes.png");
    QFile notes(notAPicture);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    // 51 letters are too many for an item's name, its description and a unit's name alike. The
    // table uses the same text in each of the three places, and each has its own reason.
    const QString longText(51, QChar(u'ش'));
    // Prices and quantities are treated differently. "2,5" as a price becomes 0 and the row is
    // added, while "2,5" as a quantity refuses the row. An empty quantity counts as 0. "inf",
    // "nan", "1e308" and negative prices are refused. Of the 15 rows 2 are added and 13 skipped: 4
    // for the price, 3 for the quantity, 3 for the picture and 1 for each of the three lengths.
    const struct {
        QString name, description, image, unitName, price, quantity;
        catalogue_import::Skip reason;   // Refused: the row is added
    } rows[] = {
        {"شاي", "", picture, "كوب", "5", "3", catalogue_import::Skip::Refused},
        {"ماء", "", "", "كوب", "2,5", "", catalogue_import::Skip::Refused},   // a price not a number, no quantity: 0
        {"كركديه", "", "", "كوب", "1", "x", catalogue_import::Skip::Quantity},   // a quantity is never guessed
        {"تمر", "", "", "كيلو", "1", "2,5", catalogue_import::Skip::Quantity},
        {"قهوة", "", "", "كوب", "inf", "1", catalogue_import::Skip::Price},
        {"عصير", "", "", "كوب", "-5", "1", catalogue_import::Skip::Price},
        {"حليب", "", "", "كوب", "1e308", "1", catalogue_import::Skip::Price},
        {"لبن", "", "", "كوب", "nan", "1", catalogue_import::Skip::Price},
        {"كاكاو", "", "", "كوب", "1", "-3", catalogue_import::Skip::Quantity},
        {longText, "", "", "كوب", "1", "1", catalogue_import::Skip::NameLength},
        {"سحلب", longText, "", "كوب", "1", "1", catalogue_import::Skip::DescriptionLength},
        {"زنجبيل", "", "", longText, "1", "1", catalogue_import::Skip::UnitNameLength},
        {"نعناع", "", "/etc/shadow", "كوب", "1", "1", catalogue_import::Skip::Picture},
        {"يانسون", "", notAPicture, "كوب", "1", "1", catalogue_import::Skip::Picture},
        {"بابونج", "", db.env().dir() + "/missing.png", "كوب", "1", "1", catalogue_import::Skip::Picture},
    };
    std::vector<QStringList> items{kItemsHeader}, units{kUnitsHeader};
    std::map<catalogue_import::Skip, int> expected;
    int barcode = 100;
    for (const auto &r : rows) {
        // Barcodes run from 101 to 115. Being distinct, they keep a row from being taken for one
        // already imported, which would hide the reason under test.
        items.push_back({r.name, "x", r.description, "", r.image, "مشروبات", QString::number(++barcode)});
        units.push_back({r.name, r.unitName, "Cup", r.price, r.quantity});
        // Refused marks the rows that should be added, so they stay out of the expected counts.
        if (r.reason != catalogue_import::Skip::Refused)
            ++expected[r.reason];
    }
    importFrom(workbookFile({{"categories", {{"name_ar", "name_en"}, {"مشروبات", "Drinks"}}},
                             {"items", items},
                             {"items_units", units}}));

    EXPECT_EQ(db.db().query("SELECT name_ar FROM items ORDER BY id"),
              (SqlRows{SqlRow{{"name_ar", "شاي"}}, SqlRow{{"name_ar", "ماء"}}}));
    EXPECT_EQ(db.db().queryValue("SELECT image FROM items WHERE name_ar = 'شاي'"), picture.toStdString());
    // Two prices and no more: the units of the skipped items were left out along with them. The
    // second is the "2,5" that was read as 0.
    EXPECT_EQ(db.db().queryValue("SELECT group_concat(unit_price) FROM items_units"), "5.0,0.0");
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    const QString summary = dialogs.snacks[0].message;
    EXPECT_TRUE(summary.contains(QStringLiteral("• 2 ") + trKey("1946") + QStringLiteral(" 15"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("⚠️ ") + trKey("1947") + QStringLiteral(" 13 "))) << summary.toStdString();
    // Each reason needs its own line with its exact count; the total of 13 alone would not show a
    // row skipped for the wrong reason.
    for (const auto &[reason, count] : expected)
        EXPECT_TRUE(summary.contains(QStringLiteral("\n  – %1: %2").arg(trKey(catalogue_import::skipKey(reason))).arg(count)))
            << catalogue_import::skipKey(reason).toStdString();
    // Row numbers are those of the sheet, with the header as row 1: the coffee is the fifth entry
    // of the table and so stands in row 6. The console gets the reason's key, not its translation.
    EXPECT_TRUE(db.consoleLines().contains(QStringLiteral("⚠️ الصف 6 (قهوة): import_skip_price")));
    EXPECT_TRUE(db.consoleLines().contains(QStringLiteral("⚠️ الصف 4 (كركديه): import_skip_quantity")));
}

TEST_F(CatalogueWorkbook, ARetryFinishesAnInterruptedImportWithoutDoublingIt)
{
    seed();
    const QStringList before = catalogueOf(db.db());
    const QString path = exportTo(db.env().dir() + QStringLiteral("/catalogue.xlsx"));
    db.db().execute("DELETE FROM categories");
    importFrom(path);
    ASSERT_EQ(catalogueOf(db.db()), before);

    // Stopped half-way: the last item never came in.
    db.db().execute("DELETE FROM items WHERE id = (SELECT MAX(id) FROM items)");
    dialogs.snacks.clear();
    importFrom(path);
    EXPECT_EQ(db.count("categories"), 3);
    EXPECT_EQ(db.count("items"), 3);
    // Three items with three different barcodes: the biscuit came back once and the other two were
    // not added again.
    EXPECT_EQ(db.db().queryValue("SELECT COUNT(DISTINCT barcode) FROM items"), 3);
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_TRUE(dialogs.snacks[0].message.contains(QStringLiteral("• 1 ") + trKey("1946") + QStringLiteral(" 3")));
    // One item added out of three and two skipped as existing. The message ends there, so no other
    // reason was counted.
    EXPECT_TRUE(dialogs.snacks[0].message.endsWith(trKey("import_skip_existing") + QStringLiteral(": 2")));
}

// Dates kept by weight: 35.5 Kg on its unit row, as the stock holds them once a return
// of 4 Kg is counted. The export wrote 0 for any count that is not whole.
TEST_F(CatalogueWorkbook, AUnitCountKeptByWeightIsExportedAsTheStockHoldsIt)
{
    const qint64 food = db.addCategory(QStringLiteral("تمور"), QStringLiteral("Dates"));
    const qint64 dates = db.addItem(food, QStringLiteral("تمر"), QStringLiteral("Dates"), QStringLiteral("6281234500035"));
    const qint64 kg = db.addUnit(dates, QStringLiteral("كيلو"), QStringLiteral("Kg"), 33.33, 0);
    // The row is made with 0 and then given its fraction directly in the table, so the test
    // decides the exact value the export meets.
    db.db().update("UPDATE items_units SET quantity = 35.5 WHERE id = ?", {kg});
    db.addUnit(dates, QStringLiteral("علبة"), QStringLiteral("Box"), 60, 3);
    QFile file(exportTo(db.env().dir() + QStringLiteral("/out/dates")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<xlsx::Workbook> book = xlsx::read(file.readAll());
    ASSERT_TRUE(book);
    const xlsx::Sheet &units = *book->sheet(QStringLiteral("items_units"));
    // One header and two units, in the order they were added: the kilo first, then the box.
    ASSERT_EQ(units.rowCount(), 3);
    EXPECT_TRUE(units.cell(1, 4).isNumber());
    // 35.5 has to survive as a numeric cell, neither rounded nor replaced by 0, while the box's
    // whole count of 3 still reads as an integer.
    EXPECT_DOUBLE_EQ(units.cell(1, 4).decimalValue(), 35.5);
    EXPECT_EQ(units.cell(2, 4).integerValue(), 3);
}
