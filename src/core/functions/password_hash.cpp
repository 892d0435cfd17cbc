#include "core/functions/password_hash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <optional>
#include <stdexcept>

namespace PasswordHash {
namespace {

constexpr const char *kScheme = "pbkdf2_sha256";
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Refuses absurd counts in a stored text, so a tampered row cannot stall the sign-in.
constexpr int kMaxIterations = 10000000;

std::atomic<int> g_iterations{kDefaultIterations};

QByteArray derive(const QString &password, const QByteArray &salt, int iterations, int length)
{
    const QByteArray secret = password.toUtf8();
    QByteArray out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), secret.size(), reinterpret_cast<const unsigned char *>(salt.constData()),
                          salt.size(), iterations, EVP_sha256(), length, reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

struct Parsed {
    int iterations;
    QByteArray salt;
    QByteArray hash;
};

std::optional<Parsed> parse(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme))
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.isEmpty())
        return std::nullopt;
    return Parsed{iterations, salt.decoded, hash.decoded};
}

} // namespace

QString hash(const QString &password)
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for the password salt");
    const int count = g_iterations.load();
    const QByteArray digest = derive(password, salt, count, kHashBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(count)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(digest.toBase64()));
}

bool verify(const QString &password, const QString &stored)
{
    const auto parsed = parse(stored);
    if (!parsed || parsed->hash.size() > 64)
        return false;
    const QByteArray digest = derive(password, parsed->salt, parsed->iterations, static_cast<int>(parsed->hash.size()));
    return CRYPTO_memcmp(digest.constData(), parsed->hash.constData(), static_cast<size_t>(digest.size())) == 0;
}

bool isHash(const QString &stored)
{
    return parse(stored).has_value();
}

void setIterations(int iterations)
{
    g_iterations = iterations < 1 ? 1 : iterations;
}

int iterations()
{
    return g_iterations.load();
}

} // namespace PasswordHash
