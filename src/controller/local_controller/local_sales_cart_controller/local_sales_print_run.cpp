#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_print_context.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_pause.h"
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <algorithm>
#include <stdexcept>

namespace sale_print {
namespace {

const QString kThermal = QStringLiteral("حراري");

// A print dialog closed without printing is said, so that nobody takes the sale for printed.
bool told(bool printed)
{
    if (!printed)
        CustomDefaultDialogs::warning(trKey("483"), trKey("1728"));
    return printed;
}

// The print queue shows which invoice each job is.
QString jobName(const SalesDocumentData &data)
{
    return sales_document::parts::title(data.taxAmount) + QLatin1Char(' ') + data.invoiceNumber;
}

SettingsStore &settings()
{
    MyServices *services = MyServices::find();
    if (!services)
        throw std::runtime_error("No settings");
    return services->store();
}

// Where the prints of one sale go. The printer that took the sale's first print (the
// configured one, or the one chosen in the sale's first print dialog, whichever document
// that dialog was for) takes every later print of the sale, so one sale never asks twice
// nor lands on the system's default. A cancelled dialog stops the sale's prints.
struct SaleRun : department_copies::SaleRoute {
    SettingsStore &store;
    SaleSettings settings;
    pdf::PageFormat format;
    QString printer;   // the sale's printer; empty until known
    Delivery delivery;
    bool cancelled = false;

    SaleRun(SettingsStore &s, const SaleSettings &read)
        : store(s), settings(read), format(pdf::PageFormat::roll(read.thermalWidthMm))
    {
        if (settings.autoPrint && store.boolean(QStringLiteral("printer_configured")))
            printer = printing::choosePrinter(store);
    }

    bool stopped() const override { return cancelled; }

    // The print dialog of the sale: its printer becomes the sale's; a cancel says so once
    // and ends the sale's prints.
    bool throughDialog(const pdf::Document &document, const QString &job)
    {
        const bool printed = told(printing::printWithDialog(document, format, job));
        if (!printed)
            cancelled = true;
        else
            printer = service().lastDialogPrinter();
        return printed;
    }

    // A customer receipt: on the sale's printer, else through the dialog (with auto print
    // on, its printer becomes the station's).
    void receipt(const pdf::Document &document, const QString &job)
    {
        if (cancelled)
            return;
        if (!printer.isEmpty()) {
            printing::printDirectOn(printer, document, job);
            delivery.reached = true;
            return;
        }
        const bool printed = throughDialog(document, job);
        if (settings.autoPrint)
            printing::markConfiguredWhenPrinted(store, printed);
        delivery.reached = delivery.reached || printed;
    }

    // A cashier copy: where its receipt went; with auto print on and no printer known yet,
    // directly (department mode) or through the dialog, as before.
    void cashierCopy(const pdf::Document &document, const QString &job, bool directWhenUnknown)
    {
        if (cancelled)
            return;
        if (!printer.isEmpty())
            printing::printDirectOn(printer, document, job);
        else if (settings.autoPrint && directWhenUnknown)
            printing::printDirect(store, document, job);
        else
            throughDialog(document, job);
    }

    // A kitchen ticket without a printer of its own: where the sale's prints go. Its
    // dialog chooses for the sale, not for the station.
    bool print(const pdf::Document &document, const QString &job) override
    {
        if (cancelled)
            return false;
        if (!printer.isEmpty()) {
            printing::printDirectOn(printer, document, job);
            return true;
        }
        return throughDialog(document, job);
    }

    static PrintService &service()
    {
        PrintService *s = PrintService::current();
        if (!s)
            throw PrintError(QStringLiteral("No print service"));
        return *s;
    }
};

// The customer copies of department mode: never shared, the print dialog instead.
QCoro::Task<void> printCustomerCopies(const SalesDocumentData &data, const SalesDocumentContext &context, SaleRun &run)
{
    const SaleSettings &s = run.settings;
    for (int copy = 1; copy <= s.copies && !run.stopped(); ++copy) {
        run.receipt(receiptDocument(data, context, s.thermalWidthMm, false), jobName(data));
        if (s.cashierCopy && !run.stopped()) {
            co_await pause(1000);
            run.cashierCopy(cashierDocument(data, context, s.thermalWidthMm), jobName(data), true);
        }
        if (copy < s.copies)
            co_await pause(500);
    }
}

QCoro::Task<void> printThermal(const SalesDocumentData &data, const SalesDocumentContext &context, SaleRun &run)
{
    const SaleSettings &s = run.settings;
    for (int copy = 1; copy <= s.copies; ++copy) {
        if (!s.autoPrint) {
            pdf::Document document = receiptDocument(data, context, s.thermalWidthMm, s.cashierCopy);
            QString fileName = shareFileName(data.invoiceNumber);
            run.delivery.savedPath = co_await printing::share(std::move(document), std::move(fileName));
            run.delivery.reached = true;
            continue;
        }
        if (run.stopped())
            break;
        run.receipt(receiptDocument(data, context, s.thermalWidthMm, false), jobName(data));
        if (!s.cashierCopy || run.stopped())
            continue;
        co_await pause(1000);
        run.cashierCopy(cashierDocument(data, context, s.thermalWidthMm), jobName(data), false);
    }
}

} // namespace

SaleSettings SaleSettings::read(const SettingsStore &store)
{
    SaleSettings s;
    s.thermal = store.string(QStringLiteral("paper_size"), QStringLiteral("A4")) == kThermal;
    s.thermalWidthMm = store.string(QStringLiteral("thermal_paper_size"), QStringLiteral("58mm")) ==
                               QLatin1String("80mm")
                           ? 72
                           : 50;
    s.autoPrint = store.boolean(QStringLiteral("auto_print"));
    s.departmentMode = s.thermal && store.boolean(QStringLiteral("enable_department_printing"));
    // A count below one would print nothing and still read as printed.
    s.copies = static_cast<int>(std::clamp<qint64>(store.integer(QStringLiteral("number_of_copies"), 1), 1, 100));
    s.a4Copies = static_cast<int>(std::clamp<qint64>(store.integer(QStringLiteral("number_of_a4_copies"), 1), 1, 100));
    s.customerCopyFirst = store.boolean(QStringLiteral("print_customer_copy_first"), true);
    s.cashierCopy = store.boolean(QStringLiteral("print_cashier_copy"), true);
    return s;
}

QString shareFileName(const QString &invoiceNumber)
{
    return trKey("408") + invoiceNumber + QStringLiteral(".pdf");
}

QString dateTimeText(const QDateTime &localTime)
{
    return localTime.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

pdf::Document a4Document(const SalesDocumentData &data, const SalesDocumentContext &context, int copies)
{
    pdf::Document document;
    for (int i = 0; i < copies; ++i)
        document.addFlow(sales_document::a4Invoice(data, context));
    return document;
}

pdf::Document receiptDocument(const SalesDocumentData &data, const SalesDocumentContext &context, double widthMm,
                              bool withCashierCopy)
{
    pdf::Document document;
    document.addPage(sales_document::thermalReceiptPage(data, context, widthMm));
    if (withCashierCopy)
        document.addPage(sales_document::cashierCopyPage(data, context, widthMm));
    return document;
}

pdf::Document cashierDocument(const SalesDocumentData &data, const SalesDocumentContext &context, double widthMm)
{
    pdf::Document document;
    document.addPage(sales_document::cashierCopyPage(data, context, widthMm));
    return document;
}

QCoro::Task<Delivery> printSale(SalesDocumentData data, std::vector<department_copies::Line> departmentLines,
                                QDateTime invoiceTime, department_copies::TicketPrinter *printer, SaleSources sources)
{
    SettingsStore &store = settings();
    const SaleSettings s = SaleSettings::read(store);
    const SalesDocumentContext context = loadContext(data, invoiceTime, sources.company);

    if (s.departmentMode) {
        const std::vector<department_copies::Department> departments =
            sources.categories ? department_copies::group(departmentLines, [&] { return *sources.categories; })
                               : department_copies::group(departmentLines);
        std::unique_ptr<department_copies::TicketPrinter> own;
        if (!printer) {
            own = department_copies::TicketPrinter::system();
            printer = own.get();
        }
        SaleRun run(store, s);
        if (s.customerCopyFirst)
            co_await printCustomerCopies(data, context, run);
        co_await department_copies::printAll(departments, run.format, data.dateText, data.invoiceNumber, *printer,
                                             s.autoPrint, &run);
        if (!s.customerCopyFirst)
            co_await printCustomerCopies(data, context, run);
        co_return run.delivery;
    }
    if (s.thermal) {
        SaleRun run(store, s);
        co_await printThermal(data, context, run);
        co_return run.delivery;
    }
    pdf::Document document = a4Document(data, context, s.a4Copies);
    printing::Output options{.shareFileName = shareFileName(data.invoiceNumber), .jobName = jobName(data)};
    const printing::Outcome outcome = co_await printing::output(store, std::move(document), std::move(options));
    if (outcome.cancelled())
        told(false);
    co_return Delivery{.reached = !outcome.cancelled(), .savedPath = outcome.savedPath};
}

} // namespace sale_print
