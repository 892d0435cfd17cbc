#include "backup/backup_fixture.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/online_controller/online_sales_controller/online_sales_cart_controller.h"
#include "core/services/einvoice_saves.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/print_service.h"
#include "support/busy_wait_passes.h"
#include "support/cart_backend_meanwhile.h"
#include "support/cart_items.h"
#include "support/cart_shop.h"
#include "support/coro_wait.h"
#include "support/held_file.h"
#include "support/online_cart_shop.h"
#include "support/shop_company.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_station.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;

// E-invoicing switched on at this station, reporting to the fake gateway.
void activateEInvoicing(TempDatabase &t, ZatcaFakeGateway &gateway)
{
    t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
    ZatcaSettings settings = zatcaSellerSettings();
    settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(t.store()).makePrivateKey()).toBase64());
    settings.secret = QStringLiteral("S");
    settings.isActive = true;
    ZatcaDatabase().saveSettings(settings);
    gateway.reply("/e-invoicing/developer-portal/compliance", {401});
    gateway.reply("/e-invoicing/developer-portal/invoices/reporting/single", {200, R"({"reportingStatus":"REPORTED"})"});
    gateway.reply("/e-invoicing/developer-portal/invoices/clearance/single", {200, R"({"clearanceStatus":"CLEARED"})"});
}

std::vector<QString> documentsSent(const ZatcaFakeGateway &gateway)
{
    std::vector<QString> out;
    for (const ZatcaFakeGateway::Request &r : gateway.requests())
        if (r.path.contains("/invoices/"))
            out.push_back(QString::fromUtf8(QByteArray::fromBase64(
                QByteArray::fromStdString(Json::parse(r.body.toStdString())["invoice"].get<std::string>()))));
    return out;
}

// One till, Local or Online, with tea on its shelf and a customer with a VAT number.
struct Counter {
    virtual ~Counter() = default;
    virtual TempDatabase &t() = 0;
    virtual LocalSalesCartController *cart() = 0;
    virtual std::vector<SavedSaleNotice> &shown() = 0;
    virtual CustomersModel taxedCustomer() = 0;
    virtual ItemsModel tea() = 0;
};

struct LocalCounter : Counter {
    CartShop<SaleSuccessPresenter, LocalSalesCartController, SavedSaleNotice> shop;
    qint64 teaId = 0, customer = 0;
    LocalCounter()
    {
        teaId = shop.t.addItem(shop.t.addCategory(), "شاي", "Tea", "111");
        shop.t.addStock(teaId, "default", 50);
        customer = shop.t.addCustomer("سالم", 0);
        shop.t.db().execute("UPDATE customers SET tax_number = '300000000000003', address = 'الرياض' WHERE id = ?",
                            {customer});
        shop_company::add(QString());
        shop.registerCart();
    }
    TempDatabase &t() override { return shop.t; }
    LocalSalesCartController *cart() override { return shop.cart; }
    std::vector<SavedSaleNotice> &shown() override { return shop.presenter.shown; }
    CustomersModel taxedCustomer() override
    {
        return CustomersModel::fromJson(shop.t.db().queryFirst("SELECT * FROM customers WHERE id = ?", {customer}));
    }
    ItemsModel tea() override { return cartItem(teaId, "شاي", "Tea"); }
};

struct OnlineCounter : Counter {
    OnlineCartShop<SaleSuccessPresenter, LocalSalesCartController, SavedSaleNotice, OnlineSalesCartController> shop{
        QStringLiteral("/api/sales_invoice/add_sales_invoice.php")};
    OnlineCounter()
    {
        shop.registerOnlineCart();
        shop.server.reply("/api/company_info/viewcompanyinfo.php",
                          {.body = R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","tax_number":"300000000000003"}]})"});
        coro::wait(static_cast<OnlineSalesCartController *>(shop.cart)->loadCompanyInfo());
    }
    TempDatabase &t() override { return shop.t; }
    LocalSalesCartController *cart() override { return shop.cart; }
    std::vector<SavedSaleNotice> &shown() override { return shop.presenter.shown; }
    CustomersModel taxedCustomer() override
    {
        CustomersModel c;
        c.id = QStringLiteral("9");
        c.name = QStringLiteral("سالم");
        c.taxNumber = QStringLiteral("300000000000003");
        c.address = QStringLiteral("الرياض");
        return c;
    }
    ItemsModel tea() override { return cartItem(11, "شاي", "Tea"); }
};

std::unique_ptr<Counter> counter(bool online)
{
    if (online)
        return std::make_unique<OnlineCounter>();
    return std::make_unique<LocalCounter>();
}

qint64 rows(TempDatabase &t, const char *sql)
{
    return sqlvalue::integer(t.db().queryValue(sql));
}

// The Local till's own backend, with a moment on each side of the read that follows a
// stored sale (its time and whether e-invoicing is on).
struct AroundTheStoredRead : SaleBackendMeanwhile {
    std::function<void()> before;
    std::function<void()> after;

    AroundTheStoredRead() : SaleBackendMeanwhile(std::make_unique<LocalSalesCartBackend>()) {}
    QCoro::Task<StoredSale> storedSale(QString number) override
    {
        if (before)
            before();
        auto reading = mode->storedSale(std::move(number));
        StoredSale stored = co_await reading;
        if (after)
            after();
        co_return stored;
    }
};

// The Local till over that backend, in place of its own.
AroundTheStoredRead *aroundTheStoredRead(LocalCounter &till)
{
    auto backend = std::make_unique<AroundTheStoredRead>();
    AroundTheStoredRead *around = backend.get();
    Registry::instance().remove<LocalSalesCartController>();
    till.shop.cart = Registry::instance().put(std::make_unique<LocalSalesCartController>(std::move(backend)));
    return around;
}

// A print dialog that stays open while `meanwhile` runs.
struct DialogLeftOpen : RecordingPrintService {
    std::function<void()> meanwhile;
    bool printWithDialog(const pdf::Document &document, const pdf::PageFormat &format, const QString &jobName) override
    {
        if (meanwhile)
            meanwhile();
        return RecordingPrintService::printWithDialog(document, format, jobName);
    }
};

// Save and Print of two teas at 15 % through the print dialog, which stays open while
// `meanwhile` runs, with another program holding the file for each of the sale's reads
// (so it is not signed for its receipt). Answers how many print dialogs opened.
int saveAndPrintWhileTheFileIsHeld(LocalCounter &till, AroundTheStoredRead *store, const std::function<void()> &meanwhile)
{
    DialogLeftOpen printer;
    printer.installed = {PrinterInfo{QStringLiteral("Counter"), true}};
    printer.dialogChooses = QStringLiteral("Counter");
    PrintService::install(&printer);
    // Printed through the print dialog.
    till.t().store().setBool("auto_print", true);
    till.t().store().setBool("printer_configured", false);
    till.cart()->addToCart(till.tea(), 2, std::nullopt, 10);
    till.cart()->taxPercentController()->setText("15");

    const BusyWaitPasses passing;
    std::unique_ptr<HeldFileAWhile> held;
    store->before = [&] { held = std::make_unique<HeldFileAWhile>(till.t().file(), std::nullopt); };
    store->after = [&] { held.reset(); };
    printer.meanwhile = meanwhile;
    coro::wait(till.cart()->saveAndPrintInvoice());
    SqliteService::workerPool().waitForDone();
    PrintService::install(nullptr);
    store->before = nullptr;
    store->after = nullptr;
    return printer.count(RecordingPrintService::Job::Dialog);
}

// Another program on the same file, with a connection of its own and none of this
// program's saves under way, runs the walk over the records without an e-invoice, as
// its pending banner does. Answers how many it queued.
int otherProgramsWalk()
{
    SqliteService::workerPool().waitForDone();
    const pid_t child = fork();
    if (child == 0) {
        int queued = 100;
        try {
            SqliteService::close();
            einvoice_saves::clear();
            queued = ZatcaInvoiceService::queueUnreported(ZatcaInvoiceService().settlingTime());
        } catch (...) {
        }
        _exit(queued);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Once every send has surely ended, the queue is resent (as any program's banner may):
// what it sends is what was left unsent.
void resendAnHourOn()
{
    FixedClock later(QDateTime::currentDateTime().addSecs(3600));
    Clock::install(&later);
    ZatcaInvoiceService resend;
    coro::wait(resend.processPendingInvoices());
    SqliteService::workerPool().waitForDone();
    Clock::install(nullptr);
}

} // namespace

// A sale rung up and saved and printed while another program holds the station's file
// (the shop's file in Local mode; in Online mode the file where the e-invoicing records
// are kept): the interface thread runs no statement, and once the file is free the sale
// is stored, signed once with the first counter, reported or cleared, and printed.
TEST(EInvoicingHeldFile, ASaleSavedWhileTheFileIsHeldIsSignedOnceOffTheInterfaceThread)
{
    ZatcaScopedTexts english{QStringLiteral("en")};
    const struct {
        const char *name;
        bool online;
        bool standard;   // to a customer with a VAT number: cleared before it is printed
    } cases[] = {
        {"Local cash sale", false, false},
        {"Local sale to a VAT-registered customer", false, true},
        {"Online cash sale", true, false},
        {"Online sale to a VAT-registered customer", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Counter> till = counter(c.online);
        ZatcaFakeGateway gateway;
        activateEInvoicing(till->t(), gateway);
        RecordingPrintService printer;
        printer.installed = {PrinterInfo{QStringLiteral("Counter"), true}};
        PrintService::install(&printer);
        till->t().store().setBool("auto_print", true);
        till->t().store().setBool("printer_configured", true);
        till->t().store().setString("selected_printer", "Counter");
        till->cart()->addToCart(till->tea(), 2, std::nullopt, 10);
        till->cart()->taxPercentController()->setText("15");
        if (c.standard)
            till->cart()->selectCustomer(till->taxedCustomer());
        {
            HeldFileAWhile held(till->t().file(), 300ms);
            InterfaceStatements statements;
            coro::wait(till->cart()->saveAndPrintInvoice());
            EXPECT_TRUE(statements.seen().isEmpty()) << statements.text();
        }
        SqliteService::workerPool().waitForDone();
        PrintService::install(nullptr);

        ASSERT_EQ(till->shown().size(), 1u);
        const SavedSaleNotice notice = till->shown().front();
        EXPECT_EQ(notice.eInvoice, QStringLiteral("The e-invoice was reported to the authority"));
        EXPECT_TRUE(notice.printed) << notice.printError.toStdString();
        const std::vector<QString> sent = documentsSent(gateway);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].contains(QStringLiteral("<cbc:ID>%1</cbc:ID>\n").arg(notice.invoiceNumber)));
        EXPECT_TRUE(sent[0].contains(QString::fromLatin1(ZatcaStation::kFirstPreviousHash)));
        EXPECT_EQ(till->t().store().integer(ZatcaStation::kCounterKey), 1);
        EXPECT_EQ(rows(till->t(), "SELECT COUNT(*) FROM zatca_documents"), 1);
        EXPECT_EQ(rows(till->t(), "SELECT COUNT(*) FROM zatca_documents WHERE status IN ('reported', 'cleared')"), 1);
        EXPECT_EQ(rows(till->t(), "SELECT COUNT(*) FROM zatca_queue"), 0);
        ASSERT_FALSE(printer.jobs.empty());
    }
}

// An Online sale stored by the server while another program holds the station's file
// past the wait: the window never waits for it, the cashier is told that the sale's
// e-invoice could not be kept, in the screen's language, and nothing is half kept: no
// counter is used, no document or queue row is left, and the next sale is the chain's
// first link.
TEST(EInvoicingHeldFile, AnOnlineSaleWhoseEInvoiceCannotBeKeptSaysSoAndUsesNoCounter)
{
    ZatcaScopedTexts english{QStringLiteral("en")};
    OnlineCounter till;
    ZatcaFakeGateway gateway;
    activateEInvoicing(till.t(), gateway);
    till.cart()->addToCart(till.tea(), 1, std::nullopt, 10);
    {
        const BusyWaitPasses passing;
        HeldFileAWhile held(till.t().file(), std::nullopt);
        InterfaceStatements statements;
        coro::wait(till.cart()->saveInvoice());
        EXPECT_TRUE(statements.seen().isEmpty()) << statements.text();
    }
    SqliteService::workerPool().waitForDone();
    ASSERT_EQ(till.shown().size(), 1u);
    const QString told = till.shown().front().eInvoice;
    EXPECT_TRUE(told.startsWith(QStringLiteral("The e-invoice of this sale could not be kept"))) << told.toStdString();
    for (const QChar ch : told)
        EXPECT_FALSE(ch.script() == QChar::Script_Arabic) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("database is locked"), Qt::CaseInsensitive)) << told.toStdString();
    EXPECT_TRUE(documentsSent(gateway).empty());
    EXPECT_EQ(till.t().store().integer(ZatcaStation::kCounterKey), 0);
    EXPECT_EQ(rows(till.t(), "SELECT COUNT(*) FROM zatca_documents"), 0);
    EXPECT_EQ(rows(till.t(), "SELECT COUNT(*) FROM zatca_queue"), 0);

    till.cart()->addToCart(till.tea(), 1, std::nullopt, 10);
    coro::wait(till.cart()->saveInvoice());
    ASSERT_EQ(documentsSent(gateway).size(), 1u);
    EXPECT_TRUE(documentsSent(gateway)[0].contains(QString::fromLatin1(ZatcaStation::kFirstPreviousHash)));
    EXPECT_EQ(till.t().store().integer(ZatcaStation::kCounterKey), 1);
}

// An Online sale signed for its receipt, when another program takes the station's file
// right after: the window never waits, the cashier is told that the e-invoice is kept and
// is sent later (it is in the queue), never that it could not be kept; and the resend
// sends that one document, with no second counter.
TEST(EInvoicingHeldFile, ASaleSignedForItsReceiptThenHeldIsToldKeptAndSentOnceLater)
{
    ZatcaScopedTexts english{QStringLiteral("en")};
    OnlineCounter till;
    ZatcaFakeGateway gateway;
    activateEInvoicing(till.t(), gateway);
    till.cart()->addToCart(till.tea(), 1, std::nullopt, 10);
    {
        const BusyWaitPasses passing;
        // Past the note that the sale is on its way to the server: taken as the document is kept.
        HeldFromTheNextCommit held(till.t().file(), 1);
        InterfaceStatements statements;
        coro::wait(till.cart()->saveInvoice());
        EXPECT_TRUE(held.held());
        EXPECT_TRUE(statements.seen().isEmpty()) << statements.text();
    }
    ASSERT_EQ(till.shown().size(), 1u);
    const QString told = till.shown().front().eInvoice;
    EXPECT_TRUE(told.startsWith(QStringLiteral("The e-invoice of this sale is kept and will be sent later")))
        << told.toStdString();
    EXPECT_TRUE(documentsSent(gateway).empty());
    EXPECT_EQ(rows(till.t(), "SELECT COUNT(*) FROM zatca_queue WHERE status = 'signed'"), 1);
    EXPECT_EQ(rows(till.t(), "SELECT COUNT(*) FROM zatca_documents"), 1);

    // Once its first send surely ended, the resend takes it.
    FixedClock later(QDateTime::currentDateTime().addSecs(3600));
    Clock::install(&later);
    ZatcaInvoiceService resend;
    coro::wait(resend.processPendingInvoices());
    SqliteService::workerPool().waitForDone();
    Clock::install(nullptr);
    ASSERT_EQ(documentsSent(gateway).size(), 1u);
    EXPECT_EQ(rows(till.t(), "SELECT COUNT(*) FROM zatca_queue"), 0);
    EXPECT_EQ(rows(till.t(), "SELECT COUNT(*) FROM zatca_documents"), 1);
    EXPECT_EQ(till.t().store().integer(ZatcaStation::kCounterKey), 1);
}

// The resend of the queue while another program holds the file: the interface thread
// runs no statement, and once the file is free each waiting document goes once, as it
// was signed, and leaves the queue.
TEST(EInvoicingHeldFile, TheQueueResentWhileTheFileIsHeldLeavesItToTheDatabaseWorker)
{
    TempDatabase t;
    ZatcaFakeGateway gateway;
    activateEInvoicing(t, gateway);
    ZatcaInvoiceService service;
    const Json items = Json::parse(R"([{"product_id":"1","product_name":"شاي","quantity":1,"unit_price":10,"total_price":10}])");
    // Two sales kept while the authority could not be reached.
    gateway.reply("/e-invoicing/developer-portal/compliance", {503});
    for (const char *number : {"31", "32"})
        coro::wait(service.processInvoice(QString::fromLatin1(number), items, "Shop", 1.5, 11.5));
    ASSERT_EQ(rows(t, "SELECT COUNT(*) FROM zatca_queue WHERE status = 'pending'"), 2);
    ASSERT_TRUE(documentsSent(gateway).empty());
    gateway.reply("/e-invoicing/developer-portal/compliance", {401});
    {
        HeldFileAWhile held(t.file(), 300ms);
        InterfaceStatements statements;
        coro::wait(service.processPendingInvoices());
        EXPECT_TRUE(statements.seen().isEmpty()) << statements.text();
    }
    SqliteService::workerPool().waitForDone();
    const std::vector<QString> sent = documentsSent(gateway);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].contains(QStringLiteral("<cbc:ID>31</cbc:ID>\n")));
    EXPECT_TRUE(sent[1].contains(QStringLiteral("<cbc:ID>32</cbc:ID>\n")));
    EXPECT_EQ(rows(t, "SELECT COUNT(*) FROM zatca_queue"), 0);
    EXPECT_EQ(t.store().integer(ZatcaStation::kCounterKey), 2);
}

// Save pressed while another program holds the file, then the sales screen left (Escape)
// before the save is through: once the file is free the sale is stored and still ends
// with its e-invoice, signed once and reported, in Local and in Online mode.
TEST(EInvoicingHeldFile, ASaleWhoseScreenIsLeftWhileTheFileIsHeldStillGetsItsEInvoice)
{
    ZatcaScopedTexts english{QStringLiteral("en")};
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "Online" : "Local");
        std::unique_ptr<Counter> till = counter(online);
        ZatcaFakeGateway gateway;
        activateEInvoicing(till->t(), gateway);
        till->cart()->addToCart(till->tea(), 2, std::nullopt, 10);
        till->cart()->taxPercentController()->setText("15");
        {
            HeldFileAWhile held(till->t().file(), 300ms);
            QCoro::Task<void> saving = till->cart()->saveInvoice();
            // The screen goes, and its controller with it, while the save waits.
            EXPECT_TRUE(Registry::instance().remove<LocalSalesCartController>());
            coro::wait(std::move(saving));
        }
        SqliteService::workerPool().waitForDone();
        EXPECT_TRUE(till->shown().empty());
        if (!online) {
            EXPECT_EQ(rows(till->t(), "SELECT COUNT(*) FROM sales_invoices"), 1);
        }
        const std::vector<QString> sent = documentsSent(gateway);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].contains(QString::fromLatin1(ZatcaStation::kFirstPreviousHash)));
        EXPECT_EQ(rows(till->t(), "SELECT COUNT(*) FROM zatca_documents WHERE status = 'reported'"), 1);
        EXPECT_EQ(rows(till->t(), "SELECT COUNT(*) FROM zatca_queue"), 0);
    }
}

// Save and Print while another program holds the file: the sale's reads give up, so it
// is not signed for its receipt, and the print dialog stays open past the settling time,
// long enough for the pending banner's walk to queue the sale. The save's own e-invoice
// job then signs that queued sale: the authority gets one document, the chain's first.
TEST(EInvoicingHeldFile, ASaleTheWalkQueuedWhileItsPrintDialogWasOpenIsSignedOnceByItsSave)
{
    ZatcaScopedTexts english{QStringLiteral("en")};
    LocalCounter till;
    AroundTheStoredRead *store = aroundTheStoredRead(till);
    ZatcaFakeGateway gateway;
    activateEInvoicing(till.t(), gateway);
    qint64 signedBeforeThePrint = -1;
    int queuedMeanwhile = -1;
    const int dialogs = saveAndPrintWhileTheFileIsHeld(till, store, [&] {
        signedBeforeThePrint = rows(till.t(), "SELECT COUNT(*) FROM zatca_documents");
        // The settling time is over by now.
        queuedMeanwhile = SqliteService::run([] { return ZatcaInvoiceService::queueUnreported(0s); }).result();
    });
    EXPECT_EQ(signedBeforeThePrint, 0);
    EXPECT_EQ(queuedMeanwhile, 1);
    EXPECT_EQ(dialogs, 1);

    ASSERT_EQ(till.shown().size(), 1u);
    EXPECT_EQ(till.shown().front().eInvoice, QStringLiteral("The e-invoice was reported to the authority"));
    resendAnHourOn();
    const std::vector<QString> sent = documentsSent(gateway);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].contains(QStringLiteral("<cbc:ID>%1</cbc:ID>\n").arg(till.shown().front().invoiceNumber)));
    EXPECT_TRUE(sent[0].contains(QString::fromLatin1(ZatcaStation::kFirstPreviousHash)));
    EXPECT_EQ(till.t().store().integer(ZatcaStation::kCounterKey), 1);
    EXPECT_EQ(rows(till.t(), "SELECT COUNT(*) FROM zatca_documents"), 1);
    EXPECT_EQ(rows(till.t(), "SELECT COUNT(*) FROM zatca_queue"), 0);
}

// The same Save and Print, and while its print dialog is open a backup is restored that
// holds its own unreported sale of the number this sale took. The save's own e-invoice job
// signs nothing in the restored file: the authority gets that file's sale, once.
TEST(EInvoicingHeldFile, ASaleWhoseFileARestoreReplacedWhileItsPrintDialogWasOpenIsNotSignedInTheRestoredOne)
{
    ZatcaScopedTexts english{QStringLiteral("en")};
    LocalCounter till;
    FakeBackupDialogs backupDialogs;
    BackupDialogs::install(&backupDialogs);
    const SignedInUserType administrator(till.t().store());
    ZatcaFakeGateway gateway;
    activateEInvoicing(till.t(), gateway);
    const auto backup = [] {
        BackupManager::instance().lastBackupTime.reset();
        return coro::wait(BackupManager::instance().createEnhancedBackup(false, false, {}));
    };
    const auto restore = [](const QString &path) {
        BackupManager::instance().lastRestoreTime.reset();
        return coro::wait(BackupManager::instance().restoreWithRollback(path, {}));
    };
    const Result older = backup();
    ASSERT_TRUE(older.success) << older.error.toStdString();
    // Its own sale 1 of 20.00, whose program stopped before the e-invoice.
    const qint64 theirs = till.t().db().insert(
        "INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
        "selected_network_or_cash_payment, user_id, created_at) VALUES (17.39, 2.61, 0, 20, 'cash', 'cash_payment', 1, ?)",
        {localIsoTimestamp(QDateTime::currentDateTime())});
    const Result newer = backup();
    ASSERT_TRUE(newer.success) << newer.error.toStdString();
    ASSERT_TRUE(restore(older.data.toString()).success);

    AroundTheStoredRead *store = aroundTheStoredRead(till);
    bool restored = false;
    saveAndPrintWhileTheFileIsHeld(till, store, [&] { restored = restore(newer.data.toString()).success; });
    BackupDialogs::install(nullptr);
    ASSERT_TRUE(restored);
    ASSERT_EQ(till.shown().size(), 1u);
    EXPECT_EQ(till.shown().front().invoiceNumber, QString::number(theirs));
    // The cashier is told why it was not signed.
    EXPECT_TRUE(till.shown().front().eInvoice.contains(QStringLiteral("restored backup has replaced since")))
        << till.shown().front().eInvoice.toStdString();

    resendAnHourOn();
    const std::vector<QString> sent = documentsSent(gateway);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].contains(QStringLiteral("<cbc:ID>%1</cbc:ID>\n").arg(theirs)));
    EXPECT_TRUE(sent[0].contains(QStringLiteral(">20.00</cbc:PayableAmount>")))
        << sent[0].toStdString();
    EXPECT_EQ(rows(till.t(), "SELECT COUNT(*) FROM zatca_documents"), 1);
}

// Two programs on one Local file: this one saves a sale while the other shows the
// e-invoicing screen, whose banner's walk queues the sale before this save signs it.
// The save signs the sale the other queued, for its receipt and its report: one
// document, reported once, whichever program resends later.
TEST(EInvoicingHeldFile, ASaleAnotherProgramsWalkQueuedIsSignedOnceByItsSave)
{
    ZatcaScopedTexts english{QStringLiteral("en")};
    LocalCounter till;
    AroundTheStoredRead *store = aroundTheStoredRead(till);
    ZatcaFakeGateway gateway;
    activateEInvoicing(till.t(), gateway);
    till.cart()->addToCart(till.tea(), 2, std::nullopt, 10);
    till.cart()->taxPercentController()->setText("15");
    int queuedByTheOther = -1;
    store->before = [&] { queuedByTheOther = otherProgramsWalk(); };
    coro::wait(till.cart()->saveInvoice());
    SqliteService::workerPool().waitForDone();
    EXPECT_EQ(queuedByTheOther, 1);

    ASSERT_EQ(till.shown().size(), 1u);
    EXPECT_EQ(till.shown().front().eInvoice, QStringLiteral("The e-invoice was reported to the authority"));
    resendAnHourOn();
    const std::vector<QString> sent = documentsSent(gateway);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].contains(QStringLiteral("<cbc:ID>%1</cbc:ID>\n").arg(till.shown().front().invoiceNumber)));
    EXPECT_EQ(till.t().store().integer(ZatcaStation::kCounterKey), 1);
    EXPECT_EQ(rows(till.t(), "SELECT COUNT(*) FROM zatca_documents"), 1);
    EXPECT_EQ(rows(till.t(), "SELECT COUNT(*) FROM zatca_queue"), 0);
}
