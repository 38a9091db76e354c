// A parameter's value from text: the conversion the parameter prompt and
// the render tool's command line share.
#include "document/param_text.h"
#include "framework/core/exceptions.h"
#include "framework/core/type_info.h"
#include "framework/data/params.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// `shown` left null skips the `AsString` check; it is used for booleans, dates and refused cases.
struct TParamCase {
    TFieldType type;
    const char* text;
    bool ok;
    const char* shown;            // AsString of the value when ok
    char decimalSeparator = '.';  // of the notation
};

// "$10" is read as hexadecimal and shows as 16. "1e999" and "nan" are refused rather than stored
// as infinity or not-a-number. 2023-02-29 is refused because 2023 is not a leap year, and 24:00 is
// past the last time of a day.
const TParamCase kParamCases[] = {
    {ftString, " Spain ", true, " Spain "},  // strings as they stand
    {ftUnknown, "x", true, "x"},
    {ftInteger, "42", true, "42"},
    {ftInteger, "-2147483648", true, "-2147483648"},
    {ftInteger, "2147483648", false, nullptr},  // beyond 32 bits
    {ftInteger, "4.5", false, nullptr},
    {ftSmallint, "32767", true, "32767"},
    {ftSmallint, "32768", false, nullptr},
    {ftWord, "-1", false, nullptr},
    {ftWord, "65535", true, "65535"},
    {ftLargeint, "9000000000", true, "9000000000"},
    {ftFloat, "2.5", true, "2.5"},
    {ftFloat, "2,5", false, nullptr},    // the notation's separator only
    {ftFloat, "2,5", true, "2.5", ','},  // (shown in the program's notation)
    {ftFloat, "2.5", false, nullptr, ','},
    {ftFloat, "1e999", false, nullptr},  // no infinity
    {ftInteger, " 7 ", true, "7"},
    {ftInteger, "$10", true, "16"},
    {ftInteger, "", true, ""},  // an empty number is null
    {ftMemo, "two\nlines", true, "two\nlines"},
    {ftFloat, "nan", false, nullptr},
    {ftBoolean, "TRUE", true, nullptr},
    {ftBoolean, "0", true, nullptr},
    {ftBoolean, "yes", false, nullptr},
    {ftDate, "2024-02-29", true, nullptr},
    {ftDate, "2023-02-29", false, nullptr},
    {ftTime, "23:59", true, nullptr},
    {ftTime, "24:00", false, nullptr},
    {ftDateTime, "2024-01-02 03:04:05", true, nullptr},
    {ftDateTime, "2024-01-02T03:04", true, nullptr},
    {ftDateTime, "2024-01-02", true, nullptr},
    {ftDateTime, "yesterday", false, nullptr},
    {ftBlob, "x", false, nullptr},
};

class ParamText : public ::testing::TestWithParam<TParamCase> {};

// Three outcomes are checked. A taken text returns true and binds the parameter. A blob returns
// false without throwing. Any other refusal throws `EConvertError`. In both refusals the parameter
// stays null and unbound.
TEST_P(ParamText, ConvertsToTheParameterTypeOrLeavesItAlone)
{
    const TParamCase& c = GetParam();
    TParams params;
    TParam* p = params.CreateParam(c.type, QStringLiteral("p"), ptInput);
    TFormatSettings notation;
    notation.decimalSeparator = QLatin1Char(c.decimalSeparator);
    if (c.ok) {
        bool taken = false;
        ASSERT_NO_THROW(taken = SetParamFromText(*p, QString::fromUtf8(c.text), notation));
        EXPECT_TRUE(taken);
        EXPECT_TRUE(p->Bound());
        // Only an empty text gives null: an integer given "" is bound but null, while " 7 " is
        // bound to 7.
        EXPECT_EQ(p->IsNull(), *c.text == 0);
        // An `ftUnknown` parameter may take a type from the value, so its type is not compared.
        if (c.type != ftUnknown) {
            EXPECT_EQ(p->DataType(), c.type);
        }
        if (c.shown) {
            EXPECT_EQ(p->AsString(), QString::fromUtf8(c.shown));
        }
    } else if (c.type == ftBlob) {
        EXPECT_FALSE(SetParamFromText(*p, QString::fromUtf8(c.text), notation)) << "a blob takes no text";
        EXPECT_TRUE(p->IsNull());
        EXPECT_FALSE(p->Bound());
    } else {
        EXPECT_THROW(SetParamFromText(*p, QString::fromUtf8(c.text), notation), EConvertError);
        EXPECT_TRUE(p->IsNull());
        EXPECT_FALSE(p->Bound());
    }
}

// Named for the type, the text, the notation when not "." and whether it is
// taken: "ftInteger_4_5_refused".
INSTANTIATE_TEST_SUITE_P(Types, ParamText, ::testing::ValuesIn(kParamCases),
                         [](const ::testing::TestParamInfo<TParamCase>& testInfo) {
                             // The null `TFieldType` pointer only selects the type whose names are
                             // looked up. `CaseName` turns the sentence into a name gtest accepts.
                             const TParamCase& c = testInfo.param;
                             return test::CaseName(
                                 LumTypeInfo(static_cast<TFieldType*>(nullptr))->names.value(c.type) +
                                 QLatin1Char(' ') + QString::fromUtf8(c.text) +
                                 (c.decimalSeparator == ',' ? QStringLiteral(" in a comma notation") : QString()) +
                                 (c.ok ? QStringLiteral(" taken") : QStringLiteral(" refused")));
                         });

TEST(ParamText, DatesAndTimesKeepTheirParts)
{
    TParams params;
    TParam* date = params.CreateParam(ftDateTime, QStringLiteral("d"), ptInput);
    SetParamFromText(*date, QStringLiteral("2024-03-01 06:00:00"), TFormatSettings());
    // Days since 1899-12-30 and a quarter of a day.
    EXPECT_DOUBLE_EQ(date->AsDateTime(), 45352.25);
    TParam* flag = params.CreateParam(ftBoolean, QStringLiteral("f"), ptInput);
    // "false" and "1" are both accepted; a boolean reads words and digits alike.
    SetParamFromText(*flag, QStringLiteral("false"), TFormatSettings());
    EXPECT_FALSE(flag->AsBoolean());
    SetParamFromText(*flag, QStringLiteral("1"), TFormatSettings());
    EXPECT_TRUE(flag->AsBoolean());
}

}  // namespace
}  // namespace lum
