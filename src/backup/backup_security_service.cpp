/*
 * Keeps the backup password's verifier and the derived automatic key in the settings store, writes
 * and reads the ".meta" description beside a backup, makes a light check of a backup file, and
 * puts engine texts into the interface's language. The verifier and the key are two settings
 * entries: savePasswordHash writes both and removePasswordProtection removes both. verifyPassword
 * is the gate that changePassword passes through, and a successful check may itself write
 * settings, to replace an old digest or fill in a missing key. Without a settings store the
 * password methods write nothing and answer false or none.
 */
#include "backup/backup_security_service.h"
#include "backup/backup_security_parts.h"

#include "core/functions/failure_text.h"

#include "core/functions/password_hash.h"
#include "core/services/local_schema.h"
#include "core/services/my_services.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <zlib.h>

#include <array>
#include <limits>
#include <cerrno>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
using namespace backup_security_parts;

namespace {

// The presence of this entry is what counts as protection: isPasswordProtected does not look at
// its content.
const QString kPasswordKey = QStringLiteral("backup_password_hash");
// Holds "iterations$salt$key", the last two in hex, as rememberAutomaticKey writes it and
// automaticKey reads it back.
const QString kAutoKey = QStringLiteral("backup_automatic_key");

// Looked up at each call and not kept, since the answer is null while no MyServices is found.
// Callers test for null before using it.
SettingsStore *store()
{
    MyServices *services = MyServices::find();
    return services ? &services->store() : nullptr;
}

} // namespace

// Kept by hand: a Text constant added to the header does not appear here by itself. The list is
// wider than those constants, with keys for waiting, restoring, foreign files and invoices as
// well.
QStringList backup_texts::textKeys()
{
    return {QStringLiteral("backup_wrong_password"),    QStringLiteral("backup_wrong_password_or_not_backup"),
            QStringLiteral("backup_not_a_backup"),      QStringLiteral("backup_damaged"),
            QStringLiteral("backup_truncated"),         QStringLiteral("backup_needs_password"),
            QStringLiteral("backup_unknown_type"),      QStringLiteral("backup_too_large"),
            QStringLiteral("backup_empty"),             QStringLiteral("backup_bad_format"),
            QStringLiteral("backup_hash_mismatch"),     QStringLiteral("backup_bad_database"),
            QStringLiteral("backup_newer_database"),    QStringLiteral("backup_wrong_mode"),
            QStringLiteral("backup_wait_restore"),      QStringLiteral("backup_wait_backup"),
            QStringLiteral("backup_busy"),              QStringLiteral("backup_file_missing"),
            QStringLiteral("backup_invalid"),           QStringLiteral("backup_safety_failed"),
            QStringLiteral("backup_restore_failed"),    QStringLiteral("backup_rollback_failed"),
            QStringLiteral("backup_restore_error"),     QStringLiteral("backup_create_error"),
            QStringLiteral("backup_foreign_no_info"),   QStringLiteral("backup_foreign_file"),      QStringLiteral("backup_foreign_no_table"),
            QStringLiteral("backup_foreign_no_column"), QStringLiteral("backup_foreign_no_version"),
            QStringLiteral("backup_disk_full"),         QStringLiteral("backup_database_in_use"),
            QStringLiteral("backup_restore_not_applied"), QStringLiteral("backup_restore_put_back"),
            QStringLiteral("backup_restore_no_room"),   QStringLiteral("backup_copy_failed"),
            QStringLiteral("backup_folder_read_only"),  QStringLiteral("backup_folder_not_writable"),
            QStringLiteral("backup_restore_einvoice_kept"), QStringLiteral("backup_restore_einvoice_renumbered"),
            QStringLiteral("backup_restore_einvoice_renumbered_sale"), QStringLiteral("backup_restore_einvoice_renumbered_return"),
            QStringLiteral("backup_restore_einvoice_renumbered_credit_note"),
            QStringLiteral("backup_restore_einvoice_sent_lacking"), QStringLiteral("backup_restore_einvoice_queued_lacking"),
            QStringLiteral("backup_restore_einvoice_removed"),      QStringLiteral("backup_restore_einvoice_invoice"),
            QStringLiteral("backup_restore_einvoice_credit_note"),  QStringLiteral("backup_restore_einvoice_sale"),
            QStringLiteral("backup_restore_einvoice_return")};
}

// Built at the first call; the language makes that one construction happen once even if several
// threads arrive together.
BackupSecurityService &BackupSecurityService::instance()
{
    static BackupSecurityService service;
    return service;
}

bool BackupSecurityService::isPasswordProtected() const
{
    SettingsStore *s = store();
    return s && s->getString(kPasswordKey).has_value();
}

// Writes the verifier and then derives the automatic key from the same password. With the first
// step alone, automaticKey would go on handing out a key made from the previous password.
void BackupSecurityService::savePasswordHash(const QString &password)
{
    if (SettingsStore *s = store()) {
        s->setString(kPasswordKey, PasswordHash::hash(password));
        rememberAutomaticKey(password);
    }
}

void BackupSecurityService::rememberAutomaticKey(const QString &password)
{
    SettingsStore *s = store();
    if (!s)
        return;
    // The derived key, not the password: automatic backups are sealed with it, and the
    // password typed at a restore derives it again from the salt in the file.
    const int iterations = std::max(kMinIterations, PasswordHash::iterations());
    // A fresh salt for each call. It is stored with the key because the password gives the same
    // key again only with the same salt and iteration count.
    const QByteArray salt = randomBytes(kSaltSize);
    const QByteArray key = deriveKey(password, salt, iterations);
    // '$' occurs neither in a decimal number nor in hex, so the split in automaticKey finds
    // exactly these three fields. A 16-byte salt takes 32 characters and a 32-byte key 64.
    s->setString(kAutoKey, QString::number(iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toHex()) + QLatin1Char('$')
                               + QString::fromLatin1(key.toHex()));
}

// Rebuilds the key from its settings entry and answers none when the entry does not have the
// expected form, which verifyPassword takes as the sign to derive it again.
std::optional<BackupSecurityService::SealKey> BackupSecurityService::automaticKey() const
{
    SettingsStore *s = store();
    if (!s)
        return std::nullopt;
    const QStringList parts = s->string(kAutoKey).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return std::nullopt;
    // toInt gives 0 for text that is not a number, and fromHex skips characters that are not hex
    // digits. Bad text therefore does not fail here but shows as a low count or a wrong length in
    // the next test.
    SealKey key{parts[0].toInt(), QByteArray::fromHex(parts[1].toLatin1()), QByteArray::fromHex(parts[2].toLatin1())};
    if (key.iterations < kMinIterations || key.salt.size() != kSaltSize || key.key.size() != 32)
        return std::nullopt;
    return key;
}

// Answers whether the password matches the stored entry, which may be a PasswordHash text or an
// older digest. No store or no entry gives false, so "no password set" is not a match.
bool BackupSecurityService::verifyPassword(const QString &password)
{
    SettingsStore *s = store();
    if (!s)
        return false;
    const std::optional<QString> stored = s->getString(kPasswordKey);
    if (!stored)
        return false;
    if (PasswordHash::isHash(*stored)) {
        if (!PasswordHash::verify(password, *stored))
            return false;
        // The password itself is not stored, so a missing or malformed automatic key can be
        // derived only while the user's typed password is at hand, as it is here.
        if (!automaticKey())
            rememberAutomaticKey(password);
        return true;
    }
    // An older unsalted digest: accepted once, then replaced by a salted verifier.
    const QByteArray digest = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex();
    // toHex writes lower case without blanks, and the comparison is byte for byte, so the stored
    // text is brought to the same form first.
    const QByteArray expected = stored->trimmed().toLower().toLatin1();
    // The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from
    // both sides. Its running time does not tell where the two differ.
    if (digest.size() != expected.size() || CRYPTO_memcmp(digest.constData(), expected.constData(), digest.size()) != 0)
        return false;
    // Derives the automatic key too, so this branch needs no step of its own for it.
    savePasswordHash(password);
    return true;
}

// Cannot set a first password, because verifyPassword refuses when none is stored;
// savePasswordHash does that. No backup file is rewritten here, so files sealed earlier still need
// the password they were sealed with.
bool BackupSecurityService::changePassword(const QString &oldPassword, const QString &newPassword)
{
    if (!verifyPassword(oldPassword))
        return false;
    savePasswordHash(newPassword);
    return true;
}

// Does not ask for the password; a caller that wants it confirmed calls verifyPassword first. Both
// entries go, since automaticKey does not look at the verifier and would still hand out a key left
// behind.
void BackupSecurityService::removePasswordProtection()
{
    if (SettingsStore *s = store()) {
        s->remove(kPasswordKey);
        s->remove(kAutoKey);
    }
}

// Writes a ".part" file and renames it over the ".meta", so a reader finds the previous
// description or the complete new one. A failure goes to the console and not to the caller. The
// metadata is a copy: the "created_at" set here replaces one already in it, but not in the
// caller's object.
void BackupSecurityService::saveBackupMetadata(const QString &backupPath, Json metadata)
{
    try {
        metadata["created_at"] = localIsoTimestamp(Clock::current().now()).toStdString();
        const QString target = backupPath + QStringLiteral(".meta");
        const QString part = target + QStringLiteral(".part");
        QFile f(part);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw BackupError(f.errorString());
        // Comes before the write, so no text is in the file until setPrivate has been called on
        // it.
        setPrivate(part);
        const QByteArray text = QByteArray::fromStdString(metadata.dump());
        // QFile buffers what it is given, so a full disk may show only at the flush. Both results
        // count before the rename.
        if (f.write(text) != text.size() || !f.flush())
            throw BackupError(f.errorString());
        f.close();
        // The POSIX rename replaces an existing target in one step, where QFile::rename refuses if
        // the target exists.
        if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
            QFile::remove(part);
            throw BackupError(QStringLiteral("تعذر حفظ معلومات النسخة"));
        }
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ فشل حفظ معلومات النسخة: ") + QString::fromUtf8(e.what()));
    }
}

std::optional<Json> BackupSecurityService::loadBackupMetadata(const QString &backupPath) const
{
    QFile f(backupPath + QStringLiteral(".meta"));
    // Files above 1 MiB (1,048,576 bytes) are not read, which bounds the memory used here.
    if (!f.exists() || f.size() > 1024 * 1024 || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // With exceptions turned off, bad text comes back as a discarded value. Anything but an object
    // counts as no description too, because callers look up named values in the result.
    Json doc = Json::parse(f.readAll().toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    return doc;
}

// Collects errors and warnings instead of throwing. JSON backups are parsed in full; any other
// file is judged here only by its existence, its size and its ".meta".
ValidationResult BackupSecurityService::validateBackup(const QString &path) const
{
    ValidationResult result;
    try {
        QFileInfo info(path);
        if (!info.exists()) {
            result.errors << QStringLiteral("الملف غير موجود");
            return result;
        }
        // The checks go on after an empty file is noted, so an empty ".json" gets the format error
        // as well. A file of 99 bytes draws the size warning, one of 100 does not.
        if (info.size() == 0)
            result.errors << backup_texts::kEmpty;
        else if (info.size() < 100)
            result.warnings << QStringLiteral("حجم الملف صغير جداً");
        if (path.endsWith(QLatin1String(".json")) || path.endsWith(QLatin1String(".json.gz"))) {
            // Read in memory, capped: nothing is written beside the backup.
            QByteArray text;
            QFile f(path);
            bool ok = f.open(QIODevice::ReadOnly);
            if (ok && path.endsWith(QLatin1String(".gz"))) {
                QByteArray out(256 * 1024, '\0');
                z_stream z{};
                // 31 is 15 + 16: the largest window, with a gzip wrapper required.
                ok = inflateInit2(&z, 31) == Z_OK;
                int rc = Z_OK;
                while (ok && rc != Z_STREAM_END) {
                    const QByteArray in = f.read(kChunkSize);
                    // Input that ends before Z_STREAM_END means a stream cut short, so the text
                    // gathered so far is not accepted.
                    if (in.isEmpty()) {
                        ok = false;
                        break;
                    }
                    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
                    z.avail_in = uInt(in.size());
                    // One block read may unpack to far more than the output buffer holds, so the
                    // buffer is emptied and offered again until the block is used up or the stream
                    // ends.
                    while (z.avail_in > 0 && rc != Z_STREAM_END) {
                        z.next_out = reinterpret_cast<Bytef *>(out.data());
                        z.avail_out = uInt(out.size());
                        rc = inflate(&z, Z_NO_FLUSH);
                        if (rc != Z_OK && rc != Z_STREAM_END) {
                            ok = false;
                            break;
                        }
                        // Only the part that was filled is taken: with 62,144 of the 262,144 bytes
                        // left over, 200,000 are appended.
                        text.append(out.constData(), out.size() - int(z.avail_out));
                        // Tested after each append, so the text passes the limit by one output
                        // buffer at most before unpacking stops.
                        if (text.size() > kJsonLimit) {
                            ok = false;
                            break;
                        }
                    }
                }
                inflateEnd(&z);
            } else if (ok) {
                // The size is tested before reading, so a file over the limit is not loaded.
                ok = f.size() <= kJsonLimit;
                if (ok)
                    text = f.readAll();
            }
            // A file that cannot be opened, is too large, does not unpack or is not JSON gets the
            // same message.
            if (!ok || Json::parse(text.toStdString(), nullptr, false).is_discarded())
                result.errors << backup_texts::kBadFormat;
        }
        // A missing, oversized or malformed ".meta" is a warning only and does not make the backup
        // invalid.
        if (!loadBackupMetadata(path))
            result.warnings << QStringLiteral("معلومات النسخة غير متوفرة");
    } catch (const std::exception &e) {
        result.errors << QStringLiteral("خطأ في التحقق: ") + QString::fromUtf8(e.what());
    }
    return result;
}

// Pairs each Arabic text with its English one for failure_text::inLanguage. Entries that begin or
// end with a blank are pieces of a longer text, such as a number before " min left", so their
// blanks must stay on both sides of the pair.
QString backup_texts::shown(const QString &text)
{
    return failure_text::inLanguage(text, {
        {"فشل فك التشفير. تأكد من كلمة المرور.", "Decryption failed. Check the password."},
        {"الملف تالف أو تم التعديل عليه", "The file is damaged or was modified"},
        {"الملف غير مكتمل (مقطوع)", "The file is incomplete (cut short)"},
        {"النسخة مشفرة وتتطلب كلمة مرور", "The backup is encrypted and needs a password"},
        {"نوع ملف غير معروف", "Unknown file type"},
        {"حجم البيانات بعد فك الضغط يتجاوز الحد المسموح", "The data is larger than allowed once decompressed"},
        {"الملف فارغ", "The file is empty"},
        {"تنسيق الملف غير صحيح", "The file's format is wrong"},
        {"بصمة النسخة لا تطابق معلوماتها", "The backup's fingerprint does not match its information"},
        {"قاعدة البيانات في النسخة غير سليمة", "The database in the backup is not sound"},
        {"النسخة من إصدار أحدث من البرنامج", "The backup comes from a newer version of the application"},
        {"نوع النسخة لا يطابق الوضع الحالي", "The backup's kind does not match the current mode"},
        {"يجب الانتظار قبل إنشاء نسخة جديدة", "Please wait a few minutes before creating another backup"},
        {"يجب الانتظار قبل استعادة نسخة جديدة", "Please wait a few minutes before restoring another backup"},
        {"النسخة غير صحيحة: ", "The backup is not valid: "},
        {"فشل بعد 3 محاولات: ", "Failed after 3 attempts: "},
        {"لم يتم استلام بيانات من السيرفر", "No data came from the server"},
        {"الملف غير موجود", "The file does not exist"},
        {"خطأ في التصدير: ", "Export error: "},
        {"تعذر نسخ الملف إلى ", "Could not copy the file to "},
        {"تعذر حفظ الملف ", "Could not save the file "},
        {"لم يتم اختيار أي ملف", "No file was chosen"},
        // The steps of a backup or a restore under way.
        {"جاري إنشاء النسخة الاحتياطية...", "Creating the backup..."},
        {"جاري التحقق من سلامة البيانات...", "Checking the data..."},
        {"جاري حفظ معلومات النسخة...", "Saving the backup's information..."},
        {"جاري تشفير النسخة...", "Encrypting the backup..."},
        {"جاري ضغط الملف...", "Compressing the file..."},
        {"جاري تنظيف النسخ القديمة...", "Removing old backups..."},
        {"تم إنشاء النسخة الاحتياطية بنجاح", "The backup was created"},
        {"فشل إنشاء النسخة", "The backup failed"},
        {"جاري استعادة النسخة الاحتياطية...", "Restoring the backup..."},
        {"فشلت الاستعادة، جاري التراجع...", "The restore failed; undoing it..."},
        {"جاري إنشاء نسخة احتياطية للحالة الحالية...", "Backing up the current data..."},
        {"جاري التحقق من صحة النسخة...", "Checking the backup..."},
        {"جاري فك تشفير النسخة...", "Decrypting the backup..."},
        {"تم استعادة النسخة الاحتياطية بنجاح", "The backup was restored"},
        {"فشلت الاستعادة", "The restore failed"},
        {"فشلت العملية", "The operation failed"},
        {"اكتملت العملية", "The operation is complete"},
        {"جاري العمل...", "Working..."},
        {"جاري الحساب...", "Calculating..."},
        {"أقل من دقيقة", "Less than a minute"},
        {" ساعة متبقية", " h left"},
        {" دقيقة متبقية", " min left"},
        {" ثانية", " s"},
        {" ساعة", " h"},
        {" دقيقة", " min"},
    });
}
