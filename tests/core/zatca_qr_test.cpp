/*
 * Pins the payload of the printed QR code and the invoice hash byte for byte. A payload is five
 * tag-length-value records (seller, VAT number, timestamp, total, VAT) joined and encoded in
 * base64, and the tests decode it again to look at single records. The record and timestamp
 * helpers are also checked on their own, as is the simpler entry point that picks the VAT number
 * and formats the amounts. The tests share no state, so their order does not matter.
 */
#include "zatca_settings/zatca_qr_service.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <QTimeZone>

namespace {

// Built in UTC outright, so the expected timestamps hold whatever time zone the machine runs in.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// The size follows from the records, each two bytes of tag and length plus its value: 5 + 5 + 26 +
// 6 + 6 = 48.
TEST(ZatcaQr, WorkedExampleGivesTheKnownPayload)
{
    const QString qr = ZatcaQRService::generateQRCode(QStringLiteral("abc"), QStringLiteral("123"),
                                                      utc(2024, 1, 1), QStringLiteral("1.15"),
                                                      QStringLiteral("0.15"));
    EXPECT_EQ(qr, QStringLiteral("AQNhYmMCAzEyMwMYMjAyNC0wMS0wMVQwMDowMDowMC4wMDBaBAQxLjE1BQQwLjE1"));
    EXPECT_EQ(QByteArray::fromBase64(qr.toLatin1()).size(), 48);
}

TEST(ZatcaQr, ArabicSellerNameCountsUtf8Bytes)
{
    // شركة: four letters, two bytes each.
    EXPECT_EQ(ZatcaQRService::getTLVBytes(1, QStringLiteral("شركة")), hex("0108d8b4d8b1d983d8a9"));

    // In the whole payload the record sits first, followed by tag 2.
    const QString qr = ZatcaQRService::generateQRCode(QStringLiteral("شركة"), QStringLiteral("300000000000003"),
                                                      utc(2024, 5, 6, 7, 8, 9, 10), QStringLiteral("115.00"),
                                                      QStringLiteral("15.00"));
    const QByteArray payload = QByteArray::fromBase64(qr.toLatin1());
    const QByteArray expected = hex("0108d8b4d8b1d983d8a9") + hex("020f") + QByteArray("300000000000003")
                                + hex("0318") + QByteArray("2024-05-06T07:08:09.010Z") + hex("0406")
                                + QByteArray("115.00") + hex("0505") + QByteArray("15.00");
    EXPECT_EQ(payload, expected);
}

TEST(ZatcaQr, EmptyValueIsARecordOfLengthZero)
{
    EXPECT_EQ(ZatcaQRService::getTLVBytes(2, QString()), hex("0200"));
}

// The length is one byte, so a value can have at most 255. Each letter here takes two bytes: 255
// would split the 128th letter, so the cut falls at 254, which is 127 whole letters, and the
// record is 2 + 254 = 256 bytes.
TEST(ZatcaQr, OverlongValueIsCutAtACharacterBoundary)
{
    const QByteArray record = ZatcaQRService::getTLVBytes(1, QString(200, QChar(0x0634)));   // 400 bytes
    EXPECT_EQ(static_cast<unsigned char>(record.at(1)), 254);
    EXPECT_EQ(record.size(), 256);
    EXPECT_EQ(QString::fromUtf8(record.mid(2)), QString(127, QChar(0x0634)));
}

TEST(ZatcaQr, TimestampIsUtcWithMicrosecondsOnlyWhenPresent)
{
    // 03:00 at an offset of three hours is midnight UTC, so a missing conversion would show as a
    // wrong hour.
    const QDateTime riyadh(QDate(2024, 1, 1), QTime(3, 0, 0, 250), QTimeZone(3 * 3600));
    EXPECT_EQ(ZatcaQRService::timestampText(riyadh), QStringLiteral("2024-01-01T00:00:00.250Z"));
    EXPECT_EQ(ZatcaQRService::timestampText(riyadh).size(), 24);
    EXPECT_EQ(ZatcaQRService::timestampText(riyadh, 7), QStringLiteral("2024-01-01T00:00:00.250007Z"));
    EXPECT_EQ(ZatcaQRService::timestampText(riyadh, 7).size(), 27);
}

TEST(ZatcaQr, SimpleCodeTakesTheVatNumberByItsRule)
{
    const QDateTime now = utc(2024, 1, 1);
    // Steps over the seller record to return the whole second record, tag and length included.
    // With the seller "s" the second record starts at 2 + 1 = 3.
    auto vatRecord = [](const QString &qr) {
        const QByteArray p = QByteArray::fromBase64(qr.toLatin1());
        const int first = 2 + static_cast<unsigned char>(p.at(1));
        return p.mid(first, 2 + static_cast<unsigned char>(p.at(first + 1)));
    };
    const QString given = QStringLiteral("311111111111113");
    const QString stored = QStringLiteral("399999999999993");
    // A given number wins, and an empty one counts as given, so it yields an empty record; the
    // stored number is used for nullopt alone.
    EXPECT_EQ(vatRecord(ZatcaQRService::simpleQRCode(QStringLiteral("s"), given, stored, 15, 115, now)),
              hex("020f") + given.toLatin1());
    EXPECT_EQ(vatRecord(ZatcaQRService::simpleQRCode(QStringLiteral("s"), QString(), stored, 15, 115, now)),
              hex("0200"));
    EXPECT_EQ(vatRecord(ZatcaQRService::simpleQRCode(QStringLiteral("s"), std::nullopt, stored, 15, 115, now)),
              hex("020f") + stored.toLatin1());
    EXPECT_EQ(vatRecord(ZatcaQRService::simpleQRCode(QStringLiteral("s"), std::nullopt, std::nullopt, 15, 115, now)),
              hex("0200"));

    // Total in tag 4 and VAT in tag 5, both with two decimals.
    const QString qr = ZatcaQRService::simpleQRCode(QStringLiteral("abc"), QStringLiteral("123"), std::nullopt,
                                                    0.15, 1.15, now);
    EXPECT_EQ(qr, QStringLiteral("AQNhYmMCAzEyMwMYMjAyNC0wMS0wMVQwMDowMDowMC4wMDBaBAQxLjE1BQQwLjE1"));
}

TEST(ZatcaQr, InvoiceHashIsBase64OfSha256)
{
    // The hash is taken over the canonical form: an already canonical text hashes as it is.
    const QString a = ZatcaQRService::generateInvoiceHash(QStringLiteral("<Invoice>فاتورة</Invoice>"));
    // The base64 is of the 32 raw digest bytes, hence 44 characters; encoding the hex text would
    // give 88.
    EXPECT_EQ(a, QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("<Invoice>فاتورة</Invoice>").toUtf8(),
                                                              QCryptographicHash::Sha256).toBase64()));
    EXPECT_EQ(a.size(), 44);
    // The declaration, comments and attribute quoting are not part of the document's content.
    EXPECT_EQ(a, ZatcaQRService::generateInvoiceHash(
                     QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice><!-- x -->فاتورة</Invoice>")));
    EXPECT_NE(a, ZatcaQRService::generateInvoiceHash(QStringLiteral("<Invoice>فاتوره</Invoice>")));
    // The closing tag does not match, so there is no canonical form to hash and the call throws.
    EXPECT_THROW(ZatcaQRService::generateInvoiceHash(QStringLiteral("<Invoice>فاتورة</Invoicf>")), std::runtime_error);
}

} // namespace
