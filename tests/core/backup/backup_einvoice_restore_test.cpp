// Restoring an older Local backup gives no invoice or return number the tax authority
// already has, and the e-invoicing chain (counter and previous hash) goes on from the
// newest document: the shop's e-invoices are made by the real service and reported to a
// loopback gateway.
#include "backup_fixture.h"

#include "backup/auto_backup_service.h"
#include "backup/backup_controller.h"
#include "backup/backup_einvoice_record.h"
#include "core/services/local_schema.h"
#include "platform/clock.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_station.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <csignal>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const QByteArray kTestPath = "/e-invoicing/developer-portal/compliance";
const QByteArray kReportPath = "/e-invoicing/developer-portal/invoices/reporting/single";

// What one document sent to the gateway says of itself.
struct Sent {
    QString number;     // Invoice/ID
    QString typeCode;   // 388 invoice, 381 credit note
    qint64 counter = 0; // ICV
    QString previousHash;
    QString hash;
    QString total;      // PayableAmount
};

Sent readSent(const ZatcaFakeGateway::Request &r)
{
    const QString xml = QString::fromUtf8(
        QByteArray::fromBase64(QByteArray::fromStdString(Json::parse(r.body.toStdString())["invoice"].get<std::string>())));
    Sent s;
    // The document's own number: the ID directly under Invoice.
    QStringList path;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && s.number.isEmpty()) {
        reader.readNext();
        if (reader.isStartElement())
            path << reader.name().toString();
        else if (reader.isEndElement())
            path.removeLast();
        else if (reader.isCharacters() && path == QStringList{QStringLiteral("Invoice"), QStringLiteral("ID")})
            s.number = reader.text().toString();
    }
    s.typeCode = xml.section(QStringLiteral("<cbc:InvoiceTypeCode"), 1).section(QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
    s.counter = xml.section(QStringLiteral("<cbc:ID>ICV</cbc:ID>"), 1)
                    .section(QStringLiteral("<cbc:UUID>"), 1)
                    .section(QStringLiteral("</cbc:UUID>"), 0, 0)
                    .toLongLong();
    s.previousHash = xml.section(QStringLiteral("<cbc:ID>PIH</cbc:ID>"), 1).section(QStringLiteral("\">"), 1).section(QLatin1Char('<'), 0, 0);
    s.hash = zatca_document::invoiceHash(xml);
    s.total = xml.section(QStringLiteral("<cbc:PayableAmount"), 1).section(QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
    return s;
}

class EInvoiceRestoreTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        Clock::install(&clock);
        db.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        service.api().setTimeouts(300ms, 300ms);
        ZatcaSettings settings = zatcaSellerSettings();
        const QByteArray key = ZatcaStation(db.store()).makePrivateKey();
        settings.csid = QString::fromLatin1(zatca_authority::certificateFor(key).toBase64());
        settings.secret = QStringLiteral("SECRET");
        settings.isActive = true;
        settings.isProduction = false;
        store.saveSettings(settings);
        gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
    }
    void TearDown() override
    {
        Clock::install(nullptr);
        BackupTest::TearDown();
    }

    // A cash sale saved as the shop saves it (its number is the row's), then reported
    // (unless `report` is false: a backup taken before its e-invoice was made).
    qint64 sell(double total, bool report = true)
    {
        clock.advanceSecs(60);
        const double tax = total * 15 / 115;
        const qint64 id = db.db().insert(
            "INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
            "selected_network_or_cash_payment, user_id, created_at) VALUES (?, ?, 0, ?, 'cash', 'cash_payment', 1, ?)",
            {total - tax, tax, total, localIsoTimestamp(clock.now())});
        if (!report)
            return id;
        const Json items = Json::array({Json{{"product_id", "7"}, {"product_name", "قهوة"}, {"quantity", 1},
                                             {"unit_price", total - tax}, {"total_price", total - tax}, {"unit", "كوب"},
                                             {"addons", Json::array()}, {"addons_price", 0}}});
        QCoro::waitFor(service.processInvoice(QString::number(id), items, QStringLiteral("Hope Store"), tax, total, {}));
        return id;
    }
    // A return of a sale, saved and sent as its credit note.
    qint64 giveBack(qint64 invoice)
    {
        clock.advanceSecs(60);
        const qint64 id = db.db().insert(
            "INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
            "final_return_amount) VALUES (?, 50, 15, 57.5)",
            {invoice});
        const Json items = Json::parse(R"([{"product_id":"7","product_name":"قهوة","quantity":1,"unit_price":50.0,)"
                                       R"("total_price":50.0,"unit":"كوب","addons":[],"addons_price":0}])");
        QCoro::waitFor(service.processCreditNote(QString::number(id), QString::number(invoice), items,
                                                 QStringLiteral("Hope Store"), 7.5, 57.5, QStringLiteral("x"), 15.0,
                                                 std::nullopt));
        return id;
    }

    std::vector<Sent> sent() const
    {
        std::vector<Sent> out;
        for (const auto &r : gateway.requests())
            if (r.path == kReportPath && !r.body.isEmpty())
                out.push_back(readSent(r));
        return out;
    }
    // Documents the authority accepted, by type code and number: none twice.
    std::set<std::pair<QString, QString>> reportedNumbers()
    {
        std::set<std::pair<QString, QString>> out;
        for (const SqlRow &row : db.db().query("SELECT kind, invoiceId FROM zatca_documents WHERE status IN ('reported', 'cleared')"))
            out.emplace(sqlvalue::text(row["kind"]), sqlvalue::text(row["invoiceId"]));
        return out;
    }
    qint64 documents(const char *where = "1")
    {
        return sqlvalue::integer(db.db().queryValue(std::string("SELECT count(*) FROM zatca_documents WHERE ") + where));
    }
    // The newest document of the chain: its counter and hash.
    std::pair<qint64, QString> newestLink()
    {
        const SqlRow row = db.db().queryFirst("SELECT icv, hash FROM zatca_documents ORDER BY icv DESC LIMIT 1");
        return {sqlvalue::integer(row["icv"]), sqlvalue::text(row["hash"])};
    }

    // A shop that sold and returned before its backup, then more after it: three sales
    // and a return in the backup; two sales and a return reported since, and one sale
    // signed while the gateway was away, waiting in the queue.
    QString shopWithABackupAndLaterSales()
    {
        sell(105.23);
        sell(20);
        const qint64 third = sell(30);
        giveBack(third);
        const Result made = backup(false, {});
        EXPECT_TRUE(made.success) << made.error.toStdString();
        const qint64 fourth = sell(79.93);
        sell(40);
        giveBack(fourth);
        gateway.reply(kTestPath, {503});
        sell(60);
        gateway.reply(kTestPath, {401});
        EXPECT_EQ(documents(), 8);
        EXPECT_EQ(documents("status IN ('reported', 'cleared')"), 7);
        return made.data.toString();
    }

    ZatcaScopedTimeZone zone{"Asia/Riyadh"};
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::LocalTime)};
    ZatcaFakeGateway gateway;
    ZatcaDatabase store;
    ZatcaInvoiceService service;
};

} // namespace

// After the older backup is restored, the next sale and the next
// return take numbers the authority never had, the chain goes on from the newest
// document, the waiting sale is still sent once, and the administrator is told how many
// reported documents the backup did not hold.
TEST_F(EInvoiceRestoreTest, AfterAnOlderBackupNoReportedNumberIsGivenAgainAndTheChainGoesOn)
{
    const QString older = shopWithABackupAndLaterSales();
    const auto before = reportedNumbers();
    const auto [counter, hash] = newestLink();
    ASSERT_EQ(counter, 8);

    const Result restored = restore(older);
    ASSERT_TRUE(restored.success) << restored.error.toStdString();
    // The shop's own rows are the backup's ...
    EXPECT_EQ(db.count("sales_invoices"), 3);
    EXPECT_EQ(db.count("returns_sales_invoices"), 1);
    // ... its e-invoicing record the station's: all eight documents, as the authority knows them.
    EXPECT_EQ(documents(), 8);
    EXPECT_EQ(reportedNumbers(), before);
    EXPECT_EQ(newestLink(), std::make_pair(counter, hash));
    ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
    const backup_einvoice::Carried carried = *BackupManager::instance().lastRestoreCarried;
    EXPECT_EQ(carried.documentsAdded, 4);
    EXPECT_EQ(carried.reportedNotInBackup, 3);
    EXPECT_EQ(carried.nextInvoice, 7);
    EXPECT_EQ(carried.nextReturn, 3);
    const QString told = backup_einvoice::notice(carried);
    EXPECT_TRUE(told.contains(QStringLiteral("3"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("هيئة الزكاة والضريبة والجمارك"))) << told.toStdString();

    gateway.clear();
    const qint64 next = sell(12.5);
    EXPECT_EQ(next, 7);   // after the sale still waiting (6), never 4, 5 or 6 again
    const qint64 nextReturn = giveBack(next);
    EXPECT_EQ(nextReturn, 3);
    const std::vector<Sent> after = sent();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].number, QStringLiteral("7"));
    EXPECT_EQ(after[0].counter, 9);
    EXPECT_EQ(after[0].previousHash, hash);
    EXPECT_EQ(after[1].number, QStringLiteral("3"));
    EXPECT_EQ(after[1].typeCode, QStringLiteral("381"));
    EXPECT_EQ(after[1].counter, 10);
    EXPECT_EQ(after[1].previousHash, after[0].hash);

    // The sale signed before the restore is still sent, as it was signed, once.
    clock.advanceSecs(3600);
    QCoro::waitFor(service.processPendingInvoices());
    const std::vector<Sent> resent = sent();
    ASSERT_EQ(resent.size(), 3u);
    EXPECT_EQ(resent[2].number, QStringLiteral("6"));
    EXPECT_EQ(resent[2].counter, 8);
    EXPECT_EQ(documents("status = 'signed'"), 0);
    // No number of either kind was ever reported twice, and no counter was used twice.
    std::set<std::pair<QString, QString>> numbers;
    std::set<qint64> counters;
    for (const SqlRow &row : db.db().query("SELECT kind, invoiceId, icv FROM zatca_documents")) {
        EXPECT_TRUE(numbers.emplace(sqlvalue::text(row["kind"]), sqlvalue::text(row["invoiceId"])).second)
            << row.dump();
        EXPECT_TRUE(counters.insert(sqlvalue::integer(row["icv"])).second) << row.dump();
    }
    EXPECT_EQ(numbers.size(), 10u);
    EXPECT_EQ(sqlvalue::integer(db.db().queryValue("SELECT count(*) FROM zatca_queue")), 0);
}

// Backup B holds sale 3 (85.10) whose e-invoice was not made yet. The shop went back to
// an older backup A, sold again, and that sale took number 3 and was reported (51.75).
// Restoring B then: the authority's invoice 3 stays the 51.75 sale, B's sale takes the
// next number, is reported under it with its own amount and prints its own QR; the one
// reported document B lacked is told, and so is the new number.
TEST_F(EInvoiceRestoreTest, ABackupSaleWhoseNumberTheAuthorityHoldsForAnotherSaleIsReportedUnderANewNumber)
{
    sell(10);
    sell(20);
    const Result a = backup(false, {});
    ASSERT_TRUE(a.success) << a.error.toStdString();
    const qint64 unreported = sell(85.10, false);
    db.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                   "addons_price, total_price, unit) VALUES (?, '7', 'قهوة', 1, 74, 0, 74, 'كوب')",
                   {unreported});
    clock.advanceSecs(60);
    const Result b = backup(false, {});
    ASSERT_TRUE(b.success) << b.error.toStdString();
    ASSERT_TRUE(restore(a.data.toString()).success);
    const qint64 other = sell(51.75);
    ASSERT_EQ(other, unreported);
    const QString reportedQr = *ZatcaDatabase().printedQr(QStringLiteral("invoice"), QString::number(other));

    const Result restored = restore(b.data.toString());
    ASSERT_TRUE(restored.success) << restored.error.toStdString();
    ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
    const backup_einvoice::Carried carried = *BackupManager::instance().lastRestoreCarried;
    // Exactly one reported document was missing from the backup: that one is told too.
    EXPECT_EQ(carried.reportedNotInBackup, 1);
    const qint64 renumbered = other + 1;
    const QString told = backup_einvoice::notice(carried);
    EXPECT_TRUE(told.contains(trKey("backup_restore_einvoice_kept")
                                  .replace(QStringLiteral("{count}"), QStringLiteral("1"))
                                  .replace(QStringLiteral("{invoice}"), QString::number(renumbered + 1))
                                  .replace(QStringLiteral("{return}"), QStringLiteral("1"))))
        << told.toStdString();
    EXPECT_EQ(carried.renumbered, (std::vector<std::pair<qint64, qint64>>{{other, renumbered}}));
    EXPECT_EQ(carried.nextInvoice, renumbered + 1);
    EXPECT_TRUE(told.contains(trKey("backup_restore_einvoice_renumbered_sale")
                                  .replace(QStringLiteral("{old}"), QString::number(other))
                                  .replace(QStringLiteral("{new}"), QString::number(renumbered))))
        << told.toStdString();

    // B's sale, with its line, under its new number; number 3 is the authority's other sale.
    EXPECT_TRUE(db.db().queryValue("SELECT id FROM sales_invoices WHERE id = ?", {other}).is_null());
    EXPECT_NEAR(sqlvalue::number(db.db().queryValue("SELECT final_amount FROM sales_invoices WHERE id = ?", {renumbered})),
                85.10, 1e-9);
    EXPECT_EQ(sqlvalue::integer(db.db().queryValue("SELECT count(*) FROM sales_invoice_details WHERE invoice_id = ?",
                                                   {renumbered})),
              1);
    EXPECT_EQ(*ZatcaDatabase().printedQr(QStringLiteral("invoice"), QString::number(other)), reportedQr);
    // The report summaries still add up to the sales and lines the file holds.
    EXPECT_EQ(sqlvalue::integer(db.db().queryValue("SELECT TOTAL(invoices) FROM sales_day_hours")), db.count("sales_invoices"));
    EXPECT_EQ(sqlvalue::integer(db.db().queryValue("SELECT TOTAL(lines) FROM sales_product_months")),
              db.count("sales_invoice_details"));

    gateway.clear();
    clock.advanceSecs(3600);
    QCoro::waitFor(service.processPendingInvoices());
    const std::vector<Sent> reported = sent();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].number, QString::number(renumbered));
    EXPECT_EQ(reported[0].total, QStringLiteral("85.10"));
    const std::optional<QString> qr = ZatcaDatabase().printedQr(QStringLiteral("invoice"), QString::number(renumbered));
    ASSERT_TRUE(qr);
    EXPECT_EQ(qrRecords(*qr)[4], QByteArray("85.10"));
    EXPECT_EQ(sell(5), renumbered + 1);
}

// The same for a sales return: backup B holds return 2, whose credit note was not made
// yet; back on backup A the shop returned again, and that return took number 2 and was
// reported. Restoring B, its return takes number 3 and its credit note is reported
// under it, with its own amount.
TEST_F(EInvoiceRestoreTest, ABackupReturnWhoseNumberTheAuthorityHoldsForAnotherReturnIsReportedUnderANewNumber)
{
    const qint64 sale = sell(100);
    giveBack(sale);
    const Result a = backup(false, {});
    ASSERT_TRUE(a.success) << a.error.toStdString();
    clock.advanceSecs(60);
    const qint64 unreported = db.db().insert(
        "INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
        "final_return_amount, created_at) VALUES (?, 20, 15, 23, ?)",
        {sale, localIsoTimestamp(clock.now())});
    clock.advanceSecs(60);
    const Result b = backup(false, {});
    ASSERT_TRUE(b.success) << b.error.toStdString();
    ASSERT_TRUE(restore(a.data.toString()).success);
    const qint64 other = giveBack(sale);
    ASSERT_EQ(other, unreported);

    ASSERT_TRUE(restore(b.data.toString()).success);
    ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
    const backup_einvoice::Carried carried = *BackupManager::instance().lastRestoreCarried;
    const qint64 renumbered = other + 1;
    EXPECT_EQ(carried.renumberedReturns, (std::vector<std::pair<qint64, qint64>>{{other, renumbered}}));
    EXPECT_TRUE(carried.renumbered.empty());
    EXPECT_EQ(carried.nextReturn, renumbered + 1);
    EXPECT_TRUE(backup_einvoice::notice(carried).contains(trKey("backup_restore_einvoice_renumbered_return")
                                                              .replace(QStringLiteral("{old}"), QString::number(other))
                                                              .replace(QStringLiteral("{new}"), QString::number(renumbered))));
    EXPECT_TRUE(db.db().queryValue("SELECT id FROM returns_sales_invoices WHERE id = ?", {other}).is_null());
    EXPECT_NEAR(sqlvalue::number(db.db().queryValue("SELECT final_return_amount FROM returns_sales_invoices WHERE id = ?",
                                                    {renumbered})),
                23, 1e-9);

    gateway.clear();
    clock.advanceSecs(3600);
    QCoro::waitFor(service.processPendingInvoices());
    const std::vector<Sent> reported = sent();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].typeCode, QStringLiteral("381"));
    EXPECT_EQ(reported[0].number, QString::number(renumbered));
    EXPECT_EQ(reported[0].total, QStringLiteral("23.00"));
}

// The administrator reads the count on the backup screen's message, in its language.
TEST_F(EInvoiceRestoreTest, TheAdministratorIsToldHowManyReportedDocumentsTheBackupLacked)
{
    const QString older = shopWithABackupAndLaterSales();
    const std::optional<BackupInfo> info = [&]() -> std::optional<BackupInfo> {
        for (const BackupInfo &b : BackupManager::instance().getBackupsList())
            if (b.filePath == older)
                return b;
        return std::nullopt;
    }();
    ASSERT_TRUE(info);
    BackupController controller;
    BackupManager::instance().lastRestoreTime.reset();
    snacks.snacks.clear();
    coro::wait(controller.restoreEnhancedBackup(*info));
    ASSERT_FALSE(snacks.snacks.empty());
    const QString message = snacks.snacks.back().message;
    EXPECT_TRUE(message.startsWith(trKey("1717"))) << message.toStdString();
    EXPECT_TRUE(message.contains(trKey("backup_restore_einvoice_kept")
                                     .replace(QStringLiteral("{count}"), QStringLiteral("3"))
                                     .replace(QStringLiteral("{invoice}"), QStringLiteral("7"))
                                     .replace(QStringLiteral("{return}"), QStringLiteral("3"))))
        << message.toStdString();
}

// A backup taken before e-invoicing began, restored after the link was switched on
// and off again: the sales and the return made after the restore, while it was off,
// are signed once it is on again, as they would have been without the restore; the
// sale of the backup, made before the link was ever on, is not.
TEST_F(EInvoiceRestoreTest, ARestoreKeepsWhereTheSalesThatMayLackTheirEInvoiceBegin)
{
    db.db().execute("DELETE FROM zatca_settings");
    db.db().execute("DELETE FROM zatca_unreported");
    ZatcaSettings settings;
    const auto withLine = [this](qint64 sale, double total) {
        db.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                       "total_price, unit) VALUES (?, '7', 'قهوة', 1, ?, ?, 'كوب')",
                       {sale, total / 1.15, total / 1.15});
    };
    const qint64 first = sell(115, false);
    withLine(first, 115);
    const Result made = backup(false, {});
    ASSERT_TRUE(made.success) << made.error.toStdString();
    const auto link = [&](bool on) {
        clock.advanceSecs(60);
        settings = zatcaSellerSettings();
        settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(db.store()).privateKey()).toBase64());
        settings.secret = QStringLiteral("SECRET");
        settings.isActive = on;
        settings.lastSync = on ? std::optional<QDateTime>(clock.now()) : std::nullopt;
        store.saveSettings(settings);
    };
    link(true);    // onboarding
    link(false);   // the compliance step again
    const Result restored = restore(made.data.toString());
    ASSERT_TRUE(restored.success) << restored.error.toStdString();
    const qint64 second = sell(23, false);
    withLine(second, 23);
    const qint64 third = sell(34.5, false);
    withLine(third, 34.5);
    clock.advanceSecs(60);
    const qint64 back = db.db().insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, "
                                       "tax_return_percent, final_return_amount, return_reason, refund_method, created_at) "
                                       "VALUES (?, 100, 15, 115, 'x', 'cash', ?)",
                                       {first, localIsoTimestamp(clock.now())});
    db.db().insert("INSERT INTO returns_sales_invoice_details (return_invoice_id, original_item_id, product_id, product_name, "
                   "return_quantity, unit_price, return_amount, unit) SELECT ?, id, product_id, product_name, 1, 100, 100, "
                   "unit FROM sales_invoice_details WHERE invoice_id = ?",
                   {back, first});
    link(true);
    gateway.clear();
    for (int resend = 0; resend < 2; ++resend) {
        clock.advanceSecs(3600);
        QCoro::waitFor(service.processPendingInvoices());
    }
    const std::vector<Sent> after = sent();
    std::vector<std::pair<QString, QString>> documents;
    for (const Sent &d : after)
        documents.emplace_back(d.typeCode, d.number);
    EXPECT_EQ(documents, (std::vector<std::pair<QString, QString>>{{QStringLiteral("388"), QString::number(second)},
                                                                   {QStringLiteral("388"), QString::number(third)},
                                                                   {QStringLiteral("381"), QString::number(back)}}));
    EXPECT_EQ(sqlvalue::integer(db.db().queryValue("SELECT count(*) FROM zatca_queue")), 0);
}
// A backup that holds every document restores as it was, and nothing is told.
TEST_F(EInvoiceRestoreTest, ABackupHoldingEveryDocumentRestoresAsItWasAndNothingIsTold)
{
    const qint64 first = sell(10);
    giveBack(first);
    sell(20);
    const auto before = tables();
    const Result made = backup(false, {});
    ASSERT_TRUE(made.success) << made.error.toStdString();
    changeData();
    const Result restored = restore(made.data.toString());
    ASSERT_TRUE(restored.success) << restored.error.toStdString();
    EXPECT_EQ(tables(), before);
    ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
    EXPECT_EQ(BackupManager::instance().lastRestoreCarried->documentsAdded, 0);
    EXPECT_EQ(BackupManager::instance().lastRestoreCarried->reportedNotInBackup, 0);
    EXPECT_EQ(backup_einvoice::notice(*BackupManager::instance().lastRestoreCarried), QString());
    EXPECT_EQ(sell(5), 3);
}

// A backup restored on a station that never e-invoiced (a new machine: its settings
// store holds no chain) keeps the backup's own record, and the chain goes on from the
// backup's newest document instead of starting again at 1.
TEST_F(EInvoiceRestoreTest, OnAStationThatNeverEInvoicedTheChainGoesOnFromTheBackup)
{
    sell(10);
    sell(20);
    const auto [counter, hash] = newestLink();
    const Result made = backup(false, {});
    ASSERT_TRUE(made.success) << made.error.toStdString();
    // A new station: no e-invoicing record and no chain in its store, the same key.
    db.db().execute("DELETE FROM zatca_documents");
    db.db().execute("DELETE FROM zatca_logs");
    db.store().remove(QString::fromLatin1(ZatcaStation::kCounterKey));
    db.store().remove(QString::fromLatin1(ZatcaStation::kPreviousHashKey));
    ZatcaSettings kept = *store.getSettings();
    db.db().execute("DELETE FROM zatca_settings");
    const Result restored = restore(made.data.toString());
    ASSERT_TRUE(restored.success) << restored.error.toStdString();
    EXPECT_EQ(documents(), 2);
    ASSERT_TRUE(store.getSettings());
    EXPECT_EQ(store.getSettings()->csid, kept.csid);
    gateway.clear();
    EXPECT_EQ(sell(5), 3);
    const std::vector<Sent> after = sent();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].counter, counter + 1);
    EXPECT_EQ(after[0].previousHash, hash);
}

// A restore killed while it carries the record over, or while it writes the carried
// file into the live one, leaves the old file; killed once that is written, the restored
// and carried file. Never half of either.
TEST_F(EInvoiceRestoreTest, ARestoreKilledDuringTheCarryOverLeavesTheOldOrTheCarriedFile)
{
    {
        // More pages than one copy step, so a kill can land half-way through the write.
        Transaction txn(db.db());
        const std::string note(1000, 'n');
        for (int i = 0; i < 45000; ++i)
            txn.insert("INSERT INTO expenses (expense_title, expense_description, expense_amount, expense_category, "
                       "expense_date) VALUES ('x', ?, '1', 'c', '2024-03-05')",
                       {note});
        txn.commit();
    }
    const QString older = shopWithABackupAndLaterSales();
    const auto old = tables();
    struct Case {
        const char *step;
        bool carriedFile;   // what the next start finds
    };
    for (const Case c : {Case{"carried", false}, Case{"applying", false}, Case{"applied", true}}) {
        SCOPED_TRACE(c.step);
        const QString work = SqliteService::databaseFolder() + QStringLiteral("/backup_work/op-killed");
        QDir().mkpath(work);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string step = c.step;
            BackupManager::instance().testFault = [step](const char *at) {
                if (step == at)
                    raise(SIGKILL);
            };
            backup_einvoice::Carried carried;
            BackupManager::instance().restoreLocalNow(older, work + QStringLiteral("/restore.carried"), &carried);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        db.reopen();   // the next start
        EXPECT_EQ(sqlvalue::text(db.db().queryValue("PRAGMA integrity_check")), QStringLiteral("ok"));
        if (!c.carriedFile) {
            EXPECT_EQ(tables(), old);
        } else {
            EXPECT_EQ(db.count("sales_invoices"), 3);
            EXPECT_EQ(db.count("expenses"), 45000);
            EXPECT_EQ(documents(), 8);
            EXPECT_EQ(sqlvalue::integer(db.db().queryValue("SELECT seq FROM sqlite_sequence WHERE name = 'sales_invoices'")), 6);
        }
        snacks.snacks.clear();
        AutoBackupService service;
        service.onInit();
        EXPECT_FALSE(QFile::exists(work));
        // Killed once the backup was in: the count of reported documents it lacked is
        // told at this start, once.
        const QString notice = trKey("backup_restore_einvoice_kept")
                                   .replace(QStringLiteral("{count}"), QStringLiteral("3"))
                                   .replace(QStringLiteral("{invoice}"), QStringLiteral("7"))
                                   .replace(QStringLiteral("{return}"), QStringLiteral("3"));
        const auto told = [&] {
            return std::count_if(snacks.snacks.begin(), snacks.snacks.end(),
                                 [&](const auto &snack) { return snack.message.contains(notice); });
        };
        if (c.carriedFile)
            EXPECT_TRUE(QTest::qWaitFor([&] { return told() == 1; }, 5000));
        service.onClose();
        AutoBackupService again;
        again.onInit();
        SqliteService::workerPool().waitForDone();
        QCoreApplication::processEvents();
        EXPECT_EQ(told(), c.carriedFile ? 1 : 0);
        again.onClose();
    }
}

// A backup whose documents run to higher row ids than the station's (a file of another
// history): the documents it lacks are numbered on after its own, and the sale still
// waiting is sent as it was signed, never signed again.
TEST_F(EInvoiceRestoreTest, AWaitingSaleIsSentAsSignedWhenTheBackupsDocumentIdsRunAhead)
{
    sell(105.23);
    sell(20);
    db.db().execute("INSERT INTO zatca_documents (id, invoiceId, kind, uuid, status) "
                    "VALUES (50, 'x', 'invoice', 'another-history', 'rejected')");
    const Result made = backup(false, {});
    ASSERT_TRUE(made.success) << made.error.toStdString();
    db.db().execute("DELETE FROM zatca_documents WHERE id = 50");
    db.db().execute("UPDATE sqlite_sequence SET seq = 2 WHERE name = 'zatca_documents'");
    sell(40);
    gateway.reply(kTestPath, {503});
    sell(60);
    gateway.reply(kTestPath, {401});
    const SqlRow waiting = db.db().queryFirst("SELECT id, hash, icv FROM zatca_documents WHERE status = 'signed'");
    ASSERT_FALSE(waiting.is_null());
    ASSERT_EQ(sqlvalue::integer(waiting["id"]), 4);

    const Result restored = restore(made.data.toString());
    ASSERT_TRUE(restored.success) << restored.error.toStdString();
    gateway.clear();
    clock.advanceSecs(3600);
    QCoro::waitFor(service.processPendingInvoices());
    const std::vector<Sent> resent = sent();
    ASSERT_EQ(resent.size(), 1u);
    EXPECT_EQ(resent[0].counter, sqlvalue::integer(waiting["icv"]));
    EXPECT_EQ(resent[0].hash, sqlvalue::text(waiting["hash"]));
    EXPECT_EQ(documents("status = 'signed'"), 0);
    EXPECT_EQ(sqlvalue::integer(db.db().queryValue("SELECT count(*) FROM zatca_queue")), 0);
}
