/*
 * Builds the branch list page and the add and edit form pages. The list page redraws its card,
 * warning and table from its controller each time that controller signals an update. Row buttons
 * go straight to the controller to edit, or open a question card whose confirm button calls it.
 * Both form pages go through one builder, differing in controller, text keys, submit action and
 * confirm flag, and copy the controller's status and notice into the form after each update.
 */
#include "screen/online_screen/online_branches/online_branches_screens.h"

#include "controller/online_controller/online_branches_controller/online_branches_form_controllers.h"
#include "controller/online_controller/online_branches_controller/online_branches_view_controller.h"
#include "core/class/server_write.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/translate_database.h"
#include "core/functions/valid_input.h"
#include "platform/translator.h"
#include "widget/general/custom_online_form_screen.h"
#include "widget/general/custom_online_main_layout.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_panels.h"
#include "widget/general/overlay_layer.h"
#include "widget/items/catalogue_cells.h"
#include "widget/items/qt_catalogue_window.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

using catalogue_cells::cellText;
using catalogue_cells::iconButton;

const QColor kStar{0xF5, 0x9E, 0x0B};
// This pair colours both the branch warning and the form notice; the text colour also tints the
// store icon while a warning is shown.
const QColor kWarningFill{0xFF, 0xF3, 0xE0};
const QColor kWarningText{0xE6, 0x51, 0x00};

// An absent value becomes an empty string, so cells and dialogs need no check of their own.
QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// "yyyy/MM/dd" of a date or date-time text; an unreadable text is shown as it came.
QString dateCell(const std::optional<QString> &value)
{
    const QString raw = text(value).trimmed();
    // The word null sent as text counts as no date, so the cell stays blank instead of showing it.
    if (raw.isEmpty() || raw == QLatin1String("null"))
        return QString();
    QDateTime when = QDateTime::fromString(raw, Qt::ISODate);
    if (!when.isValid())
        when = QDateTime::fromString(raw, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The last try reads only the first ten characters, so "2024-03-05 at noon" still gives
    // "2024/03/05". If they are no date either, the result stays invalid and the raw text is
    // returned.
    if (!when.isValid())
        when = QDateTime(QDate::fromString(raw.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return when.isValid() ? when.toString(QStringLiteral("yyyy/MM/dd")) : raw;
}

// The default branch gets a check icon and bold green text, any other a grey badge without text
// and a normal font, so the two differ by more than colour.
TableCell statusCell(bool isDefault)
{
    const QColor colour = isDefault ? kit_style::kGreen : kit_style::kHintGrey;
    TableCell cell;
    if (isDefault)
        cell.parts << table_cells::icon(QStringLiteral("check_circle"), colour, 18);
    else
        cell.parts << table_cells::badge(QString(), colour, Qt::transparent, QMargins(7, 7, 7, 7), 8, std::nullopt, colour);
    QFont font = QApplication::font();
    font.setBold(isDefault);
    cell.parts << table_cells::textPart(trKey(isDefault ? "1354" : "1403"), colour, font);
    return cell;
}

// Passes an empty icon name to the common action part and then sets the star character as its
// text; the colour, tip and click still go through table_cells::action.
CellPart starButton(const QString &tip, std::function<void()> action)
{
    CellPart star = table_cells::action(QString(), kStar, tip, std::move(action));
    star.text = QStringLiteral("★");
    QFont font = QApplication::font();
    font.setPixelSize(18);
    star.font = font;
    return star;
}

QPushButton *dialogButton(const QString &label, const QColor &fill, const QColor &textColour)
{
    auto *b = new QPushButton(label);
    b->setAccessibleName(label);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(38);
    // A white button would have no visible edge on the white card, so it gets kLine as its third
    // colour; other fills repeat themselves there.
    b->setStyleSheet(kit_style::branchButtonSheet(fill, textColour, fill == Qt::white ? kit_style::kLine : fill));
    return b;
}

// A question card over the window: its sign, the title, the lines and two buttons. The
// confirm button runs its action, then the card closes.
QWidget *openQuestion(QWidget *context, const QString &sign, const QColor &signColour, const QString &title,
                      const QList<QLabel *> &lines, const QString &noText, const QString &yesText,
                      const QColor &yesColour, std::function<void()> onYes)
{
    // Without a context the default window is used; with no window at all nothing opens and the
    // result is null.
    QWidget *window = context && context->window() ? context->window() : OverlayLayer::defaultWindow();
    if (!window)
        return nullptr;
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), true);
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("branchQuestion"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(kit_style::roundedSheet(QStringLiteral("QWidget#branchQuestion"), QStringLiteral("white"), 14));
    card->setFixedWidth(420);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto *head = new QHBoxLayout;
    auto *badge = new QLabel(sign);
    badge->setStyleSheet(kit_style::signSheet(signColour));
    auto *heading = new QLabel(title);
    heading->setFont(kit_style::font(15, QFont::Bold));
    head->addWidget(badge);
    head->addWidget(heading, 1);
    column->addLayout(head);
    for (QLabel *line : lines) {
        line->setWordWrap(true);
        // The labels arrive without a parent; from here the card owns them and deletes them with
        // itself.
        line->setParent(card);
        column->addWidget(line);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *no = dialogButton(noText, Qt::white, kit_style::kDarkText);
    QPushButton *yes = dialogButton(yesText, yesColour, Qt::white);
    no->setObjectName(QStringLiteral("questionNo"));
    yes->setObjectName(QStringLiteral("questionYes"));
    buttons->addWidget(no);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    // The guard turns null if the layer is destroyed first, for example while onYes() runs, so the
    // dismiss that follows never reaches a deleted layer.
    QPointer<OverlayLayer> guard(layer);
    QObject::connect(no, &QPushButton::clicked, layer, [guard] {
        if (guard)
            guard->dismiss();
    });
    // The card closes as soon as onYes() returns and does not wait for an outcome. The function is
    // called unchecked, so callers must pass one that is not empty.
    QObject::connect(yes, &QPushButton::clicked, layer, [guard, onYes = std::move(onYes)] {
        onYes();
        if (guard)
            guard->dismiss();
    });
    layer->setCard(card);
    layer->open();
    // Focus goes to the confirm button, so the space bar confirms, also in the delete question.
    yes->setFocus();
    return card;
}

} // namespace

// The order matters: the controller comes first because the table callbacks and the overlay use
// it, and the card, table, overlay and frame must exist before rebuild() writes to them. The last
// call fills the page for the first time; later ones follow the updated signal.
OnlineBranchesView::OnlineBranchesView(QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = bindController(std::make_unique<OnlineBranchesViewControllerImp>());
    m_table = new CustomTableViewScreen([this](const QString &t) { m_controller->search(t); },
                                        [this] { m_controller->goToAddBranches(); }, trKey("83"), true, true, {}, {});
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildCurrentBranchCard());
    // The stretch of 1 gives spare height to the table, while the card above keeps its own.
    column->addWidget(m_table, 1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(body);
    // Without this the body would keep its own size instead of following the width of the scroll
    // area.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_overlay = new HandlingDataView(m_controller->statusRequest, scroll);
    m_overlay->setReadAgain([this] { m_controller->getData(); });
    m_frame = new CustomOnlineMainLayout(m_overlay, FrameOptions{true, trKey("82"), {}, nullptr});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    connect(m_controller, &Controller::updated, this, &OnlineBranchesView::rebuild);
    rebuild();
}

// Only lays out the widgets and keeps pointers to them. Texts, icon, colours and the visibility of
// the warning are left to rebuild(), so a new default branch or language needs no new widgets. The
// result has no parent until the caller adds it to a layout.
QWidget *OnlineBranchesView::buildCurrentBranchCard()
{
    auto *outer = new QWidget;
    auto *margin = new QVBoxLayout(outer);
    margin->setContentsMargins(16, 16, 16, 0);
    margin->setSpacing(8);
    auto *card = new QWidget;
    // rebuild() styles the card through the selector QWidget#currentBranchCard, so this name and
    // that selector must change together or the card loses its fill and frame.
    card->setObjectName(QStringLiteral("currentBranchCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    m_card = card;
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    auto *icon = new QLabel;
    m_cardIcon = icon;
    auto *texts = new QVBoxLayout;
    m_currentTitle = new QLabel;
    m_currentTitle->setStyleSheet(kit_style::textColorSheet(kit_style::kSlate));
    m_currentName = new QLabel;
    m_currentName->setObjectName(QStringLiteral("currentBranchName"));
    m_currentName->setFont(kit_style::font(15, QFont::Bold));
    texts->addWidget(m_currentTitle);
    texts->addWidget(m_currentName);
    row->addWidget(icon);
    row->addLayout(texts, 1);
    margin->addWidget(card);
    m_warning = new QLabel;
    m_warning->setObjectName(QStringLiteral("branchWarning"));
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(kit_style::noticeSheet(kWarningFill, kWarningText, QStringLiteral("#FFCC80")));
    margin->addWidget(m_warning);
    return outer;
}

// The frame title and the add button are not touched by rebuild(), so they are renewed here; the
// card, headers and cells get their new language from the rebuild.
void OnlineBranchesView::retranslate()
{
    m_frame->setTitle(trKey("82"));
    m_table->setAddButtonText(trKey("83"));
    rebuild();
}

// Sets every part anew from the controller's present state, so it may run any number of times: at
// construction, on each update and on a language change.
void OnlineBranchesView::rebuild()
{
    m_overlay->setStatusRequest(m_controller->statusRequest);
    const std::optional<QString> current = OnlineBranchesViewControllerImp::defaultBranchName();
    m_currentTitle->setText(trKey("1406"));
    m_currentName->setText(current ? *current : trKey("1407"));
    // The missing name is tested first, so defaultBranchMissing() is asked only when there is a
    // name. Each path calls show() or hide() explicitly, which the colours below depend on.
    if (!current) {
        m_warning->setText(QStringLiteral("⚠ ") + trKey("1408"));
        m_warning->show();
    } else if (m_controller->defaultBranchMissing()) {
        m_warning->setText(QStringLiteral("⚠ ") + online_texts::defaultBranchMissing());
        m_warning->show();
    } else {
        m_warning->hide();
    }
    // Green while the station works in a known branch, orange otherwise.
    const bool healthy = m_warning->isHidden();
    // The flag uses isHidden() and not isVisible(): before the page is on screen isVisible() is
    // false in each case, while isHidden() already reflects the explicit show() or hide() above.
    m_card->setStyleSheet(kit_style::framedSheet(QStringLiteral("QWidget#currentBranchCard"),
                                                 healthy ? QStringLiteral("#E8F5E9") : QStringLiteral("#FFF8E1"),
                                                 healthy ? QStringLiteral("#A5D6A7") : QStringLiteral("#FFCC80"), 12));
    m_cardIcon->setPixmap(kit_icons::pixmap(QStringLiteral("store"), 28, healthy ? kit_style::kGreen : kWarningText));

    // The nine headers stand in the order of the nine cells returned below: id, two names, two
    // locations, status, date, edit, delete. A column added to one must be added to the other at
    // the same place.
    QList<QWidget *> headers;
    for (const char *key : {"45", "85", "86", "87", "88", "868", "89", "32", "34"})
        headers << cellText(trKey(key));
    m_table->setRows({});
    m_table->setHeaders(headers);
    // The table draws the rows in view from their data.
    auto shown = std::make_shared<const std::vector<BranchesModel>>(m_controller->shownBranches);
    // The row function holds a shared copy of the list taken now, so the row count and the data
    // agree even if the controller's list changes before a row is drawn. The default mark and the
    // deleting state, however, are asked for at drawing time.
    m_table->setRowCells(int(shown->size()), [this, shown](int row) {
        const BranchesModel &b = (*shown)[size_t(row)];
        const bool isDefault = OnlineBranchesViewControllerImp::isDefaultBranch(b);
        const bool waiting = m_controller->isDeleting(text(b.id));
        // The click functions capture the branch by value, so they still work after the copied
        // list is gone.
        TableCell edit = table_cells::actions({table_cells::action(QStringLiteral("edit"), kit_style::kAccentBlue, trKey("32"),
                                                                   [this, b] { m_controller->goToEditBranches(b); })});
        edit.spacing = 2;
        // The star is added only where it would change something, so the default row has the edit
        // action alone.
        if (!isDefault)
            edit.parts << starButton(trKey("1404"), [this, b] { showSetDefaultDialog(b); });
        // The default branch keeps a delete button, but a grey one with its own tip, and clicking
        // it does nothing. The last argument turns false while the controller reports this id as
        // being deleted.
        const CellPart remove = table_cells::action(QStringLiteral("delete"), isDefault ? kit_style::kHintGrey : kit_style::kRed,
                                                    trKey(isDefault ? "1405" : "34"),
                                                    [this, b, isDefault] {
                                                        if (!isDefault)
                                                            showDeleteDialog(b);
                                                    },
                                                    !waiting);
        return TableRow{table_cells::text(text(b.id)),
                        table_cells::text(text(b.nameAr)),
                        table_cells::text(text(b.nameEn)),
                        table_cells::text(text(b.locationAr)),
                        table_cells::text(text(b.locationEn)),
                        statusCell(isDefault),
                        table_cells::text(dateCell(b.date)),
                        edit,
                        table_cells::actions({remove})};
    });
}

// Opens the question and returns its card, or null if there is no window; nothing is deleted until
// the confirm button is clicked.
QWidget *OnlineBranchesView::showDeleteDialog(const BranchesModel &branch)
{
    // If the text were "Delete {name}?" and the chosen name North, it would read "Delete North?".
    // A translation must keep the {name} mark, or the branch goes unnamed.
    auto *question = new QLabel(trKey("1413").replace(QStringLiteral("{name}"), translateDatabase(text(branch.nameAr), text(branch.nameEn))));
    auto *warning = new QLabel(trKey("1414"));
    warning->setStyleSheet(kit_style::textColorSheet(kit_style::kRed));
    const QString id = text(branch.id);
    // The card is opened over the window, not inside this page, so the controller may be gone when
    // the user confirms. The QPointer is then null and the click only closes the card.
    QPointer<OnlineBranchesViewControllerImp> controller(m_controller);
    return openQuestion(this, QStringLiteral("⚠"), kit_style::kRed, trKey("14"), {question, warning}, trKey("17"),
                        QStringLiteral("🗑 ") + trKey("16"), kit_style::kRed, [controller, id] {
                            // The list and the message follow the server's answer.
                            if (controller)
                                controller->deleteBranches(id);
                        });
}

// Works like the delete question, but captures a copy of the whole branch because
// setDefaultBranch() takes the model and not just an id.
QWidget *OnlineBranchesView::showSetDefaultDialog(const BranchesModel &branch)
{
    auto *question = new QLabel(trKey("1409") + QStringLiteral(" \"") + text(branch.nameAr) + QStringLiteral("\" ")
                                + trKey("1410"));
    auto *note = new QLabel(trKey("1411"));
    note->setStyleSheet(kit_style::textColorSheet(kit_style::kSlate));
    QPointer<OnlineBranchesViewControllerImp> controller(m_controller);
    return openQuestion(this, QStringLiteral("★"), kStar, trKey("1404"), {question, note}, trKey("141"),
                        QStringLiteral("★ ") + trKey("1412"), kit_style::kGreen, [controller, branch] {
                            if (controller)
                                controller->setDefaultBranch(branch);
                        });
}

// Call it once, from the constructor and after binding the controller: the fields are built over
// the texts and focus objects of c, and refresh() needs the members set here. Each field is given
// the focus object of the one after it, from focus1 to focus4, and the last gets nullptr to end
// the chain.
void OnlineBranchesFormPage::buildForm(OnlineBranchesFormBase *c, const QString &buttonKey, const QString &titleKey,
                                       std::function<void()> onSubmit, bool confirm)
{
    QtCatalogueWindow::ensureInstalled();
    m_formController = c;
    // One rule serves all four fields, so changing its bounds affects both names and both
    // locations, on the add page and the edit page alike.
    const TextValidator valid = [](const QString &value) { return validInput(value, 1, 50, QString()); };
    using B = CustomFormFieldBuilder;
    const QList<FormRowModel> rows{
        FormRowModel{{B::textField(c->nameAr, c->focus1, QStringLiteral("85"), QStringLiteral("branch"),
                                   QStringLiteral("85"), valid, 1, c->focus2),
                      B::textField(c->nameEn, c->focus2, QStringLiteral("86"), QStringLiteral("branch"),
                                   QStringLiteral("86"), valid, 1, c->focus3)}},
        FormRowModel{{B::textField(c->locationAr, c->focus3, QStringLiteral("87"), QStringLiteral("location"),
                                   QStringLiteral("87"), valid, 1, c->focus4)}},
        FormRowModel{{B::textField(c->locationEn, c->focus4, QStringLiteral("88"), QStringLiteral("location"),
                                   QStringLiteral("88"), valid, 1, nullptr)}},
    };
    m_notice = new QLabel;
    m_notice->setObjectName(QStringLiteral("saveNotice"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(kit_style::noticeSheet(kWarningFill, kWarningText));
    m_notice->hide();
    // The notice label must exist by now, since the form takes it in and places it in its own
    // frame.
    m_form = new CustomOnlineFormScreen(buttonKey, c->formKey, rows, std::move(onSubmit), titleKey, c->statusRequest,
                                        m_notice, confirm);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    // With m_form as the context, Qt drops the connection when the form is destroyed, so a later
    // signal cannot refresh a deleted form.
    connect(c, &Controller::updated, m_form, [this] { refresh(); });
    // Whatever the controller set before the connection was made would be missed, so the first
    // state is read directly.
    refresh();
}

void OnlineBranchesFormPage::refresh()
{
    m_form->setStatusRequest(m_formController->statusRequest);
    m_notice->setText(m_formController->notice);
    // An empty notice means there is nothing to tell, so the label is hidden instead of leaving an
    // empty coloured strip.
    const bool shown = !m_formController->notice.isEmpty();
    m_notice->setVisible(shown);
    // The form's frame around the notice goes with it.
    if (QWidget *box = m_notice->parentWidget(); box && box != m_form)
        box->setVisible(shown);
}

// Binds the controller before buildForm(), which reads its fields at once, and passes false for
// the confirm flag.
OnlineBranchesAdd::OnlineBranchesAdd(QWidget *parent) : OnlineBranchesFormPage(parent)
{
    m_controller = bindController(std::make_unique<OnlineBranchesAddControllerImp>());
    // Through this local pointer the submit function captures the controller alone and not the
    // page.
    OnlineBranchesAddControllerImp *c = m_controller;
    buildForm(c, QStringLiteral("30"), QStringLiteral("83"), [c] { c->addBranches(); }, false);
}

// The route arguments go to the controller and the form then reads its fields from there, so the
// page keeps no copy of them. Unlike the add page, it passes true for the confirm flag.
OnlineBranchesEdit::OnlineBranchesEdit(const QVariantMap &arguments, QWidget *parent) : OnlineBranchesFormPage(parent)
{
    m_controller = bindController(std::make_unique<OnlineBranchesEditControllerImp>(arguments));
    OnlineBranchesEditControllerImp *c = m_controller;
    buildForm(c, QStringLiteral("32"), QStringLiteral("84"), [c] { c->editBranches(); }, true);
}
