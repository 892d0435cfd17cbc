#include "core/functions/edit_window.h"
#include "data/data_source/local/local_edit_window.h"
#include "local_reports_fixture.h"

#include <gtest/gtest.h>

#include <ctime>

using reports_fixture::ClockAt;

namespace {

// The process's time zone for one test, put back afterwards.
class Zone {
public:
    explicit Zone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~Zone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

QDateTime localAt(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

} // namespace

// Riyadh is three hours ahead of UTC; Berlin moves its clocks on 29 March 2026.
TEST(EditWindow, TwentyFourHoursOfTheStationsWallClock)
{
    using V = edit_window::Verdict;
    struct Case {
        const char *zone;
        const char *now;
        const char *createdAt;
        V verdict;
    };
    const Case cases[] = {
        {"Asia/Riyadh", "2026-04-02T10:00:00", "2026-04-01 10:00:01", V::Open},          // one second inside
        {"Asia/Riyadh", "2026-04-02T10:00:00", "2026-04-01T10:00:00", V::Past},          // exactly 24 h
        {"Asia/Riyadh", "2026-04-02T10:00:00", "2026-04-01 10:00:00.999", V::Open},      // a fraction short
        {"Asia/Riyadh", "2026-04-02T10:00:00", "2026-03-29 10:00:00", V::Past},          // days past
        {"Asia/Riyadh", "2026-04-02T10:00:00", "2026-04-02 12:00:00", V::Open},          // in the future
        {"Asia/Riyadh", "2026-04-02T10:00:00", "2026-04-01", V::Past},                   // a date alone is its midnight
        {"Asia/Riyadh", "2026-04-02T10:00:00", "yesterday", V::Unreadable},
        {"Asia/Riyadh", "2026-04-02T10:00:00", "", V::Unreadable},
        {"Asia/Riyadh", "2026-04-02T10:00:00", "2026-02-30 10:00:00", V::Unreadable},
        // With a zone: the instant is turned into Riyadh's wall clock (07:00Z is 10:00 there).
        {"Asia/Riyadh", "2026-04-02T10:00:00", "2026-04-01T07:00:01Z", V::Open},
        {"Asia/Riyadh", "2026-04-02T10:00:00", "2026-04-01T07:00:00Z", V::Past},
        {"Asia/Riyadh", "2026-04-02T10:00:00", "2026-04-01T09:00:01+02:00", V::Open},
        {"Asia/Riyadh", "2026-04-02T10:00:00", "2026-04-01T09:00:00+0200", V::Past},
        // Around local midnight, a sale at 23:30 stays open until 23:30 the next day.
        {"Asia/Riyadh", "2026-04-01T23:29:59", "2026-03-31 23:30:00", V::Open},
        {"Asia/Riyadh", "2026-04-01T23:30:00", "2026-03-31 23:30:00", V::Past},
        {"Asia/Riyadh", "2026-04-01T00:10:00", "2026-03-31 23:50:00", V::Open},
        // Across a clock change the window is still 24 h of the wall clock.
        {"Europe/Berlin", "2026-03-29T09:59:00", "2026-03-28 10:00:00", V::Open},
        {"Europe/Berlin", "2026-03-29T10:00:00", "2026-03-28 10:00:00", V::Past},
    };
    for (const Case &c : cases) {
        Zone zone(c.zone);
        SCOPED_TRACE(std::string(c.zone) + " " + c.now + " " + c.createdAt);
        EXPECT_EQ(edit_window::verdictAt(QString::fromLatin1(c.createdAt), localAt(c.now)), c.verdict);
        ClockAt clock(c.now);
        EXPECT_EQ(edit_window::isLocked(QString::fromLatin1(c.createdAt)), c.verdict != V::Open);
    }
}

// A stored invoice: its row missing or its time unreadable keeps it closed, and so does a
// database that cannot answer.
TEST(EditWindow, AStoredInvoiceOfUnknownAgeStaysClosed)
{
    using V = edit_window::Verdict;
    TempDatabase t;
    ClockAt clock("2026-04-02T10:00:00");
    auto sale = [&t](const char *createdAt) {
        return t.db().insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                             "selected_payment_method, selected_network_or_cash_payment, created_at) "
                             "VALUES (1, 0, 0, 1, 'cash', 'cash_payment', ?)",
                             {createdAt});
    };
    const qint64 recent = sale("2026-04-02 09:00:00");
    const qint64 garbled = sale("soon");
    EXPECT_EQ(editVerdict(t.db(), "sales_invoices", recent), V::Open);
    EXPECT_EQ(editVerdict(t.db(), "sales_invoices", garbled), V::Unreadable);
    EXPECT_EQ(editVerdict(t.db(), "sales_invoices", recent + 100), V::Missing);
    EXPECT_EQ(editVerdict(t.db(), "no_such_table", recent), V::DatabaseError);
    for (V v : {V::Past, V::Unreadable, V::Missing, V::DatabaseError}) {
        EXPECT_TRUE(edit_window::isLocked(v));
        EXPECT_FALSE(edit_window::reason(v).isEmpty());
    }
}
