#include "widget/financial_reports/financial_reports_body.h"

#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "widget/general/handling_data_view.h"
#include "core/localization/report_texts.h"
#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/translator.h"
#include "widget/financial_reports/report_kit.h"
#include "widget/financial_reports/report_views.h"
#include "widget/general/form_cells.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/general/kit_style_reports.h"
#include "widget/general/menu_button_accessible.h"
#include "widget/general/spinner.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <iterator>
#include <optional>
#include <utility>

namespace {

// "Update Report" loads these one after another.
const char *const kLoadOrder[] = {"profit_loss", "sales",     "purchases", "expenses", "salaries", "cash_flow",           "inventory",
                                  "top_selling", "customers", "suppliers", "returns",  "tax",      "employee_performance"};
constexpr int kLoadCount = int(std::size(kLoadOrder));

// The bar is one row from this width of its controls on.
constexpr int kOneRowWidth = 800;

QString reportName(const QString &key)
{
    return key == QLatin1String("salaries") ? trKey("914") : financial_report_print::title(key);
}

QDate today()
{
    return Clock::current().now().date();
}

} // namespace

FinancialReportsBody::FinancialReportsBody(FinancialReportsSource &source, QWidget *filter, QWidget *parent)
    : QWidget(parent), m_source(source), m_filter(filter)
{
    m_bar = new QFrame;
    m_bar->setObjectName(QStringLiteral("periodBar"));
    m_bar->setStyleSheet(kit_style::reportPeriodBarSheet());
    m_barGrid = new QGridLayout(m_bar);
    m_barGrid->setContentsMargins(16, 12, 16, 12);
    m_barGrid->setHorizontalSpacing(10);
    m_barGrid->setVerticalSpacing(10);

    m_periodButtons = new QWidget;
    auto *periods = new QHBoxLayout(m_periodButtons);
    periods->setContentsMargins(0, 0, 0, 0);
    periods->setSpacing(8);
    for (const char *name : {"month", "quarter", "year"}) {
        auto *b = new QPushButton;
        b->setMinimumHeight(38);
        b->setCursor(Qt::PointingHandCursor);
        const QString period = QString::fromLatin1(name);
        connect(b, &QPushButton::clicked, this, [this, period] { m_source.setPeriod(period); });
        periods->addWidget(b);
        m_periods[period] = b;
    }

    m_chooserBox = new QWidget;
    auto *chooser = new QVBoxLayout(m_chooserBox);
    chooser->setContentsMargins(0, 0, 0, 0);
    chooser->setSpacing(4);
    m_chooserCaption = report_kit::label(QString(), 9, true, QColor(0x37, 0x41, 0x51));
    m_groups = new QComboBox;
    m_groups->setFixedSize(190, 42);
    connect(m_groups, &QComboBox::activated, this, [this](int index) {
        const QVariant v = m_groups->itemData(index);
        if (v.isValid())
            m_source.changeGroup(v.toInt());
    });
    chooser->addWidget(m_chooserCaption);
    chooser->addWidget(m_groups);

    // The start and end of the period; picking one makes the period "custom". The two are
    // not compared: the next load takes them as picked.
    m_start = new DateCell(QString(), QString(), [this](const QDate &d) {
        m_source.setCustomDateRange(d, m_source.periodEnd().isValid() ? m_source.periodEnd() : today());
    }, std::nullopt, {});
    // An end before the start is kept as picked (the next load passes it on), but said
    // under the box: such a period holds no day.
    m_end = new DateCell(QString(), QString(), [this](const QDate &d) {
        m_source.setCustomDateRange(m_source.periodStart().isValid() ? m_source.periodStart() : today(), d);
    }, std::nullopt, [this](const std::optional<QDate> &) -> std::optional<QString> {
        const QDate start = m_source.periodStart(), end = m_source.periodEnd();
        if (start.isValid() && end.isValid() && end < start)
            return trKey(report_texts::periodReversedKey());
        return std::nullopt;
    });
    for (DateCell *cell : {m_start, m_end})
        cell->setMinimumWidth(170);

    m_update = new QPushButton;
    m_update->setObjectName(QStringLiteral("updateReport"));
    m_update->setIcon(kit_icons::icon(QStringLiteral("refresh"), Qt::white, 18));
    m_update->setMinimumHeight(42);
    m_update->setCursor(Qt::PointingHandCursor);
    m_update->setStyleSheet(kit_style::reportUpdateButtonSheet());
    connect(m_update, &QPushButton::clicked, this, [this] {
        m_updatingAll = true;
        m_sawLastLoad = false;
        m_source.reloadAll();
    });

    m_print = new QToolButton;
    // The entries are there before the menu opens, for a screen reader to find.
    menu_button_accessible::expose(m_print);
    m_print->setObjectName(QStringLiteral("printReports"));
    m_print->setIcon(kit_icons::icon(QStringLiteral("print"), QColor(0x2E, 0x7D, 0x32), 22));
    m_print->setIconSize(QSize(22, 22));
    m_print->setFixedSize(44, 42);
    m_print->setPopupMode(QToolButton::InstantPopup);
    m_print->setStyleSheet(kit_style::reportPrintButtonSheet());
    m_menu = new QMenu(m_print);
    m_menu->setStyleSheet(kit_style::reportPrintMenuSheet());
    m_print->setMenu(m_menu);

    m_area = new QScrollArea;
    m_area->setWidgetResizable(true);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setStyleSheet(kit_style::clearScrollAreaSheet());
    // Holds the group's body; an old body leaves it in turns of its own.
    auto *stack = new QWidget;
    m_stackColumn = new QVBoxLayout(stack);
    m_stackColumn->setContentsMargins(0, 0, 0, 0);
    m_stackColumn->setSpacing(0);
    m_area->setWidget(stack);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(12);
    column->addWidget(m_bar);
    column->addWidget(m_area, 1);
    m_overlay = new HandlingDataView(StatusRequest::none, content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_overlay);

    // What is loading now, over the loading layer (which already takes the clicks).
    m_progress = new QFrame(this);
    m_progress->setObjectName(QStringLiteral("loadProgress"));
    m_progress->setStyleSheet(kit_style::reportLoadProgressSheet());
    m_progress->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *progress = new QVBoxLayout(m_progress);
    progress->setContentsMargins(16, 10, 16, 10);
    m_progressText = report_kit::label(QString(), 11, true, report_kit::colour::accent);
    m_progressText->setAlignment(Qt::AlignCenter);
    progress->addWidget(m_progressText);
    m_progress->hide();

    m_printing = new QWidget(this);
    m_printing->setObjectName(QStringLiteral("printingNotice"));
    m_printing->setAttribute(Qt::WA_StyledBackground);
    m_printing->setStyleSheet(kit_style::reportPrintingNoticeSheet());
    auto *printingLayout = new QVBoxLayout(m_printing);
    auto *printingCard = new QFrame;
    printingCard->setObjectName(QStringLiteral("printingCard"));
    printingCard->setStyleSheet(kit_style::reportPrintingCardSheet());
    auto *cardLayout = new QVBoxLayout(printingCard);
    cardLayout->setContentsMargins(32, 24, 32, 24);
    cardLayout->setSpacing(10);
    cardLayout->addWidget(new Spinner(40, 4), 0, Qt::AlignHCenter);
    m_printingTitle = report_kit::label(QString(), 13, true, report_kit::colour::accent);
    m_printingWait = report_kit::label(QString(), 10, false, report_kit::colour::greyText);
    m_printingTitle->setAlignment(Qt::AlignCenter);
    m_printingWait->setAlignment(Qt::AlignCenter);
    cardLayout->addWidget(m_printingTitle);
    cardLayout->addWidget(m_printingWait);
    printingLayout->addWidget(printingCard, 0, Qt::AlignCenter);
    m_printing->hide();

    if (Controller *c = m_source.notifier())
        connect(c, &Controller::updated, this, &FinancialReportsBody::refresh);
    placeBar();
    retranslate();
}

QPushButton *FinancialReportsBody::periodButton(const QString &name) const
{
    auto it = m_periods.find(name);
    return it == m_periods.end() ? nullptr : it->second;
}

void FinancialReportsBody::retranslate()
{
    const char *const keys[] = {"901", "902", "903"};
    int i = 0;
    for (const char *name : {"month", "quarter", "year"}) {
        QPushButton *b = m_periods[QString::fromLatin1(name)];
        b->setText(trKey(keys[i]));
        b->setAccessibleName(trKey(keys[i]));
        ++i;
    }
    m_chooserCaption->setText(trKey("1144"));
    m_groups->setAccessibleName(trKey("1144"));
    buildPrintMenu();
    m_start->setTexts(trKey("904"), trKey("271") + QStringLiteral(" :"));
    m_end->setTexts(trKey("904"), trKey("272") + QStringLiteral(" :"));
    m_update->setText(trKey("905"));
    m_update->setAccessibleName(trKey("905"));
    m_print->setToolTip(trKey("1001"));
    m_print->setAccessibleName(trKey("1001"));
    m_printingTitle->setText(trKey("1004"));
    m_printingWait->setText(trKey("1005"));
    // The views take the new texts from the drawing refresh queues, in turns as after a
    // load: drawn at once, the group held the window at every switch, also when hidden.
    refresh();
}

void FinancialReportsBody::refresh()
{
    const QString selected = m_source.selectedPeriod();
    for (const auto &[name, b] : m_periods) {
        const bool on = name == selected;
        b->setStyleSheet(kit_style::reportPeriodButtonSheet(on));
    }
    // The group titles follow the language of the moment.
    const char *const groupKeys[] = {"929", "930", "931", "932"};
    if (m_groups->count() != 4 || m_groups->itemText(0) != trKey(groupKeys[0])) {
        m_groups->clear();
        for (int g = 0; g < 4; ++g)
            m_groups->addItem(trKey(groupKeys[g]), g);
    }
    m_groups->setCurrentIndex(m_groups->findData(m_source.groupIndex()));
    const auto shown = [](const QDate &d) { return d.isValid() ? std::optional<QDate>(d) : std::nullopt; };
    m_start->setSelectedDate(shown(m_source.periodStart()));
    m_end->setSelectedDate(shown(m_source.periodEnd()));
    m_end->validate();

    const StatusRequest status = m_source.status();
    const bool loading = status == StatusRequest::loading;
    // Failures show on the views they concern; the layer only covers running loads. The
    // layer is made anew each time it is set, which repaints the whole screen under it: it
    // is set only when it changes, and a series of loads, which ends one and starts the
    // next in the same turn, keeps it on in between.
    if (loading) {
        showLoadingLayer(true);
    } else if (m_layerShown && !m_layerCheckQueued) {
        m_layerCheckQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_layerCheckQueued = false;
            if (m_source.status() != StatusRequest::loading)
                showLoadingLayer(false);
        });
    }
    QString loadingKey;
    int step = 0;
    for (int i = 0; i < kLoadCount; ++i)
        if (m_source.report(QString::fromLatin1(kLoadOrder[i])).status == StatusRequest::loading) {
            loadingKey = QString::fromLatin1(kLoadOrder[i]);
            step = i + 1;
        }
    if (loadingKey == QLatin1String("employee_performance"))
        m_sawLastLoad = true;
    if (m_updatingAll && m_sawLastLoad && !loading)
        m_updatingAll = false;
    if (loading && !loadingKey.isEmpty()) {
        QString line = trKey(report_texts::loadingKey()).replace(QStringLiteral("{report}"), reportName(loadingKey));
        if (m_updatingAll)
            line += QStringLiteral("  (%1 / %2)").arg(step).arg(kLoadCount);
        m_progressText->setText(line);
        m_progress->show();
        m_progress->raise();
    } else {
        m_progress->hide();
    }
    m_printing->setVisible(m_source.isPrinting());
    if (m_source.isPrinting())
        m_printing->raise();
    placeLayers();

    // The group is drawn afresh once a load has ended; while one runs it stays as it was,
    // under the loading layer. A series of loads ends one and starts the next in the same
    // turn of the event loop, so the drawing waits for that turn to end and is left out
    // while the next load runs: the group is drawn once, when the last report is in.
    const int groupIndex = m_source.groupIndex();
    if (groupIndex != m_builtGroup || m_source.topItemsLimit() != m_builtLimit) {
        // The first drawing, as the screen opens, goes in turns too: the window shows at
        // once and the views follow.
        rebuildGroup(!std::exchange(m_drawnOnce, true));
        return;
    }
    if (!loading && !m_rebuildQueued) {
        m_rebuildQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_rebuildQueued = false;
            if (m_source.status() != StatusRequest::loading)
                rebuildGroup(true);
        });
    }
}

void FinancialReportsBody::showLoadingLayer(bool shown)
{
    if (shown == m_layerShown)
        return;
    m_layerShown = shown;
    m_overlay->setStatusRequest(shown ? StatusRequest::loading : StatusRequest::none);
}

void FinancialReportsBody::rebuildGroup(bool inTurns)
{
    const int scroll = m_area->verticalScrollBar()->value();
    const bool sameGroup = m_builtGroup == m_source.groupIndex();
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("groupBody"));
    auto *v = new QVBoxLayout(holder);
    v->setContentsMargins(4, 4, 4, 16);
    auto *column = new QWidget;
    m_groupColumn = new QVBoxLayout(column);
    m_groupColumn->setContentsMargins(0, 0, 0, 0);
    m_groupColumn->setSpacing(report_views::kGroupSpacing);
    v->addWidget(column);
    v->addStretch(1);
    m_builtGroup = m_source.groupIndex();
    m_builtLimit = m_source.topItemsLimit();
    // A group's views together hold the interface thread too long to build at once when
    // reports come in: then the first is built now, each next one in a turn of its own,
    // and the long lists of each a few rows per turn, so the window keeps answering in
    // between. A group the user picks is drawn at once. A newer drawing drops what is left
    // of an older one.
    auto build = std::make_shared<Build>();
    build->parts = report_views::groupParts(m_source, m_builtGroup);
    build->generation = ++m_buildGeneration;
    build->scroll = sameGroup ? scroll : -1;
    const std::size_t now = inTurns ? std::min<std::size_t>(1, build->parts.size()) : build->parts.size();
    {
        std::vector<std::function<void()>> steps;
        std::optional<report_kit::EntriesInTurns> later;
        if (inTurns)
            later.emplace(steps);
        for (; build->next < now; ++build->next)
            if (QWidget *w = build->parts[build->next]())
                m_groupColumn->addWidget(w);
        build->steps.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    }
    if (inTurns && m_groupBody) {
        // The old body goes a view per turn too, hidden meanwhile.
        m_groupBody->hide();
        if (auto *oldColumn = m_groupBody->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            for (QWidget *w : oldColumn->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                m_oldPieces.emplace_back(w);
        m_oldPieces.emplace_back(m_groupBody.data());
    } else {
        for (const QPointer<QWidget> &w : m_oldPieces)
            delete w.data();
        m_oldPieces.clear();
        delete m_groupBody.data();
    }
    m_stackColumn->addWidget(holder);
    m_groupBody = holder;
    m_partsLeft = build->next < build->parts.size() || !build->steps.empty() || !m_oldPieces.empty();
    if (m_partsLeft)
        QTimer::singleShot(0, this, [this, build] { addGroupPart(build); });
    else if (sameGroup)
        m_area->verticalScrollBar()->setValue(scroll);
}

void FinancialReportsBody::addGroupPart(std::shared_ptr<Build> build)
{
    if (build->generation != m_buildGeneration || !m_groupColumn)
        return;
    if (!build->steps.empty()) {
        const std::function<void()> step = std::move(build->steps.front());
        build->steps.pop_front();
        step();
    } else if (build->next < build->parts.size()) {
        std::vector<std::function<void()>> steps;
        QWidget *part = nullptr;
        {
            const report_kit::EntriesInTurns later(steps);
            part = build->parts[build->next++]();
        }
        // Put in place in a turn of its own: its style is worked out again there.
        if (part)
            build->loose.emplace_back(part);
        if (part)
            build->steps.push_back([this, part = QPointer<QWidget>(part)] {
                if (part && m_groupColumn) {
                    m_groupColumn->addWidget(part);
                    part->show();
                }
            });
        build->steps.insert(build->steps.end(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    } else if (!m_oldPieces.empty()) {
        delete m_oldPieces.front().data();
        m_oldPieces.erase(m_oldPieces.begin());
    }
    m_partsLeft = !m_oldPieces.empty() || !build->steps.empty() || build->next < build->parts.size();
    if (m_partsLeft) {
        QTimer::singleShot(0, this, [this, build] { addGroupPart(build); });
        return;
    }
    if (build->scroll >= 0) {
        m_groupColumn->activate();
        m_area->widget()->adjustSize();
        m_area->verticalScrollBar()->setValue(build->scroll);
    }
}

void FinancialReportsBody::buildPrintMenu()
{
    m_menu->clear();
    struct Entry {
        const char *text, *key, *icon;
        QColor colour;
    };
    const QColor heading[] = {QColor(0x19, 0x76, 0xD2), QColor(0x38, 0x8E, 0x3C), QColor(0x7B, 0x1F, 0xA2), QColor(0xF5, 0x7C, 0x00)};
    const std::vector<std::vector<Entry>> groups{
        {{"929", nullptr, nullptr, heading[0]},
         {"1002", "profit_loss", "business", {}},
         {"1003", "sales", "bag", {}},
         {"1025", "purchases", "bag", {}},
         {"433", "expenses", "expense", {}}},
        {{"930", nullptr, nullptr, heading[1]},
         {"933", "cash_flow", "cash", {}},
         {"934", "inventory", "inventory", {}},
         {"935", "top_selling", "arrow_up", {}}},
        {{"424", nullptr, nullptr, heading[2]}, {"936", "customers", "people", {}}, {"937", "suppliers", "business", {}}},
        {{"932", nullptr, nullptr, heading[3]},
         {"938", "returns", "undo", {}},
         {"939", "tax", "receipt", {}},
         {"940", "employee_performance", "people", {}}},
    };
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g > 0)
            m_menu->addSeparator();
        for (const Entry &e : groups[g]) {
            if (!e.key) {
                auto *title = new QWidgetAction(m_menu);
                QLabel *l = report_kit::label(trKey(e.text), 10, true, e.colour);
                l->setContentsMargins(16, 12, 16, 8);
                title->setDefaultWidget(l);
                title->setEnabled(false);
                m_menu->addAction(title);
                continue;
            }
            QAction *a = m_menu->addAction(kit_icons::icon(QString::fromLatin1(e.icon), QColor(0x37, 0x41, 0x51), 20), trKey(e.text));
            a->setData(QString::fromLatin1(e.key));
            const QString key = QString::fromLatin1(e.key);
            connect(a, &QAction::triggered, this, [this, key] { m_source.print(key); });
        }
    }
}

void FinancialReportsBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBar();
    placeLayers();
}

void FinancialReportsBody::placeLayers()
{
    m_printing->setGeometry(rect());
    const QSize hint = m_progress->sizeHint();
    const int w = std::min(width() - 24, std::max(hint.width(), 280));
    m_progress->setGeometry((width() - w) / 2, height() / 2 + StatusOverlay::kDimmedAnimationSide / 2 + 8, w, hint.height());
}

void FinancialReportsBody::placeBar()
{
    // Measured from the body, whose width the window sets: the bar's own width follows
    // what it holds and would keep a wide row wide.
    // One row needs at least its controls' own widths, which in some languages pass 800.
    // A hidden bar is one row; its controls' widths are worked out once it shows.
    bool oneRow = true;
    if (isVisible()) {
        const int available = width() - 24 - 32;
        int needed = 10 * 5 + m_chooserBox->sizeHint().width() + m_start->minimumWidth() + m_end->minimumWidth()
            + m_update->sizeHint().width() + m_print->width();
        for (const auto &[name, b] : m_periods)
            needed += b->sizeHint().width() + 8;
        oneRow = available >= std::max(kOneRowWidth, needed);
    }
    if (m_barPlaced && oneRow == m_oneRow)
        return;
    m_barPlaced = true;
    m_oneRow = oneRow;
    while (m_barGrid->count() > 0)
        delete m_barGrid->takeAt(0);
    for (int c = 0; c < 10; ++c)
        m_barGrid->setColumnStretch(c, 0);
    int col = 0;
    // The filter row sits under the controls, the whole width of the bar.
    if (m_filter)
        m_barGrid->addWidget(m_filter, oneRow ? 1 : 2, 0, 1, oneRow ? 6 : 1);
    if (oneRow) {
        m_barGrid->addWidget(m_periodButtons, 0, col, Qt::AlignBottom);
        m_barGrid->setColumnStretch(col++, 1);
        m_barGrid->addWidget(m_chooserBox, 0, col++, Qt::AlignBottom);
        m_barGrid->addWidget(m_start, 0, col++, Qt::AlignBottom);
        m_barGrid->addWidget(m_end, 0, col++, Qt::AlignBottom);
        m_barGrid->addWidget(m_update, 0, col++, Qt::AlignBottom);
        m_barGrid->addWidget(m_print, 0, col++, Qt::AlignBottom);
        return;
    }
    auto *first = new QHBoxLayout;
    first->addWidget(m_periodButtons, 1, Qt::AlignBottom);
    first->addWidget(m_chooserBox, 0, Qt::AlignBottom);
    auto *second = new QHBoxLayout;
    second->addWidget(m_start, 0, Qt::AlignBottom);
    second->addWidget(m_end, 0, Qt::AlignBottom);
    second->addStretch(1);
    second->addWidget(m_update, 0, Qt::AlignBottom);
    second->addWidget(m_print, 0, Qt::AlignBottom);
    m_barGrid->addLayout(first, 0, col, 1, 1);
    m_barGrid->addLayout(second, 1, col, 1, 1);
    m_barGrid->setColumnStretch(col, 1);
}
