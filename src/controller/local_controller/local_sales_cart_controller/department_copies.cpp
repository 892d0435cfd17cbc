/*
 * Splits a sale into one ticket per category and prints the tickets in turn. The lines are grouped
 * first, each group is laid out as text strings or as a PDF page, and the category's printer type
 * decides which of the two is made and where it goes. Each ticket is awaited before the next
 * begins, so a single printer connection serves them all. Errors are caught per department, which
 * keeps one failing printer from holding back the others.
 */
#include "controller/local_controller/local_sales_cart_controller/department_copies.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_print_pause.h"
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "core/functions/translate_database.h"
#include "core/services/bluetooth_printer_service.h"
#include "core/services/my_services.h"
#include "data/data_source/local/categories_data/local_categories_data.h"
#include "platform/console.h"
#include "platform/print_output.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <map>
#include <stdexcept>

using namespace pdf;

namespace department_copies {
namespace {

// Both rules are 32 characters wide and carry their own newline, as every string of the Bluetooth
// ticket does.
const QString kEquals = QString(32, QLatin1Char('=')) + QLatin1Char('\n');
const QString kHyphens = QString(32, QLatin1Char('-')) + QLatin1Char('\n');

// The id is kept so that lines sharing it still form one department; with printing off, printAll
// skips that department.
CategoriesModel unknownCategory(const QString &id)
{
    CategoriesModel category;
    category.id = id;
    category.nameAr = QStringLiteral("فئة غير معروفة");
    category.nameEn = QStringLiteral("Unknown Category");
    category.printerType = std::nullopt;
    category.enablePrinting = false;
    return category;
}

// Falls back to the other language when the chosen name is empty, so the result is empty only when
// both are.
QString itemName(const Line &line, bool arabic)
{
    const QString chosen = arabic ? line.nameAr : line.nameEn;
    return chosen.isEmpty() ? (arabic ? line.nameEn : line.nameAr) : chosen;
}

bool interfaceIsArabic()
{
    const MyServices *services = MyServices::find();
    // Without the services there is no language to ask for, and Arabic is taken.
    return !services || services->lang() == QLatin1String("ar");
}

// The application's Bluetooth printer service behind the tickets' seam.
class ServiceTicketPrinter : public TicketPrinter {
public:
    QCoro::Task<bool> connectToPrinter(QString address) override { return m_service.connectToPrinter(address); }
    QCoro::Task<void> printText(QString text) override { return m_service.printText(text); }
    QCoro::Task<void> paperCut() override { return m_service.paperCut(); }
    QCoro::Task<void> disconnect() override { return m_service.disconnect(); }

private:
    // Held by value: each adapter has a service object of its own, which ends with the adapter.
    LocalBluetoothPrinterService m_service;
};

// Sends the ticket; the paper is cut and the printer let go even when a line fails, so a
// half ticket is torn off and the next department can connect. Answers the failure.
QCoro::Task<QString> sendTicket(TicketPrinter &printer, QStringList lines)
{
    // Keeps the first failure only: an error from the cut does not replace that of the line that
    // failed before it.
    QString failure;
    try {
        for (const QString &line : lines)
            co_await printer.printText(line);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    // C++ allows no co_await inside a catch block, so the cut and the disconnect run as steps
    // after it, each with its own try.
    try {
        co_await printer.paperCut();
    } catch (const std::exception &e) {
        if (failure.isEmpty())
            failure = QString::fromUtf8(e.what());
    }
    // An error here is dropped without touching `failure`: a ticket that was printed and cut still
    // counts as printed.
    try {
        co_await printer.disconnect();
    } catch (const std::exception &) {
    }
    co_return failure;
}

} // namespace

// Returns a copy either way, so later changes to the open screen's list do not reach a grouping
// already made.
std::vector<CategoriesModel> knownCategories()
{
    // The sales screen does not open the categories screen, so its list is usually absent.
    if (const auto *categories = Registry::instance().find<LocalViewCategoriesControllerImp>())
        return categories->allCategories;
    std::vector<CategoriesModel> out;
    for (const Json &row : LocalCategoriesData().getData())
        out.push_back(CategoriesModel::fromJson(row));
    return out;
}

std::vector<Department> group(const std::vector<Line> &lines,
                              const std::function<std::vector<CategoriesModel>()> &categories)
{
    std::vector<Department> out;
    // Maps a category id to its index in `out`. An index stays valid when the vector grows, where
    // a pointer or reference would not. Lines of categories A, B, A give `out` = [A, B], and the
    // third line goes to out[0].
    std::map<QString, size_t> positions;
    // Empty means not read yet, which differs from a list read and found empty; the latter is not
    // read again.
    std::optional<std::vector<CategoriesModel>> known;
    for (const Line &line : lines) {
        if (line.categoryId.isEmpty())
            continue;
        auto found = positions.find(line.categoryId);
        if (found == positions.end()) {
            if (!known)
                known = categories();
            // Starts as the unknown category and is overwritten by the first category with the
            // same id.
            Department department{line.categoryId, unknownCategory(line.categoryId), {}};
            for (const CategoriesModel &category : *known)
                if (category.id == line.categoryId) {
                    department.category = category;
                    break;
                }
            // The size is taken before the push_back below, so it is the index the new department
            // is about to get; swapping the two would point one past it.
            found = positions.emplace(line.categoryId, out.size()).first;
            out.push_back(std::move(department));
        }
        out[found->second].lines.push_back(line);
    }
    return out;
}

QString departmentName(const CategoriesModel &category)
{
    return translateDatabase(category.nameAr.value_or(QString()), category.nameEn.value_or(QString()));
}

// The labels are fixed Arabic text; only the department and item names follow the interface
// language.
QStringList bluetoothTicket(const Department &department, const QString &invoiceNumber, const QString &dateTime)
{
    const bool arabic = interfaceIsArabic();
    QStringList out{QStringLiteral("\n"), kEquals,
                    QStringLiteral("       ") + departmentName(department.category) + QLatin1Char('\n'), kEquals,
                    QStringLiteral("رقم الفاتورة: #") + invoiceNumber + QLatin1Char('\n'),
                    QStringLiteral("التاريخ: ") + dateTime + QLatin1Char('\n'), kHyphens};
    for (const Line &line : department.lines) {
        out << itemName(line, arabic) + QLatin1Char('\n');
        out << QStringLiteral("   الكمية: ") + QString::number(line.quantity) + QLatin1Char('\n');
        for (const InvoiceAddonsModel &addon : line.addons)
            out << QStringLiteral("   + ") + addon.addonsName + QStringLiteral(" (") +
                       sales_document::wholeNumber(addon.addonsQuantity) + QStringLiteral(")\n");
        out << kHyphens;
    }
    // Counts lines, not units: one line with quantity 3 adds 1.
    out << QStringLiteral("عدد الأصناف: ") + QString::number(department.lines.size()) + QLatin1Char('\n');
    out << kEquals << QStringLiteral("\n\n");
    return out;
}

Section ticketPage(const Department &department, const QString &invoiceNumber, const QString &dateTime,
                   const PageFormat &format)
{
    std::vector<Block> body{
        box(column({text(departmentName(department.category), {.size = 11, .bold = true},
                         sales_document::parts::textOptions(Align::Center)),
                    row({text(QStringLiteral("#") + invoiceNumber, {.size = 8}), sales_document::parts::amountText(dateTime, {.size = 8})},
                        {.main = MainAxis::SpaceBetween})},
                   {.cross = CrossAxis::Stretch, .spacing = 2}),
            {.padding = QMarginsF(4, 3, 4, 3), .border = {0.5}})};
    for (const Line &line : department.lines) {
        std::vector<Block> parts{
            row({expanded(text(translateDatabase(line.nameAr, line.nameEn), {.size = 9, .bold = true},
                               sales_document::parts::textOptions())),
                 hspace(4),
                 text(QStringLiteral("x") + QString::number(line.quantity), {.size = 9, .bold = true})})};
        // QMarginsF takes left, top, right, bottom, so the 8 indents the add-on from the right,
        // the side where Arabic text begins.
        for (const InvoiceAddonsModel &addon : line.addons)
            parts.push_back(box(text(sales_document::parts::addonText(addon.addonsName) + QStringLiteral(" (") +
                                         sales_document::wholeNumber(addon.addonsQuantity) + QLatin1Char(')'),
                                     {.size = 7}, sales_document::parts::textOptions()),
                                {.padding = QMarginsF(0, 0, 8, 0)}));
        body.push_back(box(column(std::move(parts), {.cross = CrossAxis::Stretch, .spacing = 1}),
                           {.padding = QMarginsF(4, 2, 4, 2), .border = {0.3}}));
    }
    body.push_back(text(sales_document::parts::itemCount(department.lines.size()), {.size = 8},
                        sales_document::parts::textOptions(Align::Center)));
    body.push_back(text(QStringLiteral("- - - - - - - - - - - - -"), {.size = 6}, {.align = Align::Center}));

    Section s;
    s.format = format;
    // The page margins are zeroed on the section's own copy of the format; the padding of 4 on the
    // outer box keeps the content off the edges instead.
    s.format.margins = QMarginsF();
    s.theme.face = FontFace::BoldOnly;
    s.body = {box(column(std::move(body), {.cross = CrossAxis::Stretch, .spacing = 3}),
                  {.padding = QMarginsF(4, 4, 4, 4)})};
    return s;
}

std::unique_ptr<TicketPrinter> TicketPrinter::system()
{
    // Each call builds a new adapter, owned by the caller, who must keep it alive until printAll
    // has finished.
    return std::make_unique<ServiceTicketPrinter>();
}

namespace {

// The installed printer a category names for its tickets; empty when it names none the
// system lists.
QString listedPrinter(const CategoriesModel &category)
{
    // Only the category's side is trimmed, and the comparison below is exact, case included: "
    // Kitchen " finds "Kitchen" but not "kitchen".
    const QString named = category.printerName.value_or(QString()).trimmed();
    PrintService *service = PrintService::current();
    if (named.isEmpty() || !service)
        return {};
    for (const PrinterInfo &p : service->printers())
        if (p.name == named)
            return p.name;
    return {};
}

} // namespace

// The departments and texts are taken by value so that they live in the coroutine across its
// suspensions. `printer` and `sale` are only borrowed and must outlive the awaited task.
QCoro::Task<void> printAll(std::vector<Department> departments, PageFormat format, QString dateTime,
                           QString invoiceNumber, TicketPrinter &printer, bool autoPrint, SaleRoute *sale)
{
    for (const Department &department : departments) {
        // Asked before the first department too, so a sale already cancelled prints no ticket at
        // all.
        if (sale && sale->stopped())
            co_return;
        const CategoriesModel &category = department.category;
        if (!category.enablePrinting)
            continue;
        const QString name = departmentName(category);
        QString failure;
        try {
            // A category without a printer type is treated as a network one.
            const QString type = category.printerType.value_or(QStringLiteral("network"));
            if (type == QLatin1String("bluetooth") && category.printerMacAddress) {
                const QString address = *category.printerMacAddress;
                const bool connected = co_await printer.connectToPrinter(address);
                // A refused connection is logged in the else branch and leaves `failure` empty, so
                // the pause still follows; sendTicket is not entered, hence no cut or disconnect.
                if (connected) {
                    QStringList ticket = bluetoothTicket(department, invoiceNumber, dateTime);
                    failure = co_await sendTicket(printer, std::move(ticket));
                } else
                    console::line(QStringLiteral("فشل الاتصال بطابعة البلوتوث: ") + name);
            } else if (type == QLatin1String("network")) {
                Document document;
                document.addPage(ticketPage(department, invoiceNumber, dateTime, format));
                QString jobName = QStringLiteral("Document");
                // The category's printer name titles the job only when an IP is set; a null name
                // then gives "Department Printer", while an empty one stays empty.
                if (!category.printerIp.value_or(QString()).isEmpty())
                    jobName = category.printerName.value_or(QStringLiteral("Department Printer"));
                // An empty target, from auto print being off or from no listed printer matching,
                // leads to the sale's route, or to the dialog when there is none.
                const QString target = autoPrint ? listedPrinter(category) : QString();
                if (!target.isEmpty())
                    printing::printDirectOn(target, document, jobName);
                else if (sale) {
                    // A cancelled dialog ends the whole run, not just this department.
                    if (!sale->print(document, jobName))
                        co_return;
                } else
                    printing::printWithDialog(document, format, jobName);
            }
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        // Errors returned by sendTicket and those caught above meet here; `continue` goes to the
        // next department without the pause below.
        if (!failure.isEmpty()) {
            console::line(QStringLiteral("خطأ في طباعة القسم ") + name + QStringLiteral(": ") + failure);
            continue;
        }
        co_await sale_print::pause(500);
    }
}

} // namespace department_copies
