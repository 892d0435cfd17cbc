// The purchase invoices screen of Online mode against a loopback business server: which
// invoices a user is sent, the filters with the branch, stepping, the line changes the
// server makes within 24 hours, and the reprint and filtered list read back from their PDF.
#include "platform/catalogue_window.h"
#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_view_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/test_env.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_qr_service.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>

using namespace std::chrono_literals;

namespace {

using online_test::reply;
using online_test::managers;

const QString kList = QStringLiteral("/api/purchases_invoice/view_all_invoices.php");
const QString kDetails = QStringLiteral("/api/purchases_invoice/get_invoice_details.php");
const QString kUpdate = QStringLiteral("/api/purchases_invoice/update_invoice_detail.php");
const QString kDelete = QStringLiteral("/api/purchases_invoice/delete_invoice_detail.php");
const QString kAdd = QStringLiteral("/api/purchases_invoice/add_purchases_invoice_details.php");
const QString kManagers = QStringLiteral("/api/managers/viewmanagers.php");

// Three purchases, newest first as the server sends them: 9 and 7 of branch 5, 8 of branch 4.
const QByteArray kInvoices = R"({"status":"success","data":[
 {"id":9,"branch_id":5,"supplier_name":"Nile Traders","created_at":"2025-04-20 08:30:00","selected_payment_method":"deferred","final_amount":"105"},
 {"id":8,"branch_id":"4","supplier_name":"Delta Foods","created_at":"2025-04-19 12:00:00","selected_payment_method":"cash","final_amount":"150"},
 {"id":7,"branch_id":5,"supplier_name":"Nile Traders","created_at":"2025-04-18 09:00:00","selected_payment_method":"cash","final_amount":"40.5"}]})";

// One invoice with two lines, created at the given time, of the given branch.
QByteArray invoice(int id, const char *createdAt, const char *branch = "5", double finalAmount = 105)
{
    return QStringLiteral(R"({"status":"success","data":{"id":%1,"branch_id":"%2","supplier_name":"Nile Traders",
 "supplier_tax_number":"","created_at":"%3","selected_payment_method":"cash","total_amount":"100","tax_percent":"15",
 "discount_percent":"10","tax_amount":"15","discount_amount":"10","final_amount":"%4",
 "details":[{"id":31,"product_name":"Green tea","quantity":"4","unit_price":"22.25","total_price":"89","unit":"Box"},
            {"id":32,"product_name":"Sugar","quantity":"2","unit_price":"5.5","total_price":"11","unit":"Bag"}],
 "payments":[{"paid_amount":"105","payment_date":"2025-04-19","payment_method":"cash"}]}})")
        .arg(id)
        .arg(QString::fromLatin1(branch), QString::fromLatin1(createdAt))
        .arg(finalAmount)
        .toUtf8();
}

QList<qint64> ids(const std::vector<PurchaseInvoiceModel> &invoices)
{
    QList<qint64> out;
    for (const PurchaseInvoiceModel &i : invoices)
        out << i.id.value_or(0);
    return out;
}

// The QR records of the long symbol among those read back.
QMap<int, QString> qrRecords(const QStringList &symbols)
{
    QMap<int, QString> out;
    for (const QString &s : symbols) {
        if (s.size() <= 20)
            continue;
        const QByteArray bytes = QByteArray::fromBase64(s.toLatin1());
        for (int i = 0; i + 1 < bytes.size();) {
            const int length = static_cast<unsigned char>(bytes.at(i + 1));
            out[static_cast<unsigned char>(bytes.at(i))] = QString::fromUtf8(bytes.mid(i + 2, length));
            i += 2 + length;
        }
    }
    return out;
}

class OnlinePurchaseInvoices : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.services().setLang("en");
        connectToLoopback(server, 1s);
        online_company::forget();
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        CatalogueWindow::install(&window);
        Clock::install(&clock);
        env.store().setString("id", "12");
        env.store().setString("selected_branch_id", "2");
        server.reply("/api/branches/viewbranches.php",
                     reply(R"({"status":"success","data":[{"id":2,"name_ar":"الوسط","name_en":"Centre"},{"id":4,"name_ar":"الجنوب","name_en":"South"},{"id":5,"name_ar":"الشمال","name_en":"North"}]})"));
        server.reply(kList, reply(kInvoices));
        server.reply(kDetails, reply(invoice(9, "2025-04-20 08:30:00")));
        server.reply("/api/company_info/viewcompanyinfo.php",
                     reply(R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","tax_number":"300000000000003","logo":""}]})"));
    }
    void TearDown() override
    {
        Clock::install(nullptr);
        CatalogueWindow::install(nullptr);
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
    }

    OnlinePurchasesInvoiceViewControllerImp *open(const char *type, const char *branch,
                                                  std::chrono::milliseconds userDelay = 0ms)
    {
        env.store().setString("userType", type);
        server.reply(kManagers, reply(managers(type, branch), userDelay));
        controllers.push_back(std::make_unique<OnlinePurchasesInvoiceViewControllerImp>());
        OnlinePurchasesInvoiceViewControllerImp *c = controllers.back().get();
        c->onInit();
        EXPECT_TRUE(online_test::quiet());
        return c;
    }
    std::vector<LoopbackServer::Request> to(const QString &path) const
    {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
    QByteArray lastBody(const QString &path) const
    {
        const auto sent = to(path);
        return sent.empty() ? QByteArray() : sent.back().body;
    }
    QString lastSnack() const { return dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message; }

    TestEnv env;
    LoopbackServer server;
    std::vector<std::unique_ptr<OnlinePurchasesInvoiceViewControllerImp>> controllers;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    RecordingDialogs dialogs;
    RecordingPrintService printer;
    RecordingCatalogueWindow window;
    FixedClock clock{QDateTime(QDate(2025, 4, 20), QTime(10, 0))};
};

} // namespace

// The list request carries the user type, and the branch only for a user who may not see
// every branch; it is never sent before the user is known.
TEST_F(OnlinePurchaseInvoices, TheListIsAskedForByTheBranchRule)
{
    struct Case {
        const char *type;
        const char *branch;
        std::chrono::milliseconds userDelay;
        QByteArray body;   // empty: no list request at all
    };
    const Case cases[] = {
        {"admin", "1", 0ms, "user_type=admin"},
        {"cashier", "5", 0ms, "user_type=cashier&branch_id=5"},
        {"cashier", "5", 500ms, "user_type=cashier&branch_id=5"},
        {"cashier", "null", 0ms, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.branch);
        const int before = int(to(kList).size());
        auto *screen = open(c.type, c.branch, c.userDelay);
        const auto sent = to(kList);
        if (c.body.isEmpty()) {
            EXPECT_EQ(int(sent.size()), before);
            EXPECT_EQ(screen->statusRequest(), StatusRequest::empty);
            EXPECT_FALSE(screen->currentInvoice());
            EXPECT_EQ(lastSnack(), trKey("1351"));
            continue;
        }
        ASSERT_EQ(int(sent.size()), before + 1);
        EXPECT_EQ(sent.back().body, c.body);
        EXPECT_EQ(screen->statusRequest(), StatusRequest::success);
        EXPECT_EQ(ids(screen->filteredInvoices()), (QList<qint64>{9, 8, 7}));
        // The newest is read with its lines.
        EXPECT_EQ(lastBody(kDetails), "id=9");
        ASSERT_TRUE(screen->currentInvoice());
        EXPECT_EQ(screen->currentInvoice()->details.size(), 2u);
    }
}

TEST_F(OnlinePurchaseInvoices, FiltersTheBranchAndSteppingWalkTheLoadedInvoices)
{
    auto *c = open("admin", "1");
    // Stepping: previous goes toward the end of the list, next back; each step reads one invoice.
    coro::wait(c->previousInvoice());
    EXPECT_EQ(lastBody(kDetails), "id=8");
    coro::wait(c->toFirstInvoice());
    EXPECT_EQ(lastBody(kDetails), "id=7");
    const int reads = int(to(kDetails).size());
    coro::wait(c->previousInvoice());   // already at the end
    EXPECT_EQ(int(to(kDetails).size()), reads);
    coro::wait(c->toLastInvoice());
    EXPECT_EQ(c->currentIndex(), 0);
    EXPECT_EQ(lastBody(kDetails), "id=9");

    // The branch alone makes the filters active; the list is sorted by number, highest first.
    const int lists = int(to(kList).size());
    c->applyBranchFilter("5");
    // The filters apply once the typing pauses.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c->isFiltering(); }, 10000));
    ASSERT_TRUE(online_test::quiet());
    EXPECT_TRUE(c->filtersActive());
    EXPECT_EQ(ids(c->filteredInvoices()), (QList<qint64>{9, 7}));
    EXPECT_EQ(int(to(kList).size()), lists);   // narrowed here, not asked again

    c->setPartyName("nile traders");   // exact letters only
    coro::wait(c->applyFilters());
    EXPECT_TRUE(c->filteredInvoices().empty());
    EXPECT_FALSE(c->currentInvoice());
    c->setPartyName("Nile Traders");
    c->setPaymentMethod(QStringLiteral("cash"));
    coro::wait(c->applyFilters());
    EXPECT_EQ(ids(c->filteredInvoices()), QList<qint64>{7});

    // A reload keeps the filters in force over the new list.
    coro::wait(c->getData());
    EXPECT_EQ(ids(c->filteredInvoices()), QList<qint64>{7});
    EXPECT_TRUE(c->filtersActive());

    c->clearAllFilters();
    EXPECT_EQ(c->branchFilter(), "all");
    EXPECT_FALSE(c->filtersActive());
    coro::wait(c->filterByInvoiceNumber("8"));
    EXPECT_EQ(ids(c->filteredInvoices()), QList<qint64>{8});
    coro::wait(c->filterByInvoiceNumber("08"));
    EXPECT_TRUE(c->filteredInvoices().empty());
    coro::wait(c->filterByInvoiceNumber(""));
    EXPECT_EQ(ids(c->filteredInvoices()), (QList<qint64>{9, 8, 7}));
}

// Quick stepping: a slow answer for an invoice left behind never replaces the one asked for last.
TEST_F(OnlinePurchaseInvoices, ALateAnswerForAnInvoiceLeftBehindIsDropped)
{
    auto *c = open("admin", "1");
    server.reply(kDetails, reply(invoice(8, "2025-04-19 12:00:00"), 600ms));
    const size_t asked = to(kDetails).size();
    c->previousInvoice();
    // The first step's request is at the server before it is given another answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return to(kDetails).size() > asked; }, 10000));
    server.reply(kDetails, reply(invoice(7, "2025-04-18 09:00:00")));
    coro::wait(c->previousInvoice());
    // The late answer comes in, and is dropped.
    ASSERT_TRUE(online_test::quiet());
    ASSERT_TRUE(c->currentInvoice());
    EXPECT_EQ(c->currentInvoice()->id, 7);
    EXPECT_EQ(c->currentIndex(), 2);
}

TEST_F(OnlinePurchaseInvoices, TheEditWindowIsTwentyFourWholeHours)
{
    const QDateTime now(QDate(2025, 4, 20), QTime(10, 0));
    struct Case {
        std::optional<QString> createdAt;
        bool locked;
    };
    const Case cases[] = {
        {QStringLiteral("2025-04-19 10:01:00"), false},   // 23 h 59 min
        {QStringLiteral("2025-04-19T10:00:00"), true},    // exactly 24 h
        {QStringLiteral("2025-04-20 11:00:00"), false},   // in the future
        {QStringLiteral("yesterday"), true},              // unreadable: the lines stay closed
        {std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.createdAt.value_or("none").toStdString());
        EXPECT_EQ(OnlinePurchasesInvoiceViewControllerImp::lockedAt(c.createdAt, now), c.locked);
    }
}

// Inside the day the server changes the line and the invoice is read again with the
// server's totals; past it, and for refused numbers, nothing is sent.
TEST_F(OnlinePurchaseInvoices, ALineEditInsideTheDayIsTheServersAndNothingPastIt)
{
    server.reply(kDetails, reply(invoice(9, "2025-04-19 10:01:00")));
    auto *c = open("admin", "1");
    ASSERT_FALSE(c->editLocked());

    // Refused numbers: no zero or negative quantity or cost, no fraction of a unit.
    for (const auto &[quantity, cost] : {std::pair{0.0, 5.5}, {-2.0, 5.5}, {1.5, 5.5}, {2.0, 0.0}, {2.0, -1.0}}) {
        coro::wait(c->updateInvoiceDetail(31, quantity, cost));
        EXPECT_EQ(lastSnack(), trKey("106"));
    }
    EXPECT_TRUE(to(kUpdate).empty());

    const int reads = int(to(kDetails).size());
    server.reply(kDetails, reply(invoice(9, "2025-04-19 10:01:00", "5", 111.5)));
    coro::wait(c->updateInvoiceDetail(31, 2, 5.5));
    ASSERT_EQ(to(kUpdate).size(), 1u);
    EXPECT_EQ(lastBody(kUpdate), "detailId=31&user_id=12&quantity=2.0&unitPrice=5.5");
    EXPECT_EQ(int(to(kDetails).size()), reads + 1);
    EXPECT_DOUBLE_EQ(c->currentInvoice()->finalAmount.value_or(0), 111.5);   // as the server says
    EXPECT_DOUBLE_EQ(c->filteredInvoices().front().finalAmount.value_or(0), 111.5);

    // One minute later the invoice is read again: 24 hours have passed.
    clock.advanceSecs(60);
    coro::wait(c->loadInvoiceDetails(9));
    EXPECT_TRUE(c->editLocked());
    coro::wait(c->updateInvoiceDetail(31, 3, 5.5));
    coro::wait(c->deleteInvoiceDetail(32));
    coro::wait(c->addLineFromDialog(Json{{"items_id", "7"}, {"items_name", "Tea"}, {"quantity", "1"}, {"unit_price", "3"}}));
    EXPECT_EQ(to(kUpdate).size(), 1u);
    EXPECT_TRUE(to(kDelete).empty());
    EXPECT_TRUE(to(kAdd).empty());
}

// A refusal changes nothing on screen and says the server's reason; an answer that was
// lost is said so and the change is never sent again on its own.
TEST_F(OnlinePurchaseInvoices, ARefusedOrLostLineChangeLeavesTheInvoiceAsShown)
{
    server.reply(kDetails, reply(invoice(9, "2025-04-20 08:30:00")));
    auto *c = open("admin", "1");
    const int reads = int(to(kDetails).size());

    server.reply(kUpdate, reply(R"({"status":"failure","message":"Stock would go below zero"})"));
    coro::wait(c->updateInvoiceDetail(31, 2, 5.5));
    EXPECT_EQ(lastSnack(), "Stock would go below zero");
    EXPECT_EQ(c->currentInvoice()->details.at(0).quantity, 4);
    EXPECT_DOUBLE_EQ(c->currentInvoice()->finalAmount.value_or(0), 105);
    EXPECT_EQ(int(to(kDetails).size()), reads);

    server.reply(kDelete, reply(R"({"status":"failure","message":"The last line cannot go"})"));
    coro::wait(c->deleteInvoiceDetail(32));
    EXPECT_EQ(lastSnack(), "The last line cannot go");
    EXPECT_EQ(c->currentInvoice()->details.size(), 2u);

    server.reply(kUpdate, reply(R"({"status":"success"})", 1500ms));
    coro::wait(c->updateInvoiceDetail(31, 2, 5.5));
    ASSERT_TRUE(online_test::quiet());
    EXPECT_EQ(to(kUpdate).size(), 2u);   // the refused one and this one, never a third
    EXPECT_EQ(lastSnack(), online_texts::outcomeUnknown());
    EXPECT_EQ(dialogs.snacks.back().title, trKey("483"));

    // An added line lost the same way is told the same way, with no failure before it.
    server.reply(kAdd, reply(R"({"status":"success"})", 1500ms));
    coro::wait(c->addLineFromDialog(Json{{"items_id", "7"}, {"items_name", "Tea"}, {"quantity", "1"}, {"unit_price", "3"}}));
    ASSERT_TRUE(online_test::quiet());
    EXPECT_EQ(to(kAdd).size(), 1u);
    EXPECT_EQ(lastSnack(), online_texts::outcomeUnknown());
    EXPECT_EQ(dialogs.snacks.back().title, trKey("483"));
}

// An added line goes to the invoice's own branch (4), not the station's (2).
TEST_F(OnlinePurchaseInvoices, AnAddedLinePostsTheInvoicesBranch)
{
    server.reply(kDetails, reply(invoice(9, "2025-04-20 08:00:00", "4")));
    auto *c = open("admin", "1");
    coro::wait(c->addLineFromDialog(
        Json{{"items_id", "7"}, {"items_name", "Green tea"}, {"quantity", "3"}, {"unit_price", "12.5"}, {"unit", "Box"}}));
    EXPECT_EQ(lastBody(kAdd), "invoice_id=9&branch_id=4&user_id=12&product_id=7&product_name=Green+tea&quantity=3.0"
                              "&unit_price=12.5&total_price=37.5&unit=Box");
    EXPECT_EQ(lastSnack(), trKey("237"));

    // Typed nonsense is refused before anything is sent.
    const int adds = int(to(kAdd).size());
    coro::wait(c->addLineFromDialog(Json{{"items_id", "7"}, {"items_name", "Tea"}, {"quantity", "abc"}, {"unit_price", "2"}}));
    EXPECT_EQ(int(to(kAdd).size()), adds);
    EXPECT_EQ(lastSnack(), trKey("106"));
}

// The reprint carries the server's company, and its QR the time the purchase was stored,
// so two reprints give the same code; the filtered list prints every match.
TEST_F(OnlinePurchaseInvoices, TheReprintAndTheFilteredListReadBack)
{
    auto *c = open("admin", "1");
    coro::wait(c->printInvoice());
    coro::wait(c->printInvoice());
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[0].fileName, "Purchase_Invoice_9.pdf");
    const QString text = doctools::pdfText(printer.jobs[0].pdf).simplified();
    for (const QString &expected : {QStringLiteral("Nada Shop"), QStringLiteral("Nile Traders"), QStringLiteral("Green tea"),
                                    QStringLiteral("105.00")})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
    const QMap<int, QString> first = qrRecords(doctools::decodeSymbols(doctools::pdfPageImage(printer.jobs[0].pdf, 1, 300)));
    const QMap<int, QString> second = qrRecords(doctools::decodeSymbols(doctools::pdfPageImage(printer.jobs[1].pdf, 1, 300)));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.value(1), "Nada Shop");
    EXPECT_EQ(first.value(3), ZatcaQRService::timestampText(QDateTime(QDate(2025, 4, 20), QTime(8, 30))));
    EXPECT_EQ(first.value(4), "105.00");

    c->applyBranchFilter("5");
    // The filters apply once the typing pauses.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c->isFiltering(); }, 10000));
    ASSERT_TRUE(online_test::quiet());
    coro::wait(c->printFilteredInvoices());
    ASSERT_EQ(printer.jobs.size(), 3u);
    EXPECT_EQ(printer.jobs[2].fileName, "Purchase_Invoices_List.pdf");
    const QString list = doctools::pdfText(printer.jobs[2].pdf).simplified();
    doctools::keepPdf(printer.jobs[2].pdf, "online-purchases-list", true);
    EXPECT_TRUE(list.contains("Nada Shop")) << list;
    EXPECT_TRUE(list.contains("Nile Traders")) << list;
    EXPECT_FALSE(list.contains("Delta Foods")) << list;
    EXPECT_TRUE(list.contains("145.50")) << list;   // 105 + 40.5
}

// A reprint that fails says why; a station without a default branch is sent home.
TEST_F(OnlinePurchaseInvoices, AFailedReprintIsShownAndAStationWithoutBranchIsSentHome)
{
    auto *c = open("admin", "1");
    printer.failWith = QStringLiteral("Printer jammed");
    coro::wait(c->printInvoice());
    EXPECT_TRUE(lastSnack().contains("Printer jammed")) << lastSnack();
    EXPECT_FALSE(c->isPrintingInvoice());

    env.store().remove("selected_branch_id");
    open("admin", "1");
    bool home = false;
    for (const auto &call : window.calls)
        home |= call.what == "clearAllAndOpen" && call.route == "/onlineHome";
    EXPECT_TRUE(home);
}
