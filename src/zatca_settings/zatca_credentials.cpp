/*
 * Encrypts and decrypts short texts with AES-256-GCM, so that a changed value or a wrong key ends
 * in an exception instead of wrong text. protect and restore get the key through readKey, which
 * reads the key file anew on each call; only protect may create it. Both rely on one packed
 * layout, so a change to one needs the same change in the other, and values already stored depend
 * on it too.
 */
#include "zatca_settings/zatca_credentials.h"

#include "platform/paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace zatca_credentials {

namespace {

// The sizes fix the packed layout: the nonce is bytes 0 to 11, the tag bytes 12 to 27, and the
// cipher text starts at byte 28.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), size) != 1)
        throw std::runtime_error("no random bytes for the credential key");
    return bytes;
}

// An existing file is not replaced: if it cannot be read or has the wrong length this throws,
// since a new key could not open the values stored under the old one. With create false a missing
// file throws for the same reason.
QByteArray readKey(bool create)
{
    const QString path = keyFilePath();
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("the credential key cannot be read: " + path.toStdString());
        const QByteArray key = QByteArray::fromBase64(file.readAll().trimmed());
        // Only the length is checked here. Another key of 32 bytes is accepted and shows up later,
        // when restore checks the tag.
        if (key.size() != kKeySize)
            throw std::runtime_error("the credential key is damaged: " + path.toStdString());
        return key;
    }
    if (!create)
        throw std::runtime_error("the credential key is missing: " + path.toStdString());
    if (!paths::ensurePrivateDir(QFileInfo(path).absolutePath()))
        throw std::runtime_error("the credential key folder cannot be made");
    const QByteArray key = randomBytes(kKeySize);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves no half-written key under the real name.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("the credential key cannot be written: " + path.toStdString());
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(key.toBase64());
    if (!out.commit())
        throw std::runtime_error("the credential key cannot be written: " + path.toStdString());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return key;
}

} // namespace

QString keyFilePath()
{
    return QDir(paths::configDir()).filePath(QStringLiteral("zatca_credentials.key"));
}

bool isProtected(const QString &stored)
{
    return stored.startsWith(QLatin1String(kPrefix));
}

QString protect(const QString &plain)
{
    const QByteArray key = readKey(true);
    // GCM must not use a nonce twice under one key. The new nonce also means that protecting the
    // same text twice gives two different results.
    const QByteArray nonce = randomBytes(kNonceSize);
    const QByteArray input = plain.toUtf8();
    QByteArray cipher(input.size() + kTagSize, '\0');
    QByteArray tag(kTagSize, '\0');

    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int total = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *n = reinterpret_cast<const unsigned char *>(nonce.constData());
    auto *outBytes = reinterpret_cast<unsigned char *>(cipher.data());
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce handed over, because the nonce is read at the length set before.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k, n) != 1
        || EVP_EncryptUpdate(ctx.get(), outBytes, &length,
                             reinterpret_cast<const unsigned char *>(input.constData()), int(input.size())) != 1)
        throw std::runtime_error("a credential cannot be protected");
    total = length;
    // The tag covers the whole text, so it can be fetched only after the final step.
    if (EVP_EncryptFinal_ex(ctx.get(), outBytes + total, &length) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1)
        throw std::runtime_error("a credential cannot be protected");
    total += length;
    cipher.truncate(total);
    // A 5-byte text packs to 12 + 16 + 5 = 33 bytes, which is 44 Base64 characters, or 50 with the
    // prefix.
    return QLatin1String(kPrefix) + QString::fromLatin1((nonce + tag + cipher).toBase64());
}

QString restore(const QString &stored)
{
    if (!isProtected(stored))
        return stored;
    const QByteArray packed = QByteArray::fromBase64(stored.mid(int(qstrlen(kPrefix))).toLatin1());
    // Exactly 28 bytes pass: that is an empty text, which has a nonce and a tag but no cipher
    // bytes.
    if (packed.size() < kNonceSize + kTagSize)
        throw std::runtime_error("a stored credential is damaged");
    const QByteArray key = readKey(false);
    const QByteArray nonce = packed.left(kNonceSize);
    QByteArray tag = packed.mid(kNonceSize, kTagSize);
    const QByteArray cipher = packed.mid(kNonceSize + kTagSize);
    QByteArray plain(cipher.size() + kTagSize, '\0');

    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int total = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *n = reinterpret_cast<const unsigned char *>(nonce.constData());
    auto *outBytes = reinterpret_cast<unsigned char *>(plain.data());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k, n) != 1
        || EVP_DecryptUpdate(ctx.get(), outBytes, &length,
                             reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size())) != 1)
        throw std::runtime_error("a stored credential cannot be opened");
    total = length;
    // The text decrypted so far is unverified. The final step compares the tag and fails for a
    // wrong key or a changed nonce, tag or cipher text, so the text is returned only after it
    // succeeds.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), outBytes + total, &length) != 1)
        throw std::runtime_error("a stored credential cannot be opened with this station's key");
    total += length;
    plain.truncate(total);
    return QString::fromUtf8(plain);
}

} // namespace zatca_credentials
