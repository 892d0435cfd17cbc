/*
 * Builds the lower part of the item forms, shared by adding and editing: category, units, add-ons,
 * barcode and picture, plus the add form's text fields and two picture dialogs. An ItemFormAccess
 * hides which controller is behind the form. Input goes straight into that controller, and its
 * updated signal makes ItemFormSections throw its widgets away and build them again from the
 * controller's data. The widgets are thus a disposable view, and the controller has to outlive
 * them, because handlers hold pointers into it.
 */
#include "widget/items/item_form_sections.h"
#include "widget/general/icon_text_button.h"

#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "controller/online_controller/online_items_controller/online_items_edit_controller.h"
#include "core/services/server_picture_cache.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_edit_items_controller.h"
#include "core/functions/translate_database.h"
#include "core/functions/valid_input.h"
#include "core/services/my_services.h"
#include "platform/translator.h"
#include "widget/general/drop_area.h"
#include "widget/general/custom_text_form.h"
#include "widget/general/form_scope.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_forms.h"
#include "widget/items/catalogue_cells.h"
#include "platform/json.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Both kinds of form ask the add controller's function, so a section is switched on or off by the
// same settings whether an item is being added or edited.
bool settingOn(const char *key)
{
    return LocalAddItemsControllerImp::settingOn(key);
}

// The price as it was typed and stored: 7.25 stays 7.25, a whole price keeps ".0".
QString priceText(double price)
{
    return json::formNumber(price);
}

// A built-in text pair by the interface language.
QString pairText(const QString &arabic, const QString &english)
{
    const MyServices *services = MyServices::find();
    // The condition groups as (no services, or Arabic) and then the choice, so Arabic is also the
    // fallback when there are no services to ask for the language.
    return !services || services->lang() == QLatin1String("ar") ? arabic : english;
}

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(kit_style::font(12, QFont::Bold));
    return label;
}

// The badge label is left out when its text is empty, which is how the edit form gets headings
// without a row count. The stretch at the end keeps icon, text and badge together at the leading
// side.
QWidget *headingRow(const QString &icon, const QString &text, const QString &badge = {})
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *mark = new QLabel;
    mark->setPixmap(kit_icons::pixmap(icon, 20, kit_style::kAccentBlue));
    h->addWidget(mark);
    h->addWidget(heading(text));
    if (!badge.isEmpty()) {
        auto *b = new QLabel(badge);
        b->setObjectName(QStringLiteral("badge"));
        b->setStyleSheet(kit_style::pillSheet(QStringLiteral("#E3F2FD"), QStringLiteral("#1E88E5"), 8, QStringLiteral("2px 8px")));
        h->addWidget(b);
    }
    h->addStretch(1);
    return row;
}

QPushButton *actionButton(const QString &text, const QString &icon, const QColor &colour = kit_style::kAccentBlue)
{
    auto *b = new IconTextButton(kit_icons::icon(icon, Qt::white, 18), text);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(kit_style::whiteTextButtonSheet(colour, 8, QStringLiteral("6px 14px"), true));
    return b;
}

QToolButton *deleteButton(const QString &tooltip, std::function<void()> action)
{
    return catalogue_cells::iconButton(QStringLiteral("delete"), kit_style::kRed, tooltip, std::move(action));
}

// The round number of an add form's card.
QLabel *numberBadge(int number)
{
    auto *badge = new QLabel(QString::number(number));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(28, 28);
    badge->setStyleSheet(kit_style::pillSheet(QStringLiteral("#3498DB"), QStringLiteral("white"), 14, QString(), true));
    return badge;
}

// The line under a section's cards with its add button.
QHBoxLayout *addLine(const QString &text, std::function<void()> onAdd)
{
    auto *line = new QHBoxLayout;
    QPushButton *add = actionButton(text, QStringLiteral("add"));
    QObject::connect(add, &QPushButton::clicked, add, std::move(onAdd));
    line->addWidget(add);
    line->addStretch(1);
    return line;
}

// Makes a field that reports every change through onChanged, so what was typed is already in the
// controller when a rebuild discards the field.
CustomTextForm *rowField(const QString &label, const QString &value, bool number,
                      std::function<void(const QString &)> onChanged)
{
    TextFormOptions o;
    o.label = label;
    o.hint = label;
    o.isNumber = number;
    o.decimalOnly = number;   // the number fields of the cards are prices
    // A card's field starts with its own row's value, so removing a row leaves every
    // other card showing its own.
    o.controller = new TextController(value);
    o.onChanged = std::move(onChanged);
    auto *f = new CustomTextForm(o);
    // The text controller has to exist before the field, which takes it in its options, so
    // ownership is settled afterwards: it now goes when the field goes. Without this, each rebuild
    // would leave one behind for every card field.
    o.controller->setParent(f);
    f->setAccessibleName(label);
    return f;
}

QFrame *card()
{
    auto *frame = new QFrame;
    // The name matches the selector given to the style sheet, so the border and background apply
    // to the frame itself and not to the labels and fields inside it.
    frame->setObjectName(QStringLiteral("rowCard"));
    frame->setStyleSheet(kit_style::framedSheet(QStringLiteral("#rowCard"), QStringLiteral("white"), QStringLiteral("#E2E8F0"), 10));
    return frame;
}

} // namespace

namespace {

// The add forms of both modes: the barcode switch and the code it drew.
template <class AddController>
ItemFormAccess addFormAccess(AddController *c, bool *autoGenerate)
{
    // The same object serves in two roles: as the Controller whose updated signal is watched, and
    // as the form whose rows and picture the sections change.
    ItemFormAccess a{c, c};
    a.autoGenerate = autoGenerate;
    // The switch and the generated code are passed as addresses, not values, so each rebuild reads
    // their current state. Both point into the controller and are valid just as long as it lives.
    a.generated = &c->generatedBarcode;
    // Switching on draws once more, so the code shown is always a new one.
    a.toggleAuto = [c](bool on) {
        c->toggleAutoGenerate(on);
        if (on)
            c->toggleAutoGenerate(true);
    };
    return a;
}

} // namespace

ItemFormAccess ItemFormAccess::of(LocalAddItemsControllerImp *c)
{
    return addFormAccess(c, &c->autoGenerateBarcode);
}

ItemFormAccess ItemFormAccess::of(LocalEditItemsControllerImp *c)
{
    // The third value marks an edit form. The switch, the generated code and toggleAuto are not
    // filled in here, and barcodeSection() tests for the switch before using any of them.
    ItemFormAccess a{c, c, true};
    // These are copies taken when the form is opened: the stored picture's name, empty if the item
    // has none, its address, and whether the preview must fetch it from the server.
    a.storedImage = c->itemsModel.itemsImage.value_or(QString());
    a.storedImageUrl = c->storedImageUrl();
    a.serverPicture = c->itemBackend().picturesOnServer();
    return a;
}

ItemFormSections::ItemFormSections(ItemFormAccess access, QWidget *parent)
    : QWidget(parent), m_access(std::move(access)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The first body is built directly; later ones follow a change in the controller or a change
    // of language, whose texts are read while building. Both connections use this widget as
    // receiver, so they end with it.
    rebuild();
    connect(m_access.controller, &Controller::updated, this, &ItemFormSections::rebuild);
    connect(&Translator::instance(), &Translator::languageChanged, this, &ItemFormSections::rebuild);
}

// Replaces the whole body instead of patching it, so cards, numbering and the row indexes held by
// handlers agree with the controller again after any change.
void ItemFormSections::rebuild()
{
    if (m_body) {
        // Hiding and detaching takes the old body out of the layout at once, so old and new are
        // not seen together. Deletion waits for the event loop, because the click that led here
        // may come from a button inside that very body, whose handler is still running.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The category is shown in any case; each other section depends on its setting. The order of
    // these calls is the order on screen.
    column->addWidget(categorySection());
    if (settingOn("use_units"))
        column->addWidget(unitsSection());
    if (settingOn("use_additions"))
        column->addWidget(addonsSection());
    if (settingOn("use_barcode"))
        column->addWidget(barcodeSection());
    if (settingOn("show_images"))
        column->addWidget(pictureSection());
    m_layout->addWidget(m_body);
}

QWidget *ItemFormSections::categorySection()
{
    auto *section = new QWidget;
    auto *v = new QVBoxLayout(section);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(headingRow(QStringLiteral("category"), trKey(m_access.edit ? "93" : "376")));
    m_category = new QComboBox;
    m_category->setObjectName(m_access.edit ? QStringLiteral("CustomLocalEditItemsCategorise")
                                            : QStringLiteral("CustomLocalAddItemsCategories"));
    m_category->setAccessibleName(trKey("93"));
    const auto &categories = m_access.form->categoriesList;
    // An index of -1 means nothing chosen, and the box then shows its placeholder. With ids 5, 8
    // and 9 and categoryId 8, the match comes when two entries are in the box, so current becomes
    // 2 - 1 = 1. An unset categoryId or one not in the list leaves -1.
    int current = -1;
    for (const CategoriesModel &c : categories) {
        m_category->addItem(translateDatabase(c.nameAr.value_or(QString()), c.nameEn.value_or(QString())), c.id);
        if (m_access.form->categoryId && c.id == *m_access.form->categoryId)
            current = m_category->count() - 1;
    }
    // The add form, or an edit form with no categories loaded, prompts with the section's own
    // text. Otherwise the prompt is the word for selecting, replaced by the category's name if the
    // item's id is in the list.
    QString hint = trKey("93");
    if (m_access.edit && !categories.empty()) {
        hint = pairText(QStringLiteral("اختيار"), QStringLiteral("Select"));
        for (const CategoriesModel &c : categories)
            if (m_access.form->categoryId && c.id == *m_access.form->categoryId)
                hint = translateDatabase(c.nameAr.value_or(QString()), c.nameEn.value_or(QString()));
    }
    m_category->setPlaceholderText(hint);
    m_category->setCurrentIndex(current);
    std::optional<QString> *target = &m_access.form->categoryId;
    // activated is sent for a choice by the user and not for setCurrentIndex() above, so building
    // the box does not write to the form. The handler captures its own box, since m_category
    // points to a newer one after a rebuild.
    connect(m_category, &QComboBox::activated, m_category, [box = m_category.data(), target](int index) {
        *target = box->itemData(index).toString();
    });
    v->addWidget(m_category);
    return section;
}

QWidget *ItemFormSections::unitsSection()
{
    auto *section = new QWidget;
    auto *v = new QVBoxLayout(section);
    v->setContentsMargins(0, 0, 0, 0);
    // The reference is for reading during this build. Handlers capture the form and the index
    // instead, because the list may have changed by the time they run.
    const auto &rows = m_access.form->unitRows;
    v->addWidget(headingRow(QStringLiteral("box"), trKey("150"),
                            m_access.edit ? QString() : QString::number(rows.size()) + trKey("378") + QStringLiteral(" ")));
    // Read once before the loop, so all cards agree. When fixed prices are off, the card has no
    // price field and leaves the row's price untouched.
    const bool withPrice = settingOn("use_fixed_price");
    for (int i = 0; i < int(rows.size()); ++i) {
        QFrame *frame = card();
        auto *cardColumn = new QVBoxLayout(frame);
        auto *top = new QHBoxLayout;
        if (!m_access.edit) {
            top->addWidget(numberBadge(i + 1));
            top->addWidget(heading(trKey("379") + QString::number(i + 1)));
        }
        top->addStretch(1);
        // The index fits the rows as they are now. With rows 0, 1 and 2, removing row 1 turns row
        // 2 into row 1, so its card needs new handlers; that is why a change in the number of rows
        // must be followed by a rebuild.
        QToolButton *remove = deleteButton(trKey("34"), [form = m_access.form, i] { form->removeUnit(i); });
        top->addWidget(remove);
        cardColumn->addLayout(top);
        auto *names = new QHBoxLayout;
        // A row without this key shows an empty field, and one without a price starts from 0.0, so
        // a freshly added row needs no special case.
        names->addWidget(rowField(trKey("154"), QString::fromStdString(rows[i].value("unit_name_ar", std::string())), false,
                               [form = m_access.form, i](const QString &t) { form->setUnitText(i, "unit_name_ar", t); }));
        names->addWidget(rowField(trKey("155"), QString::fromStdString(rows[i].value("unit_name_en", std::string())), false,
                               [form = m_access.form, i](const QString &t) { form->setUnitText(i, "unit_name_en", t); }));
        cardColumn->addLayout(names);
        if (withPrice)
            cardColumn->addWidget(rowField(trKey("156"), priceText(rows[i].value("unit_price", 0.0)), true,
                                        [form = m_access.form, i](const QString &t) { form->setUnitPrice(i, t); }));
        v->addWidget(frame);
    }
    v->addLayout(addLine(trKey("157"), [form = m_access.form] { form->addUnit(); }));
    return section;
}

QWidget *ItemFormSections::addonsSection()
{
    auto *section = new QWidget;
    auto *v = new QVBoxLayout(section);
    v->setContentsMargins(0, 0, 0, 0);
    const auto &rows = m_access.form->addonRows;
    v->addWidget(headingRow(QStringLiteral("add"), trKey("445"),
                            m_access.edit ? QString()
                                          : QString::number(rows.size()) + QStringLiteral(" ") + trKey("446")
                                                + QStringLiteral(" ")));
    for (int i = 0; i < int(rows.size()); ++i) {
        QFrame *frame = card();
        auto *cardColumn = new QVBoxLayout(frame);
        // Made before the branch because its place depends on the form: beside the number when
        // adding, beside the price when editing, where there is no numbered top line. Exactly one
        // of the two conditions below puts it in a layout.
        QToolButton *remove = deleteButton(trKey("34"), [form = m_access.form, i] { form->removeAddons(i); });
        if (!m_access.edit) {
            auto *top = new QHBoxLayout;
            top->addWidget(numberBadge(i + 1));
            top->addWidget(heading(trKey("445") + QString::number(i + 1)));
            top->addStretch(1);
            top->addWidget(remove);
            cardColumn->addLayout(top);
        }
        auto *names = new QHBoxLayout;
        names->addWidget(rowField(trKey("447"), QString::fromStdString(rows[i].value("addons_name_ar", std::string())),
                               false, [form = m_access.form, i](const QString &t) { form->setAddonText(i, "addons_name_ar", t); }));
        names->addWidget(rowField(trKey("448"), QString::fromStdString(rows[i].value("addons_name_en", std::string())),
                               false, [form = m_access.form, i](const QString &t) { form->setAddonText(i, "addons_name_en", t); }));
        cardColumn->addLayout(names);
        auto *priceLine = new QHBoxLayout;
        // Unlike a unit's price, this one does not depend on the fixed price setting.
        priceLine->addWidget(rowField(trKey("449"), priceText(rows[i].value("addons_price", 0.0)), true,
                                   [form = m_access.form, i](const QString &t) { form->setAddonPrice(i, t); }));
        if (m_access.edit)
            priceLine->addWidget(remove);
        cardColumn->addLayout(priceLine);
        v->addWidget(frame);
    }
    v->addLayout(addLine(trKey("446"), [form = m_access.form] { form->addAddons(); }));
    return section;
}

QWidget *ItemFormSections::barcodeSection()
{
    auto *section = new QWidget;
    auto *v = new QVBoxLayout(section);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(headingRow(QStringLiteral("number"), trKey("166")));
    // The pointer is tested before the flag is read, so an edit form, which has no switch, counts
    // as manual and its field stays writable.
    const bool automatic = m_access.autoGenerate && *m_access.autoGenerate;
    TextFormOptions o;
    o.label = trKey("166");
    o.hint = trKey(automatic ? "167" : "168");
    // This text controller belongs to the form and gets no new parent here, unlike those in
    // rowField(). The barcode therefore survives a rebuild, and deleting the field must not delete
    // it.
    o.controller = m_access.form->barcodeController;
    o.isNumber = true;
    o.readOnly = automatic;
    if (m_access.autoGenerate) {
        bool *autoOn = m_access.autoGenerate;
        // The validator follows the pointer when it runs and does not rely on the value at build
        // time. With the switch off, an empty text is refused; with it on, an empty text passes.
        // An edit form gets no validator from here.
        o.validator = [autoOn](const QString &text) -> std::optional<QString> {
            if (!*autoOn && text.isEmpty())
                return trKey("169");
            return std::nullopt;
        };
    }
    auto *barcodeField = new CustomTextForm(o);
    barcodeField->setObjectName(QStringLiteral("barcodeField"));
    barcodeField->setAccessibleName(trKey("166"));
    auto *line = new QHBoxLayout;
    line->addWidget(barcodeField, 1);
    if (m_access.autoGenerate) {
        auto *switchColumn = new QVBoxLayout;
        switchColumn->addWidget(new QLabel(trKey("170")));
        auto *toggle = new QCheckBox;
        toggle->setObjectName(QStringLiteral("autoGenerate"));
        toggle->setAccessibleName(trKey("170"));
        // Set before the connection below: connected first, showing a switch that is on would
        // count as switching it on, and each rebuild would ask the controller for another code.
        toggle->setChecked(automatic);
        connect(toggle, &QCheckBox::toggled, this, [f = m_access.toggleAuto](bool on) { f(on); });
        switchColumn->addWidget(toggle);
        line->addLayout(switchColumn);
    }
    v->addLayout(line);
    // Three things must hold: automatic mode, an access that offers a generated code, and a code
    // that has been drawn. The double dereference goes through the pointer and then the optional.
    if (automatic && m_access.generated && *m_access.generated) {
        auto *box = new QLabel(QStringLiteral("✔ ") + trKey("171") + **m_access.generated);
        box->setObjectName(QStringLiteral("generatedBox"));
        box->setStyleSheet(kit_style::doneNoteSheet());
        v->addWidget(box);
    }
    return section;
}

QWidget *ItemFormSections::pictureSection()
{
    auto *section = new QWidget;
    auto *v = new QVBoxLayout(section);
    v->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->addWidget(headingRow(QStringLiteral("image"), trKey("369")));
    top->addStretch(1);
    if (m_access.edit) {
        top->addWidget(new QLabel(trKey("375")));
        auto *preview = new QToolButton;
        preview->setIcon(kit_icons::icon(QStringLiteral("image"), kit_style::kAccentBlue, 20));
        preview->setToolTip(trKey("372"));
        preview->setAccessibleName(trKey("375"));
        const QString stored = m_access.storedImage;
        const QString url = m_access.storedImageUrl;
        connect(preview, &QToolButton::clicked, this, [this, stored, url] {
            // The stored picture is shown from the server or from a local path, as the access was
            // told when the form was opened.
            if (m_access.serverPicture)
                showServerImageDialog(this, "372", url);
            else
                showImageDialog(this, "372", stored);
        });
        top->addWidget(preview);
    }
    v->addLayout(top);

    // This is the picture picked in the form now, not the one stored with the item. A copy is
    // taken, so the rest of the section is built from one consistent state.
    const std::optional<QString> chosen = m_access.form->selectedImage;
    if (!chosen) {
        auto *area = new DropArea([form = m_access.form](const QStringList &paths) { return form->dropImage(paths); },
                                  [form = m_access.form] { form->chooseImage(); });
        // Same height as the frame that shows a chosen picture, so the rest of the form does not
        // jump when one is picked or removed.
        area->setFixedHeight(250);
        area->setAccessibleName(trKey("362"));
        auto *inside = new QVBoxLayout(area);
        auto *icon = new QLabel;
        icon->setPixmap(kit_icons::pixmap(QStringLiteral("image"), 48, kit_style::kHintGrey));
        icon->setAlignment(Qt::AlignCenter);
        inside->addWidget(icon);
        for (const char *key : {"362", "363"}) {
            auto *t = new QLabel(trKey(key));
            t->setAlignment(Qt::AlignCenter);
            inside->addWidget(t);
        }
        auto *chip = new QLabel(trKey("364"));
        chip->setAlignment(Qt::AlignCenter);
        chip->setStyleSheet(kit_style::greyTextSheet());
        inside->addWidget(chip);
        v->addWidget(area);
    } else {
        auto *frame = new QFrame;
        frame->setObjectName(QStringLiteral("pictureFrame"));
        frame->setFixedHeight(250);
        frame->setStyleSheet(kit_style::pictureFrameSheet());
        auto *inside = new QVBoxLayout(frame);
        auto *picture = new QLabel;
        picture->setAlignment(Qt::AlignCenter);
        const QPixmap pixmap(*chosen);
        // A file that is missing or cannot be decoded gives a null pixmap and a message in its
        // place. Otherwise the picture is fitted into 400 by 200 with its proportions kept: 1000
        // by 1000 becomes 200 by 200, and a small 100 by 50 grows to 400 by 200.
        if (pixmap.isNull())
            picture->setText(trKey("374"));
        else
            picture->setPixmap(pixmap.scaled(400, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        inside->addWidget(picture, 1);
        auto *bar = new QLabel(QStringLiteral("🖼 ") + trKey("361") + QStringLiteral(" ✔"));
        bar->setAlignment(Qt::AlignCenter);
        inside->addWidget(bar);
        v->addWidget(frame);
    }
    auto *buttons = new QHBoxLayout;
    QPushButton *choose = actionButton(trKey(chosen ? "370" : "369"), QStringLiteral("image"));
    connect(choose, &QPushButton::clicked, this, [form = m_access.form] { form->chooseImage(); });
    buttons->addWidget(choose);
    if (chosen) {
        QToolButton *remove = deleteButton(trKey("371"), [form = m_access.form] { form->_removeImage(); });
        buttons->addWidget(remove);
        auto *preview = new QToolButton;
        preview->setIcon(kit_icons::icon(QStringLiteral("image"), kit_style::kAccentBlue, 20));
        preview->setToolTip(trKey("372"));
        preview->setAccessibleName(trKey("372"));
        // The handler keeps its own copy of the path, as the optional is local to this function.
        const QString path = *chosen;
        connect(preview, &QToolButton::clicked, this, [this, path] { showImageDialog(this, "373", path); });
        buttons->addWidget(preview);
    }
    buttons->addStretch(1);
    v->addLayout(buttons);
    return section;
}

// Opens without blocking and deletes itself when closed. The file is read right here, before the
// dialog appears, and fitted into 480 by 520 to stay inside the maximum size: 1000 by 500 becomes
// 480 by 240.
void ItemFormSections::showImageDialog(QWidget *parent, const QString &titleKey, const QString &path)
{
    auto *dialog = new QDialog(parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(trKey(titleKey));
    dialog->setMaximumSize(500, 600);
    auto *v = new QVBoxLayout(dialog);
    auto *top = new QHBoxLayout;
    top->addWidget(heading(trKey(titleKey)), 1);
    auto *close = new QToolButton;
    close->setText(QStringLiteral("✕"));
    close->setAccessibleName(trKey("152"));
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::accept);
    top->addWidget(close);
    v->addLayout(top);
    auto *picture = new QLabel;
    picture->setAlignment(Qt::AlignCenter);
    const QPixmap pixmap(path);
    if (pixmap.isNull()) {
        picture->setText(QStringLiteral("🖼✕\n") + trKey("374"));
        picture->setMinimumHeight(200);
        picture->setStyleSheet(kit_style::emptyPictureSheet());
    } else {
        picture->setPixmap(pixmap.scaled(480, 520, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    v->addWidget(picture, 1);
    dialog->open();
}

QDialog *ItemFormSections::showServerImageDialog(QWidget *parent, const QString &titleKey, const QString &url)
{
    auto *dialog = new QDialog(parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(trKey(titleKey));
    dialog->setMaximumSize(500, 600);
    auto *v = new QVBoxLayout(dialog);
    auto *top = new QHBoxLayout;
    top->addWidget(heading(trKey(titleKey)), 1);
    auto *close = new QToolButton;
    close->setText(QStringLiteral("✕"));
    close->setAccessibleName(trKey("152"));
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::accept);
    top->addWidget(close);
    v->addLayout(top);
    // Stands in for the picture until the fetch ends, since the dialog is opened before any bytes
    // are there.
    auto *picture = new QLabel(QStringLiteral("…"));
    picture->setObjectName(QStringLiteral("serverPicture"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumHeight(200);
    v->addWidget(picture, 1);
    dialog->open();
    // The user can close the dialog while the fetch is running, which deletes the label. The
    // guarded pointer then turns null and show() returns without touching it.
    QPointer<QLabel> target(picture);
    auto show = [target](const std::optional<QByteArray> &bytes) {
        if (!target)
            return;
        QPixmap pixmap;
        // No bytes and bytes that are no readable image end alike: the pixmap stays null and the
        // failure text replaces the placeholder.
        if (bytes)
            pixmap.loadFromData(*bytes);
        if (pixmap.isNull()) {
            target->setText(QStringLiteral("🖼✕\n") + trKey("374"));
            target->setStyleSheet(kit_style::emptyPictureSheet());
        } else {
            target->setPixmap(pixmap.scaled(480, 520, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    };
    // Without an address there is nothing to fetch, so the failure text appears at once and the
    // placeholder is not left standing.
    if (url.isEmpty()) {
        show(std::nullopt);
    } else {
        QCoro::Task<std::optional<QByteArray>> fetching = ServerPictureCache().fetch(url);
        fetching.then(show);
    }
    return dialog;
}

LocalItemsAddFormBody::LocalItemsAddFormBody(LocalAddItemsControllerImp *controller, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The text fields and the sections below are all laid out inside this scope, which is tied to
    // the controller's form key.
    auto *form = new FormScope(controller->formKey, this);
    auto *v = new QVBoxLayout(form);
    const auto validator = [](const QString &text) { return validInput(text, 1, 50, QString()); };
    struct TextField {
        TextController *text;
        const char *hint, *label;
    };
    // Each row is a text controller, then the key of its hint, then the key of its label; the
    // order of rows is the order on screen and of the focus chain.
    const TextField fields[] = {{controller->nameAr, "50", "51"},
                          {controller->nameEn, "52", "53"},
                          {controller->descriptionAr, "54", "55"},
                          {controller->descriptionEn, "56", "57"}};
    QHBoxLayout *row = nullptr;
    for (int i = 0; i < 4; ++i) {
        // An even index opens a new line: fields 0 and 1 share the first, 2 and 3 the second, so
        // each name or description has its two languages side by side.
        if (i % 2 == 0) {
            row = new QHBoxLayout;
            v->addLayout(row);
        }
        TextFormOptions o;
        o.hint = trKey(fields[i].hint);
        o.label = trKey(fields[i].label);
        o.controller = fields[i].text;
        o.validator = validator;
        // Focus nodes are numbered from 1 while the loop counts from 0. Field 0 takes node 1 and
        // leads to node 2; field 3 takes node 4 and leads nowhere, which ends the chain.
        o.focusNode = controller->focusNode(i + 1);
        o.nextFocusNode = i < 3 ? controller->focusNode(i + 2) : nullptr;
        auto *f = new CustomTextForm(o);
        f->setAccessibleName(o.label);
        row->addWidget(f);
    }
    v->addWidget(new ItemFormSections(ItemFormAccess::of(controller)));
    outer->addWidget(form);
}
