#pragma once

#include "platform/json.h"
#include "platform/ui/page.h"

#include <QVariantMap>

class MainLayoutFrame;
class QPushButton;
class QVBoxLayout;

// The closing just written: its sales, returns and cash, a print of it, and the way home.
class LocalCashierClosureReport : public Page {
    Q_OBJECT
public:
    explicit LocalCashierClosureReport(const QVariantMap &arguments, QWidget *parent = nullptr)
        : LocalCashierClosureReport(arguments, false, parent)
    {
    }
    // Online: the server's closing in the Online frame, printed with the server's company.
    LocalCashierClosureReport(const QVariantMap &arguments, bool online, QWidget *parent = nullptr);

    QPushButton *printButton() const { return m_print; }
    const Json &closure() const { return m_closure; }

protected:
    void retranslate() override;

private:
    void rebuild();

    Json m_closure = Json::object();
    qint64 m_id = 0;
    bool m_online = false;
    MainLayoutFrame *m_frame = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPushButton *m_print = nullptr;
};

// "/onlineCashierClosureReport"
class OnlineCashierClosureReport : public LocalCashierClosureReport {
    Q_OBJECT
public:
    explicit OnlineCashierClosureReport(const QVariantMap &arguments, QWidget *parent = nullptr)
        : LocalCashierClosureReport(arguments, true, parent)
    {
    }
};
