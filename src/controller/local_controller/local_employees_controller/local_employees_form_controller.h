#pragma once

#include "controller/focus_node_mixin.h"
#include "core/class/status_request.h"
#include "data/model/employee_model.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class BranchesMixinBase;
class LocalEmployeesViewControllerImp;
class PayrollBackend;

// One allowance row of the employee form.
struct EmployeeAllowanceRow {
    std::optional<QString> allowanceId;
    QString nameAr;
    QString nameEn;
    QString amountText = QStringLiteral("0");   // as typed (or as stored when loaded)
    QString type = QStringLiteral("fixed");
    TextController *controller = nullptr;        // the amount field, owned by the row
    // A stored allowance that was switched off stays off: an edit keeps it as it was.
    bool active = true;
};

// The state and rules both employee forms share: the fields, the built-in departments,
// positions and allowances, the salary summary, the dates and the photo.
class LocalEmployeesFormController : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    // Without a backend the register is the station's database.
    explicit LocalEmployeesFormController(std::shared_ptr<PayrollBackend> backend = {});
    ~LocalEmployeesFormController() override;

    StatusRequest statusRequest = StatusRequest::none;
    FormKey *formKey = nullptr;
    TextController *employeeCodeController = nullptr, *nameArController = nullptr, *nameEnController = nullptr,
                   *emailController = nullptr, *phoneController = nullptr, *addressController = nullptr,
                   *nationalIdController = nullptr, *nationalityController = nullptr, *basicSalaryController = nullptr,
                   *bankAccountController = nullptr, *ibanController = nullptr, *emergencyContactController = nullptr,
                   *emergencyPhoneController = nullptr, *experienceController = nullptr, *notesController = nullptr;
    std::optional<QString> selectedDepartmentId;
    std::optional<QString> selectedPositionId;
    QString contractType = QStringLiteral("permanent");
    QString employeeStatus = QStringLiteral("active");
    QString gender = QStringLiteral("male");
    QString maritalStatus = QStringLiteral("single");
    QString qualification = QStringLiteral("highSchool");
    std::optional<QDate> hireDate;
    std::optional<QDate> birthDate;
    std::vector<Json> departmentsList;
    std::vector<Json> positionsList;
    std::vector<Json> allowancesList;
    std::vector<EmployeeAllowanceRow> employeeAllowances;
    double totalAllowances = 0;
    double netSalary = 0;
    std::optional<QString> imageFile;   // the photo picked in this visit

    // "EMP" and six digits, drawn by a generator seeded afresh by the platform, so every
    // launch draws other codes.
    static QString generateEmployeeCode();
    void calculateNetSalary();
    void onDepartmentChanged(const QString &id);
    // A date chosen in the picker (nothing: cancelled, no change).
    void setDate(bool isHireDate, const std::optional<QDate> &date);
    QString getHireDateText() const;
    QString getBirthDateText() const;
    std::optional<int> calculateAge() const;
    std::optional<int> calculateExperienceYears() const;
    static std::optional<int> yearsSince(const std::optional<QDate> &date, const QDate &today);
    void choseImage();
    void addAllowance();
    void removeAllowance(int index);
    void updateAllowance(int index, const QString &allowanceId);
    void setAllowanceAmount(int index, const QString &text);
    // The kind of a row's chosen allowance ("fixed" while none is chosen).
    QString allowanceKind(int index) const;

    void onClose() override;

    PayrollBackend &backend() const { return *m_backend; }
    // The branches an administrator moves the employee among (the server's edit form);
    // nothing where the form offers no branch.
    BranchesMixinBase *movableBranches() const;

protected:
    void prepareForm();
    // The checks before a save; false after the message was shown.
    bool readyToSave();
    Json allowanceList() const;
    Json employeeMap() const;
    // Saves off the interface thread (the photo copied into the images folder first) and
    // goes back to the list, or keeps the form with the message. `add`: a new employee.
    QCoro::Task<> save(bool add, Json map, const char *successKey);
    // A mode whose backend reads the controller's own state hands it over once built.
    void setBackend(std::shared_ptr<PayrollBackend> backend) { m_backend = std::move(backend); }
    // Puts a freshly drawn code in the code field, remembered as the form's own.
    void drawEmployeeCode();

private:
    std::shared_ptr<PayrollBackend> m_backend;
    QString m_drawnCode;   // the code the form drew, not one the user typed
};

class LocalEmployeesAddController : public LocalEmployeesFormController {
    Q_OBJECT
public:
    using LocalEmployeesFormController::LocalEmployeesFormController;
    virtual QCoro::Task<> addEmployee() = 0;
};

class LocalEmployeesAddControllerImp : public LocalEmployeesAddController {
    Q_OBJECT
public:
    explicit LocalEmployeesAddControllerImp(std::shared_ptr<PayrollBackend> backend = {});
    void onInit() override;
    QCoro::Task<> addEmployee() override;
};

class LocalEmployeesEditController : public LocalEmployeesFormController {
    Q_OBJECT
public:
    using LocalEmployeesFormController::LocalEmployeesFormController;
    virtual QCoro::Task<> editEmployee() = 0;
};

class LocalEmployeesEditControllerImp : public LocalEmployeesEditController {
    Q_OBJECT
public:
    // The route argument: the employee to change, or nothing (an empty form).
    explicit LocalEmployeesEditControllerImp(std::optional<EmployeeModel> argument = std::nullopt,
                                             std::shared_ptr<PayrollBackend> backend = {});

    void onInit() override;

    std::optional<QString> employeeId;
    std::optional<EmployeeModel> loadedEmployee;
    std::optional<QString> currentImagePath;

    void loadEmployeeData(const EmployeeModel &model);
    bool isDataChanged() const;
    QCoro::Task<> editEmployee() override;

private:
    std::optional<EmployeeModel> m_argument;
};
