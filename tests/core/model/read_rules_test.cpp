/*
 * Runs the field readers over a table of inputs and compares each outcome as text. rules() maps a
 * rule's name to a small function that reads the key "k" and renders the result. The table test
 * builds one map per case, looks up the rule by name and turns a ReadError into "FAIL". A new case
 * therefore needs just a table row, while a new reader needs an entry in rules() as well. A
 * separate test checks that the error message names the key.
 */
#include "data/model/read_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Every rule read from the key "k", its result rendered as text: "<null>" for no value,
// "FAIL" when the read fails, decimals in their form text.
using Rule = std::function<QString(const Json &)>;

// The overload is picked by the optional's type. The angle brackets in "<null>" keep an absent
// value distinct from the plain text "null" that textForm returns for a missing key.
QString show(const OptText &v) { return v ? *v : QStringLiteral("<null>"); }
QString show(const OptWhole &v) { return v ? QString::number(*v) : QStringLiteral("<null>"); }
// formNumber keeps a decimal part on whole reals, so 5 read as a real shows as "5.0".
QString show(const OptReal &v) { return v ? json::formNumber(*v) : QStringLiteral("<null>"); }
QString show(const OptDateTime &v) { return v ? field::isoText(*v) : QStringLiteral("<null>"); }

// The table is built on the first call and shared afterwards. Its names must match the rule column
// of kCases exactly.
const std::map<std::string, Rule> &rules()
{
    static const std::map<std::string, Rule> table = {
        {"text", [](const Json &m) { return field::text(m, "k"); }},
        {"textOrNull", [](const Json &m) { return show(field::textOrNull(m, "k")); }},
        {"textOrEmpty", [](const Json &m) { return field::textOrEmpty(m, "k"); }},
        {"textForm", [](const Json &m) { return field::textForm(m, "k"); }},
        {"textFormOrNull", [](const Json &m) { return show(field::textFormOrNull(m, "k")); }},
        {"wholeOrNull", [](const Json &m) { return show(field::wholeOrNull(m, "k")); }},
        {"wholeRequired", [](const Json &m) { return QString::number(field::wholeRequired(m, "k")); }},
        {"wholeOrZero", [](const Json &m) { return QString::number(field::wholeOrZero(m, "k")); }},
        {"number", [](const Json &m) { return json::formNumber(field::number(m, "k")); }},
        {"numberOrNull", [](const Json &m) { return show(field::numberOrNull(m, "k")); }},
        {"parsedDecimal", [](const Json &m) { return show(field::parsedDecimal(m, "k")); }},
        {"realOrZero", [](const Json &m) { return json::formNumber(field::realOrZero(m, "k")); }},
        {"flag", [](const Json &m) { return field::flag(m, "k") ? QStringLiteral("true") : QStringLiteral("false"); }},
        {"lenientFlag", [](const Json &m) { return field::lenientFlag(m, "k") ? QStringLiteral("true") : QStringLiteral("false"); }},
        {"dateStrict", [](const Json &m) { return show(field::dateStrict(m, "k")); }},
        {"dateLenient", [](const Json &m) { return show(field::dateLenient(m, "k")); }},
    };
    return table;
}

// One row: which rule to run, what to feed it and the text it should give. A null value pointer
// means that the key is absent, which differs from the JSON text "null".
struct Case {
    const char *rule;
    const char *value;  // JSON of the value under "k"; nullptr: the key is missing
    const char *expected;
};

// Values are JSON source, so "5" is a number and R"("5")" is text. That difference decides many
// rows: wholeRequired takes the text "12" but refuses 12.0, and wholeOrZero turns the text "3.0"
// into 0, not 3. flag refuses the text "1", which lenientFlag accepts. Dates with an offset are
// converted to UTC: 23:30 at -01:30 becomes 01:00 on the next day. Dates without one stay local
// and are written without a Z.
const Case kCases[] = {
    {"text", R"("abc")", "abc"},
    {"text", R"("")", ""},
    {"text", nullptr, "FAIL"},
    {"text", "null", "FAIL"},
    {"text", "5", "FAIL"},

    {"textOrNull", R"("x")", "x"},
    {"textOrNull", nullptr, "<null>"},
    {"textOrNull", "null", "<null>"},
    {"textOrNull", "5000", "FAIL"},
    {"textOrNull", "true", "FAIL"},

    {"textOrEmpty", nullptr, ""},
    {"textOrEmpty", "null", ""},
    {"textOrEmpty", "3", "FAIL"},

    {"textForm", "7", "7"},
    {"textForm", "-7", "-7"},
    {"textForm", "12.0", "12.0"},
    {"textForm", "12.5", "12.5"},
    {"textForm", "0.0", "0.0"},
    {"textForm", "1e21", "1e+21"},
    {"textForm", "0.0000001", "1e-7"},
    {"textForm", "true", "true"},
    {"textForm", R"("t")", "t"},
    {"textForm", nullptr, "null"},
    {"textForm", "null", "null"},

    {"textFormOrNull", "5000", "5000"},
    {"textFormOrNull", "5000.0", "5000.0"},
    {"textFormOrNull", "150.0", "150.0"},
    {"textFormOrNull", nullptr, "<null>"},

    {"wholeOrNull", "3", "3"},
    {"wholeOrNull", "3.0", "FAIL"},
    {"wholeOrNull", R"("15")", "FAIL"},
    {"wholeOrNull", "null", "<null>"},

    {"wholeRequired", "12", "12"},
    {"wholeRequired", R"("12")", "12"},
    {"wholeRequired", R"(" -12 ")", "-12"},
    {"wholeRequired", R"("+4")", "4"},
    {"wholeRequired", R"("12.0")", "FAIL"},
    {"wholeRequired", "12.5", "FAIL"},
    {"wholeRequired", "12.0", "FAIL"},
    {"wholeRequired", nullptr, "FAIL"},

    {"wholeOrZero", R"("3")", "3"},
    {"wholeOrZero", R"("3.0")", "0"},
    {"wholeOrZero", R"("x")", "0"},
    {"wholeOrZero", nullptr, "0"},

    {"number", "5", "5.0"},
    {"number", "2.5", "2.5"},
    {"number", R"("5")", "FAIL"},
    {"number", nullptr, "FAIL"},

    {"numberOrNull", "null", "<null>"},
    {"numberOrNull", R"("2")", "FAIL"},

    {"parsedDecimal", "12.5", "12.5"},
    {"parsedDecimal", R"("12.50")", "12.5"},
    {"parsedDecimal", R"("150.75")", "150.75"},
    {"parsedDecimal", R"("")", "<null>"},
    {"parsedDecimal", R"("abc")", "<null>"},
    {"parsedDecimal", "true", "<null>"},
    {"parsedDecimal", nullptr, "<null>"},

    {"realOrZero", R"("3.5")", "3.5"},
    {"realOrZero", R"("abc")", "0.0"},
    {"realOrZero", "null", "0.0"},

    {"flag", "1", "true"},
    {"flag", "true", "true"},
    {"flag", "0", "false"},
    {"flag", R"("1")", "false"},
    {"flag", R"("true")", "false"},
    {"flag", nullptr, "false"},

    {"lenientFlag", "true", "true"},
    {"lenientFlag", R"("1")", "true"},
    {"lenientFlag", R"("TRUE")", "true"},
    {"lenientFlag", R"("True")", "true"},
    {"lenientFlag", "1", "true"},
    {"lenientFlag", R"("yes")", "false"},
    {"lenientFlag", R"("0")", "false"},
    {"lenientFlag", R"(" 1")", "false"},
    {"lenientFlag", "0", "false"},
    {"lenientFlag", "2", "false"},
    {"lenientFlag", "1.0", "false"},
    {"lenientFlag", nullptr, "false"},

    {"dateLenient", R"("2024-02-01 10:00:00")", "2024-02-01T10:00:00.000"},
    {"dateLenient", R"("2024-02-30")", "2024-03-01T00:00:00.000"},
    {"dateLenient", R"("20240201T1030")", "2024-02-01T10:30:00.000"},
    {"dateLenient", R"("2025-03-01T09:15:00.5Z")", "2025-03-01T09:15:00.500Z"},
    {"dateLenient", R"("2025-03-01T09:15:00+02:00")", "2025-03-01T07:15:00.000Z"},
    {"dateLenient", R"("2025-03-01 23:30-0130")", "2025-03-02T01:00:00.000Z"},
    {"dateLenient", R"("abc")", "<null>"},
    {"dateLenient", R"("31/12/2024")", "<null>"},
    {"dateLenient", "20240201", "2024-02-01T00:00:00.000"},

    {"dateStrict", R"("2024-12-31T23:59:59")", "2024-12-31T23:59:59.000"},
    {"dateStrict", R"("yesterday")", "FAIL"},
    {"dateStrict", "20240201", "FAIL"},
    {"dateStrict", "null", "<null>"},
};

TEST(ReadRules, EveryRuleByItsTable)
{
    for (const Case &c : kCases) {
        Json map = Json::object();
        // An unrelated key keeps the map from being empty, so a missing "k" is tested among other
        // data.
        map["other"] = 1;
        // With a null pointer the key is left out altogether, not set to null.
        if (c.value)
            map["k"] = Json::parse(c.value);
        QString got;
        try {
            // at() throws std::out_of_range for a misspelt rule name. The handler below does not
            // take that for a failed read, so a typo cannot match an expected "FAIL".
            got = rules().at(c.rule)(map);
        } catch (const ReadError &) {
            got = QStringLiteral("FAIL");
        }
        // A mismatch does not stop the loop, so one run reports all failing rows. The message
        // swaps in "(missing)" because a null char pointer must not be streamed.
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.rule << " of " << (c.value ? c.value : "(missing)");
    }
}

TEST(ReadRules, FailureNamesTheKey)
{
    try {
        field::textOrNull(Json::parse(R"({"phone": 5551234})"), "phone");
        // Reached if the read did not throw. FAIL() records the failure and returns from the test,
        // so the handler is not involved.
        FAIL() << "expected a read error";
    } catch (const ReadError &e) {
        // The search includes the quotation marks, so the message has to show the key in quotes.
        EXPECT_NE(std::string(e.what()).find("\"phone\""), std::string::npos) << e.what();
    }
}

} // namespace
