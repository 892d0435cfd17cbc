/*
 * Builds the employee register page: figures, search, filters, a table drawn on demand, and
 * dialogs for details, photo and deletion. build() makes the widgets once and ends in
 * retranslate(), which sets the fixed texts and calls rebuild(); after that, the controller's
 * updated signal brings rebuild() back. User actions go to the controller, and rebuild() copies
 * the controller's state into the widgets with their signals blocked, so a refresh does not count
 * as user input. Photos come from a station file or from the server, and a fetched one is kept in
 * m_photos and its rounded form in m_avatars, so redrawing a row does not repeat the work.
 */
#include "screen/local_screen/local_employees/local_employees_view.h"
#include "widget/general/icon_text_button.h"

#include "controller/local_controller/local_employees_controller/employee_reports.h"
#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"
#include "widget/general/branch_filter_widget.h"
#include "core/class/crud.h"
#include "core/functions/delete_question.h"
#include "core/functions/translate_database.h"
#include "core/functions/built_in_text.h"
#include "core/functions/money.h"
#include "data/model/static_employee_data.h"
#include "core/constant/link_api.h"
#include "widget/general/handling_data_view.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "screen/local_screen/local_employees/payroll_parts.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_staff.h"
#include "widget/items/qt_catalogue_window.h"

#include <QComboBox>
#include <QDialog>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>

using namespace payroll_parts;

namespace {

// A built-in department or position is stored by its Arabic name: it shows in the
// screen's language; a name the shop typed shows as typed.
QString shownBuiltIn(const QString &stored)
{
    return employee_reports::builtInName(stored);
}

// A salary as an amount to the cent ("3000.00"), whatever form the record holds it in.
QString salaryText(const OptText &stored)
{
    return money_round::text(employee_reports::amountOf(stored));
}

// The style sheets below write this same blue as the text "#3498DB", so a change of shade has to
// be made in both forms.
const QColor kBlue(0x34, 0x98, 0xDB);

// Takes the stored status code, not the translated text. A missing status becomes an empty string
// and, like an unknown code, ends in the grey of the last line. The three named colours match the
// figure cards in rebuild().
QColor statusColour(const OptText &status)
{
    const QString s = status.value_or(QString());
    if (s == QLatin1String("active"))
        return QColor(0x43, 0xA0, 0x47);
    if (s == QLatin1String("inactive"))
        return QColor(0xFF, 0x91, 0x00);
    if (s == QLatin1String("terminated"))
        return QColor(0xE5, 0x39, 0x35);
    return QColor(0x9E, 0x9E, 0x9E);
}

// A round picture of the file, or the person icon when there is none to read.
QPixmap avatar(const QPixmap &picture, int size, const QColor &iconColour)
{
    // There is nothing to scale in a null picture, so this case leaves before any painting.
    // Callers can hand over the result of pictureOf() unchecked.
    if (picture.isNull())
        return kit_icons::icon(QStringLiteral("person"), iconColour, size).pixmap(size, size);
    QPixmap out(size, size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(0, 0, size, size);
    // The clip has to be set before the picture is drawn; the corners outside the circle then keep
    // the transparent fill.
    p.setClipPath(clip);
    // Expanding fills the circle on both axes and lets the longer side overflow. A 200 x 100 photo
    // at size 36 becomes 72 x 36, and the circle shows its left 36 pixels.
    p.drawPixmap(0, 0, picture.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return out;
}

// Arabic and English values line up on the reading side of the screen, whatever their script.
void alignToStart(QLabel *label)
{
    // AlignAbsolute stops Qt from swapping left and right for right-to-left text. Without it the
    // side would follow the script of each value, and Arabic and English rows would not line up.
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                        | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

// Turns a stored code into its translated label by the first equal entry in the list: "married"
// with {"married", "798"} gives trKey("798"). A code that is not listed gives an empty string,
// which detailRow() then shows as its placeholder.
QString pick(const QString &value, std::initializer_list<std::pair<const char *, const char *>> codes)
{
    for (const auto &[code, key] : codes)
        if (value == QLatin1String(code))
            return trKey(key);
    return {};
}

// One caption and value line of the details dialog. An empty value is replaced by the text of key
// "457" in a lighter grey, so callers pass missing data as an empty string and need no test of
// their own. The row has no parent until detailSection() lays it out.
QWidget *detailRow(const QString &label, const QString &value)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(8, 4, 8, 4);
    auto *caption = new QLabel(label + QStringLiteral(" : "));
    // The fixed width makes the values start at the same place in each row and section.
    caption->setFixedWidth(190);
    caption->setStyleSheet(kit_style::colorBoldSheet(QStringLiteral("#757575")));
    h->addWidget(caption);
    auto *text = new QLabel(value.isEmpty() ? trKey("457") : value);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setStyleSheet(kit_style::textColorSheet(value.isEmpty() ? QStringLiteral("#BDBDBD") : QStringLiteral("#212121")));
    alignToStart(text);
    h->addWidget(text, 1);
    return row;
}

// Puts a heading over a framed box of rows. Adding the rows to the layout gives them their parent,
// so the section owns them afterwards and a row widget must not be used in two sections.
QWidget *detailSection(const QString &title, const QList<QWidget *> &rows)
{
    auto *section = new QWidget;
    auto *v = new QVBoxLayout(section);
    v->setContentsMargins(0, 0, 0, 12);
    auto *heading = new QLabel(title);
    heading->setFont(kit_style::font(13, QFont::Bold));
    heading->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#3498DB")));
    v->addWidget(heading);
    auto *box = new QFrame;
    // The style sheet selects by this name, so the frame is drawn on the box and not on the labels
    // inside it. The name and the selector must change together.
    box->setObjectName(QStringLiteral("detailBox"));
    box->setStyleSheet(kit_style::framedSheet(QStringLiteral("#detailBox"), QStringLiteral("white"), QStringLiteral("#E0E0E0"), 8));
    auto *inside = new QVBoxLayout(box);
    inside->setContentsMargins(4, 4, 4, 4);
    inside->setSpacing(0);
    for (QWidget *row : rows)
        inside->addWidget(row);
    v->addWidget(box);
    return section;
}

// The picture starts fitted whole; the wheel zooms and a drag pans.
class ZoomView : public QGraphicsView {
public:
    explicit ZoomView(const QPixmap &picture)
    {
        // A graphics view does not own the scene it is given; the parent passed here is what
        // deletes the scene with the view.
        setScene(new QGraphicsScene(this));
        scene()->addPixmap(picture);
        setDragMode(QGraphicsView::ScrollHandDrag);
        setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
        setRenderHint(QPainter::SmoothPixmapTransform);
        setFrameShape(QFrame::NoFrame);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QGraphicsView::showEvent(event);
        // Fitting waits for the show event because the viewport has no final size in the
        // constructor. Each show event fits again and so drops an earlier zoom.
        fitInView(scene()->itemsBoundingRect(), Qt::KeepAspectRatio);
        // The fitted scale is the base of the zoom limits in wheelEvent(), so it has to be read
        // after fitInView().
        m_fitted = transform().m11();
    }
    void wheelEvent(QWheelEvent *event) override
    {
        const double factor = event->angleDelta().y() > 0 ? 1.2 : 1 / 1.2;
        const double next = transform().m11() * factor;
        // The limit is tested on the scale that would result, so a step that would pass it is
        // dropped whole. From the fitted scale, eleven steps in are accepted (1.2 to the 11th is
        // about 7.4) and three steps out (about 0.58). The base handler is not called, so the
        // wheel does not scroll.
        if (next >= m_fitted * 0.5 && next <= m_fitted * 8)
            scale(factor, factor);
    }

private:
    double m_fitted = 1;
};

} // namespace

// Delegates to the constructor that takes the controller type and the frame maker as arguments, so
// this one holds only the choice of the two.
LocalEmployeesView::LocalEmployeesView(QWidget *parent)
    : LocalEmployeesView(std::in_place_type<LocalEmployeesViewControllerImp>, &MainLayoutFrame::localScreen, parent)
{
}

// Needs m_controller to be set, and is meant to run once, since it makes the widgets and connects
// their signals. The order matters at the end: retranslate() touches the frame, the fields and the
// table, so it comes after all of them exist.
void LocalEmployeesView::build(MainLayoutFrame::Maker makeFrame)
{
    QtCatalogueWindow::ensureInstalled();
    LocalEmployeesViewControllerImp *c = m_controller;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    m_cards = new QHBoxLayout;
    column->addLayout(m_cards);

    auto *searchRow = new QWidget;
    auto *sh = new QHBoxLayout(searchRow);
    sh->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit;
    m_search->setClearButtonEnabled(true);
    m_search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kSlate), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        {
            // The controller's own field receives the text silently, so nothing connected to it
            // reacts. The inner braces end the block before searchEmployees() is called, which
            // leaves one search for each change of text.
            const QSignalBlocker quiet(m_controller->searchController);
            m_controller->searchController->setText(text);
        }
        m_controller->searchEmployees(text);
    });
    m_add = new IconTextButton;
    m_add->setStyleSheet(kit_style::payrollButtonSheet(kBlue));
    connect(m_add, &QPushButton::clicked, this, [this] { m_controller->goToAdd(); });
    sh->addWidget(m_search, 5);
    sh->addWidget(m_add, 2);
    column->addWidget(card(searchRow, content));

    auto *printRow = new QHBoxLayout;
    printRow->addStretch(1);
    m_print = new IconTextButton;
    m_print->setStyleSheet(kit_style::payrollButtonSheet(kBlue));
    connect(m_print, &QPushButton::clicked, this, [this] { m_controller->printEmployeesReport(); });
    printRow->addWidget(m_print);
    column->addLayout(printRow);

    auto *filters = new QWidget;
    auto *filterColumn = new QVBoxLayout(filters);
    filterColumn->setContentsMargins(0, 0, 0, 0);
    // Without a source there is no branch filter and m_branchFilter is left unassigned here, which
    // is why rebuild() tests it before use.
    if (BranchesMixinBase *branches = c->branchFilterSource()) {
        m_branchFilter = new BranchFilterWidget(
            *branches, *c, [c] { return c->branchFilterValue(); }, [c](const QString &value) { c->applyBranchFilter(value); });
        filterColumn->addWidget(m_branchFilter);
    }
    auto *fh = new QHBoxLayout;
    filterColumn->addLayout(fh);
    m_department = new QComboBox;
    // The activated signal comes from a user's choice and not from setCurrentIndex(), so refilling
    // the list in rebuild() does not start a new filter.
    connect(m_department, &QComboBox::activated, this, [this](int index) {
        // The first item carries an empty QVariant and means no filter, passed on as nullopt.
        // Other items carry the stored department name, which can differ from the text shown.
        const QVariant v = m_department->itemData(index);
        m_controller->filterByDepartment(v.isNull() ? std::nullopt : std::optional<QString>(v.toString()));
    });
    m_status = new QComboBox;
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        // Same rule as for departments: the first item gives nullopt, and the item after it gives
        // "active", the code and not its translation.
        const QVariant v = m_status->itemData(index);
        m_controller->filterByStatus(v.isNull() ? std::nullopt : std::optional<QString>(v.toString()));
    });
    m_clear = new IconTextButton;
    m_clear->setStyleSheet(kit_style::payrollButtonSheet(QColor(0x61, 0x61, 0x61)));
    connect(m_clear, &QPushButton::clicked, this, [this] { m_controller->clearFilters(); });
    fh->addWidget(m_department, 1);
    fh->addWidget(m_status, 1);
    fh->addWidget(m_clear);
    column->addWidget(card(filters, content));

    TableTextStyle heading;
    heading.color = kBlue;
    // The table starts without headers or rows; rebuild() supplies both, because the columns
    // depend on the language and on the branch column.
    m_table = new CustomDataTable({}, {}, heading);
    column->addWidget(m_table);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_overlay = new HandlingDataView(m_controller->statusRequest, scroll);
    // Gives the overlay a way to load the data again through the controller.
    m_overlay->setReadAgain([this] { m_controller->getData(); });
    m_frame = makeFrame(m_overlay, FrameOptions{true, trKey("431"), {}, nullptr}, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    // Connected only now, when every widget that rebuild() writes to has been made.
    connect(m_controller, &Controller::updated, this, &LocalEmployeesView::rebuild);
    retranslate();
}

// Sets the texts that do not depend on the data. The cards, the lists and the table headers are
// translated too, but inside rebuild(), so the call at the end is needed for a change of language
// to reach them.
void LocalEmployeesView::retranslate()
{
    m_frame->setTitle(trKey("431"));
    m_search->setPlaceholderText(trKey("843"));
    m_search->setAccessibleName(trKey("843"));
    m_add->setText(trKey("432"));
    m_add->setAccessibleName(trKey("432"));
    m_add->setIcon(kit_icons::icon(QStringLiteral("person"), Qt::white));
    m_clear->setText(trKey("318"));
    m_clear->setAccessibleName(trKey("318"));
    m_clear->setIcon(kit_icons::icon(QStringLiteral("cancel"), Qt::white));
    m_department->setAccessibleName(trKey("844"));
    m_status->setAccessibleName(trKey("846"));
    rebuild();
}

// Copies the whole state of the controller into the widgets and can be called at any time after
// build(). It runs on each update and also when a photo arrives, so it must leave the user's
// typing and choices as they are.
void LocalEmployeesView::rebuild()
{
    // The controller goes before the page when the registry is emptied at the end.
    if (!m_controller)
        return;
    LocalEmployeesViewControllerImp *c = m_controller;
    m_overlay->setStatusRequest(c->statusRequest);

    // The cards are made once and then only given their new figures.
    fillStatCards(m_cards, {{"839", QString::number(c->activeCount), "person", QColor(0x43, 0xA0, 0x47), false},
                 {"840", QString::number(c->inactiveCount), "person", QColor(0xFF, 0x91, 0x00), false},
                 {"841", QString::number(c->terminatedCount), "cancel", QColor(0xE5, 0x39, 0x35), false},
                 {"842", employee_reports::wholeAmount(c->averageSalary), "money", kBlue, true}});

    const QString searchText = c->searchController ? c->searchController->text() : QString();
    // The text differs when the controller changed it, not when the user is typing. Setting an
    // equal text would still move the cursor to the end in the middle of a word; the blocker keeps
    // the change from starting a search.
    if (m_search->text() != searchText) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(searchText);
    }

    // While a report is printing, the button is disabled and loses its icon, so a second click
    // cannot start another report.
    m_print->setEnabled(!c->isPrinting);
    m_print->setText(c->isPrinting ? trKey("258") : trKey("1321"));
    m_print->setAccessibleName(m_print->text());
    m_print->setIcon(c->isPrinting ? QIcon() : kit_icons::icon(QStringLiteral("print"), Qt::white));

    {
        const QSignalBlocker quiet(m_department);
        m_department->clear();
        m_department->setPlaceholderText(trKey("844"));
        m_department->addItem(trKey("845"), QVariant());
        // Zero is the entry for all departments. With a department selected, the index starts at
        // -1, so a name no longer in the list shows the placeholder instead of claiming that all
        // are shown.
        int current = c->selectedDepartment ? -1 : 0;
        for (const QString &name : c->getUniqueDepartments()) {
            // The translated name is for reading and the stored name is the item's data; the
            // filter and the comparison below both work on the stored one. With departments A and
            // B and B selected, the list holds three items after B is added, so the index becomes
            // 2.
            m_department->addItem(shownBuiltIn(name), name);
            if (c->selectedDepartment == name)
                current = m_department->count() - 1;
        }
        m_department->setCurrentIndex(current);
    }
    {
        const QSignalBlocker quiet(m_status);
        m_status->clear();
        m_status->setPlaceholderText(trKey("846"));
        m_status->addItem(trKey("847"), QVariant());
        // The codes are fixed here, so the index can start at the entry for all statuses; it stays
        // there when no status is selected.
        int current = 0;
        for (const char *code : {"active", "inactive", "terminated"}) {
            m_status->addItem(LocalEmployeesViewControllerImp::getEmployeeStatusText(QString::fromLatin1(code)),
                              QString::fromLatin1(code));
            if (c->selectedStatus == QLatin1String(code))
                current = m_status->count() - 1;
        }
        m_status->setCurrentIndex(current);
    }

    // The branch column is an administrator's, on the server's register.
    const bool branchColumn = c->showsBranchColumn();
    if (m_branchFilter) {
        m_branchFilter->rebuild();
        if (m_branchFilter->comboBox())
            m_branchFilter->comboBox()->setAccessibleName(trKey("95"));
    }
    // The order of these titles is the order of the cells built for each row further down. A
    // column added here needs its cell there, under the same condition.
    QStringList titles{QStringLiteral("#"), trKey("872"), trKey("1323")};
    if (branchColumn)
        titles << trKey("95");
    titles << trKey("813") << trKey("869");
    // The headers are made again only when they read differently (a language, the branch column).
    if (titles != m_headerTitles) {
        m_headerTitles = titles;
        QList<QWidget *> headers;
        for (const QString &title : titles)
            headers << cell(title);
        // The old rows are emptied first, so that rows with the former number of cells do not
        // stand under the new headers.
        m_table->setRows({});
        m_table->setHeaders(headers);
    }
    // The table draws the rows in view from their data; no widget per row.
    auto shown = std::make_shared<const std::vector<EmployeeModel>>(c->filteredEmployees);
    const QPixmap currency = currencySign(20);
    QFont bold = m_table->font();
    bold.setBold(true);
    QFont small = m_table->font();
    small.setPixelSize(11);
    // The function outlives this call, so everything it needs is captured by value or shared. The
    // currency picture and the fonts are made once outside it and not for each row.
    m_table->setRowCells(int(shown->size()), [this, c, shown, branchColumn, currency, bold, small](int index) {
        // The row's buttons share the row's own copy.
        const auto e = std::make_shared<const EmployeeModel>((*shown)[size_t(index)]);
        CellPart photo = table_cells::action(QString(), kit_style::kSlate, trKey("836"), [this, e] { _showImageDialog(*e); });
        // Drawing a row can start the download of its photo; the person icon stands in until
        // fetchPhoto() calls rebuild().
        photo.picture = rowAvatar(*e);
        photo.iconSize = 36;
        CellPart en = table_cells::textPart(e->nameEn.value_or(QString()), QColor(0x75, 0x75, 0x75), small);
        en.newLine = true;
        const TableCell who{{photo, table_cells::textPart(e->nameAr.value_or(QString()), {}, bold), en}};

        CellPart allowances = table_cells::textPart(
            trKey("1325") + QStringLiteral(" : ")
                + employee_reports::wholeAmount(LocalEmployeesViewControllerImp::calculateTotalAllowances(*e)),
            QColor(0x43, 0xA0, 0x47));
        allowances.newLine = true;
        const TableCell pay{{table_cells::textPart(salaryText(e->basicSalary)), table_cells::picture(currency, 20),
                             allowances}};

        // Deletion needs only the id, so its button keeps that, while the details, edit and photo
        // actions share the record itself.
        const QString id = e->id.value_or(QString());
        const TableCell actions = table_cells::actions(
            {drawnAction(QStringLiteral("notes"), kBlue, trKey("585"), [this, e] { _showEmployeeDetailsDialog(*e); }),
             drawnAction(QStringLiteral("edit"), QColor(0xFB, 0x8C, 0x00), trKey("32"), [this, e] { m_controller->goToEdit(*e); }),
             drawnAction(QStringLiteral("delete"), kit_style::kRed, trKey("34"), [this, id] { confirmDelete(id); })});

        // The cells follow the titles set above: five without the branch column, six with it, and
        // the branch stands between the pay and the status in both lists.
        TableRow row{table_cells::text(e->id.value_or(QString())), who, pay};
        if (branchColumn)
            row << table_cells::text(c->branchNameOf(*e));
        row << TableCell{{drawnBadge(LocalEmployeesViewControllerImp::getEmployeeStatusText(e->employeeStatus),
                                    statusColour(e->employeeStatus), bold)}}
            << actions;
        return row;
    });
}

QPixmap LocalEmployeesView::rowAvatar(const EmployeeModel &e)
{
    // Each photo is read and rounded once per visit, not at every row drawn.
    const QString key = e.image.value_or(QString());
    if (const auto found = m_avatars.constFind(key); found != m_avatars.constEnd())
        return *found;
    const QPixmap picture = pictureOf(e);
    // The icon is returned without being stored. A missing picture may still be on its way, and a
    // stored icon would hide the photo once it arrives.
    if (picture.isNull())
        return avatar(picture, 36, kit_style::kSlate);
    return *m_avatars.insert(key, avatar(picture, 36, kit_style::kSlate));
}

// Answers at once and never waits for the network. A null result means there is no photo, it could
// not be read, or it is still being fetched; in the last case fetchPhoto() redraws the page later
// and the next call finds the picture.
QPixmap LocalEmployeesView::pictureOf(const EmployeeModel &e)
{
    if (!e.image || e.image->isEmpty())
        return {};
    // Here the stored text is a path on this machine, so it is read directly and the download and
    // its store are skipped.
    if (m_controller->photosAreStationFiles())
        return QPixmap(*e.image);
    // A failed download is stored as a null picture, and finding one here also ends the search.
    // That is what keeps it from being requested again.
    const auto found = m_photos.constFind(*e.image);
    if (found != m_photos.constEnd())
        return *found;
    if (!m_fetching.contains(*e.image)) {
        // The name is noted before the call, because the coroutine starts running inside it. Ten
        // redraws while the answer is pending then make one request.
        m_fetching.insert(*e.image);
        fetchPhoto(*e.image);
    }
    return {};
}

// The name is taken by value because the coroutine goes on after the caller has returned, when a
// reference could point to a string that is gone.
QCoro::Task<> LocalEmployeesView::fetchPhoto(QString name)
{
    Crud *crud = Crud::find();
    if (!crud)
        co_return;
    // The page can be closed while the bytes are on their way. After the wait, members are reached
    // through this pointer, and only once it has been tested.
    QPointer<LocalEmployeesView> self(this);
    auto fetching = crud->getBytes(AppLink::imageEmployee() + QLatin1Char('/') + name);
    const BytesResult bytes = co_await fetching;
    if (!self)
        co_return;
    QPixmap picture;
    // Another kind of result, or bytes that are no readable image, leaves the picture null, and it
    // is stored in that state below.
    if (const QByteArray *data = std::get_if<QByteArray>(&bytes))
        picture.loadFromData(*data);
    // A picture that cannot be had is not asked for again: the person icon stands.
    self->m_photos.insert(name, picture);
    // Without a picture the rows would look the same, so the redraw is skipped. With one,
    // rebuild() leads back through rowAvatar() to the entry just stored.
    if (!picture.isNull())
        self->rebuild();
}

// Asks before deleting and names the employee in the question. The name is looked up by id in the
// controller's full list, so the active filter does not matter; if the id is not found, the
// question is asked with an empty name.
void LocalEmployeesView::confirmDelete(const QString &id)
{
    Dialogs *dialogs = Dialogs::current();
    QString name;
    for (const EmployeeModel &e : m_controller->employees)
        if (e.id.value_or(QString()) == id)
            name = translateDatabase(e.nameAr.value_or(QString()), e.nameEn.value_or(QString()));
    // Without a dialog service nobody can confirm, so nothing is deleted.
    if (!dialogs || !dialogs->confirm(trKey("125"), delete_question::naming("848", name), trKey("34"), trKey("141")))
        return;
    m_controller->deleteEmployee(id);
}

// Shows one record, read only. The values are copied into labels while the dialog is built, so the
// record is not needed after this returns; open() does not wait for the dialog to close.
void LocalEmployeesView::_showEmployeeDetailsDialog(const EmployeeModel &e)
{
    auto *d = new QDialog(window());
    // Nothing keeps a pointer to the dialog, so closing it has to delete it. The close button
    // works through reject(), which honours this flag as well.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    d->setWindowTitle(trKey("585"));
    const QSize area = window() ? window()->size() : QSize(1000, 700);
    // The size follows the main window: 1200 x 800 gives 1080 x 640.
    d->resize(area.width() * 9 / 10, area.height() * 8 / 10);
    auto *v = new QVBoxLayout(d);
    v->setContentsMargins(0, 0, 0, 0);

    auto *header = new QFrame;
    header->setObjectName(QStringLiteral("detailsHeader"));
    header->setStyleSheet(kit_style::whiteLabelBandSheet(QStringLiteral("#detailsHeader"), QStringLiteral("#3498DB")));
    auto *hh = new QHBoxLayout(header);
    auto *photo = new QLabel;
    photo->setPixmap(avatar(pictureOf(e), 64, Qt::white));
    hh->addWidget(photo);
    auto *names = new QVBoxLayout;
    auto *ar = new QLabel(e.nameAr.value_or(QString()));
    ar->setFont(kit_style::font(16, QFont::Bold));
    auto *en = new QLabel(e.nameEn.value_or(QString()));
    auto *code = new QLabel(trKey("1326") + QStringLiteral(" : ") + e.employeeCode.value_or(QString()));
    for (QLabel *l : {ar, en, code}) {
        alignToStart(l);
        names->addWidget(l);
    }
    hh->addLayout(names, 1);
    auto *close = new QToolButton;
    close->setIcon(kit_icons::icon(QStringLiteral("cancel"), Qt::white, 24));
    close->setAutoRaise(true);
    close->setAccessibleName(trKey("152"));
    connect(close, &QToolButton::clicked, d, &QDialog::reject);
    hh->addWidget(close, 0, Qt::AlignTop);
    v->addWidget(header);

    auto *body = new QWidget;
    auto *bv = new QVBoxLayout(body);
    const auto text = [](const OptText &value) { return value.value_or(QString()); };
    // Gender is absent, known or something else; both the first and the last case give an empty
    // string and so the placeholder of detailRow().
    const QString gender = e.gender ? (*e.gender == QLatin1String("male") ? trKey("794") : *e.gender == QLatin1String("female") ? trKey("795") : QString()) : QString();
    bv->addWidget(detailSection(trKey("783"),
                                {detailRow(trKey("72"), text(e.email)), detailRow(trKey("1097"), text(e.phone)),
                                 detailRow(trKey("784"), text(e.address)), detailRow(trKey("785"), text(e.nationalId)),
                                 detailRow(trKey("801"), text(e.birthDate)), detailRow(trKey("793"), gender),
                                 detailRow(trKey("796"), pick(text(e.maritalStatus), {{"single", "797"}, {"married", "798"},
                                                                                      {"divorced", "799"}, {"widowed", "800"}})),
                                 detailRow(trKey("786"), text(e.nationality))}));
    bv->addWidget(detailSection(
        trKey("1327"),
        {detailRow(trKey("805"), shownBuiltIn(text(e.departmentName))), detailRow(trKey("806"), shownBuiltIn(text(e.positionName))),
         detailRow(trKey("808"), text(e.hireDate)),
         detailRow(trKey("809"), pick(text(e.contractType), {{"permanent", "810"}, {"temporary", "811"}, {"contract", "812"}})),
         detailRow(trKey("813"), pick(text(e.employeeStatus), {{"active", "723"}, {"inactive", "724"}, {"terminated", "725"}})),
         detailRow(trKey("787"), pick(text(e.qualification), {{"highSchool", "788"}, {"diploma", "789"}, {"bachelor", "790"},
                                                               {"master", "791"}, {"phd", "792"}})),
         detailRow(trKey("814"), text(e.experience))}));
    bv->addWidget(detailSection(
        trKey("1328"),
        {detailRow(trKey("807"), salaryText(e.basicSalary)),
         detailRow(trKey("1329"), money_round::text(LocalEmployeesViewControllerImp::calculateTotalAllowances(e))),
         detailRow(trKey("817"), text(e.bankAccount)), detailRow(trKey("818"), text(e.iban))}));
    // An employee without allowances gets no section at all, rather than an empty table.
    if (!e.allowances.empty()) {
        QList<QWidget *> heads{cell(trKey("1332"), {}, true), cell(trKey("280"), {}, true), cell(trKey("868"), {}, true)};
        QList<QList<QWidget *>> rows;
        for (const EmployeeAllowanceModel &a : e.allowances) {
            // Any type other than "fixed", a missing one included, is shown as a percentage: an
            // amount of "10" reads "10 %", while a fixed one has no percent sign.
            const bool fixed = a.allowanceType.value_or(QString()) == QLatin1String("fixed");
            // Only the value 1 counts as active, so a missing flag shows the inactive badge.
            const bool active = a.isActive.value_or(0) == 1;
            rows << QList<QWidget *>{cell(trKey(fixed ? "1333" : "1237")),
                                     cell(a.allowanceAmount.value_or(QStringLiteral("0")) + (fixed ? QStringLiteral(" ") : QStringLiteral(" %"))),
                                     centredCell(badge(trKey(active ? "723" : "724"), active ? QColor(0x43, 0xA0, 0x47) : kit_style::kRed))};
        }
        auto *table = new CustomDataTable(heads, rows);
        auto *section = new QWidget;
        auto *sv = new QVBoxLayout(section);
        sv->setContentsMargins(0, 0, 0, 12);
        auto *title = new QLabel(trKey("1331"));
        title->setFont(kit_style::font(13, QFont::Bold));
        title->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#3498DB")));
        sv->addWidget(title);
        sv->addWidget(table);
        bv->addWidget(section);
    }
    bv->addWidget(detailSection(trKey("1330"), {detailRow(trKey("820"), text(e.emergencyContact)),
                                                detailRow(trKey("821"), text(e.emergencyPhone))}));
    // The note goes into the section as a plain label without a caption, and an empty note leaves
    // the section out.
    if (e.notes && !e.notes->isEmpty()) {
        auto *notes = new QLabel(*e.notes);
        notes->setWordWrap(true);
        notes->setStyleSheet(kit_style::notesBoxSheet());
        bv->addWidget(detailSection(trKey("513"), {notes}));
    }
    bv->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    v->addWidget(scroll, 1);
    d->open();
}

// Shows one of three things: a grey panel when the record names no image, a red panel when no
// picture can be shown for the name, or the picture in a ZoomView. Like the details dialog, it
// deletes itself on closing and does not block the caller.
void LocalEmployeesView::_showImageDialog(const EmployeeModel &e)
{
    auto *d = new QDialog(window());
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    const QString name = e.nameAr ? *e.nameAr : e.nameEn ? *e.nameEn : trKey("457");
    d->setWindowTitle(trKey("849") + name);
    const QSize area = window() ? window()->size() : QSize(1000, 700);
    // A maximum and not a fixed size: the dialog takes the size its content asks for, so the small
    // panels do not open in a huge window.
    d->setMaximumSize(area.width() * 9 / 10, area.height() * 9 / 10);
    auto *v = new QVBoxLayout(d);
    v->setContentsMargins(0, 0, 0, 8);
    auto *band = new QFrame;
    band->setObjectName(QStringLiteral("photoBand"));
    band->setStyleSheet(kit_style::whiteLabelBandSheet(QStringLiteral("#photoBand"), QStringLiteral("#3498DB"), true));
    auto *bh = new QHBoxLayout(band);
    auto *title = new QLabel(trKey("849") + name);
    bh->addWidget(title, 1);
    auto *close = new QToolButton;
    close->setIcon(kit_icons::icon(QStringLiteral("cancel"), Qt::white, 22));
    close->setAutoRaise(true);
    close->setAccessibleName(trKey("152"));
    connect(close, &QToolButton::clicked, d, &QDialog::reject);
    bh->addWidget(close);
    v->addWidget(band);

    // Builds the box shown in place of a picture. The first line takes the colour of the icon as
    // the message, and the lines after it are small and grey.
    auto panel = [](int height, const QString &icon, const QColor &colour, QStringList lines) {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("photoPanel"));
        box->setFixedHeight(height);
        box->setStyleSheet(kit_style::framedSheet(QStringLiteral("#photoPanel"), QStringLiteral("#F5F5F5"), QStringLiteral("#BDBDBD"), 8));
        auto *pv = new QVBoxLayout(box);
        auto *i = new QLabel;
        i->setPixmap(kit_icons::icon(icon, colour, 64).pixmap(64, 64));
        i->setAlignment(Qt::AlignCenter);
        pv->addWidget(i);
        for (int k = 0; k < lines.size(); ++k) {
            auto *l = new QLabel(lines[k]);
            l->setAlignment(Qt::AlignCenter);
            l->setStyleSheet(k == 0 ? kit_style::textColorSheet(colour) : kit_style::spacedSmallTextSheet(QStringLiteral("#9E9E9E")));
            pv->addWidget(l);
        }
        return box;
    };
    if (!e.image) {
        v->addWidget(panel(300, QStringLiteral("person"), QColor(0x9E, 0x9E, 0x9E), {trKey("854")}));
    } else {
        const QPixmap picture = pictureOf(e);
        if (picture.isNull()) {
            v->addWidget(panel(250, QStringLiteral("image"), kit_style::kRed, {trKey("851"), trKey("852")}));
        } else {
            auto *view = new ZoomView(picture);
            // The minimum shrinks with a small main window. At 1000 x 700 it is 640 x 420, and at
            // 700 x 500 it is 560 x 300.
            view->setMinimumSize(qMin(area.width() * 8 / 10, 640), qMin(area.height() * 6 / 10, 420));
            view->setAccessibleName(trKey("836"));
            v->addWidget(view, 1);
        }
        auto *hint = new QLabel(trKey("853"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setStyleSheet(kit_style::spacedSmallTextSheet(QStringLiteral("#9E9E9E")));
        v->addWidget(hint);
    }
    auto *closeButton = new IconTextButton(kit_icons::icon(QStringLiteral("cancel"), Qt::white), trKey("152"));
    closeButton->setStyleSheet(kit_style::payrollButtonSheet(QColor(0x61, 0x61, 0x61)));
    connect(closeButton, &QPushButton::clicked, d, &QDialog::reject);
    v->addWidget(closeButton, 0, Qt::AlignCenter);
    d->open();
}

// Callers must allow for null, since the controller can go before the page, the case rebuild()
// tests for.
LocalEmployeesViewControllerImp *LocalEmployeesView::controller() const
{
    return m_controller;
}
