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
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"١٥ريال", std::nullopt},
        {",15", std::nullopt},
        {"15,", std::nullopt},
        {"1e999", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(number_text::parseNumber(QString::fromUtf8(c.typed)), c.number);
    }
    EXPECT_EQ(number_text::parseWhole(QString::fromUtf8("١٢")), 12);
    EXPECT_EQ(number_text::parseWhole(QString::fromUtf8("۳٫5")), std::nullopt);
    // Only digits and separators change; letters and the length stay.
    EXPECT_EQ(number_text::westernDigits(QString::fromUtf8("شارع ١٥ / ۲۰٫٥")), QString::fromUtf8("شارع 15 / 20.5"));
}

} // namespace
