#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "core/class/status_request.h"
#include "core/class/unknown_writes.h"
#include "core/class/write_result.h"
#include "data/model/company_info_model.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QByteArray>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// What the company information was answered.
struct CompanyInfoAnswer {
    StatusRequest status = StatusRequest::failure;
    std::vector<CompanyInfoModel> records;
};

// Where the company information lives: the shop's database (Local) or the business server
// (Online). The screens, their checks and the logo rules are the same for both.
class CompanyInfoBackend {
public:
    virtual ~CompanyInfoBackend() = default;

    // "/local" or "/online": the routes of the screens are this and "CompanyInfoView" etc.
    virtual QString routePrefix() const = 0;
    // Every stored record, normally one.
    virtual QCoro::Task<CompanyInfoAnswer> load() = 0;
    // Whether a record's logo is fetched (fetchLogo) rather than at hand (logoAtHand).
    virtual bool fetchesLogos() const = 0;
    virtual QImage logoAtHand(const CompanyInfoModel &record) const { return {}; }
    virtual QCoro::Task<std::optional<QByteArray>> fetchLogo(CompanyInfoModel record);
    // Writes the record (by its column names, texts trimmed) with the new logo file, if any.
    // What became of it, as the form reacts to it.
    virtual QCoro::Task<WriteResult> store(bool edit, Json row, std::optional<QString> logo) = 0;
    // Loads the company-information screen's controller again; called once the form may
    // be gone, so it holds nothing of the form.
    using Reloader = QCoro::Task<> (*)();
    virtual Reloader viewReloader() const = 0;
};

// The shop's database; the logo is a file of the station.
class LocalCompanyInfoBackend : public CompanyInfoBackend {
public:
    QString routePrefix() const override { return QStringLiteral("/local"); }
    QCoro::Task<CompanyInfoAnswer> load() override;
    bool fetchesLogos() const override { return false; }
    QImage logoAtHand(const CompanyInfoModel &record) const override;
    QCoro::Task<WriteResult> store(bool edit, Json row, std::optional<QString> logo) override;
    Reloader viewReloader() const override;
};

// The company information view: every stored record, normally one.
class LocalViewCompanyInfoController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;
    virtual QCoro::Task<> getData() = 0;
};

// The view of both modes over its backend.
class LocalViewCompanyInfoControllerImp : public LocalViewCompanyInfoController {
    Q_OBJECT
public:
    // Without a backend, the shop's database.
    explicit LocalViewCompanyInfoControllerImp(std::shared_ptr<CompanyInfoBackend> backend = nullptr);

    void onInit() override;

    CompanyInfoBackend &backend() const { return *m_backend; }

    StatusRequest statusRequest = StatusRequest::none;
    std::vector<CompanyInfoModel> records;

    QCoro::Task<> getData() override;
    void goToAddCompanyInfo();
    void goToEditCompanyInfo(const CompanyInfoModel &model);
    // The record's logo as a picture; a null picture when there is none to show (a
    // fetched logo: until it arrived).
    QImage logoPicture(const CompanyInfoModel &record) const;

private:
    QCoro::Task<> loadLogos(quint64 token);

    std::shared_ptr<CompanyInfoBackend> m_backend;
    quint64 m_loads = 0;
    std::map<QString, QImage> m_logos;
    // Its first read lets go the company information of unknown outcome it does not show.
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(unknown_writes::kCompanyInfo)}};
};

// The add and edit forms of the company information, with the logo.
class LocalCompanyInfoFormController : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    static constexpr qint64 kLargestLogo = 5 * 1024 * 1024;

    // Without a backend, the shop's database.
    LocalCompanyInfoFormController(bool edit, QVariantMap arguments, std::shared_ptr<CompanyInfoBackend> backend = nullptr);
    void onInit() override;

    bool isEdit() const { return m_edit; }
    CompanyInfoBackend &backend() const { return *m_backend; }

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
    QCoro::Task<QImage> storedLogo();

private:
    bool takeLogo(const QString &path);
    // Writes the record (named `name` in the questions) with the chosen logo; not sent while
    // the same record is held.
    QCoro::Task<WriteResult> send(Json row, QString name);
    QString viewRoute() const { return m_backend->routePrefix() + QStringLiteral("CompanyInfoView"); }

    bool m_edit;
    QVariantMap m_arguments;
    std::shared_ptr<CompanyInfoBackend> m_backend;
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
