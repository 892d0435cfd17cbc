/*
 * Keeps a form's branch field in step with its controller by refilling the entries and picking one
 * of three stacked pages. Controller updates and language changes both lead to rebuild(), which
 * looks at the loading flag first, then at the user's right, then at the value source. A choice
 * goes out through the callback and is not stored here, so validate() asks the value source again
 * and not the combo. The branches object is held by reference and must outlive the widget.
 */
#include "widget/general/branch_selector_widget.h"

#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "widget/general/form_cells.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_forms.h"
#include "widget/general/spinner.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

BranchSelectorWidget::BranchSelectorWidget(BranchesMixinBase &branches, Controller &controller,
                                           ValueSource selectedValue,
                                           std::function<void(const std::optional<QString> &)> onChanged,
                                           const QString &title, QWidget *parent)
    : FormFieldWidget(parent), m_branches(branches), m_value(std::move(selectedValue)), m_onChanged(std::move(onChanged))
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("branchCard"));
    m_loading->setStyleSheet(kit_style::branchCardSheet());
    auto *centre = new QHBoxLayout(m_loading);
    centre->setContentsMargins(16, 16, 16, 16);
    centre->addWidget(new Spinner(28, 3, m_loading), 0, Qt::AlignCenter);

    m_nothing = new QWidget(this);

    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("branchCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(kit_style::branchCardSheet());
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    m_title = new QLabel(title, m_card);
    m_title->setFont(kit_style::font(12, QFont::Bold));
    m_title->setStyleSheet(kit_style::borderlessTextSheet(QStringLiteral("#1A3C6E")));
    column->addWidget(m_title);
    column->addSpacing(12);
    auto *labelLine = new QHBoxLayout;
    labelLine->setSpacing(6);
    auto *icon = new QLabel(m_card);
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("business"), 18, kit_style::kSlate));
    icon->setStyleSheet(kit_style::borderlessSheet());
    labelLine->addWidget(icon);
    m_label = new QLabel(m_card);
    m_label->setStyleSheet(kit_style::borderlessTextSheet(QStringLiteral("#374151")));
    labelLine->addWidget(m_label, 1);
    column->addLayout(labelLine);
    column->addSpacing(6);
    m_combo = new QComboBox(m_card);
    m_combo->setAccessibleName(trKey("95"));   // named also while another state shows
    m_combo->setMinimumHeight(48);
    m_combo->setStyleSheet(kit_style::branchComboSheet());
    column->addWidget(m_combo);
    m_error = new QLabel(m_card);
    m_error->setStyleSheet(kit_style::borderlessTextSheet(QStringLiteral("#D32F2F")));
    m_error->setFont(kit_style::font(9));
    m_error->hide();
    column->addSpacing(4);
    column->addWidget(m_error);
    column->addStretch();
    // The callback takes an optional, but a choice made here arrives as a string, and an empty one
    // for a branch without an id.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        if (m_onChanged)
            m_onChanged(m_combo->itemData(index).toString());
    });
    // Focus given to the field as a whole lands on the combo, so a form can focus it without
    // knowing its parts.
    setFocusProxy(m_combo);

    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_nothing);
    m_stack->addWidget(m_card);
    connect(&controller, &Controller::updated, this, &BranchSelectorWidget::rebuild);
    connect(&Translator::instance(), &Translator::languageChanged, this, &BranchSelectorWidget::rebuild);
    rebuild();
}

void BranchSelectorWidget::setTitle(const QString &title)
{
    // rebuild() leaves the heading alone, so after a language change the host has to pass the new
    // text in here.
    m_title->setText(title);
}

void BranchSelectorWidget::rebuild()
{
    if (m_branches.isLoadingBranches) {
        m_shows = Shows::Loading;
        // Undoes the zero size fixed by the Nothing state; without this the loading card would
        // have no room to show.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (!m_branches.canViewAllBranches()) {
        m_shows = Shows::Nothing;
        setFixedSize(0, 0);
        m_stack->setCurrentWidget(m_nothing);
        return;
    }
    m_shows = Shows::Choice;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_label->setText(trKey("95"));
    m_combo->setAccessibleName(trKey("95"));
    // Makes the combo's handler ignore whatever reaches it while the entries are incomplete.
    m_filling = true;
    m_combo->clear();
    for (const BranchesModel &b : m_branches.branches)
        m_combo->addItem(translateDatabase(b.nameAr.value_or(QString()), b.nameEn.value_or(QString())),
                         b.id.value_or(QString()));
    const std::optional<QString> value = m_value ? m_value() : std::nullopt;
    // There is no "all" entry here: with branches "3" and "7" the value "7" selects index 1. An
    // unlisted value gives -1 and leaves the combo without a choice.
    m_combo->setCurrentIndex(value ? m_combo->findData(*value) : -1);
    m_filling = false;
    m_stack->setCurrentWidget(m_card);
}

QStringList BranchSelectorWidget::entryValues() const
{
    return m_shows == Shows::Choice ? comboValues(m_combo) : QStringList();
}

bool BranchSelectorWidget::validate()
{
    // Only the drop-down takes part in the form; the loading card and nothing do not.
    if (m_shows != Shows::Choice) {
        // Clears a message left by an earlier check, which would otherwise come back with the
        // card, and lets the form pass.
        showError(QString());
        return true;
    }
    // A missing value and an empty one fail alike, so choosing a branch without an id does not
    // satisfy the form. The value "7" clears the message and passes.
    const std::optional<QString> value = m_value ? m_value() : std::nullopt;
    const bool missing = !value || value->isEmpty();
    showError(missing ? trKey("1355") : QString());
    return !missing;
}

void BranchSelectorWidget::showError(const QString &message)
{
    // The text is kept beside the label so that errorText() can answer without reading the
    // widgets; an empty string means no error.
    m_errorText = message;
    showComboError(m_error, m_combo, message);
}
