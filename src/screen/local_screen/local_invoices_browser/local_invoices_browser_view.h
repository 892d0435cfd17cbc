#pragma once

#include "platform/ui/page.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/main_layout_frame.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>

#include <optional>

class DynamicCurrencyImage;
class HandlingDataView;
class LocalInvoicesBrowser;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// A stepping button of the invoices screen: an icon of 20 on a press area with rounded
// corners; its text is its tooltip and accessible name.
class LocalCustomNavigationButton : public QPushButton {
    Q_OBJECT
public:
    explicit LocalCustomNavigationButton(const QIcon &icon, QWidget *parent = nullptr);
    void setText(const QString &text);
};

// The saved invoices of one side of Local mode: one invoice at a time in a card with
// its lines, stepping, the number search, the four filters with their table and the
// prints. Everything shown is the controller's state; the screen rebuilds at every
// update. The side gives its texts and the section of the invoice's lines.
class LocalInvoicesBrowserView : public Page {
    Q_OBJECT
public:
    // The side's texts (translation keys) and the little that differs on screen.
    struct Side {
        const char *titleKey;
        const char *addKey;            // the button that opens the entry screen
        const char *partyFilterKey;    // placeholder of the customer or supplier filter
        const char *partyHeadingKey;   // its column in the table
        const char *partyCardKey;      // its label on the card
        const char *extraHeadingKey = nullptr;   // a further table column, or none
        bool cardShowsTime = false;    // the card shows the time of saving, not only the day
        bool paymentWords = false;     // the payment filter and column in the reader's words, not the stored ones
        MainLayoutFrame::Maker makeFrame = &MainLayoutFrame::localScreen;   // the frame of the mode
    };

    // Width classes of the search-and-filters box.
    enum class WidthClass { Narrow, Medium, Wide, Large };
    static WidthClass widthClassOf(int width);

    LocalInvoicesBrowser *browser() const { return m_controller; }
    MainLayoutFrame *frame() const { return m_frame; }
    HandlingDataView *overlay() const { return m_overlay; }
    DynamicCurrencyImage *currencyImage() const { return m_currency; }

    // Parts of the screen (tests and the accessibility tree find them by name too).
    LocalCustomNavigationButton *navigationButton(int index) const;   // first, previous, next, last
    QLineEdit *searchField() const { return m_search; }
    QPushButton *addButton() const { return m_addInvoice; }
    QPushButton *fromField() const { return m_from; }
    QPushButton *toField() const { return m_to; }
    QLineEdit *partyField() const { return m_party; }
    QComboBox *paymentField() const { return m_payment; }
    QPushButton *printResultsButton() const { return m_printResults; }
    QPushButton *clearAllButton() const { return m_clearAll; }
    QLabel *statusChip() const { return m_chip; }
    QWidget *tableSection() const { return m_tableSection; }
    CustomDataTable *invoicesTable() const { return m_invoicesTable; }
    QPushButton *showMoreButton() const { return m_showMore; }
    QWidget *invoiceCard() const { return m_card; }
    QWidget *emptyState() const { return m_empty; }
    QPushButton *printInvoiceButton() const { return m_printInvoice; }
    QWidget *detailsWidget() const { return m_details; }

    // The date picker of a date filter: a picked date sets it and filters again.
    void pickDate(bool from, const QDate &date);

    // Back from the sales screen or another one: the invoices are read again.
    void shownAgain() override;

protected:
    LocalInvoicesBrowserView(const Side &side, QWidget *parent);
    // Builds the screen over the controller the side has bound.
    void setUp(LocalInvoicesBrowser *controller);
    // The lines of the shown invoice, made anew at every rebuild of the card.
    virtual QWidget *makeDetailsSection() = 0;
    // A further filter of the side, on its own line under the four; none by default.
    virtual QWidget *makeSideFilter(QWidget *) { return nullptr; }

    void retranslate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildSearchBox();
    void arrange();
    void refresh();
    void refreshFilters();
    void rebuildTable();
    void rebuildCard();
    void openDatePicker(bool from);
    // A sale's cash payment by its choice, as its receipt names it ("Network" for a card).
    QString paymentText(const QString &method, const QString &choice = {}) const;

    Side m_side;
    LocalInvoicesBrowser *m_controller = nullptr;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    DynamicCurrencyImage *m_currency = nullptr;
    QVBoxLayout *m_column = nullptr;
    WidthClass m_widthClass = WidthClass::Wide;
    bool m_wideTotals = true;   // the window is wider than 600

    QWidget *m_searchBox = nullptr;
    QGridLayout *m_topGrid = nullptr;
    QWidget *m_navigation = nullptr;
    QList<LocalCustomNavigationButton *> m_navButtons;
    QLineEdit *m_search = nullptr;
    QPushButton *m_addInvoice = nullptr;
    QLabel *m_filterTitle = nullptr;
    QLabel *m_chip = nullptr;
    QPushButton *m_clearAll = nullptr;
    QGridLayout *m_filterGrid = nullptr;
    QWidget *m_fromBox = nullptr;
    QWidget *m_toBox = nullptr;
    QWidget *m_partyBox = nullptr;
    QWidget *m_paymentBox = nullptr;
    QPushButton *m_from = nullptr;
    QPushButton *m_to = nullptr;
    QToolButton *m_fromClear = nullptr;
    QToolButton *m_toClear = nullptr;
    QLineEdit *m_party = nullptr;
    QToolButton *m_partyClear = nullptr;
    QComboBox *m_payment = nullptr;
    QToolButton *m_paymentClear = nullptr;
    QPushButton *m_printResults = nullptr;
    QWidget *m_sideFilter = nullptr;

    QPointer<QWidget> m_tableSection;
    QPointer<CustomDataTable> m_invoicesTable;
    QPointer<QPushButton> m_showMore;
    QPointer<QWidget> m_card;
    QPointer<QWidget> m_empty;
    QPointer<QPushButton> m_printInvoice;
    QPointer<QWidget> m_details;
};
