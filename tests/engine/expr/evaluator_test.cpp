/*
 * Tests the expression evaluator against a fixture environment of named entries. Tables of
 * expression texts, each with its expected kind and value or exact error message, run through
 * Calculate. Further tests cover the 255-character limit on texts, the nesting limit set against
 * flat chains of any length, hand-built malformed element queues, and the prepared state. The last
 * ones check how evaluators count on the global environment and when the evaluator owns its data
 * set list.
 */
#include "engine/expr/environment.h"
#include "engine/expr/evaluator.h"

#include "tests/engine/expr/ev_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace lum {
namespace {

using namespace evtest;

// Pairs an expression text with what its value must match.
struct TCase {
    const char* text;
    TExpect want;
};

// An evaluator with an environment of its own, as a report gives one.
class EvaluatorTest : public ::testing::Test {
protected:
    // The entries include a name with a space, reachable only in brackets, and Broken, whose text
    // does not parse. The environment is prepared before the evaluator is pointed at it, and
    // TearDown unprepares it.
    void SetUp() override
    {
        env_.AddExpression(QStringLiteral("My Field"), QStringLiteral("41"));
        env_.AddExpression(QStringLiteral("Price"), QStringLiteral("2.5"));
        env_.AddExpression(QStringLiteral("Greeting"), QStringLiteral("'Hello'"));
        env_.AddExpression(QStringLiteral("Notes"), QStringLiteral("'n'"));
        env_.AddExpression(QStringLiteral("Yes"), QStringLiteral("1 = 1"));
        env_.AddExpression(QStringLiteral("Broken"), QStringLiteral("1 +"));
        env_.Prepare();
        ev_.SetEnvironment(&env_);
    }
    void TearDown() override { env_.Unprepare(); }

    // Uses the one-off Calculate rather than Prepare followed by Value.
    TQREvValue Calc(const QString& text) { return ev_.Calculate(text); }

    TQREvEnvironment env_;
    TQREvaluator ev_;
};

// 300 characters, longer than the 255-character limit on texts.
const QString k300 = QString(300, QLatin1Char('x'));

TEST_F(EvaluatorTest, ExpressionsGiveTheirKindAndValueOrExactMessage)
{
    // Rows of note: integers wrap at 32 bits, so 2147483647 + 1 gives INT32_MIN and 65536 * 65536
    // gives 0; in 1<2<3 the right side 2<3 is read as a number and fails; an empty text gives the
    // string " ", while blanks alone give an error; a doubled quote stays two quotes; strings
    // compare case-sensitively, so 'B' < 'a'; and 10 < '9' holds because mixed kinds compare as
    // text.
    const TCase cases[] = {
        // precedence and the right-to-left grouping of the splitting parser
        {"1+2*3", Int(7)},
        {"10-2-3", Int(5)},
        {"10-2+3", Int(11)},
        {"8/2/2", Float(2.0)},
        {"7/2", Float(3.5)},
        {"2*3/4", Float(1.5)},
        {"(1+2)*3", Int(9)},
        {" ( 1 + 2 ) * 3 ", Int(9)},
        // signs: at the start of a part and after another operator
        {"-5", Int(-5)},
        {"+5", Int(5)},
        {"1--3", Int(4)},
        {"1 + -3", Int(-2)},
        {"2 * -3", Int(-6)},
        {"5 - -3 + 1", Int(9)},
        {"-(2+3)", Int(-5)},
        {"- -4", Int(4)},
        // integers wrap at 32 bits
        {"2147483647 + 1", Int(INT32_MIN)},
        {"65536 * 65536", Int(0)},
        {"0 - 2147483647 - 2", Int(INT32_MAX)},
        {"6 or 3", Int(7)},
        {"6 and 3", Int(2)},
        {"6 OR 3", Int(7)},
        // relations on integers
        {"1 < 2", Bool(true)},
        {"2 <= 2", Bool(true)},
        {"3 > 4", Bool(false)},
        {"3 >= 4", Bool(false)},
        {"3 = 3", Bool(true)},
        {"3 <> 3", Bool(false)},
        {"1 + 1 = 2", Bool(true)},
        // floats, and integers that meet floats
        {"1.5 + 1", Float(2.5)},
        {"2.5 - 0.5", Float(2.0)},
        {"1.5 * 2", Float(3.0)},
        {"3 = 3.0", Bool(true)},
        {"0.1 + 0.2 = 0.3", Bool(false)},
        {"1.5 < 2", Bool(true)},
        {"2.5 >= 2.5", Bool(true)},
        {"1.5 or 1", Err("Operator OR is not compatible with numeric expressions")},
        {"1.5 and 2.5", Err("Operator AND is not compatible with numeric expressions")},
        {"5/0", Err("Cannot divide by 0")},
        {"5/0.0", Err("Cannot divide by 0")},
        {"5.5/0", Err("Cannot divide by 0")},
        // strings; any other mix of kinds turns both into text
        {"'a' + 'b'", Str("ab")},
        {"1 + 'a'", Str("1a")},
        {"'a' + 1.5", Str("a1.5")},
        {"(1=1) + 'x'", Str("Truex")},
        {"'x' + (1=2)", Str("xFalse")},
        {"'a+b'", Str("a+b")},
        {"'it''s'", Str("it''s")},
        {"'(' + ')'", Str("()")},
        {"'a' < 'b'", Bool(true)},
        {"'B' < 'a'", Bool(true)},
        {"'ab' < 'abc'", Bool(true)},
        {"'abc' <= 'abc'", Bool(true)},
        {"'b' > 'abc'", Bool(true)},
        {"'abc' = 'abc'", Bool(true)},
        {"'abc' = 'ABC'", Bool(false)},
        {"'abc' = 'abc '", Bool(false)},
        {"'a' <> 'b'", Bool(true)},
        {"1 = '1'", Bool(true)},
        {"10 < '9'", Bool(true)},
        {"'a' - 'b'", Err("Cannot subtract string expressions")},
        {"'a' * 'b'", Err("Cannot multiply string expressions")},
        {"'a' / 'b'", Err("Cannot divide string expressions")},
        {"'a' or 'b'", Err("Operator OR is not compatible with string expressions")},
        {"'a' and 'b'", Err("Operator AND is not compatible with string expressions")},
        {"(1=1) or 1", Err("Operator OR is not compatible with string expressions")},
        // Booleans
        {"(1=1) = (2=2)", Bool(true)},
        {"(1=1) <> (1=2)", Bool(true)},
        {"(1=1) or (1=2)", Bool(true)},
        {"(1=1) and (1=2)", Bool(false)},
        {"(1=1) < (2=2)", Err("Operator < is not compatible with boolean expressions")},
        {"(1=1) >= (2=2)", Err("Operator >= is not compatible with boolean expressions")},
        {"(1=1) + (1=1)", Err("Cannot add boolean expressions")},
        {"(1=1) - (1=1)", Err("Cannot subtract boolean expressions")},
        {"(1=1) * (1=1)", Err("Cannot multiply boolean expressions")},
        {"(1=1) / (1=1)", Err("Cannot divide boolean expressions")},
        {"not (1 = 2)", Bool(true)},
        {"NOT (1=1)", Bool(false)},
        {"not(1=2)", Bool(true)},
        {"not [Yes]", Bool(false)},
        {"not 5", Err("Invalid use of NOT")},
        {"not 1 = 1", Err("Invalid use of NOT")},
        {"not", Err("Unknown function : NOT")},
        // numbers
        {"12x", Err("Illegal character in numeric contant \"12x\"")},
        {"1.2.3", Err("Illegal character in numeric contant \"1.2.3\"")},
        {"1<2<3", Err("Illegal character in numeric contant \"2<3\"")},
        {"99999999999", Float(99999999999.0)},
        {"2147483647", Int(INT32_MAX)},
        {"2147483648", Float(2147483648.0)},
        {"1E3", Float(1000.0)},
        {"2.5e1", Float(25.0)},
        {"007", Int(7)},
        // parse errors
        {"", Str(" ")},
        {"   ", Err("Error in expression : ")},
        {"#", Err("Error in expression : #")},
        {"1 + ", Err("Error in expression : ")},
        {"()", Err("Error in expression : ")},
        {"'abc", Err("Missing '")},
        {"'", Err("Missing '")},
        {"(1+2", Err("Missing )")},
        {"[abc", Err("Missing ]")},
        {"1 + 'abc", Err("Missing '")},
        {"FOO(1)", Err("Unknown function : FOO")},
        {"FOO", Err("Unknown function : FOO")},
        {"foo", Err("Unknown function : FOO")},
        {"[foo bar]", Err("Unknown function : foo bar")},
        {"a OR(b)", Err("Unknown function : A OR")},
        {"FOO(1", Err("Unknown function : ")},
        {"1 + FOO", Err("Unknown function : FOO")},
        {"FOO + BAR", Err("Unknown function : FOO")},
        // environment variables: the own environment, then the global one
        {"[My Field] + 1", Int(42)},
        {"[my field]", Int(41)},
        {"PRICE * 2", Float(5.0)},
        {"greeting + ', world'", Str("Hello, world")},
        {"Notes", Str("n")},
        {"NOTES + 'x'", Str("nx")},
        {"Broken", Err("Illegal character in numeric contant \"1 +\"")},
        {"APPNAME", Str("QReport Lumeno")},
        {"[AppName] = 'QReport Lumeno'", Bool(true)},
    };
    // Every row is evaluated on the same fixture, and a failure message names the text.
    for (const TCase& c : cases)
        EXPECT_TRUE(Matches(Calc(QString::fromUtf8(c.text)), c.want)) << "expression: " << c.text;
}

TEST_F(EvaluatorTest, TextsAreHeldTo255Characters)
{
    // 'a200' + 'b200' makes 400 characters, cut to 255: 200 a's followed by 55 b's.
    const QString a200(200, QLatin1Char('a'));
    const QString b200(200, QLatin1Char('b'));
    // In the third case, 254 x's plus a two-unit emoji would make 256 units; cutting at 255 would
    // split the pair, so the whole pair is dropped and 254 characters remain.
    struct {
        QString text;
        QString want;
    } cases[] = {
        {QLatin1Char('\'') + k300 + QLatin1Char('\''), QString(255, QLatin1Char('x'))},
        {QStringLiteral("'%1' + '%2'").arg(a200, b200), a200 + QString(55, QLatin1Char('b'))},
        // a surrogate pair is never split
        {QLatin1Char('\'') + QString(254, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F600") + QLatin1Char('\''),
         QString(254, QLatin1Char('x'))},
    };
    for (const auto& c : cases) {
        const TQREvValue v = Calc(c.text);
        ASSERT_EQ(v.kind, resString);
        EXPECT_EQ(v.strResult, c.want);
    }
    // So is the message of an error, and a long number is read from its first 255 characters.
    const TQREvValue bad = Calc(QStringLiteral("1") + k300);
    ASSERT_EQ(bad.kind, resError);
    EXPECT_EQ(bad.strResult.size(), 255);
    // 300 ones are read from their first 255 digits as a float; 255 ones is about
    // 1.1111111111111111e254, so the ratio must be 1 within 1e-12.
    const TQREvValue big = Calc(QString(300, QLatin1Char('1')));
    ASSERT_EQ(big.kind, resDouble);
    EXPECT_NEAR(big.dblResult / 1.1111111111111111e254, 1.0, 1e-12);
}

TEST(Evaluator, DeepNestingGivesAnErrorValue)
{
    // Every case nests deeper than kMaxNesting; the limit case has limit parentheses plus the
    // whole text as one more level.
    const int limit = TQREvaluator::kMaxNesting;
    struct {
        const char* what;
        QString text;
    } cases[] = {
        {"deep parentheses", QString(5000, QLatin1Char('(')) + QLatin1Char('1') + QString(5000, QLatin1Char(')'))},
        {"parentheses one past the limit",
         QString(limit, QLatin1Char('(')) + QLatin1Char('1') + QString(limit, QLatin1Char(')'))},
        {"unbalanced parentheses", QString(10000, QLatin1Char('('))},
        {"signs", QString(10000, QLatin1Char('-')) + QLatin1Char('1')},
        {"nested NOT", QStringLiteral("not ").repeated(2500) + QStringLiteral("(1=1)")},
        {"nested calls", QStringLiteral("FOO(").repeated(2000) + QString(2000, QLatin1Char(')'))},
    };
    // One evaluator is reused, and each case must give an error value with a message.
    TQREvaluator ev;
    for (const auto& c : cases) {
        const TQREvValue v = ev.Calculate(c.text);
        EXPECT_EQ(v.kind, resError) << c.what;
        EXPECT_FALSE(v.strResult.isEmpty()) << c.what;
    }
}

// Only nesting counts toward the limit: chains of operators of any length
// compute, with the grouping of short ones, and nesting up to the limit
// still computes inside them.
TEST(Evaluator, FlatChainsOfAnyLengthComputeAndNestingUpToTheLimitToo)
{
    const int inner = TQREvaluator::kMaxNesting - 1;  // the whole text is one level
    // inner parentheses plus the whole text make kMaxNesting levels, exactly at the limit.
    const QString deep = QString(inner, QLatin1Char('(')) + QStringLiteral("1+1") + QString(inner, QLatin1Char(')'));
    // The rows show long chains group as short ones: 20000 ones joined by minus give 1 - 19999 =
    // -19998; each 5-2+ adds 3, giving 3000; each 2/4*2 gives 1.0.
    struct {
        const char* what;
        QString text;
        TExpect want;
    } cases[] = {
        {"a sum of 20000 terms", QStringLiteral("1+").repeated(19999) + QLatin1Char('1'), Int(20000)},
        {"a difference of 20000 terms", QStringLiteral("1-").repeated(19999) + QLatin1Char('1'), Int(-19998)},
        {"minus and plus alternate", QStringLiteral("5-2+").repeated(1000) + QLatin1Char('0'), Int(3000)},
        {"a product of 5000 factors", QStringLiteral("1*").repeated(4999) + QLatin1Char('2'), Int(2)},
        {"quotients turn round", QStringLiteral("2/4*2*").repeated(1000) + QLatin1Char('1'), Float(1.0)},
        {"a chain of OR", QStringLiteral("(1=2) or ").repeated(2000) + QStringLiteral("(1=1)"), Bool(true)},
        {"a chain of AND", QStringLiteral("(1=1) and ").repeated(2000) + QStringLiteral("(1=2)"), Bool(false)},
        {"terms in parentheses", QStringLiteral("(1+2)*(3-1)+").repeated(1000) + QLatin1Char('0'), Int(6000)},
        {"strings join left to right", QStringLiteral("'ab'+").repeated(100) + QStringLiteral("'c'"),
         Str(QStringLiteral("ab").repeated(100) + QLatin1Char('c'))},
        {"nesting at the limit", deep, Int(2)},
        {"nesting at the limit inside a chain", QStringLiteral("1+") + deep + QStringLiteral("+1"), Int(4)},
        {"sixty levels in a long chain", QStringLiteral("1+").repeated(3000) + QString(60, QLatin1Char('(')) +
                                             QLatin1Char('1') + QString(60, QLatin1Char(')')),
         Int(3001)},
    };
    TQREvaluator ev;
    for (const auto& c : cases)
        EXPECT_TRUE(Matches(ev.Calculate(c.text), c.want)) << c.what;
    // A long text that nests nothing is fine.
    const TQREvValue s = ev.Calculate(QLatin1Char('\'') + QString(10000, QLatin1Char('z')) + QLatin1Char('\''));
    ASSERT_EQ(s.kind, resString);
    EXPECT_EQ(s.strResult.size(), 255);
}

// A queue the parser would never build still gives a value.
class TConstTrue : public TQREvElementFunction {
public:
    // A function element that always gives true, used to build a call with no argument end after
    // it.
    TQREvValue Calculate() override { return TQREvValue::Boolean(true); }
};

TEST(Evaluator, MalformedQueuesGiveErrorValues)
{
    using TMake = std::function<void(TQRFiFo&)>;
    // op and num make single elements; each case adds them to a fifo in an order the parser would
    // not build.
    const auto op = [](TQREvOperator o) { return std::make_unique<TQREvElementOperator>(o); };
    const auto num = [](int v) { return std::make_unique<TQREvElementConstant>(TQREvValue::Int(v)); };
    const struct {
        const char* what;
        TMake make;
    } cases[] = {
        {"an operator without operands", [&](TQRFiFo& f) { f.Add(op(TQREvOperator::Plus)); }},
        {"an operator with one operand", [&](TQRFiFo& f) { f.Add(op(TQREvOperator::Plus)); f.Add(num(1)); }},
        {"NOT without operand", [&](TQRFiFo& f) { f.Add(std::make_unique<TQREvElementNot>()); }},
        {"a call without its end", [&](TQRFiFo& f) { f.Add(std::make_unique<TConstTrue>()); f.Add(num(1)); }},
        {"an argument end as operand",
         [&](TQRFiFo& f) {
             f.Add(op(TQREvOperator::Plus));
             f.Add(std::make_unique<TQREvElementArgumentEnd>());
             f.Add(num(1));
         }},
    };
    for (const auto& c : cases) {
        TQRFiFo fifo;
        c.make(fifo);
        // Evaluation starts at the first element and takes its operands from the rest of the fifo.
        TQREvElement* first = fifo.Next();
        ASSERT_NE(first, nullptr);
        const TQREvValue v = first->Value(fifo);
        EXPECT_EQ(v.kind, resError) << c.what;
        // Every malformed queue gives an error value whose text equals QREvMalformedText.
        EXPECT_EQ(v.strResult, QREvMalformedText()) << c.what;
    }
}

TEST(Evaluator, ValueOfAnUnpreparedEvaluatorRaises)
{
    TQREvaluator ev;
    try {
        // Value on an unprepared evaluator throws EQRError, unlike ValueOf on an unprepared
        // environment, which gives an error value.
        ev.Value();
        FAIL() << "no exception";
    } catch (const EQRError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Evaluator not prepared"));
    }
    ev.Prepare(QStringLiteral("1"));
    EXPECT_EQ(ev.Value().intResult, 1);
    ev.Unprepare();
    EXPECT_FALSE(ev.Prepared());
    EXPECT_THROW(ev.Value(), EQRError);
    // After Unprepare both Value and RunAggregation throw again.
    EXPECT_THROW(ev.RunAggregation(), EQRError);
}

TEST(Evaluator, PreparedValueIsComputedAgainEachTime)
{
    TQREvEnvironment env;
    env.AddExpression(QStringLiteral("N"), QStringLiteral("1"));
    env.Prepare();
    TQREvaluator ev;
    ev.SetEnvironment(&env);
    ev.Prepare(QStringLiteral("N * 10"));
    EXPECT_EQ(ev.Value().intResult, 10);
    // The put changes N's value, and the next Value computes the queue again: 7 * 10 = 70.
    TQREvEnvironment::PutInteger(env.FirstElement(QStringLiteral("N")), 7);
    EXPECT_EQ(ev.Value().intResult, 70);
    // Preparing again replaces the queue.
    ev.Prepare(QStringLiteral("N + 1"));
    // N still holds 7 from the put, so N + 1 gives 8.
    EXPECT_EQ(ev.Value().intResult, 8);
    ev.Unprepare();
    env.Unprepare();
}

TEST(Evaluator, GlobalEnvironmentIsPreparedExactlyWhileEvaluatorsAre)
{
    TQREvEnvironment& global = QRGlobalEnvironment();
    // Counts are checked relative to the value on entry.
    const int before = global.PrepareCount();
    {
        TQREvaluator a;
        TQREvaluator b;
        a.Prepare(QStringLiteral("APPNAME"));
        b.Prepare(QStringLiteral("1"));
        a.Prepare(QStringLiteral("APPSTARTDATE"));  // again: no second count
        // Each prepared evaluator adds one to the global count, and preparing the same evaluator
        // again adds nothing.
        EXPECT_EQ(global.PrepareCount(), before + 2);
        EXPECT_EQ(a.Value().kind, resString);
        b.Unprepare();
        b.Unprepare();  // a second unprepare counts nothing
        EXPECT_EQ(global.PrepareCount(), before + 1);
    }  // a is destroyed prepared
    // Destroying a while it was prepared gives its count back.
    EXPECT_EQ(global.PrepareCount(), before);
    TQREvaluator c;
    c.Calculate(QStringLiteral("APPNAME + '!'"));
    // Calculate leaves the global count where it was before the call.
    EXPECT_EQ(global.PrepareCount(), before);
}

TEST(Evaluator, DataSetListIsOwnedOnlyWhenMadeByTheEvaluator)
{
    TQREvaluator ev;
    // The first call makes a list, and later calls return that same list.
    TQRDataSetList* own = ev.DataSets();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ev.DataSets(), own) << "made once";
    TQRDataSetList outside;
    // From here on the evaluator returns the list it was given.
    ev.SetDataSets(&outside);
    EXPECT_EQ(ev.DataSets(), &outside);
    // An empty list leaves names to the environments.
    EXPECT_EQ(ev.Calculate(QStringLiteral("APPNAME")).strResult, QStringLiteral("QReport Lumeno"));
}

}  // namespace
}  // namespace lum
