// E-invoicing at a year's scale: on an empty file and on the year of shop_year.h with a
// document kept for each of its last 100,000 sales, about 1.6 GB of signed documents
// ("--documents N" for another count: 500000 for every sale of the year, about 8 GB;
// "--three-years" or "--month" for another shop), side by side:
//  - the e-invoice step of a saved sale (signed with the next link of the chain, kept,
//    queued and reported to a gateway on the loopback), as the counter awaits it;
//  - an e-invoiced sale's whole save (its rows, then its document signed, kept and
//    queued for the print), against the same rows written by bare statements and the
//    signing alone;
//  - the pending banner's read, from the banner made until its answer is in;
//  - a resend with nothing to send;
//  - the longest step of the first walk after an upgrade or a switching on (from 2,000
//    sales before the first kept document's), which a sale saved meanwhile waits for.
// Prints the medians and ratios; exits 0 when the goals hold: the step at a year at most
// 1.5 times the empty file's, the whole save at most twice the bare one, the banner's read
// and the walk's longest step under 50 ms, and neither the read nor the resend growing
// with the documents kept.
#include "bare_statements.h"
#include "shop_year.h"

#include "core/services/sqlite_service.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "platform/clock.h"
#include "support/coro_wait.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "zatca_settings/ui/zatca_pending_invoices_widget.h"
#include "zatca_settings/zatca_crypto.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_station.h"

#include <QApplication>
#include <QEventLoop>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 30;
constexpr int kLines = 5;
const char *const kUnit = shop_year::kUnitNames[0][0];

struct Figures {
    double step = 0;     // the e-invoice step of a saved sale
    double save = 0;     // an e-invoiced sale's whole save
    double bare = 0;     // the same rows by bare statements, and the signing alone
    double banner = 0;   // the banner's read
    double resend = 0;   // a resend with nothing to send
    double firstBanner = 0;   // the first read after the switching on
    double walkStep = 0;      // the longest step of the first walk, what a sale saved meanwhile waits
};

Json saleLines()
{
    Json items = Json::array();
    for (int i = 1; i <= kLines; ++i)
        items.push_back({{"product_id", std::to_string(i)}, {"product_name", "صنف"}, {"quantity", 1.0}, {"unit_price", 5.0},
                         {"total_price", 5.0}, {"unit", kUnit}, {"addons", Json::array()}, {"addons_price", 0.0}});
    return items;
}

NewSalesInvoice makeSale()
{
    NewSalesInvoice sale;
    sale.items = saleLines();
    sale.paymentKind = "cash_payment";
    sale.paymentMethod = "cash";
    sale.totalAmount = 25;
    sale.taxPercent = 15;
    sale.taxAmount = 3.75;
    sale.finalAmount = 28.75;
    sale.userId = "1";
    return sale;
}

QString saved()
{
    const Json answer = LocalSalesInvoiceData().createSalesInvoice(makeSale());
    if (answer.value("status", Json()) != "success") {
        std::fprintf(stderr, "createSalesInvoice failed: %s\n", answer.dump().c_str());
        std::exit(1);
    }
    return QString::number(answer["invoice_id"].get<qint64>());
}

// The same rows the sale and its kept document are, by statements prepared once.
class BareSale : BareStatements {
public:
    explicit BareSale(Database &db) : BareStatements(db.handle()), m_db(db)
    {
        m_invoice = prepare("INSERT INTO sales_invoices (total_amount, tax_percent, discount_percent, tax_amount, "
                            "discount_amount, final_amount, selected_payment_method, selected_network_or_cash_payment, "
                            "exchange_amount, cash_amount, user_id, created_at) VALUES (25, 15, 0, 3.75, 0, 28.75, 'cash', "
                            "'cash_payment', 0, 0, '1', ?)");
        m_detail = prepare("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                           "addons_price, total_price, unit) VALUES (?, ?, 'صنف', 1, 5, 0, 5, ?)");
        m_findStock = prepare("SELECT id, quantity FROM stock WHERE items_id = ? AND unit_name = ?");
        m_setStock = prepare("UPDATE stock SET quantity = ?, last_updated = ? WHERE id = ?");
        m_adjusted = prepare("INSERT INTO stock_adjustments (stock_id, old_quantity, new_quantity, difference, reason, notes, "
                             "user_id, created_at) VALUES (?, ?, ?, -1, 'sale', 'فاتورة', 1, ?)");
        m_document = prepare("INSERT INTO zatca_documents (invoiceId, kind, uuid, hash, icv, qrCode, xml, status, createdAt) "
                             "VALUES (?, 'invoice', ?, ?, ?, ?, ?, 'signed', ?)");
        m_queued = prepare("INSERT INTO zatca_queue (invoiceId, sellerName, totalAmount, taxAmount, items, invoiceType, "
                           "status, retryCount, createdAt, documentId, facts) VALUES (?, '', 28.75, 3.75, ?, 'simplified', "
                           "'signed', 0, ?, ?, '{}')");
    }
    ~BareSale()
    {
        for (sqlite3_stmt *s : {m_invoice, m_detail, m_findStock, m_setStock, m_adjusted, m_document, m_queued})
            sqlite3_finalize(s);
    }

    // The rows, with the document signed in between as the application signs it.
    void save(const zatca_document::Document &d, const ZatcaSettings &settings, const QByteArray &key,
              const zatca_crypto::Certificate &certificate)
    {
        std::lock_guard<std::recursive_mutex> lock(m_db.mutex());
        const std::string now = localIsoTimestamp(Clock::current().now()).toStdString();
        exec("BEGIN IMMEDIATE");
        text(m_invoice, 1, now);
        done(m_invoice);
        const sqlite3_int64 invoice = lastRow();
        for (int i = 1; i <= kLines; ++i) {
            const std::string id = std::to_string(i);
            sqlite3_bind_int64(m_detail, 1, invoice);
            text(m_detail, 2, id);
            text(m_detail, 3, kUnit);
            done(m_detail);
            text(m_findStock, 1, id);
            text(m_findStock, 2, kUnit);
            sqlite3_step(m_findStock);
            const sqlite3_int64 stock = sqlite3_column_int64(m_findStock, 0);
            const double quantity = sqlite3_column_double(m_findStock, 1);
            sqlite3_reset(m_findStock);
            sqlite3_bind_double(m_setStock, 1, quantity - 1);
            text(m_setStock, 2, now);
            sqlite3_bind_int64(m_setStock, 3, stock);
            done(m_setStock);
            sqlite3_bind_int64(m_adjusted, 1, stock);
            sqlite3_bind_double(m_adjusted, 2, quantity);
            sqlite3_bind_double(m_adjusted, 3, quantity - 1);
            text(m_adjusted, 4, now);
            done(m_adjusted);
        }
        const zatca_document::Signed s = zatca_document::sign(d, settings, key, certificate, Clock::current().now());
        text(m_document, 1, std::to_string(invoice));
        text(m_document, 2, d.uuid.toStdString());
        text(m_document, 3, s.hash.toStdString());
        sqlite3_bind_int64(m_document, 4, d.icv);
        text(m_document, 5, s.qrCode.toStdString());
        text(m_document, 6, s.xml.toStdString());
        text(m_document, 7, now);
        done(m_document);
        const sqlite3_int64 document = lastRow();
        text(m_queued, 1, std::to_string(invoice));
        text(m_queued, 2, json::dump(d.items).toStdString());
        text(m_queued, 3, now);
        sqlite3_bind_int64(m_queued, 4, document);
        done(m_queued);
        exec("COMMIT");
    }

private:
    Database &m_db;
    sqlite3_stmt *m_invoice, *m_detail, *m_findStock, *m_setStock, *m_adjusted, *m_document, *m_queued;
};

double bannerRead()
{
    return shop_year::timeMs([] {
        ZatcaPendingInvoicesWidget banner;
        while (banner.reading())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    });
}

// The e-invoicing of the open file switched on at `activated` and reporting to `gateway`.
Figures measure(const QDateTime &activated)
{
    ZatcaFakeGateway gateway;
    gateway.reply("/e-invoicing/developer-portal/compliance", {401});
    gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
    SettingsStore &store = MyServices::find()->store();
    store.setString(ZatcaAPIService::kHostKey, gateway.host());
    ZatcaStation station(store);
    const QByteArray key = station.makePrivateKey();
    ZatcaSettings settings = zatcaSellerSettings();
    settings.csid = QString::fromLatin1(zatca_authority::certificateFor(key).toBase64());
    settings.secret = QStringLiteral("S");
    settings.isActive = true;
    settings.lastSync = activated;
    ZatcaDatabase().saveSettings(settings);
    const zatca_crypto::Certificate certificate =
        zatca_crypto::readCertificate(zatca_crypto::certificateFromToken(*settings.csid));
    Database &db = SqliteService::db();
    BareSale bare(db);

    Figures f;
    f.firstBanner = bannerRead();
    ZatcaInvoiceService service;
    const auto step = [&] {
        const QString number = saved();
        return shop_year::timeMs([&] {
            const Json answer = coro::wait(service.processInvoice(number, saleLines(), QStringLiteral("Hope Store"), 3.75, 28.75));
            if (answer.value("offline", true) != false) {
                std::fprintf(stderr, "the sale was not reported: %s\n", answer.dump().c_str());
                std::exit(1);
            }
        });
    };
    const auto save = [&] {
        QString number;
        const double ms = shop_year::timeMs([&] {
            number = saved();
            if (!coro::wait(service.prepareInvoiceAsync(number, saleLines(), 3.75, 28.75, {}, {}))) {
                std::fprintf(stderr, "sale %s was not signed\n", qPrintable(number));
                std::exit(1);
            }
        });
        // Sent, as the counter does after the print: the queue is left empty.
        coro::wait(service.processInvoice(number, saleLines(), QStringLiteral("Hope Store"), 3.75, 28.75));
        return ms;
    };
    const auto bareSave = [&] {
        zatca_document::Document d;
        d.invoiceId = QStringLiteral("0");
        d.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        d.issueTime = Clock::current().now();
        d.items = saleLines();
        d.taxAmount = 3.75;
        d.totalAmount = 28.75;
        d.taxPercent = 15;
        d.icv = 1;
        d.pih = QString::fromLatin1(ZatcaStation::kFirstPreviousHash);
        return shop_year::timeMs([&] { bare.save(d, settings, key, certificate); });
    };
    const auto resend = [&] { return shop_year::timeMs([&] { coro::wait(service.processPendingInvoices()); }); };
    // Warm the caches of both paths first.
    for (int i = 0; i < 3; ++i) {
        step();
        save();
        bareSave();
        bannerRead();
        resend();
    }
    std::vector<double> steps, saves, bares, banners, resends;
    for (int i = 0; i < kRounds; ++i) {
        steps.push_back(step());
        saves.push_back(save());
        bares.push_back(bareSave());
        banners.push_back(bannerRead());
        resends.push_back(resend());
    }
    SqliteService::workerPool().waitForDone();
    // The bare rows go: the figures of the next file start from the same shop.
    db.execute("DELETE FROM zatca_queue WHERE status = 'signed' AND invoiceId IN (SELECT invoiceId FROM zatca_documents "
               "WHERE status = 'signed')");
    // The first walk after an upgrade or a switching on, from 2,000 sales before the first
    // kept document's (a period switched off before it, whose sales join the queue): each
    // step is one job of the database worker, so a sale waits for one at most.
    db.execute("UPDATE zatca_unreported SET salesFrom = COALESCE((SELECT MAX(1, MIN(CAST(invoiceId AS INTEGER)) - 2000) "
               "FROM zatca_documents WHERE kind = 'invoice' AND invoiceId <> '0'), salesFrom), "
               "returnsFrom = (SELECT COALESCE(MAX(id), 0) + 1 FROM returns_sales_invoices)");
    const std::chrono::seconds settling = service.settlingTime();
    for (bool more = true; more;) {
        f.walkStep = std::max(f.walkStep, shop_year::timeMs([&] {
            more = SqliteService::run([settling] { return ZatcaInvoiceService::queueUnreportedStep(settling).more; }).result();
        }));
    }
    f.step = shop_year::median(steps);
    f.save = shop_year::median(saves);
    f.bare = shop_year::median(bares);
    f.banner = shop_year::median(banners);
    f.resend = shop_year::median(resends);
    return f;
}

// A file with nothing but the five items the sale sells.
Figures onEmptyFile()
{
    QTemporaryDir dir;
    qputenv("LOCALAPPDATA", dir.path().toUtf8());
    console::setSink([](const QString &) {});
    PasswordHash::setIterations(1000);
    initialServices(std::make_unique<MemorySettingsStore>());
    QDir().mkpath(SqliteService::databaseFolder());
    SqliteService::initializeFfi();
    Database &db = SqliteService::db();
    db.execute("INSERT INTO categories (name_ar, name_en) VALUES ('فئة', 'Category')");
    for (int i = 1; i <= kLines; ++i) {
        db.execute("INSERT INTO items (id, name_ar, name_en, description_ar, description_en, image, categories_id, barcode) "
                   "VALUES (?, 'صنف', 'Item', '', '', '', 1, '')",
                   {i});
        db.execute("INSERT INTO items_units (items_id, unit_name_ar, unit_name_en, unit_price, quantity) "
                   "VALUES (?, ?, 'Piece', 5, 100000)",
                   {i, QString::fromUtf8(kUnit)});
        db.execute("INSERT INTO stock (items_id, unit_name, quantity) VALUES (?, ?, 100000)", {i, QString::fromUtf8(kUnit)});
    }
    const Figures f = measure(Clock::current().now().addDays(-1));
    SqliteService::close();
    return f;
}

Figures onTheShop(shop_year::Age age, int documents)
{
    shop_year::Shop shop(age);
    QElapsedTimer timer;
    timer.start();
    shop_year::keepEInvoiceDocuments(shop.db(), documents);
    const qint64 kept = sqlvalue::integer(shop.db().queryValue("SELECT COUNT(*) FROM zatca_documents"));
    std::printf("%lld documents of the %s kept in %.1f s\n", static_cast<long long>(kept), shop_year::ageName(age),
                double(timer.elapsed()) / 1000);
    // Switched on when the first of those sales was made.
    const std::optional<QDateTime> first = ZatcaSettings::parseIso(
        sqlvalue::text(shop.db().queryValue("SELECT MIN(createdAt) FROM zatca_documents")));
    return measure(first.value_or(QDateTime(shop_year::firstDay(age), QTime(8, 0), Qt::LocalTime)));
}

} // namespace

int main(int argc, char **argv)
{
    const shop_year::Age age = shop_year::ageFromArguments(argc, argv);
    int documents = 100000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--documents") == 0)
            documents = std::atoi(argv[i + 1]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const Figures empty = onEmptyFile();
    const Figures year = onTheShop(age, documents);

    const auto row = [](const char *what, double a, double b) {
        std::printf("%-44s %9.2f ms %9.2f ms   x%.2f\n", what, a, b, a > 0 ? b / a : 0.0);
    };
    std::printf("%-44s %12s %12s\n", "", "empty file", shop_year::ageName(age));
    row("e-invoice step of a saved sale", empty.step, year.step);
    row("e-invoiced sale, whole save", empty.save, year.save);
    row("  bare rows and the signing alone", empty.bare, year.bare);
    row("pending banner's read", empty.banner, year.banner);
    row("resend with nothing to send", empty.resend, year.resend);
    row("first banner's read after switching on", empty.firstBanner, year.firstBanner);
    row("longest step of the first walk", empty.walkStep, year.walkStep);
    std::printf("whole save against bare rows and signing: x%.2f (empty file), x%.2f (%s)\n", empty.save / empty.bare,
                year.save / year.bare, shop_year::ageName(age));

    // Neither grows with the documents: within half again, or a millisecond, of the empty file's.
    const auto level = [](double a, double b) { return b <= 1.5 * a || b <= a + 1.0; };
    bool held = true;
    const auto goal = [&held](bool ok, const char *what) {
        std::printf("%s %s\n", ok ? "held:  " : "MISSED:", what);
        held = held && ok;
    };
    goal(year.step <= 1.5 * empty.step, "e-invoice step at the shop's scale <= 1.5x the empty file's");
    goal(year.save <= 2 * year.bare, "whole save <= 2x bare rows and the signing");
    goal(year.banner < 50, "banner's read < 50 ms");
    goal(year.walkStep < 50, "a sale waits < 50 ms for a step of the first walk");
    goal(level(empty.banner, year.banner), "banner's read does not grow with the documents");
    goal(level(empty.resend, year.resend), "resend with nothing to send does not grow with the documents");
    return held ? 0 : 1;
}
