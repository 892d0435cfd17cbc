#include "controller/online_controller/online_sales_invoice_controller/online_sales_invoice_view_controller.h"
#include "core/class/crud.h"
#include "data/functions/online_company_info.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/temp_database.h"
#include "zatca_settings/zatca_qr_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTimeZone>

#include <chrono>

namespace {

using namespace std::chrono_literals;

const QString kList = QStringLiteral("/api/sales_invoice/view_all_invoices.php");
const QString kDetails = QStringLiteral("/api/sales_invoice/get_invoice_details.php");
const QString kUpdate = QStringLiteral("/api/sales_invoice/update_invoice_detail.php");
const QString kDelete = QStringLiteral("/api/sales_invoice/delete_invoice_detail.php");
const QString kAdd = QStringLiteral("/api/sales_invoice/add_sales_invoice_details.php");
const QString kCompany = QStringLiteral("/api/company_info/viewcompanyinfo.php");

// Three sales of two branches, newest last as the server sends them.
const char *kInvoices = R"({"status":"success","data":[
  {"id":10,"branch_id":"3","customer_name":"Sara","created_at":"2026-03-01T09:00:00","selected_payment_method":"cash","final_amount":"115.00"},
  {"id":11,"branch_id":"4","customer_name":"Omar","created_at":"2026-03-02T10:00:00","selected_payment_method":"deferred","final_amount":"57.50"},
  {"id":12,"branch_id":"3","customer_name":"Sara","created_at":"2026-03-03T11:00:00","selected_payment_method":"deferred","final_amount":"23.00"}]})";

// Invoice 12 with two lines as the server gives it back.
Json invoice12(double quantity = 2, double total = 100, double tax = 15, double net = 115)
{
    return Json{{"id", 12},
                {"branch_id", "3"},
                {"customer_name", "Sara"},
                {"customer_tax_number", ""},
                {"delivery_number", "0551234567"},
                {"created_at", "2026-03-03T11:00:00"},
                {"selected_payment_method", "cash"},
                {"selected_network_or_cash_payment", "cash_payment"},
                {"total_amount", total},
                {"tax_percent", 15},
                {"discount_percent", 0},
                {"tax_amount", tax},
                {"discount_amount", 0},
                {"final_amount", net},
                {"paid_amount", net},
                {"details", Json::array({Json{{"id", 71}, {"product_name", "Orange juice"}, {"quantity", quantity},
                                              {"unit_price", 30}, {"addons_price", 4}, {"total_price", quantity * 30 + 4},
                                              {"unit", "Cup"}, {"addons", Json::array()}},
                                         Json{{"id", 72}, {"product_name", "Green tea"}, {"quantity", 1},
                                              {"unit_price", total - quantity * 30 - 4}, {"addons_price", 0},
                                              {"total_price", total - quantity * 30 - 4}, {"unit", ""},
                                              {"addons", Json::array()}}})},
                {"payments", Json::array()}};
}

QByteArray detailsReply(const Json &invoice)
{
    return QByteArray::fromStdString(Json{{"status", "success"}, {"data", invoice}}.dump());
}

QByteArray detailsOf(qint64 id, const QString &createdAt = QStringLiteral("2026-03-03T11:00:00"))
{
    Json invoice = invoice12();
    invoice["id"] = id;
    invoice["created_at"] = createdAt.toStdString();
    return detailsReply(invoice);
}

class OnlineSalesHistory : public ::testing::Test {
protected:
    OnlineSalesHistory() : savedTables(Translator::instance().tables())
    {
        Translator::instance().setTables(MyTranslation::keys());
        setLanguage(QStringLiteral("en"));
        crud = connectToLoopback(server);
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        Clock::install(&clock);
        online_company::forget();
        db.store().setString("id", "7");
        db.store().setString("name", "Huda");
        server.reply("/api/branches/viewbranches.php",
                     {.body = R"({"status":"success","data":[{"id":3,"name_ar":"الرئيسي","name_en":"Main"},{"id":4,"name_ar":"الشمال","name_en":"North"}]})"});
        user(QStringLiteral("user"), QStringLiteral("3"));
        server.reply(kList, {.body = kInvoices});
        answer(10);
        server.reply(kCompany, {.body = R"({"status":"success","data":[{"id":1,"name_ar":"متجر الأمل","name_en":"Al Amal Store","address":"Riyadh","phone":"0112345678","return_date":"7","tax_number":"300000000000003","email":"","logo":"","date":""}]})"});
    }
    ~OnlineSalesHistory() override
    {
        controllers.clear();
        Registry::instance().remove<Crud>();
        Clock::install(nullptr);
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
        online_company::forget();
        Translator::instance().setLanguage(QString());
        Translator::instance().setTables(savedTables);
    }

    // The server's answer to the next invoice asked for (it answers by path, not by body).
    void answer(qint64 id, std::chrono::milliseconds delay = 0ms)
    {
        server.reply(kDetails, {.body = id == 12 ? detailsReply(invoice12()) : detailsOf(id), .delay = delay});
    }
    void spin(std::chrono::milliseconds time)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < time.count())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    void setLanguage(const QString &code)
    {
        Translator::instance().setLanguage(code);
        db.env().services().setLang(code);
    }
    void user(const QString &type, const QString &branch)
    {
        db.store().setString("userType", type);
        server.reply("/api/managers/viewmanagers.php",
                     {.body = QByteArray::fromStdString(
                          Json{{"status", "success"},
                               {"data", Json::array({Json{{"id", 7}, {"name", "Huda"}, {"user_type", type.toStdString()},
                                                          {"branch_id", branch.isEmpty() ? Json() : Json(branch.toStdString())}}})}}
                              .dump())});
    }
    // The screen's start: the user and the branches, then the list.
    OnlineSalesInvoiceViewControllerImp *started()
    {
        controllers.push_back(std::make_unique<OnlineSalesInvoiceViewControllerImp>(crud));
        c = controllers.back().get();
        coro::wait(c->ensureBranchesInitialized());
        coro::wait(c->getData());
        return c;
    }
    std::vector<LoopbackServer::Request> sent(const QString &path) const
    {
        std::vector<LoopbackServer::Request> out;
        for (const LoopbackServer::Request &r : server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
    QStringList bodies(const QString &path) const
    {
        QStringList out;
        for (const LoopbackServer::Request &r : sent(path))
            out << QString::fromUtf8(r.body);
        return out;
    }
    QString lastError() const
    {
        for (auto it = dialogs.snacks.rbegin(); it != dialogs.snacks.rend(); ++it)
            // An unknown outcome is told as a warning, under its own title.
            if (it->title == trKey("105") || it->title == trKey("483"))
                return it->message;
        return {};
    }

    TempDatabase db;
    QHash<QString, Translator::Table> savedTables;
    LoopbackServer server;
    Crud *crud = nullptr;
    RecordingDialogs dialogs;
    RecordingPrintService printer;
    // A day after invoice 12 was made, less one minute.
    FixedClock clock{QDateTime(QDate(2026, 3, 4), QTime(10, 59))};
    std::vector<std::unique_ptr<OnlineSalesInvoiceViewControllerImp>> controllers;
    OnlineSalesInvoiceViewControllerImp *c = nullptr;
};

} // namespace

// The list is asked for as the user may see it, and the newest invoice is loaded by "id".
TEST_F(OnlineSalesHistory, TheListIsAskedForInTheUsersScope)
{
    struct Case {
        const char *type;
        const char *branch;
        const char *listBody;   // null: nothing may be asked for
    } cases[] = {
        {"user", "3", "user_type=user&branch_id=3"},
        {"admin", "3", "user_type=admin"},
        {"user", "", nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.type + std::string(" ") + k.branch);
        const int before = int(sent(kList).size());
        const int detailsBefore = int(sent(kDetails).size());
        dialogs.snacks.clear();
        user(QString::fromLatin1(k.type), QString::fromLatin1(k.branch));
        started();
        if (!k.listBody) {
            EXPECT_EQ(int(sent(kList).size()), before);
            EXPECT_EQ(c->filteredCount(), 0);
            EXPECT_EQ(lastError(), trKey("1351"));
            continue;
        }
        ASSERT_EQ(int(sent(kList).size()), before + 1);
        EXPECT_EQ(bodies(kList).last(), QString::fromLatin1(k.listBody));
        EXPECT_EQ(sent(kList).back().method, "POST");
        ASSERT_EQ(int(sent(kDetails).size()), detailsBefore + 1);
        EXPECT_EQ(bodies(kDetails).last(), "id=10");   // the server's order: its first invoice
        EXPECT_EQ(c->statusRequest(), StatusRequest::success);
        ASSERT_TRUE(c->currentInvoice());
        EXPECT_EQ(c->currentInvoice()->details.size(), 2u);
    }
}

// Filters, the branch filter and stepping over the filtered list, newest first, each
// step asking the server for exactly the invoice it shows.
TEST_F(OnlineSalesHistory, FiltersBranchAndSteppingAskForTheRightInvoices)
{
    user("admin", "3");
    started();
    ASSERT_EQ(c->filteredCount(), 3);

    answer(12);
    coro::wait(c->applyBranchFilter("3"));
    EXPECT_TRUE(c->filtersActive());
    ASSERT_EQ(c->filteredCount(), 2);
    EXPECT_EQ(c->listRow(0).id, 12);
    EXPECT_EQ(c->listRow(1).id, 10);
    EXPECT_EQ(bodies(kDetails).last(), "id=12");

    answer(10);
    coro::wait(c->previousInvoice());
    EXPECT_EQ(bodies(kDetails).last(), "id=10");
    EXPECT_EQ(c->currentInvoice()->id, 10);
    const int asked = int(sent(kDetails).size());
    coro::wait(c->previousInvoice());   // the oldest: nothing further
    EXPECT_EQ(int(sent(kDetails).size()), asked);
    answer(12);
    coro::wait(c->nextInvoice());
    EXPECT_EQ(bodies(kDetails).last(), "id=12");

    c->setPaymentMethod(QStringLiteral("deferred"));
    coro::wait(c->applyFilters());
    ASSERT_EQ(c->filteredCount(), 1);
    EXPECT_EQ(c->listRow(0).id, 12);

    c->setPaymentMethod(std::nullopt);
    c->setFromDate(QDate(2026, 3, 2).startOfDay());
    coro::wait(c->applyBranchFilter("all"));
    ASSERT_EQ(c->filteredCount(), 2);   // 11 and 12 from the 2nd on, of every branch
    EXPECT_EQ(c->listRow(1).id, 11);

    c->clearAllFilters();
    EXPECT_FALSE(c->filtersActive());
    EXPECT_EQ(c->selectedBranchFilter(), "all");
    answer(11);
    coro::wait(c->filterByInvoiceNumber("11"));
    ASSERT_EQ(c->filteredCount(), 1);
    EXPECT_EQ(bodies(kDetails).last(), "id=11");
    EXPECT_EQ(c->currentInvoice()->id, 11);
    // The list was asked for once: filters and steps never ask again.
    EXPECT_EQ(sent(kList).size(), 1u);
}

// A slow answer for an invoice the user has already stepped past is never shown.
TEST_F(OnlineSalesHistory, ALateAnswerForAnEarlierStepIsDropped)
{
    started();
    answer(11, 700ms);
    const int asked = int(sent(kDetails).size());
    c->previousInvoice();   // to 11, answered slowly
    for (int i = 0; i < 100 && int(sent(kDetails).size()) == asked; ++i)
        spin(10ms);
    answer(12);
    coro::wait(c->previousInvoice());   // on to 12 before 11 is answered
    ASSERT_EQ(c->currentInvoice()->id, 12);
    spin(900ms);
    EXPECT_EQ(c->currentInvoice()->id, 12);
    EXPECT_EQ(c->currentIndex(), 2);
    EXPECT_EQ(c->filteredInvoices()[1].details.size(), 0u);   // 11's late answer went nowhere
}

// A search by number whose invoice is still on its way when the screen closes ends
// quietly: the answer finds no screen to draw on.
TEST_F(OnlineSalesHistory, ASearchAnsweredAfterTheScreenClosedEndsQuietly)
{
    started();
    answer(11, 300ms);
    const int asked = int(sent(kDetails).size());
    c->filterByInvoiceNumber("11");
    for (int i = 0; i < 100 && int(sent(kDetails).size()) == asked; ++i)
        spin(10ms);
    ASSERT_EQ(int(sent(kDetails).size()), asked + 1);
    controllers.clear();
    c = nullptr;
    spin(500ms);
}

// Inside the day a line change goes to the server, which then gives the invoice back:
// the totals shown are the server's, add-ons and all.
TEST_F(OnlineSalesHistory, ALineChangeInsideTheDayIsTheServersAndReloadsTheInvoice)
{
    answer(12);
    started();
    coro::wait(c->toLastInvoice());   // the list's head in the server's order is 10
    coro::wait(c->toFirstInvoice());
    ASSERT_EQ(c->currentInvoice()->id, 12);
    ASSERT_FALSE(c->editLocked());

    server.reply(kDetails, {.body = detailsReply(invoice12(3, 130, 19.5, 149.5))});
    coro::wait(c->updateInvoiceDetail(71, 3, 30));
    EXPECT_EQ(bodies(kUpdate), QStringList{"detailId=71&quantity=3.0&unitPrice=30.0&user_id=7&allow_negative_stock=false"});
    EXPECT_EQ(bodies(kDetails).last(), "id=12");
    EXPECT_DOUBLE_EQ(c->currentInvoice()->finalAmount.value_or(0), 149.5);
    EXPECT_DOUBLE_EQ(c->currentInvoice()->taxAmount.value_or(0), 19.5);
    EXPECT_DOUBLE_EQ(c->filteredInvoices()[2].finalAmount.value_or(0), 149.5);

    // A quantity of nothing is not sent.
    coro::wait(c->updateInvoiceDetail(71, 0, 30));
    EXPECT_EQ(sent(kUpdate).size(), 1u);
    EXPECT_EQ(lastError(), trKey("106"));

    // A new line: the dialog's map as posted, then the invoice as the server has it.
    coro::wait(c->addLineFromDialog(Json{{"items_id", "5"}, {"items_name", "Cake"}, {"quantity", "2"},
                                         {"unit_price", "4.5"}, {"unit", "Piece"}, {"addons_total", 1.0},
                                         {"addons", Json::array({Json{{"addons_id", "9"}, {"addons_name", "Cream"},
                                                                       {"addons_price", 1.0}, {"addons_quantity", 1},
                                                                       {"addons_total", 1.0}}})}}));
    ASSERT_EQ(sent(kAdd).size(), 1u);
    EXPECT_EQ(bodies(kAdd).front(),
              QString::fromUtf8(formEncode(Json{{"invoice_id", "12"}, {"product_id", "5"}, {"product_name", "Cake"},
                                                {"quantity", "2.0"}, {"unit_price", "4.5"}, {"addons_price", "1.0"},
                                                {"total_price", "10.0"}, {"unit", "Piece"},
                                                {"addons", R"([{"addons_id":"9","addons_name":"Cream","addons_price":1.0,"addons_quantity":1,"addons_total":1.0}])"},
                                                {"allow_negative_stock", "false"}})));
    EXPECT_EQ(dialogs.snacks.back().message, trKey("237"));

    // The catalogue of the invoice's own branch.
    server.reply("/api/items/viewitems.php", {.body = R"({"status":"success","data":[{"items_id":5}]})"});
    const std::optional<Json> items = coro::wait(c->loadCatalogue());
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 1u);
    EXPECT_EQ(bodies("/api/items/viewitems.php"), QStringList{"user_type=user&branch_id=3"});
}

// A refusal shows the server's reason; a lost answer is told as such, never sent again,
// and the invoice is read back to show what the server has.
TEST_F(OnlineSalesHistory, RefusedAndLostLineChangesAreToldAndNeverResent)
{
    answer(12);
    started();
    coro::wait(c->toFirstInvoice());
    ASSERT_EQ(c->currentInvoice()->id, 12);

    server.reply(kDelete, {.body = R"({"status":"failure","message":"The invoice has a return"})"});
    coro::wait(c->deleteInvoiceDetail(72));
    EXPECT_EQ(lastError(), "The invoice has a return");
    EXPECT_EQ(c->currentInvoice()->details.size(), 2u);

    server.reply(kDelete, {.body = R"({"status":"failure"})"});
    coro::wait(c->deleteInvoiceDetail(72));
    EXPECT_EQ(lastError(), trKey("266"));

    const int reads = int(sent(kDetails).size());
    server.reply(kDelete, {.never = true});
    coro::wait(c->deleteInvoiceDetail(72));
    EXPECT_EQ(sent(kDelete).size(), 3u);
    EXPECT_EQ(lastError(), online_texts::outcomeUnknown());
    EXPECT_EQ(int(sent(kDetails).size()), reads + 1);
    EXPECT_EQ(bodies(kDelete).last(), "detailId=72&user_id=7");
}

// From the 24th full hour on the lines are closed: nothing is sent.
TEST_F(OnlineSalesHistory, PastTheDayNoLineChangeIsSent)
{
    clock.set(QDateTime(QDate(2026, 3, 4), QTime(11, 0)));
    answer(12);
    started();
    coro::wait(c->toFirstInvoice());
    ASSERT_TRUE(c->editLocked());
    coro::wait(c->updateInvoiceDetail(71, 3, 30));
    coro::wait(c->deleteInvoiceDetail(71));
    coro::wait(c->addNewItemToInvoice(Json::array(), 12, 5, "Cake", "", 0, 1, 4.5, 4.5));
    EXPECT_TRUE(sent(kUpdate).empty());
    EXPECT_TRUE(sent(kDelete).empty());
    EXPECT_TRUE(sent(kAdd).empty());
    // An unreadable time is closed as well.
    Json odd = invoice12();
    odd["created_at"] = "yesterday";
    server.reply(kDetails, {.body = detailsReply(odd)});
    coro::wait(c->loadInvoiceDetails(12));
    EXPECT_TRUE(c->editLocked());
}

namespace {

QMap<int, QString> qrRecords(const QStringList &symbols)
{
    QMap<int, QString> out;
    for (const QString &symbol : symbols) {
        if (symbol.size() < 20)
            continue;
        const QByteArray bytes = QByteArray::fromBase64(symbol.toLatin1());
        for (int i = 0; i + 1 < bytes.size();) {
            const int length = static_cast<unsigned char>(bytes.at(i + 1));
            out[static_cast<unsigned char>(bytes.at(i))] = QString::fromUtf8(bytes.mid(i + 2, length));
            i += 2 + length;
        }
    }
    return out;
}

} // namespace

// The reprint is the shop's own invoice document fed the server's record and company: its
// text and QR code carry the invoice's figures and its own time.
TEST_F(OnlineSalesHistory, TheReprintCarriesTheServersInvoiceAndCompany)
{
    answer(12);
    started();
    coro::wait(c->toFirstInvoice());
    const QString saleTime = ZatcaQRService::timestampText(QDateTime(QDate(2026, 3, 3), QTime(11, 0)));
    for (const QString lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        setLanguage(lang);
        for (const QString paper : {QStringLiteral("A4"), QStringLiteral("حراري")}) {
            SCOPED_TRACE((lang + QLatin1Char(' ') + paper).toStdString());
            db.store().setString("paper_size", paper);
            db.store().setString("thermal_paper_size", "80mm");
            printer.jobs.clear();
            coro::wait(c->printInvoice());
            EXPECT_FALSE(c->isPrintingInvoice());
            ASSERT_EQ(printer.jobs.size(), 1u);
            ASSERT_EQ(printer.jobs[0].kind, RecordingPrintService::Job::Share);
            const QByteArray pdf = printer.jobs[0].pdf;
            doctools::keepPdf(pdf, QStringLiteral("online-reprint-%1-%2").arg(lang, paper == "A4" ? "a4" : "roll"), true);
            EXPECT_TRUE(printer.jobs[0].fileName.startsWith(trKey("408") + "12"));
            if (paper != QLatin1String("A4"))
                EXPECT_NEAR(doctools::pdfPageSizes(pdf).front().width(), 58 * 72 / 25.4, 0.5);
            const QString text = doctools::pdfText(pdf).simplified();
            for (const QString &expected : {QStringLiteral("Orange juice"), QStringLiteral("Green tea"),
                                            QStringLiteral("Sara"), QStringLiteral("100.00"), QStringLiteral("15.00"),
                                            QStringLiteral("115.00"), QStringLiteral("0112345678")})
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
            EXPECT_TRUE(text.contains(lang == "ar" ? QStringLiteral("متجر الأمل") : QStringLiteral("Al Amal Store")))
                << text.toStdString();
            const QMap<int, QString> qr = qrRecords(doctools::decodeSymbols(doctools::pdfPageImage(pdf, 1, 300)));
            EXPECT_EQ(qr.value(1), lang == "ar" ? QStringLiteral("متجر الأمل") : QStringLiteral("Al Amal Store"));
            EXPECT_EQ(qr.value(2), "300000000000003");
            EXPECT_EQ(qr.value(3), saleTime);
            EXPECT_EQ(qr.value(4), "115.00");
            EXPECT_EQ(qr.value(5), "15.00");
        }
    }
    EXPECT_FALSE(sent(kCompany).empty());
}

// The printed list holds what the filters (the branch among them) let through, under the
// server's company.
TEST_F(OnlineSalesHistory, TheFilteredListPrintsUnderTheServersCompany)
{
    user("admin", "3");
    for (const QString lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        SCOPED_TRACE(lang.toStdString());
        setLanguage(lang);
        started();
        answer(12);   // the list's first invoice is read whole: 115.00 from now on
        coro::wait(c->applyBranchFilter("3"));
        printer.jobs.clear();
        coro::wait(c->printFilteredInvoices());
        EXPECT_FALSE(c->isPrintingList());
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_EQ(printer.jobs[0].fileName, trKey("463") + ".pdf");
        const QByteArray pdf = printer.jobs[0].pdf;
        doctools::keepPdf(pdf, QStringLiteral("online-sales-list-%1").arg(lang), true);
        const QString text = doctools::pdfText(pdf).simplified();
        EXPECT_TRUE(text.contains("115.00")) << text.toStdString();
        EXPECT_TRUE(text.contains("230.00")) << text.toStdString();
        EXPECT_TRUE(text.contains("0551234567")) << text.toStdString();
        EXPECT_FALSE(text.contains("57.50")) << text.toStdString();   // the other branch's sale
        EXPECT_TRUE(text.contains(lang == "ar" ? QStringLiteral("متجر الأمل") : QStringLiteral("Al Amal Store")))
            << text.toStdString();
    }
}

// Without the server's company a tax invoice names no seller: its reprint is refused with
// what to fill in, and nothing goes out.
TEST_F(OnlineSalesHistory, ATaxInvoiceReprintWithoutTheCompanySaysWhatToFillIn)
{
    server.reply(kCompany, {.status = 500, .body = "oops"});
    answer(12);
    started();
    coro::wait(c->toFirstInvoice());
    coro::wait(c->printInvoice());
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(lastError(), trKey("seller_missing_name_and_vat"));
}

// The server may send the numbers of an invoice's lines and add-ons as text, as it does
// the invoice's own amounts: the invoice still comes up with its lines and reprints.
TEST_F(OnlineSalesHistory, LineNumbersSentAsTextAreReadAndReprinted)
{
    Json invoice = invoice12();
    Json &juice = invoice["details"][0];
    juice["id"] = "71";
    juice["quantity"] = "2";
    juice["unit_price"] = "30.00";
    juice["addons_price"] = "4.00";
    juice["total_price"] = "64.00";
    juice["addons"] = Json::array({Json{{"id", "5"}, {"addons_name", "Cream"}, {"addons_price", "4.00"},
                                        {"addons_quantity", "1"}}});
    Json &tea = invoice["details"][1];
    tea["quantity"] = "1";
    tea["unit_price"] = "36.00";
    tea["total_price"] = "36.00";
    server.reply(kDetails, {.body = detailsReply(invoice)});
    started();
    ASSERT_TRUE(c->currentInvoice());
    const std::vector<SalesInvoiceDetailModel> &lines = c->currentInvoice()->details;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].id, 71);
    EXPECT_DOUBLE_EQ(lines[0].quantity.value_or(0), 2);
    EXPECT_DOUBLE_EQ(lines[0].totalPrice.value_or(0), 64);
    ASSERT_TRUE(lines[0].addons && lines[0].addons->size() == 1u);
    EXPECT_DOUBLE_EQ(lines[0].addons->front().addonsPrice, 4);
    EXPECT_DOUBLE_EQ(lines[1].unitPrice.value_or(0), 36);

    db.store().setString("paper_size", "A4");
    printer.jobs.clear();
    coro::wait(c->printInvoice());
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QString text = doctools::pdfText(printer.jobs[0].pdf).simplified();
    for (const QString &expected : {QStringLiteral("Orange juice"), QStringLiteral("Green tea"), QStringLiteral("60.00"),
                                    QStringLiteral("36.00"), QStringLiteral("115.00")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

// An Online sale the server marks as returned keeps its lines as the Local one does: no
// change, removal or new line is sent, and the screen says why in its language.
TEST_F(OnlineSalesHistory, AReturnedSaleSendsNoLineChange)
{
    Json returned = invoice12();
    returned["has_returns"] = 1;
    server.reply(kDetails, {.body = detailsReply(returned)});
    started();
    coro::wait(c->toFirstInvoice());
    ASSERT_FALSE(c->editLocked());
    dialogs.snacks.clear();
    coro::wait(c->updateInvoiceDetail(71, 3, 30));
    coro::wait(c->deleteInvoiceDetail(71));
    coro::wait(c->addNewItemToInvoice(Json::array(), 12, 5, "Cake", "", 0, 1, 4.5, 4.5));
    EXPECT_TRUE(sent(kUpdate).empty());
    EXPECT_TRUE(sent(kDelete).empty());
    EXPECT_TRUE(sent(kAdd).empty());
    ASSERT_EQ(dialogs.snacks.size(), 3u);
    for (const auto &snack : dialogs.snacks)
        EXPECT_EQ(snack.message, QStringLiteral("This invoice has a return: its lines can no longer be changed"));
}
