/*
 * Tests the text form format: exact output of FormatTextValue and WriteTextForm, and ReadTextForm
 * reading that output back to equal TStreamValue and TStreamObject trees. Lenient input variants,
 * error messages, deep nesting and truncation are covered too, along with the stream converters
 * ObjectTextToBinary and ComponentListTextToBinary. The writer emits CR LF line ends, and many
 * expectations go through Lf so they can be spelled with plain LF. Most tests loop over a table of
 * cases and stream the case's name into each failure.
 */
#include "test_printers.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/form_convert.h"
#include "framework/streams/text_form.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// Takes the array by value, so replace rewrites only the copy. A lone CR or LF passes through
// unchanged.
QByteArray Lf(QByteArray crlf)
{
    return crlf.replace("\r\n", "\n");
}

struct TextValueCase {
    const char* what;
    TStreamValue value;
    const char* text;  // as written after "Name =", with LF for line breaks
};

std::vector<TextValueCase> TextValueCases()
{
    // The cases show that extended values always keep a point ("3.0") and use E with a signed
    // two-digit exponent below 1 ("-2.5E-07"). The suffixes s, f, d and c mark single, double,
    // date and currency. Currency is scaled by 10000, so FromScaled(123456) prints as 12.3456.
    // Line breaks and non-ASCII characters become #codes outside the quotes.
    return {
        {"integer", TStreamValue::MakeInteger(-42), "-42"},
        {"64-bit integer", TStreamValue::MakeInteger(int64_t{1} << 40), "1099511627776"},
        {"extended shows a point", TStreamValue::MakeExtended(3.0), "3.0"},
        {"extended shortest form", TStreamValue::MakeExtended(0.1), "0.1"},
        {"extended with exponent", TStreamValue::MakeExtended(1e20), "1E20"},
        {"small extended", TStreamValue::MakeExtended(-2.5e-7), "-2.5E-07"},
        {"single", TStreamValue::MakeSingle(0.1f), "0.1s"},
        {"double", TStreamValue::MakeDouble(2.0), "2.0f"},
        {"date", TStreamValue::MakeDate(45000.25), "45000.25d"},
        {"currency", TStreamValue::MakeCurrency(Currency::FromScaled(123456)), "12.3456c"},
        {"negative currency", TStreamValue::MakeCurrency(Currency::FromScaled(-5000)), "-0.5c"},
        {"whole currency", TStreamValue::MakeCurrency(Currency::FromScaled(30000)), "3.0c"},
        {"string with a quote", TStreamValue::MakeString(QStringLiteral("it's")), "'it''s'"},
        {"empty string", TStreamValue::MakeString(QString()), "''"},
        {"line break as codes", TStreamValue::MakeString(QStringLiteral("a\r\nb")), "'a'#13#10'b'"},
        {"non-ASCII as codes", TStreamValue::MakeString(QStringLiteral("\u00e9t\u00e9 \u20ac")), "#233't'#233' '#8364"},
        {"identifier", TStreamValue::MakeIdent(QStringLiteral("DataModule1.Table1")), "DataModule1.Table1"},
        {"booleans", TStreamValue::MakeBoolean(true), "True"},
        {"nil", TStreamValue::MakeNil(), "nil"},
        {"null", TStreamValue::MakeNull(), "Null"},
        {"set", TStreamValue::MakeSet({QStringLiteral("fsBold"), QStringLiteral("fsItalic")}), "[fsBold, fsItalic]"},
        {"empty set", TStreamValue::MakeSet({}), "[]"},
        {"empty list", TStreamValue::MakeList({}), "()"},
        {"list", TStreamValue::MakeList({TStreamValue::MakeString("a"), TStreamValue::MakeInteger(1)}),
         "(\n  'a'\n  1)"},
        {"binary", TStreamValue::MakeBinary(QByteArray("\x01\xAB", 2)), "{\n  01AB}"},
        {"empty binary", TStreamValue::MakeBinary(QByteArray()), "{}"},
        {"empty collection", TStreamValue::MakeCollection({}), "<>"},
        {"collection",
         TStreamValue::MakeCollection({TStreamCollectionItem{false, 0, {{"Caption", TStreamValue::MakeString("x")}}},
                                       TStreamCollectionItem{true, 2, {}}}),
         "<\n  item\n    Caption = 'x'\n  end\n  item [2]\n  end>"},
    };
}

TEST(TextValues, EachKindReadsAsItIsWritten)
{
    for (const TextValueCase& c : TextValueCases()) {
        EXPECT_EQ(Lf(FormatTextValue(c.value)), QByteArray(c.text)) << c.what;
        // Back through a whole object so the reader sees it in context.
        const QByteArray text = "object X: TX\n  P = " + QByteArray(c.text).replace("\n", "\n  ") + "\nend\n";
        // The text is built with LF line ends, and c.text is indented two spaces deeper after each
        // break so multi-line values sit inside the object.
        const TStreamObject o = ReadTextForm(text);
        // ASSERT ends the whole test at the first case with the wrong property count, not just
        // that case.
        ASSERT_EQ(o.properties.size(), 1u) << c.what;
        EXPECT_EQ(o.properties[0].value, c.value) << c.what;
    }
}

// Checks four things: ffInherited with ffChildPos writes "inherited" and "[1]", and ffInline
// writes "inline" with no name for an unnamed object. Each nesting level indents two spaces, and a
// dotted name such as Lines.Strings stays one property name.
TEST(TextForm, LayoutOfANestedForm)
{
    TStreamObject label;
    label.className = "TLabel";
    label.name = "Label1";
    label.properties = {{"Caption", TStreamValue::MakeString("Hi")},
                        {"Lines.Strings", TStreamValue::MakeList({TStreamValue::MakeString("a")})}};
    TStreamObject band;
    band.className = "TBand";
    band.flags = ffInline;
    band.children = {label};
    TStreamObject form;
    form.className = "TForm1";
    form.name = "Form1";
    form.flags = ffInherited | ffChildPos;
    form.position = 1;
    form.properties = {{"Left", TStreamValue::MakeInteger(8)}};
    form.children = {band};

    const QByteArray expected =
        "inherited Form1: TForm1 [1]\r\n"
        "  Left = 8\r\n"
        "  inline TBand\r\n"
        "    object Label1: TLabel\r\n"
        "      Caption = 'Hi'\r\n"
        "      Lines.Strings = (\r\n"
        "        'a')\r\n"
        "    end\r\n"
        "  end\r\n"
        "end\r\n";
    // Compared without Lf, so the CR LF line ends themselves are part of the expectation.
    EXPECT_EQ(WriteTextForm(form), expected);
    // The read must restore flags and position too, not only names and properties.
    EXPECT_EQ(ReadTextForm(expected), form);
}

// A 74-character string is split after 64 characters, and the pieces are joined by a trailing "
// +". A split property value starts on its own line after "S =", while inside a list the pieces
// sit at the item's own indentation.
TEST(TextForm, LongStringsContinueWithPlus)
{
    const QString text = QString(64, QLatin1Char('a')) + QString(10, QLatin1Char('b'));
    TStreamObject o;
    o.className = "TX";
    o.properties = {{"S", TStreamValue::MakeString(text)},
                    {"L", TStreamValue::MakeList({TStreamValue::MakeString(text), TStreamValue::MakeString("z")})}};
    const QByteArray a64(64, 'a');
    const QByteArray expected = "object TX\n"
                                "  S =\n"
                                "    '" + a64 + "' +\n"
                                "    'bbbbbbbbbb'\n"
                                "  L = (\n"
                                "    '" + a64 + "' +\n"
                                "    'bbbbbbbbbb'\n"
                                "    'z')\n"
                                "end\n";
    EXPECT_EQ(Lf(WriteTextForm(o)), expected);
    // Reading joins the pieces back into one string, inside a list as well.
    EXPECT_EQ(ReadTextForm(WriteTextForm(o)), o);
}

struct LenientCase {
    const char* what;
    QByteArray text;
};

// Each variant must read as the canonical text below.
const QByteArray kCanonical =
    "object Form1: TForm1\r\n"
    "  Caption = '\xe9t\xe9'\r\n"
    "  Width = 2.0\r\n"
    "  Count = 3\r\n"
    "  object Label1: TLabel\r\n"
    "    Lines = (\r\n"
    "      'ab')\r\n"
    "  end\r\n"
    "end\r\n";

// The variants use #codes, LF-only and CR-only lines, tabs, uppercase keywords and no spaces
// around "=" or ":". One puts an object on a single line. Others use hex codes (#$E9), a hex
// integer ($3), strings joined with + across lines, and a leading UTF-8 byte order mark. The
// raw-bytes case is kCanonical itself.
std::vector<LenientCase> LenientCases()
{
    return {
        {"LF line ends",
         "object Form1: TForm1\n  Caption = #233't'#233\n  Width = 2.0\n  Count = 3\n"
         "  object Label1: TLabel\n    Lines = (\n      'ab')\n  end\nend\n"},
        {"CR line ends",
         "object Form1: TForm1\r  Caption = #233't'#233\r  Width = 2.0\r  Count = 3\r"
         "  object Label1: TLabel\r    Lines = (\r      'ab')\r  end\rend\r"},
        {"raw 1252 bytes in a string", kCanonical},
        {"other indentation, tabs and case of key words",
         "OBJECT Form1 : TForm1\n\tCaption='\xe9t\xe9'\n Width  =  2.0\nCount=3\nObject Label1:TLabel Lines=('ab') END End"},
        {"codes in hex and strings split with +",
         "object Form1: TForm1\n  Caption = #$E9 + 't' +\n   #233\n  Width = 2.0\n  Count = $3\n"
         "  object Label1: TLabel\n    Lines = ('a' + 'b')\n  end\nend"},
        {"a UTF-8 byte order mark in front",
         "\xEF\xBB\xBFobject Form1: TForm1\n  Caption = #233't'#233\n  Width = 2.0\n  Count = 3\n"
         "  object Label1: TLabel\n    Lines = (\n      'ab')\n  end\nend\n"},
    };
}

TEST(TextForm, LenientVariantsReadAsTheCanonicalText)
{
    const TStreamObject canonical = ReadTextForm(kCanonical);
    // Pins the canonical Caption, so a wrong decoding of its raw bytes cannot pass just by
    // matching every variant.
    ASSERT_EQ(canonical.properties.at(0).value.text, QStringLiteral("\u00e9t\u00e9"));
    for (const LenientCase& c : LenientCases()) {
        // Read errors are caught per case, so a failing variant is named and the remaining
        // variants still run.
        try {
            EXPECT_EQ(ReadTextForm(c.text), canonical) << c.what;
        } catch (const EReadError& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
    }
}

struct BadTextCase {
    const char* what;
    QByteArray text;
    const char* message;
};

std::vector<BadTextCase> BadTextCases()
{
    // Each message is matched as a substring of the error text, not as the whole message.
    return {
        {"garbage", "hello world", "'object' expected"},
        {"empty", "", "'object' expected"},
        {"missing end", "object A: TA\n  X = 1\n", "'end' expected"},
        {"missing equals", "object A: TA\n  X 1\nend", "'=' expected"},
        {"unterminated string", "object A: TA\n  X = 'abc\nend", "Line 2: unterminated string"},
        {"odd hex digits", "object A: TA\n  X = {ABC}\nend", "odd number"},
        {"bad hex digit", "object A: TA\n  X = {AZ}\nend", "hexadecimal"},
        {"unclosed list", "object A: TA\n  X = (1 2", "')' expected"},
        {"integer too large", "object A: TA\n  X = 99999999999999999999\nend", "out of range"},
        {"float too large", "object A: TA\n  X = 1E999\nend", "out of range"},
        {"bad number suffix", "object A: TA\n  X = 1.5q\nend", "invalid number"},
        {"character code too large", "object A: TA\n  X = #1114112\nend", "out of range"},
        {"plus without a string", "object A: TA\n  X = 'a' + 1\nend", "string expected"},
        {"set without comma", "object A: TA\n  X = [a b]\nend", "',' or ']' expected"},
        {"collection without item", "object A: TA\n  X = <thing>\nend", "'item' expected"},
        {"value missing", "object A: TA\n  X = ", "value expected"},
        {"raw control character", "object A: TA\n  X = \x01\nend", "value expected"},
        {"child position not a number", "object A: TA [x]\nend", "number expected"},
    };
}

TEST(TextForm, BadTextFailsWithTheLineAndWhatWasExpected)
{
    for (const BadTextCase& c : BadTextCases()) {
        try {
            ReadTextForm(c.text);
            // Reached only when the read threw nothing.
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const EParserError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << c.what << ": " << e.what();
            EXPECT_TRUE(e.Message().startsWith(QLatin1String("Line "))) << c.what;
        }
    }
}

TEST(TextForm, DeepNestingAndEveryTruncationFailCleanly)
{
    // A list opened 100000 times and 5000 nested objects must both end in EParserError.
    EXPECT_THROW(ReadTextForm("object A: TA\n  X = " + QByteArray(100000, '(')), EParserError);
    QByteArray nested;
    for (int i = 0; i < 5000; ++i)
        nested += "object A: TA ";
    EXPECT_THROW(ReadTextForm(nested), EParserError);

    const QByteArray full = kCanonical;
    // Every prefix up to size minus 3 must fail. The longest prefix tried ends in "en", one byte
    // short of the closing "end" before the final CR LF.
    for (qsizetype n = 0; n + 2 < full.size(); ++n)  // the last two bytes are the line break
        EXPECT_THROW(ReadTextForm(full.left(n)), EParserError) << "cut at " << n;
}

// Each ObjectTextToBinary call converts one object. It leaves the text stream past the spaces,
// tabs and line breaks after "end", which is exactly first.size() here, so the next call starts at
// "object B".
TEST(TextForm, BlocksReadOneAtATimeEndAfterTheirTrailingBlanks)
{
    const QByteArray first = "object A: TA\r\n  X = 1\r\nend\r\n  \r\n\t";
    const QByteArray second = "object B: TB\nend\n\n";
    TMemoryStream text(first + second);
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    EXPECT_EQ(text.Position(), first.size());
    ObjectTextToBinary(text, binary);
    EXPECT_EQ(text.Position(), text.Size());

    // The binary stream holds the two blocks in order, with nothing after them.
    binary.SetPosition(0);
    EXPECT_EQ(ReadBinaryForm(binary).name, "A");
    EXPECT_EQ(ReadBinaryForm(binary).name, "B");
    EXPECT_EQ(binary.Position(), binary.Size());
}

// The list converts to one block per object followed by a list end marker.
TEST(TextForm, AComponentListConvertsToBlocksAndAListEnd)
{
    TMemoryStream text(QByteArray("object A: TA\nend\nobject B: TB\nend\n"));
    TMemoryStream binary;
    ComponentListTextToBinary(text, binary);
    binary.SetPosition(0);
    EXPECT_EQ(ReadBinaryForm(binary).className, "TA");
    EXPECT_EQ(ReadBinaryForm(binary).className, "TB");
    EXPECT_TRUE(AtBinaryListEnd(binary));
    // Position + 1 == Size shows that AtBinaryListEnd leaves the stream before the final marker
    // byte.
    EXPECT_EQ(binary.Position() + 1, binary.Size());
}

// The read starts at position 3 and fails for lack of "end", yet it must leave the stream at 3.
TEST(TextForm, AFailedReadLeavesTheStreamWhereItWas)
{
    TMemoryStream text(QByteArray("xx object A: TA\n"));
    text.SetPosition(3);
    EXPECT_THROW(ReadTextForm(text), EParserError);
    EXPECT_EQ(text.Position(), 3);
}

// Each case is written with a valid name and a single property, so only that property can cause
// the refusal.
TEST(TextForm, WriterRefusesNamesAndFloatsTheTextCannotCarry)
{
    TStreamObject o;
    o.className = "TX";
    o.name = "has space";
    EXPECT_THROW(WriteTextForm(o), EWriteError);
    o.name = "ok";
    struct Case {
        const char* what;
        TStreamProperty property;
    } cases[] = {
        {"infinite float", {"F", TStreamValue::MakeExtended(std::numeric_limits<double>::infinity())}},
        {"NaN", {"F", TStreamValue::MakeDouble(std::numeric_limits<double>::quiet_NaN())}},
        {"property named like a key word", {"End", TStreamValue::MakeInteger(1)}},
        {"identifier that reads back as a Boolean", {"P", TStreamValue::MakeIdent("True")}},
        {"identifier that reads back as nil", {"P", TStreamValue::MakeIdent("NIL")}},
        {"set element with a dot", {"P", TStreamValue::MakeSet({"a.b"})}},
        {"property name with two dots in a row", {"A..B", TStreamValue::MakeInteger(1)}},
    };
    for (const Case& c : cases) {
        o.properties = {c.property};
        EXPECT_THROW(WriteTextForm(o), EWriteError) << c.what;
    }
    o.properties.clear();
    // Class names are checked too: a dot is refused there.
    o.className = "T.X";
    EXPECT_THROW(WriteTextForm(o), EWriteError);
}

}  // namespace
}  // namespace lum
