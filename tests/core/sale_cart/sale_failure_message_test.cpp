/*
 * Checks that failureReason turns a stored failure text into what the cashier reads, by dropping
 * the lead and the exception's type name and putting known reasons into the language set on the
 * shared Translator.
 */
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/localization/my_translation.h"
#include "platform/translator.h"

#include <gtest/gtest.h>

namespace {

TEST(SaleFailureMessage, ShowsOnlyTheReasonInTheScreensLanguage)
{
    // The Translator is one instance for the whole process, so its tables and language are saved
    // here and put back at the end. The loop uses EXPECT, which does not return early, so a
    // mismatch cannot skip that restore.
    const auto tables = Translator::instance().tables();
    const QString language = Translator::instance().language();
    Translator::instance().setTables(MyTranslation::keys());
    struct Case {
        const char *language;   // of the screen, and of the stored lead
        const char *stored;
        const char *shown;
    };
    const Case cases[] = {
        {"en", "Error creating invoice:Exception: فشل في تحديث المخزون للمنتج: Tea",
         "The stock could not be updated for the item: Tea"},
        {"ar", "خطأ في إنشاء الفاتورة : Exception: فشل في تحديث المخزون للمنتج: Tea",
         "فشل في تحديث المخزون للمنتج: Tea"},
        {"en", "Error creating invoice:DatabaseError: database is locked", "database is locked"},
        {"ar", "خطأ في إنشاء الفاتورة : Exception: فشل في تحديث المخزون", "فشل في تحديث المخزون"},
        {"en", "Error creating invoice:", "An unexpected error occurred"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        Translator::instance().setLanguage(QString::fromLatin1(c.language));
        const QString shown = sale_messages::failureReason(QString::fromUtf8(c.stored));
        // This text only marks the row with nothing after the lead; the comparison itself uses the
        // translated key.
        if (QString::fromUtf8(c.shown) == QLatin1String("An unexpected error occurred"))
            EXPECT_EQ(shown, trKey("177"));
        else
            EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_FALSE(shown.contains(QLatin1String("Exception")));
    }
    Translator::instance().setTables(tables);
    Translator::instance().setLanguage(language);
}

} // namespace
