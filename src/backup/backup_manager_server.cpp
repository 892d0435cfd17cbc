// Backups of Online mode: the server's database exported to a file, and a file imported.
#include "backup/backup_manager.h"
#include "backup/backup_manager_parts.h"

#include "backup/backup_progress_service.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Coroutines here keep every awaited value and every answer in a named variable:
// GCC 12 can destroy the temporaries of a co_await or co_return expression twice.
using namespace backup_manager_parts;

namespace {

// Secrets travel only over https, or to this machine.
bool safeBase(const QString &base)
{
    const QUrl url(base);
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QString host = url.host();
    return url.scheme() == QLatin1String("http")
        && (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1"));
}

QString diskFullText()
{
    return trKey("backup_disk_full");
}

// Two decimals without a unit, since the callers' texts add MB themselves: 157286400 bytes gives
// "150.00".
QString sizeMb(qint64 bytes)
{
    return QString::number(double(bytes) / 1048576.0, 'f', 2);
}

// The server's sign-in for backups; nothing when missing.
std::optional<std::pair<QString, qint64>> credentials()
{
    SettingsStore *s = settings();
    if (!s)
        return std::nullopt;
    const std::optional<QString> token = s->getString(QStringLiteral("user_token"));
    std::optional<qint64> id = s->getInt(QStringLiteral("user_id"));
    // The id may be stored as text instead of a number, so the string form is tried next. An empty
    // or non-numeric string leaves ok false and id unset, which the check below treats as not
    // signed in.
    if (!id) {
        bool ok = false;
        const qint64 parsed = s->string(QStringLiteral("user_id")).toLongLong(&ok);
        if (ok)
            id = parsed;
    }
    if (!token || token->isEmpty() || !id)
        return std::nullopt;
    return std::make_pair(*token, *id);
}

} // namespace

// Turns an HTTP error status into a Result for both export and import. 401 gets its own text
// without the prefix, because the cure is to sign in again. Both callers handle 403 and status 0
// before coming here.
Result BackupManager::serverFailure(const QString &prefix, int status, const QByteArray &body)
{
    if (status == 401)
        return Result::fail(QStringLiteral("انتهت صلاحية الجلسة. يرجى تسجيل الدخول مرة أخرى"));
    QString message = QStringLiteral("فشل الاتصال بـ API: ") + QString::number(status);
    // Parsing with exceptions off gives a discarded value for a body that is not JSON, such as a
    // proxy's HTML page. The contains() test must come before doc["message"], because indexing a
    // const Json with a missing key is undefined behaviour.
    const Json doc = Json::parse(body.toStdString(), nullptr, false);
    if (!doc.is_discarded() && doc.is_object() && doc.contains("message") && doc["message"].is_string())
        message = QString::fromStdString(doc["message"].get<std::string>());
    else
        message += QStringLiteral("\nتفاصيل: ") + QString::fromUtf8(body).left(200);
    // Only a server-side status is marked transient: 503 may be tried again, while 404 or 422
    // would fail the same way.
    return Result::fail(prefix + QStringLiteral("\nException: ") + message, status >= 500);
}

// Asks the server for its data and stores it at target, which is also the success value. The
// address and sign-in are checked before a request is built, so the token is not sent to a base
// that safeBase refuses. The reply then passes through transport, HTTP status, JSON shape, the
// "status" field and "data" in that order, and the disk is touched only after all of them.
QCoro::Task<Result> BackupManager::exportFromServer(QString target)
{
    const QString base = AppLink::server();
    if (base.isEmpty())
        { Result r_ = Result::fail(QStringLiteral("رابط API غير محفوظ\nيرجى إدخال رابط API من صفحة اختيار الوضع")); co_return r_; }
    if (!safeBase(base))
        { Result r_ = Result::fail(QStringLiteral("الاتصال بالخادم غير آمن: يجب أن يبدأ الرابط بـ https://")); co_return r_; }
    const auto creds = credentials();
    if (!creds)
        { Result r_ = Result::fail(QStringLiteral("يجب تسجيل الدخول أولاً للقيام بالنسخ الاحتياطي")); co_return r_; }
    Crud crud;
    Json body = Json::object();
    body["user_id"] = creds->second;
    body["timestamp"] = localIsoTimestamp(Clock::current().now()).toStdString();
    body["app_version"] = appVersion().toStdString();
    const QList<QPair<QByteArray, QByteArray>> headers{
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
        {"Authorization", "Bearer " + creds->first.toUtf8()},
        {"X-User-ID", QByteArray::number(creds->second)},
    };
    const QString prefix = QStringLiteral("فشل النسخ الاحتياطي عبر API:");
    const QString url = base + QStringLiteral("/backup.php?action=export");
    const QByteArray payload = QByteArray::fromStdString(body.dump());
    const Crud::RawReply reply = co_await crud.postRaw(url, payload, headers, exportTimeout);
    // Status 0 means that no HTTP answer came. Both cases are transient; only the time-out names
    // its limit, divided by 1000 because the timeout counts milliseconds.
    if (reply.status == 0) {
        if (reply.timedOut)
            { Result r_ = Result::fail(prefix + QStringLiteral("\nException: انتهت مهلة الاتصال بـ API (%1 ثانية)").arg(exportTimeout.count() / 1000), true); co_return r_; }
        { Result r_ = Result::fail(QStringLiteral("خطأ في الاتصال بالإنترنت\nتحقق من اتصالك بالشبكة ورابط API"), true); co_return r_; }
    }
    if (reply.status == 403)
        { Result r_ = Result::fail(QStringLiteral("لا تملك صلاحية للقيام بالنسخ الاحتياطي")); co_return r_; }
    if (reply.status != 200)
        { Result r_ = serverFailure(prefix, reply.status, reply.body); co_return r_; }
    const Json doc = Json::parse(reply.body.toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        { Result r_ = Result::fail(prefix + QStringLiteral("\nException: ") + backup_texts::kBadFormat); co_return r_; }
    // HTTP 200 alone is not success: the JSON must also say "success", and a missing "status"
    // counts as a failure.
    if (doc.value("status", std::string()) != "success") {
        const std::string message = doc.contains("message") && doc["message"].is_string() ? doc["message"].get<std::string>()
                                                                                           : "خطأ غير معروف من السيرفر";
        { Result r_ = Result::fail(prefix + QStringLiteral("\nException: ") + QString::fromStdString(message)); co_return r_; }
    }
    if (!doc.contains("data") || doc["data"].is_null())
        { Result r_ = Result::fail(prefix + QStringLiteral("\nException: لم يتم استلام بيانات من السيرفر")); co_return r_; }
    // Only the "data" member goes into the file, not the envelope around it. The limit is measured
    // on this indented text, the very bytes written, because importToServer and checkPlain apply
    // the same limit to the file's size.
    const QByteArray text = QByteArray::fromStdString(doc["data"].dump(2));
    if (text.size() > BackupSecurityService::kJsonLimit)
        { Result r_ = Result::fail(QStringLiteral("حجم النسخة الاحتياطية كبير جداً (%1 MB)").arg(sizeMb(text.size()))); co_return r_; }
    // The text is written beside the target under another name, so an earlier backup at target
    // stays whole if anything fails before the rename.
    const QString part = target + QStringLiteral(".part");
    QFile out(part);
    const bool opened = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Access is narrowed to the owner while the file is still empty; doing it after the write
    // would leave the data under the default permissions meanwhile. The rename keeps these
    // permissions.
    if (opened)
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The order matters: write() may only fill Qt's buffer, flush() hands it to the system, and
    // fsync() forces it to disk. Renaming before that could leave target incomplete after a power
    // cut.
    if (!opened || out.write(text) != text.size() || !out.flush() || ::fsync(out.handle()) != 0) {
        // The reason is taken before close() and remove(), which can reset the file's error and
        // errno.
        const QString why = out.error() == QFileDevice::ResourceError || errno == ENOSPC ? diskFullText() : out.errorString();
        out.close();
        QFile::remove(part);
        { Result r_ = Result::fail(prefix + QStringLiteral("\nException: ") + why); co_return r_; }
    }
    out.close();
    // rename() replaces an existing target in one step, and it can do so because the part file
    // lies in the same directory and so normally on the same file system.
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        { Result r_ = Result::fail(prefix + QStringLiteral("\nException: ") + QStringLiteral("تعذر حفظ ملف النسخة: ") + target); co_return r_; }
    }
    // The counts come from the server's envelope and serve the log only; an absent one prints as
    // null.
    console::line(QStringLiteral("✅ تم استلام النسخة من السيرفر: ") + QString::fromStdString(doc.value("tables_count", Json()).dump())
                  + QStringLiteral(" جداول، ") + QString::fromStdString(doc.value("total_rows", Json()).dump()) + QStringLiteral(" صفوف"));
    { Result r_ = Result::ok(target); co_return r_; }
}

// Sends a plain JSON backup to the server, which does the restoring. The checks mirror
// exportFromServer, but success carries true instead of a path. The file's content is not examined
// here beyond its size.
QCoro::Task<Result> BackupManager::importToServer(QString plainPath)
{
    const QString base = AppLink::server();
    if (base.isEmpty())
        { Result r_ = Result::fail(QStringLiteral("رابط API غير محفوظ\nيرجى إدخال رابط API من صفحة اختيار الوضع")); co_return r_; }
    if (!safeBase(base))
        { Result r_ = Result::fail(QStringLiteral("الاتصال بالخادم غير آمن: يجب أن يبدأ الرابط بـ https://")); co_return r_; }
    QFile in(plainPath);
    // size() works by name on an unopened file, so an oversized backup is refused before it is
    // read into memory. A missing file has size 0, passes this test and is reported by open()
    // below.
    if (in.size() > BackupSecurityService::kJsonLimit)
        { Result r_ = Result::fail(QStringLiteral("حجم النسخة الاحتياطية كبير جداً (%1 MB)\nالحد الأقصى: 100.00 MB").arg(sizeMb(in.size()))); co_return r_; }
    const auto creds = credentials();
    if (!creds)
        { Result r_ = Result::fail(QStringLiteral("يجب تسجيل الدخول أولاً للقيام بالاستعادة")); co_return r_; }
    if (!in.open(QIODevice::ReadOnly))
        { Result r_ = Result::fail(QStringLiteral("خطأ في استعادة النسخة: ") + in.errorString()); co_return r_; }
    const QByteArray text = in.readAll();
    // The digest covers exactly the bytes posted as the body. Parsing and dumping the text again
    // before sending would change the bytes and break the match.
    const QByteArray checksum = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
    const QList<QPair<QByteArray, QByteArray>> headers{
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
        {"Authorization", "Bearer " + creds->first.toUtf8()},
        {"X-User-ID", QByteArray::number(creds->second)},
        {"X-Data-Checksum", checksum},
    };
    Crud crud;
    const QString prefix = QStringLiteral("فشل استعادة النسخة عبر API:");
    const QString url = base + QStringLiteral("/backup.php?action=import");
    const Crud::RawReply reply = co_await crud.postRaw(url, text, headers, importTimeout);
    if (reply.status == 0) {
        if (reply.timedOut)
            { Result r_ = Result::fail(prefix + QStringLiteral("\nException: انتهت مهلة الاستعادة (%1 ثانية)").arg(importTimeout.count() / 1000), true); co_return r_; }
        { Result r_ = Result::fail(QStringLiteral("خطأ في الاتصال بالإنترنت\nتحقق من اتصالك بالشبكة"), true); co_return r_; }
    }
    // Handled ahead of serverFailure so that a lack of permission gets a plain text instead of a
    // status number.
    if (reply.status == 403)
        { Result r_ = Result::fail(QStringLiteral("لا تملك صلاحية للقيام بالاستعادة")); co_return r_; }
    if (reply.status != 200)
        { Result r_ = serverFailure(prefix, reply.status, reply.body); co_return r_; }
    const Json doc = Json::parse(reply.body.toStdString(), nullptr, false);
    if (!doc.is_discarded() && doc.is_object() && doc.value("status", std::string()) == "success")
        { Result r_ = Result::ok(true); co_return r_; }
    // Reached with HTTP 200 when the reply is not a success object. The tests run from the outside
    // in, so a reply that is no JSON object falls back to the general text.
    const std::string message = !doc.is_discarded() && doc.is_object() && doc.contains("message") && doc["message"].is_string()
        ? doc["message"].get<std::string>()
        : "خطأ غير معروف";
    { Result r_ = Result::fail(prefix + QStringLiteral("\nException: ") + QString::fromStdString(message)); co_return r_; }
}
