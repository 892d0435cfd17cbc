/*
 * Checks how the settings options are read from the store when a key is unset, true or false, and
 * what depends on them. Reading falls back to a default for each key without storing it, and the
 * dependent rows, the stock threshold and the country check build on such reads. Each test makes
 * its own TestEnv, so no stored value passes from one test to the next.
 */
#include "core/functions/settings_options.h"
#include "dynamic_currency_image/country_currency_model.h"
#include "platform/console.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

using namespace settings_options;

TEST(SettingsOptions, EveryKeyKeepsItsThreeStates)
{
    TestEnv env;
    SettingsStore &s = env.store();
    // What an unset key means, on the settings screen and on every screen reading it.
    const std::pair<const char *, bool> defaults[] = {
        {"show_images", false},         {"use_barcode", false},        {"use_units", false},
        {"use_fixed_price", false},     {"use_additions", false},      {"use_stamp", false},
        {"use_invoice_barcode", false}, {"use_custom_keyboard", true}, {"allow_negative_stock", false},
        {"low_stock_warning", true},    {"link_zatca", true},
    };
    // Only the number of options is compared, so an option added to kOptions stops the test until
    // it has a default here.
    ASSERT_EQ(std::size(kOptions), std::size(defaults));
    for (const auto &[key, shownUnset] : defaults) {
        SCOPED_TRACE(key);
        EXPECT_EQ(shown(s, key), shownUnset);
        EXPECT_EQ(isOn(s, key), shownUnset);
        // storedTrue() ignores the defaults: an unset use_custom_keyboard is shown as on, yet it
        // is not stored as true.
        EXPECT_FALSE(storedTrue(s, key));
        EXPECT_FALSE(s.contains(key));   // reading writes nothing
        // The opposite of the default is written first, because a stored value equal to the
        // default could not be told from the fallback.
        s.setBool(key, !shownUnset);
        EXPECT_EQ(shown(s, key), !shownUnset);
        s.setBool(key, shownUnset);
        EXPECT_EQ(shown(s, key), shownUnset);
        EXPECT_EQ(storedTrue(s, key), shownUnset);
    }
}

TEST(SettingsOptions, DependentRowsFollowTheStoredValues)
{
    TestEnv env;
    SettingsStore &s = env.store();
    EXPECT_FALSE(shown(s, "use_units"));
    EXPECT_FALSE(showsFixedPriceRow(s));   // unset is off and brings no fixed-price row
    s.setBool("use_units", false);
    EXPECT_FALSE(showsFixedPriceRow(s));
    s.setBool("use_units", true);
    EXPECT_TRUE(showsFixedPriceRow(s));

    // The warning is on when unset, so the threshold shows at once, with 10 as its text while no
    // number is stored.
    EXPECT_TRUE(showsThreshold(s));
    EXPECT_EQ(thresholdText(s), QStringLiteral("10"));
    s.setBool("low_stock_warning", false);
    EXPECT_FALSE(showsThreshold(s));
    s.setBool("low_stock_warning", true);
    EXPECT_TRUE(showsThreshold(s));
}

TEST(SettingsOptions, TheThresholdIsWrittenOnlyWhenTheTextIsAWholeNumber)
{
    TestEnv env;
    SettingsStore &s = env.store();
    const std::pair<QString, std::optional<qint64>> cases[] = {
        {"2", 2},          {"25", 25},           {"-4", -4},         {"+7", 7},          {"0", 0},
        {"", std::nullopt}, {"2.5", std::nullopt}, {"1e3", std::nullopt}, {" 5", std::nullopt}, {"abc", std::nullopt},
        {"٥", std::nullopt},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        // 99 is put back before each text, so a refused one is seen to leave the store alone: "25"
        // returns true and stores 25, "2.5" returns false and leaves 99.
        s.setInt("low_stock_threshold", 99);
        EXPECT_EQ(readWhole(text), expected);
        EXPECT_EQ(writeThreshold(s, text), expected.has_value());
        EXPECT_EQ(s.getInt("low_stock_threshold"), expected ? expected : std::optional<qint64>(99));
    }
    s.setInt("low_stock_threshold", 25);
    EXPECT_EQ(thresholdText(s), QStringLiteral("25"));
}

TEST(SettingsOptions, TheCountryCheckShowsTheLinkUnlessAnotherCountryIsKnown)
{
    TestEnv env;
    SettingsStore &s = env.store();
    QStringList lines;
    console::setSink([&](const QString &l) { lines << l; });
    const CountryCurrency &saudi = countryCurrencies().first();
    // A copy that differs in the country code alone, so the false answer can come from nothing
    // else.
    CountryCurrency emirates = saudi;
    emirates.countryCode = QStringLiteral("AE");
    struct Case {
        const char *name;
        std::optional<QString> stored;
        bool expected;
        bool logs;
    };
    const Case cases[] = {
        {"unset", std::nullopt, true, false},
        {"Saudi Arabia", QString::fromStdString(saudi.toJson().dump()), true, false},
        {"Emirates", QString::fromStdString(emirates.toJson().dump()), false, false},
        {"object without countryCode", QStringLiteral("{\"countryNameAr\":\"x\"}"), true, true},
        {"not JSON", QStringLiteral("SA"), true, true},
        {"a JSON list", QStringLiteral("[1,2]"), true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // Removing the key makes the unset case independent of what an earlier case stored.
        if (c.stored)
            s.setString("selected_country", *c.stored);
        else
            s.remove("selected_country");
        EXPECT_EQ(isSaudiArabia(s), c.expected);
        EXPECT_EQ(lines.size(), c.logs ? 1 : 0);
        if (c.logs && !lines.isEmpty())
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("خطأ في التحقق من الدولة: "))) << lines[0].toStdString();
    }
    // The sink holds a reference to the local lines, so it must be cleared before the test
    // returns.
    console::setSink({});
}

} // namespace
