// The Online customers and suppliers screens, drawn over a loopback server in both
// languages: an administrator sees the branch filter and the Branch column.
#include "controller/online_controller/online_parties_controller/online_party_list.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/localization/my_translation.h"
#include "widget/general/branch_filter_widget.h"
#include "data/model/customers_model.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/online_screen/online_managers/online_managers_view.h"
#include "screen/online_screen/online_parties/online_party_forms.h"
#include "screen/online_screen/online_parties/online_party_list_view.h"
#include "support/drawn_tables.h"
#include "support/loopback_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Handles pending events, then waits 30 ms, once per round. The default therefore lasts at least
// about 300 ms and settle(30) about 900 ms, which leaves time for the loopback replies.
void settle(int rounds = 10)
{
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents();
        QTest::qWait(30);
    }
}

// Matches a whole label or a whole drawn table text. Hidden labels are skipped, but visibility is
// judged relative to w.
bool showsText(QWidget &w, const QString &text)
{
    for (QLabel *label : w.findChildren<QLabel *>())
        if (label->text() == text && label->isVisibleTo(&w))
            return true;
    return drawn_tables::texts(&w).contains(text);
}

} // namespace

// One test loops over both languages, so each pass builds its own environment and server and
// undoes its global installs before the next.
TEST(OnlinePartiesScreens, ListsAndFormsInBothLanguages)
{
    // Names the folder for the pictures. When it is unset the checks still run and no picture is
    // saved.
    const QString shots = qEnvironmentVariable("MORVITH_SHOTS");
    // The translator is shared by the whole process, so its texts and language are kept here and
    // put back after the loop.
    const auto savedTables = Translator::instance().tables();
    const QString savedLanguage = Translator::instance().language();
    for (const char *language : {"ar", "en"}) {
        const QString code = QString::fromLatin1(language);
        const bool ar = code == QLatin1String("ar");
        TestEnv env;
        LoopbackServer server;
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        Translator::instance().setTables(MyTranslation::keys());
        Translator::instance().setLanguage(code);
        env.services().setLang(code);
        QApplication::setLayoutDirection(ar ? Qt::RightToLeft : Qt::LeftToRight);
        auto made = std::make_unique<Crud>();
        // Answers that the internet is there without looking, so the result does not depend on the
        // machine's connection. It is set before the object is moved into the registry, after
        // which made is empty.
        made->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
        Registry::instance().put(std::move(made));
        // Each pass has a new server, so the address has to be set again before a screen sends a
        // request.
        AppLink::setServer(server.url(QStringLiteral("/api")));
        // The id matches the administrator in the users reply below; the branch filter's choice
        // depends on that role.
        for (const auto &[k, v] : {std::pair{"id", "12"}, {"userType", "admin"}, {"mode", "online"}, {"selected_branch_id", "2"}})
            env.store().setString(k, v);
        server.reply("/api/managers/viewmanagers.php",
                     {200, R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":"admin","branch_id":2}]})"});
        server.reply("/api/branches/viewbranches.php",
                     {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"},{"id":3,"name_ar":"الشمال","name_en":"North"}]})"});
        // One customer in each branch and one with no branch at all. The list must keep all three,
        // although the session's own branch is 2.
        server.reply("/api/customers/viewcustomers.php",
                     {200, ar ? R"({"status":"success","data":[{"id":"1","branch_id":"2","name":"سالم العتيبي","phone":"0500000001","tax_number":"300000000000003","balance":250},{"id":"2","branch_id":"3","name":"هدى","phone":"0500000002","balance":-40},{"id":"3","name":"عميل نقدي","balance":0}]})"
                              : R"({"status":"success","data":[{"id":"1","branch_id":"2","name":"Salem Alotaibi","phone":"0500000001","tax_number":"300000000000003","balance":250},{"id":"2","branch_id":"3","name":"Huda","phone":"0500000002","balance":-40},{"id":"3","name":"Walk-in","balance":0}]})"});
        {
            OnlineCustomersView list;
            list.resize(1280, 760);
            list.show();
            settle(30);
            ASSERT_EQ(list.controller()->rows().size(), 3u) << language;
            EXPECT_TRUE(showsText(list, trKey("95"))) << language;
            // The customer rows carry just a branch id. Huda's 3 has to be matched with the
            // branches reply to become this name.
            EXPECT_TRUE(showsText(list, ar ? QStringLiteral("الشمال") : QStringLiteral("North"))) << language;
            ASSERT_NE(list.branchFilter(), nullptr);
            EXPECT_EQ(list.branchFilter()->shows(), BranchFilterWidget::Shows::Choice) << language;
            if (!shots.isEmpty())
                list.grab().save(shots + "/online_customers_list_" + code + ".png");
        }
        {
            // Drawn without checks on its content: this step shows that the form can be built and
            // displayed in each language.
            OnlineCustomersAdd add;
            add.resize(1280, 760);
            add.show();
            settle();
            if (!shots.isEmpty())
                add.grab().save(shots + "/online_customers_add_" + code + ".png");
        }
        {
            // Replaces the earlier users reply before the list is built. This row carries a
            // password, which gives the searches below something to find if the list showed it.
            server.reply("/api/managers/viewmanagers.php",
                         {200, R"({"status":"success","data":[{"id":12,"name":"Amina","username":"amina","password":"s3cret-hash","user_type":"admin","branch_id":2,"is_active":1}]})"});
            OnlineManagersView users;
            users.resize(1280, 760);
            users.show();
            settle(20);
            // Covers the labels, then the drawn table texts, as a table's cells are not labels.
            for (QLabel *label : users.findChildren<QLabel *>())
                EXPECT_FALSE(label->text().contains("s3cret")) << language;
            for (const QString &drawn : drawn_tables::texts(&users))
                EXPECT_FALSE(drawn.contains("s3cret")) << language;
            // Either the login name or the display name will do. It proves that the row arrived,
            // without which the password checks would pass on an empty list.
            EXPECT_TRUE(showsText(users, QStringLiteral("amina")) || showsText(users, QStringLiteral("Amina"))) << language;
            if (!shots.isEmpty())
                users.grab().save(shots + "/online_users_list_" + code + ".png");
        }
        // The screens are already gone with their blocks. The registry is emptied and the dialogs
        // are taken out while the local objects they refer to still exist.
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
    // The layout direction belongs to the application, so it is put back for the tests that
    // follow.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    Translator::instance().setLanguage(savedLanguage);
    Translator::instance().setTables(savedTables);
}
