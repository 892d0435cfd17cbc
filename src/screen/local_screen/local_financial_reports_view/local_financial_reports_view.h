#pragma once

#include "platform/ui/page.h"

#include <memory>

class FinancialReportsBody;
class LocalFinancialReportsControllerImp;
class LocalFinancialReportsSource;
class MainLayoutFrame;

// The Local "Financial Reports" screen: the shared report body over the Local report
// controller, in the Local frame without a title bar.
class LocalFinancialReportsView : public Page {
    Q_OBJECT
public:
    explicit LocalFinancialReportsView(QWidget *parent = nullptr);
    ~LocalFinancialReportsView() override;

    LocalFinancialReportsControllerImp *controller() const { return m_controller; }
    FinancialReportsBody *body() const { return m_body; }
    MainLayoutFrame *frame() const { return m_frame; }

protected:
    void retranslate() override;

private:
    LocalFinancialReportsControllerImp *m_controller = nullptr;
    std::unique_ptr<LocalFinancialReportsSource> m_source;
    FinancialReportsBody *m_body = nullptr;
    MainLayoutFrame *m_frame = nullptr;
};
