#pragma once

#include <QByteArray>

// The invoice-hash rule of the tax authority: the document without ext:UBLExtensions,
// cac:Signature and the QR cac:AdditionalDocumentReference, in canonical XML 1.1 form
// (no comments). Throws std::runtime_error when the text is not well-formed XML.
namespace zatca_canonical {

// The document's XML namespaces: fixed identifiers of the invoice standard, which the
// gateway requires to the letter.
inline constexpr const char kExtNamespace[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2";
inline constexpr const char kCacNamespace[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
inline constexpr const char kCbcNamespace[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";
inline constexpr const char kInvoiceNamespace[] = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";

QByteArray strippedCanonicalForm(const QByteArray &xml);

// SHA-256 of the canonical form.
QByteArray invoiceDigest(const QByteArray &xml);

} // namespace zatca_canonical
