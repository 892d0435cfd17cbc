#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The simplified e-invoice QR payload (five tag-length-value records, Base64) and the
// invoice hash. Holds no state.
class ZatcaQRService {
public:
    enum Tag { SellerName = 1, VatNumber = 2, Timestamp = 3, InvoiceTotal = 4, VatTotal = 5 };

    // One record: tag byte, byte count of the UTF-8 value, the UTF-8 bytes. A value longer
    // than 255 bytes is cut at a character boundary to fit the one-byte length.
    static QByteArray getTLVBytes(int tag, const QString &value);

    // The Base64 payload. The date is converted to UTC; `microsecond` (0-999) is the part
    // below the millisecond that QDateTime cannot hold. The amounts are already formatted.
    static QString generateQRCode(const QString &sellerName, const QString &vatNumber,
                                  const QDateTime &invoiceDate, const QString &invoiceTotal,
                                  const QString &vatTotal, int microsecond = 0);

    // The authority's invoice hash: Base64 of the SHA-256 of the document without its
    // extensions, signature and QR, in canonical XML 1.1 form. Throws std::runtime_error
    // when the text is not well-formed XML.
    static QString generateInvoiceHash(const QString &documentText);

    // "yyyy-MM-ddTHH:mm:ss.zzz[uuu]Z" in UTC; the microsecond digits only when not zero.
    static QString timestampText(const QDateTime &when, int microsecond = 0);

    // The payload of a printed invoice: the given VAT number when there is one (an empty
    // text counts as given), else the stored one, else empty; total and tax as amounts.
    static QString simpleQRCode(const QString &sellerName, const std::optional<QString> &vatNumber,
                                const std::optional<QString> &storedVatNumber, double taxAmount,
                                double totalAmount, const QDateTime &now);
};
