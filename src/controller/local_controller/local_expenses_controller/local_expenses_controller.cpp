#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"

#include "controller/local_controller/items/catalogue_window.h"
#include "controller/local_controller/local_expenses_controller/expenses_report.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/upload_files.h"
#include "core/functions/valid_input.h"
#include "core/services/image_service.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QPointer>
#include <QVariant>

#include <exception>

namespace expense_categories {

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
    const qsizetype at = all().indexOf(stored);
    return at >= 0 && at < 38 ? stored : QStringLiteral("أخرى");
}

QColor colour(const QString &stored)
{
    static const QRgb colours[] = {0xFFF44336, 0xFF2196F3, 0xFF4CAF50, 0xFFFF9800, 0xFF00BCD4, 0xFF795548, 0xFF9C27B0, 0xFF448AFF,
                                   0xFF03A9F4, 0xFF3F51B5, 0xFF009688, 0xFF673AB7, 0xFFE91E63, 0xFFFFC107, 0xFFFF5722, 0xFFCDDC39,
                                   0xFF607D8B, 0xFF9E9E9E, 0xFF795548, 0xFF00BCD4, 0xFF3F51B5, 0xFF2196F3, 0xFF9E9E9E, 0xFF4CAF50,
                                   0xFF2196F3, 0xFF9C27B0, 0xFFE91E63, 0xFFFFC107, 0xFFFF9800, 0xFFF44336, 0xFF2196F3, 0xFF673AB7,
                                   0xFFF44336, 0xFF4CAF50, 0xFF2196F3, 0xFFF44336, 0xFF9E9E9E, 0xFFFF9800};
    const qsizetype at = all().indexOf(stored);
    return at >= 0 && at < 38 ? QColor::fromRgba(colours[at]) : QColor::fromRgba(0xFF9E9E9E);
}

} // namespace expense_categories

namespace {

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

template <class T>
struct Answer {
    std::optional<T> value;
    QString error;
};

} // namespace

// ---------------------------------------------------------------------------------------
// The list

void LocalViewExpensesControllerImp::onInit()
{
    getData();
}

QCoro::Task<void> LocalViewExpensesControllerImp::getData()
{
    const int generation = ++m_generation;
    statusRequest = StatusRequest::loading;
    update();
    auto reading = SqliteService::run([]() -> Answer<SqlRows> {
        try {
            return {LocalExpensesData().getData(), {}};
        } catch (const std::exception &e) {
            return {std::nullopt, QString::fromUtf8(e.what())};
        }
    });
    QPointer<LocalViewExpensesControllerImp> self(this);
    Answer<SqlRows> rows = co_await reading;
    if (!self || generation != m_generation)
        co_return;
    if (!rows.value) {
        // A failed read says so instead of loading for ever.
        console::line(QStringLiteral("❌ ") + rows.error);
        statusRequest = StatusRequest::failure;
        CustomDefaultDialogs::error(trKey("105"), rows.error);
        update();
        co_return;
    }
    allExpenses.clear();
    for (const SqlRow &row : *rows.value)
        allExpenses.push_back(ExpensesModel::fromJson(row));
    statusRequest = StatusRequest::success;
    // The filters and the search keep applying after a reload.
    filter();
}

bool LocalViewExpensesControllerImp::passes(const ExpensesModel &e) const
{
    if (selectedCategory && text(e.expenseCategory) != *selectedCategory)
        return false;
    if (fromDate || toDate) {
        // One date alone is an open-ended range.
        const QDate day = QDate::fromString(text(e.expenseDate).left(10), QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid())
            return false;
        if ((fromDate && day < *fromDate) || (toDate && day > *toDate))
            return false;
    }
    if (!searchText.isEmpty()) {
        const QString wanted = searchText.toLower();
        if (!text(e.expenseTitle).toLower().contains(wanted) && !text(e.expenseDescription).toLower().contains(wanted)
            && !text(e.id).toLower().contains(wanted))
            return false;
    }
    return true;
}

void LocalViewExpensesControllerImp::filter()
{
    filteredExpenses.clear();
    for (const ExpensesModel &e : allExpenses)
        if (passes(e))
            filteredExpenses.push_back(e);
    update();
}

void LocalViewExpensesControllerImp::search(const QString &text)
{
    searchText = text;
    filter();
}

void LocalViewExpensesControllerImp::clearFilters()
{
    selectedCategory.reset();
    fromDate.reset();
    toDate.reset();
    filter();
}

QStringList LocalViewExpensesControllerImp::getAvailableCategories() const
{
    QStringList seen;
    for (const ExpensesModel &e : allExpenses)
        if (!seen.contains(text(e.expenseCategory)))
            seen << text(e.expenseCategory);
    return seen;
}

double LocalViewExpensesControllerImp::getTotalAmount() const
{
    double total = 0.0;
    for (const ExpensesModel &e : filteredExpenses)
        total += amountOf(e);
    return total;
}

QCoro::Task<bool> LocalViewExpensesControllerImp::deleteExpense(QString id)
{
    auto deleting = SqliteService::run([id]() -> Answer<qint64> {
        try {
            return {LocalExpensesData().deleteData(id), {}};
        } catch (const std::exception &e) {
            return {std::nullopt, QString::fromUtf8(e.what())};
        }
    });
    QPointer<LocalViewExpensesControllerImp> self(this);
    Answer<qint64> done = co_await deleting;
    if (!self)
        co_return false;
    if (!done.value || *done.value < 1) {
        CustomDefaultDialogs::error(trKey("105"), done.value ? trKey("8") : done.error);
        co_return false;
    }
    std::erase_if(allExpenses, [&id](const ExpensesModel &e) { return text(e.id) == id; });
    filter();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    co_return true;
}

void LocalViewExpensesControllerImp::goToAddExpense()
{
    catalogue_window::push(QStringLiteral("/localExpensesAdd"));
}

void LocalViewExpensesControllerImp::goToEditExpense(const ExpensesModel &expense)
{
    catalogue_window::push(QStringLiteral("/localExpensesEdit"),
                           QVariantMap{{QStringLiteral("expenseModel"), QVariant::fromValue(json::dump(expense.toJson()))}});
}

QCoro::Task<void> LocalViewExpensesControllerImp::printExpensesReport()
{
    if (isPrinting)
        co_return;
    isPrinting = true;
    update();
    expenses_report::Input input;
    input.expenses = filteredExpenses;
    input.fromDate = fromDate;
    input.toDate = toDate;
    input.category = selectedCategory;
    QPointer<LocalViewExpensesControllerImp> self(this);
    co_await expenses_report::print(std::move(input));
    if (!self)
        co_return;
    isPrinting = false;
    update();
}

// ---------------------------------------------------------------------------------------
// The forms

ExpenseFormController::ExpenseFormController(std::optional<ExpensesModel> edited) : m_edited(std::move(edited)) {}

void ExpenseFormController::onInit()
{
    titleController = new TextController(this);
    descriptionController = new TextController(this);
    amountController = new TextController(this);
    if (m_edited) {
        titleController->setText(text(m_edited->expenseTitle));
        descriptionController->setText(text(m_edited->expenseDescription));
        amountController->setText(text(m_edited->expenseAmount));
        if (m_edited->expenseCategory)
            selectedCategory = *m_edited->expenseCategory;
        const QDate day = QDate::fromString(text(m_edited->expenseDate).left(10), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            selectedDate = day;
    }
}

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
    if (auto message = validInput(amountController->text(), 1, 10, QStringLiteral("number")))
        return *message;
    // An expense is money paid out: a zero or negative amount would turn the reports.
    if (amountController->text().trimmed().toDouble() <= 0)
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

bool ExpenseFormController::dropInvoice(const QStringList &paths)
{
    if (paths.isEmpty())
        return false;
    const QString first = paths.first();
    for (const char *ending : {".png", ".jpg", ".jpeg", ".pdf"}) {
        if (first.endsWith(QLatin1String(ending))) {
            invoiceFile = first;
            update();
            return true;
        }
    }
    return false;
}

void ExpenseFormController::chooseInvoiceImage()
{
    invoiceFile = fileUploadGallery();
    update();
}

void ExpenseFormController::removeInvoice()
{
    invoiceFile.reset();
    update();
}

QCoro::Task<bool> ExpenseFormController::save()
{
    if (statusRequest == StatusRequest::loading)
        co_return false;
    if (!titleError().isEmpty() || !descriptionError().isEmpty() || !amountError().isEmpty() || !categoryError().isEmpty()
        || !dateError().isEmpty()) {
        Q_EMIT validationFailed();
        co_return false;
    }
    const QString date = selectedDate->toString(QStringLiteral("yyyy-MM-dd"));
    if (m_edited && titleController->text() == text(m_edited->expenseTitle)
        && descriptionController->text() == text(m_edited->expenseDescription)
        && amountController->text() == text(m_edited->expenseAmount) && *selectedCategory == text(m_edited->expenseCategory)
        && date == text(m_edited->expenseDate) && !invoiceFile) {
        catalogue_window::replace(QStringLiteral("/localExpensesView"));
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return false;
    }
    statusRequest = StatusRequest::loading;
    update();
    Json row{{"expense_title", titleController->text().toStdString()},
             {"expense_description", descriptionController->text().toStdString()},
             {"expense_amount", amountController->text().toStdString()},
             {"expense_category", selectedCategory->toStdString()},
             {"expense_date", date.toStdString()},
             {"expense_invoice", m_edited ? text(m_edited->expenseInvoice).toStdString() : std::string()}};
    if (m_edited)
        row["id"] = text(m_edited->id).toStdString();
    const std::optional<QString> file = invoiceFile;
    const bool edit = m_edited.has_value();
    auto saving = SqliteService::run([row, file, edit]() mutable -> Answer<qint64> {
        try {
            if (file) {
                // The copy keeps the file's own ending, so a PDF stays a PDF.
                const QString suffix = QFileInfo(*file).suffix().toLower();
                row["expense_invoice"] = ImageService().saveImageToLocal(*file, suffix.isEmpty() ? QStringLiteral("png") : suffix)
                                             .toStdString();
            }
            return {edit ? LocalExpensesData().editData(row) : LocalExpensesData().addData(row), {}};
        } catch (const std::exception &e) {
            return {std::nullopt, QString::fromUtf8(e.what())};
        }
    });
    QPointer<ExpenseFormController> self(this);
    Answer<qint64> done = co_await saving;
    if (!self)
        co_return false;
    if (!done.value || *done.value < 1) {
        // The form stays usable with every entry kept.
        statusRequest = StatusRequest::none;
        CustomDefaultDialogs::error(trKey("8"), done.value ? trKey("8") : done.error);
        update();
        co_return false;
    }
    statusRequest = StatusRequest::success;
    catalogue_window::clearAllAndOpen(QStringLiteral("/localExpensesView"));
    if (auto *list = Registry::instance().find<LocalViewExpensesControllerImp>())
        list->getData();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    update();
    co_return true;
}
