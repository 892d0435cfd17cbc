#pragma once

#include "platform/json.h"
#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <QDate>

#include <optional>
#include <utility>

class BranchFilterWidget;
class CustomTableViewScreen;
class HandlingDataView;
class LocalClosuresHistoryControllerImp;
class OnlineClosuresHistoryControllerImp;
class QDialog;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

// The closings history: date filters (and, for an administrator, cashier name and closing
// number), the matching closings with their details and prints, and their totals. Online
// mode shows the server's closings with their branch and an administrator's branch filter.
class LocalClosuresHistoryView : public Page {
    Q_OBJECT
public:
    explicit LocalClosuresHistoryView(QWidget *parent = nullptr);

    LocalClosuresHistoryControllerImp *controller() const { return m_controller; }
    QLineEdit *cashierField() const { return m_cashier; }
    QLineEdit *numberField() const { return m_number; }
    BranchFilterWidget *branchFilter() const { return m_branchFilter; }
    QPushButton *printButton() const { return m_print; }
    CustomTableViewScreen *tableScreen() const { return m_table; }
    QFrame *totalsCard() const { return m_totals; }
    // Sets a date filter as the picker does (nothing clears it).
    void pickDate(bool from, std::optional<QDate> day);
    // The details dialog of one closing (shown modeless in tests).
    QDialog *detailsDialog(const Json &closure);

protected:
    // Online: the server's closings in the Online frame.
    LocalClosuresHistoryView(std::in_place_type_t<OnlineClosuresHistoryControllerImp>, QWidget *parent);
    void retranslate() override;

private:
    void build(MainLayoutFrame::Maker makeFrame);
    void rebuild();
    void chooseDate(bool from);

    LocalClosuresHistoryControllerImp *m_controller = nullptr;
    BranchFilterWidget *m_branchFilter = nullptr;
    // Typing in a search field loads once the typing pauses.
    QTimer *m_typing = nullptr;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    QLineEdit *m_cashier = nullptr;
    QLineEdit *m_number = nullptr;
    QPushButton *m_print = nullptr;
    QLabel *m_filtersTitle = nullptr;
    QLabel *m_badge = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_from = nullptr;
    QPushButton *m_to = nullptr;
    QToolButton *m_clearFrom = nullptr;
    QToolButton *m_clearTo = nullptr;
    QLabel *m_tableTitle = nullptr;
    QLabel *m_empty = nullptr;
    CustomTableViewScreen *m_table = nullptr;
    QFrame *m_totals = nullptr;
    QGridLayout *m_totalsGrid = nullptr;
};

// "/onlineClosuresHistoryView"
class OnlineClosuresHistoryView : public LocalClosuresHistoryView {
    Q_OBJECT
public:
    explicit OnlineClosuresHistoryView(QWidget *parent = nullptr) : LocalClosuresHistoryView(std::in_place_type<OnlineClosuresHistoryControllerImp>, parent) {}
};
