/*
 * Checks small helpers of the shell: the validators of form fields and names, the choice between
 * two stored names by language, the coloured messages, and the guards that redirect at the start
 * of each mode. A validator answers with nothing when the input is accepted and with the error
 * text otherwise, so the tables compare against the same translation keys. The translator and the
 * installed dialogs are shared by the process, so the tests that replace them put them back.
 */
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "core/functions/valid_input.h"
#include "core/localization/locale_controller.h"
#include "core/middleware/my_middleware.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

// One call of validInput. min and max limit the length in characters and not the value of a
// number, and an empty expected means the input is accepted.
struct ValidCase {
    const char *name;
    QString value;
    int min, max;
    QString kind;
    std::optional<QString> expected;
};

// The order shows in the empty inputs: an empty email gets the email message even with a minimum
// of 0, while an empty password, whose kind has no format message in this table, gets the general
// one for emptiness.
TEST(ValidInput, KindsComeBeforeEmptinessAndLengths)
{
    TestEnv env;
    const auto none = std::optional<QString>();
    const QString thirty(30, QLatin1Char('a'));
    // Both length limits are inclusive, so a password of 5 or 30 passes and one of 4 or 31 does
    // not. Length counts characters and not bytes: the Arabic word has 4 letters, though 8 bytes
    // in UTF-8, and falls below 5. A comma may group thousands (1,500) or mark decimals (12,5),
    // but 1,5,0 fits neither. Three blanks pass here, while validName below treats them as empty.
    const std::vector<ValidCase> cases = {
        {"empty number", "", 0, 10, "number", trKey("1544")},
        {"empty email", "", 0, 10, "email", trKey("77")},
        {"empty phone", "", 0, 10, "phone", trKey("78")},
        {"empty username", "", 0, 10, "username", trKey("76")},
        {"empty, no kind", "", 1, 100, "", trKey("79")},
        {"empty password", "", 5, 30, "password", trKey("79")},
        {"blanks are not empty", "   ", 1, 100, "", none},
        {"password of 4", "abcd", 5, 30, "password", lengthAtLeastText(5)},
        {"password of 5", "abcde", 5, 30, "password", none},
        {"password of 30", thirty, 5, 30, "password", none},
        {"password of 31", thirty + "b", 5, 30, "password", lengthAtMostText(30)},
        {"arabic letters count one each", QStringLiteral("سلام"), 5, 30, "", lengthAtLeastText(5)},
        {"phone of 8 digits", "12345678", 0, 99, "phone", trKey("78")},
        {"phone of 10 digits", "0551234567", 0, 99, "phone", none},
        {"phone with country code", "+966 55-123.4567", 0, 99, "phone", none},
        {"phone of 17", "12345678901234567", 0, 99, "phone", trKey("78")},
        {"username of two", "ab", 0, 99, "username", trKey("76")},
        {"username with leading underscore", "_ab", 0, 99, "username", trKey("76")},
        {"username letter dot letter", "a.b", 0, 99, "username", none},
        {"username letter underscore digit", "a_1", 0, 99, "username", none},
        {"email plain", "shop@example.com", 0, 99, "email", none},
        {"email ip", "a.b@[10.0.0.1]", 0, 99, "email", none},
        {"email without tld", "shop@example", 0, 99, "email", trKey("77")},
        {"email with space", "sh op@example.com", 0, 99, "email", trKey("77")},
        {"number integer", " 42 ", 0, 99, "number", none},
        {"number hex refused", "0x1F", 0, 99, "number", trKey("1544")},
        {"number exponent refused", "-12.5e3", 0, 99, "number", trKey("1544")},
        {"number decimal", "-12.5", 0, 99, "number", none},
        {"number grouped", "1,500", 0, 99, "number", none},
        {"number decimal comma", "12,5", 0, 99, "number", none},
        {"number not grouped", "1,5,0", 0, 99, "number", trKey("1544")},
        {"number Arabic digits", "١٢٫٥", 0, 99, "number", none},
        {"number fraction", ".5", 0, 99, "number", none},
        {"number NaN refused", "NaN", 0, 99, "number", trKey("1544")},
        {"number Infinity refused", "Infinity", 0, 99, "number", trKey("1544")},
        {"number -Infinity refused", "-Infinity", 0, 99, "number", trKey("1544")},
        {"number words", "12a", 0, 99, "number", trKey("1544")},
    };
    for (const ValidCase &c : cases)
        EXPECT_EQ(validInput(c.value, c.min, c.max, c.kind), c.expected) << c.name;
}

// A party's or a department's name: blanks alone are empty; control characters but a tab,
// and line breaks, are refused before the lengths are checked.
TEST(ValidName, BlanksAreEmptyAndControlCharactersAreRefused)
{
    TestEnv env;
    // The expected message is taken from a real refusal, a lone bell character, so the table does
    // not need to know its key.
    const std::optional<QString> refused = validName(QStringLiteral("\x07"), 1, 100);
    ASSERT_TRUE(refused.has_value());
    // Without this the table could not tell a refusal for control characters from the message for
    // an empty name.
    EXPECT_NE(*refused, trKey("79"));
    // A tab is allowed inside a name but counts as blank when it stands alone. The refused
    // characters go beyond ASCII: the C1 control 0x85 and the line separator 0x2028 are among
    // them. The last row has 101 letters against a limit of 100.
    const struct {
        const char *name;
        QString value;
        std::optional<QString> expected;
    } cases[] = {
        {"a name", QStringLiteral("Salem Ali"), std::nullopt},
        {"a tab inside", QStringLiteral("Salem\tAli"), std::nullopt},
        {"blanks alone", QStringLiteral("   "), trKey("79")},
        {"a tab alone", QStringLiteral("\t"), trKey("79")},
        {"escape and bell", QString::fromLatin1("ZQ\x01\x07\x1b[31m"), refused},
        {"a line break", QStringLiteral("Salem\nAli"), refused},
        {"a carriage return", QStringLiteral("Salem\rAli"), refused},
        {"delete", QStringLiteral("Salem\x7f"), refused},
        {"a C1 control", QString(QChar(0x85)) + QStringLiteral("Ali"), refused},
        {"a line separator", QStringLiteral("Salem") + QChar(0x2028) + QStringLiteral("Ali"), refused},
        {"too long", QString(101, QLatin1Char('a')), lengthAtMostText(100)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(validName(c.value, 1, 100), c.expected) << c.name;
}

TEST(ValidInput, LimitsUseWesternDigitsInArabic)
{
    TestEnv env;
    // Kept so that the translator, which other tests use as well, can be given its tables back at
    // the end.
    const auto saved = Translator::instance().tables();
    // A table with this single text makes the result independent of the application's real
    // translations.
    Translator::instance().setTables({{"ar", {{"length_at_least", QStringLiteral("لا يقل عدد الأحرف عن {count}")}}}});
    Translator::instance().setLanguage("ar");
    // Three letters are below the minimum of 5, and {count} must be filled with the digit 5 and
    // not with its Arabic form.
    EXPECT_EQ(validInput("abc", 5, 30, "password"), QStringLiteral("لا يقل عدد الأحرف عن 5"));
    Translator::instance().setTables(saved);
    Translator::instance().setLanguage("");
}

TEST(TranslateDatabase, FollowsTheLanguageSwitchAtOnce)
{
    TestEnv env;
    // No language has been chosen in this test yet, and the first name, the Arabic one, is given.
    EXPECT_EQ(translateDatabase("شاي", "Tea"), "شاي");
    LocaleController::ensure().changLanguage("en");
    EXPECT_EQ(translateDatabase("شاي", "Tea"), "Tea");
    EXPECT_EQ(translateDatabase("شاي", ""), "");   // no fall-back to the other name
    env.services().setLang("fr");
    // A language that is neither ar nor en gives the second name. It was set through the services
    // this time and not through the controller.
    EXPECT_EQ(translateDatabase("شاي", "Tea"), "Tea");
    LocaleController::ensure().changLanguage("ar");
    // The missing name is not replaced in this direction either.
    EXPECT_EQ(translateDatabase("", "Tea"), "");
    Translator::instance().setLanguage("");
}

TEST(CustomDefaultDialogs, QueuesColouredSnackbarsInOrder)
{
    RecordingDialogs dialogs;
    // From here on the messages are recorded in a list and not shown, which lets their order and
    // colours be read afterwards.
    Dialogs::install(&dialogs);
    CustomDefaultDialogs::success("T1", "M1");
    CustomDefaultDialogs::error("T2", "M2");
    CustomDefaultDialogs::warning("T3", "M3");
    // Taken back before the next call, which then has no dialogs to go to. The count of 3 below
    // also shows that this call was not recorded.
    Dialogs::install(nullptr);
    CustomDefaultDialogs::error("nowhere", "no window yet");   // must not crash
    ASSERT_EQ(dialogs.snacks.size(), 3u);
    // The values read as alpha, red, green, blue: FF is fully opaque, and the three colours are a
    // green, a red and an orange.
    EXPECT_EQ(dialogs.snacks[0].background.rgba(), 0xFF43A047u);
    EXPECT_EQ(dialogs.snacks[1].background.rgba(), 0xFFE53935u);
    EXPECT_EQ(dialogs.snacks[2].background.rgba(), 0xFFF57C00u);
    EXPECT_EQ(dialogs.snacks[1].title, "T2");
    EXPECT_EQ(dialogs.snacks[1].message, "M2");
}

// A guard answers with the route to go to instead, or with nothing when the page asked for may
// open.
TEST(MiddleWare, StepKeyChoosesHomeSignInOrTheGuardedPage)
{
    TestEnv env;
    LocalMyMiddleWare local(&env.services());
    OnlineMyMiddleWare online(&env.services());
    struct Case {
        std::optional<QString> step;
        std::optional<QString> local, online;
    };
    // Only "2" and "1" redirect, to the home page and to the sign-in. An absent key and an
    // unexpected value such as "3" both let the page open.
    const std::vector<Case> cases = {
        {QString("2"), QString("/localHome"), QString("/onlineHome")},
        {QString("1"), QString("/localLogin"), QString("/onlineLogin")},
        {std::nullopt, std::nullopt, std::nullopt},
        {QString("3"), std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        // Both keys get the same value in each round, and an absent step is removed outright,
        // since the value of the round before would otherwise still be there.
        for (const char *key : {"local_step", "online_step"}) {
            if (c.step)
                env.store().setString(key, *c.step);
            else
                env.store().remove(key);
        }
        EXPECT_EQ(local.redirect("/local"), c.local) << c.step.value_or("absent");
        EXPECT_EQ(online.redirect("/online"), c.online) << c.step.value_or("absent");
    }
    // Each guard reads only its own mode's key.
    env.store().setString("local_step", "2");
    // local_step remains "2" here, so an online guard that looked at it would answer /onlineHome.
    env.store().remove("online_step");
    EXPECT_EQ(online.redirect("/online"), std::nullopt);
}

} // namespace
