// The SQL highlighter: every scanning rule as text -> tokens, block comments
// carried across lines by the range state, every key word in both cases.
#include "codeedit/sql_highlighter.h"
#include "codeedit_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::ScanTokens;
using test::TTokens;
using S = TwmSQLSyn;

struct SqlCase {
    const char* why;
    QString line;
    TceRange start;
    TTokens tokens;
    TceRange end;
};

// Fixture that builds a fresh highlighter for each test with a null argument, so a range or line
// set by one test cannot carry into another.
class SqlHighlighter : public ::testing::Test {
protected:
    TOwned<TwmSQLSyn> hl{new TwmSQLSyn(nullptr)};
};

TEST_F(SqlHighlighter, ScansEveryKindOfToken)
{
    // A one-character string holding a double quote, joined with text below to build the expected
    // double-quoted tokens without nested escapes.
    const QString q = QStringLiteral("\"");
    // N and C are the two range states that the cases start and end in: rsUnknown for plain text
    // and rsComment inside an unclosed block comment.
    const TceRange N = S::rsUnknown;
    const TceRange C = S::rsComment;
    // The cases pin these rules: a number needs two leading digits, so "5" and the "0" of "0x1F"
    // are symbols; once started, a number takes hex letters, x, underscores, one point and a minus
    // before an exponent letter; a block comment left open ends in C and closes only at a star
    // followed by a slash; any start state other than C, such as 77, ends in N.
    const SqlCase cases[] = {
        {"a lone digit is a symbol",
         "select 5 from t",
         N,
         {{S::tkKey, "select"},
          {S::tkSymbol, " "},
          {S::tkSymbol, "5"},
          {S::tkSymbol, " "},
          {S::tkKey, "from"},
          {S::tkSymbol, " "},
          {S::tkIdentifier, "t"}},
         N},
        {"a decimal number", "12.5", N, {{S::tkNumber, "12.5"}}, N},
        {"hex letters and x inside a number", "10x1F", N, {{S::tkNumber, "10x1F"}}, N},
        {"a number must start with two digits", "0x1F", N, {{S::tkSymbol, "0"}, {S::tkIdentifier, "x1F"}}, N},
        {"two points end a number", "12..5", N, {{S::tkNumber, "12"}, {S::tkSymbol, "."}, {S::tkNumber, ".5"}}, N},
        {"a lone point", ". a", N, {{S::tkSymbol, "."}, {S::tkSymbol, " "}, {S::tkIdentifier, "a"}}, N},
        {"a minus stays in a number before an exponent letter", "12-e5", N, {{S::tkNumber, "12-e5"}}, N},
        {"otherwise a minus ends it", "12-5", N, {{S::tkNumber, "12"}, {S::tkSymbol, "-"}, {S::tkSymbol, "5"}}, N},
        {"underscore inside a number", "10_000", N, {{S::tkNumber, "10_000"}}, N},
        {"a digit then an underscore", "1_0", N, {{S::tkSymbol, "1"}, {S::tkIdentifier, "_0"}}, N},
        {"two hyphens start a comment", "a--b", N, {{S::tkIdentifier, "a"}, {S::tkComment, "--b"}}, N},
        {"a hash starts a comment", "x # y", N, {{S::tkIdentifier, "x"}, {S::tkSymbol, " "}, {S::tkComment, "# y"}}, N},
        {"two slashes start a comment", "a//b", N, {{S::tkIdentifier, "a"}, {S::tkComment, "//b"}}, N},
        {"a lone slash", "a/b", N, {{S::tkIdentifier, "a"}, {S::tkSymbol, "/"}, {S::tkIdentifier, "b"}}, N},
        {"a closed block comment",
         "a/*x*/b",
         N,
         {{S::tkIdentifier, "a"}, {S::tkComment, "/*x*/"}, {S::tkIdentifier, "b"}},
         N},
        {"an open block comment leaves state 1", "/* a", N, {{S::tkComment, "/* a"}}, C},
        {"the closing mark needs its own star", "/*/ a", N, {{S::tkComment, "/*/ a"}}, C},
        {"inside a comment up to the closing mark", "b */x", C, {{S::tkComment, "b */"}, {S::tkIdentifier, "x"}}, N},
        {"a comment line without closing mark", "still comment", C, {{S::tkComment, "still comment"}}, C},
        {"an empty line keeps the comment open", "", C, {}, C},
        {"a line break inside a comment", "\r\nx", C, {{S::tkSymbol, "\r\n"}, {S::tkComment, "x"}}, C},
        {"a single-quoted string", "'it''s'", N, {{S::tkString, "'it'"}, {S::tkString, "'s'"}}, N},
        {"an open single-quoted string", "'abc", N, {{S::tkString, "'abc"}}, N},
        {"a double-quoted string",
         "\"a b\" c",
         N,
         {{S::tkString, q + "a b" + q}, {S::tkSymbol, " "}, {S::tkIdentifier, "c"}},
         N},
        {"a backslash keeps the string open",
         "\"a\\\"b\" c",
         N,
         {{S::tkString, q + "a\\" + q + "b" + q}, {S::tkSymbol, " "}, {S::tkIdentifier, "c"}},
         N},
        {"three quotes", "\"\"\"x\"", N, {{S::tkString, q + q + q + "x" + q}}, N},
        {"every one-character symbol",
         "&()*+,:;<=>?[\\]^|",
         N,
         {{S::tkSymbol, "&"},
          {S::tkSymbol, "("},
          {S::tkSymbol, ")"},
          {S::tkSymbol, "*"},
          {S::tkSymbol, "+"},
          {S::tkSymbol, ","},
          {S::tkSymbol, ":"},
          {S::tkSymbol, ";"},
          {S::tkSymbol, "<"},
          {S::tkSymbol, "="},
          {S::tkSymbol, ">"},
          {S::tkSymbol, "?"},
          {S::tkSymbol, "["},
          {S::tkSymbol, "\\"},
          {S::tkSymbol, "]"},
          {S::tkSymbol, "^"},
          {S::tkSymbol, "|"}},
         N},
        {"no two-character comparisons", "<>", N, {{S::tkSymbol, "<"}, {S::tkSymbol, ">"}}, N},
        {"other characters are unknown",
         "@$!{",
         N,
         {{S::tkUnknown, "@"}, {S::tkUnknown, "$"}, {S::tkUnknown, "!"}, {S::tkUnknown, "{"}},
         N},
        {"white space runs are symbols",
         QString::fromUtf16(u" \t\x01 x"),
         N,
         {{S::tkSymbol, QString::fromUtf16(u" \t\x01 ")}, {S::tkIdentifier, "x"}},
         N},
        {"line feed and carriage return",
         "a\nb\r\nc",
         N,
         {{S::tkIdentifier, "a"},
          {S::tkSymbol, "\n"},
          {S::tkIdentifier, "b"},
          {S::tkSymbol, "\r\n"},
          {S::tkIdentifier, "c"}},
         N},
        {"a NUL hides nothing after it",
         QString::fromUtf16(u"a\0b", 3),
         N,
         {{S::tkIdentifier, "a"}, {S::tkUnknown, QString(QChar(0))}, {S::tkIdentifier, "b"}},
         N},
        {"a NUL inside a block comment",
         QString::fromUtf16(u"\0b*/c", 5),
         C,
         {{S::tkUnknown, QString(QChar(0))}, {S::tkComment, "b*/"}, {S::tkIdentifier, "c"}},
         N},
        {"a character above 255",
         QStringLiteral("aЖ"),
         N,
         {{S::tkIdentifier, "a"}, {S::tkUnknown, QStringLiteral("Ж")}},
         N},
        {"any state but the comment becomes normal", "x", 77, {{S::tkIdentifier, "x"}}, N},
    };
    // Every case starts from its own state with its own end variable, so one case's state cannot
    // leak into the next check.
    for (const SqlCase& c : cases) {
        TceRange end = 0;
        // Both the tokens and the end state are checked, and each failure names its case, so a
        // line that splits right but leaves the wrong range still fails.
        EXPECT_EQ(ScanTokens(*hl, c.line, c.start, &end), c.tokens) << c.why;
        EXPECT_EQ(end, c.end) << c.why;
    }
}

// Feeds the end state of one line in as the start of the next, as the editor does line by line.
TEST_F(SqlHighlighter, CarriesABlockCommentAcrossLines)
{
    TceRange state = 0;
    // ResetRange comes first so the first line starts outside any comment, which the next check
    // confirms.
    hl->ResetRange();
    EXPECT_EQ(hl->GetRange(), S::rsUnknown);
    // Here GetRange gives only the start for the first line; the end goes into state, which the
    // next call then reads and overwrites.
    EXPECT_EQ(ScanTokens(*hl, QStringLiteral("/*a"), hl->GetRange(), &state), (TTokens{{S::tkComment, "/*a"}}));
    EXPECT_EQ(state, S::rsComment);
    // Starting in rsComment, the scan stays in the comment up to the star and slash, then scans
    // "x" as normal text and ends back in rsUnknown.
    EXPECT_EQ(ScanTokens(*hl, QStringLiteral("b*/x"), state, &state),
              (TTokens{{S::tkComment, "b*/"}, {S::tkIdentifier, "x"}}));
    EXPECT_EQ(state, S::rsUnknown);
}

TEST_F(SqlHighlighter, KnowsEveryKeyWordInBothCases)
{
    // Key words as upper-case text; the loop below also checks each in lower case, so the lookup
    // ignores ASCII case.
    const char* const words[] = {
        "IF",         "AND",        "DO",         "AS",          "CACHE",      "AT",        "OF",         "END",
        "IN",         "ASC",        "ALL",        "BY",          "READ",       "IS",        "NO",         "ON",
        "CHECK",      "DESC",       "OR",         "TO",          "LIKE",       "BEGIN",     "FOR",        "DEBUG",
        "ANY",        "TABLE",      "ELSE",       "KEY",         "LEFT",       "CAST",      "PLAN",       "SET",
        "THEN",       "MERGE",      "DECLARE",    "JOIN",        "SCHEMA",     "ESCAPE",    "NOT",        "AFTER",
        "WHEN",       "DELETE",     "FULL",       "BEFORE",      "FROM",       "SOME",      "CREATE",     "NAMES",
        "DROP",       "WAIT",       "DATABASE",   "SHARED",      "DOMAIN",     "INDEX",     "LEVEL",      "ALTER",
        "WHILE",      "AUTO",       "INTO",       "EXIT",        "VIEW",       "NULL",      "WHERE",      "ACTIVE",
        "ORDER",      "BASE_NAME",  "GRANT",      "INNER",       "WITH",       "HAVING",    "RIGHT",      "USER",
        "SELECT",     "ONLY",       "RETAIN",     "UPDATE",      "WORK",       "DEFAULT",   "FILTER",     "SHADOW",
        "USING",      "UNION",      "COUNT",      "COMMIT",      "ROLLBACK",   "BETWEEN",   "FOREIGN",    "ASCENDING",
        "REVOKE",     "GROUP",      "COLUMN",     "OUTER",       "EXECUTE",    "INACTIVE",  "DESCENDING", "TRIGGER",
        "INSERT",     "UNIQUE",     "EXTRACT",    "CURSOR",      "EXISTS",     "PARAMETER", "COMPUTED",   "DISTINCT",
        "SUSPEND",    "EXTERNAL",   "CURRENT",    "PRIMARY",     "FUNCTION",   "COMMITTED", "GENERATOR",  "PROCEDURE",
        "CONTAINING", "PROTECTED",  "EXCEPTION",  "SNAPSHOT",    "ISOLATION",  "PASSWORD",  "RETURNS",    "CONDITIONAL",
        "POSITION",   "PRIVILEGES", "CONSTRAINT", "TRANSACTION", "UNCOMMITTED"};
    // Pins the size of the list, so a word dropped or added here cannot quietly change which set
    // the loop tests.
    EXPECT_EQ(std::size(words), 125u) << "the 126 key words less ENTRY_POINT";
    for (const char* word : words) {
        const QString w = QLatin1String(word);
        // Each word is scanned alone as a whole line in both spellings and must come back as
        // exactly one key token with the same text.
        for (const QString& spelled : {w, w.toLower()})
            EXPECT_EQ(ScanTokens(*hl, spelled, S::rsUnknown), (TTokens{{S::tkKey, spelled}})) << word;
    }
    // Its letters add up past the table's end, so it can never be found.
    EXPECT_EQ(ScanTokens(*hl, QStringLiteral("ENTRY_POINT"), S::rsUnknown),
              (TTokens{{S::tkIdentifier, "ENTRY_POINT"}}));
    // Near misses: reversed words hold the same letters as key words, and the others add, drop or
    // split a letter, so a lookup that matched on letters or on a prefix without comparing the
    // whole word would take them as keys.
    for (const char* word : {"FI", "DNA", "MORF", "TCELES", "SELECTS", "SELEC", "S_ELECT"})
        EXPECT_EQ(ScanTokens(*hl, QLatin1String(word), S::rsUnknown), (TTokens{{S::tkIdentifier, QLatin1String(word)}}))
            << word;
}

TEST_F(SqlHighlighter, DescribesItself)
{
    // Fixed self-description: the language name, a filter in "description|pattern" form, and the
    // capability bits compared as a raw value.
    EXPECT_EQ(hl->GetLanguageName(), QStringLiteral("SQL"));
    EXPECT_EQ(hl->GetDefaultFilter(), QStringLiteral("SQL files (*.sql)|*.sql"));
    EXPECT_EQ(hl->GetCapabilities().Bits(), 7u);
    QStringList names;
    // Names are gathered by index from 0 up to GetAttribCount, so the expected list fixes both the
    // count of six and their order.
    for (int i = 0; i < hl->GetAttribCount(); ++i)
        names << hl->GetAttribute(i)->Name();
    EXPECT_EQ(names, QStringList({"Comment", "Identifier", "Number", "Reserved word", "String", "Symbol"}));
    // Default attributes are checked by identity: index 0 gives null, 1 the same object that
    // CommentAttri returns, 2 the one that KeyAttri returns.
    EXPECT_EQ(hl->GetDefaultAttribute(0), nullptr);
    EXPECT_EQ(hl->GetDefaultAttribute(1), hl->CommentAttri());
    EXPECT_EQ(hl->GetDefaultAttribute(2), hl->KeyAttri());
    // "@" scans as an unknown token; with no attribute for unknown text in the list above, its
    // token takes the symbol attribute.
    hl->SetLine(QStringLiteral("@"), 0);
    EXPECT_EQ(hl->GetTokenAttribute(), hl->SymbolAttri()) << "unknown tokens use the symbol style";
}

}  // namespace
}  // namespace lum
