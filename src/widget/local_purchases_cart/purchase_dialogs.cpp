/*
 * Holds the dialogs of the purchase cart: one to add or edit a line, one to pick a supplier and
 * one shown after an invoice is saved. The dialogs collect raw text and choices, and the
 * controllers parse, check and store them. Line dialogs report their closing to the registered add
 * controller; the supplier dialog switches that controller's barcode listener off while it is open
 * and on again when it closes. Apart from the add-to-cart dialog, which is kept and refilled, a
 * dialog shown through the openers here deletes itself once closed.
 */
#include "widget/local_purchases_cart/purchase_dialogs.h"

#include "controller/local_controller/local_party/party_list.h"
#include "core/functions/money.h"
#include "data/functions/document_company.h"
#include "controller/local_controller/suppliers/local_view_supplier_controller.h"
#include "controller/online_controller/online_parties_controller/online_party_list.h"
#include "controller/local_controller/local_sales_cart_controller/line_quantity.h"
#include "controller/online_controller/online_purchases_cart_controller/online_purchases_cart_controller.h"
#include "core/class/server_write.h"
#include "core/functions/translate_database.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/spinner.h"
#include "widget/local_sales_cart/sales_cart_parts.h"

#include <QCoro/QCoroTask>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using sales_cart_parts::addNotice;
using sales_cart_parts::clearList;
using sales_cart_parts::money;

namespace {

// Looked up at each use rather than stored, and the result can be null, so callers test it first.
LocalPurchasesInvoiceAddControllerImp *picker()
{
    return Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>();
}

// A missing name in either language is passed on as an empty string, leaving the choice between
// the two to translateDatabase.
QString itemName(const ItemsModel &item)
{
    return translateDatabase(item.itemsNameAr.value_or(QString()), item.itemsNameEn.value_or(QString()));
}

QLabel *nameBox(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(name, parent);
    label->setObjectName(QStringLiteral("itemName"));
    label->setWordWrap(true);
    label->setFont(kit_style::font(12, QFont::Bold));
    label->setStyleSheet(kit_style::readOnlyBoxSheet());
    return label;
}

QPushButton *roundButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFixedSize(36, 36);
    b->setCursor(Qt::PointingHandCursor);
    b->setAccessibleName(text);
    b->setStyleSheet(kit_style::stepButtonSheet());
    return b;
}

} // namespace

// ---- line dialog --------------------------------------------------------------------

PurchaseLineDialog::PurchaseLineDialog(const ItemsModel &item, const std::vector<ItemUnit> &units,
                                       const QString &chosenUnit, QWidget *parent)
    : InvoiceDialogCard(420, parent)
{
    // Built with no name and no units, because reset fills in everything that depends on the item.
    // The first item and the later ones thus take the same path.
    build(trKey("102"), QString(), {}, {});
    reset(item, units, chosenUnit);
}

// Refills the kept dialog for another item. Whatever the user could have changed for the previous
// item has to be set again here, namely unit, quantity and cost, or it would carry over into the
// next line.
void PurchaseLineDialog::reset(const ItemsModel &item, const std::vector<ItemUnit> &units, const QString &chosenUnit)
{
    m_item = item;
    // The texts again: the interface language may have changed since the last item.
    m_title->setText(trKey("102"));
    m_costLabel->setText(trKey("58"));
    m_cancel->setText(trKey("141"));
    m_save->setText(trKey("104"));
    m_units->setAccessibleName(trKey("216"));
    m_units->setPlaceholderText(trKey("216"));
    m_quantity->setAccessibleName(trKey("59"));
    m_cost->setAccessibleName(trKey("58"));
    m_name->setText(itemName(item));
    m_hasUnits = !units.empty();
    m_units->clear();
    for (const ItemUnit &unit : units)
        m_units->addItem(LocalPurchasesInvoiceAddControllerImp::unitName(unit));
    // findText gives -1 for a unit that is not in the list, which leaves nothing selected and
    // shows the placeholder.
    m_units->setCurrentIndex(m_units->findText(chosenUnit));
    m_units->setVisible(m_hasUnits);
    m_quantity->setText(QStringLiteral("1"));
    m_cost->clear();
    // Called outright because textChanged is not sent when a text stays the same: with quantity
    // already 1 and cost already empty, the total's caption would otherwise keep its former
    // language.
    refreshTotal();
}

// Editing works on a line index, not on an item, and passes no units, so the unit chooser stays
// hidden. If the cart or the line is not found, the name and both fields stay empty and the total
// shows 0.
PurchaseLineDialog::PurchaseLineDialog(int lineIndex, QWidget *parent)
    : InvoiceDialogCard(420, parent), m_editing(true), m_lineIndex(lineIndex)
{
    auto *cart = Registry::instance().find<LocalPurchasesCartController>();
    // The pointer is used within this constructor only; afterwards the dialog keeps just the
    // index, as the cart may change its lines.
    const CartItemsModel *line = cart ? cart->lineAt(lineIndex) : nullptr;
    build(trKey("112"), line ? itemName(line->items) : QString(), {}, {});
    if (line) {
        m_quantity->setText(QString::number(line->quantity));
        m_cost->setText(money_round::fieldText(line->price));
    }
    // With no line found neither field was written, so no signal has filled the total yet.
    refreshTotal();
}

// Creates the widgets for both modes. The signals are connected at the end, after all the fields
// exist, because refreshTotal reads the quantity and cost and writes the total. m_editing must be
// set before this runs, since it decides what Enter does in the quantity field.
void PurchaseLineDialog::build(const QString &title, const QString &name, const std::vector<ItemUnit> &units,
                               const QString &chosen)
{
    QWidget *top = titleRow(QStringLiteral("bag"), title, kit_style::kAccentBlue, true);
    // Kept so that reset can change the title later; the lookup depends on titleRow naming its
    // label "title".
    m_title = top->findChild<QLabel *>(QStringLiteral("title"));
    body()->addWidget(top);
    m_name = nameBox(name, this);
    body()->addWidget(m_name);
    // Shown only for an item with units.
    m_units = new QComboBox(this);
    m_units->setObjectName(QStringLiteral("unitChooser"));
    m_units->setAccessibleName(trKey("216"));
    m_units->setPlaceholderText(trKey("216"));
    m_hasUnits = !units.empty();
    for (const ItemUnit &unit : units)
        m_units->addItem(LocalPurchasesInvoiceAddControllerImp::unitName(unit));
    m_units->setCurrentIndex(m_units->findText(chosen));
    m_units->setMinimumHeight(38);
    m_units->setVisible(m_hasUnits);
    body()->addWidget(m_units);

    auto *quantityRow = new QHBoxLayout;
    quantityRow->addStretch();
    QPushButton *minus = roundButton(QStringLiteral("−"), this);
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName(QStringLiteral("quantity"));
    m_quantity->setAccessibleName(trKey("59"));
    m_quantity->setFixedWidth(80);
    m_quantity->setMinimumHeight(36);
    m_quantity->setAlignment(Qt::AlignCenter);
    QPushButton *plus = roundButton(QStringLiteral("+"), this);
    quantityRow->addWidget(minus);
    quantityRow->addWidget(m_quantity);
    quantityRow->addWidget(plus);
    quantityRow->addStretch();
    body()->addLayout(quantityRow);

    m_costLabel = new QLabel(trKey("58"), this);
    m_costLabel->setFont(kit_style::font(10, QFont::Bold));
    body()->addWidget(m_costLabel);
    m_cost = new QLineEdit(this);
    m_cost->setObjectName(QStringLiteral("cost"));
    m_cost->setAccessibleName(trKey("58"));
    m_cost->setMinimumHeight(38);
    // Keeps the number laid out left to right even when the interface runs right to left.
    m_cost->setLayoutDirection(Qt::LeftToRight);
    body()->addWidget(m_cost);

    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lineTotal"));
    m_total->setAlignment(Qt::AlignCenter);
    m_total->setFont(kit_style::font(12, QFont::Bold));
    m_total->setStyleSheet(kit_style::purchaseDialogTotalSheet());
    body()->addWidget(m_total);

    auto *buttons = new QHBoxLayout;
    m_cancel = textButton(trKey("141"), Qt::white, kit_style::kDarkText, this);
    m_save = textButton(trKey("104"), kit_style::kAccentBlue, Qt::white, this);
    m_save->setObjectName(QStringLiteral("save"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    body()->addLayout(buttons);

    connect(minus, &QPushButton::clicked, this, [this] { step(-1); });
    connect(plus, &QPushButton::clicked, this, [this] { step(1); });
    connect(m_quantity, &QLineEdit::textChanged, this, &PurchaseLineDialog::refreshTotal);
    connect(m_cost, &QLineEdit::textChanged, this, &PurchaseLineDialog::refreshTotal);
    // Adding, Enter goes on to the cost; editing, it has nothing of its own to do.
    if (!m_editing)
        connect(m_quantity, &QLineEdit::returnPressed, m_cost, [this] { m_cost->setFocus(); });
    // Enter in the cost field saves, so an item can be entered by keyboard alone: quantity, Enter,
    // cost, Enter.
    connect(m_cost, &QLineEdit::returnPressed, this, &PurchaseLineDialog::submit);
    connect(m_cancel, &QPushButton::clicked, this, &InvoiceDialogCard::close);
    connect(m_save, &QPushButton::clicked, this, &PurchaseLineDialog::submit);
}

// Moves the quantity by one, between 1 and line_quantity::kMax. Text that cannot be read counts as
// 1, so plus turns it into 2 and minus leaves it as typed. Writing the field sends textChanged,
// which updates the total.
void PurchaseLineDialog::step(int by)
{
    const qint64 quantity = LocalPurchasesInvoiceAddControllerImp::readQuantity(m_quantity->text()).value_or(1);
    if ((by < 0 && quantity <= 1) || (by > 0 && quantity >= line_quantity::kMax))
        return;
    m_quantity->setText(QString::number(quantity + by));
}

void PurchaseLineDialog::refreshTotal()
{
    const auto read = LocalPurchasesInvoiceAddControllerImp::readQuantity(m_quantity->text());
    const qint64 quantity = read.value_or(m_editing ? 0 : 1);
    const double cost = number_text::parseNumber(m_cost->text()).value_or(0);
    m_total->setText(trKey("103") + money(double(quantity) * cost));
}

// Passes the texts as typed, without the defaults refreshTotal uses for its preview. The
// controller answers whether the line was taken; on false the dialog stays open with the input
// still in place.
void PurchaseLineDialog::submit()
{
    bool done = false;
    if (m_editing) {
        done = LocalPurchasesInvoiceAddControllerImp::submitEditLine(m_lineIndex, m_quantity->text(), m_cost->text());
    } else {
        // An item without units sends an empty unit. With units but none selected, currentText is
        // empty as well.
        const QString unit = m_hasUnits ? m_units->currentText() : QString();
        done = LocalPurchasesInvoiceAddControllerImp::submitAddToCart(m_item, m_quantity->text(), m_cost->text(), unit);
    }
    if (done)
        close();
}

// Opens a dialog meant for one use: an edit, or an add while the kept dialog is still open. The
// caller gives it up here, as it deletes itself after closing.
void PurchaseLineDialogs::show(QWidget *parent, PurchaseLineDialog *dialog)
{
    m_open = dialog;
    // Opened for every scan: the window around it is not dimmed, so only the card's area
    // is repainted when it opens and closes.
    dialog->setBarrierShown(false);
    QObject::connect(dialog, &InvoiceDialogCard::closed, dialog, [dialog] {
        if (auto *p = picker())
            p->lineDialogClosed();
        // Deleted later, not at once, because the dialog is still in the middle of sending this
        // signal.
        dialog->deleteLater();
    });
    dialog->open(parent);
    dialog->relayout();
    dialog->quantityField()->setFocus();
    // With the whole text selected, the first digit typed replaces the quantity instead of being
    // added to it: typing 5 over 1 gives 5, not 15.
    dialog->quantityField()->selectAll();
}

void PurchaseLineDialogs::openAddToCart(QWidget *parent, const ItemsModel &item, const std::vector<ItemUnit> &units,
                                        const QString &chosenUnit)
{
    // Opened for every scan: built once, then given the next item. Asked again while it
    // is still open, a second one opens over it as before.
    if (m_add && m_add->isOpen()) {
        show(parent, new PurchaseLineDialog(item, units, chosenUnit));
        return;
    }
    // Refilling must not connect the closed signal again. It is connected once, on creation, and a
    // second connection would make one closing call lineDialogClosed twice.
    if (m_add) {
        m_add->reset(item, units, chosenUnit);
    } else {
        m_add = new PurchaseLineDialog(item, units, chosenUnit);
        m_add->setReusable(true);
        m_add->setBarrierShown(false);
        // Unlike the handler in show, this one does not delete the dialog, since the next item
        // uses it again.
        QObject::connect(m_add, &InvoiceDialogCard::closed, m_add, [] {
            if (auto *p = picker())
                p->lineDialogClosed();
        });
    }
    m_open = m_add;
    m_add->open(parent);
    m_add->relayout();
    m_add->quantityField()->setFocus();
    m_add->quantityField()->selectAll();
}

// A new dialog each time, because reset prepares a dialog for adding and does not load a cart
// line.
void PurchaseLineDialogs::openEditLine(QWidget *parent, int lineIndex)
{
    show(parent, new PurchaseLineDialog(lineIndex));
}

// Returns true only when a dialog was open and has been told to close, so the caller can tell
// whether the request was used up here. Closing this way runs the same closed handlers as the
// dialog's own buttons.
bool PurchaseLineDialogs::closeOpenDialog()
{
    if (!m_open || !m_open->isOpen())
        return false;
    m_open->close();
    return true;
}

// ---- supplier picker ------------------------------------------------------------------

LocalCustomPurchasesSupplierDialog::LocalCustomPurchasesSupplierDialog(LocalPurchasesCartController *cart, QWidget *parent)
    : InvoiceDialogCard(460, parent), m_cart(cart)
{
    // The list belongs to the cart's side of the program and is borrowed here; search and
    // rebuildList both test it, as there is none without a cart.
    if (cart)
        m_suppliers = cart->suppliersList();
    body()->addWidget(titleRow(QStringLiteral("people"), trKey("115"), kit_style::kAccentBlue, true));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("supplierSearch"));
    m_search->setPlaceholderText(trKey("116"));
    m_search->setAccessibleName(trKey("116"));
    m_search->setMinimumHeight(38);
    body()->addWidget(m_search);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(280);
    m_list = new QWidget(scroll);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(2);
    m_listLayout->setAlignment(Qt::AlignTop);
    scroll->setWidget(m_list);
    body()->addWidget(scroll, 1);

    auto *footer = new QHBoxLayout;
    QPushButton *cancel = textButton(trKey("141"), Qt::white, kit_style::kDarkText, this);
    QPushButton *add = textButton(trKey("110"), kit_style::kAccentBlue, Qt::white, this);
    add->setObjectName(QStringLiteral("addSupplier"));
    footer->addWidget(cancel);
    footer->addWidget(add);
    body()->addLayout(footer);

    connect(cancel, &QPushButton::clicked, this, &InvoiceDialogCard::close);
    connect(add, &QPushButton::clicked, this, [this] {
        // The cart is copied out first because the dialog is on its way to deletion after close.
        // The order of the two calls matters too: closing switches the barcode listener on, and
        // addSupplier then switches it off for the page it opens.
        QPointer<LocalPurchasesCartController> cart = m_cart;
        close();
        addSupplier(cart);
    });
    // Typing only passes the text to the list; the rows are redrawn when the list signals an
    // update.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_suppliers)
            m_suppliers->search(text);
    });
    if (m_suppliers)
        connect(m_suppliers, &Controller::updated, this, &LocalCustomPurchasesSupplierDialog::rebuildList);
    rebuildList();
}

// Opens the page for a new supplier with the barcode listener off, and switches it on again when
// the page returns, whatever the result. The route comes from the cart's own supplier side, or
// from the default one without a cart.
void LocalCustomPurchasesSupplierDialog::addSupplier(LocalPurchasesCartController *cart)
{
    // The page can stay open for long, so the callback holds a guarded pointer and skips the
    // selection if the cart has gone by then.
    QPointer<LocalPurchasesCartController> target(cart);
    if (auto *p = picker())
        p->setBarcodeListenerActive(false);
    const PartySide &side = cart ? cart->supplierSide() : PartySide::suppliers();
    Router::instance().push(QString::fromLatin1(side.addRoute),
                            {{QStringLiteral("fromInvoice"), true}},
                            [target](const QVariant &result) {
                                if (auto *p = picker())
                                    p->setBarcodeListenerActive(true);
                                // A page left without a supplier returns some other type or
                                // nothing, and the cart's supplier then stays as it was.
                                if (target && result.metaType() == QMetaType::fromType<SupplierModel>())
                                    target->selectSupplier(result.value<SupplierModel>());
                            });
}

// The listener is off for as long as the dialog is open, so a scan is not handled as an item while
// the user is searching. The returned pointer is valid until the dialog closes, because it then
// deletes itself.
LocalCustomPurchasesSupplierDialog *LocalCustomPurchasesSupplierDialog::openFor(QWidget *context,
                                                                                LocalPurchasesCartController *cart)
{
    auto *dialog = new LocalCustomPurchasesSupplierDialog(cart);
    if (auto *p = picker())
        p->setBarcodeListenerActive(false);
    connect(dialog, &InvoiceDialogCard::closed, dialog, [dialog] {
        if (auto *p = picker())
            p->setBarcodeListenerActive(true);
        dialog->deleteLater();
    });
    dialog->open(context);
    dialog->relayout();
    dialog->searchField()->setFocus();
    return dialog;
}

// Finds the rows by the object name rebuildList gives them, so the two strings must stay the same.
QList<QPushButton *> LocalCustomPurchasesSupplierDialog::rows() const
{
    return m_list->findChildren<QPushButton *>(QStringLiteral("supplierRow"));
}

// Empties the layout and fills it again with one of three things: a spinner while loading or
// without a list, a notice when no supplier is to be shown, or one button per supplier. The early
// returns keep these apart.
void LocalCustomPurchasesSupplierDialog::rebuildList()
{
    clearList(m_listLayout);
    const auto centred = [this](QWidget *icon, const QString &text) { addNotice(m_listLayout, m_list, icon, text); };
    if (!m_suppliers || m_suppliers->statusRequest == StatusRequest::loading) {
        centred(new Spinner(32, 3, m_list), trKey("258"));
        return;
    }
    const std::vector<SupplierModel> suppliers = listedSuppliers();
    if (suppliers.empty()) {
        auto *icon = new QLabel(m_list);
        icon->setPixmap(kit_icons::pixmap(QStringLiteral("person"), 56, kit_style::kHintGrey));
        centred(icon, trKey("117"));
        return;
    }
    for (const SupplierModel &supplier : suppliers) {
        const QString name = supplier.name.value_or(QString());
        bool ok = false;
        // The balance is stored as text. If it is missing or not a number, ok is false and the row
        // shows 0 in green without a tag. "-50" gives red with text 259, "50" gives green with
        // text 260, and "0" gives green with no tag.
        const double balance = supplier.balance.value_or(QString()).toDouble(&ok);
        auto *row = new QPushButton(m_list);
        row->setObjectName(QStringLiteral("supplierRow"));
        row->setAccessibleName(name);
        row->setCursor(Qt::PointingHandCursor);
        row->setMinimumHeight(52);
        row->setStyleSheet(kit_style::supplierRowSheet());
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 4, 8, 4);
        auto *icon = new QLabel(row);
        icon->setPixmap(kit_icons::pixmap(QStringLiteral("person"), 22, kit_style::kAccentBlue));
        layout->addWidget(icon);
        auto *texts = new QVBoxLayout;
        auto *nameLabel = new QLabel(name, row);
        nameLabel->setFont(kit_style::font(11, QFont::Bold));
        texts->addWidget(nameLabel);
        const QColor colour = ok && balance < 0 ? kit_style::kRed : kit_style::kGreen;
        auto *balanceLabel = new QLabel(trKey("118") + money(ok ? balance : 0), row);
        balanceLabel->setStyleSheet(kit_style::textColorSheet(colour));
        texts->addWidget(balanceLabel);
        layout->addLayout(texts, 1);
        if (ok && balance != 0) {
            auto *tag = new QLabel(trKey(balance < 0 ? "259" : "260"), row);
            tag->setStyleSheet(kit_style::colorBoldSheet(colour.name()));
            layout->addWidget(tag);
        }
        // The labels cover most of the button; letting the mouse through them makes a click on the
        // name or balance count as a click on the row.
        for (QLabel *l : row->findChildren<QLabel *>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The supplier is captured by value, as the vector the loop runs over is gone when this
        // function returns.
        connect(row, &QPushButton::clicked, this, [this, supplier] {
            if (m_cart)
                m_cart->selectSupplier(supplier);
            close();
        });
        m_listLayout->addWidget(row);
    }
}

std::vector<SupplierModel> LocalCustomPurchasesSupplierDialog::listedSuppliers() const
{
    return m_suppliers ? m_suppliers->shownSuppliers() : std::vector<SupplierModel>{};
}

// ---- saved-invoice dialog --------------------------------------------------------------

PurchaseSavedDialog::PurchaseSavedDialog(LocalPurchasesCartController *cart, const SavedPurchaseNotice &notice,
                                         QWidget *parent)
    : InvoiceDialogCard(380, parent), m_cart(cart)
{
    body()->addWidget(titleRow(QStringLiteral("check_circle"), trKey(notice.printed ? "392" : "139"), kit_style::kGreen,
                               true));
    const document_company::Header &company = notice.company;
    auto *companyRow = new QHBoxLayout;
    auto *logo = new QLabel(this);
    logo->setFixedSize(70, 70);
    // Scaled to fit inside the square with its proportions kept: a logo of 140 by 70 becomes 70 by
    // 35. Without a logo a general icon takes its place.
    if (!company.logo.isNull())
        logo->setPixmap(QPixmap::fromImage(company.logo).scaled(70, 70, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        logo->setPixmap(kit_icons::pixmap(QStringLiteral("business"), 48, kit_style::kHintGrey));
    logo->setAlignment(Qt::AlignCenter);
    companyRow->addWidget(logo);
    auto *name = new QLabel(company.company.name, this);
    name->setWordWrap(true);
    name->setFont(kit_style::font(13, QFont::Bold));
    companyRow->addWidget(name, 1);
    body()->addLayout(companyRow);

    // Only "deferred" gets its own text; any other value, an empty one included, is shown with
    // text 142.
    const QString method = notice.paymentMethod == QLatin1String("deferred") ? trKey("143") : trKey("142");
    // Stored, but the server's reply gave no readable number: said so, never a blank.
    const QString shownNumber = notice.invoiceNumber.isEmpty() ? online_texts::numberUnread() : notice.invoiceNumber;
    for (const QString &line : {trKey("210") + shownNumber, trKey("103") + money(notice.finalAmount),
                                trKey("187") + method}) {
        auto *label = new QLabel(line, this);
        label->setFont(kit_style::font(11));
        body()->addWidget(label);
    }
    if (!notice.printError.isEmpty()) {
        auto *error = new QLabel(trKey("263") + notice.printError, this);
        error->setObjectName(QStringLiteral("printError"));
        error->setWordWrap(true);
        error->setStyleSheet(kit_style::textColorSheet(kit_style::kRed));
        body()->addWidget(error);
    }
    // Printed already: the button says so and prints nothing more.
    m_print = textButton(trKey(notice.printed ? "387" : "213"), kit_style::kGreen, Qt::white, this);
    m_print->setObjectName(QStringLiteral("printInvoice"));
    m_print->setEnabled(!notice.printed);
    body()->addWidget(m_print);
    auto *buttons = new QHBoxLayout;
    QPushButton *home = textButton(trKey("10"), Qt::white, kit_style::kDarkText, this);
    QPushButton *next = textButton(trKey("388"), kit_style::kAccentBlue, Qt::white, this);
    next->setObjectName(QStringLiteral("newInvoice"));
    buttons->addWidget(home);
    buttons->addWidget(next);
    body()->addLayout(buttons);

    // Copied for the print callback, since the notice is a reference that need not outlive this
    // constructor. It is the number as stored, not shownNumber, which may hold a message instead.
    const QString number = notice.invoiceNumber;
    connect(m_print, &QPushButton::clicked, this, [this, number] {
        if (!m_cart)
            return;
        // A failed print here is only written to the console (the cart does that).
        m_print->setEnabled(false);
        QPointer<PurchaseSavedDialog> self(this);
        QCoro::connect(m_cart->printSavedPurchase(number), this, [self](const QString &) {
            if (self)
                self->m_print->setEnabled(true);
        });
    });
    // Read now and kept, so the home button still has a route if the cart is gone when it is
    // pressed.
    const QString homeRoute = cart ? cart->homeRoute() : QStringLiteral("/localHome");
    connect(home, &QPushButton::clicked, this, [this, homeRoute] {
        close();
        Router::instance().clearAllAndOpen(homeRoute);
    });
    // Starting the next invoice empties the cart before closing; the home button leaves the cart
    // alone and just changes the page.
    connect(next, &QPushButton::clicked, this, [this] {
        if (m_cart)
            m_cart->clearCart();
        close();
    });
}

// Shows the notice without a parent window and remembers it in last. It is not reused: each saved
// purchase gets a new dialog, which deletes itself after closing.
void PurchaseSavedDialogs::show(LocalPurchasesCartController *cart, const SavedPurchaseNotice &notice)
{
    auto *dialog = new PurchaseSavedDialog(cart, notice);
    last = dialog;
    QObject::connect(dialog, &InvoiceDialogCard::closed, dialog, &QObject::deleteLater);
    dialog->open(nullptr);
    dialog->relayout();
    // It tells of the purchase just saved on the screen on top, and goes when that screen does.
    dialog->closeWith(Router::instance().currentPage());
}
