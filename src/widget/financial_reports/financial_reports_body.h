#pragma once

#include "controller/financial_reports/financial_reports_source.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class DateCell;
class HandlingDataView;
class QComboBox;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

// The body of the financial reports screen of either mode: the period bar over the chosen
// report group, the loading layer over both while reports load, and the printing notice
// over everything while a report is printed. An Online screen passes its branch filter
// row, which stands under the bar's controls.
class FinancialReportsBody : public QWidget {
    Q_OBJECT
public:
    explicit FinancialReportsBody(FinancialReportsSource &source, QWidget *filter = nullptr, QWidget *parent = nullptr);

    // Reads the source again; called on every notification of its controller.
    void refresh();
    void retranslate();

    QPushButton *periodButton(const QString &name) const;
    QComboBox *groupChooser() const { return m_groups; }
    DateCell *startBox() const { return m_start; }
    DateCell *endBox() const { return m_end; }
    QPushButton *updateButton() const { return m_update; }
    QToolButton *printButton() const { return m_print; }
    QMenu *printMenu() const { return m_menu; }
    HandlingDataView *overlay() const { return m_overlay; }
    QWidget *printingNotice() const { return m_printing; }
    QWidget *progressNotice() const { return m_progress; }
    QWidget *groupBody() const { return m_groupBody; }
    // True while the group is still to be drawn after a load, or some of its views are.
    bool groupBuilding() const { return m_rebuildQueued || m_partsLeft || m_layerCheckQueued; }
    bool periodBarIsOneRow() const { return m_oneRow; }

    // Fills the print menu as it is built on opening.
    void buildPrintMenu();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBar();
    // A drawing of the group in turns: its views and the steps of their long lists.
    struct Build {
        std::vector<std::function<QWidget *()>> parts;
        std::size_t next = 0;
        std::deque<std::function<void()>> steps;
        std::vector<QPointer<QWidget>> loose;   // built, not yet in the column
        // A view not yet put in place goes with a dropped drawing.
        ~Build()
        {
            for (const QPointer<QWidget> &w : loose)
                if (w && !w->parentWidget())
                    delete w.data();
        }
        int generation = 0;
        int scroll = -1;
    };
    void rebuildGroup(bool inTurns);
    void addGroupPart(std::shared_ptr<Build> build);
    void placeLayers();
    void showLoadingLayer(bool shown);

    FinancialReportsSource &m_source;
    QWidget *m_bar = nullptr;
    QGridLayout *m_barGrid = nullptr;
    QWidget *m_filter = nullptr;
    QWidget *m_periodButtons = nullptr;
    std::map<QString, QPushButton *> m_periods;
    QWidget *m_chooserBox = nullptr;
    QLabel *m_chooserCaption = nullptr;
    QComboBox *m_groups = nullptr;
    DateCell *m_start = nullptr;
    DateCell *m_end = nullptr;
    QPushButton *m_update = nullptr;
    QToolButton *m_print = nullptr;
    QMenu *m_menu = nullptr;
    QScrollArea *m_area = nullptr;
    QVBoxLayout *m_stackColumn = nullptr;
    QPointer<QWidget> m_groupBody;
    // The views of replaced bodies, hidden, deleted one per turn after the drawing.
    std::vector<QPointer<QWidget>> m_oldPieces;
    HandlingDataView *m_overlay = nullptr;
    QWidget *m_printing = nullptr;
    QLabel *m_printingTitle = nullptr;
    QLabel *m_printingWait = nullptr;
    QWidget *m_progress = nullptr;
    QLabel *m_progressText = nullptr;
    bool m_oneRow = true;
    bool m_barPlaced = false;
    int m_builtGroup = -2;
    int m_builtLimit = -1;
    bool m_updatingAll = false;
    bool m_sawLastLoad = false;
    bool m_rebuildQueued = false;
    bool m_drawnOnce = false;
    int m_buildGeneration = 0;
    bool m_partsLeft = false;
    bool m_layerShown = false;
    bool m_layerCheckQueued = false;
    QPointer<QVBoxLayout> m_groupColumn;
};
