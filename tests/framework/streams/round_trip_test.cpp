// Every fixture goes tree -> binary -> tree -> text -> tree -> binary and must
// come back with identical bytes and an equal tree.
#include "test_printers.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/form_convert.h"
#include "framework/streams/text_form.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace lum {
namespace {

// Builds a one-property object with a fixed class and name, so each fixture varies only the value
// under test.
TStreamObject WithValue(const char* name, TStreamValue value)
{
    TStreamObject o;
    o.className = QStringLiteral("TFixture");
    o.name = QStringLiteral("Fixture1");
    o.properties.push_back({QLatin1String(name), std::move(value)});
    return o;
}

// Children are stored in order; the round-trip equality checks compare that order as well.
TStreamObject Component(const char* name, const char* cls, std::vector<TStreamProperty> props = {},
                        std::vector<TStreamObject> children = {})
{
    TStreamObject o;
    o.className = QLatin1String(cls);
    o.name = QLatin1String(name);
    o.properties = std::move(props);
    o.children = std::move(children);
    return o;
}

// A list holding a list ... count lists down, the innermost empty.
TStreamValue NestedLists(int count)
{
    TStreamValue v = TStreamValue::MakeList({});
    // Each pass wraps the previous value in one more list: count 3 gives [[[]]], while 0 or 1 both
    // leave a single empty list.
    for (int i = 1; i < count; ++i)
        v = TStreamValue::MakeList({v});
    return v;
}

struct Fixture {
    const char* what;
    TStreamObject tree;
};

std::vector<Fixture> Fixtures()
{
    using V = TStreamValue;
    // Integer fixtures sit at or within the bounds of each width, INT32_MIN and INT64_MIN being
    // the lowest of theirs, so the writer must pick a large enough form for each.
    std::vector<Fixture> f = {
        {"int8", WithValue("I", V::MakeInteger(-7))},
        {"int16", WithValue("I", V::MakeInteger(-30000))},
        {"int32", WithValue("I", V::MakeInteger(INT32_MIN))},
        {"int64", WithValue("I", V::MakeInteger(INT64_MIN))},
        {"extended", WithValue("F", V::MakeExtended(0.1))},
        {"extended largest", WithValue("F", V::MakeExtended(DBL_MAX))},
        {"extended subnormal", WithValue("F", V::MakeExtended(std::numeric_limits<double>::denorm_min()))},
        {"extended negative zero", WithValue("F", V::MakeExtended(-0.0))},
        {"single", WithValue("F", V::MakeSingle(3.4028235e38f))},
        {"double", WithValue("F", V::MakeDouble(1.0 / 3.0))},
        {"currency extremes", WithValue("C", V::MakeList({V::MakeCurrency(Currency::FromScaled(INT64_MIN)),
                                                          V::MakeCurrency(Currency::FromScaled(INT64_MAX)),
                                                          V::MakeCurrency(Currency::FromScaled(-1))}))},
        {"date", WithValue("D", V::MakeDate(-1.25))},
        {"8-bit string", WithValue("S", V::MakeString(QStringLiteral("Quote ' and \u00e9\u20ac")))},
        {"long string", WithValue("S", V::MakeString(QString(1000, QLatin1Char('x'))))},
        {"wide string", WithValue("S", V::MakeString(QStringLiteral("\u03a9\u4e2d \U0001F600")))},
        {"control characters", WithValue("S", V::MakeString(QString::fromUtf16(u"\0\t\r\n\x7f", 5)))},
        {"identifier", WithValue("Color", V::MakeIdent(QStringLiteral("clRed")))},
        {"false and true", WithValue("B", V::MakeList({V::MakeBoolean(false), V::MakeBoolean(true)}))},
        {"binary", WithValue("Data", V::MakeBinary(QByteArray(100, '\xA5')))},
        {"empty binary", WithValue("Data", V::MakeBinary(QByteArray()))},
        {"set", WithValue("Style", V::MakeSet({QStringLiteral("fsBold"), QStringLiteral("fsUnderline")}))},
        {"empty set", WithValue("Style", V::MakeSet({}))},
        {"nil", WithValue("Ref", V::MakeNil())},
        {"null", WithValue("Var", V::MakeNull())},
        {"nested lists", WithValue("L", V::MakeList({V::MakeList({}), V::MakeList({V::MakeInteger(1)}),
                                                      V::MakeString(QStringLiteral("s"))}))},
        {"collection",
         WithValue("Items", V::MakeCollection({TStreamCollectionItem{false, 0,
                                                                     {{QStringLiteral("Caption"), V::MakeString("a")},
                                                                      {QStringLiteral("Font.Size"), V::MakeInteger(9)}}},
                                               TStreamCollectionItem{true, 5, {}},
                                               TStreamCollectionItem{false, 0, {}}}))},
        {"empty collection", WithValue("Items", V::MakeCollection({}))},
        {"nested components",
         Component("Form1", "TForm1", {{QStringLiteral("Caption"), V::MakeString("Form")}},
                   {Component("Panel1", "TPanel", {{QStringLiteral("Left"), V::MakeInteger(8)}},
                              {Component("Label1", "TLabel", {{QStringLiteral("Font.Name"), V::MakeString("Arial")}}),
                               Component("", "TUnnamed")}),
                    Component("Table1", "TTable")})},
        {"defined properties",
         Component("Label1", "TLabel",
                   {{QStringLiteral("Lines.Strings"), V::MakeList({V::MakeString("one"), V::MakeString("two")})},
                    {QStringLiteral("Values"), V::MakeList({V::MakeInteger(1), V::MakeInteger(300)})},
                    {QStringLiteral("Picture.Data"), V::MakeBinary(QByteArray("\x07TBitmap", 8))}})},
        {"references across owners",
         Component("Form1", "TForm1", {},
                   {Component("Source1", "TDataSource",
                              {{QStringLiteral("DataSet"), V::MakeIdent(QStringLiteral("DataModule1.Table1"))},
                               {QStringLiteral("Local"), V::MakeIdent(QStringLiteral("Table2"))}})})},
    };
    // The root and first child carry ffInherited, the first child also a stored position of 3, and
    // the second child ffInline, covering each flag alone and in combination.
    TStreamObject flags = Component("Form1", "TForm1", {}, {Component("Band1", "TBand"), Component("Frame1", "TFrame")});
    flags.flags = ffInherited;
    flags.children[0].flags = ffInherited | ffChildPos;
    flags.children[0].position = 3;
    flags.children[1].flags = ffInline;
    f.push_back({"inherited, inline and child position", flags});
    // An inherited frame is both inherited and inline; a component may even
    // be named "inline", or be an unnamed one of that class.
    TStreamObject frames = Component("Form1", "TForm1", {},
                                     {Component("Frame1", "TFrame1", {{QStringLiteral("Left"), TStreamValue::MakeInteger(4)}}),
                                      Component("", "TFrame2"), Component("Frame3", "TFrame3"),
                                      Component("inline", "TFrame4"), Component("", "inline"),
                                      Component("", "inline", {{QStringLiteral("Top"), TStreamValue::MakeInteger(1)}})});
    // The first three children mix ffInherited with ffInline, one adding ffChildPos. The last
    // three reuse the word "inline" as a name or class while carrying only ffInherited, so any
    // reader that took the word for the flag would build a different tree and fail equality.
    frames.children[0].flags = ffInherited | ffInline;
    frames.children[1].flags = ffInherited | ffInline;
    frames.children[2].flags = ffInherited | ffInline | ffChildPos;
    frames.children[2].position = 2;
    frames.children[3].flags = ffInherited;
    frames.children[4].flags = ffInherited;
    frames.children[5].flags = ffInherited;
    f.push_back({"inherited and inline together", frames});
    // Sits at kMaxStreamNesting, which BothFormsHoldTheSameNestingLimit shows is still readable
    // for a property's lists.
    f.push_back({"values nested to the limit", WithValue("L", NestedLists(kMaxStreamNesting))});
    return f;
}

// The binary written from the tree is the reference: it must read back as the same tree, convert
// to text that converts back to byte-identical binary, and that text must itself parse to the same
// tree.
TEST(RoundTrip, EveryFixtureComesBackWithIdenticalBytes)
{
    for (const Fixture& fx : Fixtures()) {
        SCOPED_TRACE(fx.what);
        TMemoryStream binary1;
        WriteBinaryForm(binary1, fx.tree);
        binary1.SetPosition(0);
        const TStreamObject tree2 = ReadBinaryForm(binary1);
        EXPECT_EQ(tree2, fx.tree);

        // Rewinds because ReadBinaryForm left the position at the end of the stream.
        binary1.SetPosition(0);
        TMemoryStream text;
        ObjectBinaryToText(binary1, text);
        // Each converter must consume its whole input, leaving nothing after the form unread.
        EXPECT_EQ(binary1.Position(), binary1.Size());

        text.SetPosition(0);
        TMemoryStream binary2;
        ObjectTextToBinary(text, binary2);
        EXPECT_EQ(text.Position(), text.Size());
        // Hex text makes byte mismatches readable, and the generated text form is printed to show
        // what the converter produced.
        EXPECT_EQ(binary2.Bytes().toHex(), binary1.Bytes().toHex()) << text.Bytes().constData();

        text.SetPosition(0);
        EXPECT_EQ(ReadTextForm(text), fx.tree);
    }
}

// A stream one form reads, the other reads too; what one refuses as nested
// too deeply, so does the other.
TEST(RoundTrip, BothFormsHoldTheSameNestingLimit)
{
    using V = TStreamValue;
    // Each case is written in both forms and then read back from both, so the two readers are held
    // to one nesting limit.
    struct {
        const char* what;
        TStreamObject tree;
        bool readable;
    } cases[] = {
        {"a property's lists at the limit", WithValue("L", NestedLists(kMaxStreamNesting + 1)), true},
        {"a property's lists past the limit", WithValue("L", NestedLists(kMaxStreamNesting + 2)), false},
        {"lists inside a collection at the limit",
         WithValue("Items", V::MakeCollection({TStreamCollectionItem{
                                false, 0, {{QStringLiteral("L"), NestedLists(kMaxStreamNesting)}}}})),
         true},
        {"lists inside a collection past the limit",
         WithValue("Items", V::MakeCollection({TStreamCollectionItem{
                                false, 0, {{QStringLiteral("L"), NestedLists(kMaxStreamNesting + 1)}}}})),
         false},
    };
    // Property lists stay readable at kMaxStreamNesting + 1 but only at kMaxStreamNesting inside a
    // collection, so the collection itself uses one level. The binary reader fails with EReadError
    // and the text reader with EParserError.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryStream binary;
        WriteBinaryForm(binary, c.tree);
        binary.SetPosition(0);
        // The text is produced straight from the tree, not converted from the binary, so each
        // reader is tested on its own.
        const QByteArray text = WriteTextForm(c.tree);
        if (c.readable) {
            EXPECT_EQ(ReadBinaryForm(binary), c.tree);
            EXPECT_EQ(ReadTextForm(text), c.tree);
        } else {
            EXPECT_THROW(ReadBinaryForm(binary), EReadError);
            EXPECT_THROW(ReadTextForm(text), EParserError);
        }
    }
}

// The tree keeps only the integer value, not how it was tagged, so writing it again picks the
// smallest form; only the value's bytes differ between the two streams.
TEST(RoundTrip, NonMinimalIntegerTagsAreWrittenBackInTheSmallestForm)
{
    // An old stream that used a 32-bit tag for 5.
    const QByteArray old = QByteArray("TPF0") + QByteArray::fromHex("0154000149" "0405000000" "00" "00");
    TMemoryStream in(old);
    TMemoryStream out;
    WriteBinaryForm(out, ReadBinaryForm(in));
    EXPECT_EQ(out.Bytes().toHex(), (QByteArray("TPF0") + QByteArray::fromHex("0154000149" "0205" "00" "00")).toHex());
}

}  // namespace
}  // namespace lum
