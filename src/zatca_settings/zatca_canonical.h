#pragma once

#include <QByteArray>

// The invoice-hash rule of the tax authority: the document without ext:UBLExtensions,
// cac:Signature and the QR cac:AdditionalDocumentReference, in canonical XML 1.1 form
// (no comments). Throws std::runtime_error when the text is not well-formed XML.
namespace zatca_canonical {

QByteArray strippedCanonicalForm(const QByteArray &xml);

// SHA-256 of the canonical form.
QByteArray invoiceDigest(const QByteArray &xml);

} // namespace zatca_canonical
