/*
 * Shows the payroll page: figure cards, buttons for running salaries and for deductions, a print
 * button, filters and the salaries table, with dialogs for paying a salary and for deductions. The
 * page keeps no salary data of its own: a click or a filter goes to the controller, the controller
 * emits updated, and rebuild reads the new state back into the widgets. The constructor binds the
 * controller before build makes the widgets, and build ends with retranslate, which sets the texts
 * and draws for the first time. The dialogs share the controller's text controllers, so each
 * dialog clears or fills the ones it shows before it makes the fields bound to them.
 */
#include "screen/local_screen/local_employees/local_salary_management_view.h"
#include "widget/general/icon_text_button.h"
#include "platform/number_text.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/local_employees_controller/employee_reports.h"
#include "controller/local_controller/local_employees_controller/local_salary_controller.h"
#include "controller/local_controller/local_employees_controller/payroll_backend.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/delete_question.h"
#include "core/functions/money.h"
#include "core/functions/translate_database.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "screen/local_screen/local_employees/payroll_parts.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_staff.h"
#include "widget/general/custom_data_table.h"
#include "widget/items/qt_catalogue_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace payroll_parts;
using employee_reports::amountOf;

namespace {

// The same blue as the "#3498DB" of the panel title in build; change the two together.
const QColor kBlue(0x34, 0x98, 0xDB);
const QColor kOrange(0xFB, 0x8C, 0x00);
const QColor kDarkGrey(0x61, 0x61, 0x61);

// Gives the badge colour for a status code. An absent status is read as empty text and, like an
// unknown code, falls through to the grey at the end.
QColor statusColour(const OptText &status)
{
    const QString s = status.value_or(QString());
    if (s == QLatin1String("pending"))
        return kOrange;
    if (s == QLatin1String("paid"))
        return QColor(0x43, 0xA0, 0x47);
    if (s == QLatin1String("partially_paid"))
        return QColor(0x1E, 0x88, 0xE5);
    return QColor(0x9E, 0x9E, 0x9E);
}

// The Arabic name goes first and the English one second; an absent name is passed as empty text.
QString nameOf(const EmployeeSalaryModel &row)
{
    return translateDatabase(row.nameAr.value_or(QString()), row.nameEn.value_or(QString()));
}

// Ties a line field to a text controller in one direction. The controller's text is read once,
// here, and after that only typing is carried over, from the field to the controller. Whoever
// calls this must therefore set or clear the controller first; a later setText on it does not
// reach the field.
QLineEdit *boundField(TextController *controller, const QString &label)
{
    auto *field = new QLineEdit(controller->text());
    field->setAccessibleName(label);
    // The controller is the context object, so the connection ends with it. textEdited comes from
    // the user's edits only, not from setText on the field.
    QObject::connect(field, &QLineEdit::textEdited, controller, [controller](const QString &text) {
        // The controller stays silent while it takes the text, so its listeners do not run at each
        // keystroke.
        const QSignalBlocker quiet(controller);
        controller->setText(text);
    });
    return field;
}

// The same one-way binding as boundField for text of several lines. QPlainTextEdit has no
// textEdited signal, so textChanged is used and the whole text is read again at each change.
QPlainTextEdit *boundNotes(TextController *controller, const QString &label)
{
    auto *field = new QPlainTextEdit(controller->text());
    field->setAccessibleName(label);
    field->setFixedHeight(56);
    QObject::connect(field, &QPlainTextEdit::textChanged, controller, [controller, field] {
        const QSignalBlocker quiet(controller);
        controller->setText(field->toPlainText());
    });
    return field;
}

// Builds the bottom row of a dialog. Cancel is wired here to reject the dialog; the confirm button
// comes in ready made, and the caller connects it, since each dialog checks and sends something
// different.
QHBoxLayout *actionsRow(QDialog *d, const QString &cancelText, QPushButton *confirm)
{
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    auto *cancel = new QPushButton(cancelText);
    cancel->setAccessibleName(cancelText);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    h->addWidget(cancel);
    h->addWidget(confirm);
    return h;
}

// The stretches on both sides keep the amount and its currency image together in the middle.
QWidget *amountLine(const QString &caption, double amount)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    auto *text = new QLabel(caption + money_round::text(amount));
    text->setStyleSheet(kit_style::boldSheet());
    h->addWidget(text);
    h->addWidget(new DynamicCurrencyImage(24, 24));
    h->addStretch(1);
    return w;
}

// Five years in rising order with the given one in the middle: 2025 gives 2023, 2024, 2025, 2026,
// 2027. The given year is thus at index 2, which showDownloadSalariesDialog relies on.
QStringList yearsAround(int year)
{
    QStringList years;
    for (int y = year - 2; y <= year + 2; ++y)
        years << QString::number(y);
    return years;
}

} // namespace

// Makes the controller of the local screens with the mail service, and leaves the rest to the
// constructor below.
LocalSalaryManagementView::LocalSalaryManagementView(QWidget *parent, std::shared_ptr<MailService> mail)
    : LocalSalaryManagementView(std::make_unique<LocalSalaryControllerImp>(std::move(mail)), &MainLayoutFrame::localScreen,
                                parent)
{
}

// Takes a ready controller and a frame maker, so another kind of screen can reuse the whole page
// with its own two.
LocalSalaryManagementView::LocalSalaryManagementView(std::unique_ptr<LocalSalaryControllerImp> controller,
                                                     MainLayoutFrame::Maker makeFrame, QWidget *parent)
    : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    // Must come before build, which reads the controller's status and route prefix and draws from
    // its lists.
    m_controller = bindController(std::move(controller));
    build(makeFrame);
}

// Makes each widget once and connects it. Most texts, the table headers and the entries of the
// filter boxes are left out here, because retranslate sets them at the end and again when the
// language changes.
void LocalSalaryManagementView::build(MainLayoutFrame::Maker makeFrame)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // Left empty here; rebuild fills the row with the cards.
    m_cards = new QHBoxLayout;
    column->addLayout(m_cards);

    auto *panel = new QWidget;
    auto *pv = new QVBoxLayout(panel);
    pv->setContentsMargins(0, 0, 0, 0);
    auto *panelTitle = new QLabel(trKey("438"));
    // retranslate looks the label up by this name and uses the result unchecked, so the two names
    // must stay the same.
    panelTitle->setObjectName(QStringLiteral("panelTitle"));
    panelTitle->setFont(kit_style::font(13, QFont::Bold));
    panelTitle->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#3498DB")));
    pv->addWidget(panelTitle);
    auto *buttons = new QHBoxLayout;
    m_run = new QPushButton;
    m_run->setStyleSheet(kit_style::payrollButtonSheet(kBlue));
    connect(m_run, &QPushButton::clicked, this, [this] { showDownloadSalariesDialog(); });
    m_addDeduction = new QPushButton;
    m_addDeduction->setStyleSheet(kit_style::payrollButtonSheet(kOrange));
    // The call returns a QCoro task that is dropped here. The coroutine has already started and
    // runs to its end without it.
    connect(m_addDeduction, &QPushButton::clicked, this, [this] { showAddDeductionDialog(); });
    m_manageDeductions = new QPushButton;
    m_manageDeductions->setStyleSheet(kit_style::payrollButtonSheet(kDarkGrey));
    connect(m_manageDeductions, &QPushButton::clicked, this, [this] { showDeductionsListDialog(); });
    buttons->addWidget(m_run, 1);
    buttons->addWidget(m_addDeduction, 1);
    buttons->addWidget(m_manageDeductions, 1);
    pv->addLayout(buttons);
    column->addWidget(card(panel, content));

    auto *printRow = new QHBoxLayout;
    printRow->addStretch(1);
    m_print = new QPushButton;
    m_print->setStyleSheet(kit_style::payrollButtonSheet(kBlue));
    connect(m_print, &QPushButton::clicked, this, [this] { m_controller->printSalariesReport(); });
    printRow->addWidget(m_print);
    column->addLayout(printRow);

    auto *filters = new QWidget;
    auto *fv = new QVBoxLayout(filters);
    fv->setContentsMargins(0, 0, 0, 0);
    auto *searchLine = new QHBoxLayout;
    m_search = new QLineEdit;
    m_search->setClearButtonEnabled(true);
    m_search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kSlate), QLineEdit::LeadingPosition);
    // textChanged also follows a setText from code, which is why rebuild blocks the field's
    // signals before it writes to it.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        {
            // The inner braces end the block before filterSalaries runs, so only the setText is
            // silent and the controller's signals work again during the filtering.
            const QSignalBlocker quiet(m_controller->searchController);
            m_controller->searchController->setText(text);
        }
        m_controller->filterSalaries();
    });
    m_clear = new QPushButton;
    m_clear->setStyleSheet(kit_style::payrollButtonSheet(kDarkGrey));
    connect(m_clear, &QPushButton::clicked, this, [this] { m_controller->clearFilters(); });
    searchLine->addWidget(m_search, 3);
    searchLine->addWidget(m_clear, 1);
    fv->addLayout(searchLine);
    auto *choices = new QHBoxLayout;
    m_month = new QComboBox;
    m_year = new QComboBox;
    m_status = new QComboBox;
    // activated comes from the user's choice only, so the setCurrentIndex calls in rebuild do not
    // start another filtering.
    connect(m_month, &QComboBox::activated, this, [this](int i) {
        m_controller->selectedMonth = m_month->itemData(i).toString();
        m_controller->filterSalaries();
    });
    connect(m_year, &QComboBox::activated, this, [this](int i) {
        m_controller->selectedYear = m_year->itemData(i).toString();
        m_controller->filterSalaries();
    });
    connect(m_status, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_status->itemData(i);
        // The entry for all statuses holds a null value and becomes nullopt, meaning no filter;
        // the entry of paid salaries becomes the text "paid".
        m_controller->selectedPaymentStatus = v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
        m_controller->filterSalaries();
    });
    choices->addWidget(m_month, 1);
    choices->addWidget(m_year, 1);
    choices->addWidget(m_status, 1);
    fv->addLayout(choices);
    column->addWidget(card(filters, content));

    TableTextStyle heading;
    heading.color = kBlue;
    // The table starts without headers or rows; retranslate gives it the first, rebuild the
    // second.
    m_table = new CustomDataTable({}, {}, heading, QColor(Qt::white));
    m_table->setAccessibleName(trKey("855"));
    column->addWidget(card(m_table, content));
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The overlay wraps the whole scroll area, so the status it is given concerns the full page
    // content and not the table alone.
    m_overlay = new HandlingDataView(m_controller->statusRequest, scroll);
    m_overlay->setReadAgain([this] { m_controller->getSalariesList(); });
    const QString prefix = m_controller->backend().routePrefix();
    // The word is joined straight to the prefix, so any separator has to be part of the prefix.
    // The callback below holds its own copy of the route and needs nothing from the page.
    const QString home = prefix + QStringLiteral("Home");
    const FrameOptions options{true, trKey("855"), [home] { catalogue_window::replace(home); }, nullptr};
    m_frame = makeFrame(m_overlay, options, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    connect(m_controller, &Controller::updated, this, &LocalSalaryManagementView::rebuild);
    // Scrolled near the last rows read: the next page.
    connect(m_table, &CustomDataTable::endReached, this, [this] {
        // The controller can be gone before the page, as in rebuild, so it is tested before use.
        if (m_controller)
            m_controller->showMore();
    });
    connect(m_controller, &LocalSalaryController::successDialog, this,
            [this](const QString &title, const QString &text) { successMessage(this, title, text); });
    // Last, because it touches nearly all the widgets made above, m_frame included, and draws the
    // page through rebuild.
    retranslate();
}

// Remembers the newest dialog for lastDialog and hands it back, so it can wrap the call that makes
// it. The two dialogs opened by coroutines return no pointer, and this is how they can be reached.
QDialog *LocalSalaryManagementView::track(QDialog *dialog)
{
    m_lastDialog = dialog;
    return dialog;
}

// Sets the texts in the current language, then empties the table, changes its headers, refills the
// filter boxes and redraws. The order matters: fillChoices loses the chosen entries, and the
// rebuild after it puts them back from the controller.
void LocalSalaryManagementView::retranslate()
{
    m_frame->setTitle(trKey("855"));
    findChild<QLabel *>(QStringLiteral("panelTitle"))->setText(trKey("438"));
    // Each button with the key of its text and the name of its icon. The print button is not among
    // them, since its text depends on whether printing is under way and is set in rebuild.
    const std::pair<QPushButton *, std::pair<const char *, const char *>> labelled[] = {
        {m_run, {"776", "backup"}}, {m_addDeduction, {"761", "cancel"}}, {m_manageDeductions, {"859", "notes"}},
        {m_clear, {"861", "cancel"}}};
    for (const auto &[button, text] : labelled) {
        button->setText(trKey(text.first));
        button->setAccessibleName(trKey(text.first));
        button->setIcon(kit_icons::icon(QString::fromLatin1(text.second), Qt::white));
    }
    m_search->setPlaceholderText(trKey("860"));
    m_search->setAccessibleName(trKey("860"));
    m_month->setAccessibleName(trKey("777"));
    m_year->setAccessibleName(trKey("778"));
    m_status->setAccessibleName(trKey("862"));
    m_table->setAccessibleName(trKey("855"));
    // The headers change with the language only.
    QList<QWidget *> headers;
    // Eleven headers, in the same order as the eleven cells that rebuild puts in a row. A column
    // added or moved here must be added or moved there too.
    for (const char *key : {"782", "70", "863", "864", "822", "865", "200", "866", "867", "868", "869"})
        headers << cell(trKey(key));
    // The old rows go before the headers change; rebuild supplies new ones in the new language.
    m_table->setRows({});
    m_table->setHeaders(headers);
    // Marks that nothing is drawn. As long as the controller's generation is another number,
    // rebuild sets the rows anew instead of adding to the emptied table.
    m_shownGeneration = -1;
    fillChoices();
    rebuild();
}

// Fills the three filter boxes. The shown text is translated, while the item data holds the plain
// value that the controller keeps and that rebuild looks up with findData.
void LocalSalaryManagementView::fillChoices()
{
    // Clearing and adding change the current index; the signals stay blocked until the method ends
    // so that nothing reacts to these passing states.
    const QSignalBlocker a(m_month), b(m_year), s(m_status);
    m_month->clear();
    m_month->setPlaceholderText(trKey("777"));
    // The data is text without a leading zero: March is "3". A selected month written "03" would
    // not be found by findData.
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(trKey(QStringLiteral("report_month_%1").arg(m)), QString::number(m));
    m_year->clear();
    m_year->setPlaceholderText(trKey("778"));
    for (const QString &y : yearsAround(Clock::current().now().date().year()))
        m_year->addItem(y, y);
    m_status->clear();
    // The entry for all statuses must stay first, since rebuild picks index 0 when no status is
    // selected.
    m_status->addItem(trKey("847"), QVariant());
    for (const char *code : {"pending", "partially_paid", "paid"})
        m_status->addItem(LocalSalaryControllerImp::getPaymentStatusText(QString::fromLatin1(code)), QString::fromLatin1(code));
}

// Brings the page in line with the controller and runs at each updated signal. The cards, buttons
// and filters are set each time; the table is only extended when the list is the same one and has
// not become shorter, and set up anew otherwise.
void LocalSalaryManagementView::rebuild()
{
    // The controller goes before the page when the registry is emptied at the end.
    if (!m_controller)
        return;
    LocalSalaryControllerImp *c = m_controller;
    m_overlay->setStatusRequest(c->statusRequest);

    // The cards are made once and then only given their new figures.
    // The cards in cents, as the table beside them.
    fillStatCards(m_cards, {{"856", money_round::text(c->totalNetSalaries), "cash", kBlue, true},
                 {"754", money_round::text(c->totalPaid), "payments", QColor(0x43, 0xA0, 0x47), true},
                 {"857", money_round::text(c->totalRemaining), "history", kOrange, true},
                 {"858", QString::number(c->pendingCount), "calendar", kit_style::kRed, false}});

    m_run->setEnabled(c->canDownloadSalaries);
    // While a report is being printed the button is off and shows another text without an icon, so
    // a second print cannot be started from it.
    m_print->setEnabled(!c->isPrinting);
    m_print->setText(c->isPrinting ? trKey("258") : trKey("1341"));
    m_print->setAccessibleName(m_print->text());
    m_print->setIcon(c->isPrinting ? QIcon() : kit_icons::icon(QStringLiteral("print"), Qt::white));

    // Without a search controller the field is shown empty.
    const QString searchText = c->searchController ? c->searchController->text() : QString();
    // Written only when it differs, because setText moves the cursor to the end and would disturb
    // someone typing in the middle. The blocker keeps the write from starting filterSalaries
    // again.
    if (m_search->text() != searchText) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(searchText);
    }
    {
        // The selected "3" is found at index 2. With no month or year selected the index is -1 and
        // the placeholder shows; with no status selected it is 0, the entry for all. A value that
        // is not in its box also gives -1.
        const QSignalBlocker a(m_month), b(m_year), s(m_status);
        m_month->setCurrentIndex(c->selectedMonth ? m_month->findData(*c->selectedMonth) : -1);
        m_year->setCurrentIndex(c->selectedYear ? m_year->findData(*c->selectedYear) : -1);
        m_status->setCurrentIndex(c->selectedPaymentStatus ? m_status->findData(*c->selectedPaymentStatus) : 0);
    }

    // The next page read: its rows join the end of those drawn.
    const int count = int(c->filteredSalaries.size());
    // The same generation with at least as many rows means that the drawn rows stand. With 50
    // shown and 80 now, 30 are appended; with 80 and 80 the difference is 0. A new generation or a
    // shorter list goes on to the full set-up below.
    if (c->listGeneration() == m_shownGeneration && count >= m_shownCount) {
        m_table->appendRows(count - m_shownCount);
        m_shownCount = count;
        return;
    }
    // Both are stored together: the next rebuild compares against this generation and counts new
    // rows from this count.
    m_shownGeneration = c->listGeneration();
    m_shownCount = count;
    // The table draws the rows in view from the controller's records: a year of salaries
    // holds no widget per row.
    QFont bold = m_table->font();
    bold.setBold(true);
    // The table asks for rows later, when the list may already have changed or the controller may
    // be gone. So the function looks at the current list at each call and answers with an empty
    // row for an index outside it.
    m_table->setRowCells(count, [this, bold](int r) -> TableRow {
        if (!m_controller || r < 0 || size_t(r) >= m_controller->filteredSalaries.size())
            return {};
        // A reference into the controller's vector, to be used during this call only. The button
        // actions run later and so must not capture it.
        const EmployeeSalaryModel &row = m_controller->filteredSalaries[size_t(r)];
        const auto amount = [](const OptText &value, const QColor &colour, const std::optional<QFont> &font = std::nullopt) {
            return table_cells::text(money_round::text(amountOf(value)), colour, font);
        };
        TableCell name = table_cells::text(nameOf(row));
        name.parts[0].tip = nameOf(row);
        // Each button works on the row's own copy, shared by its buttons.
        const auto own = std::make_shared<const EmployeeSalaryModel>(row);
        QList<CellPart> actions{drawnAction(QStringLiteral("help"), kBlue, trKey("585"), [this, own] { _showSalaryDetailsDialog(*own); })};
        // A row with nothing left to pay offers the details action only; with 250 remaining it
        // offers three: details, full payment and partial payment.
        if (LocalSalaryControllerImp::remainingOf(row) > 0) {
            actions << drawnAction(QStringLiteral("cash"), QColor(0x43, 0xA0, 0x47), trKey("870"), [this, own] { showPaymentDialog(*own); })
                    << drawnAction(QStringLiteral("payments"), QColor(0x1E, 0x88, 0xE5), trKey("757"),
                              [this, own] { showPartialPaymentDialog(*own); });
        }
        // The cells follow the order of the headers in retranslate. Month "3" and year "2025" give
        // "3/2025"; if both are absent only the slash is left.
        return TableRow{table_cells::text(row.employeeCode.value_or(QString())),
                        name,
                        table_cells::text(row.salaryMonth.value_or(QString()) + QLatin1Char('/') + row.salaryYear.value_or(QString())),
                        amount(row.basicSalary, {}),
                        amount(row.allowances, QColor(0x43, 0xA0, 0x47)),
                        amount(row.deductions, kit_style::kRed),
                        amount(row.netSalary, kBlue, bold),
                        amount(row.paidAmount, QColor(0x1E, 0x88, 0xE5)),
                        amount(row.remainingBalance, kOrange),
                        TableCell{{drawnBadge(LocalSalaryControllerImp::getPaymentStatusText(row.paymentStatus),
                                              statusColour(row.paymentStatus), bold)}},
                        table_cells::actions(actions)};
    });
}

// Asks for the month, the year and whether to send mails, then starts the salary run. It opens on
// today's month and year.
QDialog *LocalSalaryManagementView::showDownloadSalariesDialog()
{
    const QDate today = Clock::current().now().date();
    QDialog *d = track(dialog(this, trKey("776"), 380));
    auto *v = new QVBoxLayout(d);
    auto *form = new QFormLayout;
    auto *month = new QComboBox;
    month->setAccessibleName(trKey("777"));
    // The data here is the number itself, unlike the text in the filter box, because
    // downloadSalaries is given numbers.
    for (int m = 1; m <= 12; ++m)
        month->addItem(trKey(QStringLiteral("report_month_%1").arg(m)), m);
    // Months count from 1 and indexes from 0: March is month 3 at index 2.
    month->setCurrentIndex(today.month() - 1);
    auto *year = new QComboBox;
    year->setAccessibleName(trKey("778"));
    for (const QString &y : yearsAround(today.year()))
        year->addItem(y, y.toInt());
    // The middle of the five entries of yearsAround, which is the current year.
    year->setCurrentIndex(2);
    form->addRow(trKey("777"), month);
    form->addRow(trKey("778"), year);
    v->addLayout(form);
    auto *info = new QLabel(trKey("779"));
    info->setWordWrap(true);
    info->setStyleSheet(kit_style::runNoteSheet());
    v->addWidget(info);
    auto *mails = new QCheckBox(trKey("1542"));
    mails->setChecked(true);
    mails->setAccessibleName(trKey("1542"));
    auto *mailBox = new QFrame;
    // The style sheet below selects by this name, so the frame's look is aimed at this box and not
    // at the check box and label inside it.
    mailBox->setObjectName(QStringLiteral("mailBox"));
    mailBox->setStyleSheet(kit_style::framedSheet(QStringLiteral("#mailBox"), QStringLiteral("#FFF3E0"), QStringLiteral("#FB8C00"), 8));
    auto *mv = new QVBoxLayout(mailBox);
    mv->addWidget(mails);
    auto *sub = new QLabel(trKey("1543"));
    sub->setStyleSheet(kit_style::spacedSmallTextSheet(QStringLiteral("#757575")));
    mv->addWidget(sub);
    v->addWidget(mailBox);
    auto *go = new QPushButton(trKey("780"));
    go->setAccessibleName(trKey("780"));
    go->setStyleSheet(kit_style::payrollButtonSheet(kBlue));
    connect(go, &QPushButton::clicked, d, [this, d, month, year, mails] {
        // The choices are read before the dialog is accepted, so nothing depends on its widgets
        // once it has closed.
        const int m = month->currentData().toInt(), y = year->currentData().toInt();
        const bool send = mails->isChecked();
        d->accept();
        m_controller->downloadSalaries(m, y, send);
    });
    v->addLayout(actionsRow(d, trKey("141"), go));
    // open returns at once, so the caller gets the dialog while it is still on screen, and the
    // answer arrives through the buttons' connections.
    d->open();
    return d;
}

namespace {

// How the salary is paid; a dialog opens on a bank transfer.
QComboBox *methodChoice(LocalSalaryControllerImp *c)
{
    // The method lives in the controller and would otherwise keep the choice of an earlier dialog.
    // It is written by hand because activated does not fire for the entry shown at first, which
    // must be this same one.
    c->paymentMethod = QStringLiteral("bank_transfer");
    auto *box = new QComboBox;
    box->setAccessibleName(trKey("274"));
    box->addItem(trKey("293"), QStringLiteral("bank_transfer"));
    box->addItem(trKey("292"), QStringLiteral("cash"));
    QObject::connect(box, &QComboBox::activated, box, [c, box](int index) {
        c->paymentMethod = box->itemData(index).toString();
    });
    return box;
}

// What both payment dialogs show first: whose salary, the month, what remains, the amount,
// the method and the transfer's reference.
void addPaymentFields(QVBoxLayout *v, LocalSalaryControllerImp *c, const EmployeeSalaryModel &row, double remaining)
{
    v->addWidget(new QLabel(trKey("751") + nameOf(row)));
    v->addWidget(new QLabel(trKey("752") + row.salaryMonth.value_or(QString()) + QLatin1Char('/') + row.salaryYear.value_or(QString())));
    v->addWidget(amountLine(trKey("753"), remaining));
    v->addWidget(new QLabel(trKey("754")));
    // The field reads the controller's text at this point, so the calling dialog has to prepare
    // the amount and the reference before it calls this function.
    v->addWidget(boundField(c->paymentAmountController, trKey("754")));
    v->addWidget(new QLabel(trKey("274")));
    v->addWidget(methodChoice(c));
    v->addWidget(new QLabel(trKey("755")));
    v->addWidget(boundField(c->transactionRefController, trKey("755")));
}

// Only makes and styles the button; each dialog connects it to its own check and payment.
QPushButton *payButton(const QString &text, const QColor &colour)
{
    auto *pay = new QPushButton(text);
    pay->setAccessibleName(text);
    pay->setStyleSheet(kit_style::payrollButtonSheet(colour));
    return pay;
}

} // namespace

// Opens the payment of the full remaining amount. The amount is filled in with what remains and
// can be edited, and fullPaymentRefusal decides whether the edited text may go through.
QDialog *LocalSalaryManagementView::showPaymentDialog(const EmployeeSalaryModel &row)
{
    LocalSalaryControllerImp *c = m_controller;
    const double remaining = LocalSalaryControllerImp::remainingOf(row);
    // Done before addPaymentFields, whose fields take their first text from these controllers.
    c->paymentAmountController->setText(json::formNumber(remaining));
    c->transactionRefController->clear();
    QDialog *d = track(dialog(this, trKey("750"), 300));
    auto *v = new QVBoxLayout(d);
    addPaymentFields(v, c, row, remaining);
    QPushButton *pay = payButton(trKey("756"), QColor(0x43, 0xA0, 0x47));
    // The id and the remaining amount are copied into the connection, so the row need not outlive
    // this call.
    const QString id = row.id.value_or(QString());
    connect(pay, &QPushButton::clicked, d, [c, d, id, remaining] {
        // A refusal carries the key of its message. It is shown and the dialog stays open with
        // what was typed.
        if (const auto refusal = LocalSalaryControllerImp::fullPaymentRefusal(c->paymentAmountController->text(), remaining)) {
            CustomDefaultDialogs::error(trKey("105"), trKey(*refusal));
            return;
        }
        // The checked text is turned into a number; text that cannot be parsed would count as 0.
        const double amount = number_text::parseNumber(c->paymentAmountController->text()).value_or(0);
        // The dialog closes before the payment is started. The reference is read afterwards from
        // the controller, not from the closed dialog's field.
        d->accept();
        c->paySalary(id, c->transactionRefController->text(), amount, remaining);
    });
    v->addLayout(actionsRow(d, trKey("141"), pay));
    d->open();
    return d;
}

// Opens a payment of part of the salary. Unlike the full payment, the amount starts empty and a
// note can be added.
QDialog *LocalSalaryManagementView::showPartialPaymentDialog(const EmployeeSalaryModel &row)
{
    LocalSalaryControllerImp *c = m_controller;
    const double remaining = LocalSalaryControllerImp::remainingOf(row);
    // The full payment dialog uses the same amount and reference controllers, so what was left in
    // them is cleared before the fields are made.
    c->paymentAmountController->clear();
    c->transactionRefController->clear();
    c->notesController->clear();
    QDialog *d = track(dialog(this, trKey("757"), 300));
    auto *v = new QVBoxLayout(d);
    addPaymentFields(v, c, row, remaining);
    v->addWidget(new QLabel(trKey("513")));
    v->addWidget(boundNotes(c->notesController, trKey("513")));
    QPushButton *pay = payButton(trKey("757"), QColor(0x1E, 0x88, 0xE5));
    const QString id = row.id.value_or(QString());
    connect(pay, &QPushButton::clicked, d, [c, d, id, remaining] {
        // The remaining amount serves this check only; partialPayment receives the amount paid,
        // the reference and the note.
        if (const auto refusal = LocalSalaryControllerImp::partialPaymentRefusal(c->paymentAmountController->text(), remaining)) {
            CustomDefaultDialogs::error(trKey("105"), trKey(*refusal));
            return;
        }
        const double amount = number_text::parseNumber(c->paymentAmountController->text()).value_or(0);
        d->accept();
        c->partialPayment(id, c->transactionRefController->text(), c->notesController->text(), amount);
    });
    v->addLayout(actionsRow(d, trKey("141"), pay));
    d->open();
    return d;
}

// Reads the deductions first and opens the list once they have come. It is a coroutine and returns
// no dialog; lastDialog gives it after the opening.
QCoro::Task<> LocalSalaryManagementView::showDeductionsListDialog()
{
    // The page may be destroyed during the wait. This pointer then becomes null, and no member may
    // be touched after co_await until it has been tested.
    QPointer<LocalSalaryManagementView> self(this);
    auto loading = m_controller->getEmployeeDeductions();
    co_await loading;
    if (!self)
        co_return;
    QDialog *d = track(dialog(this, trKey("768"), 600));
    d->setMinimumHeight(400);
    auto *v = new QVBoxLayout(d);
    auto *add = new IconTextButton(kit_icons::icon(QStringLiteral("add"), Qt::white), trKey("769"));
    add->setAccessibleName(trKey("769"));
    add->setStyleSheet(kit_style::payrollButtonSheet(kOrange));
    connect(add, &QPushButton::clicked, d, [this, d] {
        // The list closes before the add dialog is asked for, so the two are not on screen
        // together.
        d->accept();
        showAddDeductionDialog();
    });
    v->addWidget(add, 0, Qt::AlignLeading);
    // A copy taken at the opening: the cards are built from it, and later changes to the
    // controller's list do not reach them from here.
    const std::vector<EmployeeDeductionModel> entries = m_controller->employeeDeductions;
    if (entries.empty()) {
        auto *none = new QLabel(trKey("770"));
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#9E9E9E")));
        v->addWidget(none, 1);
    } else {
        auto *list = new QWidget;
        auto *lv = new QVBoxLayout(list);
        for (const EmployeeDeductionModel &entry : entries) {
            auto *cardWidget = new QWidget;
            auto *ch = new QHBoxLayout(cardWidget);
            auto *texts = new QVBoxLayout;
            const QString employee = entry.employeeName.value_or(trKey("457"));
            // A deduction named "Late" with the amount "50" reads "Late - 50". The amount is shown
            // as its stored text, without rounding.
            const QString deduction = translateDatabase(entry.deductionNameAr.value_or(QString()),
                                                        entry.deductionNameEn.value_or(QString()))
                                      + QStringLiteral(" - ") + entry.deductionAmount.value_or(QString());
            auto *who = new QLabel(employee);
            who->setStyleSheet(kit_style::boldSheet());
            texts->addWidget(who);
            auto *what = new QHBoxLayout;
            what->addWidget(new QLabel(deduction));
            what->addWidget(new DynamicCurrencyImage(20, 20));
            what->addStretch(1);
            texts->addLayout(what);
            // An absent or empty reason gets no line. The test also makes it valid to dereference
            // the reason in the next statement.
            if (!entry.deductionReason.value_or(QString()).isEmpty()) {
                auto *reason = new QLabel(trKey("771") + *entry.deductionReason);
                reason->setStyleSheet(kit_style::spacedSmallTextSheet(QStringLiteral("#757575")));
                texts->addWidget(reason);
            }
            auto *when = new QLabel(trKey("752") + entry.salaryMonth.value_or(QString()) + QLatin1Char('/')
                                    + entry.salaryYear.value_or(QString()));
            when->setStyleSheet(kit_style::spacedSmallTextSheet(QStringLiteral("#757575")));
            texts->addWidget(when);
            ch->addLayout(texts, 1);
            // The action holds its own copy of the entry, since it runs after this loop is over.
            // The list stays open beneath the edit dialog.
            ch->addWidget(actionButton(QStringLiteral("edit"), kBlue, trKey("773"), [this, entry] { showEditDeductionDialog(entry); }));
            const QString id = entry.id.value_or(QString());
            // Named as its card shows it: who, what and how much.
            const QString named = employee + QStringLiteral(": ") + deduction;
            ch->addWidget(actionButton(QStringLiteral("delete"), kit_style::kRed, trKey("34"), [this, id, named] {
                Dialogs *dialogs = Dialogs::current();
                // Nothing is deleted without a confirmed answer; where there is no Dialogs object
                // to ask with, the click does nothing.
                if (dialogs && dialogs->confirm(trKey("125"), delete_question::naming("772", named), trKey("34"), trKey("141")))
                    m_controller->deleteDeduction(id);
            }));
            lv->addWidget(card(cardWidget));
        }
        // Keeps a short list at the top instead of spreading its cards over the height.
        lv->addStretch(1);
        auto *scroll = new QScrollArea;
        scroll->setWidget(list);
        scroll->setWidgetResizable(true);
        v->addWidget(scroll, 1);
    }
    auto *close = new QPushButton(trKey("152"));
    close->setAccessibleName(trKey("152"));
    connect(close, &QPushButton::clicked, d, &QDialog::reject);
    v->addWidget(close, 0, Qt::AlignTrailing);
    d->open();
}

// Loads the active employees, then opens an empty form for a new deduction. Like the list dialog
// it waits first and has to test that the page still exists.
QCoro::Task<> LocalSalaryManagementView::showAddDeductionDialog()
{
    QPointer<LocalSalaryManagementView> self(this);
    // Taken before the wait and not asked for in the form: the deduction is entered for the month
    // in which the dialog was requested, even if it is sent after midnight on the last day.
    const QDate today = Clock::current().now().date();
    auto loading = m_controller->getActiveEmployees();
    co_await loading;
    if (!self)
        co_return;
    LocalSalaryControllerImp *c = m_controller;
    // Cleared before boundField and boundNotes read them, so that nothing of an earlier add or
    // edit shows up.
    c->deductionAmountController->clear();
    c->deductionReasonController->clear();
    QDialog *d = track(dialog(this, trKey("761"), 400));
    auto *v = new QVBoxLayout(d);
    auto *employee = new QComboBox;
    employee->setPlaceholderText(trKey("762"));
    employee->setAccessibleName(trKey("762"));
    for (const EmployeeModel &e : c->activeEmployees) {
        // The name in the screen's language where the record has one, else the other.
        const QString arabic = e.nameAr.value_or(QString()), english = e.nameEn.value_or(QString());
        // Trimmed so that a name of spaces counts as missing. A blank result falls back to the
        // Arabic name, or to the English one if the Arabic is blank; when both are blank the entry
        // shows the text of key "457".
        QString name = translateDatabase(arabic, english).trimmed();
        if (name.isEmpty())
            name = !arabic.trimmed().isEmpty() ? arabic : english;
        employee->addItem(name.trimmed().isEmpty() ? trKey("457") : name, e.id.value_or(QString()));
    }
    // A box selects its first entry by itself when filled. Index -1 undoes that, so the
    // placeholder shows and the user has to choose an employee.
    employee->setCurrentIndex(-1);
    auto *type = new QComboBox;
    type->setPlaceholderText(trKey("763"));
    type->setAccessibleName(trKey("763"));
    for (const EmployeeDeductionTypeModel &t : c->deductionTypes)
        type->addItem(translateDatabase(t.deductionNameAr.value_or(QString()), t.deductionNameEn.value_or(QString())),
                      t.id.value_or(QString()));
    // The same for the type; the check in the add button's connection relies on -1 meaning not
    // chosen.
    type->setCurrentIndex(-1);
    v->addWidget(new QLabel(trKey("762")));
    v->addWidget(employee);
    v->addWidget(new QLabel(trKey("763")));
    v->addWidget(type);
    v->addWidget(new QLabel(trKey("764")));
    v->addWidget(boundField(c->deductionAmountController, trKey("764")));
    v->addWidget(new QLabel(trKey("765")));
    v->addWidget(boundNotes(c->deductionReasonController, trKey("765")));
    auto *add = new QPushButton(trKey("30"));
    add->setAccessibleName(trKey("30"));
    add->setStyleSheet(kit_style::payrollButtonSheet(kOrange));
    const QString month = QString::number(today.month()), year = QString::number(today.year());
    connect(add, &QPushButton::clicked, d, [c, d, employee, type, month, year] {
        // Missing entries are reported first with their own message; only a complete form goes on
        // to the check of the amount.
        if (employee->currentIndex() < 0 || type->currentIndex() < 0 || c->deductionAmountController->text().isEmpty()) {
            CustomDefaultDialogs::error(trKey("105"), trKey("766"));
            return;
        }
        // A refused amount keeps the dialog and what was typed in it.
        if (!LocalSalaryControllerImp::deductionAmountAccepted(c->deductionAmountController->text())) {
            CustomDefaultDialogs::error(trKey("105"), trKey("774"));
            return;
        }
        // All values are sent as text, the amount exactly as typed. The ids come from the item
        // data and not from the names shown.
        Json map = {{"employee_id", employee->currentData().toString().toStdString()},
                    {"deduction_type_id", type->currentData().toString().toStdString()},
                    {"deduction_amount", c->deductionAmountController->text().toStdString()},
                    {"deduction_reason", c->deductionReasonController->text().toStdString()},
                    {"salary_month", month.toStdString()},
                    {"salary_year", year.toStdString()}};
        // Only after the map is complete, since the map reads the boxes of this dialog.
        d->accept();
        c->addEmployeeDeduction(std::move(map));
    });
    v->addLayout(actionsRow(d, trKey("141"), add));
    d->open();
}

// Changes the amount and the reason of an existing deduction. The employee is shown as plain text,
// and neither the type nor the month can be changed here.
QDialog *LocalSalaryManagementView::showEditDeductionDialog(const EmployeeDeductionModel &entry)
{
    LocalSalaryControllerImp *c = m_controller;
    // The stored values go into the shared controllers first, and the fields made below pick them
    // up from there. An absent value gives an empty field.
    c->deductionAmountController->setText(entry.deductionAmount.value_or(QString()));
    c->deductionReasonController->setText(entry.deductionReason.value_or(QString()));
    QDialog *d = track(dialog(this, trKey("773"), 400));
    auto *v = new QVBoxLayout(d);
    auto *who = new QLabel(trKey("472") + entry.employeeName.value_or(trKey("457")));
    who->setStyleSheet(kit_style::boldSheet());
    v->addWidget(who);
    v->addWidget(new QLabel(trKey("764")));
    v->addWidget(boundField(c->deductionAmountController, trKey("764")));
    v->addWidget(new QLabel(trKey("765")));
    v->addWidget(boundNotes(c->deductionReasonController, trKey("765")));
    auto *update = new QPushButton(trKey("775"));
    update->setAccessibleName(trKey("775"));
    update->setStyleSheet(kit_style::payrollButtonSheet(kBlue));
    const QString id = entry.id.value_or(QString());
    connect(update, &QPushButton::clicked, d, [c, d, id] {
        // There is no separate test for an empty amount as in the add dialog;
        // deductionAmountAccepted alone decides. A refusal keeps the dialog open with its text.
        if (!LocalSalaryControllerImp::deductionAmountAccepted(c->deductionAmountController->text())) {
            CustomDefaultDialogs::error(trKey("105"), trKey("774"));
            return;
        }
        // Only the two editable values are sent; the id that tells which deduction is meant goes
        // beside the map.
        Json map = {{"deduction_amount", c->deductionAmountController->text().toStdString()},
                    {"deduction_reason", c->deductionReasonController->text().toStdString()}};
        d->accept();
        c->updateDeduction(id, std::move(map));
    });
    v->addLayout(actionsRow(d, trKey("141"), update));
    d->open();
    return d;
}

// Shows one salary for reading only. All it needs from the row is copied into labels during this
// call, so the row may go away while the dialog is open.
QDialog *LocalSalaryManagementView::_showSalaryDetailsDialog(const EmployeeSalaryModel &row)
{
    QDialog *d = track(dialog(this, trKey("871") + QLatin1Char(' ') + nameOf(row), 380));
    auto *v = new QVBoxLayout(d);
    auto *form = new QFormLayout;
    form->addRow(trKey("872"), new QLabel(nameOf(row)));
    form->addRow(trKey("782"), new QLabel(row.employeeCode.value_or(QString())));
    form->addRow(trKey("863"), new QLabel(row.salaryMonth.value_or(QString()) + QLatin1Char('/') + row.salaryYear.value_or(QString())));
    // Keys and amounts in the order of the table's columns, so the dialog reads like the row it
    // was opened from.
    const std::pair<const char *, OptText> amounts[] = {{"864", row.basicSalary}, {"822", row.allowances},
                                                        {"865", row.deductions},  {"200", row.netSalary},
                                                        {"866", row.paidAmount},  {"867", row.remainingBalance}};
    for (const auto &[key, value] : amounts)
        form->addRow(trKey(key), new QLabel(money_round::text(amountOf(value))));
    form->addRow(trKey("868"), new QLabel(LocalSalaryControllerImp::getPaymentStatusText(row.paymentStatus)));
    // Without a note the row is left out altogether, instead of showing a label with nothing
    // beside it.
    if (row.notes && !row.notes->isEmpty()) {
        auto *notes = new QLabel(*row.notes);
        notes->setWordWrap(true);
        form->addRow(trKey("513"), notes);
    }
    v->addLayout(form);
    auto *close = new QPushButton(trKey("152"));
    close->setAccessibleName(trKey("152"));
    connect(close, &QPushButton::clicked, d, &QDialog::accept);
    v->addWidget(close, 0, Qt::AlignTrailing);
    d->open();
    return d;
}

// Can be null at the end of the program, when the controller goes before the page.
LocalSalaryControllerImp *LocalSalaryManagementView::controller() const
{
    return m_controller;
}

// The dialog last passed to track; opening another one replaces it.
QDialog *LocalSalaryManagementView::lastDialog() const
{
    return m_lastDialog;
}
