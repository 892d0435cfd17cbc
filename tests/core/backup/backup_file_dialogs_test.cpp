// The file dialogs of a backup's export and import are titled in the screen's language.
#include "backup_fixture.h"

#include "backup/backup_controller.h"
#include "backup/backup_export_service.h"

#include <algorithm>
#include <functional>

namespace {
// A backup file in the folder, as the backup list names it.
BackupInfo aBackupFile(const QString &folder)
{
    QFile file(folder + QStringLiteral("/shop_backup.db"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("backup");
    file.close();
    BackupInfo backup;
    backup.fileName = QStringLiteral("shop_backup.db");
    backup.filePath = file.fileName();
    return backup;
}
} // namespace

TEST_F(BackupTest, TheFileDialogsAreTitledInTheScreensLanguage)
{
    const BackupInfo backup = aBackupFile(db.env().dir());
    struct Case {
        const char *language;
        QStringList titles;
    };
    for (const Case &c : {Case{"en", {QStringLiteral("Export Backup"), QStringLiteral("Choose the backup file")}},
                          Case{"ar", {QStringLiteral("تصدير النسخة الاحتياطية"), QStringLiteral("اختر ملف النسخة الاحتياطية")}}}) {
        SCOPED_TRACE(c.language);
        ZatcaScopedTexts texts(QString::fromLatin1(c.language));
        dialogs.fileTitles.clear();
        BackupExportService service(BackupManager::instance());
        service.exportSpecificBackup(backup);   // cancelled at the dialog
        (void)coro::wait(service.importBackup());
        EXPECT_EQ(dialogs.fileTitles, c.titles);
    }
}

namespace {
bool hasArabic(const QString &s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}
} // namespace

// What the backup screen says when an export, an import or opening the folder fails is
// in the screen's language only: an export to a folder that is gone, of a backup that is
// gone, an import with no file chosen, the folder with no backups.
TEST_F(BackupTest, AFailedExportImportOrFolderIsToldInTheScreensLanguageOnly)
{
    const BackupInfo backup = aBackupFile(db.env().dir());
    BackupInfo gone = backup;
    gone.filePath = db.env().dir() + QStringLiteral("/gone_backup.db");
    const QString goneFolder = db.env().dir() + QStringLiteral("/gone/shop_backup.db");
    for (const char *language : {"en", "ar"}) {
        ZatcaScopedTexts texts(QString::fromLatin1(language));
        BackupController controller;
        const std::pair<const char *, std::function<void()>> actions[] = {
            {"export to a folder that is gone", [&] { dialogs.saveAnswer = goneFolder; controller.exportBackup(backup); }},
            {"export of a backup that is gone", [&] { controller.exportBackup(gone); }},
            {"import with no file chosen", [&] { dialogs.openAnswer.reset(); coro::wait(controller.importBackup()); }},
            {"the folder with no backups", [&] { controller.openBackupsFolder(); }},
        };
        for (const auto &[name, act] : actions) {
            SCOPED_TRACE(std::string(name) + ", " + language);
            snacks.snacks.clear();
            dialogs.bottom.clear();
            act();
            QStringList said = dialogs.bottom;
            for (const auto &snack : snacks.snacks)
                said << snack.title << snack.message;
            ASSERT_FALSE(said.isEmpty());
            for (const QString &text : said)
                EXPECT_EQ(hasArabic(text), QLatin1String(language) == QLatin1String("ar")) << text.toStdString();
        }
    }
}
