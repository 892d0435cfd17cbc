#include "backup/backup_security_service.h"
#include "backup_fixture.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "support/zatca_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/mount.h>

namespace {

// A small memory disk over a folder for one test (the folder is hidden meanwhile).
class SmallDisk {
public:
    SmallDisk(const QString &folder, const char *size) : m_path(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", 0, (QByteArray("size=") + size).constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray randomBytes(int size)
{
    QFile random(QStringLiteral("/dev/urandom"));
    EXPECT_TRUE(random.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    return random.read(size);
}

bool hasArabic(const QString &text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")));
}

class BackupWords : public BackupTest {
protected:
    // A shop file of a few megabytes.
    void grow(int rows)
    {
        Transaction txn(db.db());
        const std::string note(1000, 'n');
        for (int i = 0; i < rows; ++i)
            txn.insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
                       "selected_network_or_cash_payment, notes, user_id, created_at) "
                       "VALUES (1, 0, 0, 1, 'cash', 'cash_payment', ?, 1, '2025-01-01T10:00:00')",
                       {note + std::to_string(i)});
        txn.commit();
    }
};

} // namespace

// A backup that meets a full disk says so in the screen's language alone.
TEST_F(BackupWords, ABackupOnAFullDiskSaysSoInOneLanguage)
{
    grow(400);
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        const ZatcaScopedTexts screen{QString::fromLatin1(language)};
        SmallDisk disk(folder(), "96k");
        if (!disk.mounted())
            GTEST_SKIP() << "no memory disk can be mounted here";
        const Result made = backup(false, {});
        EXPECT_FALSE(made.success);
        EXPECT_TRUE(made.error.contains(trKey("backup_disk_full"))) << made.error.toStdString();
        if (QLatin1String(language) == QLatin1String("en"))
            EXPECT_FALSE(hasArabic(made.error)) << made.error.toStdString();
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("backup_*")}, QDir::Files), QStringList());
    }
}

// A sound protected or compressed backup asks for the room its unpacking needs: with a
// few times the shop's file free it is restored, as a plain one is; with less room than
// the unpacked file it says there is no room, not that the backup is not valid, and the
// shop's data stays as it was.
TEST_F(BackupWords, AProtectedOrCompressedRestoreAsksTheRoomItsUnpackingNeeds)
{
    const ZatcaScopedTexts english(QStringLiteral("en"));
    grow(3000);
    const qint64 fileSize = QFileInfo(db.file()).size();
    const struct {
        const char *name;
        bool compress;
        const char *password;
    } kinds[] = {{"protected", true, "right-pass"}, {"compressed", true, ""}, {"protected, not compressed", false, "right-pass"}};
    for (const auto &kind : kinds) {
        const Result made = backup(kind.compress, QString::fromLatin1(kind.password));
        ASSERT_TRUE(made.success) << made.error.toStdString();
        for (const bool roomy : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (roomy ? ", seven times the file free" : ", less room than the file"));
            changeData();
            const auto before = tables();
            const qint64 room = roomy ? 7 * fileSize : fileSize / 2;
            SmallDisk disk(SqliteService::databaseFolder() + QStringLiteral("/backup_work"),
                           QByteArray::number(room / 1024 + 1).append('k').constData());
            if (!disk.mounted())
                GTEST_SKIP() << "no memory disk can be mounted here";
            const Result result = restore(made.data.toString(), QString::fromLatin1(kind.password));
            if (roomy) {
                EXPECT_TRUE(result.success) << result.error.toStdString();
                EXPECT_NE(tables(), before);
            } else {
                EXPECT_FALSE(result.success);
                EXPECT_EQ(result.error, trKey("backup_restore_no_room"));
                EXPECT_EQ(tables(), before);
            }
        }
    }
}

// Random bytes named as a protected backup are no backup: a length the older layout
// never had says so outright; any other cannot be told from a wrong password by that
// layout, so the words say both rather than blame the password alone.
TEST_F(BackupWords, RandomBytesNamedEncryptedAreNotTakenForAWrongPassword)
{
    const ZatcaScopedTexts english(QStringLiteral("en"));
    const auto before = tables();
    const struct {
        const char *name;
        int size;
        QString says;
    } cases[] = {
        {"a length no backup has", (1 << 20) + 5, trKey("backup_not_a_backup")},
        {"whole blocks", 1 << 20, trKey("backup_wrong_password_or_not_backup")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder() + QStringLiteral("/backup_sqlite_1742472000000.db.encrypted");
        writeFile(path, randomBytes(c.size));
        const Result result = restore(path, QStringLiteral("any-pass"));
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.error.contains(c.says)) << result.error.toStdString();
        EXPECT_NE(result.error, trKey("backup_wrong_password"));
        EXPECT_EQ(tables(), before);
        QFile::remove(path);
    }
}

// The progress dialog's time texts: seconds, minutes and hours gone by, and the time left
// worked out from the share done, "جاري الحساب..." while nothing is done yet.
TEST(BackupProgressTexts, ElapsedAndRemainingByTheShareDone)
{
    FixedClock clock(QDateTime(QDate(2025, 3, 9), QTime(12, 0)));
    Clock::install(&clock);
    struct Case {
        int percent;
        qint64 elapsed;
        const char *elapsedText;
        const char *remainingText;
    };
    const Case cases[] = {
        {0, 5, "5 ثانية", "جاري الحساب..."},
        {50, 30, "30 ثانية", "أقل من دقيقة"},
        {50, 59, "59 ثانية", "أقل من دقيقة"},
        {50, 60, "1 دقيقة", "1 دقيقة متبقية"},
        {25, 120, "2 دقيقة", "6 دقيقة متبقية"},
        {50, 3599, "59 دقيقة", "59 دقيقة متبقية"},
        {10, 3600, "1 ساعة", "9 ساعة متبقية"},
        {100, 90, "1 دقيقة", "أقل من دقيقة"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + "% after " + std::to_string(c.elapsed) + " s");
        BackupProgress progress;
        progress.operation = QStringLiteral("backup");
        progress.current = c.percent;
        progress.startTime = clock.now().addSecs(-c.elapsed);
        EXPECT_EQ(progress.elapsedTimeText(), QString::fromUtf8(c.elapsedText));
        EXPECT_EQ(progress.estimatedTimeRemainingText(), QString::fromUtf8(c.remainingText));
    }
    Clock::install(nullptr);
}
