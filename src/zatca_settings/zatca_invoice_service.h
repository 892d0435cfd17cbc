#pragma once

#include "platform/json.h"
#include "zatca_settings/zatca_api_service.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_qr_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

// Reports each sale to the e-invoicing gateway, or queues it when the gateway cannot be
// reached or refuses the report; resends the queue on request. Every outcome comes back
// as a result map with "success" and "message": reporting never undoes a sale.
class ZatcaInvoiceService {
public:
    // The buyer of a standard invoice; all absent for a simplified one.
    struct Customer {
        std::optional<QString> name;
        std::optional<QString> vatNumber;
        std::optional<QString> address;
    };

    // What the document needs of one report.
    struct Document {
        QString invoiceId;
        QString uuid;
        QDateTime issueTime;
        bool standard = false;
        Customer customer;
        double totalAmount = 0;
        double taxAmount = 0;
        QString qrCode;
    };

    ZatcaInvoiceService() = default;

    ZatcaAPIService &api() { return m_api; }
    ZatcaDatabase &database() { return m_db; }

    // Reports one sale (total includes VAT). Never raises.
    QCoro::Task<Json> processInvoice(QString invoiceId, Json items, QString sellerName, double taxAmount,
                                     double totalAmount, Customer customer = {});

    // Resends every pending queue row, one after the other, each with the time of its
    // sale; a row that is reported is deleted, a row that cannot be read has its retry
    // count raised. Raises only when the queue itself cannot be read.
    QCoro::Task<> processPendingInvoices();

    // The QR payload of a printed invoice at the current time (the stored VAT number
    // when none is given).
    QString getSimpleQRCode(const QString &sellerName, const std::optional<QString> &vatNumber, double taxAmount,
                            double totalAmount);

    // The UBL 2.1 invoice document (no lines) of a report, as UTF-8 text.
    static QString generateInvoiceXML(const Document &document, const ZatcaSettings &settings);

    // "standard" when the customer has a non-empty name, else "simplified".
    static bool isStandard(const Customer &customer);

private:
    // saleTime: the time of a queued sale, for a resend; nothing for a new sale.
    QCoro::Task<Json> report(QString invoiceId, Json items, QString sellerName, double taxAmount, double totalAmount,
                             Customer customer, std::optional<QDateTime> saleTime);
    QCoro::Task<bool> checkInternetConnection();
    void addToQueue(const QString &invoiceId, const Json &items, const QString &sellerName, double taxAmount,
                    double totalAmount, const Customer &customer, const QDateTime &saleTime);

    ZatcaDatabase m_db;
    ZatcaAPIService m_api;
};
