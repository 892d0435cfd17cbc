/*
 * Draws an invoices browser: a search box with navigation and filters that is built once, and
 * under it a results table, an invoice card and a details section that refresh() throws away and
 * builds again. Actions of the user go to the controller, whose updated signal leads back to
 * refresh(), which draws the controller's state. What differs between kinds of invoice comes from
 * the Side given to the constructor and from makeSideFilter() and makeDetailsSection(). The
 * constructor makes no widgets, so setUp() has to run before the page is shown, resized or
 * translated. The width of the page picks how arrange() places the same filter widgets.
 */
#include "screen/local_screen/local_invoices_browser/local_invoices_browser_view.h"

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"
#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"
#include "widget/general/handling_data_view.h"
#include "data/model/read_rules.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/json.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "widget/financial_reports/report_kit.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_invoices.h"
#include "widget/general/ui_texts.h"
#include "widget/sales_invoice/local/invoice_dialog_card.h"
#include "widget/general/leading_edge.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kBlue{0x34, 0x98, 0xDB};
const QColor kDeepBlue{0x1E, 0x6F, 0xA8};
const QColor kGreen{0x2E, 0x7D, 0x32};
const QColor kAmber{0xF5, 0x7C, 0x00};
const QColor kChipGrey{0x9E, 0x9E, 0x9E};

using report_kit::setSheet;
using report_kit::SheetsAtEnd;
using ui_texts::money;

// A part already on screen that the filters restyle: a sheet set again unchanged would
// still be worked out again for the part and everything in it.
void restyle(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

using sales_document::datePart;

// The default color is invalid, and then the label gets no sheet and keeps the colour it inherits.
QLabel *textLabel(const QString &text, int size, QFont::Weight weight = QFont::Normal, const QColor &color = {},
                  QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setFont(kit_style::font(size, weight));
    if (color.isValid())
        setSheet(label, QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}

QLabel *iconLabel(const QString &icon, int size, const QColor &color, QWidget *parent = nullptr)
{
    auto *label = new QLabel(parent);
    label->setPixmap(kit_icons::pixmap(icon, size, color));
    setSheet(label, QStringLiteral("background: transparent;"));
    return label;
}

// The box is returned without a parent. It gets one when the layout it is added to belongs to a
// widget, so a caller that doesn't add it has to delete it.
QWidget *amountWithSign(const QString &amount, int size, QFont::Weight weight, const QColor &color)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QLabel *label = textLabel(amount, size, weight, color, box);
    label->setObjectName(QStringLiteral("amount"));
    row->addWidget(label);
    row->addWidget(new DynamicCurrencyImage(24, 24, box));
    return box;
}

QToolButton *clearIcon(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QStringLiteral("✕"));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    setSheet(button, QStringLiteral("QToolButton { color: #E53935; font-weight: bold; border: none; }"));
    return button;
}

// A filter's outlined box (styled through "#dateBox"): the field, then its clear button.
QWidget *filterBox(QWidget *field, QToolButton **clear, QWidget *parent)
{
    // The border is meant for this box alone. refreshFilters() writes it as a "#dateBox" rule,
    // which matches by object name, so the field and the button inside don't get a border each.
    // The name is shared by the date, party and payment boxes.
    auto *holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("dateBox"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(8, 0, 8, 0);
    field->setMinimumHeight(48);
    row->addWidget(field, 1);
    *clear = clearIcon(holder);
    row->addWidget(*clear);
    return holder;
}

// A one-line label cut with an ellipsis when too long, drawn in its own direction so an
// Arabic label keeps its colon at the end.
class TotalLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A QLabel asks for the width of its whole text as its minimum, which would keep the box from
    // ever getting narrow enough to need an ellipsis. Here the floor is one ellipsis plus 4
    // pixels.
    QSize minimumSizeHint() const override { return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + 4, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setLayoutDirection(layoutDirection());
        const QRect r = contentsRect();
        // Only the drawn copy is cut. text() stays whole, so the label shows more again as soon as
        // it gets wider.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
        // visualAlignment() turns a leading alignment into the right side when the label runs
        // right to left; drawItemText() takes the alignment as it is given.
        style()->drawItemText(&p, r, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(), isEnabled(),
                              shown, foregroundRole());
    }
};

// Gives bare declarations without a selector; the caller wraps them in its own rule. `set` means
// the filter has a value, shown by the thicker blue border.
QString boxStyle(bool set)
{
    return set ? QStringLiteral("border: 2px solid #1E88E5; border-radius: 10px; background: white;")
               : QStringLiteral("border: 1px solid #E2E8F0; border-radius: 10px; background: white;");
}

// The "#card" selector keeps the border and the rounding from spreading to the labels and boxes
// laid inside the frame.
QWidget *cardFrame(QWidget *parent = nullptr)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    setSheet(frame, QStringLiteral("#card { background: white; border: 1px solid #E2E8F0; border-radius: 14px; }"));
    return frame;
}

} // namespace

// The classes are tested from the widest down and each bound belongs to the class below it: 1201
// is Large, 1200 is Wide, 900 is Medium, 768 is Wide again and 600 is Narrow. The order of the
// tests matters, because Wide covers two separate ranges.
LocalInvoicesBrowserView::WidthClass LocalInvoicesBrowserView::widthClassOf(int width)
{
    if (width > 1200)
        return WidthClass::Large;
    if (width > 900)
        return WidthClass::Wide;
    if (width > 768)
        return WidthClass::Medium;
    if (width > 600)
        return WidthClass::Wide;   // between the classes: arranged as wide
    return WidthClass::Narrow;
}

LocalInvoicesBrowserView::LocalInvoicesBrowserView(const Side &side, QWidget *parent) : Page(parent), m_side(side) {}

// Call once. The controller is kept as a bare pointer that the handlers read later, so it has to
// live as long as the page takes input. The order below counts: the search box comes before the
// column that holds it is wrapped, and the first refresh() needs the overlay, the frame and the
// filters to exist.
void LocalInvoicesBrowserView::setUp(LocalInvoicesBrowser *controller)
{
    // The parts get their sheets once the screen stands whole, not again at every move.
    const SheetsAtEnd sheets;
    // A hidden currency sign that serves as a picture: rebuildTable() grabs it into a pixmap,
    // since the table draws its cells from text and pictures and not from widgets.
    m_currency = new DynamicCurrencyImage(24, 24, this);
    m_currency->hide();
    m_controller = controller;
    // The callback captures nothing of this page, so it stays valid whatever happens to the page.
    m_controller->setNavigator([](const QString &route) { Router::instance().push(route); });

    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(16);
    m_searchBox = buildSearchBox();
    // The search box keeps slot 0 and the stretch stays last. The rebuilt parts are inserted
    // between them by number, so another widget added here would shift the slots that
    // rebuildTable() and rebuildCard() count on.
    m_column->addWidget(m_searchBox);
    m_column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_overlay = new HandlingDataView(m_controller->statusRequest(), scroll);
    // Reading again from the overlay takes the same path as coming back to the page in
    // shownAgain().
    m_overlay->setReadAgain([this] { m_controller->getData(); });
    // The frame is made without a parent and passes to this page when it is added to the layout
    // below.
    m_frame = m_side.makeFrame(m_overlay, {.showBackButton = true, .title = trKey(m_side.titleKey)}, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    // With `this` as the context the connection ends with the page, so a controller that signals
    // later can't reach a destroyed view.
    connect(m_controller, &Controller::updated, this, [this] { refresh(); });
    // retranslate() ends in refresh(), so this one call sets the fixed texts and also draws the
    // controller's present state. The two grids are still empty until arrange() fills them.
    retranslate();
    arrange();
}

LocalCustomNavigationButton::LocalCustomNavigationButton(const QIcon &icon, QWidget *parent) : QPushButton(parent)
{
    setIcon(icon);
    setIconSize(QSize(20, 20));
    setMinimumHeight(60);
    setCursor(Qt::PointingHandCursor);
    setSheet(this, QStringLiteral("QPushButton { border: 1px solid #E2E8F0; border-radius: 8px; background: #F8FAFC; }"
                                 " QPushButton:hover { background: #E3F2FD; }"));
}

// This hides the setText() of the base class, which isn't virtual. The words go to the tooltip and
// the accessible name, so the button shows its icon alone; the same call through a QPushButton
// pointer would paint the words on the button.
void LocalCustomNavigationButton::setText(const QString &text)
{
    setToolTip(text);
    setAccessibleName(text);
}

// An index outside 0 to 3 gives a null pointer instead of a failed assertion.
LocalCustomNavigationButton *LocalInvoicesBrowserView::navigationButton(int index) const
{
    return m_navButtons.value(index);
}

// Makes the controls and connects them, but leaves the rest to others: words come from
// retranslate(), places from arrange(), and values and visibility from refreshFilters(). A new
// control usually needs a line in each of them.
QWidget *LocalInvoicesBrowserView::buildSearchBox()
{
    auto *box = cardFrame();
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    // Navigation, search and the add button.
    m_navigation = new QWidget(box);
    auto *navRow = new QHBoxLayout(m_navigation);
    navRow->setContentsMargins(0, 0, 0, 0);
    navRow->setSpacing(6);
    // Previous points back the way the language reads: right in Arabic, left in English.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The order is first, previous, next, last. The four connections below and navKeys in
    // retranslate() go by the same positions, so a change here has to be made there too.
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MediaSkipBackward, rtl ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft,
                                            rtl ? QStyle::SP_ArrowLeft : QStyle::SP_ArrowRight, QStyle::SP_MediaSkipForward};
    for (int i = 0; i < 4; ++i) {
        auto *button = new LocalCustomNavigationButton(style()->standardIcon(icons[i]), m_navigation);
        navRow->addWidget(button);
        m_navButtons << button;
    }
    connect(m_navButtons[0], &QPushButton::clicked, this, [this] { m_controller->toFirstInvoice(); });
    connect(m_navButtons[1], &QPushButton::clicked, this, [this] { m_controller->previousInvoice(); });
    connect(m_navButtons[2], &QPushButton::clicked, this, [this] { m_controller->nextInvoice(); });
    connect(m_navButtons[3], &QPushButton::clicked, this, [this] { m_controller->toLastInvoice(); });

    m_search = new QLineEdit(box);
    m_search->setMinimumHeight(60);
    setSheet(m_search, QStringLiteral("QLineEdit { border: 1px solid #E2E8F0; border-radius: 10px; padding: 0 10px; }"
                                           " QLineEdit:focus { border: 2px solid #3498DB; }"));
    QAction *searchAction =
        m_search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kSlate, 20), QLineEdit::LeadingPosition);
    // Pressing the icon filters by the present text again, which typing can't do, since
    // textChanged comes only when the text differs.
    connect(searchAction, &QAction::triggered, this, [this] { m_controller->filterByInvoiceNumber(m_search->text()); });
    // Filters at every change of the text. The text is stored before the filter runs, so a
    // refresh() set off by the filter finds the field and the controller equal and leaves the
    // field alone while the user types.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_controller->setInvoiceSearchText(text);
        m_controller->filterByInvoiceNumber(text);
    });

    m_addInvoice = InvoiceDialogCard::textButton(QString(), kBlue, Qt::white, box);
    m_addInvoice->setMinimumHeight(60);
    m_addInvoice->setIcon(kit_icons::icon(QStringLiteral("receipt_add"), Qt::white, 22));
    connect(m_addInvoice, &QPushButton::clicked, this, [this] { m_controller->goToAddInvoice(); });

    // Stays empty here, because the cells depend on the width class.
    m_topGrid = new QGridLayout;
    m_topGrid->setHorizontalSpacing(12);
    m_topGrid->setVerticalSpacing(10);
    column->addLayout(m_topGrid);

    // The filters.
    auto *header = new QHBoxLayout;
    header->addWidget(iconLabel(QStringLiteral("search"), 22, kBlue, box));
    m_filterTitle = textLabel(QString(), 13, QFont::Bold, kit_style::kDarkText, box);
    header->addWidget(m_filterTitle);
    m_chip = new QLabel(box);
    m_chip->setFont(kit_style::font(9, QFont::DemiBold));
    header->addWidget(m_chip);
    header->addStretch(1);
    m_clearAll = InvoiceDialogCard::textButton(QString(), kit_style::kRed, Qt::white, box);
    m_clearAll->setMinimumHeight(34);
    connect(m_clearAll, &QPushButton::clicked, this, [this] {
        // Without the blocker, emptying the field would run its textChanged handler and apply the
        // filters once before clearAllFilters() does its work. The search field and the payment
        // box need no such step, since refreshFilters() sets them from the controller.
        const QSignalBlocker blocker(m_party);
        m_party->clear();
        m_controller->clearAllFilters();
    });
    header->addWidget(m_clearAll);
    column->addLayout(header);

    // `field` and `clear` are out parameters that point at members of the page, and `from` tells
    // which end of the range the box stands for. The handlers run long after this lambda is gone,
    // so they capture `from` by value.
    auto dateBox = [this, box](QPushButton **field, QToolButton **clear, bool from) {
        *field = new QPushButton(box);
        (*field)->setFlat(true);
        (*field)->setCursor(Qt::PointingHandCursor);
        (*field)->setIcon(kit_icons::icon(QStringLiteral("calendar"), kBlue, 20));
        setSheet((*field), QStringLiteral("QPushButton { border: none; text-align: left; padding: 0 4px; }"));
        QWidget *holder = filterBox(*field, clear, box);
        connect(*field, &QPushButton::clicked, this, [this, from] { openDatePicker(from); });
        // An empty optional lifts this end of the range and leaves the other as it is. The setter
        // and applyFilters() are two steps in all the filter handlers here.
        connect(*clear, &QToolButton::clicked, this, [this, from] {
            if (from)
                m_controller->setFromDate(std::nullopt);
            else
                m_controller->setToDate(std::nullopt);
            m_controller->applyFilters();
        });
        return holder;
    };
    m_fromBox = dateBox(&m_from, &m_fromClear, true);
    m_toBox = dateBox(&m_to, &m_toClear, false);

    m_party = new QLineEdit(box);
    m_party->setFrame(false);
    m_party->addAction(kit_icons::icon(QStringLiteral("person"), kBlue, 20), QLineEdit::LeadingPosition);
    m_partyBox = filterBox(m_party, &m_partyClear, box);
    connect(m_party, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_controller->setPartyName(text);
        m_controller->applyFilters();
    });
    connect(m_partyClear, &QToolButton::clicked, this, [this] {
        // With signals on, clear() would already filter through textChanged, and the two calls
        // below would filter a second time.
        const QSignalBlocker blocker(m_party);
        m_party->clear();
        m_controller->setPartyName(QString());
        m_controller->applyFilters();
    });

    m_payment = new QComboBox(box);
    m_payment->setFrame(false);
    setSheet(m_payment, QStringLiteral("QComboBox { border: none; background: transparent; }"));
    // The item's data is what goes to the controller and what refreshFilters() looks for. The
    // visible text is a placeholder until retranslate() replaces it, so the words may change
    // freely but the data may not.
    m_payment->addItem(kit_icons::icon(QStringLiteral("money"), kGreen, 18), QStringLiteral("cash"), QStringLiteral("cash"));
    m_payment->addItem(kit_icons::icon(QStringLiteral("history"), kAmber, 18), QStringLiteral("deferred"),
                       QStringLiteral("deferred"));
    // No item chosen means no payment filter, and the box then shows its placeholder text. Qt
    // would otherwise have chosen the first item when it was added.
    m_payment->setCurrentIndex(-1);
    m_paymentBox = filterBox(m_payment, &m_paymentClear, box);
    // activated comes from a choice by the user and not from setCurrentIndex(), so setting the box
    // from the controller's state doesn't filter again.
    connect(m_payment, &QComboBox::activated, this, [this](int index) {
        m_controller->setPaymentMethod(m_payment->itemData(index).toString());
        m_controller->applyFilters();
    });
    connect(m_paymentClear, &QToolButton::clicked, this, [this] {
        m_controller->setPaymentMethod(std::nullopt);
        m_controller->applyFilters();
    });

    m_filterGrid = new QGridLayout;
    m_filterGrid->setHorizontalSpacing(12);
    m_filterGrid->setVerticalSpacing(10);
    column->addLayout(m_filterGrid);
    // May be null for a kind of invoice without a filter of its own; the print button then follows
    // the shared filters directly.
    m_sideFilter = makeSideFilter(box);
    if (m_sideFilter)
        column->addWidget(m_sideFilter);

    m_printResults = InvoiceDialogCard::textButton(QString(), kGreen, Qt::white, box);
    m_printResults->setMinimumHeight(48);
    m_printResults->setIcon(kit_icons::icon(QStringLiteral("print"), Qt::white, 20));
    // Both conditions are checked at the click. While a list is printing the button changes its
    // text but stays enabled, so this check is what keeps a second click from starting another
    // print.
    connect(m_printResults, &QPushButton::clicked, this, [this] {
        if (m_controller->filtersActive() && !m_controller->isPrintingList())
            m_controller->printFilteredInvoices();
    });
    column->addWidget(m_printResults);
    return box;
}

void LocalInvoicesBrowserView::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    // 64 equals the margins on both sides of the controls, 16 of the column plus 16 of the search
    // box, twice. A page 1264 wide thus counts as 1200 and is Wide, and one pixel more makes it
    // Large.
    const WidthClass next = widthClassOf(event->size().width() - 64);
    // The totals go by the width of the whole window and not of this page, so this flag can change
    // while the width class stays the same, and the other way round.
    const bool wideTotals = window()->width() > 600;
    // The work is done only when a bound is crossed; otherwise each step of dragging the window's
    // edge would tear down the table and the card. refresh() is needed besides arrange(), because
    // the card reads m_wideTotals only while it is being built.
    if (next != m_widthClass || wideTotals != m_wideTotals) {
        m_widthClass = next;
        m_wideTotals = wideTotals;
        arrange();
        refresh();
    }
}

void LocalInvoicesBrowserView::arrange()
{
    // Moves a widget to its cell for the present class, lifting it out of the one it had before.
    // On the first run it is in no cell yet, which removeWidget() accepts.
    auto place = [](QGridLayout *grid, QWidget *w, int row, int column, int columnSpan = 1) {
        grid->removeWidget(w);
        grid->addWidget(w, row, column, 1, columnSpan);
    };
    // A column keeps its stretch after its widgets have left. Going from Wide to Narrow, columns 1
    // to 3 would still claim their share of the width and squeeze column 0, so all stretches start
    // again from 0.
    for (QGridLayout *grid : {m_topGrid, m_filterGrid})
        for (int c = 0; c < 11; ++c)
            grid->setColumnStretch(c, 0);

    // From Medium up: the navigation buttons at their own width, the search beside them.
    auto navigationBesideSearch = [this, &place] {
        // Undoes the fixed width that Narrow sets. setFixedWidth() sets the minimum and the
        // maximum, so both have to be released or the buttons would stay 40 wide.
        for (LocalCustomNavigationButton *b : m_navButtons)
            b->setMinimumWidth(0), b->setMaximumWidth(QWIDGETSIZE_MAX);
        m_navigation->setMaximumWidth(400);
        place(m_topGrid, m_navigation, 0, 0);
        // An empty alignment lets the navigation fill its cell, up to its maximum of 400, after
        // Narrow had it centred.
        m_topGrid->setAlignment(m_navigation, {});
        place(m_topGrid, m_search, 0, 1);
    };

    switch (m_widthClass) {
    case WidthClass::Narrow:
        // Four buttons of 40 and three gaps of 6 take 178, which fits in the maximum of 200 set
        // below.
        for (LocalCustomNavigationButton *b : m_navButtons)
            b->setFixedWidth(40);
        m_navigation->setMaximumWidth(200);
        place(m_topGrid, m_navigation, 0, 0);
        m_topGrid->setAlignment(m_navigation, Qt::AlignHCenter);
        place(m_topGrid, m_search, 1, 0);
        place(m_topGrid, m_addInvoice, 2, 0);
        m_topGrid->setColumnStretch(0, 1);
        place(m_filterGrid, m_fromBox, 0, 0);
        place(m_filterGrid, m_toBox, 1, 0);
        place(m_filterGrid, m_partyBox, 2, 0);
        place(m_filterGrid, m_paymentBox, 3, 0);
        m_filterGrid->setColumnStretch(0, 1);
        break;
    case WidthClass::Medium:
        navigationBesideSearch();
        place(m_topGrid, m_addInvoice, 1, 0, 2);
        m_topGrid->setColumnStretch(0, 1);
        m_topGrid->setColumnStretch(1, 1);
        place(m_filterGrid, m_fromBox, 0, 0);
        place(m_filterGrid, m_toBox, 0, 1);
        place(m_filterGrid, m_partyBox, 1, 0);
        place(m_filterGrid, m_paymentBox, 1, 1);
        m_filterGrid->setColumnStretch(0, 1);
        m_filterGrid->setColumnStretch(1, 1);
        break;
    // Both classes put the controls in the same cells: one row for navigation, search and adding,
    // and one row for the four filters.
    case WidthClass::Wide:
    case WidthClass::Large:
        navigationBesideSearch();
        place(m_topGrid, m_addInvoice, 0, 2);
        for (int c = 0; c < 3; ++c)
            m_topGrid->setColumnStretch(c, m_widthClass == WidthClass::Large ? 3 : 2);
        place(m_filterGrid, m_fromBox, 0, 0);
        place(m_filterGrid, m_toBox, 0, 1);
        place(m_filterGrid, m_partyBox, 0, 2);
        place(m_filterGrid, m_paymentBox, 0, 3);
        for (int c = 0; c < 3; ++c)
            m_filterGrid->setColumnStretch(c, 2);
        // The payment box gets 3 parts of 9 and each of the other filters 2.
        m_filterGrid->setColumnStretch(3, 3);
        break;
    }
}

namespace {

// Paid by card (or part card): named as its receipt names it, not "Cash".
QString paymentWordOf(const QString &method, const QString &choice)
{
    // Cash with a choice other than "cash_payment" is named by that choice. Cash with an empty
    // choice falls through to the plain cash word, and a method other than cash, even an empty
    // one, gets the second word.
    if (method == QLatin1String("cash") && !choice.isEmpty() && choice != QLatin1String("cash_payment"))
        return sales_document::paymentWord(method, choice);
    return trKey(method == QLatin1String("cash") ? "142" : "143");
}

} // namespace

// Gives the method as it is stored when the Side asks for no words or when there is no method. The
// combo box and the table go through here; rebuildCard() calls paymentWordOf() directly, so its
// payment box shows a word whatever the Side says.
QString LocalInvoicesBrowserView::paymentText(const QString &method, const QString &choice) const
{
    if (!m_side.paymentWords || method.isEmpty())
        return method;
    return paymentWordOf(method, choice);
}

// Sets the texts that depend on the language alone. Those that also depend on the controller, such
// as the chip, the dates and the print button, and the parts under the search box come from the
// refresh() at the end, so that call has to stay.
void LocalInvoicesBrowserView::retranslate()
{
    m_frame->setTitle(trKey(m_side.titleKey));
    const char *navKeys[] = {"239", "240", "241", "242"};
    for (int i = 0; i < 4; ++i) {
        m_navButtons[i]->setText(trKey(navKeys[i]));
    }
    m_search->setPlaceholderText(trKey("209"));
    m_search->setAccessibleName(trKey("209"));
    leading_edge::alignValue(m_search);
    m_addInvoice->setText(trKey(m_side.addKey));
    m_addInvoice->setAccessibleName(trKey(m_side.addKey));
    m_filterTitle->setText(trKey("267"));
    m_clearAll->setText(trKey("270"));
    m_clearAll->setAccessibleName(trKey("270"));
    m_party->setPlaceholderText(trKey(m_side.partyFilterKey));
    m_party->setAccessibleName(trKey(m_side.partyFilterKey));
    leading_edge::alignValue(m_party);
    m_payment->setPlaceholderText(trKey("274"));
    m_payment->setAccessibleName(trKey("274"));
    // Each word is worked out from the item's data and not from its old text, so this can run any
    // number of times and the chosen item stays chosen.
    for (int i = 0; i < m_payment->count(); ++i)
        m_payment->setItemText(i, paymentText(m_payment->itemData(i).toString()));
    // The date buttons get only their accessible names here, because their visible text is either
    // a label or the chosen date, which refreshFilters() decides.
    m_from->setAccessibleName(trKey("271"));
    m_to->setAccessibleName(trKey("272"));
    for (QToolButton *clear : {m_fromClear, m_toClear, m_partyClear, m_paymentClear})
        clear->setAccessibleName(trKey("270"));
    refresh();
}

// Copies the controller's filters into the controls, one way only. It also runs while the
// controller is signalling a change, so a control whose signal leads back to the controller is
// written with its signals blocked.
void LocalInvoicesBrowserView::refreshFilters()
{
    const bool active = m_controller->filtersActive();
    m_chip->setText(QStringLiteral("● ") + trKey(active ? "268" : "269"));
    const QColor chip = active ? kGreen : kChipGrey;
    // The background is the chip's own colour at an alpha of 30 out of 255. HexArgb puts the alpha
    // first, so the green 2E7D32 becomes #1e2e7d32.
    restyle(m_chip, QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 3px 10px;")
                              .arg(chip.name(), QColor(chip.red(), chip.green(), chip.blue(), 30).name(QColor::HexArgb)));
    m_clearAll->setVisible(active);

    // A chosen date replaces the label, brings out the clear button and thickens the border; an
    // empty one undoes all three.
    auto showDate = [](QPushButton *field, QToolButton *clear, QWidget *holder, const std::optional<QDateTime> &date,
                       const QString &label) {
        field->setText(date ? date->toString(QStringLiteral("yyyy-MM-dd")) : label);
        clear->setVisible(date.has_value());
        restyle(holder, QStringLiteral("#dateBox { %1 }").arg(boxStyle(date.has_value())));
    };
    showDate(m_from, m_fromClear, m_fromBox, m_controller->fromDate(), trKey("271"));
    showDate(m_to, m_toClear, m_toBox, m_controller->toDate(), trKey("272"));
    // The text of the party field isn't written back from the controller, unlike the search text.
    // A handler that drops the party name therefore has to empty the field itself, as those of the
    // clear buttons do.
    m_partyClear->setVisible(m_controller->partyName().has_value());
    restyle(m_partyBox, QStringLiteral("#dateBox { %1 }").arg(boxStyle(false)));
    {
        const QSignalBlocker blocker(m_payment);
        const std::optional<QString> method = m_controller->paymentMethod();
        // findData() gives -1 for a method that isn't in the list, which looks the same as no
        // filter: the placeholder shows.
        m_payment->setCurrentIndex(method ? m_payment->findData(*method) : -1);
    }
    m_paymentClear->setVisible(m_controller->paymentMethod().has_value());
    restyle(m_paymentBox, QStringLiteral("#dateBox { %1 }").arg(boxStyle(m_controller->paymentMethod().has_value())));
    // setText() moves the cursor to the end, which would disturb someone typing in the middle of
    // the number. The field is therefore written only when its text and the controller's differ.
    if (m_search->text() != m_controller->invoiceSearchText()) {
        const QSignalBlocker blocker(m_search);
        m_search->setText(m_controller->invoiceSearchText());
    }

    const bool printing = m_controller->isPrintingList();
    m_printResults->setText(printing ? trKey("258") : trKey("273"));
    // The accessible name keeps naming the action while the visible text tells that printing is
    // under way.
    m_printResults->setAccessibleName(trKey("273"));
    m_printResults->setEnabled(active);
    restyle(m_printResults, QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; }")
                                      .arg(active ? kGreen.name() : kChipGrey.name()));
}

// Updates the overlay and the filters in place and rebuilds the rest from nothing. Anything that
// lives only in the rebuilt widgets, such as a scroll position, is lost here.
void LocalInvoicesBrowserView::refresh()
{
    m_overlay->setStatusRequest(m_controller->statusRequest());
    refreshFilters();
    const SheetsAtEnd sheets;
    // The old parts go after the event that rebuilds them (it may be one of their buttons).
    for (QWidget *old : {m_tableSection.data(), m_card.data(), m_empty.data(), static_cast<QWidget *>(m_details.data())}) {
        // Null for a part that the last refresh() didn't build. An existing one is hidden and
        // taken out of the column at once, because deleteLater() acts only when control is back in
        // the event loop, and until then the old part would stand beside the new one.
        if (old) {
            old->hide();
            m_column->removeWidget(old);
            old->deleteLater();
        }
    }
    // All pointers into the old parts are cleared, the buttons inside them too, so nothing reaches
    // a widget that is waiting to be deleted. rebuildCard() also reads m_tableSection to find its
    // slot, so an old value there would put the card in the wrong place.
    m_tableSection = nullptr;
    m_invoicesTable = nullptr;
    m_showMore = nullptr;
    m_card = nullptr;
    m_empty = nullptr;
    m_printInvoice = nullptr;
    m_details = nullptr;
    // A list not read yet, or one that could not be read, shows no empty state: the overlay
    // says it is being read or that the read failed.
    const StatusRequest status = m_controller->statusRequest();
    // An invoice the controller still holds outweighs the status: during a new read, or after one
    // that failed, its card stays on screen instead of vanishing.
    const bool unread = (status == StatusRequest::loading || status == StatusRequest::serverFailure ||
                         status == StatusRequest::offlineFailure) &&
                        !m_controller->shownCard();
    // The table goes first, because the card's slot depends on whether there is a table.
    if (m_controller->filtersActive() && !unread)
        rebuildTable();
    if (!unread)
        rebuildCard();
}

// Shows one of three things in the same frame: a message while the filter is running, a message
// when nothing matched, or the table. The running filter is tested first, so a count of 0 is
// reported as no result only when filtering has ended.
void LocalInvoicesBrowserView::rebuildTable()
{
    auto *section = cardFrame();
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(16, 16, 16, 16);
    const int listed = m_controller->filteredCount();
    auto block = [&](const QString &icon, const QString &text) {
        auto *holder = new QWidget(section);
        holder->setFixedHeight(300);
        auto *inner = new QVBoxLayout(holder);
        inner->addStretch(1);
        inner->addWidget(iconLabel(icon, 48, kChipGrey, holder), 0, Qt::AlignHCenter);
        QLabel *label = textLabel(text, 12, QFont::DemiBold, kit_style::kGreyText, holder);
        label->setObjectName(QStringLiteral("message"));
        inner->addWidget(label, 0, Qt::AlignHCenter);
        inner->addStretch(1);
        column->addWidget(holder);
    };
    if (m_controller->isFiltering()) {
        block(QStringLiteral("history"), trKey("277"));
    } else if (listed == 0) {
        block(QStringLiteral("box"), trKey("276"));
    } else {
        QLabel *title = textLabel(trKey("278") + QStringLiteral("(%1)").arg(listed), 13, QFont::Bold,
                                  kit_style::kDarkText, section);
        title->setObjectName(QStringLiteral("title"));
        column->addWidget(title);
        struct Heading {
            const char *key;
            const char *icon;
        };
        // The headings have to stand in the order in which `describe` appends its cells: number,
        // party, the extra column if the Side has one, date, amount, payment and the button. That
        // makes seven columns with the extra one and six without.
        std::vector<Heading> headings{{"45", "number"}, {m_side.partyHeadingKey, "person"}};
        if (m_side.extraHeadingKey)
            headings.push_back({m_side.extraHeadingKey, "phone"});
        for (const Heading h : {Heading{"89", "calendar"}, Heading{"280", "money"}, Heading{"281", "payments"},
                                Heading{"282", "search"}})
            headings.push_back(h);
        QList<QWidget *> headers;
        for (const Heading &h : headings) {
            auto *cell = new QWidget;
            auto *row = new QHBoxLayout(cell);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(4);
            row->addWidget(iconLabel(QString::fromLatin1(h.icon), 16, kBlue, cell));
            auto *label = new QLabel(trKey(h.key), cell);
            label->setObjectName(QStringLiteral("heading"));
            row->addWidget(label);
            headers << cell;
        }
        // With 120 invoices found and 50 rows allowed, 50 are drawn and the button for more is
        // offered below; with 30 found, all 30 are drawn and there is no button.
        const int shown = std::min<int>(m_controller->shownRows(), listed);
        // The rows are copied out of the controller, because the table keeps `describe` and calls
        // it later, when the controller's list may already be another one. The shared pointer lets
        // copies of the function use one vector.
        auto invoices = std::make_shared<std::vector<InvoiceListRow>>();
        invoices->reserve(shown);
        for (int i = 0; i < shown; ++i)
            invoices->push_back(m_controller->listRow(i));
        // The rows are drawn by the table as they come into view, whatever "Show More" adds.
        const QPixmap sign = m_currency->grab();
        // Turns null when the page is destroyed, so the functions handed to the table can tell and
        // do nothing.
        const QPointer<LocalInvoicesBrowserView> self(this);
        const auto describe = [self, invoices, sign, extra = m_side.extraHeadingKey != nullptr](int i) -> TableRow {
            // An index outside the copied rows, or a page that is gone, gives a row without cells.
            if (!self || i < 0 || i >= int(invoices->size()))
                return {};
            const InvoiceListRow &invoice = (*invoices)[i];
            const qint64 id = invoice.id;
            TableRow cells;
            cells << table_cells::text(QString::number(id), kBlue, kit_style::font(11, QFont::Bold));
            cells << table_cells::text(invoice.party);
            if (extra)
                cells << table_cells::text(invoice.extra);
            cells << table_cells::text(datePart(invoice.createdAt));
            cells << TableCell{{table_cells::textPart(money(invoice.finalAmount), kit_style::kDarkText,
                                                      kit_style::font(10, QFont::Bold)),
                                table_cells::picture(sign, 24)},
                               4};
            const QString method = invoice.paymentMethod;
            // The colour goes by the stored method and not by the word shown, so it is the same in
            // each language. A method other than cash, including an empty one, is amber.
            const QColor tint = method == QLatin1String("cash") ? kGreen : kAmber;
            cells << TableCell{{table_cells::badge(self->paymentText(method, invoice.paymentChoice), tint,
                                                   QColor(tint.red(), tint.green(), tint.blue(), 35), QMargins(8, 2, 8, 2), 8)}};
            CellPart details = table_cells::action(QString(), Qt::white, trKey("282") + QLatin1Char(' ') + QString::number(id), [self, id] {
                if (!self)
                    return;
                // The party field is emptied without its textChanged handler, so showDetails() is
                // the one call this click makes to the controller.
                const QSignalBlocker blocker(self->m_party);
                self->m_party->clear();
                self->m_controller->showDetails(id);
            });
            // A filled button of words, as the card's buttons are.
            details.text = trKey("282");
            details.background = kBlue;
            details.radius = 8;
            details.font = kit_style::font(11, QFont::Bold);
            details.padding = QMargins(16, 4, 16, 4);
            cells << TableCell{{details}};
            return cells;
        };
        m_invoicesTable = new CustomDataTable(headers, {});
        m_invoicesTable->setRowCells(shown, describe);
        auto *scroll = new QScrollArea(section);
        scroll->setWidget(m_invoicesTable);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The vertical scroll bar is off, so the area has to be tall enough for all the rows it
        // holds, or the last ones would be out of reach. Moving up and down is left to the scroll
        // area of the page, and this one moves only sideways.
        scroll->setMinimumHeight(m_invoicesTable->sizeHint().height() + 20);
        column->addWidget(scroll);
        if (m_controller->shownRows() < listed) {
            m_showMore = InvoiceDialogCard::textButton(trKey("294"), Qt::white, kBlue, section);
            connect(m_showMore, &QPushButton::clicked, this, [this] { m_controller->showMore(); });
            column->addWidget(m_showMore);
        }
    }
    m_tableSection = section;
    m_column->insertWidget(1, section);
}

// Draws the invoice the controller holds: a band with number, date and payments, then the
// information boxes, the four totals and, as a separate part, the details section. Without an
// invoice it draws the empty state and stops.
void LocalInvoicesBrowserView::rebuildCard()
{
    // Slot 1 is free when no table was built; otherwise the table has it and the card comes after.
    const int at = m_tableSection ? 2 : 1;
    const std::optional<InvoiceCardData> shown = m_controller->shownCard();
    if (!shown) {
        auto *empty = cardFrame();
        empty->setFixedHeight(400);
        auto *column = new QVBoxLayout(empty);
        column->addStretch(1);
        auto *circle = iconLabel(QStringLiteral("receipt"), 56, kBlue, empty);
        circle->setFixedSize(110, 110);
        circle->setAlignment(Qt::AlignCenter);
        // 55 is half of the 110 set as width and height, which rounds the square into a full
        // circle; the two numbers have to change together.
        setSheet(circle, QStringLiteral("background: #E3F2FD; border-radius: 55px;"));
        column->addWidget(circle, 0, Qt::AlignHCenter);
        column->addWidget(textLabel(trKey("215"), 15, QFont::Bold, kit_style::kDarkText, empty), 0, Qt::AlignHCenter);
        column->addWidget(textLabel(trKey("245"), 11, QFont::Normal, kit_style::kGreyText, empty), 0, Qt::AlignHCenter);
        column->addStretch(1);
        // Returning from here leaves m_card, m_details and m_printInvoice null, so code that uses
        // them has to allow for a screen without an invoice.
        m_empty = empty;
        m_column->insertWidget(at, empty);
        return;
    }
    // Refers to the local copy, which ends with this function. The button handler below outlives
    // it and so asks the controller instead of capturing the invoice.
    const InvoiceCardData &invoice = *shown;
    auto *card = cardFrame();
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);

    // The band.
    auto *band = new QWidget(card);
    band->setObjectName(QStringLiteral("band"));
    band->setAttribute(Qt::WA_StyledBackground);
    setSheet(band, QStringLiteral("#band { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2);"
                                       " border-top-left-radius: 14px; border-top-right-radius: 14px; }")
                            .arg(kBlue.name(), kDeepBlue.name()));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(18, 16, 18, 16);
    bandRow->setSpacing(14);
    bandRow->addWidget(iconLabel(QStringLiteral("receipt"), 36, Qt::white, band), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    QLabel *number = textLabel(trKey("243") + QString::number(invoice.id), 16, QFont::Bold, Qt::white, band);
    number->setObjectName(QStringLiteral("number"));
    titles->addWidget(number);
    // A text of digits runs left to right: the layout keeps it on the reading side.
    QString created = datePart(invoice.createdAt);
    if (m_side.cardShowsTime) {
        // The time of saving tells how long the lines stay open to changes.
        const OptDateTime saved = invoice.createdAt ? field::parseDateTime(*invoice.createdAt) : std::nullopt;
        // A stored time that can't be parsed is shown as it was stored, and a missing one gives an
        // empty line.
        created = saved ? saved->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : invoice.createdAt.value_or(QString());
    }
    titles->addWidget(textLabel(created, 11, QFont::Normal, QColor(0xE3, 0xF2, 0xFD), band), 0,
                      Qt::AlignLeading);
    if (!invoice.payments.empty()) {
        auto *heading = new QHBoxLayout;
        heading->addWidget(textLabel(trKey("291"), 11, QFont::Bold, Qt::white, band));
        QLabel *badge = textLabel(QString::number(invoice.payments.size()), 9, QFont::Bold, kDeepBlue, band);
        // This sheet takes the place of the one textLabel() set, so the text colour has to be
        // named again.
        setSheet(badge, QStringLiteral("color: %1; background: white; border-radius: 9px; padding: 1px 7px;").arg(kDeepBlue.name()));
        heading->addWidget(badge);
        heading->addStretch(1);
        titles->addLayout(heading);
        auto *list = new QWidget;
        setSheet(list, QStringLiteral("background: transparent;"));
        auto *entries = new QVBoxLayout(list);
        entries->setContentsMargins(0, 0, 0, 0);
        for (const InvoicePaymentRow &payment : invoice.payments) {
            const QString method = payment.method;
            // The defaults are for a method that is neither cash nor bank: a general icon and the
            // method's stored text. The two known ones are matched in any letter case and get a
            // translated word.
            QString icon = QStringLiteral("payments");
            QString text = method;
            if (method.compare(QLatin1String("cash"), Qt::CaseInsensitive) == 0) {
                icon = QStringLiteral("money");
                text = trKey("292");
            } else if (method.compare(QLatin1String("bank"), Qt::CaseInsensitive) == 0) {
                icon = QStringLiteral("account");
                text = trKey("293");
            }
            auto *entry = new QHBoxLayout;
            entry->addWidget(iconLabel(icon, 18, Qt::white, list));
            entry->addWidget(amountWithSign(money(payment.amount), 10, QFont::Bold, Qt::white));
            entry->addWidget(textLabel(text, 10, QFont::Normal, Qt::white, list));
            entry->addStretch(1);
            entry->addWidget(textLabel(payment.date, 9, QFont::Normal, QColor(0xE3, 0xF2, 0xFD), list));
            entries->addLayout(entry);
        }
        auto *scroll = new QScrollArea(band);
        scroll->setWidget(list);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMaximumHeight(120);
        // The area is as tall as its list up to 120 and scrolls beyond that: a list of 50 gets at
        // least 50, one of 300 gets 120.
        scroll->setMinimumHeight(std::min(120, list->sizeHint().height()));
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSheet(scroll, QStringLiteral("QScrollArea { background: transparent; border: none; }"));
        // The viewport of a scroll area fills itself with a palette colour by default, which would
        // cover the band's gradient behind the payments.
        scroll->viewport()->setAutoFillBackground(false);
        titles->addWidget(scroll);
    }
    // The paid mark depends on the invoice's own method and not on the payments listed above, so a
    // cash invoice without payment entries has it too.
    if (invoice.paymentMethod == QStringLiteral("cash")) {
        auto *paid = new QHBoxLayout;
        paid->addWidget(iconLabel(QStringLiteral("check_circle"), 18, Qt::white, band));
        paid->addWidget(textLabel(trKey("288"), 11, QFont::Bold, Qt::white, band));
        paid->addStretch(1);
        titles->addLayout(paid);
    }
    bandRow->addLayout(titles, 1);
    m_printInvoice = InvoiceDialogCard::textButton(m_controller->isPrintingInvoice() ? trKey("258") : trKey("213"), Qt::white,
                                                   kDeepBlue, band);
    m_printInvoice->setIcon(kit_icons::icon(QStringLiteral("print"), kDeepBlue, 20));
    m_printInvoice->setAccessibleName(trKey("213"));
    // The button stays enabled while its invoice is printing, so the state is asked for at the
    // click to keep a second print from starting.
    connect(m_printInvoice, &QPushButton::clicked, this, [this] {
        if (!m_controller->isPrintingInvoice())
            m_controller->printInvoice();
    });
    bandRow->addWidget(m_printInvoice, 0, Qt::AlignTop);
    column->addWidget(band);

    // Information cards.
    auto *infoRow = new QBoxLayout(m_wideTotals ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    infoRow->setContentsMargins(16, 0, 16, 0);
    auto info = [&](const QString &icon, const QString &label, const QString &value) {
        auto *box = new QWidget(card);
        box->setObjectName(QStringLiteral("info"));
        box->setAttribute(Qt::WA_StyledBackground);
        setSheet(box, QStringLiteral("#info { background: #F8FAFC; border: 1px solid #E2E8F0; border-radius: 10px; }"));
        auto *row = new QHBoxLayout(box);
        row->addWidget(iconLabel(icon, 20, kBlue, box));
        row->addWidget(textLabel(label, 11, QFont::DemiBold, kit_style::kSlate, box));
        QLabel *text = textLabel(value, 11, QFont::Bold, kit_style::kDarkText, box);
        text->setObjectName(QStringLiteral("value"));
        row->addWidget(text, 1);
        infoRow->addWidget(box, 1);
    };
    // An invoice without a party gets no party box, and the payment box then has the row to
    // itself.
    if (!invoice.party.isEmpty())
        info(QStringLiteral("person"), trKey(m_side.partyCardKey), invoice.party);
    info(QStringLiteral("payments"), trKey("187"), paymentWordOf(invoice.paymentMethod, invoice.paymentChoice));
    column->addLayout(infoRow);

    auto *rule = new QFrame(card);
    rule->setFrameShape(QFrame::HLine);
    setSheet(rule, QStringLiteral("color: #E2E8F0; margin: 0 16px;"));
    column->addWidget(rule);

    // The four totals.
    const bool wide = m_wideTotals;
    // Narrow windows take the four totals two by two.
    auto *totals = new QGridLayout;
    totals->setContentsMargins(16, 0, 16, 0);
    int placed = 0;
    struct Total {
        const char *key;
        const char *icon;
        double amount;
        QColor color;
    };
    // The order of this list is the order on screen, from the sum through tax and discount to the
    // final amount.
    const Total cards[] = {{"103", "cash", invoice.totalAmount, kBlue},
                           {"211", "notes", invoice.taxAmount, kAmber},
                           {"212", "tag", invoice.discountAmount, kit_style::kRed},
                           {"194", "money", invoice.finalAmount, kGreen}};
    for (const Total &t : cards) {
        auto *box = new QWidget(card);
        box->setObjectName(QStringLiteral("total"));
        box->setAttribute(Qt::WA_StyledBackground);
        setSheet(box, QStringLiteral("#total { background: %1; border-radius: 10px; }")
                               .arg(QColor(t.color.red(), t.color.green(), t.color.blue(), 22).name(QColor::HexArgb)));
        // The cast gives both branches the common type QBoxLayout; pointers to the two layout
        // classes don't convert to each other.
        QBoxLayout *inner = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(box)) : new QVBoxLayout(box);
        inner->addWidget(iconLabel(QString::fromLatin1(t.icon), 20, t.color, box), 0, wide ? Qt::Alignment() : Qt::AlignHCenter);
        auto *label = new TotalLabel(trKey(t.key), box);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        label->setAlignment((wide ? Qt::AlignLeading : Qt::AlignHCenter) | Qt::AlignVCenter);
        label->setFont(kit_style::font(10, QFont::DemiBold));
        setSheet(label, QStringLiteral("color: %1; background: transparent;").arg(kit_style::kSlate.name()));
        inner->addWidget(label, 0, wide ? Qt::Alignment() : Qt::AlignHCenter);
        if (wide)
            inner->addStretch(1);
        QWidget *amount = amountWithSign(money(t.amount), 12, QFont::Bold, t.color);
        inner->addWidget(amount, 0, wide ? Qt::Alignment() : Qt::AlignHCenter);
        // In a wide window the boxes take columns 0 to 3 of one row. In a narrow one `placed` is
        // split by two: box 2 goes to row 1, column 0, and box 3 to row 1, column 1.
        totals->addWidget(box, wide ? 0 : placed / 2, wide ? placed : placed % 2);
        totals->setColumnStretch(wide ? placed : placed % 2, 1);
        ++placed;
    }
    column->addLayout(totals);
    m_card = card;
    m_column->insertWidget(at, card);

    // Made anew with each card, so anything the section has to remember between refreshes must be
    // kept outside its widgets. Unlike the result of makeSideFilter(), this one is used without a
    // check and must not be null.
    m_details = makeDetailsSection();
    m_column->insertWidget(at + 1, m_details);
}

// Both ends of the range are handed over as the first moment of the chosen day in local time. The
// last day thus arrives without an end-of-day time, which matters to whoever compares it with the
// time of an invoice.
void LocalInvoicesBrowserView::pickDate(bool from, const QDate &date)
{
    const QDateTime midnight = date.startOfDay();
    if (from)
        m_controller->setFromDate(midnight);
    else
        m_controller->setToDate(midnight);
    m_controller->applyFilters();
}

void LocalInvoicesBrowserView::openDatePicker(bool from)
{
    auto *card = new InvoiceDialogCard(360);
    card->setObjectName(QStringLiteral("datePicker"));
    card->body()->addWidget(card->titleRow(QStringLiteral("calendar"), trKey(from ? "271" : "272"), kBlue, true));
    auto *calendar = new QCalendarWidget(card);
    calendar->setLocale(Translator::instance().screenLocale());   // month and day names in the screen's language
    // Set before the selected date, which the calendar then keeps within these bounds.
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    const std::optional<QDateTime> current = from ? m_controller->fromDate() : m_controller->toDate();
    // Opens on the date this end already has, or on today when it has none.
    calendar->setSelectedDate(current ? current->date() : QDate::currentDate());
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setStyleSheet(kit_style::invoicesCalendarSheet());
    card->body()->addWidget(calendar);
    QPointer<LocalInvoicesBrowserView> self(this);
    // The dialog is the context, so the connection ends with it, and the page is reached through
    // the QPointer because it may go while the calendar is open. clicked comes from pressing a
    // day, so paging through the months leaves the dialog open.
    connect(calendar, &QCalendarWidget::clicked, card, [self, card, from](const QDate &date) {
        card->close();
        if (self)
            self->pickDate(from, date);
    });
    card->open(this);
}

// Reads the data again, because a screen opened from here, such as the one for adding an invoice,
// may have changed what this page shows.
void LocalInvoicesBrowserView::shownAgain()
{
    m_controller->getData();
}
