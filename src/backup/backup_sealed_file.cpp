// The sealed container: writing and reading a backup under its password.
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

void putU32(QByteArray &out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

// Stored in the header so that open can refuse a wrong password before it decrypts a record. The
// fixed text and kCheckSize belong to the file format: changing either would make existing files
// report a wrong password.
QByteArray keyCheck(const QByteArray &key)
{
    return QCryptographicHash::hash(QByteArray("MVBK key check") + key, QCryptographicHash::Sha256).left(kCheckSize);
}

// Unkeyed, so a changed header byte is told from a wrong password before any key is derived.
QByteArray headerDigest(const QByteArray &fields)
{
    return QCryptographicHash::hash(fields, QCryptographicHash::Sha256).left(kDigestSize);
}

// A header of the current version whose magic or version byte was changed: its digest
// still matches once they are put back. Such a file is damaged, not of another kind.
bool isDamagedHeader(const QByteArray &head)
{
    if (head.size() < kHeaderSize)
        return false;
    // Bytes 0 to 4 are replaced by the right magic and version and the other fields are kept, so a
    // match means that only those five bytes were changed. A header that begins correctly is
    // excluded and left to the normal path in open.
    QByteArray fields = QByteArray(kMagic, 4) + char(kVersion) + head.mid(5, kFieldsSize - 5);
    return !head.startsWith(fields.left(5)) && headerDigest(fields) == head.mid(kFieldsSize, kDigestSize);
}

// The prefix is the same for a whole file and the index differs for each record, which gives each
// its own nonce. GCM loses its protection when a nonce repeats under one key, so an index must not
// be used twice within a file.
QByteArray recordNonce(const QByteArray &prefix, quint32 index)
{
    QByteArray nonce = prefix;
    putU32(nonce, index);
    return nonce;
}

// Authenticated, but not stored again with the record. It ties the record to this header, position
// and kind, so one that was moved, taken from another file or relabelled from data to final fails
// its tag.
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
    // The nonce length has to be set before the nonce is given, hence two init calls: the first
    // picks the cipher, the second sets key and nonce. An update with a null output feeds the
    // additional data, which must come before the payload.
    bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonce.size(), nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(aad.constData()), aad.size()) == 1;
    if (ok && size > 0)
        ok = EVP_EncryptUpdate(ctx.get(), u + offset, &len, reinterpret_cast<const unsigned char *>(data), size) == 1;
    // GCM ciphertext is as long as its plaintext and the final call adds no bytes, so the tag can
    // go straight to offset + size. For 10 bytes of data the record is 5 + 10 + kTagSize bytes
    // long.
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
    // The expected tag must be set before the final call, which compares it. Until that succeeds
    // plain holds unverified bytes, so a caller must not use them when the result is false.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, const_cast<char *>(tag.constData())) == 1
        && EVP_DecryptFinal_ex(ctx.get(), u + cipher.size(), &len) == 1;
    return ok;
}

// The plain file: counts, fingerprints and caps what it writes.
class FileSink : public Sink {
public:
    FileSink(const QString &path, qint64 cap, QString overCap = backup_texts::kTooLarge)
        : m_file(path), m_cap(cap), m_overCap(std::move(overCap))
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw BackupError(QStringLiteral("تعذر كتابة الملف المؤقت: ") + m_file.errorString());
        m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void put(const char *data, qint64 size) override
    {
        if (size <= 0)
            return;
        // The head is judged first because it may lower m_expected, against which this same block
        // is then measured. All checks come before the write, so a block that crosses a limit
        // never reaches the file.
        if (m_head.size() < kHeadBytes) {
            m_head += QByteArray(data, int(std::min<qint64>(size, kHeadBytes - m_head.size())));
            judgeHead();
        }
        m_size += size;
        if (m_size > m_cap)
            throw BackupError(m_overCap);
        if (m_size > m_expected)
            throw BackupError(backup_texts::kDamaged);
        m_sha.addData(QByteArrayView(data, size));
        if (m_file.write(data, size) != size)
            throw BackupError(errno == ENOSPC ? trKey("backup_disk_full")
                                              : QStringLiteral("تعذر كتابة الملف المؤقت: ") + m_file.errorString());
    }
    void finish() override
    {
        // QFile buffers writes, so a full disk may show up only here; without the check a short
        // file would pass as finished.
        if (!m_file.flush())
            throw BackupError(QStringLiteral("تعذر كتابة الملف المؤقت: ") + m_file.errorString());
        m_file.close();
    }
    qint64 size() const { return m_size; }
    // Ends the hash on the first call and keeps the result for later ones. Call it only after the
    // last put, since content added afterwards would be missing from the digest.
    QByteArray sha256()
    {
        if (m_digest.isEmpty())
            m_digest = m_sha.result();
        return m_digest;
    }

private:
    static constexpr int kHeadBytes = 100;

    // What the first bytes say the content is: a database tells its own size, so a
    // stream that inflates past it stops there; anything but a database or a dump
    // stops at once (a bomb of zeros, a wrong password's noise).
    void judgeHead()
    {
        if (m_judged || m_head.size() < 16)
            return;
        if (!m_head.startsWith(kSqliteHeader)) {
            m_judged = true;
            const QByteArray text = m_head.trimmed();
            if (!text.startsWith('{') && !text.startsWith('['))
                throw BackupError(backup_texts::kUnknownType);
            return;
        }
        if (m_head.size() < kHeadBytes)
            return;
        m_judged = true;
        const char *h = m_head.constData();
        // A stored page size of 1 stands for 65536, which does not fit in two bytes. With
        // 4096-byte pages and 100 of them, m_expected becomes 409600 + kPlainRecordSize, the last
        // part leaving room for a record after the database.
        const quint64 pageSize = getBE(h + 16, 2) == 1 ? 65536 : getBE(h + 16, 2);
        const quint64 pages = getBE(h + 28, 4);
        // The size in the header counts only when SQLite itself vouches for it.
        if (pages > 0 && getBE(h + 24, 4) == getBE(h + 92, 4))
            m_expected = qint64(pageSize * pages) + kPlainRecordSize;
    }

    QFile m_file;
    qint64 m_cap;
    qint64 m_expected = std::numeric_limits<qint64>::max();
    bool m_judged = false;
    QString m_overCap;
    qint64 m_size = 0;
    Sha256 m_sha;
    QByteArray m_digest;
    QByteArray m_head;
};

// Inflates one gzip stream into the next sink, which enforces the size limits. Each piece of at
// most 256 KiB is passed on before more is produced, so a stream that grows too far is stopped by
// the next sink's exception instead of filling memory.
class InflateSink : public Sink {
public:
    explicit InflateSink(Sink &next) : m_next(next), m_out(256 * 1024, '\0')
    {
        m_z = {};
        // 31 is the largest window, 15, plus 16 for a gzip wrapper, matching what seal writes;
        // zlib then also checks the checksum and length at the stream's end.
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
            // Z_BUF_ERROR is no data error: inflate could make no progress with the buffers it
            // had. If output space was left over, the loop ends and waits for the next block.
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
        // Only the end of the stream sets m_ended, so a file cut short is caught here even when
        // each block before the cut inflated well.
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
            // One byte cannot show the two-byte signature, so it waits in m_pending. With blocks
            // of 1 and 15 bytes the first put stores and returns, and the second decides and
            // passes on all 16.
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
    // finish must follow the last block: there InflateSink reports a stream cut short and FileSink
    // writes out its buffer.
    sink.finish();
}

} // namespace

BackupSecurityService::Sealed BackupSecurityService::seal(const QString &plainPath, const QString &target, bool compress,
                                                          const QString &password, const ProgressFn &progress)
{
    if (password.isEmpty())
        return seal(plainPath, target, compress, std::optional<SealKey>(), progress);
    // open refuses a count below kMinIterations, so a lower setting is raised here. Count and salt
    // go into the header, from which open derives the same key again.
    const int iterations = std::max(kMinIterations, PasswordHash::iterations());
    const QByteArray salt = randomBytes(kSaltSize);
    return seal(plainPath, target, compress, SealKey{iterations, salt, deriveKey(password, salt, iterations)}, progress);
}

BackupSecurityService::Sealed BackupSecurityService::seal(const QString &plainPath, const QString &target, bool compress,
                                                          const std::optional<SealKey> &sealKey, const ProgressFn &progress)
{
    QFile in(plainPath);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(QStringLiteral("تعذر قراءة النسخة: ") + in.errorString());
    // Written aside and renamed once whole: a killed run leaves only a ".part".
    const QString part = target + QStringLiteral(".part");
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw writeError(out);
    setPrivate(part);
    // Declared after out, so its destructor runs while the QFile still exists, on return and on
    // throw alike. Unless keep was set, the unfinished part file is removed.
    struct Cleanup {
        QFile &file;
        bool keep = false;
        ~Cleanup()
        {
            if (!keep) {
                // By name: a QFile whose last flush failed refuses to remove itself.
                file.close();
                QFile::remove(file.fileName());
            }
        }
    } cleanup{out};

    const bool encrypt = sealKey.has_value();
    QByteArray key, header, prefix;
    if (encrypt) {
        const int iterations = sealKey->iterations;
        const QByteArray salt = sealKey->salt;
        // Drawn anew for each file even when the key is supplied: a caller may seal several files
        // with one SealKey, and their records all count from index 0, so the prefix alone keeps
        // their nonces apart.
        prefix = randomBytes(kPrefixSize);
        key = sealKey->key;
        // Order and widths are fixed, because open reads by position: magic at 0, version at 4,
        // key derivation at 5, iterations at 6 to 9, salt from 10. A change here needs a new
        // version and a matching branch in open.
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
        // The digest covers all the fields before it. From here on header includes it, and this
        // full form is authenticated with each record, so open must append the digest too before
        // it opens the first one.
        header += headerDigest(header);
        if (out.write(header) != header.size())
            throw writeError(out);
    }

    quint32 index = 0;
    QByteArray pending;   // bytes waiting for a full record
    auto emitBytes = [&](const char *data, qint64 size) {
        if (!encrypt) {
            if (out.write(data, size) != size)
                throw writeError(out);
            return;
        }
        pending.append(data, int(size));
        // Blocks need not line up with records, as deflate output comes in varying sizes. Full
        // records leave at once and the remainder, always less than kChunkSize, waits, so memory
        // use does not grow with the backup.
        while (pending.size() >= kChunkSize) {
            const QByteArray record = sealRecord(key, header, prefix, index++, 0, pending.constData(), int(kChunkSize));
            if (out.write(record) != record.size())
                throw writeError(out);
            pending.remove(0, int(kChunkSize));
        }
    };

    z_stream z{};
    // Armed only after deflateInit2 succeeds, so deflateEnd is not called on a stream that was
    // never set up.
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
        // A full output buffer means that deflate may hold more, so it is called again until space
        // is left over. If the data ended exactly at the buffer's edge, the extra call yields no
        // bytes and Z_BUF_ERROR, which is why only Z_STREAM_ERROR counts as a failure.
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
        // Size and hash are those of the plain input, before compression, so open can compare them
        // with the restored content whether or not the file was compressed.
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
        // emitBytes leaves less than kChunkSize, so at most one short record follows. A payload of
        // 2.5 chunks gives records 0 and 1 in full and record 2 half full, and the final record
        // takes index 3.
        for (;;) {   // the rest of the payload, then the final record
            const int n = int(std::min<qint64>(pending.size(), kChunkSize));
            if (n == 0)
                break;
            const QByteArray record = sealRecord(key, header, prefix, index++, 0, pending.constData(), n);
            if (out.write(record) != record.size())
                throw writeError(out);
            pending.remove(0, n);
        }
        // Eight bytes of size and 32 of SHA-256 make the 40 bytes that open expects. Kind 1 also
        // marks the end: a file cut off between two records lacks this one and is refused.
        QByteArray trailer;
        putU64(trailer, quint64(sealed.size));
        trailer += digest;
        const QByteArray record = sealRecord(key, header, prefix, index++, 1, trailer.constData(), trailer.size());
        if (out.write(record) != record.size())
            throw writeError(out);
    }
    // The data must be on the disk before the rename; otherwise a power loss could leave the
    // target name on an incomplete file.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw writeError(out);
    const qint64 written = out.size();
    out.close();
    if (written != QFileInfo(part).size())
        throw BackupError(QStringLiteral("تعذر كتابة النسخة: ") + part);
    // The part file lies beside the target, so the rename replaces an older target in one step.
    // keep is set only after it succeeds; on failure the part file is removed and the older target
    // remains.
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0)
        throw BackupError(QStringLiteral("تعذر حفظ ملف النسخة: ") + target);
    cleanup.keep = true;
    return sealed;
}

bool BackupSecurityService::needsPassword(const QString &path) const
{
    // Content comes before name, so a container is recognised even when renamed. The older format
    // has no mark of its own: there only the file name or the stored metadata can tell, and a file
    // with neither counts as needing no password.
    if (isContainerHead(readHead(path, 4)))
        return true;
    if (path.endsWith(QLatin1String(".encrypted")) || path.endsWith(QLatin1String(".enc")))
        return true;
    const auto meta = loadBackupMetadata(path);
    return meta && meta->value("encrypted", false) == true;
}

BackupSecurityService::Opened BackupSecurityService::open(const QString &path, const QString &password,
                                                          const QString &workPath, qint64 cap,
                                                          const ProgressFn &progress, const QString &overCap)
{
    QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw BackupError(QStringLiteral("ملف النسخة الاحتياطية غير موجود"));
    if (info.size() == 0)
        throw BackupError(backup_texts::kEmpty);

    const std::optional<Json> meta = loadBackupMetadata(path);
    const QByteArray start = readHead(path, kHeaderSize);
    const QByteArray head = start.left(16);
    Opened opened;
    QByteArray expectedSha;
    qint64 expectedSize = -1;

    // Must come before the test of the magic. A file with damaged first bytes would otherwise fall
    // through to the other formats and could be reported as an unknown type, and one with a raised
    // version byte as written by a later program.
    if (isDamagedHeader(start))
        throw BackupError(backup_texts::kDamaged);
    if (isContainerHead(head)) {
        opened.encrypted = true;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + in.errorString());
        QByteArray header = in.read(kFieldsSize);
        if (header.size() < kFieldsSize)
            throw BackupError(backup_texts::kTruncated);
        const quint8 version = quint8(header[4]);
        // The version decides whether a digest follows the fields. For the version without one,
        // header stays as the bare fields, and its records are checked against that form.
        if (version == kVersion) {
            const QByteArray digest = in.read(kDigestSize);
            if (digest.size() < kDigestSize)
                throw BackupError(backup_texts::kTruncated);
            if (digest != headerDigest(header))
                throw BackupError(backup_texts::kDamaged);
            header += digest;
        } else if (version > kVersion) {
            throw BackupError(backup_texts::kNewerDatabase);   // written by a later program
        } else if (version != kVersionWithoutDigest) {
            throw BackupError(backup_texts::kDamaged);   // no such version was written
        }
        // Comes after the header checks, so a damaged or newer file is reported as such even when
        // no password was given.
        if (password.isEmpty())
            throw BackupError(backup_texts::kNeedsPassword);
        const char *h = header.constData();
        if (quint8(h[5]) != kKdfPbkdf2 || quint8(h[10 + kSaltSize]) != kCipherGcm)
            throw BackupError(backup_texts::kDamaged);
        const quint32 iterations = quint32(getBE(h + 6, 4));
        const QByteArray salt = header.mid(10, kSaltSize);
        // The cipher byte sits at 10 + kSaltSize and the prefix starts one byte later. The steps
        // from here on must mirror the order in which seal builds the header.
        int pos = 10 + kSaltSize + 1;
        const QByteArray prefix = header.mid(pos, kPrefixSize);
        pos += kPrefixSize;
        const quint8 flags = quint8(h[pos++]);
        const quint32 chunkSize = quint32(getBE(h + pos, 4));
        pos += 4;
        const QByteArray check = header.mid(pos, kCheckSize);
        // The digest is unkeyed and older headers have none, so these numbers are bounded before
        // use: iterations limits the time spent in deriveKey, and chunkSize, at most 64 MiB, the
        // memory for one record.
        if (iterations < quint32(kMinIterations) || iterations > 100000000u || chunkSize == 0 || chunkSize > (64u << 20))
            throw BackupError(backup_texts::kDamaged);
        const QByteArray key = deriveKey(password, salt, int(iterations));
        // Separates a wrong password from damage: past this point a record that does not open is
        // reported as damaged. The comparison takes the same time wherever the bytes differ.
        if (CRYPTO_memcmp(keyCheck(key).constData(), check.constData(), kCheckSize) != 0)
            throw BackupError(backup_texts::kWrongPassword);
        opened.compressed = flags & kFlagGzip;

        FileSink file(workPath, cap, overCap);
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
            // length has not been authenticated yet, so it is held to chunkSize before that many
            // bytes are read.
            if (kind > 1 || length > chunkSize)
                throw BackupError(backup_texts::kDamaged);
            const QByteArray cipher = in.read(length);
            const QByteArray tag = in.read(kTagSize);
            if (cipher.size() != int(length) || tag.size() != kTagSize)
                throw BackupError(backup_texts::kTruncated);
            QByteArray plain;
            // The index is counted here and not read from the file, so a missing, repeated or
            // swapped record gets the wrong nonce and fails.
            if (!openRecord(key, header, prefix, index++, kind, cipher, tag, plain))
                throw BackupError(backup_texts::kDamaged);
            if (kind == 1) {
                // The final record must hold exactly 8 + 32 bytes and be the last thing in the
                // file; bytes after it count as damage.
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
        // finish comes before the comparison: it flushes and closes the plain file and reports a
        // compressed stream that has no end.
        sink.finish();
        if (file.size() != expectedSize || file.sha256() != expectedSha)
            throw BackupError(backup_texts::kDamaged);
        opened.plainPath = workPath;
    } else if (needsPassword(path)) {
        // The older format: no header (its random IV may look like anything), so only the
        // plain content tells a right password, and nothing tells a wrong one from a file
        // that was never a backup.
        if (password.isEmpty())
            throw BackupError(backup_texts::kNeedsPassword);
        opened.encrypted = true;
        // That layout was written whole from memory, so no sound one is this large.
        if (info.size() > 4 * 1024LL * 1024 * 1024)
            throw BackupError(backup_texts::kTooLarge);
        // Its IV and whole blocks: any other length was never written in it.
        if (info.size() < 32 || (info.size() - 16) % 16 != 0)
            throw BackupError(backup_texts::kNotBackup);
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + in.errorString());
        FileSink file(workPath, cap, overCap);
        // The older format does not say in a header whether it was compressed, so AutoSink finds
        // out from the first decrypted bytes.
        AutoSink sink(file);
        // Failures are told apart by their text: FileSink must go on throwing exactly overCap or
        // the disk-full message, or a lack of space would be reported as a wrong password.
        try {
            legacyDecryptStream(in, password, sink, progress);
        } catch (const BackupError &e) {
            // A disk without room for the plain copy says nothing of the password.
            if (e.message() == overCap || e.message() == trKey("backup_disk_full"))
                throw;
            throw BackupError(backup_texts::kWrongPasswordOrNotBackup);
        }
        opened.compressed = sink.compressed();
        opened.plainPath = workPath;
        if (meta && meta->contains("hash")) {
            expectedSha = QByteArray::fromHex(QByteArray::fromStdString(meta->value("hash", std::string())));
            if (file.sha256() != expectedSha)
                throw BackupError(backup_texts::kWrongPasswordOrNotBackup);
        }
        // checkPlain's own error is replaced, since a wrong password can also end in content that
        // makes no sense. Returning from this branch skips the shared checkPlain at the end, which
        // would let its own message through.
        try {
            opened.type = checkPlain(workPath);
        } catch (const BackupError &) {
            throw BackupError(backup_texts::kWrongPasswordOrNotBackup);
        }
        return opened;
    } else if (head.startsWith("\x1f\x8b")) {
        opened.compressed = true;
        FileSink file(workPath, cap, overCap);
        InflateSink inflater(file);
        feedFile(path, inflater, progress);
        opened.plainPath = workPath;
        if (meta && meta->contains("hash")) {
            // The stored hash is that of the inflated content, not of the compressed file on disk.
            expectedSha = QByteArray::fromHex(QByteArray::fromStdString(meta->value("hash", std::string())));
            if (file.sha256() != expectedSha)
                throw BackupError(backup_texts::kHashMismatch);
        }
    } else if (head.startsWith(kSqliteHeader) || head.trimmed().startsWith('{') || head.trimmed().startsWith('[')) {
        // No copy is made: plainPath is the given file itself, so a caller must not delete it as
        // it would a work file.
        opened.plainPath = path;
        const std::optional<PlainRecord> record = head.startsWith(kSqliteHeader) ? readRecord(path) : std::nullopt;
        const bool metaHash = meta && meta->contains("hash");
        QFile in(path);
        // With neither a record nor a metadata hash there is nothing to compare, and this pass is
        // skipped.
        if (record || metaHash) {
            if (!in.open(QIODevice::ReadOnly))
                throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + in.errorString());
            // One pass: the whole file for its ".meta", the database bytes for its own record.
            Sha256 whole, database;
            QByteArray buf(kChunkSize, '\0');
            const qint64 total = std::max<qint64>(1, in.size());
            qint64 done = 0;
            for (;;) {
                const qint64 n = in.read(buf.data(), buf.size());
                if (n < 0)
                    throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + in.errorString());
                if (n == 0)
                    break;
                whole.addData(QByteArrayView(buf.constData(), n));
                // Stops at the recorded size: with a size of 1000 and blocks of 600, the first
                // block adds 600, the second min(600, 400) = 400 and later ones nothing, while
                // whole takes them all.
                if (record && done < record->size)
                    database.addData(QByteArrayView(buf.constData(), std::min<qint64>(n, record->size - done)));
                done += n;
                if (progress)
                    progress(double(done) / total);
            }
            if (record && database.result() != record->sha256)
                throw BackupError(backup_texts::kDamaged);
            if (metaHash && meta->value("hash", std::string()) != whole.result().toHex().toStdString())
                throw BackupError(backup_texts::kHashMismatch);
        }
    } else {
        throw BackupError(backup_texts::kUnknownType);
    }
    // Shared by the container, gzip and plain branches: the hashes show that the bytes are
    // unchanged, while this step determines what they hold and throws when it refuses them.
    opened.type = checkPlain(opened.plainPath);
    return opened;
}
