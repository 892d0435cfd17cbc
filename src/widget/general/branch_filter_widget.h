#pragma once

#include "controller/shared/branches_mixin.h"
#include "platform/controller.h"
#include "platform/registry.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QStackedLayout;

// The branch filter of the Online list screens: all branches or one, for administrators.
// It follows its host's controller: a loading box while that controller loads its
// branches, nothing for a user who is not an administrator, else the drop-down. It
// stores nothing: it shows the host's value and hands a choice to onChanged.
//
//   auto *filter = BranchFilterWidget::of<OnlineItemsViewControllerImp>(
//       [c] { return c->branchFilter; }, [c](const QString &v) { c->applyBranchFilter(v); });
class BranchFilterWidget : public QWidget {
    Q_OBJECT
public:
    using ValueSource = std::function<std::optional<QString>()>;

    BranchFilterWidget(BranchesMixinBase &branches, Controller &controller, ValueSource selectedValue,
                       std::function<void(const QString &)> onChanged, std::optional<int> width = std::nullopt,
                       bool isMobile = false, QWidget *parent = nullptr);

    // Bound to the registered controller of the host's type.
    template <class C>
    static BranchFilterWidget *of(ValueSource selectedValue, std::function<void(const QString &)> onChanged,
                                  std::optional<int> width = std::nullopt, bool isMobile = false)
    {
        C *c = Registry::instance().find<C>();
        return c ? new BranchFilterWidget(*c, *c, std::move(selectedValue), std::move(onChanged), width, isMobile)
                 : nullptr;
    }

    enum class Shows { Loading, Nothing, Choice };
    Shows shows() const { return m_shows; }
    QComboBox *comboBox() const { return m_combo; }
    // Values of the entries in order ("all" first).
    QStringList entryValues() const;
    // The value of the entry shown as chosen; nothing while the hint shows.
    std::optional<QString> shownValue() const;

    // Reads the controller and the host's value again.
    void rebuild();

private:
    BranchesMixinBase &m_branches;
    std::optional<int> m_width;
    bool m_mobile;
    ValueSource m_value;
    std::function<void(const QString &)> m_onChanged;
    Shows m_shows = Shows::Nothing;
    QStackedLayout *m_stack;
    QWidget *m_loading;
    QWidget *m_nothing;
    QWidget *m_field;
    QComboBox *m_combo;
    bool m_filling = false;
};
