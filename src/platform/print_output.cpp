/*
 * Decides from the stored settings how a document leaves the application and carries it out
 * through the installed PrintService. output() ties the steps together: chooseRoute picks the
 * route, then the document is printed directly, offered in the dialog or rendered and shared. A
 * successful dialog print is written back to the settings, which is what lets a later call take
 * the direct route.
 */
#include "platform/print_output.h"

#include "platform/pdf_render.h"

#include <QCoroFuture>

namespace printing {
namespace {

PrintService &service()
{
    PrintService *s = PrintService::current();
    if (!s)
        throw PrintError(QStringLiteral("No print service"));
    return *s;
}

} // namespace

bool thermalPaper(const SettingsStore &store)
{
    return store.string(QStringLiteral("paper_size"), QStringLiteral("A4")) == QStringLiteral("حراري");
}

pdf::PageFormat paperDialogFormat(const SettingsStore &store, bool landscape)
{
    using pdf::PageFormat;
    if (!thermalPaper(store))
        return landscape ? PageFormat::a4Landscape(pdf::mm(20)) : PageFormat::a4(pdf::mm(20));
    // Any value other than "80mm", a missing one included, gives the narrower roll.
    return PageFormat::roll(store.string(QStringLiteral("thermal_paper_size")) == QLatin1String("80mm") ? 72 : 50);
}

Route chooseRoute(const SettingsStore &store, Routing routing)
{
    if (!store.boolean(QStringLiteral("auto_print")))
        return Route::Share;
    if (routing == Routing::dialogWhenAutoPrint)
        return Route::Dialog;
    // Reached only with "auto_print" on and settings-based routing, so this flag alone decides
    // between the direct route and the dialog.
    return store.boolean(QStringLiteral("printer_configured")) ? Route::Direct : Route::Dialog;
}

QString choosePrinter(const SettingsStore &store)
{
    const QList<PrinterInfo> printers = service().printers();
    if (printers.isEmpty())
        throw PrintError(QString::fromUtf8(kNoPrinters));
    const QString chosen = store.string(QString::fromLatin1(kDirectPrinterKey));
    // A remembered printer counts only while it is still listed; an empty setting matches nothing
    // and falls through to the default.
    for (const PrinterInfo &p : printers)
        if (!chosen.isEmpty() && p.name == chosen)
            return p.name;
    for (const PrinterInfo &p : printers)
        if (p.isDefault)
            return p.name;
    return printers.first().name;
}

void printDirect(const SettingsStore &store, const pdf::Document &document, const QString &jobName)
{
    const QString printer = choosePrinter(store);
    service().printDirect(printer, document, jobName);
}

void printDirectOn(const QString &printer, const pdf::Document &document, const QString &jobName)
{
    service().printDirect(printer, document, jobName);
}

bool printWithDialog(const pdf::Document &document, const pdf::PageFormat &format, const QString &jobName)
{
    return service().printWithDialog(document, format, jobName);
}

QCoro::Task<QString> share(pdf::Document document, QString fileName)
{
    // Looked up before the wait, so a missing service fails before any rendering. The same service
    // is used afterwards and must stay alive until then.
    PrintService &target = service();
    const pdf::Rendered rendered = co_await pdf::renderAsync(std::move(document));
    if (!rendered.ok())
        throw PrintError(rendered.error);
    co_return target.sharePdf(rendered.bytes, fileName);
}

void markConfiguredWhenPrinted(SettingsStore &store, bool printed)
{
    if (!printed)
        return;
    store.setBool(QStringLiteral("printer_configured"), true);
    const QString chosen = service().lastDialogPrinter();
    // An empty name leaves the previously remembered printer in place.
    if (!chosen.isEmpty())
        store.setString(QString::fromLatin1(kDirectPrinterKey), chosen);
}

// Removes one ".pdf" in any letter case: "a.pdf.pdf" gives "a.pdf", while ".pdf" alone leaves
// nothing and becomes "Document".
QString jobTitle(const QString &fileName)
{
    QString title = fileName.trimmed();
    if (title.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        title.chop(4);
    return title.isEmpty() ? QStringLiteral("Document") : title;
}

// document and options are taken by value so that they survive suspension; store is a reference,
// and the caller must keep it alive for the call.
QCoro::Task<Outcome> output(SettingsStore &store, pdf::Document document, Output options)
{
    Outcome outcome{chooseRoute(store, options.routing), false};
    const QString job = options.jobName.isEmpty() ? jobTitle(options.shareFileName) : options.jobName;
    switch (outcome.route) {
    case Route::Direct:
        printDirect(store, document, job);
        // Reached only if printDirect did not throw, so a failed job is never reported as printed.
        outcome.printed = true;
        break;
    case Route::Dialog:
        outcome.printed = printWithDialog(document, options.dialogFormat, job);
        if (options.routing == Routing::bySettings)
            markConfiguredWhenPrinted(store, outcome.printed);
        break;
    case Route::Share:
        outcome.savedPath = co_await share(std::move(document), options.shareFileName);
        break;
    }
    co_return outcome;
}

} // namespace printing
