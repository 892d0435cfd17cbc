/*
 * Checks how a past moment is worded as an age, for log rows and for the last sync. The current
 * time is passed in as a fixed value, so results don't depend on when the tests run. Both wordings
 * turn into a date for older moments, but they differ in the details.
 */
#include "platform/clock.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_time_texts.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2024, 3, 12), QTime(9, 7, 0), Qt::LocalTime);

QString iso(const QDateTime &t)
{
    return localIsoTimestamp(t);
}

TEST(ZatcaTexts, LogRowsReadTheirAge)
{
    ZatcaScopedTexts english(QStringLiteral("en"));
    const struct {
        const char *name;
        QString createdAt;
        bool present;
        QString expected;
    } cases[] = {
        {"30 seconds", iso(kNow.addSecs(-30)), true, "Now"},
        {"in the future", iso(kNow.addSecs(600)), true, "Now"},
        {"59 minutes", iso(kNow.addSecs(-59 * 60 - 59)), true, "Since 59 Minutes"},
        {"23 hours", iso(kNow.addSecs(-23 * 3600 - 3599)), true, "Since 23 Hour"},
        {"6 days", iso(kNow.addDays(-6).addSecs(-3600)), true, "Since 6 Day"},
        {"7 days", iso(kNow.addDays(-7)), true, "2024-03-05 9:07"},
        {"no value", QString(), false, "Not Specified"},
        {"unreadable", "last tuesday", true, "last tuesday"},
    };
    // Ages round down: 59 minutes 59 seconds is still 59 minutes. At exactly seven days the date
    // takes over, and text that can't be parsed is shown unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(zatca_time_texts::logDate(c.createdAt, c.present, kNow), c.expected) << c.name;
}

TEST(ZatcaTexts, LastSyncReadsItsAge)
{
    ZatcaScopedTexts english(QStringLiteral("en"));
    // Unlike a log row, a sync seconds old has no "Now", and its older form is a date without the
    // time.
    EXPECT_EQ(zatca_time_texts::syncAge(kNow, kNow), "Since 0 Minutes");
    EXPECT_EQ(zatca_time_texts::syncAge(kNow.addSecs(-2 * 3600), kNow), "Since 2 Hour");
    EXPECT_EQ(zatca_time_texts::syncAge(kNow.addDays(-3), kNow), "Since 3 Day");
    EXPECT_EQ(zatca_time_texts::syncAge(kNow.addDays(-6), kNow), "Since 6 Day");
    EXPECT_EQ(zatca_time_texts::syncAge(kNow.addDays(-10), kNow), "2024-03-02");
    // Takes over while the English texts are still in scope; the two are undone in reverse order.
    ZatcaScopedTexts arabic(QStringLiteral("ar"));
    EXPECT_EQ(zatca_time_texts::syncAge(kNow.addDays(-3), kNow), QStringLiteral("منذ 3 يوم"));
}

} // namespace
