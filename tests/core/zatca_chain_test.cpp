#include "core/services/einvoice_saves.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/returns_sales_invoice_data/local_returns_sales_invoice_data.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "platform/clock.h"
#include "support/coro_wait.h"
#include "support/tea_sale.h"
#include "support/temp_database.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_station.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Kind = ZatcaInvoiceService::Kind;

const QByteArray kTestPath = "/e-invoicing/developer-portal/compliance";

// The step at which the forked process is killed.
const char *g_killAt = nullptr;

void killHere(const char *step)
{
    if (g_killAt && std::strcmp(step, g_killAt) == 0)
        raise(SIGKILL);
}

// What a document states of its place in the chain.
qint64 counterOf(const QString &xml)
{
    const QString icv = xml.section(QStringLiteral("<cbc:ID>ICV</cbc:ID>"), 1).section(QStringLiteral("</cbc:UUID>"), 0, 0);
    return icv.section(QStringLiteral("<cbc:UUID>"), 1).toLongLong();
}

QString previousHashOf(const QString &xml)
{
    return xml.section(QStringLiteral("<cbc:ID>PIH</cbc:ID>"), 1).section(QStringLiteral("\">"), 1).section(QLatin1Char('<'), 0, 0);
}

QString typeCodeOf(const QString &xml)
{
    return xml.section(QStringLiteral("<cbc:InvoiceTypeCode"), 1).section(QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
}

// The books of a shop that reports to the fake gateway: the first sale, 1 of 111.55, is
// reported; its return of 28.75 is return 1.
class ZatcaChain : public ::testing::Test {
protected:
    ZatcaChain() : clock(QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::LocalTime))
    {
        Clock::install(&clock);
        t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        settings = zatcaSellerSettings();
        settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(t.store()).makePrivateKey()).toBase64());
        settings.secret = QStringLiteral("S");
        settings.isActive = true;
        settings.lastSync = clock.now().addDays(-1);
        ZatcaDatabase().saveSettings(settings);
        gateway.reply(kTestPath, {401});
        gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
    }
    ~ZatcaChain() override { Clock::install(nullptr); }

    // No document, no queue row, no link of the chain, nothing sent: as before the first sale.
    void startTheChainAfresh()
    {
        t.db().execute("DELETE FROM zatca_documents");
        t.db().execute("DELETE FROM zatca_queue");
        t.store().remove(ZatcaStation::kCounterKey);
        t.store().remove(ZatcaStation::kPreviousHashKey);
        gateway.clear();
    }

    static Json line(double price)
    {
        return Json::array({Json{{"product_id", "7"}, {"product_name", "قهوة"}, {"quantity", 1}, {"unit_price", price},
                                 {"total_price", price}, {"unit", ""}, {"addons", Json::array()}, {"addons_price", 0}}});
    }
    static ZatcaInvoiceService::Facts creditNoteFacts()
    {
        ZatcaInvoiceService::Facts f;
        f.kind = Kind::CreditNote;
        f.billingReference = QStringLiteral("1");
        f.reason = QStringLiteral("Return");
        f.taxPercent = 15;
        return f;
    }
    Json sell(const QString &number, double net)
    {
        ZatcaInvoiceService service;
        service.api().setTimeouts(2s, 2s);
        return coro::wait(service.processInvoice(number, line(net), QStringLiteral("Hope Store"), net * 0.15, net * 1.15));
    }
    void resend()
    {
        ZatcaInvoiceService service;
        service.api().setTimeouts(2s, 2s);
        coro::wait(service.processPendingInvoices());
        SqliteService::workerPool().waitForDone();
    }

    // The process that signs is killed at `step` while it does `work`; it is then started
    // again (the file reopened), with the settings store as the kill left it.
    void killedAt(const char *step, const std::function<void()> &work)
    {
        SqliteService::workerPool().waitForDone();
        const qint64 counterBefore = t.store().integer(ZatcaStation::kCounterKey);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            g_killAt = step;
            zatca_chain_testing::between = &killHere;
            work();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << step;
        t.reopen();
        // The child's copy of the chain, as far as it was written: its hash first.
        if (std::strcmp(step, "mirror") == 0)
            t.store().setString(ZatcaStation::kPreviousHashKey,
                                sqlvalue::text(t.db().queryValue("SELECT hash FROM zatca_documents ORDER BY id DESC LIMIT 1")));
        EXPECT_EQ(t.store().integer(ZatcaStation::kCounterKey), counterBefore);
    }

    std::vector<QString> sent() const
    {
        std::vector<QString> out;
        for (const auto &r : gateway.requests())
            if (r.path.contains("/invoices/"))
                out.push_back(QString::fromUtf8(QByteArray::fromBase64(
                    QByteArray::fromStdString(Json::parse(r.body.toStdString())["invoice"].get<std::string>()))));
        return out;
    }

    // Each document sent continues the one before: the next counter, its hash.
    void expectOneChain(const std::vector<QString> &documents)
    {
        QString previous = QString::fromLatin1(ZatcaStation::kFirstPreviousHash);
        for (size_t i = 0; i < documents.size(); ++i) {
            EXPECT_EQ(counterOf(documents[i]), qint64(i + 1)) << i;
            EXPECT_EQ(previousHashOf(documents[i]), previous) << i;
            previous = zatca_document::invoiceHash(documents[i]);
        }
    }

    qint64 count(const char *sql) { return sqlvalue::integer(t.db().queryValue(sql)); }

    // A cash sale of one coffee as the till stores it, stamped by the clock; no e-invoice.
    qint64 storeSale(double net)
    {
        clock.advanceSecs(60);
        const qint64 id = t.db().insert(
            "INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
            "selected_network_or_cash_payment, tax_percent, created_at) VALUES (?, ?, 0, ?, 'cash', 'cash_payment', 15, ?)",
            {net, net * 0.15, net * 1.15, nowLocalIso()});
        t.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                      "total_price, unit) VALUES (?, '7', 'قهوة', 1, ?, ?, '')",
                      {id, net, net});
        return id;
    }
    // The link switched on (production activated, as the settings screen logs and stores
    // it) or off (the compliance step run again).
    void switchOn(bool on)
    {
        clock.advanceSecs(60);
        if (on)
            ZatcaDatabase().saveLog(QStringLiteral("PROD_CSID_REQUEST"), QStringLiteral("GET_PRODUCTION_CSID"),
                                    QStringLiteral("SUCCESS"), std::nullopt);
        settings.isActive = on;
        settings.lastSync = on ? std::optional<QDateTime>(clock.now()) : std::nullopt;
        ZatcaDatabase().saveSettings(settings);
    }
    // As a file that never had e-invoicing switched on.
    void neverSwitchedOn()
    {
        for (const char *table : {"zatca_settings", "zatca_unreported", "zatca_logs", "zatca_documents", "zatca_queue",
                                  "sales_invoice_details", "sales_invoices"})
            t.db().execute(std::string("DELETE FROM ") + table);
        t.store().remove(ZatcaStation::kCounterKey);
        t.store().remove(ZatcaStation::kPreviousHashKey);
        gateway.clear();
    }
    // The numbers of the documents the authority received, in the order sent.
    std::vector<QString> sentNumbers() const
    {
        std::vector<QString> out;
        for (const QString &xml : sent())
            out.push_back(xml.section(QStringLiteral("</cbc:ProfileID>"), 1)
                              .section(QStringLiteral("<cbc:ID>"), 1, 1)
                              .section(QLatin1Char('<'), 0, 0));
        return out;
    }
    // Three sales made while the link was off; then it is on again, and two hours on.
    std::vector<QString> soldWhileOff()
    {
        switchOn(false);
        std::vector<QString> made;
        for (const double net : {10.0, 20.0, 30.0})
            made.push_back(QString::number(storeSale(net)));
        switchOn(true);
        clock.advanceSecs(2 * 3600);
        return made;
    }
    std::vector<QString> numbers(std::initializer_list<qint64> ids) const
    {
        std::vector<QString> out;
        for (const qint64 id : ids)
            out.push_back(QString::number(id));
        return out;
    }

    FixedClock clock;
    TempDatabase t;
    ZatcaFakeGateway gateway;
    ZatcaSettings settings;
};

} // namespace

// The signing process killed right after a document's commit, and between the two writes
// of the settings store's copy of the chain: started again and resent two hours on, the
// authority receives the document that was signed, byte for byte and once (a credit note
// as the credit note for its invoice), and the next sale continues the chain after it.
TEST_F(ZatcaChain, KilledAfterTheCommitTheResendSendsTheKeptDocumentAndTheChainGoesOn)
{
    const struct {
        const char *name;
        const char *step;
        bool creditNote;
    } cases[] = {
        {"sale, killed after its commit", "committed", false},
        {"sale, killed between the copy's hash and counter", "mirror", false},
        {"credit note, killed after its commit", "committed", true},
        {"credit note, killed between the copy's hash and counter", "mirror", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startTheChainAfresh();
        ASSERT_EQ(sell(QStringLiteral("1"), 97.0)["offline"], false);

        killedAt(c.step, [&] {
            ZatcaInvoiceService service;
            if (c.creditNote)
                service.prepareInvoice(QStringLiteral("1"), line(25.0), 3.75, 28.75, {}, creditNoteFacts());
            else
                service.prepareInvoice(QStringLiteral("2"), line(40.0), 6.0, 46.0);
        });
        ASSERT_EQ(count("SELECT COUNT(*) FROM zatca_queue WHERE documentId IS NOT NULL"), 1);
        const QString kept = sqlvalue::text(t.db().queryValue("SELECT xml FROM zatca_documents ORDER BY id DESC LIMIT 1"));

        clock.advanceSecs(2 * 3600);
        resend();
        ASSERT_EQ(sell(QStringLiteral("3"), 10.0)["offline"], false);

        const std::vector<QString> documents = sent();
        ASSERT_EQ(documents.size(), 3u);
        EXPECT_EQ(documents[1], kept);
        if (c.creditNote) {
            EXPECT_EQ(typeCodeOf(documents[1]), QStringLiteral("381"));
            EXPECT_TRUE(documents[1].contains(QStringLiteral("<cac:BillingReference>")));
            EXPECT_TRUE(documents[1].contains(QStringLiteral(">28.75</cbc:TaxInclusiveAmount>")));
        } else {
            EXPECT_EQ(typeCodeOf(documents[1]), QStringLiteral("388"));
        }
        expectOneChain(documents);
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_documents"), 3);   // each signed once
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
        EXPECT_EQ(t.store().integer(ZatcaStation::kCounterKey), 3);
        clock.advanceSecs(-2 * 3600);
    }
}

// A write that fails after the signing (here the queue row's insert, refused by a
// trigger) keeps nothing and leaves the counter and the hash where they were: the next
// document is the next link of the chain, whether it is signed for the print or reported.
TEST_F(ZatcaChain, AFailedWriteAfterTheSigningLeavesTheChainWhereItWas)
{
    ASSERT_EQ(sell(QStringLiteral("1"), 97.0)["offline"], false);
    const QString mirroredHash = t.store().string(ZatcaStation::kPreviousHashKey);
    t.db().execute("CREATE TEMP TRIGGER refuse_queue BEFORE INSERT ON zatca_queue BEGIN "
                   "SELECT RAISE(ABORT, 'the queue takes no row'); END");
    {
        ZatcaInvoiceService service;
        EXPECT_FALSE(service.prepareInvoice(QStringLiteral("2"), line(40.0), 6.0, 46.0).has_value());
    }
    const Json refused = sell(QStringLiteral("2"), 40.0);
    EXPECT_EQ(refused["success"], false) << refused.dump();
    t.db().execute("DROP TRIGGER temp.refuse_queue");
    EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_documents"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
    EXPECT_EQ(t.store().integer(ZatcaStation::kCounterKey), 1);
    EXPECT_EQ(t.store().string(ZatcaStation::kPreviousHashKey), mirroredHash);

    ASSERT_EQ(sell(QStringLiteral("2"), 40.0)["offline"], false);
    const std::vector<QString> documents = sent();
    ASSERT_EQ(documents.size(), 2u);
    expectOneChain(documents);
}

// A Local sale, then a return of it, each with its process killed between its commit and
// its e-invoice job: at the next start the pending banner's read queues them at once, and the
// resend signs them in order, as the file holds them (the return as a credit note for its
// sale, its line worth what the return stored, add-ons included), with the next links of
// the chain.
TEST_F(ZatcaChain, ASaleKilledBeforeItsEInvoiceIsSignedAtTheNextResend)
{
    ASSERT_EQ(sell(QStringLiteral("900"), 97.0)["offline"], false);   // a number the file's sales do not take
    const qint64 item = t.addItem(t.addCategory(), QStringLiteral("شاي"), QStringLiteral("Tea"));
    t.addStock(item, QStringLiteral("default"), 50);
    killedAt("sold", [&] {
        NewSalesInvoice sale;
        // Two teas at 20 with milk for 1.50 each.
        sale.items = Json::array({Json{{"product_id", std::to_string(item)}, {"product_name", "شاي"}, {"quantity", 2},
                                       {"unit_price", 20.0}, {"total_price", 43.0}, {"unit", "default"},
                                       {"addons", Json::array({Json{{"addons_name", "حليب"}, {"addons_price", 1.5},
                                                                    {"addons_quantity", 2}}})},
                                       {"addons_price", 3.0}}});
        sale.paymentKind = QStringLiteral("cash_payment");
        sale.paymentMethod = QStringLiteral("cash");
        sale.totalAmount = 43;
        sale.taxPercent = 15;
        sale.taxAmount = 6.45;
        sale.finalAmount = 49.45;
        sale.userId = QStringLiteral("1");
        const Json stored = LocalSalesInvoiceData().createSalesInvoice(sale);
        if (stored.value("status", "") == "success")
            killHere("sold");
    });
    const qint64 saleId = count("SELECT MAX(id) FROM sales_invoices");
    ASSERT_GT(saleId, 0);
    // Then one tea of it returned with its milk, killed before its credit note.
    killedAt("returned", [&] {
        Transaction tx(SqliteService::db());
        const qint64 back = tx.insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, "
                                      "tax_return_percent, final_return_amount, return_reason, refund_method, created_at) "
                                      "VALUES (?, 21.5, 15, 24.73, 'Damaged', 'cash', ?)",
                                      {saleId, nowLocalIso()});
        tx.execute("INSERT INTO returns_sales_invoice_details (return_invoice_id, original_item_id, product_id, product_name, "
                   "return_quantity, unit_price, return_amount, unit) SELECT ?, id, product_id, product_name, 1, 20, 21.5, unit "
                   "FROM sales_invoice_details WHERE invoice_id = ?",
                   {back, saleId});
        tx.commit();
        killHere("returned");
    });
    const qint64 returnId = count("SELECT MAX(id) FROM returns_sales_invoices");

    EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);

    // Their program stopped: no save of theirs is under way here, so both join at once.
    EXPECT_EQ(SqliteService::run([] { return ZatcaInvoiceService::queueUnreported(ZatcaInvoiceService().settlingTime()); })
                  .result(),
              2);
    clock.advanceSecs(2 * 3600);
    EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue WHERE documentId IS NULL"), 2);
    resend();
    resend();   // once is enough: nothing is signed twice

    const std::vector<QString> documents = sent();
    ASSERT_EQ(documents.size(), 3u);
    EXPECT_TRUE(documents[1].contains(QStringLiteral("<cbc:ID>%1</cbc:ID>").arg(saleId)));
    EXPECT_EQ(typeCodeOf(documents[1]), QStringLiteral("388"));
    EXPECT_TRUE(documents[1].contains(QStringLiteral(">49.45</cbc:TaxInclusiveAmount>")));
    EXPECT_TRUE(documents[2].contains(QStringLiteral("<cbc:ID>%1</cbc:ID>").arg(returnId)));
    EXPECT_EQ(typeCodeOf(documents[2]), QStringLiteral("381"));
    EXPECT_TRUE(documents[2].section(QStringLiteral("<cac:BillingReference>"), 1)
                    .section(QStringLiteral("</cac:BillingReference>"), 0, 0)
                    .contains(QStringLiteral("<cbc:ID>%1</cbc:ID>").arg(saleId)));
    EXPECT_TRUE(documents[2].contains(QStringLiteral(">24.73</cbc:TaxInclusiveAmount>")));
    const QString returnedLine = documents[2].section(QStringLiteral("<cac:InvoiceLine>"), 1);
    EXPECT_TRUE(returnedLine.contains(QStringLiteral(">21.50</cbc:LineExtensionAmount>"))) << returnedLine.toStdString();
    expectOneChain(documents);
    EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_documents"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
}

// A store of the earlier kind, where the queue's documents waited in the settings store
// and a credit note killed before its copy was written there has none: after the
// upgrade each is sent as it was signed, the credit note as a credit note.
TEST_F(ZatcaChain, DocumentsQueuedByAnEarlierVersionAreSentAsTheyWereSigned)
{
    gateway.reply(kTestPath, {503});
    ASSERT_EQ(sell(QStringLiteral("1"), 97.0)["queued"], true);
    {
        ZatcaInvoiceService service;
        ASSERT_TRUE(service.prepareInvoice(QStringLiteral("1"), line(25.0), 3.75, 28.75, {}, creditNoteFacts()));
    }
    SqliteService::workerPool().waitForDone();
    const SqlRows rows = t.db().query("SELECT q.id, d.uuid, d.hash, d.xml, d.qrCode, d.icv FROM zatca_queue q "
                                      "JOIN zatca_documents d ON d.id = q.documentId ORDER BY q.id");
    ASSERT_EQ(rows.size(), 2u);
    const QString saleXml = sqlvalue::text(rows[0]["xml"]);
    const QString noteXml = sqlvalue::text(rows[1]["xml"]);
    // The sale's document only in the settings store; the credit note's only in the file.
    t.store().setString(QStringLiteral("zatca_queued_document_%1").arg(sqlvalue::integer(rows[0]["id"])),
                        json::dump(Json{{"uuid", rows[0]["uuid"]}, {"hash", rows[0]["hash"]},
                                        {"invoice", saleXml.toUtf8().toBase64().toStdString()},
                                        {"qrCode", rows[0]["qrCode"]}, {"standard", false}, {"icv", rows[0]["icv"]},
                                        {"kind", 388}, {"facts", Json{{"kind", 388}}}}));
    t.db().execute("DELETE FROM zatca_documents WHERE uuid = ?", {rows[0]["uuid"]});
    for (const char *column : {"documentId", "facts", "answer"})
        t.db().execute(std::string("ALTER TABLE zatca_queue DROP COLUMN ") + column);
    t.db().execute("PRAGMA user_version = 8");
    t.reopen();   // the upgrade

    gateway.reply(kTestPath, {401});
    clock.advanceSecs(2 * 3600);
    resend();
    const std::vector<QString> documents = sent();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0], saleXml);
    EXPECT_EQ(documents[1], noteXml);
    EXPECT_EQ(typeCodeOf(documents[1]), QStringLiteral("381"));
    expectOneChain(documents);
    EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
}

// The clock a day ahead when e-invoicing was first switched on, then put right, then a
// period switched off: once it is on again its sales are signed, once each, in the order
// made.
TEST_F(ZatcaChain, TheSalesOfAnOffPeriodAreSignedWhateverTheClockSaidAtTheFirstSwitchingOn)
{
    neverSwitchedOn();
    storeSale(5.0);   // before e-invoicing: never signed
    clock.advanceSecs(24 * 3600);
    switchOn(true);
    clock.advanceSecs(-24 * 3600);
    const std::vector<QString> made = soldWhileOff();
    resend();
    resend();
    EXPECT_EQ(sentNumbers(), made);
    expectOneChain(sent());
    EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
}

// A file of an earlier version whose link was switched on before the sale that was
// killed before its e-invoice and before a period switched off, and whose first kept
// document came after both: opened by this version, those sales are signed after the
// documents already sent, in the order made; the sale made before the switching on is
// not. Whether the file comes straight from the version before the mark, or went
// through the upgrade that set the mark at its first document's time and walked on.
TEST_F(ZatcaChain, AfterAnUpgradeTheSalesBeforeTheFirstKeptDocumentAreSigned)
{
    for (const int version : {10, 11}) {
        SCOPED_TRACE(version);
        neverSwitchedOn();
        const qint64 before = storeSale(5.0);
        switchOn(true);
        const qint64 killed = storeSale(10.0);
        switchOn(false);
        const qint64 off = storeSale(20.0);
        switchOn(true);
        const qint64 fourth = storeSale(30.0);
        ASSERT_EQ(sell(QString::number(fourth), 30.0)["offline"], false);
        const qint64 fifth = storeSale(40.0);
        ASSERT_EQ(sell(QString::number(fifth), 40.0)["offline"], false);
        if (version == 10) {
            t.db().execute("DROP TABLE zatca_unreported");
        } else {
            // As that upgrade left it, and walked past the last sale.
            t.db().execute("UPDATE zatca_unreported SET since = (SELECT MIN(createdAt) FROM zatca_documents), "
                           "salesFrom = ?, returnsFrom = 1",
                           {fifth + 1});
        }
        t.db().execute("PRAGMA user_version = " + std::to_string(version));
        t.reopen();
        clock.advanceSecs(2 * 3600);
        resend();
        resend();
        EXPECT_EQ(sentNumbers(), numbers({fourth, fifth, killed, off}));
        expectOneChain(sent());
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
        EXPECT_EQ(sqlvalue::integer(t.db().queryValue("SELECT COUNT(*) FROM zatca_documents WHERE invoiceId = ?",
                                                      {QString::number(before)})),
                  0);
    }
}

// A resend killed after it took an unsigned queue row and before it signed it leaves the
// row as it was: the next resend signs that row first, then the later ones, each once.
// So does a resend at once after an earlier version left the row taken and unsigned: no
// request of it can be under way.
TEST_F(ZatcaChain, ARowTakenAndNotSignedIsSignedBeforeTheLaterOnes)
{
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed after the take" : "left taken by an earlier version");
        neverSwitchedOn();
        switchOn(true);
        const std::vector<QString> made = soldWhileOff();
        ASSERT_EQ(SqliteService::run([] { return ZatcaInvoiceService::queueUnreported(ZatcaInvoiceService().settlingTime()); })
                      .result(),
                  3);
        const char *first = "SELECT status || '/' || COALESCE(lastRetry, '') FROM zatca_queue ORDER BY id LIMIT 1";
        if (killed) {
            killedAt("taken", [&] { resend(); });
            EXPECT_EQ(sqlvalue::text(t.db().queryValue(first)), QStringLiteral("pending/"));
        } else {
            t.db().execute("UPDATE zatca_queue SET status = 'sending', lastRetry = ? WHERE id = (SELECT MIN(id) FROM "
                           "zatca_queue)",
                           {nowLocalIso()});
        }
        resend();
        EXPECT_EQ(sentNumbers(), made);
        expectOneChain(sent());
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_documents"), 3);
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
    }
}

// Unsigned sales on either side of a walk step's edge (its last row, the next step's
// first, and the one after): each joins the queue once, over two steps, and is signed
// in the order made.
TEST_F(ZatcaChain, TheSalesAtAWalkStepsEdgeAreEachQueuedOnceAndSignedInOrder)
{
    neverSwitchedOn();
    switchOn(true);
    const qint64 step = ZatcaInvoiceService::kUnreportedStep;
    const qint64 mark = sqlvalue::integer(t.db().queryValue("SELECT salesFrom FROM zatca_unreported"));
    // The sales from the mark on, every one reported but the three at the edge.
    t.db().execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO sales_invoices (id, total_amount, tax_amount, discount_amount, final_amount, "
                   "selected_payment_method, selected_network_or_cash_payment, tax_percent, created_at) "
                   "SELECT ? + i, 10, 1.5, 0, 11.5, 'cash', 'cash_payment', 15, ? FROM n",
                   {step + 1, mark, nowLocalIso()});
    const std::vector<qint64> edge = {mark + step - 1, mark + step, mark + step + 1};
    t.db().execute("INSERT INTO zatca_documents (invoiceId, kind, uuid, hash, icv, status, createdAt) "
                   "SELECT CAST(id AS TEXT), 'invoice', 'u' || id, 'h', NULL, 'reported', created_at FROM sales_invoices "
                   "WHERE id NOT IN (?, ?, ?)",
                   {edge[0], edge[1], edge[2]});
    for (const qint64 id : edge)
        t.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                      "total_price, unit) VALUES (?, '7', 'قهوة', 1, 10, 10, '')",
                      {id});
    clock.advanceSecs(2 * 3600);
    ASSERT_EQ(SqliteService::run([] { return ZatcaInvoiceService::queueUnreported(ZatcaInvoiceService().settlingTime()); })
                  .result(),
              3);
    resend();
    resend();
    EXPECT_EQ(sentNumbers(), numbers({edge[0], edge[1], edge[2]}));
    expectOneChain(sent());
    EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
}

// A sale made while e-invoicing was off with the clock ahead (a day, a month), the clock
// put right, then more sales than one walk step takes: once e-invoicing is on again every
// one of them is signed at the next resend, in the order made, whatever the first one's
// stamp says.
TEST_F(ZatcaChain, ASaleStampedAheadOfTheClockIsSignedAndHoldsBackNoneAfterIt)
{
    for (const qint64 ahead : {qint64(24 * 3600), qint64(30 * 24 * 3600)}) {
        SCOPED_TRACE(ahead);
        neverSwitchedOn();
        switchOn(true);
        switchOn(false);
        std::vector<QString> made;
        clock.advanceSecs(ahead);
        made.push_back(QString::number(storeSale(5.0)));
        clock.advanceSecs(-ahead);
        for (qint64 i = 0; i < ZatcaInvoiceService::kUnreportedStep + 20; ++i)
            made.push_back(QString::number(storeSale(10.0 + i)));
        switchOn(true);
        resend();
        EXPECT_EQ(sentNumbers(), made);
        expectOneChain(sent());
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
        EXPECT_EQ(sqlvalue::integer(t.db().queryValue("SELECT salesFrom FROM zatca_unreported")),
                  made.back().toLongLong() + 1);
    }
}

// A sale stored by this program is its own save's to sign while that save is under way,
// however long ago its stamp says it was made: the walk leaves it, and its e-invoice is
// made once, by its save.
TEST_F(ZatcaChain, ASaleWhoseSaveIsUnderWayHereIsLeftToThatSave)
{
    neverSwitchedOn();
    switchOn(true);
    const qint64 item = t.addItem(t.addCategory(), QStringLiteral("شاي"), QStringLiteral("Tea"));
    t.addStock(item, QStringLiteral("default"), 50);
    const NewSalesInvoice sale = oneTeaSale(item);
    clock.advanceSecs(-24 * 3600);   // stamped a day behind
    const Json stored = SqliteService::run([sale] { return LocalSalesInvoiceData().createSalesInvoice(sale); }).result();
    clock.advanceSecs(24 * 3600);
    ASSERT_EQ(stored.value("status", ""), "success") << stored.dump();
    const QString number = QString::number(stored["invoice_id"].get<qint64>());
    EXPECT_EQ(SqliteService::run([] { return ZatcaInvoiceService::queueUnreported(ZatcaInvoiceService().settlingTime()); })
                  .result(),
              0);
    ASSERT_EQ(sell(number, 20.0)["offline"], false);
    resend();
    EXPECT_EQ(sentNumbers(), std::vector<QString>{number});
    EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_documents"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
}

// A file of an earlier version whose first switching on had the clock ahead (a day, a
// month), put right before a period switched off: opened by this version, the sales and
// the return of that period are signed after the documents already sent, in the order
// made, and the credit note names its sale, which the authority has. Whether the link was
// switched on again before the upgrade, or only after it.
TEST_F(ZatcaChain, AfterAnUpgradeTheOffPeriodAfterAClockAheadSwitchingOnIsSigned)
{
    for (const int version : {10, 11}) {
        for (const qint64 ahead : {qint64(24 * 3600), qint64(30 * 24 * 3600)}) {
            for (const bool onAgain : {true, false}) {
                SCOPED_TRACE(testing::Message() << version << " " << ahead << " " << onAgain);
                neverSwitchedOn();
                t.db().execute("DELETE FROM returns_sales_invoice_details");
                t.db().execute("DELETE FROM returns_sales_invoices");
                const qint64 before = storeSale(5.0);
                clock.advanceSecs(ahead);
                switchOn(true);
                clock.advanceSecs(-ahead);
                switchOn(false);
                const qint64 first = storeSale(10.0);
                const qint64 second = storeSale(20.0);
                clock.advanceSecs(60);
                const qint64 back = t.db().insert(
                    "INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
                    "final_return_amount, return_reason, refund_method, created_at) VALUES (?, 10, 15, 11.5, 'Damaged', "
                    "'cash', ?)",
                    {first, nowLocalIso()});
                t.db().execute("INSERT INTO returns_sales_invoice_details (return_invoice_id, original_item_id, product_id, "
                               "product_name, return_quantity, unit_price, return_amount, unit) SELECT ?, id, product_id, "
                               "product_name, 1, 10, 10, unit FROM sales_invoice_details WHERE invoice_id = ?",
                               {back, first});
                std::vector<QString> expected;
                if (onAgain) {
                    switchOn(true);
                    const qint64 later = storeSale(30.0);
                    ASSERT_EQ(sell(QString::number(later), 30.0)["offline"], false);
                    expected.push_back(QString::number(later));
                }
                if (version == 10)
                    t.db().execute("DROP TABLE zatca_unreported");
                else
                    t.db().execute("UPDATE zatca_unreported SET since = COALESCE((SELECT MIN(createdAt) FROM "
                                   "zatca_documents), since), salesFrom = (SELECT MAX(id) + 1 FROM sales_invoices), "
                                   "returnsFrom = ?",
                                   {back + 1});
                t.db().execute("PRAGMA user_version = " + std::to_string(version));
                t.reopen();
                if (!onAgain)
                    switchOn(true);
                clock.advanceSecs(2 * 3600);
                resend();
                resend();
                const std::vector<QString> documents = sent();
                // Before e-invoicing or not, the file cannot tell of the first sale: it may be signed too.
                std::vector<QString> numbersSent;
                for (size_t i = 0; i < documents.size(); ++i)
                    if (typeCodeOf(documents[i]) != QStringLiteral("388") || sentNumbers()[i] != QString::number(before))
                        numbersSent.push_back(sentNumbers()[i]);
                for (const qint64 n : {first, second, back})
                    expected.push_back(QString::number(n));
                EXPECT_EQ(numbersSent, expected);
                ASSERT_FALSE(documents.empty());
                EXPECT_EQ(typeCodeOf(documents.back()), QStringLiteral("381"));
                EXPECT_TRUE(documents.back().section(QStringLiteral("<cac:BillingReference>"), 1)
                                .section(QStringLiteral("</cac:BillingReference>"), 0, 0)
                                .contains(QStringLiteral("<cbc:ID>%1</cbc:ID>").arg(first)));
                expectOneChain(documents);
                EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
            }
        }
    }
}

// A sale whose document is kept and waits in the queue (the authority could not be
// reached) is never signed again, whichever road comes to it: its save's job coming late,
// its print, or the resend of a second row of it left unsigned, after or before its own.
// The print and the late job take the kept document's QR; the authority gets that
// document once, and the chain has one link for it.
TEST_F(ZatcaChain, ARecordThatHasItsDocumentIsNeverSignedAgain)
{
    enum Road { LateJob, Print, SecondRowAfter, SecondRowBefore };
    const struct {
        const char *name;
        Road road;
    } cases[] = {
        {"its save's job, late", LateJob},
        {"its print", Print},
        {"a second unsigned row after its own", SecondRowAfter},
        {"a second unsigned row before its own", SecondRowBefore},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startTheChainAfresh();
        gateway.reply(kTestPath, {503});
        ASSERT_EQ(sell(QStringLiteral("1"), 97.0)["queued"], true);
        gateway.reply(kTestPath, {401});
        const QString keptXml = sqlvalue::text(t.db().queryValue("SELECT xml FROM zatca_documents"));
        const QString keptQr = sqlvalue::text(t.db().queryValue("SELECT qrCode FROM zatca_documents"));
        ASSERT_FALSE(keptQr.isEmpty());

        switch (c.road) {
        case LateJob: {
            const Json again = sell(QStringLiteral("1"), 97.0);
            EXPECT_EQ(again["success"], true) << again.dump();
            EXPECT_EQ(json::toQString(again.value("qrCode", Json())), keptQr) << again.dump();
            break;
        }
        case Print: {
            ZatcaInvoiceService service;
            EXPECT_EQ(service.prepareInvoice(QStringLiteral("1"), line(97.0), 97.0 * 0.15, 97.0 * 1.15), keptQr);
            break;
        }
        case SecondRowAfter:
        case SecondRowBefore:
            t.db().execute("INSERT INTO zatca_queue (invoiceId, sellerName, totalAmount, taxAmount, items, invoiceType, "
                           "status, retryCount, createdAt, facts) SELECT invoiceId, sellerName, totalAmount, taxAmount, "
                           "items, invoiceType, 'pending', 0, createdAt, facts FROM zatca_queue");
            if (c.road == SecondRowBefore)
                t.db().execute("UPDATE zatca_queue SET id = id + 100 WHERE documentId IS NOT NULL");
            break;
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_documents"), 1);

        clock.advanceSecs(2 * 3600);
        resend();
        resend();
        const std::vector<QString> documents = sent();
        EXPECT_EQ(documents.size(), 1u);
        EXPECT_EQ(documents.empty() ? QString() : documents[0], keptXml);
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_documents"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
        if (c.road == LateJob) {
            // Later still, it says the authority has it.
            const Json late = sell(QStringLiteral("1"), 97.0);
            EXPECT_EQ(late["message"], "✓ الفاتورة مسجلة لدى الهيئة من قبل") << late.dump();
            EXPECT_EQ(json::toQString(late.value("qrCode", Json())), keptQr);
            EXPECT_EQ(sent().size(), 1u);
        }
        EXPECT_EQ(t.store().integer(ZatcaStation::kCounterKey), 1);
        // The next sale is the chain's next link.
        ASSERT_EQ(sell(QStringLiteral("2"), 10.0)["offline"], false);
        expectOneChain(sent());
        clock.advanceSecs(-2 * 3600);
    }
}

// The clock a month ahead while a sale's report could not go (the gateway failed it, so
// it waits out a retry pause; or its document was signed for the receipt and never
// reported), then put right while the authority takes documents again: the very next
// resend sends it.
TEST_F(ZatcaChain, ADocumentQueuedWhileTheClockWasAheadGoesAtTheFirstResendOnceItIsPutRight)
{
    const qint64 month = 30 * 24 * 3600;
    for (const bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "signed for its receipt, never reported" : "failed by the gateway");
        startTheChainAfresh();
        clock.advanceSecs(month);
        if (printed) {
            ZatcaInvoiceService service;
            ASSERT_TRUE(service.prepareInvoice(QStringLiteral("1"), line(97.0), 97.0 * 0.15, 97.0 * 1.15).has_value());
        } else {
            gateway.setDefaultReply({503, "{}"});
            ASSERT_EQ(sell(QStringLiteral("1"), 97.0)["queued"], true);
            gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
            gateway.clear();
        }
        clock.advanceSecs(-month);
        ASSERT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 1);
        resend();
        EXPECT_EQ(sent().size(), 1u);
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
    }
}

// A return of a sale made without VAT, both without their e-invoice: the walk's credit
// note, like the sale's invoice, states no VAT at any rate (outside the VAT's scope),
// whatever rate the return stored.
TEST_F(ZatcaChain, TheWalksCreditNoteForAReturnOfAnUntaxedSaleStatesNoVat)
{
    neverSwitchedOn();
    switchOn(true);
    clock.advanceSecs(60);
    const qint64 sale = t.db().insert(
        "INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
        "selected_network_or_cash_payment, tax_percent, created_at) VALUES (20, 0, 0, 20, 'cash', 'cash_payment', 15, ?)",
        {nowLocalIso()});
    t.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                  "total_price, unit) VALUES (?, '7', 'قهوة', 2, 10, 20, '')",
                  {sale});
    clock.advanceSecs(60);
    const qint64 back = t.db().insert(
        "INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
        "final_return_amount, return_reason, refund_method, created_at) VALUES (?, 10, 15, 10, 'Damaged', 'cash', ?)",
        {sale, nowLocalIso()});
    t.db().execute("INSERT INTO returns_sales_invoice_details (return_invoice_id, original_item_id, product_id, "
                   "product_name, return_quantity, unit_price, return_amount, unit) SELECT ?, id, product_id, "
                   "product_name, 1, 10, 10, unit FROM sales_invoice_details WHERE invoice_id = ?",
                   {back, sale});
    clock.advanceSecs(2 * 3600);
    resend();
    const std::vector<QString> documents = sent();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(sentNumbers(), numbers({sale, back}));
    EXPECT_EQ(typeCodeOf(documents[1]), QStringLiteral("381"));
    for (const QString &xml : documents) {
        EXPECT_TRUE(xml.contains(QStringLiteral(">O</cbc:ID>"))) << xml.toStdString();
        EXPECT_FALSE(xml.contains(QStringLiteral(">S</cbc:ID>"))) << xml.toStdString();
        EXPECT_FALSE(xml.contains(QStringLiteral("<cbc:Percent>"))) << xml.toStdString();
    }
    if (zatca_authority::rulesAvailable())
        for (const QStringList &errors : zatca_authority::ruleErrors(documents))
            EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Two sales, or two returns, stored by this program with their saves under way: the walk
// leaves both to their saves. The second's save signs it; the first's never comes, and
// once the settling time is over the walk still finds the first, which is signed then:
// each once, the chain unbroken.
TEST_F(ZatcaChain, RecordsWhoseSavesAreUnderWayHereAreLeftToThemAndTheFirstIsNotPassedBy)
{
    const qint64 item = t.addItem(t.addCategory(), QStringLiteral("شاي"), QStringLiteral("Tea"));
    t.addStock(item, QStringLiteral("default"), 500);
    const auto storedSale = [&] {
        const NewSalesInvoice sale = oneTeaSale(item);
        const Json stored = SqliteService::run([sale] { return LocalSalesInvoiceData().createSalesInvoice(sale); }).result();
        EXPECT_EQ(stored.value("status", ""), "success") << stored.dump();
        return QString::number(stored.value("invoice_id", qint64(0)));
    };
    const auto walk = [](std::chrono::seconds settling) {
        return SqliteService::run([settling] { return ZatcaInvoiceService::queueUnreported(settling); }).result();
    };
    for (const bool returns : {false, true}) {
        SCOPED_TRACE(returns ? "two returns" : "two sales");
        neverSwitchedOn();
        t.db().execute("DELETE FROM returns_sales_invoice_details");
        t.db().execute("DELETE FROM returns_sales_invoices");
        switchOn(true);
        einvoice_saves::clear();
        std::vector<QString> expected;
        std::vector<QString> underWay;
        std::vector<QString> sold;
        for (int i = 0; i < 2; ++i) {
            const QString number = storedSale();
            if (!returns) {
                underWay.push_back(number);
                continue;
            }
            ASSERT_EQ(sell(number, 20.0)["offline"], false);
            expected.push_back(number);
            sold.push_back(number);
            ReturnForm form;
            form.originalInvoiceId = number.toLongLong();
            form.returnItems = Json::array({Json{
                {"original_item_id", count("SELECT MAX(id) FROM sales_invoice_details")}, {"product_id", item},
                {"product_name", "شاي"}, {"return_quantity", 1.0}, {"unit_price", 20.0}, {"return_amount", 20.0},
                {"unit", "default"}}});
            form.returnReason = QStringLiteral("Damaged");
            form.totalReturnAmount = QStringLiteral("20.00");
            form.taxReturnPercent = QStringLiteral("15.00");
            form.finalReturnAmount = QStringLiteral("23.00");
            form.refundMethod = QStringLiteral("cash");
            const Json back = SqliteService::run([form] { return LocalReturnsSalesInvoiceData().processReturn(form, "1"); })
                                  .result();
            ASSERT_EQ(back.value("status", ""), "success") << back.dump();
            underWay.push_back(json::toQString(back["return_invoice_id"]));
        }
        EXPECT_EQ(walk(ZatcaInvoiceService().settlingTime()), 0);
        // The second record's own save signs it.
        ZatcaInvoiceService service;
        service.api().setTimeouts(2s, 2s);
        const Json second =
            returns ? coro::wait(service.processCreditNote(underWay[1], sold[1], line(20.0), QStringLiteral("Hope Store"), 3,
                                                           23, QStringLiteral("Damaged"), 15.0, std::nullopt))
                    : coro::wait(service.processInvoice(underWay[1], line(20.0), QStringLiteral("Hope Store"), 3, 23));
        ASSERT_EQ(second["offline"], false) << second.dump();
        expected.push_back(underWay[1]);
        // The first's settling time is over.
        EXPECT_EQ(walk(0s), 1);
        resend();
        expected.push_back(underWay[0]);
        EXPECT_EQ(sentNumbers(), expected);
        expectOneChain(sent());
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_documents"), qint64(expected.size()));
        EXPECT_EQ(count("SELECT COUNT(*) FROM zatca_queue"), 0);
    }
}

// However many rows lie past the mark, one walk reaches the last of them, sales and
// returns alike, whether the step before it ends just before that row, on it or just after.
TEST_F(ZatcaChain, OneWalkReachesTheLastRowWhereverItsStepsEnd)
{
    const qint64 step = ZatcaInvoiceService::kUnreportedStep;
    for (const bool returns : {false, true}) {
        for (const qint64 last : {step - 1, step, step + 1}) {
            SCOPED_TRACE(testing::Message() << (returns ? "returns" : "sales") << ", the last row " << last
                                            << " past the mark");
            neverSwitchedOn();
            t.db().execute("DELETE FROM returns_sales_invoice_details");
            t.db().execute("DELETE FROM returns_sales_invoices");
            switchOn(true);
            // The sale the returns are of has its e-invoice.
            const qint64 sale = returns ? storeSale(10.0) : 0;
            if (returns)
                ASSERT_EQ(sell(QString::number(sale), 10.0)["offline"], false);
            const char *markColumn = returns ? "returnsFrom" : "salesFrom";
            const qint64 mark = sqlvalue::integer(
                t.db().queryValue(std::string("SELECT ") + markColumn + " FROM zatca_unreported"));
            const char *recursive = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ";
            if (returns)
                t.db().execute(std::string(recursive)
                                   + "INSERT INTO returns_sales_invoices (id, original_invoice_id, total_return_amount, "
                                     "tax_return_percent, final_return_amount, return_reason, refund_method, created_at) "
                                     "SELECT ? + i, ?, 10, 15, 11.5, 'Damaged', 'cash', ? FROM n",
                               {last, mark, sale, nowLocalIso()});
            else
                t.db().execute(std::string(recursive)
                                   + "INSERT INTO sales_invoices (id, total_amount, tax_amount, discount_amount, "
                                     "final_amount, selected_payment_method, selected_network_or_cash_payment, "
                                     "tax_percent, created_at) SELECT ? + i, 10, 1.5, 0, 11.5, 'cash', 'cash_payment', "
                                     "15, ? FROM n",
                               {last, mark, nowLocalIso()});
            // Every one has its e-invoice but the last two.
            t.db().execute(std::string("INSERT INTO zatca_documents (invoiceId, kind, uuid, hash, icv, status, createdAt) "
                                       "SELECT CAST(id AS TEXT), ?, 'u' || id, 'h', NULL, 'reported', created_at FROM ")
                               + (returns ? "returns_sales_invoices" : "sales_invoices") + " WHERE id >= ? AND id < ?",
                           {QString::fromLatin1(returns ? "credit_note" : "invoice"), mark, mark + last - 1});
            clock.advanceSecs(2 * 3600);
            EXPECT_EQ(SqliteService::run([] { return ZatcaInvoiceService::queueUnreported(ZatcaInvoiceService().settlingTime()); })
                          .result(),
                      2);
            EXPECT_EQ(sqlvalue::integer(t.db().queryValue(std::string("SELECT ") + markColumn + " FROM zatca_unreported")),
                      mark + last + 1);
        }
    }
}
