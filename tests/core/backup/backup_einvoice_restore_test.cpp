// Restoring an older Local backup gives no invoice or return number the tax authority
// already has, and the e-invoicing chain (counter and previous hash) goes on from the
// newest document: the shop's e-invoices are made by the real service and reported to a
// loopback gateway.
#include "backup_fixture.h"

#include "backup/auto_backup_service.h"
#include "backup/backup_controller.h"
#include "backup/backup_einvoice_record.h"
#include "core/services/local_schema.h"
#include "data/data_source/local/returns_sales_invoice_data/local_returns_sales_invoice_data.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "support/tea_sale.h"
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
#include <map>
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
    QString names;      // the invoice a credit note names (BillingReference)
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
    s.names = xml.section(QStringLiteral("<cac:BillingReference>"), 1).section(QStringLiteral("<cbc:ID>"), 1).section(QLatin1Char('<'), 0, 0);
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
    // A return of a sale (one piece at `net` before VAT), saved and sent as its credit note.
    qint64 giveBack(qint64 invoice, double net = 50)
    {
        clock.advanceSecs(60);
        const double tax = net * 15 / 100;
        const qint64 id = db.db().insert(
            "INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
            "final_return_amount, created_at) VALUES (?, ?, 15, ?, ?)",
            {invoice, net, net + tax, localIsoTimestamp(clock.now())});
        const Json items = Json::array({Json{{"product_id", "7"}, {"product_name", "قهوة"}, {"quantity", 1},
                                             {"unit_price", net}, {"total_price", net}, {"unit", "كوب"},
                                             {"addons", Json::array()}, {"addons_price", 0}}});
        QCoro::waitFor(service.processCreditNote(QString::number(id), QString::number(invoice), items,
                                                 QStringLiteral("Hope Store"), tax, net + tax, QStringLiteral("x"), 15.0,
                                                 std::nullopt));
        return id;
    }
    void switchEInvoicing(bool on)
    {
        ZatcaSettings settings = *store.getSettings();
        settings.isActive = on;
        store.saveSettings(settings);
    }

    std::vector<Sent> sent() const
    {
        std::vector<Sent> out;
        for (const auto &r : gateway.requests())
            if (r.path == kReportPath && !r.body.isEmpty())
                out.push_back(readSent(r));
        return out;
    }
    // What the resend an hour later sends.
    std::vector<Sent> sentOnResend()
    {
        gateway.clear();
        clock.advanceSecs(3600);
        QCoro::waitFor(service.processPendingInvoices());
        return sent();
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


    // A sale made while e-invoicing was switched off waits for the resend; a return of
    // one piece of it is sent at once, its credit note naming the sale's number. Back on
    // a backup older than that sale, a 3.45 sale is made; then the newer backup is
    // restored and the waiting sale sent. `numberGivenAgain`: the 3.45 sale took the
    // credit note's number, as an earlier program gave it; `noteSigned`: the credit note
    // was signed and sent, else it could not be signed (the station's key unreadable)
    // and waits in the queue.
    void restoreAroundACreditNoteOfAWaitingSale(bool numberGivenAgain, bool noteSigned = true)
    {
        const qint64 first = sell(11.50);
        const Result a = backup(false, {});
        ASSERT_TRUE(a.success) << a.error.toStdString();
        switchEInvoicing(false);
        const qint64 sale = sell(115);
        switchEInvoicing(true);
        const QString key = db.store().string(QString::fromLatin1(ZatcaStation::kPrivateKeyKey));
        if (!noteSigned)
            db.store().remove(QString::fromLatin1(ZatcaStation::kPrivateKeyKey));
        const qint64 returned = giveBack(sale, 25);
        db.store().setString(QString::fromLatin1(ZatcaStation::kPrivateKeyKey), key);
        clock.advanceSecs(60);
        const Result b = backup(false, {});
        ASSERT_TRUE(b.success) << b.error.toStdString();
        if (noteSigned)
            ASSERT_EQ(sent().back().names, QString::number(sale));
        else
            ASSERT_EQ(sent().size(), 1u);

        ASSERT_TRUE(restore(a.data.toString()).success);
        ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
        const backup_einvoice::Carried older = *BackupManager::instance().lastRestoreCarried;
        if (!numberGivenAgain) {
            EXPECT_EQ(older.nextInvoice, sale + 1);
            if (noteSigned)
                EXPECT_TRUE(backup_einvoice::notice(older).contains(
                    trKey("backup_restore_einvoice_kept")
                        .replace(QStringLiteral("{count}"), QStringLiteral("1"))
                        .replace(QStringLiteral("{invoice}"), QString::number(sale + 1))
                        .replace(QStringLiteral("{return}"), QString::number(returned + 1))))
                    << backup_einvoice::notice(older).toStdString();
        } else {
            db.db().execute("UPDATE sqlite_sequence SET seq = ? WHERE name = 'sales_invoices'", {first});
        }
        const qint64 small = sell(3.45);
        EXPECT_EQ(small, numberGivenAgain ? sale : sale + 1);

        ASSERT_TRUE(restore(b.data.toString()).success);
        ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
        const backup_einvoice::Carried newer = *BackupManager::instance().lastRestoreCarried;
        const qint64 saleNow = numberGivenAgain ? small + 1 : sale;
        using Renumbered = std::vector<std::pair<qint64, qint64>>;
        EXPECT_EQ(newer.renumbered, (numberGivenAgain ? Renumbered{{sale, saleNow}} : Renumbered{}));
        EXPECT_EQ(sqlvalue::integer(db.db().queryValue("SELECT original_invoice_id FROM returns_sales_invoices WHERE id = ?",
                                                       {returned})),
                  saleNow);
        // What the authority holds and cannot be changed is told in words.
        const QString heldNote = trKey("backup_restore_einvoice_renumbered_credit_note")
                                     .replace(QStringLiteral("{return}"), QString::number(returned))
                                     .replace(QStringLiteral("{old}"), QString::number(sale))
                                     .replace(QStringLiteral("{new}"), QString::number(saleNow));
        const bool held = numberGivenAgain && noteSigned;
        EXPECT_EQ(backup_einvoice::notice(newer).contains(heldNote), held)
            << backup_einvoice::notice(newer).toStdString();

        std::vector<Sent> all = sent();
        for (const Sent &s : sentOnResend())
            all.push_back(s);
        // The authority's record: each invoice number once, with its own sale.
        std::map<QString, QString> invoices;
        std::vector<Sent> notes;
        for (const Sent &s : all) {
            if (s.typeCode == QStringLiteral("381"))
                notes.push_back(s);
            else
                EXPECT_TRUE(invoices.emplace(s.number, s.total).second) << "invoice " << s.number.toStdString() << " twice";
        }
        EXPECT_EQ(invoices, (std::map<QString, QString>{{QString::number(first), QStringLiteral("11.50")},
                                                         {QString::number(small), QStringLiteral("3.45")},
                                                         {QString::number(saleNow), QStringLiteral("115.00")}}));
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].total, QStringLiteral("28.75"));
        EXPECT_EQ(notes[0].names, QString::number(held ? sale : saleNow));
        if (!held)
            EXPECT_EQ(invoices[notes[0].names], QStringLiteral("115.00"));
        EXPECT_EQ(sell(5), saleNow + (numberGivenAgain ? 1 : 2));
    }

    // Back on an older backup, another sale of `otherTotal` took the number of a 115 sale
    // the newer backup holds without its e-invoice (both made while e-invoicing was
    // switched off), and a return of it was sent at once, its credit note naming that
    // number. Restoring the newer backup, its sale takes a new number: the one the credit
    // note names stays the returned sale's.
    void restoreAroundACreditNoteOfAnotherSale(double otherTotal)
    {
        sell(11.50);
        const Result a = backup(false, {});
        ASSERT_TRUE(a.success) << a.error.toStdString();
        switchEInvoicing(false);
        const qint64 waiting = sell(115);
        clock.advanceSecs(60);
        const Result b = backup(false, {});
        ASSERT_TRUE(b.success) << b.error.toStdString();
        ASSERT_TRUE(restore(a.data.toString()).success);
        const qint64 other = sell(otherTotal);
        ASSERT_EQ(other, waiting);
        switchEInvoicing(true);
        giveBack(other, 10);

        ASSERT_TRUE(restore(b.data.toString()).success);
        ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
        const qint64 renumbered = waiting + 1;
        EXPECT_EQ(BackupManager::instance().lastRestoreCarried->renumbered,
                  (std::vector<std::pair<qint64, qint64>>{{waiting, renumbered}}));
        const std::vector<Sent> reported = sentOnResend();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].number, QString::number(renumbered));
        EXPECT_EQ(reported[0].total, QStringLiteral("115.00"));
        EXPECT_EQ(sell(5), renumbered + 1);
    }

    // The road a record's own e-invoice job takes: the save's report, the print's signing
    // before it, or a return's credit note.
    enum class LateJob { Report, PrintThenReport, CreditNote };
    // A newer backup holds its own unreported record of some number N (a 20.00 sale, or a
    // return of sale 1 of 11.50); back on an older backup, a tea (23.00) or a return of one
    // is saved here under N. Before the save's own e-invoice job runs, the newer backup is
    // restored; then that job runs and the resend follows. Answers all that was sent.
    std::vector<Sent> lateJobAfterARestore(LateJob job, qint64 *number)
    {
        const bool creditNote = job == LateJob::CreditNote;
        const qint64 first = sell(11.50);
        const Result older = backup(false, {});
        EXPECT_TRUE(older.success) << older.error.toStdString();
        clock.advanceSecs(60);
        // Their own record of N: made while e-invoicing was off, so it waits for the walk.
        switchEInvoicing(false);
        const qint64 theirs =
            creditNote ? db.db().insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, "
                                        "tax_return_percent, final_return_amount, created_at) VALUES (?, 10, 15, 11.5, ?)",
                                        {first, localIsoTimestamp(clock.now())})
                       : sell(20, false);
        switchEInvoicing(true);
        clock.advanceSecs(60);
        const Result newer = backup(false, {});
        EXPECT_TRUE(newer.success) << newer.error.toStdString();
        EXPECT_TRUE(restore(older.data.toString()).success);

        const qint64 item = db.addItem(db.addCategory(), QStringLiteral("شاي"), QStringLiteral("Tea"));
        db.addStock(item, QStringLiteral("default"), 5);
        const NewSalesInvoice tea = oneTeaSale(item);
        Json saved = SqliteService::run([tea] { return LocalSalesInvoiceData().createSalesInvoice(tea); }).result();
        EXPECT_EQ(saved.value("status", ""), "success") << saved.dump();
        const qint64 teaNumber = saved.value("invoice_id", qint64(0));
        if (creditNote) {
            const qint64 line = sqlvalue::integer(
                db.db().queryValue("SELECT id FROM sales_invoice_details WHERE invoice_id = ?", {teaNumber}));
            ReturnForm form;
            form.originalInvoiceId = teaNumber;
            form.returnItems = Json::array({Json{{"original_item_id", line}, {"product_id", item},
                                                 {"product_name", "شاي"}, {"return_quantity", 1},
                                                 {"unit_price", 20.0}, {"return_amount", 20.0}, {"unit", "default"}}});
            form.returnReason = QStringLiteral("x");
            form.refundMethod = QStringLiteral("cash");
            form.totalReturnAmount = QStringLiteral("20.00");
            form.taxReturnPercent = QStringLiteral("15.00");
            form.finalReturnAmount = QStringLiteral("23.00");
            saved = SqliteService::run([form] { return LocalReturnsSalesInvoiceData().processReturn(form, "1"); }).result();
            EXPECT_EQ(saved.value("status", ""), "success") << saved.dump();
        }
        const QString ours = creditNote ? json::formValue(saved.value("return_invoice_id", Json())) : QString::number(teaNumber);
        EXPECT_EQ(ours, QString::number(theirs));
        // The save answers the file it was stored in, as the screens hand it to the job.
        const std::optional<quint64> storedIn = saved.value("stored_in_file", Json()).is_number_unsigned()
                                                    ? std::optional<quint64>(saved["stored_in_file"].get<quint64>())
                                                    : std::nullopt;
        EXPECT_TRUE(storedIn);
        *number = theirs;

        EXPECT_TRUE(restore(newer.data.toString()).success);
        gateway.clear();
        ZatcaInvoiceService::Facts facts;
        facts.taxPercent = 15;
        facts.file = storedIn;
        Json answer;
        if (creditNote) {
            const Json lines = Json::array({Json{{"product_id", std::to_string(item)}, {"product_name", "شاي"},
                                                 {"quantity", 1}, {"unit_price", 20.0}, {"total_price", 20.0},
                                                 {"unit", "default"}, {"addons", Json::array()}, {"addons_price", 0}}});
            answer = QCoro::waitFor(service.processCreditNote(ours, QString::number(teaNumber), lines,
                                                              QStringLiteral("Hope Store"), 3, 23, QStringLiteral("x"),
                                                              15.0, std::nullopt, {}, storedIn));
        } else {
            if (job == LateJob::PrintThenReport)
                EXPECT_EQ(QCoro::waitFor(service.prepareInvoiceAsync(ours, tea.items, 3, 23, {}, facts)), std::nullopt);
            answer = QCoro::waitFor(service.processInvoice(ours, tea.items, QStringLiteral("Hope Store"), 3, 23, {}, facts));
        }
        EXPECT_NE(answer.value("success", true), true) << answer.dump();
        std::vector<Sent> all = sent();
        for (const Sent &s : sentOnResend())
            all.push_back(s);
        return all;
    }
    // The authority hears of N once, as the restored file holds it.
    void expectOnlyTheRestoredRecordSent(LateJob job)
    {
        qint64 number = 0;
        const std::vector<Sent> all = lateJobAfterARestore(job, &number);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].number, QString::number(number));
        if (job == LateJob::CreditNote) {
            EXPECT_EQ(all[0].typeCode, QStringLiteral("381"));
            EXPECT_EQ(all[0].total, QStringLiteral("11.50"));
            EXPECT_EQ(all[0].names, QStringLiteral("1"));
        } else {
            EXPECT_EQ(all[0].typeCode, QStringLiteral("388"));
            EXPECT_EQ(all[0].total, QStringLiteral("20.00"));
        }
        EXPECT_EQ(documents(), 2);
    }

    // The notice of `carried` in each language holds `key`'s sentence with `field` the
    // names of `records` ("invoice 4", "return 2" ...), each by its own key.
    void expectTold(const backup_einvoice::Carried &carried, const char *key, const char *field,
                    const std::vector<std::pair<const char *, qint64>> &records)
    {
        for (const QString language : {QStringLiteral("ar"), QStringLiteral("en")}) {
            QStringList names;
            for (const auto &[nameKey, number] : records)
                names << Translator::instance().text(language, QString::fromLatin1(nameKey))
                             .replace(QStringLiteral("{number}"), QString::number(number));
            const QString sentence = Translator::instance().text(language, QString::fromLatin1(key))
                                         .replace(QString::fromLatin1(field), names.join(QStringLiteral(", ")));
            EXPECT_FALSE(sentence.startsWith(QString::fromLatin1(key)));
            const QString told = backup_einvoice::notice(carried, language);
            EXPECT_TRUE(told.contains(sentence)) << language.toStdString() << ": " << told.toStdString();
        }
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

    const std::vector<Sent> reported = sentOnResend();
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

    const std::vector<Sent> reported = sentOnResend();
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
    snacks.questions.clear();
    coro::wait(controller.restoreEnhancedBackup(*info));
    ASSERT_FALSE(snacks.snacks.empty());
    EXPECT_EQ(snacks.snacks.back().message, trKey("1717"));
    // The count follows in a notice of its own.
    ASSERT_EQ(snacks.questions.size(), 1u);
    const QString message = snacks.questions.back().message;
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
        snacks.questions.clear();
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
            return std::count_if(snacks.questions.begin(), snacks.questions.end(),
                                 [&](const auto &question) { return question.message.contains(notice); });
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
    const std::vector<Sent> resent = sentOnResend();
    ASSERT_EQ(resent.size(), 1u);
    EXPECT_EQ(resent[0].counter, sqlvalue::integer(waiting["icv"]));
    EXPECT_EQ(resent[0].hash, sqlvalue::text(waiting["hash"]));
    EXPECT_EQ(documents("status = 'signed'"), 0);
    EXPECT_EQ(sqlvalue::integer(db.db().queryValue("SELECT count(*) FROM zatca_queue")), 0);
}


// Back on a backup older than a sale whose credit note the authority holds, that sale's
// number stays the authority's: the next sale takes the one after it, and restoring the
// newer backup again, the sale is reported under the number its credit note names.
TEST_F(EInvoiceRestoreTest, AnInvoiceNumberACreditNoteNamesIsNeverGivenToAnotherSale)
{
    restoreAroundACreditNoteOfAWaitingSale(false);
}

// The same with the credit note not signed yet, waiting in the queue: the number its
// queue row names stays the sale's.
TEST_F(EInvoiceRestoreTest, AnInvoiceNumberAQueuedCreditNoteNamesIsNeverGivenToAnotherSale)
{
    restoreAroundACreditNoteOfAWaitingSale(false, false);
}

// A file where an earlier program gave that number to another sale: the waiting sale is
// renumbered, and the notice says which credit note the authority holds against its old
// number, which cannot be changed.
TEST_F(EInvoiceRestoreTest, ACreditNoteTheAuthorityHoldsAgainstARenumberedSaleIsTold)
{
    restoreAroundACreditNoteOfAWaitingSale(true);
}

// There, a credit note still waiting in the queue, not signed yet, follows the
// renumbered sale: it is signed naming the sale's new number.
TEST_F(EInvoiceRestoreTest, AQueuedCreditNoteOfARenumberedSaleNamesItsNewNumber)
{
    restoreAroundACreditNoteOfAWaitingSale(true, false);
}

// Backup B holds a credit sale without its e-invoice, with a payment of its customer, a
// return and their closure entries; back on backup A, another sale took its number and
// was reported. Restoring B, the sale takes the next number and every row that names it
// follows: its return's credit note names the new number.
TEST_F(EInvoiceRestoreTest, EveryRowNamingARenumberedCreditSaleFollowsIt)
{
    sell(10);
    const Result a = backup(false, {});
    ASSERT_TRUE(a.success) << a.error.toStdString();
    clock.advanceSecs(60);
    const qint64 sale = db.db().insert(
        "INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, final_amount, tax_percent, "
        "selected_payment_method, selected_network_or_cash_payment, user_id, created_at) "
        "VALUES ('1', 100, 15, 0, 115, 15, 'deferred', 'cash_payment', 1, ?)",
        {localIsoTimestamp(clock.now())});
    const qint64 line = db.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, "
                                       "unit_price, addons_price, total_price, unit) VALUES (?, '7', 'قهوة', 5, 20, 0, 100, 'كوب')",
                                       {sale});
    db.db().insert("INSERT INTO customers_payments (customer_id, invoice_id, paid_amount) VALUES (1, ?, 50)", {sale});
    clock.advanceSecs(60);
    const qint64 returned = db.db().insert(
        "INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
        "final_return_amount, created_at) VALUES (?, 20, 15, 23, ?)",
        {sale, localIsoTimestamp(clock.now())});
    db.db().insert("INSERT INTO returns_sales_invoice_details (return_invoice_id, original_item_id, product_id, product_name, "
                   "return_quantity, unit_price, return_amount, unit) VALUES (?, ?, 7, 'قهوة', 1, 20, 20, 'كوب')",
                   {returned, line});
    const qint64 closure = db.db().insert("INSERT INTO cashier_closures (cashier_name, user_id, shift_start_date, shift_end_date) "
                                          "VALUES ('x', 1, '2024-03-05', '2024-03-05')");
    db.db().insert("INSERT INTO cashier_closure_details (closure_id, invoice_id, invoice_type, amount, payment_method, "
                   "payment_type) VALUES (?, ?, 'sale', 115, 'deferred', 'sale')",
                   {closure, sale});
    db.db().insert("INSERT INTO cashier_closure_details (closure_id, invoice_id, invoice_type, amount, payment_method, "
                   "payment_type) VALUES (?, ?, 'return', 23, 'cash', 'return')",
                   {closure, returned});
    clock.advanceSecs(60);
    const Result b = backup(false, {});
    ASSERT_TRUE(b.success) << b.error.toStdString();
    ASSERT_TRUE(restore(a.data.toString()).success);
    ASSERT_EQ(sell(51.75), sale);

    ASSERT_TRUE(restore(b.data.toString()).success);
    ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
    const qint64 renumbered = sale + 1;
    EXPECT_EQ(BackupManager::instance().lastRestoreCarried->renumbered,
              (std::vector<std::pair<qint64, qint64>>{{sale, renumbered}}));
    struct Naming {
        const char *table;
        const char *column;
        const char *where;
    };
    for (const Naming n : {Naming{"sales_invoices", "id", ""}, Naming{"sales_invoice_details", "invoice_id", ""},
                           Naming{"customers_payments", "invoice_id", ""},
                           Naming{"returns_sales_invoices", "original_invoice_id", ""},
                           Naming{"cashier_closure_details", "invoice_id", " AND invoice_type = 'sale'"}}) {
        SCOPED_TRACE(n.table);
        const auto naming = [&](qint64 number) {
            return sqlvalue::integer(db.db().queryValue(std::string("SELECT count(*) FROM ") + n.table + " WHERE " + n.column
                                                            + " = ?" + n.where,
                                                        {number}));
        };
        EXPECT_EQ(naming(sale), 0);
        EXPECT_EQ(naming(renumbered), 1);
    }
    EXPECT_EQ(sqlvalue::integer(db.db().queryValue(
                  "SELECT count(*) FROM cashier_closure_details WHERE invoice_id = ? AND invoice_type = 'return'", {returned})),
              1);

    const std::vector<Sent> reported = sentOnResend();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].number, QString::number(renumbered));
    EXPECT_EQ(reported[0].total, QStringLiteral("115.00"));
    EXPECT_EQ(reported[1].typeCode, QStringLiteral("381"));
    EXPECT_EQ(reported[1].number, QString::number(returned));
    EXPECT_EQ(reported[1].names, QString::number(renumbered));
}

// A file's documents need not lie in the order of their counters (a document kept in the
// file after a later one was signed): a restore on a station that never e-invoiced takes
// the chain on from the highest counter, never from the last row.
TEST_F(EInvoiceRestoreTest, TheChainGoesOnFromTheHighestCounterNotTheLastRow)
{
    sell(10);
    sell(20);
    sell(30);
    db.db().execute("UPDATE zatca_documents SET id = 10 WHERE icv = 2");
    const auto [counter, hash] = newestLink();
    ASSERT_EQ(counter, 3);
    const Result made = backup(false, {});
    ASSERT_TRUE(made.success) << made.error.toStdString();
    // A new station: no e-invoicing record and no chain in its store.
    db.db().execute("DELETE FROM zatca_documents");
    db.store().remove(QString::fromLatin1(ZatcaStation::kCounterKey));
    db.store().remove(QString::fromLatin1(ZatcaStation::kPreviousHashKey));
    db.db().execute("DELETE FROM zatca_settings");
    ASSERT_TRUE(restore(made.data.toString()).success);
    ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
    EXPECT_EQ(BackupManager::instance().lastRestoreCarried->newestCounter, counter);
    EXPECT_EQ(BackupManager::instance().lastRestoreCarried->newestHash, hash);
    const ZatcaStation::Link link = ZatcaStation(db.store()).next();
    EXPECT_EQ(link.counter, counter + 1);
    EXPECT_EQ(link.previousHash, hash);
}

// Back on an older backup, another sale took the number of a sale the newer backup holds
// without its e-invoice (both made while e-invoicing was switched off), and a return of it
// was sent at once, its credit note naming that number. Restoring the newer backup, its
// sale takes a new number: the one the credit note names stays the returned sale's.
TEST_F(EInvoiceRestoreTest, ANumberACreditNoteNamesForAnotherSaleIsNotGivenToTheBackupsSale)
{
    restoreAroundACreditNoteOfAnotherSale(46);
}

// The same where the other sale's amount is the backup sale's: made at another time, it
// is another sale all the same.
TEST_F(EInvoiceRestoreTest, ANumberACreditNoteNamesForAnotherSaleOfTheSameAmountIsNotGivenToTheBackupsSale)
{
    restoreAroundACreditNoteOfAnotherSale(115);
}

// A restore while the gateway refuses: the sales and the return made after the backup
// were signed and wait in the queue. The notice names each of those documents, which the
// authority will receive though the restored books lack them; they are still sent. A
// sale the authority rejected in between is not among them: it never receives it.
TEST_F(EInvoiceRestoreTest, TheNoticeNamesTheQueuedDocumentsOfRecordsTheBackupLacks)
{
    sell(11.50);
    const Result made = backup(false, {});
    ASSERT_TRUE(made.success) << made.error.toStdString();
    gateway.reply(kTestPath, {503});
    const qint64 second = sell(20);
    const qint64 third = sell(30);
    const qint64 fourth = sell(40);
    gateway.reply(kTestPath, {401});
    gateway.reply(kReportPath, {400, R"({"validationResults":{"errorMessages":[{"code":"BR-KSA-40","message":"refused"}]}})"});
    sell(50);
    gateway.reply(kReportPath, {200, R"({"reportingStatus":"REPORTED"})"});
    gateway.reply(kTestPath, {503});
    const qint64 back = giveBack(second, 10);
    ASSERT_EQ(documents("status IN ('reported', 'cleared')"), 1);
    ASSERT_EQ(documents("status = 'rejected'"), 1);
    ASSERT_TRUE(restore(made.data.toString()).success);
    ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
    const backup_einvoice::Carried carried = *BackupManager::instance().lastRestoreCarried;
    expectTold(carried, "backup_restore_einvoice_queued_lacking", "{documents}",
               {{"backup_restore_einvoice_invoice", second}, {"backup_restore_einvoice_invoice", third},
                {"backup_restore_einvoice_invoice", fourth}, {"backup_restore_einvoice_credit_note", back}});
    // Nor does it have it.
    EXPECT_TRUE(carried.sentNotInBooks.empty());
    EXPECT_EQ(carried.reportedNotInBackup, 0);
    gateway.reply(kTestPath, {401});
    EXPECT_EQ(sentOnResend().size(), 4u);
}

// The documents the authority has of records the backup lacks are named too, with the
// one still queued.
TEST_F(EInvoiceRestoreTest, TheNoticeNamesTheSentDocumentsOfRecordsTheBackupLacks)
{
    const QString older = shopWithABackupAndLaterSales();
    ASSERT_TRUE(restore(older).success);
    ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
    const backup_einvoice::Carried carried = *BackupManager::instance().lastRestoreCarried;
    expectTold(carried, "backup_restore_einvoice_sent_lacking", "{documents}",
               {{"backup_restore_einvoice_invoice", 4}, {"backup_restore_einvoice_invoice", 5},
                {"backup_restore_einvoice_credit_note", 2}});
    expectTold(carried, "backup_restore_einvoice_queued_lacking", "{documents}", {{"backup_restore_einvoice_invoice", 6}});
}

// Sales and a return made after the backup while e-invoicing was off, and a sale stopped
// before its e-invoice, have no e-invoice: the restore removes them before the authority
// heard of them, and the notice names each, in the screen's language.
TEST_F(EInvoiceRestoreTest, TheNoticeNamesTheUnreportedRecordsTheRestoreRemoves)
{
    const qint64 first = sell(11.50);
    const Result made = backup(false, {});
    ASSERT_TRUE(made.success) << made.error.toStdString();
    switchEInvoicing(false);
    const qint64 second = sell(1093.44, false);
    const qint64 third = sell(861.58, false);
    clock.advanceSecs(60);
    const qint64 back = db.db().insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, "
                                       "tax_return_percent, final_return_amount, created_at) VALUES (?, 10, 15, 11.5, ?)",
                                       {first, localIsoTimestamp(clock.now())});
    switchEInvoicing(true);
    const qint64 stopped = sell(12, false);
    ASSERT_TRUE(restore(made.data.toString()).success);
    ASSERT_TRUE(BackupManager::instance().lastRestoreCarried);
    const backup_einvoice::Carried carried = *BackupManager::instance().lastRestoreCarried;
    expectTold(carried, "backup_restore_einvoice_removed", "{records}",
               {{"backup_restore_einvoice_sale", second}, {"backup_restore_einvoice_sale", third},
                {"backup_restore_einvoice_sale", stopped}, {"backup_restore_einvoice_return", back}});
    // Nothing else of the restore changes: the books are the backup's.
    EXPECT_EQ(db.count("sales_invoices"), 1);
    EXPECT_EQ(db.count("returns_sales_invoices"), 0);
}

// A sale this program saved is its save's to sign only in the file it was saved in: a
// restore that replaced that file while the save was under way leaves the restored file's
// own sale of that number, without its e-invoice, to the next resend.
TEST_F(EInvoiceRestoreTest, ASaveUnderWayInTheReplacedFileHoldsBackNoSaleOfTheRestoredOne)
{
    sell(11.50);
    const Result older = backup(false, {});
    ASSERT_TRUE(older.success) << older.error.toStdString();
    const qint64 stopped = sell(20, false);   // its program stopped before the e-invoice
    clock.advanceSecs(60);
    const Result newer = backup(false, {});
    ASSERT_TRUE(newer.success) << newer.error.toStdString();
    ASSERT_TRUE(restore(older.data.toString()).success);
    // A tea saved here under the same number; its own e-invoice job has not run yet.
    const qint64 item = db.addItem(db.addCategory(), QStringLiteral("شاي"), QStringLiteral("Tea"));
    db.addStock(item, QStringLiteral("default"), 5);
    const NewSalesInvoice tea = oneTeaSale(item);
    const Json saved = SqliteService::run([tea] { return LocalSalesInvoiceData().createSalesInvoice(tea); }).result();
    ASSERT_EQ(saved.value("status", ""), "success") << saved.dump();
    ASSERT_EQ(saved["invoice_id"].get<qint64>(), stopped);

    ASSERT_TRUE(restore(newer.data.toString()).success);
    const std::vector<Sent> reported = sentOnResend();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].number, QString::number(stopped));
    EXPECT_EQ(reported[0].total, QStringLiteral("20.00"));
}

// A sale or return saved in a file that a restore has replaced since is that file's only:
// its own e-invoice job, run late, signs nothing against the restored file, whose own
// record of that number is signed from what that file holds, once, at the next resend.
TEST_F(EInvoiceRestoreTest, ALateReportOfASaleSavedInTheReplacedFileSignsNothingInTheRestoredOne)
{
    expectOnlyTheRestoredRecordSent(LateJob::Report);
}

TEST_F(EInvoiceRestoreTest, ALatePrintOfASaleSavedInTheReplacedFileSignsNothingInTheRestoredOne)
{
    expectOnlyTheRestoredRecordSent(LateJob::PrintThenReport);
}

TEST_F(EInvoiceRestoreTest, ALateCreditNoteOfAReturnSavedInTheReplacedFileSignsNothingInTheRestoredOne)
{
    expectOnlyTheRestoredRecordSent(LateJob::CreditNote);
}
