#include "backup/backup_security_service.h"

#include "core/functions/failure_text.h"

#include "core/functions/password_hash.h"
#include "core/services/local_schema.h"
#include "core/services/my_services.h"
#include "platform/clock.h"
#include "platform/console.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <zlib.h>

#include <array>
#include <fstream>
#include <memory>
#include <vector>

namespace {

const QString kPasswordKey = QStringLiteral("backup_password_hash");
constexpr char kMagic[4] = {'M', 'V', 'B', 'K'};
constexpr quint8 kVersion = 2;
constexpr quint8 kKdfPbkdf2 = 1;
constexpr quint8 kCipherGcm = 1;
constexpr int kSaltSize = 16;
constexpr int kPrefixSize = 8;
constexpr int kCheckSize = 16;
constexpr int kTagSize = 16;
constexpr int kHeaderSize = 4 + 1 + 1 + 4 + kSaltSize + 1 + kPrefixSize + 1 + 4 + kCheckSize;
constexpr quint8 kFlagGzip = 1;
constexpr int kMinIterations = 1000;
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

SettingsStore *store()
{
    MyServices *services = MyServices::find();
    return services ? &services->store() : nullptr;
}

void putU32(QByteArray &out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

void putU64(QByteArray &out, quint64 v)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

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

QByteArray keyCheck(const QByteArray &key)
{
    return QCryptographicHash::hash(QByteArray("MVBK key check") + key, QCryptographicHash::Sha256).left(kCheckSize);
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherCtx newCtx()
{
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw BackupError(QStringLiteral("فشل تهيئة التشفير"));
    return ctx;
}

QByteArray recordNonce(const QByteArray &prefix, quint32 index)
{
    QByteArray nonce = prefix;
    putU32(nonce, index);
    return nonce;
}

QByteArray recordAad(const QByteArray &header, quint32 index, quint8 kind)
{
    QByteArray aad = header;
    putU32(aad, index);
    aad += char(kind);
    return aad;
}

// One record: kind | length | ciphertext | tag.
QByteArray sealRecord(const QByteArray &key, const QByteArray &header, const QByteArray &prefix, quint32 index,
                      quint8 kind, const char *data, int size)
{
    CipherCtx ctx = newCtx();
    const QByteArray nonce = recordNonce(prefix, index);
    const QByteArray aad = recordAad(header, index, kind);
    QByteArray out;
    out.reserve(size + 5 + kTagSize);
    out += char(kind);
    putU32(out, quint32(size));
    const int offset = out.size();
    out.resize(offset + size + kTagSize);
    auto *u = reinterpret_cast<unsigned char *>(out.data());
    int len = 0;
    bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonce.size(), nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(aad.constData()), aad.size()) == 1;
    if (ok && size > 0)
        ok = EVP_EncryptUpdate(ctx.get(), u + offset, &len, reinterpret_cast<const unsigned char *>(data), size) == 1;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), u + offset + size, &len) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, u + offset + size) == 1;
    if (!ok)
        throw BackupError(QStringLiteral("فشل التشفير"));
    return out;
}

// Decrypts one record's ciphertext; false when its tag does not match.
bool openRecord(const QByteArray &key, const QByteArray &header, const QByteArray &prefix, quint32 index, quint8 kind,
                const QByteArray &cipher, const QByteArray &tag, QByteArray &plain)
{
    CipherCtx ctx = newCtx();
    const QByteArray nonce = recordNonce(prefix, index);
    const QByteArray aad = recordAad(header, index, kind);
    plain.resize(cipher.size());
    int len = 0;
    auto *u = reinterpret_cast<unsigned char *>(plain.data());
    bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonce.size(), nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) == 1
        && EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(aad.constData()), aad.size()) == 1;
    if (ok && !cipher.isEmpty())
        ok = EVP_DecryptUpdate(ctx.get(), u, &len, reinterpret_cast<const unsigned char *>(cipher.constData()), cipher.size()) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, const_cast<char *>(tag.constData())) == 1
        && EVP_DecryptFinal_ex(ctx.get(), u + cipher.size(), &len) == 1;
    return ok;
}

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

// The plain file: counts, fingerprints and caps what it writes.
class FileSink : public Sink {
public:
    FileSink(const QString &path, qint64 cap) : m_file(path), m_cap(cap)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw BackupError(QStringLiteral("تعذر كتابة الملف المؤقت: ") + m_file.errorString());
        m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void put(const char *data, qint64 size) override
    {
        if (size <= 0)
            return;
        if (m_head.size() < 16)
            m_head += QByteArray(data, int(std::min<qint64>(size, 16 - m_head.size())));
        m_size += size;
        if (m_size > m_cap)
            throw BackupError(backup_texts::kTooLarge);
        m_sha.addData(QByteArrayView(data, size));
        if (m_file.write(data, size) != size)
            throw BackupError(QStringLiteral("تعذر كتابة الملف المؤقت: ") + m_file.errorString());
    }
    void finish() override
    {
        if (!m_file.flush())
            throw BackupError(QStringLiteral("تعذر كتابة الملف المؤقت: ") + m_file.errorString());
        m_file.close();
    }
    qint64 size() const { return m_size; }
    QByteArray sha256()
    {
        if (m_digest.isEmpty())
            m_digest = m_sha.result();
        return m_digest;
    }

private:
    QFile m_file;
    qint64 m_cap;
    qint64 m_size = 0;
    Sha256 m_sha;
    QByteArray m_digest;
    QByteArray m_head;
};

class InflateSink : public Sink {
public:
    explicit InflateSink(Sink &next) : m_next(next), m_out(256 * 1024, '\0')
    {
        m_z = {};
        if (inflateInit2(&m_z, 31) != Z_OK)
            throw BackupError(QStringLiteral("فشل تهيئة فك الضغط"));
    }
    ~InflateSink() override { inflateEnd(&m_z); }
    void put(const char *data, qint64 size) override
    {
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        m_z.avail_in = uInt(size);
        while (m_z.avail_in > 0) {
            if (m_ended)
                throw BackupError(backup_texts::kBadFormat);   // bytes after the stream
            m_z.next_out = reinterpret_cast<Bytef *>(m_out.data());
            m_z.avail_out = uInt(m_out.size());
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                throw BackupError(backup_texts::kBadFormat);
            m_next.put(m_out.constData(), m_out.size() - m_z.avail_out);
            if (rc == Z_STREAM_END)
                m_ended = true;
            else if (rc == Z_BUF_ERROR && m_z.avail_out != 0)
                break;
        }
    }
    void finish() override
    {
        if (!m_ended)
            throw BackupError(backup_texts::kTruncated);
        m_next.finish();
    }

private:
    Sink &m_next;
    z_stream m_z;
    QByteArray m_out;
    bool m_ended = false;
};

// Passes bytes on; when the first two are the gzip signature, through an inflater.
class AutoSink : public Sink {
public:
    explicit AutoSink(Sink &next) : m_next(next) {}
    void put(const char *data, qint64 size) override
    {
        if (!m_decided) {
            m_pending += QByteArray(data, int(size));
            if (m_pending.size() < 2)
                return;
            decide();
            QByteArray pending = std::move(m_pending);
            target().put(pending.constData(), pending.size());
            return;
        }
        target().put(data, size);
    }
    void finish() override
    {
        if (!m_decided) {
            decide();
            QByteArray pending = std::move(m_pending);
            target().put(pending.constData(), pending.size());
        }
        target().finish();
    }
    bool compressed() const { return m_inflate != nullptr; }

private:
    void decide()
    {
        m_decided = true;
        if (m_pending.startsWith("\x1f\x8b"))
            m_inflate = std::make_unique<InflateSink>(m_next);
    }
    Sink &target() { return m_inflate ? static_cast<Sink &>(*m_inflate) : m_next; }

    Sink &m_next;
    std::unique_ptr<InflateSink> m_inflate;
    QByteArray m_pending;
    bool m_decided = false;
};

QByteArray readHead(const QString &path, int n)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(n);
}

bool isContainerHead(const QByteArray &head)
{
    return head.startsWith(QByteArray(kMagic, 4));
}

void feedFile(const QString &path, Sink &sink, const BackupSecurityService::ProgressFn &progress)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + in.errorString());
    const qint64 total = std::max<qint64>(1, in.size());
    QByteArray buf(BackupSecurityService::kChunkSize, '\0');
    qint64 done = 0;
    for (;;) {
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0)
            throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + in.errorString());
        if (n == 0)
            break;
        sink.put(buf.constData(), n);
        done += n;
        if (progress)
            progress(double(done) / total);
    }
    sink.finish();
}

struct SqliteHandle {
    sqlite3 *db = nullptr;
    ~SqliteHandle() { sqlite3_close(db); }
};

} // namespace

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

void BackupSecurityService::savePasswordHash(const QString &password)
{
    if (SettingsStore *s = store())
        s->setString(kPasswordKey, PasswordHash::hash(password));
}

bool BackupSecurityService::verifyPassword(const QString &password)
{
    SettingsStore *s = store();
    if (!s)
        return false;
    const std::optional<QString> stored = s->getString(kPasswordKey);
    if (!stored)
        return false;
    if (PasswordHash::isHash(*stored))
        return PasswordHash::verify(password, *stored);
    // An older unsalted digest: accepted once, then replaced by a salted verifier.
    const QByteArray digest = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex();
    const QByteArray expected = stored->trimmed().toLower().toLatin1();
    if (digest.size() != expected.size() || CRYPTO_memcmp(digest.constData(), expected.constData(), digest.size()) != 0)
        return false;
    savePasswordHash(password);
    return true;
}

bool BackupSecurityService::changePassword(const QString &oldPassword, const QString &newPassword)
{
    if (!verifyPassword(oldPassword))
        return false;
    savePasswordHash(newPassword);
    return true;
}

void BackupSecurityService::removePasswordProtection()
{
    if (SettingsStore *s = store())
        s->remove(kPasswordKey);
}

BackupSecurityService::Sealed BackupSecurityService::seal(const QString &plainPath, const QString &target, bool compress,
                                                          const QString &password, const ProgressFn &progress)
{
    QFile in(plainPath);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("تعذر قراءة النسخة: ") + in.errorString());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BackupError(QStringLiteral("تعذر كتابة النسخة: ") + out.errorString());
    struct Cleanup {
        QFile &file;
        bool keep = false;
        ~Cleanup()
        {
            if (!keep) {
                file.close();
                file.remove();
            }
        }
    } cleanup{out};

    const bool encrypt = !password.isEmpty();
    QByteArray key, header, prefix;
    if (encrypt) {
        const int iterations = std::max(kMinIterations, PasswordHash::iterations());
        const QByteArray salt = randomBytes(kSaltSize);
        prefix = randomBytes(kPrefixSize);
        key = deriveKey(password, salt, iterations);
        header.append(kMagic, 4);
        header += char(kVersion);
        header += char(kKdfPbkdf2);
        putU32(header, quint32(iterations));
        header += salt;
        header += char(kCipherGcm);
        header += prefix;
        header += char(compress ? kFlagGzip : 0);
        putU32(header, quint32(kChunkSize));
        header += keyCheck(key);
        if (out.write(header) != header.size())
            throw BackupError(QStringLiteral("تعذر كتابة النسخة: ") + out.errorString());
    }

    quint32 index = 0;
    QByteArray pending;   // bytes waiting for a full record
    auto emitBytes = [&](const char *data, qint64 size) {
        if (!encrypt) {
            if (out.write(data, size) != size)
                throw BackupError(QStringLiteral("تعذر كتابة النسخة: ") + out.errorString());
            return;
        }
        pending.append(data, int(size));
        while (pending.size() >= kChunkSize) {
            const QByteArray record = sealRecord(key, header, prefix, index++, 0, pending.constData(), int(kChunkSize));
            if (out.write(record) != record.size())
                throw BackupError(QStringLiteral("تعذر كتابة النسخة: ") + out.errorString());
            pending.remove(0, int(kChunkSize));
        }
    };

    z_stream z{};
    std::unique_ptr<z_stream, void (*)(z_stream *)> zGuard(nullptr, [](z_stream *p) { deflateEnd(p); });
    if (compress) {
        if (deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw BackupError(QStringLiteral("فشل تهيئة الضغط"));
        zGuard.reset(&z);
    }
    QByteArray zout(kChunkSize, '\0');
    auto deflateSome = [&](const char *data, qint64 size, int flush) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        z.avail_in = uInt(size);
        do {
            z.next_out = reinterpret_cast<Bytef *>(zout.data());
            z.avail_out = uInt(zout.size());
            const int rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR)
                throw BackupError(QStringLiteral("فشل الضغط"));
            emitBytes(zout.constData(), zout.size() - z.avail_out);
        } while (z.avail_out == 0);
    };

    Sha256 sha;
    Sealed sealed;
    const qint64 total = std::max<qint64>(1, in.size());
    QByteArray buf(kChunkSize, '\0');
    for (;;) {
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0)
            throw BackupError(QStringLiteral("تعذر قراءة النسخة: ") + in.errorString());
        if (n == 0)
            break;
        sha.addData(QByteArrayView(buf.constData(), n));
        sealed.size += n;
        if (compress)
            deflateSome(buf.constData(), n, Z_NO_FLUSH);
        else
            emitBytes(buf.constData(), n);
        if (progress)
            progress(double(sealed.size) / total);
    }
    if (compress)
        deflateSome(nullptr, 0, Z_FINISH);
    const QByteArray digest = sha.result();
    sealed.sha256 = QString::fromLatin1(digest.toHex());
    if (encrypt) {
        for (;;) {   // the rest of the payload, then the final record
            const int n = int(std::min<qint64>(pending.size(), kChunkSize));
            if (n == 0)
                break;
            const QByteArray record = sealRecord(key, header, prefix, index++, 0, pending.constData(), n);
            if (out.write(record) != record.size())
                throw BackupError(QStringLiteral("تعذر كتابة النسخة: ") + out.errorString());
            pending.remove(0, n);
        }
        QByteArray trailer;
        putU64(trailer, quint64(sealed.size));
        trailer += digest;
        const QByteArray record = sealRecord(key, header, prefix, index++, 1, trailer.constData(), trailer.size());
        if (out.write(record) != record.size())
            throw BackupError(QStringLiteral("تعذر كتابة النسخة: ") + out.errorString());
    }
    if (!out.flush())
        throw BackupError(QStringLiteral("تعذر كتابة النسخة: ") + out.errorString());
    out.close();
    cleanup.keep = true;
    return sealed;
}

bool BackupSecurityService::needsPassword(const QString &path) const
{
    if (isContainerHead(readHead(path, 4)))
        return true;
    if (path.endsWith(QLatin1String(".encrypted")) || path.endsWith(QLatin1String(".enc")))
        return true;
    const auto meta = loadBackupMetadata(path);
    return meta && meta->value("encrypted", false) == true;
}

BackupSecurityService::Opened BackupSecurityService::open(const QString &path, const QString &password,
                                                          const QString &workPath, qint64 cap,
                                                          const ProgressFn &progress)
{
    QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw BackupError(QStringLiteral("ملف النسخة الاحتياطية غير موجود"));
    if (info.size() == 0)
        throw BackupError(backup_texts::kEmpty);

    const std::optional<Json> meta = loadBackupMetadata(path);
    const QByteArray head = readHead(path, 16);
    Opened opened;
    QByteArray expectedSha;
    qint64 expectedSize = -1;

    if (isContainerHead(head)) {
        if (password.isEmpty())
            throw BackupError(backup_texts::kNeedsPassword);
        opened.encrypted = true;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + in.errorString());
        const QByteArray header = in.read(kHeaderSize);
        if (header.size() < kHeaderSize)
            throw BackupError(backup_texts::kTruncated);
        const char *h = header.constData();
        if (quint8(h[4]) != kVersion)
            throw BackupError(QStringLiteral("إصدار ملف النسخة غير مدعوم"));
        if (quint8(h[5]) != kKdfPbkdf2 || quint8(h[10 + kSaltSize]) != kCipherGcm)
            throw BackupError(backup_texts::kDamaged);
        const quint32 iterations = quint32(getBE(h + 6, 4));
        const QByteArray salt = header.mid(10, kSaltSize);
        int pos = 10 + kSaltSize + 1;
        const QByteArray prefix = header.mid(pos, kPrefixSize);
        pos += kPrefixSize;
        const quint8 flags = quint8(h[pos++]);
        const quint32 chunkSize = quint32(getBE(h + pos, 4));
        pos += 4;
        const QByteArray check = header.mid(pos, kCheckSize);
        if (iterations < quint32(kMinIterations) || iterations > 100000000u || chunkSize == 0 || chunkSize > (64u << 20))
            throw BackupError(backup_texts::kDamaged);
        const QByteArray key = deriveKey(password, salt, int(iterations));
        if (CRYPTO_memcmp(keyCheck(key).constData(), check.constData(), kCheckSize) != 0)
            throw BackupError(backup_texts::kWrongPassword);
        opened.compressed = flags & kFlagGzip;

        FileSink file(workPath, cap);
        InflateSink inflater(file);
        Sink &sink = opened.compressed ? static_cast<Sink &>(inflater) : file;
        const qint64 total = std::max<qint64>(1, in.size());
        quint32 index = 0;
        bool finished = false;
        while (!finished) {
            const QByteArray lead = in.read(5);
            if (lead.isEmpty())
                throw BackupError(backup_texts::kTruncated);   // no final record
            if (lead.size() < 5)
                throw BackupError(backup_texts::kTruncated);
            const quint8 kind = quint8(lead[0]);
            const quint32 length = quint32(getBE(lead.constData() + 1, 4));
            if (kind > 1 || length > chunkSize)
                throw BackupError(backup_texts::kDamaged);
            const QByteArray cipher = in.read(length);
            const QByteArray tag = in.read(kTagSize);
            if (cipher.size() != int(length) || tag.size() != kTagSize)
                throw BackupError(backup_texts::kTruncated);
            QByteArray plain;
            if (!openRecord(key, header, prefix, index++, kind, cipher, tag, plain))
                throw BackupError(backup_texts::kDamaged);
            if (kind == 1) {
                if (plain.size() != 40 || !in.atEnd())
                    throw BackupError(backup_texts::kDamaged);
                expectedSize = qint64(getBE(plain.constData(), 8));
                expectedSha = plain.mid(8);
                finished = true;
            } else {
                sink.put(plain.constData(), plain.size());
            }
            if (progress)
                progress(double(in.pos()) / total);
        }
        sink.finish();
        if (file.size() != expectedSize || file.sha256() != expectedSha)
            throw BackupError(backup_texts::kDamaged);
        opened.plainPath = workPath;
    } else if (needsPassword(path)) {
        // The older format: no header (its random IV may look like anything), so only the
        // plain content tells a right password.
        if (password.isEmpty())
            throw BackupError(backup_texts::kNeedsPassword);
        opened.encrypted = true;
        if (info.size() > 4 * 1024LL * 1024 * 1024)
            throw BackupError(backup_texts::kTooLarge);
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + in.errorString());
        const std::optional<QByteArray> plain = legacyDecrypt(in.readAll(), password);
        if (!plain)
            throw BackupError(backup_texts::kWrongPassword);
        FileSink file(workPath, cap);
        AutoSink sink(file);
        try {
            sink.put(plain->constData(), plain->size());
            sink.finish();
        } catch (const BackupError &) {
            throw BackupError(backup_texts::kWrongPassword);
        }
        opened.compressed = sink.compressed();
        opened.plainPath = workPath;
        if (meta && meta->contains("hash")) {
            expectedSha = QByteArray::fromHex(QByteArray::fromStdString(meta->value("hash", std::string())));
            if (file.sha256() != expectedSha)
                throw BackupError(backup_texts::kWrongPassword);
        }
        try {
            opened.type = checkPlain(workPath);
        } catch (const BackupError &) {
            throw BackupError(backup_texts::kWrongPassword);
        }
        return opened;
    } else if (head.startsWith("\x1f\x8b")) {
        opened.compressed = true;
        FileSink file(workPath, cap);
        InflateSink inflater(file);
        feedFile(path, inflater, progress);
        opened.plainPath = workPath;
        if (meta && meta->contains("hash")) {
            expectedSha = QByteArray::fromHex(QByteArray::fromStdString(meta->value("hash", std::string())));
            if (file.sha256() != expectedSha)
                throw BackupError(backup_texts::kHashMismatch);
        }
    } else if (head.startsWith(kSqliteHeader) || head.trimmed().startsWith('{') || head.trimmed().startsWith('[')) {
        opened.plainPath = path;
        if (meta && meta->contains("hash") && meta->value("hash", std::string()) != calculateFileHash(path).toStdString())
            throw BackupError(backup_texts::kHashMismatch);
    } else {
        throw BackupError(backup_texts::kUnknownType);
    }
    opened.type = checkPlain(opened.plainPath);
    return opened;
}

DatabaseType BackupSecurityService::checkPlain(const QString &path)
{
    const QByteArray head = readHead(path, 16);
    if (head.isEmpty())
        throw BackupError(backup_texts::kEmpty);
    if (head.startsWith(kSqliteHeader)) {
        SqliteHandle h;
        const QByteArray uri = "file:" + QUrl::toPercentEncoding(path, "/") + "?mode=ro";
        if (sqlite3_open_v2(uri.constData(), &h.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            throw BackupError(backup_texts::kBadDatabase);
        auto single = [&](const char *sql) -> QString {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(h.db, sql, -1, &stmt, nullptr) != SQLITE_OK)
                throw BackupError(backup_texts::kBadDatabase);
            QString value;
            if (sqlite3_step(stmt) == SQLITE_ROW)
                value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
            return value;
        };
        if (single("PRAGMA integrity_check") != QLatin1String("ok"))
            throw BackupError(backup_texts::kBadDatabase);
        const int version = single("PRAGMA user_version").toInt();
        if (version > local_schema::kVersion)
            throw BackupError(backup_texts::kNewerDatabase);
        if (version < 1 || single("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'myadmin'") != QLatin1String("1"))
            throw BackupError(backup_texts::kBadDatabase);
        return DatabaseType::sqlite;
    }
    QFile f(path);
    if (f.size() > kJsonLimit)
        throw BackupError(backup_texts::kTooLarge);
    if (!f.open(QIODevice::ReadOnly))
        throw BackupError(backup_texts::kBadFormat);
    const Json doc = Json::parse(f.readAll().toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw BackupError(backup_texts::kBadFormat);
    if (!doc.contains("backup_info") || !doc["backup_info"].is_object())
        throw BackupError(QStringLiteral("ملف النسخة الاحتياطية غير صحيح (مفقود backup_info)"));
    return DatabaseType::mysql;
}

QString BackupSecurityService::calculateFileHash(const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + f.errorString());
    Sha256 sha;
    QByteArray buf(kChunkSize, '\0');
    for (;;) {
        const qint64 n = f.read(buf.data(), buf.size());
        if (n < 0)
            throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + f.errorString());
        if (n == 0)
            break;
        sha.addData(QByteArrayView(buf.constData(), n));
    }
    return QString::fromLatin1(sha.result().toHex());
}

void BackupSecurityService::saveBackupMetadata(const QString &backupPath, Json metadata)
{
    try {
        metadata["created_at"] = localIsoTimestamp(Clock::current().now()).toStdString();
        QFile f(backupPath + QStringLiteral(".meta"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw BackupError(f.errorString());
        f.write(QByteArray::fromStdString(metadata.dump()));
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ فشل حفظ معلومات النسخة: ") + QString::fromUtf8(e.what()));
    }
}

std::optional<Json> BackupSecurityService::loadBackupMetadata(const QString &backupPath) const
{
    QFile f(backupPath + QStringLiteral(".meta"));
    if (!f.exists() || f.size() > 1024 * 1024 || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    Json doc = Json::parse(f.readAll().toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    return doc;
}

ValidationResult BackupSecurityService::validateBackup(const QString &path) const
{
    ValidationResult result;
    try {
        QFileInfo info(path);
        if (!info.exists()) {
            result.errors << QStringLiteral("الملف غير موجود");
            return result;
        }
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
                ok = inflateInit2(&z, 31) == Z_OK;
                int rc = Z_OK;
                while (ok && rc != Z_STREAM_END) {
                    const QByteArray in = f.read(kChunkSize);
                    if (in.isEmpty()) {
                        ok = false;
                        break;
                    }
                    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
                    z.avail_in = uInt(in.size());
                    while (z.avail_in > 0 && rc != Z_STREAM_END) {
                        z.next_out = reinterpret_cast<Bytef *>(out.data());
                        z.avail_out = uInt(out.size());
                        rc = inflate(&z, Z_NO_FLUSH);
                        if (rc != Z_OK && rc != Z_STREAM_END) {
                            ok = false;
                            break;
                        }
                        text.append(out.constData(), out.size() - int(z.avail_out));
                        if (text.size() > kJsonLimit) {
                            ok = false;
                            break;
                        }
                    }
                }
                inflateEnd(&z);
            } else if (ok) {
                ok = f.size() <= kJsonLimit;
                if (ok)
                    text = f.readAll();
            }
            if (!ok || Json::parse(text.toStdString(), nullptr, false).is_discarded())
                result.errors << backup_texts::kBadFormat;
        }
        if (!loadBackupMetadata(path))
            result.warnings << QStringLiteral("معلومات النسخة غير متوفرة");
    } catch (const std::exception &e) {
        result.errors << QStringLiteral("خطأ في التحقق: ") + QString::fromUtf8(e.what());
    }
    return result;
}

namespace {
QByteArray legacyKey(const QString &password)
{
    QByteArray key = password.toUtf8().left(32);
    key.append(QByteArray(32 - key.size(), ' '));
    return key;
}

std::optional<QByteArray> ctr(const QByteArray &key, const QByteArray &iv, const QByteArray &in)
{
    CipherCtx ctx = newCtx();
    QByteArray out(in.size(), '\0');
    int len = 0;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                           reinterpret_cast<const unsigned char *>(iv.constData())) != 1
        || EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                             reinterpret_cast<const unsigned char *>(in.constData()), in.size()) != 1)
        return std::nullopt;
    return out;
}
} // namespace

QByteArray BackupSecurityService::legacyEncrypt(const QByteArray &plain, const QString &password, const QByteArray &iv)
{
    const int pad = 16 - plain.size() % 16;
    const QByteArray padded = plain + QByteArray(pad, char(pad));
    return iv + ctr(legacyKey(password), iv, padded).value_or(QByteArray());
}

std::optional<QByteArray> BackupSecurityService::legacyDecrypt(const QByteArray &file, const QString &password)
{
    if (file.size() < 32 || (file.size() - 16) % 16 != 0)
        return std::nullopt;
    std::optional<QByteArray> plain = ctr(legacyKey(password), file.left(16), file.mid(16));
    if (!plain || plain->isEmpty())
        return std::nullopt;
    const int pad = quint8(plain->back());
    if (pad < 1 || pad > 16)
        return std::nullopt;
    for (int i = plain->size() - pad; i < plain->size(); ++i)
        if (quint8((*plain)[i]) != pad)
            return std::nullopt;
    plain->chop(pad);
    return plain;
}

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
    });
}
