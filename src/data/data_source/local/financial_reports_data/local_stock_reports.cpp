// Inventory valuation and top-selling items reports of LocalFinancialReportsData.
#include "data/data_source/local/financial_reports_data/local_financial_reports_data.h"

#include "core/services/sqlite_service.h"
#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "data/data_source/local/financial_reports_data/report_query_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <tuple>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace report_query;

namespace {

// Adds one column over the rows of a list, in row order; an empty list gives 0. A row without the
// column passes a null Json to number().
double sumOf(const Json &rowList, const char *column)
{
    double total = 0;
    for (const Json &row : rowList)
        total += number(row.value(column, Json()));
    return total;
}

using namespace report_line_sums;

struct TopSelling {
    // summary is one object, the other five are ranked lists of at most `limit` rows.
    Json summary, byQuantity, byRevenue, byFrequency, categories, addons;
};

// The top-selling figures of the sales created in [from, next): what the report's
// SQL grouping gave, from the sums of one read of the lines.
TopSelling sumTopSelling(Database &db, const QString &from, const QString &next, int limit)
{
    // The shared pointer is held for the whole function, because sums, and the pointers taken from
    // it below, refer into the object it keeps alive.
    const std::shared_ptr<const LineSums> lines = saleLines(db, from, next, true);
    const LineSums &sums = *lines;
    TopSelling out;
    // The average is over the unit prices counted, not weighted by quantity: prices 10 and 20 give
    // 15 even if the first sold ten times as often. With no price it is null and nothing is
    // divided.
    out.summary = Json{{"unique_products", sums.productIds},
                       {"total_quantity", sums.quantity.value()},
                       {"total_revenue", sums.revenue.value()},
                       {"average_unit_price", sums.unitPriceCount ? Json(sums.unitPrices.number() / double(sums.unitPriceCount)) : Json()}};

    // Highest first; ties keep the grouping's order; at most `limit`. Only the entries
    // shown are made.
    const auto ranked = [limit](const std::vector<double> &values, const auto &entry) {
        Json result = Json::array();
        // highestFirst gives positions in `values`, not the values themselves, so `entry` must
        // read from a container with the same order and length.
        for (const std::size_t i : highestFirst(values, limit))
            result.push_back(entry(i));
        return result;
    };
    // Quantity, revenue and number of invoices of each product. All three are filled in one walk
    // over byProduct, so position i means the same product in each of them and in byProduct
    // itself.
    std::vector<double> q, r, f;
    q.reserve(sums.byProduct.size());
    r.reserve(sums.byProduct.size());
    f.reserve(sums.byProduct.size());
    for (const auto &entry : sums.byProduct) {
        q.push_back(entry.second.quantity.number());
        r.push_back(entry.second.revenue.number());
        f.push_back(double(entry.second.invoices));
    }
    // The return type is spelled as a reference so that looking at a product does not copy its
    // entry.
    const auto product = [&sums](std::size_t i) -> const auto & { return sums.byProduct[i]; };
    // The key of a product is a pair: the first part is matched with an item id further down, the
    // second is the name shown. Two entries with one name and different first parts therefore stay
    // separate rows.
    out.byQuantity = ranked(q, [&](std::size_t i) {
        return Json{{"product_name", product(i).first.second.json()}, {"total_quantity", product(i).second.quantity.value()}};
    });
    out.byRevenue = ranked(r, [&](std::size_t i) {
        return Json{{"product_name", product(i).first.second.json()}, {"total_revenue", product(i).second.revenue.value()}};
    });
    out.byFrequency = ranked(f, [&](std::size_t i) {
        return Json{{"product_name", product(i).first.second.json()}, {"frequency", product(i).second.invoices}};
    });

    // The categories of the sold items, by category id.
    std::unordered_map<qint64, qint64> categoryOfItem;
    // Ids with their Arabic names. Filled in the same loop as categoryOfItem, so each category id
    // found there has a name here.
    std::map<qint64, Json> categoryName;
    {
        // The inner join leaves out items without a category, so their sales count in the product
        // lists and the summary but not among the categories.
        LineReader items(db, "SELECT i.id, c.id AS category_id, c.name_ar FROM items i JOIN categories c ON c.id = i.categories_id");
        while (items.next()) {
            const qint64 category = sqlite3_column_int64(items.row(), 1);
            categoryOfItem[sqlite3_column_int64(items.row(), 0)] = category;
            // The name is taken from the first item of a category and not built again for the
            // others.
            if (!categoryName.count(category))
                categoryName.emplace(category, columnJson(items.row(), 2));
        }
    }
    // Ordered by category id, which settles the order of categories with equal revenue.
    std::map<qint64, SqlSum> perCategory;
    for (const auto &entry : sums.byProduct) {
        // Entries whose key is no whole number cannot be matched with an item and are left out of
        // the categories.
        const std::optional<qint64> item = entry.first.first.whole();
        if (!item)
            continue;
        const auto found = categoryOfItem.find(*item);
        if (found == categoryOfItem.end())
            continue;
        // Adds up the revenue of all products in one category; operator[] starts a new category
        // with an empty sum.
        perCategory[found->second].add(entry.second.revenue);
    }
    // Pointers into perCategory, which is not changed after this. Position i here and in cats
    // below stands for the same category.
    std::vector<const std::pair<const qint64, SqlSum> *> categories;
    std::vector<double> cats;
    for (const auto &entry : perCategory) {
        categories.push_back(&entry);
        cats.push_back(entry.second.number());
    }
    out.categories = ranked(cats, [&](std::size_t i) {
        return Json{{"category_name", categoryName[categories[i]->first]}, {"category_revenue", categories[i]->second.value()}};
    });

    // The same pairing as for the categories: one list of pointers and one of revenues, filled
    // together. The key holds the product's name and the add-on's name, so one add-on sold with
    // two products gives two rows.
    std::vector<const std::pair<const std::pair<std::string, std::string>, LineSums::Addon> *> addons;
    std::vector<double> adds;
    for (const auto &entry : sums.addons) {
        addons.push_back(&entry);
        adds.push_back(entry.second.revenue.number());
    }
    out.addons = ranked(adds, [&](std::size_t i) {
        const auto &[key, a] = *addons[i];
        return Json{{"product_name", key.first}, {"addon_name", key.second}, {"addon_quantity", a.quantity.value()},
                    {"addon_revenue", a.revenue.value()}};
    });
    return out;
}

// The stock of every unit, read once in the units' order: the valuation's lists and sums,
// each added up and ranked as its own SQL statement over the units did it.
struct UnitStock {
    // The lists start as empty arrays, so a store without stock gives empty lists and not nulls.
    Json units = Json::array();        // in stock, most valuable first (ties in unit order)
    Json categories = Json::array();   // by category, most valuable first
    Json overall = Json::array();      // one row: every unit in stock
    Json levels = Json::array();       // by stock level, most valuable first
    Json mostValuable = Json::array(); // the ten first units
};

// SQLite's ordering of a value: null, then numbers, then text; true when `a` sorts after `b`.
bool sortsAfter(const report_line_sums::Cell &a, const report_line_sums::Cell &b)
{
    // Null has to be tested first, because SQLite's code for null is 5, above those of integer (1)
    // and float (2). What remains, text and blobs, shares the highest rank.
    const auto rank = [](const report_line_sums::Cell &c) { return c.type == SQLITE_NULL ? 0 : c.type <= SQLITE_FLOAT ? 1 : 2; };
    const auto value = [](const report_line_sums::Cell &c) { return c.type == SQLITE_INTEGER ? double(c.integer) : c.real; };
    if (rank(a) != rank(b))
        return rank(a) > rank(b);
    // Within one rank only numbers are told apart; two nulls or two texts count as equal, and a
    // stable sort leaves them in unit order. Sorted with this, a text value comes first, then 500,
    // then 20, then null.
    return rank(a) == 1 && value(a) > value(b);
}

// Reads the units once, collecting the level sums, the overall sums and a finished row for each
// unit in stock, and then derives the lists from that. The units are moved out at the very end, so
// all that refers to them has to be done before.
UnitStock readUnitStock(Database &db)
{
    using namespace report_line_sums;
    struct Unit {
        qint64 id = 0, item = 0;
        // Empty for a unit whose item has no category. Such a unit counts everywhere except in the
        // category list.
        std::optional<qint64> category;
        Cell quantity, value;
        Json row;
    };
    std::vector<Unit> inStock;
    // Sums over the units in stock, not over all units read; the levels below take in the rest as
    // well.
    SqlSum allQuantity, allValue;
    struct Level {
        qint64 count = 0;
        SqlSum value;
    };
    std::map<std::string, Level> levels;   // by label, as GROUP BY orders text
    // The two names of each category, filled together, so an id present in one is present in the
    // other.
    std::map<qint64, Json> categoryNames, categoryNamesEn;
    {
        LineReader rows(db,
            "SELECT iu.id, i.id, i.name_ar, i.barcode, c.name_ar, iu.unit_name_ar, iu.quantity, iu.unit_price, "
            "iu.quantity * iu.unit_price, c.id, i.name_en, c.name_en FROM items_units iu JOIN items i ON i.id = iu.items_id "
            "LEFT JOIN categories c ON c.id = i.categories_id WHERE iu.quantity IS NOT NULL ORDER BY iu.id");
        while (rows.next()) {
            sqlite3_stmt *row = rows.row();
            Cell quantity, value;
            // Column 6 is the quantity and column 8 the quantity times the price. SQLite does the
            // multiplication, so an odd type or a null price follows its rules and not those of
            // C++.
            quantity.read(row, 6);
            value.read(row, 8);
            // Stock levels by the quantity as SQLite compares it: text is above every number.
            const bool number = quantity.type == SQLITE_INTEGER || quantity.type == SQLITE_FLOAT;
            const double q = quantity.type == SQLITE_INTEGER ? double(quantity.integer) : quantity.real;
            // The labels mean out of stock, low, medium and high. Exactly 0 is out of stock, 10 is
            // low, 10.5 and 50 are medium, 51 is high. A negative quantity such as -3 is not 0 and
            // so counts as low.
            const char *label = !number ? "مخزون مرتفع" : q == 0 ? "نفاد المخزون" : q <= 10 ? "مخزون منخفض"
                                : q <= 50 ? "مخزون متوسط" : "مخزون مرتفع";
            // Counted before the check for stock, so units at zero or below appear in the levels
            // while the lists and the overall row leave them out. The level counts can therefore
            // add up to more than the overall count.
            Level &level = levels[label];
            ++level.count;
            level.value.add(value);
            // Drops units at zero or below from everything that follows. A text quantity stays in,
            // since SQLite ranks text above any number and would find it greater than 0.
            if (number && !(q > 0))
                continue;
            Unit unit;
            unit.id = sqlite3_column_int64(row, 0);
            unit.item = sqlite3_column_int64(row, 1);
            // The left join gives a null category id for an item without a category. The integer
            // read would turn that into 0, so the type is checked first.
            if (sqlite3_column_type(row, 9) != SQLITE_NULL) {
                unit.category = sqlite3_column_int64(row, 9);
                if (!categoryNames.count(*unit.category)) {
                    categoryNames.emplace(*unit.category, columnJson(row, 4));
                    categoryNamesEn.emplace(*unit.category, columnJson(row, 11));
                }
            }
            unit.quantity = quantity;
            unit.value = value;
            // Members appended in order: a map that looks each new key up first is slow at
            // twenty thousand rows.
            static const char *const keys[] = {"id", "product_name", "barcode", "category_name", "unit_name_ar",
                                               "current_quantity", "unit_cost", "total_value"};
            unit.row = reportMap(10);
            // Appending goes straight to the object's members with no check for a key already
            // there, so each key may be added just once.
            auto &members = unit.row.get_ref<Json::object_t &>();
            // keys[k] goes with column k + 1 of the SELECT, so a change to one order needs the
            // same change to the other. The first pair puts the item's id under "id"; the unit's
            // own id in column 0 serves for ordering alone.
            for (int k = 0; k < 8; ++k)
                members.emplace_back(keys[k], columnJson(row, k + 1));
            // The English names beside, for a screen in English.
            members.emplace_back("product_name_en", columnJson(row, 10));
            members.emplace_back("category_name_en", columnJson(row, 11));
            allQuantity.add(quantity);
            allValue.add(value);
            // The unit is moved into the list, so `unit` must not be read after this.
            inStock.push_back(std::move(unit));
        }
    }
    UnitStock out;
    // A sum that took in no value is shown as 0 and not as null.
    const auto orZero = [](const SqlSum &sum) { return sum.any ? sum.value() : Json(0); };

    // Categories: by category id, each item's units by item and then unit.
    std::vector<const Unit *> byCategory;
    // Pointers into inStock. They serve the category sums only and must not be used once inStock
    // is sorted further down, as the units then change places.
    for (const Unit &unit : inStock)
        if (unit.category)
            byCategory.push_back(&unit);
    // Brings the units of one category next to each other, which the grouping below needs, and
    // fixes the order in which amounts are added. The unit id settles the rest. Reading the
    // category is sound because units without one were left out above.
    std::sort(byCategory.begin(), byCategory.end(), [](const Unit *a, const Unit *b) {
        return std::tie(*a->category, a->item, a->id) < std::tie(*b->category, b->item, b->id);
    });
    struct Category {
        qint64 id = 0, count = 0;
        SqlSum quantity, value;
    };
    std::vector<Category> categories;
    for (const Unit *unit : byCategory) {
        // A new category starts when the id changes. Units with categories 1, 1 and 3 give two
        // entries with counts 2 and 1; unsorted input would split a category into several.
        if (categories.empty() || categories.back().id != *unit->category)
            categories.push_back(Category{*unit->category, 0, {}, {}});
        // Taken anew for each unit, because push_back may move the entries.
        Category &c = categories.back();
        ++c.count;
        c.quantity.add(unit->quantity);
        c.value.add(unit->value);
    }
    // Ranks by the amount shown, with a missing sum taken as 0. Equal amounts stay in the order of
    // the category ids, as the sort is stable.
    std::stable_sort(categories.begin(), categories.end(), [](const Category &a, const Category &b) {
        const Json x = a.value.any ? a.value.value() : Json(0), y = b.value.any ? b.value.value() : Json(0);
        return number(x) > number(y);
    });
    for (const Category &c : categories) {
        Json row = reportMap(5);
        row["category_name"] = categoryNames[c.id];
        row["category_name_en"] = categoryNamesEn[c.id];
        row["items_count"] = c.count;
        row["total_quantity"] = orZero(c.quantity);
        row["category_value"] = orZero(c.value);
        out.categories.push_back(std::move(row));
    }

    Json overall = reportMap(3);
    // The row is made even with nothing in stock and then shows 0 three times.
    overall["items_count"] = qint64(inStock.size());
    overall["total_quantity"] = orZero(allQuantity);
    overall["branch_value"] = orZero(allValue);
    out.overall.push_back(std::move(overall));

    // Pointers to the map's labels and levels, ranked without copying them. The map is not changed
    // any more.
    std::vector<std::pair<const std::string *, const Level *>> levelRows;
    for (const auto &[label, level] : levels)
        levelRows.push_back({&label, &level});
    // Levels of equal value keep the map's order, which is by the label's bytes. A level that no
    // unit falls into has no row at all.
    std::stable_sort(levelRows.begin(), levelRows.end(), [&orZero](const auto &a, const auto &b) {
        return number(orZero(a.second->value)) > number(orZero(b.second->value));
    });
    for (const auto &[label, level] : levelRows) {
        Json row = reportMap(3);
        row["stock_level"] = *label;
        row["items_count"] = level->count;
        row["level_value"] = orZero(level->value);
        out.levels.push_back(std::move(row));
    }

    // Most valuable first; equal values in unit order.
    std::stable_sort(inStock.begin(), inStock.end(), [](const Unit &a, const Unit &b) { return sortsAfter(a.value, b.value); });
    out.units.get_ref<Json::array_t &>().reserve(inStock.size());
    for (Unit &unit : inStock) {
        // The units are already sorted by value, so the first ten are the most valuable. Their
        // fields are copied here under shorter names, which must happen before the row is moved
        // away below.
        if (out.mostValuable.size() < 10) {
            Json row = reportMap(6);
            row["product_name"] = unit.row["product_name"];
            row["product_name_en"] = unit.row["product_name_en"];
            row["category_name"] = unit.row["category_name"];
            row["category_name_en"] = unit.row["category_name_en"];
            row["quantity"] = unit.row["current_quantity"];
            row["unit_price"] = unit.row["unit_cost"];
            row["total_value"] = unit.row["total_value"];
            out.mostValuable.push_back(std::move(row));
        }
        out.units.push_back(std::move(unit.row));
    }
    return out;
}

} // namespace

// Joins the unit figures of readUnitStock with a separate list of add-ons and sums both. An
// std::exception on the way becomes a failure answer.
Json LocalFinancialReportsData::getInventoryValuationReport()
{
    Database &db = SqliteService::db();
    try {
        UnitStock stock = readUnitStock(db);
        Json units = std::move(stock.units);
        // The left join keeps an add-on whose item is missing, with a null product name. Add-ons
        // at zero or below are left out, in line with the units.
        Json addons = rows(db,
            "SELECT ia.id, i.name_ar AS product_name, ia.addons_name_ar AS addon_name, ia.quantity AS current_quantity, "
            "ia.addons_price AS unit_cost, ia.quantity * ia.addons_price AS total_value "
            "FROM items_addons ia LEFT JOIN items i ON i.id = ia.items_id WHERE ia.quantity > 0 ORDER BY total_value DESC");
        // Summed from the rows shown in the details, so the summary agrees with them. This and the
        // counts below have to come before units and addons are moved into data.
        const double unitsValue = sumOf(units, "total_value");
        const double addonsValue = sumOf(addons, "total_value");
        Json categories = std::move(stock.categories);
        Json overall = std::move(stock.overall);
        Json levels = std::move(stock.levels);
        Json mostValuable = std::move(stock.mostValuable);

        Json summary = Json::object();
        summary["total_inventory_value"] = unitsValue;
        summary["total_addons_value"] = addonsValue;
        // Units in stock and add-ons together: 5000 and 300 give 5300.
        summary["grand_total_value"] = unitsValue + addonsValue;
        summary["total_items_count"] = qint64(units.size());
        summary["total_addons_count"] = qint64(addons.size());

        Json data = reportMap();
        data["summary"] = std::move(summary);
        data["inventory_details"] = std::move(units);
        data["addons_details"] = std::move(addons);
        data["category_breakdown"] = std::move(categories);
        data["branch_breakdown"] = std::move(overall);
        data["stock_analysis"] = std::move(levels);
        data["top_valuable_items"] = std::move(mostValuable);
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير تقييم المخزون: ", e);
    }
}

Json LocalFinancialReportsData::getTopSellingItemsReport(const QString &startDate, int limit, const QString &endDate)
{
    Database &db = SqliteService::db();
    try {
        // Read once, so that both default dates come from the same day even if midnight passes in
        // between.
        const QDate day = today();
        // With no dates given, the report runs from the first of the current month to today.
        // Either date can be left out on its own.
        const QString from = startDate.isEmpty() ? dateText(firstOfMonth(day)) : startDate;
        const QString to = endDate.isEmpty() ? dateText(day) : endDate;
        // The period's lines (with their add-ons) are read once, in the order SQLite finds
        // them, and summed here: a month of a busy shop is some hundred thousand lines, and
        // grouping them in SQL once per list took most of the report's time.
        const TopSelling sums = sumTopSelling(db, from, dayAfter(to), limit);
        const Json &summary = sums.summary;
        Json ranking[3] = {sums.byQuantity, sums.byRevenue, sums.byFrequency};
        const Json &categories = sums.categories;
        const Json &addons = sums.addons;
        const Json &byQuantity = ranking[0];
        const Json &byRevenue = ranking[1];
        const Json &byFrequency = ranking[2];

        // Shows the dates actually used, defaults filled in, and the last day itself rather than
        // the day after.
        Json periodInfo = periodMap(from, to);
        periodInfo["limit"] = limit;
        Json data = reportMap();
        data["period"] = periodInfo;
        data["summary"] = summary;
        data["top_by_quantity"] = byQuantity;
        data["top_by_revenue"] = byRevenue;
        data["top_by_frequency"] = byFrequency;
        data["top_categories"] = categories;
        data["top_with_addons"] = addons;
        return success(std::move(data));
    } catch (const std::exception &e) {
        return failure("خطأ في استرداد تقرير أفضل المنتجات مبيعاً: ", e);
    }
}
