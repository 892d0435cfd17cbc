#pragma once

#include "platform/pdf_document.h"
#include "platform/print_service.h"
#include "platform/settings_store.h"

#include <QCoroTask>
#include <QString>

// How a printed document leaves the application, by the print settings: with
// "auto_print" on and "printer_configured" on it goes straight to the default printer
// (else the first one listed); with "auto_print" on and no printer configured yet the
// print dialog opens and "printer_configured" becomes true once the user printed from it;
// with "auto_print" off the PDF file is shared. Both settings are false when absent. Every function uses the
// installed PrintService and throws PrintError on failure.
namespace printing {

// The failure of the direct route when the system lists no printer.
inline constexpr const char *kNoPrinters = "لا توجد طابعات متاحة.";

enum class Route { Direct, Dialog, Share };

// Which rule a document follows. Everything follows the settings as above, except the
// documents that open the print dialog whenever "auto_print" is on and neither read nor
// write "printer_configured" (shared when it is off): the Online employee and salaries
// reports, the expenses report, the warehouse prints and the closures history report.
enum class Routing { bySettings, dialogWhenAutoPrint };

Route chooseRoute(const SettingsStore &store, Routing routing = Routing::bySettings);

// The setting that keeps the printer chosen in the print dialog for the direct route.
inline constexpr const char *kDirectPrinterKey = "direct_printer";

// The printer of the direct route: the one last chosen in the print dialog while the
// system still lists it, else the first flagged as default, else the first listed.
QString choosePrinter(const SettingsStore &store);

// Direct route: the document on choosePrinter()'s printer.
void printDirect(const SettingsStore &store, const pdf::Document &document, const QString &jobName);

// The document on the named printer, without asking.
void printDirectOn(const QString &printer, const pdf::Document &document, const QString &jobName);

// Dialog route; answers whether the user printed.
bool printWithDialog(const pdf::Document &document, const pdf::PageFormat &format = pdf::PageFormat::a4(),
                     const QString &jobName = QStringLiteral("Document"));

// Share route: the PDF is serialised on a worker, then saved under the file name and
// opened. Answers the saved path.
QCoro::Task<QString> share(pdf::Document document, QString fileName);

struct Output {
    QString shareFileName;                              // the share route's file name
    pdf::PageFormat dialogFormat = pdf::PageFormat::a4();   // offered by the print dialog
    QString jobName;   // empty: the title of the share file name
    Routing routing = Routing::bySettings;
};

// How a document left: its route and whether it reached a printer. A print dialog the
// user closed without printing is a cancel; a shared file is neither.
struct Outcome {
    Route route = Route::Share;
    bool printed = false;
    QString savedPath;   // where the share route saved the file
    bool cancelled() const { return route == Route::Dialog && !printed; }
    // Callers that only follow the route.
    operator Route() const { return route; }
};

// Whether the print settings choose the roll: "paper_size" is "حراري" (A4 when absent).
bool thermalPaper(const SettingsStore &store);
// The page the print dialog offers: on the roll the width of "thermal_paper_size" (72 pt
// for 80 mm, else 50), otherwise A4 with 20 mm margins, landscape when asked.
pdf::PageFormat paperDialogFormat(const SettingsStore &store, bool landscape = false);

// Stores "printer_configured" after a print from the dialog, and only then, with the
// printer chosen there for the direct route.
void markConfiguredWhenPrinted(SettingsStore &store, bool printed);

// A print job's title: the document's name and number, as its shared file is named
// ("Sales_Invoice_12.pdf" gives "Sales_Invoice_12").
QString jobTitle(const QString &fileName);

// The whole rule: routes the document by the settings, stores "printer_configured" only
// when the dialog route printed, and answers the outcome.
QCoro::Task<Outcome> output(SettingsStore &store, pdf::Document document, Output options);

} // namespace printing
