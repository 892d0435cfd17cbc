// The file dialogs of a backup's export and import are titled in the screen's language.
#include "backup_fixture.h"

#include "backup/backup_export_service.h"

TEST_F(BackupTest, TheFileDialogsAreTitledInTheScreensLanguage)
{
    QFile file(db.env().dir() + QStringLiteral("/shop_backup.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("backup");
    file.close();
    BackupInfo backup;
    backup.fileName = QStringLiteral("shop_backup.db");
    backup.filePath = file.fileName();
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
