/*
 * Supplies the number encoding, randomness, key derivation and file helpers that sealing and
 * opening a backup share. putU64 and getBE must agree on big-endian order, since one reads what
 * the other wrote. Failures in the crypto library are thrown as BackupError, whereas readHead
 * returns whatever it could read, possibly nothing, so its callers must allow for a short result.
 */
#include "backup/backup_security_service.h"
#include "backup/backup_security_parts.h"

#include "platform/translator.h"

#include <openssl/rand.h>

#include <cerrno>

namespace backup_security_parts {

void putU64(QByteArray &out, quint64 v)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

// Bytes 01 02 give (1 << 8) | 2 = 258. The quint8 cast keeps a byte of 0x80 or more from
// sign-extending over the higher bits.
quint64 getBE(const char *p, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

QByteArray randomBytes(int n)
{
    QByteArray out(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), n) != 1)
        throw BackupError(QStringLiteral("تعذر الحصول على بيانات عشوائية آمنة"));
    return out;
}

QByteArray deriveKey(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray key(32, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(), reinterpret_cast<const unsigned char *>(salt.constData()),
                          salt.size(), iterations, EVP_sha256(), key.size(),
                          reinterpret_cast<unsigned char *>(key.data())) != 1)
        throw BackupError(QStringLiteral("فشل اشتقاق مفتاح التشفير"));
    return key;
}

CipherCtx newCtx()
{
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw BackupError(QStringLiteral("فشل تهيئة التشفير"));
    return ctx;
}

QByteArray readHead(const QString &path, int n)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(n);
}

BackupError writeError(const QFile &file)
{
    // errno must still be that of the failed write, so call this before anything that may change
    // it.
    if (errno == ENOSPC)
        return BackupError(trKey("backup_disk_full"));
    return BackupError(QStringLiteral("تعذر كتابة النسخة: ") + file.errorString());
}

void setPrivate(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace backup_security_parts
