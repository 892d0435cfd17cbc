#include "support/zatca_authority.h"
#include "support/zatca_seller.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_crypto.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_station.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include <map>

namespace {

struct SoldLine {
    double quantity;
    double price;
    double addons;
};

// A sale as the counter charges it, worked out by hand in decimals: each line to the cent
// (quantity × price + add-ons, a half cent up), the subtotal their sum, the net the lines
// with VAT less the discount, the VAT that of the net's taxable part, the discount what
// the lines lose to that part.
struct Cart {
    const char *name;
    std::vector<SoldLine> sold;
    double percent;            // 0: VAT off
    QStringList lines;         // by hand
    const char *discount;
    const char *vat;
    const char *net;
};

const Cart kCarts[] = {
    // 3.705 is 3.71 on the receipt, never 3 × 1.24.
    {"three-decimal price", {{3, 1.235, 0}}, 15, {"3.71"}, "0.00", "0.56", "4.27"},
    // 18.725, held in binary a hair under.
    {"three-decimal price held under its half", {{7, 2.675, 0}}, 15, {"18.73"}, "0.00", "2.81", "21.54"},
    {"half-cent price, VAT off", {{7, 0.005, 0}}, 0, {"0.04"}, "0.00", "0.00", "0.04"},
    // 242,390.465 and 7.725: 303,356.10 with 45,503.42 of VAT.
    {"large three-decimal lines",
     {{2, 30478.95, 0}, {5, 48478.093, 0}, {25, 0.309, 0}},
     15,
     {"60957.90", "242390.47", "7.73"},
     "0.00",
     "45503.42",
     "348859.52"},
    // 0.01 % of 115.00: 114.99, 99.99 of it taxable.
    {"discount of one cent", {{1, 100, 0}}, 15, {"100.00"}, "0.01", "15.00", "114.99"},
    {"VAT that rounds to nothing at 15 %", {{1, 0.03, 0}}, 15, {"0.03"}, "0.00", "0.00", "0.03"},
    {"VAT that rounds to nothing at 5 %", {{1, 0.07, 0}}, 5, {"0.07"}, "0.00", "0.00", "0.07"},
    // 24.69 + 1.255 = 25.945; 30.95 with VAT 35.5925, 10 % off: 32.03, 27.85 taxable.
    {"add-ons and a discount", {{2, 12.345, 1.255}, {1, 4.999, 0}}, 15, {"25.95", "5.00"}, "3.10", "4.18", "32.03"},
    {"given away whole", {{3, 9.999, 0}}, 15, {"30.00"}, "30.00", "0.00", "0.00"},
    {"VAT off with a discount", {{4, 2.5, 0}}, 0, {"10.00"}, "0.50", "0.00", "9.50"},
};

} // namespace

// Every cart the counter accepts: the signed e-invoice states the sale's own lines,
// discount, VAT and net, with no rounding line; its QR gives the printed net and VAT; a
// sale with VAT is at the standard rate whatever its VAT comes to; and it passes the
// schema and the authority's rules.
TEST(ZatcaDocumentSaleCents, TheDocumentStatesTheSalesOwnCents)
{
    if (zatca_authority::folder().isEmpty())
        GTEST_SKIP() << "the tax authority's public material is not beside the checkout";
    const QByteArray key = zatca_crypto::generatePrivateKeyPem();
    const zatca_crypto::Certificate certificate = zatca_crypto::readCertificate(zatca_authority::certificateFor(key));
    const ZatcaSettings seller = zatcaSellerSettings();

    std::vector<QString> documents;
    for (const Cart &c : kCarts) {
        SCOPED_TRACE(c.name);
        zatca_document::Document d;
        d.invoiceId = QStringLiteral("17");
        d.uuid = QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be");
        d.issueTime = QDateTime(QDate(2026, 3, 5), QTime(10, 15, 30), QTimeZone::utc());
        d.icv = 3;
        d.pih = QString::fromLatin1(ZatcaStation::kFirstPreviousHash);
        // As the counter hands the sale over: its cent lines, its VAT, its net, its rate.
        d.items = Json::array();
        for (size_t i = 0; i < c.sold.size(); ++i)
            d.items.push_back(Json{{"product_id", std::to_string(i + 1)}, {"product_name", "صنف"},
                                   {"quantity", c.sold[i].quantity}, {"unit_price", c.sold[i].price},
                                   {"total_price", c.lines[int(i)].toDouble()}, {"unit", ""},
                                   {"addons", Json::array()}, {"addons_price", c.sold[i].addons}});
        d.taxAmount = QString::fromLatin1(c.vat).toDouble();
        d.totalAmount = QString::fromLatin1(c.net).toDouble();
        d.taxPercent = c.percent;

        const zatca_document::Signed s = zatca_document::sign(d, seller, key, certificate, d.issueTime);
        const QString lines = s.xml.mid(s.xml.indexOf(QStringLiteral("<cac:InvoiceLine>")));
        const QString totals = textBetween(s.xml, QStringLiteral("<cac:LegalMonetaryTotal>"),
                                       QStringLiteral("</cac:LegalMonetaryTotal>"));
        EXPECT_EQ(xmlValues(lines, QStringLiteral("cbc:LineExtensionAmount")), c.lines);
        EXPECT_FALSE(s.xml.contains(QStringLiteral("PayableRoundingAmount"))) << s.xml.toStdString();
        EXPECT_EQ(xmlValues(totals, QStringLiteral("cbc:AllowanceTotalAmount")), QStringList{c.discount});
        EXPECT_EQ(xmlValues(s.xml, QStringLiteral("cbc:TaxAmount")).mid(0, 2), (QStringList{c.vat, c.vat}));
        EXPECT_EQ(xmlValues(totals, QStringLiteral("cbc:TaxInclusiveAmount")), QStringList{c.net});
        EXPECT_EQ(xmlValues(totals, QStringLiteral("cbc:PayableAmount")), QStringList{c.net});
        const std::map<int, QByteArray> qr = qrRecords(s.qrCode);
        EXPECT_EQ(qr.at(4), QByteArray(c.net));
        EXPECT_EQ(qr.at(5), QByteArray(c.vat));
        const QString subtotal = textBetween(s.xml, QStringLiteral("<cac:TaxSubtotal>"), QStringLiteral("</cac:TaxSubtotal>"));
        if (c.percent > 0) {
            EXPECT_TRUE(subtotal.contains(QStringLiteral(">S</cbc:ID>"))) << subtotal.toStdString();
            EXPECT_EQ(xmlValues(subtotal, QStringLiteral("cbc:Percent")), QStringList{QString::number(c.percent, 'f', 2)});
        } else {
            EXPECT_TRUE(subtotal.contains(QStringLiteral(">O</cbc:ID>"))) << subtotal.toStdString();
        }
        EXPECT_EQ(zatca_authority::schemaErrors(s.xml), QString()) << s.xml.toStdString();
        documents.push_back(s.xml);
    }
    if (!zatca_authority::rulesAvailable())
        GTEST_SKIP() << "Java with Saxon-HE is needed for the authority's rule sets";
    const std::vector<QStringList> errors = zatca_authority::ruleErrors(documents);
    for (size_t i = 0; i < documents.size(); ++i)
        EXPECT_EQ(errors[i], QStringList()) << kCarts[i].name << "\n" << documents[i].toStdString();
}
