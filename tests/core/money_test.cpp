#include "core/functions/money.h"

#include <gtest/gtest.h>

// The cents a shop reads, from amounts binary arithmetic leaves just off the half cent.
TEST(Money, CentsRoundAHalfCentAwayFromZeroAsDecimals)
{
    struct Case {
        double amount;
        const char *text;
    };
    const Case cases[] = {
        {43.125, "43.13"},             // a three-decimal net
        {54.175 - 17.0875, "37.09"},   // 37.0875 a hair low
        {37.085, "37.09"},             // stored as 37.08499…
        {1.005, "1.01"},
        {17.0875, "17.09"},
        {-2.345, "-2.35"},
        {-0.004, "0.00"},              // never "-0.00"
        {0.1 + 0.2, "0.30"},
        {1173.0 - 9.78, "1163.22"},
        {149.996, "150.00"},
        {10, "10.00"},
        {0.125, "0.13"},
        {2.675, "2.68"},               // stored as 2.67499…: the decimal it stands for
        {2.115, "2.12"},
        {0.645, "0.65"},
        {14.10 * 0.15, "2.12"},        // VAT of 14.10
        {4.30 * 0.15, "0.65"},         // 0.64499… in binary
        {23.10 * 0.15, "3.47"},
        {41.50 * 0.15, "6.23"},        // 6.22499…
        {47.725, "47.73"},
        {24.825, "24.83"},
        {3.105, "3.11"},
        {9.995, "10.00"},
        {999.995, "1000.00"},
        {-3.5, "-3.50"},
        {-0.125, "-0.13"},
        {0, "0.00"},
        {1234567.891, "1234567.89"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(money_round::text(c.amount), QString::fromLatin1(c.text));
    }
}
