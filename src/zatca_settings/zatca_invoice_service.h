#pragma once

#include "platform/json.h"
#include "zatca_settings/zatca_api_service.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_qr_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// Reports each sale to the e-invoicing gateway, or queues it when the gateway cannot be
// reached or refuses the report; resends the queue on request. Every outcome comes back
// as a result map with "success" and "message": reporting never undoes a sale.
//
// Each sale becomes one signed document, made once: it takes the next invoice counter
// and the previous invoice's hash, and a queued sale is later sent exactly as it was
// signed (and printed).
class ZatcaInvoiceService {
public:
    // The buyer; a buyer with a VAT number makes a standard (tax) invoice.
    using Customer = zatca_document::Customer;

    // One signed sale.
    struct Prepared {
        QString invoiceId;
        QString uuid;
        QString hash;
        QString xml;
        QString qrCode;
        bool standard = false;
    };

    ZatcaInvoiceService() = default;

    ZatcaAPIService &api() { return m_api; }
    ZatcaDatabase &database() { return m_db; }

    // Signs a just-saved sale before it is printed, so the receipt carries the QR of the
    // document that is reported; processInvoice then sends this same document. Answers
    // the QR, or nothing while e-invoicing is not active or the sale cannot be signed.
    std::optional<QString> prepareInvoice(const QString &invoiceId, const Json &items, double taxAmount,
                                          double totalAmount, const Customer &customer = {});

    // Reports one sale (total includes VAT). Never raises.
    QCoro::Task<Json> processInvoice(QString invoiceId, Json items, QString sellerName, double taxAmount,
                                     double totalAmount, Customer customer = {});

    // Resends every pending queue row, one after the other, each as it was signed; a row
    // that is reported is deleted, a row that cannot be read has its retry count raised.
    // Raises only when the queue itself cannot be read.
    QCoro::Task<> processPendingInvoices();

    // The five-field QR payload of a printed invoice at the current time (the stored VAT
    // number when none is given).
    QString getSimpleQRCode(const QString &sellerName, const std::optional<QString> &vatNumber, double taxAmount,
                            double totalAmount);

    // A standard invoice is one whose buyer has a VAT number.
    static bool isStandard(const Customer &customer);

    // Signs a sale with the station's key and certificate, continuing the invoice chain.
    // Throws std::runtime_error when the station has no key or certificate.
    static Prepared signSale(const QString &invoiceId, const Json &items, double taxAmount, double totalAmount,
                             const Customer &customer, const ZatcaSettings &settings, const QDateTime &issueTime);

    // The compliance check of onboarding: a standard and a simplified invoice, credit
    // note and debit note, signed with the compliance certificate and sent to the gateway's
    // check. Raises with the gateway's answer when one is refused.
    static QCoro::Task<> runComplianceChecks(ZatcaAPIService &api, ZatcaSettings settings);

private:
    // Sends a signed document: clearance for a standard invoice, reporting otherwise.
    QCoro::Task<Json> deliver(Prepared prepared, ZatcaSettings settings);
    QCoro::Task<bool> checkInternetConnection();
    // A sale that could not be signed yet is queued without a document and signed on resend.
    void addToQueue(const QString &invoiceId, const Json &items, const QString &sellerName, double taxAmount,
                    double totalAmount, const Customer &customer, const QDateTime &saleTime,
                    const std::optional<Prepared> &prepared);

    ZatcaDatabase m_db;
    ZatcaAPIService m_api;
    QHash<QString, Prepared> m_prepared;
};
