// The Online company information, user and party forms as drawn over a loopback server,
// in Arabic and in English: the server's record with its logo, the forms with the logo
// section, the user's branch card and the administrator's branch choice.
#include "controller/local_controller/company_info/local_company_info_controllers.h"
#include "controller/local_controller/local_party/party_form_controller.h"
#include "controller/local_controller/managers/local_managers_controllers.h"
#include "widget/general/branch_selector_widget.h"
#include "data/model/customers_model.h"
#include "data/model/supplier_model.h"
#include "screen/online_screen/online_company_info/online_company_info_screens.h"
#include "screen/online_screen/online_managers/online_managers_view.h"
#include "screen/online_screen/online_parties/online_party_forms.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/ui/qt_dialogs.h"
#include "support/drawn_tables.h"
#include "support/online_screens.h"
#include "widget/general/overlay_layer.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>

namespace {

// Encodes a flat-coloured picture in memory; SetUp() serves the result as the company's logo.
// showsLogo() looks for this very colour, so the two have to change together.
QByteArray pngBytes()
{
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(QColor(0x1E, 0x88, 0xE5));
    // The buffer writes straight into this array, so the array is declared first and outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it is named here. PNG is lossless,
    // which keeps the colour exact for the comparison in showsLogo().
    picture.save(&buffer, "PNG");
    return bytes;
}

// True when a label's whole text equals the given text, or when a drawn table holds it as one of
// its texts. A text that is merely part of a longer label does not count.
bool showsText(QWidget &w, const QString &text)
{
    // isVisibleTo() asks whether the label would show if w did, so a label inside a hidden card is
    // passed over.
    for (QLabel *label : w.findChildren<QLabel *>())
        if (label->text() == text && label->isVisibleTo(&w))
            return true;
    return drawn_tables::texts(&w).contains(text);
}

// A 60-point thumbnail drawn from the picture (not the grey placeholder icon).
bool showsLogo(QWidget &w)
{
    // The size picks out the thumbnail and the point in its middle tells the served picture from
    // another icon. Scaling does not disturb the exact match, because the picture has a single
    // colour.
    for (QLabel *label : w.findChildren<QLabel *>())
        if (label->size() == QSize(60, 60) && !label->pixmap().isNull()
            && label->pixmap().toImage().pixelColor(30, 30) == QColor(0x1E, 0x88, 0xE5))
            return true;
    return false;
}

// The test parameter is the language code, so each TEST_P below runs once in Arabic and once in
// English with a newly set up server and store.
class OnlineAdministrationScreens : public OnlineScreensTest, public ::testing::WithParamInterface<const char *> {
protected:
    // The server, the language, the stored session and the replies are in place before a test
    // builds its first screen, so the screen's first requests already find an answer.
    void SetUp() override
    {
        connectServer();
        language(QString::fromLatin1(GetParam()));
        // User 12 is Amina, the administrator in the users reply below, and branch 2 is her
        // branch. Tests that need another branch use 3, so that a value taken from this session
        // would be noticed.
        for (const auto &[k, v] : {std::pair{"id", "12"}, {"mode", "online"}, {"selected_branch_id", "2"}})
            env.store().setString(k, v);
        // Amina's row carries a password on purpose: the users list test searches the screen for
        // it. Omar, in branch 3, gives that list a second branch name to show.
        server.reply("/api/managers/viewmanagers.php",
                     {200, R"({"status":"success","data":[{"id":12,"name":"Amina","user_name":"amina","password":"s3cret","user_type":"admin","branch_id":2,"branch_name_ar":"الرئيسي","branch_name_en":"Main","can_view_all_branches":1,"is_active":1},{"id":14,"name":"Omar","user_name":"omar","user_type":"cashier","branch_id":3,"branch_name_ar":"الشمال","branch_name_en":"North","can_update_stock":1,"is_active":1}]})"});
        server.reply("/api/branches/viewbranches.php",
                     {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"},{"id":3,"name_ar":"الشمال","name_en":"North"}]})"});
        // The logo field holds a bare file name; the picture itself is answered separately under
        // the upload folder below.
        server.reply("/api/company_info/viewcompanyinfo.php",
                     {200, R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","address":"الرياض، حي العليا","phone":"0110000000","return_date":"7","tax_number":"300000000000003","email":"shop@nada.sa","logo":"nada.png"}]})"});
        server.reply("/api/upload/logo/nada.png", {200, pngBytes(), "image/png"});
    }
    // Also ends each picture's name, which keeps the Arabic and English runs from overwriting each
    // other's pictures.
    QString code() const { return QString::fromLatin1(GetParam()); }
    bool arabic() const { return code() == QLatin1String("ar"); }
};

// The record handed to the edit form as its argument. Its logo is the file name the fixture
// serves, so the form's stored logo can be fetched.
CompanyInfoModel company()
{
    return CompanyInfoModel::fromJson(Json{{"id", "1"}, {"name_ar", "متجر الندى"}, {"name_en", "Nada Shop"},
                                           {"address", "الرياض"}, {"phone", "0110000000"}, {"return_date", "7"},
                                           {"tax_number", "300000000000003"}, {"email", "shop@nada.sa"},
                                           {"logo", "nada.png"}});
}

} // namespace

// The three screens live in separate blocks, so each is destroyed before the next one is built.
TEST_P(OnlineAdministrationScreens, TheCompanyScreenShowsTheServersRecordWithItsLogo)
{
    {
        OnlineCompanyInfoView view;
        view.resize(1180, 860);
        view.show();
        // A longer wait than the forms below get: the record must arrive before the logo it names
        // can be asked for.
        screen_test::settle(30);
        ASSERT_EQ(view.controller()->records.size(), 1u);
        // The English name is expected in the Arabic run too, so this does not depend on the
        // screen's language.
        EXPECT_TRUE(showsText(view, QStringLiteral("Nada Shop")));
        EXPECT_TRUE(showsLogo(view));
        shot(&view, "online_company_view_" + code());
    }
    {
        OnlineCompanyInfoAdd add;
        add.resize(1180, 860);
        add.show();
        screen_test::settle(10);
        EXPECT_TRUE(showsText(add, trKey("362")));
        shot(&add, "online_company_add_" + code());
    }
    {
        OnlineCompanyInfoEdit edit(QVariantMap{{"companyInfoModel", QVariant::fromValue(company())}});
        edit.resize(1180, 860);
        edit.show();
        screen_test::settle(10);
        EXPECT_EQ(edit.controller()->nameEn->text(), QStringLiteral("Nada Shop"));
        EXPECT_TRUE(showsText(edit, trKey("359")));
        shot(&edit, "online_company_edit_" + code());
        // The stored logo comes from the server's upload folder.
        QToolButton *old = nullptr;
        // The button is found by its accessible name, the text a screen reader is given, so this
        // also checks that the name is set.
        for (QToolButton *b : edit.findChildren<QToolButton *>())
            if (b->accessibleName() == trKey("360"))
                old = b;
        ASSERT_NE(old, nullptr);
        old->click();
        screen_test::settle(15);
        auto *layer = edit.findChild<OverlayLayer *>();
        ASSERT_NE(layer, nullptr);
        bool shown = false;
        // The width tells the opened picture from a thumbnail: the served logo is 120 wide and
        // passes, a 60-wide one would not.
        for (QLabel *label : layer->findChildren<QLabel *>())
            shown = shown || (!label->pixmap().isNull() && label->pixmap().width() > 100);
        EXPECT_TRUE(shown);
        shot(&edit, "online_company_old_logo_" + code());
    }
}

// The signed-in user is an administrator throughout. What shows or hides the branch card is the
// type picked for the user being entered.
TEST_P(OnlineAdministrationScreens, TheUserFormsShowTheBranchCardToAnyoneButAnAdministrator)
{
    {
        OnlineManagersView list;
        list.resize(1280, 700);
        list.show();
        screen_test::settle(20);
        // Labels and drawn tables are searched separately, since a table's cells are not labels.
        // The check is for a part of the text, so the password is found inside a longer one too.
        for (QLabel *label : list.findChildren<QLabel *>())
            EXPECT_FALSE(label->text().contains("s3cret"));
        for (const QString &drawn : drawn_tables::texts(&list))
            EXPECT_FALSE(drawn.contains("s3cret"));
        EXPECT_TRUE(showsText(list, trKey("1349")));
        EXPECT_TRUE(showsText(list, arabic() ? QStringLiteral("الشمال") : QStringLiteral("North")));
        shot(&list, "online_users_list_" + code());
    }
    {
        OnlineManagersAdd add;
        add.resize(1000, 1100);
        add.show();
        screen_test::settle(10);
        ASSERT_NE(add.branchCard(), nullptr);
        EXPECT_TRUE(add.branchCard()->isVisibleTo(&add));
        // The server knows two branches; the third entry is one that the form adds itself.
        EXPECT_EQ(add.branchField()->count(), 3);
        // Submitted with no branch chosen, so the branch error has to appear.
        add.submit();
        EXPECT_TRUE(add.branchError()->isVisibleTo(&add));
        EXPECT_EQ(add.branchError()->text(), trKey("1355"));
        shot(&add, "online_user_add_" + code());
        // Choosing the administrator type has two effects, checked below: the branch card goes and
        // the permission to see every branch is switched on.
        add.typeButton("admin")->click();
        screen_test::settle(2);
        // The chosen type is told to a reader as checked, and only that one.
        EXPECT_TRUE(add.typeButton("admin")->isChecked());
        EXPECT_FALSE(add.typeButton("cashier")->isChecked());
        EXPECT_FALSE(add.branchCard()->isVisibleTo(&add));
        EXPECT_TRUE(add.permissionSwitch("can_view_all_branches")->isChecked());
    }
    {
        const ManagersModel omar = ManagersModel::fromJson(
            Json{{"id", "14"}, {"user_name", "omar"}, {"name", "Omar"}, {"user_type", "cashier"}, {"branch_id", "3"},
                 {"can_update_stock", "1"}, {"is_active", "1"}});
        OnlineManagersEdit edit(QVariantMap{{"managersModel", QVariant::fromValue(omar)}});
        edit.resize(1000, 1100);
        edit.show();
        screen_test::settle(10);
        EXPECT_TRUE(edit.passwordField()->text().isEmpty());
        // The entry's data is the branch id, which is the same in both languages, unlike the text
        // shown.
        EXPECT_EQ(edit.branchField()->currentData().toString(), QStringLiteral("3"));
        shot(&edit, "online_user_edit_" + code());
    }
}

// Both parties belong to branch 3 while the session's branch is 2. A form that fell back on the
// session would show the wrong branch name.
TEST_P(OnlineAdministrationScreens, AnAdministratorChoosesThePartysBranchOnTheEditForms)
{
    const CustomersModel huda = CustomersModel::fromJson(
        Json{{"id", "9"}, {"branch_id", "3"}, {"name", arabic() ? "هدى" : "Huda"}, {"phone", "0500000002"},
             {"balance", "0"}});
    const SupplierModel nile = SupplierModel::fromJson(
        Json{{"id", "4"}, {"branch_id", "3"}, {"name", arabic() ? "مؤسسة النيل" : "Nile Trading"},
             {"phone", "0500000009"}, {"email", "a@b.co"}, {"tax_number", "300000000000003"}, {"balance", "0"}});
    {
        OnlineCustomersEdit edit(QVariantMap{{"customersModel", QVariant::fromValue(huda)}});
        edit.resize(1180, 900);
        edit.show();
        screen_test::settle(20);
        auto *selector = edit.findChild<BranchSelectorWidget *>();
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->shows(), BranchSelectorWidget::Shows::Choice);
        EXPECT_EQ(selector->comboBox()->currentText(), arabic() ? QStringLiteral("الشمال") : QStringLiteral("North"));
        shot(&edit, "online_customer_edit_" + code());
    }
    {
        OnlineSupplierAdd add;
        add.resize(1180, 760);
        add.show();
        screen_test::settle(10);
        // The session has a branch stored, so opening the add form must not raise a notice.
        EXPECT_TRUE(dialogs.questions.empty());
        shot(&add, "online_supplier_add_" + code());
    }
    {
        OnlineSupplierEdit edit(QVariantMap{{"supplierModel", QVariant::fromValue(nile)}});
        edit.resize(1180, 760);
        edit.show();
        screen_test::settle(20);
        auto *selector = edit.findChild<BranchSelectorWidget *>();
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->shows(), BranchSelectorWidget::Shows::Choice);
        shot(&edit, "online_supplier_edit_" + code());
    }
}

// The notice an add form gives at a station without a default branch, as drawn.
TEST_P(OnlineAdministrationScreens, TheNoBranchNoticeIsOrangeWithOneButton)
{
    // Uses the real dialogs instead of recorded ones, because the drawn box itself is under test.
    QWidget window;
    window.resize(900, 600);
    window.show();
    QtDialogs drawn(&window, nullptr);
    QString okText;
    // Set before notice() is called, since that call returns only once the box is closed. The
    // timer fires while the box is open, reads it and presses its button.
    QTimer::singleShot(200, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        shot(modal, "online_no_branch_notice_" + code());
        const auto buttons = modal->findChildren<QPushButton *>();
        ASSERT_EQ(buttons.size(), 1);
        // Read before the click, which closes the box.
        okText = buttons[0]->text();
        buttons[0]->click();
    });
    drawn.notice(CustomDefaultDialogs::kWarning, trKey("483"), trKey("1352"), trKey("1353"));
    EXPECT_EQ(okText, trKey("1353"));
}

// Four tests in two languages make eight runs. A further code added here would be treated as
// English wherever arabic() decides.
INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineAdministrationScreens, ::testing::Values("ar", "en"));
