// Saving a sale of 5 lines with add-ons into the year of shop_year.h (500,000 sales,
// 10,000 items with 20,000 units and stock rows; "--three-years": three years of it), the items drawn at random from the
// catalogue, against the same statements run as bare prepared SQLite statements in one
// transaction on the same file with the same indexes and triggers. The file is the one
// the application's own upgrade made. Prints the median time per sale of both and their
// ratio, once with SQLite's default durability (a sync at every commit) and once without
// syncs (the statement layer's own cost). A save that fails stops the bench with its
// error: a ratio of failures means nothing.
#include "bare_statements.h"
#include "shop_year.h"

#include "core/functions/password_hash.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "platform/console.h"
#include "platform/settings_store.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 5;
constexpr int kRounds = 200;

struct Item {
    qint64 id;
    std::string unit;
};

// Five items of the catalogue, sold by the piece.
std::vector<Item> pickItems(std::mt19937 &random)
{
    std::uniform_int_distribution<int> pick(1, shop_year::kItems);
    std::vector<Item> items;
    for (int i = 0; i < kLines; ++i)
        items.push_back({pick(random), shop_year::kUnitNames[0][0]});
    return items;
}

NewSalesInvoice makeSale(const std::vector<Item> &items)
{
    NewSalesInvoice sale;
    for (const Item &item : items) {
        sale.items.push_back({{"product_id", std::to_string(item.id)}, {"product_name", "صنف"}, {"quantity", 1.0},
                              {"unit_price", 5.0}, {"total_price", 7.0}, {"unit", item.unit}, {"addons_price", 2.0},
                              {"addons", Json::array({{{"addons_name", "سكر"}, {"addons_price", 1.0}, {"addons_quantity", 1.0}},
                                                      {{"addons_name", "حليب"}, {"addons_price", 1.0}, {"addons_quantity", 1.0}}})}});
    }
    sale.paymentKind = "cash_payment";
    sale.paymentMethod = "cash";
    sale.totalAmount = 35;
    sale.taxAmount = 5.25;
    sale.finalAmount = 40.25;
    sale.userId = "1";
    return sale;
}

// The same rows written by bare statements prepared once.
class BareSale : BareStatements {
public:
    explicit BareSale(sqlite3 *db) : BareStatements(db)
    {
        m_invoice = prepare("INSERT INTO sales_invoices (customer_id, delivery_number, total_amount, tax_percent, discount_percent, "
                            "tax_amount, discount_amount, final_amount, selected_payment_method, selected_network_or_cash_payment, "
                            "notes, exchange_amount, cash_amount, user_id, created_at) VALUES (NULL, NULL, 35, 0, 0, 5.25, 0, 40.25, 'cash', "
                            "'cash_payment', '', 0, 0, '1', ?)");
        m_detail = prepare("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                           "addons_price, total_price, unit) VALUES (?, ?, 'صنف', 1, 5, 2, 7, ?)");
        m_addon = prepare("INSERT INTO sales_invoice_addons (invoice_detail_id, addons_name, addons_price, addons_quantity) VALUES (?, ?, 1, 1)");
        m_findStock = prepare("SELECT id, quantity FROM stock WHERE items_id = ? AND unit_name = ?");
        m_setStock = prepare("UPDATE stock SET quantity = ?, last_updated = ? WHERE id = ?");
        m_log = prepare("INSERT INTO stock_adjustments (stock_id, old_quantity, new_quantity, difference, reason, notes, user_id, "
                        "created_at) VALUES (?, ?, ?, -1, 'sale', ?, 1, ?)");
        m_findUnit = prepare("SELECT id, quantity FROM items_units WHERE items_id = ? AND (unit_name_ar = ? OR unit_name_en = ?) LIMIT 1");
        m_setUnit = prepare("UPDATE items_units SET quantity = ? WHERE id = ?");
    }
    ~BareSale()
    {
        for (sqlite3_stmt *s : {m_invoice, m_detail, m_addon, m_findStock, m_setStock, m_log, m_findUnit, m_setUnit})
            sqlite3_finalize(s);
    }

    void save(const std::vector<Item> &items)
    {
        exec("BEGIN IMMEDIATE");
        const std::string now = "2024-06-01T12:00:00.000";
        text(m_invoice, 1, now);
        done(m_invoice);
        const sqlite3_int64 invoice = lastRow();
        for (const Item &item : items) {
            const std::string id = std::to_string(item.id);
            sqlite3_bind_int64(m_detail, 1, invoice);
            text(m_detail, 2, id);
            text(m_detail, 3, item.unit);
            done(m_detail);
            const sqlite3_int64 detail = lastRow();
            for (const char *name : {"سكر", "حليب"}) {
                sqlite3_bind_int64(m_addon, 1, detail);
                text(m_addon, 2, name);
                done(m_addon);
            }
            text(m_findStock, 1, id);
            text(m_findStock, 2, item.unit);
            sqlite3_step(m_findStock);
            const sqlite3_int64 stock = sqlite3_column_int64(m_findStock, 0);
            const double quantity = sqlite3_column_double(m_findStock, 1);
            sqlite3_reset(m_findStock);
            sqlite3_bind_double(m_setStock, 1, quantity - 1);
            text(m_setStock, 2, now);
            sqlite3_bind_int64(m_setStock, 3, stock);
            done(m_setStock);
            sqlite3_bind_int64(m_log, 1, stock);
            sqlite3_bind_double(m_log, 2, quantity);
            sqlite3_bind_double(m_log, 3, quantity - 1);
            text(m_log, 4, "فاتورة مبيعات رقم: " + std::to_string(invoice) + " - صنف");
            text(m_log, 5, now);
            done(m_log);
            text(m_findUnit, 1, id);
            text(m_findUnit, 2, item.unit);
            text(m_findUnit, 3, item.unit);
            sqlite3_step(m_findUnit);
            const sqlite3_int64 unit = sqlite3_column_int64(m_findUnit, 0);
            const sqlite3_int64 unitQuantity = sqlite3_column_int64(m_findUnit, 1);
            sqlite3_reset(m_findUnit);
            sqlite3_bind_int64(m_setUnit, 1, std::max<sqlite3_int64>(0, unitQuantity - 1));
            sqlite3_bind_int64(m_setUnit, 2, unit);
            done(m_setUnit);
        }
        exec("COMMIT");
    }

private:
    sqlite3_stmt *m_invoice, *m_detail, *m_addon, *m_findStock, *m_setStock, *m_log, *m_findUnit, *m_setUnit;
};

// The application's save; its failure ends the bench.
void save(LocalSalesInvoiceData &data, const NewSalesInvoice &sale)
{
    const Json answer = data.createSalesInvoice(sale);
    if (answer.value("status", Json()) != "success") {
        std::fprintf(stderr, "createSalesInvoice failed: %s\n", answer.dump().c_str());
        std::exit(1);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double timeUs(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    const shop_year::Age age = shop_year::ageFromArguments(argc, argv);
    QCoreApplication app(argc, argv);
    shop_year::Shop shop(age);
    Database &db = shop.db();
    LocalSalesInvoiceData data;
    BareSale bare(db.handle());
    std::mt19937 random(7);
    const qint64 before = sqlvalue::integer(db.queryValue("SELECT COUNT(*) FROM sales_invoices"));

    for (const char *sync : {"FULL", "OFF"}) {
        db.execute(std::string("PRAGMA synchronous = ") + sync);
        // Warm both paths (statement caches, pages) before timing.
        for (int i = 0; i < 5; ++i) {
            save(data, makeSale(pickItems(random)));
            bare.save(pickItems(random));
        }
        std::vector<double> layer, raw;
        for (int i = 0; i < kRounds; ++i) {
            const NewSalesInvoice sale = makeSale(pickItems(random));
            layer.push_back(timeUs([&] { save(data, sale); }));
            const std::vector<Item> items = pickItems(random);
            raw.push_back(timeUs([&] { bare.save(items); }));
        }
        const double a = median(layer), b = median(raw);
        std::printf("synchronous=%-4s  createSalesInvoice %8.1f us   bare statements %8.1f us   ratio %.2f\n", sync, a, b, a / b);
    }
    // What the report summaries' triggers cost a sale: the bare statements once more on
    // the same copy with the triggers dropped.
    {
        const qint64 counted = sqlvalue::integer(db.queryValue("SELECT COUNT(*) FROM sales_invoices"));
        for (const SqlRow &row : db.query("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name IN "
                                          "('sales_invoices', 'sales_invoice_details', 'sales_invoice_addons')"))
            db.execute("DROP TRIGGER " + row["name"].get<std::string>());
        std::vector<double> withTriggers, without;
        for (int i = 0; i < kRounds; ++i) {
            const std::vector<Item> items = pickItems(random);
            without.push_back(timeUs([&] { bare.save(items); }));
        }
        std::printf("synchronous=OFF   bare statements without the sale's summary triggers %8.1f us\n", median(without));
        db.execute("DELETE FROM sales_invoices WHERE id > (SELECT id FROM sales_invoices ORDER BY id LIMIT 1 OFFSET ?)",
                   {counted - 1});
    }
    const qint64 saved = sqlvalue::integer(db.queryValue("SELECT COUNT(*) FROM sales_invoices"));
    // Both paths saved every sale they were given, under both settings.
    const qint64 expected = before + 2 * 2 * (5 + kRounds);
    std::printf("sales in the file: %lld\n", static_cast<long long>(saved));
    if (saved != expected) {
        std::fprintf(stderr, "expected %lld sales after the bench, found %lld\n", static_cast<long long>(expected),
                     static_cast<long long>(saved));
        return 1;
    }
    return 0;
}
