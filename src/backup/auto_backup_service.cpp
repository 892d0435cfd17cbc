/*
 * Keeps automatic backups going with one single-shot timer that is armed again after each run.
 * Start-up reads the stored switch, interval and last backup time, then schedule() turns nextDue()
 * into a delay. A tick enters performAutoBackup(), which checks the due time again, has
 * BackupManager make the backup and schedules the next tick. The switch and the last backup time
 * are held in members and also written to the settings store, so the rhythm survives a restart.
 */
#include "backup/auto_backup_service.h"

#include "backup/backup_manager.h"
#include "controller/shared/admin_access.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/local_time.h"
#include "core/services/my_services.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <algorithm>

namespace {
// Null until MyServices is registered; callers then skip the store and work with the members'
// present values.
SettingsStore *settings()
{
    MyServices *services = MyServices::find();
    return services ? &services->store() : nullptr;
}
} // namespace

AutoBackupService::AutoBackupService()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { performAutoBackup(); });
}

void AutoBackupService::onInit()
{
    // Registered at start-up: the first chance to clear what a killed run left behind.
    BackupManager::instance().removeLeftovers();
    // A restore the program stopped before telling is told now.
    BackupManager::instance().tellUntoldRestore();
    // The settings must be read before the test below, since m_enabled is false until then.
    loadSettings();
    if (m_enabled)
        startAutoBackup(false);
}

void AutoBackupService::onClose()
{
    m_timer.stop();
}

void AutoBackupService::loadSettings()
{
    SettingsStore *s = settings();
    if (!s)
        return;
    m_enabled = s->boolean(QStringLiteral("auto_backup_enabled"), false);
    // A stored 0 or negative interval becomes 1 hour; otherwise the next backup would be due the
    // moment one ends.
    m_intervalHours = int(std::max<qint64>(1, s->integer(QStringLiteral("backup_interval_hours"), 24)));
    if (const auto last = s->getString(QStringLiteral("last_backup_time")))
        m_lastBackupTime = local_time::parseStored(*last);
}

std::optional<QDateTime> AutoBackupService::nextDue() const
{
    if (!m_enabled)
        return std::nullopt;
    const QDateTime now = Clock::current().now();
    if (!m_lastBackupTime)
        return now.addSecs(qint64(m_intervalHours) * 3600);
    // A due time already past becomes now: with a 24-hour interval and a last backup 30 hours ago,
    // the backup is due at once, not 6 hours ago.
    return std::max(now, m_lastBackupTime->addSecs(qint64(m_intervalHours) * 3600));
}

void AutoBackupService::schedule()
{
    m_timer.stop();
    const auto due = nextDue();
    if (!due)
        return;
    // The wait is capped at 24 hours. With 72 hours to go, the timer fires after 24,
    // performAutoBackup() finds 48 left and schedules again.
    const qint64 ms = std::max<qint64>(0, Clock::current().now().msecsTo(*due));
    // QTimer takes an int; a later tick simply schedules again.
    m_timer.start(int(std::min<qint64>(ms, 24LL * 3600 * 1000)));
}

void AutoBackupService::startAutoBackup(bool announce)
{
    // Set before schedule(), because nextDue() gives nothing while the switch is off and the timer
    // would stay stopped.
    m_enabled = true;
    if (SettingsStore *s = settings())
        s->setBool(QStringLiteral("auto_backup_enabled"), true);
    schedule();
    update();
    if (announce)
        CustomDefaultDialogs::success(trKey("1701"), trKey("1702") + QLatin1Char(' ') + QString::number(m_intervalHours)
                                                         + QLatin1Char(' ') + trKey("1626"));
}

void AutoBackupService::stopAutoBackup()
{
    m_enabled = false;
    if (SettingsStore *s = settings())
        s->setBool(QStringLiteral("auto_backup_enabled"), false);
    m_timer.stop();
    update();
    CustomDefaultDialogs::success(trKey("1703"), trKey("1704"));
}

void AutoBackupService::toggleAutoBackup()
{
    // Whether the shop's backups are made (and the oldest automatic ones deleted) is an
    // administrator's; a refused switch shows the setting as it stays.
    whenAdministrator(
        this, "admin_refused_auto_backup",
        [this] {
            if (m_enabled)
                stopAutoBackup();
            else
                startAutoBackup();
        },
        [this] { update(); });
}

QCoro::Task<void> AutoBackupService::performAutoBackup()
{
    const auto due = nextDue();
    if (!m_enabled || m_running)
        co_return;
    if (due && Clock::current().now() < *due) {   // woke early (long intervals)
        schedule();
        co_return;
    }
    auto &manager = BackupManager::instance();
    // Raised before the first suspension, so a second call during the backup returns at the check
    // above.
    m_running = true;
    if (manager.isBusy()) {
        console::line(QStringLiteral("⏳ النسخ التلقائي مؤجل: عملية أخرى قيد التنفيذ"));
    } else {
        const Result result = co_await manager.createBackup(true);
        if (result.success) {
            // Only a success moves the last backup time and deletes older automatic backups, so a
            // failed run costs no existing copy.
            m_lastBackupTime = Clock::current().now();
            if (SettingsStore *s = settings())
                s->setString(QStringLiteral("last_backup_time"), localIsoTimestamp(*m_lastBackupTime));
            manager.deleteOldBackups(kKeepAutomatic, true);
            console::line(QStringLiteral("✅ نسخة تلقائية: ") + result.data.toString());
        } else {
            console::line(QStringLiteral("❌ فشل النسخ التلقائي: ") + result.error);
        }
    }
    m_running = false;
    // If the switch went off during the backup, nextDue() gives nothing and the timer stays
    // stopped.
    schedule();
    update();
}

QString AutoBackupService::getStatusText() const
{
    if (!m_enabled)
        return trKey("1707");
    if (!m_lastBackupTime)
        return trKey("1708");
    // A last backup time ahead of the clock counts as 0 minutes. Units are whole and rounded down:
    // 59 minutes show as minutes, 150 as 2 hours, 1500 (25 hours) as 1 day.
    const qint64 minutes = std::max<qint64>(0, m_lastBackupTime->secsTo(Clock::current().now()) / 60);
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (minutes < 60)
        return trKey("1709") + QLatin1Char(' ') + QString::number(minutes) + QLatin1Char(' ') + trKey("1625");
    if (hours > 23)
        return trKey("1709") + QLatin1Char(' ') + QString::number(days) + QLatin1Char(' ') + trKey("1028");
    return trKey("1709") + QLatin1Char(' ') + QString::number(hours) + QLatin1Char(' ') + trKey("1626");
}
