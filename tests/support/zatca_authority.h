#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The tax authority's public e-invoicing material (schemas, rule sets, samples), found in
// "shared/einvoice" beside the checkout or above it, or where MORVITH_EINVOICE_SDK names.
namespace zatca_authority {

// The folder holding README.md and zatca-sdk/; empty when it is not there.
QString folder();
QString sdkPath(const QString &relative);

// Whether the authority's schemas are beside the checkout (a bare clone has none).
bool schemaAvailable();

// xmllint's complaints against the UBL 2.1 invoice schema; empty when valid.
QString schemaErrors(const QString &xml);

// The failed assertions flagged "error" by both rule sets, one line each
// ("BR-KSA-xx: text"), per document. Needs Java and Saxon-HE.
bool rulesAvailable();
std::vector<QStringList> ruleErrors(const std::vector<QString> &documents);
// The assertions flagged "warning", the same way: advice the authority gives back.
std::vector<QStringList> ruleWarnings(const std::vector<QString> &documents);

// A certificate for the key, issued by a throw-away test authority (Base64 DER text).
QByteArray certificateFor(const QByteArray &privateKeyPem);

} // namespace zatca_authority
