/*
 * Shows the company record as cards and edits it in a form with a logo section. The view clears
 * and rebuilds its cards from the controller's records on each update signal, leaving them out
 * when the read failed. The form page sets up the text fields, whose checks and saving lie with
 * the controller, and places a CompanyLogoSection in the form. That section keeps no picture
 * itself: it sends choosing, dropping and removing to the same controller and redraws from
 * chosenLogo and logoError. Pictures are enlarged by one shared overlay, whether they come from a
 * record, the stored logo or a newly chosen file.
 */
#include "screen/local_screen/company_info/local_company_info_screens.h"

#include "controller/local_controller/company_info/local_company_info_controllers.h"
#include "widget/general/handling_data_view.h"
#include "platform/translator.h"
#include "widget/general/text_field_form.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/drop_area.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_forms.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/ui_texts.h"
#include "widget/items/qt_catalogue_window.h"
#include "widget/general/form_page.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The style is bound to the object name, as in "#companyCard", so the border and background stay
// on this frame and don't spread to the widgets inside it. The frame has no parent yet; the caller
// has to put it in a layout or hand it on.
QFrame *card(const QString &name = QStringLiteral("companyCard"))
{
    auto *frame = new QFrame;
    frame->setObjectName(name);
    frame->setStyleSheet(kit_style::framedSheet(QLatin1Char('#') + name, QStringLiteral("white"), QStringLiteral("#E2E8F0"), 12));
    return frame;
}

// An icon alone says nothing to a screen reader, so the tooltip text is also set as the accessible
// name.
QToolButton *toolButton(const QString &icon, const QColor &colour, const QString &tip)
{
    auto *b = new QToolButton;
    b->setIcon(kit_icons::icon(icon, colour, 20));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Gives a null image when the path is empty or the file can't be decoded; callers test for that.
QImage readPicture(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, without which many phone photos would lie on
    // their side.
    reader.setAutoTransform(true);
    return reader.read();
}

// A heading with its icon.
QWidget *heading(const QString &icon, const QString &text, const QColor &colour = kit_style::kAccentBlue)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    auto *i = new QLabel;
    i->setPixmap(kit_icons::pixmap(icon, 20, colour));
    auto *t = new QLabel(text);
    t->setFont(kit_style::font(11, QFont::Bold));
    h->addWidget(i);
    h->addWidget(t, 1);
    return row;
}

// One line of icon, label and value. The value can be selected with the mouse, so a phone or tax
// number can be copied.
QWidget *infoRow(const QString &icon, const QColor &colour, const QString &label, const QString &value)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(8, 2, 8, 2);
    auto *i = new QLabel;
    i->setPixmap(kit_icons::pixmap(icon, 18, colour));
    auto *l = new QLabel(label);
    l->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#64748B")));
    // A common minimum width lets the values of successive rows start at the same place, as long
    // as no label is wider.
    l->setMinimumWidth(170);
    auto *v = new QLabel(value);
    v->setFont(kit_style::font(10, QFont::DemiBold));
    // Arabic and English values both stand next to their label.
    v->setAlignment((QApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    h->addWidget(i);
    h->addWidget(l);
    h->addWidget(v, 1);
    return row;
}

// The enlarged picture in a card over the window.
void showPicture(const QImage &picture, QWidget *context)
{
    // Without a context widget the default window is used; with no window at all there is nothing
    // to lay the card over, and the call does nothing.
    QWidget *window = context ? context->window() : OverlayLayer::defaultWindow();
    if (!window)
        return;
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), true);
    auto *frame = card(QStringLiteral("logoDialog"));
    frame->setFixedWidth(420);
    auto *v = new QVBoxLayout(frame);
    auto *bar = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("image"), 22, kit_style::kAccentBlue));
    auto *title = new QLabel(trKey("162"));
    title->setFont(kit_style::font(12, QFont::Bold));
    auto *close = toolButton(QStringLiteral("cancel"), kit_style::kGreyText, ui_texts::pick("إغلاق", "Close"));
    bar->addWidget(icon);
    bar->addWidget(title, 1);
    bar->addWidget(close);
    v->addLayout(bar);
    auto *body = new QLabel;
    body->setAlignment(Qt::AlignCenter);
    body->setMinimumHeight(260);
    // A missing or unreadable picture still opens the card, with a text in its place, so the tap
    // does not seem to be ignored.
    if (picture.isNull()) {
        body->setText(trKey("357"));
        body->setStyleSheet(kit_style::roundedEmptyPictureSheet());
    } else {
        // Fits the picture into 380 by 300 and keeps its shape: 1000 by 500 becomes 380 by 190.
        // Smaller pictures are enlarged, so 100 by 100 becomes 300 by 300.
        body->setPixmap(QPixmap::fromImage(picture.scaled(380, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    v->addWidget(body);
    QObject::connect(close, &QToolButton::clicked, layer, &OverlayLayer::dismiss);
    layer->setCard(frame);
    layer->open();
}

} // namespace

LocalCompanyInfoView::LocalCompanyInfoView(QWidget *parent) : Page(parent)
{
    build(bindController(std::make_unique<LocalViewCompanyInfoControllerImp>()), &MainLayoutFrame::localScreen);
}

// Builds the fixed parts once: the scroll area with an empty column, the status overlay around it
// and the mode's frame around that. rebuild() afterwards changes only the column's content and the
// overlay's status. m_controller is set first because the overlay takes its status on
// construction.
void LocalCompanyInfoView::build(LocalViewCompanyInfoControllerImp *controller, MainLayoutFrame::Maker makeFrame)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = controller;
    m_cards = new QWidget;
    m_cardsLayout = new QVBoxLayout(m_cards);
    m_cardsLayout->setContentsMargins(16, 16, 16, 16);
    m_cardsLayout->setSpacing(14);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_cards);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_overlay = new HandlingDataView(m_controller->statusRequest, scroll);
    m_overlay->setReadAgain([this] { m_controller->getData(); });
    const FrameOptions options{true, trKey("159"), {}, nullptr};
    m_frame = makeFrame(m_overlay, options, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    connect(m_controller, &Controller::updated, this, &LocalCompanyInfoView::rebuild);
    // Draws the state the controller has now; the signal covers what changes later.
    rebuild();
}

void LocalCompanyInfoView::retranslate()
{
    m_frame->setTitle(trKey("159"));
    // The cards hold texts that were translated when they were made, so they are made again.
    rebuild();
}

// Lets CompanyLogoSection open the same enlarged picture as the cards do; the context decides
// which window it covers.
void LocalCompanyInfoView::_showEnhancedLogoDialog(const QImage &picture, QWidget *context)
{
    showPicture(picture, context);
}

void LocalCompanyInfoView::rebuild()
{
    m_overlay->setStatusRequest(m_controller->statusRequest);
    // Taking an item out of the layout hands it over to this loop, and deleting the item doesn't
    // delete its widget, so both are released. The widget goes by deleteLater() because an update
    // may come while one of its own buttons is still handling a click. The stretch at the end has
    // no widget.
    while (QLayoutItem *item = m_cardsLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // A record that could not be read is no shop without one: the overlay says so.
    if (m_controller->statusRequest == StatusRequest::serverFailure ||
        m_controller->statusRequest == StatusRequest::offlineFailure)
        return;
    // A read that did not fail and gave no record: a single card offers to add one, and the record
    // cards below are skipped.
    if (m_controller->records.empty()) {
        auto *empty = card();
        auto *v = new QVBoxLayout(empty);
        v->setContentsMargins(24, 32, 24, 32);
        v->setSpacing(10);
        auto *icon = new QLabel;
        icon->setPixmap(kit_icons::pixmap(QStringLiteral("business"), 64, kit_style::kHintGrey));
        icon->setAlignment(Qt::AlignCenter);
        auto *title = new QLabel(trKey("355"));
        title->setFont(kit_style::font(14, QFont::Bold));
        title->setAlignment(Qt::AlignCenter);
        auto *text = new QLabel(trKey("356"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        auto *add = new IconTextButton(kit_icons::icon(QStringLiteral("add"), Qt::white), trKey("160"));
        add->setAccessibleName(trKey("160"));
        add->setCursor(Qt::PointingHandCursor);
        add->setStyleSheet(kit_style::whiteTextButtonSheet(kit_style::kAccentBlue, 8, QStringLiteral("10px 18px")));
        connect(add, &QPushButton::clicked, this, [this] { m_controller->goToAddCompanyInfo(); });
        v->addWidget(icon);
        v->addWidget(title);
        v->addWidget(text);
        v->addWidget(add, 0, Qt::AlignHCenter);
        m_cardsLayout->addWidget(empty);
        // Takes up the free height below, so the card keeps its natural size at the top.
        m_cardsLayout->addStretch(1);
        return;
    }
    for (const CompanyInfoModel &record : m_controller->records) {
        auto *c = card();
        auto *v = new QVBoxLayout(c);
        v->setContentsMargins(16, 12, 16, 16);
        auto *head = new QHBoxLayout;
        auto *icon = new QLabel;
        icon->setPixmap(kit_icons::pixmap(QStringLiteral("business"), 26, kit_style::kAccentBlue));
        auto *title = new QLabel(trKey("159"));
        title->setFont(kit_style::font(14, QFont::Bold));
        auto *edit = toolButton(QStringLiteral("edit"), kit_style::kAccentBlue, trKey("161"));
        // The button holds its own copy of the record, since the loop's reference is gone by the
        // time of the click.
        connect(edit, &QToolButton::clicked, this, [this, record] { m_controller->goToEditCompanyInfo(record); });
        head->addWidget(icon);
        head->addWidget(title, 1);
        head->addWidget(edit);
        v->addLayout(head);

        v->addWidget(heading(QStringLiteral("help"), trKey("159")));
        v->addWidget(infoRow(QStringLiteral("person"), kit_style::kIndigo, trKey("65"), record.nameAr.value_or(QString())));
        v->addWidget(infoRow(QStringLiteral("person"), kit_style::kIndigo, trKey("66"), record.nameEn.value_or(QString())));

        v->addWidget(heading(QStringLiteral("image"), trKey("162")));
        auto *logoRow = new QHBoxLayout;
        auto *thumb = new QLabel;
        thumb->setFixedSize(60, 60);
        thumb->setAlignment(Qt::AlignCenter);
        // Read once per card and used twice: reduced for the thumbnail and in full size for the
        // enlarged view.
        const QImage logo = m_controller->logoPicture(record);
        if (logo.isNull()) {
            thumb->setPixmap(kit_icons::pixmap(QStringLiteral("image"), 28, kit_style::kGreyText));
            thumb->setStyleSheet(kit_style::badgeSheet(QStringLiteral("#EEEEEE"), 8));
        } else {
            // Fills the whole square: the picture is scaled until its shorter side is 60, then cut
            // to 60 by 60 from the top left corner. A logo of 200 by 100 becomes 120 by 60, and
            // its left half is shown.
            thumb->setPixmap(QPixmap::fromImage(logo.scaled(60, 60, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                                    .copy(0, 0, 60, 60)));
        }
        auto *texts = new QVBoxLayout;
        auto *logoTitle = new QLabel(trKey("162"));
        logoTitle->setFont(kit_style::font(10, QFont::DemiBold));
        auto *hint = new QLabel(trKey("354"));
        hint->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#64748B")));
        texts->addWidget(logoTitle);
        texts->addWidget(hint);
        auto *view = toolButton(QStringLiteral("search"), kit_style::kAccentBlue, trKey("64"));
        // The image is captured by value, so the button still works after the controller's records
        // have changed. With no logo the enlarged card shows its text instead.
        connect(view, &QToolButton::clicked, this, [this, logo] { _showEnhancedLogoDialog(logo, this); });
        logoRow->addWidget(thumb);
        logoRow->addLayout(texts, 1);
        logoRow->addWidget(view);
        v->addLayout(logoRow);

        v->addWidget(heading(QStringLiteral("phone"), trKey("352")));
        // Fields without a value give an empty text, so the row stays and the cards keep the same
        // layout for each record.
        v->addWidget(infoRow(QStringLiteral("phone"), kit_style::kGreen, trKey("71"), record.phone.value_or(QString())));
        v->addWidget(infoRow(QStringLiteral("email"), kit_style::kAccentBlue, trKey("72"), record.email.value_or(QString())));
        v->addWidget(infoRow(QStringLiteral("location"), kit_style::kRed, trKey("73"), record.address.value_or(QString())));

        v->addWidget(heading(QStringLiteral("receipt"), trKey("353")));
        v->addWidget(infoRow(QStringLiteral("calendar"), QColor(0xF5, 0x9E, 0x0B), trKey("623"),
                             record.returnDate.value_or(QString())));
        v->addWidget(infoRow(QStringLiteral("number"), kit_style::kIndigo, trKey("74"), record.taxNumber.value_or(QString())));
        m_cardsLayout->addWidget(c);
    }
    m_cardsLayout->addStretch(1);
}

// Builds both states of the logo box, empty and chosen, and leaves it to refresh() to show the
// right one. The controller is shared with the surrounding form and must be there from the start,
// as the constructor already reads isEdit() from it.
CompanyLogoSection::CompanyLogoSection(LocalCompanyInfoFormController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(12, 10, 12, 12);   // inside the form's framed box
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("image"), 20, kit_style::kAccentBlue));
    auto *title = new QLabel(trKey("163"));
    title->setFont(kit_style::font(11, QFont::Bold));
    head->addWidget(icon);
    head->addWidget(title, 1);
    // Only an existing record can have a stored logo, so the button to look at it is left out when
    // adding.
    if (controller->isEdit()) {
        head->addWidget(new QLabel(trKey("359")));
        auto *old = toolButton(QStringLiteral("search"), kit_style::kAccentBlue, trKey("360"));
        connect(old, &QToolButton::clicked, this, [this] {
            // The stored logo arrives asynchronously. If the form has been closed meanwhile, the
            // guarded pointer is null and no picture opens.
            QPointer<CompanyLogoSection> self(this);
            QCoro::connect(m_controller->storedLogo(), this, [self](const QImage &picture) {
                if (self)
                    LocalCompanyInfoView::_showEnhancedLogoDialog(picture, self);
            });
        });
        head->addWidget(old);
    }
    v->addLayout(head);

    // Page 0 is the drop area and page 1 the preview. refresh() switches by these numbers, so the
    // order of the two addWidget() calls matters.
    m_box = new QStackedWidget;
    m_box->setFixedHeight(250);
    // A drop hands its paths to the controller, whose result goes back to the drop area; the
    // second callback opens the same file choice as the button below.
    auto *drop = new DropArea([this](const QStringList &paths) { return m_controller->dropImage(paths); },
                              [this] { m_controller->chooseImage(); });
    auto *dv = new QVBoxLayout(drop);
    dv->setAlignment(Qt::AlignCenter);
    auto *upload = new QLabel;
    upload->setPixmap(kit_icons::pixmap(QStringLiteral("image"), 56, kit_style::kHintGrey));
    upload->setAlignment(Qt::AlignCenter);
    auto *t1 = new QLabel(trKey("362"));
    t1->setFont(kit_style::font(12, QFont::DemiBold));
    auto *t2 = new QLabel(trKey("363"));
    auto *t3 = new QLabel(trKey("364"));
    t3->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#9CA3AF")));
    for (QLabel *l : {t1, t2, t3})
        l->setAlignment(Qt::AlignCenter);
    dv->addWidget(upload);
    dv->addWidget(t1);
    dv->addWidget(t2);
    dv->addWidget(t3);
    m_box->addWidget(drop);
    auto *previewBox = new QFrame;
    previewBox->setObjectName(QStringLiteral("logoPreview"));
    previewBox->setStyleSheet(kit_style::logoPreviewSheet());
    auto *pv = new QVBoxLayout(previewBox);
    m_preview = new QLabel;
    m_preview->setAlignment(Qt::AlignCenter);
    auto *strip = new QLabel(trKey("361"));
    strip->setAlignment(Qt::AlignCenter);
    strip->setStyleSheet(kit_style::logoPreviewStripSheet());
    pv->addWidget(m_preview, 1);
    pv->addWidget(strip);
    m_box->addWidget(previewBox);
    v->addWidget(m_box);

    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("logoError"));
    m_error->setStyleSheet(kit_style::textColorSheet(kit_style::kRed));
    m_error->setWordWrap(true);
    v->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    // Made without a text, because the wording depends on whether a logo is chosen; refresh() sets
    // it.
    m_choose = new IconTextButton;
    m_choose->setCursor(Qt::PointingHandCursor);
    m_choose->setStyleSheet(kit_style::whiteTextButtonSheet(kit_style::kAccentBlue, 8, QStringLiteral("9px 16px")));
    m_choose->setIcon(kit_icons::icon(QStringLiteral("image_add"), Qt::white));
    m_remove = new IconTextButton(kit_icons::icon(QStringLiteral("delete"), kit_style::kRed), QString());
    m_remove->setToolTip(trKey("366"));
    m_remove->setAccessibleName(trKey("366"));
    m_view = new IconTextButton(kit_icons::icon(QStringLiteral("search"), kit_style::kAccentBlue), QString());
    m_view->setToolTip(trKey("367"));
    m_view->setAccessibleName(trKey("367"));
    buttons->addWidget(m_choose, 1);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_view);
    v->addLayout(buttons);
    connect(m_choose, &QPushButton::clicked, this, [this] { m_controller->chooseImage(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { m_controller->_removeImage(); });
    // Reads the chosen file again at the click, in full size, rather than enlarging the reduced
    // preview. With no file the path is empty and the card shows its text for a missing picture.
    connect(m_view, &QPushButton::clicked, this,
            [this] { showPicture(readPicture(m_controller->chosenLogo.value_or(QString())), this); });
    // The tax number's Enter moves here.
    controller->choseImageFocus->attach(m_choose);
    // The focus node is the last stop of the form's Enter chain; its request is turned into
    // keyboard focus on the button.
    connect(controller->choseImageFocus, &FocusNode::focusRequested, m_choose, [this] { m_choose->setFocus(); });
    connect(controller, &Controller::updated, this, &CompanyLogoSection::refresh);
    refresh();
}

// Brings the section in line with the controller and can run as often as it likes. It runs on each
// update signal, not just those about the logo, and reads the file again each time one is chosen.
void CompanyLogoSection::refresh()
{
    const bool chosen = m_controller->chosenLogo.has_value();
    m_box->setCurrentIndex(chosen ? 1 : 0);
    if (chosen) {
        const QImage picture = readPicture(*m_controller->chosenLogo);
        // An unreadable file leaves the preview blank but stays on the preview page, where it can
        // still be removed or replaced. Others are fitted into 360 by 190, so 720 by 720 becomes
        // 190 by 190.
        m_preview->setPixmap(picture.isNull() ? QPixmap()
                                              : QPixmap::fromImage(picture.scaled(360, 190, Qt::KeepAspectRatio,
                                                                                  Qt::SmoothTransformation)));
    }
    // The button offers to change the logo once there is one. Its accessible name is taken from
    // the new text so that the two agree.
    m_choose->setText(trKey(chosen ? "365" : "163"));
    m_choose->setAccessibleName(m_choose->text());
    m_remove->setVisible(chosen);
    m_view->setVisible(chosen);
    m_error->setText(m_controller->logoError);
    // Hidden when there is no error, so that the empty label takes no room in the column.
    m_error->setVisible(!m_controller->logoError.isEmpty());
}

// Serves add and edit in both modes: the controller's isEdit() picks the texts and makeForm the
// look. Unlike the fields, the logo section is a widget of its own, made before the form that
// takes it in.
void LocalCompanyInfoFormPage::build(LocalCompanyInfoFormController *c, TextFieldForm makeForm)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = c;
    using B = LocalCustomFormFieldBuilder;
    // Makes the check for one column. The name is copied into the closure, which lives as long as
    // the field does, and the controller applies the rule for that column whenever the text is
    // checked.
    const auto valid = [c](const char *column) {
        const std::string name(column);
        return TextValidator([c, name](const QString &text) { return c->check(name.c_str(), text); });
    };
    // Each inner list is one row of the form, so the names stand side by side, as do phone and
    // e-mail. A field's last argument is where Enter goes next: focus1 to focus7 in order, then
    // the logo button. A new field has to be linked into this chain on both sides.
    const std::vector<std::vector<FormFieldSetup>> setups{
        {B::textField(c->nameAr, c->focus1, "65", "business", "65", valid("name_ar"), 1, c->focus2),
         B::textField(c->nameEn, c->focus2, "66", "business", "66", valid("name_en"), 1, c->focus3)},
        {B::textField(c->phone, c->focus3, "71", "phone", "71", valid("phone"), 1, c->focus4),
         B::textField(c->email, c->focus4, "72", "email", "72", valid("email"), 1, c->focus5)},
        {B::textField(c->returnDate, c->focus5, "623", "calendar", "623", valid("return_date"), 1, c->focus6)},
        {B::textField(c->address, c->focus6, "73", "location", "73", valid("address"), 1, c->focus7)},
        {B::textField(c->taxNumber, c->focus7, "74", "number", "74", valid("tax_number"), 1, c->choseImageFocus)}};
    m_logo = new CompanyLogoSection(c);
    const QString button = QString::fromLatin1(c->isEdit() ? "32" : "30");
    const QString title = QString::fromLatin1(c->isEdit() ? "161" : "160");
    // Add and edit both submit to save(); which of the two happens is up to the bound controller.
    m_form = makeForm(button, c->formKey, setups, [c] { c->save(); }, title, c->statusRequest, m_logo,
                           c->isEdit());
    form_page::fill(this, m_form, c);
}

LocalCompanyInfoAdd::LocalCompanyInfoAdd(QWidget *parent) : LocalCompanyInfoFormPage(parent)
{
    build(bindController(std::make_unique<LocalAddCompanyInfoControllerImp>()), &text_field_form::local);
}

// The arguments go unread to the controller, which takes the record to edit from them.
LocalCompanyInfoEdit::LocalCompanyInfoEdit(const QVariantMap &arguments, QWidget *parent) : LocalCompanyInfoFormPage(parent)
{
    build(bindController(std::make_unique<LocalEditCompanyInfoControllerImp>(arguments)), &text_field_form::local);
}
