/*
 * Checks the currency sign from the table of countries to the picture on screen. A row of
 * countryCurrencies() is saved as JSON under selected_country in the test's store,
 * readSelectedCountry turns it back into a row, and loadDynamicCurrencyImage loads the picture it
 * names or falls back to the empty sign. checkCurrencyIcon stands apart from that path: it judges
 * a candidate icon by its file name and bytes alone.
 */
#include "dynamic_currency_image/country_currency_model.h"
#include "dynamic_currency_image/currency_icon_check.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "support/shell_support.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

namespace {

// Gives a null image when the resource is missing or cannot be decoded, which is what the isNull
// checks rely on.
QImage resourceImage(const QString &asset)
{
    return QImage(assetResource(asset));
}

TEST(CountryTable, TwentyNineRowsInOrderEachWithItsPicture)
{
    const auto &table = countryCurrencies();
    // An assertion and not an expectation, because the fixed positions read below need the rows to
    // exist.
    ASSERT_EQ(table.size(), 29);
    EXPECT_EQ(table.first().countryCode, "SA");
    EXPECT_EQ(table.last().countryCode, "RU");
    EXPECT_EQ(table.at(0).iconAssetPath, "assets/currencies/sar.png");
    EXPECT_EQ(table.at(17).iconAssetPath, "assets/currencies/phg.png");
    EXPECT_EQ(table.at(17).currencyNameEn, "Palestine PHG");
    EXPECT_EQ(table.at(23).currencySymbol, table.at(24).currencySymbol);   // yuan and yen share "¥"
    for (const CountryCurrency &c : table) {
        // The path follows from the currency code, so SAR gives assets/currencies/sar.png. A new
        // row therefore needs a picture of that name among the resources as well.
        EXPECT_EQ(c.iconAssetPath, "assets/currencies/" + c.currencyCode.toLower() + ".png");
        EXPECT_FALSE(resourceImage(c.iconAssetPath).isNull()) << c.iconAssetPath;
    }
    EXPECT_FALSE(resourceImage(kEmptyCurrencySymbol).isNull());
    EXPECT_FALSE(QImage(":/images/logo.png").isNull());
}

TEST(CountryCurrencyJson, RoundTripKeepsOrderAndUnescapedText)
{
    TestEnv env;
    const CountryCurrency euro = countryCurrencies().at(20);
    saveSelectedCountry(euro);
    const QString stored = env.store().string("selected_country");
    EXPECT_TRUE(stored.startsWith(QStringLiteral("{\"countryCode\":\"EU\",\"countryNameAr\":\"منطقة اليورو\"")));
    EXPECT_TRUE(stored.contains(QStringLiteral("\"currencySymbol\":\"€\"")));
    EXPECT_TRUE(stored.endsWith(QStringLiteral("\"iconAssetPath\":\"assets/currencies/eur.png\"}")));
    // The argument is the opening of the line logged on failure, so it plays no part in a read
    // that succeeds.
    EXPECT_EQ(readSelectedCountry("x"), euro);
    Json extra = euro.toJson();
    extra["more"] = 1;   // keys beyond the eight are ignored
    EXPECT_EQ(CountryCurrency::fromJson(extra), euro);
}

// A damaged value must act like no choice at all, never as a half-filled row. The cases are text
// that is not JSON, a missing key, a number where text belongs, and a null.
TEST(SelectedCountry, UnreadableValuesCountAsNothingWithOneLinePerRead)
{
    TestEnv env;
    Json noIcon = countryCurrencies().at(0).toJson();
    noIcon.erase("iconAssetPath");
    Json numeric = countryCurrencies().at(0).toJson();
    numeric["countryCode"] = 966;
    Json nullName = countryCurrencies().at(0).toJson();
    nullName["countryNameEn"] = nullptr;
    for (const QString &bad : {QString("not json"), json::dump(noIcon), json::dump(numeric), json::dump(nullName)}) {
        env.store().setString("selected_country", bad);
        // Made afresh for each bad value, so the count of lines starts from zero every time.
        ConsoleCapture console;
        EXPECT_EQ(readSelectedCountry(QStringLiteral("⚠️ خطأ: ")), std::nullopt) << bad;
        ASSERT_EQ(console.lines.size(), 1) << bad;
        EXPECT_TRUE(console.lines[0].startsWith(QStringLiteral("⚠️ خطأ: ")));

        // A second capture counts the lines of the picture loading apart from those of the direct
        // read above. The loading has its own opening words for the line.
        ConsoleCapture printConsole;
        const CurrencyPicture picture = loadDynamicCurrencyImage();
        EXPECT_EQ(picture.image, resourceImage(kEmptyCurrencySymbol));
        ASSERT_EQ(printConsole.lines.size(), 1);
        EXPECT_TRUE(printConsole.lines[0].startsWith(QStringLiteral("⚠️ خطأ أثناء تحميل صورة العملة: ")));
    }
}

TEST(LoadDynamicCurrencyImage, ChosenSignEmptySignAndMissingAsset)
{
    TestEnv env;
    {
        // The block ends this capture before the next steps, and the last part of the test starts
        // one of its own.
        ConsoleCapture console;
        EXPECT_EQ(loadDynamicCurrencyImage().image, resourceImage(kEmptyCurrencySymbol));
        EXPECT_TRUE(console.lines.isEmpty());   // nothing stored is not an error
    }
    saveSelectedCountry(countryCurrencies().at(0));
    const CurrencyPicture riyal = loadDynamicCurrencyImage();
    QFile sar(":/currencies/sar.png");
    ASSERT_TRUE(sar.open(QIODevice::ReadOnly));
    // The bytes handed out are the resource file's own content, not a picture encoded again.
    EXPECT_EQ(riyal.bytes, sar.readAll());
    EXPECT_FALSE(riyal.image.isNull());

    CountryCurrency ghost = countryCurrencies().at(0);
    // This row is well formed and reads without trouble. Only its picture is missing, so the
    // failure comes at loading, which must log one line and show the empty sign.
    ghost.iconAssetPath = "assets/currencies/xxx.png";
    saveSelectedCountry(ghost);
    ConsoleCapture console;
    EXPECT_EQ(loadDynamicCurrencyImage().image, resourceImage(kEmptyCurrencySymbol));
    EXPECT_EQ(console.lines.size(), 1);
}

// Only the first reason found is reported, so the order of the checks matters. A 60 by 60 JPEG
// named .png fails on both its size in pixels and its lack of transparency, and must be refused
// for its dimensions.
TEST(CurrencyIconCheck, RefusesInOrderAndAcceptsTransparentFiftySquarePng)
{
    using K = CurrencyIconRefusal::Kind;
    struct Case {
        const char *name;
        QString path;
        QByteArray bytes;
        // No value means that the icon is accepted.
        std::optional<K> refusal;
    };
    // The limit is inclusive: 100 KB is 100 * 1024 = 102400 bytes, which passes, while 102401 is
    // refused. The extension is what follows the last dot, in either case of letters, so
    // sign.png.jpg fails and SIGN.PNG passes.
    const std::vector<Case> cases = {
        {"alpha png of exactly 100 KB", "/x/sign.png", pngBytes(50, 50, true, 102400), std::nullopt},
        {"one byte more", "/x/sign.png", pngBytes(50, 50, true, 102401), K::Size},
        {"capital extension", "/x/SIGN.PNG", pngBytes(50, 50, true), std::nullopt},
        {"last extension jpg", "/x/sign.png.jpg", pngBytes(50, 50, true), K::Format},
        {"no dot at all", "/x/png", pngBytes(50, 50, true), K::Format},
        {"not a picture", "/x/sign.png", QByteArray("hello"), K::Read},
        {"jpeg named png, 50 square", "/x/sign.png", jpegBytes(50, 50), K::Transparency},
        {"jpeg named png, 60 square", "/x/sign.png", jpegBytes(60, 60), K::Dimensions},
        {"50 by 51", "/x/sign.png", pngBytes(50, 51, true), K::Dimensions},
        {"rgb png without transparency", "/x/sign.png", pngBytes(50, 50, false), K::Transparency},
        {"palette png with transparency chunk", "/x/sign.png", palettePngWithTransparency(50, 50), std::nullopt},
    };
    for (const Case &c : cases) {
        const auto r = checkCurrencyIcon(c.path, c.bytes);
        EXPECT_EQ(r.has_value(), c.refusal.has_value()) << c.name;
        // The kinds are compared only when both sides hold a refusal. A mismatch in presence has
        // been reported by the line above, and reading an empty optional would be undefined.
        if (r && c.refusal)
            EXPECT_EQ(r->kind, *c.refusal) << c.name << " " << r->titleEn.toStdString();
    }
    EXPECT_EQ(checkCurrencyIcon("/x/a.png", pngBytes(50, 50, true, 102401))->titleEn, "Size Error");
}

} // namespace
