/*
 * Tests the expression evaluator's built-in functions by calculating literal expressions and
 * matching each result's kind and value against an expected shape. It then checks the function
 * library's entry order, its case-blind lookup and how it creates elements. One fixture swaps the
 * global format settings for invariant ones before each test and restores them afterwards, so
 * results don't depend on the machine's locale. Aggregates use a second fixture that binds the
 * evaluator to an environment with one entry, X. Each fed value is written into X and followed by
 * one aggregation pass, and the result is read with Value at the end.
 */
#include "engine/expr/builtin_functions.h"
#include "engine/expr/environment.h"
#include "engine/expr/value_format.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/function_library.h"
#include "engine/expr/lum_functions.h"
#include "framework/format/format_settings.h"

#include "tests/engine/expr/ev_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace lum {
namespace {

using namespace evtest;

// Pairs an expression's source text, read as UTF-8 by Check, with the shape its result must match.
struct TCase {
    const char* text;
    TExpect want;
};

// Calls with literal arguments, under the invariant number conventions.
class FunctionTest : public ::testing::Test {
protected:
    // The current settings are saved before being overwritten, because FormatSettings() yields one
    // assignable object that every test shares.
    void SetUp() override
    {
        saved_ = FormatSettings();
        FormatSettings() = TFormatSettings::Invariant();
    }
    // Restores whatever was in force before SetUp, which also undoes changes a test makes itself,
    // such as the decimal separator.
    void TearDown() override { FormatSettings() = saved_; }

    // Every case runs on the same evaluator, and EXPECT_TRUE doesn't stop the loop, so one failing
    // case doesn't hide the others. The expression text is printed to name the case that failed.
    void Check(std::initializer_list<TCase> cases)
    {
        for (const TCase& c : cases)
            EXPECT_TRUE(Matches(ev_.Calculate(QString::fromUtf8(c.text)), c.want)) << "expression: " << c.text;
    }

    // The fixture sets no environment on this evaluator, so these expressions see no entries such
    // as X.
    TQREvaluator ev_;
    TFormatSettings saved_;
};

TEST_F(FunctionTest, If)
{
    // The condition must be a boolean: the integer 1 and the string 'TRUE' are both rejected, as
    // is any count other than three. A comma inside quotes doesn't split arguments, and a nested
    // call works as a branch.
    Check({
        {"IF(1 = 1, 'a', 'b')", Str("a")},
        {"IF(1 = 2, 'a', 'b')", Str("b")},
        {"IF(TRUE, 1, 2.5)", Int(1)},
        {"if(false, 1, 2.5)", Float(2.5)},
        {"IF(TRUE, 5/0, 1)", Err("Cannot divide by 0")},
        {"IF(FALSE, 5/0, 1)", Int(1)},  // both branches are computed, the other one shown
        {"IF(1, 'a', 'b')", Err("Wrong arguments for IF")},
        {"IF('TRUE', 'a', 'b')", Err("Wrong arguments for IF")},
        {"IF(TRUE, 'a')", Err("Wrong arguments for IF")},
        {"IF(TRUE, 'a', 'b', 'c')", Err("Wrong arguments for IF")},
        {"IF()", Err("Wrong arguments for IF")},  // a call with no arguments
        {"IF(TRUE, 'a,b', 'c')", Str("a,b")},
        {"IF(TRUE, COPY('abc', 1, 2), 'c')", Str("ab")},
    });
}

TEST_F(FunctionTest, Str)
{
    // Floats print with as many digits as needed, so 1/3 shows fifteen decimals and 1E20 keeps
    // exponent form. Booleans print as True or False. A string, an error or an extra argument all
    // give the same conversion error.
    Check({
        {"STR(42)", Str("42")},
        {"STR(-7)", Str("-7")},
        {"STR(2.5)", Str("2.5")},
        {"STR(1/3)", Str("0.333333333333333")},
        {"STR(1E20)", Str("1E20")},
        {"STR(TRUE)", Str("True")},
        {"STR(1 = 2)", Str("False")},
        {"'Page ' + STR(3)", Str("Page 3")},
        {"STR('a')", Err("Conversion error")},
        {"STR(5/0)", Err("Conversion error")},
        {"STR(1, 2)", Err("Conversion error")},
    });
}

TEST_F(FunctionTest, StrUsesTheLocaleDecimalSeparator)
{
    // Only number-to-text output follows this separator: both STR and the implicit conversion when
    // a float meets a string produce a comma.
    FormatSettings().decimalSeparator = QLatin1Char(',');
    Check({
        {"STR(2.5)", Str("2,5")},
        {"2.5 + 'x'", Str("2,5x")},
        {"1.5 * 2", Float(3.0)},  // constants are written with "." whatever the locale
    });
}

TEST_F(FunctionTest, UpperLowerPretty)
{
    // UPPER also maps non-ASCII letters, as é becomes É. PRETTY capitalises the first character
    // and lowers the rest, so 'hELLO wORLD' gives 'Hello world'. An error argument keeps its own
    // message. A wrong count, or the bare name without parentheses, reports a missing argument
    // naming the function.
    Check({
        {"UPPER('abc Def')", Str("ABC DEF")},
        {"UPPER('\xC3\xA9t\xC3\xA9')", Str(QStringLiteral("\u00C9T\u00C9"))},
        {"LOWER('ABC Def')", Str("abc def")},
        {"PRETTY('hELLO wORLD')", Str("Hello world")},
        {"PRETTY('x')", Str("X")},
        {"PRETTY('')", Str("")},
        {"UPPER('')", Str("")},
        {"UPPER(5)", Err("")},
        {"LOWER(TRUE)", Err("")},
        {"UPPER(5/0)", Err("Cannot divide by 0")},  // an error passes its message on
        {"PRETTY(FOO(1))", Err("Unknown function : FOO")},
        {"UPPER('a', 'b')", Err("Missing argument for UPPER")},
        {"LOWER('a', 'b')", Err("Missing argument for LOWER")},
        {"PRETTY('a', 'b')", Err("Missing argument for PRETTY")},
        {"UPPER", Err("Missing argument for UPPER")},
    });
}

TEST_F(FunctionTest, TimeAndDate)
{
    // DATE and TIME read the clock, so the expected text is taken both before and after the calls.
    // Accepting either one allows for the clock turning over in between.
    const QString dateBefore = QREvShortDateText(Date());
    const QString timeBefore = QREvLongTimeText(Now());
    const TQREvValue date = ev_.Calculate(QStringLiteral("DATE"));
    const TQREvValue time = ev_.Calculate(QStringLiteral("TIME"));
    const QString dateAfter = QREvShortDateText(Date());
    const QString timeAfter = QREvLongTimeText(Now());
    // Both yield text in the short date and long time formats of the current settings, not
    // numbers.
    ASSERT_EQ(date.kind, resString);
    ASSERT_EQ(time.kind, resString);
    EXPECT_TRUE(date.strResult == dateBefore || date.strResult == dateAfter) << date.strResult.toStdString();
    EXPECT_TRUE(time.strResult == timeBefore || time.strResult == timeAfter) << time.strResult.toStdString();
    EXPECT_FALSE(date.strResult.isEmpty());
    Check({
        {"TIME(1)", Err("")},
        {"DATE('x')", Err("")},
    });
}

TEST_F(FunctionTest, Copy)
{
    // The start is 1-based, and starts of 0 or below act as 1, so -5 with length 2 gives 'Re'. The
    // length is clipped at the end: 'Report' has six characters, so start 5 with length 10 gives
    // 'rt'. A start past the end, or a length of zero or less, gives an empty string. Start and
    // length at INT32_MAX also give an empty string. Float positions, a number as the text, or a
    // missing length are errors.
    Check({
        {"COPY('Report', 0, 3)", Str("Rep")},
        {"COPY('Report', 1, 3)", Str("Rep")},
        {"COPY('Report', 3, 2)", Str("po")},
        {"COPY('Report', 5, 10)", Str("rt")},
        {"COPY('Report', 7, 1)", Str("")},
        {"COPY('Report', 2, 0)", Str("")},
        {"COPY('Report', 2, -1)", Str("")},
        {"COPY('Report', -5, 2)", Str("Re")},
        {"COPY('Report', 2147483647, 2147483647)", Str("")},
        {"COPY('Report', 1.0, 3)", Err("")},
        {"COPY(12345, 1, 3)", Err("")},
        {"COPY('Report', 1)", Err("")},
    });
}

TEST_F(FunctionTest, IntFracSqrtDiv)
{
    // INT truncates toward zero and accepts any value that truncates into 32-bit range:
    // 2147483647.5 gives INT32_MAX, while 2147483648.0 is rejected. FRAC keeps the sign. DIV first
    // rounds each operand to the nearest integer, with halves going to even, then divides,
    // truncating toward zero. For example, DIV(7.6, 2) is 8/2 = 4, DIV(7, 2.5) is 7/2 = 3, and
    // DIV(1, 0.4) rounds the divisor to 0. 3E9 is outside 32-bit range, so DIV rejects it. Writing
    // 0-2147483647-1 reaches INT32_MIN using only in-range literals.
    Check({
        {"INT(7)", Int(7)},
        {"INT(7.9)", Int(7)},
        {"INT(-7.9)", Int(-7)},
        {"INT(2147483647.5)", Int(INT32_MAX)},
        {"INT(-2147483648.9)", Int(INT32_MIN)},
        {"INT(2147483648.0)", Err("Wrong arguments for INT")},
        {"INT(1E300)", Err("Wrong arguments for INT")},
        {"INT('7')", Err("Wrong arguments for INT")},
        {"INT(1, 2)", Err("Wrong arguments for INT")},
        {"FRAC(7)", Float(0.0)},
        {"FRAC(7.25)", Float(0.25)},
        {"FRAC(-7.25)", Float(-0.25)},
        {"FRAC('a')", Err("")},
        {"FRAC(1.5, 2)", Err("")},
        {"SQRT(16)", Float(4.0)},
        {"SQRT(2.25)", Float(1.5)},
        {"SQRT(0)", Float(0.0)},
        {"SQRT(-1)", Err("Invalid argument to SQRT function")},
        {"SQRT('4')", Err("Invalid argument to SQRT function")},
        {"SQRT(4, 9)", Err("Invalid argument to SQRT function")},
        {"DIV(7, 2)", Int(3)},
        {"DIV(-7, 2)", Int(-3)},
        {"DIV(7.6, 2)", Int(4)},
        {"DIV(2.5, 1)", Int(2)},  // halves go to the even neighbour
        {"DIV(3.5, 1)", Int(4)},
        {"DIV(7, 2.5)", Int(3)},
        {"DIV(1, 0)", Err("Division by Zero")},
        {"DIV(1, 0.4)", Err("Division by Zero")},
        {"DIV(0-2147483647-1, -1)", Int(INT32_MIN)},  // wraps, as 32-bit arithmetic does
        {"DIV(3E9, 2)", Err("Wrong arguments for DIV")},
        {"DIV(1, 'a')", Err("Wrong arguments for DIV")},
        {"DIV(1)", Err("Wrong arguments for DIV")},
    });
}

TEST_F(FunctionTest, TypeOf)
{
    // TYPEOF reports the kind of its argument's result instead of passing an error on, so 5/0
    // gives ERROR. 7/2 is FLOAT because / on two integers yields a float.
    Check({
        {"TYPEOF(1)", Str("INTEGER")},
        {"TYPEOF(1.5)", Str("FLOAT")},
        {"TYPEOF(7/2)", Str("FLOAT")},
        {"TYPEOF('a')", Str("STRING")},
        {"TYPEOF(TRUE)", Str("BOOLEAN")},
        {"TYPEOF(5/0)", Str("ERROR")},
        {"TYPEOF(1, 2)", Err("Wrong arguments for TypeOf")},
        {"TYPEOF", Err("Wrong arguments for TypeOf")},
    });
}

TEST_F(FunctionTest, FormatNumeric)
{
    // The mask comes first and the number second. A mask containing ';' gives negatives their own
    // section, so -2.5 under '0.00;(0.00)' shows (2.50). 1E308 * 10 overflows the double to
    // infinity, which the formatter rejects with its own message.
    Check({
        {"FORMATNUMERIC('0.00', 3.14159)", Str("3.14")},
        {"FORMATNUMERIC('#,##0', 1234567)", Str("1,234,567")},
        {"FORMATNUMERIC('000', 7)", Str("007")},
        {"FORMATNUMERIC('0.00;(0.00)', 0-2.5)", Str("(2.50)")},
        {"FORMATNUMERIC('0.00', 'x')", Err("")},
        {"FORMATNUMERIC(5, 5)", Err("")},
        {"FORMATNUMERIC('0')", Err("")},
        {"FORMATNUMERIC('0', 1E308 * 10)", Err("Invalid format or value specified")},
    });
}

TEST_F(FunctionTest, TrueFalse)
{
    // Both names work bare or with empty parentheses, in any letter case, and any argument is
    // refused.
    Check({
        {"TRUE", Bool(true)},
        {"FALSE", Bool(false)},
        {"true()", Bool(true)},
        {"TRUE AND FALSE", Bool(false)},
        {"TRUE OR FALSE", Bool(true)},
        {"TRUE(1)", Err("Too many arguments")},
        {"FALSE('x')", Err("Too many arguments")},
    });
}

TEST_F(FunctionTest, LumSet)
{
    // The first argument picks a 0-based item from the '|'-separated list, and a boolean picks 1
    // for TRUE and 0 for FALSE. An index below 0, past the items, or landing on an empty item
    // gives an empty string. 'A|B|' has an empty third item, while 'A|B|C|' still has C at index
    // 2. A float or string index, a numeric list, or a missing list are errors.
    Check({
        {"LUMSET(1, 'A|B|C')", Str("B")},
        {"LUMSET(0, 'A|B|C')", Str("A")},
        {"LUMSET(2, 'A|B|C|')", Str("C")},
        {"LUMSET(TRUE, 'No|Yes')", Str("Yes")},
        {"LUMSET(FALSE, 'No|Yes')", Str("No")},
        {"LUMSET(5, 'A|B')", Str("")},
        {"LUMSET(2, 'A|B|')", Str("")},
        {"LUMSET(0-1, 'A|B')", Str("")},
        {"LUMSET(1, 'A||C')", Str("")},
        {"LUMSET(0, '')", Str("")},
        {"LUMSET(1.0, 'A|B')", Err("")},
        {"LUMSET('1', 'A|B')", Err("")},
        {"LUMSET(1, 2)", Err("")},
        {"LUMSET(1)", Err("")},
    });
}

TEST(FunctionLibrary, HoldsTheBuiltinsThenTheProgramsOwnInOrder)
{
    const TQRFunctionLibrary& library = QRFunctionLibrary();
    // The first twenty-one names are the built-ins in registration order, followed by LUMSUM and
    // LUMSET. EntryAt indexes must follow exactly this order.
    const QStringList names = {"IF",    "STR",   "UPPER", "LOWER", "PRETTY", "TIME",   "DATE",
                               "COPY",  "SUM",   "COUNT", "MAX",   "MIN",    "AVERAGE", "TRUE",
                               "FALSE", "INT",   "FRAC",  "SQRT",  "DIV",    "TYPEOF", "FORMATNUMERIC",
                               "LUMSUM", "LUMSET"};
    // This is only a lower bound, so entries after these twenty-three don't break the test.
    ASSERT_GE(library.Count(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(library.EntryAt(i)->Name, names[i]) << i;
    // Indexes outside 0..Count()-1 give null rather than failing.
    EXPECT_EQ(library.EntryAt(-1), nullptr);
    EXPECT_EQ(library.EntryAt(library.Count()), nullptr);

    // The mixed-case names check that Find ignores case. Argument codes and descriptions are
    // stored verbatim, spacing included. LUMSUM has an empty vendor, while LUMSET has a vendor of
    // its own.
    struct {
        const char* name;
        const char* code;
        const char* description;
        QString vendor;
    } entries[] = {
        {"if", "5BVV", "IF(<Exp>, <X>, <Y>)|Returns <X> or <Y> depending on the boolean expression <Exp>",
         kQRBuiltinVendor},
        {"Copy", "7SNN", "COPY(<X>, <St>,<Len>)|Returns a substring of string X", kQRBuiltinVendor},
        {"COUNT", "3", "COUNT|Increments for each iteration", kQRBuiltinVendor},
        {"div", "2NN", "DIV(<X>, <Y>) | Integer division of <X> by <Y>", kQRBuiltinVendor},
        {"FormatNumeric", "7SN", "FORMATNUMERIC(<F>,<N>)|Formats numeric <N> using the mask in <F>",
         kQRBuiltinVendor},
        {"LUMSUM", "3N", "LUMSUM(<X>)|", QString()},
        {"lumset", "6NS", "LUMSET(<X>, <St>)|<St> values seperated by | example \"A|B|C\"", kQRLumSetVendor},
    };
    for (const auto& e : entries) {
        const TQRLibraryEntry* entry = library.Find(QString::fromUtf8(e.name));
        ASSERT_NE(entry, nullptr) << e.name;
        EXPECT_EQ(entry->ArgumentCode, QString::fromUtf8(e.code)) << e.name;
        EXPECT_EQ(entry->Description, QString::fromUtf8(e.description)) << e.name;
        EXPECT_EQ(entry->Vendor, e.vendor) << e.name;
    }
    EXPECT_EQ(library.Find(QStringLiteral("NOSUCH")), nullptr);
    // These differ, so the vendor checks above really tell LUMSET apart from the built-ins.
    EXPECT_NE(QString::fromUtf8(kQRBuiltinVendor), QString::fromUtf8(kQRLumSetVendor));
}

TEST(FunctionLibrary, CreatesElementsOfTheRegisteredClass)
{
    const TQRFunctionLibrary& library = QRFunctionLibrary();
    // The lookup ignores case and builds an instance of the class registered with the entry.
    EXPECT_NE(dynamic_cast<TQREvSumFunction*>(library.CreateFunctionElement(QStringLiteral("sum")).get()), nullptr);
    EXPECT_NE(dynamic_cast<TLumSumFunction*>(library.CreateFunctionElement(QStringLiteral("LUMSUM")).get()), nullptr);
    // An unknown name still yields a usable element instead of null. Evaluating it gives an error
    // that carries the name in upper case.
    auto unknown = library.CreateFunctionElement(QStringLiteral("nosuch"));
    TQRFiFo fifo;
    const TQREvValue v = unknown->Value(fifo);
    EXPECT_EQ(v.kind, resError);
    EXPECT_EQ(v.strResult, QStringLiteral("Unknown function : NOSUCH"));
}

TEST(FunctionLibrary, FirstEntryOfANameWins)
{
    // This is a private library, so the entries added here don't reach the shared one that the
    // other tests read.
    TQRFunctionLibrary library;
    library.Add(TQRLibraryEntry{QStringLiteral("twice"), QStringLiteral("first|"), QStringLiteral("7"),
                                QREvElementClassOf<TQREvTrue>(), QString()});
    library.Add(TQRLibraryEntry{QStringLiteral("TWICE"), QStringLiteral("second|"), QStringLiteral("7"),
                                QREvElementClassOf<TQREvFalse>(), QString()});
    // Names differing only in case are both kept, but Find returns the first one added.
    EXPECT_EQ(library.Count(), 2);
    EXPECT_EQ(library.Find(QStringLiteral("Twice"))->Description, QStringLiteral("first|"));
    EXPECT_EQ(library.EntryAt(1)->Name, QStringLiteral("TWICE"));
}

// ---- aggregates: values are fed through an environment entry X.

class AggregateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // X starts as the expression 0. The environment is prepared before being attached to the
        // evaluator, and TearDown undoes these steps in reverse order.
        env_.AddExpression(QStringLiteral("X"), QStringLiteral("0"));
        env_.Prepare();
        ev_.SetEnvironment(&env_);
    }
    void TearDown() override
    {
        // The evaluator is unprepared before the environment it refers to.
        ev_.Unprepare();
        env_.Unprepare();
    }

    void Feed(const std::vector<TQREvValue>& values)
    {
        // Each value is written straight into X's first element, bypassing its expression. Then
        // one pass lets every aggregate in the prepared expression take X's current value. An
        // empty vector runs no pass.
        for (const TQREvValue& v : values) {
            TQREvEnvironment::PutValue(env_.FirstElement(QStringLiteral("X")), v);
            ev_.RunAggregation();
        }
    }

    TQREvEnvironment env_;
    TQREvaluator ev_;
};

// Builders for fed values, kept apart from the TExpect helpers used for expected results.
TQREvValue I(int32_t v) { return TQREvValue::Int(v); }
TQREvValue F(double v) { return TQREvValue::Float(v); }
TQREvValue S(const char* v) { return TQREvValue::String(QString::fromUtf8(v)); }
TQREvValue B(bool v) { return TQREvValue::Boolean(v); }
TQREvValue E(const char* v) { return TQREvValue::Error(QString::fromUtf8(v)); }

struct TAggregateCase {
    const char* expression;
    std::vector<TQREvValue> fed;
    TExpect want;
};

// For SUM, booleans and errors after the first value are skipped, so {1, TRUE, error, 2} gives 3,
// yet a string anywhere fails and a leading error becomes the result. Integer sums wrap, so
// INT32_MAX + 1 gives INT32_MIN. SUM(X * 2) + 1 over 1 and 2 is 2 + 4 + 1 = 7. AVERAGE doesn't
// count skipped values, so {2, TRUE, 4} gives 6/2 = 3.0, and its error names SUM.
TEST_F(AggregateTest, ValuesFedGiveTheResult)
{
    // MAX and MIN skip values of another kind than the first, so {3, 'z', TRUE, 1} gives 3. An
    // equal value doesn't replace the current one, so Int 2 survives Float 2.0. Strings compare by
    // case, so MIN of b, a and B is B. COUNT ignores X, and LUMSUM over nothing gives an empty
    // string rather than 0.
    const TAggregateCase cases[] = {
        {"SUM(X)", {I(5), I(5), I(5)}, Int(15)},
        {"SUM(X)", {}, Int(0)},
        {"SUM(X)", {F(1.5), F(2.25)}, Float(3.75)},
        {"SUM(X)", {I(1), F(2.5)}, Float(3.5)},
        {"SUM(X)", {F(2.5), I(1)}, Float(3.5)},
        {"SUM(X)", {I(1), B(true), E("x"), I(2)}, Int(3)},
        {"SUM(X)", {I(1), S("a"), I(2)}, Err("Wrong arguments for SUM")},
        {"SUM(X)", {S("a"), I(2)}, Err("Wrong arguments for SUM")},
        {"SUM(X)", {E("bad"), I(2)}, Err("bad")},
        {"SUM(X)", {I(INT32_MAX), I(1)}, Int(INT32_MIN)},
        {"SUM(X * 2) + 1", {I(1), I(2)}, Int(7)},
        {"SUM(X, 1)", {I(1)}, Err("Wrong arguments for SUM")},
        {"AVERAGE(X)", {I(1), I(2)}, Float(1.5)},
        {"AVERAGE(X)", {}, Float(0.0)},
        {"AVERAGE(X)", {I(1), F(2.5)}, Float(1.75)},
        {"AVERAGE(X)", {I(2), B(true), I(4)}, Float(3.0)},
        {"AVERAGE(X)", {S("a")}, Err("Wrong arguments for SUM")},
        {"MAX(X)", {S("a"), S("b"), S("B")}, Str("b")},
        {"MAX(X)", {I(1), F(2.5), I(2)}, Float(2.5)},
        {"MAX(X)", {I(3), S("z"), B(true), I(1)}, Int(3)},
        {"MAX(X)", {I(2), F(2.0)}, Int(2)},
        {"MAX(X)", {B(false), B(true)}, Bool(true)},
        {"MAX(X)", {}, Int(0)},
        {"MAX(X)", {E("first"), I(9)}, Err("first")},
        {"MIN(X)", {B(true), B(false)}, Bool(false)},
        {"MIN(X)", {I(3), F(1.5), I(2)}, Float(1.5)},
        {"MIN(X)", {S("b"), S("a"), S("B")}, Str("B")},
        {"MIN(X)", {}, Int(0)},
        {"COUNT", {I(0), I(0), I(0)}, Int(3)},
        {"COUNT", {}, Int(0)},
        {"COUNT(1)", {I(0)}, Err("COUNT - Too many arguments")},
        {"LUMSUM(X)", {}, Str("")},
        {"LUMSUM(X)", {I(5), I(5)}, Int(10)},
        {"LUMSUM(X)", {I(5), F(0.5)}, Float(5.5)},
    };
    for (const TAggregateCase& c : cases) {
        // Each case prepares the evaluator again, which starts every aggregate afresh; the empty
        // SUM case giving 0 right after 15 relies on this.
        ev_.Prepare(QString::fromUtf8(c.expression));
        EXPECT_TRUE(ev_.IsAggregate()) << c.expression;
        Feed(c.fed);
        EXPECT_TRUE(Matches(ev_.Value(), c.want)) << c.expression << " after " << c.fed.size() << " values";
    }
}

TEST_F(AggregateTest, ResetStartsAgain)
{
    const struct {
        const char* expression;
        TExpect afterReset;
        TExpect afterMore;
    } cases[] = {
        {"SUM(X)", Int(0), Int(7)},
        {"AVERAGE(X)", Float(0.0), Float(7.0)},
        {"MAX(X)", Int(0), Int(7)},
        {"MIN(X)", Int(0), Int(7)},
        {"COUNT", Int(0), Int(1)},
        {"LUMSUM(X)", Str(""), Int(7)},
    };
    for (const auto& c : cases) {
        ev_.Prepare(QString::fromUtf8(c.expression));
        // Feeding 100, 0.5 and 3 makes every running result differ from its value after the reset.
        Feed({I(100), F(0.5), I(3)});
        // Reset clears the totals without preparing again. Afterwards each aggregate reads as if
        // nothing had been fed, and one more 7 behaves as the first value.
        ev_.Reset();
        EXPECT_TRUE(Matches(ev_.Value(), c.afterReset)) << c.expression;
        Feed({I(7)});
        EXPECT_TRUE(Matches(ev_.Value(), c.afterMore)) << c.expression;
    }
}

TEST_F(AggregateTest, OnlyAnAggregationPassCounts)
{
    ev_.Prepare(QStringLiteral("COUNT"));
    // Value only reads the aggregate; calling it repeatedly counts nothing.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ev_.Value().intResult, 0);
    // Each RunAggregation is one pass, so two passes make COUNT 2, and reading it again leaves it
    // at 2.
    ev_.RunAggregation();
    ev_.RunAggregation();
    EXPECT_EQ(ev_.Value().intResult, 2);
    EXPECT_EQ(ev_.Value().intResult, 2);

    ev_.Prepare(QStringLiteral("1 + 2"));
    EXPECT_FALSE(ev_.IsAggregate());
    // The aggregate sits in a branch that IF doesn't pick, yet the expression still counts as an
    // aggregate.
    ev_.Prepare(QStringLiteral("IF(TRUE, 0, MAX(X))"));
    EXPECT_TRUE(ev_.IsAggregate()) << "an aggregate anywhere in the expression";
}

}  // namespace
}  // namespace lum
