/*
 * Draws the user's end of the menu bar: a block with the signed-in person's name, and buttons for
 * the language and the account menu. A MenuBarMode supplies what differs between local and online
 * use, namely the menu groups, the route prefix and an optional branch name. The account menu
 * opens settings or backup through the Router, or asks the sign-out question in a LogoutDialog
 * laid over the window. A yes closes that layer, signs out through the stored session and opens
 * the route the sign-out returns. Name and branch are read when refresh() runs, and button texts
 * when retranslate() runs, so changes show after those calls.
 */
#include "widget/general/account_controls.h"

#include "core/functions/built_in_text.h"
#include "widget/general/elided_label.h"

#include "controller/shared/branch_manager.h"
#include "core/class/unknown_writes.h"
#include "core/functions/bounded_text.h"
#include "core/localization/locale_controller.h"
#include "core/services/my_services.h"
#include "controller/shared/signed_in_user.h"
#include "platform/translator.h"
#include "platform/ui/dialog_scan_guard.h"
#include "platform/ui/question_language.h"
#include "platform/ui/router.h"
#include "widget/general/back_action.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_general.h"
#include "widget/general/menu.h"
#include "widget/general/overlay_layer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Empty when the services do not exist yet, so the bar can be built without them.
QString stored(const char *key)
{
    MyServices *services = MyServices::find();
    return services ? services->store().string(QString::fromLatin1(key)) : QString();
}

// The round blue badge with the person icon.
class UserBadge : public QWidget {
public:
    explicit UserBadge(QWidget *parent) : QWidget(parent) { setFixedSize(32, 32); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Runs from the top left corner to the bottom right of the fixed 32 pixel square.
        QLinearGradient g(0, 0, 32, 32);
        g.setColorAt(0, kit_style::kAccentBlue);
        g.setColorAt(1, QColor(0x29, 0x80, 0xB9));
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, 32, 32), 8, 8);
        p.fillPath(path, g);
        // An 18 pixel icon in a 32 pixel badge leaves (32 - 18) / 2 = 7 on each side.
        p.drawPixmap(QRect(7, 7, 18, 18), kit_icons::pixmap(QStringLiteral("person"), 18, Qt::white));
    }
};

QToolButton *iconButton(const QString &icon, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(kit_icons::icon(icon, kit_style::kDarkText));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setFixedSize(40, 40);
    // Lets the button be reached with Tab as well as by a click.
    b->setFocusPolicy(Qt::StrongFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(kit_style::accountButtonSheet());
    return b;
}

// The station's branch, as it was named when it was chosen.
QString selectedBranchName()
{
    return BranchManager::getSelectedBranchName().value_or(QString());
}

} // namespace

// Made on first use and kept until the program ends, so a reference to it stays valid for any
// widget. The null last member means the user block shows no branch.
const MenuBarMode &MenuBarMode::local()
{
    static const MenuBarMode mode{&top_menu::localGroups, QStringLiteral("/local"), nullptr};
    return mode;
}

// As local(), but with a function for the branch name: it is called at each refresh, so a branch
// chosen later is picked up.
const MenuBarMode &MenuBarMode::online()
{
    static const MenuBarMode mode{&top_menu::onlineGroups, QStringLiteral("/online"), &selectedBranchName};
    return mode;
}

UserBlock::UserBlock(const MenuBarMode &mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(new UserBadge(this));
    // The name gives way first when the menu needs the room: it is cut with an ellipsis.
    m_name = new ElidedLabel(QString(), this);
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Plain format shows any markup in the name as ordinary characters.
    m_name->setTextFormat(Qt::PlainText);   // the name comes from the server or the user table
    m_name->setFont(kit_style::font(16, QFont::Bold));
    m_name->setStyleSheet(kit_style::barTextSheet());
    row->addWidget(m_name);
    // Comes last because refresh() writes into m_name.
    refresh();
}

void UserBlock::refresh()
{
    // Cut also when an older version stored a name of any length: laying out a huge one
    // takes the whole memory.
    QString text = boundedText(shownPersonName(stored("name")), bounded::kName);
    // Name and branch are cut separately, so a very long name cannot push the branch out: "Sara"
    // in branch "North" reads "Sara (North)".
    if (m_mode.branchName)
        text += QStringLiteral(" (") + boundedText(m_mode.branchName(), bounded::kName) + QStringLiteral(")");
    m_name->setText(text);
    m_name->setAccessibleName(text);
    m_name->setToolTip(text);   // whole, also when cut
}

QString UserBlock::text() const
{
    return m_name->text();
}

RightControls::RightControls(const MenuBarMode &mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(4);
    m_language = iconButton(QStringLiteral("globe"), this);
    m_account = iconButton(QStringLiteral("account"), this);
    row->addWidget(m_language);
    row->addWidget(m_account);
    // The language button changes nothing here itself; its tooltip keeps the old language until
    // retranslate() is called.
    connect(m_language, &QToolButton::clicked, this, [] { toggleLanguage(); });
    connect(m_account, &QToolButton::clicked, this, [this] { openAccountMenu(); });
    retranslate();
}

// The accessible names are set along with the tooltips because the buttons show an icon and no
// text that a screen reader could read.
void RightControls::retranslate()
{
    m_language->setToolTip(trKey("401"));
    m_language->setAccessibleName(trKey("401"));
    m_account->setToolTip(trKey("329"));
    m_account->setAccessibleName(trKey("329"));
}

void RightControls::toggleLanguage()
{
    LocaleController &locale = LocaleController::ensure();
    // Any language other than Arabic counts as the other side of the switch, so the first press
    // from it leads to Arabic and the next to English.
    const bool arabic = Translator::instance().language() == QLatin1String("ar");
    locale.changLanguage(arabic ? QStringLiteral("en") : QStringLiteral("ar"));
}

PopupMenu *RightControls::openAccountMenu()
{
    // A copy, so the settings and backup rows need nothing of this widget when they are chosen.
    // "/local" gives "/localSettings" and "/localBackup": the prefix is joined without a slash.
    const QString prefix = m_mode.routePrefix;
    // Becomes null if the controls are destroyed while the menu is open; the sign-out row then
    // does nothing, where a plain pointer would dangle.
    QPointer<RightControls> self(this);
    // Built at each opening, so the row texts are in the language of that moment.
    QList<DropdownMenu> rows{
        {trKey("329"), QStringLiteral("settings"), [prefix] { Router::instance().push(prefix + QStringLiteral("Settings")); }},
        {trKey("440"), QStringLiteral("backup"), [prefix] { Router::instance().push(prefix + QStringLiteral("Backup")); }},
        {trKey("11"), QStringLiteral("logout"), [self] { if (self) LogoutDialog::open(self); }, kit_style::kRed},
    };
    // Under the button, its trailing edge in line with the button's.
    return PopupMenu::openUnder(m_account, m_account->height(), rows, PopupRow::Look::Icon);
}

LogoutDialog::LogoutDialog()
{
    setFixedWidth(340);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    auto *title = new QLabel(trKey("14"), this);
    title->setFont(kit_style::font(18, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    // A record perhaps stored stays held past the sign-out; the user hears of it here.
    const QString question = unknown_writes::anyHeld() ? unknown_writes::heldNotice() + QLatin1Char('\n') + trKey("15")
                                                       : trKey("15");
    auto *message = new QLabel(question, this);
    message->setFont(kit_style::font(16));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(message);
    column->addWidget(DialogScanGuard::guardQuestion(this));
    column->addSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch();
    auto makeButton = [this](const QString &text, const QString &style) {
        auto *b = new QPushButton(text, this);
        b->setAccessibleName(text);
        b->setMinimumSize(96, 40);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(kit_style::font(14, QFont::DemiBold));
        b->setStyleSheet(style);
        return b;
    };
    m_yes = makeButton(trKey("16"), QStringLiteral(
        "QPushButton { background: #E53935; color: white; border: none; border-radius: 8px; padding: 6px 18px; }"
        "QPushButton:focus { border: 2px solid #B71C1C; }"));
    m_no = makeButton(trKey("17"), QStringLiteral(
        "QPushButton { background: #E0E0E0; color: #2C3E50; border: none; border-radius: 8px; padding: 6px 18px; }"
        "QPushButton:focus { border: 2px solid #9E9E9E; }"));
    row->addWidget(m_yes);
    row->addWidget(m_no);
    row->addStretch();
    column->addLayout(row);
    connect(m_yes, &QAbstractButton::clicked, this, &LogoutDialog::answerYes);
    connect(m_no, &QAbstractButton::clicked, this, &LogoutDialog::answerNo);
    // Focus given to the dialog lands on No, so a hasty key press declines and does not sign the
    // user out.
    setFocusProxy(m_no);
}

// Lays the question over the window of `context`, or over the default window when that is null.
// Returns null, with nothing created, if there is no window at all.
LogoutDialog *LogoutDialog::open(QWidget *context)
{
    QWidget *window = context ? context->window() : OverlayLayer::defaultWindow();
    if (!window)
        return nullptr;
    // Black at 138 of 255, a little over half opaque, so the screen behind stays visible but
    // dimmed.
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), true);
    auto *dialog = new LogoutDialog;
    // Set before the layer opens, since both answers close the dialog through it.
    dialog->m_layer = layer;
    layer->setCard(dialog);
    layer->open();
    question_language::followTheScreen(dialog);
    return dialog;
}

// When back_action reports that it has handled the closing, the layer is left to it; otherwise the
// layer is dismissed here.
void LogoutDialog::answerNo()
{
    if (back_action::closeShowingBanner(this))
        return;
    if (m_layer)
        m_layer->dismiss();
}

// The question is dismissed before the sign-out, which may replace every open screen. What follows
// uses MyServices and the Router and reads no member of the dialog.
void LogoutDialog::answerYes()
{
    if (m_layer)
        m_layer->dismiss();
    logout();
}

void LogoutDialog::logout()
{
    MyServices *services = MyServices::find();
    if (!services)
        return;
    // The session ends in the store first, and its result decides where to go: an empty route
    // leaves the current screen in place, any other one replaces the whole stack of screens.
    const QString route = signed_in_user::logout(services->store());
    if (!route.isEmpty())
        Router::instance().clearAllAndOpen(route);
}

// Fills the rounded shape alone; the corners outside the 15 pixel radius are left unpainted, so
// the dimmed layer shows there.
void LogoutDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 15, 15);
    p.fillPath(path, QColor(0xFA, 0xFA, 0xFA));
}
