/*
 * Shows one item with a copies field and turns that field into a print job. Both open() overloads
 * and both constructors end in the ItemLabels versions, so the controller is needed just long
 * enough to read its services and printer. The two step buttons and print() read the field's text
 * afresh through ItemLabels::readCopies, and no separate count is stored. Printing itself runs in
 * a static coroutine that owns copies of its data, since the dialog closes first.
 */
#include "widget/items/barcode_print_dialog.h"
#include "widget/general/icon_text_button.h"

#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_items.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The controller is dereferenced here, so it must not be null; the dialog does not keep the
// pointer.
BarcodePrintDialog::BarcodePrintDialog(LocalViewItemsControllerImp *controller, QString barcode, QString nameAr,
                                       QString nameEn, QString id, QWidget *parent)
    : BarcodePrintDialog(ItemLabels{controller->services, controller->printer}, std::move(barcode), std::move(nameAr),
                         std::move(nameEn), std::move(id), parent)
{
}

BarcodePrintDialog::BarcodePrintDialog(ItemLabels labels, QString barcode, QString nameAr, QString nameEn, QString id,
                                       QWidget *parent)
    : QDialog(parent), m_labels(labels), m_barcode(std::move(barcode)), m_nameAr(std::move(nameAr)),
      m_nameEn(std::move(nameEn)), m_id(std::move(id))
{
    setWindowTitle(trKey("1873"));
    auto *v = new QVBoxLayout(this);
    auto *title = new QLabel(trKey("1873"));
    title->setFont(kit_style::font(14, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    auto *icon = new QLabel;
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("number"), 48, kit_style::kAccentBlue));
    icon->setAlignment(Qt::AlignCenter);
    v->addWidget(icon);

    // One arg() call with three values replaces all markers in a single pass, so an item name that
    // happens to contain %3 is shown as it is and does not swallow the barcode.
    auto *itemBox = new QLabel(QStringLiteral("<b>%1</b><br>#%2<br><span style='font-family: Courier'>%3</span>")
                                   .arg(translateDatabase(m_nameAr, m_nameEn).toHtmlEscaped(), m_id.toHtmlEscaped(),
                                        m_barcode.toHtmlEscaped()));
    itemBox->setTextFormat(Qt::RichText);   // escaped above
    itemBox->setAlignment(Qt::AlignCenter);
    itemBox->setStyleSheet(kit_style::barcodeItemBoxSheet());
    v->addWidget(itemBox);

    v->addWidget(new QLabel(trKey("1874")));
    // This row has no parent yet; the field and arrows added to it get the dialog as parent once v
    // takes the row in.
    auto *line = new QHBoxLayout;
    m_copies = new QLineEdit(QString::number(m_labels.savedCopies()));
    m_copies->setAlignment(Qt::AlignCenter);
    m_copies->setPlaceholderText(trKey("1875"));
    m_copies->setAccessibleName(trKey("1874"));
    // This is a hint to on-screen keyboards, not a filter: other text can still be typed or
    // pasted, which is why the text is checked again in print().
    m_copies->setInputMethodHints(Qt::ImhDigitsOnly);
    line->addWidget(m_copies, 1);
    auto *up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    up->setAccessibleName(QStringLiteral("+1"));
    connect(up, &QToolButton::clicked, this, &BarcodePrintDialog::stepUp);
    auto *down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    down->setAccessibleName(QStringLiteral("-1"));
    connect(down, &QToolButton::clicked, this, &BarcodePrintDialog::stepDown);
    line->addWidget(up);
    line->addWidget(down);
    v->addLayout(line);
    auto *note = new QLabel(trKey("1876"));
    note->setStyleSheet(kit_style::greyTextSheet());
    v->addWidget(note);

    auto *buttons = new QHBoxLayout;
    auto *printButton = new IconTextButton(kit_icons::icon(QStringLiteral("print"), Qt::white, 18), trKey("319"));
    printButton->setObjectName(QStringLiteral("print"));
    printButton->setStyleSheet(kit_style::barcodePrintButtonSheet());
    connect(printButton, &QPushButton::clicked, this, &BarcodePrintDialog::print);
    auto *cancel = new QPushButton(trKey("141"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addWidget(printButton);
    v->addLayout(buttons);
}

// Moves 99 to 100 and leaves 100 alone.
void BarcodePrintDialog::stepUp()
{
    const int n = ItemLabels::readCopies(m_copies->text());
    if (n < ItemLabels::kMaxLabelCopies)
        m_copies->setText(QString::number(n + 1));
}

// Moves 2 to 1; a count of 1 or less leaves the text as it stands.
void BarcodePrintDialog::stepDown()
{
    const int n = ItemLabels::readCopies(m_copies->text());
    if (n > 1)
        m_copies->setText(QString::number(n - 1));
}

void BarcodePrintDialog::print()
{
    const int copies = ItemLabels::readCopies(m_copies->text());
    // The refusal is a translation key, empty when the count is accepted. This check has to come
    // before accept(), or the user would lose the dialog with the count still to be corrected.
    const QString refusal = ItemLabels::copiesRefusal(copies);
    if (!refusal.isEmpty()) {
        CustomDefaultDialogs::warning(trKey("123"), trKey(refusal));
        return;
    }
    accept();
    // The task is not awaited: a QCoro task starts at once and carries on after its handle is
    // dropped, so this slot returns while the labels are still printing.
    printLabels(m_labels, m_barcode, m_nameAr, m_nameEn, m_id, copies);
}

BarcodePrintDialog *BarcodePrintDialog::open(LocalViewItemsControllerImp *controller, const QString &barcode,
                                             const QString &nameAr, const QString &nameEn, const QString &id,
                                             QWidget *parent)
{
    return open(ItemLabels{controller->services, controller->printer}, barcode, nameAr, nameEn, id, parent);
}

// Parameters are taken by value and the function is static because the dialog may be deleted
// during the await; references to its members would then dangle. The coroutine frame keeps the
// copies until printBarcode finishes.
QCoro::Task<> BarcodePrintDialog::printLabels(ItemLabels labels, QString barcode, QString nameAr, QString nameEn,
                                              QString id, int copies)
{
    co_await labels.printBarcode(barcode, nameAr, nameEn, id, copies);
}

BarcodePrintDialog *BarcodePrintDialog::open(ItemLabels labels, const QString &barcode, const QString &nameAr,
                                             const QString &nameEn, const QString &id, QWidget *parent)
{
    auto *dialog = new BarcodePrintDialog(labels, barcode, nameAr, nameEn, id, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    // The class's own static open() overloads hide the inherited one, hence the qualified call. It
    // returns without waiting for an answer, and the dialog deletes itself on closing, so callers
    // must not hold the returned pointer beyond that.
    dialog->QDialog::open();
    return dialog;
}
