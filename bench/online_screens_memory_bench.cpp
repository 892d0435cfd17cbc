// Resident memory while the Online screens are walked through the top menu against a
// loopback business server whose lists carry a busy day's rows: every screen opened three
// times (or [rounds]), the memory printed after each round, with what the allocator still
// keeps and what the heap really holds. A walk that keeps what it left behind grows round
// after round; a sound one levels off after the first round (fonts, pictures, caches).
// The station's own file (its e-invoicing records) is opened as the application opens it,
// so every screen reads what it reads in use; a failure a screen writes on the console is
// counted, and the run fails when there is one, since that screen was not measured.
// Arguments: [rounds] [ms per screen] [part of the route names to walk].
#include "core/constant/link_api.h"
#include "core/localization/my_translation.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/memory_arenas.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/test_env.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStackedWidget>
#include <QThreadPool>

#include <cstdio>

#include <malloc.h>

namespace {

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double inUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Lets the screen ask the server and draw what came back.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const char *const kScreens[] = {
    "/onlineSalesInvoiceAdd",        "/onlineSalesInvoiceView",       "/onlinePurchasesInvoiceAdd",
    "/onlinePurchasesInvoiceView",   "/onlineReturnsSalesInvoiceAdd", "/onlineReturnsSalesInvoiceView",
    "/onlineReturnsPurchasesInvoiceAdd", "/onlineReturnsPurchasesInvoiceView", "/onlineItemsView",
    "/onlineCategoriesView",         "/onlineStockView",              "/online_stock_adjustments_history_view",
    "/online_stock_transfers_history_view", "/onlineCustomersView",   "/onlineSupplierView",
    "/onlineBranchesView",           "/onlineViewManagers",           "/onlineCompanyInfoView",
    "/onlineCashierClosure",         "/onlineClosuresHistoryView",    "/onlineEmployeesView",
    "/onlineSalaryManagementView",   "/onlineFinancialReportsView",   "/onlineExpensesView",
    "/onlineWarehouseView",
};

} // namespace

int main(int argc, char **argv)
{
    // As the application does (MORVITH_BENCH_DEFAULT_ARENAS set: the allocator's default).
    if (qEnvironmentVariableIsEmpty("MORVITH_BENCH_DEFAULT_ARENAS"))
        limitAllocatorArenas();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 3;
    const int pause = argc > 2 ? QByteArray(argv[2]).toInt() : 150;
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();   // screens whose route holds this

    TestEnv env;
    // As at the application's start: the engine first, the station's file when first asked for.
    SqliteService::initializeFfi();
    int failures = 0;
    console::setSink([&failures](const QString &line) {
        if (line.contains(QStringLiteral("❌"))) {
            ++failures;
            std::fprintf(stderr, "%s\n", qPrintable(line.section(QLatin1Char('\n'), 0, 0)));
        }
    });
    LoopbackServer server;
    // Every endpoint answers an empty success; the user is an administrator of branch 3.
    server.setDefaultReply({.body = R"({"status":"success","data":[]})"});
    server.reply(QStringLiteral("/api/managers/viewmanagers.php"),
                 {.body = R"({"status":"success","data":[{"id":"1","name":"Amina","user_type":"admin","branch_id":"3"}]})"});
    server.reply(QStringLiteral("/api/branches/viewbranches.php"),
                 {.body = R"({"status":"success","data":[{"id":"3","name_ar":"الفرع","name_en":"Branch"}]})"});
    // The lists carry a busy day's rows, so that a screen that keeps them shows.
    QByteArray invoices = R"({"status":"success","data":[)";
    for (int i = 1; i <= 2000; ++i)
        invoices += QStringLiteral(R"(%1{"id":%2,"branch_id":"3","customer_name":"Customer %2","created_at":"2026-03-%3T09:00:00",)"
                                   R"("selected_payment_method":"cash","final_amount":"%4.50","total_amount":"%4.50"})")
                        .arg(i > 1 ? "," : "")
                        .arg(i)
                        .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                        .arg(i % 500)
                        .toUtf8();
    invoices += "]}";
    server.reply(QStringLiteral("/api/sales_invoice/view_all_invoices.php"), {.body = invoices});
    server.reply(QStringLiteral("/api/purchases_invoice/view_all_invoices.php"), {.body = invoices});
    QByteArray items = R"({"status":"success","data":[)";
    for (int i = 1; i <= 2000; ++i)
        items += QStringLiteral(R"(%1{"items_id":"%2","items_name_ar":"صنف %2","items_name_en":"Item %2","items_price":"%3.25",)"
                                R"("items_barcode":"62810%2","branch_id":"3"})")
                     .arg(i > 1 ? "," : "")
                     .arg(i)
                     .arg(i % 90)
                     .toUtf8();
    items += "]}";
    for (const char *path : {"/api/items/viewitems.php", "/api/sales_invoice/viewallinvoiceitems.php",
                             "/api/purchases_invoice/viewallinvoiceitems.php"})
        server.reply(QString::fromLatin1(path), {.body = items});
    // The invoice a list shows first is read whole, lines and all.
    const QByteArray invoice = R"({"status":"success","data":{"id":1,"branch_id":"3","customer_name":"Customer 1",)"
                               R"("created_at":"2026-03-02T09:00:00","selected_payment_method":"cash","final_amount":"6.50",)"
                               R"("total_amount":"6.50","details":[{"id":1,"invoice_id":1,"product_name":"Item 1",)"
                               R"("quantity":2,"unit_price":"3.25","total_price":"6.50","unit":"Piece"}]}})";
    for (const char *path : {"/api/sales_invoice/get_invoice_details.php", "/api/purchases_invoice/get_invoice_details.php"})
        server.reply(QString::fromLatin1(path), {.body = invoice});
    connectToLoopback(server);
    SettingsStore &store = env.store();
    store.setString(QStringLiteral("mode"), QStringLiteral("online"));
    store.setString(QStringLiteral("online_step"), QStringLiteral("2"));
    store.setString(QStringLiteral("id"), QStringLiteral("1"));
    store.setString(QStringLiteral("name"), QStringLiteral("Amina"));
    store.setString(QStringLiteral("userName"), QStringLiteral("amina"));
    store.setString(QStringLiteral("userType"), QStringLiteral("admin"));
    store.setString(QStringLiteral("selected_branch_id"), QStringLiteral("3"));
    MyTranslation::install();
    Translator::instance().setLanguage(QStringLiteral("en"));

    QStackedWidget host;
    host.resize(1280, 800);
    host.show();
    Router::instance().setHost(&host);
    registerAppRoutes(Router::instance());
    Router::instance().clearAllAndOpen(QStringLiteral("/onlineHome"));
    settle(pause);

    std::printf("screens: %zu, rounds: %d, pause per screen: %d ms\n", std::size(kScreens), rounds, pause);
    // "trimmed": after the allocator gave its free pages back; "in use": the heap blocks
    // still allocated, i.e. what the program really holds.
    std::printf("%-8s %12s %12s %10s %10s\n", "round", "resident MB", "trimmed MB", "in use MB", "requests");
    std::printf("%-8s %12.1f %12s %10.1f %10d\n", "start", residentMb(), "", inUseMb(), server.requestCount());
    double first = 0;
    double previous = 0;
    for (int round = 1; round <= rounds; ++round) {
        for (const char *screen : kScreens) {
            if (!only.isEmpty() && !QString::fromLatin1(screen).contains(only))
                continue;
            Router::instance().openFromMenu(QString::fromLatin1(screen));
            settle(pause);
        }
        Router::instance().clearAllAndOpen(QStringLiteral("/onlineHome"));
        settle(pause);
        QThreadPool::globalInstance()->waitForDone();
        const double resident = residentMb();
        malloc_trim(0);
        const double now = residentMb();
        if (round == 1)
            first = now;
        std::printf("%-8d %12.1f %12.1f %10.1f %10d%s\n", round, resident, now, inUseMb(), server.requestCount(),
                    round > 1 ? qPrintable(QStringLiteral("   (%1 MB held)").arg(now - previous, 0, 'f', 1)) : "");
        previous = now;
    }
    std::printf("growth of what is held after the first round: %.1f MB\n", previous - first);
    Router::instance().clearPages();
    settle(50);
    SqliteService::workerPool().waitForDone();
    SqliteService::close();
    std::printf("the station's e-invoicing file %s\n", QFile::exists(SqliteService::databasePath()) ? "was read" : "was never opened");
    std::printf("failures told on the console: %d%s\n", failures, failures ? " (those screens were not measured whole)" : "");
    console::setSink(nullptr);
    return failures ? 1 : 0;
}
