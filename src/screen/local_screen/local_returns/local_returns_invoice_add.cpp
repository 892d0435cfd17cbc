/*
 * Builds one screen for giving back goods from a saved invoice, shared by sales and purchases; the
 * two subclasses at the end choose the controller, title, history route and frame. An invoice
 * number comes from the keyboard-wedge scanner or the number field, and both paths end in the
 * controller's searchInvoiceByBarcode. The controller holds all the state: ticks, step buttons,
 * combo boxes and notes write straight into it. Its updated signal runs rebuild, which discards
 * the invoice, lines and summary cards and builds them again from that state. The scanner listens
 * only while the screen is shown and the controller wants it to.
 */
#include "screen/local_screen/local_returns/local_returns_invoice_add.h"
#include "controller/local_controller/local_returns_controller/return_document.h"
#include "core/functions/money.h"
#include "screen/local_screen/local_returns/local_returns_widgets.h"

#include "controller/local_controller/local_returns_purchases_invoice_controller/local_returns_purchases_invoice_add_controller.h"
#include "controller/local_controller/local_returns_sales_invoice_controller/local_returns_sales_invoice_add_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/local_time.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/page_question.h"
#include "platform/ui/router.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/general/kit_style_stock_returns.h"
#include "widget/general/lazy_rows.h"
#include "widget/sales_invoice/local/scanner_wedge.h"
#include "widget/general/leading_edge.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

const QColor kBlue{0x21, 0x96, 0xF3};
const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kOrange{0xFF, 0x98, 0x00};
const QColor kGrey{0x75, 0x75, 0x75};

// A quantity as counted: 3 as "3", 2.5 as "2.5".
QString counted(double value)
{
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 comes out as "0.3".
    // The 'g' format also drops trailing zeros, and turns to exponent form from 1e15 upwards.
    return QString::number(value, 'g', 15);
}

using returns_widgets::card;
using returns_widgets::ltr;
using returns_widgets::onInterfaceSide;
using returns_widgets::text;

QLabel *icon(const QString &name, const QColor &colour, int size = 20)
{
    return returns_widgets::icon(name, colour, size);
}

QWidget *heading(const QString &iconName, const QString &title)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(icon(iconName, kBlue));
    h->addWidget(text(title, 12, true), 1);
    return w;
}

// A value followed by the currency sign.
QWidget *amount(const QString &value, int size, bool bold, const QColor &colour = {})
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(text(ltr(value), size, bold, colour));
    h->addWidget(new DynamicCurrencyImage(24, 24));
    // The stretch takes up spare width, so the sign stays right beside the number in a wide card.
    h->addStretch(1);
    return w;
}

// Warns that the invoice has already been returned. The controller reaches it through
// alreadyReturnedDialog; an empty message is replaced by the text of key 484.
void showAlreadyReturned(QWidget *parent, const QString &message)
{
    // Hidden and let go once the press that answered it is over, not deleted inside it.
    auto *dialog = new QDialog(parent);
    dialog->setModal(true);
    dialog->setWindowTitle(trKey("483"));
    auto *v = new QVBoxLayout(dialog);
    auto *title = new QHBoxLayout;
    title->addWidget(icon(QStringLiteral("warning"), kOrange, 24));
    title->addWidget(text(trKey("483"), 14, true, kOrange), 1);
    v->addLayout(title);
    v->addWidget(text(message.isEmpty() ? trKey("484") : message, 12));
    auto *box = card(QStringLiteral("rule"), QStringLiteral("background: #FFF3E0; border: 1px solid #FF9800; border-radius: 8px;"));
    auto *h = new QHBoxLayout(box);
    h->addWidget(icon(QStringLiteral("help"), kOrange));
    h->addWidget(text(trKey("485"), 11, false, QColor(0xE6, 0x51, 0x00)), 1);
    v->addWidget(box);
    auto *ok = new QPushButton(trKey("486"));
    ok->setStyleSheet(kit_style::returnsWarningButtonSheet());
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    v->addWidget(ok, 0, Qt::AlignRight);
    // The dialog is a child of the screen and dies with it if the screen goes while the question
    // is open. The pointer then reads null and the retire step is skipped.
    QPointer<QDialog> alive(dialog);
    page_question::exec(dialog);
    if (alive)
        lazy_rows::retire(alive);
}

} // namespace

// ---- scanner ------------------------------------------------------------------------

LocalReturnsBarcodeListenerInput::LocalReturnsBarcodeListenerInput(QWidget *screen, LocalReturnsInvoiceAddController *controller)
    : QObject(screen), m_controller(controller)
{
    // Every scan leaves the wedge through submit. takesOwnScans answers false for any widget, so
    // no field on this screen, the number field included, claims a scan for itself.
    m_wedge = new ScannerWedge(screen, {.ownScanArea = {}, .onScan = [this](const QString &code) { submit(code); },
                                        .takesOwnScans = [](const QWidget *) { return false; },
                                        // The first invoices of a shop have one or two digits.
                                        .shortestCode = 1});
    // Listening can be switched in the controller at any time, so the wedge is worked out afresh
    // on each change instead of being told on or off.
    connect(controller, &LocalReturnsInvoiceAddController::barcodeListenerChanged, this, [this] { follow(); });
}

void LocalReturnsBarcodeListenerInput::setShown(bool shown)
{
    // Remembered, not just applied: if the controller turns listening on while the screen is
    // hidden, follow still sees false here and leaves the wedge off.
    m_shown = shown;
    follow();
}

// The one place that turns the wedge on. It needs three things at once: the screen shown, the
// controller still held, and the controller listening. Hiding a listening screen therefore stops
// the wedge without touching the controller's choice, and showing it again resumes.
void LocalReturnsBarcodeListenerInput::follow()
{
    m_wedge->setActive(m_shown && m_controller && m_controller->barcodeListenerActive());
}

// Called from the screen's destructor. It makes no call on the controller, so it can run after the
// screen's own release step; from then on follow and submit find null and do nothing.
void LocalReturnsBarcodeListenerInput::release()
{
    m_wedge->setActive(false);
    m_controller = nullptr;
}

// Scans are dropped, not queued: one that is blank after trimming, one that comes while an earlier
// search is still running, and one that comes after listening was switched off.
void LocalReturnsBarcodeListenerInput::submit(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty() || m_processing || !m_controller || !m_controller->barcodeListenerActive())
        return;
    m_processing = true;
    QPointer<LocalReturnsBarcodeListenerInput> alive(this);
    // The lambda captures nothing and takes what it needs as parameters. A coroutine copies its
    // parameters into its frame, where they outlive the co_await, while captures would vanish with
    // the temporary lambda at the end of this statement. The search goes on after the returned
    // task is dropped, so the listener may be gone when it resumes; hence the QPointer.
    [](QPointer<LocalReturnsBarcodeListenerInput> self, LocalReturnsInvoiceAddController *c,
       QString trimmed) -> QCoro::Task<> {
        try {
            co_await c->searchInvoiceByBarcode(trimmed);
        } catch (const std::exception &) {
            // Reports the failure only if the listener still exists and no modal dialog is up, so
            // a second box is not stacked on an open one.
            if (self && !QApplication::activeModalWidget())
                CustomDefaultDialogs::error(trKey("105"), trKey("545") + trimmed);
        }
        // Reached after a finished search and after a caught failure alike; without it the first
        // failed scan would block every later one.
        if (self)
            self->m_processing = false;
    }(alive, m_controller, trimmed);
}

// ---- screen -------------------------------------------------------------------------

LocalReturnsInvoiceAdd::LocalReturnsInvoiceAdd(ReturnsControllerSlot slot, const char *titleKey, QString historyRoute,
                                               MainLayoutFrame::Maker makeFrame, QWidget *parent)
    : Page(parent), m_controller(slot.controller), m_release(std::move(slot.release)), m_titleKey(titleKey),
      m_historyRoute(std::move(historyRoute))
{
    // Lets the controller raise the warning without knowing any widget; the dialog gets this
    // screen as its parent.
    m_controller->alreadyReturnedDialog = [this](const QString &message) { showAlreadyReturned(this, message); };

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("returnPage"));
    auto *page = new QVBoxLayout(content);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(12);

    // Scan card.
    auto *scan = card(QStringLiteral("scanCard"), QStringLiteral("background: white; border: 1px solid #E0E0E0; border-radius: 12px;"));
    auto *sv = new QVBoxLayout(scan);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(icon(QStringLiteral("search"), kBlue, 24));
    m_scanTitle = text(QString(), 13, true);
    titleRow->addWidget(m_scanTitle, 1);
    m_autoScanLabel = text(QString(), 10, true);
    titleRow->addWidget(m_autoScanLabel);
    m_autoScan = new QCheckBox;
    m_autoScan->setStyleSheet(kit_style::returnsSwitchSheet());
    // Uses clicked, not toggled: refreshStatus calls setChecked, which emits toggled but never
    // clicked. With toggled, showing the controller's state would switch that state back again.
    connect(m_autoScan, &QCheckBox::clicked, this, [this] { m_controller->toggleBarcodeListener(); });
    titleRow->addWidget(m_autoScan);
    sv->addLayout(titleRow);
    m_status = text(QString(), 10);
    sv->addWidget(m_status);
    auto *numberRow = new QHBoxLayout;
    m_number = new QLineEdit;
    // Set on the field itself, so the field keeps this direction when the rest of the interface
    // runs right to left.
    m_number->setLayoutDirection(Qt::LeftToRight);
    m_number->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_number->addAction(kit_icons::icon(QStringLiteral("number"), kGrey), QLineEdit::LeadingPosition);
    m_number->setMinimumHeight(36);
    m_number->setStyleSheet(kit_style::returnsNumberFieldSheet());
    connect(m_number, &QLineEdit::returnPressed, this, &LocalReturnsInvoiceAdd::searchFromField);
    numberRow->addWidget(m_number, 1);
    m_search = new QPushButton(kit_icons::icon(QStringLiteral("search"), Qt::white), QString());
    m_search->setMinimumHeight(36);
    m_search->setStyleSheet(kit_style::returnsSearchButtonSheet());
    connect(m_search, &QPushButton::clicked, this, &LocalReturnsInvoiceAdd::searchFromField);
    numberRow->addWidget(m_search);
    sv->addLayout(numberRow);
    page->addWidget(scan);

    // Holds the cards that rebuild replaces. The stretch added to the page below it keeps them up
    // under the scan card when they are short.
    m_dynamic = new QVBoxLayout;
    m_dynamic->setSpacing(12);
    page->addLayout(m_dynamic);
    page->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);

    const FrameOptions options{.showBackButton = true, .title = trKey(m_titleKey), .onBack = [this] { goBack(); }};
    m_frame = makeFrame(scroll, options, nullptr);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    m_listener = new LocalReturnsBarcodeListenerInput(this, m_controller);
    // An update of the controller replaces the cards, while a change of listening alone only
    // touches the switch and the status line.
    connect(m_controller, &Controller::updated, this, &LocalReturnsInvoiceAdd::rebuild);
    connect(m_controller, &LocalReturnsInvoiceAddController::barcodeListenerChanged, this, &LocalReturnsInvoiceAdd::refreshStatus);
    // Must come last: it writes to the frame and to the labels created above, and its rebuild
    // draws the first state without waiting for a signal from the controller.
    retranslate();
}

// Sets the texts of the widgets that live as long as the screen. The cards take their texts while
// being built, so the closing rebuild is what brings them into the new language.
void LocalReturnsInvoiceAdd::retranslate()
{
    m_frame->setTitle(trKey(m_titleKey));
    m_scanTitle->setText(trKey("547"));
    m_autoScanLabel->setText(trKey("548"));
    m_number->setPlaceholderText(trKey("552"));
    m_search->setText(trKey("553"));
    m_autoScan->setAccessibleName(trKey("548"));
    m_number->setAccessibleName(trKey("552"));
    leading_edge::alignValue(m_number);
    rebuild();
}

LocalReturnsInvoiceAdd::~LocalReturnsInvoiceAdd()
{
    // The release function is optional and gets the screen and the controller before either
    // pointer is dropped. The listener is a child object, deleted only later by the base
    // destructor, so it has to let go of the controller here.
    if (m_release)
        m_release(this, m_controller);
    m_listener->release();
    m_controller = nullptr;
}

// Ties the wedge to visibility, so a screen that is kept alive but hidden takes no scans meant for
// another one.
void LocalReturnsInvoiceAdd::showEvent(QShowEvent *event)
{
    Page::showEvent(event);
    if (m_controller)
        m_listener->setShown(true);
}

// Stops only the wedge. The controller's own listening choice stays as it was and applies again at
// the next show.
void LocalReturnsInvoiceAdd::hideEvent(QHideEvent *event)
{
    Page::hideEvent(event);
    if (m_controller)
        m_listener->setShown(false);
}

// Shared by Enter in the field and by the search button. An empty field does nothing, so a second
// press right after a search starts no new one.
void LocalReturnsInvoiceAdd::searchFromField()
{
    const QString t = m_number->text();
    if (t.isEmpty())
        return;
    // Cleared once the text is copied and before the search starts, so the field is ready for the
    // next number whatever the search finds.
    m_number->clear();
    m_controller->searchInvoiceByBarcode(t);
}

// Opens the history list of the side this screen was built for, by the route the subclass passed
// in.
void LocalReturnsInvoiceAdd::goBack()
{
    Router::instance().clearAllAndOpen(m_historyRoute);
}

void LocalReturnsInvoiceAdd::refreshStatus()
{
    // Brings the switch in line with the controller, also when listening changed without a click
    // on it.
    m_autoScan->setChecked(m_controller->barcodeListenerActive());
    // Busy is tested first and wins: during a search with listening on, the line shows the
    // hourglass text and not the green one.
    if (m_controller->isBusy()) {
        m_status->setText(QStringLiteral("⏳ ") + trKey("549"));
        m_status->setStyleSheet(kit_style::textColorSheet(kBlue));
    } else if (m_controller->barcodeListenerActive()) {
        m_status->setText(QStringLiteral("● ") + trKey("550"));
        m_status->setStyleSheet(kit_style::textColorSheet(kGreen));
    } else {
        m_status->setText(QStringLiteral("⏸ ") + trKey("551"));
        m_status->setStyleSheet(kit_style::textColorSheet(kGrey));
    }
}

// Draws the screen afresh from the controller. Nothing kept only in a card survives this, which is
// why each input hands its value to the controller at once.
void LocalReturnsInvoiceAdd::rebuild()
{
    refreshStatus();
    // The old cards are hidden now and deleted later, because this can run inside a signal of one
    // of their own widgets: a press on plus calls the controller, whose update may lead back here.
    // Deleting at once would destroy the button during its own click. Hidden widgets take no room
    // in the layout, so old and new cards are not seen together.
    for (QPointer<QWidget> *w : {&m_invoice, &m_lines, &m_summary}) {
        if (*w) {
            (*w)->hide();
            (*w)->deleteLater();
        }
        *w = nullptr;
    }
    if (m_controller->returnedInvoice()) {
        m_invoice = invoiceCard();
        m_dynamic->addWidget(m_invoice);
    }
    m_lines = new QWidget;
    m_lines->setObjectName(QStringLiteral("linesArea"));
    auto *lv = new QVBoxLayout(m_lines);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(8);
    // The lines area is always built; without invoice lines it holds a placeholder instead of
    // cards.
    if (m_controller->invoiceItems().empty()) {
        auto *placeholder = card(QStringLiteral("placeholder"), QStringLiteral("background: #FAFAFA; border: 1px dashed #E0E0E0; border-radius: 12px;"));
        placeholder->setMinimumHeight(300);
        auto *pv = new QVBoxLayout(placeholder);
        pv->addStretch(1);
        pv->addWidget(icon(QStringLiteral("search"), kit_style::kHintGrey, 64), 0, Qt::AlignHCenter);
        auto *a = text(trKey("556"), 12, true, kGrey);
        a->setAlignment(Qt::AlignCenter);
        auto *b = text(trKey("557"), 10, false, kit_style::kHintGrey);
        b->setAlignment(Qt::AlignCenter);
        pv->addWidget(a);
        pv->addWidget(b);
        pv->addStretch(1);
        lv->addWidget(placeholder);
    } else {
        lv->addWidget(heading(QStringLiteral("bag"), trKey("558")));
        for (const ReturnedInvoiceLine &line : m_controller->invoiceItems())
            lv->addWidget(lineCard(line.id));
    }
    m_dynamic->addWidget(m_lines);
    // The summary, and with it the confirm button, exists only while at least one line is picked,
    // so an empty return cannot be confirmed from here.
    if (!m_controller->returnItems().empty()) {
        m_summary = summary();
        m_dynamic->addWidget(m_summary);
    }
}

// Needs a loaded invoice, since the result of returnedInvoice() is dereferenced straight away;
// rebuild checks that before calling.
QWidget *LocalReturnsInvoiceAdd::invoiceCard()
{
    const ReturnedInvoice &invoice = *m_controller->returnedInvoice();
    auto *c = card(QStringLiteral("invoiceCard"), QStringLiteral("background: white; border: 1px solid #E0E0E0; border-radius: 12px;"));
    auto *v = new QVBoxLayout(c);
    v->addWidget(heading(QStringLiteral("receipt"), trKey("554")));
    auto *row = new QHBoxLayout;
    auto info = [](const QString &label, QWidget *value, const QString &iconName) {
        auto *box = card(QStringLiteral("infoCard"), QStringLiteral("background: white; border: 1px solid #BBDEFB; border-radius: 8px;"));
        auto *bv = new QVBoxLayout(box);
        auto *top = new QHBoxLayout;
        top->addWidget(icon(iconName, kBlue, 16));
        top->addWidget(text(label, 9, false, kBlue), 1);
        bv->addLayout(top);
        bv->addWidget(value);
        return box;
    };
    row->addWidget(info(trKey("230"), text(QString::number(invoice.id), 11, true), QStringLiteral("number")), 1);
    row->addWidget(info(trKey("231"), text(ltr(local_time::shown(invoice.createdAt)), 11, true), QStringLiteral("calendar")), 1);
    row->addWidget(info(trKey("555"), amount(money_round::text(invoice.finalAmount), 11, true), QStringLiteral("money")), 1);
    v->addLayout(row);
    return c;
}

// Takes an id that must be among invoiceItems(), as it is in rebuild's loop. The line gives the
// name, price and returnable quantity; the pick, null while the line is not chosen, decides the
// green frame, the tick and whether the quantity row appears.
QWidget *LocalReturnsInvoiceAdd::lineCard(qint64 lineId)
{
    const ReturnedInvoiceLine *line = nullptr;
    for (const ReturnedInvoiceLine &l : m_controller->invoiceItems())
        if (l.id == lineId)
            line = &l;
    const ReturnPick *pick = m_controller->pickOf(lineId);
    auto *c = card(QStringLiteral("lineCard"), pick ? QStringLiteral("background: #E8F5E9; border: 2px solid #4CAF50; border-radius: 10px;")
                                                    : QStringLiteral("background: white; border: 1px solid #E0E0E0; border-radius: 10px;"));
    c->setProperty("selected", pick != nullptr);
    auto *v = new QVBoxLayout(c);
    auto *top = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(text(line->productName, 12, true));
    auto *chips = new QHBoxLayout;
    auto chip = [](QWidget *content, const QString &iconName) {
        auto *f = card(QStringLiteral("chip"), QStringLiteral("background: #F5F5F5; border-radius: 6px;"));
        auto *h = new QHBoxLayout(f);
        h->setContentsMargins(6, 2, 6, 2);
        h->addWidget(icon(iconName, kGrey, 14));
        h->addWidget(content);
        return f;
    };
    // What the line may still give back, after its earlier returns.
    chips->addWidget(chip(text(trKey("264") + counted(line->returnable()), 9), QStringLiteral("inventory")));
    chips->addWidget(chip(amount(money_round::text(line->unitPrice), 9, false), QStringLiteral("money")));
    chips->addStretch(1);
    texts->addLayout(chips);
    top->addLayout(texts, 1);
    auto *tick = new QCheckBox;
    tick->setObjectName(QStringLiteral("pick"));
    tick->setChecked(pick != nullptr);
    // A picked line stays enabled so that it can be unticked, even with nothing returnable. The
    // small threshold treats a rounding remainder as zero: in doubles 0.8 - 0.7 - 0.1 leaves about
    // 8e-17, and such a line cannot be ticked.
    tick->setEnabled(pick || line->returnable() > 1e-9);
    tick->setAccessibleName(line->productName);
    // Connected after setChecked, so building the card of a picked line does not add it a second
    // time. The handler keeps the id, not the line pointer, which could dangle once the
    // controller's list changes.
    connect(tick, &QCheckBox::toggled, this, [this, lineId](bool on) {
        if (on)
            m_controller->addToReturn(lineId);
        else
            m_controller->removeFromReturn(lineId);
    });
    top->addWidget(tick, 0, Qt::AlignTop);
    v->addLayout(top);
    if (pick) {
        auto *q = new QHBoxLayout;
        q->addWidget(text(trKey("564"), 10, true), 1);
        auto *minus = new QToolButton;
        minus->setObjectName(QStringLiteral("minus"));
        minus->setText(QStringLiteral("−"));
        minus->setStyleSheet(kit_style::returnsStepButtonSheet(QStringLiteral("#E53935")));
        // The step buttons stop at the ends of the range, zero and maxQuantity. With a maximum of
        // 2.5, plus is enabled at 2 and disabled at 2.5; minus is disabled at 0. The size of a
        // step is left to the controller.
        minus->setEnabled(pick->quantity > 0);
        connect(minus, &QToolButton::clicked, this, [this, lineId] { m_controller->decreaseReturnQuantity(lineId); });
        auto *value = text(ltr(counted(pick->quantity)), 11, true);
        value->setObjectName(QStringLiteral("returnQuantity"));
        value->setStyleSheet(kit_style::returnsQuantityBoxSheet());
        auto *plus = new QToolButton;
        plus->setObjectName(QStringLiteral("plus"));
        plus->setText(QStringLiteral("+"));
        plus->setStyleSheet(kit_style::returnsStepButtonSheet(QStringLiteral("#43A047")));
        plus->setEnabled(pick->quantity < pick->maxQuantity);
        connect(plus, &QToolButton::clicked, this, [this, lineId] { m_controller->increaseReturnQuantity(lineId); });
        q->addWidget(minus);
        q->addWidget(value);
        q->addWidget(plus);
        v->addLayout(q);
    }
    return c;
}

QWidget *LocalReturnsInvoiceAdd::summary()
{
    auto *c = card(QStringLiteral("summaryPanel"), QStringLiteral("background: white; border: 1px solid #E0E0E0; border-radius: 12px;"));
    auto *v = new QVBoxLayout(c);
    auto *figures = new QHBoxLayout;
    auto figure = [](const QString &label, QWidget *value, const QString &iconName, const QColor &colour) {
        auto *w = new QWidget;
        auto *fv = new QVBoxLayout(w);
        fv->addWidget(icon(iconName, colour, 24), 0, Qt::AlignHCenter);
        auto *l = text(label, 9, false, kGrey);
        l->setAlignment(Qt::AlignCenter);
        fv->addWidget(l);
        fv->addWidget(value, 0, Qt::AlignHCenter);
        return w;
    };
    // Counts the entries, not their quantities: two entries of 3 pieces each show as 2.
    auto *count = text(QString::number(m_controller->returnItems().size()), 14, true, kBlue);
    count->setObjectName(QStringLiteral("itemCount"));
    figures->addWidget(figure(trKey("228"), count, QStringLiteral("inventory"), kBlue), 1);
    // The refund as it is stored and printed: what was paid for the lines, VAT and discount in.
    auto *total = amount(money_round::text(m_controller->returnAmounts().net), 14, true, kGreen);
    total->setObjectName(QStringLiteral("returnTotal"));
    figures->addWidget(figure(trKey("559"), total, QStringLiteral("money"), kGreen), 1);
    v->addLayout(figures);

    auto *info = card(QStringLiteral("returnInfo"), QStringLiteral("background: #FAFAFA; border: 1px solid #EEEEEE; border-radius: 8px;"));
    auto *iv = new QVBoxLayout(info);
    iv->addWidget(text(trKey("560"), 11, true));
    // Each choice shows its label and keeps the stored text.
    auto combo = [this, iv](const char *key, const QStringList &items, const QString &current, auto setter,
                            const std::function<QString(const QString &)> &label) {
        iv->addWidget(text(trKey(key), 10, true));
        auto *box = new QComboBox;
        box->setAccessibleName(trKey(key));
        for (const QString &stored : items)
            box->addItem(label(stored), stored);
        // Selects by the stored text, not the label, so the choice does not depend on the
        // language. A stored text missing from the list gives index -1, which leaves the box with
        // nothing selected.
        box->setCurrentIndex(box->findData(current));
        // activated fires only when the user chooses, so filling the box or setting its index
        // never writes back. The setter is a member function pointer, which lets one lambda serve
        // both the reason and the refund method.
        connect(box, &QComboBox::activated, this,
                [this, box, setter](int) { (m_controller->*setter)(box->currentData().toString()); });
        iv->addWidget(box);
        return box;
    };
    // The reasons have no labels of their own: they show as stored.
    combo("561", LocalReturnsInvoiceAddController::returnReasons(), m_controller->selectedReason(),
          &LocalReturnsInvoiceAddController::setSelectedReason, [](const QString &stored) { return stored; })
        ->setObjectName(QStringLiteral("reason"));
    const bool purchase = m_controller->purchase();
    // The side goes into the label lookup along with the stored method, while the value handed to
    // the controller remains the stored text.
    auto *refund = combo("562", LocalReturnsInvoiceAddController::refundMethods(), m_controller->selectedRefundMethod(),
                         &LocalReturnsInvoiceAddController::setSelectedRefundMethod,
                         [purchase](const QString &stored) { return return_document::refundMethodLabel(stored, purchase); });
    refund->setObjectName(QStringLiteral("refundMethod"));
    // With a fixed method the box still shows which one applies, but it cannot be changed.
    refund->setEnabled(!m_controller->refundMethodFixed());
    iv->addWidget(text(trKey("300"), 10, true));
    auto *notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("notes"));
    notes->setPlaceholderText(trKey("563"));
    notes->setAccessibleName(trKey("300"));
    notes->setPlainText(m_controller->returnNotes());
    // Room for three lines of text plus 16 pixels around them: a line spacing of 18 gives a height
    // of 70.
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 3 + 16);
    // Connected after the saved notes are put in, so restoring them does not count as an edit.
    // Each later change goes to the controller at once, because the next rebuild replaces this
    // editor and fills the new one from returnNotes().
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] { m_controller->setReturnNotes(notes->toPlainText()); });
    iv->addWidget(notes);
    v->addWidget(info);

    auto *confirm = new QPushButton(kit_icons::icon(QStringLiteral("check_circle"), Qt::white), trKey("489"));
    confirm->setObjectName(QStringLiteral("confirmReturn"));
    confirm->setFixedHeight(50);
    confirm->setStyleSheet(kit_style::returnsConfirmButtonSheet());
    // Passes nothing along: lines, quantities, reason, refund method and notes already reached the
    // controller as each was changed.
    connect(confirm, &QPushButton::clicked, this, [this] { m_controller->processReturn(); });
    v->addWidget(confirm);
    return c;
}

// ---- the two sides --------------------------------------------------------------------

LocalReturnsSalesInvoiceAdd::LocalReturnsSalesInvoiceAdd(QWidget *parent)
    : LocalReturnsInvoiceAdd(ReturnsControllerSlot::of<LocalReturnsSalesInvoiceAddControllerImp>(), "469",
                             QStringLiteral("/localReturnsSalesInvoiceView"), &MainLayoutFrame::localScreen, parent)
{
}

// Differs from the sales side only in its controller, title key and history route; both stand in
// the Local main frame.
LocalReturnsPurchasesInvoiceAdd::LocalReturnsPurchasesInvoiceAdd(QWidget *parent)
    : LocalReturnsInvoiceAdd(ReturnsControllerSlot::of<LocalReturnsPurchasesInvoiceAddControllerImp>(), "471",
                             QStringLiteral("/localReturnsPurchasesInvoiceView"), &MainLayoutFrame::localScreen, parent)
{
}
