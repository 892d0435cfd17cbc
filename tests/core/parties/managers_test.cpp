/*
 * Drives the add, edit and list controllers of the locally stored users against the shop's
 * database and checks both what the user is told and what the table then holds. Rows come from the
 * fixture, from the data class or from the add form, are read back as models, and go into an edit
 * controller as its argument. Refusals are judged by the last snack and by the form's status,
 * successes by row counts or a sign-in lookup.
 */
#include "controller/local_controller/managers/local_managers_controllers.h"
#include "core/functions/custom_default_dialogs.h"
#include "data/data_source/local/managers_data/local_managers_data.h"
#include "support/coro_wait.h"
#include "parties_fixture.h"

#include <gtest/gtest.h>

namespace {

ManagersModel userRow(TempDatabase &t, qint64 id)
{
    return ManagersModel::fromJson(t.db().queryFirst("SELECT * FROM myadmin WHERE id = ?", {id}));
}

} // namespace

// The last active administrator can be neither deleted nor deactivated nor made a
// cashier; with a second administrator both work. The signed-in user cannot remove
// themselves.
TEST(Managers, TheLastActiveAdministratorStays)
{
    PartiesShop s;
    // The id matches no row used here, so the refusals that follow come from the
    // last-administrator rule and not from the signed-in rule, which has its own text.
    s.t.store().setString("id", "99");   // signed in as someone else
    LocalManagersData data;
    const qint64 admin = sqlvalue::integer(s.t.db().queryValue("SELECT id FROM myadmin WHERE user_type = 'admin'"));
    // An administrator row that is switched off: a check counting administrators without looking
    // at is_active would find two and let the active one go.
    const qint64 inactiveAdmin = data.addData({{"user_name", "old"}, {"name", "قديم"}, {"password", "x1"},
                                               {"user_type", "admin"}, {"is_active", "0"}});
    auto *list = Registry::instance().putNew<LocalViewManagersControllerImp>();
    coro::wait(list->getData());

    EXPECT_FALSE(coro::wait(list->deleteManagers(QString::number(admin))));
    EXPECT_EQ(s.lastSnack()->message, LocalManagersFormController::lastAdministratorText());
    // Either change alone leaves no active administrator: the first keeps the type but switches
    // the user off, the second keeps the user on but changes the type.
    for (const auto &[type, active] : {std::pair{"admin", false}, std::pair{"cashier", true}}) {
        LocalEditManagersControllerImp edit(QVariantMap{{"managersModel", QVariant::fromValue(userRow(s.t, admin))}});
        edit.onInit();
        edit.chooseType(type);
        edit.isActive = active;
        coro::wait(edit.editManagers());
        EXPECT_EQ(s.lastSnack()->message, LocalManagersFormController::lastAdministratorText()) << type;
        EXPECT_EQ(edit.statusRequest, StatusRequest::none);
    }
    EXPECT_EQ(userRow(s.t, admin).isActive, true);
    EXPECT_EQ(userRow(s.t, admin).userType, "admin");
    EXPECT_EQ(s.t.count("myadmin"), 2);

    // An inactive administrator is no stand-in; an active second one is.
    EXPECT_EQ(data.deleteChecked(admin), LocalManagersData::kLastAdministrator);
    const qint64 second = data.addData({{"user_name", "boss"}, {"name", "المدير"}, {"password", "x1"}, {"user_type", "admin"}});
    EXPECT_TRUE(coro::wait(list->deleteManagers(QString::number(admin))));
    EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kSuccess);
    EXPECT_EQ(data.deleteChecked(inactiveAdmin), 1);

    // This user is now both signed in and the last active administrator; the expected text shows
    // that the signed-in rule answers first.
    s.t.store().setString("id", QString::number(second));
    EXPECT_FALSE(coro::wait(list->deleteManagers(QString::number(second))));
    EXPECT_EQ(s.lastSnack()->message, LocalManagersFormController::signedInUserText());
    EXPECT_EQ(s.t.count("myadmin"), 1);
}

// A user name another user holds is refused on add and on edit, and the form stays usable.
TEST(Managers, TakenUserNamesAreRefused)
{
    PartiesShop s;
    LocalAddManagersControllerImp add;
    add.onInit();
    add.userName->setText("kasir");
    add.name->setText("كاشير");
    add.password->setText("x1");
    coro::wait(add.addManagers());
    const qint64 kasir = sqlvalue::integer(s.t.db().queryValue("SELECT id FROM myadmin WHERE user_name = 'kasir'"));
    ASSERT_GT(kasir, 0);
    EXPECT_TRUE(LocalManagersData().findSignInUser("kasir", "x1").is_object());

    LocalEditManagersControllerImp edit(QVariantMap{{"managersModel", QVariant::fromValue(userRow(s.t, kasir))}});
    edit.onInit();
    edit.userName->setText("admin");
    coro::wait(edit.editManagers());
    EXPECT_EQ(s.lastSnack()->message, trKey("380"));
    EXPECT_EQ(edit.statusRequest, StatusRequest::none);
    // The same form is used again after the refusal, and a user's own name must not count as
    // taken.
    edit.userName->setText("kasir");
    edit.isActive = false;
    coro::wait(edit.editManagers());
    EXPECT_TRUE(LocalManagersData().findSignInUser("kasir", "x1").is_null());
}
