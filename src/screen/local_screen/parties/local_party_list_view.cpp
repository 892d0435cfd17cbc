#include "screen/local_screen/parties/local_party_list_view.h"

#include "controller/local_controller/customers/local_view_customers_controller.h"
#include "controller/local_controller/local_party/party_payment_controller.h"
#include "controller/local_controller/suppliers/local_view_supplier_controller.h"
#include "widget/general/branch_filter_widget.h"
#include "widget/general/handling_data_view.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_back_office.h"
#include "widget/general/ui_texts.h"
#include "widget/items/catalogue_cells.h"
#include "widget/items/qt_catalogue_window.h"
#include "widget/parties/party_payment_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <memory>

using catalogue_cells::cellText;
using catalogue_cells::iconButton;

namespace {

constexpr int kNarrow = 600;

QIcon dot(const QColor &colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}

QPushButton *actionButton(const QString &icon, const QColor &colour)
{
    auto *b = new IconTextButton;
    b->setIcon(kit_icons::icon(icon, Qt::white, 18));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(38);
    b->setStyleSheet(kit_style::whiteTextButtonSheet(colour, 8, QStringLiteral("6px 14px")));
    return b;
}

QWidget *captioned(QLabel *caption, QWidget *field)
{
    auto *box = new QWidget;
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    caption->setFont(kit_style::font(9, QFont::DemiBold));
    v->addWidget(caption);
    v->addWidget(field);
    return box;
}

// The balance and, for customers, the word naming it.
TableCell balanceCell(const PartyRow &row, bool withLabel)
{
    const QString key = party_balance::labelKey(row.balance);
    const QColor colour = key == QLatin1String("316") ? kit_style::kRed : kit_style::kGreen;
    TableCell cell{{table_cells::textPart(party_balance::text(row.balance), colour, kit_style::font(10, QFont::Bold))}};
    if (withLabel && !key.isEmpty())
        cell.parts << table_cells::textPart(trKey(key), colour);
    return cell;
}

} // namespace

void LocalPartyListView::build(LocalPartyListController *controller, MainLayoutFrame::Maker makeFrame)
{
    m_controller = controller;
    QtCatalogueWindow::ensureInstalled();
    const PartySide &side = m_controller->side();

    m_name = new QLineEdit;
    m_name->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kGreyText), QLineEdit::LeadingPosition);
    m_name->setMinimumHeight(38);
    m_name->setText(m_controller->nameFilter);
    m_balance = new QComboBox;
    m_balance->setMinimumHeight(38);
    m_balance->setMinimumWidth(140);
    m_clear = iconButton(QStringLiteral("cancel"), kit_style::kGreyText, trKey("318"), [this] {
        m_name->blockSignals(true);
        m_name->clear();
        m_name->blockSignals(false);
        m_balance->blockSignals(true);
        m_balance->setCurrentIndex(0);
        m_balance->blockSignals(false);
        m_controller->clearFilters();
        if (m_branchFilter)
            m_branchFilter->rebuild();
    });
    m_add = actionButton(QStringLiteral("add"), kit_style::kAccentBlue);
    m_print = actionButton(QStringLiteral("print"), kit_style::kSlate);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) { m_controller->applyNameFilter(text); });
    connect(m_balance, &QComboBox::activated, this,
            [this](int index) { m_controller->applyBalanceFilter(m_balance->itemData(index).toString()); });
    connect(m_add, &QPushButton::clicked, this, [this] { m_controller->goToAddParty(); });
    connect(m_print, &QPushButton::clicked, this, &LocalPartyListView::confirmPrint);

    m_nameCaption = new QLabel;
    m_balanceCaption = new QLabel;
    auto *filters = new QWidget;
    auto *filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addWidget(captioned(m_nameCaption, m_name), 2);
    // A list with branches (Online) narrows by one between the name and the balance.
    if (BranchesMixinBase *branches = m_controller->branchState()) {
        LocalPartyListController *c = m_controller;
        m_branchFilter = new BranchFilterWidget(
            *branches, *c, [c] { return std::optional<QString>(c->branchFilter); },
            [c](const QString &value) { c->applyBranchFilter(value); });
        connect(c, &Controller::updated, m_branchFilter, &BranchFilterWidget::rebuild);
        filterRow->addWidget(m_branchFilter, 1, Qt::AlignBottom);
    }
    filterRow->addWidget(captioned(m_balanceCaption, m_balance), 1);
    filterRow->addWidget(m_clear, 0, Qt::AlignBottom);
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(m_add);
    buttonRow->addWidget(m_print);

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("filtersCard"));
    card->setStyleSheet(kit_style::whiteFramedCardSheet(QStringLiteral("filtersCard")));
    m_cardLayout = new QBoxLayout(QBoxLayout::LeftToRight, card);
    m_cardLayout->setContentsMargins(12, 10, 12, 10);
    m_cardLayout->setSpacing(12);
    m_cardLayout->addWidget(filters, 1);
    m_cardLayout->addWidget(buttons, 0, Qt::AlignBottom);

    m_table = new CustomTableViewScreen({}, {}, QString(), false, false, {}, {});
    m_more = new QPushButton;
    m_more->setCursor(Qt::PointingHandCursor);
    connect(m_more, &QPushButton::clicked, this, [this] { m_controller->showMore(); });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(card);
    // The table scrolls by itself under the filters, which stay in sight.
    column->addWidget(m_table, 1);
    column->addWidget(m_more, 0, Qt::AlignHCenter);
    m_overlay = new HandlingDataView(m_controller->statusRequest, content);
    m_overlay->setReadAgain([this] { m_controller->getData(); });
    m_frame = makeFrame(m_overlay, FrameOptions{true, trKey(side.titleKey), {}, nullptr}, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    connect(m_controller, &Controller::updated, this, &LocalPartyListView::rebuild);
    connect(m_controller, &LocalPartyListController::paymentReady, this, &LocalPartyListView::openPaymentDialog);
    retranslate();
}

void LocalPartyListView::fillBalanceEntries()
{
    // The entries name the balance as the rows label it: "316" above 0, "315" below.
    const QString current = m_controller->balanceFilter;
    m_balance->clear();
    m_balance->addItem(dot(kit_style::kGreyText), trKey("314"), QStringLiteral("all"));
    m_balance->addItem(dot(kit_style::kRed), trKey("316"), QStringLiteral("positive"));
    m_balance->addItem(dot(kit_style::kGreen), trKey("315"), QStringLiteral("negative"));
    m_balance->addItem(dot(QColor(0xF5, 0x9E, 0x0B)), trKey("317"), QStringLiteral("zero"));
    m_balance->setCurrentIndex(std::max(0, m_balance->findData(current)));
    m_balance->setAccessibleName(trKey("75"));
}

void LocalPartyListView::retranslate()
{
    if (!m_controller)
        return;
    const PartySide &side = m_controller->side();
    m_frame->setTitle(trKey(side.titleKey));
    m_nameCaption->setText(trKey("70"));
    m_balanceCaption->setText(trKey("75"));
    m_name->setPlaceholderText(trKey("313"));
    m_name->setAccessibleName(trKey("70"));
    m_clear->setToolTip(trKey("318"));
    m_clear->setAccessibleName(trKey("318"));
    m_add->setText(trKey(side.addKey));
    m_add->setAccessibleName(trKey(side.addKey));
    m_print->setText(trKey("319"));
    m_print->setAccessibleName(trKey("319"));
    m_more->setText(ui_texts::pick("عرض المزيد", "Show more"));
    m_more->setAccessibleName(m_more->text());
    fillBalanceEntries();
    rebuild();
}

void LocalPartyListView::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    if (!m_cardLayout)
        return;
    m_cardLayout->setDirection(width() <= kNarrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void LocalPartyListView::rebuild()
{
    m_overlay->setStatusRequest(m_controller->statusRequest);
    const bool customers = m_controller->side().isCustomer();
    const bool branches = m_controller->showsBranch();
    QList<QWidget *> headers;
    for (const char *key : {"45", "70", "71", "74", "75", "312", "95", "32", "34"})
        if (branches || QLatin1String(key) != QLatin1String("95"))
            headers << cellText(trKey(key));
    // The table draws the rows in view from their data.
    auto shown = std::make_shared<const std::vector<PartyRow>>(m_controller->rows());
    m_table->setHeaders(headers);
    m_table->setRowCells(int(shown->size()), [this, shown, customers, branches](int r) {
        const PartyRow &row = (*shown)[size_t(r)];
        const QString id = row.id;
        const QString name = row.name;
        TableRow cells{table_cells::text(row.id),
                       table_cells::text(row.name),
                       table_cells::text(row.phone),
                       table_cells::text(row.taxNumber),
                       balanceCell(row, customers),
                       table_cells::actions({table_cells::action(QStringLiteral("payments"), kit_style::kGreen, trKey("312"),
                                                                 [this, id, name] { m_controller->openPayment(id, name); })})};
        if (branches)
            cells << table_cells::text(row.branch);
        cells << table_cells::actions({table_cells::action(QStringLiteral("edit"), kit_style::kAccentBlue, trKey("32"),
                                                           [this, id] { m_controller->goToEditParty(id); })})
              << table_cells::actions({table_cells::action(QStringLiteral("delete"), kit_style::kRed, trKey("34"),
                                                           [this, id] { confirmDelete(id); })});
        return cells;
    });
    m_more->setVisible(m_controller->hasMoreRows());
}

void LocalPartyListView::confirmDelete(const QString &id)
{
    Dialogs *dialogs = Dialogs::current();
    QString name;
    for (const PartyRow &row : m_controller->rows())
        if (row.id == id)
            name = row.name;
    if (!dialogs || !dialogs->confirm(trKey("14"), ui_texts::deleteQuestion(name), trKey("16"), trKey("17")))
        return;
    m_controller->deleteParty(id);
}

void LocalPartyListView::confirmPrint()
{
    Dialogs *dialogs = Dialogs::current();
    // The question, then how many parties the list holds.
    const PartySide &side = m_controller->side();
    const QString count = side.isCustomer() ? trKey(side.printCountKey) + QStringLiteral(" : ") : trKey("321");
    const QString message = trKey(side.printConfirmKey) + QStringLiteral("\n") + count + QString::number(m_controller->matchCount);
    if (!dialogs || !dialogs->confirm(trKey("273"), message, trKey("322"), trKey("141")))
        return;
    m_controller->print();
}

void LocalPartyListView::openPaymentDialog(PartyPaymentController *payment)
{
    QPointer<LocalPartyListController> list(m_controller);
    PartyPaymentDialog::open(payment, this, [list] {
        if (list)
            list->getData();
    });
}

LocalCustomersView::LocalCustomersView(QWidget *parent) : LocalPartyListView(parent)
{
    build(bindList<LocalViewCustomersControllerImp>(), &MainLayoutFrame::localScreen);
}

LocalSupplierView::LocalSupplierView(QWidget *parent) : LocalPartyListView(parent)
{
    build(bindList<LocalViewSupplierControllerImp>(), &MainLayoutFrame::localScreen);
}
