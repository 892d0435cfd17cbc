// The printable Online lists, reports and invoice reprints, made from the loopback
// server's rows in English and in Arabic and read back from its PDF: no Arabic label in the English
// document (the server's names aside), no key left raw, no error class name, no raw
// number or stored time, and a number sign before its number.
#include "controller/online_controller/online_cashier_closure_controller/online_closures_history_controller.h"
#include "controller/online_controller/online_employees_controller/online_employees_view_controller.h"
#include "controller/online_controller/online_employees_controller/online_salary_controller.h"
#include "controller/online_controller/online_expenses_controller/online_expenses_controller.h"
#include "controller/online_controller/online_financial_reports_controller/online_financial_reports_controller.h"
#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_view_controller.h"
#include "controller/online_controller/online_sales_invoice_controller/online_sales_invoice_view_controller.h"
#include "controller/online_controller/online_stock_controller/online_stock_view_controller.h"
#include "core/class/crud.h"
#include "core/localization/my_translation.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/quiet.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/online_connection.h"
#include "support/online_walk_replies.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <tuple>

namespace {

using namespace std::chrono_literals;

// Covers the basic Arabic block and the second block of presentation forms, since text read back
// from a PDF can come as shaped letters instead of the plain ones. The basic block also holds the
// Arabic-Indic digits, so a number written with them counts as Arabic too.
bool hasArabic(const QString &s)
{
    for (QChar c : s)
        if ((c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) || (c.unicode() >= 0xFE70 && c.unicode() <= 0xFEFF))
            return true;
    return false;
}

// The figures and lines of one sale and one purchase as the server gives them back.
QByteArray invoiceDetails(const char *id, const char *party, const char *name)
{
    // The amounts are left as raw floating-point values and the time in its ISO form, so that a
    // document printing them unformatted fails the check: 96.88749999999999 has far more than
    // three decimals. The sums agree with each other: 15 percent of 96.8875 is 14.533125, and
    // together they make 111.420625. The id goes in without quotes and has to be a number, while
    // party is the JSON key that holds the name.
    return QByteArray(R"({"status":"success","data":{"id":)") + id + R"(,"branch_id":"3",")" + party + R"(":")" + name
           + R"(","customer_tax_number":"","delivery_number":"0551234567","created_at":"2026-12-18T14:20:29.927",
 "selected_payment_method":"cash","selected_network_or_cash_payment":"cash_payment","total_amount":96.88749999999999,
 "tax_percent":15,"discount_percent":0,"tax_amount":14.533124999999998,"discount_amount":0,"final_amount":111.420625,
 "paid_amount":111.420625,"details":[{"id":71,"product_name":"Green tea","quantity":3,"unit_price":30.0,"addons_price":4,
 "total_price":94.0,"unit":"Cup","addons":[]}],"payments":[]}})";
}

// Pairs a document's name with the steps that print it. The steps put their controllers in the
// list they are given, so the controllers outlive the call and stay alive while the output is
// checked.
struct Document {
    const char *name;
    // Makes the document from the server's rows and shares it as a PDF.
    std::function<void(std::vector<std::unique_ptr<QObject>> &)> print;
};

// Ownership moves to the list and the caller gets a plain pointer, valid until the list is
// cleared. The cast back is sound because the element just added was made as a C.
template <class C>
C *keep(std::vector<std::unique_ptr<QObject>> &owned, std::unique_ptr<C> c)
{
    owned.push_back(std::move(c));
    return static_cast<C *>(owned.back().get());
}

// Starts a controller by calling onInit by hand and returns it after quiet() has reported true, so
// the print that follows works on rows that have been loaded.
template <class C>
C *opened(std::vector<std::unique_ptr<QObject>> &owned)
{
    C *c = keep(owned, std::make_unique<C>());
    c->onInit();
    EXPECT_TRUE(station_test::quiet());
    return c;
}

// The closings list holds nothing before a filter is set.
OnlineClosuresHistoryControllerImp *closures(std::vector<std::unique_ptr<QObject>> &owned)
{
    // The date has to be set before applyFilters(), which does the load. The first of December
    // lies before the fixed clock's 19 December 2026, so the range is not empty.
    auto *c = opened<OnlineClosuresHistoryControllerImp>(owned);
    c->fromDate = QDate(2026, 12, 1);
    c->applyFilters();
    EXPECT_TRUE(station_test::quiet());
    return c;
}

// Each name is used three times: as a test parameter, in the name of the kept PDF and as part of
// the test's name. It must therefore be unique and made of letters, digits or underscores, as
// GoogleTest requires.
const Document kDocuments[] = {
    {"SalesInvoicesList",
     [](auto &owned) {
         // The steps of the sales screen are awaited one by one here instead of going through
         // opened(): first the branches, then the rows, then the print.
         auto *c = keep(owned, std::make_unique<OnlineSalesInvoiceViewControllerImp>(Crud::find()));
         coro::wait(c->ensureBranchesInitialized());
         coro::wait(c->getData());
         coro::wait(c->printFilteredInvoices());
     }},
    {"SalesReceipt",
     [](auto &owned) {
         auto *c = keep(owned, std::make_unique<OnlineSalesInvoiceViewControllerImp>(Crud::find()));
         coro::wait(c->ensureBranchesInitialized());
         coro::wait(c->getData());
         coro::wait(c->printInvoice());
     }},
    {"PurchaseInvoicesList", [](auto &owned) { coro::wait(opened<OnlinePurchasesInvoiceViewControllerImp>(owned)->printFilteredInvoices()); }},
    {"PurchaseReceipt", [](auto &owned) { coro::wait(opened<OnlinePurchasesInvoiceViewControllerImp>(owned)->printInvoice()); }},
    {"Stock", [](auto &owned) { coro::wait(opened<OnlineStockViewControllerImp>(owned)->printStockReport()); }},
    {"Expenses", [](auto &owned) { coro::wait(opened<OnlineExpensesViewControllerImp>(owned)->printExpensesReport()); }},
    {"ClosuresList", [](auto &owned) { coro::wait(closures(owned)->printClosuresHistory()); }},
    {"Employees", [](auto &owned) { coro::wait(opened<OnlineEmployeesViewControllerImp>(owned)->printEmployeesReport()); }},
    {"Salaries", [](auto &owned) { coro::wait(opened<OnlineSalaryControllerImp>(owned)->printSalariesReport()); }},
};

// The first parameter is the language and the second the document's name, so each test prints one
// document in one language with a newly built set of helpers.
class OnlineDocumentsLanguage : public ::testing::TestWithParam<std::tuple<const char *, const char *>> {
protected:
    QString language() const { return QString::fromLatin1(std::get<0>(GetParam())); }

    OnlineDocumentsLanguage() : savedTables(Translator::instance().tables())
    {
        // The language is set in three places, the translator, the services and the store, and
        // they have to agree; otherwise one document could mix texts of both languages.
        Translator::instance().setTables(MyTranslation::keys());
        Translator::instance().setLanguage(language());
        db.env().services().setLang(language());
        db.store().setString("lang", language());
        online_walk::answerEveryList(server);
        server.reply("/api/sales_invoice/get_invoice_details.php", {.body = invoiceDetails("12", "customer_name", "Sara")});
        server.reply("/api/purchases_invoice/get_invoice_details.php", {.body = invoiceDetails("9", "supplier_name", "Nile Traders")});
        connectToLoopback(server);
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        Clock::install(&clock);
        // Called at the start and again in the destructor, so that no case begins with company
        // details left behind by another, perhaps in the other language.
        online_company::forget();
        for (const auto &[k, v] : {std::pair{"id", "1"}, {"userName", "admin"}, {"name", "Admin"}, {"userType", "admin"},
                                   {"selected_branch_id", "3"}, {"paper_size", "A4"}})
            db.store().setString(k, v);
    }
    ~OnlineDocumentsLanguage() override
    {
        // The controllers go first, while the clock, printer and dialogs they may use are still
        // installed. The members themselves are destroyed after this body has run, so the
        // installed pointers have to be reset here or they would point to objects that no longer
        // exist.
        owned.clear();
        Registry::instance().clear();
        Clock::install(nullptr);
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
        online_company::forget();
        Translator::instance().setLanguage(QString());
        Translator::instance().setTables(savedTables);
    }

    // The text of every document the print shared, checked as one reads it.
    void check(const QString &name)
    {
        // What the screen said and asked for, when nothing came out.
        QStringList said;
        // Gathers the snack messages and the paths requested so far, so that a failure with no
        // output shows whether the screen refused or a read is to blame.
        for (const auto &snack : dialogs.snacks)
            said << snack.title + QStringLiteral(": ") + snack.message;
        for (const auto &r : server.requests())
            said << r.path;
        // Without this check a print that produced nothing would pass, because the loop below
        // would have no job to look at.
        ASSERT_FALSE(printer.jobs.empty()) << "nothing printed: " << said.join(QStringLiteral("; ")).toStdString();
        for (const auto &job : printer.jobs) {
            ASSERT_EQ(job.kind, RecordingPrintService::Job::Share);
            doctools::keepPdf(job.pdf, QStringLiteral("online_doc_%1_%2").arg(name, language()), true);
            const QString text = doctools::pdfText(job.pdf);
            ASSERT_FALSE(text.simplified().isEmpty());
            // Finds lower-case words joined by an underscore, the form of a translation key that
            // had no text: admin_access_refused would be caught, while a file name in capitals
            // would not.
            static const QRegularExpression key(QStringLiteral("\\b[a-z]+_[a-z_]+\\b"));
            // Three forms count as raw: four or more decimals, as in 96.88749999999999; a lone
            // zero after the point, as in 30.0; and an ISO time such as 2026-12-18T14:20. The
            // look-ahead lets 30.00 and 15.0% through, and the look-behind keeps a match from
            // starting inside a longer number.
            static const QRegularExpression raw(
                QStringLiteral("\\d\\.\\d{4,}|(?<![\\d.])\\d+\\.0(?![0-9%.])|\\d{4}-\\d\\d-\\d\\dT\\d\\d:"));
            // Catches "12#" and "# 12" but accepts "#12".
            static const QRegularExpression sign(QStringLiteral("\\d#|#\\s+\\d"));
            // Checking line by line puts the offending line in the failure message, and also keeps
            // a sign at the end of one line from being matched with a digit on the next.
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                if (language() == QLatin1String("en")) {
                    // Names that come from the server may be Arabic in an English document, so
                    // they are taken out before the rest of the line is tested. The full line is
                    // still what gets reported.
                    const QString rest = online_walk::withoutArabicData(line);
                    EXPECT_FALSE(hasArabic(rest)) << "Arabic in the English document: " << line.toStdString();
                }
                EXPECT_FALSE(key.match(line).hasMatch()) << "a raw key: " << line.toStdString();
                EXPECT_FALSE(line.contains(QStringLiteral("Exception"))) << line.toStdString();
                EXPECT_FALSE(raw.match(line).hasMatch()) << "a raw number or time: " << line.toStdString();
                EXPECT_FALSE(sign.match(line).hasMatch()) << "a number sign out of place: " << line.toStdString();
            }
        }
    }

    TempDatabase db;
    QHash<QString, Translator::Table> savedTables;
    LoopbackServer server;
    RecordingDialogs dialogs;
    RecordingPrintService printer;
    // A fixed moment keeps the documents the same on every run. The invoices dated 18 December
    // fall in the same month, which matters for reports made for the current month.
    FixedClock clock{QDateTime(QDate(2026, 12, 19), QTime(10, 0))};
    std::vector<std::unique_ptr<QObject>> owned;
};

// Compares the text, not the pointers, so any equal name will do. An unknown name gives the first
// entry, which means the returned reference is always valid; the names used as parameters come
// from the same table.
const Document &documentNamed(const char *name)
{
    for (const Document &d : kDocuments)
        if (QByteArray(d.name) == name)
            return d;
    return kDocuments[0];
}

TEST_P(OnlineDocumentsLanguage, ReadsInItsLanguageWithFormattedNumbers)
{
    const QString name = QString::fromLatin1(std::get<1>(GetParam()));
    // Reports are not in the table. Their names carry the prefix "Report_", seven characters long,
    // so mid(7) leaves the key that the report controller expects.
    if (name.startsWith(QLatin1String("Report_"))) {
        auto *c = keep(owned, std::make_unique<OnlineFinancialReportsControllerImp>());
        coro::wait(c->ensureBranchesInitialized());
        // The period has to be chosen before printing, as the print call is given only the
        // report's key.
        c->setPeriod(QStringLiteral("month"));
        coro::wait(c->printFinancialReport(name.mid(7)));
    } else {
        documentNamed(std::get<1>(GetParam())).print(owned);
    }
    check(name);
}

std::vector<const char *> documentNames()
{
    // The parameters are bare character pointers into these arrays, so the arrays have to live as
    // long as the tests do. The list is filled once, before any pointer is taken, and is not
    // changed afterwards, which keeps pointers from an earlier call valid.
    static std::vector<QByteArray> names;
    if (names.empty()) {
        for (const Document &d : kDocuments)
            names.emplace_back(d.name);
        // The employee performance report carries the server's own rating words and ratios.
        for (const auto &[key, file] : online_reports_fixture::kReportFiles)
            if (QByteArray(key) != "employee_performance")
                names.push_back("Report_" + QByteArray(key));
    }
    std::vector<const char *> out;
    for (const QByteArray &n : names)
        out.push_back(n.constData());
    return out;
}

// Combines both languages with all document names. The last argument builds readable test names,
// such as en_Stock or ar_Salaries.
INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineDocumentsLanguage,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::ValuesIn(documentNames())),
                         [](const auto &info) { return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param); });

} // namespace
