/*
 * Builds the settings page from stored values and replaces the whole page when something it shows
 * has changed. Options are written to the store directly, printer choices go through the printing
 * controller, and both ways lead to scheduleRebuild, which queues one rebuildNow. The e-invoicing
 * status is read by a coroutine while the page is already on show; its last answer lives in
 * m_zatca, outside the page, so it survives each rebuild. The stock warning and the connecting
 * notice are layers over the window and are not touched by a rebuild.
 */
#include "widget/settings/settings_view.h"

#include "controller/settings/printing_settings_controller.h"
#include "core/functions/settings_options.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/database_fault.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_style_panels.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/spinner.h"
#include "widget/general/ui_texts.h"
#include "widget/home/home_icons.h"
#include "widget/settings/settings_switch.h"
#include "zatca_settings/ui/zatca_logs_screen.h"
#include "zatca_settings/ui/zatca_settings_screen.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_time_texts.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>

#include <exception>
#include <optional>

// The last answer about e-invoicing, owned by the view so that a new page can show it at once
// while the next read is still under way.
struct SettingsView::ZatcaStatus {
    // The number of the newest read started. An answer that carries a lower number is out of date
    // and is dropped.
    quint64 reads = 0;
    // False until the first answer, good or failed, has come. Until then active being false means
    // only that nothing is known yet.
    bool answered = false;
    bool active = false;
    bool production = false;
    std::optional<QDateTime> lastSync;
    QString failure;   // why the settings could not be read, in the screen's language
};

namespace {

// The failure arrives as an exception_ptr and is thrown again here because only a catch clause can
// tell its type. It must not be null, since rethrowing a null pointer is undefined; readEInvoicing
// tests for that before it calls.
QString readFailureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return database_fault::userText(e);
    } catch (...) {
        return trKey("database_failed");
    }
}

const QColor kAccent{0x25, 0x63, 0xEB};
const QColor kSuccess{0x10, 0xB9, 0x81};
const QColor kWarning{0xF5, 0x9E, 0x0B};
const QColor kPage{0xF8, 0xFA, 0xFC};
const QColor kText{0x1E, 0x29, 0x3B};
const QColor kSecondary{0x64, 0x74, 0x8B};
const QColor kDanger{0xEF, 0x44, 0x44};

using ui_texts::pick;

// Looks the services up at each call and keeps no pointer. The result is null while there are no
// services, so callers test it and fall back to a default or skip the write.
SettingsStore *settingsStore()
{
    MyServices *services = MyServices::find();
    return services ? &services->store() : nullptr;
}

QString rgba(QColor c, qreal alpha)
{
    c.setAlphaF(alpha);
    return c.name(QColor::HexArgb);
}

// The tile's background is the icon's own colour at 12 percent, so one colour argument sets both.
QLabel *iconTile(const QString &icon, const QColor &color, int size, int iconSize, QWidget *parent)
{
    auto *tile = new QLabel(parent);
    tile->setFixedSize(size, size);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(home_icons::pixmap(icon, iconSize, color));
    tile->setStyleSheet(kit_style::iconTileSheet(rgba(color, 0.12)));
    return tile;
}

// Without AlignAbsolute Qt would mirror the side once more in a right-to-left layout, and
// AlignRight would end up on the left. Word wrap is on for all labels made here; a caller that
// wants one line or centred text changes that afterwards, as counter does.
QLabel *textLabel(const QString &text, int size, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // At the reading side whatever the text's own direction (an address, a Latin name).
    l->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute
                    | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    l->setFont(kit_style::font(size, weight));
    l->setStyleSheet(kit_style::plainTextSheet(color));
    l->setWordWrap(true);
    return l;
}

// The whole application shows its screens anew (each reads the store again).
void redrawApplication()
{
    // Sets the language to the one already in use: nothing is translated differently, and the
    // redraw relies on setLanguage announcing even an unchanged language.
    Translator::instance().setLanguage(Translator::instance().language());
}

} // namespace

SettingsView::SettingsView(PrintingSettingsController *printing, QWidget *parent)
    : QWidget(parent), m_printing(printing), m_zatca(std::make_unique<ZatcaStatus>())
{
    setObjectName(QStringLiteral("settingsView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(kit_style::backgroundSheet(QStringLiteral("QScrollArea"), kPage.name()));
    layout->addWidget(m_scroll);
    if (printing) {
        // The controller keeps this callback, and it captures the view as a plain pointer, so the
        // destructor has to take it back. The connection below needs no such step, because Qt
        // drops it with either object.
        printing->setConnectingDialog([this](const QString &text) { return showConnecting(text); });
        connect(printing, &Controller::updated, this, &SettingsView::scheduleRebuild);
    }
    // The first page is built directly and not queued, so the view has its content as soon as it
    // is constructed.
    rebuildNow();
}

SettingsView::~SettingsView()
{
    // m_printing may already be gone by now, hence the test. If the controller lives on, an empty
    // function replaces the callback that would otherwise call into a destroyed view.
    if (m_printing)
        m_printing->setConnectingDialog({});
}

// The order matters: the first entry is what buildPrintingSection shows for a stored type that is
// not in the list.
QStringList SettingsView::printerTypes()
{
    return {PrintingSettingsController::kPdf, PrintingSettingsController::kBluetooth, PrintingSettingsController::kNetwork};
}

// As with the printer types, the first entry stands in for a stored size that is not in the list.
QStringList SettingsView::paperSizes()
{
    return {PrintingSettingsController::kA4, PrintingSettingsController::kThermal};
}

// Joins requests together: three changes within one event leave one rebuild waiting, since
// m_pending stays set until rebuildNow runs.
void SettingsView::scheduleRebuild()
{
    if (m_pending)
        return;
    m_pending = true;
    // Queued, because the request often comes from a control on the very page that will be
    // replaced; its handler returns to the event loop first. With the view as context object the
    // call is dropped if the view is destroyed before it runs.
    QMetaObject::invokeMethod(this, [this] { rebuildNow(); }, Qt::QueuedConnection);
}

void SettingsView::rebuildNow()
{
    // Cleared before the page is built, so that a change reported during the building queues
    // another rebuild and is not swallowed.
    m_pending = false;
    // Has to be read while the old page is still in place: without a widget the scroll area has
    // nothing to scroll and the position is lost.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    QWidget *old = m_scroll->takeWidget();
    // takeWidget hands ownership back to the view, so the old page must be deleted here.
    // deleteLater leaves it alive for any of its handlers that is still running, for instance one
    // that has opened a nested event loop.
    if (old)
        old->deleteLater();
    m_content = buildContent();
    m_scroll->setWidget(m_content);
    // Puts the reader back where they were, so flipping a switch far down does not jump to the
    // top. The scroll bar cuts a value beyond its range down to its maximum.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void SettingsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Compares with the values buildContent last used. A resize that leaves both the column
    // arrangement and the margin as they were costs no rebuild; the layouts stretch by themselves.
    if (sideBySide(width()) != m_sideBySide || margin(width()) != m_margin)
        scheduleRebuild();
}

QWidget *SettingsView::buildContent()
{
    const int w = width();
    // Both are remembered for resizeEvent. Laying out by one width and remembering another would
    // make it rebuild needlessly or miss a change.
    m_sideBySide = sideBySide(w);
    m_margin = margin(w);
    // Has no parent yet; rebuildNow passes it to the scroll area, which then owns it along with
    // all the cards inside.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("settingsPage"));
    page->setStyleSheet(kit_style::backgroundSheet(QStringLiteral("QWidget#settingsPage"), kPage.name()));
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    auto *inner = new QWidget(page);
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (m_sideBySide)
        inner->setMaximumWidth(1200);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Centred, as wide as allowed.
    outer->addStretch(0);
    outer->addWidget(inner, 1);
    outer->addStretch(0);

    column->addWidget(buildHeader());
    if (m_sideBySide) {
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        // Top alignment lets the shorter of the two cards keep its own height. Without it both
        // would be stretched to the height of the taller.
        row->addWidget(buildGeneralSection(), 1, Qt::AlignTop);
        row->addWidget(buildPrintingSection(), 1, Qt::AlignTop);
        column->addLayout(row);
    } else {
        column->addWidget(buildGeneralSection());
        column->addWidget(buildPrintingSection());
    }
    column->addWidget(buildOtherSection());
    column->addWidget(buildSingleSwitchSection(QStringLiteral("use_stamp"), QStringLiteral("stamp"), QStringLiteral("stamp"),
                                               "إستخدام ختم الدفع", "Using a payment stamp",
                                               "إستخدام ختم الدفع في الطباعة", "Using a payment stamp in printing",
                                               "تفعيل إستخدام ختم الدفع في الطباعة",
                                               "Enable Using a payment stamp in printing"));
    column->addWidget(buildSingleSwitchSection(QStringLiteral("use_invoice_barcode"), QStringLiteral("qr"),
                                               QStringLiteral("qr"), "باركود الفاتورة", "Invoice barcode",
                                               "إستخدام باركود الفاتورة في الطباعة", "Using Invoice barcode in printing",
                                               "تفعيل إستخدام باركود الفاتورة في الطباعة",
                                               "Enable Using Invoice barcode in printing"));
    column->addWidget(buildSingleSwitchSection(QStringLiteral("use_custom_keyboard"), QStringLiteral("keyboard"),
                                               QStringLiteral("dialpad"), "إعدادات لوحة المفاتيح", "Keyboard Settings",
                                               "استخدام لوحة مفاتيح البرنامج", "Use App Keyboard",
                                               "تفعيل لوحة الأرقام المخصصة", "Enable custom number pad"));
    column->addWidget(buildStockSection());
    // The two tests that follow are independent. The country decides whether the link switch is
    // offered, the stored link alone decides whether the status is shown. Without a store neither
    // card appears.
    SettingsStore *store = settingsStore();
    if (store && settings_options::isSaudiArabia(*store))
        column->addWidget(buildLinkZatcaSection());
    // The status section waits for the link to be stored on, though the switch shows it on unset.
    if (store && settings_options::storedTrue(*store, QStringLiteral("link_zatca")))
        column->addWidget(buildZatcaSection());
    column->addWidget(buildSaveButton());
    column->addStretch(1);
    return page;
}

QWidget *SettingsView::buildHeader()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("settingsHeader"));
    card->setStyleSheet(kit_style::framedSheet(QStringLiteral("QFrame#settingsHeader"), QStringLiteral("white"), QStringLiteral("#E2E8F0"), 14));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(14);
    row->addWidget(iconTile(QStringLiteral("settings"), kAccent, 48, 28, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(trKey("330"), 17, QFont::Bold, kText, card));
    texts->addWidget(textLabel(trKey("331"), 11, QFont::Normal, kSecondary, card));
    row->addLayout(texts, 1);
    return card;
}

// Puts a title strip above the given rows and returns the card without a parent; adding it to a
// layout gives it one. An empty list of rows is allowed and leaves the title strip alone.
QWidget *SettingsView::section(const QString &icon, const QString &title, const QList<QWidget *> &rows,
                               const QString &name)
{
    auto *card = new QFrame;
    // The same name goes into the style sheet's QFrame# selector below, which keeps the frame
    // style off nested frames. It must therefore be usable as a style-sheet id, such as
    // generalSection or section_use_stamp.
    card->setObjectName(name);
    card->setStyleSheet(kit_style::framedSheet(QStringLiteral("QFrame#") + name, QStringLiteral("white"), QStringLiteral("#E2E8F0"), 14));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(1, 1, 1, 12);
    column->setSpacing(10);
    auto *strip = new QFrame(card);
    strip->setObjectName(QStringLiteral("strip"));
    strip->setStyleSheet(kit_style::sectionStripSheet(kPage));
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(16, 12, 16, 12);
    stripRow->setSpacing(10);
    auto *iconLabel = new QLabel(strip);
    iconLabel->setPixmap(home_icons::pixmap(icon, 22, kAccent));
    iconLabel->setStyleSheet(kit_style::borderlessClearSheet());
    stripRow->addWidget(iconLabel);
    QLabel *titleLabel = textLabel(title, 14, QFont::Bold, kText, strip);
    titleLabel->setObjectName(QStringLiteral("sectionTitle"));
    stripRow->addWidget(titleLabel, 1);
    column->addWidget(strip);
    for (QWidget *r : rows) {
        // Each row gets a layout of its own for the 14-pixel side margins, because the card's
        // layout has almost none so that the strip can span its full width.
        auto *holder = new QHBoxLayout;
        holder->setContentsMargins(14, 0, 14, 0);
        holder->addWidget(r);
        column->addLayout(holder);
    }
    return card;
}

// The row's colours are fixed from value when it is built. After a flip only the switch itself
// repaints; tile and frame follow with the next rebuild, so onChanged has to lead to one.
QWidget *SettingsView::switchRow(const QString &icon, const QString &title, const QString &subtitle, bool value,
                                 std::function<void(bool)> onChanged, const QString &name)
{
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("switchRow"));
    row->setStyleSheet(kit_style::framedSheet(QStringLiteral("QFrame#switchRow"), value ? rgba(kAccent, 0.06) : QStringLiteral("#F8FAFC"),
                                              value ? rgba(kAccent, 0.3) : QStringLiteral("#E2E8F0"), 10));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);
    line->addWidget(iconTile(icon, value ? kAccent : QColor(0x94, 0xA3, 0xB8), 36, 20, row), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(title, 12, QFont::DemiBold, kText, row));
    if (!subtitle.isEmpty())
        texts->addWidget(textLabel(subtitle, 10, QFont::Normal, kSecondary, row));
    line->addLayout(texts, 1);
    auto *toggle = new SettingsSwitch(row);
    toggle->setObjectName(name);
    toggle->setOnColor(kAccent);
    // Set before the connection below is made. Turning the switch on emits toggled, and a
    // connected handler would write the value back and ask for another rebuild while the page is
    // still being built, and so on without end.
    toggle->setChecked(value);
    toggle->setAccessibleName(title);
    // onChanged is called without a test, so an empty function must not be passed: calling one
    // throws std::bad_function_call.
    connect(toggle, &SettingsSwitch::toggled, this, [onChanged](bool on) { onChanged(on); });
    line->addWidget(toggle);
    return row;
}

QWidget *SettingsView::optionSwitch(const QString &key, const QString &icon, const QString &title,
                                    const QString &subtitle)
{
    SettingsStore *store = settingsStore();
    // Asks for the value to be shown, which can differ from what is stored when the option is
    // unset. With no store at all the switch shows on.
    const bool value = store ? settings_options::shown(*store, key) : true;
    return switchRow(icon, title, subtitle, value, [this, key](bool on) { writeOption(key, on); },
                     QStringLiteral("switch:") + key);
}

// Every option switch ends here. The value is stored first because the rebuild and the redraw both
// read the store again. Without a store nothing is written, and the next page shows the switch on
// again.
void SettingsView::writeOption(const QString &key, bool value)
{
    if (SettingsStore *store = settingsStore())
        store->setBool(key, value);
    // Only turning the option on brings the warning; turning it off passes silently. The layer it
    // opens belongs to the window and so outlasts the rebuild requested next.
    if (key == QLatin1String("allow_negative_stock") && value)
        showNegativeStockWarning();
    scheduleRebuild();
    // Other screens depend on these options too, so rebuilding this page alone would leave them
    // showing the old choice.
    redrawApplication();
}

// choices holds stored values and the box may show other words for them, so index is the only link
// between the two. Items must stay in the order of choices: nothing may be sorted, inserted or
// removed after addItems.
QWidget *SettingsView::dropdown(const QString &icon, const QString &title, const QStringList &choices,
                                const QString &current, std::function<void(const QString &)> onChanged,
                                const QString &name)
{
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("dropdownRow"));
    row->setStyleSheet(kit_style::framedSheet(QStringLiteral("QFrame#dropdownRow"), QStringLiteral("#F8FAFC"), QStringLiteral("#E2E8F0"), 10));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(12);
    line->addWidget(iconTile(icon, kAccent, 36, 20, row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(textLabel(title, 11, QFont::DemiBold, kSecondary, row));
    auto *combo = new QComboBox(row);
    combo->setObjectName(name);
    combo->addItems(choices);
    // Stored values stay as they are; the two stored in Arabic show in the screen's language.
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i] == PrintingSettingsController::kNetwork)
            combo->setItemText(i, pick("شبكة", "Network"));
        else if (choices[i] == PrintingSettingsController::kThermal)
            combo->setItemText(i, pick("حراري", "Thermal"));
        else if (choices[i] == PrintingSettingsController::kBluetooth)
            combo->setItemText(i, trKey("1519"));
    }
    combo->setAccessibleName(title);
    combo->setMinimumHeight(32);
    // Searches the stored values and not the shown texts, since current comes from the controller
    // in its stored form.
    const int at = choices.indexOf(current);
    if (at >= 0) {
        combo->setCurrentIndex(at);
    } else {
        // A value that is none of the choices shows as-is (thermal width) or not at all.
        combo->setEditable(false);
        // addItems has already selected the first entry, and it has to be unselected or it would
        // pass for the stored value. If the stored width were 76mm and not on offer, the box would
        // show 76mm as placeholder with no entry chosen.
        combo->setCurrentIndex(-1);
        combo->setPlaceholderText(current);
    }
    // activated comes only from the user, so setting the index above does not write anything. The
    // handler passes on the stored value at that index. An index out of range falls back to the
    // first choice, or to an empty string if there are no choices, which the thermal width handler
    // turns into 58mm.
    connect(combo, &QComboBox::activated, this, [onChanged, choices](int index) {
        onChanged(index >= 0 && index < choices.size() ? choices[index] : choices.value(0));
    });
    texts->addWidget(combo);
    line->addLayout(texts, 1);
    return row;
}

// Shows a number between two buttons and keeps no count of its own. A click only calls minus or
// plus; the new number appears when the page is rebuilt, and any limits are up to those callbacks.
QWidget *SettingsView::counter(const QString &title, qint64 value, std::function<void()> minus,
                               std::function<void()> plus, const QString &name)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("counterBox"));
    box->setStyleSheet(kit_style::framedSheet(QStringLiteral("QFrame#counterBox"), QStringLiteral("#F8FAFC"), QStringLiteral("#E2E8F0"), 10));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(box);
    icon->setPixmap(home_icons::pixmap(QStringLiteral("copy"), 18, kAccent));
    icon->setStyleSheet(kit_style::borderlessSheet());
    head->addWidget(icon);
    head->addWidget(textLabel(title, 12, QFont::DemiBold, kText, box), 1);
    column->addLayout(head);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // Captures box and title by reference, which holds because it is called only within this
    // function. The click handler outlives the call and so takes its action by value.
    const auto roundButton = [&](const QString &iconName, const QColor &color, const char *ar, const char *en,
                                 std::function<void()> action, const QString &objectName) {
        auto *b = new QToolButton(box);
        b->setObjectName(objectName);
        b->setIcon(QIcon(home_icons::pixmap(iconName, 18, Qt::white)));
        b->setFixedSize(36, 36);
        b->setCursor(Qt::PointingHandCursor);
        b->setAccessibleName(title + QStringLiteral(" - ") + pick(ar, en));
        b->setToolTip(pick(ar, en));
        b->setStyleSheet(kit_style::roundToolButtonSheet(color));
        connect(b, &QToolButton::clicked, this, [action] { action(); });
        return b;
    };
    row->addWidget(roundButton(QStringLiteral("minus"), kDanger, "إنقاص", "Decrease", std::move(minus),
                               name + QStringLiteral(".minus")));
    // textLabel wraps and aligns to the reading side, which the next lines undo for a lone number.
    // The least width of 56 keeps the buttons from moving when the count goes from 9 to 10.
    auto *number = textLabel(QString::number(value), 20, QFont::Bold, kText, box);
    number->setObjectName(name + QStringLiteral(".value"));
    number->setWordWrap(false);
    number->setAlignment(Qt::AlignCenter);
    number->setMinimumWidth(56);
    row->addWidget(number);
    row->addWidget(roundButton(QStringLiteral("plus"), kSuccess, "زيادة", "Increase", std::move(plus),
                               name + QStringLiteral(".plus")));
    row->addStretch(1);
    column->addLayout(row);
    return box;
}

// The button is made without a parent; section puts it in a layout and thereby gives it one.
// onPressed must not be empty, as it is called without a test.
QWidget *SettingsView::actionButton(const QString &text, std::function<void()> onPressed, const QString &name)
{
    auto *b = new IconTextButton;
    b->setText(text);
    b->setObjectName(name);
    b->setAccessibleName(text);
    b->setIcon(QIcon(home_icons::pixmap(QStringLiteral("print"), 18, Qt::white)));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    b->setFont(kit_style::font(12, QFont::DemiBold));
    b->setStyleSheet(kit_style::filledButtonSheet(kSuccess, 10) + kit_style::disabledFillSheet(QStringLiteral("#A7F3D0")));
    connect(b, &QPushButton::clicked, this, [onPressed] { onPressed(); });
    return b;
}

QWidget *SettingsView::buildGeneralSection()
{
    QList<QWidget *> rows;
    rows << optionSwitch(QStringLiteral("show_images"), QStringLiteral("image"), trKey("333"), trKey("164"));
    rows << optionSwitch(QStringLiteral("use_barcode"), QStringLiteral("barcode"), trKey("165"), trKey("334"));
    rows << optionSwitch(QStringLiteral("use_units"), QStringLiteral("ruler"), trKey("150"), trKey("454"));
    SettingsStore *store = settingsStore();
    // Whether this row is there depends on the store, so it can come and go with other settings.
    // writeOption rebuilds the page after each flip, which keeps it up to date.
    if (store && settings_options::showsFixedPriceRow(*store))
        rows << optionSwitch(QStringLiteral("use_fixed_price"), QStringLiteral("money"), trKey("1887"), trKey("1889"));
    rows << optionSwitch(QStringLiteral("use_additions"), QStringLiteral("add_circle"), trKey("445"), trKey("456"));
    return section(QStringLiteral("tune"), trKey("332"), rows, QStringLiteral("generalSection"));
}

QWidget *SettingsView::buildPrintingSection()
{
    PrintingSettingsController *c = m_printing;
    QList<QWidget *> rows;
    // Without a controller the card still appears, with its title only, so the rest of the page
    // keeps its arrangement.
    if (!c)
        return section(QStringLiteral("print"), trKey("335"), rows, QStringLiteral("printingSection"));
    const QStringList types = printerTypes();
    const QStringList sizes = paperSizes();
    // A stored value that is none of the choices shows the first one; the controller keeps
    // its value until the user picks.
    const QString shownType = types.contains(c->printerType()) ? c->printerType() : types.first();
    const QString shownSize = sizes.contains(c->paperSize()) ? c->paperSize() : sizes.first();
    // The handlers below hold a guarded pointer, since the controller is not owned by the page and
    // may be destroyed first. A click after that does nothing.
    QPointer<PrintingSettingsController> p(c);
    rows << dropdown(QStringLiteral("print"), trKey("336"), types, shownType,
                     [p](const QString &v) { if (p) p->setPrinterType(v); }, QStringLiteral("printerType"));
    // The devices come straight after the type they belong to. Picking another type removes them
    // with the next rebuild.
    if (c->printerType() == PrintingSettingsController::kBluetooth)
        rows << buildBluetoothSection();
    rows << dropdown(QStringLiteral("document"), trKey("337"), sizes, shownSize,
                     [p](const QString &v) { if (p) p->setPaperSize(v); }, QStringLiteral("paperSize"));
    if (c->paperSize() == PrintingSettingsController::kThermal) {
        // Passes the stored width as it is, unlike the two lists above, so that dropdown can show
        // an unlisted width as placeholder text. An empty choice is stored as 58mm.
        rows << dropdown(QStringLiteral("ruler"), pick("حجم الورق الحراري", "Thermal Paper Size"), c->thermalPaperSizes(),
                         c->thermalPaperSize(),
                         [p](const QString &v) { if (p) p->setThermalPaperSize(v.isEmpty() ? QStringLiteral("58mm") : v); },
                         QStringLiteral("thermalPaperSize"));
        rows << switchRow(QStringLiteral("point_of_sale"), pick("طباعة نسخة الكاشير", "Print Cashier Copy"),
                          pick("نسخة مبسطة بدون باركود وختم", "Simplified copy"), c->printCashierCopy(),
                          [p](bool on) { if (p) p->setPrintCashierCopy(on); }, QStringLiteral("switch:print_cashier_copy"));
    }
    if (c->paperSize() == PrintingSettingsController::kA4) {
        // The count is read once for this page, while the buttons call the controller, so quick
        // clicks each act on its current number and not on the one shown here.
        rows << counter(pick("عدد نسخ A4", "Number of A4 Copies"), c->numberOfA4Copies(),
                        [p] { if (p) p->decrementA4Copies(); }, [p] { if (p) p->incrementA4Copies(); },
                        QStringLiteral("a4Copies"));
        SettingsStore *store = settingsStore();
        // Read from the store directly and not from the controller. An unset value counts as on,
        // and so does a missing store.
        const bool returnPolicy = store ? store->getBool(QStringLiteral("print_return_policy")).value_or(true) : true;
        rows << switchRow(QStringLiteral("assignment_return_plain"), pick("طباعة شروط الإرجاع", "Print Return Policy"),
                          pick("إظهار شروط الإرجاع في الفاتورة", "Show return policy"), returnPolicy,
                          [this](bool on) {
                              if (SettingsStore *s = settingsStore())
                                  s->setBool(QStringLiteral("print_return_policy"), on);
                              // This switch passes neither through writeOption nor through the
                              // controller, so it has to ask for the rebuild and the redraw
                              // itself.
                              scheduleRebuild();
                              redrawApplication();
                          },
                          QStringLiteral("switch:print_return_policy"));
    }
    rows << switchRow(QStringLiteral("autorenew"), trKey("338"), trKey("339"), c->autoPrint(),
                      [p](bool on) { if (p) p->setAutoPrint(on); }, QStringLiteral("switch:auto_print"));
    // Offered only while automatic printing is on, so the button comes and goes with the switch
    // above it.
    if (c->autoPrint()) {
        // With the controller gone the handler leaves early, so success is not reported for a
        // reset that did not take place.
        rows << actionButton(trKey("1898"), [p] {
            if (!p)
                return;
            p->resetPrinterConfig();
            CustomDefaultDialogs::success(trKey("1896"), trKey("1897"));
        }, QStringLiteral("reselectPrinter"));
    }
    return section(QStringLiteral("print"), trKey("335"), rows, QStringLiteral("printingSection"));
}

// Called only for the Bluetooth printer type, from buildPrintingSection after its test for a
// missing controller; c is used here without another test. The card shows the state at the time of
// building: a connection made or lost shows with the next rebuild.
QWidget *SettingsView::buildBluetoothSection()
{
    PrintingSettingsController *c = m_printing;
    QPointer<PrintingSettingsController> p(c);
    const QColor blue{0x1E, 0x88, 0xE5};
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("bluetoothSection"));
    box->setStyleSheet(kit_style::framedSheet(QStringLiteral("QFrame#bluetoothSection"), rgba(blue, 0.05), rgba(blue, 0.25), 10));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    auto *bt = new QLabel(box);
    bt->setPixmap(home_icons::pixmap(QStringLiteral("bluetooth"), 20, blue));
    bt->setStyleSheet(kit_style::borderlessSheet());
    head->addWidget(bt);
    head->addWidget(textLabel(trKey("1535"), 12, QFont::Bold, kText, box), 1);
    column->addLayout(head);

    // Status.
    const bool connected = c->isBluetoothConnected();
    const QColor tone = connected ? kSuccess : QColor(0x94, 0xA3, 0xB8);
    auto *status = new QFrame(box);
    status->setObjectName(QStringLiteral("bluetoothStatus"));
    status->setStyleSheet(kit_style::framedSheet(QStringLiteral("QFrame#bluetoothStatus"), rgba(tone, 0.1), rgba(tone, 0.35), 8));
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(10, 8, 10, 8);
    auto *mark = new QLabel(status);
    mark->setPixmap(home_icons::pixmap(connected ? QStringLiteral("check_circle") : QStringLiteral("cancel"), 20, tone));
    mark->setStyleSheet(kit_style::borderlessSheet());
    statusRow->addWidget(mark);
    auto *statusTexts = new QVBoxLayout;
    statusTexts->setSpacing(0);
    QLabel *state = textLabel(trKey(connected ? "1536" : "1537"), 12, QFont::DemiBold,
                              connected ? kSuccess : kSecondary, status);
    state->setObjectName(QStringLiteral("bluetoothState"));
    statusTexts->addWidget(state);
    // The name is added only when connected and not empty, so that no blank line is left under the
    // state.
    if (connected && !c->bluetoothPrinterName().isEmpty())
        statusTexts->addWidget(textLabel(c->bluetoothPrinterName(), 10, QFont::Normal, kSecondary, status));
    statusRow->addLayout(statusTexts, 1);
    if (connected) {
        auto *off = new QToolButton(status);
        off->setObjectName(QStringLiteral("disconnectBluetooth"));
        off->setIcon(QIcon(home_icons::pixmap(QStringLiteral("link_off"), 18, kDanger)));
        off->setAutoRaise(true);
        off->setToolTip(trKey("1538"));
        off->setAccessibleName(trKey("1538"));
        connect(off, &QToolButton::clicked, this, [p] { if (p) p->disconnectBluetoothPrinter(); });
        statusRow->addWidget(off);
    }
    column->addWidget(status);

    // Search and test.
    auto *buttons = new QHBoxLayout;
    auto *search = new IconTextButton(box);
    search->setObjectName(QStringLiteral("searchBluetooth"));
    search->setMinimumHeight(36);
    search->setCursor(Qt::PointingHandCursor);
    search->setStyleSheet(kit_style::filledButtonSheet(blue, 8, 12) + kit_style::disabledFillSheet(QStringLiteral("#93C5FD")));
    // During a search the button is disabled and gets no handler, which prevents a second search
    // from starting. The rebuilt page brings the working button back once isScanning is false
    // again.
    if (c->isScanning()) {
        search->setEnabled(false);
        search->setText(trKey("1539"));
        auto *spin = new Spinner(14, 2, search);
        // The button has no layout, so the spinner is placed by hand: 11 above and 11 below a
        // height of 14 make up the button's 36.
        spin->move(8, 11);
    } else {
        search->setText(trKey("553"));
        search->setIcon(QIcon(home_icons::pixmap(QStringLiteral("search"), 16, Qt::white)));
        connect(search, &QPushButton::clicked, this, [p] { if (p) p->scanBluetoothDevices(); });
    }
    // Set after the branches because the text depends on whether a search is running, and a screen
    // reader should hear the same words.
    search->setAccessibleName(search->text());
    buttons->addWidget(search, 1);
    if (connected) {
        auto *test = new IconTextButton(box);
        test->setText(trKey("1540"));
        test->setObjectName(QStringLiteral("testBluetooth"));
        test->setAccessibleName(test->text());
        test->setMinimumHeight(36);
        test->setIcon(QIcon(home_icons::pixmap(QStringLiteral("print"), 16, Qt::white)));
        test->setCursor(Qt::PointingHandCursor);
        test->setStyleSheet(kit_style::filledButtonSheet(kSuccess, 8, 12));
        connect(test, &QPushButton::clicked, this, [p] { if (p) p->testBluetoothPrint(); });
        buttons->addWidget(test);
    }
    column->addLayout(buttons);

    // Paired devices.
    if (!c->bluetoothDevices().isEmpty()) {
        column->addWidget(textLabel(trKey("1541") + QStringLiteral(":"), 11, QFont::DemiBold, kText, box));
        auto *scroll = new QScrollArea(box);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Entries are at least 48 high with 4 between them: three take 152 and fit, four take 204
        // and start to scroll.
        scroll->setMaximumHeight(200);
        auto *list = new QWidget(scroll);
        auto *entries = new QVBoxLayout(list);
        entries->setContentsMargins(0, 0, 0, 0);
        entries->setSpacing(4);
        int index = 0;
        for (const BluetoothPrinterDevice &d : c->bluetoothDevices()) {
            // A device without an address is never the selected one. The first test also protects
            // the second, as reading an empty optional is undefined.
            const bool selected = d.address && *d.address == c->bluetoothPrinterAddress();
            auto *entry = new QPushButton(list);
            // Numbered by place in the list, from device:0 on, and not by address, so a name
            // refers to another device when the list changes.
            entry->setObjectName(QStringLiteral("device:%1").arg(index++));
            const QString name = d.name.value_or(trKey("457"));
            entry->setAccessibleName(name);
            entry->setProperty("selected", selected);
            entry->setCursor(selected ? Qt::ArrowCursor : Qt::PointingHandCursor);
            entry->setMinimumHeight(48);
            entry->setStyleSheet(kit_style::deviceEntrySheet(selected ? rgba(kSuccess, 0.1) : QStringLiteral("white"),
                                                             selected ? rgba(kSuccess, 0.4) : QStringLiteral("#E2E8F0")));
            auto *line = new QHBoxLayout(entry);
            line->setContentsMargins(10, 4, 10, 4);
            auto *icon = new QLabel(entry);
            icon->setPixmap(home_icons::pixmap(QStringLiteral("bluetooth"), 18, selected ? kSuccess : blue));
            icon->setStyleSheet(kit_style::borderlessClearSheet());
            // The labels lie on top of the button. This lets clicks and hovering pass through to
            // it, so the whole entry acts as one control; the other labels in the entry need it as
            // well.
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(icon);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(0);
            QLabel *title = textLabel(name, 11, selected ? QFont::Bold : QFont::Normal, kText, entry);
            title->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(title);
            QLabel *address = textLabel(d.address.value_or(QString()), 9, QFont::Normal, kSecondary, entry);
            address->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(address);
            line->addLayout(texts, 1);
            // The selected entry gets a tick in place of a click handler, so clicking it does not
            // connect again. The arrow cursor set above says the same.
            if (selected) {
                auto *check = new QLabel(entry);
                check->setPixmap(home_icons::pixmap(QStringLiteral("check"), 18, kSuccess));
                check->setStyleSheet(kit_style::borderlessClearSheet());
                check->setAttribute(Qt::WA_TransparentForMouseEvents);
                line->addWidget(check);
            } else {
                // Copied because d refers into the list being walked, which may be gone or changed
                // by the time of the click.
                const BluetoothPrinterDevice device = d;
                connect(entry, &QPushButton::clicked, this, [p, device] { if (p) p->connectToBluetoothPrinter(device); });
            }
            entries->addWidget(entry);
        }
        scroll->setWidget(list);
        column->addWidget(scroll);
    }
    return box;
}

QWidget *SettingsView::buildOtherSection()
{
    QList<QWidget *> rows;
    // Without a controller there are no rows and the card shows its title only, as in the printing
    // section.
    if (PrintingSettingsController *c = m_printing) {
        QPointer<PrintingSettingsController> p(c);
        rows << switchRow(QStringLiteral("category"), trKey("1499"), trKey("1500"), c->enableDepartmentPrinting(),
                          [p](bool on) { if (p) p->setEnableDepartmentPrinting(on); },
                          QStringLiteral("switch:enable_department_printing"));
        // This count is separate from the A4 copies: it has its own number and its own pair of
        // controller calls, and does not depend on the paper size.
        rows << counter(trKey("1501"), c->numberOfCopies(), [p] { if (p) p->decrementCopies(); },
                        [p] { if (p) p->incrementCopies(); }, QStringLiteral("copies"));
        rows << switchRow(QStringLiteral("swap_vert"), trKey("1502"), trKey("1503"), c->printCustomerCopyFirst(),
                          [p](bool on) { if (p) p->setPrintCustomerCopyFirst(on); },
                          QStringLiteral("switch:print_customer_copy_first"));
    }
    return section(QStringLiteral("restaurant"), trKey("1498"), rows, QStringLiteral("otherSection"));
}

// Wraps one option in a card of its own and names both after the key: use_stamp gives the card
// section_use_stamp and the switch switch:use_stamp. The texts come in both languages and pick
// chooses when the page is built, so a change of language needs a new page.
QWidget *SettingsView::buildSingleSwitchSection(const QString &key, const QString &sectionIcon, const QString &rowIcon,
                                                const char *sectionAr, const char *sectionEn, const char *titleAr,
                                                const char *titleEn, const char *subtitleAr, const char *subtitleEn)
{
    return section(sectionIcon, pick(sectionAr, sectionEn),
                   {optionSwitch(key, rowIcon, pick(titleAr, titleEn), pick(subtitleAr, subtitleEn))},
                   QStringLiteral("section_") + key);
}

QWidget *SettingsView::buildStockSection()
{
    QList<QWidget *> rows;
    rows << optionSwitch(QStringLiteral("allow_negative_stock"), QStringLiteral("warning"), trKey("1837"), trKey("1838"));
    rows << optionSwitch(QStringLiteral("low_stock_warning"), QStringLiteral("bell"), trKey("1841"), trKey("1842"));
    SettingsStore *store = settingsStore();
    // The field is present only when the stored options call for it. Both switches above rebuild
    // the page, so it appears or vanishes right after a flip.
    if (store && settings_options::showsThreshold(*store)) {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("thresholdBox"));
        box->setStyleSheet(kit_style::framedSheet(QStringLiteral("QFrame#thresholdBox"), QStringLiteral("white"), rgba(kWarning, 0.45), 10));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(12, 10, 12, 10);
        auto *label = new QHBoxLayout;
        auto *icon = new QLabel(box);
        icon->setPixmap(home_icons::pixmap(QStringLiteral("trend_down"), 18, kWarning));
        icon->setStyleSheet(kit_style::borderlessSheet());
        label->addWidget(icon);
        label->addWidget(textLabel(trKey("1843"), 11, QFont::DemiBold, kText, box), 1);
        column->addLayout(label);
        auto *field = new QLineEdit(box);
        field->setObjectName(QStringLiteral("lowStockThreshold"));
        field->setPlaceholderText(trKey("1844"));
        field->setAccessibleName(trKey("1843"));
        // Only a hint to on-screen keyboards: it does not stop other characters typed or pasted.
        // writeThreshold therefore receives the text just as it stands, an empty one included.
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        field->setText(settings_options::thresholdText(*store));
        field->setMinimumHeight(36);
        field->setStyleSheet(kit_style::lineFieldSheet(kAccent.name()));
        // textEdited is sent for the user's edits only, so filling the field above writes nothing.
        // There is deliberately no rebuild here: it would replace the field and take the cursor
        // away after each character.
        connect(field, &QLineEdit::textEdited, this, [](const QString &text) {
            if (SettingsStore *s = settingsStore())
                settings_options::writeThreshold(*s, text);
        });
        column->addWidget(field);
        rows << box;
    }
    return section(QStringLiteral("inventory"), trKey("1836"), rows, QStringLiteral("stockSection"));
}

QWidget *SettingsView::buildLinkZatcaSection()
{
    const QString title = pick("الربط مع هيئة الزكاة", "Link with the Zakat Authority");
    // The switch goes through writeOption like the others, so turning it on stores the link and
    // the rebuilt page then holds the status section too.
    return section(QStringLiteral("cloud_sync"), title,
                   {optionSwitch(QStringLiteral("link_zatca"), QStringLiteral("cloud_sync"), title,
                                 pick("إظهار تفاصيل الربط مع هيئة الزكاة",
                                      "Show details of the connection with the Zakat Authority"))},
                   QStringLiteral("linkZatcaSection"));
}

// Reads the e-invoicing settings without blocking the screen and puts the answer into m_zatca.
// Reads may overlap, since each new page starts one and the retry button another; the number taken
// at the start decides which answer counts.
QCoro::Task<> SettingsView::readEInvoicing()
{
    const quint64 number = ++m_zatca->reads;
    m_zatcaReading = true;
    // The view may be closed while the read is under way, and the coroutine goes on regardless.
    // After the wait, self has to be tested before any member is touched.
    QPointer<SettingsView> self(this);
    using Read = std::pair<std::optional<ZatcaSettings>, std::exception_ptr>;
    // The job captures nothing and so has no access to the view. A failure is caught inside it and
    // comes back as a value, which lets one path below handle both outcomes.
    const Read read = co_await SqliteService::run([]() -> Read {
        try {
            return {ZatcaDatabase().getSettings(), nullptr};
        } catch (...) {
            return {std::nullopt, std::current_exception()};
        }
    });
    // self is tested first because m_zatca goes with the view. If reads 4 and 5 are both under
    // way, the answer to 4 finds the counter at 5 and leaves; m_zatcaReading stays set until the
    // answer to 5 clears it.
    if (!self || number != m_zatca->reads)
        co_return;
    m_zatcaReading = false;
    ZatcaStatus &z = *m_zatca;
    // After a failure there are no settings, so active and production become false and lastSync
    // empty. The failure text is what then tells this apart from a link that is really not active.
    const bool active = read.first && read.first->isActive;
    const bool production = read.first && read.first->isProduction;
    const std::optional<QDateTime> lastSync = read.first ? read.first->lastSync : std::nullopt;
    const QString failure = read.second ? readFailureText(read.second) : QString();
    // Every drawing reads again; only an answer that changes what the section says draws again.
    const bool changed = !z.answered || z.active != active || z.production != production || z.lastSync != lastSync
                      || z.failure != failure;
    // Stored only after the comparison, which needs the old values.
    z.answered = true;
    z.active = active;
    z.production = production;
    z.lastSync = lastSync;
    z.failure = failure;
    // The first answer sets answered and so redraws once. The new page reads again, gets the same
    // answer and stops there; redrawing on every answer would go round forever.
    if (changed)
        scheduleRebuild();
}

QWidget *SettingsView::buildZatcaSection()
{
    // The task is not awaited. It runs up to its wait and continues later by itself, so the
    // section is drawn from the previous answer and corrected if the new one differs.
    readEInvoicing();
    const ZatcaStatus &z = *m_zatca;
    const bool failed = z.answered && !z.failure.isEmpty();
    // Three outcomes besides active remain: not answered yet, failed, and read but not active. All
    // three take the warning colour and are told apart by the branches below.
    const bool active = z.active && !failed;
    const bool production = z.production;
    const std::optional<QDateTime> lastSync = z.lastSync;

    QList<QWidget *> rows;
    const QColor tone = active ? kSuccess : kWarning;
    auto *status = new QFrame;
    status->setObjectName(QStringLiteral("zatcaStatus"));
    status->setStyleSheet(kit_style::framedSheet(QStringLiteral("QFrame#zatcaStatus"), rgba(tone, 0.1), rgba(tone, 0.4), 10));
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(12, 10, 12, 10);
    auto *mark = new QLabel(status);
    mark->setPixmap(home_icons::pixmap(active ? QStringLiteral("check_circle") : QStringLiteral("warning"), 22, tone));
    mark->setStyleSheet(kit_style::borderlessSheet());
    statusRow->addWidget(mark);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Tested before answered, so a section known to be active stays as it is while a further read
    // runs. The reading text is seen only before the very first answer.
    if (active) {
        QLabel *env = textLabel(trKey("1616") + QStringLiteral(": ") + trKey(production ? "1392" : "1609"), 12,
                                QFont::DemiBold, kText, status);
        env->setObjectName(QStringLiteral("zatcaEnvironment"));
        texts->addWidget(env);
        // The line is left out when there has been no sync. The age is worked out when the page is
        // drawn and does not count on by itself.
        if (lastSync) {
            QLabel *sync = textLabel(trKey("1617") + QStringLiteral(": ") +
                                         zatca_time_texts::syncAge(*lastSync, Clock::current().now()),
                                     10, QFont::Normal, kSecondary, status);
            sync->setObjectName(QStringLiteral("zatcaLastSync"));
            texts->addWidget(sync);
        }
    } else if (!z.answered) {
        QLabel *reading = textLabel(trKey("258"), 12, QFont::DemiBold, kSecondary, status);
        reading->setObjectName(QStringLiteral("zatcaReadingStatus"));
        texts->addWidget(reading);
    } else if (failed) {
        // Not read is not "not active": the shop is told so, and may read again.
        QLabel *unread = textLabel(trKey("read_failed"), 12, QFont::DemiBold, kWarning, status);
        unread->setObjectName(QStringLiteral("zatcaReadFailed"));
        unread->setWordWrap(true);
        texts->addWidget(unread);
        QLabel *reason = textLabel(z.failure, 10, QFont::Normal, kSecondary, status);
        reason->setObjectName(QStringLiteral("zatcaReadFailedReason"));
        reason->setWordWrap(true);
        texts->addWidget(reason);
    } else {
        QLabel *off = textLabel(trKey("1613"), 12, QFont::DemiBold, kWarning, status);
        off->setObjectName(QStringLiteral("zatcaDisabled"));
        texts->addWidget(off);
    }
    statusRow->addLayout(texts, 1);
    if (failed) {
        auto *again = new QPushButton(trKey("read_again"), status);
        again->setObjectName(QStringLiteral("readAgain"));
        again->setAccessibleName(again->text());
        again->setCursor(Qt::PointingHandCursor);
        // Starts a new read and leaves the page alone. If the same failure comes back nothing is
        // redrawn; another outcome rebuilds the section.
        connect(again, &QPushButton::clicked, this, [this] { readEInvoicing(); });
        statusRow->addWidget(again);
    }
    rows << status;

    // Makes a button that opens another screen. It receives a function and not a finished widget,
    // so the screen is created at the click, anew each time, and a page rebuild creates none.
    const auto entry = [this](const QString &icon, const QString &title, const QString &subtitle, const QString &name,
                              std::function<QWidget *()> screen) {
        auto *b = new QPushButton;
        b->setObjectName(name);
        b->setAccessibleName(title);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(56);
        b->setStyleSheet(kit_style::linkRowSheet(kAccent));
        auto *line = new QHBoxLayout(b);
        line->setContentsMargins(12, 6, 12, 6);
        QLabel *tile = iconTile(icon, kAccent, 34, 20, b);
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(tile);
        auto *column = new QVBoxLayout;
        column->setSpacing(0);
        // Both labels are children of the button and would lie between it and the mouse, so each
        // lets the mouse through.
        for (QLabel *l : {textLabel(title, 12, QFont::DemiBold, kText, b), textLabel(subtitle, 10, QFont::Normal, kSecondary, b)}) {
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            column->addWidget(l);
        }
        line->addLayout(column, 1);
        auto *arrow = new QLabel(b);
        arrow->setPixmap(home_icons::pixmap(QStringLiteral("arrow_forward"), 16, kSecondary,
                                            layoutDirection() == Qt::RightToLeft));
        arrow->setStyleSheet(kit_style::borderlessClearSheet());
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(arrow);
        connect(b, &QPushButton::clicked, this, [screen] { Router::instance().pushWidget(screen()); });
        return b;
    };
    // Always offered, even before the first answer or after a failure, so the settings can be
    // reached whatever the status. Only its texts depend on active; the logs are listed for an
    // active link alone.
    rows << entry(QStringLiteral("settings"), trKey(active ? "1618" : "1619"), trKey(active ? "1620" : "1621"),
                  QStringLiteral("zatcaSettingsEntry"), [] { return new ZatcaSettingsScreen; });
    if (active)
        rows << entry(QStringLiteral("history"), trKey("1622"), trKey("1623"), QStringLiteral("zatcaLogsEntry"),
                      [] { return new ZatcaLogsScreen; });
    return section(active ? QStringLiteral("verified") : QStringLiteral("cloud_upload"), trKey("1611"), rows,
                   QStringLiteral("zatcaSection"));
}

QWidget *SettingsView::buildSaveButton()
{
    auto *b = new IconTextButton;
    b->setText(trKey("340"));
    b->setObjectName(QStringLiteral("saveSettings"));
    b->setAccessibleName(b->text());
    b->setIcon(QIcon(home_icons::pixmap(QStringLiteral("save"), 20, Qt::white)));
    b->setFixedHeight(50);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(kit_style::font(14, QFont::Bold));
    b->setStyleSheet(kit_style::filledButtonSheet(kSuccess, 12) + kit_style::hoverFillSheet(QStringLiteral("#059669")));
    QPointer<PrintingSettingsController> p(m_printing);
    connect(b, &QPushButton::clicked, this, [p] {
        // A store that cannot write must not end the program from inside a click.
        try {
            if (p)
                p->saveSettings();
        } catch (const std::exception &e) {
            CustomDefaultDialogs::error(trKey("105"), QString::fromUtf8(e.what()));
            // Leaves before the success message, so a failed save shows the error only.
            return;
        }
        CustomDefaultDialogs::success(trKey("107"), trKey("341"));
    });
    return b;
}

void SettingsView::showNegativeStockWarning()
{
    QWidget *window = this->window();
    if (!window)
        return;
    // The layer's parent is the window and not the page. The rebuild that writeOption schedules
    // would otherwise delete the warning almost as soon as it appeared.
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), false);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("negativeStockWarning"));
    // Leaves 24 on each side, between 280 and 460 wide: a window of 1024 gives 460, one of 360
    // gives 312, and one of 300 would give 252 and is raised to 280.
    card->setFixedWidth(qMin(460, qMax(280, window->width() - 48)));
    card->setStyleSheet(kit_style::roundedSheet(QStringLiteral("QFrame#negativeStockWarning"), QStringLiteral("white"), 16));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(12);
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(card);
    icon->setPixmap(home_icons::pixmap(QStringLiteral("warning"), 26, kWarning));
    head->addWidget(icon);
    head->addWidget(textLabel(trKey("1839"), 15, QFont::Bold, kText, card), 1);
    column->addLayout(head);
    QLabel *text = textLabel(trKey("1840"), 12, QFont::Normal, kText, card);
    text->setObjectName(QStringLiteral("warningText"));
    column->addWidget(text);
    auto *ok = new QPushButton(trKey("486"), card);
    ok->setObjectName(QStringLiteral("understood"));
    ok->setAccessibleName(ok->text());
    ok->setMinimumHeight(40);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setStyleSheet(kit_style::filledButtonSheet(kWarning, 10, 18));
    // The button sits inside the layer it closes. The guarded pointer makes the click harmless if
    // the layer has already been deleted.
    QPointer<OverlayLayer> guard(layer);
    connect(ok, &QPushButton::clicked, layer, [guard] { if (guard) guard->dismiss(); });
    column->addWidget(ok, 0, Qt::AlignTrailing);
    layer->setCard(card);
    layer->open();
    // Done after open, when the button is on show and can take the focus, so the keyboard acts on
    // the warning and not on the switch beneath it.
    ok->setFocus();
}

// Shows a notice with a spinner and returns the function that closes it; the constructor gives
// this to the controller. The result is empty if there is no window, so a caller must test it
// before calling.
std::function<void()> SettingsView::showConnecting(const QString &text)
{
    QWidget *window = this->window();
    if (!window)
        return {};
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), false);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("connectingCard"));
    card->setStyleSheet(kit_style::roundedSheet(QStringLiteral("QFrame#connectingCard"), QStringLiteral("white"), 14));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 22, 28, 22);
    column->setSpacing(12);
    column->addWidget(new Spinner(36, 3, card), 0, Qt::AlignHCenter);
    QLabel *label = textLabel(text, 12, QFont::Normal, kText, card);
    // Replaces the reading-side alignment from textLabel, to keep the text centred under the
    // spinner.
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    layer->setCard(card);
    layer->open();
    QPointer<OverlayLayer> guard(layer);
    // Holds only the guarded layer and not the view, so it can still be called after the view is
    // gone. Once the layer is deleted it does nothing.
    return [guard] {
        if (guard)
            guard->dismiss();
    };
}
