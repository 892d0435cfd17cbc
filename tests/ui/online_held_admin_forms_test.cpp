// The Online branch, user and company information forms whose save may end with an answer
// that does not say whether it was stored, through their screens: the same record is held
// through a restart, told and held when its form was left, and let go only by a read of
// the list that would hold it that does not show it.
#include "controller/local_controller/company_info/local_company_info_controllers.h"
#include "controller/local_controller/managers/local_managers_controllers.h"
#include "controller/online_controller/online_branches_controller/online_branches_form_controllers.h"
#include "controller/online_controller/online_branches_controller/online_branches_view_controller.h"
#include "core/constant/link_api.h"
#include "data/model/company_info_model.h"
#include "data/model/managers_model.h"
#include "platform/ui/router.h"
#include "screen/online_screen/online_branches/online_branches_screens.h"
#include "screen/online_screen/online_company_info/online_company_info_screens.h"
#include "screen/online_screen/online_managers/online_managers_view.h"
#include "support/held_forms.h"
#include "widget/general/custom_confirmation_dialog.h"
#include "widget/general/custom_online_form_screen.h"
#include "widget/general/form_screen_base.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using screen_test::waitUntil;

const QString kBranchesList = QStringLiteral("/api/branches/viewbranches.php");
const QString kUsersList = QStringLiteral("/api/managers/viewmanagers.php");
const QString kCompanyRead = QStringLiteral("/api/company_info/viewcompanyinfo.php");

// The edit form's question before it sends, answered yes as the user presses it.
void answerYes()
{
    CustomConfirmationDialog *question = nullptr;
    waitUntil([&] {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *d = qobject_cast<CustomConfirmationDialog *>(w); d && d->isOpen())
                question = d;
        return question != nullptr;
    });
    ASSERT_TRUE(question);
    question->yesButton()->click();
    QApplication::processEvents();
}

BranchesModel northBranch()
{
    return BranchesModel{QStringLiteral("3"), QStringLiteral("فرع الشمال"), QStringLiteral("North branch"),
                         QStringLiteral("حائل"), QStringLiteral("Hail"), std::nullopt};
}

ManagersModel omar()
{
    return ManagersModel::fromJson(Json{{"id", "14"}, {"user_name", "omar"}, {"name", "Omar"}, {"user_type", "cashier"},
                                        {"branch_id", "3"}, {"can_update_stock", "1"}, {"is_active", "1"}});
}

CompanyInfoModel nadaShop()
{
    return CompanyInfoModel::fromJson(Json{{"id", "1"}, {"name_ar", "متجر الندى"}, {"name_en", "Nada Shop"},
                                           {"address", "Riyadh"}, {"phone", "0110000000"}, {"return_date", "7"},
                                           {"tax_number", "300000000000003"}, {"email", "shop@nada.sa"},
                                           {"logo", "nada.png"}});
}

// An edit form over the screen on show, given its record: Back leaves it.
std::function<void()> openEdit(const QString &route, const char *key, QVariant record)
{
    return [route, key, record] {
        Router::instance().openFromMenu(QStringLiteral("/onlineHome"));
        Router::instance().push(route, QVariantMap{{QString::fromLatin1(key), record}});
        QApplication::processEvents();
    };
}

} // namespace

class OnlineHeldAdminForms : public HeldFormsScreens {
protected:
    OnlineHeldAdminForms() : HeldFormsScreens(QStringLiteral("online_held_admin_")) {}

    void SetUp() override
    {
        HeldFormsScreens::SetUp();
        ASSERT_TRUE(logoDir.isValid());
        QImage logo(60, 40, QImage::Format_RGB32);
        logo.fill(QColor(0x1E, 0x88, 0xE5));
        ASSERT_TRUE(logo.save(logoFile()));
        server.reply(kCompanyRead, online_test::ok("[]"));
        server.reply("/api/upload/logo/nada.png", {200, QByteArray(), "image/png"});
        Router &router = Router::instance();
        router.addPage({QStringLiteral("/onlineBranchesView"), [](const QVariantMap &) { return new OnlineBranchesView; }, {}});
        router.addPage({QStringLiteral("/onlineBranchesAdd"), [](const QVariantMap &) { return new OnlineBranchesAdd; }, {}});
        router.addPage({QStringLiteral("/onlineBranchesEdit"), [](const QVariantMap &a) { return new OnlineBranchesEdit(a); }, {}});
        router.addPage({QStringLiteral("/onlineViewManagers"), [](const QVariantMap &) { return new OnlineManagersView; }, {}});
        router.addPage({QStringLiteral("/onlineAddManagers"), [](const QVariantMap &) { return new OnlineManagersAdd; }, {}});
        router.addPage({QStringLiteral("/onlineEditManagers"), [](const QVariantMap &a) { return new OnlineManagersEdit(a); }, {}});
        router.addPage({QStringLiteral("/onlineCompanyInfoView"), [](const QVariantMap &) { return new OnlineCompanyInfoView; }, {}});
        router.addPage({QStringLiteral("/onlineCompanyInfoAdd"), [](const QVariantMap &) { return new OnlineCompanyInfoAdd; }, {}});
        router.addPage({QStringLiteral("/onlineCompanyInfoEdit"), [](const QVariantMap &a) { return new OnlineCompanyInfoEdit(a); }, {}});
    }
    QString logoFile() const { return logoDir.filePath(QStringLiteral("logo.png")); }

    // The four texts typed into the branch form on show and sent.
    void sendBranch(const QString &nameAr, const QString &nameEn)
    {
        auto *page = current<OnlineBranchesFormPage>();
        ASSERT_TRUE(page);
        auto *edit = current<OnlineBranchesEdit>();
        OnlineBranchesFormBase *c = edit ? static_cast<OnlineBranchesFormBase *>(edit->controller())
                                         : current<OnlineBranchesAdd>()->controller();
        c->nameAr->setText(nameAr);
        c->nameEn->setText(nameEn);
        c->locationAr->setText(QStringLiteral("الخبر"));
        c->locationEn->setText(QStringLiteral("Khobar"));
        page->form()->submitButton()->click();
        if (edit)
            answerYes();
    }
    // The branch forms tell what became of a save in their notice.
    std::function<QString()> branchNotice()
    {
        return [this] {
            auto *page = current<OnlineBranchesFormPage>();
            return page && page->notice()->isVisible() ? page->notice()->text() : QString();
        };
    }
    HeldForm branchAdd()
    {
        return {"branch add", QStringLiteral("/api/branches/addbranches.php"), QStringLiteral("/onlineBranchesAdd"),
                QStringLiteral("/onlineBranchesView"), kBranchesList,
                [this] { sendBranch(QStringLiteral("فرع الخبر"), QStringLiteral("Khobar branch")); }, {},
                branchNotice()};
    }
    HeldForm branchEdit()
    {
        return {"branch edit", QStringLiteral("/api/branches/editbranches.php"), QStringLiteral("/onlineBranchesEdit"),
                QStringLiteral("/onlineBranchesView"), kBranchesList,
                [this] { sendBranch(QStringLiteral("فرع الخبر الشمالي"), QStringLiteral("North Khobar branch")); },
                openEdit(QStringLiteral("/onlineBranchesEdit"), "branchesModel", QVariant::fromValue(northBranch())),
                branchNotice()};
    }

    // The user typed into the user form on show, as the form's checks accept it, and saved.
    void sendUser(const QString &name)
    {
        auto *page = current<LocalManagersFormPage>();
        ASSERT_TRUE(page);
        LocalManagersFormController *c = page->controller();
        if (!c->isEdit()) {
            c->userName->setText(QStringLiteral("layla.h"));
            c->password->setText(QStringLiteral("Pa55-word!"));
            // A cashier works in a branch: the one of the branch card.
            QComboBox *branch = page->branchField();
            ASSERT_TRUE(branch);
            waitUntil([branch] { return branch->findData(QStringLiteral("2")) > 0; });
            const int at = branch->findData(QStringLiteral("2"));
            ASSERT_GT(at, 0);
            Q_EMIT branch->activated(at);
        }
        c->name->setText(name);
        ASSERT_TRUE(c->validate());
        ASSERT_FALSE(c->branchMissing());
        page->saveButton()->click();
    }
    HeldForm userAdd()
    {
        return {"user add", QStringLiteral("/api/managers/addmanagers.php"), QStringLiteral("/onlineAddManagers"),
                QStringLiteral("/onlineViewManagers"), kUsersList, [this] { sendUser(QStringLiteral("Layla Hassan")); }};
    }
    HeldForm userEdit()
    {
        return {"user edit", QStringLiteral("/api/managers/editmanagers.php"), QStringLiteral("/onlineEditManagers"),
                QStringLiteral("/onlineViewManagers"), kUsersList, [this] { sendUser(QStringLiteral("Omar Khalid")); },
                openEdit(QStringLiteral("/onlineEditManagers"), "managersModel", QVariant::fromValue(omar()))};
    }

    // The company's texts typed into its form on show, as its checks accept them, and saved;
    // a new record takes the logo file.
    void sendCompany(const QString &nameAr, const QString &nameEn)
    {
        auto *page = current<LocalCompanyInfoFormPage>();
        ASSERT_TRUE(page);
        LocalCompanyInfoFormController *c = page->controller();
        c->nameAr->setText(nameAr);
        c->nameEn->setText(nameEn);
        c->phone->setText(QStringLiteral("0110000000"));
        c->email->setText(QStringLiteral("shop@nada.sa"));
        c->returnDate->setText(QStringLiteral("7"));
        c->address->setText(QStringLiteral("Jeddah"));
        c->taxNumber->setText(QStringLiteral("300000000000003"));
        if (!c->isEdit())
            ASSERT_TRUE(c->dropImage({logoFile()}));
        ASSERT_TRUE(c->formKey->validate());
        page->form()->submitButton()->click();
        if (c->isEdit())
            answerYes();
    }
    HeldForm companyAdd()
    {
        return {"company information add", QStringLiteral("/api/company_info/addcompanyinfo.php"),
                QStringLiteral("/onlineCompanyInfoAdd"), QStringLiteral("/onlineCompanyInfoView"), kCompanyRead,
                [this] { sendCompany(QStringLiteral("متجر الندى"), QStringLiteral("Nada Shop")); }};
    }
    HeldForm companyEdit()
    {
        return {"company information edit", QStringLiteral("/api/company_info/editcompanyinfo.php"),
                QStringLiteral("/onlineCompanyInfoEdit"), QStringLiteral("/onlineCompanyInfoView"), kCompanyRead,
                [this] { sendCompany(QStringLiteral("متجر الندى للتجارة"), QStringLiteral("Nada Trading")); },
                openEdit(QStringLiteral("/onlineCompanyInfoEdit"), "companyInfoModel", QVariant::fromValue(nadaShop()))};
    }

    QTemporaryDir logoDir;
};

// A new branch, user and company record, and an edit of each, of unknown outcome: held
// before and after a restart until the list that would hold it was read. One record of a
// kind at a time, since a read of its list lets go every one it does not show.
TEST_P(OnlineHeldAdminForms, EachRecordOfUnknownOutcomeIsHeldThroughARestart)
{
    for (const auto &forms : {std::vector<HeldForm>{branchAdd(), userAdd(), companyAdd()},
                              std::vector<HeldForm>{branchEdit(), userEdit(), companyEdit()}})
        expectHeldThroughARestart(forms);
}

// A form left by Back while its save is on its way: the drop is told where the user is,
// and the record is held.
TEST_P(OnlineHeldAdminForms, AFormLeftWhileItsSaveIsOnItsWayIsToldAndHeld)
{
    for (const HeldForm &f : {branchAdd(), userAdd(), companyAdd(), userEdit()})
        expectToldAndHeldWhenLeft(f);
}

// A read that shows the record held says it was stored: sending it again asks first. One
// without it says it was not: the same record then goes at once.
TEST_P(OnlineHeldAdminForms, AReadLetsGoOnlyTheRecordsItDoesNotShow)
{
    struct Case {
        HeldForm form;
        const char *shown;  // the rows read, the record among them
    };
    // The branches last: the user form's branch card reads their list too.
    const std::vector<Case> cases = {
        {userAdd(), R"([{"id":12,"name":"Amina","user_type":"admin","branch_id":2},
  {"id":15,"name":"Layla Hassan","user_name":"layla.h","user_type":"cashier","branch_id":2,"is_active":1}])"},
        {companyAdd(), R"([{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","address":"Jeddah","phone":"0110000000",
  "return_date":"7","tax_number":"300000000000003","email":"shop@nada.sa","logo":"nada.png"}])"},
        {branchAdd(), R"([{"id":2,"name_ar":"الفرع الرئيسي","name_en":"Main branch"},
  {"id":4,"name_ar":"فرع الخبر","name_en":"Khobar branch","location_ar":"الخبر","location_en":"Khobar"}])"},
    };
    for (const Case &c : cases)
        expectLetGoOnlyWhenNotShown(c.form, c.shown);
}

// A read that failed shows nothing of the records: they stay held until a read succeeds.
TEST_P(OnlineHeldAdminForms, AFailedReadLetsNothingGo)
{
    // The branches last, as above.
    for (const HeldForm &f : {userAdd(), companyAdd(), branchAdd()})
        expectNothingLetGoByAFailedRead(f);
}

// A read with an element that cannot be read beside another record's row was not read
// whole: the record held may be that element, and stays held.
TEST_P(OnlineHeldAdminForms, AReadWithAnUnreadableRowLetsNothingGo)
{
    // The branches last, as above.
    expectNothingLetGoByAReadShortOfARow(userAdd(), R"({"id":12,"name":"Amina","user_type":"admin","branch_id":2})");
    expectNothingLetGoByAReadShortOfARow(companyAdd(), R"({"id":"1","name_ar":"متجر الأمل","name_en":"Hope Store",
  "address":"Riyadh","phone":"0110000000","return_date":"7","tax_number":"300000000000003","email":"","logo":""})");
    expectNothingLetGoByAReadShortOfARow(branchAdd(), R"({"id":2,"name_ar":"الفرع الرئيسي","name_en":"Main branch"})");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineHeldAdminForms, ::testing::Values("en", "ar"));
