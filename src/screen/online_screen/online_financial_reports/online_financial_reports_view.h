#pragma once

#include "platform/ui/page.h"

#include <memory>

class BranchFilterWidget;
class FinancialReportsBody;
class MainLayoutFrame;
class OnlineFinancialReportsControllerImp;
class LocalFinancialReportsSource;
class QLabel;

// The Online "Financial Reports" screen: the shared report body over the Online report
// controller, in the Online frame without a title bar. Under the period bar: the branch
// filter (administrators) and the line naming the branch and period chosen.
class OnlineFinancialReportsView : public Page {
    Q_OBJECT
public:
    explicit OnlineFinancialReportsView(QWidget *parent = nullptr);
    ~OnlineFinancialReportsView() override;

    OnlineFinancialReportsControllerImp *controller() const { return m_controller; }
    FinancialReportsBody *body() const { return m_body; }
    BranchFilterWidget *branchFilter() const { return m_branchFilter; }
    QLabel *infoLine() const { return m_info; }
    MainLayoutFrame *frame() const { return m_frame; }

protected:
    void retranslate() override;

private:
    void refreshInfo();

    OnlineFinancialReportsControllerImp *m_controller = nullptr;
    std::unique_ptr<LocalFinancialReportsSource> m_source;
    BranchFilterWidget *m_branchFilter = nullptr;
    QLabel *m_info = nullptr;
    FinancialReportsBody *m_body = nullptr;
    MainLayoutFrame *m_frame = nullptr;
};
