/*
 * Surrounds a screen's body with a menu bar, a title bar and a card. The menu bar makes its rows
 * afresh from the stored user data, the language and its width; the frame asks for that again on a
 * language change and when it is shown, unless the bar was only just made. A click on the back
 * button, a back key inside the frame and a back key at the window all end in pressBack, which
 * runs the screen's own action or else the default one. The static makers at the end choose the
 * frame class.
 */
#include "widget/general/main_layout_frame.h"

#include "core/services/my_services.h"
#include "core/shared/top_menu_table.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/account_controls.h"
#include "widget/general/back_action.h"
#include "widget/general/custom_local_form_main_layout.h"
#include "widget/general/custom_local_main_layout.h"
#include "widget/general/custom_online_main_layout.h"
#include "widget/general/elided_label.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_general.h"
#include "widget/general/menu.h"

#include <QEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QPixmap>
#include <QPixmapCache>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the scrollers and the rows that hold them, and the bar's fixed height is worked out
// from it.
constexpr int kRowHeight = 50;

// The content card: a light diagonal gradient under a rounded, translucent white card
// with a soft shadow; the body sits inside with 20 of padding.
class ContentCard : public QWidget {
public:
    static constexpr int kMargin = 16;
    static constexpr int kPadding = 20;

    ContentCard(QWidget *body, QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        // The margin around the painted card and the padding inside it add up, so the body starts
        // 16 + 20 = 36 from each edge.
        layout->setContentsMargins(kMargin + kPadding, kMargin + kPadding, kMargin + kPadding, kMargin + kPadding);
        layout->setSpacing(0);
        // A frame may have no body; otherwise the layout makes the body a child of this card,
        // which then owns it.
        if (body)
            layout->addWidget(body);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    // Drawn once per size and kept: the shadow's rounded paths cost a few milliseconds
    // over the whole card, and a screen repaints small parts of it many times a minute.
    // Every screen's card of that size shares the picture, so a screen opened shows
    // without drawing it again.
    void paintEvent(QPaintEvent *event) override
    {
        const qreal ratio = devicePixelRatioF();
        // The kept picture holds for one size and one pixel ratio; moving to a screen with another
        // scale draws or finds a new one.
        if (m_cache.isNull() || m_cache.deviceIndependentSize().toSize() != size() || m_cache.devicePixelRatio() != ratio) {
            const QString key = QStringLiteral("contentCard:%1x%2@%3").arg(width()).arg(height()).arg(ratio);
            if (!QPixmapCache::find(key, &m_cache)) {
                // At 800 x 600 and ratio 2 the picture has 1600 x 1200 pixels; setting the ratio
                // on it lets drawCard work in widget coordinates.
                m_cache = QPixmap(size() * ratio);
                m_cache.setDevicePixelRatio(ratio);
                QPainter c(&m_cache);
                drawCard(c);
                // Painting must be over before the picture is shared with the cache. The card
                // keeps its own reference, so the picture survives here even if the cache drops
                // it.
                c.end();
                QPixmapCache::insert(key, m_cache);
            }
        }
        QPainter p(this);
        // The target is in widget units and the source in the picture's pixels: at ratio 2 the
        // rectangle at (10, 20) of 100 x 50 reads from (20, 40), 200 x 100.
        for (const QRect &r : event->region())
            p.drawPixmap(r, m_cache, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    }

private:
    void drawCard(QPainter &p) const
    {
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient bg(0, 0, width(), height());
        bg.setColorAt(0, QColor(0xF8, 0xF9, 0xFA));
        bg.setColorAt(1, QColor(0xEC, 0xF1, 0xF6));
        // Must cover the whole area first, because a new pixmap starts with undefined content.
        p.fillRect(rect(), bg);
        const QRectF card = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
        // Four faint shapes reach 4, 3, 2 and 1 pixels past the card, each moved down by 2. Where
        // they overlap the shade adds up, so it darkens towards the card.
        for (int i = 8; i > 0; i -= 2) {
            QPainterPath shadow;
            shadow.addRoundedRect(card.adjusted(-i / 2.0, -i / 2.0 + 2, i / 2.0, i / 2.0 + 2), 12 + i / 2.0, 12 + i / 2.0);
            p.fillPath(shadow, QColor(0, 0, 0, 4));
        }
        QPainterPath path;
        path.addRoundedRect(card, 12, 12);
        p.fillPath(path, QColor(255, 255, 255, 242));
        p.setPen(QPen(QColor(0, 0, 0, 18), 1));
        p.drawPath(path);
    }

    QPixmap m_cache;
};

// The rounded square back button with its arrow in the accent blue.
class BackButton : public QToolButton {
public:
    explicit BackButton(QWidget *parent) : QToolButton(parent)
    {
        setFixedSize(40, 40);
        setIconSize(QSize(22, 22));
        // A tool button takes the focus only by Tab unless told otherwise; this lets a click give
        // it too.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(kit_style::backButtonSheet());
    }
};

// A white bar with a thin line under it.
class BarBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(QRect(0, height() - 1, width(), 1), kit_style::kMenuLine);
    }
};

QScrollArea *sidewaysScroller(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // The content grows to the width of the area when there is room and scrolls only when its
    // minimum width does not fit.
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    area->setFixedHeight(kRowHeight);
    area->setStyleSheet(kit_style::sidewaysScrollerSheet());
    area->setWidget(content);
    return area;
}

} // namespace

MainMenuBar::MainMenuBar(const MenuBarMode &mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Made for the width of the screens' host, which the bar gets once its screen shows,
    // rather than made again then.
    const QWidget *host = Router::instance().host();
    // Without a host of known width the bar's own width is used; a wrong guess is put right by
    // resizeEvent, at the cost of a second rebuild.
    m_twoRows = (host && host->width() > 0 ? host->width() : width()) < kOneRowMinWidth;
    rebuild();
}

void MainMenuBar::refresh()
{
    rebuild();
}

// Lays the buttons in a row that can scroll. The result is the QScrollArea from sidewaysScroller,
// and rebuild relies on that when it casts it back.
QWidget *MainMenuBar::groupRow(const QList<MenuGroupButton *> &buttons)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    for (auto *b : buttons)
        row->addWidget(b);
    row->addStretch();
    return sidewaysScroller(content, this);
}

void MainMenuBar::rebuild()
{
    // Old rows go; everything is made afresh from the store and the language.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Taken off the screen at once but deleted only later, so a widget still handling an
            // event is not destroyed under it.
            w->hide();
            w->deleteLater();
        }
        if (QLayout *l = item->layout()) {
            while (QLayoutItem *inner = l->takeAt(0)) {
                if (QWidget *w = inner->widget()) {
                    w->hide();
                    w->deleteLater();
                }
                delete inner;
            }
        }
        // takeAt hands the item over to the caller, and deleting it does not delete the widget it
        // held.
        delete item;
    }
    // These point at widgets now on their way out, so they must be forgotten before new ones are
    // added.
    m_groups.clear();

    MyServices *services = MyServices::find();
    // Without the services the menu is the one for a user who is not an administrator.
    const bool admin = services && top_menu::isAdministrator(services->store());
    for (const TopMenuGroup &g : m_mode.menu(admin)) {
        QList<DropdownMenu> entries;
        for (const TopMenuEntry &e : g.entries) {
            // The action runs long after this loop, so it keeps its own copy of the route and not
            // a reference to the entry.
            const QString route = e.route;
            entries << DropdownMenu{trKey(e.labelKey), e.icon, [route] { Router::instance().openFromMenu(route); }};
        }
        m_groups << new MenuGroupButton(trKey(g.labelKey), entries);
    }

    m_user = new UserBlock(m_mode);
    m_controls = new RightControls(m_mode);
    auto *first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(0);
    first->addWidget(m_user);
    // With two rows the first takes the larger half: seven groups split into 4 and 3.
    m_firstRowCount = m_twoRows ? int((m_groups.size() + 1) / 2) : int(m_groups.size());
    QWidget *firstGroups = groupRow(m_groups.mid(0, m_firstRowCount));
    // Taken from the content inside the scroller, because the scroller's own hint does not tell
    // how wide the whole titles are. fitUserName needs this number.
    m_firstGroupsWidth = static_cast<QScrollArea *>(firstGroups)->widget()->sizeHint().width();
    first->addWidget(firstGroups, 1);
    first->addWidget(m_controls);
    auto *firstRow = new QWidget(this);
    firstRow->setFixedHeight(kRowHeight);
    firstRow->setLayout(first);
    m_column->addWidget(firstRow);
    if (m_twoRows) {
        auto *line = new QWidget(this);
        line->setFixedHeight(1);
        line->setStyleSheet(kit_style::barRowLineSheet());
        m_column->addWidget(line);
        auto *second = new QHBoxLayout;
        second->setContentsMargins(0, 0, 0, 0);
        second->setSpacing(0);
        second->addSpacing(120);
        second->addWidget(groupRow(m_groups.mid(m_firstRowCount)), 1);
        second->addSpacing(100);
        auto *secondRow = new QWidget(this);
        secondRow->setFixedHeight(kRowHeight);
        secondRow->setLayout(second);
        m_column->addWidget(secondRow);
    }
    // The last pixel leaves room for the line that paintEvent draws at the bottom; two rows add
    // the line between them, so 50 + 1 + 50 + 1 = 102 against 51 for one row.
    setFixedHeight(m_twoRows ? 2 * kRowHeight + 2 : kRowHeight + 1);
    fitUserName();
    // Holds until the event loop runs the queued call, so a frame made and shown in one go does
    // not build its menu twice.
    m_justMade = true;
    QMetaObject::invokeMethod(this, [this] { m_justMade = false; }, Qt::QueuedConnection);
}

void MainMenuBar::fitUserName()
{
    // The groups keep their whole titles where the bar has room for them; the user's name
    // beside them gives way first (cut with an ellipsis).
    if (!m_user || !m_controls)
        return;
    // A bar of 1400 with 900 of groups and 200 of controls leaves the name 300. When the room is
    // too small or negative, the block still keeps its minimum width.
    const int room = width() - m_firstGroupsWidth - m_controls->sizeHint().width();
    m_user->setMaximumWidth(qMax(m_user->minimumSizeHint().width(), room));
}

void MainMenuBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool twoRows = width() < kOneRowMinWidth;
    if (twoRows != m_twoRows) {
        // Set before the rebuild, which reads it. Only crossing the limit rebuilds; the new fixed
        // height can bring another resize, but with the width unchanged the test then finds
        // nothing to do.
        m_twoRows = twoRows;
        rebuild();
    }
    fitUserName();
}

void MainMenuBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), kit_style::kMenuLine);
}

// The title is copied from m_options and not from the parameter, which has been moved from by
// then; m_options must therefore be declared ahead of m_title.
MainLayoutFrame::MainLayoutFrame(Kind kind, const MenuBarMode &menu, QWidget *body, FrameOptions options, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_body(body), m_options(std::move(options)), m_title(m_options.title)
{
    if (m_kind == Kind::LocalForm) {
        // The form frame always has its back button and never a trailing view.
        m_options.showBackButton = true;
        // Settled before buildTitleBar, which reads both options only once.
        m_options.trailing = nullptr;
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_menuBar = new MainMenuBar(menu, this);
    column->addWidget(m_menuBar);
    // Must come before updateTitleBar, which uses the label, the spacer and the bar without
    // checking them.
    buildTitleBar();
    column->addWidget(m_titleBar);
    column->addWidget(new ContentCard(m_body, this), 1);
    updateTitleBar();
    // With the frame as context the connection ends when the frame is destroyed.
    connect(&Translator::instance(), &Translator::languageChanged, this, [this] { refresh(); });
}

void MainLayoutFrame::buildTitleBar()
{
    m_titleBar = new BarBackground(this);
    m_titleBar->setFixedHeight(m_kind == Kind::Online ? 65 : 60);
    auto *row = new QHBoxLayout(m_titleBar);
    // The bottom margin of 1 keeps the children off the line the bar paints there.
    row->setContentsMargins(16, 0, 16, 1);
    row->setSpacing(0);
    if (m_options.showBackButton) {
        m_back = new BackButton(m_titleBar);
        connect(m_back, &QAbstractButton::clicked, this, &MainLayoutFrame::pressBack);
        row->addWidget(m_back);
        row->addSpacing(10);
        updateBackIcon();
    }
    m_titleLabel = new ElidedLabel(QString(), m_titleBar);
    m_titleLabel->setFont(kit_style::font(18, QFont::DemiBold));
    m_titleLabel->setStyleSheet(kit_style::barTextSheet());
    row->addWidget(m_titleLabel, 1);
    m_titleSpace = new QWidget(m_titleBar);
    m_titleSpace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Has the same stretch as the title, so while both are shown they share the free width;
    // updateTitleBar decides when it is.
    row->addWidget(m_titleSpace, 1);
    if (m_options.trailing)
        row->addWidget(m_options.trailing);
}

void MainLayoutFrame::setTitle(const QString &title)
{
    m_title = title;
    updateTitleBar();
}

bool MainLayoutFrame::showsTitleBar() const
{
    // A trailing view does not count: a frame that is not a form, with no title and no back
    // button, hides the bar and that view with it.
    return m_kind == Kind::LocalForm || !m_title.isEmpty() || m_options.showBackButton;
}

QAbstractButton *MainLayoutFrame::backButton() const
{
    // Null when the frame was made without a back button.
    return m_back;
}

void MainLayoutFrame::updateTitleBar()
{
    m_titleLabel->setText(m_title);
    m_titleLabel->setAccessibleName(m_title);
    m_titleLabel->setVisible(!m_title.isEmpty());
    // Hidden beside a back button or in a form, which leaves the title the whole free width before
    // it is cut.
    m_titleSpace->setVisible(m_kind != Kind::LocalForm && !m_back && !m_title.isEmpty());
    m_titleBar->setVisible(showsTitleBar());
    if (m_back) {
        // No numbered text exists for it: the built-in pair.
        const bool arabic = Translator::instance().language() == QLatin1String("ar");
        m_back->setAccessibleName(arabic ? QStringLiteral("رجوع") : QStringLiteral("Back"));
    }
}

void MainLayoutFrame::updateBackIcon()
{
    if (!m_back)
        return;
    // The arrow points towards the start of the reading direction.
    m_back->setIcon(kit_icons::icon(QStringLiteral("back"), kit_style::kAccentBlue, 22, isRightToLeft()));
}

// The title is shown again as it was given, not translated here, so a screen must call setTitle
// with the new text itself.
void MainLayoutFrame::refresh()
{
    m_menuBar->refresh();
    updateTitleBar();
}

void MainLayoutFrame::pressBack()
{
    // A screen's own action replaces the default one entirely; the two never both run.
    if (m_options.onBack)
        m_options.onBack();
    else
        back_action::runDefault(this);
}

namespace {

// The keys a user tries to go back with.
bool isBackKey(const QKeyEvent *event)
{
    // Qt marks keys of the number pad, and on macOS the arrow keys, with this modifier; left in,
    // Alt+Left from there would not match.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Escape && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_Backspace && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_Left && mods == Qt::AltModifier);
}

} // namespace

// A back key that no control inside the frame took (a field keeps its Backspace, the
// sales cart its Escape) does what the Back button does.
void MainLayoutFrame::keyPressEvent(QKeyEvent *event)
{
    if (m_back && isBackKey(event)) {
        // Accepting stops the key from travelling on to the parents, so the window's filter does
        // not go back a second time for the same press.
        event->accept();
        pressBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

// With nothing focused the window itself receives the keys: the frame showing answers.
bool MainLayoutFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Several frames in one window may each have a filter on it, so only a visible one may act.
    // Returning true ends the handling of the key there.
    if (watched == m_window && event->type() == QEvent::KeyPress && m_back && isVisible()
        && isBackKey(static_cast<QKeyEvent *>(event))) {
        pressBack();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Only shows made by the program refresh the menu; a spontaneous one, such as the window coming
// back from being minimised, does not.
void MainLayoutFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The top window is known for certain only once the frame is shown in its place, so the filter
    // goes on here, and moves along if the frame has changed windows. A frame without a back
    // button needs none.
    if (m_back && m_window != window()) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    // Another user may have signed in, or the station's branch changed, meanwhile.
    if (!event->spontaneous() && !m_menuBar->justMade())
        m_menuBar->refresh();
}

void MainLayoutFrame::changeEvent(QEvent *event)
{
    // The arrow is a drawn picture that Qt does not mirror by itself, so a change of direction
    // makes it again.
    if (event->type() == QEvent::LayoutDirectionChange)
        updateBackIcon();
    QWidget::changeEvent(event);
}

void MainLayoutFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kit_style::kPageBackground);
}

MainLayoutFrame *MainLayoutFrame::localScreen(QWidget *body, FrameOptions options, QWidget *parent)
{
    return new CustomLocalMainLayout(body, std::move(options), parent);
}

MainLayoutFrame *MainLayoutFrame::localForm(QWidget *body, FrameOptions options, QWidget *parent)
{
    // The form class has the same name as the one for local screens; the namespace tells them
    // apart.
    return new localform::CustomLocalMainLayout(body, std::move(options), parent);
}

MainLayoutFrame *MainLayoutFrame::online(QWidget *body, FrameOptions options, QWidget *parent)
{
    return new CustomOnlineMainLayout(body, std::move(options), parent);
}
