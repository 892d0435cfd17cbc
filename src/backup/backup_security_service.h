#pragma once

#include "backup/backup_models.h"
#include "platform/json.h"
#include "platform/translator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Texts shared by the engine.
namespace backup_texts {
// A message of the engine, in the current language when it is shown.
struct Text {
    const char *key;
    operator QString() const { return trKey(key); }
};
inline constexpr Text kWrongPassword{"backup_wrong_password"};
inline constexpr Text kWrongPasswordOrNotBackup{"backup_wrong_password_or_not_backup"};
inline constexpr Text kNotBackup{"backup_not_a_backup"};
inline constexpr Text kDamaged{"backup_damaged"};
inline constexpr Text kTruncated{"backup_truncated"};
inline constexpr Text kNeedsPassword{"backup_needs_password"};
inline constexpr Text kUnknownType{"backup_unknown_type"};
inline constexpr Text kTooLarge{"backup_too_large"};
inline constexpr Text kEmpty{"backup_empty"};
inline constexpr Text kBadFormat{"backup_bad_format"};
inline constexpr Text kHashMismatch{"backup_hash_mismatch"};
inline constexpr Text kBadDatabase{"backup_bad_database"};
inline constexpr Text kNewerDatabase{"backup_newer_database"};
inline constexpr Text kWrongMode{"backup_wrong_mode"};
// The named translation keys of the engine's messages.
QStringList textKeys();
// An engine's failure text in the interface's language, also for the few Arabic texts
// the engine still raises as they are.
QString shown(const QString &text);
} // namespace backup_texts

// The file side of backup protection: the backup password, sealing a plain backup
// (gzip, password encryption) and opening any backup file back into a checked plain
// copy, the ".meta" description and validation.
//
// Files written:
//  - compressed only: one gzip stream (RFC 1952, level 6) of the plain backup;
//  - with a password: the authenticated container below, the payload gzip-compressed
//    first when asked:
//      "MVBK" | version 3 | kdf 1 = PBKDF2-HMAC-SHA256 | iterations u32 | salt[16]
//      | cipher 1 = AES-256-GCM | nonce prefix[8] | flags (bit 0: gzip payload)
//      | chunk size u32 | key check[16] | header digest[16]
//    the digest being the first 16 bytes of SHA-256 over everything before it, checked
//    before the password is tried, so a damaged header is not taken for a wrong password;
//    then records "kind u8 | length u32 | ciphertext | tag[16]", kind 0 for payload
//    chunks (at most chunk size bytes each) and kind 1 for the one final record whose
//    plaintext is the plain size (u64) and SHA-256 (32 bytes). Nonce = prefix | record
//    index (u32); AAD = header | record index | kind. Integers are big-endian.
// Files read: the above, version 2 (the same without the header digest), plain SQLite
// and JSON backups, and the older format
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
    void rememberAutomaticKey(const QString &password);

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
    // The same with a key derived earlier (none: not encrypted).
    struct SealKey {
        int iterations = 0;
        QByteArray salt;
        QByteArray key;
    };
    Sealed seal(const QString &plainPath, const QString &target, bool compress, const std::optional<SealKey> &key,
                const ProgressFn &progress = {});

    // The key automatic backups are sealed with while a backup password is set: kept in
    // the settings when the password is set or typed right, never the password itself.
    std::optional<SealKey> automaticKey() const;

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
    // `overCap` is the message when the cap is reached (the caller knows whether it
    // stands for a size limit or for the free space).
    Opened open(const QString &path, const QString &password, const QString &workPath, qint64 cap,
                const ProgressFn &progress = {}, const QString &overCap = backup_texts::kTooLarge);

    // Whether the file needs a password to open.
    bool needsPassword(const QString &path) const;

    QString calculateFileHash(const QString &path) const;   // throws BackupError
    void saveBackupMetadata(const QString &backupPath, Json metadata);
    std::optional<Json> loadBackupMetadata(const QString &backupPath) const;
    ValidationResult validateBackup(const QString &path) const;

    // Closes a plain database backup with its own size and SHA-256, so a changed byte is
    // found without its ".meta" (SQLite reads the file as before). Throws BackupError.
    static void appendRecord(const QString &path);
    static bool hasRecord(const QString &path);

    // Checks a plain backup in place: SQLite header, integrity and version, or a JSON
    // object with "backup_info". Answers the kind; throws BackupError.
    static DatabaseType checkPlain(const QString &path);

    // The older format, for reading old files (and for tests to make them).
    static QByteArray legacyEncrypt(const QByteArray &plain, const QString &password, const QByteArray &iv);
    static std::optional<QByteArray> legacyDecrypt(const QByteArray &file, const QString &password);

    static constexpr qint64 kChunkSize = 1 << 20;
    static constexpr qint64 kJsonLimit = 104857600;
};

