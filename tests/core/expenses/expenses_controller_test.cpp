/*
 * Checks the expenses list, the expense form and the printed report by driving their controllers
 * over a temporary database. Expenses are inserted first, then a controller is put into the
 * registry and told to load, filter, search, save, delete or print, with coro::wait running each
 * asynchronous step to its end. What the controller then shows is compared with fixed values or
 * with SQL run on the same table. Messages, routes and print jobs are read from the recorders of
 * the ClosureShop fixture, which therefore has to exist before a controller is made. Categories
 * are stored in Arabic whatever the screen's language, so the Arabic strings here are data as well
 * as text.
 */
#include "controller/local_controller/local_expenses_controller/expenses_report.h"
#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "core/functions/upload_files.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/shop_company.h"
#include "../closure/closure_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// Goes through the program's own data class instead of SQL, so the rows look as a saved form
// leaves them: amount and date are text, the date is yyyy-MM-dd, and an expense without a bill has
// an empty string.
qint64 expense(const char *title, const char *amount, const char *category, const char *date, const char *description = "وصف")
{
    return LocalExpensesData().addData(Json{{"expense_title", title}, {"expense_description", description},
                                            {"expense_amount", amount}, {"expense_category", category},
                                            {"expense_date", date}, {"expense_invoice", ""}});
}

// Four rows chosen so that the filters can be told apart: two rents in different months, two
// expenses on the same day, and "abc" once in capitals in a title and once in a description. The
// total is 1500 + 12.50 + 7 + 1400 = 2919.50, of which March makes 1519.50.
struct Ledger : ClosureShop {
    // The base class is built before this body runs, so the shop and its database are ready when
    // the rows go in.
    explicit Ledger(const QString &language = QStringLiteral("ar")) : ClosureShop(language)
    {
        expense("Rent March", "1500", "إيجار", "2025-03-05");
        expense("ABC cables", "12.50", "لوازم المكتب", "2025-03-10");
        // Added after the cables of the same day. The list test expects it above them, so the
        // order of these calls matters.
        expense("شاي", "7", "آخرى", "2025-03-10", "ضيافة abc");
        expense("Old rent", "1400", "إيجار", "2025-02-05");
    }
};

// The titles in the order shown. A row without a title gives an empty string, so it still counts
// in the comparison.
QStringList titles(const LocalViewExpensesControllerImp &c)
{
    QStringList out;
    for (const ExpensesModel &e : c.filteredExpenses)
        out << e.expenseTitle.value_or(QString());
    return out;
}

} // namespace

// The date range (one date alone is open-ended), the category and the search narrow the
// list together, whichever was changed last; the total follows what is shown.
TEST(ExpensesList, FiltersAndSearchTogether)
{
    Ledger s;
    auto *c = Registry::instance().putNew<LocalViewExpensesControllerImp>();
    coro::wait(c->getData());
    ASSERT_EQ(c->matchCount(), 4);
    // Newest date first. Both rows of 10 March have the same date, and the one added later stands
    // above the other.
    EXPECT_EQ(titles(*c), (QStringList{"شاي", "ABC cables", "Rent March", "Old rent"}));
    // Each category once, though two rows are rent, in the order in which the list above first
    // meets them.
    EXPECT_EQ(c->getAvailableCategories(), (QStringList{"آخرى", "لوازم المكتب", "إيجار"}));
    EXPECT_DOUBLE_EQ(c->getTotalAmount(), 2919.5);

    // Each case sets both dates, the category and the search, with nullopt or "" for none, so
    // nothing is carried over from the case before.
    struct Case {
        const char *name;
        std::optional<QDate> from, to;
        std::optional<QString> category;
        const char *search;
        QStringList shown;
    } cases[] = {
        {"from only", QDate(2025, 3, 1), std::nullopt, std::nullopt, "", {"شاي", "ABC cables", "Rent March"}},
        {"to only", std::nullopt, QDate(2025, 3, 5), std::nullopt, "", {"Rent March", "Old rent"}},
        {"one day", QDate(2025, 3, 10), QDate(2025, 3, 10), std::nullopt, "", {"شاي", "ABC cables"}},
        {"from after to", QDate(2025, 3, 11), QDate(2025, 3, 10), std::nullopt, "", {}},
        {"category", std::nullopt, std::nullopt, QStringLiteral("إيجار"), "", {"Rent March", "Old rent"}},
        {"search in title and description", std::nullopt, std::nullopt, std::nullopt, "abc", {"شاي", "ABC cables"}},
        {"search and category", QDate(2025, 3, 1), std::nullopt, QStringLiteral("آخرى"), "ABC", {"شاي"}},
    };
    // Both ends of the range count: "to only" keeps the rent of 5 March itself, and from and to on
    // 10 March keep that day's two rows. A range turned round shows nothing; its ends are not
    // swapped. In the last case "ABC" finds the tea by its description, while the cables, which
    // match by title, fall out by category.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        c->fromDate = k.from;
        c->toDate = k.to;
        c->selectedCategory = k.category;
        // The search runs with the dates and category just assigned, so one call applies the whole
        // case.
        coro::wait(c->search(QString::fromUtf8(k.search)));
        EXPECT_EQ(titles(*c), k.shown);
        EXPECT_EQ(c->matchCount(), k.shown.size());
        // A filter changed after the search keeps the search.
        coro::wait(c->filter());
        EXPECT_EQ(titles(*c), k.shown);
    }
    // The last case leaves a search, a date and a category behind, so the search and the filters
    // are both cleared before the four rows are expected back.
    coro::wait(c->search(""));
    coro::wait(c->clearFilters());
    EXPECT_EQ(c->filteredExpenses.size(), 4u);

    // The stored spelling and the shown one differ in their first letter. The stored one is the
    // key that rows, filters and colours go by, so changing it would part old rows from their
    // category.
    EXPECT_EQ(expense_categories::displayName("آخرى"), "أخرى");
    EXPECT_EQ(expense_categories::displayName("إيجار"), "إيجار");
    // An English screen shows the stored Arabic category in English.
    Translator::instance().setLanguage(QStringLiteral("en"));
    EXPECT_EQ(expense_categories::displayName("إيجار"), "Rent");
    EXPECT_EQ(expense_categories::displayName("مصاريف طارئة"), "Emergency Expenses");
    EXPECT_EQ(expense_categories::displayName("آخرى"), "Other");
    // The translator is one instance for the whole process, so English must not stay set for the
    // tests that follow.
    Translator::instance().setLanguage(QString());
    EXPECT_EQ(expense_categories::colour("آخرى"), QColor::fromRgba(0xFF9E9E9E));
    EXPECT_EQ(expense_categories::all().size(), 39);
}

// A year of expenses: the list reads one page, the next as asked, and its count, total and
// categories are those of the whole table under each filter, as SQL sums them.
TEST(ExpensesList, PagesWithTheWholeTablesCountAndTotal)
{
    Ledger s;
    // Adds 346 rows to the four of Ledger, 350 in all. Row 41, for example, is "Item 41" with
    // amount 1.25 (41 % 40), category آخرى (41 % 3 is 2) and date 2024-02-11. The dates run from 2
    // January to 12 December 2024, so the Ledger rows of 2025 stay the newest.
    s.t.db().executeScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 346) "
        "INSERT INTO expenses (expense_title, expense_description, expense_amount, expense_category, expense_date, expense_invoice) "
        "SELECT 'Item ' || i, '', printf('%d.25', i % 40), CASE i % 3 WHEN 0 THEN 'إيجار' WHEN 1 THEN 'رواتب وأجور' ELSE 'آخرى' END, "
        "date('2024-01-01', '+' || i || ' days'), '' FROM n;");
    auto *c = Registry::instance().putNew<LocalViewExpensesControllerImp>();
    coro::wait(c->getData());
    // Amounts are stored as text, hence the cast before adding. SUM over no rows is NULL, not 0,
    // so the conditions used with it here are ones that match some rows.
    const auto sqlSum = [&](const char *where) {
        return sqlvalue::number(s.t.db().queryValue(std::string("SELECT SUM(CAST(expense_amount AS REAL)) FROM expenses WHERE ") + where));
    };
    const auto sqlCount = [&](const char *where) {
        return sqlvalue::integer(s.t.db().queryValue(std::string("SELECT COUNT(*) FROM expenses WHERE ") + where));
    };
    // The list holds one page while the count and the total below already speak for 350 rows, so
    // neither can come from adding up the loaded rows.
    ASSERT_EQ(c->filteredExpenses.size(), size_t(LocalViewExpensesControllerImp::kPageSize));
    EXPECT_EQ(c->matchCount(), 350);
    EXPECT_TRUE(c->hasMore());
    EXPECT_NEAR(c->getTotalAmount(), sqlSum("1"), 1e-6);
    // Three categories from the generated rows and the office supplies of Ledger; rent and آخرى
    // occur in both sets.
    EXPECT_EQ(c->getAvailableCategories().size(), 4);
    // Latest first, as the whole table orders them.
    EXPECT_EQ(c->filteredExpenses.front().expenseDate.value_or(QString()),
              sqlvalue::text(s.t.db().queryValue("SELECT MAX(expense_date) FROM expenses")));

    // More pages as asked, each after the last, until none is left.
    while (c->hasMore())
        coro::wait(c->showMore());
    ASSERT_EQ(c->filteredExpenses.size(), 350u);
    QSet<QString> ids;
    for (const ExpensesModel &e : c->filteredExpenses)
        ids.insert(e.id.value_or(QString()));
    // A row skipped between two pages and another read twice would still make 350, so the ids are
    // checked to be distinct too.
    EXPECT_EQ(ids.size(), 350);

    // The where text says in SQL what the filters of the same case say to the controller; the two
    // must be changed together. BETWEEN includes both ends, as the list's date range does.
    struct Case {
        const char *name;
        std::optional<QDate> from, to;
        std::optional<QString> category;
        const char *search;
        const char *where;
    } cases[] = {
        {"category", std::nullopt, std::nullopt, QStringLiteral("إيجار"), "", "expense_category = 'إيجار'"},
        {"range", QDate(2024, 3, 1), QDate(2024, 6, 30), std::nullopt, "", "expense_date BETWEEN '2024-03-01' AND '2024-06-30'"},
        {"from and category", QDate(2024, 10, 1), std::nullopt, QStringLiteral("آخرى"), "",
         "expense_date >= '2024-10-01' AND expense_category = 'آخرى'"},
        {"search", std::nullopt, std::nullopt, std::nullopt, "item 1", "lower(expense_title) LIKE '%item 1%'"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        c->fromDate = k.from;
        c->toDate = k.to;
        c->selectedCategory = k.category;
        coro::wait(c->search(QString::fromUtf8(k.search)));
        EXPECT_EQ(c->matchCount(), sqlCount(k.where));
        EXPECT_NEAR(c->getTotalAmount(), sqlSum(k.where), 1e-6);
        // The list had been paged out to 350 rows. A new filter starts again with a single page,
        // or with fewer rows if fewer match: "item 1" finds Item 1, 10 to 19 and 100 to 199, which
        // is 111.
        EXPECT_EQ(qint64(c->filteredExpenses.size()), std::min<qint64>(sqlCount(k.where), LocalViewExpensesControllerImp::kPageSize));
    }
}

// The delete reports success only once the row is gone; a missing row is an error and the
// list keeps what it shows.
TEST(ExpensesList, DeleteWaitsForTheDatabase)
{
    Ledger s;
    auto *c = Registry::instance().putNew<LocalViewExpensesControllerImp>();
    coro::wait(c->getData());
    // The id is copied out as a value, because the delete takes this first row out of the list.
    const QString id = c->filteredExpenses.front().id.value_or(QString());
    EXPECT_TRUE(coro::wait(c->deleteExpense(id)));
    EXPECT_EQ(c->filteredExpenses.size(), 3u);
    EXPECT_EQ(c->matchCount(), 3);
    EXPECT_EQ(s.lastSnack()->message, trKey("25"));
    // No row has this id. The three remaining rows must survive the failed delete, and the error
    // appears in the title of the message, where the success above is read from its text.
    EXPECT_FALSE(coro::wait(c->deleteExpense("999")));
    EXPECT_EQ(s.lastSnack()->title, trKey("105"));
    EXPECT_EQ(c->filteredExpenses.size(), 3u);
}

// Amounts above 0 only; the other checks as the form shows them.
TEST(ExpenseForm, ChecksAndAmountsAboveZero)
{
    // The plain shop without Ledger's rows, so that a count of 0 at the end shows that the refused
    // save wrote nothing.
    ClosureShop s;
    auto *f = Registry::instance().putNew<ExpenseFormController>();
    // An untouched form has an error for each of these fields. An empty string from these methods
    // means the field is accepted.
    EXPECT_EQ(f->titleError(), trKey("79"));
    EXPECT_EQ(f->amountError(), trKey("1544"));
    EXPECT_EQ(f->categoryError(), trKey("894"));
    EXPECT_EQ(f->dateError(), trKey("895"));
    // Notations a number parser may take, such as "inf", "1e3" and "0x1F", are refused, and so is
    // an amount of eleven digits. One comma passes, as do Arabic digits with the Arabic decimal
    // sign, but "1,5,0" does not. Only acceptance is checked here, not the value read.
    struct Case {
        const char *amount;
        bool passes;
    } cases[] = {{"-5", false},   {"0", false},     {"0.00", false},   {"abc", false},  {"12345678901", false},
                 {"inf", false},  {"1e3", false},   {"0x1F", false},   {"1,5,0", false}, {"0.5", true},
                 {"12.50", true}, {"1500", true},   {"1,500", true},   {"12,5", true},  {"١٢٫٥", true}};
    for (const Case &k : cases) {
        f->amountController->setText(QString::fromUtf8(k.amount));
        EXPECT_EQ(f->amountError().isEmpty(), k.passes) << k.amount;
    }
    // The limit is 100 characters: 101 is refused and 100 passes. The accepted title stays in the
    // form for the save below.
    f->titleController->setText(QString(101, QLatin1Char('x')));
    EXPECT_FALSE(f->titleError().isEmpty());
    f->titleController->setText(QString(100, QLatin1Char('x')));
    EXPECT_TRUE(f->titleError().isEmpty());

    // A refused amount writes nothing.
    f->descriptionController->setText("d");
    f->selectedCategory = QStringLiteral("إيجار");
    f->selectedDate = QDate(2025, 3, 5);
    f->amountController->setText("-5");
    // Title, description, category and date are filled by now, so it is the amount that stops this
    // save.
    EXPECT_FALSE(coro::wait(f->save()));
    EXPECT_EQ(s.t.count("expenses"), 0);
}

// A dropped PDF is kept as a PDF, whatever the letter case of its ending; an edit keeps the
// stored invoice when none is chosen and refuses a form nobody changed.
TEST(ExpenseForm, SavesKeepTheInvoiceAndItsKind)
{
    ClosureShop s;
    const QString pdfFile = s.t.env().dir() + "/scan.PDF";
    {
        // The block closes the file, which writes out its buffered bytes before the form copies
        // it.
        QFile f(pdfFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 bill");
    }
    auto *f = Registry::instance().putNew<ExpenseFormController>();
    f->titleController->setText("rent");
    f->descriptionController->setText("March");
    f->amountController->setText("1,500");   // stored as the number the check read
    f->selectedCategory = QStringLiteral("إيجار");
    f->selectedDate = QDate(2025, 3, 5);
    EXPECT_FALSE(f->dropInvoice({s.t.env().dir() + "/bill.txt"}));
    // Of several dropped files the first is taken: the stored invoice checked below ends in .pdf,
    // and other.png was never created.
    EXPECT_TRUE(f->dropInvoice({pdfFile, s.t.env().dir() + "/other.png"}));
    ASSERT_TRUE(coro::wait(f->save()));
    const SqlRow row = s.t.db().queryFirst("SELECT * FROM expenses");
    const QString stored = sqlvalue::text(row["expense_invoice"]);
    // The comparison minds letter case, so the source's ".PDF" has to have become ".pdf" in the
    // stored name.
    EXPECT_TRUE(stored.endsWith(".pdf")) << stored.toStdString();
    EXPECT_TRUE(QFile::exists(stored));
    EXPECT_EQ(row["expense_amount"], "1500");
    EXPECT_EQ(row["expense_date"], "2025-03-05");
    EXPECT_EQ(s.window.calls.back().route, "/localExpensesView");
    Registry::instance().remove<ExpenseFormController>();

    // This form edits the row just saved. It lives on the stack and not in the registry, so the
    // test calls onInit itself before using it.
    ExpenseFormController edit(ExpensesModel::fromJson(row));
    edit.onInit();
    EXPECT_FALSE(coro::wait(edit.save()));   // nothing changed
    EXPECT_EQ(s.lastSnack()->message, trKey("35"));
    // The same number written differently counts as a change, since the text is what is compared.
    // It is also stored as typed, whereas "1,500" above lost its comma.
    edit.amountController->setText("1500.0");
    EXPECT_TRUE(coro::wait(edit.save()));
    const SqlRow after = s.t.db().queryFirst("SELECT * FROM expenses");
    EXPECT_EQ(after["expense_amount"], "1500.0");
    EXPECT_EQ(sqlvalue::text(after["expense_invoice"]), stored);
}

// The chooser offers what the drop zone promises: pictures and PDF files.
TEST(ExpenseForm, TheInvoiceChooserOffersPdfAsTheDropZoneDoes)
{
    ClosureShop s;
    // Takes the place of the file dialog while it lives and takes itself out again when destroyed,
    // so no pointer to a dead local stays installed. It notes the extensions it was offered and
    // answers nullopt, as when the user picks nothing.
    struct Chooser : FileChooser {
        QStringList offered;
        Chooser() { install(this); }
        ~Chooser() override { install(nullptr); }
        std::optional<QString> chooseFile(const QStringList &extensions) override
        {
            offered = extensions;
            return std::nullopt;
        }
    } chooser;
    auto *f = Registry::instance().putNew<ExpenseFormController>();
    // Called without coro::wait: the checks below rely on the chooser having been asked by the
    // time this returns.
    f->chooseInvoiceImage();
    for (const char *kind : {"pdf", "png", "jpg", "jpeg"})
        EXPECT_TRUE(chooser.offered.contains(QString::fromLatin1(kind))) << kind;
    Registry::instance().remove<ExpenseFormController>();
}

// The report of what the list shows, read back: the rows, the count, the total and the
// filters; a cancelled print dialog is no success.
TEST(ExpensesReport, WhatTheListShowsReadBack)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        Ledger s{QString::fromLatin1(language)};
        const QString logo = s.t.env().dir() + "/logo.png";
        // The picture is written before the company that refers to it is added, so the path is
        // good when the report is made.
        shop_company::saveRoundLogo(logo, Qt::darkGreen);
        shop_company::add(logo);
        auto *c = Registry::instance().putNew<LocalViewExpensesControllerImp>();
        coro::wait(c->getData());
        c->fromDate = QDate(2025, 3, 1);
        c->toDate = QDate(2025, 3, 31);
        coro::wait(c->filter());
        coro::wait(c->printExpensesReport());
        // Stops here if nothing was printed, because back() on an empty list is undefined.
        ASSERT_FALSE(s.printer.jobs.empty());
        const auto &job = s.printer.jobs.back();
        ASSERT_EQ(job.kind, RecordingPrintService::Job::Share);
        EXPECT_TRUE(job.fileName.startsWith(trKey("1309")));
        EXPECT_TRUE(job.fileName.endsWith(".pdf"));
        doctools::keepPdf(job.pdf, QStringLiteral("expenses_report_%1").arg(language), true);
        // A4 in points, rounded to whole numbers.
        EXPECT_EQ(doctools::pdfPageSizes(job.pdf).first().toSize(), QSize(595, 842));
        // Runs of white space become one space, so a phrase broken over two lines of the page is
        // still found.
        const QString text = doctools::pdfText(job.pdf).simplified();
        // March leaves three rows, 1500 + 12.50 + 7 = 1519.50. The report writes its range as
        // day/month/year without leading zeros, unlike the stored dates.
        for (const QString &expected : {trKey("1017"), QStringLiteral("1519.50"), QStringLiteral("12.50"), QStringLiteral("Rent March"),
                                        QStringLiteral("1/3/2025"), QStringLiteral("31/3/2025"), trKey("922")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("Old rent"));
        // The title column under the form's name for it, not the address's.
        EXPECT_TRUE(text.contains(trKey("892").simplified())) << text.toStdString();
        EXPECT_FALSE(c->isPrinting);
        EXPECT_EQ(s.lastSnack()->message, trKey("1011"));

        // With auto_print set the same call goes to the print dialog; before, it shared a PDF.
        s.t.store().setBool("auto_print", true);
        s.printer.dialogAccepts = false;
        const size_t snacks = s.dialogs.snacks.size();
        coro::wait(c->printExpensesReport());
        EXPECT_EQ(s.printer.jobs.back().kind, RecordingPrintService::Job::Dialog);
        // Unchanged means that cancelling brings no message at all, neither of success nor of
        // error.
        EXPECT_EQ(s.dialogs.snacks.size(), snacks);
    }
}
