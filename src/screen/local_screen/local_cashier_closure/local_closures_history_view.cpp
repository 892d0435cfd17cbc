/*
 * Draws the page of past cashier closings: a filter panel, a table of matches, a totals card and a
 * details dialog. The controller holds the filters, results and totals; input here is written into
 * it, and its updated signal brings rebuild, which copies that state back onto the widgets. One
 * build method serves the station's and the server's mode, which differ in the controller bound
 * and the frame maker passed in, so the controller must be bound before build runs. Texts that
 * depend on the language alone are set in retranslate, which ends in rebuild for those that also
 * depend on state.
 */
#include "screen/local_screen/local_cashier_closure/local_closures_history_view.h"

#include "controller/local_controller/local_cashier_closure_controller/local_closures_history_controller.h"
#include "controller/online_controller/online_cashier_closure_controller/online_closures_history_controller.h"
#include "core/functions/translate_database.h"
#include "widget/general/branch_filter_widget.h"
#include "widget/general/handling_data_view.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/translator.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/form_cells.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_staff.h"
#include "widget/items/catalogue_cells.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using catalogue_cells::cellText;
using catalogue_cells::iconButton;

namespace {

const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kRed{0xF4, 0x43, 0x36};
const QColor kBlue{0x21, 0x96, 0xF3};
const QColor kOrange{0xFF, 0x98, 0x00};
const QColor kPurple{0x9C, 0x27, 0xB0};
const QColor kIndigo{0x3F, 0x51, 0xB5};

// Puts a left-to-right mark on both sides, so that a date or a signed amount such as -12.50 keeps
// its sign and separators in place inside right-to-left text.
QString ltr(const QString &t)
{
    return QChar(0x200E) + t + QChar(0x200E);
}

// The label has no parent yet; the layout it is added to gives it one, and with that an owner.
QLabel *coloured(const QString &text, const QColor &colour, int size = 10, bool bold = true)
{
    auto *l = new QLabel(text);
    l->setFont(kit_style::font(size, bold ? QFont::Bold : QFont::Normal));
    l->setStyleSheet(kit_style::textColorSheet(colour));
    return l;
}

// Rounds to whole cents before looking at the sign, so the colour follows the amount to two
// decimals: -0.004 becomes -0.4 and rounds to zero, which is green, while -0.006 becomes -0.6 and
// rounds to -1, which is red.
QColor differenceColour(const Json &value)
{
    return std::round(LocalClosuresHistoryControllerImp::parseDouble(value) * 100) < 0 ? kRed : kGreen;
}

// A closure's difference reads as even or over when it is a number of zero or more (to the
// cent, so -0.004 is even); a shortfall, and a stored difference that is no number at all,
// are not.
bool differenceIsEvenOrOver(const Json &value)
{
    // A missing key also arrives here as null through valueOf, so a closure without a difference
    // reads as even.
    if (value.is_null())
        return true;
    // Text needs its own test of whether it is a number, because the double alone can't tell a
    // stored "0" from a word.
    bool readable = value.is_number();
    if (value.is_string())
        QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&readable);
    const double d = LocalClosuresHistoryControllerImp::parseDouble(value);
    return readable && std::isfinite(d) && std::round(d * 100) >= 0;
}

// Looks a key up without failing: a row that is no object, or lacks the key, gives a shared null.
// The key is tested first because operator[] on a const object needs it to exist. The result is a
// reference into row, so it must not be kept longer than the row itself.
const Json &valueOf(const Json &row, const char *key)
{
    static const Json none;
    return row.is_object() && row.contains(key) ? row[key] : none;
}

// Takes an id stored as a number or as text, so 42 and "42" both give 42. Null, a missing id and
// text that is no whole number give 0.
qint64 idOf(const Json &row)
{
    const Json &id = valueOf(row, "id");
    if (id.is_number())
        return id.get<qint64>();
    return id.is_string() ? QString::fromStdString(id.get<std::string>()).toLongLong() : 0;
}

// Null names are turned into empty strings first, so translateDatabase is given text for both
// languages whatever the row holds.
QString branchOf(const Json &row)
{
    auto text = [&row](const char *key) { return valueOf(row, key).is_null() ? QString() : json::toQString(valueOf(row, key)); };
    return translateDatabase(text("branch_name_ar"), text("branch_name_en"));
}

// One tile of the totals card: a grey caption over a coloured amount with the currency image. The
// caller places it straight into the grid, which is what lets rebuild delete it through its layout
// item.
QWidget *figure(const QString &label, const QString &value, const QColor &colour)
{
    auto *w = new QFrame;
    w->setObjectName(QStringLiteral("figure"));
    QColor tint = colour;
    // An alpha of 20 out of 255 leaves about 8 % of the colour as background. The name must be
    // written as HexArgb below, as the plain form would drop the alpha and give a solid tile.
    tint.setAlpha(20);
    w->setStyleSheet(kit_style::roundedSheet(QStringLiteral("#figure"), tint.name(QColor::HexArgb), 8));
    auto *v = new QVBoxLayout(w);
    auto *l = new QLabel(label);
    l->setStyleSheet(kit_style::greyTextSheet());
    auto *row = new QHBoxLayout;
    auto *value_ = coloured(ltr(value), colour, 12);
    value_->setObjectName(QStringLiteral("value"));
    row->addWidget(value_);
    row->addWidget(new DynamicCurrencyImage(20, 20));
    row->addStretch(1);
    v->addWidget(l);
    v->addLayout(row);
    return w;
}

// Makes the button without text or style sheet; dateLook in rebuild sets both, since they depend
// on whether a date is chosen.
QPushButton *dateButton()
{
    auto *b = new QPushButton;
    b->setMinimumHeight(40);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(kit_icons::icon(QStringLiteral("calendar"), kit_style::kGreyText, 18));
    return b;
}

} // namespace

LocalClosuresHistoryView::LocalClosuresHistoryView(QWidget *parent) : Page(parent)
{
    m_controller = bindController(std::make_unique<LocalClosuresHistoryControllerImp>());
    build(&MainLayoutFrame::localScreen);
}

// The tag argument carries no data; it selects this overload. The online controller is held
// through the same base pointer, so the rest of the page asks it what differs, by namesBranches
// and branchState, and does not test the mode itself.
LocalClosuresHistoryView::LocalClosuresHistoryView(std::in_place_type_t<OnlineClosuresHistoryControllerImp>,
                                                   QWidget *parent)
    : Page(parent)
{
    m_controller = bindController(std::make_unique<OnlineClosuresHistoryControllerImp>());
    build(&MainLayoutFrame::online);
}

// Creates the widgets once and wires them to the controller. Nothing here is repeated on an
// update, so whatever can change later has to be set in rebuild or retranslate.
void LocalClosuresHistoryView::build(MainLayoutFrame::Maker makeFrame)
{
    LocalClosuresHistoryControllerImp *c = m_controller;
    // Each edit restarts this single-shot timer, so a burst of typing gives one search. With keys
    // at 0, 100 and 200 ms the filters are applied once, at 500 ms.
    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(300);
    connect(m_typing, &QTimer::timeout, this, [c] { c->applyFilters(); });

    m_cashier = new QLineEdit;
    m_number = new QLineEdit;
    for (QLineEdit *e : {m_cashier, m_number}) {
        e->setMinimumHeight(40);
        e->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kAccentBlue), QLineEdit::LeadingPosition);
    }
    // The text goes into the controller at once and just the search waits, so the newest text is
    // there when the timer fires. textEdited reports the user's edits but not clear() or setText()
    // from code.
    connect(m_cashier, &QLineEdit::textEdited, this, [this, c](const QString &t) {
        c->cashierFilterController->setText(t);
        m_typing->start();
    });
    connect(m_number, &QLineEdit::textEdited, this, [this, c](const QString &t) {
        c->closuresIdFilterController->setText(t);
        m_typing->start();
    });
    // The search button at the field's start loads at once.
    for (QLineEdit *e : {m_cashier, m_number})
        connect(e, &QLineEdit::returnPressed, this, [this, c] {
            // Without this the pending timer would still fire and apply the same filters a second
            // time.
            m_typing->stop();
            c->applyFilters();
        });
    m_print = new QPushButton;
    m_print->setMinimumHeight(40);
    m_print->setIcon(kit_icons::icon(QStringLiteral("print"), Qt::white, 18));
    m_print->setStyleSheet(kit_style::historyPrintButtonSheet());
    connect(m_print, &QPushButton::clicked, this, [c] { c->printClosuresHistory(); });

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("panel"));
    panel->setStyleSheet(kit_style::framedSheet(QStringLiteral("#panel"), QStringLiteral("white"), QStringLiteral("#E2E8F0"), 12));
    auto *pv = new QVBoxLayout(panel);
    auto *top = new QHBoxLayout;
    const bool admin = c->searchesEveryCashier();
    m_cashier->setVisible(admin);
    m_number->setVisible(admin);
    top->addWidget(m_cashier, 2);
    top->addWidget(m_number, 2);
    if (admin)
        top->addStretch(1);
    top->addWidget(m_print, 2);
    pv->addLayout(top);
    auto *head = new QHBoxLayout;
    auto *mark = new QLabel;
    mark->setPixmap(kit_icons::icon(QStringLiteral("notes"), kit_style::kAccentBlue, 20).pixmap(20, 20));
    m_filtersTitle = new QLabel;
    m_filtersTitle->setFont(kit_style::font(12, QFont::Bold));
    m_badge = new QLabel;
    m_clear = new QPushButton;
    m_clear->setIcon(kit_icons::icon(QStringLiteral("cancel"), QColor(0xEF, 0x44, 0x44), 16));
    m_clear->setStyleSheet(kit_style::outlinedButtonSheet(QStringLiteral("#EF4444"), 8, QStringLiteral("4px 10px")));
    // The timer is stopped first, or a search typed just before would still run after the
    // clearing. Emptying the two fields does not start it again, because they listen to
    // textEdited; the controller's own filters are reset by clearFilters.
    connect(m_clear, &QPushButton::clicked, this, [this, c] {
        m_typing->stop();
        m_cashier->clear();
        m_number->clear();
        c->clearFilters();
    });
    head->addWidget(mark);
    head->addWidget(m_filtersTitle);
    head->addWidget(m_badge);
    head->addStretch(1);
    head->addWidget(m_clear);
    pv->addLayout(head);
    auto *dates = new QHBoxLayout;
    m_from = dateButton();
    m_to = dateButton();
    // Clearing a date takes the same path as choosing one, with an empty value, so the filters are
    // applied again in both cases.
    m_clearFrom = iconButton(QStringLiteral("cancel"), QColor(0xEF, 0x44, 0x44), QString(), [this] { pickDate(true, std::nullopt); });
    m_clearTo = iconButton(QStringLiteral("cancel"), QColor(0xEF, 0x44, 0x44), QString(), [this] { pickDate(false, std::nullopt); });
    connect(m_from, &QPushButton::clicked, this, [this] { chooseDate(true); });
    connect(m_to, &QPushButton::clicked, this, [this] { chooseDate(false); });
    dates->addWidget(m_from, 1);
    dates->addWidget(m_clearFrom);
    dates->addWidget(m_to, 1);
    dates->addWidget(m_clearTo);
    pv->addLayout(dates);
    // A controller without branch state returns null here. m_branchFilter then stays null, which
    // is why rebuild tests it before use.
    if (BranchesMixinBase *branches = c->branchState()) {
        m_branchFilter = new BranchFilterWidget(
            *branches, *c, [c]() -> std::optional<QString> { return c->selectedBranchFilter; },
            [c](const QString &value) { c->applyBranchFilter(value); });
        pv->addWidget(m_branchFilter);
    }

    m_tableTitle = new QLabel;
    m_tableTitle->setFont(kit_style::font(12, QFont::Bold));
    m_empty = new QLabel;
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(120);
    m_empty->setStyleSheet(kit_style::historyEmptySheet());
    m_table = new CustomTableViewScreen({}, {}, QString(), false, false, {}, {});

    // The card starts empty; rebuild fills its grid anew on each update and hides it when there is
    // nothing to sum.
    m_totals = new QFrame;
    m_totals->setObjectName(QStringLiteral("totals"));
    m_totals->setStyleSheet(kit_style::framedSheet(QStringLiteral("#totals"), QStringLiteral("white"), QStringLiteral("#E2E8F0"), 12));
    m_totalsGrid = new QGridLayout(m_totals);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    column->addWidget(panel);
    column->addWidget(m_tableTitle);
    column->addWidget(m_empty);
    column->addWidget(m_table, 1);
    column->addWidget(m_totals);
    column->addStretch(0);
    // The table keeps room for a few rows under the totals card; a short window scrolls
    // the page instead of squeezing the table.
    m_table->setMinimumHeight(240);
    auto *page = new QScrollArea;
    page->setObjectName(QStringLiteral("historyPage"));
    // Lets the content take the viewport's size, so the table's stretch has room to work with; the
    // bar appears once the minimum heights no longer fit.
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    page->setStyleSheet(kit_style::historyPageSheet());
    content->setObjectName(QStringLiteral("historyContent"));
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setWidget(content);
    m_overlay = new HandlingDataView(c->statusRequest, page);
    m_overlay->setReadAgain([this] { m_controller->getData(); });
    // The maker is a function pointer given by the constructor, so the same overlay and title go
    // into either frame. The frame gets no parent here and receives it from the layout below.
    m_frame = makeFrame(m_overlay, FrameOptions{true, trKey("1455"), {}, nullptr}, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Connected after the widgets exist, because rebuild uses nearly all of them without a null
    // test.
    connect(c, &Controller::updated, this, &LocalClosuresHistoryView::rebuild);
    // The details come back as a signal and not as a return value, so the dialog opens when the
    // closing has been delivered. Deletion on close is set here and not in detailsDialog, so
    // another caller of that method decides for itself how long its dialog lives.
    connect(c, &LocalClosuresHistoryController::detailsReady, this, [this](const Json &closure) {
        QDialog *dialog = detailsDialog(closure);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() makes the dialog modal to its window and returns at once, so the signal handler
        // does not hold up the event loop as exec() would.
        dialog->open();
    });
    // Must come last: it puts texts on the widgets made above and then calls rebuild for the first
    // drawing.
    retranslate();
}

// Sets one end of the date range, or removes it when day is empty, and applies the filters at once
// without the typing delay.
void LocalClosuresHistoryView::pickDate(bool from, std::optional<QDate> day)
{
    (from ? m_controller->fromDate : m_controller->toDate) = day;
    m_controller->applyFilters();
}

// Offers the current date of that end, or today when it has none, between 2000-01-01 and
// 2100-01-01. An empty answer leaves the filter as it was; removing a date is left to the clear
// buttons.
void LocalClosuresHistoryView::chooseDate(bool from)
{
    const std::optional<QDate> current = from ? m_controller->fromDate : m_controller->toDate;
    if (const std::optional<QDate> day =
            pickDateInDialog(this, trKey(from ? "1313" : "1315"), QDate(2000, 1, 1), QDate(2100, 1, 1),
                             current.value_or(QDate::currentDate())))
        pickDate(from, day);
}

void LocalClosuresHistoryView::retranslate()
{
    m_frame->setTitle(trKey("1455"));
    m_cashier->setPlaceholderText(trKey("1481"));
    m_cashier->setAccessibleName(trKey("1481"));
    m_number->setPlaceholderText(trKey("1482"));
    m_number->setAccessibleName(trKey("1482"));
    m_print->setText(trKey("682"));
    m_print->setAccessibleName(trKey("682"));
    m_filtersTitle->setText(trKey("1483"));
    m_clear->setText(trKey("318"));
    m_clearFrom->setToolTip(trKey("318"));
    // Both clear buttons carry the same tooltip, so the spoken name adds which of the two dates is
    // meant.
    m_clearFrom->setAccessibleName(trKey("318") + QStringLiteral(" - ") + trKey("1313"));
    m_clearTo->setToolTip(trKey("318"));
    m_clearTo->setAccessibleName(trKey("318") + QStringLiteral(" - ") + trKey("1315"));
    m_empty->setText(trKey("1485"));
    rebuild();
}

// Copies the controller's whole state onto the widgets. It may run at any time after build and
// keeps no memory of the previous drawing: headers, row source and totals are made anew each time.
void LocalClosuresHistoryView::rebuild()
{
    LocalClosuresHistoryControllerImp *c = m_controller;
    // The search fields are an administrator's, known once the user is read.
    m_cashier->setVisible(c->searchesEveryCashier());
    m_number->setVisible(c->searchesEveryCashier());
    if (m_branchFilter)
        m_branchFilter->rebuild();
    // Before the first search the status is none; it is passed to the overlay as success so that
    // the page with its filters is what shows.
    m_overlay->setStatusRequest(c->statusRequest == StatusRequest::none ? StatusRequest::success : c->statusRequest);
    const bool active = c->hasActiveFilters;
    // The list can be printed just while a filter is active, the same condition under which the
    // table may show.
    m_print->setEnabled(active);
    m_badge->setText(QStringLiteral("● ") + trKey(active ? "723" : "724"));
    m_badge->setStyleSheet(kit_style::textColorSheet(active ? QStringLiteral("#10B981") : QStringLiteral("#6B7280")));
    m_clear->setVisible(active);
    // Gives a date button its two looks: the day as 2024-03-05 with its clear button, or the label
    // alone without one. The spoken name stays the label in both cases, so it tells which date the
    // button sets.
    auto dateLook = [](QPushButton *b, QToolButton *clear, const std::optional<QDate> &d, const QString &label) {
        b->setText(d ? ltr(d->toString(QStringLiteral("yyyy-MM-dd"))) : label);
        b->setAccessibleName(label);
        b->setStyleSheet(kit_style::dateFilterButtonSheet(d.has_value()));
        clear->setVisible(d.has_value());
    };
    dateLook(m_from, m_clearFrom, c->fromDate, trKey("1313"));
    dateLook(m_to, m_clearTo, c->toDate, trKey("1315"));

    const bool none = c->closures.empty();
    m_tableTitle->setVisible(active && !none);
    m_tableTitle->setText(trKey("1304") + QStringLiteral(" (") + QString::number(c->closures.size()) + QLatin1Char(')'));
    // Tests the controller's own status, not the one given to the overlay, so the message of no
    // results does not appear while loading, after a failure or before the first search.
    m_empty->setVisible(active && none && c->statusRequest == StatusRequest::success);
    m_table->setVisible(active && !none);
    // Both modes have six columns: the second and third differ, the rest are shared. The row
    // lambda below has to add its cells in the same order, or values land under the wrong heading.
    QList<QWidget *> headers;
    // Online closings name their branch; the station's closings their shift's end.
    const std::vector<const char *> columns = m_controller->namesBranches() ? std::vector<const char *>{"#", "95", "1456", "665", "1424", "869"}
                                                       : std::vector<const char *>{"#", "1456", "1470", "665", "1424", "869"};
    // "#" is shown as it stands; the other entries are translation keys.
    for (const char *key : columns)
        headers << cellText(QLatin1String(key) == QLatin1String("#") ? QStringLiteral("#") : trKey(key));
    m_table->setRows({});
    m_table->setHeaders(headers);
    // The table draws the rows in view from their data.
    auto shown = std::make_shared<const std::vector<Json>>(c->closures.begin(), c->closures.end());
    // The lambda is called later, when a row is drawn, and by then the controller may hold other
    // closings. It therefore shares ownership of a copy taken now, and indexes stay valid for that
    // copy. The closings sit behind the shared pointer, so copying the lambda does not copy them.
    m_table->setRowCells(int(shown->size()), [this, c, shown](int index) {
        const Json &row = (*shown)[size_t(index)];
        // The row's buttons keep this id by value, so a later press does not depend on the row
        // data still being there.
        const qint64 id = idOf(row);
        const QString name = valueOf(row, "cashier_name").is_null() ? QStringLiteral("-") : json::toQString(valueOf(row, "cashier_name"));
        TableRow cells{table_cells::text(QString::number(index + 1))};
        if (m_controller->namesBranches())
            cells << table_cells::text(branchOf(row)) << table_cells::text(name);
        else
            cells << table_cells::text(name)
                  << table_cells::text(ltr(LocalClosuresHistoryControllerImp::formatDateTime(valueOf(row, "shift_end_date"))));
        cells << table_cells::text(QString::number(id))
              << table_cells::text(ltr(LocalClosuresHistoryControllerImp::money(valueOf(row, "cash_difference"))),
                                   differenceColour(valueOf(row, "cash_difference")), kit_style::font(10, QFont::Bold))
              << table_cells::actions(
                     {table_cells::action(QStringLiteral("search"), QColor(0x3B, 0x82, 0xF6), trKey("585"), [c, id] { c->viewClosureDetails(id); }),
                      table_cells::action(QStringLiteral("print"), QColor(0x10, 0xB9, 0x81), trKey("319"), [c, id] { c->printClosure(id); })});
        return cells;
    });

    // takeAt hands over the item but leaves its widget alive under the card, so both are deleted;
    // otherwise old tiles would stay behind the new ones.
    while (QLayoutItem *item = m_totalsGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The totals need listed closings as well as a filled object, so totals left in the controller
    // do not show over an empty list.
    const bool showTotals = !none && c->closuresTotals.is_object() && !c->closuresTotals.empty();
    m_totals->setVisible(showTotals);
    if (showTotals) {
        const Json &t = c->closuresTotals;
        auto heading = new QLabel(trKey("1476"));
        heading->setFont(kit_style::font(12, QFont::Bold));
        // The grid has three columns: the heading spans row 0, six tiles fill rows 1 and 2, and
        // the cash difference spans row 3.
        m_totalsGrid->addWidget(heading, 0, 0, 1, 3);
        auto m = [&t](const char *key) { return LocalClosuresHistoryControllerImp::money(valueOf(t, key)); };
        m_totalsGrid->addWidget(figure(trKey("1486"), m("total_cash_sales"), kGreen), 1, 0);
        m_totalsGrid->addWidget(figure(trKey("1487"), m("total_network_sales"), kBlue), 1, 1);
        m_totalsGrid->addWidget(figure(trKey("1488"), m("total_deferred_sales"), kOrange), 1, 2);
        m_totalsGrid->addWidget(figure(trKey("650"), m("total_returns"), kRed), 2, 0);
        m_totalsGrid->addWidget(figure(trKey("678"), m("total_expected_cash"), kPurple), 2, 1);
        m_totalsGrid->addWidget(figure(trKey("652"), m("total_actual_cash"), kIndigo), 2, 2);
        m_totalsGrid->addWidget(figure(trKey("679"), m("total_cash_difference"), differenceColour(valueOf(t, "total_cash_difference"))),
                                3, 0, 1, 3);
    }
}

// Builds the dialog of one closing without showing it. The view is its parent, so it goes with the
// view at the latest. Online, it also names the branch and offers a print button.
QDialog *LocalClosuresHistoryView::detailsDialog(const Json &closure)
{
    auto *dialog = new QDialog(this);
    dialog->setWindowTitle(trKey("1466"));
    dialog->resize(900, 640);
    auto *v = new QVBoxLayout(dialog);
    QString title = trKey("1466") + QStringLiteral(" #") + QString::number(idOf(closure));
    if (m_controller->namesBranches())
        title += QLatin1Char('\n') + branchOf(closure);
    auto *band = new QLabel(title);
    band->setObjectName(QStringLiteral("title"));
    band->setFont(kit_style::font(14, QFont::Bold));
    band->setStyleSheet(kit_style::closingTitleBandSheet());
    v->addWidget(band);
    auto *body = new QWidget;
    auto *grid = new QGridLayout(body);
    // The next free grid row, shared by the two lambdas below, so the order of their calls is the
    // order on screen.
    int r = 0;
    auto section = [&](const char *key) {
        auto *t = new QLabel(QStringLiteral("▍") + trKey(key));
        t->setFont(kit_style::font(12, QFont::Bold));
        t->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#3498DB")));
        grid->addWidget(t, r++, 0, 1, 2);
    };
    // Column 0 keeps the row open and column 1, or a spanning item, closes it. After a heading in
    // row 0, a spanning cashier takes row 1, and the shift's start and end share row 2, leaving r
    // at 3. An item in column 0 must be followed by one in column 1, or the next heading would
    // land on its row.
    auto item = [&](const char *key, const QString &value, const QColor &colour, int col, bool span = false) {
        auto *w = new QWidget;
        auto *iv = new QVBoxLayout(w);
        auto *l = new QLabel(trKey(key));
        l->setStyleSheet(kit_style::greyTextSheet());
        auto *val = coloured(ltr(value), colour, 12);
        val->setObjectName(QStringLiteral("value"));
        iv->addWidget(l);
        iv->addWidget(val);
        grid->addWidget(w, r, col, 1, span ? 2 : 1);
        if (span || col == 1)
            ++r;
    };
    const auto money = [&closure](const char *key) { return LocalClosuresHistoryControllerImp::formatMoney(valueOf(closure, key)); };
    // A missing or null count shows as 0.
    const auto count = [&closure](const char *key) {
        return valueOf(closure, key).is_null() ? QStringLiteral("0") : json::toQString(valueOf(closure, key));
    };
    section("236");
    const QString cashier = valueOf(closure, "cashier_name").is_null() ? QStringLiteral("-") : json::toQString(valueOf(closure, "cashier_name"));
    if (m_controller->namesBranches()) {
        item("1456", cashier, Qt::black, 0);
        item("95", branchOf(closure), Qt::black, 1);
    } else {
        item("636", cashier, Qt::black, 0, true);
    }
    item("1469", LocalClosuresHistoryControllerImp::formatDateTime(valueOf(closure, "shift_start_date")), Qt::black, 0);
    item("1470", LocalClosuresHistoryControllerImp::formatDateTime(valueOf(closure, "shift_end_date")), Qt::black, 1);
    section("420");
    item("1471", money("opening_balance"), kGreen, 0, true);
    item("643", money("total_cash_sales"), kGreen, 0);
    item("645", money("total_network_sales"), kBlue, 1);
    item("646", money("total_deferred_sales"), kOrange, 0);
    item("566", money("total_returns"), kRed, 1);
    section("1492");
    item("678", money("expected_cash"), kPurple, 0);
    item("652", money("actual_cash"), kIndigo, 1);
    // Uses the stricter test and not differenceColour, so a stored text that is no number shows in
    // red here, while a missing difference shows in green.
    const bool up = differenceIsEvenOrOver(valueOf(closure, "cash_difference"));
    item("679", money("cash_difference"), up ? QColor(0x38, 0x8E, 0x3C) : QColor(0xD3, 0x2F, 0x2F), 0, true);
    section("1468");
    auto *stats = new QHBoxLayout;
    // The first element spells out std::pair so that the type of the braced list can be deduced;
    // the others follow it.
    for (const auto &[key, column] : {std::pair{"997", "total_sales_count"}, {"1116", "total_returns_count"},
                                      {"1496", "total_exchange_count"}}) {
        auto *box = new QVBoxLayout;
        auto *n = coloured(count(column), kit_style::kAccentBlue, 16);
        n->setAlignment(Qt::AlignCenter);
        auto *l = new QLabel(trKey(key));
        l->setAlignment(Qt::AlignCenter);
        box->addWidget(n);
        box->addWidget(l);
        stats->addLayout(box);
    }
    grid->addLayout(stats, r++, 0, 1, 2);
    // Just the body scrolls; the title band and the buttons are added to the outer layout and stay
    // in view.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    v->addWidget(scroll, 1);
    auto *close = new QPushButton(trKey("152"));
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    if (m_controller->namesBranches()) {
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(close);
        auto *print = new QPushButton(kit_icons::icon(QStringLiteral("print"), Qt::white, 18), trKey("319"));
        print->setObjectName(QStringLiteral("print"));
        print->setAccessibleName(trKey("319"));
        print->setStyleSheet(kit_style::plainBlueButtonSheet());
        // The click comes after this method has returned, so the controller pointer and the id are
        // copied; closure is a reference that may be gone by then.
        LocalClosuresHistoryControllerImp *c = m_controller;
        const qint64 id = idOf(closure);
        // The dialog closes before the print starts, so the print's own indicator is the only one open.
        connect(print, &QPushButton::clicked, dialog, [dialog, c, id] {
            dialog->accept();
            c->printClosure(id);
        });
        buttons->addWidget(print);
        v->addLayout(buttons);
    } else {
        v->addWidget(close, 0, Qt::AlignRight);
    }
    return dialog;
}
