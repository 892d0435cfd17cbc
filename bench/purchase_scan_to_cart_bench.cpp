// From a barcode scan on the purchase screen to the purchase line on screen, on a
// catalogue of 10,000 products kept as 30,000 barcoded item rows (piece, pack, carton),
// each with its unit.
//
// A purchase line needs the storekeeper's cost, so a scan opens the add-to-cart dialog
// and the line lands when the dialog is saved. Two timed parts per scan, both on the
// whole purchase screen shown offscreen (barcode mode), each ending with the window
// repainted:
// - scan: the code typed as key events into the scan field, timed from its Enter until
//   the dialog (units loaded, the first one chosen) is painted;
// - save: the cost typed, timed from Enter in the cost field until the dialog is gone
//   and the cart table, its total and the bottom bar's figures are painted.
// The sum is the machine's share of scan-to-cart. The cart is emptied after every 30
// lines, as a purchase ends.
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "core/functions/password_hash.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_add.h"
#include "widget/local_purchases_cart/local_custom_purchases_invoice_cart_barcode_mode.h"
#include "widget/local_purchases_cart/purchase_dialogs.h"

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

constexpr int kProducts = 10000;
constexpr int kBarcodesPerProduct = 3;
constexpr int kScans = 1000;
constexpr int kLinesPerPurchase = 30;

std::vector<std::string> seed(Database &db)
{
    std::vector<std::string> barcodes;
    Transaction txn(db);
    const qint64 category = txn.insert("INSERT INTO categories (name_ar, name_en) VALUES ('عام', 'General')");
    const char *units[][2] = {{"حبة", "Piece"}, {"علبة", "Pack"}, {"كرتون", "Carton"}};
    for (int p = 0; p < kProducts; ++p) {
        for (int b = 0; b < kBarcodesPerProduct; ++b) {
            const std::string code = std::to_string(6280000000000LL + p * 10LL + b);
            const qint64 item = txn.insert(
                "INSERT INTO items (name_ar, name_en, description_ar, description_en, image, categories_id, barcode) "
                "VALUES (?, ?, '', '', '', ?, ?)",
                {"صنف " + std::to_string(p) + " " + units[b][0], "Item " + std::to_string(p) + " " + units[b][1], category, code});
            txn.insert("INSERT INTO items_units (items_id, unit_name_ar, unit_name_en, unit_price, quantity) VALUES (?, ?, ?, ?, 100)",
                       {item, units[b][0], units[b][1], 1.5 * (b + 1)});
            barcodes.push_back(code);
        }
    }
    txn.commit();
    return barcodes;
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

// The snackbar after each line is queued for the window; it is left out here.
class QuietDialogs : public Dialogs {
public:
    bool confirm(const QString &, const QString &, const QString &, const QString &) override { return true; }
    std::function<void()> showProgress() override { return [] {}; }
    void showSnackbar(const QColor &, const QString &, const QString &) override {}
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("LOCALAPPDATA", dir.path().toUtf8());
    console::setSink([](const QString &) {});
    PasswordHash::setIterations(1000);
    auto &services = initialServices(std::make_unique<MemorySettingsStore>());
    services.store().setString(QString::fromLatin1(SqliteService::kInitialAdminPasswordKey), QStringLiteral("bench-admin"));
    services.store().setBool("use_barcode", true);   // the scan field's cart
    SqliteService::initializeFfi();
    Database &db = SqliteService::db();
    QuietDialogs dialogs;
    Dialogs::install(&dialogs);

    std::printf("seeding %d products under %d barcodes...\n", kProducts, kProducts * kBarcodesPerProduct);
    const std::vector<std::string> barcodes = seed(db);

    // The screen reads its catalogue on the database worker: the interface thread is held
    // only while the screen is set up; the scans start once the list is in.
    const auto opening = std::chrono::steady_clock::now();
    LocalPurchasesInvoiceAdd screen;
    const double held = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count();
    auto *picker = Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>();
    while (picker && picker->readingCatalogue())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double listed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count();
    std::printf("items in the purchase screen's list: %zu, in after %.1f ms (interface thread held %.1f ms)\n",
                picker ? picker->allItems().size() : std::size_t(0), listed, held);
    screen.resize(1366, 820);
    screen.show();
    QApplication::processEvents();
    auto *cart = Registry::instance().find<LocalPurchasesCartController>();
    auto *lineDialogs = dynamic_cast<PurchaseLineDialogs *>(PurchaseLineDialogPresenter::current());
    QWidget *window = screen.window();

    // For reference: one full repaint of the window with nothing changed.
    std::vector<double> repaint;
    for (int i = 0; i < 100; ++i) {
        const auto start = std::chrono::steady_clock::now();
        window->repaint();
        repaint.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }

    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> pick(0, barcodes.size() - 1);
    std::vector<double> scans, saves, total, logicScan, logicSave, leftOver;
    int missed = 0;
    for (int i = 0; i < kScans + 50; ++i) {
        if (cart->lineCount() >= kLinesPerPurchase)
            cart->clearCart();
        const QString code = QString::fromStdString(barcodes[pick(random)]);
        QLineEdit *field = screen.cartArea()->barcodeField();
        field->setFocus();
        for (QChar c : code)
            key(field, Qt::Key_0 + (c.unicode() - '0'), QString(c));
        const int before = cart->lineCount();
        auto start = std::chrono::steady_clock::now();
        key(field, Qt::Key_Return, QStringLiteral("\r"));
        logicScan.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        QApplication::processEvents();
        const double scanUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        PurchaseLineDialog *dialog = lineDialogs ? lineDialogs->openDialog() : nullptr;
        if (!dialog) {
            ++missed;
            continue;
        }
        dialog->costField()->setText(QStringLiteral("2.75"));
        start = std::chrono::steady_clock::now();
        key(dialog->costField(), Qt::Key_Return, QStringLiteral("\r"));
        logicSave.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        QApplication::processEvents();
        const double saveUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (cart->lineCount() != before + 1 && cart->lineCount() != before)
            ++missed;
        if (i >= 50) {   // warm-up scans are not counted
            scans.push_back(scanUs);
            saves.push_back(saveUs);
            total.push_back(scanUs + saveUs);
        }
        // Whatever the window still does afterwards (a layout or repaint put off to the
        // next turn of the event loop) is shown apart, so none of it hides outside the clock.
        start = std::chrono::steady_clock::now();
        QApplication::processEvents();
        if (i >= 50)
            leftOver.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }

    std::printf("purchase scan, Enter to add-to-cart dialog painted: median %.3f ms, 95th percentile %.3f ms\n",
                median(scans) / 1000.0, percentile(scans, 0.95) / 1000.0);
    std::printf("purchase save, Enter in cost to line painted:       median %.3f ms, 95th percentile %.3f ms\n",
                median(saves) / 1000.0, percentile(saves, 0.95) / 1000.0);
    std::printf("purchase scan-to-cart, both together:               median %.3f ms, 95th percentile %.3f ms over %d scans%s\n",
                median(total) / 1000.0, percentile(total, 0.95) / 1000.0, kScans, missed ? " (some scans missed!)" : "");
    std::printf("one full repaint of the window, for reference: median %.3f ms\n", median(repaint) / 1000.0);
    std::printf("of which before painting: scan %.3f ms, save %.3f ms\n", median(logicScan) / 1000.0,
                median(logicSave) / 1000.0);
    std::printf("left to do after the line was painted: median %.3f ms, 95th percentile %.3f ms\n",
                median(leftOver) / 1000.0, percentile(leftOver, 0.95) / 1000.0);
    Dialogs::install(nullptr);
    SqliteService::close();
    return missed ? 1 : 0;
}
