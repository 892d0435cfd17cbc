/*
 * Builds the QR payload by joining tag-length-value records in tag order and encoding the joined
 * bytes once as Base64. The timestamp and amounts become text first, then pass through the same
 * record builder as the names. The invoice hash takes a separate path through the canonical digest
 * and shares nothing with the payload.
 */
#include "zatca_settings/zatca_qr_service.h"

#include "core/functions/money.h"
#include "zatca_settings/zatca_canonical.h"

#include <QTimeZone>

namespace {

// Cuts UTF-8 at the last character boundary at or below `limit` bytes.
QByteArray cutUtf8(const QByteArray &bytes, int limit)
{
    if (bytes.size() <= limit)
        return bytes;
    // The byte at `end` is the first one dropped, so a continuation byte there means the cut would
    // split a character. With 128 two-byte letters (256 bytes) and a limit of 255, byte 255 is a
    // continuation, so the cut moves to 254 and keeps 127 letters.
    int end = limit;
    // Step back over continuation bytes (10xxxxxx) to the start of a character.
    while (end > 0 && (static_cast<unsigned char>(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

} // namespace

QByteArray ZatcaQRService::getTLVBytes(int tag, const QString &value)
{
    const QByteArray utf8 = cutUtf8(value.toUtf8(), 255);
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out.append(static_cast<char>(tag & 0xFF));
    // Fits one byte only because of the cut above; the length counts bytes, not characters.
    out.append(static_cast<char>(utf8.size()));
    out.append(utf8);
    return out;
}

QString ZatcaQRService::timestampText(const QDateTime &when, int microsecond)
{
    const QDateTime utc = when.toTimeZone(QTimeZone::utc());
    QString text = utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Zero-padded to three digits, so 7 after ".123" gives ".123007Z".
    if (microsecond > 0)
        text += QStringLiteral("%1").arg(microsecond % 1000, 3, 10, QLatin1Char('0'));
    return text + QLatin1Char('Z');
}

QString ZatcaQRService::generateQRCode(const QString &sellerName, const QString &vatNumber,
                                       const QDateTime &invoiceDate, const QString &invoiceTotal,
                                       const QString &vatTotal, int microsecond)
{
    QByteArray payload;
    payload += getTLVBytes(SellerName, sellerName);
    payload += getTLVBytes(VatNumber, vatNumber);
    payload += getTLVBytes(Timestamp, timestampText(invoiceDate, microsecond));
    payload += getTLVBytes(InvoiceTotal, invoiceTotal);
    payload += getTLVBytes(VatTotal, vatTotal);
    return QString::fromLatin1(payload.toBase64());
}

QString ZatcaQRService::generateInvoiceHash(const QString &documentText)
{
    return QString::fromLatin1(zatca_canonical::invoiceDigest(documentText.toUtf8()).toBase64());
}

QString ZatcaQRService::simpleQRCode(const QString &sellerName, const std::optional<QString> &vatNumber,
                                     const std::optional<QString> &storedVatNumber, double taxAmount,
                                     double totalAmount, const QDateTime &now)
{
    // The total goes before the tax here, the reverse of this method's own parameters.
    const QString vat = vatNumber ? *vatNumber : storedVatNumber.value_or(QString());
    return generateQRCode(sellerName, vat, now, money_round::text(totalAmount), money_round::text(taxAmount));
}
