/*
 * Builds a dialog that creates a new item from within the invoice screen, over either the local or
 * the online item controller. The controller holds the state: edits are written to it, and its
 * updated signal brings refresh(), which shows that state again. Unit and add-on cards are rebuilt
 * when their number changes, so typing in a card does not replace it. The dialog can also be built
 * over an empty form, which is why its handlers test m_form first.
 */
#include "widget/sales_invoice/local/local_quick_add_item_dialog.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "core/functions/translate_database.h"
#include "core/functions/valid_input.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/dialog_scan_guard.h"
#include "widget/general/custom_text_form.h"
#include "widget/general/form_scope.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/number_input.h"
#include "widget/general/overlay_layer.h"
#include "platform/json.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Icon and text kept together in either reading direction.
QPushButton *iconButton(const QString &icon, const QString &text, const QColor &color = kit_style::kAccentBlue)
{
    // Comes without a parent; the layout it is added to, or a setParent() call, gives it one.
    auto *b = new IconTextButton;
    b->setIcon(kit_icons::icon(icon, color, 16));
    b->setText(text);
    b->setAccessibleName(text);
    b->setMinimumHeight(34);
    return b;
}

// Makes a validator with a lower bound of 1 and the given upper bound. The bound is copied into
// it, as the validator is used long after this call.
TextValidator limit(int max)
{
    return [max](const QString &text) { return validInput(text, 1, max, QString()); };
}

// The label serves twice: as the placeholder, which vanishes once something is typed, and as the
// accessible name, which stays.
QLineEdit *rowField(const QString &label, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    edit->setMinimumHeight(34);
    edit->setStyleSheet(kit_style::quickFieldSheet());
    // The label is the field's placeholder: the field asks for room to show it whole.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(label) + 30);
    return edit;
}

// A price that is missing or not stored as a number shows as 0.0. A row holding 5 shows its
// figure, while one holding the text "5" shows 0.0.
QString priceText(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? json::formNumber(it->get<double>()) : QStringLiteral("0.0");
}

// A missing key, a null or any value that is not a string gives an empty text, so a half-filled
// row can still be shown.
QString textOf(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

// The flags and the generated code are held by address, so copies of this wrapper read and write
// the controller's live values and not a snapshot. Taking those addresses needs a form that is not
// null.
QuickAddForm::QuickAddForm(LocalAddItemsControllerImp *form)
    : m_owner(form), m_fields(form), m_autoGenerate(&form->autoGenerateBarcode), m_generated(&form->generatedBarcode),
      m_saving(&form->isSaving), m_generate([form] { return form->generateRandomBarcode(); }),
      m_toggle([form](bool on) { form->toggleAutoGenerate(on); }), m_save([form] { form->addItems(false); })
{
}

LocalQuickAddItemDialog *LocalQuickAddItemDialog::open(QWidget *parent)
{
    // The catalogue of the screen's items: the server's when the picker lists them.
    auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
    // The online controller is taken only when a picker is registered and its catalogue is not
    // local. With no picker, or with a local catalogue, the item goes to the local controller.
    if (picker && !picker->catalogueIsLocal())
        return open(parent, Registry::instance().putNew<OnlineItemsAddControllerImp>());
    return open(parent, Registry::instance().putNew<LocalAddItemsControllerImp>());
}

LocalQuickAddItemDialog *LocalQuickAddItemDialog::open(QWidget *parent, LocalAddItemsControllerImp *itemForm)
{
    const QuickAddForm form(itemForm);
    // Without a parent the overlay's default window is used, so the dialog still has a window to
    // be modal to.
    QWidget *window = parent ? parent->window() : OverlayLayer::defaultWindow();
    auto *dialog = new LocalQuickAddItemDialog(form, window);
    // The dialog destroys itself once closed, so the returned pointer must not be used after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // Named in full because the static open() of this class hides the one of QDialog. It shows the
    // dialog and returns at once, without waiting for an answer.
    dialog->QDialog::open();
    return dialog;
}

LocalQuickAddItemDialog::LocalQuickAddItemDialog(QuickAddForm form, QWidget *parent)
    : QDialog(parent), m_form(form)
{
    setWindowTitle(trKey("145"));
    // Its barcode field is typed by the scanner.
    DialogScanGuard::letCodesIn(this);
    setMaximumSize(600, 700);
    // Leaves 40 pixels of the parent free, up to the maximum height: a parent 600 high gives a
    // dialog of 560, one 900 high gives 700.
    resize(600, std::min(700, parent ? parent->height() - 40 : 700));
    setStyleSheet(kit_style::backgroundSheet(QStringLiteral("QDialog, QScrollArea, QScrollArea > QWidget > QWidget"), QStringLiteral("#F8FAFC")));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);

    auto *header = new QHBoxLayout;
    auto *mark = new QLabel(this);
    mark->setPixmap(kit_icons::pixmap(QStringLiteral("box_add"), 22, kit_style::kAccentBlue));
    header->addWidget(mark);
    auto *title = new QLabel(trKey("145"), this);
    title->setFont(kit_style::font(14, QFont::Bold));
    header->addWidget(title, 1);
    auto *close = new QToolButton(this);
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    close->setAccessibleName(trKey("141"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    auto *scope = new FormScope(form ? form->formKey : nullptr);
    auto *body = new QVBoxLayout(scope);
    body->setContentsMargins(0, 0, 6, 0);
    body->setSpacing(10);

    // Category.
    m_category = new QComboBox;
    m_category->setPlaceholderText(trKey("93"));
    m_category->setAccessibleName(trKey("93"));
    m_category->setMinimumHeight(36);
    // The activated signal comes from a choice by the user and not from setCurrentIndex(), so
    // refresh() can set the box without writing back to the form. The id travels as the item's
    // data.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        if (m_form && index >= 0)
            m_form->categoryId = m_category->itemData(index).toString();
    });
    body->addWidget(section(QStringLiteral("category"), trKey("235"), m_category));

    // Names and descriptions, all required.
    auto *basic = new QWidget;
    auto *grid = new QVBoxLayout(basic);
    grid->setContentsMargins(0, 0, 0, 0);
    // These fields get the controller's own text controllers, so they need no edit handler here,
    // unlike the barcode field. A null one is passed when there is no form.
    const auto field = [](const char *label, const char *hint, TextController *controller, int max, int lines) {
        TextFormOptions o;
        o.label = trKey(label);
        o.hint = trKey(hint);
        o.controller = controller;
        o.validator = limit(max);
        o.maxLines = lines;
        return new CustomTextForm(o);
    };
    auto *names = new QHBoxLayout;
    names->addWidget(field("51", "50", form ? form->nameAr : nullptr, 50, 1));
    names->addWidget(field("53", "52", form ? form->nameEn : nullptr, 50, 1));
    grid->addLayout(names);
    auto *descriptions = new QHBoxLayout;
    descriptions->addWidget(field("55", "54", form ? form->descriptionAr : nullptr, 250, 2));
    descriptions->addWidget(field("57", "56", form ? form->descriptionEn : nullptr, 250, 2));
    grid->addLayout(descriptions);
    body->addWidget(section(QStringLiteral("notes"), trKey("236"), basic));

    // Units.
    auto *units = new QWidget;
    auto *unitsColumn = new QVBoxLayout(units);
    unitsColumn->setContentsMargins(0, 0, 0, 0);
    m_unitCards = new QVBoxLayout;
    unitsColumn->addLayout(m_unitCards);
    auto *addUnit = iconButton(QStringLiteral("add"), trKey("157"));
    // The button only asks the controller for a row. Its card appears when the updated signal
    // leads to refresh() and the row count is found to differ.
    connect(addUnit, &QPushButton::clicked, this, [this] {
        if (m_form)
            m_form->addUnit();
    });
    unitsColumn->addWidget(addUnit);
    // Kept as a member because refresh() shows or hides the whole section by a setting.
    m_unitsSection = section(QStringLiteral("box"), trKey("150"), units);
    body->addWidget(m_unitsSection);

    // Add-ons.
    auto *addons = new QWidget;
    auto *addonsColumn = new QVBoxLayout(addons);
    addonsColumn->setContentsMargins(0, 0, 0, 0);
    m_addonCount = new QLabel;
    m_addonCount->setStyleSheet(kit_style::pillSheet(QStringLiteral("#EFF6FF"), QStringLiteral("#1D4ED8"), 10, QStringLiteral("2px 10px")));
    addonsColumn->addWidget(m_addonCount, 0, Qt::AlignLeading);
    m_addonCards = new QVBoxLayout;
    addonsColumn->addLayout(m_addonCards);
    auto *addAddon = iconButton(QStringLiteral("add"), trKey("446"));
    connect(addAddon, &QPushButton::clicked, this, [this] {
        if (m_form)
            m_form->addAddons();
    });
    addonsColumn->addWidget(addAddon);
    m_addonsSection = section(QStringLiteral("tag"), trKey("445"), addons);
    body->addWidget(m_addonsSection);

    // Barcode.
    auto *barcode = new QWidget;
    auto *barcodeRow = new QGridLayout(barcode);
    barcodeRow->setContentsMargins(0, 0, 0, 0);
    m_barcode = rowField(trKey("166"), form ? form->barcodeController->text() : QString(), barcode);
    m_barcode->setInputMethodHints(Qt::ImhDigitsOnly);
    // Sent for typing only, not for setText(), so a code that arrives from the controller is not
    // sent back to it.
    connect(m_barcode, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (m_form)
            m_form->barcodeController->setText(t);
    });
    if (form)
        connect(form->barcodeController, &TextController::textChanged, m_barcode, [this](const QString &t) {
            // When the user types, the same text comes back from the controller. Setting it again
            // would move the cursor to the end, so equal text is left alone.
            if (m_barcode->text() != t)
                m_barcode->setText(t);
        });
    m_auto = new QCheckBox(trKey("170"), barcode);
    m_auto->setAccessibleName(trKey("170"));
    // Uses clicked and not toggled, because refresh() also sets the check mark and must not draw a
    // new code each time.
    connect(m_auto, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_form)
            return;
        // The mode is switched before a code is made. Switching off stops after this call and
        // leaves the text of the barcode field as it is.
        m_form.toggle(on);
        if (on) {
            // The new code is stored in the controller first and then copied to the barcode text,
            // so the label below the field and the field itself show the same code.
            m_form.generated() = m_form.generate();
            m_form->barcodeController->setText(*m_form.generated());
            // The generated code is a plain value whose change nobody is told of, so the
            // controller is asked to update its listeners.
            m_form.controller()->update();
        }
    });
    m_generated = new QLabel(barcode);
    m_generated->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#16A34A")));
    barcodeRow->addWidget(m_barcode, 0, 0);
    barcodeRow->addWidget(m_auto, 0, 1);
    barcodeRow->addWidget(m_generated, 1, 0, 1, 2);
    m_barcodeSection = section(QStringLiteral("number"), trKey("166"), barcode);
    body->addWidget(m_barcodeSection);

    // Picture.
    auto *image = new QWidget;
    auto *imageRow = new QHBoxLayout(image);
    imageRow->setContentsMargins(0, 0, 0, 0);
    auto *choose = iconButton(QStringLiteral("image"), trKey("61"));
    connect(choose, &QPushButton::clicked, this, [this] {
        if (m_form)
            m_form->chooseImage();
    });
    imageRow->addWidget(choose);
    imageRow->addStretch(1);
    m_preview = new QLabel;
    // The fixed size matches the 60 by 60 cut made in refresh(); change both together.
    m_preview->setFixedSize(60, 60);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(kit_style::badgeSheet(QStringLiteral("#F1F5F9"), 8));
    imageRow->addWidget(m_preview);
    m_imageSection = section(QStringLiteral("image"), trKey("63"), image);
    body->addWidget(m_imageSection);
    body->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(kit_style::clearScrollAreaSheet());
    scroll->viewport()->setAutoFillBackground(false);
    scope->setAutoFillBackground(false);
    scroll->setWidget(scope);
    // Only the sections scroll and take up spare height. The header and the footer stand outside,
    // so cancel and add stay in reach.
    column->addWidget(scroll, 1);

    auto *footer = new QHBoxLayout;
    m_cancel = iconButton(QStringLiteral("cancel"), trKey("141"), kit_style::kSlate);
    m_cancel->setParent(this);
    m_cancel->setAccessibleName(trKey("141"));
    m_cancel->setMinimumHeight(40);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_add = new IconTextButton(this);
    m_add->setMinimumHeight(40);
    m_add->setStyleSheet(kit_style::whiteTextButtonSheet(QStringLiteral("#3498DB"), 8, QString(), true)
                         + kit_style::disabledBackgroundSheet(QStringLiteral("#94A3B8")));
    // The saving flag is tested here as well as in refresh(), since the button is not disabled
    // until a refresh has run. A second press while saving does nothing.
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_form && !m_form.saving())
            m_form.save();
    });
    footer->addWidget(m_cancel, 1);
    footer->addWidget(m_add, 1);
    column->addLayout(footer);

    if (form)
        connect(form.controller(), &Controller::updated, this, &LocalQuickAddItemDialog::refresh);
    // Shows the first state without waiting for a signal. It must stay last, as refresh() uses the
    // widgets made above.
    refresh();
}

// Wraps the content in a titled white frame and returns the frame, so that hiding it takes the
// heading along. The content becomes a child of the frame through the layout.
QWidget *LocalQuickAddItemDialog::section(const QString &icon, const QString &title, QWidget *content)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("quickSection"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The style is tied to the object name, so the frame is drawn around the box and not around
    // the widgets inside it.
    box->setStyleSheet(kit_style::framedSheet(QStringLiteral("#quickSection"), QStringLiteral("white"), QStringLiteral("#E2E8F0"), 10));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 10, 10);
    auto *heading = new QHBoxLayout;
    auto *mark = new QLabel(box);
    mark->setPixmap(kit_icons::pixmap(icon, 18, kit_style::kAccentBlue));
    heading->addWidget(mark);
    auto *label = new QLabel(title, box);
    label->setFont(kit_style::font(11, QFont::Bold));
    heading->addWidget(label, 1);
    column->addLayout(heading);
    column->addWidget(content);
    return box;
}

// Runs on every update of the controller, so it has to bear being called again and again, also
// while the user is typing.
void LocalQuickAddItemDialog::refresh()
{
    if (!m_form)
        return;
    // Categories.
    if (m_category->count() != int(m_form->categoriesList.size())) {
        // The box is refilled only when the number of categories differs. Clearing it drops the
        // current choice, which the line after this block restores from the form.
        m_category->clear();
        for (const CategoriesModel &c : m_form->categoriesList)
            m_category->addItem(translateDatabase(c.nameAr.value_or(QString()), c.nameEn.value_or(QString())), c.id);
    }
    // An id that is not in the list makes findData() return -1, the same as no choice at all, and
    // the box then shows its placeholder.
    m_category->setCurrentIndex(m_form->categoryId ? m_category->findData(*m_form->categoryId) : -1);

    // Sections the settings switch on (stored as true only).
    m_unitsSection->setVisible(LocalAddItemsControllerImp::settingOn("use_units"));
    m_addonsSection->setVisible(LocalAddItemsControllerImp::settingOn("use_additions"));
    m_barcodeSection->setVisible(LocalAddItemsControllerImp::settingOn("use_barcode"));
    m_imageSection->setVisible(LocalAddItemsControllerImp::settingOn("show_images"));
    // Text edits leave the count alone, so the card being typed in keeps its focus and cursor.
    // With two cards shown and three rows in the form, the cards are built anew.
    if (m_unitRowsShown != m_form->unitRows.size())
        rebuildUnits();
    if (m_addonRowsShown != m_form->addonRows.size())
        rebuildAddons();
    m_addonCount->setText(QString::number(m_form->addonRows.size()) + QLatin1Char(' ') + trKey("446"));

    m_auto->setChecked(m_form.autoGenerate());
    // While codes are generated the field cannot be typed in, though setText() still fills it.
    m_barcode->setReadOnly(m_form.autoGenerate());
    m_barcode->setPlaceholderText(trKey(m_form.autoGenerate() ? "167" : "168"));
    m_generated->setVisible(m_form.autoGenerate());
    m_generated->setText(trKey("171") + m_form.generated().value_or(QString()));

    if (m_form->selectedImage) {
        // The picture is scaled until it covers the square and is then cut from its top left
        // corner. One of 200 by 100 becomes 120 by 60 and its left half is kept. A file that does
        // not load leaves the preview blank.
        QPixmap picture(*m_form->selectedImage);
        m_preview->setPixmap(picture.isNull() ? QPixmap()
                                              : picture.scaled(60, 60, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                                    .copy(0, 0, 60, 60));
    } else {
        m_preview->setPixmap(kit_icons::pixmap(QStringLiteral("image"), 28, kit_style::kHintGrey));
    }

    m_add->setEnabled(!m_form.saving());
    m_add->setText(m_form.saving() ? QStringLiteral("…") : trKey("30"));
    m_add->setIcon(m_form.saving() ? QIcon() : kit_icons::icon(QStringLiteral("add"), Qt::white, 16));
    // The name stays the same while saving, when the visible text is just an ellipsis that would
    // tell a screen reader nothing.
    m_add->setAccessibleName(trKey("30"));
}

void LocalQuickAddItemDialog::rebuildUnits()
{
    // Records the count these cards stand for, which refresh() compares with the form the next
    // time.
    m_unitRowsShown = m_form->unitRows.size();
    // takeAt() hands the layout item over, so it is deleted here at once. The card itself goes
    // later, because this can run from a click on its own remove button, and deleting a button
    // inside its own signal would crash.
    while (QLayoutItem *item = m_unitCards->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // The handlers hold the row's index, which stays right because adding or removing a row
    // changes the count and leads to a rebuild. After the first of three units is removed, the two
    // new cards stand for rows 0 and 1.
    for (int i = 0; i < int(m_form->unitRows.size()); ++i) {
        // Read only while the card is built. The handlers do not keep this reference, as it would
        // dangle once the list of rows changes.
        const Json &row = m_form->unitRows[i];
        auto *card = new QWidget;
        auto *grid = new QGridLayout(card);
        grid->setContentsMargins(0, 4, 0, 4);
        auto *ar = rowField(trKey("154"), textOf(row, "unit_name_ar"), card);
        auto *en = rowField(trKey("155"), textOf(row, "unit_name_en"), card);
        auto *price = rowField(trKey("156"), priceText(row, "unit_price"), card);
        number_input::decimalOnly(price);
        price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        auto *remove = new QToolButton(card);
        remove->setIcon(kit_icons::icon(QStringLiteral("delete"), kit_style::kRed, 18));
        // The button shows an icon only, so its spoken name carries the unit's number counted from
        // 1, which tells the cards apart.
        remove->setAccessibleName(trKey("150") + QLatin1Char(' ') + QString::number(i + 1));
        grid->addWidget(ar, 0, 0);
        grid->addWidget(en, 0, 1);
        grid->addWidget(price, 1, 0);
        grid->addWidget(remove, 1, 1, Qt::AlignTrailing);
        // The keys written here have to be the ones textOf() reads above, or a rebuilt card would
        // lose what was typed.
        connect(ar, &QLineEdit::textEdited, this, [this, i](const QString &t) { m_form->setUnitText(i, "unit_name_ar", t); });
        connect(en, &QLineEdit::textEdited, this, [this, i](const QString &t) { m_form->setUnitText(i, "unit_name_en", t); });
        connect(price, &QLineEdit::textEdited, this, [this, i](const QString &t) { m_form->setUnitPrice(i, t); });
        connect(remove, &QToolButton::clicked, this, [this, i] { m_form->removeUnit(i); });
        m_unitCards->addWidget(card);
    }
}

// Follows the same pattern as rebuildUnits(), index handling and delayed deletion included, but
// gives each card a numbered heading above its fields.
void LocalQuickAddItemDialog::rebuildAddons()
{
    m_addonRowsShown = m_form->addonRows.size();
    while (QLayoutItem *item = m_addonCards->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (int i = 0; i < int(m_form->addonRows.size()); ++i) {
        const Json &row = m_form->addonRows[i];
        auto *card = new QWidget;
        auto *grid = new QGridLayout(card);
        grid->setContentsMargins(0, 4, 0, 4);
        // The number is the row's place and not part of its data, so the cards that remain after a
        // removal are numbered anew from 1.
        auto *number = new QLabel(QString::number(i + 1), card);
        number->setFixedSize(22, 22);
        number->setAlignment(Qt::AlignCenter);
        number->setStyleSheet(kit_style::pillSheet(QStringLiteral("#3498DB"), QStringLiteral("white"), 4));
        auto *heading = new QLabel(trKey("445") + QLatin1Char(' ') + QString::number(i + 1), card);
        auto *remove = new QToolButton(card);
        remove->setIcon(kit_icons::icon(QStringLiteral("delete"), kit_style::kRed, 18));
        remove->setAccessibleName(heading->text());
        auto *ar = rowField(trKey("447"), textOf(row, "addons_name_ar"), card);
        auto *en = rowField(trKey("448"), textOf(row, "addons_name_en"), card);
        auto *price = rowField(trKey("449"), priceText(row, "addons_price"), card);
        number_input::decimalOnly(price);
        price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        auto *top = new QHBoxLayout;
        top->addWidget(number);
        top->addWidget(heading, 1);
        top->addWidget(remove);
        grid->addLayout(top, 0, 0, 1, 2);
        grid->addWidget(ar, 1, 0);
        grid->addWidget(en, 1, 1);
        grid->addWidget(price, 2, 0, 1, 2);
        connect(ar, &QLineEdit::textEdited, this, [this, i](const QString &t) { m_form->setAddonText(i, "addons_name_ar", t); });
        connect(en, &QLineEdit::textEdited, this, [this, i](const QString &t) { m_form->setAddonText(i, "addons_name_en", t); });
        // The price goes over as typed text; turning it into a number is left to the controller.
        connect(price, &QLineEdit::textEdited, this, [this, i](const QString &t) { m_form->setAddonPrice(i, t); });
        connect(remove, &QToolButton::clicked, this, [this, i] { m_form->removeAddons(i); });
        m_addonCards->addWidget(card);
    }
}
