/*
 * Collects a destination, a quantity and notes for one stock entry and passes them to the
 * controller. submit starts the coroutine send, which waits for the answer and then closes the
 * dialog or frees it for another try. Two states hold the Transfer button back: m_busy for this
 * dialog's own request, and the shared transferWatch for a transfer that is on its way.
 */
#include "screen/online_screen/online_stock/stock_transfer_dialog.h"

#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "widget/general/kit_style_back_office.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QLabel *caption(const QString &text)
{
    auto *l = new QLabel(text);
    l->setFont(kit_style::font(9, QFont::DemiBold));
    return l;
}

// The entry and the texts are taken by value because the coroutine outlives the call in submit,
// whose temporaries are gone by the time the answer comes. busy points into the dialog, so it may
// be written only after the dialog is known to exist.
QCoro::Task<void> send(QPointer<StockTransferDialog> dialog, QPointer<LocalStockViewController> controller,
                       StockModel entry, QString to, QString quantity, QString notes, bool *busy)
{
    QCoro::Task<bool> moving = controller->transferStock(std::move(entry), to, quantity, notes);
    const bool moved = co_await moving;
    // The dialog can be closed and destroyed during the wait; the QPointer is null then, and
    // neither busy nor the button may be touched.
    if (!dialog)
        co_return;
    *busy = false;
    dialog->transferButton()->setEnabled(true);
    if (moved)
        dialog->accept();
}

} // namespace

StockTransferDialog::StockTransferDialog(LocalStockViewController *controller, StockModel entry, QWidget *parent)
    : QDialog(parent), m_controller(controller), m_entry(std::move(entry))
{
    setWindowTitle(trKey("1344"));
    setAccessibleName(trKey("1344"));
    setModal(true);
    setMinimumWidth(400);
    // Every language other than "en" is laid out from right to left.
    setLayoutDirection(Translator::instance().language() == QLatin1String("en") ? Qt::LeftToRight : Qt::RightToLeft);

    auto *info = new QFrame;
    info->setObjectName(QStringLiteral("transferInfo"));
    info->setStyleSheet(kit_style::transferInfoSheet());
    auto *infoRows = new QVBoxLayout(info);
    auto *product = new QLabel(trKey("961") + QStringLiteral(" : ")
                               + translateDatabase(m_entry.itemNameAr.value_or(QString()), m_entry.itemNameEn.value_or(QString())));
    product->setFont(kit_style::font(10, QFont::Bold));
    infoRows->addWidget(product);
    infoRows->addWidget(new QLabel(trKey("1379") + QStringLiteral(" : ")
                                   + translateDatabase(m_entry.branchNameAr.value_or(QString()),
                                                       m_entry.branchNameEn.value_or(QString()))));
    infoRows->addWidget(new QLabel(trKey("1380") + QStringLiteral(" : ") + stock_rules::quantityText(m_entry.quantity)
                                   + QStringLiteral(" ") + m_entry.unitName));

    m_to = new QComboBox;
    m_to->setAccessibleName(trKey("1381"));
    m_to->setMinimumHeight(36);
    // An empty first entry means no branch is chosen in advance, so the user has to pick the
    // destination.
    m_to->addItem(QString(), QString());
    // A branch without an id gets empty data, which counts as no destination just like the first
    // entry.
    for (const BranchesModel &b : controller->transferTargets(m_entry))
        m_to->addItem(translateDatabase(b.nameAr.value_or(QString()), b.nameEn.value_or(QString())), b.id.value_or(QString()));
    m_quantity = new QLineEdit;
    m_quantity->setAccessibleName(trKey("1382"));
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_quantity->setMinimumHeight(36);
    m_notes = new QPlainTextEdit;
    m_notes->setAccessibleName(trKey("513"));
    m_notes->setFixedHeight(70);

    auto *cancel = new QPushButton(trKey("141"));
    cancel->setAccessibleName(trKey("141"));
    m_transfer = new QPushButton(trKey("1383"));
    m_transfer->setAccessibleName(trKey("1383"));
    // Enter in the quantity field presses Transfer while it is enabled.
    m_transfer->setDefault(true);
    m_transfer->setStyleSheet(kit_style::transferButtonSheet());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_transfer, &QPushButton::clicked, this, &StockTransferDialog::submit);
    connect(m_to, &QComboBox::currentIndexChanged, this, &StockTransferDialog::refreshButton);
    connect(m_quantity, &QLineEdit::textChanged, this, &StockTransferDialog::refreshButton);
    connect(LocalStockViewController::transferWatch(), &Controller::updated, this, &StockTransferDialog::transferMoved);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_transfer);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(trKey("1344"));
    title->setFont(kit_style::font(13, QFont::Bold));
    layout->addWidget(title);
    layout->addWidget(info);
    layout->addWidget(caption(trKey("1381")));
    layout->addWidget(m_to);
    layout->addWidget(caption(trKey("1382")));
    layout->addWidget(m_quantity);
    layout->addWidget(caption(trKey("513")));
    layout->addWidget(m_notes);
    layout->addLayout(buttons);
    // Sets the first state: with the empty destination, Transfer starts disabled.
    refreshButton();
}

void StockTransferDialog::refreshButton()
{
    // Without a destination or a quantity there is nothing to send; while a transfer is on
    // its way its answer is awaited first.
    m_transfer->setEnabled(!m_busy && !LocalStockViewController::transferWatch()->onItsWay
                           && !m_to->currentData().toString().isEmpty() && !m_quantity->text().trimmed().isEmpty());
}

void StockTransferDialog::transferMoved()
{
    // Opened while another transfer was on its way: once it was, or may have been, moved,
    // the quantity shown here may no longer be the branch's, and the list is read again.
    const StockTransferOnItsWay *way = LocalStockViewController::transferWatch();
    // m_busy leaves the dialog's own transfer to send. isVisible skips a dialog that submit has
    // already closed.
    if (!m_busy && !way->onItsWay && way->listReadAgain && isVisible()) {
        reject();
        return;
    }
    refreshButton();
}

void StockTransferDialog::submit()
{
    const QString to = m_to->currentData().toString();
    // submit is public and can be called without the button, so it checks the conditions again. A
    // quantity of blanks trims to nothing and stops here; other text is passed on as typed.
    if (m_busy || !m_controller || m_controller->isTransferring() || to.isEmpty()
        || m_quantity->text().trimmed().isEmpty())
        return;
    // Set before send, which can finish before it returns and then clears the flag. Setting it
    // afterwards would leave the dialog locked.
    m_busy = true;
    m_transfer->setEnabled(false);
    // A QCoro task starts running at once, so when this call returns the controller has already
    // run up to its first wait. That is what makes the isTransferring check below meaningful.
    send(this, m_controller, m_entry, to, m_quantity->text(), m_notes->toPlainText(), &m_busy);
    // On its way, the transfer is told by the list, not by this dialog: it closes at once. A
    // transfer refused before it was sent leaves the dialog open to be corrected.
    if (m_controller && m_controller->isTransferring())
        accept();
}
