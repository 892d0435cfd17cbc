/*
 * Drives the branch filter and the branch selector through one registered controller and checks
 * what they show for each load state and user. A test changes the controller's public fields,
 * calls update(), and then compares the state the widgets took from them. The chosen value lives
 * outside the widgets: one callback gives it to them and another reports a pick. The fixture
 * registers the controller before a widget is made, because of<ItemsViewController>() is given
 * only the type to find it by.
 */
#include "controller/shared/branches_mixin.h"
#include "widget/general/branch_filter_widget.h"
#include "widget/general/branch_selector_widget.h"
#include "platform/controller.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/test_env.h"
#include "widget/general/form_scope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QVBoxLayout>

namespace {

class ItemsViewController : public BranchesMixin<Controller> {
public:
    // Read only through the filter's getter; the branch list, load flag, manager and selected id
    // come with the base.
    std::optional<QString> branchFilter;
};

ManagersModel user(const char *type)
{
    ManagersModel m;
    m.userType = QString::fromLatin1(type);
    return m;
}

class ScreenKitBranchViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.store().setString("lang", "en");
        env.services().setLang("en");
        c = Registry::instance().put(std::make_unique<ItemsViewController>());
        // The ids come once as a JSON number and once as a string, and both must end up as text
        // entries "5" and "6". The second branch has no names on purpose.
        c->branches = {BranchesModel::fromJson(Json::parse(R"({"id":5,"name_ar":"الرئيسي","name_en":"Main"})")),
                       BranchesModel::fromJson(Json::parse(R"({"id":"6"})"))};
    }
    // Both inputs are set before the single update(), so the widgets never react to a new flag
    // paired with the old user.
    void state(bool loading, std::optional<ManagersModel> manager)
    {
        c->isLoadingBranches = loading;
        c->currentManager = manager;
        c->update();
    }

    TestEnv env;
    ItemsViewController *c = nullptr;
    QStringList chosen;
};

TEST_F(ScreenKitBranchViews, FilterFollowsTheControllersLoadAndUser)
{
    auto *filter = BranchFilterWidget::of<ItemsViewController>([this] { return c->branchFilter; },
                                                                [this](const QString &v) { chosen << v; });
    ASSERT_NE(filter, nullptr);
    // The filter has no parent, so the test owns it; it goes at the end of the test body, while
    // the fixture its callbacks use still exists.
    std::unique_ptr<QWidget> owner(filter);
    using S = BranchFilterWidget::Shows;
    struct Case {
        bool loading;
        std::optional<ManagersModel> manager;
        S shows;
    };
    // Loading wins over the user type: a cashier sees it too, and the type decides only after the
    // load. The loaded administrator comes last because the checks after the loop need the Choice
    // state.
    for (const Case &k : {Case{true, user("cashier"), S::Loading}, Case{true, user("admin"), S::Loading},
                          Case{false, user("cashier"), S::Nothing}, Case{false, std::nullopt, S::Nothing},
                          Case{false, user("admin"), S::Choice}}) {
        state(k.loading, k.manager);
        EXPECT_EQ(filter->shows(), k.shows);
        if (k.shows == S::Nothing)
            EXPECT_EQ(filter->size(), QSize(0, 0));
        if (k.shows == S::Loading)
            EXPECT_EQ(filter->height(), 50);
    }
    EXPECT_EQ(filter->width(), 220);
    EXPECT_EQ(filter->entryValues(), QStringList({"all", "5", "6"}));
    EXPECT_EQ(filter->comboBox()->itemText(0), trKey("1349"));
    EXPECT_EQ(filter->comboBox()->itemText(1), "Main");
    EXPECT_EQ(filter->comboBox()->itemText(2), "");   // a branch without names
    // The host's value decides what shows; a value of no entry shows the hint.
    struct Shown {
        std::optional<QString> value, shown;
    };
    for (const Shown &s : {Shown{"all", "all"}, Shown{"6", "6"}, Shown{"99", std::nullopt}, Shown{std::nullopt, std::nullopt}}) {
        c->branchFilter = s.value;
        c->update();
        EXPECT_EQ(filter->shownValue(), s.shown) << s.value.value_or("<none>");
    }
    EXPECT_EQ(filter->comboBox()->placeholderText(), trKey("1453"));
    // Qt emits activated for a user's pick and not for a change made by code, so emitting it
    // stands in for the mouse. Index 1 is branch 5, as "all" takes index 0.
    Q_EMIT filter->comboBox()->activated(1);
    EXPECT_EQ(chosen, QStringList{"5"});
    EXPECT_FALSE(c->branchFilter.has_value());   // the view stores nothing itself

    // A failed branch load leaves the administrator the "all" entry alone.
    c->branches.clear();
    c->update();
    EXPECT_EQ(filter->entryValues(), QStringList{"all"});
}

TEST_F(ScreenKitBranchViews, FilterWidthByLayout)
{
    state(false, user("admin"));
    BranchFilterWidget given(*c, *c, {}, {}, 300);
    EXPECT_EQ(given.width(), 300);
    QWidget area;
    auto *layout = new QVBoxLayout(&area);
    // With no width given and the last argument true, the filter follows its layout. The area is
    // 500 wide, so more than 400 leaves room for margins yet rules out the usual 220.
    auto *mobile = new BranchFilterWidget(*c, *c, {}, {}, std::nullopt, true);
    layout->addWidget(mobile);
    area.resize(500, 100);
    area.show();
    EXPECT_GT(mobile->width(), 400);
}

TEST_F(ScreenKitBranchViews, SelectorValidatesWithItsForm)
{
    std::optional<QString> selected;
    FormScope form;
    auto *layout = new QVBoxLayout(&form);
    // The shown value comes from the local variable while a pick goes to the controller, so the
    // two can be told apart: after picking "5" below, selected is still "6".
    auto *selector = BranchSelectorWidget::of<ItemsViewController>(
        [&] { return selected; }, [&](const std::optional<QString> &v) { c->onBranchChanged(v); }, trKey("95"));
    ASSERT_NE(selector, nullptr);
    // The layout makes the selector a child of the form; no other call ties the two together for
    // validate().
    layout->addWidget(selector);
    using S = BranchSelectorWidget::Shows;

    state(true, user("cashier"));
    EXPECT_EQ(selector->shows(), S::Loading);
    state(false, user("cashier"));
    EXPECT_EQ(selector->shows(), S::Nothing);
    EXPECT_TRUE(form.validate());   // nothing shown, nothing to validate

    state(false, user("admin"));
    EXPECT_EQ(selector->entryValues(), QStringList({"5", "6"}));   // no "all" entry
    struct Case {
        std::optional<QString> value;
        bool valid;
    };
    // No value and an empty string both count as no choice. The valid case comes last, which also
    // proves that the error text clears again and leaves "6" shown for the next check.
    for (const Case &k : {Case{std::nullopt, false}, Case{"", false}, Case{"6", true}}) {
        selected = k.value;
        c->update();
        EXPECT_EQ(form.validate(), k.valid) << k.value.value_or("<none>");
        EXPECT_EQ(selector->errorText(), k.valid ? QString() : trKey("1355"));
    }
    EXPECT_EQ(selector->comboBox()->currentData().toString(), "6");
    Q_EMIT selector->comboBox()->activated(0);
    EXPECT_EQ(c->selectedBranchId, "5");

    // A failed load: no entries, valid only with a branch id already held.
    c->branches.clear();
    c->update();
    EXPECT_TRUE(selector->entryValues().isEmpty());
    // No update() follows these assignments: validation asks the getter for the value at that
    // moment.
    selected = std::nullopt;
    EXPECT_FALSE(form.validate());
    selected = "5";
    EXPECT_TRUE(form.validate());
}

} // namespace
