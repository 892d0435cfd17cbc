#pragma once

#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"
#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <utility>

class BranchFilterWidget;
class BranchesMixinBase;
class CustomTableViewScreen;
class HandlingDataView;
class MainLayoutFrame;
class QLabel;
class QPushButton;
struct StockModel;

// "/localStockView": the four figures, the low-stock filter, reload and print, and the
// stock entries with their counted-quantity update and adjustment log. Online
// ("/onlineStockView") the same over the server's branches, with an administrator's
// branch filter, the station's branch, the transfer between branches and its log.
class LocalStockView : public Page {
    Q_OBJECT
public:
    explicit LocalStockView(QWidget *parent = nullptr);

    LocalStockViewController *controller() const { return m_controller; }
    CustomTableViewScreen *tableScreen() const { return m_table; }
    QPushButton *lowStockButton() const { return m_low; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *moreButton() const { return m_more; }
    QLabel *figureLabel(int index) const { return m_figures[index]; }
    QLabel *captionLabel() const { return m_caption; }

    // The update dialog of an entry, as the row's edit button opens it.
    void showUpdateDialog(const StockModel &entry);
    // The transfer dialog of an entry (Online).
    void showTransferDialog(const StockModel &entry);
    BranchFilterWidget *branchFilter() const { return m_branchFilter; }
    QLabel *stationBranchLabel() const { return m_station; }

protected:
    // The screen over a controller of type C, in the frame of its mode.
    template <class C>
    LocalStockView(std::in_place_type_t<C>, MainLayoutFrame::Maker makeFrame, QWidget *parent) : Page(parent)
    {
        m_controller = bindController(std::make_unique<C>());
        build(makeFrame);
    }
    void retranslate() override;

private:
    void build(MainLayoutFrame::Maker makeFrame);
    void rebuild();

    LocalStockViewController *m_controller = nullptr;
    BranchesMixinBase *m_branches = nullptr;  // the branch filter's, station's and transfer's; none Local
    BranchFilterWidget *m_branchFilter = nullptr;
    QWidget *m_stationCard = nullptr;
    QLabel *m_stationCaption = nullptr;
    QLabel *m_station = nullptr;
    QLabel *m_allBranches = nullptr;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    CustomTableViewScreen *m_table = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_figures[4] = {};
    QLabel *m_figureNames[4] = {};
    QPushButton *m_low = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_more = nullptr;
};
