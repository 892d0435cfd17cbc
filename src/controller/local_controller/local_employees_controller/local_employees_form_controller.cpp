/*
 * Fills, checks and stores the employee form, for adding a new employee and for editing a stored
 * one. The text fields, chosen lists, dates, photo and allowance rows live in a shared base
 * controller; the add and edit controllers differ in how they open the form and in what they check
 * before saving. prepareForm() has to run first, because the later steps use the text controllers
 * and lists it creates. A save then goes through readyToSave(), employeeMap() and the coroutine
 * save(), which hands the fields to the payroll backend and either returns to the employee list or
 * leaves the form open with a message. Whatever changes the basic salary or an allowance leads to
 * calculateNetSalary(), so the totals follow the form.
 */
#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "platform/number_text.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"
#include "controller/local_controller/local_employees_controller/payroll_backend.h"
#include "core/class/unknown_writes.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "core/functions/upload_files.h"
#include "data/model/static_employee_data.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QRandomGenerator>

#include <chrono>
#include <cmath>

namespace {

// A missing key and a value that is not a string both give a null text, so a number stored under
// the key reads as empty rather than throwing.
QString str(const Json &map, const char *key)
{
    const auto it = map.find(key);
    return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Text that is no number counts as 0, which suits running totals while the user is still typing.
// Where the difference between 0 and unreadable matters, readyToSave() asks parseNumber itself.
double parsed(const QString &text)
{
    return number_text::parseNumber(text).value_or(0);
}

// Day, month and year without leading zeros: 5 March 2025 gives "5/3/2025". Without a date the
// translated text of noneKey stands in its place.
QString dayText(const std::optional<QDate> &date, const char *noneKey)
{
    if (!date)
        return trKey(noneKey);
    return QStringLiteral("%1/%2/%3").arg(date->day()).arg(date->month()).arg(date->year());
}

// A stored date: "yyyy-MM-dd", or an ISO date-time such as a server's date-time column
// gives ("2024-03-05 00:00:00"), whose day is taken as written.
QDate storedDay(QString text)
{
    // ISO parsing expects a "T" between date and time, so "2024-03-05 00:00:00" becomes
    // "2024-03-05T00:00:00" first. The size test also keeps at(10) inside the text.
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    if (text.size() == 10)
        return QDate::fromString(text, Qt::ISODate);
    // A text that cannot be parsed gives an invalid date, which the caller has to test with
    // isValid().
    return QDateTime::fromString(text, Qt::ISODate).date();
}

// A photo that does not read as a picture: why it is refused. Empty when it reads.
QString photoProblem(const QString &path)
{
    QImageReader reader(path);
    // The reader looks at the format and the size without decoding the whole picture. A folder, a
    // missing path, an unknown format or a picture that reports no size is refused.
    if (QFileInfo(path).isFile() && reader.canRead() && !reader.size().isEmpty())
        return {};
    return builtInText("الملف ليس صورة يمكن قراءتها", "The file is not a picture that can be read");
}

} // namespace

// A null backend is replaced by the local one, so the methods below use m_backend without a null
// test.
LocalEmployeesFormController::LocalEmployeesFormController(std::shared_ptr<PayrollBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_shared<LocalPayrollBackend>())
{
}

LocalEmployeesFormController::~LocalEmployeesFormController() = default;

BranchesMixinBase *LocalEmployeesFormController::movableBranches() const
{
    return m_backend->branchState();
}

// Gives "EMP" and six digits, leading zeros kept, such as "EMP004217". Nothing here checks that
// the code is free: a clash shows up as a duplicate answer in save(), which then draws another.
QString LocalEmployeesFormController::generateEmployeeCode()
{
    // A fresh generator per code, seeded by the platform.
    QRandomGenerator random(QRandomGenerator::system()->generate());
    QString code = QStringLiteral("EMP");
    for (int i = 0; i < 6; ++i)
        code += QChar(u'0' + random.bounded(10));
    return code;
}

void LocalEmployeesFormController::drawEmployeeCode()
{
    // The drawn code is remembered apart from the field, so save() can tell an untouched drawn
    // code from one the user typed.
    m_drawnCode = generateEmployeeCode();
    employeeCodeController->setText(m_drawnCode);
}

void LocalEmployeesFormController::prepareForm()
{
    departmentsList = StaticEmployeeData::getDepartmentsList();
    allowancesList = StaticEmployeeData::getAllowancesList();
    // The loop goes over the addresses of the member pointers, so each member receives its own new
    // controller. They are children of this object and are destroyed with it; a field left out of
    // this list would have no controller when employeeMap() reads it.
    for (TextController **field : {&employeeCodeController, &nameArController, &nameEnController, &emailController,
                                   &phoneController, &addressController, &nationalIdController, &nationalityController,
                                   &basicSalaryController, &bankAccountController, &ibanController,
                                   &emergencyContactController, &emergencyPhoneController, &experienceController,
                                   &notesController})
        *field = new TextController(this);
    // Connected only after the loop has made the controller. From here on every change of the
    // salary text, including one made by loadEmployeeData(), recalculates the totals.
    connect(basicSalaryController, &TextController::textChanged, this, [this] { calculateNetSalary(); });
    formKey = new FormKey(this);
}

// Works the totals out from nothing on each call, so no earlier amount can linger. With a basic
// salary of 3000, an active fixed allowance of 500, a switched-off one of 200 and an active one of
// another type at 10, totalAllowances is 500 and netSalary 3500. A row with an empty type counts
// as fixed, as it does in allowanceList().
void LocalEmployeesFormController::calculateNetSalary()
{
    const double basic = parsed(basicSalaryController ? basicSalaryController->text() : QString());
    totalAllowances = 0;
    // What the salary run pays: the active allowances of a fixed amount; a percentage one
    // is kept with the employee but enters no salary.
    for (const EmployeeAllowanceRow &row : employeeAllowances)
        if (row.active && (row.type.isEmpty() || row.type == QLatin1String("fixed")))
            totalAllowances += parsed(row.amountText);
    netSalary = basic + totalAllowances;
    update();
}

void LocalEmployeesFormController::onDepartmentChanged(const QString &id)
{
    selectedDepartmentId = id;
    // The chosen position belongs to the former department's list, so it is dropped and must be
    // chosen again; readyToSave() insists on one.
    selectedPositionId.reset();
    positionsList = StaticEmployeeData::getPositionsForDepartment(id);
    update();
}

// An empty date leaves the present one as it is, so this method can set or change a date but not
// clear it.
void LocalEmployeesFormController::setDate(bool isHireDate, const std::optional<QDate> &date)
{
    if (!date)
        return;
    (isHireDate ? hireDate : birthDate) = date;
    update();
}

QString LocalEmployeesFormController::getHireDateText() const
{
    return dayText(hireDate, "712");
}

QString LocalEmployeesFormController::getBirthDateText() const
{
    return dayText(birthDate, "713");
}

// Counts full years: the year difference, less one while this year's anniversary is still ahead.
// For 15 June 2000 the answer is 24 on 14 June 2025 and 25 a day later. A date in the future gives
// a negative number.
std::optional<int> LocalEmployeesFormController::yearsSince(const std::optional<QDate> &date, const QDate &today)
{
    if (!date)
        return std::nullopt;
    int years = today.year() - date->year();
    if (today.month() < date->month() || (today.month() == date->month() && today.day() < date->day()))
        --years;
    return years;
}

std::optional<int> LocalEmployeesFormController::calculateAge() const
{
    return yearsSince(birthDate, Clock::current().now().date());
}

std::optional<int> LocalEmployeesFormController::calculateExperienceYears() const
{
    return yearsSince(hireDate, Clock::current().now().date());
}

void LocalEmployeesFormController::choseImage()
{
    const std::optional<QString> chosen = fileUploadGallery();
    // A file that is no picture is refused, and the photo chosen before stays.
    if (chosen) {
        if (const QString problem = photoProblem(*chosen); !problem.isEmpty()) {
            CustomDefaultDialogs::error(trKey("105"), problem);
            return;
        }
    }
    // When no file was chosen this empties imageFile, so a photo picked earlier in the same visit
    // is no longer sent.
    imageFile = chosen;
    update();
}

void LocalEmployeesFormController::addAllowance()
{
    // The new row has no allowance id yet. Until updateAllowance() gives it one, allowanceList()
    // leaves it out of the save.
    EmployeeAllowanceRow row;
    row.controller = new TextController(QStringLiteral("0"), this);
    employeeAllowances.push_back(row);
    update();
}

void LocalEmployeesFormController::removeAllowance(int index)
{
    if (index < 0 || index >= int(employeeAllowances.size()))
        return;
    // deleteLater() puts the deletion off until control is back in the event loop, so an input
    // field still showing this controller is not left with a dead one during the current event.
    employeeAllowances[size_t(index)].controller->deleteLater();
    employeeAllowances.erase(employeeAllowances.begin() + index);
    calculateNetSalary();
}

// Gives the row another allowance from the built-in list. An unknown id changes nothing. The
// amount starts again at 0, because the former one was meant for another allowance and perhaps
// another type.
void LocalEmployeesFormController::updateAllowance(int index, const QString &allowanceId)
{
    if (index < 0 || index >= int(employeeAllowances.size()))
        return;
    const std::optional<Json> entry = StaticEmployeeData::getAllowanceById(allowanceId);
    if (!entry)
        return;
    EmployeeAllowanceRow &row = employeeAllowances[size_t(index)];
    row.allowanceId = str(*entry, "id");
    row.nameAr = str(*entry, "name_ar");
    row.nameEn = str(*entry, "name_en");
    row.type = str(*entry, "type");
    row.amountText = QStringLiteral("0");
    row.controller->clear();
    calculateNetSalary();
}

void LocalEmployeesFormController::setAllowanceAmount(int index, const QString &text)
{
    if (index < 0 || index >= int(employeeAllowances.size()))
        return;
    EmployeeAllowanceRow &row = employeeAllowances[size_t(index)];
    row.amountText = text;
    // The field is written only when its text differs, so an amount that came from typing in that
    // field does not reset it under the user's hands.
    if (row.controller && row.controller->text() != text) {
        // With the signals blocked, listeners of the field do not take this text for a new entry
        // by the user.
        const QSignalBlocker quiet(row.controller);
        row.controller->setText(text);
    }
    calculateNetSalary();
}

// An index outside the list reads as "fixed", while a row whose allowance has not been chosen
// gives its own type, which may be empty.
QString LocalEmployeesFormController::allowanceKind(int index) const
{
    if (index < 0 || index >= int(employeeAllowances.size()))
        return QStringLiteral("fixed");
    return employeeAllowances[size_t(index)].type;
}

void LocalEmployeesFormController::onClose()
{
    for (EmployeeAllowanceRow &row : employeeAllowances)
        if (row.controller)
            row.controller->deleteLater();
    // The rows are emptied along with their controllers, so no row keeps a pointer to an object
    // about to be deleted.
    employeeAllowances.clear();
    FocusNodeMixin<Controller>::onClose();
}

// Runs the checks in order and stops at the first that fails, so the user sees one message at a
// time. Both addEmployee() and editEmployee() call it before the fields are gathered.
bool LocalEmployeesFormController::readyToSave()
{
    if (!formKey || !formKey->validate())
        return false;
    // Only the first gap is named: with neither a position nor a hire date chosen, the message is
    // about the position.
    const char *missing = !selectedDepartmentId ? "717" : !selectedPositionId ? "718" : !hireDate ? "719" : nullptr;
    if (missing) {
        CustomDefaultDialogs::error(trKey("8"), trKey(missing));
        return false;
    }
    // An allowance amount that is no number is said, not dropped on the way to the store.
    for (const EmployeeAllowanceRow &row : employeeAllowances)
        if (row.allowanceId && !row.amountText.trimmed().isEmpty() && !number_text::parseNumber(row.amountText)) {
            CustomDefaultDialogs::error(trKey("8"), trKey("226"));
            return false;
        }
    // No salary is paid below zero: neither the basic salary nor an allowance.
    bool belowZero = parsed(basicSalaryController->text()) < 0;
    // Switched-off rows and rows of any type are tested too, since allowanceList() sends those as
    // well.
    for (const EmployeeAllowanceRow &row : employeeAllowances)
        belowZero = belowZero || parsed(row.amountText) < 0;
    if (belowZero) {
        CustomDefaultDialogs::error(trKey("8"),
                                    builtInText("لا يمكن أن يكون المبلغ أقل من صفر", "The amount cannot be below zero"));
        return false;
    }
    return true;
}

Json LocalEmployeesFormController::allowanceList() const
{
    // Builds the list in the order of the rows. It serves both the "allowances" text in
    // employeeMap() and the list that save() passes to the backend, so the two agree.
    Json list = Json::array();
    for (const EmployeeAllowanceRow &row : employeeAllowances) {
        if (!row.allowanceId)
            continue;
        const double amount = parsed(row.amountText);
        // Written as a negation so that a value that is not a number is left out along with zero
        // and negative amounts. Setting an allowance to 0 therefore takes it out of the saved
        // list.
        if (!(amount > 0))
            continue;
        Json entry = {{"allowance_id", row.allowanceId->toStdString()},
                      {"allowance_amount", json::formNumber(amount).toStdString()},
                      {"allowance_type", row.type.isEmpty() ? "fixed" : row.type.toStdString()}};
        // The list replaces the stored one: a switched-off allowance says so.
        if (!row.active)
            entry["is_active"] = "0";
        list.push_back(std::move(entry));
    }
    return list;
}

// Turns the form into named text fields; a date that is not set becomes an empty text. It reads
// the controllers directly, so prepareForm() must have run.
Json LocalEmployeesFormController::employeeMap() const
{
    auto t = [](const TextController *c) { return c->text().toStdString(); };
    const QString department = selectedDepartmentId.value_or(QString());
    Json map;
    map["employee_code"] = t(employeeCodeController);
    map["name_ar"] = t(nameArController);
    map["name_en"] = t(nameEnController);
    map["email"] = t(emailController);
    map["phone"] = t(phoneController);
    map["address"] = t(addressController);
    map["national_id"] = t(nationalIdController);
    // The form works with ids, but the record holds names. loadEmployeeData() goes the other way
    // and finds the id again by name.
    map["department_name"] = StaticEmployeeData::getDepartmentName(department).toStdString();
    map["position_name"] = StaticEmployeeData::getPositionName(department, selectedPositionId.value_or(QString())).toStdString();
    // The salary is sent in the plain form of the number; a text that has no such form goes out
    // just as it was typed.
    map["basic_salary"] = number_text::plainText(basicSalaryController->text()).value_or(basicSalaryController->text()).toStdString();
    map["hire_date"] = hireDate ? hireDate->toString(QStringLiteral("yyyy-MM-dd")).toStdString() : std::string();
    map["contract_type"] = contractType.toStdString();
    map["employee_status"] = employeeStatus.toStdString();
    map["bank_account"] = t(bankAccountController);
    map["iban"] = t(ibanController);
    map["emergency_contact"] = t(emergencyContactController);
    map["emergency_phone"] = t(emergencyPhoneController);
    map["birth_date"] = birthDate ? birthDate->toString(QStringLiteral("yyyy-MM-dd")).toStdString() : std::string();
    map["gender"] = gender.toStdString();
    map["marital_status"] = maritalStatus.toStdString();
    map["nationality"] = t(nationalityController);
    map["qualification"] = qualification.toStdString();
    map["experience"] = t(experienceController);
    map["notes"] = t(notesController);
    // The rows travel inside this map as one JSON text, not as a nested array.
    map["allowances"] = json::dump(allowanceList()).toStdString();
    return map;
}

// The map is taken by value so that it lives in the coroutine's own frame: the callback below
// refers to it, and the caller's map may be gone by the time the write runs.
QCoro::Task<> LocalEmployeesFormController::save(bool add, Json map, const char *successKey)
{
    // This copy is what unknown_writes receives, with the rows and the photo path added. The map
    // itself goes to the backend unchanged, so a code removed from the record is still sent with
    // the employee.
    Json record = map;
    record["allowance_rows"] = allowanceList();
    record["photo"] = imageFile.value_or(QString()).toStdString();
    // A code the form drew is drawn anew on every visit: the employee held is the one typed.
    if (add && !m_drawnCode.isEmpty() && employeeCodeController->text() == m_drawnCode)
        record.erase("employee_code");
    // The screen can close while the write is under way. The weak pointer turns null then, and the
    // test after the wait comes before any member is touched.
    QPointer<LocalEmployeesFormController> self(this);
    const QString name = translateDatabase(nameArController->text(), nameEnController->text());
    auto saving = unknown_writes::send(this, unknown_writes::kEmployee, record, name, [&] {
        // Set inside the callback, so the form shows loading only when the write is actually
        // started.
        statusRequest = StatusRequest::loading;
        update();
        return m_backend->saveEmployee(add, map, allowanceList(), imageFile);
    });
    const std::optional<WriteResult> sent = co_await saving;
    if (!self || !sent)
        co_return;
    const WriteResult &answer = *sent;
    // Only a write that was not done puts its own status on the form. After any other failure the
    // status goes back to none, which ends the loading state.
    if (!answer.done()) {
        // The form stays usable with what was typed, and says what went wrong.
        statusRequest = answer.verdict == WriteVerdict::notDone ? answer.status() : StatusRequest::none;
        // The reply is first tested to be an object, because value() looks a key up in an object
        // only. When editing, a duplicate answer leaves the code as typed, since it belongs to an
        // existing employee.
        if (answer.verdict == WriteVerdict::refused && answer.reply.is_object()
            && answer.reply.value("status", Json()) == "duplicate_error") {
            // A code the server holds already: a new one is drawn, ready to send again.
            if (add)
                drawEmployeeCode();
            CustomDefaultDialogs::error(trKey("721"), answer.serverMessage);
        } else {
            // Perhaps stored (held): the form keeps what was typed, and the user looks at
            // the list before sending it again.
            if (answer.verdict == WriteVerdict::refused)
                console::line(QStringLiteral("❌ ") + payrollFailureText(answer, "716"));
            tellPayrollNotDone(answer, "716");
        }
        update();
        co_return;
    }
    statusRequest = StatusRequest::success;
    const QString code = QString::fromStdString(answer.reply.value("employee_code", ""));
    // The stored code can differ from the one sent, and the field then shows the stored one.
    if (add && !code.isEmpty() && code != employeeCodeController->text())
        employeeCodeController->setText(code);
    update();
    const QString listRoute = m_backend->routePrefix() + QStringLiteral("EmployeesView");
    // Going back closes the screen that owns this controller: nothing below touches it.
    catalogue_window::back();
    catalogue_window::showSuccessMessage(trKey("24"), trKey(successKey));
    QPointer<LocalEmployeesViewControllerImp> before = m_backend->registeredList();
    // Leaves the success message on screen for one second before the dialog is closed and the list
    // opened.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1000));
    catalogue_window::closeDialog();
    catalogue_window::clearAllAndOpen(listRoute);
    // The list opened above loads itself; one registered before it is reloaded.
    if (before && before->statusRequest != StatusRequest::loading)
        before->getData();
}

// ---------------------------------------------------------------- add

LocalEmployeesAddControllerImp::LocalEmployeesAddControllerImp(std::shared_ptr<PayrollBackend> backend)
    : LocalEmployeesAddController(std::move(backend))
{
}

// The focus nodes must exist before focusNode() is asked for one, so the initial focus comes last.
void LocalEmployeesAddControllerImp::onInit()
{
    backend().addOpening();
    prepareForm();
    drawEmployeeCode();
    initializeFocusNodes();
    requestInitialFocus(focusNode(backend().openingField()));
}

QCoro::Task<> LocalEmployeesAddControllerImp::addEmployee()
{
    // The backend is asked first: when adding is refused altogether, the user is not sent through
    // the field checks for nothing.
    const QString refusal = backend().addRefusal();
    if (!refusal.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), refusal);
        co_return;
    }
    if (!readyToSave())
        co_return;
    auto saving = save(true, backend().addFields(employeeMap()), "720");
    co_await saving;
}

// ---------------------------------------------------------------- edit

LocalEmployeesEditControllerImp::LocalEmployeesEditControllerImp(std::optional<EmployeeModel> argument,
                                                                 std::shared_ptr<PayrollBackend> backend)
    : LocalEmployeesEditController(std::move(backend)), m_argument(std::move(argument))
{
}

void LocalEmployeesEditControllerImp::onInit()
{
    // Has to come before loadEmployeeData(), which writes into the controllers and searches
    // departmentsList.
    prepareForm();
    if (m_argument)
        loadEmployeeData(*m_argument);
    initializeFocusNodes();
    requestInitialFocus(focusNode(backend().openingField()));
    // Comes last so that the backend sees the employee already loaded.
    backend().editOpened(loadedEmployee);
}

void LocalEmployeesEditControllerImp::loadEmployeeData(const EmployeeModel &model)
{
    employeeId = model.id;
    auto fill = [](TextController *c, const OptText &v) { c->setText(v.value_or(QString())); };
    fill(employeeCodeController, model.employeeCode);
    fill(nameArController, model.nameAr);
    fill(nameEnController, model.nameEn);
    fill(emailController, model.email);
    fill(phoneController, model.phone);
    fill(addressController, model.address);
    fill(nationalIdController, model.nationalId);
    fill(basicSalaryController, model.basicSalary);
    fill(bankAccountController, model.bankAccount);
    fill(ibanController, model.iban);
    fill(emergencyContactController, model.emergencyContact);
    fill(emergencyPhoneController, model.emergencyPhone);
    fill(nationalityController, model.nationality);
    fill(experienceController, model.experience);
    fill(notesController, model.notes);
    // These five fallbacks must match those in isDataChanged(). If they differed, an employee
    // stored without one of the values would look changed as soon as the form opened.
    contractType = model.contractType.value_or(QStringLiteral("permanent"));
    employeeStatus = model.employeeStatus.value_or(QStringLiteral("active"));
    gender = model.gender.value_or(QStringLiteral("male"));
    maritalStatus = model.maritalStatus.value_or(QStringLiteral("single"));
    qualification = model.qualification.value_or(QStringLiteral("highSchool"));
    auto readDate = [](const OptText &text, std::optional<QDate> &into, const char *errorKey) {
        // Cleared first, so a missing or unreadable date leaves none behind. An unreadable one is
        // also shown to the user, and an unreadable hire date must be chosen again before
        // readyToSave() lets the form through.
        into.reset();
        if (!text || text->isEmpty())
            return;
        const QDate d = storedDay(*text);
        if (d.isValid())
            into = d;
        else
            CustomDefaultDialogs::error(trKey(errorKey), *text);
    };
    readDate(model.hireDate, hireDate, "727");
    readDate(model.birthDate, birthDate, "728");
    selectedDepartmentId.reset();
    selectedPositionId.reset();
    positionsList.clear();
    // The department comes before the position, because onDepartmentChanged() clears the position
    // and fills the positionsList searched next. A stored name outside the built-in list selects
    // nothing, and the user must then choose a department before saving.
    if (model.departmentName) {
        for (const Json &d : departmentsList)
            if (str(d, "name_ar") == *model.departmentName) {
                onDepartmentChanged(str(d, "id"));
                break;
            }
    }
    if (model.positionName) {
        for (const Json &p : positionsList)
            if (str(p, "name_ar") == *model.positionName) {
                selectedPositionId = str(p, "id");
                break;
            }
    }
    for (EmployeeAllowanceRow &row : employeeAllowances)
        row.controller->deleteLater();
    employeeAllowances.clear();
    for (const EmployeeAllowanceModel &a : model.allowances) {
        if (!a.allowanceId || a.allowanceId->isEmpty())
            continue;
        // An allowance outside the built-in list is kept under its own id: the saved list
        // replaces the stored one, and dropping it here would delete it.
        const std::optional<Json> entry = StaticEmployeeData::getAllowanceById(*a.allowanceId);
        EmployeeAllowanceRow row;
        row.allowanceId = a.allowanceId;
        row.nameAr = entry ? str(*entry, "name_ar") : *a.allowanceId;
        row.nameEn = entry ? str(*entry, "name_en") : *a.allowanceId;
        // A missing flag counts as active; any stored value other than 1 switches the allowance
        // off.
        row.active = a.isActive.value_or(1) == 1;
        row.type = a.allowanceType.value_or(QStringLiteral("fixed"));
        row.amountText = a.allowanceAmount.value_or(QString());
        row.controller = new TextController(row.amountText, this);
        employeeAllowances.push_back(row);
    }
    currentImagePath = model.image;
    // Filling in the basic salary already ran this through textChanged, but before the stored
    // allowances were in place, so the totals are worked out again.
    calculateNetSalary();
    loadedEmployee = model;
}

// Compares the form with the employee as loaded and stops at the first difference. With no
// employee loaded it answers false, and editEmployee() then leaves without saving.
bool LocalEmployeesEditControllerImp::isDataChanged() const
{
    if (!loadedEmployee)
        return false;
    const EmployeeModel &m = *loadedEmployee;
    if (backend().movedElsewhere(m))
        return true;
    const std::pair<const TextController *, OptText> texts[] = {
        {employeeCodeController, m.employeeCode},   {nameArController, m.nameAr},
        {nameEnController, m.nameEn},               {emailController, m.email},
        {phoneController, m.phone},                 {addressController, m.address},
        {nationalIdController, m.nationalId},       {basicSalaryController, m.basicSalary},
        {bankAccountController, m.bankAccount},     {ibanController, m.iban},
        {emergencyContactController, m.emergencyContact}, {emergencyPhoneController, m.emergencyPhone},
        {nationalityController, m.nationality},     {experienceController, m.experience},
        {notesController, m.notes}};
    // A missing stored text equals an empty field, so fields the employee never had do not count
    // as edited.
    for (const auto &[field, stored] : texts)
        if (field->text() != stored.value_or(QString()))
            return true;
    // The department and position are compared as stored: by their Arabic names.
    const QString department = selectedDepartmentId.value_or(QString());
    if (!selectedDepartmentId || StaticEmployeeData::getDepartmentName(department) != m.departmentName)
        return true;
    if (!selectedPositionId
        || StaticEmployeeData::getPositionName(department, *selectedPositionId) != m.positionName)
        return true;
    if (contractType != m.contractType.value_or(QStringLiteral("permanent"))
        || employeeStatus != m.employeeStatus.value_or(QStringLiteral("active"))
        || gender != m.gender.value_or(QStringLiteral("male"))
        || maritalStatus != m.maritalStatus.value_or(QStringLiteral("single"))
        || qualification != m.qualification.value_or(QStringLiteral("highSchool")))
        return true;
    const QString hire = hireDate ? hireDate->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    const QString birth = birthDate ? birthDate->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    if (hire != m.hireDate.value_or(QString()) || birth != m.birthDate.value_or(QString()))
        return true;
    // A newly chosen photo counts as a change by itself; its content is not compared with the
    // stored picture.
    if (imageFile)
        return true;
    if (currentImagePath != m.image)
        return true;
    // The allowance rows count too: a changed allowance is a change worth saving.
    size_t stored = 0;
    // Counts stored allowances by the same rule loadEmployeeData() uses to make rows: those
    // without an id are passed over. A row added but not yet given an allowance makes the sizes
    // differ and so counts as a change.
    for (const EmployeeAllowanceModel &a : m.allowances)
        stored += a.allowanceId && !a.allowanceId->isEmpty();
    if (stored != employeeAllowances.size())
        return true;
    size_t i = 0;
    for (const EmployeeAllowanceModel &a : m.allowances) {
        if (!a.allowanceId || a.allowanceId->isEmpty())
            continue;
        // The equal sizes tested above keep this index in range. Rows are matched by position, and
        // i moves only for stored allowances that have an id.
        const EmployeeAllowanceRow &row = employeeAllowances[i++];
        // Amounts are compared as numbers, so "500" and "500.00" are the same.
        if (row.allowanceId != a.allowanceId || parsed(row.amountText) != parsed(a.allowanceAmount.value_or(QString())))
            return true;
    }
    return false;
}

QCoro::Task<> LocalEmployeesEditControllerImp::editEmployee()
{
    if (!readyToSave())
        co_return;
    // An unchanged form writes nothing: the user goes back to the list with a notice.
    if (!isDataChanged()) {
        catalogue_window::replace(backend().routePrefix() + QStringLiteral("EmployeesView"));
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    // The backend has the last word on what is sent. It answers either with the fields to save or,
    // when they are absent, with the reason shown to the user.
    EmployeeFields fields = backend().editFields(loadedEmployee, employeeId, employeeMap());
    if (!fields.fields) {
        CustomDefaultDialogs::error(trKey("105"), fields.refusal);
        co_return;
    }
    auto saving = save(false, std::move(*fields.fields), "729");
    co_await saving;
}
