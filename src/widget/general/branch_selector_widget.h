#pragma once

#include "controller/shared/branches_mixin.h"
#include "platform/controller.h"
#include "platform/registry.h"
#include "widget/general/form_scope.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QStackedLayout;

// The branch field of the Online edit forms, for administrators: a card with a heading
// and a drop-down of the branches, validated with its form ("Please select a branch"
// while none is chosen). A loading card while the host's controller loads its branches;
// nothing at all for other users. It shows the host's value and stores nothing.
//
//   auto *selector = BranchSelectorWidget::of<OnlineCustomersEditControllerImp>(
//       [c] { return c->selectedBranchId; }, [c](auto id) { c->onBranchChanged(id); }, trKey("95"));
class BranchSelectorWidget : public FormFieldWidget {
    Q_OBJECT
public:
    using ValueSource = std::function<std::optional<QString>()>;

    BranchSelectorWidget(BranchesMixinBase &branches, Controller &controller, ValueSource selectedValue,
                         std::function<void(const std::optional<QString> &)> onChanged, const QString &title,
                         QWidget *parent = nullptr);

    template <class C>
    static BranchSelectorWidget *of(ValueSource selectedValue,
                                    std::function<void(const std::optional<QString> &)> onChanged,
                                    const QString &title)
    {
        C *c = Registry::instance().find<C>();
        return c ? new BranchSelectorWidget(*c, *c, std::move(selectedValue), std::move(onChanged), title) : nullptr;
    }

    enum class Shows { Loading, Nothing, Choice };
    Shows shows() const { return m_shows; }
    QComboBox *comboBox() const { return m_combo; }
    QStringList entryValues() const;

    bool validate() override;
    QString errorText() const override { return m_errorText; }

    void setTitle(const QString &title);
    void rebuild();

private:
    void showError(const QString &message);

    BranchesMixinBase &m_branches;
    ValueSource m_value;
    std::function<void(const std::optional<QString> &)> m_onChanged;
    Shows m_shows = Shows::Nothing;
    QStackedLayout *m_stack;
    QWidget *m_loading;
    QWidget *m_nothing;
    QWidget *m_card;
    QLabel *m_title;
    QLabel *m_label;
    QComboBox *m_combo;
    QLabel *m_error;
    QString m_errorText;
    bool m_filling = false;
};
