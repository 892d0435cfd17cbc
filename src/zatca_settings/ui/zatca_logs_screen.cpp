/*
 * Shows the stored log of e-invoicing operations as expandable cards under four counters that also
 * act as filters. A load runs on the database worker, and its outcome comes back to either
 * setLoaded or setFailed, which update the shared rows, loading flag and fault before redrawing.
 * rebuild then derives the counters and the visible page from that state alone, so state has to be
 * set first. Translated text is applied apart from building: retranslate refreshes the fixed
 * labels and runs one stored closure per card, so a language change leaves the cards standing.
 */
#include "zatca_settings/ui/zatca_logs_screen.h"

#include "widget/general/kit_style_zatca.h"
#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "zatca_settings/ui/zatca_ui_parts.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_time_texts.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// The colour and icon mark by which a card shows its status.
struct StatusLook {
    QColor color;
    QString mark;
};

// Expects the upper-case form that shownStatus returns, since the comparison is case sensitive. A
// status outside the three known ones, such as "UNKNOWN", gets the grey info look.
StatusLook lookOf(const QString &status)
{
    if (status == QLatin1String("SUCCESS"))
        return {zatca_ui::kGreen, QStringLiteral("check")};
    if (status == QLatin1String("FAILED"))
        return {zatca_ui::kRed, QStringLiteral("error")};
    if (status == QLatin1String("ERROR"))
        return {zatca_ui::kOrange, QStringLiteral("warning")};
    return {zatca_ui::kGrey, QStringLiteral("info")};
}

// Hands the outcome to done as rows plus a failure pointer; a null pointer means the read
// succeeded, even with no rows. The caller drops the returned task, and the coroutine still runs
// to its end, so the parameters are taken by value to live in its frame.
QCoro::Task<> readLogs(QPointer<ZatcaLogsScreen> screen, std::function<void(SqlRows, std::exception_ptr)> done)
{
    // Read on the database worker; the error comes back whole, to be told on this thread.
    auto work = SqliteService::run([]() -> std::pair<SqlRows, std::exception_ptr> {
        // Catching inside the worker turns a failure into an ordinary return value, so the
        // co_await below has one path for both outcomes.
        try {
            return {ZatcaDatabase().getLogs(), nullptr};
        } catch (...) {
            return {SqlRows(), std::current_exception()};
        }
    });
    const std::pair<SqlRows, std::exception_ptr> outcome = co_await work;
    // The screen may have been closed while the worker was reading. The callback uses the raw
    // screen pointer, so it may run only while the guarded pointer is still set.
    if (screen)
        done(outcome.first, outcome.second);
}

} // namespace

// Builds the bar, the counters and the four stacked pages once; later calls only change their
// contents. The first load comes last because it redraws at once and needs all of these widgets in
// place.
ZatcaLogsScreen::ZatcaLogsScreen(QWidget *parent) : Page(parent)
{
    setObjectName(QStringLiteral("zatcaLogsScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("zatcaLogsBar"));
    bar->setFixedHeight(60);
    bar->setStyleSheet(kit_style::whiteBarSheet(QStringLiteral("zatcaLogsBar")));
    auto *barRow = new QHBoxLayout(bar);
    m_back = new QPushButton(bar);
    m_back->setFlat(true);
    connect(m_back, &QPushButton::clicked, this, [] { Router::instance().back(); });
    m_title = new zatca_ui::ElidedLabel(bar);
    QFont tf = m_title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    m_title->setFont(tf);
    m_title->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    m_refresh = new QToolButton(bar);
    m_refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_refresh->setAutoRaise(true);
    connect(m_refresh, &QToolButton::clicked, this, &ZatcaLogsScreen::loadLogs);
    barRow->addWidget(m_back);
    barRow->addWidget(m_title, 1);
    barRow->addWidget(m_refresh);
    outer->addWidget(bar);

    auto *statsPanel = new QWidget(this);
    statsPanel->setObjectName(QStringLiteral("zatcaLogsStats"));
    statsPanel->setStyleSheet(kit_style::idBackgroundSheet(QStringLiteral("zatcaLogsStats"), QStringLiteral("white")));
    auto *statsRow = new QHBoxLayout(statsPanel);
    statsRow->setContentsMargins(12, 12, 12, 12);
    statsRow->setSpacing(8);
    // Each entry gives the filter id, the translation key of the label, the icon mark and the
    // colour. The ids other than "all" are the lower-case forms of the status values they select.
    // The widget pointers are filled in by the loop below.
    m_stats = {
        {QStringLiteral("all"), QStringLiteral("97"), QStringLiteral("list"), zatca_ui::kBlue},
        {QStringLiteral("success"), QStringLiteral("1633"), QStringLiteral("check"), zatca_ui::kGreen},
        {QStringLiteral("failed"), QStringLiteral("8"), QStringLiteral("error"), zatca_ui::kRed},
        {QStringLiteral("error"), QStringLiteral("1634"), QStringLiteral("warning"), zatca_ui::kOrange},
    };
    // Iterates by reference, because the widgets created here are stored in the entries and used
    // again by rebuildStats.
    for (StatCard &stat : m_stats) {
        stat.card = new zatca_ui::TapArea(statsPanel);
        stat.card->setObjectName(QStringLiteral("zatcaStat_") + stat.filter);
        auto *column = new QVBoxLayout(stat.card);
        column->setContentsMargins(8, 10, 8, 10);
        column->setSpacing(2);
        stat.icon = new QLabel(stat.card);
        stat.count = new QLabel(stat.card);
        stat.label = new QLabel(stat.card);
        QFont cf = stat.count->font();
        cf.setPointSize(20);
        cf.setBold(true);
        stat.count->setFont(cf);
        for (QLabel *l : {stat.icon, stat.count, stat.label}) {
            l->setAlignment(Qt::AlignCenter);
            zatca_ui::TapArea::passThrough(l);
            column->addWidget(l);
        }
        // A copy of the id goes into the click handler, so the handler does not depend on the
        // loop's reference.
        const QString filter = stat.filter;
        connect(stat.card, &QAbstractButton::clicked, this, [this, filter] { setFilter(filter); });
        statsRow->addWidget(stat.card, 1);
    }
    outer->addWidget(statsPanel);

    // rebuildList picks pages by number, so the order of the addWidget calls is fixed: 0 loading,
    // 1 empty, 2 list, 3 read failure. A new page belongs at the end, or the numbers there must
    // change too.
    m_area = new QStackedWidget(this);
    auto *loadingView = new QWidget(m_area);
    auto *loadingColumn = new QVBoxLayout(loadingView);
    loadingColumn->addStretch();
    auto *progress = new QProgressBar(loadingView);
    // A range of 0 to 0 makes the bar a busy indicator, as the length of the read is not known.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setMaximumWidth(200);
    loadingColumn->addWidget(progress, 0, Qt::AlignHCenter);
    m_loadingText = new QLabel(loadingView);
    m_loadingText->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(m_loadingText);
    loadingColumn->addStretch();
    m_area->addWidget(loadingView);

    auto *emptyView = new QWidget(m_area);
    auto *emptyColumn = new QVBoxLayout(emptyView);
    emptyColumn->addStretch();
    auto *inbox = new QLabel(emptyView);
    inbox->setPixmap(zatca_ui::icon(QStringLiteral("inbox"), zatca_ui::kGrey, 64).pixmap(64, 64));
    inbox->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(inbox);
    m_emptyText = new QLabel(emptyView);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("grey")));
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch();
    m_area->addWidget(emptyView);

    auto *scroll = new QScrollArea(m_area);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget below hands it over to the scroll area, which
    // then owns it.
    m_listHost = new QWidget;
    m_listHost->setObjectName(QStringLiteral("zatcaLogList"));
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(12, 12, 12, 12);
    m_list->setSpacing(8);
    scroll->setWidget(m_listHost);
    m_area->addWidget(scroll);

    // The rows could not be read: said so, never as an empty log.
    auto *failedView = new QWidget(m_area);
    auto *failedColumn = new QVBoxLayout(failedView);
    failedColumn->addStretch();
    m_failedText = new QLabel(failedView);
    m_failedText->setObjectName(QStringLiteral("zatcaLogsReadFailed"));
    m_failedText->setAlignment(Qt::AlignCenter);
    m_failedText->setWordWrap(true);
    failedColumn->addWidget(m_failedText);
    m_readAgain = new QPushButton(failedView);
    m_readAgain->setObjectName(QStringLiteral("readAgain"));
    connect(m_readAgain, &QPushButton::clicked, this, &ZatcaLogsScreen::loadLogs);
    failedColumn->addWidget(m_readAgain, 0, Qt::AlignHCenter);
    failedColumn->addStretch();
    m_area->addWidget(failedView);
    outer->addWidget(m_area, 1);

    // Fills in the texts that were left blank while building. It needs the counter widgets as
    // well, since it redraws them.
    retranslate();
    loadLogs();
}

// Starts a read and shows the progress page meanwhile. The rows of the previous load stay in
// m_logs until the outcome arrives, so the counters keep their old numbers while the cards are
// already gone.
void ZatcaLogsScreen::loadLogs()
{
    // Both fields are set before the redraw: the flag selects the progress page, and clearing the
    // old fault lets the counters show numbers again.
    m_loading = true;
    m_readFault = nullptr;
    rebuild();
    readLogs(QPointer<ZatcaLogsScreen>(this), [this](SqlRows rows, std::exception_ptr failure) {
        if (failure)
            setFailed(failure);
        else
            setLoaded(std::move(rows));
    });
}

// Takes a non-null failure, as rethrowing a null exception pointer is undefined. The rows of an
// earlier load are dropped, and loaded is not emitted on this path.
void ZatcaLogsScreen::setFailed(std::exception_ptr failure)
{
    // An exception pointer can be looked into only by throwing it again. A failure that is no
    // std::exception has no text to log, but it is kept for the screen all the same.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ تعذرت قراءة سجل عمليات الربط: ") + QString::fromUtf8(e.what()));
    } catch (...) {
    }
    m_logs.clear();
    m_loading = false;
    m_readFault = failure;
    // The failure text is composed in retranslate from m_readFault, so this call has to follow the
    // assignment and precede showing the page.
    retranslate();
    rebuild();
}

// Replaces the rows, redraws, then marks the warnings among them as seen. A std::exception from
// the marking is only logged, so loaded is still emitted and the rows stay on screen.
void ZatcaLogsScreen::setLoaded(SqlRows rows)
{
    m_logs = std::move(rows);
    m_loading = false;
    rebuild();
    // The authority's warnings shown here have been read: they leave the sales screens' banner.
    qint64 newestWarning = 0;
    // Goes through all loaded rows, not just those the filter shows. The highest id is kept, so
    // the order of the rows does not matter: warnings with ids 4, 9 and 7 give 9.
    for (const SqlRow &row : m_logs) {
        const QString action = sqlvalue::text(row.value("action", Json(nullptr)));
        if (action == QLatin1String(ZatcaInvoiceService::kAcceptedWithWarnings)
            || action == QLatin1String(ZatcaInvoiceService::kCreditNoteAcceptedWithWarnings))
            newestWarning = std::max(newestWarning, sqlvalue::integer(row.value("id", Json(nullptr)), 0));
    }
    // Zero means no accepted-with-warnings row was found, and then nothing is marked.
    if (newestWarning > 0) {
        try {
            ZatcaInvoiceService::markWarningsSeen(newestWarning);
        } catch (const std::exception &e) {
            console::line(QStringLiteral("⚠️ ") + QString::fromUtf8(e.what()));
        }
    }
    Q_EMIT loaded();
}

void ZatcaLogsScreen::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    rebuild();
}

// The status as the card shows it: "failed" becomes "FAILED", and a missing or null one becomes
// "UNKNOWN".
QString ZatcaLogsScreen::shownStatus(const Json &row)
{
    const auto it = row.find("status");
    if (it == row.end() || it->is_null())
        return QStringLiteral("UNKNOWN");
    return sqlvalue::text(*it).toUpper();
}

// Returns copies of the matching rows in their loaded order. A row with no status matches none of
// the named filters and therefore appears only under "all".
SqlRows ZatcaLogsScreen::filteredLogs() const
{
    if (m_filter == QLatin1String("all"))
        return m_logs;
    SqlRows rows;
    for (const Json &row : m_logs) {
        const auto it = row.find("status");
        if (it != row.end() && !it->is_null() && sqlvalue::text(*it).compare(m_filter, Qt::CaseInsensitive) == 0)
            rows.push_back(row);
    }
    return rows;
}

int ZatcaLogsScreen::countOf(const QString &filter) const
{
    if (filter == QLatin1String("all"))
        return int(m_logs.size());
    int n = 0;
    // The filter ids are lower case, so "failed" is turned into "FAILED" before it is compared
    // with the stored status.
    const QString wanted = filter.toUpper();
    for (const Json &row : m_logs) {
        const auto it = row.find("status");
        // The whole condition is a bool, which adds 1 for a match and 0 otherwise. The end test
        // comes first so that a missing field is never dereferenced.
        n += it != row.end() && it->is_string() && sqlvalue::text(*it) == wanted;
    }
    return n;
}

void ZatcaLogsScreen::rebuild()
{
    rebuildStats();
    rebuildList();
}

// Redraws the counters from m_stats, m_filter, m_logs and m_readFault without creating widgets, so
// it can run for a new filter, new rows or a new language alike.
void ZatcaLogsScreen::rebuildStats()
{
    for (StatCard &stat : m_stats) {
        const bool current = stat.filter == m_filter;
        const QColor color = current ? stat.color : zatca_ui::kGrey;
        // The chosen card gets its own colour at an alpha of 28 out of 255, a faint tint, with a
        // border of 2 in the full colour. The others get a light grey fill and a border of 1.
        stat.card->setColors(current ? QColor(stat.color.red(), stat.color.green(), stat.color.blue(), 28)
                                     : QColor(0xF5, 0xF5, 0xF5),
                             current ? stat.color : QColor(0xE0, 0xE0, 0xE0), current ? 2 : 1);
        stat.icon->setPixmap(zatca_ui::icon(stat.mark, color, 24).pixmap(24, 24));
        // After a failed read the number is left blank, since a 0 would claim that the log was
        // read and held nothing.
        stat.count->setText(m_readFault ? QString() : QString::number(countOf(stat.filter)));
        stat.count->setStyleSheet(kit_style::tightColorSheet(color));
        stat.label->setText(trKey(stat.key));
        stat.label->setStyleSheet(kit_style::weightedTextSheet(color, current));
        // Reads the number back from the label, so it has to come after the count is set. Three
        // rows give the label text followed by " : 3".
        stat.card->setAccessibleName(trKey(stat.key) + QStringLiteral(" : ") + stat.count->text());
        stat.card->setCheckable(true);
        stat.card->setChecked(current);
    }
}

// Throws away the current cards and chooses the page to show. Cards are built anew each time, so
// an opened one is closed again after a filter change or a reload.
void ZatcaLogsScreen::rebuildList()
{
    // The stored closures hold plain pointers to labels inside the cards, so they must go before
    // the cards are deleted; otherwise a later retranslate would write to dead labels.
    m_cardTexts.clear();
    // takeAt gives up the layout item but not the widget, so each is deleted on its own. The
    // stretch at the end is an item without a widget. The cards are deleted later, from the event
    // loop.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Loading is tested first, as rows of the previous load may still be held.
    if (m_loading) {
        m_area->setCurrentIndex(0);
        return;
    }
    // Has to come before the test for no rows: setFailed empties m_logs, so a failed read would
    // otherwise show the empty page.
    if (m_readFault) {
        m_area->setCurrentIndex(3);
        return;
    }
    const SqlRows rows = filteredLogs();
    if (rows.empty()) {
        m_area->setCurrentIndex(1);
        return;
    }
    for (const Json &row : rows)
        m_list->addWidget(logCard(row));
    // Takes up the spare height, so that a few cards stay at the top instead of being spread out.
    m_list->addStretch();
    m_area->setCurrentIndex(2);
}

// Builds one card: a header that is always visible and a details panel that starts closed. It also
// adds the card's text closure to m_cardTexts, so the card must be placed in the list that
// rebuildList clears together with those closures.
QWidget *ZatcaLogsScreen::logCard(const Json &row)
{
    const QString status = shownStatus(row);
    const StatusLook look = lookOf(status);
    auto *card = new QFrame(m_listHost);
    card->setObjectName(QStringLiteral("zatcaLogCard"));
    card->setStyleSheet(kit_style::zatcaLogCardSheet(kit_style::rgbaText(look.color, 80)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new zatca_ui::TapArea(card);
    header->setObjectName(QStringLiteral("zatcaLogHeader"));
    header->setColors(Qt::transparent, Qt::transparent, 0);
    // Being checkable gives the header its open or closed state; its toggled signal drives the
    // details panel.
    header->setCheckable(true);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 10, 12, 10);
    auto *iconBox = new QLabel(header);
    iconBox->setFixedSize(36, 36);
    iconBox->setAlignment(Qt::AlignCenter);
    iconBox->setPixmap(zatca_ui::icon(look.mark, look.color, 20).pixmap(20, 20));
    iconBox->setStyleSheet(kit_style::roundedFillSheet(kit_style::rgbaText(look.color, 30), 8));
    headerRow->addWidget(iconBox, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    auto *titleRow = new QHBoxLayout;
    auto *action = new QLabel(header);
    QFont af = action->font();
    af.setBold(true);
    action->setFont(af);
    auto *chip = new QLabel(status, header);
    chip->setObjectName(QStringLiteral("zatcaStatusChip"));
    chip->setStyleSheet(kit_style::zatcaStatusChipSheet(look.color.name(), kit_style::rgbaText(look.color, 30)));
    titleRow->addWidget(action, 1);
    titleRow->addWidget(chip);
    texts->addLayout(titleRow);
    // Adds an icon and an empty label as one line below the title and returns the label, whose
    // text is set later by the card's closure. It captures by reference and is therefore used only
    // within this call.
    auto smallLine = [&](const QString &mark) {
        auto *line = new QHBoxLayout;
        auto *i = new QLabel(header);
        i->setPixmap(zatca_ui::icon(mark, zatca_ui::kGrey, 12).pixmap(12, 12));
        auto *t = new QLabel(header);
        t->setStyleSheet(kit_style::smallTextSheet(QStringLiteral("grey")));
        line->addWidget(i);
        line->addWidget(t, 1);
        texts->addLayout(line);
        zatca_ui::TapArea::passThrough(i);
        zatca_ui::TapArea::passThrough(t);
        return t;
    };
    QLabel *invoiceLine = smallLine(QStringLiteral("receipt"));
    QLabel *dateLine = smallLine(QStringLiteral("clock"));
    headerRow->addLayout(texts, 1);
    for (QLabel *l : {iconBox, action, chip})
        zatca_ui::TapArea::passThrough(l);
    column->addWidget(header);

    // The expanded panel: request, reply and error, each only when present.
    auto *details = new QWidget(card);
    details->setObjectName(QStringLiteral("zatcaLogDetails"));
    details->setStyleSheet(kit_style::zatcaLogDetailsSheet());
    auto *detailColumn = new QVBoxLayout(details);
    detailColumn->setContentsMargins(12, 10, 12, 10);
    // Ties a column of the row to its translation key, icon mark and colour.
    struct Section {
        const char *column;
        const char *key;
        const char *mark;
        QColor color;
    };
    const Section sections[] = {
        {"request", "1637", "upload", zatca_ui::kBlue},
        {"response", "1638", "download", zatca_ui::kGreen},
        {"errorMessage", "1639", "error", zatca_ui::kRed},
    };
    std::vector<std::function<void()>> sectionTexts;
    for (const Section &s : sections) {
        // A column that is missing or null gives no section at all, while an empty string still
        // gives one with an empty body.
        const auto it = row.find(s.column);
        if (it == row.end() || it->is_null())
            continue;
        const QString text = sqlvalue::text(*it);
        auto *titleLine = new QHBoxLayout;
        auto *sIcon = new QLabel(details);
        sIcon->setPixmap(zatca_ui::icon(QString::fromLatin1(s.mark), s.color, 16).pixmap(16, 16));
        auto *sTitle = new QLabel(details);
        sTitle->setObjectName(QStringLiteral("zatcaSectionTitle_") + QString::fromLatin1(s.column));
        sTitle->setStyleSheet(kit_style::weightedTextSheet(s.color));
        auto *copy = new QToolButton(details);
        copy->setObjectName(QStringLiteral("zatcaCopy_") + QString::fromLatin1(s.column));
        copy->setAutoRaise(true);
        copy->setIcon(zatca_ui::icon(QStringLiteral("copy"), s.color, 16));
        // The text is captured by value because the click comes long after the row and this loop
        // are gone.
        connect(copy, &QToolButton::clicked, this, [this, text] {
            QGuiApplication::clipboard()->setText(text);
            zatca_ui::showToast(this, trKey("1640"), 2000);
        });
        titleLine->addWidget(sIcon);
        titleLine->addWidget(sTitle, 1);
        titleLine->addWidget(copy);
        detailColumn->addLayout(titleLine);
        auto *body = new QLabel(text, details);
        body->setObjectName(QStringLiteral("zatcaSectionText_") + QString::fromLatin1(s.column));
        body->setWordWrap(true);
        // Without this QLabel would guess the format, and a reply holding markup could be rendered
        // instead of shown as it was stored.
        body->setTextFormat(Qt::PlainText);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSize(9);
        body->setFont(mono);
        body->setStyleSheet(kit_style::zatcaLogBodySheet());
        detailColumn->addWidget(body);
        // The closure outlives the local array of sections, so it takes the pointer itself and not
        // the entry. The pointer stays valid because it refers to a string literal.
        const char *key = s.key;
        sectionTexts.push_back([sTitle, copy, key] {
            sTitle->setText(trKey(key));
            copy->setToolTip(trKey("1641"));
            copy->setAccessibleName(trKey("1641"));
        });
    }
    details->setVisible(false);
    column->addWidget(details);
    // Opening and closing only shows or hides the finished panel; nothing is read or built again.
    connect(header, &QAbstractButton::toggled, details, &QWidget::setVisible);

    const auto actionValue = row.find("action");
    // Kept as a flag beside the text, so that a missing action gets the translated substitute
    // while a stored one is shown as written.
    const bool hasAction = actionValue != row.end() && !actionValue->is_null();
    const QString actionText = hasAction ? sqlvalue::text(*actionValue) : QString();
    const QString invoiceId = sqlvalue::text(row.value("invoiceId", Json(nullptr)));
    const auto created = row.find("createdAt");
    const bool hasCreated = created != row.end() && !created->is_null();
    const QString createdAt = hasCreated ? sqlvalue::text(*created) : QString();
    // Captures copies of the values and the label pointers, so it can run again after the row is
    // gone. It is valid only as long as the card exists.
    auto texts_ = [=] {
        action->setText(hasAction ? actionText : trKey("1636"));
        invoiceLine->setText(trKey("230") + QStringLiteral(" : ") + invoiceId);
        // The current time is taken on each run, so a language change also works out the date text
        // anew. The flag tells a missing date from an empty one.
        dateLine->setText(zatca_time_texts::logDate(createdAt, hasCreated, Clock::current().now()));
        header->setAccessibleName(action->text() + QLatin1Char(' ') + status);
        for (const auto &f : sectionTexts)
            f();
    };
    // The labels are blank until this first run; the stored copy is for later language changes.
    texts_();
    m_cardTexts.push_back(texts_);
    return card;
}

// Sets the text of every fixed widget in the current language, then that of the counters and the
// existing cards. The list is not rebuilt, so opened cards stay open.
void ZatcaLogsScreen::retranslate()
{
    // The back arrow follows the reading direction: it points right in a right-to-left language
    // and left otherwise.
    m_back->setIcon(style()->standardIcon(Translator::instance().isRightToLeft() ? QStyle::SP_ArrowRight
                                                                                 : QStyle::SP_ArrowLeft));
    m_back->setAccessibleName(zatca_ui::backText());
    m_title->setText(trKey("1622"));
    m_title->setToolTip(trKey("1622"));
    m_refresh->setToolTip(trKey("775"));
    m_refresh->setAccessibleName(trKey("775"));
    m_loadingText->setText(trKey("258"));
    m_emptyText->setText(trKey("1635"));
    m_readAgain->setText(trKey("read_again"));
    m_readAgain->setAccessibleName(trKey("read_again"));
    // Composed anew from the kept fault, so the message also follows a language change. With no
    // fault the label is emptied.
    m_failedText->setText(m_readFault ? trKey("read_failed") + QLatin1Char('\n') + database_fault::userText(m_readFault) : QString());
    rebuildStats();
    for (const auto &f : m_cardTexts)
        f();
}
