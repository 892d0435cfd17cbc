#pragma once

#include "platform/json.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_settings.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <stdexcept>
#include <string>

// A failure of a gateway call. Its text, as callers show it and the log keeps it, is
// "Exception: " followed by the message.
class ZatcaError : public std::runtime_error {
public:
    explicit ZatcaError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// "Exception: " followed by the error's message.
QString zatcaErrorText(const std::exception &error);

// The authority's messages in a gateway reply ("code: message" for each error and
// warning of its validation results, and any "errors" or "message" it carries).
QStringList zatcaGatewayMessages(const QString &body);
// Only the warnings of its validation results ("code: message"), as an accepted
// document may carry them.
QStringList zatcaGatewayWarnings(const QString &body);

// The client of the tax authority's e-invoicing gateway: the reachability test, the
// compliance and production certificates, single-invoice reporting, and the CSR text.
// Every certificate and report call leaves its outcome in the e-invoicing log, never a
// credential. Holds no state besides its store.
class ZatcaAPIService {
public:
    // Settings key of the gateway's address ("https://host[:port]"). Without a scheme
    // https is taken; plain http is used only for a loopback host.
    static constexpr const char *kHostKey = "zatca_gateway_host";
    static constexpr const char *kDefaultHost = "https://gw-fatoora.zatca.gov.sa";
    // Settings key of the compliance request's id, kept from the compliance answer
    // ("requestID") for the production request.
    static constexpr const char *kComplianceRequestIdKey = "zatca_compliance_request_id";

    static constexpr std::chrono::milliseconds kConnectionTestTimeout{10000};
    static constexpr std::chrono::milliseconds kCallTimeout{30000};

    // What replaces a credential value in the log.
    static constexpr const char *kMask = "***";

    ZatcaAPIService() = default;

    // Shorter limits for tests.
    void setTimeouts(std::chrono::milliseconds connectionTest, std::chrono::milliseconds call)
    {
        m_testTimeout = connectionTest;
        m_callTimeout = call;
    }
    std::chrono::milliseconds callTimeout() const { return m_callTimeout; }

    // The gateway address of the settings store, or the default.
    static QString gatewayHost();
    // The host followed by "/e-invoicing/core" (production) or
    // "/e-invoicing/developer-portal" (sandbox). Throws ZatcaError for an address that
    // is not https (or http to a loopback host).
    static QString baseUrl(const ZatcaSettings &settings);
    // "Basic " + Base64 of "csid:secret".
    static QByteArray basicAuthorization(const ZatcaSettings &settings);

    // GET base/compliance within 10 s: true for 200 or 401. Never raises, logs nothing.
    QCoro::Task<bool> testConnection(ZatcaSettings settings);
    // POST base/compliance with the CSR, authorised by the one-time password.
    QCoro::Task<Json> getComplianceCSID(ZatcaSettings settings);
    // POST base/production/csids, authorised by the compliance certificate.
    QCoro::Task<Json> getProductionCSID(ZatcaSettings settings);
    // POST base/invoices/reporting/single (simplified invoices). 200 and 202 (accepted
    // with warnings) answer the reply.
    QCoro::Task<Json> reportInvoice(QString invoiceBase64, QString invoiceHash, ZatcaSettings settings, QString uuid);
    // POST base/invoices/clearance/single (standard invoices).
    QCoro::Task<Json> clearInvoice(QString invoiceBase64, QString invoiceHash, ZatcaSettings settings, QString uuid);
    // What the gateway answered a signed document: its HTTP status, its body, and the body
    // decoded when it is a JSON object (null otherwise).
    struct Answer {
        int status = 0;
        QString body;
        Json reply;
    };
    // Sends a signed document to clearance (standard) or reporting (simplified) and
    // answers whatever the gateway said, logged with its messages; throws ZatcaError only
    // when no answer came (network failure, time-out).
    QCoro::Task<Answer> sendInvoice(bool clearance, QString invoiceBase64, QString invoiceHash, ZatcaSettings settings,
                                    QString uuid);

    // POST base/compliance/invoices: one of the test documents of the compliance check,
    // authorised by the compliance certificate.
    QCoro::Task<Json> checkComplianceInvoice(QString invoiceBase64, QString invoiceHash, ZatcaSettings settings,
                                             QString uuid);

    // Base64 of the PEM signing request of a new secp256k1 key, with the authority's
    // fields (name, VAT number, unit serial, address, template of the environment). The
    // key is kept protected in the settings store.
    static QString generateCSR(const ZatcaSettings &settings);

    static constexpr const char *kSolutionVersion = "1.0";

    // The reply text with the values of "binarySecurityToken" and "secret" (and any other
    // secret-named member) masked.
    static QString maskCredentials(const QString &text);

private:
    QCoro::Task<Json> submitInvoice(QString path, QString action, QByteArray clearanceStatus, QString failurePrefix,
                                    QString invoiceBase64, QString invoiceHash, ZatcaSettings settings, QString uuid);

    std::chrono::milliseconds m_testTimeout = kConnectionTestTimeout;
    std::chrono::milliseconds m_callTimeout = kCallTimeout;
};
