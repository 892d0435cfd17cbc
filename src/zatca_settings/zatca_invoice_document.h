#pragma once

#include "platform/json.h"
#include "zatca_settings/zatca_crypto.h"
#include "zatca_settings/zatca_settings.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The UBL 2.1 e-invoice of one sale as the tax authority's rules ask for it, and its
// signature on this station (XAdES, the authority's layout).
namespace zatca_document {

// The buyer; a standard (tax) invoice has a VAT number.
struct Customer {
    std::optional<QString> name;
    std::optional<QString> vatNumber;
    std::optional<QString> address;
};

enum class Kind { Invoice, CreditNote, DebitNote };

struct Document {
    QString invoiceId;
    QString uuid;
    QDateTime issueTime;
    bool standard = false;
    Customer customer;
    Json items = Json::array();   // the point of sale's line maps
    double totalAmount = 0;       // payable, VAT included
    double taxAmount = 0;         // VAT as the point of sale computed it
    std::optional<double> taxPercent;   // the sale's stored rate; derived from the totals when absent
    qint64 icv = 1;
    QString pih;
    Kind kind = Kind::Invoice;
    QString billingReference;     // credit and debit notes: the invoice they correct
    std::optional<QDate> billingDate;   // and its issue date, where known
    QString reason;               // credit and debit notes: why
};

// The amounts the document states, derived once from the sale.
struct Amounts {
    struct Line {
        QString name;
        QString unit;
        double quantity = 0;
        double price = 0;
        double charge = 0;    // the line's add-ons
        double net = 0;
        double tax = 0;
    };
    std::vector<Line> lines;
    double percent = 15;
    double lineTotal = 0;
    double allowance = 0;     // the sale's discount, without VAT
    double taxExclusive = 0;
    double tax = 0;
    double taxInclusive = 0;
    double rounding = 0;      // always none: the payable is the sale's own net
    double payable = 0;
};

Amounts amountsOf(const Document &d);
// Whether a signed document states its VAT as not subject to VAT ("O").
bool notSubjectToVat(const QString &xml);

// "388" invoices, "381" credit notes, "383" debit notes; the name says standard
// ("0100000") or simplified ("0200000").
QString typeCode(Kind kind);
QString typeName(bool standard);

// Everything that is signed, with the extension block and the QR left as given (they
// are not part of the hash).
QString render(const Document &d, const ZatcaSettings &settings, const QString &extensions, const QString &qr);

struct Signed {
    QString xml;
    QString hash;            // Base64 SHA-256 of the canonical document
    QString signature;       // Base64 DER ECDSA
    QString qrCode;          // the document's QR (nine fields for simplified invoices)
};

// Signs the document with the station's key and certificate (Base64 DER text).
Signed sign(const Document &d, const ZatcaSettings &settings, const QByteArray &privateKeyPem,
            const zatca_crypto::Certificate &certificate, const QDateTime &signingTime);

// The digest the signature gives its xades:SignedProperties text.
QString signedPropertiesDigest(const QString &signedProperties);

// The QR a signed document carries (its "QR" attachment); empty when it has none.
QString qrOf(const QString &xml);

// Base64 of the rule's hash of a document.
QString invoiceHash(const QString &xml);

// The issue date and time the document states: the moment in the station's local time,
// to the second.
QDateTime localIssueTime(const QDateTime &moment);

// The QR of a signed document: tags 1-5 as the printed five-field QR but the local issue
// time of the document ("yyyy-MM-ddTHH:mm:ss"), 6 hash, 7 signature, 8 public key, and 9 the certificate's signature (simplified).
QString signedQRCode(const QString &sellerName, const QString &vatNumber, const QDateTime &issueTime,
                     double taxInclusive, double tax, const QString &hash, const QString &signature,
                     const zatca_crypto::Certificate &certificate, bool simplified);

} // namespace zatca_document
