#pragma once

#include "controller/local_controller/local_returns_controller/return_document.h"
#include "core/class/crud.h"
#include "core/class/write_result.h"
#include "core/functions/return_totals.h"
#include "data/data_source/remote/return_form.h"
#include "platform/controller.h"
#include "platform/json.h"
#include "zatca_settings/zatca_invoice_service.h"

#include <QCoroTask>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The invoice a return is made against, as the return screens and documents read it.
struct ReturnedInvoice {
    qint64 id = 0;
    QString branchId;
    QString createdAt;
    QString partyId;
    QString partyName;
    QString partyTaxNumber;
    QString partyAddress;
    QString deliveryNumber;
    QString paymentMethod;   // "cash" or "deferred"
    double totalAmount = 0;
    double taxPercent = 0;
    double taxAmount = 0;
    double discountAmount = 0;
    double finalAmount = 0;
    // A purchase, and its discount percent where its record states it.
    bool purchase = false;
    std::optional<double> discountPercent;
    // What its earlier returns took back; whether it has any, when its record says.
    return_totals::Taken returned;
    std::optional<bool> hasReturns;

    // What its record says it charged.
    return_totals::Sale sale() const
    {
        return {totalAmount, taxPercent, taxAmount != 0, taxAmount, finalAmount, purchase, discountPercent};
    }
};

struct ReturnedInvoiceLine {
    qint64 id = 0;
    QString productId;   // the item sold or bought on the line
    QString productName;
    QString unit;
    double quantity = 0;
    double unitPrice = 0;
    double totalPrice = 0;   // the line with its add-ons
    double returnedBefore = 0;   // pieces its earlier returns took back

    // What may still come back: what was sold less what earlier returns took.
    double returnable() const;
    // The value of `returned` pieces after those returned before: their share of the line,
    // add-ons included, to the cent.
    double valueOf(double returned) const;
    // What of that value is the line's add-ons.
    double addOnsOf(double returned) const;
};

// A line picked for the return.
struct ReturnPick {
    qint64 lineId = 0;
    double maxQuantity = 0;   // what the line may still give back
    double quantity = 1;
};

// The earlier returns of an invoice: each one's lines and net, and the pieces they took
// back by the invoice's line; `read` false when they could not all be read, `matched` false
// when a returned line could not be matched to one of the invoice's lines, so that what remains
// of the invoice is not known.
struct EarlierReturns {
    struct Return {
        double lines = 0;
        double net = 0;
        qint64 id = 0;   // the store's number, where it gives one
    };
    std::vector<Return> returns;
    std::map<qint64, double> quantities;
    bool read = true;
    bool matched = true;

    // What the returns took back of `sale`, VAT included; with `before`, only those the
    // store numbered before it.
    return_totals::Taken taken(const return_totals::Sale &sale, std::optional<qint64> before = std::nullopt) const;
};

// An invoice and its lines as the search of the returns screen answers them.
ReturnedInvoice returnedInvoiceFrom(const Json &row, bool purchase);
ReturnedInvoiceLine returnedLineFrom(const Json &row);

// Where a side keeps its returns: the local database or the server.
class ReturnsAddBackend {
public:
    virtual ~ReturnsAddBackend() = default;

    // Answers the reply map, or the status of a request that failed; throws when the
    // answer cannot be read.
    virtual QCoro::Task<RequestResult> search(QString number) = 0;
    // The return saved in one call; the reply holds its "return_invoice_id" and "created_at".
    virtual QCoro::Task<WriteResult> process(ReturnForm form, QString userId) = 0;
    // The company of the printed return.
    virtual QCoro::Task<document_company::Header> company() = 0;
    // A sales return is not sent without the signed-in user.
    virtual bool needsUser() const = 0;
    // The address on the customer's own record, for a credit note whose invoice does not
    // give it; empty when it cannot be told.
    virtual QCoro::Task<QString> partyAddress(ReturnedInvoice invoice);
    // What the invoice's earlier returns took back; none where an invoice keeps one return.
    virtual QCoro::Task<EarlierReturns> earlierReturns(ReturnedInvoice invoice, std::vector<ReturnedInvoiceLine> lines);
};

// The returns in the station's database, whose calls run on the database worker.
class LocalReturnsAddBackend : public ReturnsAddBackend {
public:
    LocalReturnsAddBackend(std::function<Json(const QString &)> search,
                           std::function<Json(const ReturnForm &, const QString &userId)> process)
        : m_search(std::move(search)), m_process(std::move(process))
    {
    }

    QCoro::Task<RequestResult> search(QString number) override;
    QCoro::Task<WriteResult> process(ReturnForm form, QString userId) override;
    QCoro::Task<document_company::Header> company() override;
    bool needsUser() const override { return false; }

private:
    std::function<Json(const QString &)> m_search;
    std::function<Json(const ReturnForm &, const QString &)> m_process;
};

// The creation of a sales or a purchase return: finding the invoice, picking lines and
// quantities, one reason, refund method and notes, saving in one call of the backend and
// printing the return document. The two sides differ only in `purchase`, the two modes
// only in their backend.
class LocalReturnsInvoiceAddController : public Controller {
    Q_OBJECT
public:
    static const QStringList &returnReasons();
    static const QStringList &refundMethods();

    LocalReturnsInvoiceAddController(bool purchase, std::unique_ptr<ReturnsAddBackend> backend);

    void onInit() override;
    void onClose() override;

    QCoro::Task<> searchInvoiceByBarcode(QString text);
    void addToReturn(qint64 lineId);
    void removeFromReturn(qint64 lineId);
    void increaseReturnQuantity(qint64 lineId);
    void decreaseReturnQuantity(qint64 lineId);
    // The value of the picked lines, add-ons included, each to the cent; no tax, no discount.
    double calculateReturnTotal() const;
    // Tax, discount share and net of the picked lines: what was paid for them.
    ReturnAmounts returnAmounts() const;
    // Every piece of the invoice not yet returned is picked: the return takes what remains.
    bool takesWhatRemains() const;
    // A picked line's share of the return's subtotal, to the cent.
    double chargedValue(qint64 lineId) const;
    void toggleBarcodeListener();
    void setBarcodeListenerActive(bool on);

    // The confirmation, the save, the print question and the reset, in that order.
    QCoro::Task<> processReturn();
    QCoro::Task<bool> _submitReturn();
    QCoro::Task<> _printInvoice(QString returnNumber);
    void _resetReturnForm();
    // The document as the form stands, for the return just saved.
    ReturnDocumentData documentData(const QString &returnNumber) const;

    bool purchase() const { return m_purchase; }
    bool barcodeListenerActive() const { return m_barcodeListenerActive; }
    bool isBusy() const { return m_isBusy; }
    bool isPrintingReturn() const { return m_isPrintingReturn; }
    const std::optional<ReturnedInvoice> &returnedInvoice() const { return m_returnedInvoice; }
    const std::vector<ReturnedInvoiceLine> &invoiceItems() const { return m_invoiceItems; }
    const std::vector<ReturnPick> &returnItems() const { return m_returnItems; }
    const ReturnPick *pickOf(qint64 lineId) const;

    QString selectedReason() const { return m_selectedReason; }
    QString selectedRefundMethod() const { return m_selectedRefundMethod; }
    // A credit invoice with a party is refunded to that party's account only: the screen
    // shows that method and offers no other.
    bool refundMethodFixed() const;
    QString returnNotes() const { return m_returnNotes; }
    void setSelectedReason(const QString &reason);
    void setSelectedRefundMethod(const QString &method);
    void setReturnNotes(const QString &notes) { m_returnNotes = notes; }

    // The blocking warning for an invoice that already has a return; the screen shows
    // its dialog, without one a warning message.
    std::function<void(const QString &message)> alreadyReturnedDialog;

Q_SIGNALS:
    void barcodeListenerChanged(bool on);

private:
    void setBusy(bool busy);
    ReturnForm returnForm() const;
    // What the cashier is told of a return's credit note: nothing (empty), a warning, or
    // the authority's refusal.
    struct CreditNoteNotice {
        QString text;
        bool refused = false;
    };
    // A sales return goes to the authority as a credit note while e-invoicing is on; one
    // without its number or its invoice is not, and says why.
    QCoro::Task<CreditNoteNotice> reportCreditNote(QString returnNumber);
    // What the credit note is made of, taken from the form before the return is written:
    // a screen left meanwhile still gets its return reported.
    struct CreditNoteInput {
        Json items = Json::array();
        ReturnAmounts amounts;
        ZatcaReturnedSale sale;
        QString originalInvoice;
        std::optional<double> taxPercent;
        QString reason;
    };
    CreditNoteInput creditNoteInput() const;
    static QCoro::Task<CreditNoteNotice> reportCreditNoteWith(std::shared_ptr<ZatcaInvoiceService> zatca,
                                                              QString returnNumber, QString savedAt,
                                                              std::optional<quint64> storedIn, CreditNoteInput in);
    // The print; answers the failure's text, empty when it went out.
    QCoro::Task<QString> printCaught(QString returnNumber);
    void handleSearchError(const Json &answer);
    const ReturnedInvoiceLine *lineOf(qint64 lineId) const;
    Json returnLines() const;

    bool m_purchase = false;
    std::unique_ptr<ReturnsAddBackend> m_backend;
    bool m_barcodeListenerActive = false;
    bool m_isBusy = false;
    bool m_isPrintingReturn = false;
    std::optional<ReturnedInvoice> m_returnedInvoice;
    std::vector<ReturnedInvoiceLine> m_invoiceItems;
    std::vector<ReturnPick> m_returnItems;
    QString m_selectedReason;
    QString m_selectedRefundMethod;
    QString m_returnNotes;
    QString m_savedAt;   // the saved return's own time, for its document
    std::optional<quint64> m_savedIn;   // and the opening of the station's file it is in (Local)
    std::shared_ptr<ZatcaInvoiceService> m_zatca = std::make_shared<ZatcaInvoiceService>();
};
