// Tokens keep their line and character across continuations and comments;
// keywords are matched without regard to case.
#include "vbscript/lexer.h"

#include "tests/framework/format/fixed_settings.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace lum {
namespace {

// "kind:text@line:character" for each token but the end.
QStringList Tokens(const QString& text, int startLine = 0)
{
    // ASSERT cannot be used in a function that returns a value, so a tokenize failure is reported
    // and the tokens gathered so far are still compared.
    std::vector<TVbsToken> tokens;
    TVbsSyntaxError error;
    EXPECT_TRUE(VbsTokenize(text, startLine, tokens, error)) << error.number;
    QStringList out;
    for (const TVbsToken& t : tokens) {
        if (t.kind == TVbsTok::End)
            break;
        // Keywords show their lowercased key (IF gives kw:if). Tokens that are neither
        // identifiers, literals, newlines nor keywords all show as "op".
        QString shown = t.kind == TVbsTok::Identifier ? QStringLiteral("id:") + t.text
            : t.kind == TVbsTok::Literal              ? QStringLiteral("lit:") + t.value.TypeName()
            : t.kind == TVbsTok::Newline              ? QStringLiteral("nl")
            : !t.key.isEmpty()                        ? QStringLiteral("kw:") + t.key
                                                      : QStringLiteral("op");
        out << QStringLiteral("%1@%2:%3").arg(shown).arg(t.line).arg(t.character);
    }
    return out;
}

TEST(Lexer, TokensKeepTheirPlaceAcrossContinuationsAndComments)
{
    EXPECT_EQ(Tokens(QStringLiteral("IF a THEN _\n  b = &HFF ' note\nREM all of it\n[x y].z = #1/2/2000#")),
              QStringList({"kw:if@0:0", "id:a@0:3", "kw:then@0:5", "id:b@1:2", "op@1:4", "lit:Integer@1:6", "nl@1:17",
                           "nl@2:13", "id:x y@3:0", "op@3:5", "id:z@3:6", "op@3:8", "lit:Date@3:10"}));
}

TEST(Lexer, LinesCountFromTheStartLine)
{
    EXPECT_EQ(Tokens(QStringLiteral("x\r\ny"), 5), QStringList({"id:x@5:0", "nl@5:1", "id:y@6:0"}));
}

TEST(Lexer, RemIsACommentOnlyWhereAStatementStarts)
{
    // Rem after ":" comments out the rest of the line, including ": b". "remark" starting a line
    // is an identifier, because Rem must stand as a whole word.
    EXPECT_EQ(Tokens(QStringLiteral("x = 1 : Rem a : b\nremark = 2")),
              QStringList({"id:x@0:0", "op@0:2", "lit:Integer@0:4", "op@0:6", "nl@0:17", "id:remark@1:0", "op@1:7",
                           "lit:Integer@1:9"}));
}

TEST(Lexer, BadTextStopsWithTheErrorAndItsPlace)
{
    struct TBad {
        const char* text;
        int number, line, character;
    };
    // Each row gives the text, the error number and the place. The place is the start of the bad
    // token, such as the opening quote at 0:4. The unclosed bracket is reported at the end of the
    // text, character 17. The stray "_" is reported at 0:7.
    const TBad cases[] = {
        {"x = \"open", 1033, 0, 4},      {"x = 1\ny = ?", 1032, 1, 4},       {"x = &HFFFFFFFFF", 1031, 0, 4},
        {"x = #32/1/2000#", 1002, 0, 4}, {"x = [never closed", 1007, 0, 17}, {"a_ = 1 _ b", 1032, 0, 7},
    };
    for (const TBad& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<TVbsToken> tokens;
        TVbsSyntaxError error;
        EXPECT_FALSE(VbsTokenize(QString::fromUtf8(c.text), 0, tokens, error));
        EXPECT_EQ(error.number, c.number);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.character, c.character);
    }
    std::vector<TVbsToken> tokens;
    TVbsSyntaxError error;
    // A 300-character identifier is refused with its own error number.
    EXPECT_FALSE(VbsTokenize(QString(300, u'a'), 0, tokens, error));
    EXPECT_EQ(error.number, 1030);
}

}  // namespace
}  // namespace lum
