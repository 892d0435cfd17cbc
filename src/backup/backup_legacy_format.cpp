// The older backup layout, still read and written.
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

// The key is the password's first 32 UTF-8 bytes, filled up with spaces: "abc" gives 3 bytes and
// 29 spaces. Bytes past 32 have no effect, so two passwords with the same first 32 bytes open the
// same file. Existing files depend on this exact rule.
QByteArray legacyKey(const QString &password)
{
    QByteArray key = password.toUtf8().left(32);
    key.append(QByteArray(32 - key.size(), ' '));
    return key;
}

// Serves both directions: CTR mode XORs the data with a key stream, so running it again with the
// same key and IV gives the input back. The output is as long as the input and nothing stays
// buffered, so there is no final call. The key must be 32 bytes and the IV 16.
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

namespace backup_security_parts {

// The older layout, decrypted as it is read; the padding is checked on the last block.
void legacyDecryptStream(QFile &in, const QString &password, Sink &sink, const BackupSecurityService::ProgressFn &progress)
{
    // The file starts with the 16-byte IV; all that follows is cipher text. A file too short for
    // the IV is reported as a wrong password, like the other format errors below.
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
        // The newest 16 bytes are held back because only the end of the file shows which block
        // carries the padding. With 16 bytes held and 100 new ones, 100 go to the sink and 16
        // stay.
        if (held.size() > 16) {
            sink.put(held.constData(), held.size() - 16);
            held.remove(0, held.size() - 16);
        }
        if (progress)
            progress(double(in.pos()) / total);
    }
    // A wrong key still decrypts to bytes of the right length, so the padding is the only sign of
    // it here. By this time the earlier blocks have already gone to the sink, so a caller must not
    // use its output unless finish() was reached.
    const int pad = held.isEmpty() ? 0 : quint8(held.back());
    if (held.size() != 16 || pad < 1 || pad > 16)
        throw BackupError(backup_texts::kWrongPassword);
    for (int i = 16 - pad; i < 16; ++i)
        if (quint8(held[i]) != pad)
            throw BackupError(backup_texts::kWrongPassword);
    sink.put(held.constData(), 16 - pad);
    sink.finish();
}

} // namespace backup_security_parts

// Layout: IV, then the padded text encrypted. The IV must be 16 bytes, since both readers cut
// exactly that many off the front.
QByteArray BackupSecurityService::legacyEncrypt(const QByteArray &plain, const QString &password, const QByteArray &iv)
{
    // Padding is added even when the text already fits: 20 bytes get 12 bytes of value 12, and 32
    // bytes get a full block of 16. The reader can therefore rely on the last byte being a pad
    // length.
    const int pad = 16 - plain.size() % 16;
    const QByteArray padded = plain + QByteArray(pad, char(pad));
    return iv + ctr(legacyKey(password), iv, padded).value_or(QByteArray());
}

std::optional<QByteArray> BackupSecurityService::legacyDecrypt(const QByteArray &file, const QString &password)
{
    // The smallest valid file is the IV plus one block, 32 bytes. A 20-byte text makes 16 + 32 =
    // 48 bytes, which passes.
    if (file.size() < 32 || (file.size() - 16) % 16 != 0)
        return std::nullopt;
    std::optional<QByteArray> plain = ctr(legacyKey(password), file.left(16), file.mid(16));
    if (!plain || plain->isEmpty())
        return std::nullopt;
    // The last byte gives the pad length, and that many closing bytes must all hold the same
    // value; otherwise the password or the file is wrong and nothing is returned.
    const int pad = quint8(plain->back());
    if (pad < 1 || pad > 16)
        return std::nullopt;
    for (int i = plain->size() - pad; i < plain->size(); ++i)
        if (quint8((*plain)[i]) != pad)
            return std::nullopt;
    plain->chop(pad);
    return plain;
}
