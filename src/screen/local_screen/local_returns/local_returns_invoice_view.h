#pragma once

#include "platform/json.h"
#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <QPointer>

#include <memory>
#include <utility>

class HandlingDataView;
class LocalReturnsInvoiceViewController;
class QDialog;
class QHBoxLayout;
class QLabel;
class QListView;
class QPushButton;
class ReturnCardDelegate;
class ReturnCardsModel;
class QVBoxLayout;

// The history of returns of one side: the statistics, the new-return, filter, print and
// refresh actions, and one card per return with its details dialog.
class LocalReturnsInvoiceView : public Page {
    Q_OBJECT
public:
    // Registers a T (an existing registration wins) once the page is built.
    // `makeFrame`: the frame of the side's mode, with its menu.
    template <class T>
    LocalReturnsInvoiceView(std::in_place_type_t<T>, const char *titleKey, QString addRoute,
                            MainLayoutFrame::Maker makeFrame, QWidget *parent = nullptr)
        : Page(parent), m_titleKey(titleKey), m_addRoute(std::move(addRoute)), m_makeFrame(makeFrame)
    {
        m_controller = bindController(std::make_unique<T>());
        build();
    }

    LocalReturnsInvoiceViewController *controller() const { return m_controller; }
    MainLayoutFrame *frame() const { return m_frame; }
    QWidget *listArea() const { return m_list; }
    // The cards, drawn by a delegate from the controller's rows.
    QListView *cards() const { return m_cards; }
    QLabel *statistic(int index) const { return m_stats[index]; }
    QPushButton *printButton() const { return m_print; }

    // The dialogs, built and returned unshown (tests show them modeless).
    QDialog *filterDialog();
    QDialog *printResultsDialog();
    QDialog *instructionsDialog();
    QDialog *detailsDialog();
    // "View Details" of a return card: loads it and opens the dialog.
    void showReturnDetails(qint64 returnId);

protected:
    void retranslate() override;

private:
    void build();
    void rebuild();
    void readMoreNearTheEnd();

    LocalReturnsInvoiceViewController *m_controller = nullptr;
    const char *m_titleKey;
    QString m_addRoute;
    MainLayoutFrame::Maker m_makeFrame = nullptr;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    QLabel *m_notice = nullptr;
    QLabel *m_statLabels[3] = {};
    QLabel *m_stats[3] = {};
    QPushButton *m_new = nullptr;
    QPushButton *m_filter = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_refresh = nullptr;
    QVBoxLayout *m_listHolder = nullptr;
    QPointer<QWidget> m_list;
    QListView *m_cards = nullptr;
    ReturnCardsModel *m_model = nullptr;
    ReturnCardDelegate *m_delegate = nullptr;
};

class LocalReturnsSalesInvoiceView : public LocalReturnsInvoiceView {
    Q_OBJECT
public:
    explicit LocalReturnsSalesInvoiceView(QWidget *parent = nullptr);
};

class LocalReturnsPurchasesInvoiceView : public LocalReturnsInvoiceView {
    Q_OBJECT
public:
    explicit LocalReturnsPurchasesInvoiceView(QWidget *parent = nullptr);
};
