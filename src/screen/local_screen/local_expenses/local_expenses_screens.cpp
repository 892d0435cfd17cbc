/*
 * Shows the expense list and the add and edit forms, for the local and the online mode alike: the
 * controller type and the frame maker handed to the constructor decide the mode. In both screens
 * build() makes the widgets, retranslate() gives them their texts and ends in rebuild(), which
 * copies the controller's state into them. What the user does is written to the controller, whose
 * updated signal runs rebuild() again. Invoices are fetched in coroutines that hold the screen by
 * QPointer and check it after a wait, since the user may have left by then.
 */
#include "screen/local_screen/local_expenses/local_expenses_screens.h"

#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "controller/online_controller/online_expenses_controller/online_expenses_controller.h"
#include "platform/ui/page_question.h"
#include "widget/general/branch_filter_widget.h"
#include "widget/general/branch_selector_widget.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/local_time.h"
#include "core/functions/money.h"
#include "platform/number_text.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "widget/general/ui_texts.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/drop_area.h"
#include "widget/general/elided_label.h"
#include "widget/general/form_cells.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_back_office.h"
#include "widget/general/leading_edge.h"
#include "widget/items/catalogue_cells.h"

#include <QComboBox>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QPointer>
#include <QDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

using catalogue_cells::cellText;

namespace {

// Puts a left-to-right mark (U+200E) at both ends, so that the numbers between them read as one
// left-to-right run. Without it a date and a time parted by a space would swap places in a
// right-to-left line.
QString ltr(const QString &t)
{
    return QChar(0x200E) + t + QChar(0x200E);
}

// Day, month and year without leading zeros: 5 March 2024 gives "5/3/2024". With no date, `none`
// is shown as it is, without the marks.
QString dayText(const std::optional<QDate> &d, const QString &none)
{
    return d ? ltr(QStringLiteral("%1/%2/%3").arg(d->day()).arg(d->month()).arg(d->year())) : none;
}

// The system date picker over 2000 to the last day given; nothing on cancel.
std::optional<QDate> pickDay(QWidget *parent, const std::optional<QDate> &current, const QDate &last)
{
    // With no date chosen yet the picker opens on today.
    return pickDateInDialog(parent, trKey("231"), QDate(2000, 1, 1), last, current.value_or(QDate::currentDate()));
}

// Made without a text, because retranslate() sets it and sets it anew when the language changes.
QLabel *caption()
{
    auto *l = new QLabel;
    l->setFont(kit_style::font(9, QFont::DemiBold));
    return l;
}

// Starts hidden, so an error label takes no room in its column until showError() has a message for
// it.
QLabel *errorLabel()
{
    auto *l = new QLabel;
    l->setStyleSheet(kit_style::expenseErrorSheet());
    l->setVisible(false);
    return l;
}

// An empty message hides the label, so one call serves both to show an error and to take it away.
void showError(QLabel *l, const QString &message)
{
    l->setText(message);
    l->setVisible(!message.isEmpty());
}

// The returned widget has no parent until the caller adds it to a layout; from here on it owns the
// caption, the field and the error label.
QWidget *stacked(QLabel *top, QWidget *field, QLabel *error = nullptr)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(top);
    v->addWidget(field);
    if (error)
        v->addWidget(error);
    return w;
}

// The picture of the file, or nothing when it cannot be drawn (a PDF, a missing file).
QPixmap pictureOf(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// Runs its own event loop and returns once the dialog is closed, so the dialog can live on the
// stack and takes its children with it. A null pixmap is allowed and shows a text in place of the
// picture.
void showPictureDialog(QWidget *parent, const QString &title, const QPixmap &pixmap)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.resize(500, 600);
    auto *v = new QVBoxLayout(&dialog);
    auto *band = new QLabel(title);
    band->setStyleSheet(kit_style::expenseFileBandSheet());
    v->addWidget(band);
    auto *picture = new QLabel;
    picture->setAlignment(Qt::AlignCenter);
    if (pixmap.isNull()) {
        picture->setText(trKey("886"));
        picture->setMinimumHeight(200);
        picture->setStyleSheet(kit_style::roundedEmptyPictureSheet());
    } else {
        // Fits the picture inside 460 x 500 and keeps its shape: 920 x 500 becomes 460 x 250.
        // Smaller pictures are enlarged by the same rule.
        picture->setPixmap(pixmap.scaled(460, 500, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    v->addWidget(picture, 1);
    auto *close = new QPushButton(trKey("152"));
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    v->addWidget(close, 0, Qt::AlignRight);
    page_question::exec(&dialog);
}

void showFileDialog(QWidget *parent, const QString &title, const QString &path)
{
    showPictureDialog(parent, title, pictureOf(path));
}

// A missing value reads as an empty string, so callers need one isEmpty() test for both cases.
QString text(const OptText &v)
{
    return v.value_or(QString());
}

// A stored invoice: a PDF opens in the system's viewer, a picture in the dialog.
QCoro::Task<void> openInvoice(QPointer<QWidget> parent, QPointer<LocalViewExpensesControllerImp> controller,
                              ExpensesModel expense, QString title)
{
    // Kept in the coroutine's frame, so the address given to the controller stays valid while the
    // fetch is waited for.
    bool openedAsPdf = false;
    QCoro::Task<std::optional<QByteArray>> fetching = controller->invoiceOf(expense, &openedAsPdf);
    const std::optional<QByteArray> bytes = co_await fetching;
    // The screen may have been closed during the wait, so `parent` is tested before it is used. A
    // PDF ends here too, known by the flag or by its bytes. When no bytes came the code goes on
    // with a null picture, and the dialog says so in words.
    if (!parent || openedAsPdf || (bytes && expense_invoice::isPdf(*bytes)))
        co_return;
    QPixmap picture;
    if (bytes)
        picture.loadFromData(*bytes);
    showPictureDialog(parent, title, picture);
}

} // namespace

// ---------------------------------------------------------------------------------------
// The list

LocalExpensesView::LocalExpensesView(QWidget *parent)
    : LocalExpensesView(std::in_place_type<LocalViewExpensesControllerImp>, &MainLayoutFrame::localScreen, parent)
{
}

// The same view over the online controller and the online frame; rows, filters and dialogs are
// shared with the local list.
Page *LocalExpensesView::createOnline(const QVariantMap &)
{
    return new LocalExpensesView(std::in_place_type<OnlineExpensesViewControllerImp>, &MainLayoutFrame::online, nullptr);
}

// Makes each widget once. The lambdas take the controller as `c` and write the user's choices into
// it; nothing is kept in the widgets that rebuild() could not read back from the controller.
void LocalExpensesView::build(MainLayoutFrame::Maker makeFrame)
{
    LocalViewExpensesControllerImp *c = m_controller;

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("filters"));
    card->setStyleSheet(kit_style::whiteFramedCardSheet(QStringLiteral("filters")));
    auto *cv = new QVBoxLayout(card);
    m_filterTitle = new QLabel;
    m_filterTitle->setFont(kit_style::font(12, QFont::Bold));
    cv->addWidget(m_filterTitle);
    m_from = new QPushButton;
    m_to = new QPushButton;
    for (QPushButton *b : {m_from, m_to}) {
        b->setMinimumHeight(38);
        b->setIcon(kit_icons::icon(QStringLiteral("calendar"), kit_style::kGreyText, 18));
    }
    connect(m_from, &QPushButton::clicked, this, [this] { chooseDate(true); });
    connect(m_to, &QPushButton::clicked, this, [this] { chooseDate(false); });
    m_category = new QComboBox;
    m_category->setMinimumHeight(38);
    // `activated` fires for the user's choice alone. rebuild() empties and refills this box, and
    // with currentIndexChanged each refill would filter again, which could signal an update and
    // start another rebuild. The first entry carries no data, so choosing it gives nullopt,
    // meaning no category filter.
    connect(m_category, &QComboBox::activated, this, [this, c](int index) {
        const QVariant value = m_category->itemData(index);
        c->selectedCategory = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
        c->filter();
    });
    m_clear = new QPushButton;
    m_clear->setMinimumHeight(38);
    connect(m_clear, &QPushButton::clicked, this, [c] { c->clearFilters(); });
    m_fromCaption = caption();
    m_toCaption = caption();
    m_categoryCaption = caption();
    auto *row = new QHBoxLayout;
    row->addWidget(stacked(m_fromCaption, m_from), 1);
    row->addWidget(stacked(m_toCaption, m_to), 1);
    row->addWidget(stacked(m_categoryCaption, m_category), 2);
    // No source means no branch filter in the row; rebuild() tests m_branchFilter for that reason.
    if (BranchesMixinBase *branches = c->branchFilterSource()) {
        m_branchFilter = new BranchFilterWidget(
            *branches, *c, [c] { return c->branchFilterValue(); }, [c](const QString &value) { c->applyBranchFilter(value); });
        row->addWidget(m_branchFilter, 2, Qt::AlignBottom);
    }
    // Aligned to the bottom so that the button stands level with the fields, which have a caption
    // above them.
    row->addWidget(m_clear, 1, Qt::AlignBottom);
    cv->addLayout(row);
    m_strip = new QWidget;
    auto *strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(0, 0, 0, 0);
    m_countCaption = caption();
    m_count = new QLabel;
    m_count->setFont(kit_style::font(12, QFont::Bold));
    m_totalCaption = caption();
    m_total = new QLabel;
    m_total->setFont(kit_style::font(12, QFont::Bold));
    strip->addWidget(m_countCaption);
    strip->addWidget(m_count);
    strip->addSpacing(24);
    strip->addWidget(m_totalCaption);
    strip->addWidget(m_total);
    strip->addWidget(new DynamicCurrencyImage(20, 20));
    strip->addStretch(1);
    cv->addWidget(m_strip);

    m_print = new QPushButton;
    m_print->setMinimumHeight(38);
    m_print->setIcon(kit_icons::icon(QStringLiteral("print"), Qt::white, 18));
    m_print->setStyleSheet(kit_style::backOfficeButtonSheet(QStringLiteral("#64748B"), 8, QStringLiteral("6px 14px")));
    connect(m_print, &QPushButton::clicked, this, [c] { c->printExpensesReport(); });

    m_table = new CustomTableViewScreen([c](const QString &t) { c->search(t); }, [c] { c->goToAddExpense(); }, QString(), true,
                                        true, {}, {});
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(card);
    column->addWidget(m_print, 0, Qt::AlignRight);
    column->addWidget(m_table, 1);
    // The overlay wraps the whole content and follows the controller's status, which rebuild()
    // hands to it; its read-again action repeats getData().
    m_overlay = new HandlingDataView(c->statusRequest, content);
    m_overlay->setReadAgain([this] { m_controller->getData(); });
    m_frame = makeFrame(m_overlay, FrameOptions{true, trKey("433"), {}, nullptr}, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    connect(c, &Controller::updated, this, &LocalExpensesView::rebuild);
    // Scrolled near the last rows read: the next page.
    connect(m_table->table(), &CustomDataTable::endReached, this, [c] { c->showMore(); });
    // Must come last: it ends in a rebuild(), which uses the widgets, the overlay and the table
    // made above.
    retranslate();
}

// Reads the records again instead of showing the rows held, which may have changed while another
// page was in front.
void LocalExpensesView::shownAgain()
{
    m_controller->getData();
}

void LocalExpensesView::chooseDate(bool from)
{
    // A reference into the controller, so one path serves both ends of the period. On cancel
    // neither the date nor the list is touched.
    std::optional<QDate> &target = from ? m_controller->fromDate : m_controller->toDate;
    if (const auto day = pickDay(this, target, QDate::currentDate())) {
        target = day;
        m_controller->filter();
    }
}

// Sets the texts that do not depend on the state. The date buttons, category names, print button
// and table headers follow in redraw(); a plain rebuild() would skip the headers while the list's
// generation is unchanged.
void LocalExpensesView::retranslate()
{
    m_frame->setTitle(trKey("433"));
    m_filterTitle->setText(trKey("1310"));
    m_fromCaption->setText(trKey("1313"));
    m_toCaption->setText(trKey("1315"));
    m_categoryCaption->setText(trKey("94"));
    m_category->setAccessibleName(trKey("94"));
    m_clear->setText(trKey("318"));
    m_countCaption->setText(trKey("1035"));
    m_totalCaption->setText(trKey("1216"));
    m_table->setAddButtonText(trKey("434"));
    m_table->searchField()->setPlaceholderText(trKey("60"));
    redraw();
}

void LocalExpensesView::showInvoice(const ExpensesModel &expense)
{
    const QString title = expense.expenseTitle ? text(expense.expenseTitle) : trKey("887");
    // Where invoices are files on this station, `expenseInvoice` is a path and a picture is read
    // from it directly. A PDF, or an invoice held elsewhere, goes through openInvoice().
    if (m_controller->backend().invoicesAreStationFiles() && !text(expense.expenseInvoice).endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        showFileDialog(this, title, text(expense.expenseInvoice));
        return;
    }
    // The task is not waited for: the coroutine runs on by itself after this method returns, with
    // its own copy of the record and the title.
    openInvoice(this, m_controller, expense, title);
}

// Called by the table for the rows it draws, so it must return at once: it gives what is known now
// and starts the reading of a picture not yet asked for. With no invoice the cell is a plain icon
// without an action; otherwise it is a button, whether or not the thumbnail has come.
TableCell LocalExpensesView::invoiceCell(const ExpensesModel &e)
{
    const QString stored = text(e.expenseInvoice);
    if (stored.isEmpty())
        return TableCell{{table_cells::icon(QStringLiteral("receipt"), kit_style::kGreyText, 22)}};
    QPixmap picture;
    QString icon = QStringLiteral("image");
    if (stored.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        icon = QStringLiteral("notes");  // a document, opened in the system's viewer
    } else if (m_thumbnails.contains(stored)) {
        // May be a null pixmap, when the file was read but could not be decoded. The cell then
        // keeps the "image" icon and the button still works.
        picture = m_thumbnails.value(stored);
    } else {
        icon = QStringLiteral("receipt");  // while it loads
        if (!m_fetching.contains(stored)) {
            // Each picture is read and made small once, away from the interface thread; the
            // rows are drawn again when it has come. A long scroll keeps a bounded number.
            if (m_fetching.size() >= 400) {
                // Names stay in m_fetching after their picture has come, so its size counts the
                // pictures asked for, not those under way. At the 401st both sets are emptied
                // together; clearing the thumbnails alone would leave names marked as asked for,
                // and their pictures would not be read again.
                m_fetching.clear();
                m_thumbnails.clear();
            }
            m_fetching.insert(stored);
            // Everything is passed as a parameter and nothing captured: parameters are copied into
            // the coroutine's frame, while captures would die with this temporary lambda at the
            // first wait. `self` can be used before that wait, because the body runs straight on
            // from the call.
            [](QPointer<LocalExpensesView> self, QString name, bool fetched) -> QCoro::Task<> {
                std::optional<QByteArray> bytes;
                if (fetched) {
                    QCoro::Task<std::optional<QByteArray>> fetching = self->m_controller->backend().invoiceBytes(name);
                    bytes = co_await fetching;
                    if (!self)
                        co_return;
                }
                // The worker handles a QImage, since a QPixmap belongs to the interface thread;
                // the conversion is made after the wait, back on that thread. `bytes` and `name`
                // are copied, so the worker does not depend on the screen.
                QFuture<QImage> making = QtConcurrent::run([bytes, name, fetched] {
                    QImage image;
                    if (fetched && bytes)
                        image.loadFromData(*bytes);
                    else if (!fetched)
                        image = QImageReader(name).read();
                    // Scaled until the shorter side is 40, so the picture covers the whole square:
                    // 800 x 400 becomes 80 x 40, and the button below takes the left 40 x 40 of
                    // it.
                    return image.isNull() ? image : image.scaled(40, 40, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
                });
                const QImage image = co_await making;
                if (!self)
                    co_return;
                // Stored even when null, so that a picture which cannot be decoded is not left on
                // the loading icon.
                self->m_thumbnails.insert(name, QPixmap::fromImage(image));
                self->redraw();
            }(this, stored, !m_controller->backend().invoicesAreStationFiles());
        }
    }
    CellPart button = table_cells::action(icon, kit_style::kGreyText, trKey("887"), [this, e] { showInvoice(e); });
    button.iconSize = picture.isNull() ? 24 : 40;
    if (!picture.isNull())
        button.picture = picture.copy(QRect(QPoint(0, 0), QSize(40, 40)));
    return TableCell{{button}};
}

// Deletes nothing without a yes; when there is no current Dialogs object to ask with, that also
// counts as a no.
void LocalExpensesView::confirmDelete(const QString &id, const QString &title)
{
    Dialogs *dialogs = Dialogs::current();
    if (!dialogs || !dialogs->confirm(trKey("14"), ui_texts::deleteQuestion(title), trKey("34"), trKey("141")))
        return;
    m_controller->deleteExpense(id);
}

// Runs after each controller update, so it must not call back into filter() or getData(). The
// filter bar is refreshed each time; the table takes a short path when rows were only added.
void LocalExpensesView::rebuild()
{
    LocalViewExpensesControllerImp *c = m_controller;
    m_overlay->setStatusRequest(c->statusRequest);
    m_from->setText(dayText(c->fromDate, trKey("1314")));
    m_to->setText(dayText(c->toDate, trKey("1314")));
    m_from->setAccessibleName(trKey("1313"));
    m_to->setAccessibleName(trKey("1315"));
    // Refilled each time, as the categories on offer come from the controller. Entries show the
    // display name but carry the stored value, which is what the filter compares and what finds
    // the chosen entry again below.
    m_category->clear();
    m_category->addItem(trKey("1312"));
    for (const QString &stored : c->getAvailableCategories())
        m_category->addItem(expense_categories::displayName(stored), stored);
    // findData() gives -1 for a category no longer on offer; max() turns that into 0, the entry
    // for all categories.
    m_category->setCurrentIndex(c->selectedCategory ? std::max(0, m_category->findData(*c->selectedCategory)) : 0);
    m_strip->setVisible(c->matchCount() > 0);
    m_count->setText(QString::number(c->matchCount()));
    m_total->setText(money_round::text(c->getTotalAmount()));
    m_print->setEnabled(!c->isPrinting);
    m_print->setText(c->isPrinting ? trKey("258") : trKey("682"));
    // The accessible name stays that of the action, while the visible text changes during
    // printing.
    m_print->setAccessibleName(trKey("682"));
    if (m_branchFilter) {
        m_branchFilter->rebuild();
        if (m_branchFilter->comboBox())
            m_branchFilter->comboBox()->setAccessibleName(trKey("95"));
    }

    // The next page read: its rows join the end of those drawn.
    const int count = int(c->filteredExpenses.size());
    // An unchanged generation with no fewer rows means the rows drawn still hold, so only the
    // difference is added: with 50 shown and 80 held, 30 are appended and the scroll position is
    // not disturbed by a new table. A new generation or a shorter list falls through to the full
    // path.
    if (c->listGeneration() == m_shownGeneration && count >= m_shownCount) {
        m_table->appendRows(count - m_shownCount);
        // A page read again: its blank rows are drawn.
        m_table->table()->update();
        m_shownCount = count;
        return;
    }
    m_shownGeneration = c->listGeneration();
    m_shownCount = count;
    QList<QWidget *> headers;
    for (const char *key : {"45", "892", "94", "280", "231", "887", "32", "34"})
        headers << cellText(trKey(key));
    m_table->setHeaders(headers);
    // The table draws the rows in view from the controller's records.
    m_table->setRowCells(count, [this, c](int row) -> TableRow {
        // Asked for at drawing time, so the record is the one held now. A row whose record is not
        // held is drawn blank until its page is read.
        const ExpensesModel *held = c->expenseAt(row);
        if (!held)
            return {};
        const ExpensesModel &e = *held;
        const QString id = text(e.id);
        CellPart title = table_cells::textPart(text(e.expenseTitle));
        title.maxWidth = 150;
        const QString stored = text(e.expenseCategory);
        const QColor colour = expense_categories::colour(stored);
        QColor tint = colour;
        // 26 of 255 is about 10 %, a light wash behind the chip's text.
        tint.setAlpha(26);
        // The server may send "3000.0" or a bare number: shown to the cent like every amount.
        const QString amountText = expenseAmountText(e);
        const CellPart chip = table_cells::badge(expense_categories::displayName(stored), colour, tint, QMargins(8, 2, 8, 2), 10,
                                                 std::nullopt, colour);
        // The cells stand in the order of the header keys above, eight of each; a new column needs
        // both. The actions capture copies of the record or of its id and title, since `e` refers
        // to a record of the controller that a later read may replace before the click.
        return TableRow{table_cells::text(id),
                        TableCell{{title}},
                        TableCell{{chip}},
                        table_cells::text(amountText, {}, kit_style::font(10, QFont::Bold)),
                        table_cells::text(ltr(local_time::shown(text(e.expenseDate), true))),
                        invoiceCell(e),
                        table_cells::actions({table_cells::action(QStringLiteral("edit"), kit_style::kAccentBlue, trKey("32"),
                                                                  [c, e] { c->goToEditExpense(e); })}),
                        table_cells::actions({table_cells::action(QStringLiteral("delete"), kit_style::kRed, trKey("34"),
                                                                  [this, id, title = text(e.expenseTitle)] {
                                                                      confirmDelete(id, title);
                                                                  })})};
    });
}

// Forces the full path of rebuild(): -1 stands for no generation shown, so headers and rows are
// set again even when the list itself is the same. Used for a new language and for a thumbnail
// that has come.
void LocalExpensesView::redraw()
{
    m_shownGeneration = -1;
    rebuild();
}

// ---------------------------------------------------------------------------------------
// The forms

Page *LocalExpenseForm::createAdd(const QVariantMap &)
{
    return new LocalExpenseForm(std::nullopt);
}

Page *LocalExpenseForm::createEdit(const QVariantMap &arguments)
{
    // Whatever throws while the record is parsed or the form is made is caught below, so the
    // caller gets a page in either case.
    const QString record = arguments.value(QStringLiteral("expenseModel")).toString();
    try {
        return new LocalExpenseForm(ExpensesModel::fromJson(json::parse(record)));
    } catch (const std::exception &) {
        // Opened without a record: the list it belongs to instead.
        return new LocalExpensesView;
    }
}

Page *LocalExpenseForm::createOnlineAdd(const QVariantMap &)
{
    return new LocalExpenseForm(std::in_place_type<OnlineExpenseFormController>, std::nullopt, &MainLayoutFrame::online,
                                nullptr);
}

Page *LocalExpenseForm::createOnlineEdit(const QVariantMap &arguments)
{
    const QString record = arguments.value(QStringLiteral("expenseModel")).toString();
    try {
        return new LocalExpenseForm(std::in_place_type<OnlineExpenseFormController>,
                                    ExpensesModel::fromJson(json::parse(record)), &MainLayoutFrame::online, nullptr);
    } catch (const std::exception &) {
        // Falls back to the online list, not the local one, so the user stays in the mode the form
        // was opened from.
        return LocalExpensesView::createOnline({});
    }
}

LocalExpenseForm::LocalExpenseForm(std::optional<ExpensesModel> edited, QWidget *parent)
    : LocalExpenseForm(std::in_place_type<ExpenseFormController>, std::move(edited), &MainLayoutFrame::localScreen, parent)
{
}

// The fields take their first texts from the controller here; after that the flow is one way, from
// field to controller. rebuild() leaves the typed fields alone, so an update does not move the
// cursor while someone types.
void LocalExpenseForm::build(MainLayoutFrame::Maker makeFrame)
{
    ExpenseFormController *c = m_controller;
    const bool edit = c->isEdit();

    for (QLabel *&l : m_captions)
        l = caption();
    m_title = new QLineEdit(c->titleController->text());
    m_description = new QPlainTextEdit(c->descriptionController->text());
    m_description->setFixedHeight(80);
    m_amount = new QLineEdit(c->amountController->text());
    m_category = new QComboBox;
    for (const QString &stored : expense_categories::all())
        m_category->addItem(expense_categories::displayName(stored), stored);
    // For a new expense, or a stored category that is not in the list, the index is -1: nothing is
    // selected and the placeholder shows.
    m_category->setCurrentIndex(c->selectedCategory ? m_category->findData(*c->selectedCategory) : -1);
    m_date = new QPushButton;
    m_date->setIcon(kit_icons::icon(QStringLiteral("calendar"), kit_style::kGreyText, 18));
    for (QWidget *w : std::initializer_list<QWidget *>{m_title, m_amount, m_category, m_date})
        w->setMinimumHeight(40);
    m_titleError = errorLabel();
    m_descriptionError = errorLabel();
    m_amountError = errorLabel();
    m_categoryError = errorLabel();
    m_dateError = errorLabel();
    connect(m_title, &QLineEdit::textEdited, this, [c](const QString &t) { c->titleController->setText(t); });
    // QPlainTextEdit has no signal for the user's edits alone. This one is connected after the
    // first text is set, so filling the field does not write back to the controller.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this, c] { c->descriptionController->setText(m_description->toPlainText()); });
    connect(m_amount, &QLineEdit::textEdited, this, [c](const QString &t) { c->amountController->setText(t); });
    // The keyboard chain: Enter moves from the title to the description and on to the
    // amount, and never saves.
    const std::pair<FocusNode *, QWidget *> chain[] = {{c->focus1, m_title}, {c->focus2, m_description}, {c->focus3, m_amount}};
    // Ties the controller's focus nodes to real widgets, so a request made on a node, here or in
    // the controller, lands in the right field. The field is the connection's context, which ends
    // the connection with it.
    for (const auto &[node, field] : chain) {
        node->attach(field);
        connect(node, &FocusNode::focusRequested, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    }
    connect(m_title, &QLineEdit::returnPressed, c->focus2, &FocusNode::requestFocus);
    // QPlainTextEdit has no returnPressed signal, so the Enter step of the description is taken in
    // eventFilter().
    m_description->installEventFilter(this);
    connect(m_category, &QComboBox::activated, this, [this, c](int index) {
        c->selectedCategory = m_category->itemData(index).toString();
        rebuild();
    });
    connect(m_date, &QPushButton::clicked, this, [this, c] {
        // Up to the first day of 2100, so an expense may be dated ahead, while the list's filter
        // ends at today. The controller's field is set directly, hence the rebuild() to show the
        // new day.
        if (const auto day = pickDay(this, c->selectedDate, QDate(2100, 1, 1))) {
            c->selectedDate = day;
            rebuild();
        }
    });

    // The invoice attachment.
    m_invoiceBadge = new QLabel;
    m_invoiceBadge->setStyleSheet(kit_style::expenseInvoiceBadgeSheet());
    m_currentInvoice = new QPushButton;
    m_currentInvoice->setIcon(kit_icons::icon(QStringLiteral("search"), kit_style::kAccentBlue, 18));
    // Read once, as the form is built: it names the invoice the record came with, which stays
    // viewable after another file is chosen. Empty for a new expense, and then the button is
    // hidden.
    const QString storedInvoice = c->edited() ? c->edited()->expenseInvoice.value_or(QString()) : QString();
    m_currentInvoice->setVisible(!storedInvoice.isEmpty());
    connect(m_currentInvoice, &QPushButton::clicked, this, [this, c, storedInvoice] {
        if (c->backend().invoicesAreStationFiles() && !storedInvoice.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            showFileDialog(this, trKey("888"), storedInvoice);
            return;
        }
        // The stored invoice read back through the mode's own store.
        [](QPointer<LocalExpenseForm> self, ExpenseFormController *c, QString stored) -> QCoro::Task<> {
            // `c` is a plain pointer, so it is used only up to this wait; afterwards the code goes
            // by `self`.
            QCoro::Task<std::optional<QByteArray>> fetching = c->backend().invoiceBytes(stored);
            const std::optional<QByteArray> bytes = co_await fetching;
            if (!self)
                co_return;
            if (bytes && expense_invoice::isPdf(*bytes)) {
                expense_invoice::openPdf(*bytes, QFileInfo(stored).fileName());
                co_return;
            }
            QPixmap picture;
            if (bytes)
                picture.loadFromData(*bytes);
            showPictureDialog(self, trKey("888"), picture);
        }(this, c, storedInvoice);
    });
    // Dropped files and a click on the area both end in the controller, like the choose button
    // below; the form learns of a new file through the updated signal.
    m_drop = new DropArea([c](const QStringList &paths) { return c->dropInvoice(paths); }, [c] { c->chooseInvoiceImage(); });
    m_drop->setMinimumHeight(250);
    auto *dropColumn = new QVBoxLayout(m_drop);
    m_dropText = new QLabel;
    m_dropText->setAlignment(Qt::AlignCenter);
    m_dropText->setWordWrap(true);
    m_preview = new QLabel;
    m_preview->setAlignment(Qt::AlignCenter);
    dropColumn->addWidget(m_preview, 1);
    dropColumn->addWidget(m_dropText);
    m_choose = new QPushButton;
    m_choose->setMinimumHeight(50);
    m_choose->setIcon(kit_icons::icon(QStringLiteral("image"), Qt::white, 18));
    m_choose->setStyleSheet(kit_style::whiteTextButtonSheet(QStringLiteral("#3498DB"), 8, QStringLiteral("0 16px")));
    connect(m_choose, &QPushButton::clicked, this, [c] { c->chooseInvoiceImage(); });
    m_remove = new QPushButton;
    m_remove->setFixedSize(50, 50);
    m_remove->setIcon(kit_icons::icon(QStringLiteral("delete"), Qt::white, 20));
    m_remove->setStyleSheet(kit_style::expenseRemoveButtonSheet());
    connect(m_remove, &QPushButton::clicked, this, [c] { c->removeInvoice(); });

    m_save = new QPushButton;
    m_save->setMinimumHeight(46);
    m_save->setStyleSheet(kit_style::backOfficeButtonSheet(QStringLiteral("#3498DB"), 10, QString(), true));
    connect(m_save, &QPushButton::clicked, this, [c] { c->save(); });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(stacked(m_captions[0], m_title, m_titleError));
    column->addWidget(stacked(m_captions[1], m_description, m_descriptionError));
    auto *pair = new QHBoxLayout;
    pair->addWidget(stacked(m_captions[2], m_amount, m_amountError), 1);
    pair->addWidget(stacked(m_captions[3], m_category, m_categoryError), 1);
    column->addLayout(pair);
    column->addWidget(stacked(m_captions[4], m_date, m_dateError));
    // Without a branch choice the selector is not made, and rebuild() skips it.
    if (BranchesMixinBase *branches = c->branchChoice()) {
        m_branch = new BranchSelectorWidget(
            *branches, *c, [c] { return c->shownBranch(); },
            [c](const std::optional<QString> &id) { c->chooseBranch(id); }, trKey("95"));
        column->addWidget(m_branch);
    }
    auto *head = new QHBoxLayout;
    head->addWidget(m_invoiceBadge);
    head->addStretch(1);
    head->addWidget(m_currentInvoice);
    column->addLayout(head);
    column->addWidget(m_drop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_choose, 1);
    buttons->addWidget(m_remove);
    column->addLayout(buttons);
    column->addWidget(m_save);
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Set after the content has its layout, as QScrollArea requires; a layout given later would
    // leave the content unseen.
    scroll->setWidget(content);
    m_frame = makeFrame(scroll, FrameOptions{true, trKey(edit ? "896" : "434"), {}, nullptr}, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    connect(c, &Controller::updated, this, &LocalExpenseForm::rebuild);
    connect(c, &ExpenseFormController::validationFailed, this, &LocalExpenseForm::showErrors);
    // Last, for the same reason as in the list: it and the rebuild() it ends in use the widgets
    // made above.
    retranslate();
}

bool LocalExpenseForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the description moves on; Shift+Enter still breaks the line.
    if (watched == m_description && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return is the main key and Enter the one on the number pad; both count. Returning true
        // swallows the key, so no line break is left behind in the description as the focus moves
        // to the amount.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            m_controller->focus3->requestFocus();
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

void LocalExpenseForm::retranslate()
{
    const bool edit = m_controller->isEdit();
    m_frame->setTitle(trKey(edit ? "896" : "434"));
    // The order must match the use of m_captions in build(): title, description, amount, category,
    // date.
    const char *keys[] = {"892", "893", "280", "94", "231"};
    for (int i = 0; i < 5; ++i)
        m_captions[i]->setText(trKey(keys[i]));
    m_title->setPlaceholderText(trKey("892"));
    m_title->setAccessibleName(trKey("892"));
    m_description->setPlaceholderText(trKey("893"));
    m_description->setAccessibleName(trKey("893"));
    m_amount->setPlaceholderText(trKey("280"));
    m_amount->setAccessibleName(trKey("280"));
    m_category->setPlaceholderText(trKey("94"));
    m_category->setAccessibleName(trKey("94"));
    // Renamed in place from the stored value each entry carries, so the user's choice survives a
    // change of language.
    for (int i = 0; i < m_category->count(); ++i)
        m_category->setItemText(i, expense_categories::displayName(m_category->itemData(i).toString()));
    // The title and the description start at the form's leading edge whatever their
    // script: left alone, Qt lines up a Latin title in an Arabic form at the left.
    leading_edge::alignValue(m_title);
    leading_edge::alignValue(m_description);
    m_invoiceBadge->setText(trKey(edit ? "887" : "878"));
    m_currentInvoice->setText(trKey("888"));
    m_currentInvoice->setToolTip(trKey("889"));
    m_remove->setToolTip(trKey("884"));
    m_remove->setAccessibleName(trKey("884"));
    m_save->setText(trKey(edit ? "32" : "30"));
    // Taken before rebuild() below, which may replace the text with the one for saving; the
    // accessible name stays that of the action.
    m_save->setAccessibleName(m_save->text());
    rebuild();
}

// All five labels are set at each failed check, so a field put right since the last try loses its
// message while the others keep theirs.
void LocalExpenseForm::showErrors()
{
    ExpenseFormController *c = m_controller;
    showError(m_titleError, c->titleError());
    showError(m_descriptionError, c->descriptionError());
    showError(m_amountError, c->amountError());
    showError(m_categoryError, c->categoryError());
    showError(m_dateError, c->dateError());
}

// Refreshes what depends on the state: the date, the attachment area, the branch and the save
// button. Called for controller updates and directly after the category or date is set here.
void LocalExpenseForm::rebuild()
{
    ExpenseFormController *c = m_controller;
    const bool edit = c->isEdit();
    m_date->setText(dayText(c->selectedDate, trKey("231")));
    m_date->setAccessibleName(trKey("231"));
    // True for a file picked in this form, not for an invoice already stored with the record,
    // which has its own button.
    const bool chosen = c->invoiceFile.has_value();
    m_remove->setVisible(chosen);
    m_choose->setText(chosen ? trKey("883") : trKey(edit ? "891" : "878"));
    m_choose->setAccessibleName(m_choose->text());
    // The DropArea selector keeps the border and background on the box itself; a sheet without it
    // would also frame the labels inside.
    m_drop->setStyleSheet(chosen ? QStringLiteral("DropArea { border: 3px solid #3498DB; border-radius: 12px; background: white; }")
                                 : QStringLiteral("DropArea { border: 2px dashed #E0E0E0; border-radius: 12px; background: #FAFAFA; }"));
    if (chosen) {
        // Null for a PDF or a file that cannot be read: the preview is then hidden and the file
        // name alone shows what was chosen. A picture is fitted into 400 x 200, so 1600 x 400
        // becomes 400 x 100.
        const QPixmap picture = pictureOf(*c->invoiceFile);
        m_preview->setPixmap(picture.isNull() ? QPixmap() : picture.scaled(400, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_preview->setVisible(!picture.isNull());
        m_dropText->setText(QStringLiteral("✔ ") + trKey(edit ? "890" : "878") + QStringLiteral("\n")
                            + QFileInfo(*c->invoiceFile).fileName());
    } else {
        m_preview->clear();
        m_preview->setVisible(false);
        m_dropText->setText(trKey("880") + QStringLiteral("\n") + trKey("881") + QStringLiteral("\n(") + trKey("882") + QLatin1Char(')'));
    }
    if (m_branch)
        m_branch->rebuild();
    const bool saving = c->statusRequest == StatusRequest::loading;
    // Disabled while the request runs, so a second click cannot start another save; the text
    // returns to the action's once the status is no longer loading.
    m_save->setEnabled(!saving);
    if (saving)
        m_save->setText(trKey("258"));
    else
        m_save->setText(trKey(edit ? "32" : "30"));
}
