#pragma once

#include <QByteArray>
#include <QString>

// The station's cryptographic stamp: its EC key (secp256k1), the certificate signing
// request the gateway expects, ECDSA signatures, and what the signed document and its
// QR need of a certificate. Every failure throws std::runtime_error.
namespace zatca_crypto {

// A new secp256k1 private key as PKCS#8 PEM text.
QByteArray generatePrivateKeyPem();

// The subject and the authority's fields of the request.
struct CsrFields {
    QString commonName;
    QString organizationName;
    QString organizationUnit;
    QString country = QStringLiteral("SA");
    QString serialNumber;         // "1-<solution>|2-<version>|3-<unit serial>"
    QString vatNumber;            // UID
    QString invoiceType = QStringLiteral("1100");   // standard and simplified
    QString address;              // registeredAddress
    QString industry;             // businessCategory
    QString templateName;         // certificate template of the environment
};

// The PEM text of a request signed by the key.
QByteArray buildCsrPem(const QByteArray &privateKeyPem, const CsrFields &fields);

// The DER ECDSA signature (SHA-256) of the bytes.
QByteArray sign(const QByteArray &privateKeyPem, const QByteArray &message);

// What the signature block and the QR take from the certificate.
struct Certificate {
    QByteArray base64;         // the DER as Base64 text, no line breaks
    QString issuerName;        // "CN=…, DC=…" most specific first
    QString serialNumber;      // decimal
    QByteArray publicKeyDer;   // SubjectPublicKeyInfo
    QByteArray signatureDer;   // the issuer's signature over the certificate
};

// Reads a certificate given as Base64 DER text or as PEM.
Certificate readCertificate(const QByteArray &base64OrPem);

// The certificate inside a gateway token ("binarySecurityToken" is the Base64 of the
// certificate's Base64 text).
QByteArray certificateFromToken(const QString &binarySecurityToken);

// Base64 of the lower-case hex SHA-256 of the bytes: the form the signature block's
// digests take.
QByteArray hexDigestBase64(const QByteArray &bytes);

QByteArray sha256(const QByteArray &bytes);

} // namespace zatca_crypto
