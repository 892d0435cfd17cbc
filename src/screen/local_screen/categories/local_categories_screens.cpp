/*
 * Shows the categories in a searchable table and edits them in a one-form page. The list view
 * binds a controller, builds its frame once and then refills the table from the controller's state
 * on each update signal. Row buttons call back into the view, which asks or opens a dialog first
 * and then runs the controller's coroutine, telling success only when that returns true. The form
 * page builds its rows from the controller's text fields and submits to its add or edit call. Both
 * pages take their look from a maker function, so the same build code serves either mode.
 */
#include "screen/local_screen/categories/local_categories_screens.h"

#include "controller/local_controller/categories/local_category_form_controllers.h"
#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/valid_input.h"
#include "core/functions/translate_database.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "widget/category/local_category_printer_sitting.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_local_form_screen.h"
#include "widget/general/custom_online_form_screen.h"
#include "screen/local_screen/items/item_form_rows.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/items/catalogue_cells.h"
#include "widget/items/catalogue_page.h"
#include "widget/items/qt_catalogue_window.h"
#include "widget/general/form_page.h"
#include "widget/general/ui_texts.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

using catalogue_cells::cellText;
using catalogue_cells::iconButton;

// Both names are required and hold 1 to 50 characters. Enter leads from the first field to the
// second through focus2; the second has no next field, so the chain ends there.
QList<LocalFormRowModel> categoryRows(TextController *nameAr, TextController *nameEn, const FocusNodeBank &focus)
{
    const TextValidator valid = [](const QString &text) { return validName(text, 1, 50); };
    using B = LocalCustomFormFieldBuilder;
    return {LocalFormRowModel{{B::textField(nameAr, focus.focus1, "39", "category", "40", valid, 1, focus.focus2)}},
            LocalFormRowModel{{B::textField(nameEn, focus.focus2, "41", "category", "42", valid, 1, nullptr)}}};
}

} // namespace

// Turns a category's printer settings into the texts of its table cell. With printing off the
// stored printer is ignored and the second line stays empty, which fillCategoryTable() takes as a
// one-line badge.
CategoryPrinterStatus CategoryPrinterStatus::of(const CategoriesModel &category)
{
    if (!category.enablePrinting)
        return {QStringLiteral("off"), trKey("1516"), QString()};
    // Anything but "bluetooth", a missing type included, counts as a network printer and shows the
    // IP.
    const bool bluetooth = category.printerType.value_or(QString()) == QLatin1String("bluetooth");
    const QString name = category.printerName.value_or(QString());
    QString address = (bluetooth ? category.printerMacAddress : category.printerIp).value_or(QString());
    if (address.size() > 15)
        address = address.left(15) + QStringLiteral("...");
    return {bluetooth ? QStringLiteral("bluetooth") : QStringLiteral("network"), name.isEmpty() ? trKey("457") : name,
            address};
}

LocalCategoriesView::LocalCategoriesView(QWidget *parent) : Page(parent)
{
    build(bindController(std::make_unique<LocalViewCategoriesControllerImp>()), &MainLayoutFrame::localScreen);
}

// Runs once per view, from the constructor that bound the controller. m_controller has to be set
// first, because the frame takes its status at once and the callbacks reach the controller through
// the member.
void LocalCategoriesView::build(LocalViewCategoriesControllerImp *controller, MainLayoutFrame::Maker makeFrame)
{
    m_controller = controller;
    QtCatalogueWindow::ensureInstalled();
    m_view = CategoriesTableFrame(
        this, makeFrame,
        [this](const QString &text) { m_controller->search(text); }, [this] { m_controller->goToAddCategories(); },
        m_controller->statusRequest);
    m_view.overlay->setReadAgain([this] { m_controller->getData(); });
    connect(m_controller, &Controller::updated, this, &LocalCategoriesView::rebuild);
    // The signal tells only of later changes, so the state the controller already has is drawn
    // here.
    rebuild();
}

void LocalCategoriesView::retranslate()
{
    m_view.retranslate();
    // The column headers and printer texts are translated while the table is filled, so a change
    // of language needs a full refill.
    rebuild();
}

CategoriesTableFrame::CategoriesTableFrame(QWidget *page, MainLayoutFrame::Maker makeFrame, std::function<void(const QString &)> search,
                                           std::function<void()> add, StatusRequest status)
    : table(new CustomTableViewScreen(std::move(search), std::move(add), trKey("38"), true, true, {}, {}))
{
    // Sets overlay along with the frame. It is null before this call, and both build() and fill()
    // use it without a check.
    frame = catalogue_page::frame(makeFrame, page, table, status, trKey("44"), overlay);
}

void CategoriesTableFrame::retranslate()
{
    frame->setTitle(trKey("44"));
    table->setAddButtonText(trKey("38"));
}

void CategoriesTableFrame::fill(StatusRequest status, const std::vector<CategoriesModel> &categories,
                                const CategoryRowActions &actions)
{
    overlay->setStatusRequest(status);
    fillCategoryTable(table, categories, actions);
}

// Replaces the headers and the row source. The order of the six headers has to match the order of
// the six cells in the TableRow below.
void fillCategoryTable(CustomTableViewScreen *table, const std::vector<CategoriesModel> &categories,
                       const CategoryRowActions &actions)
{
    QList<QWidget *> headers;
    for (const char *key : {"45", "40", "42", "1513", "32", "34"})
        headers << cellText(trKey(key));
    // A copy that the row function shares. Rows are made after this call has returned, when the
    // caller's vector may have changed or gone, so they must not refer to it.
    auto shown = std::make_shared<const std::vector<CategoriesModel>>(categories);
    // The old rows go before the headers change and the new row source is set.
    table->setRows({});
    table->setHeaders(headers);
    // The table draws the rows in view from their data.
    table->setRowCells(int(shown->size()), [shown, actions](int row) {
        const CategoriesModel &c = (*shown)[size_t(row)];
        // Worked out anew for each drawn row, so the badge's text and colour come from the same
        // snapshot as the names beside it.
        const CategoryPrinterStatus status = CategoryPrinterStatus::of(c);
        const QColor colour = status.kind == QLatin1String("bluetooth") ? QColor(0x1E, 0x88, 0xE5)
            : status.kind == QLatin1String("network")                  ? QColor(0x43, 0xA0, 0x47)
                                                                        : QColor(0x9E, 0x9E, 0x9E);
        // The badge and the settings button share one cell. The button stays there when printing
        // is off, in the badge's grey, so printing can be turned on from it. Its callback holds
        // its own copy of the category.
        const TableCell printer{{table_cells::badge(status.secondLine.isEmpty() ? status.firstLine
                                                                                : status.firstLine + QStringLiteral("\n") + status.secondLine,
                                                    Qt::white, colour, QMargins(7, 3, 7, 3), 8),
                                 table_cells::action(QStringLiteral("settings"), c.enablePrinting ? kit_style::kAccentBlue : colour,
                                                     trKey("1513"), [printerAction = actions.printer, c] { printerAction(c); })}};
        const QString id = c.id;
        return TableRow{table_cells::text(c.id),
                        table_cells::text(c.nameAr.value_or(QString())),
                        table_cells::text(c.nameEn.value_or(QString())),
                        printer,
                        table_cells::actions({table_cells::action(QStringLiteral("edit"), kit_style::kAccentBlue, trKey("32"),
                                                                  [edit = actions.edit, c] { edit(c); })}),
                        table_cells::actions({table_cells::action(QStringLiteral("delete"), kit_style::kRed, trKey("34"),
                                                                  [remove = actions.remove, id] { remove(id); })})};
    });
}

void LocalCategoriesView::rebuild()
{
    // The status goes to the overlay and the rows to the table in one step. Edit goes straight to
    // the controller, while delete and printer pass through this view for their dialogs.
    m_view.fill(m_controller->statusRequest, m_controller->shownCategories,
                      {[this](const CategoriesModel &c) { m_controller->goToEditCategories(c); },
                       [this](const QString &id) { confirmDelete(id); },
                       [this](const CategoriesModel &c) { openPrinterSettings(c); }});
}

namespace {

// The success message follows the delete, only when it happened and the list is still there.
QCoro::Task<> deleteAndTell(QPointer<LocalViewCategoriesControllerImp> controller, QString id)
{
    // The controller pointer and the id are parameters by value, so they live in the coroutine
    // while it waits. The pointer is tested again after the wait, since the page and its
    // controller may have gone by then.
    QCoro::Task<bool> deleting = controller->deleteCategories(id);
    if (co_await std::move(deleting) && controller)
        CustomDefaultDialogs::success(trKey("24"), trKey("25"));
}

QCoro::Task<> savePrinterAndTell(QPointer<LocalViewCategoriesControllerImp> controller, CategoriesModel category)
{
    // The printer dialog can hand back its category after the list has gone; nothing is saved
    // then.
    if (!controller)
        co_return;
    QCoro::Task<bool> saving = controller->updateCategoryPrinter(category);
    // A failure is told by the controller, as what became of it.
    if (co_await std::move(saving))
        CustomDefaultDialogs::success(trKey("24"), trKey("1514"));
}

} // namespace

// The name for the question is looked up in the rows shown now; an id that is not among them gives
// a question with an empty name. Without a Dialogs instance nothing can be asked, and nothing is
// deleted.
void LocalCategoriesView::confirmDelete(const QString &id)
{
    Dialogs *dialogs = Dialogs::current();
    QString name;
    for (const CategoriesModel &c : m_controller->shownCategories)
        if (c.id == id)
            name = translateDatabase(c.nameAr.value_or(QString()), c.nameEn.value_or(QString()));
    // The store deletes the department's items, their units and add-ons with it.
    if (!dialogs || !dialogs->confirm(trKey("14"), ui_texts::departmentDeleteQuestion(name), trKey("16"), trKey("17")))
        return;
    // Not awaited: the coroutine goes on by itself and tells the result.
    deleteAndTell(m_controller, id);
}

void LocalCategoriesView::openPrinterSettings(const CategoriesModel &category)
{
    // The callback holds a guarded pointer instead of this, because the dialog's answer comes
    // later.
    QPointer<LocalViewCategoriesControllerImp> c(m_controller);
    LocalCategoryPrinterSitting::open(category, [c](const CategoriesModel &m) { savePrinterAndTell(c, m); }, this);
}

void LocalCategoriesView::savePrinter(const CategoriesModel &category)
{
    savePrinterAndTell(m_controller, category);
}

// The form is handed text keys, not translated texts: "32" and "43" for edit, "30" and "38" for
// add. onlineForm() uses the same keys and differs in the form class and in converting the rows.
FormScreenBase *LocalCategoriesFormPage::localForm(LocalCategoryFormController *c, bool edit,
                                                   const QList<LocalFormRowModel> &rows, std::function<void()> submit)
{
    return new CustomLocalFormScreen(edit ? QStringLiteral("32") : QStringLiteral("30"), c->formKey, rows,
                                     std::move(submit), edit ? QStringLiteral("43") : QStringLiteral("38"),
                                     c->statusRequest, nullptr, edit);
}

FormScreenBase *LocalCategoriesFormPage::onlineForm(LocalCategoryFormController *c, bool edit,
                                                    const QList<LocalFormRowModel> &rows, std::function<void()> submit)
{
    return new CustomOnlineFormScreen(edit ? QStringLiteral("32") : QStringLiteral("30"), c->formKey,
                                      onlineFormRows(rows), std::move(submit),
                                      edit ? QStringLiteral("43") : QStringLiteral("38"), c->statusRequest, nullptr,
                                      edit);
}

// One build for add and edit in both modes. The edit flag picks the submit call, the texts and the
// question before saving; makeForm picks the look. The controller must be bound beforehand, since
// its text fields and focus nodes go into the rows.
void LocalCategoriesFormPage::build(LocalCategoryFormController *controller, bool edit, FormMaker makeForm)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = controller;
    LocalCategoryFormController *c = controller;
    const QList<LocalFormRowModel> rows = categoryRows(c->nameAr, c->nameEn, *c);
    std::function<void()> submit = edit ? std::function<void()>([c] { c->editCategories(); })
                                        : std::function<void()>([c] { c->addCategories(); });
    m_form = makeForm(c, edit, rows, std::move(submit));
    // The department as it is listed, whatever its name fields hold by now.
    if (edit)
        m_form->setConfirmQuestion([c] {
            return ui_texts::saveChangesQuestion(
                translateDatabase(c->categoriesModel.nameAr.value_or(QString()), c->categoriesModel.nameEn.value_or(QString())));
        });
    form_page::fill(this, m_form, c);
}

LocalCategoriesAdd::LocalCategoriesAdd(QWidget *parent) : LocalCategoriesFormPage(parent)
{
    build(bindController(std::make_unique<LocalAddCategoriesControllerImp>()), false, &localForm);
}

LocalCategoriesEdit::LocalCategoriesEdit(const QVariantMap &arguments, QWidget *parent)
    : LocalCategoriesFormPage(parent)
{
    build(bindController(std::make_unique<LocalEditCategoriesControllerImp>(arguments)), true, &localForm);
}

void LocalCategoriesView::shownAgain()
{
    // The backend decides whether the list is read again; if not, the rows already held stay as
    // they are.
    if (m_controller->backend().readsAgainOnReturn())
        m_controller->getData();
}
