/*
 * Shows the list of users and the form that adds or edits one, both drawn from what their
 * controllers hold. The list page rebuilds its table when the controller signals an update; the
 * table asks for cells by row number and gets them from a snapshot of the shown users. The form
 * page builds its widgets once, passes typed text, type, branch and permissions straight to its
 * controller, and repaints in refresh(). Saving goes through submit(), which shows the field
 * errors before it calls the controller. Buttons and switches are matched to their tables by
 * position, so those orders must agree.
 */
#include "screen/local_screen/managers/local_managers_screens.h"

#include "core/functions/built_in_text.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/managers/local_managers_controllers.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/translate_database.h"
#include "widget/general/main_layout_frame.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "platform/ui/follow_language.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_forms.h"
#include "widget/general/ui_texts.h"
#include "widget/items/catalogue_cells.h"
#include "widget/items/qt_catalogue_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using catalogue_cells::cellText;
using catalogue_cells::iconButton;

namespace {

const QColor kOrange{0xFB, 0x8C, 0x00};
const QColor kPurple{0x8E, 0x24, 0xAA};
const QColor kBlue{0x1E, 0x88, 0xE5};

// value is compared with the stored user type, and key names the translated text. The form and the
// list have separate colours: "admin" is orange on the form's button and red in the list's chip.
struct TypeLook {
    const char *value;
    const char *key;
    QColor formColour;
    QColor chipColour;
    const char *icon;
};

// refresh() reads entry i for type button i, and typeButton() finds a button by its place in
// LocalManagersFormController::types(), so this order has to match that list.
const std::vector<TypeLook> &typeLooks()
{
    static const std::vector<TypeLook> looks{{"cashier", "1", kBlue, kBlue, "cash"},
                                             {"admin", "2", kOrange, kit_style::kRed, "manager"},
                                             {"stock", "381", kit_style::kGreen, kit_style::kGreen, "warehouse"},
                                             {"warehouse", "1546", kPurple, kBlue, "warehouse"}};
    return looks;
}

// column is the permission's name as the controllers know it; the chip colour serves the list, the
// icon the form.
struct FlagLook {
    const char *column;
    const char *title;
    const char *subtitle;
    const char *icon;
    QColor chip;
};

// The vector is static, so the references from lookOf() and the column pointers kept by the switch
// handlers stay valid as long as the program runs.
const std::vector<FlagLook> &flagLooks()
{
    static const std::vector<FlagLook> looks{{"can_view_all_branches", "1357", "1358", "view", kBlue},
                                             {"can_transfer_stock", "1344", "1359", "redo", kOrange},
                                             {"can_update_stock", "1360", "1361", "edit", kit_style::kGreen},
                                             {"can_add_items", "1362", "1363", "add", kPurple},
                                             {"can_delete_items", "1364", "1365", "delete", kit_style::kRed},
                                             {"is_active", "1366", "1367", "account", kit_style::kGreen}};
    return looks;
}

// Compares as std::string, because == on two const char pointers would compare addresses and not
// letters. A name that is not in the table gets the last entry, is_active.
const FlagLook &lookOf(const char *column)
{
    for (const FlagLook &f : flagLooks())
        if (std::string(f.column) == column)
            return f;
    return flagLooks().back();
}

// The chip titles of the list: the users of the server also carry the branch rights.
const char *chipLabel(const char *column)
{
    const std::string c(column);
    return c == "can_view_all_branches" ? "1419" : lookOf(column).title;
}

CellPart chip(const QString &text, const QColor &colour)
{
    return table_cells::badge(text, Qt::white, colour, QMargins(7, 1, 7, 1), 9);
}

QFrame *card()
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("userCard"));
    // The selector names the object, so the frame is drawn on the card and not on the widgets
    // inside it.
    frame->setStyleSheet(kit_style::framedSheet(QStringLiteral("#userCard"), QStringLiteral("white"), QStringLiteral("#E2E8F0"), 12));
    return frame;
}

QLabel *errorLabel()
{
    auto *l = new QLabel;
    l->setStyleSheet(kit_style::textColorSheet(kit_style::kRed));
    l->setVisible(false);
    return l;
}

// Shows the message or, on nullopt, clears and hides the label. Answers true when there is no
// error, so submit() can combine the results.
bool showError(QLabel *label, const std::optional<QString> &message)
{
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
    return !message;
}

} // namespace

LocalManagersView::LocalManagersView(QWidget *parent) : Page(parent)
{
    build(bindController(std::make_unique<LocalViewManagersControllerImp>()), &MainLayoutFrame::localScreen);
}

// The controller and the frame maker both come from the caller, so nothing here is tied to one
// kind of screen frame. m_controller is set first because the callbacks and rebuild() below read
// it.
void LocalManagersView::build(LocalViewManagersControllerImp *controller, MainLayoutFrame::Maker makeFrame)
{
    m_controller = controller;
    QtCatalogueWindow::ensureInstalled();
    m_table = new CustomTableViewScreen([this](const QString &text) { m_controller->search(text); },
                                        [this] { m_controller->goToAddManagers(); }, trKey("26"), true, true, {}, {});
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_table);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_overlay = new HandlingDataView(m_controller->statusRequest, scroll);
    m_overlay->setReadAgain([this] { m_controller->getData(); });
    m_frame = makeFrame(m_overlay, FrameOptions{true, trKey("33"), {}, nullptr}, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    connect(m_controller, &Controller::updated, this, &LocalManagersView::rebuild);
    // Draws the present state at once; later draws wait for the updated signal.
    rebuild();
}

void LocalManagersView::retranslate()
{
    if (!m_frame)
        return;
    m_frame->setTitle(trKey("33"));
    m_table->setAddButtonText(trKey("26"));
    // Headers and chips hold translated text from the moment they were made, so they are made
    // again.
    rebuild();
}

// Puts at most three chips in the cell, in the order of the lists below. With branches kept, a
// user with all five rights shows view all branches, transfer and update; adding and deleting are
// left out. A user with none of the rights gets one grey chip instead of an empty cell.
TableCell LocalManagersView::_buildPermissionsChips(const ManagersModel &m) const
{
    TableCell box;
    box.spacing = 4;
    const std::vector<std::pair<const char *, bool>> flags =
        m_controller->keepsBranches() ? std::vector<std::pair<const char *, bool>>{{"can_view_all_branches", m.canViewAllBranches},
                                                              {"can_transfer_stock", m.canTransferStock},
                                                              {"can_update_stock", m.canUpdateStock},
                                                              {"can_add_items", m.canAddItems},
                                                              {"can_delete_items", m.canDeleteItems}}
                 : std::vector<std::pair<const char *, bool>>{{"can_update_stock", m.canUpdateStock},
                                                              {"can_add_items", m.canAddItems},
                                                              {"can_delete_items", m.canDeleteItems}};
    int shown = 0;
    for (const auto &[column, on] : flags) {
        if (!on || shown == 3)
            continue;
        box.parts << chip(trKey(chipLabel(column)), lookOf(column).chip);
        ++shown;
    }
    if (shown == 0)
        box.parts << chip(trKey("1420"), kit_style::kGreyText);
    return box;
}

void LocalManagersView::rebuild()
{
    m_overlay->setStatusRequest(m_controller->statusRequest);
    QList<QWidget *> headers;
    // Ten columns with branches, nine without: 95 is the branch column. The row cells below use
    // the same keepsBranches() test and must come in this order, or the values slide under the
    // wrong headers.
    for (const char *key : {"45", "36", "27", "28", "95", "29", "1356", "868", "32", "34"})
        if (m_controller->keepsBranches() || std::string(key) != "95")
            headers << cellText(trKey(key));
    // The old rows go first, so they do not stand under a new set of headers.
    m_table->setRows({});
    m_table->setHeaders(headers);
    // The table draws the rows in view from their data.
    auto shown = std::make_shared<const std::vector<ManagersModel>>(m_controller->shownManagers);
    // The callback shares ownership of the snapshot, so an index below the given count stays valid
    // even when the controller's own list changes before the next rebuild.
    m_table->setRowCells(int(shown->size()), [this, shown](int index) {
        const ManagersModel &m = (*shown)[size_t(index)];
        QColor chipColour = kBlue;
        for (const TypeLook &t : typeLooks())
            if (m.userType.value_or(QString()) == QLatin1String(t.value))
                chipColour = t.chipColour;
        // The same fixed dots for each user, so the cell tells neither the password nor its
        // length.
        const TableCell password{{table_cells::icon(QStringLiteral("lock"), kit_style::kGreyText, 16),
                                  table_cells::textPart(QStringLiteral("••••••"))}};
        const QString id = m.id.value_or(QString());
        // The handler takes a copy of the id, and confirmDelete() looks the user up again by it.
        // An inactive user's icon is grey.
        const CellPart remove = table_cells::action(QStringLiteral("delete"), m.isActive ? kit_style::kRed : kit_style::kHintGrey,
                                                    trKey("34"), [this, id] { confirmDelete(id); }, m.isActive);
        TableRow row{table_cells::text(id), TableCell{{chip(m.getUserTypeDisplayName(), chipColour)}},
                     table_cells::text(m.userName.value_or(QString())), table_cells::text(shownPersonName(m.name.value_or(QString())))};
        // Three cases in this order: a user who sees all branches gets a bold blue text even if a
        // branch is stored, one without an Arabic branch name gets the general text 457, and the
        // rest get the translated name. The dereference of branchNameAr relies on the second test.
        if (m_controller->keepsBranches()) {
            if (m.canViewAllBranches) {
                QFont bold = QApplication::font();
                bold.setBold(true);
                row << table_cells::text(trKey("1349"), kBlue, bold);
            } else if (!m.branchNameAr || m.branchNameAr->isEmpty()) {
                row << table_cells::text(trKey("457"), QColor(0x64, 0x74, 0x8B));
            } else {
                row << table_cells::text(translateDatabase(*m.branchNameAr, m.branchNameEn.value_or(QString())),
                                         QColor(0x64, 0x74, 0x8B));
            }
        }
        return row + TableRow{password,
                              _buildPermissionsChips(m),
                              TableCell{{chip(trKey(m.isActive ? "723" : "350"), m.isActive ? kit_style::kGreen : kit_style::kRed)}},
                              table_cells::actions({table_cells::action(QStringLiteral("edit"), kit_style::kAccentBlue, trKey("32"),
                                                                        [this, m] { m_controller->goToEditManagers(m); })}),
                              table_cells::actions({remove})};
    });
}

void LocalManagersView::confirmDelete(const QString &id)
{
    Dialogs *dialogs = Dialogs::current();
    QString name;
    // The name only serves the question. If the id is no longer in the list the name stays empty,
    // and the question is still asked.
    for (const ManagersModel &m : m_controller->shownManagers)
        if (m.id.value_or(QString()) == id)
            name = shownPersonName(m.name.value_or(QString()));
    // Without a Dialogs object nobody can be asked, so nothing is deleted.
    if (!dialogs || !dialogs->confirm(trKey("14"), ui_texts::deleteQuestion(name), trKey("16"), trKey("17")))
        return;
    m_controller->deleteManagers(id);
}

// indexOf gives -1 for an unknown type, and the second test covers a list longer than the buttons;
// both end in null.
QPushButton *LocalManagersFormPage::typeButton(const QString &type) const
{
    const int index = LocalManagersFormController::types().indexOf(type);
    return index >= 0 && index < m_types.size() ? m_types[index] : nullptr;
}

// Switch i belongs to column i. value(i) gives null, not an access out of range, when there is no
// switch at that place.
QCheckBox *LocalManagersFormPage::permissionSwitch(const char *column) const
{
    const auto &columns = m_controller->permissionColumns();
    for (int i = 0; i < int(columns.size()); ++i)
        if (std::string(columns[i]) == column)
            return m_switches.value(i);
    return nullptr;
}

// Called from the derived constructors, since each brings its own controller. The widgets stay for
// the life of the page; later changes of state only restyle or refill them.
void LocalManagersFormPage::build(LocalManagersFormController *c)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = c;
    const bool edit = c->isEdit();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setStyleSheet(kit_style::backgroundSheet(QStringLiteral("#titleBar"), kit_style::kAccentBlue.name()));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 16, 8);
    auto *back = new QToolButton;
    back->setAutoRaise(true);
    auto *title = new QLabel;
    // Built once: every text follows a switch of language, and the back arrow the direction.
    follow_language::texts(this, [back, title, edit] {
        back->setIcon(kit_icons::icon(QStringLiteral("back"), Qt::white, 24, Translator::instance().isRightToLeft()));
        back->setAccessibleName(ui_texts::pick("رجوع", "Back"));
        title->setText(trKey(edit ? "31" : "26"));
    });
    title->setFont(kit_style::font(14, QFont::Bold));
    title->setStyleSheet(kit_style::textColorSheet(QStringLiteral("white")));
    barRow->addWidget(back);
    barRow->addWidget(title, 1);
    outer->addWidget(bar);
    connect(back, &QToolButton::clicked, this, [] { catalogue_window::back(); });

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("formBody"));
    body->setStyleSheet(kit_style::backgroundSheet(QStringLiteral("#formBody"), QStringLiteral("#F8F9FA")));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);

    // Basic information.
    auto *basic = card();
    auto *bv = new QVBoxLayout(basic);
    auto *basicTitle = new QLabel;
    follow_language::texts(basicTitle, [basicTitle] { basicTitle->setText(trKey("1415")); });
    basicTitle->setFont(kit_style::font(12, QFont::Bold));
    bv->addWidget(basicTitle);
    // Makes the caption, the input and a hidden error label, and returns the input. The error
    // label goes out through the reference, which sets members such as m_nameError. The lambda
    // captures by reference and is called only inside build().
    const auto field = [&](const char *key, const QString &icon, TextController *text, QLabel *&error) {
        auto *caption = new QLabel;
        caption->setFont(kit_style::font(9, QFont::DemiBold));
        // The controller's text is read this once. refresh() does not write it again, so an edit
        // controller must hold its user's values before build() runs.
        auto *line = new QLineEdit(text->text());
        follow_language::texts(line, [caption, line, key] {
            caption->setText(trKey(key));
            line->setPlaceholderText(trKey(key));
            line->setAccessibleName(trKey(key));
        });
        line->setMinimumHeight(40);
        line->addAction(kit_icons::icon(icon, kit_style::kGreyText), QLineEdit::LeadingPosition);
        // Typed text reaches the TextController at once, so submit() can read the controller and
        // not the widgets.
        connect(line, &QLineEdit::textEdited, text, &TextController::setText);
        error = errorLabel();
        bv->addWidget(caption);
        bv->addWidget(line);
        bv->addWidget(error);
        return line;
    };
    m_userName = field("27", QStringLiteral("person"), c->userName, m_userNameError);
    m_name = field("28", QStringLiteral("badge"), c->name, m_nameError);
    m_password = field("29", QStringLiteral("lock"), c->password, m_passwordError);
    m_eye = new QToolButton;
    m_eye->setAutoRaise(true);
    m_eye->setCursor(Qt::PointingHandCursor);
    connect(m_eye, &QToolButton::clicked, this, [c] { c->togglePasswordVisible(); });
    auto *passwordRow = new QHBoxLayout;
    // field() has already put the input into the column. The row is inserted at its place and then
    // takes the input over, which keeps it between its caption and its error label, with the eye
    // button beside it.
    bv->insertLayout(bv->indexOf(m_password), passwordRow);
    bv->removeWidget(m_password);
    passwordRow->addWidget(m_password, 1);
    passwordRow->addWidget(m_eye);
    connect(m_userName, &QLineEdit::returnPressed, m_name, [this] { m_name->setFocus(); });
    connect(m_name, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    column->addWidget(basic);

    // User type.
    auto *types = card();
    auto *tv = new QVBoxLayout(types);
    auto *typesTitle = new QLabel;
    follow_language::texts(typesTitle, [typesTitle] { typesTitle->setText(trKey("1416")); });
    typesTitle->setFont(kit_style::font(12, QFont::Bold));
    tv->addWidget(typesTitle);
    auto *typeRow = new QHBoxLayout;
    for (const TypeLook &t : typeLooks()) {
        auto *b = new IconTextButton;
        follow_language::texts(b, [b, key = t.key] {
            b->setText(trKey(key));
            b->setAccessibleName(trKey(key));
        });
        b->setMinimumHeight(64);
        b->setCursor(Qt::PointingHandCursor);
        // The chosen type is told as checked, not by its colour alone.
        b->setCheckable(true);
        const QString value = QString::fromLatin1(t.value);
        connect(b, &QPushButton::clicked, this, [c, value] { c->chooseType(value); });
        typeRow->addWidget(b, 1);
        m_types << b;
    }
    tv->addLayout(typeRow);
    column->addWidget(types);

    // The user's branch: needed by everyone but an administrator.
    if (c->usesBranches()) {
        // Made only when the controller uses branches, so submit() tests m_branchError and
        // refresh() tests m_branchCard before using them.
        m_branchCard = card();
        auto *brv = new QVBoxLayout(m_branchCard);
        auto *branchTitle = new QLabel;
        branchTitle->setFont(kit_style::font(12, QFont::Bold));
        brv->addWidget(branchTitle);
        m_branch = new QComboBox;
        follow_language::texts(branchTitle, [this, branchTitle] {
            branchTitle->setText(trKey("95"));
            m_branch->setAccessibleName(trKey("95"));
        });
        m_branch->setMinimumHeight(40);
        m_branchError = errorLabel();
        brv->addWidget(m_branch);
        brv->addWidget(m_branchError);
        column->addWidget(m_branchCard);
        // activated comes only from the user's own choice, not from the refilling in refresh().
        // The blank row becomes nullopt, and a pick clears the error.
        connect(m_branch, &QComboBox::activated, this, [this, c](int index) {
            const QString id = m_branch->itemData(index).toString();
            c->chooseBranch(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
            showError(m_branchError, std::nullopt);
        });
    }

    // Permissions.
    auto *perms = card();
    auto *pv = new QVBoxLayout(perms);
    auto *permsTitle = new QLabel;
    follow_language::texts(permsTitle, [permsTitle] { permsTitle->setText(trKey("1356")); });
    permsTitle->setFont(kit_style::font(12, QFont::Bold));
    pv->addWidget(permsTitle);
    for (const char *columnName : c->permissionColumns()) {
        const FlagLook &f = lookOf(columnName);
        auto *tile = new QFrame;
        tile->setObjectName(QStringLiteral("permTile"));
        auto *h = new QHBoxLayout(tile);
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("permIcon"));
        auto *texts = new QVBoxLayout;
        auto *t1 = new QLabel;
        t1->setFont(kit_style::font(10, QFont::DemiBold));
        auto *t2 = new QLabel;
        t2->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#64748B")));
        texts->addWidget(t1);
        texts->addWidget(t2);
        auto *box = new QCheckBox;
        follow_language::texts(box, [t1, t2, box, title = f.title, subtitle = f.subtitle] {
            t1->setText(trKey(title));
            t2->setText(trKey(subtitle));
            box->setAccessibleName(trKey(title));
        });
        h->addWidget(icon);
        h->addLayout(texts, 1);
        h->addWidget(box);
        pv->addWidget(tile);
        const char *column = f.column;
        // toggled also comes from setChecked() in code, which is why refresh() blocks the signals
        // while it sets the box.
        connect(box, &QCheckBox::toggled, this, [c, column](bool on) { c->setPermission(column, on); });
        m_switches << box;
    }
    column->addWidget(perms);

    auto *buttons = new QHBoxLayout;
    m_save = new IconTextButton;
    m_save->setMinimumHeight(44);
    m_save->setCursor(Qt::PointingHandCursor);
    m_cancel = new IconTextButton(kit_icons::icon(QStringLiteral("cancel"), kit_style::kRed), QString());
    follow_language::texts(m_cancel, [this] {
        m_cancel->setText(trKey("17"));
        m_cancel->setAccessibleName(trKey("17"));
    });
    m_cancel->setMinimumHeight(44);
    m_cancel->setStyleSheet(kit_style::outlinedButtonSheet(kit_style::kRed));
    buttons->addWidget(m_save, 1);
    buttons->addWidget(m_cancel, 1);
    column->addLayout(buttons);
    column->addStretch(1);
    connect(m_save, &QPushButton::clicked, this, &LocalManagersFormPage::submit);
    connect(m_cancel, &QPushButton::clicked, this, [] { catalogue_window::back(); });

    auto *scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    connect(c, &Controller::updated, this, &LocalManagersFormPage::refresh);
    // The save button and the eye button get their texts in refresh(), not through
    // follow_language, so a switch of language has to run it too.
    connect(&Translator::instance(), &Translator::languageChanged, this, &LocalManagersFormPage::refresh);
    refresh();
    m_userName->setFocus();
}

void LocalManagersFormPage::submit()
{
    LocalManagersFormController *c = m_controller;
    // The single & is needed: && would stop at the first error, while here all three checks run
    // and each label is set. With a wrong user name and a wrong password, both messages appear
    // after one press.
    const bool ok = showError(m_userNameError, c->checkUserName(c->userName->text()))
        & showError(m_nameError, c->checkName(c->name->text()))
        & showError(m_passwordError, c->checkPassword(c->password->text()));
    if (m_branchError)
        showError(m_branchError, c->branchMissing() ? std::optional<QString>(trKey("1355")) : std::nullopt);
    if (ok)
        c->save();
}

// Copies type, permissions, branch, password visibility and saving state from the controller to
// the widgets. The typed texts are not touched, so a refresh in the middle of typing does not move
// the cursor.
void LocalManagersFormPage::refresh()
{
    LocalManagersFormController *c = m_controller;
    const bool saving = c->statusRequest == StatusRequest::loading;
    for (int i = 0; i < m_types.size(); ++i) {
        const TypeLook &t = typeLooks()[i];
        const bool chosen = c->selectedType == QLatin1String(t.value);
        m_types[i]->setChecked(chosen);
        m_types[i]->setIcon(kit_icons::icon(QString::fromLatin1(t.icon), chosen ? Qt::white : t.formColour, 22));
        m_types[i]->setStyleSheet(kit_style::managerTypeSheet(chosen, t.formColour));
    }
    const auto &columns = c->permissionColumns();
    for (int i = 0; i < m_switches.size(); ++i) {
        QCheckBox *box = m_switches[i];
        const bool on = c->permission(columns[i]);
        // Without the block, setChecked() would fire toggled and send the value back to the
        // controller as if the user had clicked.
        box->blockSignals(true);
        box->setChecked(on);
        box->blockSignals(false);
        QWidget *tile = box->parentWidget();
        tile->setStyleSheet(kit_style::framedSheet(QStringLiteral("#permTile"), on ? QStringLiteral("#ECFDF5") : QStringLiteral("#F8FAFC"),
                                                   on ? QStringLiteral("#A7F3D0") : QStringLiteral("#E2E8F0"), 10));
        if (auto *icon = tile->findChild<QLabel *>(QStringLiteral("permIcon")))
            icon->setPixmap(kit_icons::pixmap(QString::fromLatin1(lookOf(columns[i]).icon), 22,
                                              on ? kit_style::kGreen : kit_style::kGreyText));
    }
    if (m_branchCard) {
        m_branchCard->setVisible(c->needsBranch());
        // The list is made anew on each call, so it follows the controller's present choices;
        // signals stay blocked while clear() and addItem() move the index.
        m_branch->blockSignals(true);
        m_branch->clear();
        m_branch->addItem(QString(), QString());
        for (const auto &[id, branchName] : c->branchChoices())
            m_branch->addItem(branchName, id);
        // With no branch chosen, the empty id finds the blank row. An id that is not among the
        // choices gives -1, which also shows as blank, while the controller's value is left as it
        // was.
        const int at = m_branch->findData(c->chosenBranch().value_or(QString()));
        m_branch->setCurrentIndex(at < 0 ? 0 : at);
        m_branch->blockSignals(false);
    }
    m_password->setEchoMode(c->passwordVisible ? QLineEdit::Normal : QLineEdit::Password);
    m_eye->setIcon(kit_icons::icon(c->passwordVisible ? QStringLiteral("search") : QStringLiteral("lock"), kit_style::kGreyText));
    m_eye->setAccessibleName(ui_texts::pick("إظهار كلمة المرور", "Show password"));
    const QColor colour = c->isEdit() ? kOrange : kit_style::kGreen;
    // While saving, the text is 1418 for an edit and 1417 for a new user; otherwise it is 32 and
    // 30.
    m_save->setText(saving ? trKey(c->isEdit() ? "1418" : "1417") : trKey(c->isEdit() ? "32" : "30"));
    m_save->setAccessibleName(m_save->text());
    m_save->setIcon(kit_icons::icon(saving ? QStringLiteral("history") : (c->isEdit() ? QStringLiteral("edit") : QStringLiteral("add")),
                                    Qt::white));
    // Disabled while the status is loading, so a second press cannot start another save.
    m_save->setEnabled(!saving);
    m_save->setStyleSheet(kit_style::whiteTextButtonSheet(colour, 8) + kit_style::disabledBackgroundSheet(QStringLiteral("#BDBDBD")));
}

LocalManagersAdd::LocalManagersAdd(QWidget *parent) : LocalManagersFormPage(parent)
{
    build(bindController(std::make_unique<LocalAddManagersControllerImp>()));
}

// The arguments go to the controller, which is fully constructed before build() reads its texts.
LocalManagersEdit::LocalManagersEdit(const QVariantMap &arguments, QWidget *parent) : LocalManagersFormPage(parent)
{
    build(bindController(std::make_unique<LocalEditManagersControllerImp>(arguments)));
}
