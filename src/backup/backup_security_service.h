#pragma once

#include "backup/backup_models.h"
#include "platform/json.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

// A failure inside the backup engine, with the Arabic text the user sees.
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The file side of backup protection: the backup password, sealing a plain backup
// (gzip, password encryption) and opening any backup file back into a checked plain
// copy, the ".meta" description and validation.
//
// Files written:
//  - compressed only: one gzip stream (RFC 1952, level 6) of the plain backup;
//  - with a password: the authenticated container below, the payload gzip-compressed
//    first when asked:
//      "MVBK" | version 2 | kdf 1 = PBKDF2-HMAC-SHA256 | iterations u32 | salt[16]
//      | cipher 1 = AES-256-GCM | nonce prefix[8] | flags (bit 0: gzip payload)
//      | chunk size u32 | key check[16]
//    then records "kind u8 | length u32 | ciphertext | tag[16]", kind 0 for payload
//    chunks (at most chunk size bytes each) and kind 1 for the one final record whose
//    plaintext is the plain size (u64) and SHA-256 (32 bytes). Nonce = prefix | record
//    index (u32); AAD = header | record index | kind. Integers are big-endian.
// Files read: the above, plain SQLite and JSON backups, and the older format
// (16-byte IV, AES-256-CTR of the PKCS#7-padded file under the password cut or padded
// with blanks to 32 bytes), accepted only when the plain content checks out.
class BackupSecurityService {
public:
    static BackupSecurityService &instance();

    // The backup password, kept as a salted verifier in "backup_password_hash". An older
    // unsalted SHA-256 digest there is still accepted once and then replaced.
    bool isPasswordProtected() const;
    void savePasswordHash(const QString &password);
    bool verifyPassword(const QString &password);
    bool changePassword(const QString &oldPassword, const QString &newPassword);
    void removePasswordProtection();

    struct Sealed {
        QString sha256;   // of the plain backup
        qint64 size = 0;  // of the plain backup
    };
    using ProgressFn = std::function<void(double fraction)>;

    // Writes `target` from the plain file in one pass: gzip when `compress`, the
    // container when `password` is not empty. The plain file is left in place. Throws
    // BackupError; a half-written target is removed.
    Sealed seal(const QString &plainPath, const QString &target, bool compress, const QString &password,
                const ProgressFn &progress = {});

    struct Opened {
        QString plainPath;        // the file itself when it was plain, else `workPath`
        DatabaseType type = DatabaseType::sqlite;
        bool encrypted = false;
        bool compressed = false;
    };
    // Turns a backup file into a checked plain backup: decrypts and decompresses into
    // `workPath` when needed (never beside the backup), checks the fingerprint and size
    // when known and the content (a sound SQLite database of this program, or a JSON dump
    // with "backup_info"). Decompression stops at `cap` bytes. Throws BackupError with
    // the user's message; `workPath` may then hold a partial file for the caller's
    // temporary folder to remove.
    Opened open(const QString &path, const QString &password, const QString &workPath, qint64 cap,
                const ProgressFn &progress = {});

    // Whether the file needs a password to open.
    bool needsPassword(const QString &path) const;

    QString calculateFileHash(const QString &path) const;   // throws BackupError
    void saveBackupMetadata(const QString &backupPath, Json metadata);
    std::optional<Json> loadBackupMetadata(const QString &backupPath) const;
    ValidationResult validateBackup(const QString &path) const;

    // Checks a plain backup in place: SQLite header, integrity and version, or a JSON
    // object with "backup_info". Answers the kind; throws BackupError.
    static DatabaseType checkPlain(const QString &path);

    // The older format, for reading old files (and for tests to make them).
    static QByteArray legacyEncrypt(const QByteArray &plain, const QString &password, const QByteArray &iv);
    static std::optional<QByteArray> legacyDecrypt(const QByteArray &file, const QString &password);

    static constexpr qint64 kChunkSize = 1 << 20;
    static constexpr qint64 kJsonLimit = 104857600;
};

// Texts shared by the engine.
namespace backup_texts {
inline const QString kWrongPassword = QStringLiteral("فشل فك التشفير. تأكد من كلمة المرور.");
inline const QString kDamaged = QStringLiteral("الملف تالف أو تم التعديل عليه");
inline const QString kTruncated = QStringLiteral("الملف غير مكتمل (مقطوع)");
inline const QString kNeedsPassword = QStringLiteral("النسخة مشفرة وتتطلب كلمة مرور");
inline const QString kUnknownType = QStringLiteral("نوع ملف غير معروف");
inline const QString kTooLarge = QStringLiteral("حجم البيانات بعد فك الضغط يتجاوز الحد المسموح");
inline const QString kEmpty = QStringLiteral("الملف فارغ");
inline const QString kBadFormat = QStringLiteral("تنسيق الملف غير صحيح");
inline const QString kHashMismatch = QStringLiteral("بصمة النسخة لا تطابق معلوماتها");
inline const QString kBadDatabase = QStringLiteral("قاعدة البيانات في النسخة غير سليمة");
inline const QString kNewerDatabase = QStringLiteral("النسخة من إصدار أحدث من البرنامج");
inline const QString kWrongMode = QStringLiteral("نوع النسخة لا يطابق الوضع الحالي");

// An engine's failure text in the interface's language (the engine keeps its Arabic texts).
QString shown(const QString &text);
} // namespace backup_texts
