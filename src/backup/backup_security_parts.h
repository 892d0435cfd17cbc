#pragma once

#include "backup/backup_security_service.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <openssl/evp.h>

#include <memory>
#include <optional>

// What the backup file formats share: the container's constants, byte and key helpers,
// the SHA-256, where decoded bytes go, and the record closing a plain database backup.
namespace backup_security_parts {

constexpr char kMagic[4] = {'M', 'V', 'B', 'K'};
constexpr quint8 kVersion = 3;
constexpr quint8 kVersionWithoutDigest = 2;   // still read
constexpr quint8 kKdfPbkdf2 = 1;
constexpr quint8 kCipherGcm = 1;
constexpr int kSaltSize = 16;
constexpr int kPrefixSize = 8;
constexpr int kCheckSize = 16;
constexpr int kTagSize = 16;
constexpr int kFieldsSize = 4 + 1 + 1 + 4 + kSaltSize + 1 + kPrefixSize + 1 + 4 + kCheckSize;
constexpr int kDigestSize = 16;
constexpr int kHeaderSize = kFieldsSize + kDigestSize;
constexpr quint8 kFlagGzip = 1;
constexpr int kMinIterations = 1000;
const QByteArray kSqliteHeader("SQLite format 3\0", 16);
constexpr int kPlainRecordSize = 8 + 8 + 32;   // magic | size | SHA-256 closing a plain database backup

void putU64(QByteArray &out, quint64 v);
quint64 getBE(const char *p, int bytes);
QByteArray randomBytes(int n);
QByteArray deriveKey(const QString &password, const QByteArray &salt, int iterations);

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
CipherCtx newCtx();

// SHA-256 through OpenSSL: it uses the processor's SHA instructions where present.
class Sha256 {
public:
    Sha256() : m_ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free)
    {
        if (!m_ctx || EVP_DigestInit_ex(m_ctx.get(), EVP_sha256(), nullptr) != 1)
            throw BackupError(QStringLiteral("فشل تهيئة البصمة"));
    }
    void addData(QByteArrayView data) { EVP_DigestUpdate(m_ctx.get(), data.data(), size_t(data.size())); }
    QByteArray result()
    {
        QByteArray out(32, '\0');
        unsigned int len = 0;
        EVP_DigestFinal_ex(m_ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len);
        return out;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_ctx;
};

// Where decoded bytes go.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void put(const char *data, qint64 size) = 0;
    virtual void finish() = 0;
};

QByteArray readHead(const QString &path, int n);
// A failed write, in words that say when the disk is full.
BackupError writeError(const QFile &file);
void setPrivate(const QString &path);

struct PlainRecord {
    qint64 size = 0;
    QByteArray sha256;
};
// The record closing a plain database backup at the end of the file, when it has one.
std::optional<PlainRecord> readRecord(const QString &path);

// The older layout, decrypted as it is read; the padding is checked on the last block.
void legacyDecryptStream(QFile &in, const QString &password, Sink &sink, const BackupSecurityService::ProgressFn &progress);

} // namespace backup_security_parts
