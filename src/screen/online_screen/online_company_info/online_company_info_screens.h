#pragma once

#include "screen/local_screen/company_info/local_company_info_screens.h"

// "/onlineCompanyInfoView": the company record of the server, with its logo.
class OnlineCompanyInfoView : public LocalCompanyInfoView {
    Q_OBJECT
public:
    explicit OnlineCompanyInfoView(QWidget *parent = nullptr);
};

// "/onlineCompanyInfoAdd": the record with its logo, uploaded to the server.
class OnlineCompanyInfoAdd : public LocalCompanyInfoFormPage {
    Q_OBJECT
public:
    explicit OnlineCompanyInfoAdd(QWidget *parent = nullptr);
};

// "/onlineCompanyInfoEdit", given {"companyInfoModel": the record}.
class OnlineCompanyInfoEdit : public LocalCompanyInfoFormPage {
    Q_OBJECT
public:
    explicit OnlineCompanyInfoEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
};
