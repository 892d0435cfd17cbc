#include "backup/backup_controller.h"
#include "backup_fixture.h"
#include "platform/translator.h"
#include "support/signed_in_user_type.h"
#include "support/zatca_support.h"

#include <QFile>

#include <functional>
#include <utility>

// Restoring over the shop's data, importing a backup file and deleting backups (one, or
// by the retention policy) are an administrator's, in both modes: a cashier's own record
// refuses each before anything is asked or touched, and says why in the screen's
// language. The settings' own word does not make a cashier an administrator.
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
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"restore", [&] { coro::wait(controller.restoreEnhancedBackup(info)); }},
        {"import", [&] { coro::wait(controller.importBackup()); }},
        {"delete", [&] { controller.deleteBackup(info); }},
        {"smart retention", [&] { controller.applySmartRetention(); }},
    };
    for (const char *mode : {"local", "online"}) {
        for (const char *language : {"en", "ar"}) {
            db.store().setString(QStringLiteral("mode"), QString::fromLatin1(mode));
            const ZatcaScopedTexts screen{QString::fromLatin1(language)};
            for (const auto &[name, act] : actions) {
                SCOPED_TRACE(std::string(mode) + ", " + language + ", " + name);
                snacks.snacks.clear();
                dialogs.confirms = 0;
                BackupManager::instance().lastRestoreTime.reset();
                act();
                ASSERT_EQ(snacks.snacks.size(), 1u);
                EXPECT_EQ(snacks.snacks[0].message, trKey("admin_action_refused"));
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
