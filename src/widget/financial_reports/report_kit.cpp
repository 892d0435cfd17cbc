/*
 * Builds the texts and widgets that the report pages are put together from: figures read out of
 * JSON and formatted, then cards, entry boxes, tiles, rows, table cells and notices. The builders
 * return widgets without a parent, which the caller must place in a layout; card and entryBox also
 * hand back the layout to fill. Style sheets go through setSheet, which holds them back while a
 * SheetsAtEnd lives. addEntries makes its rows at once or, under an EntriesInTurns, queues them as
 * small steps for later. Both guards work through file-wide variables, so pages are to be built on
 * the GUI thread.
 */
#include "widget/financial_reports/report_kit.h"

#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "core/localization/report_texts.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"

#include <QApplication>
#include <memory>
#include <QPointer>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace report_kit {

namespace colour {
// Moves each channel the given share of the way to 255: 0 keeps the colour and 1 gives white. A
// channel of 100 at 0.6 becomes 100 + 155 * 0.6 = 193. The alpha of the source is not carried
// over, so the result is opaque.
QColor tint(const QColor &c, double towardsWhite)
{
    const auto mix = [towardsWhite](int v) { return int(std::lround(v + (255 - v) * towardsWhite)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}
} // namespace colour

namespace reading = financial_report_print::reading;

// Reads through the functions of financial_report_print, as do the helpers below, so that a figure
// on the screen follows the same rules as there.
double number(const Json &map, const char *key)
{
    return reading::number(map, key);
}

QString text(const Json &map, const char *key)
{
    return reading::text(map, key);
}

QString count(const Json &map, const char *key)
{
    // One arm of the choice is a temporary, so the result is a copy of the value and not a
    // reference into the map; binding it to a const reference keeps it alive to the end of the
    // function. A missing key and a null both end up as "0".
    const Json &v = map.is_object() && map.contains(key) ? map[key] : Json();
    if (v.is_null())
        return QStringLiteral("0");
    return reading::plain(v);
}

const Json &list(const Json &map, const char *key)
{
    return reading::list(map, key);
}

const Json &object(const Json &map, const char *key)
{
    return reading::object(map, key);
}

QString money(double value)
{
    return reading::twoDecimals(value);
}

// Gives the bare figure with two decimals. The currency sign is a picture that amount() puts
// beside it, so it is never part of this text.
QString money(const Json &map, const char *key)
{
    return money(number(map, key));
}

QString oneDecimal(double value)
{
    return financial_report_print::oneDecimalText(value);
}

QString whole(double value)
{
    const double r = std::round(value);
    // Rounding -0.4 gives negative zero, which would print as "-0". It compares equal to 0 and is
    // replaced by a plain zero here.
    return QString::number(r == 0 ? 0.0 : r, 'f', 0);
}

// Two codes share one name, "credit" and "deferred". A code not known here is shown as it came, so
// a new method still appears on the page, and an empty one gets the fallback text.
QString paymentChoice(const Json &entry)
{
    const QString kind = text(entry, "selected_payment_method");
    if (kind == QLatin1String("cash"))
        return trKey("142");
    if (kind == QLatin1String("credit") || kind == QLatin1String("deferred"))
        return trKey("143");
    if (kind == QLatin1String("network"))
        return trKey("442");
    return kind.isEmpty() ? trKey("457") : kind;
}

// The label is trimmed first, so a translation that ends in a blank still gives a single space
// before the colon: "Total " and "5" become "Total : 5".
QString labelled(const QString &label, const QString &value)
{
    return label.trimmed() + QStringLiteral(" : ") + value;
}

// Wraps the text in the Unicode marks for left-to-right embedding and its end, so that signs,
// slashes and digits keep their order inside right-to-left text. The marks become part of the
// string, so the result is for display and not for comparing or parsing. Empty text stays empty.
QString ltr(const QString &text)
{
    return text.isEmpty() ? text : QChar(0x202A) + text + QChar(0x202C);
}

namespace {
// How many SheetsAtEnd are alive, one inside another. Above zero, setSheet queues instead of
// setting.
int g_sheetsDepth = 0;
// Widgets are held by QPointer because one may be deleted while its sheet is waiting; its entry
// then reads as null and is skipped.
std::vector<std::pair<QPointer<QWidget>, QString>> &waitingSheets()
{
    static std::vector<std::pair<QPointer<QWidget>, QString>> waiting;
    return waiting;
}
} // namespace

SheetsAtEnd::SheetsAtEnd()
{
    ++g_sheetsDepth;
}

// An inner guard just counts down, and the outermost one sets the sheets. A helper can thus have a
// guard of its own without setting sheets early for a page still being built around it.
SheetsAtEnd::~SheetsAtEnd()
{
    if (--g_sheetsDepth > 0)
        return;
    // The queue is emptied before any sheet is set, and the depth is already zero, so a setSheet
    // call made from here on takes effect directly and cannot change the list being walked.
    auto waiting = std::move(waitingSheets());
    waitingSheets().clear();
    // The last sheet given to a widget counts, and one set directly counts over all.
    QHash<QWidget *, QString> last;
    std::vector<std::pair<int, QWidget *>> order;
    // Walking backwards meets the latest request for a widget first, and the check on last drops
    // the earlier ones. For a badge, the sheet from badge() is kept and the plain one that label()
    // queued before it is dropped.
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
        QWidget *w = it->first;
        if (!w || !w->styleSheet().isEmpty() || last.contains(w))
            continue;
        last.insert(w, it->second);
        // Depth is the number of ancestors, counted now because the widgets had no parents when
        // they asked for their sheets. A card at the top has 0, an entry box directly in it 1 and
        // a label in that box 2, and they are styled in that order.
        int depth = 0;
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            ++depth;
        order.emplace_back(depth, w);
    }
    // Outer widgets first: a sheet set above widgets that have theirs already would work
    // out each of those again, with all that is inside them.
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[depth, w] : order)
        w->setStyleSheet(last.value(w));
}

// While a guard is alive the widget's own styleSheet() stays empty, so code that builds a page
// cannot read back what it has just asked for.
void setSheet(QWidget *widget, const QString &sheet)
{
    if (g_sheetsDepth > 0)
        waitingSheets().emplace_back(widget, sheet);
    else
        widget->setStyleSheet(sheet);
}

namespace {
// Null means that entries are built at once. Otherwise it points to the caller's list of steps,
// which it does not own.
std::vector<std::function<void()>> *g_entrySteps = nullptr;
// Rows of one step: a few dozen widgets.
constexpr std::size_t kRowsPerStep = 4;
} // namespace

// The previous target is remembered and put back by the destructor, so guards can be nested as
// long as they end in reverse order. The list must outlive the guard. The steps in it may run
// after the guard is gone, since they carry their own data.
EntriesInTurns::EntriesInTurns(std::vector<std::function<void()>> &steps) : m_outer(g_entrySteps)
{
    g_entrySteps = &steps;
}

EntriesInTurns::~EntriesInTurns()
{
    g_entrySteps = m_outer;
}

// Copies the rows so that entries built later do not depend on the report still being there.
// Anything but an array gives no rows, and a limit above the size gives them all.
std::vector<Json> rowsOf(const Json &rows, std::size_t limit)
{
    std::vector<Json> out;
    if (!rows.is_array())
        return out;
    for (std::size_t i = 0; i < rows.size() && i < limit; ++i)
        out.push_back(rows[i]);
    return out;
}

void addEntries(QVBoxLayout *card, std::vector<Json> rows, std::function<QWidget *(const Json &)> entry)
{
    // Without turns the rows are made on the spot, and their sheets wait for whatever guard the
    // caller holds.
    if (!g_entrySteps) {
        for (const Json &row : rows)
            card->addWidget(entry(row));
        return;
    }
    // Shared between the steps, so that each one copies a pointer and not the whole list. The last
    // step to go frees the rows and the entry function.
    const auto held = std::make_shared<const std::vector<Json>>(std::move(rows));
    const auto make = std::make_shared<const std::function<QWidget *(const Json &)>>(std::move(entry));
    // The page may be closed before its steps have run. The layout is then gone, this pointer is
    // null and the step does nothing.
    const QPointer<QVBoxLayout> into(card);
    // Ten rows make three steps, starting at 0, 4 and 8, with 4, 4 and 2 rows. An empty list
    // queues nothing.
    for (std::size_t first = 0; first < held->size(); first += kRowsPerStep)
        g_entrySteps->push_back([into, held, make, first] {
            if (!into)
                return;
            QWidget *owner = into->parentWidget();
            for (std::size_t i = first; i < held->size() && i < first + kRowsPerStep; ++i) {
                QWidget *w = nullptr;
                {
                    // By the time a step runs, the guard of the page has normally ended, so every
                    // entry gets its own. The inner block ends it before the entry joins the card:
                    // the sheets are then set on one finished entry that is still on its own, not
                    // one by one as its labels are made.
                    const SheetsAtEnd sheets;
                    w = (*make)((*held)[i]);
                }
                into->addWidget(w);
                // Shown now rather than in the next turn, with the next step's rows.
                if (owner && owner->isVisible())
                    w->show();
            }
        });
}

// AlignAbsolute below is needed because Qt swaps left and right by itself on a right-to-left
// widget, which would turn the side chosen here back again. An invalid colour leaves the text
// colour out of the sheet. The background is transparent in both cases, so the fill of the card or
// tile shows through.
QLabel *label(const QString &text, int pointSize, bool bold, const QColor &colour)
{
    auto *l = new QLabel(text);
    // A name in the other script keeps to the reading start of the screen's language.
    l->setAlignment((QApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute
                    | Qt::AlignVCenter);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    if (colour.isValid())
        setSheet(l, QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    else
        setSheet(l, QStringLiteral("background: transparent;"));
    return l;
}

// A currencySide of 0 leaves the sign out, which is how statCard shows plain counts. The figure is
// wrapped by ltr() here, so callers pass it unwrapped.
QWidget *amount(const QString &figure, int pointSize, const QColor &colour, bool bold, int currencySide)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QLabel *value = label(ltr(figure), pointSize, bold, colour);
    value->setObjectName(QStringLiteral("amount"));
    row->addWidget(value);
    if (currencySide > 0)
        row->addWidget(new DynamicCurrencyImage(currencySide, currencySide));
    // The sign stays beside its figure however wide the place is.
    w->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return w;
}

void amountCell(QTableWidget *table, int row, int column, const QString &figure, const QColor &colour, bool bold)
{
    // The item keeps the figure for readers of the table; the cell shows it with the sign.
    auto *item = new QTableWidgetItem;
    // Stored under the accessible role and not as display text, or the table would draw it beneath
    // the cell widget as well. It is the figure as given, without the direction marks that
    // amount() adds.
    item->setData(Qt::AccessibleTextRole, figure);
    if (colour.isValid())
        item->setForeground(colour);
    table->setItem(row, column, item);
    auto *holder = new QWidget;
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(4, 0, 4, 0);
    line->addWidget(amount(figure, 10, colour, bold, 14));
    line->addStretch(1);
    // The table owns both the item and the widget set on the cell. The stretch before this keeps
    // figure and sign together at the reading start of the column.
    table->setCellWidget(row, column, holder);
}

// The rule names the frame by its object name so that it stops there. A bare border rule would
// pass to the widgets inside and draw a line around every label.
QWidget *card(QVBoxLayout *&inside, const QColor &background, const QColor &border)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("reportCard"));
    setSheet(frame, QStringLiteral("#reportCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                             .arg(background.name(), border.name()));
    inside = new QVBoxLayout(frame);
    inside->setContentsMargins(16, 14, 16, 14);
    inside->setSpacing(10);
    return frame;
}

// Fill and border are two tints of the same hue, the border less whitened so that it stands out
// from the fill.
QWidget *entryBox(QVBoxLayout *&inside, const QColor &hue)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("reportEntry"));
    setSheet(frame, QStringLiteral("#reportEntry { background: %1; border: 1px solid %2; border-radius: 8px; }")
                             .arg(colour::tint(hue, 0.9).name(), colour::tint(hue, 0.6).name()));
    inside = new QVBoxLayout(frame);
    inside->setContentsMargins(12, 8, 12, 8);
    inside->setSpacing(4);
    return frame;
}

QWidget *titleRow(const QString &icon, const QString &title, const QColor &colour, int pointSize)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (!icon.isEmpty()) {
        auto *mark = new QLabel;
        // A pixmap has to be drawn in some colour, so an invalid one is replaced by dark grey
        // here, while the label below can do without.
        mark->setPixmap(kit_icons::icon(icon, colour.isValid() ? colour : QColor(0x37, 0x41, 0x51), 22).pixmap(22, 22));
        row->addWidget(mark);
    }
    QLabel *t = label(title, pointSize, true, colour);
    t->setWordWrap(true);
    row->addWidget(t, 1);
    return w;
}

// A null start becomes a stretch, so that the end part stays at the far side instead of moving to
// the front. A null end is left out.
QWidget *ends(QWidget *start, QWidget *end)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (start)
        row->addWidget(start, 1);
    else
        row->addStretch(1);
    if (end)
        row->addWidget(end, 0, Qt::AlignVCenter);
    return w;
}

// A null part keeps its share of the width as an empty place, so rows with gaps still line up with
// full ones.
QWidget *equalRow(const std::vector<QWidget *> &parts, int spacing)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget *p : parts) {
        if (p)
            row->addWidget(p, 1);
        else
            row->addStretch(1);
    }
    return w;
}

QWidget *pairs(const std::vector<QWidget *> &cards)
{
    auto *w = new QWidget;
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // Index 3 goes to row 1, column 1. A null card leaves its cell blank and the later ones do not
    // move up. The equal column stretches below keep a lone last card to half the width.
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i])
            grid->addWidget(cards[i], int(i / 2), int(i % 2));
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return w;
}

// Stretches go between the texts and not outside them, so the first and the last reach the edges
// of the row.
QWidget *spread(const std::vector<QString> &texts, int pointSize)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            row->addStretch(1);
        row->addWidget(label(texts[i], pointSize, false, colour::greyText));
    }
    return w;
}

QLabel *badge(const QString &text, const QColor &background, const QColor &textColour, int radius)
{
    QLabel *l = label(text, 9, true);
    // Replaces the sheet that label() asked for, so it has to come after that call and name the
    // text colour itself. The centring below likewise overrides the alignment set there.
    setSheet(l, QStringLiteral("background: %1; color: %2; border-radius: %3px; padding: 3px 10px;")
                         .arg(background.name(), textColour.name())
                         .arg(radius));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

namespace {
QWidget *tintedTile(const QColor &colour, QVBoxLayout *&inside)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("statTile"));
    QColor fill = colour, line = colour;
    fill.setAlphaF(0.1);
    line.setAlphaF(0.3);
    // The fill and line are see-through, so whatever lies behind the tile shows. HexArgb is needed
    // for that, as the plain name() drops the alpha and would give solid colours.
    setSheet(frame, QStringLiteral("#statTile { background: %1; border: 1px solid %2; border-radius: 8px; }")
                             .arg(fill.name(QColor::HexArgb), line.name(QColor::HexArgb)));
    inside = new QVBoxLayout(frame);
    inside->setContentsMargins(12, 12, 12, 12);
    inside->setSpacing(4);
    inside->setAlignment(Qt::AlignHCenter);
    return frame;
}

QLabel *iconLabel(const QString &icon, const QColor &colour, int side)
{
    auto *mark = new QLabel;
    mark->setPixmap(kit_icons::icon(icon, colour, side).pixmap(side, side));
    mark->setAlignment(Qt::AlignCenter);
    setSheet(mark, QStringLiteral("background: transparent;"));
    return mark;
}
} // namespace

QWidget *statCard(const QString &title, const QString &value, const QColor &colour, const QString &icon, bool currency)
{
    QVBoxLayout *in = nullptr;
    QWidget *tile = tintedTile(colour, in);
    in->addWidget(iconLabel(icon, colour, 30));
    in->addSpacing(4);
    QLabel *t = label(title, 9, false, colour::greyText);
    t->setAlignment(Qt::AlignCenter);
    in->addWidget(t);
    // The sign has a side of 18, or 0 for a value that is no amount. Centring is asked for in the
    // layout because amount() takes no more than its own width.
    in->addWidget(amount(value, 13, colour, true, currency ? 18 : 0), 0, Qt::AlignHCenter);
    tile->setAccessibleName(labelled(title, value));
    return tile;
}

// Unlike statCard, the value stands above the title and is a plain label with no place for a sign,
// so it is wrapped by ltr() here.
QWidget *summaryCard(const QString &title, const QString &value, const QColor &colour, const QString &icon)
{
    QVBoxLayout *in = nullptr;
    QWidget *tile = tintedTile(colour, in);
    in->addWidget(iconLabel(icon, colour, 24));
    in->addSpacing(4);
    QLabel *v = label(ltr(value), 14, true, colour);
    v->setAlignment(Qt::AlignCenter);
    in->addWidget(v);
    QLabel *t = label(title, 9, false, colour::greyText);
    t->setAlignment(Qt::AlignCenter);
    in->addWidget(t);
    tile->setAccessibleName(labelled(title, value));
    return tile;
}

// Returns null when there is nothing to tell, so the caller must check before placing it. The
// order of the tests decides which message wins: a failure comes before missing figures, those
// before another branch, and that before an outdated period. With periodless, just the last of
// these is silenced.
QWidget *notice(const FinancialReportsSource::Report &report, bool periodless)
{
    const auto day = [](const QDate &d) { return ltr(d.toString(QStringLiteral("d/M/yyyy"))); };
    // One valid date is enough to count as having figures. After a failure this picks the wording
    // that names the period of the figures still held over the one for none at all.
    const bool hasFigures = report.from.isValid() || report.to.isValid();
    QString message;
    QColor hue = colour::orange;
    if (report.status == StatusRequest::loading)
        return nullptr;
    if (report.status == StatusRequest::failure || report.status == StatusRequest::serverFailure
        || report.status == StatusRequest::serverException || report.status == StatusRequest::offlineFailure) {
        hue = colour::red;
        message = hasFigures ? trKey(report_texts::viewFailedOldKey()).replace(QStringLiteral("{from}"), day(report.from))
                                   .replace(QStringLiteral("{to}"), day(report.to))
                             : trKey(report_texts::viewFailedKey());
        // The reason for the failure goes on a line of its own under the translated message.
        if (!report.failure.isEmpty())
            message += QLatin1Char('\n') + report.failure;
    } else if (!hasFigures) {
        message = trKey(report_texts::viewNotLoadedKey());
    } else if (!report.otherBranch.isEmpty()) {
        // Even a report of no period (the stock) is another branch's stock.
        message = trKey(report_texts::viewOtherBranchKey()).replace(QStringLiteral("{branch}"), report.otherBranch);
    } else if (!report.current && !periodless) {
        message = trKey(report_texts::viewStaleKey()).replace(QStringLiteral("{from}"), day(report.from)).replace(QStringLiteral("{to}"), day(report.to));
    } else {
        return nullptr;
    }
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("reportNotice"));
    setSheet(frame, QStringLiteral("#reportNotice { background: %1; border: 1px solid %2; border-radius: 8px; }")
                             .arg(colour::tint(hue, 0.88).name(), colour::tint(hue, 0.4).name()));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(iconLabel(QStringLiteral("warning"), hue, 20));
    QLabel *text = label(message, 10, true, hue == colour::red ? colour::darkRed : colour::darkOrange);
    text->setObjectName(QStringLiteral("reportNoticeText"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    frame->setAccessibleName(message);
    return frame;
}

QString reportPeriodText(const Json &period)
{
    // Each date is wrapped separately: both keep their inner order, while their places in the
    // sentence follow the direction of the language.
    return trKey("642") + ltr(text(period, "from_date")) + ' ' + trKey("272") + ' ' + ltr(text(period, "to_date"));
}

QWidget *periodBanner(const QString &text, const QColor &background, const QColor &colour)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("periodBanner"));
    setSheet(frame, QStringLiteral("#periodBanner { background: %1; border-radius: 8px; }").arg(background.name()));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 10, 12, 10);
    // This stretch and the one at the end hold the icon and text together in the middle, however
    // wide the banner is.
    row->addStretch(1);
    row->addWidget(iconLabel(QStringLiteral("calendar"), colour, 20));
    row->addWidget(label(text, 11, true, colour));
    row->addStretch(1);
    return frame;
}

} // namespace report_kit
