#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_reprint.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_print_context.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/functions/document_company.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"
#include "zatca_settings/zatca_database.h"

#include <QCoroFuture>
#include <QFuture>

#include <exception>
#include <optional>
#include <stdexcept>

namespace {

// The reprint's roll is 58 mm whatever the paper setting says; the setting only picks the
// format offered to the print dialog.
constexpr double kReprintRollMm = 58;

// What a reprint reads of the local file: the company when the mode has none of its own,
// and the QR of the e-invoice signed here. A failed read is raised again on the caller's
// thread.
struct Stored {
    std::optional<document_company::Header> company;
    std::optional<QString> signedQr;
    std::exception_ptr error;
};

} // namespace

QString reprintFileName(const QString &invoiceNumber, const QDateTime &printedAt)
{
    return trKey("408") + invoiceNumber + QLatin1Char('_') + printedAt.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
        + QStringLiteral(".pdf");
}

pdf::Document savedSalesInvoiceDocument(const SalesDocumentData &data, const SalesDocumentContext &context,
                                        const SettingsStore &store)
{
    if (printing::thermalPaper(store))
        return sale_print::receiptDocument(data, context, kReprintRollMm, false);
    return sale_print::a4Document(data, context, 1);
}

QCoro::Task<bool> printSavedSalesInvoice(SalesInvoiceModel invoice, std::optional<document_company::Header> company)
{
    QString failure;
    QString told = trKey("خطأ في طباعة الفاتورة");
    try {
        MyServices *services = MyServices::find();
        if (!services)
            throw std::runtime_error("No settings");
        SettingsStore &store = services->store();
        SalesDocumentData data = SalesDocumentData::fromSavedInvoice(invoice);
        // The QR code carries the sale's own time, not the time of this print.
        const QDateTime saleTime = sale_print::savedInvoiceTime(invoice.createdAt.value_or(QString()))
                                       .value_or(Clock::current().now());
        // Read on the database worker, in both modes.
        const bool readsCompany = !company.has_value();
        QFuture<Stored> reading = SqliteService::run([readsCompany, number = data.invoiceNumber] {
            Stored stored;
            try {
                if (readsCompany)
                    stored.company = document_company::load();
                if (!number.isEmpty())
                    stored.signedQr = ZatcaDatabase().printedQr(QString::fromLatin1(ZatcaDatabase::kInvoiceKind), number);
            } catch (...) {
                stored.error = std::current_exception();
            }
            return stored;
        });
        Stored stored = co_await reading;
        if (stored.error)
            std::rethrow_exception(stored.error);
        if (readsCompany)
            company = std::move(stored.company);
        if (!data.signedQrText)
            data.signedQrText = stored.signedQr;
        data.signedQrRead = true;
        const SalesDocumentContext context = sale_print::loadContext(data, saleTime, company);
        const pdf::PageFormat dialogFormat =
            printing::thermalPaper(store) ? pdf::PageFormat::roll(sale_print::SaleSettings::read(store).thermalWidthMm)
                                : pdf::PageFormat::a4();
        // Arguments of an awaited call are named first: GCC 12 mishandles temporaries
        // inside a co_await expression.
        pdf::Document document = savedSalesInvoiceDocument(data, context, store);
        printing::Output options{.shareFileName = reprintFileName(data.invoiceNumber, Clock::current().now()),
                                 .dialogFormat = dialogFormat};
        const printing::Outcome outcome = co_await printing::output(store, std::move(document), std::move(options));
        co_return !outcome.cancelled();
    } catch (const document_company::MissingSeller &e) {
        failure = e.text();
        told = failure;   // says what to fill in
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    console::line(QStringLiteral("خطأ في طباعة الفاتورة: ") + failure);
    CustomDefaultDialogs::error(trKey("105"), told);
    co_return false;
}
