#include "backup/backup_security_service.h"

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

namespace {

const QString kPasswordKey = QStringLiteral("backup_password_hash");
const QString kAutoKey = QStringLiteral("backup_automatic_key");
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
    QByteArray fields = QByteArray(kMagic, 4) + char(kVersion) + head.mid(5, kFieldsSize - 5);
    return !head.startsWith(fields.left(5)) && headerDigest(fields) == head.mid(kFieldsSize, kDigestSize);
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

void legacyDecryptStream(QFile &in, const QString &password, Sink &sink, const BackupSecurityService::ProgressFn &progress);

// A failed write, in words that say when the disk is full.
BackupError writeError(const QFile &file)
{
    if (errno == ENOSPC)
        return BackupError(trKey("backup_disk_full"));
    return BackupError(QStringLiteral("تعذر كتابة النسخة: ") + file.errorString());
}

struct SqliteHandle {
    sqlite3 *db = nullptr;
    ~SqliteHandle() { sqlite3_close(db); }
};

// Names answered by a one-column statement.
std::vector<std::string> column0(sqlite3 *db, const std::string &sql)
{
    std::vector<std::string> out;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw BackupError(backup_texts::kBadDatabase);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        out.emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    return out;
}

std::string quoted(const std::string &name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + '"';
}

// Every table of the shop's first schema with its columns, read from the schema
// statements themselves so it cannot drift from them.
const std::map<std::string, std::set<std::string>> &firstSchema()
{
    static const std::map<std::string, std::set<std::string>> schema = [] {
        std::map<std::string, std::set<std::string>> out;
        SqliteHandle h;
        sqlite3_open_v2(":memory:", &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        for (const char *statement : local_schema::tableStatements())
            sqlite3_exec(h.db, statement, nullptr, nullptr, nullptr);
        for (const std::string &table : column0(h.db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))
            for (const std::string &column : column0(h.db, "SELECT name FROM pragma_table_info(" + quoted(table) + ")"))
                out[table].insert(column);
        return out;
    }();
    return schema;
}

QString foreign(const QString &detail)
{
    return trKey("backup_foreign_file").replace(QStringLiteral("{detail}"), detail);
}

// A database of this program at `version`: every table and column the migrations up
// to that version give, whatever else it holds.
void checkShopSchema(sqlite3 *db, int version)
{
    std::map<std::string, std::set<std::string>> wanted = firstSchema();
    if (version >= 3)
        wanted["sales_invoices"].insert("cash_amount");
    if (version >= 5)
        wanted["zatca_documents"] = {"id",  "invoiceId", "kind",   "uuid",       "hash",          "icv",
                                     "qrCode", "xml",    "status", "clearedXml", "clearedQrCode", "createdAt"};
    if (version >= 6) {
        wanted["cash_flow_days"] = {"day",      "cash_sales", "customer_payments", "cash_purchases",
                                    "supplier_payments", "expenses", "salaries", "cash_returns"};
        wanted["customer_deferred_sales"] = {"customer_id", "invoices", "amount"};
    }
    std::set<std::string> tables;
    for (const std::string &t : column0(db, "SELECT name FROM sqlite_master WHERE type = 'table'"))
        tables.insert(t);
    for (const auto &[table, columns] : wanted) {
        if (!tables.count(table))
            throw BackupError(foreign(trKey("backup_foreign_no_table").replace(QStringLiteral("{table}"), QString::fromStdString(table))));
        std::set<std::string> have;
        for (const std::string &c : column0(db, "SELECT name FROM pragma_table_info(" + quoted(table) + ")"))
            have.insert(c);
        for (const std::string &column : columns)
            if (!have.count(column))
                throw BackupError(foreign(trKey("backup_foreign_no_column")
                                              .replace(QStringLiteral("{table}"), QString::fromStdString(table))
                                              .replace(QStringLiteral("{column}"), QString::fromStdString(column))));
    }
}

// The record closing a plain database backup: magic | database size u64 | SHA-256.
constexpr char kRecordMagic[8] = {'M', 'V', 'B', 'K', 'P', 'L', 'N', '1'};
constexpr int kRecordSize = kPlainRecordSize;

struct PlainRecord {
    qint64 size = 0;
    QByteArray sha256;
};

std::optional<PlainRecord> readRecord(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < kRecordSize + 100 || !f.seek(f.size() - kRecordSize))
        return std::nullopt;
    const QByteArray tail = f.read(kRecordSize);
    if (tail.size() != kRecordSize || !tail.startsWith(QByteArray(kRecordMagic, 8)))
        return std::nullopt;
    PlainRecord record{qint64(getBE(tail.constData() + 8, 8)), tail.mid(16)};
    if (record.size != f.size() - kRecordSize)
        return std::nullopt;
    return record;
}

void setPrivate(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

QStringList backup_texts::textKeys()
{
    return {QStringLiteral("backup_wrong_password"),    QStringLiteral("backup_damaged"),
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
            QStringLiteral("backup_restore_no_room")};
}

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
    const QByteArray salt = randomBytes(kSaltSize);
    const QByteArray key = deriveKey(password, salt, iterations);
    s->setString(kAutoKey, QString::number(iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toHex()) + QLatin1Char('$')
                               + QString::fromLatin1(key.toHex()));
}

std::optional<BackupSecurityService::SealKey> BackupSecurityService::automaticKey() const
{
    SettingsStore *s = store();
    if (!s)
        return std::nullopt;
    const QStringList parts = s->string(kAutoKey).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return std::nullopt;
    SealKey key{parts[0].toInt(), QByteArray::fromHex(parts[1].toLatin1()), QByteArray::fromHex(parts[2].toLatin1())};
    if (key.iterations < kMinIterations || key.salt.size() != kSaltSize || key.key.size() != 32)
        return std::nullopt;
    return key;
}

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
        if (!automaticKey())
            rememberAutomaticKey(password);
        return true;
    }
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
    if (SettingsStore *s = store()) {
        s->remove(kPasswordKey);
        s->remove(kAutoKey);
    }
}

BackupSecurityService::Sealed BackupSecurityService::seal(const QString &plainPath, const QString &target, bool compress,
                                                          const QString &password, const ProgressFn &progress)
{
    if (password.isEmpty())
        return seal(plainPath, target, compress, std::optional<SealKey>(), progress);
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
        prefix = randomBytes(kPrefixSize);
        key = sealKey->key;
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
        while (pending.size() >= kChunkSize) {
            const QByteArray record = sealRecord(key, header, prefix, index++, 0, pending.constData(), int(kChunkSize));
            if (out.write(record) != record.size())
                throw writeError(out);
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
                throw writeError(out);
            pending.remove(0, n);
        }
        QByteArray trailer;
        putU64(trailer, quint64(sealed.size));
        trailer += digest;
        const QByteArray record = sealRecord(key, header, prefix, index++, 1, trailer.constData(), trailer.size());
        if (out.write(record) != record.size())
            throw writeError(out);
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw writeError(out);
    const qint64 written = out.size();
    out.close();
    if (written != QFileInfo(part).size())
        throw BackupError(QStringLiteral("تعذر كتابة النسخة: ") + part);
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0)
        throw BackupError(QStringLiteral("تعذر حفظ ملف النسخة: ") + target);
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
        if (password.isEmpty())
            throw BackupError(backup_texts::kNeedsPassword);
        const char *h = header.constData();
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
        // That layout was written whole from memory, so no sound one is this large.
        if (info.size() > 4 * 1024LL * 1024 * 1024)
            throw BackupError(backup_texts::kTooLarge);
        if (info.size() < 32 || (info.size() - 16) % 16 != 0)
            throw BackupError(backup_texts::kWrongPassword);
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + in.errorString());
        FileSink file(workPath, cap, overCap);
        AutoSink sink(file);
        try {
            legacyDecryptStream(in, password, sink, progress);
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
        FileSink file(workPath, cap, overCap);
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
        const std::optional<PlainRecord> record = head.startsWith(kSqliteHeader) ? readRecord(path) : std::nullopt;
        const bool metaHash = meta && meta->contains("hash");
        QFile in(path);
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
        if (version < 1)
            throw BackupError(foreign(trKey("backup_foreign_no_version")));
        checkShopSchema(h.db, version);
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
        throw BackupError(foreign(trKey("backup_foreign_no_info")));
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

void BackupSecurityService::appendRecord(const QString &path)
{
    const QString hex = BackupSecurityService::instance().calculateFileHash(path);
    QFile f(path);
    if (!f.open(QIODevice::Append))
        throw writeError(f);
    QByteArray record(kRecordMagic, 8);
    putU64(record, quint64(f.size()));
    record += QByteArray::fromHex(hex.toLatin1());
    if (f.write(record) != record.size() || !f.flush())
        throw writeError(f);
}

bool BackupSecurityService::hasRecord(const QString &path)
{
    return readRecord(path).has_value();
}

void BackupSecurityService::saveBackupMetadata(const QString &backupPath, Json metadata)
{
    try {
        metadata["created_at"] = localIsoTimestamp(Clock::current().now()).toStdString();
        const QString target = backupPath + QStringLiteral(".meta");
        const QString part = target + QStringLiteral(".part");
        QFile f(part);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw BackupError(f.errorString());
        setPrivate(part);
        const QByteArray text = QByteArray::fromStdString(metadata.dump());
        if (f.write(text) != text.size() || !f.flush())
            throw BackupError(f.errorString());
        f.close();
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

// The older layout, decrypted as it is read; the padding is checked on the last block.
void legacyDecryptStream(QFile &in, const QString &password, Sink &sink, const BackupSecurityService::ProgressFn &progress)
{
    const QByteArray iv = in.read(16);
    if (iv.size() != 16)
        throw BackupError(backup_texts::kWrongPassword);
    CipherCtx ctx = newCtx();
    const QByteArray key = legacyKey(password);
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ctr(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                           reinterpret_cast<const unsigned char *>(iv.constData())) != 1)
        throw BackupError(backup_texts::kWrongPassword);
    const qint64 total = std::max<qint64>(1, in.size());
    QByteArray buf(BackupSecurityService::kChunkSize, '\0');
    QByteArray out(BackupSecurityService::kChunkSize, '\0');
    QByteArray held;   // the last block, which ends in the padding
    for (;;) {
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0)
            throw BackupError(QStringLiteral("تعذر قراءة الملف: ") + in.errorString());
        if (n == 0)
            break;
        int len = 0;
        if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                              reinterpret_cast<const unsigned char *>(buf.constData()), int(n)) != 1)
            throw BackupError(backup_texts::kWrongPassword);
        held.append(out.constData(), len);
        if (held.size() > 16) {
            sink.put(held.constData(), held.size() - 16);
            held.remove(0, held.size() - 16);
        }
        if (progress)
            progress(double(in.pos()) / total);
    }
    const int pad = held.isEmpty() ? 0 : quint8(held.back());
    if (held.size() != 16 || pad < 1 || pad > 16)
        throw BackupError(backup_texts::kWrongPassword);
    for (int i = 16 - pad; i < 16; ++i)
        if (quint8(held[i]) != pad)
            throw BackupError(backup_texts::kWrongPassword);
    sink.put(held.constData(), 16 - pad);
    sink.finish();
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
