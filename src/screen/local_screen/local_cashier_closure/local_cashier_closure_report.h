#pragma once

#include "controller/local_controller/local_cashier_closure_controller/closure_print.h"
#include "platform/json.h"
#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <QVariantMap>

class QPushButton;
class QVBoxLayout;

// The closing just written: its sales, returns and cash, a print of it, and the way home.
class LocalCashierClosureReport : public Page {
    Q_OBJECT
public:
    explicit LocalCashierClosureReport(const QVariantMap &arguments, QWidget *parent = nullptr);

    QPushButton *printButton() const { return m_print; }
    const Json &closure() const { return m_closure; }

protected:
    // The closing of a mode: its home screen, the company its print is headed with and its
    // frame.
    LocalCashierClosureReport(const QVariantMap &arguments, QString homeRoute, closure_print::CompanyReader company,
                              MainLayoutFrame::Maker makeFrame, QWidget *parent);
    void retranslate() override;

private:
    void rebuild();

    Json m_closure = Json::object();
    qint64 m_id = 0;
    QString m_homeRoute;
    closure_print::CompanyReader m_company;
    MainLayoutFrame *m_frame = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPushButton *m_print = nullptr;
};

// "/onlineCashierClosureReport"
class OnlineCashierClosureReport : public LocalCashierClosureReport {
    Q_OBJECT
public:
    // The server's closing in the Online frame, printed with the server's company.
    explicit OnlineCashierClosureReport(const QVariantMap &arguments, QWidget *parent = nullptr);
};
