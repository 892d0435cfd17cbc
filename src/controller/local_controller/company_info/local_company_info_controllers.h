#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "core/class/status_request.h"
#include "data/model/company_info_model.h"
#include "platform/controller.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

// The company information view: every company_info row, normally one.
class LocalViewCompanyInfoController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;
    virtual QCoro::Task<> getData() = 0;
};

class LocalViewCompanyInfoControllerImp : public LocalViewCompanyInfoController {
    Q_OBJECT
public:
    void onInit() override;

    StatusRequest statusRequest = StatusRequest::none;
    std::vector<CompanyInfoModel> records;

    QCoro::Task<> getData() override;
    virtual void goToAddCompanyInfo();
    virtual void goToEditCompanyInfo(const CompanyInfoModel &model);
    // The record's logo as a picture; a null picture when there is none to show.
    virtual QImage logoPicture(const CompanyInfoModel &record) const;
};

// The add and edit forms of the company information, with the logo.
class LocalCompanyInfoFormController : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    static constexpr qint64 kLargestLogo = 5 * 1024 * 1024;

    LocalCompanyInfoFormController(bool edit, QVariantMap arguments);
    void onInit() override;

    bool isEdit() const { return m_edit; }

    TextController *nameAr = nullptr;
    TextController *nameEn = nullptr;
    TextController *taxNumber = nullptr;
    TextController *address = nullptr;
    TextController *phone = nullptr;
    TextController *returnDate = nullptr;
    TextController *email = nullptr;
    FormKey *formKey = nullptr;
    FocusNode *choseImageFocus = nullptr;
    StatusRequest statusRequest = StatusRequest::none;
    CompanyInfoModel companyInfoModel;   // the edited record
    std::optional<QString> chosenLogo;   // a new logo file
    QString logoError;                   // shown under the logo section

    // The message for a field (by its column), or nothing.
    std::optional<QString> check(const char *column, const QString &text) const;
    bool validate();

    // The chooser's file, or no new logo on cancel. A file that is not a readable
    // picture (or above 5 MB) is refused with logoError.
    void chooseImage();
    // A drop: the first file counts, when it ends in .png, .jpg or .jpeg (any case).
    bool dropImage(const QStringList &paths);
    void _removeImage();
    // Why a file cannot be the logo; empty when it can.
    static QString logoProblem(const QString &path);

    QCoro::Task<> save();

    // The logo stored for the edited record; a null picture when it cannot be shown.
    virtual QCoro::Task<QImage> storedLogo();

protected:
    // What became of a write, as the form reacts to it.
    struct Stored {
        bool done = false;
        StatusRequest status = StatusRequest::none;  // the form's state when not done
        QString told;                                // the error shown, empty for none
    };
    // Writes the record (by its column names, texts trimmed) with the new logo file, if any.
    virtual QCoro::Task<Stored> store(Json row, std::optional<QString> logo);
    virtual QString viewRoute() const { return QStringLiteral("/localCompanyInfoView"); }
    // Loads the company-information screen's controller again; called once the form may
    // be gone, so it holds nothing of the form.
    using Reloader = QCoro::Task<> (*)();
    virtual Reloader viewReloader() const;

private:
    bool takeLogo(const QString &path);

    bool m_edit;
    QVariantMap m_arguments;
};

class LocalAddCompanyInfoControllerImp : public LocalCompanyInfoFormController {
    Q_OBJECT
public:
    LocalAddCompanyInfoControllerImp() : LocalCompanyInfoFormController(false, {}) {}
    QCoro::Task<> addCompanyInfo() { return save(); }
};

class LocalEditCompanyInfoControllerImp : public LocalCompanyInfoFormController {
    Q_OBJECT
public:
    explicit LocalEditCompanyInfoControllerImp(QVariantMap arguments)
        : LocalCompanyInfoFormController(true, std::move(arguments))
    {
    }
    QCoro::Task<> editCompanyInfo() { return save(); }
};
