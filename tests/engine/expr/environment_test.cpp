/*
 * Tests the expression environment: its named entries, the prepare count that makes them usable,
 * entries that name each other and how their values are passed on, putting values into elements,
 * and the stored form read and written through DefineProperties. A token writer records what
 * DefineProperties writes as a flat list of property, list-marker and string tokens. A token
 * reader plays such a list back one property at a time, and Form builds the token list a test
 * expects, so saved forms can be compared and loaded again. The last tests feed the report
 * functions environment from a fake report and follow the global environment as it is prepared and
 * unprepared around a run.
 */
#include "engine/expr/environment.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/report_functions.h"
#include "framework/core/filer.h"

#include "tests/engine/expr/ev_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace lum {
namespace {

using namespace evtest;

// ---- a filer that keeps what is written as a list of tokens

struct TToken {
    // kind records which stream call made the token; text holds the property name for Property and
    // the value for String, and stays empty for the two list markers.
    enum Kind { Property, ListBegin, ListEnd, String } kind;
    QString text;
    // The defaulted equality compares kind and text, so whole token vectors compare with EXPECT_EQ
    // and a mismatch shows up in one assertion.
    friend bool operator==(const TToken&, const TToken&) = default;
};
using TTokens = std::vector<TToken>;

// Records only property names, list markers and strings; writing any other value kind fails the
// test through ADD_FAILURE, because the stored forms tested here consist of strings only.
class TTokenWriter : public TWriter {
public:
    TTokens tokens;
    void DefineProperty(const QString& name, const std::function<void(TReader&)>&,
                        const std::function<void(TWriter&)>& writeData, bool hasData) override
    {
        // A property whose hasData is false leaves no token at all, not even its name, which is
        // how Form can leave out the Strings property for an environment without names.
        if (!hasData)
            return;
        tokens.push_back({TToken::Property, name});
        // writeData is given this same writer, so the property's value tokens follow directly
        // after its name token.
        writeData(*this);
    }
    // Binary properties record nothing, so they never appear in the token list.
    void DefineBinaryProperty(const QString&, const std::function<void(const QByteArray&)>&,
                              const std::function<QByteArray()>&, bool) override {}
    void WriteListBegin() override { tokens.push_back({TToken::ListBegin, {}}); }
    void WriteListEnd() override { tokens.push_back({TToken::ListEnd, {}}); }
    void WriteString(const QString& value) override { tokens.push_back({TToken::String, value}); }
    // Each non-string write fails the current test but still returns normally, so the rest of the
    // save runs and any further mismatches are reported too.
    void WriteInteger(int64_t) override { ADD_FAILURE() << "integer written"; }
    void WriteFloat(double) override { ADD_FAILURE() << "float written"; }
    void WriteSingle(float) override { ADD_FAILURE() << "single written"; }
    void WriteBoolean(bool) override { ADD_FAILURE() << "Boolean written"; }
    void WriteIdent(const QString&) override { ADD_FAILURE() << "ident written"; }
    void WriteVariant(const Variant&) override { ADD_FAILURE() << "variant written"; }
};

// Reads the tokens back the way a stream reader does: property by property,
// each offered to the object's DefineProperties.
class TTokenReader : public TReader {
public:
    // The tokens are taken by value and moved in, so one saved list can be replayed by several
    // readers.
    explicit TTokenReader(TTokens t) : tokens_(std::move(t)) {}

    // For each Property token, sets current_ to its name and offers the whole object's
    // DefineProperties; only the matching property reads. The ASSERT_GT checks that something was
    // consumed, so a name the object does not define fails the test instead of looping forever on
    // the same position.
    void ReadInto(TPersistent& object)
    {
        while (pos_ < tokens_.size()) {
            // A value token where a property name should be means the previous property read too
            // few tokens; ASSERT_EQ returns from ReadInto at once.
            ASSERT_EQ(tokens_[pos_].kind, TToken::Property);
            current_ = tokens_[pos_++].text;
            const size_t before = pos_;
            object.DefineProperties(*this);
            ASSERT_GT(pos_, before) << "property " << current_.toStdString() << " was not read";
        }
    }

    void DefineProperty(const QString& name, const std::function<void(TReader&)>& readData,
                        const std::function<void(TWriter&)>&, bool) override
    {
        // Only the property named by the current token reads; every other property
        // DefineProperties offers is passed over, as a stream reader offers one stored property at
        // a time.
        if (name == current_)
            readData(*this);
    }
    void DefineBinaryProperty(const QString&, const std::function<void(const QByteArray&)>&,
                              const std::function<QByteArray()>&, bool) override {}
    // Always reports a string, matching a writer that records no other value kind.
    TValueType NextValue() override { return TValueType::vaString; }
    void ReadListBegin() override { Expect(TToken::ListBegin); }
    void ReadListEnd() override { Expect(TToken::ListEnd); }
    // True at a ListEnd token and also when the tokens run out, so a list without its end stops
    // the object's read loop; the ReadListEnd that follows then throws.
    bool EndOfList() override { return pos_ >= tokens_.size() || tokens_[pos_].kind == TToken::ListEnd; }
    QString ReadString() override { return Expect(TToken::String); }
    // Any non-string read throws EReadError, since these token lists never hold such a value.
    int64_t ReadInt64() override { throw EReadError(QStringLiteral("integer")); }
    double ReadFloat() override { throw EReadError(QStringLiteral("float")); }
    bool ReadBoolean() override { throw EReadError(QStringLiteral("Boolean")); }
    QString ReadIdent() override { throw EReadError(QStringLiteral("ident")); }
    Variant ReadVariant() override { throw EReadError(QStringLiteral("variant")); }
    void SkipValue() override {}

private:
    // Returns the text of the next token if it has the given kind and steps past it; otherwise it
    // throws EReadError and leaves the position where it was.
    QString Expect(TToken::Kind kind)
    {
        if (pos_ >= tokens_.size() || tokens_[pos_].kind != kind)
            throw EReadError(QStringLiteral("unexpected token"));
        return tokens_[pos_++].text;
    }

    TTokens tokens_;
    size_t pos_ = 0;
    QString current_;
};

// Runs the object's DefineProperties against a fresh token writer and returns everything it wrote.
TTokens Save(TPersistent& object)
{
    TTokenWriter writer;
    object.DefineProperties(writer);
    return writer.tokens;
}

// Builds the expected stored form: a Strings property with the names only when there are any, then
// always a DATA property with the expression texts. For example Form({"A"}, {"1"}) gives Property
// Strings, ListBegin, String A, ListEnd, Property DATA, ListBegin, String 1, ListEnd.
TTokens Form(const QStringList& names, const QStringList& data)
{
    TTokens t;
    if (!names.isEmpty()) {
        t.push_back({TToken::Property, QStringLiteral("Strings")});
        t.push_back({TToken::ListBegin, {}});
        for (const QString& n : names)
            t.push_back({TToken::String, n});
        t.push_back({TToken::ListEnd, {}});
    }
    t.push_back({TToken::Property, QStringLiteral("DATA")});
    t.push_back({TToken::ListBegin, {}});
    for (const QString& d : data)
        t.push_back({TToken::String, d});
    t.push_back({TToken::ListEnd, {}});
    return t;
}

// ToStringList gives the entry names in entry order.
QStringList Names(const TQREvEnvironment& env)
{
    return env.ToStringList();
}

// Collects Expression(i) for every index below Count, so the result lines up one for one with
// Names.
QStringList Expressions(const TQREvEnvironment& env)
{
    QStringList out;
    for (int i = 0; i < env.Count(); ++i)
        out << env.Expression(i);
    return out;
}

// ---- entries

TEST(Environment, NamesAreUpperCaseAndTheFirstExpressionStays)
{
    TQREvEnvironment env;
    env.AddExpression(QStringLiteral("Total"), QStringLiteral("1"));
    // TOTAL equals Total once upper-cased, so this add is dropped and the entry keeps the
    // expression 1, as the two checks below show.
    env.AddExpression(QStringLiteral("TOTAL"), QStringLiteral("2"));
    env.AddExpression(QStringLiteral("other"), QStringLiteral("'x'"));
    EXPECT_EQ(Names(env), (QStringList{"TOTAL", "OTHER"}));
    EXPECT_EQ(Expressions(env), (QStringList{"1", "'x'"}));
    env.Prepare();
    // Lookup ignores case; the unknown name in the error text is kept as it was asked, not
    // upper-cased.
    EXPECT_TRUE(Matches(env.ValueOf(QStringLiteral("total")), Int(1)));
    EXPECT_TRUE(Matches(env.ValueOf(QStringLiteral("missing")), Err("Unknown function : missing")));
    env.Unprepare();
}

TEST(Environment, EntriesThatReachThemselvesGiveAnErrorValue)
{
    TQREvEnvironment env;
    env.AddExpression(QStringLiteral("SELF"), QStringLiteral("SELF + 1"));
    // A and B reach each other through one step, while SELF names itself directly; both forms must
    // be caught.
    env.AddExpression(QStringLiteral("A"), QStringLiteral("B * 2"));
    env.AddExpression(QStringLiteral("B"), QStringLiteral("A + 1"));
    env.AddExpression(QStringLiteral("C"), QStringLiteral("D + D"));  // one entry twice is no recursion
    env.AddExpression(QStringLiteral("D"), QStringLiteral("21"));
    env.Prepare();
    // Each case names an entry and the value ValueOf must give for it, evaluated in table order on
    // one prepared environment.
    const struct {
        const char* name;
        TExpect want;
    } cases[] = {
        {"SELF", Err("Recursive calls not allowed")},
        {"A", Err("Recursive calls not allowed")},
        {"B", Err("Recursive calls not allowed")},
        {"C", Int(42)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Matches(env.ValueOf(QString::fromUtf8(c.name)), c.want)) << c.name;
    // The guard is cleared after each evaluation.
    EXPECT_TRUE(Matches(env.ValueOf(QStringLiteral("SELF")), Err("Recursive calls not allowed")));
    // C still gives 42 right after SELF failed, so a failed recursion leaves nothing behind that
    // blocks a later lookup of D.
    EXPECT_TRUE(Matches(env.ValueOf(QStringLiteral("C")), Int(42)));
    env.Unprepare();
}

TEST(Environment, AnExpressionThatOutlivesItsEntryReportsTheName)
{
    // The evaluator below keeps a prepared queue that names GONE while the entry itself is
    // removed.
    TQREvEnvironment env;
    env.AddExpression(QStringLiteral("GONE"), QStringLiteral("5"));
    env.Prepare();
    TQREvaluator ev;
    ev.SetEnvironment(&env);
    ev.Prepare(QStringLiteral("GONE + 1"));
    EXPECT_TRUE(Matches(ev.Value(), Int(6)));
    // Removal matches names regardless of case: gone removes GONE.
    env.RemoveExpression(QStringLiteral("gone"));
    EXPECT_EQ(env.Count(), 0);
    // The next Value no longer finds GONE, and its message carries the stored upper-case name.
    EXPECT_TRUE(Matches(ev.Value(), Err("Unknown function : GONE")));
    ev.Unprepare();
    env.Unprepare();
}

TEST(Environment, PrepareIsCountedAndNewEntriesArePreparedAtOnce)
{
    TQREvEnvironment env;
    env.AddExpression(QStringLiteral("ONE"), QStringLiteral("1"));
    EXPECT_FALSE(env.Prepared());
    // Before any Prepare, ValueOf gives an error value; it does not throw.
    EXPECT_TRUE(Matches(env.ValueOf(QStringLiteral("ONE")), Err("Evaluator not prepared")));
    env.Prepare();
    env.Prepare();
    // Added while the environment is prepared, TWO is usable at once without another Prepare, and
    // it resolves ONE: 1 + 1 = 2.
    env.AddExpression(QStringLiteral("TWO"), QStringLiteral("ONE + 1"));
    EXPECT_TRUE(Matches(env.ValueOf(QStringLiteral("TWO")), Int(2)));
    // Two Prepare calls and one Unprepare leave a count of 1, so the environment stays prepared.
    env.Unprepare();
    EXPECT_TRUE(env.Prepared());
    EXPECT_TRUE(Matches(env.ValueOf(QStringLiteral("ONE")), Int(1)));
    env.Unprepare();
    EXPECT_FALSE(env.Prepared());
    // When the count reaches zero the entries are unprepared, and FirstElement finds no element.
    EXPECT_EQ(env.FirstElement(QStringLiteral("ONE")), nullptr);
    env.Unprepare();  // one too many counts nothing
    // The count stops at zero and does not go negative.
    EXPECT_EQ(env.PrepareCount(), 0);
    env.Prepare();
    // Preparing again rebuilds each entry from its stored text, so TWO gives 2 again.
    EXPECT_TRUE(Matches(env.ValueOf(QStringLiteral("TWO")), Int(2)));
    env.Unprepare();
}

TEST(Environment, ReferencesForwardOnlyTheValue)
{
    // Resetting or aggregating an expression leaves the entries it names alone.
    TQREvEnvironment env;
    // COUNT makes N an aggregate; ev below only names N.
    env.AddExpression(QStringLiteral("N"), QStringLiteral("COUNT"));
    env.Prepare();
    TQREvaluator ev;
    ev.SetEnvironment(&env);
    ev.Prepare(QStringLiteral("N"));
    // An expression that merely names an aggregate entry is not an aggregate itself.
    EXPECT_FALSE(ev.IsAggregate());
    // Aggregation run on ev does not reach N, so N's count stays 0.
    ev.RunAggregation();
    ev.RunAggregation();
    EXPECT_TRUE(Matches(ev.Value(), Int(0)));
    // Running aggregation on N's own evaluator raises the value ev reads to 1.
    env.Entry(0)->Evaluator().RunAggregation();
    EXPECT_TRUE(Matches(ev.Value(), Int(1)));
    ev.Reset();
    EXPECT_TRUE(Matches(ev.Value(), Int(1)));
    // Resetting ev left N alone; resetting the entry itself sets it back to 0.
    env.Entry(0)->Reset();
    EXPECT_TRUE(Matches(ev.Value(), Int(0)));
    ev.Unprepare();
    env.Unprepare();
}

TEST(Environment, PutWritesOnlyIntoElementsOfTheRightKind)
{
    TQREvEnvironment env;
    env.AddExpression(QStringLiteral("NUM"), QStringLiteral("0"));
    env.AddExpression(QStringLiteral("TXT"), QStringLiteral("''"));
    // 1 + 1 prepares to an operator, not a constant, so the steps below find every put into it
    // ignored.
    env.AddExpression(QStringLiteral("SUMMED"), QStringLiteral("1 + 1"));
    env.Prepare();
    TQREvElement* num = env.FirstElement(QStringLiteral("NUM"));
    TQREvElement* txt = env.FirstElement(QStringLiteral("TXT"));
    TQREvElement* summed = env.FirstElement(QStringLiteral("SUMMED"));
    ASSERT_NE(num, nullptr);
    ASSERT_NE(txt, nullptr);
    ASSERT_NE(summed, nullptr);
    // An unknown name gives a null element.
    EXPECT_EQ(env.FirstElement(QStringLiteral("NOSUCH")), nullptr);

    // Reads all three entries as text on each call, so each step checks that its put changed only
    // its target.
    const auto values = [&] {
        return QStringList{QREvValueText(env.ValueOf(QStringLiteral("NUM"))),
                           QREvValueText(env.ValueOf(QStringLiteral("TXT"))),
                           QREvValueText(env.ValueOf(QStringLiteral("SUMMED")))};
    };
    // Each step puts one value and lists the three texts expected afterwards; the steps run in
    // order, each on the state the earlier ones left.
    const struct {
        const char* what;
        std::function<void()> put;
        QStringList want;
    } steps[] = {
        {"an integer into the constant", [&] { TQREvEnvironment::PutInteger(num, 7); }, {"7", "", "2"}},
        {"an integer into a string is ignored", [&] { TQREvEnvironment::PutInteger(txt, 7); }, {"7", "", "2"}},
        {"a string into the string", [&] { TQREvEnvironment::PutString(txt, QStringLiteral("Title")); },
         {"7", "Title", "2"}},
        {"a string into a constant is ignored", [&] { TQREvEnvironment::PutString(num, QStringLiteral("x")); },
         {"7", "Title", "2"}},
        {"a value into the constant, whole", [&] { TQREvEnvironment::PutValue(num, TQREvValue::Float(1.5)); },
         {"1.5", "Title", "2"}},
        {"a string value into the string", [&] { TQREvEnvironment::PutValue(txt, TQREvValue::String("T2")); },
         {"1.5", "T2", "2"}},
        {"a number into the string is ignored", [&] { TQREvEnvironment::PutValue(txt, TQREvValue::Int(3)); },
         {"1.5", "T2", "2"}},
        {"an operator takes nothing", [&] { TQREvEnvironment::PutValue(summed, TQREvValue::Int(3)); },
         {"1.5", "T2", "2"}},
        {"nothing at all", [&] { TQREvEnvironment::PutInteger(nullptr, 1); }, {"1.5", "T2", "2"}},
    };
    for (const auto& s : steps) {
        s.put();
        EXPECT_EQ(values(), s.want) << s.what;
    }
    // PutValue replaced the whole value of NUM with the float 1.5, so its kind changed from
    // integer to double.
    EXPECT_EQ(env.ValueOf(QStringLiteral("NUM")).kind, resDouble);
    env.Unprepare();
}

TEST(Environment, AssignCopiesNamesAndExpressions)
{
    TQREvEnvironment a;
    a.AddExpression(QStringLiteral("X"), QStringLiteral("1"));
    a.AddExpression(QStringLiteral("Y"), QStringLiteral("X + 1"));
    {
        TQREvEnvironment b;
        b.AddExpression(QStringLiteral("OLD"), QStringLiteral("0"));
        // Assign replaces b's own entry OLD rather than adding to it, so b's names equal a's
        // exactly.
        b.Assign(&a);
        EXPECT_EQ(Names(b), Names(a));
        EXPECT_EQ(Expressions(b), Expressions(a));
        EXPECT_NE(b.Entry(0), a.Entry(0)) << "entries are never shared";
    }
    // A plain string list supplies names only, and each entry gets an empty expression.
    TStringList plain;
    plain.Add(QStringLiteral("P"));
    TQREvEnvironment c;
    c.Assign(&plain);
    EXPECT_EQ(Names(c), QStringList{"P"});
    EXPECT_EQ(Expressions(c), QStringList{""});
    // a still works after b, which copied it, has been destroyed: Y gives X + 1 = 2.
    a.Prepare();
    EXPECT_TRUE(Matches(a.ValueOf(QStringLiteral("Y")), Int(2)));
    a.Unprepare();
}

// ---- stored form

TEST(EnvironmentStoredForm, WritesTheNamesAndAlwaysTheDataList)
{
    // An empty environment writes no Strings property, but still an empty DATA list.
    TQREvEnvironment empty;
    EXPECT_EQ(Save(empty), Form({}, {}));
    TQREvEnvironment env;
    // Names are stored upper-cased, and the expression that holds a comma stays one string.
    env.AddExpression(QStringLiteral("Tax"), QStringLiteral("0.2"));
    env.AddExpression(QStringLiteral("Label"), QStringLiteral("'a, b'"));
    EXPECT_EQ(Save(env), Form({"TAX", "LABEL"}, {"0.2", "'a, b'"}));
}

TEST(EnvironmentStoredForm, ReportFunctionsSaveAndLoadIdentically)
{
    // The report functions start with PAGENUMBER, COLUMNNUMBER and REPORTTITLE, as the expected
    // form lists, and the user's entry follows them.
    auto saved = QRCreateReportFunctions();
    saved->AddExpression(QStringLiteral("Net"), QStringLiteral("SUM(Orders.Amount) / 1.2"));
    const TTokens tokens = Save(*saved);
    EXPECT_EQ(tokens, Form({"PAGENUMBER", "COLUMNNUMBER", "REPORTTITLE", "NET"},
                           {"0", "0", "''", "SUM(Orders.Amount) / 1.2"}));
    TQREvEnvironment loaded;
    // STALE must not survive the load, since the loaded names are compared exactly with the saved
    // ones.
    loaded.AddExpression(QStringLiteral("STALE"), QStringLiteral("1"));
    TTokenReader reader(tokens);
    reader.ReadInto(loaded);
    EXPECT_EQ(Names(loaded), Names(*saved));
    EXPECT_EQ(Expressions(loaded), Expressions(*saved));
    // Saving the loaded environment gives back the very same token list.
    EXPECT_EQ(Save(loaded), tokens);
}

TEST(EnvironmentStoredForm, ADataListThatDoesNotMatchTheNamesLoads)
{
    // A shorter DATA list leaves the remaining names with empty expressions; extra texts are
    // dropped; texts without names give no entries.
    const struct {
        const char* what;
        TTokens form;
        QStringList names;
        QStringList expressions;
    } cases[] = {
        {"fewer texts than names", Form({"A", "B", "C"}, {"1"}), {"A", "B", "C"}, {"1", "", ""}},
        {"more texts than names", Form({"A"}, {"1", "2", "3"}), {"A"}, {"1"}},
        {"texts without names", Form({}, {"1", "2"}), {}, {}},
        {"names without texts", Form({"A", "B"}, {}), {"A", "B"}, {"", ""}},
    };
    for (const auto& c : cases) {
        TQREvEnvironment env;
        TTokenReader reader(c.form);
        reader.ReadInto(env);
        EXPECT_EQ(Names(env), c.names) << c.what;
        EXPECT_EQ(Expressions(env), c.expressions) << c.what;
        // Every name has an entry that can be evaluated.
        env.Prepare();
        for (const QString& name : c.names)
            EXPECT_NE(env.ValueOf(name).kind, resError) << c.what << " " << name.toStdString();
        env.Unprepare();
    }
}

TEST(EnvironmentStoredForm, LoadingAPreparedEnvironmentPreparesTheNewEntries)
{
    TQREvEnvironment env;
    env.AddExpression(QStringLiteral("OLD"), QStringLiteral("1"));
    env.Prepare();
    // OLD is not in this form, and the new entries A and B are prepared as they load, so B gives
    // 40 + 2 = 42 without another Prepare.
    TTokenReader reader(Form({"A", "B"}, {"40", "A + 2"}));
    reader.ReadInto(env);
    EXPECT_TRUE(Matches(env.ValueOf(QStringLiteral("B")), Int(42)));
    // One Unprepare balances the single Prepare, even though the entries were replaced in between.
    env.Unprepare();
    EXPECT_FALSE(env.Prepared());
}

// ---- the report's and the program's environments

class TFakeReport : public IQRReportValues {
public:
    // The test sets these three fields directly before each update; the getters return them
    // unchanged.
    int32_t page = 0;
    int32_t column = 0;
    QString title;
    int32_t PageNumber() const override { return page; }
    int32_t ColumnNumber() const override { return column; }
    QString ReportTitle() const override { return title; }
};

TEST(ReportFunctions, ExpressionsSeeTheRunningReportsValues)
{
    auto functions = QRCreateReportFunctions();
    functions->AddExpression(QStringLiteral("Where"), QStringLiteral("'p' + STR(PAGENUMBER) + 'c' + STR(COLUMNNUMBER)"));
    functions->Prepare();
    TQREvaluator ev;
    ev.SetEnvironment(functions.get());
    ev.Prepare(QStringLiteral("REPORTTITLE + ': ' + WHERE"));
    // Before any update the entries hold their defaults 0, 0 and an empty title, which gives ":
    // p0c0".
    EXPECT_TRUE(Matches(ev.Value(), Str(": p0c0")));
    const struct {
        int32_t page;
        int32_t column;
        const char* title;
        const char* want;
    } steps[] = {
        {1, 1, "Sales", "Sales: p1c1"},
        {1, 2, "Sales", "Sales: p1c2"},
        {12, 1, "Sales 2024", "Sales 2024: p12c1"},
    };
    TFakeReport report;
    for (const auto& s : steps) {
        report.page = s.page;
        report.column = s.column;
        report.title = QString::fromUtf8(s.title);
        // The update copies the report's page, column and title into the entries; ev reads them on
        // each Value without being prepared again.
        QRUpdateReportFunctions(*functions, report);
        EXPECT_TRUE(Matches(ev.Value(), Str(QString::fromUtf8(s.want)))) << s.want;
    }
    // Sets PAGENUMBER alone; reading it as PageNumber shows the lookup ignores case.
    QRSetPageNumber(*functions, 99);
    EXPECT_TRUE(Matches(functions->ValueOf(QStringLiteral("PageNumber")), Int(99)));
    ev.Unprepare();
    functions->Unprepare();
}

TEST(ReportFunctions, EntriesTheUserChangedAreLeftAlone)
{
    auto functions = QRCreateReportFunctions();
    // After this, PAGENUMBER has an expression of the user's and COLUMNNUMBER is gone; the update
    // must keep PAGENUMBER at 2 while still giving REPORTTITLE the report's title.
    functions->RemoveExpression(QStringLiteral("COLUMNNUMBER"));
    functions->RemoveExpression(QStringLiteral("PAGENUMBER"));
    functions->AddExpression(QStringLiteral("PAGENUMBER"), QStringLiteral("1 + 1"));
    functions->Prepare();
    TFakeReport report;
    report.page = 5;
    report.column = 3;
    report.title = QStringLiteral("T");
    QRUpdateReportFunctions(*functions, report);
    EXPECT_TRUE(Matches(functions->ValueOf(QStringLiteral("PAGENUMBER")), Int(2)));
    EXPECT_TRUE(Matches(functions->ValueOf(QStringLiteral("REPORTTITLE")), Str("T")));
    functions->Unprepare();
}

TEST(GlobalEnvironment, HoldsTheProgramsValuesAndIsUnpreparedAfterARun)
{
    // One shared environment returned by reference; the test needs its count at zero on entry,
    // which the ASSERT below checks.
    TQREvEnvironment& global = QRGlobalEnvironment();
    EXPECT_GE(global.IndexOf(QStringLiteral("APPSTARTTIME")), 0);
    EXPECT_GE(global.IndexOf(QStringLiteral("APPSTARTDATE")), 0);
    // APPNAME is the third entry and its expression is a quoted string; the first entry's
    // expression is a quoted string too.
    EXPECT_EQ(global.Strings(2), QStringLiteral("APPNAME"));
    EXPECT_EQ(global.Expression(2), QStringLiteral("'QReport Lumeno'"));
    EXPECT_TRUE(global.Expression(0).startsWith(QLatin1Char('\'')));
    ASSERT_EQ(global.PrepareCount(), 0);

    // A run: the report's environment with entries that name the program's,
    // evaluators on both, then everything unprepared in the usual order.
    auto functions = QRCreateReportFunctions();
    functions->AddExpression(QStringLiteral("Banner"), QStringLiteral("APPNAME + ' ' + APPSTARTDATE"));
    // Prepared from the global environment outward and unprepared in the reverse order, as the
    // comment above calls usual.
    global.Prepare();
    functions->Prepare();
    TQREvaluator ev;
    ev.SetEnvironment(functions.get());
    // BANNER resolves in the report's environment, and its expression names APPNAME and
    // APPSTARTDATE, which only the global environment holds.
    ev.Prepare(QStringLiteral("BANNER"));
    const TQREvValue banner = ev.Value();
    ASSERT_EQ(banner.kind, resString);
    EXPECT_TRUE(banner.strResult.startsWith(QStringLiteral("QReport Lumeno "))) << banner.strResult.toStdString();
    // During the run the global count is above zero.
    EXPECT_GT(global.PrepareCount(), 0);
    ev.Unprepare();
    functions->Unprepare();
    global.Unprepare();
    EXPECT_EQ(global.PrepareCount(), 0);
    EXPECT_FALSE(global.Prepared());
    // Once the count is back to zero, the global entries are unprepared as well and no element is
    // found.
    EXPECT_EQ(global.FirstElement(QStringLiteral("APPNAME")), nullptr) << "its entries are unprepared too";
}

}  // namespace
}  // namespace lum
