// The VBScript highlighter: every scanning rule as text -> tokens, the key
// words in both cases, and words that share a key word's hash.
#include "codeedit/vbs_highlighter.h"
#include "codeedit_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::ScanTokens;
using test::TTokens;
using V = TlbVbsSyn;

// One scanning rule. why names it in failure messages, line is the whole input, and tokens is the
// kind and text of each token in order; in every case the token texts joined give back the line.
struct VbsCase {
    const char* why;
    QString line;
    TTokens tokens;
};

class VbsHighlighter : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each test scans with its own highlighter, made
    // with a null owner.
    TOwned<TlbVbsSyn> hl{new TlbVbsSyn(nullptr)};
};

TEST_F(VbsHighlighter, ScansEveryKindOfToken)
{
    // A lone double quote, joined with text below to spell string tokens without escaped quotes
    // inside C++ literals.
    const QString q = QStringLiteral("\"");
    // In the three-quote case the scan opens at the first quote, takes the next two as one quote
    // inside the string, reads a, and closes at the fifth, so the string is five characters long.
    // Two quotes followed by x close at once and give an empty string. A minus is never taken into
    // an exponent, so 1.5E-3 splits into three tokens. é and Ж are not word characters, so each
    // stands alone as a one-character identifier.
    const VbsCase cases[] = {
        {"a declaration", "Dim x1", {{V::tkKey, "Dim"}, {V::tkSpace, " "}, {V::tkIdentifier, "x1"}}},
        {"two-character comparison", "a<>b", {{V::tkIdentifier, "a"}, {V::tkSymbol, "<>"}, {V::tkIdentifier, "b"}}},
        {"less or equal, greater or equal", "<=>=>", {{V::tkSymbol, "<="}, {V::tkSymbol, ">="}, {V::tkSymbol, ">"}}},
        {"a lone less-than", "<a", {{V::tkSymbol, "<"}, {V::tkIdentifier, "a"}}},
        {"rem is a key word, not a comment", "rem x", {{V::tkKey, "rem"}, {V::tkSpace, " "}, {V::tkIdentifier, "x"}}},
        {"a quote starts a comment to the end",
         "x ' it's 'all' comment",
         {{V::tkIdentifier, "x"}, {V::tkSpace, " "}, {V::tkComment, "' it's 'all' comment"}}},
        {"a string with its quotes",
         "s = \"ab\"",
         {{V::tkIdentifier, "s"},
          {V::tkSpace, " "},
          {V::tkSymbol, "="},
          {V::tkSpace, " "},
          {V::tkString, q + "ab" + q}}},
        {"an unclosed string ends at the line end", "\"abc", {{V::tkString, q + "abc"}}},
        {"an empty string", "\"\"x", {{V::tkString, q + q}, {V::tkIdentifier, "x"}}},
        {"three quotes open a string that starts with a quote",
         "\"\"\"a\" b",
         {{V::tkString, q + q + q + "a" + q}, {V::tkSpace, " "}, {V::tkIdentifier, "b"}}},
        {"a date literal", "#1/2/2003# x", {{V::tkString, "#1/2/2003#"}, {V::tkSpace, " "}, {V::tkIdentifier, "x"}}},
        {"an open date literal", "#1/2", {{V::tkString, "#1/2"}}},
        {"a number with exponent", "1.5E3", {{V::tkNumber, "1.5E3"}}},
        {"a minus ends the number", "1.5E-3", {{V::tkNumber, "1.5E"}, {V::tkSymbol, "-"}, {V::tkNumber, "3"}}},
        {"hex letters are not digits", "12ab", {{V::tkNumber, "12"}, {V::tkIdentifier, "ab"}}},
        {"every one-character symbol",
         "&()*+,-./:;=^{}",
         {{V::tkSymbol, "&"},
          {V::tkSymbol, "("},
          {V::tkSymbol, ")"},
          {V::tkSymbol, "*"},
          {V::tkSymbol, "+"},
          {V::tkSymbol, ","},
          {V::tkSymbol, "-"},
          {V::tkSymbol, "."},
          {V::tkSymbol, "/"},
          {V::tkSymbol, ":"},
          {V::tkSymbol, ";"},
          {V::tkSymbol, "="},
          {V::tkSymbol, "^"},
          {V::tkSymbol, "{"},
          {V::tkSymbol, "}"}}},
        {"control characters and blanks form one run",
         QString::fromUtf16(u"\t \x01\x0b\x0c x"),
         {{V::tkSpace, QString::fromUtf16(u"\t \x01\x0b\x0c ")}, {V::tkIdentifier, "x"}}},
        {"a line feed is a token of its own",
         "a\n\nb",
         {{V::tkIdentifier, "a"}, {V::tkSpace, "\n"}, {V::tkSpace, "\n"}, {V::tkIdentifier, "b"}}},
        {"carriage return takes its line feed",
         "a\r\nb\rc",
         {{V::tkIdentifier, "a"},
          {V::tkSpace, "\r\n"},
          {V::tkIdentifier, "b"},
          {V::tkSpace, "\r"},
          {V::tkIdentifier, "c"}}},
        {"any other character is a one-character identifier",
         "$@é",
         {{V::tkIdentifier, "$"}, {V::tkIdentifier, "@"}, {V::tkIdentifier, QStringLiteral("é")}}},
        {"a character above 255 is not part of a word",
         QStringLiteral("aЖb"),
         {{V::tkIdentifier, "a"}, {V::tkIdentifier, QStringLiteral("Ж")}, {V::tkIdentifier, "b"}}},
        {"underscores and digits join words",
         "_a_1 If_",
         {{V::tkIdentifier, "_a_1"}, {V::tkSpace, " "}, {V::tkIdentifier, "If_"}}},
        {"a NUL hides nothing after it",
         QString::fromUtf16(u"a\0b", 3),
         {{V::tkIdentifier, "a"}, {V::tkUnknown, QString(QChar(0))}, {V::tkIdentifier, "b"}}},
        {"an empty line has no token", "", {}},
    };
    // Every case starts in the rsUnknown range and must end there: no construct here, not even an
    // unclosed string or date, carries over into the next line.
    for (const VbsCase& c : cases) {
        TceRange end = 0;
        EXPECT_EQ(ScanTokens(*hl, c.line, V::rsUnknown, &end), c.tokens) << c.why;
        EXPECT_EQ(end, V::rsUnknown) << c.why;
    }
}

// Each key word is tried as written, in upper case and in lower case, and must come back as one
// key token that holds the spelling used.
TEST_F(VbsHighlighter, KnowsEveryKeyWordInBothCases)
{
    const char* const words[] = {"If",    "Each",   "Do",      "And",      "End",      "Dim",       "Case",
                                 "Call",  "Is",     "On",      "Mod",      "Get",      "Or",        "Rem",
                                 "Let",   "Imp",    "For",     "Else",     "Sub",      "Eqv",       "Set",
                                 "Wend",  "Then",   "Erase",   "ReDim",    "Not",      "Class",     "Xor",
                                 "While", "Loop",   "Exit",    "Next",     "Public",   "Select",    "Const",
                                 "Error", "Option", "Private", "Explicit", "Function", "Randomize", "property"};
    // Fixes the list at 42 entries, so a word dropped from it fails here instead of going
    // unchecked.
    EXPECT_EQ(std::size(words), 42u);
    for (const char* word : words) {
        const QString w = QLatin1String(word);
        for (const QString& spelled : {w, w.toUpper(), w.toLower()}) {
            EXPECT_EQ(ScanTokens(*hl, spelled, V::rsUnknown), (TTokens{{V::tkKey, spelled}})) << word;
        }
    }
}

// Each word shares a key word's letter sum or length but must scan as a single identifier, so a
// hash match alone must not make a key word.
TEST_F(VbsHighlighter, WordsSharingAKeyWordsHashAreIdentifiers)
{
    // The letters of a key word in another order share its sum and length;
    // a digit adds nothing to the sum but counts in the length.
    for (const char* word : {"fi", "od", "mid", "dna", "neht", "bus", "Dimm", "Di", "D1m", "Dim1"}) {
        const QString w = QLatin1String(word);
        EXPECT_EQ(ScanTokens(*hl, w, V::rsUnknown), (TTokens{{V::tkIdentifier, w}})) << word;
    }
    // A word whose sum is past the table's end.
    EXPECT_EQ(ScanTokens(*hl, QStringLiteral("zzzzzz"), V::rsUnknown), (TTokens{{V::tkIdentifier, "zzzzzz"}}));
}

TEST_F(VbsHighlighter, DescribesItself)
{
    EXPECT_EQ(hl->GetLanguageName(), QStringLiteral("MS VBScript"));
    EXPECT_EQ(hl->GetDefaultFilter(), QStringLiteral("VBScript files (*.vbs)|*.vbs"));
    EXPECT_EQ(hl->GetCapabilities().Bits(), 6u);
    // Styles by name, kept sorted.
    QStringList names;
    for (int i = 0; i < hl->GetAttribCount(); ++i)
        names << hl->GetAttribute(i)->Name();
    EXPECT_EQ(names, QStringList({"Comment", "Identifier", "Number", "Reserved word", "Space", "String", "Symbol"}));
    // Index 7 is one past the seven styles and gives null instead of failing.
    EXPECT_EQ(hl->GetAttribute(7), nullptr);
    EXPECT_EQ(hl->CommentAttri()->Style(), TFontStyles{fsItalic});
    EXPECT_EQ(hl->KeyAttri()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(hl->IdentifierAttri()->Foreground(), clNone);
    // Default attributes are looked up by a small index: 0 gives the space style, 1 the comment
    // style and 2 the key word style, while 3 gives null.
    EXPECT_EQ(hl->GetDefaultAttribute(0), hl->SpaceAttri());
    EXPECT_EQ(hl->GetDefaultAttribute(1), hl->CommentAttri());
    EXPECT_EQ(hl->GetDefaultAttribute(2), hl->KeyAttri());
    EXPECT_EQ(hl->GetDefaultAttribute(3), nullptr);
    TceIdentChars chars;
    hl->GetIdentChars(chars);
    // Identifier characters are the underscore, the digits and letters of both cases. $ and é are
    // left out, which matches their scanning above as one-character identifiers.
    EXPECT_TRUE(chars.test('_') && chars.test('7') && chars.test('q') && chars.test('Q'));
    EXPECT_FALSE(chars.test('$') || chars.test(0xE9));
}

TEST_F(VbsHighlighter, GivesEachKindItsStyleAndReportsTokens)
{
    hl->SetLine(QStringLiteral("x"), 0);
    EXPECT_EQ(hl->GetTokenAttribute(), hl->IdentifierAttri());
    // A lone NUL scans as tkUnknown, yet it still takes the identifier style and not null.
    hl->SetLine(QString(QChar(0)), 0);
    EXPECT_EQ(hl->GetTokenKind(), V::tkUnknown);
    EXPECT_EQ(hl->GetTokenAttribute(), hl->IdentifierAttri()) << "unknown tokens use the identifier style";
    // Stepping past the only token reaches the end of the line, where there is no token and the
    // attribute is null.
    hl->Next();
    EXPECT_TRUE(hl->GetEol());
    EXPECT_EQ(hl->GetTokenAttribute(), nullptr);

    QStringList reported;
    // Each report is logged as token:style name:kind, with an empty name when the style is null.
    hl->OnToken =
        TceTokenEvent::FromFunction([&](TObject*, const QString& token, TceHighLightAttributes* style, int kind) {
            reported << QStringLiteral("%1:%2:%3").arg(token, style ? style->Name() : QString()).arg(kind);
        });
    // One ScanLine and two NextAndReport calls give three reports, one for each token of If 1, in
    // order.
    hl->ScanLine(QStringLiteral("If 1"), 0);
    hl->NextAndReport();
    hl->NextAndReport();
    EXPECT_EQ(reported, QStringList({"If:Reserved word:2", " :Space:5", "1:Number:4"}));
    EXPECT_EQ(hl->GetTokenPos(), 3);
}

}  // namespace
}  // namespace lum
