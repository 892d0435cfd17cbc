#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(NumberText, ArabicKeyboardDigitsReadAsTheirNumbers)
{
    struct Case {
        const char *typed;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"15", 15},
        {"١٥", 15},                 // Arabic-Indic
        {"۱۵", 15},                 // Eastern Arabic-Indic
        {"١5۰", 150},               // mixed
        {" ٠٫٧٥ ", 0.75},           // Arabic decimal separator
        {"12.5", 12.5},
        {"١٢٫٥", 12.5},
        {"١٬٢٣٤٫٥", 1234.5},        // Arabic thousands separator
        {"1,234.5", 1234.5},
        {"۱,۲۳۴", 1234},
        {"-٣", -3},
        {" 7 ", 7},
        {"1.", 1},
        {".5", 0.5},
        {"1,500", 1500},           // grouping in threes
        {"12,345,678.5", 12345678.5},
        {"12,5", 12.5},            // a comma that cannot be grouping is the decimal point
        {"0,75", 0.75},
        {"1,50", 1.5},
        {"0,750", 0.75},
        {"١٢٬٥", 12.5},
        {"1,234,5", std::nullopt},  // neither grouping nor one decimal comma
        {"12,5.3", std::nullopt},
        {"1,,500", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"١٥ريال", std::nullopt},
        {",15", std::nullopt},
        {"15,", std::nullopt},
        {"1e999", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-Infinity", std::nullopt},
        {"NaN", std::nullopt},
        {"-3e2", std::nullopt},     // no exponent in a typed number
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"1 500", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(number_text::parseNumber(QString::fromUtf8(c.typed)), c.number);
    }
    EXPECT_EQ(number_text::parseWhole(QString::fromUtf8("١٢")), 12);
    EXPECT_EQ(number_text::parseWhole(QString::fromUtf8("۳٫5")), std::nullopt);
    EXPECT_EQ(number_text::parseWhole(QString::fromUtf8("2,000")), 2000);
    EXPECT_EQ(number_text::parseWhole(QString::fromUtf8("2,5")), std::nullopt);
    EXPECT_EQ(number_text::parseWhole(QString::fromUtf8("12.")), std::nullopt);
    // Only digits and separators change; letters and the length stay.
    EXPECT_EQ(number_text::westernDigits(QString::fromUtf8("شارع ١٥ / ۲۰٫٥")), QString::fromUtf8("شارع 15 / 20.5"));
}

} // namespace
