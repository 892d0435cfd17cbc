/*
 * Shows one of three stacked pages, chosen again from the controller's state whenever rebuild()
 * runs. The constructor builds the pages once, connects rebuild() to the controller's updates and
 * to language changes, then calls it for the first state. A choice travels the other way: the
 * combo hands the entry's value to the callback, and the next rebuild() sets the combo from the
 * value source. The branches object is held by reference and must outlive the widget.
 */
#include "widget/general/branch_filter_widget.h"

#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "widget/general/form_cells.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_general.h"
#include "widget/general/spinner.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStackedLayout>

namespace {
const QColor kBranchGreen{0x43, 0xA0, 0x47};
}

BranchFilterWidget::BranchFilterWidget(BranchesMixinBase &branches, Controller &controller, ValueSource selectedValue,
                                       std::function<void(const QString &)> onChanged, std::optional<int> width,
                                       bool isMobile, QWidget *parent)
    : QWidget(parent), m_branches(branches), m_width(width), m_mobile(isMobile), m_value(std::move(selectedValue)),
      m_onChanged(std::move(onChanged))
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("branchFilterLoading"));
    m_loading->setStyleSheet(kit_style::branchFilterLoadingSheet());
    auto *centre = new QHBoxLayout(m_loading);
    centre->addWidget(new Spinner(20, 2, m_loading), 0, Qt::AlignCenter);

    m_nothing = new QWidget(this);

    m_field = new QWidget(this);
    auto *row = new QHBoxLayout(m_field);
    row->setContentsMargins(0, 0, 0, 0);
    m_combo = new QComboBox(m_field);
    m_combo->setAccessibleName(trKey("95"));   // named also while another state shows
    m_combo->setMinimumHeight(44);
    m_combo->setIconSize(QSize(18, 18));
    m_combo->setStyleSheet(kit_style::branchFilterComboSheet());
    row->addWidget(m_combo);
    // activated comes from the user's choice and not from setCurrentIndex(), so restoring the
    // value in rebuild() does not call the callback.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        if (m_onChanged)
            m_onChanged(m_combo->itemData(index).toString());
    });

    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_nothing);
    m_stack->addWidget(m_field);
    connect(&controller, &Controller::updated, this, &BranchFilterWidget::rebuild);
    connect(&Translator::instance(), &Translator::languageChanged, this, &BranchFilterWidget::rebuild);
    rebuild();
}

void BranchFilterWidget::rebuild()
{
    // Width: as given; the whole width on a narrow layout; else 220.
    auto applyWidth = [this] {
        if (m_width) {
            setFixedWidth(*m_width);
        } else if (m_mobile) {
            // The Nothing state fixes the size at 0 by 0, so the limits have to be opened again
            // before the expanding policy can work.
            setMinimumWidth(0);
            setMaximumWidth(QWIDGETSIZE_MAX);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            setFixedWidth(220);
        }
    };
    if (m_branches.isLoadingBranches) {
        m_shows = Shows::Loading;
        applyWidth();
        setFixedHeight(50);
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (!m_branches.canViewAllBranches()) {
        m_shows = Shows::Nothing;
        // The stack takes its size from its largest page, so switching to the empty page alone
        // would still leave a gap in the host's layout.
        setFixedSize(0, 0);
        m_stack->setCurrentWidget(m_nothing);
        return;
    }
    m_shows = Shows::Choice;
    applyWidth();
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    // Takes the combo's 44, which also replaces the loading box's 50 or the zero height of the
    // Nothing state.
    setFixedHeight(m_combo->minimumHeight());
    m_filling = true;
    m_combo->clear();
    QFont entryFont = kit_style::font(m_mobile ? 10 : 11, QFont::Medium);
    m_combo->setFont(entryFont);
    m_combo->addItem(kit_icons::icon(QStringLiteral("all"), kit_style::kAccentBlue, 18), trKey("1349"), QStringLiteral("all"));
    for (const BranchesModel &b : m_branches.branches)
        m_combo->addItem(kit_icons::icon(QStringLiteral("shop"), kBranchGreen, 18),
                         translateDatabase(b.nameAr.value_or(QString()), b.nameEn.value_or(QString())),
                         b.id.value_or(QString()));
    m_combo->setPlaceholderText(trKey("1453"));
    const std::optional<QString> value = m_value ? m_value() : std::nullopt;
    // With branches "3" and "7" the entries are "all", "3", "7", so the value "7" selects index 2.
    // A value that is not listed gives -1, as no value does, and the placeholder shows.
    m_combo->setCurrentIndex(value ? m_combo->findData(*value) : -1);
    m_combo->setAccessibleName(trKey("95"));
    m_filling = false;
    m_stack->setCurrentWidget(m_field);
}

QStringList BranchFilterWidget::entryValues() const
{
    // The combo keeps its old entries while another page shows, so the state has to be asked
    // first.
    return m_shows == Shows::Choice ? comboValues(m_combo) : QStringList();
}

std::optional<QString> BranchFilterWidget::shownValue() const
{
    if (m_shows != Shows::Choice || m_combo->currentIndex() < 0)
        return std::nullopt;
    return m_combo->currentData().toString();
}
