/*
 * Draws the backup page: a title bar, a body that shows either a spinner or a scrolled column of
 * cards, and two floating buttons. The state lives in the backup controller and the automatic
 * backup service; when either signals an update, rebuild makes the whole column anew from their
 * current values. User actions go the other way, to the controller or the service, and the cards
 * follow at the next rebuild. The constructor first makes the lasting widgets, mostly without
 * texts, then calls retranslate, which fills them in and runs the first rebuild. The dialogs for
 * information, security and statistics are built each time they are shown.
 */
#include "backup/ui/backup_screen.h"

#include "backup/auto_backup_service.h"
#include "backup/backup_controller.h"
#include "backup/backup_security_service.h"
#include "backup/ui/backup_statistics_widget.h"
#include "backup/ui/qt_backup_dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/follow_language.h"
#include "platform/ui/page_question.h"
#include "platform/ui/router.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_backup.h"
#include "widget/general/lazy_rows.h"
#include "widget/general/menu_button_accessible.h"
#include "widget/general/spinner.h"
#include "widget/general/ui_texts.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayoutItem>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used for the band reserved in the constructor and for the place of the buttons inside it, so the
// two stay in step. With buttons 100 high the band is 100 + 48 - 12 = 136; they sit 24 above the
// bottom edge and reach up to 124, which leaves 12 free under the list.
constexpr int kFloatingMargin = 24;

const QColor kBlue(0x1E, 0x88, 0xE5);
const QColor kGreen(0x43, 0xA0, 0x47);
const QColor kOrange(0xFB, 0x8C, 0x00);
const QColor kPurple(0x8E, 0x24, 0xAA);
const QColor kRed(0xE5, 0x39, 0x35);
const QColor kGrey(0x75, 0x75, 0x75);

// A line icon in a tinted (or filled) square.
QLabel *glyph(const QString &icon, const QColor &color, int side, QWidget *parent, bool filled = false)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(side, side);
    label->setAlignment(Qt::AlignCenter);
    // The icon takes six tenths of the square, rounded down: 40 gives 24, 34 gives 20 and 26 gives
    // 15.
    label->setPixmap(kit_icons::pixmap(icon, side * 6 / 10, filled ? QColor(Qt::white) : color));
    label->setStyleSheet(kit_style::roundedFillSheet(filled ? color.name() : kit_style::rgbaText(color, 30), 8));
    return label;
}

// A switch drawn as a check box with a pill.
QCheckBox *toggle(bool on, const QColor &color, const QString &name, QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    // Set before the caller connects to the switch, so drawing a card does not set off its
    // handler.
    box->setChecked(on);
    box->setAccessibleName(name);
    box->setCursor(Qt::PointingHandCursor);
    box->setStyleSheet(kit_style::pillSwitchSheet(color));
    return box;
}

QLabel *bold(const QString &text, int px, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(kit_style::boldSizeSheet(px));
    return label;
}

QLabel *small(const QString &text, QWidget *parent, const QColor &color = kGrey)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(kit_style::smallTextSheet(color));
    // Lets a long subtitle grow downwards instead of forcing the card wider.
    label->setWordWrap(true);
    return label;
}

QPushButton *outlined(const QString &text, const QColor &color, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setAccessibleName(text);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(kit_style::outlinedColorButtonSheet(color));
    return b;
}

// A card that reports a click anywhere outside its buttons.
class ClickableCard : public QFrame {
public:
    // May be left empty; a click then does nothing beyond QFrame's own handling.
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The release must fall inside the card, so dragging off it before letting go cancels the
        // click. Labels pass mouse events on to the card, while the buttons keep theirs, so
        // pressing Restore does not open the details too.
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && onClick)
            onClick();
        // The card is still in use after onClick returns. A rebuild set off by the click must
        // therefore not delete it on the spot, which is why the old content is retired there and
        // not deleted directly.
        QFrame::mouseReleaseEvent(e);
    }
};

QString openFolderTip()
{
    return ui_texts::pick("فتح مجلد النسخ الاحتياطية", "Open backup folder");
}

} // namespace

BackupScreen::BackupScreen(QWidget *parent) : Page(parent)
{
    setObjectName(QStringLiteral("backupScreen"));
    setStyleSheet(kit_style::idBackgroundSheet(QStringLiteral("backupScreen"), QStringLiteral("#F5F7FA")));
    // Installed before the controller is made, so the page's dialogs are already the current ones
    // when the controller starts. The page owns them; install gets only the bare pointer.
    m_dialogs = std::make_unique<QtBackupDialogs>(this);
    BackupDialogs::install(m_dialogs.get());
    m_controller = bindController(std::make_unique<BackupController>());
    // Registered for the whole process: its timer keeps running after the screen goes.
    m_auto = Registry::instance().putNew<AutoBackupService>();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    buildTitleBar(outer);
    m_body = new QStackedWidget(this);
    auto *loading = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new Spinner(40, 4, loading), 0, Qt::AlignCenter);
    // The spinner must be added first: rebuild chooses by number, 0 for the spinner and 1 for the
    // scroll area.
    m_body->addWidget(loading);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(kit_style::tightClearScrollAreaSheet());
    m_body->addWidget(m_scroll);
    outer->addWidget(m_body, 1);

    // A child of the page but in none of its layouts, so that it can float; placeFloatingButtons
    // gives it its place.
    m_floating = new QWidget(this);
    auto *fColumn = new QVBoxLayout(m_floating);
    fColumn->setContentsMargins(0, 0, 0, 0);
    m_import = new QPushButton(QStringLiteral("⬇"), m_floating);
    m_import->setFixedSize(44, 44);
    m_import->setCursor(Qt::PointingHandCursor);
    m_import->setStyleSheet(kit_style::backupImportButtonSheet());
    m_new = new QPushButton(m_floating);
    m_new->setIcon(kit_icons::icon(QStringLiteral("backup"), Qt::white, 22));
    m_new->setCursor(Qt::PointingHandCursor);
    m_new->setMinimumHeight(48);
    m_new->setStyleSheet(kit_style::backupNewButtonSheet());
    fColumn->addWidget(m_import, 0, Qt::AlignHCenter);
    fColumn->addWidget(m_new);
    connect(m_import, &QPushButton::clicked, this, [this] { m_controller->importBackup(); });
    connect(m_new, &QPushButton::clicked, this, [this] { m_controller->createEnhancedBackup(); });
    // The floating buttons get a band of their own under the list, so they never cover a
    // card's Export and Restore buttons.
    outer->addSpacing(m_floating->sizeHint().height() + 2 * kFloatingMargin - 12);

    // Both sources lead to the same full rebuild, so no card needs code to update itself.
    connect(m_controller, &Controller::updated, this, [this] { rebuild(); });
    connect(m_auto, &Controller::updated, this, [this] { rebuild(); });
    // Has to come last: it sets texts on the bar and the floating buttons and then rebuilds the
    // cards, and all the widgets and both state objects must exist by then.
    retranslate();
}

BackupScreen::~BackupScreen()
{
    // Another backup page may have installed its own dialogs before this one goes, and those must
    // stay. If they are still this page's, the pointer is cleared here, because m_dialogs is
    // destroyed right after this body.
    if (BackupDialogs::current() == m_dialogs.get())
        BackupDialogs::install(nullptr);
}

void BackupScreen::buildTitleBar(QVBoxLayout *outer)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("backupBar"));
    bar->setFixedHeight(56);
    bar->setStyleSheet(kit_style::backupBarSheet(QStringLiteral("backupBar")));
    auto *row = new QHBoxLayout(bar);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backupBack"));
    // This button is not kept in a member, so retranslate cannot reach it. Its name and its arrow,
    // which is mirrored for right-to-left languages, are set through follow_language instead.
    follow_language::texts(back, [back] {
        back->setIcon(kit_icons::icon(QStringLiteral("back"), kit_style::kDarkText, 24, Translator::instance().isRightToLeft()));
        back->setAccessibleName(ui_texts::pick("رجوع", "Back"));
    });
    connect(back, &QToolButton::clicked, this, [] { Router::instance().back(); });
    m_title = bold(QString(), 18, bar);
    m_security = new QToolButton(bar);
    m_security->setIcon(kit_icons::icon(QStringLiteral("lock"), kBlue, 22));
    m_folder = new QToolButton(bar);
    m_folder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_info = new QToolButton(bar);
    m_info->setIcon(kit_icons::icon(QStringLiteral("help"), kBlue, 22));
    m_menu = new QToolButton(bar);
    menu_button_accessible::expose(m_menu);
    m_menu->setText(QStringLiteral("⋮"));
    // A press opens the menu directly, so the button needs no click handler.
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setStyleSheet(kit_style::backupMenuButtonSheet());
    // Left empty here; retranslate fills it with entries in the current language.
    m_menu->setMenu(new QMenu(m_menu));
    connect(m_security, &QToolButton::clicked, this, [this] { showSecuritySettings(); });
    connect(m_folder, &QToolButton::clicked, this, [this] { m_controller->openBackupsFolder(); });
    connect(m_info, &QToolButton::clicked, this, [this] { showInformation(); });
    row->addWidget(back);
    row->addWidget(m_title, 1);
    row->addWidget(m_security);
    row->addWidget(m_folder);
    row->addWidget(m_info);
    row->addWidget(m_menu);
    outer->addWidget(bar);
}

// Sets the texts of the widgets that last as long as the page. The cards hold texts as well, and
// get theirs anew from the rebuild at the end.
void BackupScreen::retranslate()
{
    // Child widgets take over this direction, and placeFloatingButtons reads it to choose a side,
    // so it is set before the rebuild.
    setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    m_title->setText(trKey("440"));
    m_security->setToolTip(trKey("1769"));
    m_security->setAccessibleName(trKey("1769"));
    m_folder->setToolTip(openFolderTip());
    m_folder->setAccessibleName(openFolderTip());
    m_info->setToolTip(trKey("1750"));
    m_info->setAccessibleName(trKey("1750"));
    // The button shows only a symbol, so its spoken name is made of the names of its two entries.
    m_menu->setAccessibleName(trKey("1807") + QStringLiteral(" / ") + trKey("1468"));
    QMenu *menu = m_menu->menu();
    // Without this, each further call would add the two entries once more.
    menu->clear();
    menu->addAction(kit_icons::icon(QStringLiteral("check_circle"), kPurple, 20), trKey("1807"), this, [this] { m_controller->applySmartRetention(); });
    menu->addAction(kit_icons::icon(QStringLiteral("chart"), kBlue, 20), trKey("1468"), this, [this] { showStatistics(); });
    m_import->setToolTip(trKey("1760"));
    m_import->setAccessibleName(trKey("1760"));
    // The leading blank keeps the text clear of the icon.
    m_new->setText(QLatin1Char(' ') + trKey("1761"));
    m_new->setAccessibleName(trKey("1761"));
    rebuild();
}

// Replaces the whole column of cards with one made from the current state, keeping the scroll
// position.
void BackupScreen::rebuild()
{
    // The previous cards stay in the scroll area behind the spinner, so their scroll position can
    // still be read once loading is over.
    if (m_controller->isLoading) {
        m_body->setCurrentIndex(0);
        return;
    }
    // There is no content before the first rebuild, and the position is then 0.
    const int scrollPos = m_scroll->widget() ? m_scroll->verticalScrollBar()->value() : 0;
    // Made without a parent: the scroll area takes ownership when it is handed over below.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("backupContent"));
    content->setStyleSheet(kit_style::idBackgroundSheet(QStringLiteral("backupContent"), QStringLiteral("#F5F7FA")));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(databaseCard());
    column->addWidget(settingsCard());
    column->addWidget(autoBackupCard());
    column->addWidget(listHeader());
    if (m_controller->backups.isEmpty())
        column->addWidget(emptyState());
    for (const BackupInfo &info : m_controller->backups)
        column->addWidget(backupCard(info));
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    column->addStretch();
    // The old content goes once the event in hand is over.
    lazy_rows::retire(m_scroll->takeWidget());
    // takeWidget has to come before this, because setWidget deletes the widget it replaces at
    // once, and that may hold the button whose click is being handled.
    m_scroll->setWidget(content);
    // The scroll bar keeps the value within its range, so a shorter list is not scrolled past its
    // end.
    m_scroll->verticalScrollBar()->setValue(scrollPos);
    m_body->setCurrentIndex(1);
    // Placed again because new texts may have changed the width of the buttons.
    placeFloatingButtons();
}

QWidget *BackupScreen::databaseCard()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("databaseCard"));
    card->setStyleSheet(kit_style::backupDatabaseCardSheet());
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(18, 16, 18, 16);
    auto *icon = new QLabel(card);
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("inventory"), 34, Qt::white));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    auto *label = new QLabel(trKey("1751"), card);
    label->setStyleSheet(kit_style::backupDatabaseCaptionSheet());
    texts->addWidget(label);
    // Two captions only: one for sqlite, the other for whatever else the controller reports.
    texts->addWidget(bold(trKey(m_controller->databaseType == DatabaseType::sqlite ? "1740" : "1741"), 20, card));
    row->addLayout(texts, 1);
    return card;
}

QWidget *BackupScreen::settingsCard()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("settingsCard"));
    card->setStyleSheet(kit_style::whiteCardSheet(card->objectName(), 12));
    auto *column = new QVBoxLayout(card);
    auto *head = new QHBoxLayout;
    head->addWidget(glyph(QStringLiteral("settings"), kBlue, 30, card));
    head->addWidget(bold(trKey("1808"), 15, card), 1);
    column->addLayout(head);
    auto *line = new QFrame(card);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("#EEEEEE")));
    column->addWidget(line);
    // Adds one line to the card: icon, title over subtitle, and the switch at the far end. It
    // holds this function's locals by reference, so it must not be kept beyond the call.
    auto row = [&](const QString &mark, const QColor &color, const QString &title, const QString &subtitle, QCheckBox *sw) {
        auto *h = new QHBoxLayout;
        h->addWidget(glyph(mark, color, 34, card));
        auto *texts = new QVBoxLayout;
        texts->addWidget(bold(title, 13, card));
        texts->addWidget(small(subtitle, card));
        h->addLayout(texts, 1);
        h->addWidget(sw);
        column->addLayout(h);
    };
    auto *encrypt = toggle(m_controller->isPasswordProtected, kOrange, trKey("1809"), card);
    encrypt->setObjectName(QStringLiteral("encryptSwitch"));
    // Heard on every change, not only a click: the keyboard and a screen reader's toggle
    // action turn the switch without clicking it.
    connect(encrypt, &QCheckBox::toggled, this, [this, encrypt](bool on) {
        // Ends the handler when the switch already agrees with the stored state, so only a real
        // request goes further.
        if (on == m_controller->isPasswordProtected)
            return;
        // The switch shows the stored state; it moves only when the action changes it.
        {
            // Without the blocker, putting the switch back would signal a toggle and enter this
            // handler again. With protection off, a user's toggle arrives as true; the switch goes
            // back to off unheard, setupPassword is asked for, and a later rebuild shows the
            // switch on if the password was set.
            const QSignalBlocker quiet(encrypt);
            encrypt->setChecked(m_controller->isPasswordProtected);
        }
        // The password dialog waits for its answer: asked for once the toggle has been
        // answered, so that a screen reader's toggle action is not left waiting on it.
        QTimer::singleShot(0, this, [this, on] {
            // Tested again because the state may have changed since the toggle, for instance
            // through a second one answered first. The switch itself is not touched here, as a
            // rebuild may have replaced it by now; the page as the timer's context drops the call
            // if the page is gone.
            if (on == m_controller->isPasswordProtected)
                return;
            if (on)
                m_controller->setupPassword();
            else
                m_controller->removePassword();
        });
    });
    // The subtitle follows the stored state, like the switch, so the two agree at each rebuild.
    row(QStringLiteral("lock"), kOrange, trKey("1809"), trKey(m_controller->isPasswordProtected ? "1810" : "1811"), encrypt);
    auto *compress = toggle(m_controller->compressionEnabled, kPurple, trKey("1812"), card);
    // Unlike encryption, this asks the user nothing, so the new state goes straight to the
    // controller.
    connect(compress, &QCheckBox::toggled, this, [this](bool on) { m_controller->setCompressionEnabled(on); });
    row(QStringLiteral("box"), kPurple, trKey("1812"), trKey("1813"), compress);
    return card;
}

QWidget *BackupScreen::autoBackupCard()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("autoCard"));
    card->setStyleSheet(kit_style::whiteCardSheet(card->objectName(), 12));
    auto *row = new QHBoxLayout(card);
    row->addWidget(glyph(QStringLiteral("history"), kGreen, 40, card));
    auto *texts = new QVBoxLayout;
    texts->addWidget(bold(trKey("1752"), 14, card));
    // The status is the text at the time of the rebuild; an update from the service brings a new
    // one.
    texts->addWidget(small(m_auto->getStatusText(), card));
    row->addLayout(texts, 1);
    auto *sw = toggle(m_auto->isAutoBackupEnabled(), kGreen, trKey("1752"), card);
    // toggleAutoBackup is not told which state is wanted, so it is called only when the switch and
    // the service disagree. With the service on, a toggle to true does nothing and a toggle to
    // false calls it.
    connect(sw, &QCheckBox::toggled, this, [this](bool on) {
        if (on != m_auto->isAutoBackupEnabled())
            m_auto->toggleAutoBackup();
    });
    row->addWidget(sw);
    return card;
}

QWidget *BackupScreen::listHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(4, 8, 4, 0);
    row->addWidget(bold(trKey("1757"), 16, header));
    row->addStretch();
    // Counts the same list the cards are made from in this rebuild, so the number matches the
    // cards below it.
    auto *pill = new QLabel(QString::number(m_controller->backups.size()), header);
    pill->setObjectName(QStringLiteral("backupCount"));
    pill->setStyleSheet(kit_style::backupCountPillSheet());
    row->addWidget(pill);
    return header;
}

// Builds the card of one backup: file name, date and size, marks taken from its ".meta", and the
// buttons to restore, export and delete.
QWidget *BackupScreen::backupCard(const BackupInfo &info)
{
    auto *card = new ClickableCard;
    card->setObjectName(QStringLiteral("backupCard"));
    card->setStyleSheet(kit_style::whiteCardSheet(card->objectName(), 12));
    card->setCursor(Qt::PointingHandCursor);
    card->setAccessibleName(info.fileName);
    // The handlers of this card hold their own copy of the backup's data, because the controller's
    // list may be replaced while the card is still on screen.
    card->onClick = [this, info] { m_controller->showBackupDetails(info); };
    auto *column = new QVBoxLayout(card);
    auto *top = new QHBoxLayout;
    const bool server = info.type == DatabaseType::mysql;
    top->addWidget(glyph(server ? QStringLiteral("globe") : QStringLiteral("inventory"), server ? kGreen : kBlue, 40, card, true));
    auto *texts = new QVBoxLayout;
    auto *name = bold(info.fileName, 13, card);
    // An explicit minimum lets the layout make the label narrower than its text; otherwise a long
    // name would hold the whole card wide.
    name->setMinimumWidth(80);
    // Cut in the middle at 420 pixels, so the beginning and the ending of the name both stay
    // readable. The tooltip and the card's accessible name carry the full one.
    name->setText(name->fontMetrics().elidedText(info.fileName, Qt::ElideMiddle, 420));
    name->setToolTip(info.fileName);
    // File names are Latin text: align them to the reading side explicitly.
    name->setAlignment((Translator::instance().isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute
                       | Qt::AlignVCenter);
    texts->addWidget(name);
    auto *facts = new QHBoxLayout;
    facts->addWidget(small(info.formattedDate(), card));
    facts->addWidget(small(QStringLiteral("·  ") + info.formattedSize(), card));
    facts->addStretch();
    texts->addLayout(facts);
    top->addLayout(texts, 1);
    // Read from disk for each card at each rebuild. The marks show what the ".meta" says and not
    // what the backup file holds, so a backup without a description has no marks, even if it is
    // encrypted.
    if (const auto meta = BackupSecurityService::instance().loadBackupMetadata(info.filePath)) {
        // A description without this entry counts as not encrypted, since value falls back to
        // false.
        if (meta->value("encrypted", false) == true) {
            auto *lock = glyph(QStringLiteral("lock"), kOrange, 26, card);
            lock->setToolTip(trKey("1796"));
            top->addWidget(lock);
        }
        if (meta->value("compressed", false) == true) {
            auto *zip = glyph(QStringLiteral("box"), kPurple, 26, card);
            zip->setToolTip(trKey("1797"));
            top->addWidget(zip);
        }
    }
    column->addLayout(top);
    auto *bottom = new QHBoxLayout;
    QPushButton *restore = outlined(QStringLiteral("↺ ") + trKey("1743"), kBlue, card);
    QPushButton *exportButton = outlined(QStringLiteral("⬆ ") + trKey("1744"), kGreen, card);
    auto *remove = new QToolButton(card);
    remove->setIcon(kit_icons::icon(QStringLiteral("delete"), kRed, 22));
    remove->setToolTip(trKey("1721"));
    // The button has only an icon, so its name for screen readers has to be set separately.
    remove->setAccessibleName(trKey("1721"));
    remove->setAutoRaise(true);
    // Restore takes the spare width; the other two keep their natural size.
    bottom->addWidget(restore, 1);
    bottom->addWidget(exportButton);
    bottom->addWidget(remove);
    column->addLayout(bottom);
    connect(restore, &QPushButton::clicked, this, [this, info] { m_controller->restoreEnhancedBackup(info); });
    connect(exportButton, &QPushButton::clicked, this, [this, info] { m_controller->exportBackup(info); });
    connect(remove, &QToolButton::clicked, this, [this, info] { m_controller->deleteBackup(info); });
    return card;
}

QWidget *BackupScreen::emptyState()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("emptyState"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 30, 0, 30);
    auto *icon = new QLabel(box);
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("backup"), 72, QColor(0xBD, 0xBD, 0xBD)));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto *title = bold(trKey("1758"), 16, box);
    title->setAlignment(Qt::AlignCenter);
    // setStyleSheet replaces the whole sheet, so the colour is appended to the one bold() has set;
    // the colour alone would lose the size and weight.
    title->setStyleSheet(title->styleSheet() + kit_style::tightColorSheet(QStringLiteral("#757575")));
    column->addWidget(title);
    auto *hint = small(trKey("1759"), box);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    return box;
}

void BackupScreen::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    // No layout moves the floating buttons, so they are placed by hand after each change of size.
    placeFloatingButtons();
}

// F5 loads the list and the statistics again and goes no further; other keys are left to Page.
void BackupScreen::keyPressEvent(QKeyEvent *event)
{
    // F5 refreshes, as pulling the list down does on touch screens.
    if (event->key() == Qt::Key_F5) {
        m_controller->loadBackups();
        m_controller->loadStatistics();
        return;
    }
    Page::keyPressEvent(event);
}

// Puts the floating buttons in the bottom corner at the reading end: right for left-to-right
// languages, left for right-to-left ones.
void BackupScreen::placeFloatingButtons()
{
    // A call that comes before the buttons exist has nothing to place.
    if (!m_floating)
        return;
    m_floating->adjustSize();
    const QSize s = m_floating->sizeHint();
    const int margin = kFloatingMargin;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // On a page 1000 wide with buttons 160 wide, x is 1000 - 160 - 24 = 816, or simply 24 from
    // right to left.
    const int x = rtl ? margin : width() - s.width() - margin;
    m_floating->setGeometry(x, height() - s.height() - margin, s.width(), s.height());
    // Keeps the buttons above the page's other widgets, which would otherwise cover them where
    // they overlap.
    m_floating->raise();
}

// Shows the help texts in a scrolled dialog. The dialog is a local object and owns its widgets, so
// they go with it on return.
void BackupScreen::showInformation()
{
    QDialog d(this);
    d.setWindowTitle(trKey("1750"));
    d.setLayoutDirection(layoutDirection());
    d.setStyleSheet(kit_style::whiteDialogSheet());
    auto *outer = new QVBoxLayout(&d);
    outer->addWidget(bold(trKey("1750"), 16, &d));
    auto *scroll = new QScrollArea(&d);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    // Each row is a heading followed by its three lines. The loops below count on four rows of
    // four, so another row or line needs their limits changed too.
    const char *sections[][4] = {{"1814", "1815", "1816", "1817"},
                                 {"1818", "1819", "1820", "1821"},
                                 {"1822", "1823", "1824", "1825"},
                                 {"1826", "1827", "1828", "1829"}};
    for (int i = 0; i < 4; ++i) {
        // Only the first heading gets a colon added here; the others show their text as it is.
        column->addWidget(bold(trKey(sections[i][0]) + (i == 0 ? QStringLiteral(" : ") : QString()), 13, content));
        for (int j = 1; j < 4; ++j)
            column->addWidget(new QLabel(trKey(sections[i][j]), content));
        column->addSpacing(8);
    }
    scroll->setWidget(content);
    scroll->setMinimumSize(380, 360);
    outer->addWidget(scroll);
    auto *ok = new QPushButton(trKey("1762"), &d);
    connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    outer->addWidget(ok, 0, Qt::AlignRight);
    page_question::exec(&d);
}

// Offers to set, change or remove the password, and starts the chosen action only after this
// dialog has closed, so the password dialogs do not open on top of it.
void BackupScreen::showSecuritySettings()
{
    QDialog d(this);
    d.setWindowTitle(trKey("1769"));
    d.setLayoutDirection(layoutDirection());
    d.setStyleSheet(kit_style::whiteDialogSheet());
    auto *outer = new QVBoxLayout(&d);
    outer->addWidget(bold(trKey("1769"), 16, &d));
    // Written by the click on a row and read after the dialog ends. It stays None when the dialog
    // is closed without choosing a row.
    enum class Pick { None, Set, Change, Remove } pick = Pick::None;
    // Read once, so the three rows agree: Set is enabled without a password, Change and Remove
    // only with one.
    const bool protectedNow = m_controller->isPasswordProtected;
    auto row = [&](const QString &mark, const char *title, const char *subtitle, bool enabled, Pick which) {
        auto *b = new QPushButton(&d);
        b->setEnabled(enabled);
        // The button has no text of its own, since its title and subtitle are labels laid inside
        // it; a screen reader would otherwise find it unnamed.
        b->setAccessibleName(trKey(title));
        b->setMinimumHeight(52);
        b->setStyleSheet(kit_style::backupMenuRowSheet());
        // A layout inside the button. The labels in it do not handle mouse presses, so a click on
        // them still reaches the button.
        auto *h = new QHBoxLayout(b);
        auto *icon = new QLabel(b);
        icon->setPixmap(kit_icons::pixmap(mark, 22, enabled ? kBlue : QColor(0xBD, 0xBD, 0xBD)));
        icon->setStyleSheet(kit_style::tightClearSheet());
        h->addWidget(icon);
        auto *texts = new QVBoxLayout;
        auto *t = new QLabel(trKey(title), b);
        t->setStyleSheet(kit_style::backupMenuRowTitleSheet(enabled));
        texts->addWidget(t);
        auto *s = new QLabel(trKey(subtitle), b);
        s->setStyleSheet(kit_style::smallTextSheet(QStringLiteral("#9E9E9E")) + kit_style::tightClearSheet());
        texts->addWidget(s);
        h->addLayout(texts, 1);
        h->setContentsMargins(6, 4, 6, 4);
        // pick and d are held by reference, as they live until this function returns. The row's
        // own value is copied, because that parameter is gone once the row has been built.
        connect(b, &QPushButton::clicked, &d, [&, which] { pick = which; d.accept(); });
        outer->addWidget(b);
    };
    row(QStringLiteral("lock"), "1770", "1771", !protectedNow, Pick::Set);
    row(QStringLiteral("edit"), "1772", "1773", protectedNow, Pick::Change);
    row(QStringLiteral("delete"), "1774", "1775", protectedNow, Pick::Remove);
    auto *ok = new QPushButton(trKey("1762"), &d);
    // Closes without touching pick, so nothing is started afterwards.
    connect(ok, &QPushButton::clicked, &d, &QDialog::reject);
    outer->addWidget(ok, 0, Qt::AlignRight);
    d.setMinimumWidth(380);
    page_question::exec(&d);
    // Chosen before the screen was left: nothing opens over the next one.
    if (!isVisible())
        return;
    // The controller runs each action from here on; the page shows the outcome when the controller
    // signals an update.
    switch (pick) {
    case Pick::Set: m_controller->setupPassword(); break;
    case Pick::Change: m_controller->changePassword(); break;
    case Pick::Remove: m_controller->removePassword(); break;
    case Pick::None: break;
    }
}

// Shows a new BackupStatisticsWidget in a dialog of its own, made at each opening.
void BackupScreen::showStatistics()
{
    QDialog d(this);
    d.setWindowTitle(trKey("1785"));
    d.setLayoutDirection(layoutDirection());
    // The dialog opens at 480 by 580 and can grow only to 500 by 600; longer content is scrolled.
    d.setMaximumSize(500, 600);
    d.resize(480, 580);
    d.setStyleSheet(kit_style::dialogBackgroundSheet(QStringLiteral("#F5F7FA")));
    auto *outer = new QVBoxLayout(&d);
    auto *bar = new QHBoxLayout;
    bar->addWidget(bold(trKey("1785"), 16, &d), 1);
    auto *close = new QToolButton(&d);
    close->setText(QStringLiteral("✕"));
    // Gives the close button a name in words, since it shows only a cross.
    close->setAccessibleName(trKey("141"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, &d, &QDialog::accept);
    bar->addWidget(close);
    outer->addLayout(bar);
    auto *scroll = new QScrollArea(&d);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent: the scroll area takes ownership, so it is deleted together with the
    // dialog.
    scroll->setWidget(new BackupStatisticsWidget);
    outer->addWidget(scroll, 1);
    page_question::exec(&d);
}
