/*
 * Checks ZatcaDatabase against a real SQLite database made fresh by the fixture for each test.
 * Some tests save through the store and then look at the raw columns through `t.db()`; others
 * plant raw rows and read them through the store, so a fault in writing cannot be hidden by a
 * matching one in reading. Settings, credentials at rest, the log list and the queue count are
 * covered, along with a lost key file, a refused insert and an unreadable date.
 */
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "support/temp_database.h"
#include "support/zatca_seller.h"
#include "zatca_settings/zatca_credentials.h"
#include "zatca_settings/zatca_database.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// City and the English company name, which tests below compare with "Riyadh" and "Hope Store", are
// not set here but come from `zatcaSellerSettings()`.
ZatcaSettings filledSettings()
{
    ZatcaSettings s = zatcaSellerSettings();
    s.additionalNumber = QStringLiteral("5678");
    s.otp = QStringLiteral("otp-481516");
    s.csid = QStringLiteral("TUlJQ2NzaWQtdG9rZW4tdmFsdWU=");
    s.secret = QStringLiteral("s3cr3t-Value/xyz=");
    s.csr = QStringLiteral("Q049U2hvcA==");
    s.isProduction = true;
    s.isActive = true;
    // The 125 milliseconds are there so that a round trip which dropped fractions of a second
    // would show up as a difference.
    s.lastSync = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 30, 125), Qt::LocalTime);
    s.certificateExpiry = QStringLiteral("2029-01-01T00:00:00Z");
    return s;
}

// SQLite can hold row content in the side files as well as in the main one, so all three are
// searched. A file that doesn't exist fails to open and adds nothing.
QByteArray fileBytes(const QString &path)
{
    QByteArray all;
    for (const QString &name : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-journal")}) {
        QFile f(name);
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

class ZatcaStore : public ::testing::Test {
protected:
    // Declared before the store, so the database exists when the store is built and outlives it.
    TempDatabase t;
    ZatcaDatabase store;
};

TEST_F(ZatcaStore, EmptyTableHasNoSettingsAndANewRecordHasItsDefaults)
{
    EXPECT_FALSE(store.getSettings().has_value());
    const ZatcaSettings fresh = ZatcaSettings::fromJson(Json::object());
    EXPECT_EQ(fresh.country, "SA");
    EXPECT_FALSE(fresh.isProduction);
    EXPECT_FALSE(fresh.isActive);
    EXPECT_FALSE(fresh.companyNameAr.has_value());
    EXPECT_FALSE(fresh.lastSync.has_value());
    // Eighteen keys in column order.
    EXPECT_EQ(fresh.toJson().dump(),
              R"({"companyNameAr":null,"companyNameEn":null,"vatNumber":null,"buildingNumber":null,)"
              R"("streetName":null,"district":null,"city":null,"country":"SA","postalCode":null,)"
              R"("additionalNumber":null,"otp":null,"csid":null,"secret":null,"csr":null,)"
              R"("isProduction":false,"isActive":false,"lastSync":null,"certificateExpiry":null})");
}

TEST_F(ZatcaStore, StoredFlagsCountOnlyAsOneAndANullCountryIsSA)
{
    // Flags aren't read by truthiness: 2 and "yes" both come back false, and only 1 is true.
    const struct {
        Json active;
        bool expected;
    } cases[] = {{1, true}, {0, false}, {2, false}, {nullptr, false}, {"yes", false}};
    for (const auto &c : cases) {
        // Clears the previous case's row, so the store can only answer from the one inserted next.
        t.db().execute("DELETE FROM zatca_settings");
        t.db().insertRow("zatca_settings", Json{{"country", nullptr}, {"isActive", c.active}, {"isProduction", c.active}});
        const auto s = store.getSettings();
        ASSERT_TRUE(s.has_value()) << c.active.dump();
        EXPECT_EQ(s->isActive, c.expected) << c.active.dump();
        EXPECT_EQ(s->isProduction, c.expected) << c.active.dump();
        EXPECT_EQ(s->country, "SA");
    }
}

TEST_F(ZatcaStore, SaveReplacesTheOneRowAndReadsBackEveryField)
{
    ZatcaSettings s = filledSettings();
    store.saveSettings(s);
    // Kept to compare after the second save: a larger id there means a new row was inserted, not
    // the old one updated in place.
    const qint64 firstId = t.db().queryValue("SELECT id FROM zatca_settings").get<qint64>();

    auto back = store.getSettings();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toJson().dump(), s.toJson().dump());
    EXPECT_EQ(back->lastSync, s.lastSync);
    EXPECT_EQ(t.db().queryValue("SELECT lastSync FROM zatca_settings"), "2024-03-05T09:07:30.125");

    // An emptied optional must overwrite the stored time with NULL, not leave the earlier value
    // behind.
    s.lastSync.reset();
    s.isActive = false;
    store.saveSettings(s);
    EXPECT_EQ(t.count("zatca_settings"), 1);
    EXPECT_GT(t.db().queryValue("SELECT id FROM zatca_settings").get<qint64>(), firstId);
    EXPECT_TRUE(t.db().queryValue("SELECT lastSync FROM zatca_settings").is_null());
    EXPECT_EQ(t.db().queryValue("SELECT isActive FROM zatca_settings"), 0);
    back = store.getSettings();
    EXPECT_FALSE(back->lastSync.has_value());
    EXPECT_FALSE(back->isActive);
}

TEST_F(ZatcaStore, CredentialsNeverReachTheFileInPlainText)
{
    const ZatcaSettings s = filledSettings();
    store.saveSettings(s);
    // Reads the columns raw, since `getSettings()` would hand back the decrypted values.
    const SqlRow row = t.db().queryFirst("SELECT otp, csid, secret, companyNameEn FROM zatca_settings");
    for (const char *name : {"otp", "csid", "secret"})
        EXPECT_TRUE(QString::fromStdString(row[name].get<std::string>()).startsWith("zenc1:")) << name;
    EXPECT_EQ(row["companyNameEn"], "Hope Store");

    const QString path = t.file();
    // The connection is closed before the bytes are read, so the search runs on what is left on
    // disk.
    SqliteService::close();
    const QByteArray bytes = fileBytes(path);
    // A control for the search below: if ordinary text could not be found in the bytes, not
    // finding the secrets would prove nothing.
    ASSERT_TRUE(bytes.contains("Hope Store"));
    for (const QString &secret : {*s.otp, *s.csid, *s.secret})
        EXPECT_FALSE(bytes.contains(secret.toUtf8())) << secret;

    t.reopen();
    const auto back = store.getSettings();
    EXPECT_EQ(back->otp, s.otp);
    EXPECT_EQ(back->csid, s.csid);
    EXPECT_EQ(back->secret, s.secret);
}

TEST_F(ZatcaStore, APlainCredentialIsReadAsIsAndProtectedAtTheNextSave)
{
    // These values lack the "zenc1:" prefix that saved ones carry, and otp is left out, so it
    // starts as NULL and must still be NULL after the save.
    t.db().insertRow("zatca_settings", Json{{"csid", "plain-token"}, {"secret", "plain-secret"}, {"isActive", 1}});
    auto s = store.getSettings();
    EXPECT_EQ(s->csid, QStringLiteral("plain-token"));
    EXPECT_EQ(s->secret, QStringLiteral("plain-secret"));
    EXPECT_FALSE(s->otp.has_value());
    store.saveSettings(*s);
    EXPECT_NE(t.db().queryValue("SELECT csid FROM zatca_settings"), "plain-token");
    EXPECT_TRUE(t.db().queryValue("SELECT otp FROM zatca_settings").is_null());
    EXPECT_EQ(store.getSettings()->csid, QStringLiteral("plain-token"));
}

TEST_F(ZatcaStore, ALostKeyLeavesTheCredentialsAbsentAndTheRestReadable)
{
    store.saveSettings(filledSettings());
    // Removed after the save, so the row holds values that need a key which is gone. The read must
    // not fail as a whole: credentials come back empty, other fields intact.
    ASSERT_TRUE(QFile::remove(zatca_credentials::keyFilePath()));
    // Drops whatever the save printed, so the three lines counted below come from the read alone.
    t.clearConsole();
    const auto s = store.getSettings();
    ASSERT_TRUE(s.has_value());
    EXPECT_FALSE(s->csid.has_value());
    EXPECT_FALSE(s->secret.has_value());
    EXPECT_EQ(s->companyNameEn, QStringLiteral("Hope Store"));
    ASSERT_EQ(t.consoleLines().size(), 3);
    EXPECT_FALSE(t.consoleLines().join(' ').contains("s3cr3t"));
}

TEST_F(ZatcaStore, AFailedSaveKeepsThePreviousRow)
{
    store.saveSettings(filledSettings());
    // Blocks the insert but not a delete, so the old row survives only if the whole save is undone
    // when its insert fails.
    t.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON zatca_settings BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ZatcaSettings changed = filledSettings();
    changed.city = QStringLiteral("Jeddah");
    EXPECT_THROW(store.saveSettings(changed), DatabaseError);
    ASSERT_EQ(t.count("zatca_settings"), 1);
    EXPECT_EQ(store.getSettings()->city, QStringLiteral("Riyadh"));
}

TEST_F(ZatcaStore, BadLastSyncReachesTheCaller)
{
    // The store doesn't turn an unreadable time into an absent one; the error goes up to the
    // caller.
    t.db().insertRow("zatca_settings", Json{{"lastSync", "yesterday"}});
    EXPECT_THROW(store.getSettings(), std::runtime_error);
}

TEST_F(ZatcaStore, LogsAnswerTheHundredNewestFirst)
{
    FixedClock clock(QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::LocalTime));
    Clock::install(&clock);
    for (int i = 0; i < 150; ++i) {
        store.saveLog(QString::number(i), "REPORT_INVOICE", "SUCCESS", std::nullopt, QStringLiteral("{}"));
        clock.advanceSecs(61);
    }
    // The installed clock is a local of this test, so it is taken out before an assertion can
    // return early and leave a dangling pointer.
    Clock::install(nullptr);
    const SqlRows rows = store.getLogs();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows.front()["invoiceId"], "149");
    // Ids run from 0 to 149, so the newest hundred are 149 down to 50.
    EXPECT_EQ(rows.back()["invoiceId"], "50");
    EXPECT_EQ(rows.front()["request"], "{}");
    EXPECT_TRUE(rows.front()["response"].is_null());
    EXPECT_TRUE(rows.front()["errorMessage"].is_null());
    // The last log is written after 149 advances of 61 seconds: 9089 seconds, or 2:31:29 after
    // 08:00.
    EXPECT_EQ(rows.front()["createdAt"], "2024-01-01T10:31:29.000");
}

TEST_F(ZatcaStore, PendingCountCountsOnlyPendingRows)
{
    EXPECT_EQ(store.getPendingCount(), 0);
    t.db().insertRow("zatca_queue", Json{{"invoiceId", "1"}, {"status", "sent"}});
    EXPECT_EQ(store.getPendingCount(), 0);
    t.db().insertRow("zatca_queue", Json{{"invoiceId", "2"}, {"status", "pending"}});
    t.db().insertRow("zatca_queue", Json{{"invoiceId", "3"}, {"status", "pending"}});
    EXPECT_EQ(store.getPendingCount(), 2);
}

} // namespace
