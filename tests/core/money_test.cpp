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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(money_round::text(c.amount), QString::fromLatin1(c.text));
    }
}
