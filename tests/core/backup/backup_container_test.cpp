/*
 * Builds protected backup files, some damaged on purpose and some in the version 2 layout, and
 * hands them to the fixture's restore to see which error comes back and whether the live database
 * stays as it was. The byte helpers serve sealVersion2, which derives a key, writes a header and
 * appends sealed records bound to that header. Both tests put the file in the backup folder first,
 * then restore it, then compare the live data with what they read before.
 */
#include "backup/backup_security_service.h"
#include "backup_fixture.h"
#include "platform/translator.h"
#include "support/zatca_support.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <openssl/evp.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// ASSERT_TRUE leaves only this helper when the open fails; the calling test goes on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Most significant byte first, whatever the machine's own order: 1000 becomes 00 00 03 E8.
void putU32(QByteArray &out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

// Works on its own copy, so the sealed bytes passed in stay intact for the next case.
QByteArray flipped(QByteArray bytes, int at)
{
    bytes[at] = char(bytes[at] ^ 0x01);
    return bytes;
}

// One AES-256-GCM record of the container: kind | length | ciphertext | tag.
QByteArray gcmRecord(const QByteArray &key, const QByteArray &header, const QByteArray &prefix, quint32 index, quint8 kind,
                     const QByteArray &plain)
{
    // Eight prefix bytes plus the four-byte index make a 12-byte nonce. GCM needs a different
    // nonce for every record under one key, so an index must not repeat.
    QByteArray nonce = prefix;
    putU32(nonce, index);
    // Authenticated but not stored in the record: a changed header, a moved record or another kind
    // makes the tag fail.
    QByteArray aad = header;
    putU32(aad, index);
    aad += char(kind);
    QByteArray cipher(plain.size(), '\0'), tag(16, '\0');
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    // The nonce length has to be set before the second init call hands over the key and nonce.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, nonce.size(), nullptr);
    EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                       reinterpret_cast<const unsigned char *>(nonce.constData()));
    // A null output buffer marks these bytes as additional data, which must go in before the
    // plaintext.
    EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(aad.constData()), aad.size());
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(cipher.data()), &len,
                      reinterpret_cast<const unsigned char *>(plain.constData()), plain.size());
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(cipher.data()) + len, &len);
    // The tag exists only once the final call has run.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag.data());
    EVP_CIPHER_CTX_free(ctx);
    // GCM ciphertext is as long as its plaintext, so a record takes 5 + n + 16 bytes.
    QByteArray out(1, char(kind));
    putU32(out, quint32(plain.size()));
    return out + cipher + tag;
}

// A protected backup as the earlier container (version 2, no header digest) was
// written, put together here byte by byte so the reader is held to that layout.
QByteArray sealVersion2(const QByteArray &plain, const QString &password)
{
    const quint32 iterations = 1000, chunk = 1 << 20;
    const QByteArray salt(16, '\x5a'), prefix(8, '\x11');
    const QByteArray pw = password.toUtf8();
    QByteArray key(32, '\0');
    PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(), reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(),
                      int(iterations), EVP_sha256(), key.size(), reinterpret_cast<unsigned char *>(key.data()));
    // Version 2, then key derivation 1. The fields follow at the offsets of the constants below,
    // but this header ends after the key check, at byte 56, where the current one adds its digest.
    QByteArray header("MVBK\x02\x01", 6);
    putU32(header, iterations);
    header += salt;
    header += char(1);
    header += prefix;
    header += char(0);
    putU32(header, chunk);
    // Depends on the key alone, so a wrong password can be told without opening a record.
    header += QCryptographicHash::hash(QByteArray("MVBK key check") + key, QCryptographicHash::Sha256).left(16);
    QByteArray file = header;
    quint32 index = 0;
    // 2.5 MiB of plaintext gives records 0, 1 and 2, and the trailer takes index 3; empty
    // plaintext gives just a trailer, with index 0.
    for (qsizetype at = 0; at < plain.size(); at += chunk)
        file += gcmRecord(key, header, prefix, index++, 0, plain.mid(at, chunk));
    // The length is eight bytes, high half first; that half is fixed at zero, so the plaintext
    // must stay below 4 GiB.
    QByteArray trailer;
    putU32(trailer, 0);
    putU32(trailer, quint32(plain.size()));
    trailer += QCryptographicHash::hash(plain, QCryptographicHash::Sha256);
    return file + gcmRecord(key, header, prefix, index, 1, trailer);
}

// Where each field of the current container's header lies.
constexpr int kSalt = 10, kCipher = 26, kPrefix = 27, kFlags = 35, kChunk = 36, kCheck = 40, kDigest = 56, kHeader = 72;

} // namespace

// A protected backup with one byte changed in any field of its header, or in its records,
// is refused as damaged also with the right password, in the screen's language, and the
// live file keeps every byte; only a sound file with another password is a wrong password.
TEST_F(BackupTest, ADamagedProtectedBackupIsNotTakenForAWrongPassword)
{
    const Result made = backup(true, QStringLiteral("right-pass"));
    ASSERT_TRUE(made.success) << made.error.toStdString();
    const QByteArray sealed = readAll(made.data.toString());
    // Keeps every offset flipped below inside the array.
    ASSERT_GT(sealed.size(), kHeader + 5 + 16);
    const QString right = QStringLiteral("right-pass");
    // A sound header of a container version this program does not know yet.
    QByteArray later = sealed;
    later[4] = char(4);
    // The digest covers the first 56 bytes, version included. Without recomputing it, this case
    // would test a damaged header instead of a later version.
    later.replace(kDigest, 16, QCryptographicHash::hash(later.left(kDigest), QCryptographicHash::Sha256).left(16));

    struct Case {
        const char *name;
        QByteArray bytes;
        QString password;
        backup_texts::Text error;
    };
    // Flipping the lowest version bit turns 3 into 2, a version that is still readable and has no
    // digest, yet the file must count as damaged.
    const Case cases[] = {
        {"magic", flipped(sealed, 1), right, backup_texts::kDamaged},
        {"version", flipped(sealed, 4), right, backup_texts::kDamaged},
        {"key derivation", flipped(sealed, 5), right, backup_texts::kDamaged},
        {"iterations", flipped(sealed, 9), right, backup_texts::kDamaged},
        {"salt", flipped(sealed, kSalt + 7), right, backup_texts::kDamaged},
        {"cipher", flipped(sealed, kCipher), right, backup_texts::kDamaged},
        {"nonce prefix", flipped(sealed, kPrefix + 3), right, backup_texts::kDamaged},
        {"flags", flipped(sealed, kFlags), right, backup_texts::kDamaged},
        {"chunk size", flipped(sealed, kChunk + 3), right, backup_texts::kDamaged},
        {"key check", flipped(sealed, kCheck + 5), right, backup_texts::kDamaged},
        {"header digest", flipped(sealed, kDigest + 9), right, backup_texts::kDamaged},
        {"salt, no password typed", flipped(sealed, kSalt), {}, backup_texts::kDamaged},
        {"record ciphertext", flipped(sealed, kHeader + 5 + 3), right, backup_texts::kDamaged},
        {"cut inside the header", sealed.left(kDigest + 4), right, backup_texts::kTruncated},
        {"cut inside the records", sealed.left(sealed.size() - 40), right, backup_texts::kTruncated},
        {"a later version", later, right, backup_texts::kNewerDatabase},
        {"sound, another password", sealed, QStringLiteral("wrong-pass"), backup_texts::kWrongPassword},
    };
    const QString path = folder() + QStringLiteral("/backup_sqlite_1742472000000.db.gz.encrypted");
    for (const char *language : {"ar", "en"}) {
        const ZatcaScopedTexts shown(QString::fromLatin1(language));
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.name);
            writeAll(path, c.bytes);
            // Read again for each case, so a change is pinned to the restore that made it.
            const QByteArray live = readAll(db.file());
            const Result result = restore(path, c.password);
            EXPECT_FALSE(result.success);
            EXPECT_TRUE(result.error.contains(QString(c.error))) << result.error.toStdString();
            // Compares the text of the keys, not their pointers.
            if (std::string_view(c.error.key) != backup_texts::kWrongPassword.key) {
                EXPECT_FALSE(result.error.contains(QString(backup_texts::kWrongPassword))) << result.error.toStdString();
            }
            const bool arabic = result.error.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")));
            EXPECT_EQ(arabic, std::string(language) == "ar") << result.error.toStdString();
            EXPECT_EQ(readAll(db.file()), live);
            // A refused restore leaves neither a copy of the live file nor work files behind.
            EXPECT_TRUE(QDir(db.folder()).entryList({QStringLiteral("*_before_restore_*")}, QDir::Files).isEmpty());
            EXPECT_TRUE(workLeftovers().isEmpty());
        }
    }
    QFile::remove(path);

    // The sound file still opens with its password, and new files carry the digest.
    EXPECT_TRUE(sealed.startsWith("MVBK\x03"));
    writeAll(path, sealed);
    changeData();
    EXPECT_TRUE(restore(path, right).success);
}

// A protected backup of the earlier container version still restores with its password
// and still tells a wrong one.
TEST_F(BackupTest, AnEarlierProtectedBackupStillRestores)
{
    const auto before = tables();
    const QString plain = db.folder() + QStringLiteral("/plain-copy.db");
    BackupManager::snapshotDatabase(db.db(), plain);
    const QString path = folder() + QStringLiteral("/backup_sqlite_1742472000000.db.encrypted");
    // The sealed bytes are the uncompressed database, hence a name without .gz.
    writeAll(path, sealVersion2(readAll(plain), QStringLiteral("old-pass")));
    QFile::remove(plain);

    changeData();
    const auto changed = tables();
    // The wrong password goes first: the data must still equal the changed state, which shows that
    // the later return to the old state comes from the right password.
    EXPECT_EQ(restore(path, QStringLiteral("not-it")).error, backup_texts::kWrongPassword);
    EXPECT_EQ(tables(), changed);
    const Result result = restore(path, QStringLiteral("old-pass"));
    ASSERT_TRUE(result.success) << result.error.toStdString();
    EXPECT_EQ(tables(), before);
}
