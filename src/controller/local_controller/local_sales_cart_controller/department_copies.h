#pragma once

#include "data/model/categories_model.h"
#include "data/model/invoice_addons_model.h"
#include "platform/pdf_document.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Kitchen (department) copies of a sale: the lines grouped by their item's category, each
// category with printing on gets its own ticket, as Bluetooth text or a one-page PDF
// through the print dialog.
namespace department_copies {

struct Line {
    QString categoryId;   // the item's category; empty: no department
    QString nameAr;
    QString nameEn;
    qint64 quantity = 0;
    std::vector<InvoiceAddonsModel> addons;
};

struct Department {
    QString categoryId;
    CategoriesModel category;
    std::vector<Line> lines;   // in cart order
};

// The categories known to the catalogue: the open categories screen's list when its
// controller is registered, else the categories table.
std::vector<CategoriesModel> knownCategories();

// The departments in the order each category is first met; lines without a category go
// to none. The categories are read once, when the first category id is met; an id that
// none of them has gets the unknown category (printing off).
std::vector<Department> group(const std::vector<Line> &lines,
                              const std::function<std::vector<CategoriesModel>()> &categories = knownCategories);

// The name on the ticket: the category name in the interface language.
QString departmentName(const CategoriesModel &category);

// The Bluetooth ticket, one text per printText call.
QStringList bluetoothTicket(const Department &department, const QString &invoiceNumber, const QString &dateTime);

// The PDF ticket on one page of the format.
pdf::Section ticketPage(const Department &department, const QString &invoiceNumber, const QString &dateTime,
                        const pdf::PageFormat &format);

// The Bluetooth printer as the tickets use it.
class TicketPrinter {
public:
    virtual ~TicketPrinter() = default;
    virtual QCoro::Task<bool> connectToPrinter(QString address) = 0;
    virtual QCoro::Task<void> printText(QString text) = 0;
    virtual QCoro::Task<void> paperCut() = 0;
    virtual QCoro::Task<void> disconnect() = 0;

    // The Bluetooth printer service of the application.
    static std::unique_ptr<TicketPrinter> system();
};

// The prints of one sale as its tickets see them: a ticket without a printer of its own
// goes where the sale's other prints go.
class SaleRoute {
public:
    virtual ~SaleRoute() = default;
    // On the sale's printer, or through the print dialog, whose printer then takes the
    // rest of the sale. False: the cashier cancelled, and the sale prints nothing more.
    virtual bool print(const pdf::Document &document, const QString &jobName) = 0;
    // A dialog of the sale was cancelled.
    virtual bool stopped() const = 0;
};

// Prints every department one after the other, with the awaited pause after each one that
// was printed or attempted. A department that fails is written to the console and the
// next one follows; nothing reaches the caller. A PDF ticket goes through the print
// dialog (the sale's route when one is given), except with auto print on: then to the
// printer its category names when the system lists it. Once the sale's route is stopped,
// no ticket follows.
QCoro::Task<void> printAll(std::vector<Department> departments, pdf::PageFormat format, QString dateTime,
                           QString invoiceNumber, TicketPrinter &printer, bool autoPrint = false,
                           SaleRoute *sale = nullptr);

} // namespace department_copies
