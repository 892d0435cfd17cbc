/*
 * Runs the start screen where the user sets language, country and currency icon, then enters Local
 * or Online mode. The build functions create the widgets mostly without text; retranslate() fills
 * them in and calls refreshCountry(), which reads the saved country back from storage. Tapping a
 * card leads to a login route only once the currency icon file exists; otherwise the user is
 * warned and sent to pickCurrencyImage(). The address dialog, country sheet and info dialog open
 * without blocking, delete themselves on close, and reset their pointers through the destroyed
 * signal.
 */
#include "screen/choose_mode_page/choose_mode_page.h"

#include "core/functions/custom_default_dialogs.h"
#include "core/localization/locale_controller.h"
#include "core/services/my_services.h"
#include "dynamic_currency_image/currency_icon_check.h"
#include "platform/translator.h"
#include "platform/ui/page_question.h"
#include "platform/ui/router.h"
#include "screen/choose_mode_page/choose_mode_actions.h"
#include "widget/general/kit_style_shell.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

using choose_mode::pick;

namespace {

const QColor kBlue(0x34, 0x98, 0xDB);
const QColor kGreen(0x27, 0xAE, 0x60);

// Gives an empty string both when the user cancels and when pageLeft() reports true, so the caller
// has one case to test for "nothing chosen".
ChooseModePage::FilePicker defaultPicker()
{
    return [](QWidget *parent) {
        // Declared before the dialog so that it spans the whole nested event loop that
        // getOpenFileName() runs; pageLeft() is asked only after that loop ends.
        const page_question::Scope question;
        const QString path =
            QFileDialog::getOpenFileName(parent, QString(), QString(),
                                         QStringLiteral("Images (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)"),
                                         nullptr, QFileDialog::DontUseNativeDialog);
        return question.pageLeft() ? QString() : path;
    };
}

// One picker shared by every instance of the page, created on first use. It is returned by
// reference so that setFilePicker() can replace it in place.
ChooseModePage::FilePicker &picker()
{
    static ChooseModePage::FilePicker p = defaultPicker();
    return p;
}

// Looks the store up on each call and keeps no pointer. The services object must already exist, as
// the result of find() is used without a test.
SettingsStore &store()
{
    return MyServices::find()->store();
}

// Returns a null pixmap when the image can't be loaded, and leaves the fallback to the caller. The
// ratio is kept, so side is the longer edge: an 80x40 picture with side 40 becomes 40x20.
QPixmap currencyPicture(const CountryCurrency &country, int side)
{
    const QPixmap pm(assetResource(country.iconAssetPath));
    return pm.isNull() ? pm : pm.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A pointSize of 0 keeps the label's default size and changes only the weight.
QLabel *boldLabel(const QString &text, QWidget *parent, int pointSize = 0)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    l->setFont(f);
    return l;
}

} // namespace

// An empty function restores the default picker, so the stored one is always callable and
// pickCurrencyImage() can invoke it without a test.
void ChooseModePage::setFilePicker(FilePicker p)
{
    picker() = p ? std::move(p) : defaultPicker();
}

// The order matters: the build functions come first because retranslate() at the end writes to the
// widgets they create, including the cards listed in m_cards. The saved address is loaded here
// too, ready for the first opening of the address dialog.
ChooseModePage::ChooseModePage(QWidget *parent) : Page(parent)
{
    setObjectName(QStringLiteral("chooseModePage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF6, 0xFA));
    setPalette(pal);
    // The mode choice switches the language through the one locale controller.
    LocaleController::ensure();

    auto *content = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(16);
    column->addWidget(buildLanguageSection());
    column->addWidget(buildCountryRow());
    column->addWidget(buildModeSelection(), 1);

    // The fade-in is a cover of the page's colour that clears away. An opacity effect
    // over the content would leave the scroll area of the cards unpainted in the window,
    // showing whatever screen was there before.
    m_fade = new FadeCover(pal.color(QPalette::Window), this);
    // The cover belongs to no layout, so it gets its size by hand, here and again in
    // resizeEvent().
    m_fade->setGeometry(rect());
    m_fade->raise();
    m_fadeIn = new QVariantAnimation(this);
    m_fadeIn->setStartValue(1.0);
    m_fadeIn->setEndValue(0.0);
    m_fadeIn->setDuration(600);
    m_fadeIn->setEasingCurve(QEasingCurve::OutCubic);
    // The value runs from 1.0 (page hidden behind the colour) to 0.0 (page fully shown) in 600 ms,
    // and each step repaints the cover.
    connect(m_fadeIn, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { m_fade->setCover(v.toDouble()); });
    // Once clear, the cover is hidden so that it no longer takes part in painting.
    connect(m_fadeIn, &QVariantAnimation::finished, this, [this] { m_fade->hide(); });
    m_fadeIn->start();

    // Created after the cover, so it stacks above it. Like the cover it is in no layout;
    // showToast() sizes and places it.
    m_toast = new QWidget(this);
    m_toast->setObjectName(QStringLiteral("countryToast"));
    m_toast->setStyleSheet(kit_style::countryToastSheet());
    auto *toastLayout = new QHBoxLayout(m_toast);
    auto *toastIcon = new QLabel(m_toast);
    toastIcon->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(20, 20));
    m_toastText = new QLabel(m_toast);
    m_toastText->setTextFormat(Qt::RichText);   // title and message are escaped when set
    toastLayout->addWidget(toastIcon);
    toastLayout->addWidget(m_toastText, 1);
    m_toast->hide();

    loadSavedApiUrl();
    retranslate();
}

// QWidget's destructor deletes the child dialogs after this class's own fields are gone, and the
// destroyed handlers write to exactly those fields. Any new dialog with such a handler has to join
// this list.
ChooseModePage::~ChooseModePage()
{
    // The open dialogs are children, deleted after this: their destroyed signal must not
    // reach a page that is no longer one.
    for (QDialog *dialog : {m_addressDialog, m_countrySheet, m_infoDialog})
        if (dialog)
            disconnect(dialog, nullptr, this, nullptr);
}

// Lets mouse events through to the widgets beneath, so the page can be used while it is still
// fading in.
FadeCover::FadeCover(const QColor &colour, QWidget *parent) : QWidget(parent), m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Stores the value as given and asks for a repaint; the limit to the range 0 to 1 is applied in
// paintEvent().
void FadeCover::setCover(double opacity)
{
    m_opacity = opacity;
    update();
}

// Paints the page colour with the current opacity as its alpha: at 0.25 a quarter of the cover
// remains over the content. The clamp keeps the alpha within the range setAlphaF() accepts.
void FadeCover::paintEvent(QPaintEvent *)
{
    QColor c = m_colour;
    c.setAlphaF(float(qBound(0.0, m_opacity, 1.0)));
    QPainter(this).fillRect(rect(), c);
}

// Keeps the cover over the whole page if the window changes size during the fade. The toast is not
// moved here; it gets its position the next time showToast() runs.
void ChooseModePage::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    if (m_fade)
        m_fade->setGeometry(rect());
}

// The buttons only pass the language code to the locale controller. Which of them looks selected
// is decided in retranslate(), so the highlight follows the language in force and not the last
// click.
QWidget *ChooseModePage::buildLanguageSection()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *globe = new QLabel(bar);
    globe->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(20, 20));
    m_languageLabel = new QLabel(bar);
    // Each button names its language in that language, so these two texts are fixed and
    // retranslate() changes only their style.
    m_arabicButton = new QPushButton(QStringLiteral("عربي"), bar);
    m_englishButton = new QPushButton(QStringLiteral("English"), bar);
    connect(m_arabicButton, &QPushButton::clicked, this, [] { LocaleController::ensure().changLanguage(QStringLiteral("ar")); });
    connect(m_englishButton, &QPushButton::clicked, this, [] { LocaleController::ensure().changLanguage(QStringLiteral("en")); });
    row->addWidget(globe);
    row->addWidget(m_languageLabel);
    row->addWidget(m_arabicButton);
    row->addWidget(m_englishButton);
    row->addStretch(1);
    return bar;
}

// Creates the row without country data: the button text and the picture box are filled by
// refreshCountry(), the tooltip of the info button by retranslate().
QWidget *ChooseModePage::buildCountryRow()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_countryButton = new QPushButton(bar);
    m_countryButton->setMinimumHeight(48);
    m_countryButton->setStyleSheet(kit_style::countryButtonSheet(kBlue));
    connect(m_countryButton, &QPushButton::clicked, this, &ChooseModePage::showCountrySelector);
    m_infoButton = new QPushButton(bar);
    m_infoButton->setFixedSize(48, 48);
    m_infoButton->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    connect(m_infoButton, &QPushButton::clicked, this, &ChooseModePage::showCurrencyInfo);
    m_signBox = new QLabel(bar);
    m_signBox->setFixedSize(56, 56);
    m_signBox->setAlignment(Qt::AlignCenter);
    row->addWidget(m_countryButton, 1);
    row->addWidget(m_infoButton);
    row->addWidget(m_signBox);
    return bar;
}

// Puts the two cards in a scroll area so that they stay reachable in a low window. Title and
// warning are left empty for retranslate().
QWidget *ChooseModePage::buildModeSelection()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Needs no parent, since setWidget() at the end passes it to the scroll area.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("modePanel"));
    panel->setStyleSheet(kit_style::whitePanelSheet(QStringLiteral("modePanel")));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    auto *gear = new QLabel(panel);
    gear->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    m_panelTitle = boldLabel(QString(), panel, 16);
    titleRow->addWidget(gear);
    titleRow->addWidget(m_panelTitle, 1);
    column->addLayout(titleRow);
    m_warning = new QLabel(panel);
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("#E67E22")));
    column->addWidget(m_warning);
    auto *cards = new QHBoxLayout;
    cards->setSpacing(16);
    // The two strings are the translation keys of the card's title and subtitle; the lambda is
    // what a click on the card runs.
    cards->addWidget(buildModeCard(kBlue, QStyle::SP_DriveNetIcon, QStringLiteral("20"), QStringLiteral("348"),
                                   [this] { tapOnlineCard(); }));
    cards->addWidget(buildModeCard(kGreen, QStyle::SP_ComputerIcon, QStringLiteral("21"), QStringLiteral("349"),
                                   [this] { tapLocalCard(); }));
    column->addLayout(cards);
    column->addStretch(1);
    scroll->setWidget(panel);
    return scroll;
}

// Builds a card as one large push button with labels laid out on top, which gives it keyboard
// focus and the clicked signal for free. The keys are kept in m_cards with the labels, and
// retranslate() looks the texts up from there.
QPushButton *ChooseModePage::buildModeCard(const QColor &colour, QStyle::StandardPixmap icon, const QString &titleKey,
                                           const QString &subtitleKey, std::function<void()> onTap)
{
    auto *card = new QPushButton(this);
    card->setMinimumSize(220, 220);
    card->setCursor(Qt::PointingHandCursor);
    card->setStyleSheet(kit_style::modeCardSheet(colour));
    auto *column = new QVBoxLayout(card);
    column->setSpacing(8);
    auto *badge = new QLabel(card);
    badge->setFixedSize(64, 64);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(kit_style::roundedFillSheet(colour.lighter(170).name(), 32));
    badge->setPixmap(style()->standardIcon(icon).pixmap(36, 36));
    auto *title = boldLabel(QString(), card, 15);
    title->setStyleSheet(kit_style::cardTextSheet(colour.name()));
    title->setAlignment(Qt::AlignCenter);
    auto *subtitle = new QLabel(card);
    subtitle->setWordWrap(true);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setStyleSheet(kit_style::cardTextSheet(QStringLiteral("#7F8C8D")));
    // Caps the subtitle at two lines plus 4 pixels of slack: with a line spacing of 16 the limit
    // is 36. A longer translation is cut off instead of stretching the card.
    subtitle->setMaximumHeight(subtitle->fontMetrics().lineSpacing() * 2 + 4);
    auto *select = new QLabel(card);
    select->setAlignment(Qt::AlignCenter);
    select->setStyleSheet(kit_style::modeSelectPillSheet(colour));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addWidget(title);
    column->addWidget(subtitle);
    column->addWidget(select, 0, Qt::AlignHCenter);
    // Without this the labels would take the mouse events over most of the card's surface; with
    // it, hover and clicks reach the button.
    for (QLabel *l : {badge, title, subtitle, select})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(card, &QPushButton::clicked, this, std::move(onTap));
    // The order of the values has to match the fields of the entry type: the card, its three
    // labels, then the two keys.
    m_cards.append({card, title, subtitle, select, titleKey, subtitleKey});
    return card;
}

// Sets the texts and styles that depend on the language, and is safe to repeat because it only
// overwrites. It uses widgets from all three build functions, so it can't run before they have.
void ChooseModePage::retranslate()
{
    const bool arabic = Translator::instance().language() == QLatin1String("ar");
    m_languageLabel->setText(trKey("383"));
    const QString on = kit_style::languageButtonSheet(kBlue.name(), QStringLiteral("white"));
    const QString off = kit_style::languageButtonSheet(QStringLiteral("#E0E0E0"), QStringLiteral("#333"));
    m_arabicButton->setStyleSheet(arabic ? on : off);
    m_englishButton->setStyleSheet(arabic ? off : on);
    m_infoButton->setToolTip(pick(QStringLiteral("معلومات العملة"), QStringLiteral("Currency Info")));
    m_infoButton->setAccessibleName(m_infoButton->toolTip());
    m_panelTitle->setText(trKey("19"));
    m_warning->setText(trKey("347"));
    for (const CardTexts &c : m_cards) {
        c.title->setText(trKey(c.titleKey));
        c.subtitle->setText(trKey(c.subtitleKey));
        // The arrow follows the reading direction: left in Arabic, right otherwise.
        c.select->setText(trKey("37") + (arabic ? QStringLiteral("  ←") : QStringLiteral("  →")));
        // Copied from the labels, so these two lines have to come after the label texts are set.
        c.card->setAccessibleName(c.title->text());
        c.card->setAccessibleDescription(c.subtitle->text());
    }
    // The country name and the "Select Country" text depend on the language as well.
    refreshCountry();
}

// Shows the stored country on the button and its currency picture in the box. It reads storage
// each time and keeps no copy, so it can be called after any change of country or language. With
// no country it shows a neutral grey box and returns early.
void ChooseModePage::refreshCountry()
{
    const std::optional<CountryCurrency> country = readSelectedCountry(QString());
    const QString none = pick(QStringLiteral("اختر الدولة"), QStringLiteral("Select Country"));
    m_countryButton->setText(country ? pick(country->countryNameAr, country->countryNameEn) : none);
    m_countryButton->setAccessibleName(m_countryButton->text());
    if (!country) {
        m_signBox->setStyleSheet(kit_style::framedFillSheet(QStringLiteral("#EEEEEE"), QStringLiteral("#BDBDBD"), 10));
        m_signBox->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(28, 28));
        m_signBox->setAccessibleName(none);
        return;
    }
    m_signBox->setStyleSheet(kit_style::framedFillSheet(QStringLiteral("#E8F5E9"), kGreen.name(), 10));
    const QPixmap pm = currencyPicture(*country, 40);
    // If the picture can't be loaded, the box keeps the green frame of a chosen country but shows
    // the placeholder icon. The accessible name below still gives the symbol.
    m_signBox->setPixmap(pm.isNull() ? style()->standardIcon(QStyle::SP_BrowserReload).pixmap(28, 28) : pm);
    m_signBox->setAccessibleName(country->currencySymbol);
}

// Takes over the stored address so that tapOnlineCard() can prefill its field, and sets the flag
// that makes the dialog show the "already saved" note. With no stored address both members are
// left alone.
void ChooseModePage::loadSavedApiUrl()
{
    const QString saved = store().string(QStringLiteral("api_url"));
    if (!saved.isEmpty()) {
        m_apiUrl = saved;
        m_savedFlag = true;
    }
}

// Both modes go through here to reach their login page. Callers touch no member of this page after
// the call, and that should stay so, because the router is told to clear what is open.
void ChooseModePage::openLogin(const QString &route)
{
    Router::instance().clearAllAndOpen(route);
}

// Enters Local mode if enterLocal() accepts. If not, the user is warned and asked for an icon; a
// successful pick doesn't continue to the login by itself, so the card has to be tapped again.
void ChooseModePage::tapLocalCard()
{
    if (choose_mode::enterLocal(store())) {
        openLogin(QStringLiteral("/localLogin"));
        return;
    }
    CustomDefaultDialogs::warning(pick(QStringLiteral("تنبيه"), QStringLiteral("Warning")),
                                  pick(QStringLiteral("يرجى اختيار صورة رمز العملة أولاً"),
                                       QStringLiteral("Please select currency icon first")));
    pickCurrencyImage();
}

// Opens the address dialog, or raises the one already open. It returns while the dialog is still
// showing; saveAndContinue() does the rest when the user confirms.
void ChooseModePage::tapOnlineCard()
{
    if (m_addressDialog) {
        m_addressDialog->raise();
        return;
    }
    auto *dialog = new QDialog(this);
    m_addressDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(pick(QStringLiteral("إعداد الوضع الأونلاين"), QStringLiteral("Online Mode Setup")));
    dialog->setMinimumWidth(440);
    auto *column = new QVBoxLayout(dialog);
    auto *titleRow = new QHBoxLayout;
    auto *cloud = new QLabel(dialog);
    cloud->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(24, 24));
    titleRow->addWidget(cloud);
    titleRow->addWidget(boldLabel(dialog->windowTitle(), dialog, 14), 1);
    column->addLayout(titleRow);
    auto *intro = new QLabel(pick(QStringLiteral("يرجى إدخال رابط API للاتصال بالسيرفر"),
                                  QStringLiteral("Please enter API URL to connect to server")), dialog);
    intro->setWordWrap(true);
    column->addWidget(intro);
    const QString label = pick(QStringLiteral("رابط API"), QStringLiteral("API URL"));
    column->addWidget(new QLabel(label, dialog));
    m_addressField = new QLineEdit(m_apiUrl, dialog);
    m_addressField->setPlaceholderText(QStringLiteral("https://example.com/api"));
    m_addressField->setAccessibleName(label);
    // Addresses read from left to right, also when the interface is Arabic and the dialog is
    // mirrored.
    m_addressField->setLayoutDirection(Qt::LeftToRight);
    m_addressField->addAction(style()->standardIcon(QStyle::SP_FileLinkIcon), QLineEdit::TrailingPosition);
    // Follows each edit, so text that was typed and then cancelled is there again the next time
    // the dialog opens. Nothing reaches the settings until saveAndContinue().
    connect(m_addressField, &QLineEdit::textChanged, this, [this](const QString &t) { m_apiUrl = t; });
    connect(m_addressField, &QLineEdit::returnPressed, this, &ChooseModePage::saveAndContinue);
    column->addWidget(m_addressField);
    m_addressError = new QLabel(dialog);
    m_addressError->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("#E53935")));
    m_addressError->hide();
    column->addWidget(m_addressError);
    if (m_savedFlag) {
        auto *note = new QLabel(QStringLiteral("✓ ") + pick(QStringLiteral("تم حفظ الرابط مسبقاً"), QStringLiteral("URL already saved")),
                                dialog);
        note->setStyleSheet(kit_style::tightColorSheet(kGreen));
        column->addWidget(note);
    }
    auto *actions = new QHBoxLayout;
    auto *cancel = new QPushButton(pick(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), dialog);
    auto *save = new QPushButton(pick(QStringLiteral("حفظ والمتابعة"), QStringLiteral("Save & Continue")), dialog);
    save->setDefault(true);
    save->setStyleSheet(kit_style::serverSaveButtonSheet(kBlue));
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &ChooseModePage::saveAndContinue);
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addWidget(save);
    column->addLayout(actions);
    // The field and the error label die with the dialog, so all three pointers are reset together.
    // saveAndContinue() tests m_addressField, and the test at the top of this method lets a new
    // dialog open once m_addressDialog is null.
    connect(dialog, &QObject::destroyed, this, [this] {
        m_addressDialog = nullptr;
        m_addressField = nullptr;
        m_addressError = nullptr;
    });
    // open() doesn't block, so the dialog must be on the heap, and the line after it runs at once.
    dialog->open();
    m_addressField->setFocus();
}

// Validates, stores, and then looks for the currency icon before going on to the login. Typing
// "example.com" stops at the first step with the message under the field, and nothing is written.
void ChooseModePage::saveAndContinue()
{
    if (!m_addressField)
        return;
    if (const auto message = choose_mode::validateApiUrl(m_addressField->text())) {
        m_addressError->setText(*message);
        m_addressError->show();
        return;
    }
    m_addressError->hide();
    // Stored before the icon test, so the address and the Online mode remain saved even if the
    // icon is missing. In that case the dialog also stays open, and the user confirms again after
    // picking one.
    choose_mode::saveOnline(store(), m_addressField->text());
    if (choose_mode::currencyIconExists(store())) {
        m_addressDialog->close();
        openLogin(QStringLiteral("/onlineLogin"));
        CustomDefaultDialogs::success(pick(QStringLiteral("نجاح"), QStringLiteral("Success")),
                                      pick(QStringLiteral("تم حفظ رابط API بنجاح"), QStringLiteral("API URL saved successfully")));
        return;
    }
    CustomDefaultDialogs::warning(pick(QStringLiteral("تنبيه"), QStringLiteral("Warning")),
                                  pick(QStringLiteral("يرجى اختيار صورة رمز العملة أولاً"),
                                       QStringLiteral("Please select currency icon first")));
    pickCurrencyImage();
}

// Stores the path of the chosen picture, not a copy of it. If the file is later moved or deleted,
// currencyIconExists() turns false and the user is asked again. An empty path ends the method
// without a message.
void ChooseModePage::pickCurrencyImage()
{
    const QString path = picker()(window());
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CustomDefaultDialogs::error(pick(QStringLiteral("خطأ في القراءة"), QStringLiteral("Read Error")),
                                    pick(QStringLiteral("تعذر قراءة الصورة، الرجاء اختيار صورة صالحة"),
                                         QStringLiteral("Could not read image, please select a valid image")));
        return;
    }
    const QByteArray bytes = file.readAll();
    // The check gets the path as well as the content. A refusal carries its title and message in
    // both languages, and pick() selects one here.
    if (const auto refusal = checkCurrencyIcon(path, bytes)) {
        CustomDefaultDialogs::error(pick(refusal->titleAr, refusal->titleEn), pick(refusal->messageAr, refusal->messageEn));
        return;
    }
    // Reached only after the file was read and accepted, so a failed attempt leaves the earlier
    // icon path in place.
    store().setString(QStringLiteral("currency_image_path"), path);
    CustomDefaultDialogs::success(pick(QStringLiteral("نجح"), QStringLiteral("Success")),
                                  pick(QStringLiteral("تم حفظ رمز العملة بنجاح"), QStringLiteral("Currency icon saved successfully")));
}

// Opens a list with one row per entry of countryCurrencies(). A second call does nothing while the
// sheet is open. Choosing a row saves the country, closes the sheet, shows a toast and refreshes
// the page.
void ChooseModePage::showCountrySelector()
{
    if (m_countrySheet)
        return;
    // The sheet keeps the language it was opened in.
    const bool arabic = Translator::instance().language() == QLatin1String("ar");
    // Used in place of pick(), which would ask for the current language at each call and could mix
    // two languages in one sheet.
    auto sheetText = [arabic](const QString &ar, const QString &en) { return arabic ? ar : en; };
    auto *sheet = new QDialog(this);
    m_countrySheet = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setModal(true);
    sheet->setWindowTitle(sheetText(QStringLiteral("اختر الدولة"), QStringLiteral("Select Country")));
    sheet->setStyleSheet(kit_style::whiteDialogSheet());
    auto *column = new QVBoxLayout(sheet);
    auto *header = new QHBoxLayout;
    header->addWidget(boldLabel(sheet->windowTitle(), sheet, 14), 1);
    auto *close = new QPushButton(sheet);
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close->setAccessibleName(sheetText(QStringLiteral("إغلاق"), QStringLiteral("Close")));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, sheet, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    auto *scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setSpacing(4);
    for (const CountryCurrency &country : countryCurrencies()) {
        auto *row = new QPushButton(list);
        // Gives each row a name built from its country code, so that it can be found as a child
        // object.
        row->setObjectName(QStringLiteral("country_") + country.countryCode);
        row->setMinimumHeight(60);
        row->setStyleSheet(kit_style::countryRowSheet());
        auto *line = new QHBoxLayout(row);
        auto *icon = new QLabel(row);
        icon->setFixedSize(40, 40);
        icon->setAlignment(Qt::AlignCenter);
        const QPixmap pm = currencyPicture(country, 40);
        // A row without a usable picture gets a grey tile with a standard icon. The fixed 40x40
        // size keeps the text columns aligned in both cases.
        if (pm.isNull()) {
            icon->setStyleSheet(kit_style::roundedFillSheet(QStringLiteral("#EEEEEE"), 6));
            icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(20, 20));
        } else {
            icon->setPixmap(pm);
        }
        auto *names = new QVBoxLayout;
        // A mark of the sheet's direction first, so that a line starting with an Arabic
        // sign still reads in the sheet's language.
        const QString mark = arabic ? QStringLiteral("\u200F") : QStringLiteral("\u200E");
        auto *name = boldLabel(mark + sheetText(country.countryNameAr, country.countryNameEn), row);
        auto *currency = new QLabel(mark + country.currencySymbol + QLatin1Char(' ')
                                        + sheetText(country.currencyNameAr, country.currencyNameEn), row);
        currency->setStyleSheet(kit_style::tightColorSheet(QStringLiteral("#7F8C8D")));
        names->addWidget(name);
        names->addWidget(currency);
        auto *code = boldLabel(country.currencyCode, row);
        code->setStyleSheet(kit_style::tightColorSheet(kBlue));
        line->addWidget(icon);
        line->addLayout(names, 1);
        line->addWidget(code);
        // As on the mode cards, the labels must let the mouse through, or a click on a name or
        // picture would miss the row button.
        for (QLabel *l : {icon, name, currency, code})
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->setAccessibleName(sheetText(country.countryNameAr, country.countryNameEn));
        // The country is captured by value, so the handler doesn't depend on the loop variable or
        // the list it came from. The language is captured too, which keeps the toast in the
        // language of the sheet.
        connect(row, &QPushButton::clicked, this, [this, sheet, country, arabic] {
            saveSelectedCountry(country);
            // Closing schedules the sheet for deletion later in the event loop, so this handler
            // and its captured country last through the calls below.
            sheet->accept();
            showToast(arabic ? QStringLiteral("تم الحفظ") : QStringLiteral("Saved"),
                      arabic ? QStringLiteral("تم اختيار ") + country.countryNameAr
                             : country.countryNameEn + QStringLiteral(" selected"));
            // Reads the country back from storage, so it must come after the save.
            refreshCountry();
        });
        rows->addWidget(row);
    }
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    connect(sheet, &QObject::destroyed, this, [this] { m_countrySheet = nullptr; });
    // Rises from the bottom of the window, 80% of its height.
    QWidget *win = window();
    // The sheet is a window of its own, so it is placed in screen coordinates, which geometry()
    // gives for a top-level window.
    const QRect area = win->geometry();
    // The height is at least 240, which takes effect when the window is lower than 300; the width
    // is at most 640. For a 1280x1000 window at (100, 50) the sheet is 640x800 at (420, 250),
    // centred and ending at the window's lower edge, 1050.
    const int h = qMax(240, area.height() * 8 / 10);
    const int w = qMin(area.width(), 640);
    sheet->resize(w, h);
    sheet->move(area.x() + (area.width() - w) / 2, area.y() + area.height() - h);
    sheet->open();
}

// The leading :: selects the free function. Without it the name would resolve to this method,
// which would call itself without end.
void ChooseModePage::saveSelectedCountry(const CountryCurrency &country)
{
    ::saveSelectedCountry(country);
}

// Shows a short message at the top of the page for three seconds. It reuses the one toast widget,
// so a new message replaces the text of the one before.
void ChooseModePage::showToast(const QString &title, const QString &message)
{
    // Both parts are escaped because the label renders rich text: a name with "&" in it would
    // otherwise be read as markup. Passing both to a single arg() call also keeps a "%2" inside
    // the title from being replaced.
    m_toastText->setText(QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), message.toHtmlEscaped()));
    m_toast->adjustSize();
    // At least 280 wide, but always leaving 24 pixels of the page free: on an 800-pixel page a
    // hint of 200 gives 280, placed at x = 260; on a 260-pixel page the width is 236.
    m_toast->resize(qMin(width() - 24, qMax(280, m_toast->sizeHint().width())), m_toast->sizeHint().height());
    m_toast->move((width() - m_toast->width()) / 2, 12);
    m_toast->show();
    m_toast->raise();
    // The toast is the timer's context object, so the call is dropped if the page and its toast
    // are deleted within the three seconds.
    QTimer::singleShot(3000, m_toast, &QWidget::hide);
}

// Empty while the toast is hidden, otherwise the label's rich text with its markup and escapes.
// isHidden() looks at the toast's own state, so the answer doesn't depend on the page itself being
// on screen.
QString ChooseModePage::toastText() const
{
    return m_toast->isHidden() ? QString() : m_toastText->text();
}

// Reads the stored country once on opening and shows its names, code, symbol and picture, or a
// single line if none is chosen. The texts are set at creation and don't follow a later change of
// language.
void ChooseModePage::showCurrencyInfo()
{
    const std::optional<CountryCurrency> country = readSelectedCountry(QString());
    auto *dialog = new QDialog(this);
    m_infoDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(pick(QStringLiteral("معلومات العملة"), QStringLiteral("Currency Info")));
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(boldLabel(dialog->windowTitle(), dialog, 14));
    if (!country) {
        column->addWidget(new QLabel(pick(QStringLiteral("لم يتم اختيار دولة بعد"), QStringLiteral("No country selected yet")), dialog));
    } else {
        // Adds one line with a bold label and its value; the value takes the spare width. It
        // captures by reference and is used only inside this block.
        auto infoRow = [&](const QString &label, const QString &value) {
            auto *row = new QHBoxLayout;
            row->addWidget(boldLabel(label, dialog));
            row->addWidget(new QLabel(value, dialog), 1);
            column->addLayout(row);
        };
        infoRow(pick(QStringLiteral("الدولة:"), QStringLiteral("Country:")), pick(country->countryNameAr, country->countryNameEn));
        infoRow(pick(QStringLiteral("العملة:"), QStringLiteral("Currency:")), pick(country->currencyNameAr, country->currencyNameEn));
        infoRow(pick(QStringLiteral("الرمز:"), QStringLiteral("Code:")), country->currencyCode);
        infoRow(pick(QStringLiteral("الرمز المختصر:"), QStringLiteral("Symbol:")), country->currencySymbol);
        auto *picture = new QLabel(dialog);
        picture->setAlignment(Qt::AlignCenter);
        // A picture that can't be loaded gives a null pixmap, so this label stays empty; there is
        // no fallback icon here.
        picture->setPixmap(currencyPicture(*country, 80));
        column->addWidget(picture);
    }
    auto *close = new QPushButton(pick(QStringLiteral("إغلاق"), QStringLiteral("Close")), dialog);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignHCenter);
    // Keeps m_infoDialog from pointing at a deleted dialog, since the destructor reads it.
    connect(dialog, &QObject::destroyed, this, [this] { m_infoDialog = nullptr; });
    dialog->open();
}
