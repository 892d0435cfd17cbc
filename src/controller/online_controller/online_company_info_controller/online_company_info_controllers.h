#pragma once

#include "controller/local_controller/company_info/local_company_info_controllers.h"
#include "core/class/server_write.h"

class Crud;

// The company information kept on the business server, with the logo in its upload
// folder. The texts go under the server's field names, the logo as the upload's file; a
// save is judged by the server's reply and never sent again on its own.
class OnlineCompanyInfoBackend : public CompanyInfoBackend {
public:
    // Without a request class, the one registered for the process at each call.
    explicit OnlineCompanyInfoBackend(Crud *crud = nullptr) : m_crud(crud) {}

    QString routePrefix() const override { return QStringLiteral("/online"); }
    QCoro::Task<CompanyInfoAnswer> load() override;
    bool fetchesLogos() const override { return true; }
    QCoro::Task<std::optional<QByteArray>> fetchLogo(CompanyInfoModel record) override;
    QCoro::Task<WriteResult> store(bool edit, Json row, std::optional<QString> logo) override;
    Reloader viewReloader() const override;

    // The form as posted, in the server's order, from the record by its column names.
    static Json serverForm(bool edit, const Json &row);

private:
    Crud &crud() const;
    Crud *m_crud;
};

// "/onlineCompanyInfoView": the shared view over the server.
class OnlineCompanyInfoViewControllerImp : public LocalViewCompanyInfoControllerImp {
    Q_OBJECT
public:
    explicit OnlineCompanyInfoViewControllerImp(Crud *crud = nullptr)
        : LocalViewCompanyInfoControllerImp(std::make_shared<OnlineCompanyInfoBackend>(crud))
    {
    }
};

// The shared add and edit forms over the server.
class OnlineCompanyInfoFormController : public LocalCompanyInfoFormController {
    Q_OBJECT
public:
    OnlineCompanyInfoFormController(bool edit, QVariantMap arguments, Crud *crud)
        : LocalCompanyInfoFormController(edit, std::move(arguments), std::make_shared<OnlineCompanyInfoBackend>(crud))
    {
    }
};

class OnlineCompanyInfoAddControllerImp : public OnlineCompanyInfoFormController {
    Q_OBJECT
public:
    explicit OnlineCompanyInfoAddControllerImp(Crud *crud = nullptr) : OnlineCompanyInfoFormController(false, {}, crud) {}
    QCoro::Task<> addCompanyInfo() { return save(); }
};

class OnlineCompanyInfoEditControllerImp : public OnlineCompanyInfoFormController {
    Q_OBJECT
public:
    explicit OnlineCompanyInfoEditControllerImp(QVariantMap arguments, Crud *crud = nullptr)
        : OnlineCompanyInfoFormController(true, std::move(arguments), crud)
    {
    }
    QCoro::Task<> editCompanyInfo() { return save(); }
};
