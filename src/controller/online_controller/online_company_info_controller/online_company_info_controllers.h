#pragma once

#include "controller/local_controller/company_info/local_company_info_controllers.h"
#include "core/class/server_write.h"

#include <QImage>

#include <map>

class Crud;

// The company information kept on the business server: the same screens as the shop's
// own record, read from and written to the server, with the logo in its upload folder.
class OnlineCompanyInfoViewControllerImp : public LocalViewCompanyInfoControllerImp {
    Q_OBJECT
public:
    explicit OnlineCompanyInfoViewControllerImp(Crud *crud = nullptr) : m_crud(crud) {}

    QCoro::Task<> getData() override;
    void goToAddCompanyInfo() override;
    void goToEditCompanyInfo(const CompanyInfoModel &model) override;
    // The logo as fetched from the server after the load; null until it arrives.
    QImage logoPicture(const CompanyInfoModel &record) const override;

private:
    QCoro::Task<> loadLogos(quint64 token);
    Crud &crud() const;

    Crud *m_crud;
    RequestTokens m_tokens;
    std::map<QString, QImage> m_logos;
};

// The add and edit forms over the server. The texts go under the server's field names,
// the logo as the upload's file; a save is judged by the server's reply and never sent
// again on its own.
class OnlineCompanyInfoFormController : public LocalCompanyInfoFormController {
    Q_OBJECT
public:
    OnlineCompanyInfoFormController(bool edit, QVariantMap arguments, Crud *crud);

    QCoro::Task<QImage> storedLogo() override;

    // The form as posted, in the server's order, from the record by its column names.
    Json serverForm(const Json &row) const;

protected:
    QCoro::Task<Stored> store(Json row, std::optional<QString> logo) override;
    QString viewRoute() const override { return QStringLiteral("/onlineCompanyInfoView"); }
    Reloader viewReloader() const override;

private:
    Crud &crud() const;
    Crud *m_crud;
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
