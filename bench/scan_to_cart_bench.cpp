// From the last key of a barcode scan (its Enter) to the cart line being painted, on the
// catalogue of the year of shop_year.h (10,000 items, each under its own barcode, with
// two units), scanning only the items with the pieces for a whole sale in stock.
//
// Two measures, each the median over many scans of random barcodes:
// - the window: the fixed-price barcode cart on screen (offscreen platform), the code's
//   characters typed into its scan field as key events, then Enter; timed from sending
//   the Enter key until the window has painted what changed (the lookup, the item's
//   units, addToCart, the table's update and the paint of the changed region; the units
//   table is read in the background once per showing of the mode);
// - the rule alone: lookup by barcode in the sales screen's item list, then addToCart.
// The cart is emptied after every 30 scans, as a sale ends.
// With the argument "online" the Online screen's cart is registered in its place (the
// shared cart whose sale goes to the server); the views and the scan path are the same.
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/online_controller/online_sales_controller/online_sales_cart_controller.h"
#include "shop_year.h"

#include "core/functions/password_hash.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kScans = 2000;
constexpr int kLinesPerSale = 30;

// The barcodes of the items with a piece's stock for a whole sale: the cart rightly
// refuses a piece more than the stock (the generated shop has items with none), and a
// refused scan adds no line to time.
std::vector<std::string> barcodes(Database &db)
{
    std::vector<std::string> codes;
    const SqlRows rows = db.query(QStringLiteral("SELECT i.barcode FROM items i JOIN items_units u ON u.items_id = i.id "
                                                 "WHERE u.unit_name_ar = 'حبة' AND CAST(u.quantity AS REAL) >= %1 ORDER BY i.id")
                                      .arg(kLinesPerSale)
                                      .toStdString());
    for (const SqlRow &row : rows)
        codes.push_back(row["barcode"].get<std::string>());
    return codes;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

void key(QWidget *target, int code, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shop_year::Shop shop;
    auto &services = *MyServices::find();
    services.store().setBool(QStringLiteral("use_fixed_price"), true);
    const std::vector<std::string> barcodes = ::barcodes(shop.db());
    std::printf("scanned: random barcodes of the %zu items (of %d) with %d pieces or more in stock\n", barcodes.size(),
                shop_year::kItems, kLinesPerSale);

    const bool online = argc > 1 && std::string(argv[1]) == "online";
    if (online)
        services.store().setString(QStringLiteral("selected_branch_id"), QStringLiteral("1"));
    auto *cart = online ? Registry::instance().put<LocalSalesCartController>(std::make_unique<OnlineSalesCartController>())
                        : Registry::instance().put(std::make_unique<LocalSalesCartController>());
    std::printf("cart: %s\n", online ? "Online" : "Local");
    // The screen reads its catalogue on the database worker: the interface thread is held
    // only while the screen is set up; the scans start once the list is in.
    const auto opening = std::chrono::steady_clock::now();
    auto *screen = Registry::instance().put(std::make_unique<LocalSalesInvoiceAddControllerImp>());
    const double held = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count();
    double firstRows = -1;
    while (screen->readingCatalogue()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (firstRows < 0 && !screen->shownItems().empty())
            firstRows = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count();
    }
    const double listed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count();
    if (firstRows < 0)
        firstRows = listed;
    std::printf("items in the sales screen's list: %zu, first rows shown after %.1f ms, all in after %.1f ms "
                "(interface thread held %.1f ms)\n",
                screen->allItems().size(), firstRows, listed, held);

    LocalCustomSalesInvoiceCartBarcodeMode mode;
    mode.resize(1000, 700);
    mode.show();
    // The mode reads the units table in the background once shown; a cashier's first
    // scan comes a moment later.
    const auto shown = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - shown < std::chrono::seconds(1))
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> pick(0, barcodes.size() - 1);

    // The window: type the code, time the Enter.
    std::vector<double> window, keyOnly;
    double firstScan = 0;
    int missed = 0;
    for (int i = 0; i < kScans + 50; ++i) {
        if (cart->lineCount() >= kLinesPerSale)
            cart->clearCart();
        const QString code = QString::fromStdString(barcodes[pick(random)]);
        QLineEdit *field = mode.scanField();
        field->setFocus();
        for (QChar c : code)
            key(field, Qt::Key_0 + (c.unicode() - '0'), QString(c));
        const qint64 before = [&] {
            qint64 n = 0;
            for (const CartItemsModel &line : cart->cartItems())
                n += line.quantity;
            return n;
        }();
        const auto start = std::chrono::steady_clock::now();
        key(field, Qt::Key_Return, QStringLiteral("\r"));
        const auto keyDone = std::chrono::steady_clock::now();
        // The line is on screen once the window has painted the changes the key made.
        QApplication::processEvents();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (i >= 50)
            keyOnly.push_back(std::chrono::duration<double, std::micro>(keyDone - start).count());
        qint64 after = 0;
        for (const CartItemsModel &line : cart->cartItems())
            after += line.quantity;
        if (after != before + 1)
            ++missed;
        if (i == 0)
            firstScan = us;
        if (i >= 50)   // warm-up scans are not counted
            window.push_back(us);
        QApplication::processEvents();
    }

    // The rule alone.
    cart->clearCart();
    std::vector<double> rule;
    for (int i = 0; i < kScans; ++i) {
        if (cart->lineCount() >= kLinesPerSale)
            cart->clearCart();
        const QString code = QString::fromStdString(barcodes[pick(random)]);
        const auto start = std::chrono::steady_clock::now();
        const ItemsModel *item = screen->itemByBarcode(code);
        if (item)
            cart->addToCart(*item, 1, QStringLiteral("حبة"), 1.5);
        rule.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }

    std::printf("scan to cart line, window (Enter key to painted line): median %.3f ms, 95th percentile %.3f ms over %d scans%s\n",
                median(window) / 1000.0, percentile(window, 0.95) / 1000.0, kScans,
                missed ? " (some scans missed!)" : "");
    std::printf("  of which the Enter key's own work (lookup, cart, table update): median %.3f ms\n", median(keyOnly) / 1000.0);
    std::printf("scan to cart line, lookup + addToCart only:    median %.4f ms\n", median(rule) / 1000.0);
    std::printf("first scan, a second after the mode is shown: %.1f ms\n", firstScan / 1000.0);
    if (missed)
        std::printf("missed scans: %d\n", missed);
    Registry::instance().clear();
    return missed ? 1 : 0;
}
