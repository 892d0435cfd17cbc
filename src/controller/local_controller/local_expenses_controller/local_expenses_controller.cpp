/*
 * Lists, filters, deletes, prints and saves expenses, with the fixed category names and the
 * invoice file checks they rely on. The list and form controllers talk to an ExpensesBackend; the
 * local one sends its database calls to the SqliteService worker and turns exceptions into replies
 * with a message. The list works in two ways: a paged backend filters in its store and hands over
 * one page at a time, any other is loaded whole into allExpenses and narrowed in memory. Awaited
 * list reads check afterwards that the controller still lives and that m_generation has not moved.
 * A successful form save opens the list page and then asks the registered list to read again.
 */
#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"

#include "core/services/database_fault.h"
#include "platform/catalogue_window.h"
#include "controller/local_controller/local_expenses_controller/expenses_report.h"
#include "core/class/local_write.h"
#include "core/class/unknown_writes.h"
#include "core/functions/built_in_text.h"
#include "core/functions/money.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/upload_files.h"
#include "core/functions/valid_input.h"
#include "core/services/image_service.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "platform/console.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QPointer>
#include <QVariant>

#include <exception>

QString expenseAmountText(const ExpensesModel &expense)
{
    const QString stored = expense.expenseAmount.value_or(QString()).trimmed();
    // The model reads an absent amount as the text "null".
    if (stored.isEmpty() || stored == QLatin1String("null"))
        return trKey("457");
    // Text that is no number is shown as it was stored, so a damaged amount stays visible instead
    // of turning into zero.
    const std::optional<double> value = number_text::parseNumber(stored);
    return value ? money_round::text(*value) : stored;
}

namespace expense_categories {

// The order is part of the contract: displayName() and colour() use the position found here as an
// index into their own tables. A new name put in the middle needs an entry at the same place in
// both tables. The texts are also what expenses are stored with, so rewording one makes older
// expenses fall back to the "Other" name and colour.
const QStringList &all()
{
    static const QStringList names = {
        QStringLiteral("إيجار"), QStringLiteral("رواتب وأجور"), QStringLiteral("مواصلات ونقل"),
        QStringLiteral("مرافق (ماء، كهرباء، غاز)"), QStringLiteral("اتصالات (هاتف، إنترنت)"), QStringLiteral("مصاريف صيانة وإصلاح"),
        QStringLiteral("مصاريف تسويق وإعلانات"), QStringLiteral("لوازم المكتب"), QStringLiteral("قرطاسية ومواد مكتبية"),
        QStringLiteral("معدات وأدوات تشغيل"), QStringLiteral("تأمينات مختلفة"),
        QStringLiteral("خدمات مهنية (استشارات، محاماة، محاسبة)"), QStringLiteral("اشتراكات وخدمات سحابية"),
        QStringLiteral("رسوم تراخيص وتجديدات"), QStringLiteral("مصاريف سفر وضيافة"), QStringLiteral("مصاريف تدريب وتطوير"),
        QStringLiteral("رسوم بنكية وتحويلات"), QStringLiteral("ضرائب ورسوم حكومية"), QStringLiteral("مواد خام"),
        QStringLiteral("تكاليف تصنيع"), QStringLiteral("مصاريف تشغيل الآلات"), QStringLiteral("مصاريف مخزون وتخزين"),
        QStringLiteral("نفايات/فقد إنتاجي"), QStringLiteral("عمولات بيع"), QStringLiteral("مصاريف توصيل وشحن"),
        QStringLiteral("تكاليف معارض ومؤتمرات"), QStringLiteral("مطبوعات دعائية"), QStringLiteral("مكافآت وحوافز"),
        QStringLiteral("مصاريف ضيافة داخلية"), QStringLiteral("مصاريف سيارات (وقود، صيانة)"), QStringLiteral("مصاريف اشتراكات ومجلات"),
        QStringLiteral("مصاريف قانونية"), QStringLiteral("فوائد قروض"), QStringLiteral("فروقات عملة"), QStringLiteral("رسوم محاسبية"),
        QStringLiteral("خسائر بيع أصول"), QStringLiteral("ديون معدومة"), QStringLiteral("مصاريف طارئة"), QStringLiteral("آخرى")};
    return names;
}

QString displayName(const QString &stored)
{
    // Stored in Arabic whatever the language; an English screen shows the same place in
    // this list in English.
    static const char *const english[] = {
        "Rent", "Salaries and Wages", "Transport", "Utilities (water, electricity, gas)",
        "Communications (phone, internet)", "Maintenance and Repairs", "Marketing and Advertising",
        "Office Supplies", "Stationery", "Operating Equipment and Tools", "Insurance",
        "Professional Services (consulting, legal, accounting)", "Subscriptions and Cloud Services",
        "Licence Fees and Renewals", "Travel and Hospitality", "Training and Development",
        "Bank Fees and Transfers", "Taxes and Government Fees", "Raw Materials", "Manufacturing Costs",
        "Machine Running Costs", "Inventory and Storage", "Waste/Production Loss", "Sales Commissions",
        "Delivery and Shipping", "Exhibitions and Conferences", "Promotional Print", "Bonuses and Incentives",
        "Internal Hospitality", "Vehicles (fuel, maintenance)", "Subscriptions and Magazines", "Legal Fees",
        "Loan Interest", "Currency Differences", "Accounting Fees", "Losses on Asset Sales", "Bad Debts",
        "Emergency Expenses"};
    // An unknown or empty category gives -1. The list holds 39 names and the English table 38,
    // because the last name, at 38, is itself the "other" entry and takes the fallback below. For
    // example "رواتب وأجور" is at 1 and becomes "Salaries and Wages".
    const qsizetype at = all().indexOf(stored);
    if (at >= 0 && at < 38)
        return builtInText(stored.toUtf8().constData(), english[at]);
    // This text is for display alone: it is spelled differently from the last stored name, so
    // looking it up in all() finds nothing. Compare and filter by the stored name instead.
    return builtInText("أخرى", "Other");
}

QColor colour(const QString &stored)
{
    static const QRgb colours[] = {0xFFF44336, 0xFF2196F3, 0xFF4CAF50, 0xFFFF9800, 0xFF00BCD4, 0xFF795548, 0xFF9C27B0, 0xFF448AFF,
                                   0xFF03A9F4, 0xFF3F51B5, 0xFF009688, 0xFF673AB7, 0xFFE91E63, 0xFFFFC107, 0xFFFF5722, 0xFFCDDC39,
                                   0xFF607D8B, 0xFF9E9E9E, 0xFF795548, 0xFF00BCD4, 0xFF3F51B5, 0xFF2196F3, 0xFF9E9E9E, 0xFF4CAF50,
                                   0xFF2196F3, 0xFF9C27B0, 0xFFE91E63, 0xFFFFC107, 0xFFFF9800, 0xFFF44336, 0xFF2196F3, 0xFF673AB7,
                                   0xFFF44336, 0xFF4CAF50, 0xFF2196F3, 0xFFF44336, 0xFF9E9E9E, 0xFFFF9800};
    // Same lookup and same limit of 38 as displayName(): position 1 gives 0xFF2196F3, while the
    // last name and unknown names get the grey 0xFF9E9E9E. Several categories share a colour, so a
    // colour does not identify its category.
    const qsizetype at = all().indexOf(stored);
    return at >= 0 && at < 38 ? QColor::fromRgba(colours[at]) : QColor::fromRgba(0xFF9E9E9E);
}

} // namespace expense_categories

namespace {

// An absent field and an empty one become the same text, which is why the comparisons below treat
// them as equal.
QString text(const OptText &value)
{
    return value.value_or(QString());
}

double amountOf(const ExpensesModel &e)
{
    bool ok = false;
    const double v = text(e.expenseAmount).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// Carries the outcome of a read from the database worker back to the awaiting coroutine. A missing
// value means the read failed and error holds the user's text; an empty set of rows is still a
// value, so the two cases cannot be confused.
template <class T>
struct Answer {
    std::optional<T> value;
    QString error;
};

// In bytes, 10485760. The limit is also written out in both messages of problem(), so they have to
// change with it.
constexpr qint64 kLargestInvoice = 10 * 1024 * 1024;

// Hands out a reference to the one stored function, so that setOpener() can assign through it and
// later calls of open() use the replacement.
expense_invoice::Opener &opener()
{
    static expense_invoice::Opener current = [](const QString &path) { return paths::openWithDesktop(path); };
    return current;
}

} // namespace

namespace expense_invoice {

// Judges by the first four bytes and not by the file name, so a PDF with a wrong ending is still
// recognised. It works on a short head of the file as well as on its whole content.
bool isPdf(const QByteArray &bytes)
{
    return bytes.startsWith("%PDF");
}

// Returns an empty text when the file can be attached, else the message to show. The cheap tests
// come first: the file must open, must not be empty and may be exactly 10485760 bytes but not one
// more.
QString problem(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestInvoice || file.size() == 0)
        return builtInText("لا يمكن إرفاق الملف: يجب أن يكون صورة أو PDF لا يتجاوز 10 ميغابايت",
                           "The file cannot be attached: it must be a picture or a PDF of at most 10 MB");
    // peek leaves the read position at the start, which the image reader below depends on: it is
    // given the same open file and has to see its header.
    const QByteArray head = file.peek(8);
    if (isPdf(head))
        return {};
    // The content decides here too: canRead asks whether Qt has a reader for this data, without
    // decoding the whole picture.
    QImageReader reader(&file);
    if (reader.canRead())
        return {};
    return builtInText("لا يمكن إرفاق الملف: يجب أن يكون صورة أو PDF لا يتجاوز 10 ميغابايت",
                       "The file cannot be attached: it must be a picture or a PDF of at most 10 MB");
}

void setOpener(Opener o)
{
    // An empty function restores the desktop opener. The stored function is therefore never empty,
    // and open() can call it without a test; calling an empty std::function would throw.
    opener() = o ? std::move(o) : Opener([](const QString &path) { return paths::openWithDesktop(path); });
}

bool open(const QString &path)
{
    return opener()(path);
}

// Writes the bytes to a file in the cache folder, since the viewer needs a path and not bytes. The
// file is left there afterwards, and a later invoice of the same name overwrites it.
bool openPdf(const QByteArray &bytes, const QString &fileName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/invoices");
    QDir().mkpath(folder);
    // Only the last part of the given name is used: "a/b/x.pdf" becomes x.pdf directly inside the
    // invoices folder.
    QFile copy(folder + QLatin1Char('/') + QFileInfo(fileName).fileName());
    // A short write, as on a full disk, counts as a failure, so a cut-off document is not handed
    // to the viewer.
    bool opened = copy.open(QIODevice::WriteOnly | QIODevice::Truncate) && copy.write(bytes) == bytes.size();
    // Closing flushes what is still buffered; the viewer is another program and must find the
    // complete file.
    copy.close();
    opened = opened && open(copy.fileName());
    if (!opened)
        CustomDefaultDialogs::error(trKey("105"), trKey("886"));
    return opened;
}

} // namespace expense_invoice

// ---------------------------------------------------------------------------------------
// The shop's database

QCoro::Task<ExpensesReply> LocalExpensesBackend::load(Json)
{
    // The exception is caught inside the worker's function and travels back as text in Answer, so
    // the coroutine has a single way to learn of a failure. The Json argument of load() is not
    // used here: the local read takes no conditions.
    auto reading = SqliteService::run([]() -> Answer<SqlRows> {
        try {
            return {LocalExpensesData().getData(), {}};
        } catch (const std::exception &e) {
            return {std::nullopt, database_fault::userText(e)};
        }
    });
    Answer<SqlRows> rows = co_await reading;
    ExpensesReply reply;
    if (!rows.value) {
        // Not a shop without expenses: the read failed.
        reply.status = StatusRequest::serverFailure;
        reply.message = rows.error;
        co_return reply;
    }
    reply.status = StatusRequest::success;
    for (const SqlRow &row : *rows.value)
        reply.rows.push_back(ExpensesModel::fromJson(row));
    co_return reply;
}

// The default for a backend that does not page: an untouched reply, without asking any store. A
// backend that reports itself as paged has to override it, as the local one does.
QCoro::Task<ExpensesReply> ExpensesBackend::page(ExpensesFilter, int, int, bool)
{
    co_return ExpensesReply{};
}

QCoro::Task<ExpensesReply> LocalExpensesBackend::page(ExpensesFilter filter, int limit, int offset, bool withSummary)
{
    // The rows become records on the worker too: the interface thread only takes them.
    auto reading = SqliteService::run([filter, limit, offset, withSummary]() -> Answer<ExpensesReply> {
        try {
            LocalExpensesData data;
            ExpensesReply reply;
            for (const SqlRow &row : data.getPage(filter, limit, offset))
                reply.rows.push_back(ExpensesModel::fromJson(row));
            // The summary and the categories cost extra queries and describe the whole filtered
            // set, not this page. The first page asks for them; showMore(), readPageAgain() and
            // the report pass false and leave those fields at their defaults.
            if (withSummary) {
                reply.summary = data.summaryOf(filter);
                reply.categories = data.categories();
            }
            reply.status = StatusRequest::success;
            return {std::move(reply), {}};
        } catch (const std::exception &e) {
            return {std::nullopt, database_fault::userText(e)};
        }
    });
    Answer<ExpensesReply> answer = co_await reading;
    if (!answer.value) {
        ExpensesReply reply;
        reply.status = StatusRequest::serverFailure;
        reply.message = answer.error;
        co_return reply;
    }
    co_return std::move(*answer.value);
}

namespace {

// An expense row as its form names the expense it sent.
QString titleOf(const ExpensesModel &row)
{
    return row.expenseTitle.value_or(QString());
}

// A write of rows on the database worker: one or more rows is stored, none refused without
// a reason, and a thrown error refused in its own words, as the expenses always told it.
WriteResult judgedRows(const std::function<qint64()> &call)
{
    try {
        // The call runs inside the try, so in save() an exception from copying the invoice is
        // reported the same way as one from the database.
        return local_write::ofCount(call());
    } catch (const std::exception &e) {
        return local_write::ofAnswer(Json{{"status", "failure"}, {"message", database_fault::userText(e).toStdString()}});
    }
}

} // namespace

QCoro::Task<WriteResult> LocalExpensesBackend::remove(ExpensesModel expense)
{
    // Only the id is needed here, although the interface passes the whole expense. It is copied
    // into the worker's function; the inner lambda may refer to that copy because judgedRows()
    // calls it before returning.
    const QString id = text(expense.id);
    auto deleting = SqliteService::run([id] { return judgedRows([&id] { return LocalExpensesData().deleteData(id); }); });
    co_return co_await deleting;
}

QCoro::Task<WriteResult> LocalExpensesBackend::save(std::optional<ExpensesModel> edited, ExpenseEntry entry,
                                                    std::optional<QString> file)
{
    // On an edit the invoice starts as the one already stored, so saving without choosing a new
    // file keeps it. A new expense starts with an empty invoice.
    Json row{{"expense_title", entry.title.toStdString()},
             {"expense_description", entry.description.toStdString()},
             {"expense_amount", entry.amount.toStdString()},
             {"expense_category", entry.category.toStdString()},
             {"expense_date", entry.date.toStdString()},
             {"expense_invoice", edited ? text(edited->expenseInvoice).toStdString() : std::string()}};
    // Only an edited expense carries an id; a new one reaches addData() without the key.
    if (edited)
        row["id"] = text(edited->id).toStdString();
    const bool edit = edited.has_value();
    // The lambda is mutable because the invoice's path is known only after the copy is made and is
    // then written into the lambda's own row.
    auto saving = SqliteService::run([row, file, edit]() mutable {
        return judgedRows([&]() -> qint64 {
            if (file) {
                // The copy keeps the file's own ending, so a PDF stays a PDF.
                const QString suffix = QFileInfo(*file).suffix().toLower();
                // The copy comes before the row is written, so the row holds the path of the copy
                // and not that of the file the user picked; if the copy throws, no row is written.
                // The ending is lower-cased, so "Scan.PDF" is saved with "pdf", and a file without
                // an ending gets "png".
                row["expense_invoice"] = ImageService().saveImageToLocal(*file, suffix.isEmpty() ? QStringLiteral("png") : suffix)
                                             .toStdString();
            }
            return edit ? LocalExpensesData().editData(row) : LocalExpensesData().addData(row);
        });
    });
    co_return co_await saving;
}

QCoro::Task<void> LocalExpensesBackend::printReport(expenses_report::Input input)
{
    QCoro::Task<void> printing = expenses_report::print(std::move(input));
    co_await printing;
}

QCoro::Task<std::optional<QByteArray>> LocalExpensesBackend::invoiceBytes(QString stored)
{
    // No value means that there is no path or that the file cannot be opened. A file that opens
    // but is empty gives empty bytes instead, so callers should test the optional and not the
    // size.
    QFile file(stored);
    if (stored.isEmpty() || !file.open(QIODevice::ReadOnly))
        co_return std::nullopt;
    co_return file.readAll();
}

// May be null when no list is registered; reloadList() tests for that.
LocalViewExpensesControllerImp *LocalExpensesBackend::registeredList() const
{
    return Registry::instance().find<LocalViewExpensesControllerImp>();
}

// ---------------------------------------------------------------------------------------
// The list

LocalViewExpensesControllerImp::LocalViewExpensesControllerImp(std::shared_ptr<ExpensesBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_shared<LocalExpensesBackend>())
{
}

void LocalViewExpensesControllerImp::onInit()
{
    // Set before the backend is ready, so a view that appears meanwhile shows loading and not an
    // empty list.
    statusRequest = StatusRequest::loading;
    m_backend->whenReady([this] { getData(); });
}

// No value means that the backend has no branches to filter by. Otherwise it is the current
// choice, where "all" stands for no narrowing.
std::optional<QString> LocalViewExpensesControllerImp::branchFilterValue() const
{
    if (!m_backend->branchState())
        return std::nullopt;
    return selectedBranchFilter;
}

void LocalViewExpensesControllerImp::applyBranchFilter(const QString &branchId)
{
    // An empty id is kept as "all". The choice is not part of currentFilter(), so it takes effect
    // through passes(), on a list held in memory.
    selectedBranchFilter = branchId.isEmpty() ? QStringLiteral("all") : branchId;
    filter();
}

QCoro::Task<void> LocalViewExpensesControllerImp::getData()
{
    if (paged()) {
        QCoro::Task<void> reading = readFirstPage();
        co_await reading;
        co_return;
    }
    // Each list read takes a new number and keeps a copy. If a reload starts while read 5 is
    // waiting, the member becomes 6, and the reply to read 5 is dropped instead of overwriting the
    // newer rows.
    const int generation = ++m_generation;
    statusRequest = StatusRequest::loading;
    update();
    {
        // The controller can be destroyed during an await: the QPointer then becomes null. The
        // shared pointer keeps the backend alive until its call has finished, even without the
        // controller.
        QPointer<LocalViewExpensesControllerImp> self(this);
        std::shared_ptr<ExpensesBackend> source = m_backend;
        QCoro::Task<std::optional<StatusRequest>> before = source->readBeforeList();
        const std::optional<StatusRequest> failed = co_await before;
        // self has to be tested first, because m_generation is itself a member of the object that
        // may be gone.
        if (!self || generation != m_generation)
            co_return;
        if (failed) {
            // The list's read failed with it: never a shop without expenses.
            allExpenses.clear();
            statusRequest = *failed;
            update();
            co_return;
        }
    }
    if (!m_backend->mayList())
        co_return;  // the start-up loads it once it may
    const std::optional<Json> fields = m_backend->listFields();
    if (!fields) {
        // Nothing may be listed (a user without a branch): an empty list, not another's.
        allExpenses.clear();
        statusRequest = StatusRequest::empty;
        narrowInMemory();
        co_return;
    }
    QPointer<LocalViewExpensesControllerImp> self(this);
    std::shared_ptr<ExpensesBackend> source = m_backend;
    QCoro::Task<ExpensesReply> loading = source->load(*fields);
    ExpensesReply reply = co_await loading;
    if (!self || generation != m_generation)
        co_return;
    // An empty list is a valid answer and goes on to narrowInMemory(); any other status than these
    // two ends the read and leaves the rows held so far in place.
    if (reply.status != StatusRequest::success && reply.status != StatusRequest::empty) {
        // A failed read says so instead of loading for ever.
        statusRequest = reply.status;
        if (!reply.message.isEmpty()) {
            console::line(QStringLiteral("❌ ") + reply.message);
            CustomDefaultDialogs::error(trKey("105"), reply.message);
        }
        update();
        co_return;
    }
    // The user sees here whether an expense of unknown outcome was stored. A row left out
    // may have been that one.
    if (reply.whole)
        m_heldRead.read(reply.rows, titleOf);
    allExpenses = std::move(reply.rows);
    // Set before narrowing, because narrowInMemory() ends with update() and the view then has to
    // see the new status together with the new rows.
    statusRequest = reply.status;
    // The filters and the search keep applying after a reload.
    narrowInMemory();
}

ExpensesFilter LocalViewExpensesControllerImp::currentFilter() const
{
    return ExpensesFilter{selectedCategory, fromDate, toDate, searchText};
}

// Reads one page from the start of the filtered set, along with its count, total and categories.
// The argument rows says how long the list should be afterwards, which may be more than the page
// that was read.
QCoro::Task<void> LocalViewExpensesControllerImp::readFirstPage(int rows)
{
    const int generation = ++m_generation;
    // A reload under a filter being changed keeps the rows (and the search field) usable.
    if (statusRequest != StatusRequest::success) {
        statusRequest = StatusRequest::loading;
        update();
    }
    QPointer<LocalViewExpensesControllerImp> self(this);
    std::shared_ptr<ExpensesBackend> source = m_backend;
    QCoro::Task<ExpensesReply> reading = source->page(currentFilter(), kPageSize, 0, true);
    ExpensesReply reply = co_await reading;
    if (!self || generation != m_generation)
        co_return;
    if (!reply.done()) {
        // A reply that is not done must not leave the list in a success state, so a success status
        // is replaced by failure here. The rows shown before are not cleared.
        statusRequest = reply.status == StatusRequest::success ? StatusRequest::failure : reply.status;
        if (!reply.message.isEmpty()) {
            console::line(QStringLiteral("❌ ") + reply.message);
            CustomDefaultDialogs::error(trKey("105"), reply.message);
        }
        update();
        co_return;
    }
    // The list keeps as many rows as it had (a delete keeps its place); those past the
    // first page are read again as they come into view.
    m_heldRead.read(reply.rows, titleOf);
    // The kept length is capped by the new count: if 120 rows were held and the delete leaves 119
    // matches, the list is given 119, so it has no places for rows that no longer exist.
    filteredExpenses.assign(std::move(reply.rows), int(qMin<qint64>(rows, reply.summary.count)));
    m_matchCount = reply.summary.count;
    m_total = reply.summary.total;
    m_categories = reply.categories;
    // Raised when the list is replaced, here and in narrowInMemory(). showMore() and
    // readPageAgain() only fill in rows of the same list and leave it alone.
    ++m_listGeneration;
    statusRequest = StatusRequest::success;
    update();
}

QCoro::Task<void> LocalViewExpensesControllerImp::showMore()
{
    // One read at a time: two at once would start from the same offset and append the same rows
    // twice.
    if (!paged() || m_readingMore || !hasMore())
        co_return;
    m_readingMore = true;
    // Copied without being raised: reading on must not cancel a reload, but a reload must cancel
    // this.
    const int generation = m_generation;
    QPointer<LocalViewExpensesControllerImp> self(this);
    std::shared_ptr<ExpensesBackend> source = m_backend;
    QCoro::Task<ExpensesReply> reading = source->page(currentFilter(), kPageSize, int(filteredExpenses.size()), false);
    ExpensesReply reply = co_await reading;
    if (!self)
        co_return;
    // Cleared before the reply is judged. If it were cleared after the tests below, a failed or
    // outdated reply would block all further reading.
    m_readingMore = false;
    // A reload or another filter meanwhile has read its own first page.
    if (generation != m_generation || !reply.done())
        co_return;
    if (reply.rows.empty()) {
        // Fewer than counted (deleted meanwhile): nothing more to ask for.
        m_matchCount = qint64(filteredExpenses.size());
    }
    filteredExpenses.append(std::move(reply.rows));
    update();
}

// Returns the row if it is held. Otherwise it starts reading that row's page and returns null for
// now; the update() after that read lets the view ask again. Callers must expect null for a row
// inside the list.
const ExpensesModel *LocalViewExpensesControllerImp::expenseAt(int row)
{
    if (const ExpensesModel *held = filteredExpenses.find(row))
        return held;
    if (const int page = filteredExpenses.pageToRead(row); page >= 0 && paged())
        readPageAgain(page);
    return nullptr;
}

QCoro::Task<void> LocalViewExpensesControllerImp::readPageAgain(int page)
{
    // Two numbers guard this read: the row store's own generation, handed back to readDone(), and
    // the controller's, which tells whether the filter or the list was read anew meanwhile.
    const int rows = filteredExpenses.generation();
    const int generation = m_generation;
    QPointer<LocalViewExpensesControllerImp> self(this);
    std::shared_ptr<ExpensesBackend> source = m_backend;
    QCoro::Task<ExpensesReply> reading = source->page(currentFilter(), kPageSize, filteredExpenses.firstOf(page), false);
    ExpensesReply reply = co_await reading;
    // The order matters: readDone() stands before the tests for an outdated or failed reply, so
    // the row store hears that the read has ended in those cases too. It must come after the self
    // test, since filteredExpenses belongs to the controller.
    if (!self || !filteredExpenses.readDone(page, rows) || generation != m_generation || !reply.done())
        co_return;
    filteredExpenses.put(page, std::move(reply.rows));
    update();
}

// Decides for one expense held in memory; all conditions must hold. A paged backend applies
// currentFilter() in its store instead, so a new condition has to be added in both places.
bool LocalViewExpensesControllerImp::passes(const ExpensesModel &e) const
{
    if (!m_backend->keeps(e, selectedBranchFilter))
        return false;
    if (selectedCategory && text(e.expenseCategory) != *selectedCategory)
        return false;
    // Only the first ten characters are read, so a time behind the date does not matter. Both ends
    // of the range are included.
    if (fromDate || toDate) {
        // One date alone is an open-ended range.
        const QDate day = QDate::fromString(text(e.expenseDate).left(10), QStringLiteral("yyyy-MM-dd"));
        // An expense without a readable date drops out as soon as either end is set, but is listed
        // when no range is chosen.
        if (!day.isValid())
            return false;
        if ((fromDate && day < *fromDate) || (toDate && day > *toDate))
            return false;
    }
    // Matches part of the title, the description or the id, ignoring case: "12" finds the expense
    // with id 312.
    if (!searchText.isEmpty()) {
        const QString wanted = searchText.toLower();
        if (!text(e.expenseTitle).toLower().contains(wanted) && !text(e.expenseDescription).toLower().contains(wanted)
            && !text(e.id).toLower().contains(wanted))
            return false;
    }
    return true;
}

// Rebuilds the shown rows, the count, the total and the categories from allExpenses, without a new
// read. Call it after any change to allExpenses or to a filter; it ends with update().
void LocalViewExpensesControllerImp::narrowInMemory()
{
    std::vector<ExpensesModel> kept;
    m_total = 0;
    for (const ExpensesModel &e : allExpenses)
        if (passes(e)) {
            kept.push_back(e);
            m_total += amountOf(e);
        }
    // Held whole: there is no store to read them again from.
    filteredExpenses.assign(std::move(kept), 0, false);
    m_matchCount = qint64(filteredExpenses.size());
    // Taken from every loaded expense and not from the kept ones, so that choosing one category
    // does not remove the others from the choice. They stand in order of first appearance, without
    // duplicates.
    m_categories.clear();
    for (const ExpensesModel &e : allExpenses)
        if (!m_categories.contains(text(e.expenseCategory)))
            m_categories << text(e.expenseCategory);
    ++m_listGeneration;
    update();
}

QCoro::Task<void> LocalViewExpensesControllerImp::filter()
{
    if (!paged()) {
        narrowInMemory();
        co_return;
    }
    QCoro::Task<void> reading = readFirstPage();
    co_await reading;
}

QCoro::Task<void> LocalViewExpensesControllerImp::search(const QString &text)
{
    // The argument is a reference and is copied here, before the first await; it must not be used
    // after one, as the caller's text may be gone by then.
    searchText = text;
    QCoro::Task<void> narrowing = filter();
    co_await narrowing;
}

// Clears the category and the dates only; the search text and the branch stay in force.
QCoro::Task<void> LocalViewExpensesControllerImp::clearFilters()
{
    selectedCategory.reset();
    fromDate.reset();
    toDate.reset();
    QCoro::Task<void> narrowing = filter();
    co_await narrowing;
}

// In a paged list these come from the store with the first page, otherwise from all loaded rows.
QStringList LocalViewExpensesControllerImp::getAvailableCategories() const
{
    return m_categories;
}

QCoro::Task<bool> LocalViewExpensesControllerImp::deleteExpense(QString id)
{
    // Starts as a bare record with just the id and is replaced by the full one if a list holds it,
    // so the delete also works for a row whose page is not held at the moment.
    ExpensesModel expense;
    expense.id = id;
    for (const ExpensesModel &e : allExpenses)
        if (text(e.id) == id)
            expense = e;
    for (const ExpensesModel &e : filteredExpenses)
        if (text(e.id) == id)
            expense = e;
    QPointer<LocalViewExpensesControllerImp> self(this);
    std::shared_ptr<ExpensesBackend> source = m_backend;
    QCoro::Task<WriteResult> deleting = source->remove(expense);
    const WriteResult done = co_await deleting;
    // The list was closed during the delete: the result is still reported, but nothing of the
    // controller may be touched.
    if (!self)
        co_return done.done();
    if (!done.done()) {
        // The row stays: it is still there.
        outcome_unknown::tellNotDone(done, trKey("8"));
        co_return false;
    }
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    if (paged()) {
        // The count, the total and the rows after it come from the store again; as many
        // rows as were read, so the list stays where it was scrolled to.
        QCoro::Task<void> reading = readFirstPage(int(filteredExpenses.size()));
        co_await reading;
        co_return true;
    }
    // Held whole, the list is corrected without reading again; narrowing afterwards recomputes the
    // total, the count and the categories without the deleted row.
    std::erase_if(allExpenses, [&id](const ExpensesModel &e) { return text(e.id) == id; });
    narrowInMemory();
    co_return true;
}

void LocalViewExpensesControllerImp::goToAddExpense()
{
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("ExpensesAdd"));
}

// The expense travels to the form as JSON text under "expenseModel", so a field that toJson()
// leaves out does not reach the form.
void LocalViewExpensesControllerImp::goToEditExpense(const ExpensesModel &expense)
{
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("ExpensesEdit"),
                           QVariantMap{{QStringLiteral("expenseModel"), QVariant::fromValue(json::dump(expense.toJson()))}});
}

QCoro::Task<std::optional<QByteArray>> LocalViewExpensesControllerImp::invoiceOf(ExpensesModel expense, bool *openedAsPdf)
{
    // Set at once, so the caller has a definite answer on the early return as well. The pointer is
    // written again after the await and has to stay valid until the task ends.
    if (openedAsPdf)
        *openedAsPdf = false;
    std::shared_ptr<ExpensesBackend> source = m_backend;
    QCoro::Task<std::optional<QByteArray>> fetching = source->invoiceBytes(text(expense.expenseInvoice));
    std::optional<QByteArray> bytes = co_await fetching;
    // A picture's bytes go back for the caller to draw, and a missing invoice goes back as no
    // value.
    if (!bytes || !expense_invoice::isPdf(*bytes))
        co_return bytes;
    // A PDF is no picture: the system's viewer shows it.
    QString name = QFileInfo(text(expense.expenseInvoice)).fileName();
    // The viewer is chosen by the ending, so a PDF stored under another one is renamed: "scan.dat"
    // of expense 7 is opened as invoice_7.pdf, while "SCAN.PDF" keeps its name.
    if (name.isEmpty() || !name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name = QStringLiteral("invoice_%1.pdf").arg(text(expense.id));
    const bool opened = expense_invoice::openPdf(*bytes, name);
    if (openedAsPdf)
        *openedAsPdf = opened;
    co_return bytes;
}

QCoro::Task<void> LocalViewExpensesControllerImp::printExpensesReport()
{
    // A second press while a report is being made is ignored; the flag is cleared only after
    // printing has returned.
    if (isPrinting)
        co_return;
    isPrinting = true;
    update();
    expenses_report::Input input;
    QPointer<LocalViewExpensesControllerImp> self(this);
    std::shared_ptr<ExpensesBackend> source = m_backend;
    if (paged()) {
        // The report covers every expense the filters keep, not only the pages read.
        QCoro::Task<ExpensesReply> reading = source->page(currentFilter(), 0, 0, false);
        ExpensesReply all = co_await reading;
        if (!self)
            co_return;
        input.expenses = std::move(all.rows);
    } else {
        // A copy, because the report is made across awaits during which the list may be changed.
        input.expenses = filteredExpenses.heldCopy();
    }
    // The filters are printed along with the rows. The company and the pictures are not filled in
    // here; they are left to the printing side.
    input.fromDate = fromDate;
    input.toDate = toDate;
    input.category = selectedCategory;
    QCoro::Task<void> printing = source->printReport(std::move(input));
    co_await printing;
    if (!self)
        co_return;
    isPrinting = false;
    update();
}

// ---------------------------------------------------------------------------------------
// The forms

ExpenseFormController::ExpenseFormController(std::optional<ExpensesModel> edited, std::shared_ptr<ExpensesBackend> backend)
    : m_edited(std::move(edited)), m_backend(backend ? std::move(backend) : std::make_shared<LocalExpensesBackend>())
{
}

void ExpenseFormController::onInit()
{
    titleController = new TextController(this);
    descriptionController = new TextController(this);
    amountController = new TextController(this);
    // The fields are filled before formOpening(), so the backend meets a form that already shows
    // the edited expense.
    if (m_edited) {
        titleController->setText(text(m_edited->expenseTitle));
        descriptionController->setText(text(m_edited->expenseDescription));
        amountController->setText(text(m_edited->expenseAmount));
        if (m_edited->expenseCategory)
            selectedCategory = *m_edited->expenseCategory;
        // A stored date that cannot be read does not replace selectedDate with an invalid one.
        const QDate day = QDate::fromString(text(m_edited->expenseDate).left(10), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            selectedDate = day;
    }
    m_backend->formOpening(m_edited.has_value(), *this);
    initializeFocusNodes();
    requestInitialFocus(focusNode(m_backend->openingField()));
}

// An empty text means that the field is valid, as in the other error methods of this form; save()
// relies on it. The title may have 1 to 100 characters.
QString ExpenseFormController::titleError() const
{
    return validInput(titleController->text(), 1, 100, QString()).value_or(QString());
}

QString ExpenseFormController::descriptionError() const
{
    return validInput(descriptionController->text(), 1, 255, QString()).value_or(QString());
}

QString ExpenseFormController::amountError() const
{
    // The number is tested first, so an empty field gets the message about the number and not the
    // one about length. "0" and "-5" pass this test and are refused by the last one.
    const std::optional<double> amount = number_text::parseNumber(amountController->text());
    if (!amount)
        return trKey("1544");
    if (auto message = validInput(amountController->text(), 1, kAmountMaxLength, QString()))
        return *message;
    // An expense is money paid out: a zero or negative amount would turn the reports.
    if (*amount <= 0)
        return builtInText("يجب أن يكون المبلغ أكبر من صفر", "The amount must be above zero");
    return {};
}

QString ExpenseFormController::categoryError() const
{
    return selectedCategory ? QString() : trKey("894");
}

QString ExpenseFormController::dateError() const
{
    return selectedDate ? QString() : trKey("895");
}

// Keeps the path only if problem() has nothing against the file. A refused file leaves an earlier
// choice in place, and an accepted one clears the earlier error.
bool ExpenseFormController::takeInvoice(const QString &path)
{
    invoiceError = expense_invoice::problem(path);
    if (!invoiceError.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), invoiceError);
        update();
        return false;
    }
    invoiceFile = path;
    update();
    return true;
}

bool ExpenseFormController::dropInvoice(const QStringList &paths)
{
    if (paths.isEmpty())
        return false;
    // Only the first dropped file counts. Its ending is a quick test that refuses without a
    // message; takeInvoice() then judges the content.
    const QString first = paths.first();
    for (const char *ending : {".png", ".jpg", ".jpeg", ".pdf"})
        if (first.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return takeInvoice(first);
    return false;
}

void ExpenseFormController::chooseInvoiceImage()
{
    // The same kinds the drop zone takes and promises.
    if (const std::optional<QString> chosen = fileUploadGallery(invoiceExtensions()))
        takeInvoice(*chosen);
}

// Drops the file chosen in this form only. The invoice already stored with an edited expense
// stays, since the local save() takes it from there.
void ExpenseFormController::removeInvoice()
{
    invoiceFile.reset();
    update();
}

void ExpenseFormController::reloadList()
{
    if (LocalViewExpensesControllerImp *list = m_backend->registeredList())
        list->getData();
}

std::optional<QString> ExpenseFormController::shownBranch() const
{
    // The choice made in the form comes first, then the edited expense's own branch. Choosing no
    // value therefore brings the expense's branch back.
    if (chosenBranch)
        return chosenBranch;
    return m_edited ? m_edited->branchId : std::nullopt;
}

void ExpenseFormController::chooseBranch(const std::optional<QString> &branchId)
{
    chosenBranch = branchId;
    update();
}

// Returns true only when the expense was stored. The checks run in order: a save under way, the
// branch, the fields, then whether anything changed; the backend's save() is reached only after
// all of them.
QCoro::Task<bool> ExpenseFormController::save()
{
    if (statusRequest == StatusRequest::loading)
        co_return false;
    const ExpenseSaveBranch branch = m_backend->saveBranch(m_edited, chosenBranch);
    if (!branch.refusal.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), branch.refusal);
        co_return false;
    }
    // This test also guards the code below: selectedDate and selectedCategory are dereferenced
    // there, and the category and date errors are what make sure that both are set.
    if (!titleError().isEmpty() || !descriptionError().isEmpty() || !amountError().isEmpty() || !categoryError().isEmpty()
        || !dateError().isEmpty()) {
        Q_EMIT validationFailed();
        co_return false;
    }
    const QString list = m_backend->routePrefix() + QStringLiteral("ExpensesView");
    const QString date = selectedDate->toString(QStringLiteral("yyyy-MM-dd"));
    // The texts are compared as typed, so "10" changed to "10.0" counts as a change. The branch
    // counts only if the backend named one, and a newly chosen invoice always counts. Nothing is
    // written for an unchanged expense, hence the false.
    if (m_edited && titleController->text() == text(m_edited->expenseTitle)
        && descriptionController->text() == text(m_edited->expenseDescription)
        && amountController->text() == text(m_edited->expenseAmount) && *selectedCategory == text(m_edited->expenseCategory)
        && date == text(m_edited->expenseDate) && (!branch.branchId || branch.branchId == m_edited->branchId) && !invoiceFile) {
        catalogue_window::replace(list);
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return false;
    }
    // From here on a second call of save() returns at once, so every way out that leaves the form
    // open has to reset the status.
    statusRequest = StatusRequest::loading;
    update();
    const QString amount = number_text::plainText(amountController->text()).value_or(amountController->text());
    ExpenseEntry entry{titleController->text(), descriptionController->text(), amount, *selectedCategory, date,
                       branch.branchId};
    // Built before the send, because the lambda below moves entry away. Absent values are written
    // as empty texts, so a new expense has an empty id.
    const Json record{{"id", m_edited ? text(m_edited->id).toStdString() : std::string()},
                      {"title", entry.title.toStdString()},
                      {"description", entry.description.toStdString()},
                      {"amount", entry.amount.toStdString()},
                      {"category", entry.category.toStdString()},
                      {"date", entry.date.toStdString()},
                      {"branch", entry.branchId.value_or(QString()).toStdString()},
                      {"invoice", invoiceFile.value_or(QString()).toStdString()}};
    QPointer<ExpenseFormController> self(this);
    std::shared_ptr<ExpensesBackend> source = m_backend;
    QCoro::Task<std::optional<WriteResult>> saving =
        unknown_writes::send(this, unknown_writes::kExpense, record, entry.title,
                             [&] { return source->save(m_edited, std::move(entry), invoiceFile); });
    const std::optional<WriteResult> sent = co_await saving;
    // The form was closed while saving; the caller still learns the outcome, but no member may be
    // used.
    if (!self)
        co_return sent && sent->done();
    if (!sent) {
        statusRequest = StatusRequest::none;
        update();
        co_return false;
    }
    const WriteResult &done = *sent;
    if (!done.done()) {
        // The form stays usable with every entry kept; an answer that never came is no
        // failure: it may have been saved.
        statusRequest = StatusRequest::none;
        outcome_unknown::tellNotDone(done, trKey("8"), trKey("8"));
        update();
        co_return false;
    }
    statusRequest = StatusRequest::success;
    // The list page is opened first and the reload asked for afterwards, so registeredList() is
    // looked up once the page change has been made.
    catalogue_window::clearAllAndOpen(list);
    reloadList();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    update();
    co_return true;
}
