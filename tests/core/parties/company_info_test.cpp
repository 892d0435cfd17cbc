#include "controller/local_controller/company_info/local_company_info_controllers.h"
#include "data/functions/document_company.h"
#include "core/functions/upload_files.h"
#include "core/services/image_service.h"
#include "dynamic_currency_image/country_currency_model.h"
#include "support/coro_wait.h"
#include "support/shop_company.h"
#include "parties_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

struct FixedChooser : FileChooser {
    std::optional<QString> path;
    FixedChooser() { install(this); }
    ~FixedChooser() override { install(nullptr); }
    std::optional<QString> chooseFile(const QStringList &) override { return path; }
};

void fill(LocalCompanyInfoFormController &form)
{
    form.nameAr->setText("متجر النور");
    form.nameEn->setText("Al Noor");
    form.phone->setText("0501234567");
    form.email->setText("noor@example.com");
    form.returnDate->setText("7");
    form.address->setText("جدة");
    form.taxNumber->setText("300000000000003");
}

} // namespace

// The logo must be a picture that can be read: anything else is refused under the logo
// and nothing is written; a JPEG is kept under its own ending.
TEST(CompanyInfo, TheLogoIsAReadablePictureKeptWithItsType)
{
    PartiesShop s;
    FixedChooser chooser;
    LocalAddCompanyInfoControllerImp add;
    add.onInit();
    fill(add);

    coro::wait(add.addCompanyInfo());   // no logo yet
    EXPECT_EQ(s.lastSnack()->message, trKey("47"));
    EXPECT_EQ(add.logoError, trKey("47"));

    const QString text = s.t.env().dir() + "/notes.png";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    chooser.path = text;
    add.chooseImage();
    EXPECT_FALSE(add.chosenLogo.has_value());
    EXPECT_FALSE(add.logoError.isEmpty());
    EXPECT_FALSE(add.dropImage({s.t.env().dir() + "/logo.gif"}));
    coro::wait(add.addCompanyInfo());
    EXPECT_EQ(s.t.count("company_info"), 0);

    const QString jpeg = s.t.env().dir() + "/LOGO.JPG";
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(jpeg, "JPG"));
    EXPECT_TRUE(add.dropImage({jpeg, text}));   // the first dropped file, any letter case
    EXPECT_TRUE(add.logoError.isEmpty());
    coro::wait(add.addCompanyInfo());
    ASSERT_EQ(s.t.count("company_info"), 1);
    const QString stored = sqlvalue::text(s.t.db().queryValue("SELECT logo FROM company_info"));
    EXPECT_TRUE(stored.startsWith(ImageService::imagesFolder() + "/img_"));
    EXPECT_EQ(QFileInfo(stored).suffix(), "jpg");
    EXPECT_FALSE(QImage(stored).isNull());

    // The documents read the first company by id, with its logo.
    const document_company::Header header = document_company::load();
    EXPECT_EQ(header.company.name, "متجر النور");
    EXPECT_FALSE(header.logo.isNull());
}

// Editing with nothing changed writes nothing; the tax number follows the e-invoicing
// link as the settings screen shows it, as the customers' does: a Saudi shop that never
// switched it holds the number to the Saudi rule; a shop that switched it off, or whose
// country hides the switch, keeps a plain number.
TEST(CompanyInfo, EditsAndTheTaxNumberRule)
{
    PartiesShop s;
    shop_company::add(QString());
    const CompanyInfoModel stored = CompanyInfoModel::fromJson(s.t.db().queryFirst("SELECT * FROM company_info"));
    LocalEditCompanyInfoControllerImp edit(QVariantMap{{"companyInfoModel", QVariant::fromValue(stored)}});
    edit.onInit();
    CountryCurrency emirates = countryCurrencies().first();
    emirates.countryCode = QStringLiteral("AE");
    const QString fifteen = QStringLiteral("يجب أن يكون الرقم الضريبي مكونًا من 15 رقمًا");
    struct Case {
        const char *name;
        std::optional<bool> link;
        bool abroad;
        std::optional<QString> forTwelveDigits;
    };
    const Case cases[] = {
        {"link unset in Saudi Arabia", std::nullopt, false, fifteen},
        {"link unset in the Emirates", std::nullopt, true, std::nullopt},
        {"link off", false, false, std::nullopt},
        {"link on in Saudi Arabia", true, false, fifteen},
        {"link stored on in the Emirates", true, true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.link)
            s.t.store().setBool("link_zatca", *c.link);
        else
            s.t.store().remove("link_zatca");
        if (c.abroad)
            s.t.store().setString("selected_country", QString::fromStdString(emirates.toJson().dump()));
        else
            s.t.store().remove("selected_country");
        EXPECT_EQ(edit.check("tax_number", "123456789012"), c.forTwelveDigits);
        if (!c.forTwelveDigits)
            EXPECT_EQ(edit.check("tax_number", "12a"), trKey("1544"));
    }
    s.t.store().remove("selected_country");
    s.t.store().remove("link_zatca");
    EXPECT_EQ(edit.check("return_date", "ten"), trKey("1544"));

    coro::wait(edit.editCompanyInfo());
    EXPECT_EQ(s.lastSnack()->message, trKey("35"));
    EXPECT_EQ(s.window.calls.back().what, "replace");
    edit.returnDate->setText("14");
    coro::wait(edit.editCompanyInfo());
    EXPECT_EQ(sqlvalue::text(s.t.db().queryValue("SELECT return_date FROM company_info")), "14");
    EXPECT_EQ(s.window.calls.back().what, "clearAllAndOpen");
}
