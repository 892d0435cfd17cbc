/*
 * Collects texts the program builds in code and requires that an English screen shows them without
 * Arabic letters or the word "Exception". Each case holds a function that builds its text; the
 * fixture installs the translations and switches to English first, then the shared test body calls
 * the function. A separate test pins which error prefixes failure_text::shown removes and which it
 * keeps.
 */
#include "backup/backup_security_service.h"
#include "controller/local_controller/local_party/party_form_controller.h"
#include "core/functions/built_in_text.h"
#include "core/functions/failure_text.h"
#include "core/localization/my_translation.h"
#include "platform/translator.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

bool hasArabic(const QString &s)
{
    // Looks at one block only, U+0600 to U+06FF; Arabic presentation forms lie outside it and
    // would not be found.
    for (QChar c : s)
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return true;
    return false;
}

struct TextCase {
    const char *name;
    // A function, not a finished string: kTextCases is filled before main runs, while the text
    // must be built after SetUp has chosen English.
    std::function<QString()> text;
};

// Texts the code builds, as an English screen shows them: no Arabic, no error class name.
class BuiltInTextsInEnglish : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override
    {
        // Translator is one shared instance, so the language found here is put back in TearDown
        // for the tests that follow.
        m_saved = Translator::instance().language();
        MyTranslation::install();
        Translator::instance().setLanguage(QStringLiteral("en"));
    }
    void TearDown() override { Translator::instance().setLanguage(m_saved); }
    QString m_saved;
};

TEST_P(BuiltInTextsInEnglish, CarryNoArabicAndNoClassName)
{
    const QString text = GetParam().text();
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(hasArabic(text)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Exception"))) << text.toStdString();
}

// For the tax numbers, value_or turns "no complaint" into an empty text, so a wrongly accepted
// number fails the isEmpty check.
const TextCase kTextCases[] = {
    {"VatNumberTooShort", [] { return LocalPartyFormController::validTaxNumber("3123").value_or(QString()); }},
    {"VatNumberNotStartingWith3", [] { return LocalPartyFormController::validTaxNumber("123456789012345").value_or(QString()); }},
    {"VatNumberWithLetters", [] { return LocalPartyFormController::validTaxNumber("3234567890123a5").value_or(QString()); }},
    {"FirstAdministrator", [] { return shownPersonName(QStringLiteral("مدير النظام")); }},
    {"BackupTooSoon", [] { return backup_texts::shown(QStringLiteral("يجب الانتظار قبل إنشاء نسخة جديدة")); }},
    {"RestoreTooSoon", [] { return backup_texts::shown(QStringLiteral("يجب الانتظار قبل استعادة نسخة جديدة")); }},
    {"BackupWrongPassword", [] { return backup_texts::shown(backup_texts::kWrongPassword); }},
    {"BackupNotValid", [] { return backup_texts::shown(QStringLiteral("النسخة غير صحيحة: ") + backup_texts::kDamaged); }},
    {"BackupWrongMode", [] { return backup_texts::shown(backup_texts::kWrongMode); }},
    {"RaisedRefusal", [] { return failure_text::shown(QStringLiteral("Exception: الموظف غير موجود")); }},
    {"DatabaseErrorClass", [] { return failure_text::shown(QStringLiteral("DatabaseError: UNIQUE constraint failed")); }},
    {"FormatExceptionClass", [] { return failure_text::shown(QStringLiteral("FormatException: Invalid double: x")); }},
};

INSTANTIATE_TEST_SUITE_P(Texts, BuiltInTextsInEnglish, ::testing::ValuesIn(kTextCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FailureText, KeepsAnOrdinaryMessageAndNamesThatOnlyEndInError)
{
    EXPECT_EQ(failure_text::shown(QStringLiteral("Printing Error: no printer")), QStringLiteral("Printing Error: no printer"));
    // The class name is removed at the start of a later line too, not just at the start of the
    // message.
    EXPECT_EQ(failure_text::shown(QStringLiteral("Backup failed\nException: disk full")), QStringLiteral("Backup failed\ndisk full"));
    EXPECT_EQ(shownPersonName(QStringLiteral("سالم")), QStringLiteral("سالم"));
}

} // namespace
