/*
 * Checks the built-in Arabic and English texts and the way Translator looks them up. The helpers
 * gather the numbered keys without text, the report keys and the notice keys; the completeness
 * test joins them into one expected set and compares each language's table with it. The
 * TranslationTable fixture swaps the built-in tables into the shared Translator and keeps its own
 * copy, so a test can read both languages directly or go through trKey, which follows the current
 * language. Adding or removing a key means changing the tables, the key lists and the written
 * totals together.
 */
#include "backup/backup_security_service.h"
#include "core/localization/my_translation.h"
#include "controller/local_controller/items/catalogue_import.h"
#include "core/localization/report_texts.h"
#include "data/functions/document_company.h"
#include "core/functions/request_failure_text.h"
#include "core/functions/window_close.h"
#include "core/class/unknown_writes.h"
#include "core/services/database_fault.h"
#include "controller/local_controller/local_employees_controller/local_salary_controller.h"
#include "controller/local_controller/local_employees_controller/payroll_backend.h"
#include "data/data_source/local/employee_data/local_employee_data.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "platform/translator.h"

#include <gtest/gtest.h>

#include <QSet>

#include <vector>

namespace {

// Numbers inside 1..1965 that carry no text.
QSet<int> numbersWithoutKey()
{
    // 15 single numbers here, then runs of 19, 8 and 6, give the 48 gaps the completeness test
    // expects. A number that gains a text must leave this set, or it is reported as an unexpected
    // key.
    QSet<int> absent{62, 91, 92, 147, 248, 377, 399, 455, 595, 897, 898, 1212, 1282, 1888, 1927};
    for (int n = 1845; n <= 1863; ++n)
        absent.insert(n);
    for (int n = 1879; n <= 1886; ++n)
        absent.insert(n);
    for (int n = 1890; n <= 1895; ++n)
        absent.insert(n);
    return absent;
}

// Nine named keys followed by the twelve month keys, 21 in all. The list keeps duplicates, which
// lets its users detect them.
QStringList reportKeys()
{
    QStringList keys{report_texts::noExpensesKey(),    report_texts::noEmployeeLinkKey(), report_texts::viewNotLoadedKey(),
                     report_texts::viewFailedKey(),    report_texts::viewFailedOldKey(),  report_texts::viewStaleKey(),
                     report_texts::loadingKey(),       report_texts::periodReversedKey(), report_texts::viewOtherBranchKey()};
    for (int m = 1; m <= 12; ++m)
        keys << report_texts::monthKey(m);
    return keys;
}

// The named texts of the database faults, the catalogue import, the spoken name of a
// field whose label is fixed in English, and why a server request failed.
QStringList noticeKeys()
{
    QStringList keys = catalogue_import::textKeys() << QStringLiteral("company_name_en");
    // The faults are listed by hand, so a new one has to be added here; its text would otherwise
    // show up in the tables as a key nobody expects.
    for (DatabaseFault f : {DatabaseFault::Damaged, DatabaseFault::Newer, DatabaseFault::Locked, DatabaseFault::NoPermission, DatabaseFault::ReadOnly, DatabaseFault::ReadOnlyDisk, DatabaseFault::DiskFull, DatabaseFault::DiskError})
        keys << database_fault::messageKey(f);
    // The lists below come from the code that uses the texts. A key added to one of them also
    // needs a text in both languages and a higher total in the completeness test.
    keys << request_failure::textKeys();
    keys << LocalPurchasesInvoiceData::textKeys();
    keys << LocalSalesInvoiceData::textKeys();
    keys << LocalSalaryControllerImp::textKeys();
    keys << backup_texts::textKeys();
    keys << document_company::textKeys();
    keys << windowCloseTextKeys();
    keys << unknown_writes::textKeys();
    // A list, report or form whose read failed.
    keys << QStringLiteral("read_failed") << QStringLiteral("read_again");
    // Why the database did not do what was asked, and what was being done.
    keys << QStringLiteral("database_failed") << QStringLiteral("database_taken") << QStringLiteral("closures_read_error");
    keys << QStringLiteral("return_to_account_needs_party") << QStringLiteral("return_no_user");
    // A return whose invoice's earlier returns could not be read, could not be matched to
    // its lines, or left nothing to return.
    keys << QStringLiteral("return_earlier_unread") << QStringLiteral("return_earlier_unmatched")
         << QStringLiteral("return_nothing_left");
    keys << LocalEmployeeData::textKeys() << payroll_refusals::textKeys();
    // Length limits told in characters, a name's direction marks, the edit and return questions.
    keys << QStringLiteral("length_at_least") << QStringLiteral("length_at_most") << QStringLiteral("name_direction_marks")
         << QStringLiteral("edit_save_question") << QStringLiteral("return_confirm_question");
    return keys;
}

// Loads the built-in table into the translator for one test and puts the previous
// state back afterwards, so other tests keep their own small tables.
class TranslationTable : public ::testing::Test {
protected:
    // The old state is read before setTables replaces it. The language is left as it was, so a
    // test that calls trKey picks one first.
    void SetUp() override
    {
        m_savedTables = Translator::instance().tables();
        m_savedLanguage = Translator::instance().language();
        m_tables = MyTranslation::keys();
        Translator::instance().setTables(m_tables);
    }
    // Runs after a fatal assertion in the test body too, so a failed test does not leak its
    // language or tables into the next one.
    void TearDown() override
    {
        Translator::instance().setTables(m_savedTables);
        Translator::instance().setLanguage(m_savedLanguage);
    }

    // The fixture's own copy, keyed by language code; reading it does not depend on the
    // translator's current language.
    QHash<QString, Translator::Table> m_tables;

private:
    QHash<QString, Translator::Table> m_savedTables;
    QString m_savedLanguage;
};

TEST_F(TranslationTable, BothLanguagesHoldTheSameCompleteKeySet)
{
    // Exactly two, so a third language cannot be added without extending this test.
    ASSERT_EQ(m_tables.size(), 2);
    ASSERT_TRUE(m_tables.contains("ar"));
    ASSERT_TRUE(m_tables.contains("en"));
    // The non-const operator[] would insert an empty table for a missing language. The assertions
    // above rule that out, so fetching the second table adds nothing and leaves the first
    // reference valid.
    const Translator::Table &ar = m_tables["ar"];
    const Translator::Table &en = m_tables["en"];

    const QSet<int> absent = numbersWithoutKey();
    EXPECT_EQ(absent.size(), 48);
    QSet<QString> expected;
    for (int n = 1; n <= 1965; ++n)
        if (!absent.contains(n))
            expected.insert(QString::number(n));
    // 1965 numbers less the 48 gaps.
    EXPECT_EQ(expected.size(), 1917);
    const QStringList report = reportKeys();
    for (const QString &key : report) {
        // A report key must not reuse a key already in the set. Each one is inserted after its
        // check, so a repeat within the list fails as well.
        EXPECT_FALSE(expected.contains(key)) << key.toStdString();
        expected.insert(key);
    }
    EXPECT_EQ(expected.size(), 1917 + 21);
    const QStringList notices = noticeKeys();
    // The terms add up to 168. The list is counted before it enters the set, so a key named twice
    // raises this total.
    EXPECT_EQ(notices.size(), 22 + 25 + 1 + 34 + 14 + 3 + 3 + 1 + 6 + 3 + 12 + 20 + 2 + 1 + 1 + 1 + 3 + 1 + 1 + 5 + 1 + 7 + 1);
    for (const QString &key : notices) {
        // By now the set holds numbers and report keys, so this catches a clash with either, or
        // with an earlier notice.
        EXPECT_FALSE(expected.contains(key)) << key.toStdString();
        expected.insert(key);
    }

    for (const Translator::Table *table : {&ar, &en}) {
        const QList<QString> keyList = table->keys();
        const QSet<QString> keys(keyList.begin(), keyList.end());
        // 1917 + 21 + 168 makes 2106 keys in each language.
        EXPECT_EQ(keys.size(), 1917 + 21 + 22 + 25 + 1 + 34 + 14 + 3 + 3 + 1 + 6 + 3 + 12 + 20 + 2 + 1 + 1 + 1 + 3 + 1 + 1 + 5 + 1 + 7 + 1);
        // The count alone would miss one key replaced by another. The two differences catch that
        // and name the culprits: first the keys a table has beyond the expected set, then those it
        // lacks.
        EXPECT_EQ(keys - expected, QSet<QString>());
        EXPECT_EQ(expected - keys, QSet<QString>());
        for (auto it = table->constBegin(); it != table->constEnd(); ++it)
            EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
    }
}

// Needs no fixture, since it looks only at the keys and never at a text.
TEST(ReportTexts, KeysExistOnlyForTwelveMonths)
{
    // Months count from 1 to 12; the numbers just outside give an empty key, not a neighbouring
    // month.
    EXPECT_TRUE(report_texts::monthKey(0).isEmpty());
    EXPECT_TRUE(report_texts::monthKey(13).isEmpty());
    QSet<QString> distinct;
    for (const QString &key : reportKeys()) {
        EXPECT_FALSE(key.isEmpty());
        bool isNumber = false;
        // Only the success flag matters here. A key that parsed as a number could collide with the
        // numbered texts.
        key.toInt(&isNumber);
        EXPECT_FALSE(isNumber) << key.toStdString();
        distinct.insert(key);
    }
    // Nine names and twelve months with no two alike; a month sharing another's key would bring
    // this below 21.
    EXPECT_EQ(distinct.size(), 21);
}

// One row of the table below: a key with its expected text in each language, held as pointers to
// string literals.
struct StoredText {
    const char *key;
    const char *english;
    const char *arabic;
};

// Texts stored exactly, including line breaks, quotes, placeholders, bullets, emoji and
// the blanks around colons that the callers join values to.
const std::vector<StoredText> kStoredTexts = {
    {"7", "Login", "دخول"},
    {"18", "You will be logged out. Do you want to close the program?", "سيتم تسجيل خروجك. هل تريد إغلاق البرنامج؟"},
    {"46", "No data available, you can add a new item.", "لا توجد بيانات حالياً، يمكنك إضافة عنصر جديد."},
    {"132", "Price: ", "السعر : "},
    {"179", "Purchase_Invoice_", "فاتورة_مشتريات_"},
    {"205", "Tax ", "الضريبة"},
    {"228", "Item Count : ", "عدد الأصناف"},
    {"255", "↑↓ Navigate • Enter Edit • Delete Remove • Esc Back",
     "↑↓ للتنقل • Enter للتعديل • Delete للحذف • Esc للعودة"},
    {"290", "Purchase_Invoices_List.pdf", "قائمة_بفواتير_المشتريات.pdf"},
    {"298", "Remaining : ", "المتبقي : "},
    {"343", "These settings can be \n changed later from the settings menu",
     "يمكن تغيير هذه الإعدادات لاحقاً من قائمة الإعدادات"},
    {"491", "Number of Returned Items: ", "عدد الأصناف المسترجعة :  "},
    {"730", "Salaries for the month of ", "تم تنزيل رواتب الشهر "},
    {"731", "have been downloaded successfully\nNumber of salaries loaded: ", "بنجاح\nعدد الرواتب المُحملة : "},
    {"918", "Profit\n", "ربح\n"},
    {"1522", "No paired devices found. \"Search\" ", "لا توجد أجهزة مقترنة. اضغط \"بحث\""},
    {"1552", "Example: Fruits", "Example : Fruits"},
    {"1629", "📋 ZATCA is not activated - skip sending", "📋 ZATCA غير مفعل - تخطي الإرسال"},
    {"1664", "Compliance CSID", "Compliance CSID"},
    {"1675", "Click Generate CSR to obtain the security certificate",
     "اضغط على \"توليد CSR\" للحصول على شهادة الأمان"},
    {"1681", "OTP from the Fatora Portal", "'OTP من بوابة فاتورة'"},
    {"1713", "⚠️ Restore Confirmation", "⚠️ تأكيد الاستعادة"},
    {"1726", "Backup exported to:\n{path}", "تم تصدير النسخة إلى:\n{path}"},
    {"1799",
     "The following policy will be applied:\n\n• Last 7 days (daily)\n• Last 4 weeks (weekly)\n• Last 12 months "
     "(monthly)\n\nOlder backups will be deleted.",
     "سيتم تطبيق السياسة التالية:\n\n• آخر 7 أيام (يومياً)\n• آخر 4 أسابيع (أسبوعياً)\n• آخر 12 شهر "
     "(شهرياً)\n\nسيتم حذف النسخ القديمة الأخرى."},
    {"1822", "🛡️ Error Protection:", "🛡️ الحماية من الأخطاء :"},
    {"1840",
     "Enabling this option means:\n\n⚠️ Sales are allowed even if stock is zero\n⚠️ May cause inventory "
     "discrepancies\n⚠️ Not recommended for retail stores\n\n✅ Suitable only for pre-order systems",
     "تفعيل هذا الخيار يعني:\n\n⚠️ يمكن البيع حتى لو كان المخزون صفر\n⚠️ قد يؤدي لمشاكل في الجرد\n⚠️ غير "
     "محبذ للمحلات التجارية\n\n✅ مناسب فقط لنظام الطلبات المسبقة"},
    {"1901", "MORVITH | Morvith POS", "Morvith | MORVITH POS"},
    {"1913",
     "Customization options suitable for every store type (grocery – café – pharmacy – restaurant – clothing store)",
     "خيارات تخصيص تناسب كل نوع من المحلات (بقالة – كوفي – صيدلية – مطعم – متجر ملابس)"},
    {"1936", "No sheet named 'categories' found", "لم يتم العثور على sheet باسم 'categories'"},
};

TEST_F(TranslationTable, StoresTextsExactly)
{
    for (const StoredText &row : kStoredTexts) {
        SCOPED_TRACE(row.key);
        // Compares UTF-8 bytes, so a lost trailing blank, as in "Price: " under 132, counts as a
        // failure. A missing key yields an empty text and fails too.
        EXPECT_EQ(m_tables["en"].value(row.key).toUtf8(), QByteArray(row.english));
        EXPECT_EQ(m_tables["ar"].value(row.key).toUtf8(), QByteArray(row.arabic));
    }
}

TEST_F(TranslationTable, LookupFollowsTheCurrentLanguage)
{
    Translator &t = Translator::instance();

    struct Case {
        const char *key;
        const char *english;
        const char *arabic;
    };
    // Keys 142, 292, 592 and 1459 share the English "Cash" but have four different Arabic texts,
    // so merging them by their English wording would break the Arabic. Both 62 and an unknown word
    // come back unchanged in either language.
    const std::vector<Case> cases = {
        {"62", "62", "62"},   // a number without a key shows its digits
        {"1779", "Password must be at least 6 characters", "كلمة المرور يجب أن تكون 6 أحرف على الأقل"},
        {"142", "Cash", "كاش"},
        {"292", "Cash", "نقداً"},
        {"592", "Cash", "نقدي"},
        {"1459", "Cash", "النقدي"},
        {"not a key", "not a key", "not a key"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Each case is looked up in both languages in turn, so the same key has to give a
        // different text after the switch.
        t.setLanguage("en");
        EXPECT_EQ(trKey(c.key), QString::fromUtf8(c.english));
        t.setLanguage("ar");
        EXPECT_EQ(trKey(c.key), QString::fromUtf8(c.arabic));
    }

    // Month names come only through the report keys.
    t.setLanguage("en");
    // The first and last month mark the ends of the range, so a shift by one in monthKey would
    // show.
    EXPECT_EQ(trKey(report_texts::monthKey(1)), "January");
    EXPECT_EQ(trKey(report_texts::monthKey(12)), "December");
    EXPECT_EQ(trKey(report_texts::noExpensesKey()), "No Expenses for the Selected Period");
    t.setLanguage("ar");
    EXPECT_EQ(trKey(report_texts::monthKey(1)), "يناير");
    EXPECT_EQ(trKey(report_texts::monthKey(5)), "مايو");
    EXPECT_EQ(trKey(report_texts::noExpensesKey()), "لا توجد مصروفات للفترة المحددة");

    // A switch takes effect on the very next lookup.
    EXPECT_EQ(trKey("7"), "دخول");
    t.setLanguage("en");
    EXPECT_EQ(trKey("7"), "Login");

    // Another language code answers the key, with no fall-back.
    t.setLanguage("fr");
    EXPECT_EQ(trKey("7"), "7");
}

TEST_F(TranslationTable, PlaceholdersSurviveInBothLanguages)
{
    Translator &t = Translator::instance();
    t.setLanguage("en");
    // The whole sentence is compared after the replacement. Were the token misspelt in a text,
    // replace would change nothing and the braces would remain.
    EXPECT_EQ(trKey("1720").replace("{fileName}", "backup_2024.db"),
              "Do you want to delete this backup:\n\n\"backup_2024.db\"?\n\nThis action cannot be undone.");
    t.setLanguage("ar");
    EXPECT_EQ(trKey("1720").replace("{fileName}", "backup_2024.db"),
              "هل تريد حذف النسخة الاحتياطية:\n\n\"backup_2024.db\"؟\n\nلا يمكن التراجع عن هذا الإجراء.");
    // Reads the stored tables directly, so the current language plays no part.
    for (const char *lang : {"ar", "en"}) {
        SCOPED_TRACE(lang);
        EXPECT_TRUE(m_tables[lang].value("1726").contains("{path}"));
        // Exactly one occurrence: replace fills in every match, so a doubled token would print the
        // file name twice.
        EXPECT_EQ(m_tables[lang].value("1720").count("{fileName}"), 1);
    }
}

// Every Arabic text is a translation, except the ones the product keeps in Latin letters.
TEST_F(TranslationTable, ArabicTextsAreTranslated)
{
    // Keys listed here must stay identical in both languages; translating one of them fails the
    // test until it is taken out.
    const QSet<QString> sameInBothLanguages{"1664"};   // "Compliance CSID"
    const Translator::Table &ar = m_tables["ar"];
    const Translator::Table &en = m_tables["en"];
    // Walks the English keys. A key missing in Arabic reads as empty and so passes as different;
    // the completeness test is the one that reports it.
    for (auto it = en.constBegin(); it != en.constEnd(); ++it) {
        if (sameInBothLanguages.contains(it.key()))
            EXPECT_EQ(ar.value(it.key()), it.value()) << it.key().toStdString();
        else
            EXPECT_NE(ar.value(it.key()), it.value()) << it.key().toStdString();
    }
}

} // namespace
