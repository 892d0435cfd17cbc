/*
 * Signs made-up sales and checks the resulting e-invoice from several sides: against the
 * authority's published sample, its schema and rule sets, and openssl run as a separate program.
 * Documents flow from a line builder through the fixture's sale and signing helpers into the
 * schema check, then are collected in a vector and sent to the rule checker in one batch. Results
 * come back by position, so the order of the case tables matters. Tests on the fixture skip when
 * the authority's material is absent, and the rule checks skip without Java, after the schema
 * checks have run. The signing request test stands outside the fixture and needs just openssl and
 * a shell.
 */
#include "core/functions/invoice_totals.h"
#include "support/zatca_authority.h"
#include "support/zatca_seller.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_canonical.h"
#include "zatca_settings/zatca_crypto.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_station.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <map>

namespace {

using zatca_document::Document;
using zatca_document::Kind;

// Answers an empty string when the file cannot be opened, so a caller that depends on the sample
// must check for that first, as the hash test does with its ASSERT.
QString readSample(const QString &relative)
{
    QFile file(zatca_authority::sdkPath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Builds a line with an unrounded total: quantity × price + addons, so 3 at 4.75 with add-ons of 2
// gives 16.25. The add-ons are added once for the line, not once per unit. Every line has the same
// product id.
Json line(const char *name, double quantity, double price, double addons = 0)
{
    return Json{{"product_id", "1"},          {"product_name", name}, {"quantity", quantity},
                {"unit_price", price},        {"total_price", quantity * price + addons},
                {"unit", "حبة"},              {"addons", Json::array()},
                {"addons_price", addons}};
}

// The members are built before SetUp runs, so the key and certificate are made even when the test
// is then skipped.
class ZatcaDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (zatca_authority::folder().isEmpty())
            GTEST_SKIP() << "the tax authority's public material is not beside the checkout";
    }

    // The VAT and total are taken as given and not worked out from the items, so a caller must
    // keep the three in step. The tax percent stays at the document's default. The fixed uuid,
    // counter and time make expected values repeatable; the 250 ms are there so that the checks on
    // whole seconds have a fraction to lose.
    static Document sale(const char *id, Json items, double tax, double total)
    {
        Document d;
        d.invoiceId = QString::fromLatin1(id);
        d.uuid = QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be");
        d.issueTime = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30, 250), QTimeZone::utc());
        d.items = std::move(items);
        d.taxAmount = tax;
        d.totalAmount = total;
        d.icv = 7;
        d.pih = QString::fromLatin1(ZatcaStation::kFirstPreviousHash);
        return d;
    }

    // Signs two seconds after the issue time, so a test can tell the two apart: a sale issued at
    // 10:15:30 must show 10:15:32 as its signing time.
    zatca_document::Signed signOne(const Document &d)
    {
        return zatca_document::sign(d, seller, key, certificate, d.issueTime.addSecs(2));
    }

    // The ampersand in the company name has to be escaped in the XML but must come out plain in
    // the QR, which the QR test compares byte for byte.
    ZatcaSettings seller = [] {
        ZatcaSettings s = zatcaSellerSettings();
        s.companyNameAr = QStringLiteral("متجر الأمل & أولاده");
        s.district = QStringLiteral("العليا");
        s.additionalNumber = QStringLiteral("5678");
        return s;
    }();
    // Must stay declared above the certificate, whose initializer reads it: members are
    // initialized in the order of their declaration.
    QByteArray key = zatca_crypto::generatePrivateKeyPem();
    zatca_crypto::Certificate certificate = zatca_crypto::readCertificate(zatca_authority::certificateFor(key));
};

TEST_F(ZatcaDocument, TheHashRuleReproducesTheAuthoritysSample)
{
    const QString sample = readSample(QStringLiteral("Data/Samples/Simplified/Invoice/Simplified_Invoice.xml"));
    ASSERT_FALSE(sample.isEmpty());
    EXPECT_EQ(zatca_document::invoiceHash(sample), QStringLiteral("r/2si60BEew0NQCHNHNejowLDLjVNV/VTT/P8QSLxMk="));

    // The signed properties and the certificate digest of the same sample.
    const QString properties = QStringLiteral("<xades:SignedProperties Id=\"xadesSignedProperties\">")
                               + textBetween(sample, QStringLiteral("<xades:SignedProperties Id=\"xadesSignedProperties\">"),
                                         QStringLiteral("</xades:SignedProperties>"))
                               + QStringLiteral("</xades:SignedProperties>");
    // textBetween gives what lies between the two tags, so the element is put back together with
    // them before it is digested. The digest covers the text as it stands, and a changed space or
    // attribute would give another value.
    EXPECT_EQ(zatca_document::signedPropertiesDigest(properties),
              QStringLiteral("N2MxMGJkZWM4MDdlYWY0ODY1ZDk0YTk3NGZhYmE4NjI5ZDM2ODYxMjg3ZDAwZDQzMmRjOTNjZTkxYjU0OWJmNw=="));
    const zatca_crypto::Certificate sampleCertificate = zatca_crypto::readCertificate(
        textBetween(sample, QStringLiteral("<ds:X509Certificate>"), QStringLiteral("</ds:X509Certificate>")).toLatin1());
    EXPECT_EQ(zatca_crypto::hexDigestBase64(sampleCertificate.base64),
              "YTJkM2JhYTcwZTBhZTAxOGYwODMyNzY3NTdkZDM3YzhjY2IxOTIyZDZhM2RlZGJiMGY0NDUzZWJhYWI4MDhmYg==");
    // Compared as text, so the order of the name's parts and the comma with a space between them
    // count too. The serial number is kept as a decimal string because it is far too long for a
    // 64-bit integer.
    EXPECT_EQ(sampleCertificate.issuerName, QStringLiteral("CN=TSZEINVOICE-SubCA-1, DC=extgazt, DC=gov, DC=local"));
    EXPECT_EQ(sampleCertificate.serialNumber, QStringLiteral("2475382886904809774818644480820936050208702411"));

    // The first previous-invoice hash is the authority's.
    EXPECT_EQ(readSample(QStringLiteral("Data/PIH/pih.txt")).trimmed(), QLatin1String(ZatcaStation::kFirstPreviousHash));
    // Comments and the three removed parts do not count; any other change does.
    QString changed = sample;
    changed.replace(QStringLiteral("<cbc:ID>SME00010</cbc:ID>"), QStringLiteral("<!-- x --><cbc:ID>SME00010</cbc:ID>"));
    changed.replace(QStringLiteral("<ds:SignatureValue>MEUCIQ"), QStringLiteral("<ds:SignatureValue>XXXXXX"));
    EXPECT_EQ(zatca_document::invoiceHash(changed), zatca_document::invoiceHash(sample));
    // Changes the invoice number itself, content that the hash does cover. Without this the check
    // above would also pass for a hash that ignored its input.
    changed.replace(QStringLiteral("SME00010"), QStringLiteral("SME00011"));
    EXPECT_NE(zatca_document::invoiceHash(changed), zatca_document::invoiceHash(sample));
}

TEST_F(ZatcaDocument, EveryKindOfDocumentPassesTheSchemaAndTheRules)
{
    Document plain = sale("INV-1", Json::array({line("قهوة عربية", 2, 50)}), 15, 115);

    // Several lines with add-ons, a 10% discount on the amount with VAT, the VAT that of
    // the discounted net as the counter charges it.
    Document discounted = sale("INV-2", Json::array({line("قهوة عربية", 2, 12.5), line("كعك بالتمر", 3, 4.75, 2),
                                                     line("Water 330ml", 1, 1.99)}),
                               0, 0);
    // 43.24 before VAT, the sum of the three line totals 25, 16.25 and 1.99. It is written out
    // again here, so a change to the lines above must be repeated in this sum.
    const InvoiceTotals charged = invoice_totals::sale(25 + 14.25 + 2 + 1.99, 15, 10, false);
    discounted.taxAmount = charged.taxAmount;
    discounted.totalAmount = charged.finalAmount;

    // Lines of 30 and 8.70 make 38.70. The VAT and total set below are left unrounded at 5.805 and
    // 44.505, both on a half cent, so the document has to do the rounding.
    Document standard = sale("INV-3", Json::array({line("شاي", 10, 3), line("سكر", 1, 8.7)}), 0, 0);
    standard.standard = true;
    standard.customer = {QStringLiteral("شركة النخيل للتجارة"), QStringLiteral("311111111111113"),
                         QStringLiteral("حي النخيل، شارع الملك فهد")};
    standard.taxAmount = 38.7 * 0.15;
    standard.totalAmount = 38.7 * 1.15;

    // A sale rounded down to the riyal.
    const InvoiceTotals floored = invoice_totals::sale(3.9, 15, 0, true);
    // 3 × 1.30 is 3.90, or 4.485 with VAT, so rounding down to the riyal has something to take off
    // and the document's lines and VAT no longer add up to what is paid.
    Document roundedDown = sale("INV-4", Json::array({line("خبز", 3, 1.3)}), floored.taxAmount, floored.finalAmount);

    Document credit = sale("CN-1", Json::array({line("قهوة عربية", 1, 50)}), 7.5, 57.5);
    credit.kind = Kind::CreditNote;
    credit.billingReference = QStringLiteral("INV-1");
    credit.reason = QStringLiteral("إرجاع صنف");
    // A copy of the finished credit note, so it keeps the billing reference, reason, lines and
    // amounts. Turned into a standard document it also needs a customer, taken from the standard
    // invoice filled in above.
    Document debit = credit;
    debit.invoiceId = QStringLiteral("DN-1");
    debit.kind = Kind::DebitNote;
    debit.standard = true;
    debit.customer = standard.customer;

    // A sale without VAT.
    Document noVat = sale("INV-5", Json::array({line("ماء", 2, 1)}), 0, 2);

    // The plain sale must stay first: the broken document further down is made from the front of
    // the list. The names are also looked up by position when the rule results are reported.
    const struct {
        const char *name;
        Document document;
    } cases[] = {{"plain", plain}, {"no VAT", noVat}, {"discount and lines", discounted}, {"standard", standard},
                 {"rounded down", roundedDown}, {"credit note", credit}, {"debit note", debit}};

    std::vector<QString> documents;
    for (const auto &c : cases) {
        const zatca_document::Signed s = signOne(c.document);
        EXPECT_EQ(zatca_authority::schemaErrors(s.xml), QString()) << c.name << "\n" << s.xml.toStdString();
        // Hashing the finished XML must give the hash that was signed, which shows that the
        // signature and QR now inside the document do not count towards it.
        EXPECT_EQ(zatca_document::invoiceHash(s.xml), s.hash) << c.name;
        documents.push_back(s.xml);
    }
    if (!zatca_authority::rulesAvailable())
        GTEST_SKIP() << "Java with Saxon-HE is needed for the authority's rule sets";
    // A document with a malformed seller VAT number proves the checker finds errors.
    QString broken = documents.front();
    // Works on a copy of the plain sale, and relies on the seller's VAT number being the one in
    // the searched text. The copy goes last, so its errors are found at the back of the results.
    broken.replace(QStringLiteral("<cbc:CompanyID>300000000000003<"), QStringLiteral("<cbc:CompanyID>12345<"));
    documents.push_back(broken);
    const std::vector<QStringList> errors = zatca_authority::ruleErrors(documents);
    EXPECT_TRUE(errors.back().join('\n').contains(QStringLiteral("BR-KSA-40"))) << errors.back().join('\n').toStdString();
    // Stops one short of the end to leave out the deliberately broken document, which has no entry
    // in the case table.
    for (size_t i = 0; i + 1 < documents.size(); ++i)
        EXPECT_EQ(errors[i], QStringList()) << cases[i].name << "\n" << documents[i].toStdString();
}

TEST_F(ZatcaDocument, TheSignatureAndTheQrComeFromTheKeyAndTheCertificate)
{
    Document d = sale("INV-9", Json::array({line("قهوة", 2, 50)}), 15, 115);
    const zatca_document::Signed s = signOne(d);

    // openssl verifies the signature over the invoice hash with the certificate's key.
    QTemporaryDir dir;
    // The file object goes out of scope when the lambda returns, which closes it and puts the
    // bytes on disk before openssl opens them.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    const QString embeddedCertificate = textBetween(s.xml, QStringLiteral("<ds:X509Certificate>"), QStringLiteral("</ds:X509Certificate>"));
    write(QStringLiteral("cert.pem"), "-----BEGIN CERTIFICATE-----\n" + embeddedCertificate.toLatin1() + "\n-----END CERTIFICATE-----\n");
    // Holds the raw bytes of the hash and not its base64 text. openssl runs SHA-256 over this file
    // again, so the signature being verified is one made over the SHA-256 of the invoice hash.
    write(QStringLiteral("hash.bin"), QByteArray::fromBase64(s.hash.toLatin1()));
    write(QStringLiteral("sig.der"), QByteArray::fromBase64(
        textBetween(s.xml, QStringLiteral("<ds:SignatureValue>"), QStringLiteral("</ds:SignatureValue>")).toLatin1()));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The public key is pulled out of the certificate embedded in the document, so the check also
    // proves that the certificate belongs to the signing key. The && keeps the second command from
    // running when the first fails, and the output then lacks the expected text.
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("openssl x509 -in cert.pem -pubkey -noout > pub.pem && "
                                                                        "openssl dgst -sha256 -verify pub.pem -signature sig.der hash.bin")});
    p.waitForFinished(30000);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("Verified OK"))
        << p.readAllStandardError().toStdString();

    EXPECT_EQ(textBetween(s.xml, QStringLiteral("<ds:Reference Id=\"invoiceSignedData\" URI=\"\">"), QStringLiteral("</ds:Reference>"))
                  .contains(QStringLiteral("<ds:DigestValue>") + s.hash + QStringLiteral("</ds:DigestValue>")),
              true);
    EXPECT_TRUE(s.xml.contains(QStringLiteral("<xades:SigningTime>2024-03-05T10:15:32Z</xades:SigningTime>")));
    EXPECT_TRUE(s.xml.contains(QStringLiteral("<ds:X509SerialNumber>") + certificate.serialNumber));
    EXPECT_TRUE(s.xml.contains(QStringLiteral("<ds:X509IssuerName>CN=Test-SubCA-1, DC=test, DC=local</ds:X509IssuerName>")));

    // The nine fields of the printed QR, tag 3 to the second.
    const std::map<int, QByteArray> qr = qrRecords(s.qrCode);
    EXPECT_TRUE(s.xml.contains(QStringLiteral(">") + s.qrCode + QStringLiteral("</cbc:EmbeddedDocumentBinaryObject>")));
    // The whole map is compared, so an extra tag fails as surely as a missing one. Tags 6 to 9 are
    // checked against the signing result and the certificate, while the amounts in 4 and 5 are
    // text with two decimals.
    const std::map<int, QByteArray> expected = {
        {1, QStringLiteral("متجر الأمل & أولاده").toUtf8()},
        {2, "300000000000003"},
        // The document's own issue date and time.
        {3, (textBetween(s.xml, "<cbc:IssueDate>", "<") + "T" + textBetween(s.xml, "<cbc:IssueTime>", "<")).toLatin1()},
        {4, "115.00"},
        {5, "15.00"},
        {6, s.hash.toLatin1()},
        {7, s.signature.toLatin1()},
        {8, certificate.publicKeyDer},
        {9, certificate.signatureDer},
    };
    EXPECT_EQ(qr, expected);

    // A standard invoice's QR stops at the public key.
    d.standard = true;
    d.customer = {QStringLiteral("Ali"), QStringLiteral("311111111111113"), std::nullopt};
    // The same sale is signed again as a standard invoice, and tag 9, the certificate's signature
    // in the simplified QR above, must be gone.
    EXPECT_EQ(qrRecords(signOne(d).qrCode).count(9), 0u);
}

TEST(ZatcaSigningRequest, CarriesTheAuthoritysFieldsAndTheStationsKey)
{
    const QByteArray key = zatca_crypto::generatePrivateKeyPem();
    zatca_crypto::CsrFields f;
    f.commonName = QStringLiteral("Hope Store");
    f.organizationName = QStringLiteral("متجر الأمل");
    f.organizationUnit = QStringLiteral("Riyadh");
    f.serialNumber = QStringLiteral("1-Morvith|2-1.0|3-6f3c1d52-0c4e-4d2b-9b38-0fa1b1c1d2e3");
    f.vatNumber = QStringLiteral("300000000000003");
    f.address = QStringLiteral("1234 King Fahd, Riyadh");
    f.industry = QStringLiteral("Retail");
    f.templateName = QStringLiteral("TSTZATCA-Code-Signing");
    const QByteArray csr = zatca_crypto::buildCsrPem(key, f);

    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("r.csr")));
    out.open(QIODevice::WriteOnly);
    out.write(csr);
    // Closed by hand because the object lives until the end of the test, and openssl must find the
    // whole file on disk.
    out.close();
    QFile keyFile(dir.filePath(QStringLiteral("k.pem")));
    keyFile.open(QIODevice::WriteOnly);
    keyFile.write(key);
    keyFile.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The utf8 name option prints the Arabic organization name as it is instead of as escape
    // codes, which the text search below relies on. SAME-KEY is echoed only when every command
    // before it has succeeded, including the comparison of the request's public key with that of
    // the private key.
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                   QStringLiteral("openssl req -in r.csr -noout -verify -text -nameopt utf8,sep_comma_plus && "
                                                  "openssl req -in r.csr -noout -pubkey > a.pem && openssl pkey -in k.pem -pubout > b.pem && "
                                                  "cmp a.pem b.pem && echo SAME-KEY")});
    p.waitForFinished(30000);
    // The streams are joined so that the verification message is found whether openssl writes it
    // to standard output or to standard error.
    const QString text = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_TRUE(text.contains(QStringLiteral("verify OK")) || text.contains(QStringLiteral("Certificate request self-signature verify OK"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SAME-KEY"))) << text.toStdString();
    // The country, curve, signature algorithm and title 1100 are not among the fields set above,
    // so buildCsrPem has to supply them itself.
    for (const QString &expected : {QStringLiteral("C=SA"), QStringLiteral("OU=Riyadh"), QStringLiteral("O=متجر الأمل"),
                                    QStringLiteral("CN=Hope Store"), QStringLiteral("secp256k1"),
                                    QStringLiteral("TSTZATCA-Code-Signing"),
                                    QStringLiteral("SN=1-Morvith|2-1.0|3-6f3c1d52-0c4e-4d2b-9b38-0fa1b1c1d2e3"),
                                    QStringLiteral("UID=300000000000003"), QStringLiteral("title=1100"),
                                    QStringLiteral("registeredAddress=1234 King Fahd, Riyadh"),
                                    QStringLiteral("businessCategory=Retail"), QStringLiteral("ecdsa-with-SHA256")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

} // namespace

// One line at 15 % VAT, the prices a shop meets: the document states the cents the receipt
// and its QR code print (the VAT of the line rounded half away from zero as the decimal it
// stands for), needs no rounding line, and passes the schema and the authority's rules.
TEST_F(ZatcaDocument, TheCentsOfTheReceiptAreTheDocumentsAndPassTheRules)
{
    // Each VAT falls exactly on a half cent: 14.10 × 15 % is 2.115, so 2.12, and 16.215 becomes
    // 16.22. Held in binary such a value can lie a hair below its half, where plain rounding would
    // give a cent less.
    const struct {
        double price;
        const char *tax;       // by hand: price × 15 %, to the cent
        const char *payable;   // price + that VAT
    } cases[] = {{14.10, "2.12", "16.22"}, {4.30, "0.65", "4.95"},   {23.10, "3.47", "26.57"},
                 {2.30, "0.35", "2.65"},   {41.50, "6.23", "47.73"}};
    std::vector<QString> documents;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        // As the counter stores the sale: VAT and net unrounded.
        const double tax = c.price * 15 / 100;
        Document d = sale("INV-7", Json::array({line("قهوة", 1, c.price)}), tax, c.price + tax);
        d.taxPercent = 15;
        const zatca_document::Amounts a = zatca_document::amountsOf(d);
        EXPECT_EQ(QString::number(a.tax, 'f', 2), QLatin1String(c.tax));
        EXPECT_EQ(QString::number(a.payable, 'f', 2), QLatin1String(c.payable));
        // The rounded VAT and payable must agree by themselves: 14.10 + 2.12 = 16.22 leaves
        // nothing for a rounding amount to absorb.
        EXPECT_EQ(a.rounding, 0);
        const zatca_document::Signed s = signOne(d);
        EXPECT_TRUE(s.xml.contains(QStringLiteral("<cbc:TaxAmount currencyID=\"SAR\">%1</cbc:TaxAmount>").arg(QLatin1String(c.tax))));
        EXPECT_FALSE(s.xml.contains(QStringLiteral("PayableRoundingAmount")));
        const std::map<int, QByteArray> qr = qrRecords(s.qrCode);
        // Tag 4 is the total with VAT and tag 5 the VAT, compared as text, so 4.95 must not turn
        // into 4.950 or 4.94.
        EXPECT_EQ(qr.at(4), QByteArray(c.payable));
        EXPECT_EQ(qr.at(5), QByteArray(c.tax));
        EXPECT_EQ(zatca_authority::schemaErrors(s.xml), QString());
        documents.push_back(s.xml);
    }
    if (!zatca_authority::rulesAvailable())
        GTEST_SKIP() << "Java with Saxon-HE is needed for the authority's rule sets";
    const std::vector<QStringList> errors = zatca_authority::ruleErrors(documents);
    for (size_t i = 0; i < documents.size(); ++i)
        EXPECT_EQ(errors[i], QStringList()) << cases[i].price << "\n" << documents[i].toStdString();
}
