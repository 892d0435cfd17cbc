/*
 * Shows the saved returns of one side, sales or purchases, as a scrolling list of cards with three
 * statistics above it, and opens dialogs for one return's details, the filters, printing and the
 * way to a new return. The data and the filter choices live in the controller: the widgets call
 * it, and its `updated` signal brings control back to rebuild(), which copies its state onto the
 * screen. build() makes the lasting widgets, then calls retranslate(), which itself ends in
 * rebuild(), so both need build() to have run. The dialogs are made afresh at each opening and
 * delete themselves when closed; the printing and loading coroutines therefore check a QPointer
 * after waiting before they touch a widget.
 */
#include "screen/local_screen/local_returns/local_returns_invoice_view.h"

#include "core/functions/bidi_text.h"
#include "core/functions/local_time.h"
#include "core/functions/money.h"
#include "screen/local_screen/local_returns/local_returns_widgets.h"
#include "screen/local_screen/local_returns/return_cards.h"

#include "controller/local_controller/local_returns_controller/local_returns_invoice_view_controller.h"
#include "controller/local_controller/local_returns_controller/return_document.h"
#include "core/functions/money.h"
#include "controller/local_controller/local_returns_purchases_invoice_controller/local_returns_purchases_invoice_view_controller.h"
#include "controller/local_controller/local_returns_sales_invoice_controller/local_returns_sales_invoice_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/console.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "widget/general/handling_data_view.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/general/kit_style_stock_returns.h"

#include <QApplication>
#include <QComboBox>
#include <QCoroTimer>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using returns_widgets::kBlue;
using returns_widgets::kGreen;
using returns_widgets::kOrange;
using returns_widgets::kRed;
using returns_widgets::kGrey;

using returns_widgets::card;
using returns_widgets::ltr;
using returns_widgets::onInterfaceSide;
using returns_widgets::text;

// Adds a default size of 18 to the shared icon helper, so the cards and headings below name a size
// only where they differ, such as 64 for the empty list.
QLabel *icon(const QString &name, const QColor &colour, int size = 18)
{
    return returns_widgets::icon(name, colour, size);
}

// The returned widget takes over the label through its layout, so the caller must not place the
// label anywhere else. The stretch at the end keeps the currency image next to the number instead
// of letting it drift to the far edge of a wide row.
QWidget *withCurrency(QLabel *value)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(value);
    h->addWidget(new DynamicCurrencyImage(24, 24));
    h->addStretch(1);
    return w;
}

// An amount to the cent: 115.00, 57.50.
QString money(const Json &row, const char *key)
{
    return money_round::text(LocalReturnsInvoiceViewController::numberOf(row, key));
}

// The stored value's plain text: 2.0, 1.5.
QString stored(const Json &row, const char *key)
{
    const double v = LocalReturnsInvoiceViewController::numberOf(row, key);
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3. A
    // whole number comes out without a point, so 2 gets ".0" added and reads 2.0, while 1.5 stays
    // as it is. A text in exponent form, such as 1e+20, is left alone, since ".0" after an
    // exponent would make it no number.
    QString t = QString::number(v, 'g', 15);
    if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')))
        t += QStringLiteral(".0");
    return t;
}

// The values match the item data of the period box in filterDialog(), so the box and the list of
// active filters in printResultsDialog() use the same words. "all", and a value not known here,
// falls through to the last text.
QString dateFilterText(const QString &value)
{
    if (value == QLatin1String("today"))
        return trKey("567");
    if (value == QLatin1String("week"))
        return trKey("589");
    if (value == QLatin1String("month"))
        return trKey("590");
    return trKey("588");
}

// The colon is added here, so callers pass the bare label. The value gets all the spare width, and
// both sides are aligned to the top so that the label stays level with the first line of a value
// taller than itself.
QWidget *infoRow(const QString &label, QWidget *value)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 4, 0, 4);
    h->addWidget(text(label + QLatin1Char(':'), 10, true, kGrey), 0, Qt::AlignTop);
    h->addSpacing(5);
    h->addWidget(value, 1, Qt::AlignTop);
    return w;
}

QWidget *infoRow(const QString &label, const QString &value)
{
    return infoRow(label, text(value, 10, true));
}

// A stored time as the details show it, as written (no zone applied): 7/3/2025 9:05, a
// date alone at 0:00; missing: key 457; a text that is no time: as stored.
QString detailsTime(const Json &row, const char *key)
{
    // This local hides the function stored() above for the rest of the body; here it is the raw
    // text of the field.
    const QString stored = LocalReturnsInvoiceViewController::textOf(row, key);
    if (stored.trimmed().isEmpty())
        return trKey("457");
    const auto at = local_time::splitStamp(stored);
    if (!at)
        return stored;
    return at->date.toString(QStringLiteral("d/M/yyyy")) + QLatin1Char(' ') + at->time.toString(QStringLiteral("H:mm"));
}

// One return's details. While the return prints, a layer covers the dialog and nothing
// closes it.
class ReturnDetailsDialog : public QDialog {
public:
    // The cover is a child of the dialog but is in no layout, because it has to lie over the
    // content and not beside it. Its size is therefore set by hand, in setPrinting() and in
    // resizeEvent().
    explicit ReturnDetailsDialog(QWidget *parent) : QDialog(parent)
    {
        m_cover = new QFrame(this);
        m_cover->setObjectName(QStringLiteral("printingCover"));
        m_cover->setStyleSheet(QStringLiteral("QFrame#printingCover { background: rgba(0, 0, 0, 77); border-radius: 12px; }"
                                              "QFrame#printingCard { background: white; border-radius: 12px; }"));
        auto *centre = new QVBoxLayout(m_cover);
        auto *panel = new QFrame;
        panel->setObjectName(QStringLiteral("printingCard"));
        auto *pv = new QVBoxLayout(panel);
        pv->setContentsMargins(24, 20, 24, 20);
        auto *spinner = new QProgressBar;
        // An equal minimum and maximum of 0 turns the bar into a busy indicator, as there is no
        // progress figure to show.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedWidth(160);
        pv->addWidget(spinner, 0, Qt::AlignHCenter);
        pv->addWidget(text(trKey("505"), 16, false, QColor(0x42, 0x42, 0x42)), 0, Qt::AlignHCenter);
        centre->addWidget(panel, 0, Qt::AlignCenter);
        // Hidden explicitly, because a child that was not hidden would appear together with the
        // dialog when that is first shown.
        m_cover->hide();
    }

    // The flag and the cover change together: the flag stops reject(), the cover keeps the mouse
    // from the content beneath. Each call with true needs a later one with false, or the user
    // cannot dismiss the dialog.
    void setPrinting(bool printing)
    {
        m_printing = printing;
        m_cover->setGeometry(rect());
        m_cover->setVisible(printing);
        // The cover is created in the constructor, before the dialog's content, so later children
        // are stacked above it. Without raising it, it would be drawn behind them.
        if (printing)
            m_cover->raise();
    }
    // Escape, the window's own close button and the dialog's two close buttons all arrive here, so
    // this one test holds them back while printing. accept() does not pass through here, which is
    // why the print handler can still close the dialog after a success.
    void reject() override
    {
        if (!m_printing)
            QDialog::reject();
    }

protected:
    // Keeps the cover over the whole dialog if the window is resized while printing. The
    // constructor has made the cover before a resize event can arrive, so it needs no null check.
    void resizeEvent(QResizeEvent *event) override
    {
        QDialog::resizeEvent(event);
        m_cover->setGeometry(rect());
    }

private:
    QFrame *m_cover = nullptr;
    bool m_printing = false;
};

} // namespace

// Makes the widgets that last as long as the screen. Most texts are left empty here, since
// retranslate() fills them in, at the end of this method and again whenever it is called later.
void LocalReturnsInvoiceView::build()
{
    auto *body = new QWidget;
    auto *v = new QVBoxLayout(body);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);

    auto *top = card(QStringLiteral("statsCard"), QStringLiteral("background: white; border-radius: 12px; border: 1px solid #E0E0E0;"));
    auto *tv = new QVBoxLayout(top);
    auto *notice = card(QStringLiteral("notice"), QStringLiteral("background: #FFF8E1; border: 1px solid #FFC107; border-radius: 8px;"));
    auto *nh = new QHBoxLayout(notice);
    nh->addWidget(icon(QStringLiteral("warning"), QColor(0xFF, 0xA0, 0x00)));
    m_notice = text(QString(), 10, true, QColor(0xE6, 0x51, 0x00));
    nh->addWidget(m_notice, 1);
    tv->addWidget(notice);
    auto *stats = new QHBoxLayout;
    // These two arrays, m_statLabels and m_stats share one index: 0 is the number of returns, 1
    // their amount, 2 today's returns. rebuild() and retranslate() write by the same positions, so
    // a change of order has to be made in all of them.
    const QColor colours[3] = {kBlue, kGreen, kOrange};
    const char *icons[3] = {"undo", "money", "calendar"};
    for (int i = 0; i < 3; ++i) {
        // A rule goes before each part but the first, which gives two dividers for three parts.
        if (i) {
            auto *rule = new QFrame;
            rule->setFrameShape(QFrame::VLine);
            rule->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#E0E0E0")));
            stats->addWidget(rule);
        }
        auto *part = new QWidget;
        auto *pv = new QVBoxLayout(part);
        auto *head = new QHBoxLayout;
        head->addWidget(icon(QString::fromLatin1(icons[i]), colours[i]));
        m_statLabels[i] = text(QString(), 9, false, kGrey);
        head->addWidget(m_statLabels[i], 1);
        pv->addLayout(head);
        m_stats[i] = text(QString(), 14, true, colours[i]);
        m_stats[i]->setObjectName(QStringLiteral("statistic%1").arg(i));
        // Only the amount, at index 1, is money and carries the currency image; the other two are
        // plain counts.
        pv->addWidget(i == 1 ? withCurrency(m_stats[i]) : m_stats[i]);
        stats->addWidget(part, 1);
    }
    tv->addLayout(stats);
    v->addWidget(top);

    auto *actions = new QHBoxLayout;
    m_new = new QPushButton(kit_icons::icon(QStringLiteral("add"), Qt::white), QString());
    m_new->setStyleSheet(kit_style::returnsActionButtonSheet(QStringLiteral("#2196F3")));
    connect(m_new, &QPushButton::clicked, this, [this] { instructionsDialog()->open(); });
    m_filter = new QPushButton(kit_icons::icon(QStringLiteral("search"), Qt::white), QString());
    m_filter->setStyleSheet(kit_style::returnsActionButtonSheet(QStringLiteral("#757575")));
    connect(m_filter, &QPushButton::clicked, this, [this] { filterDialog()->open(); });
    m_print = new QPushButton(kit_icons::icon(QStringLiteral("print"), Qt::white), QString());
    m_print->setObjectName(QStringLiteral("printList"));
    m_print->setStyleSheet(kit_style::returnsIconButtonSheet(QStringLiteral("#1565C0")));
    // The button is also disabled in rebuild() while the list prints, but that takes effect only
    // when a rebuild runs. Asking the controller at the click covers the time in between.
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (!m_controller->isPrintingList())
            printResultsDialog()->open();
    });
    m_refresh = new QPushButton(kit_icons::icon(QStringLiteral("refresh"), Qt::white), QString());
    m_refresh->setStyleSheet(kit_style::returnsIconButtonSheet(QStringLiteral("#009688")));
    connect(m_refresh, &QPushButton::clicked, this, [this] { m_controller->refreshData(); });
    actions->addWidget(m_new, 3);
    actions->addWidget(m_filter, 2);
    actions->addWidget(m_print);
    actions->addWidget(m_refresh);
    v->addLayout(actions);

    m_listHolder = new QVBoxLayout;
    v->addLayout(m_listHolder, 1);
    // One view over all the returns: the cards are painted as they come into sight.
    m_cards = new QListView;
    m_cards->setObjectName(QStringLiteral("returnCards"));
    m_cards->setFrameShape(QFrame::NoFrame);
    m_cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_cards->setSelectionMode(QAbstractItemView::NoSelection);
    // Batched layout places the items 100 at a time and returns to the event loop between batches,
    // so a long list does not freeze the screen. The scroll range can thus grow in steps, each
    // reported by rangeChanged, which is connected below.
    m_cards->setLayoutMode(QListView::Batched);
    m_cards->setBatchSize(100);
    m_cards->setMouseTracking(true);
    m_cards->setStyleSheet(kit_style::returnsCardListSheet());
    m_cards->setAccessibleName(trKey(m_titleKey));
    // The model is given functions and not the rows themselves, so each call asks the controller
    // for its present filtered list. They capture this screen; the model has m_cards as its parent
    // and goes with it.
    m_model = new ReturnCardsModel({[this] { return m_controller->filteredReturns().count(); },
                                    [this](int row) { return m_controller->filteredReturns().find(row); },
                                    [this](int row) { return m_controller->returnAt(row); }},
                                   m_controller->purchase(), m_cards);
    m_delegate = new ReturnCardDelegate(m_cards);
    m_cards->setModel(m_model);
    m_cards->setItemDelegate(m_delegate);
    // Turns a row of the view into the id of its return, which is what the controller is asked
    // for. The id is read as a double and cast back, which is exact for whole numbers up to 2 to
    // the power 53.
    const auto details = [this](int row) {
        showReturnDetails(static_cast<qint64>(LocalReturnsInvoiceViewController::numberOf(m_model->row(row), "id")));
    };
    connect(m_delegate, &ReturnCardDelegate::detailsPressed, this, details);
    // The second way to the same details: the delegate reports a press on the painted card, while
    // `activated` comes from the view itself, for example on Enter, so the keyboard works too.
    connect(m_cards, &QAbstractItemView::activated, this, [details](const QModelIndex &index) { details(index.row()); });
    connect(m_cards->verticalScrollBar(), &QScrollBar::valueChanged, this, &LocalReturnsInvoiceView::readMoreNearTheEnd);
    // The position alone is not enough: when a new page or batch lengthens the list, the value can
    // stay the same while the distance to the end changes.
    connect(m_cards->verticalScrollBar(), &QScrollBar::rangeChanged, this, &LocalReturnsInvoiceView::readMoreNearTheEnd);
    // Stays hidden until rebuild() finds returns to show.
    m_cards->hide();
    m_listHolder->addWidget(m_cards);

    // A list that could not be read says so over the screen, with a way to read again.
    m_overlay = new HandlingDataView(StatusRequest::none, body);
    m_overlay->setReadAgain([this] { m_controller->getData(); });
    const FrameOptions options{.showBackButton = true, .title = trKey(m_titleKey)};
    // The nesting is frame, then overlay, then body, so the failure message covers the statistics
    // and buttons as well as the list, while the frame with its back button stays in reach.
    m_frame = m_makeFrame(m_overlay, options, nullptr);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    connect(m_controller, &Controller::updated, this, &LocalReturnsInvoiceView::rebuild);
    // Has to come last: it writes to the frame, the labels, the buttons, the delegate and the
    // cards, and then rebuilds, so all of them must exist by now.
    retranslate();
}

void LocalReturnsInvoiceView::retranslate()
{
    m_frame->setTitle(trKey(m_titleKey));
    m_notice->setText(trKey("565"));
    m_statLabels[0]->setText(trKey("566"));
    m_statLabels[1]->setText(trKey("280"));
    m_statLabels[2]->setText(trKey("567"));
    m_new->setText(trKey("388"));
    m_print->setAccessibleName(trKey("319"));
    m_refresh->setAccessibleName(trKey("775"));
    m_filter->setText(trKey("568"));
    m_cards->setAccessibleName(trKey(m_titleKey));
    // The cards are painted by the delegate and are not widgets with texts of their own. A change
    // of language reaches them only by renewing what the delegate holds and repainting the
    // viewport.
    m_delegate->refreshCurrency();
    m_cards->viewport()->update();
    rebuild();
}

// Brings the whole screen in line with the controller, and can be called at any time after
// build(). Exactly one widget fills the list area afterwards: the lasting card view, or a
// placeholder made here for a failed read, a read in progress or an empty list.
void LocalReturnsInvoiceView::rebuild()
{
    m_stats[0]->setText(QString::number(m_controller->returnsCount()));
    m_stats[1]->setText(ltr(money_round::text(m_controller->returnsAmount())));
    m_stats[2]->setText(QString::number(m_controller->returnsToday()));
    m_print->setVisible(!m_controller->filteredReturns().empty());
    m_print->setEnabled(!m_controller->isPrintingList());
    m_model->refresh(m_controller->listGeneration());
    // Only placeholders are thrown away; m_cards is used again and again and must never be deleted
    // here. The old one is hidden at once, so it does not show beside its successor, and deleted
    // later, because the click on its own clear button may be what led to this call.
    if (m_list && m_list != m_cards) {
        m_list->hide();
        m_list->deleteLater();
    }
    m_list = nullptr;
    // A failure counts only once the controller is idle. While it reads again after a failure, the
    // overlay is taken away and the hourglass shows instead.
    m_overlay->setStatusRequest(m_controller->readFailed() && !m_controller->isBusy() ? StatusRequest::serverFailure
                                                                                     : StatusRequest::none);
    if (m_controller->readFailed() && !m_controller->isBusy()) {
        m_list = new QWidget;   // no empty state: the overlay says the read failed
    } else if (m_controller->isBusy()) {
        auto *l = text(QStringLiteral("⏳"), 24);
        l->setAlignment(Qt::AlignCenter);
        m_list = l;
    } else if (!m_controller->filteredReturns().empty()) {
        m_list = m_cards;
    } else {
        // Two kinds of empty: no return exists at all, or there are some and the filters hide
        // them. The texts differ, and only the second kind gets a button to clear the filters,
        // since there it can bring something back.
        const bool none = !m_controller->hasAnyReturn();
        auto *empty = new QWidget;
        auto *ev = new QVBoxLayout(empty);
        ev->addStretch(1);
        ev->addWidget(icon(QStringLiteral("undo"), kit_style::kHintGrey, 64), 0, Qt::AlignHCenter);
        auto *a = text(trKey(none ? "569" : "570"), 13, true, kGrey);
        a->setAlignment(Qt::AlignCenter);
        auto *b = text(trKey(none ? "571" : "572"), 10, false, kit_style::kHintGrey);
        b->setAlignment(Qt::AlignCenter);
        ev->addWidget(a);
        ev->addWidget(b);
        if (!none) {
            auto *clear = new QPushButton(trKey("318"));
            connect(clear, &QPushButton::clicked, this, [this] { m_controller->clearFilters(); });
            ev->addWidget(clear, 0, Qt::AlignHCenter);
        }
        ev->addStretch(1);
        m_list = empty;
    }
    m_cards->setVisible(m_list == m_cards);
    // A placeholder has to be added to the layout, as it is new each time. The card view has been
    // there since build(), so it is only shown, and its position is checked in case the next page
    // is already due.
    if (m_list != m_cards) {
        m_list->setObjectName(QStringLiteral("returnsList"));
        m_listHolder->addWidget(m_list);
    } else {
        readMoreNearTheEnd();
    }
}

void LocalReturnsInvoiceView::readMoreNearTheEnd()
{
    // Within two screens of the last card read: the next page.
    const QScrollBar *bar = m_cards->verticalScrollBar();
    // With a viewport 600 high and a maximum of 5000, the next page is asked for from position
    // 3800 on. With a maximum of 1000 the limit is -200, so any position will do. A maximum of 0
    // asks for nothing, and neither does a view that is not on screen, such as one hidden behind a
    // placeholder.
    if (m_cards->isVisible() && m_controller->hasMore() && bar->maximum() > 0
        && bar->value() >= bar->maximum() - 2 * m_cards->viewport()->height())
        m_controller->showMore();
}

// Loads the return into the controller first and opens the dialog only if that succeeded, because
// detailsDialog() takes no id and shows whatever return the controller holds.
void LocalReturnsInvoiceView::showReturnDetails(qint64 returnId)
{
    QPointer<LocalReturnsInvoiceView> self(this);
    // The lambda captures nothing and gets its values as parameters on purpose. Parameters are
    // copied into the coroutine's frame and outlive the first wait, whereas captures would belong
    // to this temporary lambda and be gone by then.
    [](QPointer<LocalReturnsInvoiceView> self, LocalReturnsInvoiceViewController *c, qint64 id) -> QCoro::Task<> {
        const bool loaded = co_await c->getReturnDetails(QString::number(id));
        // The screen may have been closed during the wait; the QPointer is then null and no dialog
        // is made.
        if (loaded && self)
            self->detailsDialog()->open();
    }(self, m_controller, returnId);
}

QDialog *LocalReturnsInvoiceView::detailsDialog()
{
    using C = LocalReturnsInvoiceViewController;
    // Both are kept as values for the time of building, and the finished labels hold only texts.
    // The dialog therefore goes on showing this return even if the controller's data changes
    // behind it.
    const Json header = m_controller->shownReturn();
    const Json lines = m_controller->shownReturnLines();
    auto *dialog = new ReturnDetailsDialog(this);
    dialog->setObjectName(QStringLiteral("returnDetails"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    // Nine tenths of the window's width and eight tenths of its height: a window of 1200 by 800
    // gives a dialog of 1080 by 640. Longer content scrolls inside it.
    if (QWidget *w = window())
        dialog->resize(w->width() * 9 / 10, w->height() * 8 / 10);
    auto *v = new QVBoxLayout(dialog);
    v->setContentsMargins(20, 20, 20, 20);
    auto *heading = new QHBoxLayout;
    // The number is isolated as left-to-right text, so that in a right-to-left heading the # stays
    // in front of its digits.
    heading->addWidget(text(trKey("504") + QLatin1Char(' ') + ltrIsolated(QStringLiteral("#") + C::textOf(header, "id")), 15, true), 1);
    auto *closeIcon = new QToolButton;
    closeIcon->setObjectName(QStringLiteral("closeDetails"));
    closeIcon->setIcon(kit_icons::icon(QStringLiteral("cancel"), kGrey));
    closeIcon->setAutoRaise(true);
    closeIcon->setAccessibleName(trKey("152"));
    closeIcon->setToolTip(trKey("152"));
    connect(closeIcon, &QToolButton::clicked, dialog, &QDialog::reject);
    heading->addWidget(closeIcon, 0, Qt::AlignTop);
    v->addLayout(heading);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *cv = new QVBoxLayout(content);

    auto *info = card(QStringLiteral("info"), QStringLiteral("background: #FAFAFA; border: 1px solid #EEEEEE; border-radius: 8px;"));
    auto *iv = new QVBoxLayout(info);
    iv->addWidget(text(trKey("506"), 12, true));
    iv->addWidget(infoRow(trKey("507"), ltrIsolated(QStringLiteral("#") + C::textOf(header, "id"))));
    iv->addWidget(infoRow(trKey(m_controller->purchase() ? "490" : "530"),
                          ltrIsolated(QStringLiteral("#") + C::textOf(header, "original_invoice_number"))));
    iv->addWidget(infoRow(trKey("508"), ltr(detailsTime(header, "created_at"))));
    iv->addWidget(infoRow(trKey("509"), ltr(detailsTime(header, "original_invoice_date"))));
    iv->addWidget(infoRow(trKey("510"), withCurrency(text(ltr(money(header, "final_return_amount")), 10, true))));
    // The refund method by its label, for the side it belongs to, as the cards show it; one
    // never chosen in the system's own words.
    const bool noMethod = !header.contains("refund_method") || header["refund_method"].is_null();
    iv->addWidget(infoRow(trKey("511"), noMethod ? QStringLiteral("غير محدد")
                                                 : return_document::refundMethodLabel(C::textOf(header, "refund_method"),
                                                                                      m_controller->purchase())));
    const QString reason = C::textOf(header, "return_reason");
    iv->addWidget(infoRow(trKey("512"), reason.isEmpty() ? trKey("457") : reason));
    // Notes are optional, and without any the row is left out, unlike the reason above, which
    // shows a text for a missing value.
    if (!C::textOf(header, "notes").isEmpty())
        iv->addWidget(infoRow(trKey("513"), C::textOf(header, "notes")));
    cv->addWidget(info);
    cv->addSpacing(16);

    auto *products = card(QStringLiteral("products"), QStringLiteral("background: white; border: 1px solid #EEEEEE; border-radius: 8px;"));
    auto *pv = new QVBoxLayout(products);
    // Lines that are no list are treated like an empty list; the count in the last card makes the
    // same test and then shows 0.
    if (!lines.is_array() || lines.empty()) {
        auto *none = text(trKey("514"), 11, false, kGrey);
        none->setAlignment(Qt::AlignCenter);
        pv->addWidget(none);
    } else {
        pv->addWidget(text(trKey("515") + QStringLiteral(" (") + QString::number(lines.size()) + QLatin1Char(')'), 12, true));
        for (const Json &l : lines) {
            auto *lc = card(QStringLiteral("line"), QStringLiteral("background: #FAFAFA; border: 1px solid #EEEEEE; border-radius: 8px;"));
            auto *lv = new QVBoxLayout(lc);
            auto *first = new QHBoxLayout;
            const QString name = C::textOf(l, "product_name");
            first->addWidget(text(name.isEmpty() ? trKey("457") : name, 11, true), 1);
            first->addWidget(withCurrency(text(ltr(money(l, "return_amount")), 11, true, kRed)));
            lv->addLayout(first);
            auto *second = new QHBoxLayout;
            second->addWidget(text(trKey("264") + stored(l, "return_quantity") + QLatin1Char(' ') + C::textOf(l, "unit"), 9, false, kGrey));
            second->addSpacing(20);
            second->addWidget(withCurrency(text(trKey("132") + money(l, "unit_price"), 9, false, kGrey)));
            second->addStretch(1);
            lv->addLayout(second);
            pv->addWidget(lc);
        }
    }
    cv->addWidget(products);
    cv->addSpacing(20);

    auto *more = card(QStringLiteral("more"), QStringLiteral("background: #FAFAFA; border: 1px solid #EEEEEE; border-radius: 8px;"));
    auto *mv = new QVBoxLayout(more);
    mv->addWidget(text(trKey("516"), 12, true));
    mv->addWidget(infoRow(trKey("517"), withCurrency(text(ltr(money(header, "original_invoice_amount")), 10, true))));
    mv->addWidget(infoRow(trKey("518"), QString::number(lines.is_array() ? lines.size() : 0)));
    // Without an original amount there is nothing to compare with, so the share is left out. With
    // one, 57.50 returned of 115.00 gives 57.5 / 115 * 100 = 50.0%. An amount of zero or less
    // shows 0.0%, which avoids dividing by zero.
    if (header.contains("original_invoice_amount") && !header["original_invoice_amount"].is_null()) {
        const double invoiceAmount = C::numberOf(header, "original_invoice_amount");
        const double percent = invoiceAmount > 0 ? C::numberOf(header, "final_return_amount") / invoiceAmount * 100 : 0;
        auto *p = text(ltr(QString::number(percent, 'f', 1) + QLatin1Char('%')), 10, true);
        p->setObjectName(QStringLiteral("returnPercentage"));
        mv->addWidget(infoRow(trKey("519"), p));
    }
    cv->addWidget(more);
    cv->addStretch(1);
    scroll->setWidget(content);
    v->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    auto *print = new QPushButton(kit_icons::icon(QStringLiteral("print"), Qt::white), trKey("319"));
    print->setObjectName(QStringLiteral("printReturn"));
    print->setStyleSheet(kit_style::returnsDetailsPrintSheet());
    auto *close = new QPushButton(trKey("152"));
    close->setStyleSheet(kit_style::returnsDetailsCloseSheet());
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    QPointer<QDialog> guard(dialog);
    // Kept aside because the button's icon is taken away while it prints and has to be put back
    // afterwards.
    const QIcon printIcon = print->icon();
    // Switches the whole dialog between its normal and its printing state, so both directions stay
    // in step. It holds plain pointers to the dialog and its buttons and may be called only while
    // the dialog exists.
    const auto printing = [dialog, print, close, closeIcon, printIcon](bool on) {
        print->setEnabled(!on);
        close->setEnabled(!on);
        closeIcon->setEnabled(!on);
        print->setText(trKey(on ? "505" : "319"));
        print->setIcon(on ? QIcon() : printIcon);
        dialog->setPrinting(on);
    };
    connect(print, &QPushButton::clicked, dialog, [this, guard, printing] {
        printing(true);
        // As in showReturnDetails(), everything the coroutine needs is passed as a parameter, the
        // switch included, since the button's handler returns at the first wait.
        [](QPointer<QDialog> guard, LocalReturnsInvoiceViewController *c, std::function<void(bool)> printing) -> QCoro::Task<> {
            const bool done = co_await c->_handlePrintReturnDetails();
            // The dialog can still be destroyed with its parent screen during printing, even
            // though the user cannot close it. This test must come before printing(false), which
            // uses the plain pointers.
            if (!guard)
                co_return;
            // The normal state is restored whether or not printing succeeded. After a failure the
            // dialog stays open with its buttons working, so the user can try again; after a
            // success it closes.
            printing(false);
            if (done)
                guard->accept();
        }(guard, m_controller, printing);
    });
    buttons->addWidget(print, 1);
    buttons->addSpacing(12);
    buttons->addWidget(close, 1);
    v->addLayout(buttons);
    return dialog;
}

// Each choice goes to the controller as soon as it is made, and "apply" then calls applyFilters()
// without passing anything along. The fields start from the controller's present filters, so a
// reopened dialog shows what is set.
QDialog *LocalReturnsInvoiceView::filterDialog()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("filterDialog"));
    dialog->setMinimumWidth(480);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(trKey("586"));
    auto *v = new QVBoxLayout(dialog);
    v->addWidget(text(trKey("586"), 13, true));
    v->addWidget(text(trKey("587") + QStringLiteral(" : "), 10, true));
    auto *period = new QComboBox;
    period->setObjectName(QStringLiteral("period"));
    for (const char *value : {"all", "today", "week", "month"})
        period->addItem(dateFilterText(QString::fromLatin1(value)), QString::fromLatin1(value));
    // findData() gives -1 for a value that is not in the box; the maximum turns this into index 0,
    // the entry for "all".
    period->setCurrentIndex(std::max(0, period->findData(m_controller->dateFilter())));
    // `activated` comes only from a choice by the user, so setting the index from code, as above,
    // does not write back to the controller.
    connect(period, &QComboBox::activated, this, [this, period] { m_controller->setDateFilter(period->currentData().toString()); });
    v->addWidget(period);
    v->addWidget(text(trKey("527"), 10, true));
    auto *refund = new QComboBox;
    refund->setObjectName(QStringLiteral("refund"));
    refund->addItem(trKey("591"), QStringLiteral("all"));
    // These are the values as the filter compares them, kept as item data, while the user sees the
    // label for the current side. Translating or rewording them here would change the filter's
    // value and not just its display.
    const QStringList methods{QStringLiteral("نقدي"), QStringLiteral("تحويل بنكي"), QStringLiteral("رصيد عميل"), QStringLiteral("إستبدال")};
    for (const QString &method : methods)
        refund->addItem(return_document::refundMethodLabel(method, m_controller->purchase()), method);
    refund->setCurrentIndex(std::max(0, refund->findData(m_controller->refundFilter())));
    connect(refund, &QComboBox::activated, this, [this, refund] { m_controller->setRefundFilter(refund->currentData().toString()); });
    v->addWidget(refund);
    v->addWidget(text(trKey("536"), 10, true));
    auto *search = new QLineEdit(m_controller->searchText());
    search->setObjectName(QStringLiteral("search"));
    search->setPlaceholderText(trKey("490"));
    search->setLayoutDirection(Qt::LeftToRight);
    // Connected after the field got its starting text, so filling it does not count as a change.
    // From then on each keystroke, and also pasting or clearing, passes the whole text on.
    connect(search, &QLineEdit::textChanged, this, [this](const QString &t) { m_controller->setSearchText(t); });
    v->addWidget(search);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(trKey("141"));
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *clear = new QPushButton(trKey("318"));
    clear->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#FF9800")));
    connect(clear, &QPushButton::clicked, dialog, [this, dialog] {
        m_controller->clearFilters();
        dialog->accept();
    });
    auto *apply = new QPushButton(trKey("597"));
    apply->setObjectName(QStringLiteral("apply"));
    apply->setStyleSheet(kit_style::returnsDialogButtonSheet());
    connect(apply, &QPushButton::clicked, dialog, [this, dialog] {
        m_controller->applyFilters();
        dialog->accept();
    });
    buttons->addWidget(cancel);
    buttons->addWidget(clear);
    buttons->addWidget(apply);
    v->addLayout(buttons);
    return dialog;
}

// Sums up what is about to be printed: the number and amount of the matching returns and, if there
// are any, the filters in force. The figures are taken once, when the dialog is made.
QDialog *LocalReturnsInvoiceView::printResultsDialog()
{
    // Of every return the filters keep, read or not yet.
    const double total = m_controller->matchAmount();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("printResults"));
    dialog->setMinimumWidth(480);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(trKey("598"));
    auto *v = new QVBoxLayout(dialog);
    v->addWidget(text(QStringLiteral("🖨 ") + trKey("598"), 13, true));
    auto *summary = card(QStringLiteral("summary"), QStringLiteral("background: #E3F2FD; border: 1px solid #90CAF9; border-radius: 8px;"));
    auto *sv = new QVBoxLayout(summary);
    sv->addWidget(text(trKey("599"), 11, true, kBlue));
    auto *count = new QHBoxLayout;
    count->addWidget(text(trKey("522"), 10), 1);
    count->addWidget(text(QString::number(m_controller->matchCount()) + QLatin1Char(' ') + trKey("600"), 10, true));
    sv->addLayout(count);
    auto *sum = new QHBoxLayout;
    sum->addWidget(text(trKey("601"), 10), 1);
    sum->addWidget(withCurrency(text(ltr(money_round::text(total)), 11, true, kGreen)));
    sv->addLayout(sum);
    v->addWidget(summary);
    if (m_controller->hasActiveFilters()) {
        v->addWidget(text(trKey("602"), 10, true));
        // Only filters that narrow the list are named; "all" for the period or the refund method,
        // and an empty search, are left out.
        if (m_controller->dateFilter() != QLatin1String("all"))
            v->addWidget(text(QStringLiteral("• ") + trKey("587") + QStringLiteral(": ") + dateFilterText(m_controller->dateFilter()), 9));
        if (m_controller->refundFilter() != QLatin1String("all"))
            v->addWidget(text(QStringLiteral("• ") + trKey("511") + QStringLiteral(": ")
                                  + return_document::refundMethodLabel(m_controller->refundFilter(), m_controller->purchase()),
                              9));
        if (!m_controller->searchText().isEmpty())
            v->addWidget(text(QStringLiteral("• ") + trKey("230") + QStringLiteral(": ") + m_controller->searchText(), 9));
    }
    auto *note = card(QStringLiteral("printNote"), QStringLiteral("background: #E3F2FD; border: 1px solid #90CAF9; border-radius: 8px;"));
    auto *nh = new QHBoxLayout(note);
    nh->addWidget(icon(QStringLiteral("help"), kBlue));
    nh->addWidget(text(trKey("603"), 9, false, kBlue), 1);
    v->addWidget(note);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(trKey("141"));
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *print = new QPushButton(kit_icons::icon(QStringLiteral("print"), Qt::white), trKey("319"));
    print->setObjectName(QStringLiteral("executePrint"));
    print->setStyleSheet(kit_style::returnsDialogPrintSheet());
    QPointer<QDialog> guard(dialog);
    // The buttons are blocked before the coroutine starts, so a second click cannot start a second
    // print from this dialog.
    connect(print, &QPushButton::clicked, dialog, [this, guard, print, cancel] {
        print->setEnabled(false);
        cancel->setEnabled(false);
        print->setText(trKey("505"));
        // The list is marked as printing for the whole run, and the mark is taken back on both
        // ways out, success and failure. The failure is kept as a text so that the steps after the
        // try block serve both; an empty text means success.
        [](QPointer<QDialog> guard, LocalReturnsInvoiceViewController *c, QPushButton *print, QPushButton *cancel) -> QCoro::Task<> {
            c->setPrintingList(true);
            QString failure;
            try {
                co_await c->printFilteredResults();
                // After a successful print the dialog and the printing mark stay for two more
                // seconds. An exception skips this wait, so a failure is reported at once.
                co_await QCoro::sleepFor(std::chrono::seconds(2));
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
            // Comes before the check of the dialog on purpose: the mark belongs to the controller,
            // and if the dialog was closed meanwhile it must still be cleared, or printing the
            // list would stay blocked.
            c->setPrintingList(false);
            if (!failure.isEmpty()) {
                console::line(QStringLiteral("❌ ") + failure);
                CustomDefaultDialogs::error(trKey("105"), trKey("604") + failure);
            }
            // The two buttons are children of the dialog, so their plain pointers are good only as
            // long as it is. The error above is reported either way, as it does not depend on this
            // dialog.
            if (!guard)
                co_return;
            if (failure.isEmpty()) {
                guard->accept();
                co_return;
            }
            // Reached only after a failure with the dialog still open: it goes back to its first
            // state, ready for another try.
            print->setEnabled(true);
            cancel->setEnabled(true);
            print->setText(trKey("319"));
        }(guard, m_controller, print, cancel);
    });
    buttons->addWidget(cancel);
    buttons->addWidget(print);
    v->addLayout(buttons);
    return dialog;
}

// Stands between the "new" button and the screen that adds a return: the user reads the warning
// and the steps, and only "proceed" moves on.
QDialog *LocalReturnsInvoiceView::instructionsDialog()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("instructions"));
    dialog->setMinimumWidth(480);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(trKey("573"));
    auto *v = new QVBoxLayout(dialog);
    auto *title = new QHBoxLayout;
    title->addWidget(icon(QStringLiteral("help"), kBlue, 24));
    title->addWidget(text(trKey("573"), 13, true), 1);
    v->addLayout(title);
    auto *important = card(QStringLiteral("important"), QStringLiteral("background: #FFEBEE; border: 1px solid #E53935; border-radius: 8px;"));
    auto *ih = new QHBoxLayout(important);
    ih->addWidget(icon(QStringLiteral("warning"), kRed));
    ih->addWidget(text(trKey("574"), 10, true, kRed), 1);
    v->addWidget(important);
    v->addWidget(text(trKey("575"), 11, true));
    int n = 0;
    for (const char *key : {"576", "577", "578", "579"}) {
        // The number is raised before it is shown, so the four steps are numbered 1 to 4 in the
        // order of their keys.
        auto *h = new QHBoxLayout;
        auto *badge = text(QString::number(++n), 9, true, Qt::white);
        badge->setStyleSheet(kit_style::returnsStepBadgeSheet());
        badge->setWordWrap(false);
        h->addWidget(badge, 0, Qt::AlignTop);
        h->addWidget(text(trKey(key), 10), 1);
        v->addLayout(h);
    }
    auto *tip = card(QStringLiteral("tip"), QStringLiteral("background: #E3F2FD; border: 1px solid #2196F3; border-radius: 8px;"));
    auto *th = new QHBoxLayout(tip);
    th->addWidget(text(QStringLiteral("💡"), 12));
    th->addWidget(text(trKey("580"), 10, false, kBlue), 1);
    v->addWidget(tip);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(trKey("141"));
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *proceed = new QPushButton(trKey("581"));
    proceed->setObjectName(QStringLiteral("proceed"));
    proceed->setStyleSheet(kit_style::returnsDialogButtonSheet());
    // Copied so that the handler needs only the dialog and the route, and nothing of this screen.
    const QString route = m_addRoute;
    // The dialog is closed first, so it does not stay open over the page that is pushed next.
    connect(proceed, &QPushButton::clicked, dialog, [dialog, route] {
        dialog->accept();
        Router::instance().push(route);
    });
    buttons->addWidget(cancel);
    buttons->addWidget(proceed);
    v->addLayout(buttons);
    return dialog;
}

// ---- the two sides --------------------------------------------------------------------

LocalReturnsSalesInvoiceView::LocalReturnsSalesInvoiceView(QWidget *parent)
    : LocalReturnsInvoiceView(std::in_place_type<LocalReturnsSalesInvoiceViewControllerImp>, "468",
                              QStringLiteral("/localReturnsSalesInvoiceAdd"), &MainLayoutFrame::localScreen, parent)
{
}

// The side is chosen entirely by these arguments: the type of the controller, the key of the title
// and the route of the matching add screen. Whatever else differs between the sides is asked of
// the controller through purchase().
LocalReturnsPurchasesInvoiceView::LocalReturnsPurchasesInvoiceView(QWidget *parent)
    : LocalReturnsInvoiceView(std::in_place_type<LocalReturnsPurchasesInvoiceViewControllerImp>, "470",
                              QStringLiteral("/localReturnsPurchasesInvoiceAdd"), &MainLayoutFrame::localScreen, parent)
{
}
