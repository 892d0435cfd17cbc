#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "support/coro_wait.h"
#include "support/temp_database.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "zatca_settings/ui/zatca_pending_invoices_widget.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_station.h"

#include <gtest/gtest.h>

#include <QTest>

#include <sqlite3.h>

#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;

// What the connection does, whichever thread asks: each statement's text and the
// virtual machine's steps it took, the measure of how many rows it went through.
class StatementSteps {
public:
    explicit StatementSteps(Database &db) : m_db(db)
    {
        std::lock_guard<std::recursive_mutex> lock(m_db.mutex());
        sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_PROFILE, &StatementSteps::profiled, this);
    }
    ~StatementSteps()
    {
        std::lock_guard<std::recursive_mutex> lock(m_db.mutex());
        sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr);
    }

    // The steps since the last call, and the statements that took them.
    qint64 take(std::set<std::string> *statements = nullptr)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const qint64 steps = m_steps;
        m_steps = 0;
        if (statements)
            statements->insert(m_statements.begin(), m_statements.end());
        m_statements.clear();
        return steps;
    }

private:
    static int profiled(unsigned, void *self, void *statement, void *)
    {
        auto *me = static_cast<StatementSteps *>(self);
        auto *stmt = static_cast<sqlite3_stmt *>(statement);
        const int steps = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
        std::lock_guard<std::mutex> lock(me->m_lock);
        me->m_steps += steps;
        me->m_statements.insert(sqlite3_sql(stmt));
        return 0;
    }

    Database &m_db;
    std::mutex m_lock;
    qint64 m_steps = 0;
    std::set<std::string> m_statements;
};

// A shop that has reported every sale since it switched e-invoicing on a month ago.
class ZatcaYearScale : public ::testing::Test {
protected:
    ZatcaYearScale() : clock(QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::LocalTime))
    {
        Clock::install(&clock);
        t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        ZatcaSettings settings = zatcaSellerSettings();
        settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(t.store()).makePrivateKey()).toBase64());
        settings.secret = QStringLiteral("S");
        settings.isActive = true;
        settings.lastSync = clock.now().addDays(-30);
        ZatcaDatabase().saveSettings(settings);
        gateway.reply("/e-invoicing/developer-portal/compliance", {401});
        gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
    }
    ~ZatcaYearScale() override { Clock::install(nullptr); }

    // `count` more cash sales over the month, each with its reported document.
    void sellReported(int count)
    {
        Transaction tx(t.db());
        const QString xml = QStringLiteral("<Invoice>%1</Invoice>").arg(QString(2000, QLatin1Char('x')));
        for (int i = 0; i < count; ++i) {
            const QString at = localIsoTimestamp(clock.now().addDays(-29).addSecs(m_sold * 60));
            const qint64 id = tx.insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                                        "selected_payment_method, selected_network_or_cash_payment, created_at, user_id) "
                                        "VALUES (100, 15, 0, 115, 'cash', 'cash_payment', ?, 1)",
                                        {at});
            ++m_sold;
            tx.insert("INSERT INTO zatca_documents (invoiceId, kind, uuid, hash, icv, qrCode, xml, status, createdAt) "
                      "VALUES (?, 'invoice', ?, ?, ?, 'QR', ?, 'reported', ?)",
                      {QString::number(id), QStringLiteral("u%1").arg(m_sold), QStringLiteral("h%1").arg(m_sold), m_sold,
                       xml, at});
        }
        tx.commit();
    }

    void readBanner()
    {
        ZatcaPendingInvoicesWidget banner;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !banner.reading(); }, 10000));
    }
    void sell()
    {
        ZatcaInvoiceService service;
        const Json answer = coro::wait(service.processInvoice(QStringLiteral("9%1").arg(++m_sales), Json::array(),
                                                              QStringLiteral("Hope Store"), 15, 115));
        ASSERT_EQ(answer.value("offline", true), false) << answer.dump();
    }
    void resend()
    {
        ZatcaInvoiceService service;
        coro::wait(service.processPendingInvoices());
        SqliteService::workerPool().waitForDone();
    }

    FixedClock clock;
    TempDatabase t;
    ZatcaFakeGateway gateway;
    int m_sold = 0;
    int m_sales = 0;
};

// The plan SQLite makes for a statement: each line of EXPLAIN QUERY PLAN.
std::vector<std::string> planOf(Database &db, const std::string &sql)
{
    std::vector<std::string> lines;
    std::lock_guard<std::recursive_mutex> lock(db.mutex());
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db.handle(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return lines;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return lines;
}

} // namespace

// The banner's read, an e-invoiced sale and a resend with nothing to send take the same
// steps with a month of documents kept as with half of it: none of them reads the kept
// documents, the sales since the switching on or the log row by row, and every lookup
// they make is served by an index (the settings row and the notes of writes on their way
// are one row or a few).
TEST_F(ZatcaYearScale, NothingGrowsWithTheDocumentsKept)
{
    struct Job {
        const char *name;
        std::function<void()> run;
    };
    const std::vector<Job> jobs = {
        {"the banner's read", [this] { readBanner(); }},
        {"an e-invoiced sale", [this] { sell(); }},
        {"a resend with nothing to send", [this] { resend(); }},
    };
    StatementSteps steps(t.db());
    std::set<std::string> statements;
    std::vector<qint64> half;
    for (const int kept : {1500, 3000}) {
        sellReported(kept - m_sold);
        for (const Job &job : jobs)
            job.run();   // the first time after new sales looks at them once
        steps.take();
        for (size_t i = 0; i < jobs.size(); ++i) {
            SCOPED_TRACE(jobs[i].name);
            jobs[i].run();
            const qint64 taken = steps.take(&statements);
            if (kept == 1500)
                half.push_back(taken);
            else
                EXPECT_LE(taken, half[i] + half[i] / 20) << jobs[i].name << " at " << kept << " documents";
        }
    }
    const std::set<std::string> small = {"zatca_settings", "zatca_awaiting", "zatca_unreported", "CONSTANT"};
    for (const std::string &sql : statements) {
        for (const std::string &line : planOf(t.db(), sql)) {
            // A row made in the statement itself is no table.
            if (line.rfind("SCAN ", 0) != 0 || line.rfind("SCAN (subquery", 0) == 0)
                continue;
            const std::string table = line.substr(5, line.find(' ', 5) - 5);
            EXPECT_TRUE(small.count(table)) << line << "\n  in " << sql;
        }
    }
}
