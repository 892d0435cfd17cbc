#include "platform/ui/western_digit_keys.h"
#include "widget/general/number_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

enum class Field { Decimal, Percent, Plain };

TEST(ArabicDigits, TypedAndPastedArabicDigitsReachEveryFieldAsWesternDigits)
{
    WesternDigitKeys keys;
    qApp->installEventFilter(&keys);
    struct Case {
        Field field;
        const char *typed;
        const char *shown;
        const char *pasted = nullptr;   // when a paste ends otherwise than typing
    };
    const Case cases[] = {
        {Field::Decimal, "١٥", "15"},
        {Field::Decimal, "۱۵", "15"},
        {Field::Decimal, "١٢٫٥٠", "12.50"},
        {Field::Decimal, "٣5۰.٢", "350.2"},
        {Field::Decimal, "١٬٢٣٤", "1,234"},   // the thousands separator is kept: it is read as grouping
        {Field::Decimal, "١٢,٥", "12,5"},     // a comma is never dropped: it is read as the decimal point
        {Field::Percent, "١٥٠", "15", ""},    // no percent above 100
        {Field::Decimal, "١٥ر", "15", ""},    // a letter is still refused
        {Field::Percent, "۱۰۰", "100"},
        {Field::Percent, "٧٫٥", "7.5"},
        {Field::Plain, "١٥", "15"},
        {Field::Plain, "رقم ۲۰", "رقم 20"},
    };
    for (const Case &c : cases) {
        for (const bool paste : {false, true}) {
            SCOPED_TRACE(std::string(c.typed) + (paste ? " pasted" : " typed"));
            if (paste && c.field == Field::Plain)
                continue;   // a pasted text outside number fields is kept as it is
            QLineEdit edit;
            if (c.field == Field::Decimal)
                number_input::decimalOnly(&edit);
            else if (c.field == Field::Percent)
                number_input::percentOnly(&edit);
            edit.show();
            QApplication::processEvents();
            const QString typed = QString::fromUtf8(c.typed);
            if (paste)
                edit.insert(typed);
            else
                for (const QChar ch : typed)   // as an Arabic keyboard sends them
                    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
            EXPECT_EQ(edit.text(), QString::fromUtf8(paste && c.pasted ? c.pasted : c.shown));
        }
    }
    qApp->removeEventFilter(&keys);
}

} // namespace
