/*
 * Shows one stock entry with its present quantity, takes a new count, a reason and notes, and
 * hands them to the controller as text. The constructor builds the form from its own copy of the
 * entry. submit() locks the form and starts storeCount, a coroutine that waits for updateStock and
 * then either closes the dialog or unlocks it. The two share m_busy: submit() sets it and
 * storeCount clears it, but only while the dialog still exists.
 */
#include "screen/local_screen/local_stock/stock_update_dialog.h"

#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"
#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "widget/general/kit_style.h"
#include "widget/general/kit_style_stock_returns.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QDoubleValidator>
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

// A free coroutine whose parameters are copied into its frame, so the entry and texts outlive the
// dialog. The busy pointer is the exception: it points into the dialog and may be used only after
// the dialog is known to exist.
QCoro::Task<void> storeCount(QPointer<StockUpdateDialog> dialog, QPointer<LocalStockViewController> controller,
                             StockModel entry, QString quantity, QString reason, QString notes, bool *busy)
{
    QCoro::Task<bool> updating = controller->updateStock(std::move(entry), quantity, reason, notes);
    const bool stored = co_await updating;
    // The dialog can be destroyed during the wait. Its QPointer is then null, busy points at freed
    // memory, and nothing further may be touched.
    if (!dialog)
        co_return;
    *busy = false;
    dialog->updateButton()->setEnabled(true);
    if (stored)
        dialog->accept();
}

} // namespace

StockUpdateDialog::StockUpdateDialog(LocalStockViewController *controller, StockModel entry, QWidget *parent,
                                     bool showBranch)
    : QDialog(parent), m_controller(controller), m_entry(std::move(entry))
{
    setWindowTitle(trKey("1360"));
    setAccessibleName(trKey("1360"));
    setModal(true);
    setMinimumWidth(380);
    // English alone reads left to right; every other language code gives right to left.
    setLayoutDirection(Translator::instance().language() == QLatin1String("en") ? Qt::LeftToRight : Qt::RightToLeft);

    auto *info = new QFrame;
    info->setObjectName(QStringLiteral("stockInfo"));
    info->setStyleSheet(kit_style::stockInfoSheet());
    auto *infoRows = new QVBoxLayout(info);
    auto *product = new QLabel(trKey("961") + QStringLiteral(" : ")
                               + translateDatabase(m_entry.itemNameAr.value_or(QString()), m_entry.itemNameEn.value_or(QString())));
    product->setFont(kit_style::font(10, QFont::Bold));
    infoRows->addWidget(product);
    infoRows->addWidget(new QLabel(trKey("1384") + QStringLiteral(" : ") + stock_rules::quantityText(m_entry.quantity)));
    if (showBranch)
        infoRows->addWidget(new QLabel(trKey("95") + QStringLiteral(" : ")
                                       + translateDatabase(m_entry.branchNameAr.value_or(QString()),
                                                           m_entry.branchNameEn.value_or(QString()))));
    else
        infoRows->addWidget(new QLabel(trKey("197") + QStringLiteral(" : ") + m_entry.unitName));

    // The field starts at the present quantity, so confirming without typing sends that same
    // figure.
    m_quantity = new QLineEdit(stock_rules::quantityText(m_entry.quantity));
    m_quantity->setAccessibleName(trKey("1385"));
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_quantity->setMinimumHeight(36);
    m_reason = new QComboBox;
    m_reason->setAccessibleName(trKey("1386"));
    m_reason->setMinimumHeight(36);
    // The translated text is what the user sees; the untranslated value is the item data that
    // submit() sends, so the language does not change what is passed on.
    for (const auto &[value, key] : stock_rules::manualReasons())
        m_reason->addItem(trKey(key), value);
    m_notes = new QPlainTextEdit;
    m_notes->setAccessibleName(trKey("300"));
    m_notes->setFixedHeight(70);

    auto *cancel = new QPushButton(trKey("141"));
    cancel->setAccessibleName(trKey("141"));
    m_update = new QPushButton(trKey("775"));
    m_update->setAccessibleName(trKey("775"));
    m_update->setDefault(true);
    m_update->setStyleSheet(kit_style::stockUpdateButtonSheet());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_update, &QPushButton::clicked, this, &StockUpdateDialog::submit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_update);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(trKey("1360"));
    title->setFont(kit_style::font(13, QFont::Bold));
    layout->addWidget(title);
    layout->addWidget(info);
    layout->addWidget(caption(trKey("1385")));
    layout->addWidget(m_quantity);
    layout->addWidget(caption(trKey("1386")));
    layout->addWidget(m_reason);
    layout->addWidget(caption(trKey("300")));
    layout->addWidget(m_notes);
    layout->addLayout(buttons);
}

void StockUpdateDialog::submit()
{
    // submit() is public, so the disabled button alone would not stop a second call while the
    // first is waiting.
    if (m_busy || !m_controller)
        return;
    // Set before storeCount starts: the coroutine runs at once and may finish without suspending,
    // and setting the flag afterwards would leave it stuck at true.
    m_busy = true;
    m_update->setEnabled(false);
    // The returned task is dropped on purpose of running detached; a QCoro coroutine goes on after
    // its task object is gone.
    storeCount(this, m_controller, m_entry, m_quantity->text(), m_reason->currentData().toString(),
               m_notes->toPlainText(), &m_busy);
}
