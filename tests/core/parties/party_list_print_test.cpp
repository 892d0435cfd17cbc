/*
 * Prints customer and supplier lists from a test database and reads the resulting PDF back. Each
 * test fills the shop, loads a registered controller, prints through a recording service and
 * checks page size and text. The controller must load its rows before it prints them.
 */
#include "controller/local_controller/customers/local_view_customers_controller.h"
#include "controller/local_controller/local_party/party_list_print.h"
#include "controller/local_controller/suppliers/local_view_supplier_controller.h"
#include "platform/print_output.h"
#include "platform/print_service.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/shop_company.h"
#include "parties_fixture.h"

#include <gtest/gtest.h>

namespace {

// The destructor here runs before the base one, so the print service is detached before printer is
// destroyed and the registry is cleared after that.
struct PrintedLists : PartiesShop {
    RecordingPrintService printer;
    explicit PrintedLists(const QString &language) : PartiesShop(language) { PrintService::install(&printer); }
    ~PrintedLists() { PrintService::install(nullptr); }

    QByteArray shared()
    {
        // No job and a last job of another kind both give an empty array, so one isEmpty() check
        // covers the two.
        if (printer.jobs.empty() || printer.jobs.back().kind != RecordingPrintService::Job::Share)
            return {};
        return printer.jobs.back().pdf;
    }
};

} // namespace

// The filtered customers list printed as A4 and read back: only the rows shown, the balances
// as the screen shows them, and a total equal to their sum.
TEST(PartyListPrint, TheFilteredListAsPrinted)
{
    for (const char *language : {"ar", "en"}) {
        PrintedLists s(QString::fromLatin1(language));
        const QString logo = s.t.env().dir() + "/logo.png";
        shop_company::saveRoundLogo(logo, Qt::darkGreen);
        shop_company::add(logo);
        s.t.addCustomer("Ali Hassan", 250);
        s.t.addCustomer("Khalil", -40);
        s.t.addCustomer("Omar", 0);
        auto *list = Registry::instance().putNew<LocalViewCustomersControllerImp>();
        // The filter is set before loading. Omar has no "l" and must be absent from the page.
        list->nameFilter = "l";   // Ali Hassan and Khalil
        coro::wait(list->getData());
        coro::wait(list->printCustomers());
        const QByteArray pdf = s.shared();
        ASSERT_FALSE(pdf.isEmpty()) << language;
        EXPECT_EQ(s.printer.jobs.back().fileName, trKey("404"));
        doctools::keepPdf(pdf, QStringLiteral("printed_customers_%1").arg(language), true);
        const QString text = doctools::pdfText(pdf).simplified();
        // The total covers the printed rows: 250 - 40 = 210.00.
        for (const QString &expected : {trKey("405"), QStringLiteral("Ali Hassan"), QStringLiteral("Khalil"),
                                        QStringLiteral("250.00"), QStringLiteral("-40.00"), QStringLiteral("210.00"),
                                        trKey("309"), QStringLiteral("0501234567")})
            EXPECT_TRUE(text.contains(expected)) << language << " " << expected.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("Omar"));
        // A4 measured in points, rounded to whole numbers.
        EXPECT_EQ(doctools::pdfPageSizes(pdf).first().toSize(), QSize(595, 842));
    }
}

// A shop with no company row still prints, on a 58 mm roll with the supplier count.
TEST(PartyListPrint, ThermalSuppliersWithoutACompany)
{
    PrintedLists s(QStringLiteral("ar"));
    s.t.store().setString("paper_size", "حراري");
    s.t.addSupplier("مورد الخضار", 500);
    s.t.addSupplier("مورد اللحوم", 0);
    auto *list = Registry::instance().putNew<LocalViewSupplierControllerImp>();
    coro::wait(list->getData());
    coro::wait(list->printSuppliers());
    const QByteArray pdf = s.shared();
    ASSERT_FALSE(pdf.isEmpty());
    doctools::keepPdf(pdf, QStringLiteral("printed_suppliers_thermal"), true);
    // 58 mm is about 164 points (58 / 25.4 * 72), and one point of difference is allowed.
    EXPECT_NEAR(doctools::pdfPageSizes(pdf).first().width(), pdf::mm(58), 1);
    const QString text = doctools::pdfText(pdf).simplified();
    for (const QString &expected : {trKey("307"), trKey("310"), QStringLiteral("مورد الخضار"), QStringLiteral("500.00")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    // Automatic printing is switched on only now, because the first print had to end as a shared
    // PDF. The second ends in a message instead.
    s.t.store().setBool("auto_print", true);
    s.t.store().setBool("printer_configured", true);
    coro::wait(list->printSuppliers());   // no printer installed
    ASSERT_NE(s.lastSnack(), nullptr);
    EXPECT_EQ(s.lastSnack()->message, QString::fromUtf8(printing::kNoPrinters));
}
