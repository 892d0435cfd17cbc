/*
 * Builds the UBL XML of an invoice, credit note or debit note and signs it with the station's key.
 * amountsOf derives the figures from the sale once, in whole cents, and both the XML and the QR
 * take theirs from it. sign() renders twice: first with an empty extension block and no QR to get
 * the hash, then with the signature block and QR that were made from that hash. The two renders
 * must differ in nothing but the parts the block's transforms leave out of the digest, so render
 * has to give the same text for the same input.
 */
#include "zatca_settings/zatca_invoice_document.h"

#include "core/functions/money.h"
#include "zatca_settings/zatca_canonical.h"
#include "zatca_settings/zatca_qr_service.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <stdexcept>

namespace zatca_document {

namespace {

// The signature block in the authority's layout. The signed properties are digested as
// they stand here, with the namespaces they use declared on them.
const char *kExtensionBlock = R"xml(<ext:UBLExtensions>
    <ext:UBLExtension>
        <ext:ExtensionURI>urn:oasis:names:specification:ubl:dsig:enveloped:xades</ext:ExtensionURI>
        <ext:ExtensionContent>
            <sig:UBLDocumentSignatures xmlns:sig="urn:oasis:names:specification:ubl:schema:xsd:CommonSignatureComponents-2" xmlns:sac="urn:oasis:names:specification:ubl:schema:xsd:SignatureAggregateComponents-2" xmlns:sbc="urn:oasis:names:specification:ubl:schema:xsd:SignatureBasicComponents-2">
                <sac:SignatureInformation>
                    <cbc:ID>urn:oasis:names:specification:ubl:signature:1</cbc:ID>
                    <sbc:ReferencedSignatureID>urn:oasis:names:specification:ubl:signature:Invoice</sbc:ReferencedSignatureID>
                    <ds:Signature xmlns:ds="http://www.w3.org/2000/09/xmldsig#" Id="signature">
                        <ds:SignedInfo>
                            <ds:CanonicalizationMethod Algorithm="http://www.w3.org/2006/12/xml-c14n11"/>
                            <ds:SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256"/>
                            <ds:Reference Id="invoiceSignedData" URI="">
                                <ds:Transforms>
                                    <ds:Transform Algorithm="http://www.w3.org/TR/1999/REC-xpath-19991116">
                                        <ds:XPath>not(//ancestor-or-self::ext:UBLExtensions)</ds:XPath>
                                    </ds:Transform>
                                    <ds:Transform Algorithm="http://www.w3.org/TR/1999/REC-xpath-19991116">
                                        <ds:XPath>not(//ancestor-or-self::cac:Signature)</ds:XPath>
                                    </ds:Transform>
                                    <ds:Transform Algorithm="http://www.w3.org/TR/1999/REC-xpath-19991116">
                                        <ds:XPath>not(//ancestor-or-self::cac:AdditionalDocumentReference[cbc:ID='QR'])</ds:XPath>
                                    </ds:Transform>
                                    <ds:Transform Algorithm="http://www.w3.org/2006/12/xml-c14n11"/>
                                </ds:Transforms>
                                <ds:DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/>
                                <ds:DigestValue>%1</ds:DigestValue>
                            </ds:Reference>
                            <ds:Reference Type="http://www.w3.org/2000/09/xmldsig#SignatureProperties" URI="#xadesSignedProperties">
                                <ds:DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/>
                                <ds:DigestValue>%2</ds:DigestValue>
                            </ds:Reference>
                        </ds:SignedInfo>
                        <ds:SignatureValue>%3</ds:SignatureValue>
                        <ds:KeyInfo>
                            <ds:X509Data>
                                <ds:X509Certificate>%4</ds:X509Certificate>
                            </ds:X509Data>
                        </ds:KeyInfo>
                        <ds:Object>
                            <xades:QualifyingProperties xmlns:xades="http://uri.etsi.org/01903/v1.3.2#" Target="signature">
                                %5
                            </xades:QualifyingProperties>
                        </ds:Object>
                    </ds:Signature>
                </sac:SignatureInformation>
            </sig:UBLDocumentSignatures>
        </ext:ExtensionContent>
    </ext:UBLExtension>
</ext:UBLExtensions>)xml";

// Filled with the signing time, the certificate's digest, its issuer and its serial number. The
// indentation is part of the digested text, and the same text is later placed in the extension
// block, so moving a line or a space changes the digest.
const char *kSignedProperties = R"xml(<xades:SignedProperties Id="xadesSignedProperties">
                                    <xades:SignedSignatureProperties>
                                        <xades:SigningTime>%1</xades:SigningTime>
                                        <xades:SigningCertificate>
                                            <xades:Cert>
                                                <xades:CertDigest>
                                                    <ds:DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/>
                                                    <ds:DigestValue>%2</ds:DigestValue>
                                                </xades:CertDigest>
                                                <xades:IssuerSerial>
                                                    <ds:X509IssuerName>%3</ds:X509IssuerName>
                                                    <ds:X509SerialNumber>%4</ds:X509SerialNumber>
                                                </xades:IssuerSerial>
                                            </xades:Cert>
                                        </xades:SigningCertificate>
                                    </xades:SignedSignatureProperties>
                                </xades:SignedProperties>)xml";

// These must equal the URIs declared in the extension block: the signed properties inherit them
// there, while signedPropertiesDigest writes them onto the elements itself.
const char *kXades = "http://uri.etsi.org/01903/v1.3.2#";
const char *kDs = "http://www.w3.org/2000/09/xmldsig#";

// XML 1.0 character data: the predefined entities, and no character the format forbids.
QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Going character by character keeps an ampersand that was just written from being escaped
        // again. Quotes are left as they are, so the result fits element content and not attribute
        // values.
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF)
            continue;
        else
            out += ch;
    }
    return out;
}

// Builds the document line by line, four spaces per level.
class XmlLines {
public:
    void open(const QString &name, const QString &attributes = {})
    {
        // Attributes are joined straight to the name and not escaped, so callers pass them with
        // their own leading space.
        line(QLatin1Char('<') + name + attributes + QLatin1Char('>'));
        ++m_depth;
    }
    void close(const QString &name)
    {
        // The depth drops before the line is written, which puts the closing tag level with its
        // opening one.
        --m_depth;
        line(QStringLiteral("</") + name + QLatin1Char('>'));
    }
    void element(const QString &name, const QString &value, const QString &attributes = {})
    {
        // The value is escaped here, so callers hand over plain text; text escaped beforehand
        // would come out escaped twice.
        line(QLatin1Char('<') + name + attributes + QLatin1Char('>') + xmlText(value) + QStringLiteral("</") + name
             + QLatin1Char('>'));
    }
    void amount(const QString &name, double value)
    {
        element(name, money_round::text(value), QStringLiteral(R"( currencyID="SAR")"));
    }
    // Not escaped: the text must not contain two hyphens in a row, which XML forbids inside a
    // comment.
    void comment(const QString &text) { line(QStringLiteral("<!-- ") + text + QStringLiteral(" -->")); }
    void line(const QString &text) { m_text += QString(m_depth * 4, QLatin1Char(' ')) + text + QLatin1Char('\n'); }
    // Adds neither indentation nor a line break, for markup that is already laid out.
    void raw(const QString &text) { m_text += text; }
    // Needed because render writes the root tag through raw(), which does not count as a level.
    void setDepth(int depth) { m_depth = depth; }
    QString text() const { return m_text; }

private:
    QString m_text;
    int m_depth = 0;
};

double round2(double value)
{
    // Rounds by way of the printed text, so the number kept is the number the document shows.
    return money_round::text(value).toDouble();
}

qint64 centsOf(double value)
{
    // Whole cents make sums and differences exact, where doubles could drift: 12.35 becomes 1235.
    return std::llround(money_round::cents(value) * 100);
}

// A price as it was sold: every decimal it has (to the millionth), at least two.
QString priceText(double price)
{
    // Six decimals are written and trailing zeros then cut until two remain: 12.5 goes from
    // 12.500000 to 12.50, and 3.333 stays 3.333. The comparison with size - 3 is what stops the
    // trimming at two decimals.
    QString t = QString::number(std::round(price * 1e6) / 1e6, 'f', 6);
    while (t.endsWith(QLatin1Char('0')) && t.indexOf(QLatin1Char('.')) < t.size() - 3)
        t.chop(1);
    return t;
}

QString textOr(const std::optional<QString> &value)
{
    // Absent and blank both come out empty, so callers need a single isEmpty test.
    return value.value_or(QString()).trimmed();
}

QString percentText(double percent)
{
    return money_round::text(percent);
}

// Accepts a number or a text holding one, such as " 2.5 ". A missing key, null, unreadable text or
// another type gives 0, which amountsOf treats as "not stated" for a quantity.
double number(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return 0;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string()) {
        bool ok = false;
        const double value = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? value : 0;
    }
    return 0;
}

QString text(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return {};
    // A value that is not text is written as its JSON form, so a product id stored as the number
    // 42 reads as "42".
    return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

// Standard rate ("S"), or outside the VAT's scope ("O") for a sale without VAT.
void taxCategory(XmlLines &x, const QString &element, double percent, bool schemes, bool withReason = false)
{
    // A rate of zero or less selects "O", which is written without a percent. The element name is
    // a parameter because the totals and the lines wrap the same content in different tags.
    const bool standard = percent > 0;
    x.open(element);
    x.element(QStringLiteral("cbc:ID"), standard ? QStringLiteral("S") : QStringLiteral("O"),
              schemes ? QStringLiteral(R"( schemeID="UN/ECE 5305" schemeAgencyID="6")") : QString());
    if (standard)
        x.element(QStringLiteral("cbc:Percent"), percentText(percent));
    // The exemption reason belongs to the VAT breakdown; the discount and the lines call this
    // without it.
    if (!standard && withReason) {
        x.element(QStringLiteral("cbc:TaxExemptionReasonCode"), QStringLiteral("VATEX-SA-OOS"));
        x.element(QStringLiteral("cbc:TaxExemptionReason"), QStringLiteral("Not subject to VAT"));
    }
    x.open(QStringLiteral("cac:TaxScheme"));
    x.element(QStringLiteral("cbc:ID"), QStringLiteral("VAT"),
              schemes ? QStringLiteral(R"( schemeID="UN/ECE 5153" schemeAgencyID="6")") : QString());
    x.close(QStringLiteral("cac:TaxScheme"));
    x.close(element);
}

// The UTC time of the document, to the second.
QDateTime utcSeconds(const QDateTime &when)
{
    QDateTime utc = when.toTimeZone(QTimeZone::utc());
    // Subtracting the milliseconds cuts the time down instead of rounding it, so the second cannot
    // move forward.
    return utc.addMSecs(-utc.time().msec());
}

QByteArray tlv(int tag, const QByteArray &value)
{
    // The length takes one byte, so a longer value is cut to 255 before it is measured, and the
    // length written matches the bytes that follow. A value of 44 bytes under tag 6 becomes 6, 44
    // and then the 44 bytes.
    QByteArray v = value.left(255);
    QByteArray out;
    out.append(char(tag));
    out.append(char(v.size()));
    out.append(v);
    return out;
}

} // namespace

QString typeCode(Kind kind)
{
    // An invoice leaves the switch for the shared return below, which also answers for a value
    // outside the enumeration.
    switch (kind) {
    case Kind::CreditNote:
        return QStringLiteral("381");
    case Kind::DebitNote:
        return QStringLiteral("383");
    case Kind::Invoice:
        break;
    }
    return QStringLiteral("388");
}

QString typeName(bool standard)
{
    // Becomes the name attribute beside the type code: 01 leads for a standard document, 02 for a
    // simplified one.
    return standard ? QStringLiteral("0100000") : QStringLiteral("0200000");
}

// Works in stages that depend on each other: the lines and their sum, then the VAT rate, which may
// have to be derived from that sum, then the tax of each line, then the totals. The totals start
// from what the sale charged, not from adding up the line taxes.
Amounts amountsOf(const Document &d)
{
    Amounts a;
    double saleLines = 0;
    qint64 lineCents = 0;
    if (d.items.is_array()) {
        for (const Json &item : d.items) {
            Amounts::Line line;
            // A product without a name is listed under its id, so the line still says what was
            // sold.
            line.name = text(item, "product_name").trimmed();
            if (line.name.isEmpty())
                line.name = text(item, "product_id");
            line.unit = text(item, "unit");
            line.quantity = number(item, "quantity");
            // A quantity that is missing, unreadable, zero or negative counts as one piece.
            if (line.quantity <= 0)
                line.quantity = 1;
            // The price as sold, with its three decimals: the line is the sale's own cents,
            // never a rounded price multiplied again.
            line.price = number(item, "unit_price");
            const double addons = number(item, "addons_price");
            // A total of 0 counts as given, so a line given away stays at zero. The total is
            // worked out from quantity, price and add-ons when it is missing or null.
            const bool given = item.contains("total_price") && !item.at("total_price").is_null();
            const qint64 net = centsOf(given ? number(item, "total_price") : line.quantity * line.price + addons);
            // What the line holds beyond quantity × price is its add-ons; a cent either way
            // without add-ons is within the authority's rounding of the line.
            const qint64 extra = net - centsOf(line.quantity * line.price);
            // Two pieces at 10.00 with add-ons of 3.00 and a total of 23.00 leave 2300 - 2000 =
            // 300 cents, a charge of 3.00. Without add-ons a difference of one cent is ignored,
            // and a line that comes to less than quantity × price gets no charge.
            if (extra > 1 || (extra > 0 && addons > 0))
                line.charge = double(extra) / 100;
            line.net = double(net) / 100;
            // The sum in doubles serves to derive a missing rate; the document's line total comes
            // from the cents.
            saleLines += line.net;
            lineCents += net;
            a.lines.push_back(line);
        }
    }
    a.lineTotal = double(lineCents) / 100;
    // The sale's own rate, whatever its VAT comes to in cents (a sale given away whole, or
    // one whose VAT rounds to nothing, is still at the standard rate). A sale stored
    // without one gives the rate its totals show.
    const qint64 taxCents = centsOf(d.taxAmount);
    // The cases run from the most certain to the derived one: a stored positive rate, then no VAT
    // charged, then the rate the totals imply. VAT of 15.00 on lines of 100.00 gives 0.15 × 10000
    // = 1500, divided by 100 is 15 percent, rounded to two decimals.
    if (d.taxPercent && *d.taxPercent > 0)
        a.percent = *d.taxPercent;
    else if (taxCents <= 0)
        a.percent = 0;
    else if (saleLines > 0)
        a.percent = std::round(d.taxAmount / saleLines * 10000) / 100;
    const double rate = a.percent / 100;
    // Needs its own pass, since the rate is not known until the lines have been added up. These
    // taxes are rounded line by line and may differ by cents from the VAT of the whole sale, which
    // is kept as charged.
    for (Amounts::Line &line : a.lines)
        line.tax = round2(line.net * rate);

    // The net and the VAT as the sale charged them; the taxable part is what is left, and
    // the discount (an allowance without VAT) what the lines lose to it.
    const qint64 payable = centsOf(d.totalAmount);
    // At a rate of zero the VAT is forced to zero, so a document in category "O" carries no tax
    // amount.
    const qint64 tax = a.percent > 0 ? taxCents : 0;
    a.payable = double(payable) / 100;
    a.tax = double(tax) / 100;
    // Taken from the difference in cents, so net plus VAT gives the payable amount exactly.
    a.taxExclusive = double(payable - tax) / 100;
    // Lines of 100.00, VAT of 13.50 and a total of 103.50 leave 90.00 before VAT, so the allowance
    // is 10.00. When the lines come to less than the net, the allowance stays at zero and does not
    // turn negative.
    a.allowance = double(std::max<qint64>(0, lineCents - (payable - tax))) / 100;
    a.taxInclusive = a.payable;
    a.rounding = 0;
    return a;
}

bool notSubjectToVat(const QString &xml)
{
    // Reads the first subtotal, which is the document's VAT breakdown in what render writes. Text
    // without one answers false.
    const int subtotal = xml.indexOf(QStringLiteral("<cac:TaxSubtotal>"));
    if (subtotal < 0)
        return false;
    const int end = xml.indexOf(QStringLiteral("</cac:TaxSubtotal>"), subtotal);
    // With no closing tag the block runs to the end of the text.
    const QString block = xml.mid(subtotal, end < 0 ? -1 : end - subtotal);
    // The whole content has to be the letter O, so the VAT id of the tax scheme inside the same
    // block does not match. The tag may carry attributes, as taxCategory writes them here.
    static const QRegularExpression category(QStringLiteral("<cbc:ID[^>]*>\\s*O\\s*</cbc:ID>"));
    return category.match(block).hasMatch();
}

QString render(const Document &d, const ZatcaSettings &settings, const QString &extensions, const QString &qr)
{
    const Amounts a = amountsOf(d);
    // The same conversion is used for the QR's timestamp, so the document and its QR show the same
    // second.
    const QDateTime issued = localIssueTime(d.issueTime);
    const QString issueDate = issued.toString(QStringLiteral("yyyy-MM-dd"));

    XmlLines x;
    x.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    // The root tag ends without a line break, and the extensions follow on the same line.
    x.raw(QStringLiteral(R"(<Invoice xmlns="%1" xmlns:cac="%2" xmlns:cbc="%3" xmlns:ext="%4">)")
              .arg(QLatin1String(zatca_canonical::kInvoiceNamespace), QLatin1String(zatca_canonical::kCacNamespace),
                   QLatin1String(zatca_canonical::kCbcNamespace), QLatin1String(zatca_canonical::kExtNamespace)));
    // Inserted as markup, unescaped: either sign()'s empty placeholder or the filled signature
    // block.
    x.raw(extensions);
    x.raw(QStringLiteral("\n"));
    x.setDepth(1);

    x.element(QStringLiteral("cbc:ProfileID"), QStringLiteral("reporting:1.0"));
    x.element(QStringLiteral("cbc:ID"), d.invoiceId);
    x.element(QStringLiteral("cbc:UUID"), d.uuid);
    x.element(QStringLiteral("cbc:IssueDate"), issueDate);
    x.element(QStringLiteral("cbc:IssueTime"), issued.toString(QStringLiteral("HH:mm:ss")));
    x.element(QStringLiteral("cbc:InvoiceTypeCode"), typeCode(d.kind),
              QStringLiteral(R"( name="%1")").arg(typeName(d.standard)));
    x.element(QStringLiteral("cbc:DocumentCurrencyCode"), QStringLiteral("SAR"));
    x.element(QStringLiteral("cbc:TaxCurrencyCode"), QStringLiteral("SAR"));
    // Credit and debit notes must name the invoice they correct; its date is added when it is
    // known and valid.
    if (d.kind != Kind::Invoice) {
        x.open(QStringLiteral("cac:BillingReference"));
        x.open(QStringLiteral("cac:InvoiceDocumentReference"));
        x.element(QStringLiteral("cbc:ID"), d.billingReference);
        if (d.billingDate && d.billingDate->isValid())
            x.element(QStringLiteral("cbc:IssueDate"), d.billingDate->toString(QStringLiteral("yyyy-MM-dd")));
        x.close(QStringLiteral("cac:InvoiceDocumentReference"));
        x.close(QStringLiteral("cac:BillingReference"));
    }
    x.open(QStringLiteral("cac:AdditionalDocumentReference"));
    x.element(QStringLiteral("cbc:ID"), QStringLiteral("ICV"));
    // The counter is written as text in the UUID element of its reference, not as a uuid.
    x.element(QStringLiteral("cbc:UUID"), QString::number(d.icv));
    x.close(QStringLiteral("cac:AdditionalDocumentReference"));
    x.open(QStringLiteral("cac:AdditionalDocumentReference"));
    x.element(QStringLiteral("cbc:ID"), QStringLiteral("PIH"));
    x.open(QStringLiteral("cac:Attachment"));
    x.element(QStringLiteral("cbc:EmbeddedDocumentBinaryObject"), d.pih, QStringLiteral(R"( mimeCode="text/plain")"));
    x.close(QStringLiteral("cac:Attachment"));
    x.close(QStringLiteral("cac:AdditionalDocumentReference"));
    x.open(QStringLiteral("cac:AdditionalDocumentReference"));
    // This id is what the third transform of the signature block looks for to leave the QR out of
    // the digest, and qrOf finds the code by it. Another spelling would break both.
    x.element(QStringLiteral("cbc:ID"), QStringLiteral("QR"));
    x.open(QStringLiteral("cac:Attachment"));
    // Empty on sign()'s first render, since the QR holds the hash that render is made for.
    x.element(QStringLiteral("cbc:EmbeddedDocumentBinaryObject"), qr, QStringLiteral(R"( mimeCode="text/plain")"));
    x.close(QStringLiteral("cac:Attachment"));
    x.close(QStringLiteral("cac:AdditionalDocumentReference"));
    x.open(QStringLiteral("cac:Signature"));
    // Must equal the ReferencedSignatureID in the extension block, which points to this element.
    x.element(QStringLiteral("cbc:ID"), QStringLiteral("urn:oasis:names:specification:ubl:signature:Invoice"));
    x.element(QStringLiteral("cbc:SignatureMethod"), QStringLiteral("urn:oasis:names:specification:ubl:dsig:enveloped:xades"));
    x.close(QStringLiteral("cac:Signature"));

    x.comment(QStringLiteral("بيانات البائع"));
    x.open(QStringLiteral("cac:AccountingSupplierParty"));
    x.open(QStringLiteral("cac:Party"));
    x.open(QStringLiteral("cac:PostalAddress"));
    // Seller fields that are missing are still written, as empty elements; the plot number below
    // is left out instead.
    x.element(QStringLiteral("cbc:StreetName"), textOr(settings.streetName));
    x.element(QStringLiteral("cbc:BuildingNumber"), textOr(settings.buildingNumber));
    if (hasText(settings.additionalNumber))
        x.element(QStringLiteral("cbc:PlotIdentification"), textOr(settings.additionalNumber));
    x.element(QStringLiteral("cbc:CitySubdivisionName"), textOr(settings.district));
    x.element(QStringLiteral("cbc:CityName"), textOr(settings.city));
    x.element(QStringLiteral("cbc:PostalZone"), textOr(settings.postalCode));
    x.open(QStringLiteral("cac:Country"));
    x.element(QStringLiteral("cbc:IdentificationCode"), settings.country.trimmed().isEmpty() ? QStringLiteral("SA") : settings.country.trimmed());
    x.close(QStringLiteral("cac:Country"));
    x.close(QStringLiteral("cac:PostalAddress"));
    x.open(QStringLiteral("cac:PartyTaxScheme"));
    x.element(QStringLiteral("cbc:CompanyID"), textOr(settings.vatNumber));
    x.open(QStringLiteral("cac:TaxScheme"));
    x.element(QStringLiteral("cbc:ID"), QStringLiteral("VAT"));
    x.close(QStringLiteral("cac:TaxScheme"));
    x.close(QStringLiteral("cac:PartyTaxScheme"));
    x.open(QStringLiteral("cac:PartyLegalEntity"));
    x.element(QStringLiteral("cbc:RegistrationName"), textOr(settings.companyNameAr));
    x.close(QStringLiteral("cac:PartyLegalEntity"));
    x.close(QStringLiteral("cac:Party"));
    x.close(QStringLiteral("cac:AccountingSupplierParty"));

    const QString buyerName = textOr(d.customer.name);
    const QString buyerVat = textOr(d.customer.vatNumber);
    const QString buyerAddress = textOr(d.customer.address);
    // The schema wants the buyer's block also when a simplified invoice has no buyer.
    {
        x.comment(QStringLiteral("بيانات المشتري"));
        x.open(QStringLiteral("cac:AccountingCustomerParty"));
        x.open(QStringLiteral("cac:Party"));
        // The address and, further down, the legal name appear when they have text. The tax scheme
        // between them is written in every case, with the buyer's VAT number inside it if there is
        // one.
        if (!buyerAddress.isEmpty()) {
            x.open(QStringLiteral("cac:PostalAddress"));
            x.element(QStringLiteral("cbc:StreetName"), buyerAddress);
            x.open(QStringLiteral("cac:Country"));
            x.element(QStringLiteral("cbc:IdentificationCode"), QStringLiteral("SA"));
            x.close(QStringLiteral("cac:Country"));
            x.close(QStringLiteral("cac:PostalAddress"));
        }
        x.open(QStringLiteral("cac:PartyTaxScheme"));
        if (!buyerVat.isEmpty())
            x.element(QStringLiteral("cbc:CompanyID"), buyerVat);
        x.open(QStringLiteral("cac:TaxScheme"));
        x.element(QStringLiteral("cbc:ID"), QStringLiteral("VAT"));
        x.close(QStringLiteral("cac:TaxScheme"));
        x.close(QStringLiteral("cac:PartyTaxScheme"));
        if (!buyerName.isEmpty()) {
            x.open(QStringLiteral("cac:PartyLegalEntity"));
            x.element(QStringLiteral("cbc:RegistrationName"), buyerName);
            x.close(QStringLiteral("cac:PartyLegalEntity"));
        }
        x.close(QStringLiteral("cac:Party"));
        x.close(QStringLiteral("cac:AccountingCustomerParty"));
    }
    // A standard document states its issue date as the delivery date; a simplified one has no
    // delivery block.
    if (d.standard) {
        x.open(QStringLiteral("cac:Delivery"));
        x.element(QStringLiteral("cbc:ActualDeliveryDate"), issueDate);
        x.close(QStringLiteral("cac:Delivery"));
    }
    x.open(QStringLiteral("cac:PaymentMeans"));
    x.element(QStringLiteral("cbc:PaymentMeansCode"), QStringLiteral("10"));
    // The reason for the correction, written for credit and debit notes.
    if (d.kind != Kind::Invoice)
        x.element(QStringLiteral("cbc:InstructionNote"), d.reason);
    x.close(QStringLiteral("cac:PaymentMeans"));
    // Without a discount the block is left out, while the totals below still state an allowance of
    // zero.
    if (a.allowance > 0) {
        x.open(QStringLiteral("cac:AllowanceCharge"));
        x.element(QStringLiteral("cbc:ChargeIndicator"), QStringLiteral("false"));
        x.element(QStringLiteral("cbc:AllowanceChargeReason"), QStringLiteral("discount"));
        x.amount(QStringLiteral("cbc:Amount"), a.allowance);
        taxCategory(x, QStringLiteral("cac:TaxCategory"), a.percent, true);
        x.close(QStringLiteral("cac:AllowanceCharge"));
    }
    // The VAT total in the tax currency, then with its breakdown.
    x.open(QStringLiteral("cac:TaxTotal"));
    // The document and tax currencies are both SAR, so the two totals carry the same amount
    // without conversion.
    x.amount(QStringLiteral("cbc:TaxAmount"), a.tax);
    x.close(QStringLiteral("cac:TaxTotal"));
    x.open(QStringLiteral("cac:TaxTotal"));
    x.amount(QStringLiteral("cbc:TaxAmount"), a.tax);
    x.open(QStringLiteral("cac:TaxSubtotal"));
    // The taxable amount is the net after the discount, not the sum of the lines.
    x.amount(QStringLiteral("cbc:TaxableAmount"), a.taxExclusive);
    x.amount(QStringLiteral("cbc:TaxAmount"), a.tax);
    taxCategory(x, QStringLiteral("cac:TaxCategory"), a.percent, true, true);
    x.close(QStringLiteral("cac:TaxSubtotal"));
    x.close(QStringLiteral("cac:TaxTotal"));
    x.open(QStringLiteral("cac:LegalMonetaryTotal"));
    // With a discount these three figures tie together: a line total of 100.00 less an allowance
    // of 10.00 is the 90.00 before VAT.
    x.amount(QStringLiteral("cbc:LineExtensionAmount"), a.lineTotal);
    x.amount(QStringLiteral("cbc:TaxExclusiveAmount"), a.taxExclusive);
    x.amount(QStringLiteral("cbc:TaxInclusiveAmount"), a.taxInclusive);
    x.amount(QStringLiteral("cbc:AllowanceTotalAmount"), a.allowance);
    x.amount(QStringLiteral("cbc:PayableAmount"), a.payable);
    x.close(QStringLiteral("cac:LegalMonetaryTotal"));

    // Lines are numbered from 1 in the order of the sale's items.
    int number = 0;
    for (const Amounts::Line &line : a.lines) {
        x.open(QStringLiteral("cac:InvoiceLine"));
        x.element(QStringLiteral("cbc:ID"), QString::number(++number));
        // The six decimals are not trimmed, so 1.5 is written as 1.500000.
        x.element(QStringLiteral("cbc:InvoicedQuantity"), QString::number(line.quantity, 'f', 6),
                  QStringLiteral(R"( unitCode="PCE")"));
        // Already includes the charge written below it: two at 10.00 with add-ons of 3.00 show
        // 23.00 here.
        x.amount(QStringLiteral("cbc:LineExtensionAmount"), line.net);
        if (line.charge > 0) {
            x.open(QStringLiteral("cac:AllowanceCharge"));
            x.element(QStringLiteral("cbc:ChargeIndicator"), QStringLiteral("true"));
            x.element(QStringLiteral("cbc:AllowanceChargeReason"), QStringLiteral("add-ons"));
            x.amount(QStringLiteral("cbc:Amount"), line.charge);
            x.close(QStringLiteral("cac:AllowanceCharge"));
        }
        x.open(QStringLiteral("cac:TaxTotal"));
        x.amount(QStringLiteral("cbc:TaxAmount"), line.tax);
        // The line with its VAT: 100.00 and 15.00 give 115.00. The sum is rounded again to clear
        // what adding two doubles may leave behind.
        x.amount(QStringLiteral("cbc:RoundingAmount"), round2(line.net + line.tax));
        x.close(QStringLiteral("cac:TaxTotal"));
        x.open(QStringLiteral("cac:Item"));
        x.element(QStringLiteral("cbc:Name"), line.name);
        taxCategory(x, QStringLiteral("cac:ClassifiedTaxCategory"), a.percent, false);
        x.close(QStringLiteral("cac:Item"));
        x.open(QStringLiteral("cac:Price"));
        // Goes through priceText because amount() would round a price of 3.333 to cents, and
        // quantity × price would no longer lead to the line's net.
        x.element(QStringLiteral("cbc:PriceAmount"), priceText(line.price), QStringLiteral(R"( currencyID="SAR")"));
        x.close(QStringLiteral("cac:Price"));
        x.close(QStringLiteral("cac:InvoiceLine"));
    }
    // The root was opened through raw(), so its closing tag is written by hand at the margin.
    x.setDepth(0);
    x.line(QStringLiteral("</Invoice>"));
    return x.text();
}

QString qrOf(const QString &xml)
{
    // The id has to be followed directly by its attachment, with nothing but white space between
    // them, so the ICV and PIH references do not match. The content is Base64, which holds no
    // escaped characters to turn back.
    static const QRegularExpression qr(QStringLiteral(
        R"(<cbc:ID>\s*QR\s*</cbc:ID>\s*<cac:Attachment>\s*<cbc:EmbeddedDocumentBinaryObject[^>]*>([^<]*)<)"));
    const QRegularExpressionMatch m = qr.match(xml);
    // Empty when there is no QR reference, and also when the reference is there but holds no code
    // yet.
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

QDateTime localIssueTime(const QDateTime &moment)
{
    // Date, time and QR stamp all come from this local time, so they agree even close to midnight.
    // Milliseconds are cut off, not rounded.
    QDateTime local = moment.toLocalTime();
    return local.addMSecs(-local.time().msec());
}

QString invoiceHash(const QString &xml)
{
    // The answer is Base64 text: sign() decodes it for the key, and puts the text itself into the
    // signature block and the QR.
    return ZatcaQRService::generateInvoiceHash(xml);
}

QString signedQRCode(const QString &sellerName, const QString &vatNumber, const QDateTime &issueTime,
                     double taxInclusive, double tax, const QString &hash, const QString &signature,
                     const zatca_crypto::Certificate &certificate, bool simplified)
{
    const QDateTime issued = localIssueTime(issueTime);
    QByteArray payload;
    // The fields are appended in ascending tag order. The service encodes the five text fields;
    // the stamp's fields are added as bytes by tlv.
    payload += ZatcaQRService::getTLVBytes(ZatcaQRService::SellerName, sellerName);
    payload += ZatcaQRService::getTLVBytes(ZatcaQRService::VatNumber, vatNumber);
    payload += ZatcaQRService::getTLVBytes(ZatcaQRService::Timestamp,
                                           issued.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    payload += ZatcaQRService::getTLVBytes(ZatcaQRService::InvoiceTotal, money_round::text(taxInclusive));
    payload += ZatcaQRService::getTLVBytes(ZatcaQRService::VatTotal, money_round::text(tax));
    // Hash and signature go in as their Base64 text, while the public key and the certificate's
    // signature go in as raw DER. Decoding the first two would change what a reader of the QR
    // finds.
    payload += tlv(6, hash.toLatin1());
    payload += tlv(7, signature.toLatin1());
    payload += tlv(8, certificate.publicKeyDer);
    // The issuer's signature over the certificate is added for simplified documents; sign() passes
    // the opposite of d.standard.
    if (simplified)
        payload += tlv(9, certificate.signatureDer);
    return QString::fromLatin1(payload.toBase64());
}

QString signedPropertiesDigest(const QString &signedProperties)
{
    // Digested as written, with its namespaces declared on the elements that use them.
    QString digested = signedProperties;
    // The trailing space in the search text limits it to the opening tag:
    // SignedSignatureProperties and the closing tag do not match.
    digested.replace(QStringLiteral("<xades:SignedProperties "),
                     QStringLiteral("<xades:SignedProperties xmlns:xades=\"%1\" ").arg(QLatin1String(kXades)));
    // Each name ends with the character that follows it in kSignedProperties, a space before an
    // attribute or the closing bracket. The list covers the four ds elements of that template; a
    // further ds element there needs an entry here too.
    for (const char *name : {"ds:DigestMethod ", "ds:DigestValue>", "ds:X509IssuerName>", "ds:X509SerialNumber>"}) {
        const QString tag = QLatin1Char('<') + QLatin1String(name);
        // Takes the last character off, adds the declaration and puts the character back, so the
        // rest of the element keeps its exact text.
        digested.replace(tag, tag.chopped(1) + QStringLiteral(" xmlns:ds=\"%1\"").arg(QLatin1String(kDs)) + tag.right(1));
    }
    return QString::fromLatin1(zatca_crypto::hexDigestBase64(digested.toUtf8()));
}

Signed sign(const Document &d, const ZatcaSettings &settings, const QByteArray &privateKeyPem,
            const zatca_crypto::Certificate &certificate, const QDateTime &signingTime)
{
    // An empty element in place of the signature block, which cannot be filled before the hash
    // exists. Its prefix is declared on the root tag.
    const QString placeholder = QStringLiteral("<ext:UBLExtensions/>");
    Signed s;
    s.hash = invoiceHash(render(d, settings, placeholder, QString()));
    // The key signs the decoded bytes of the hash, not its Base64 text. zatca_crypto::sign applies
    // SHA-256 to them once more, and the DER result is kept as Base64.
    s.signature = QString::fromLatin1(
        zatca_crypto::sign(privateKeyPem, QByteArray::fromBase64(s.hash.toLatin1())).toBase64());

    // The issuer name is escaped because arg() inserts text into the XML as it stands. The
    // certificate's digest is taken over its Base64 text, not over the decoded DER.
    const QString signedProperties =
        QString::fromUtf8(kSignedProperties)
            .arg(utcSeconds(signingTime).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'),
                 QString::fromLatin1(zatca_crypto::hexDigestBase64(certificate.base64)), xmlText(certificate.issuerName),
                 certificate.serialNumber);
    // Has to follow the filling in of the template and use the same string that goes into the
    // block below; a later change to it would no longer match this digest.
    const QString propertiesDigest = signedPropertiesDigest(signedProperties);

    // One arg() call with all five values replaces the markers in a single pass, so a percent sign
    // and digit inside an inserted value, such as an issuer name, is not taken for a marker.
    const QString extensions = QString::fromUtf8(kExtensionBlock)
                                   .arg(s.hash, propertiesDigest, s.signature, QString::fromLatin1(certificate.base64),
                                        signedProperties);
    // Worked out from the same document as in render, so the QR's total and VAT are the ones the
    // XML states.
    const Amounts a = amountsOf(d);
    s.qrCode = signedQRCode(textOr(settings.companyNameAr), textOr(settings.vatNumber), d.issueTime, a.taxInclusive,
                            a.tax, s.hash, s.signature, certificate, !d.standard);
    // The second render adds the signature block and the QR. The block's transforms exclude both
    // from the digest, so the hash taken from the first render still stands for this text.
    s.xml = render(d, settings, extensions, s.qrCode);
    return s;
}

} // namespace zatca_document
