#include "backup/auto_backup_service.h"
#include "backup/backup_controller.h"
#include "backup/backup_security_service.h"
#include "backup_fixture.h"
#include "platform/translator.h"
#include "support/signed_in_user_type.h"
#include "support/zatca_support.h"

#include <QFile>

#include <functional>
#include <initializer_list>
#include <tuple>
#include <utility>

// Restoring over the shop's data, importing a backup file and deleting backups (one, or
// by the retention policy) are an administrator's, in both modes: a cashier's own record
// refuses each before anything is asked or touched, and says why in the screen's
// language, naming the action refused. The settings' own word does not make a cashier an
// administrator.
TEST_F(BackupTest, ACashierMayNotRestoreOrDeleteBackupsAndIsToldWhy)
{
    const Result made = backup(false, {});
    ASSERT_TRUE(made.success) << made.error.toStdString();
    const QString path = made.data.toString();
    BackupController controller;
    controller.onInit();
    ASSERT_EQ(controller.backups.size(), 1);
    const BackupInfo info = controller.backups[0];
    changeData();
    const auto before = tables();
    SignedInUserType cashier(db.store(), QStringLiteral("cashier"));
    db.store().setString(QStringLiteral("userType"), QStringLiteral("admin"));
    dialogs.confirmAnswer = true;
    dialogs.openAnswer = path;
    const std::tuple<const char *, const char *, std::function<void()>> actions[] = {
        {"restore", "admin_refused_restore", [&] { coro::wait(controller.restoreEnhancedBackup(info)); }},
        {"import", "admin_refused_restore", [&] { coro::wait(controller.importBackup()); }},
        {"delete", "admin_refused_delete", [&] { controller.deleteBackup(info); }},
        {"smart retention", "admin_refused_smart_policy", [&] { controller.applySmartRetention(); }},
    };
    for (const char *mode : {"local", "online"}) {
        for (const char *language : {"en", "ar"}) {
            db.store().setString(QStringLiteral("mode"), QString::fromLatin1(mode));
            const ZatcaScopedTexts screen{QString::fromLatin1(language)};
            for (const auto &[name, why, act] : actions) {
                SCOPED_TRACE(std::string(mode) + ", " + language + ", " + name);
                snacks.snacks.clear();
                dialogs.confirms = 0;
                BackupManager::instance().lastRestoreTime.reset();
                act();
                ASSERT_EQ(snacks.snacks.size(), 1u);
                EXPECT_EQ(snacks.snacks[0].message, trKey(why));
                EXPECT_EQ(dialogs.confirms, 0);
                EXPECT_EQ(tables(), before);
                EXPECT_TRUE(QFile::exists(path));
            }
        }
    }

    // An administrator's record lets the same restore through.
    db.store().setString(QStringLiteral("mode"), QStringLiteral("local"));
    SignedInUserType administrator(db.store(), QStringLiteral("admin"));
    snacks.snacks.clear();
    BackupManager::instance().lastRestoreTime.reset();
    coro::wait(controller.restoreEnhancedBackup(info));
    EXPECT_EQ(dialogs.confirms, 1);
    EXPECT_NE(tables(), before);
}

// What guards the backups is an administrator's too: a cashier may not set, change or
// remove the backup password nor switch automatic backups, and a cashier's New Backup
// deletes none of the old ones. A password someone else set never keeps the
// administrator from a backup: it is replaced or removed without it.
TEST_F(BackupTest, ACashierMaySetNothingThatGuardsTheBackupsAndDeletesNoneByBackingUp)
{
    // Ten older backups, each with its description.
    const QString dir = folder();
    QStringList older;
    for (int i = 0; i < 10; ++i) {
        const QString path = dir + QStringLiteral("/backup_sqlite_%1.db").arg(1700000000000LL + i * 1000);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0'));
        f.close();
        QFile meta(path + QStringLiteral(".meta"));
        ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
        meta.write("{}");
        older << path;
    }
    auto &security = BackupSecurityService::instance();
    security.removePasswordProtection();
    db.store().setBool(QStringLiteral("auto_backup_enabled"), false);
    AutoBackupService automatic;
    BackupController controller;
    controller.onInit();
    {
        SignedInUserType cashier(db.store(), QStringLiteral("cashier"));
        const std::tuple<const char *, const char *, std::function<void()>> actions[] = {
            {"set the password", "admin_refused_set_password", [&] { controller.setupPassword(); }},
            {"switch automatic backups on", "admin_refused_auto_backup", [&] { automatic.toggleAutoBackup(); }},
        };
        for (const auto &[name, why, act] : actions) {
            SCOPED_TRACE(name);
            snacks.snacks.clear();
            dialogs.passwords = {QStringLiteral("cashier-pass")};
            act();
            ASSERT_EQ(snacks.snacks.size(), 1u);
            EXPECT_EQ(snacks.snacks[0].message, trKey(why));
        }
        EXPECT_FALSE(security.isPasswordProtected());
        EXPECT_FALSE(controller.isPasswordProtected);
        EXPECT_FALSE(automatic.isAutoBackupEnabled());
        EXPECT_FALSE(db.store().boolean(QStringLiteral("auto_backup_enabled"), false));

        // The cashier's backup is made and every old one stays.
        snacks.snacks.clear();
        coro::wait(controller.createEnhancedBackup());
        ASSERT_FALSE(snacks.snacks.empty());
        EXPECT_EQ(snacks.snacks.back().message, trKey("1712"));
        EXPECT_EQ(controller.backups.size(), 11);
        for (const QString &path : older) {
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
            EXPECT_TRUE(QFile::exists(path + QStringLiteral(".meta"))) << path.toStdString();
        }
    }

    // A password set by someone else (before only an administrator could).
    security.savePasswordHash(QStringLiteral("someone-elses"));
    controller.loadSettings();
    automatic.startAutoBackup(false);
    {
        SignedInUserType cashier(db.store(), QStringLiteral("cashier"));
        for (const auto &[name, why, act] : std::initializer_list<std::tuple<const char *, const char *, std::function<void()>>>{
                 {"change the password", "admin_refused_change_password", [&] { controller.changePassword(); }},
                 {"remove the password", "admin_refused_remove_password", [&] { controller.removePassword(); }},
                 {"switch automatic backups off", "admin_refused_auto_backup", [&] { automatic.toggleAutoBackup(); }}}) {
            SCOPED_TRACE(name);
            snacks.snacks.clear();
            dialogs.passwords = {QStringLiteral("someone-elses"), QStringLiteral("cashier-pass")};
            act();
            ASSERT_EQ(snacks.snacks.size(), 1u);
            EXPECT_EQ(snacks.snacks[0].message, trKey(why));
            EXPECT_TRUE(security.verifyPassword(QStringLiteral("someone-elses")));
        }
        EXPECT_TRUE(automatic.isAutoBackupEnabled());
    }
    automatic.stopAutoBackup();

    // The administrator replaces it without knowing it, then backs up with their own;
    // the administrator's backup keeps the newest ten.
    administrator.emplace(db.store());
    dialogs.passwords = {QStringLiteral("admins-own")};
    controller.changePassword();
    EXPECT_TRUE(security.verifyPassword(QStringLiteral("admins-own")));
    BackupManager::instance().lastBackupTime.reset();
    dialogs.passwords = {QStringLiteral("admins-own")};
    coro::wait(controller.createEnhancedBackup());
    EXPECT_EQ(snacks.snacks.back().message, trKey("1712"));
    EXPECT_EQ(controller.backups.size(), 10);
    EXPECT_FALSE(QFile::exists(older[0]));
    controller.removePassword();
    EXPECT_FALSE(security.isPasswordProtected());
    automatic.onClose();
}
