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

// The customer copies of department mode: never shared, the print dialog instead.
QCoro::Task<void> printCustomerCopies(const SalesDocumentData &data, const SalesDocumentContext &context,
                                      const SaleSettings &s, SettingsStore &store)
{
    const pdf::PageFormat format = pdf::PageFormat::roll(s.thermalWidthMm);
    const bool configured = store.boolean(QStringLiteral("printer_configured"));
    for (int copy = 1; copy <= s.copies; ++copy) {
        const pdf::Document receipt = receiptDocument(data, context, s.thermalWidthMm, false);
        if (s.autoPrint && configured) {
            printing::printDirect(store, receipt, jobName(data));
        } else {
            const bool printed = told(printing::printWithDialog(receipt, format, jobName(data)));
            if (s.autoPrint)
                printing::markConfiguredWhenPrinted(store, printed);
        }
        if (s.cashierCopy) {
            co_await pause(1000);
            const pdf::Document cashier = cashierDocument(data, context, s.thermalWidthMm);
            if (s.autoPrint)
                printing::printDirect(store, cashier, jobName(data));
            else
                printing::printWithDialog(cashier, format, jobName(data));
        }
        if (copy < s.copies)
            co_await pause(500);
    }
}

QCoro::Task<QString> printThermal(const SalesDocumentData &data, const SalesDocumentContext &context,
                               const SaleSettings &s, SettingsStore &store)
{
    const pdf::PageFormat format = pdf::PageFormat::roll(s.thermalWidthMm);
    const bool configured = store.boolean(QStringLiteral("printer_configured"));
    QString saved;
    for (int copy = 1; copy <= s.copies; ++copy) {
        if (!s.autoPrint) {
            pdf::Document document = receiptDocument(data, context, s.thermalWidthMm, s.cashierCopy);
            QString fileName = shareFileName(data.invoiceNumber);
            saved = co_await printing::share(std::move(document), std::move(fileName));
            continue;
        }
        const pdf::Document receipt = receiptDocument(data, context, s.thermalWidthMm, false);
        if (configured) {
            printing::printDirect(store, receipt, jobName(data));
        } else {
            printing::markConfiguredWhenPrinted(store, told(printing::printWithDialog(receipt, format, jobName(data))));
        }
        if (!s.cashierCopy)
            continue;
        co_await pause(1000);
        const pdf::Document cashier = cashierDocument(data, context, s.thermalWidthMm);
        if (configured)
            printing::printDirect(store, cashier, jobName(data));
        else
            printing::printWithDialog(cashier, format, jobName(data));
    }
    co_return saved;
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

QCoro::Task<QString> printSale(SalesDocumentData data, std::vector<department_copies::Line> departmentLines,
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
        const pdf::PageFormat format = pdf::PageFormat::roll(s.thermalWidthMm);
        if (s.customerCopyFirst)
            co_await printCustomerCopies(data, context, s, store);
        co_await department_copies::printAll(departments, format, data.dateText, data.invoiceNumber, *printer);
        if (!s.customerCopyFirst)
            co_await printCustomerCopies(data, context, s, store);
        co_return QString();
    }
    if (s.thermal)
        co_return co_await printThermal(data, context, s, store);
    pdf::Document document = a4Document(data, context, s.a4Copies);
    printing::Output options{.shareFileName = shareFileName(data.invoiceNumber), .jobName = jobName(data)};
    const printing::Outcome outcome = co_await printing::output(store, std::move(document), std::move(options));
    if (outcome.cancelled())
        told(false);
    co_return outcome.savedPath;
}

} // namespace sale_print
