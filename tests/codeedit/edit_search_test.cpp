// The editor's search object: whole-word tests and its two tables.
#include "codeedit/edit_search.h"
#include "codeedit_test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(EditSearch, AMatchIsAWholeWordBetweenDelimiters)
{
    const TceEditSearch search;
    const struct {
        const char* text;
        int start;
        int length;
        bool whole;
    } rows[] = {
        {"a foo b", 2, 3, true},     // blanks on both sides
        {"foo", 0, 3, true},         // the whole text: nothing before or after
        {"(foo).", 1, 3, true},      // punctuation delimits
        {"afoo b", 1, 3, false},     // a letter before
        {"foo1", 0, 3, false},       // a digit after
        {"x_foo", 2, 3, true},       // "_" is no letter or digit
        {"\u00e9foo", 1, 3, false},  // accented letters are letters
        {"\u0436foo", 1, 3, false},  // and so are letters beyond 255
        {"\u2014foo\u2014", 1, 3, true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(search.IsWholeWord(QString::fromUtf8(r.text), r.start, r.length), r.whole) << r.text;
}

TEST(EditSearch, TablesLowerCaseAndKnowDelimiters)
{
    EXPECT_EQ(TceEditSearch::LowerCase(QLatin1Char('A')), QLatin1Char('a'));
    EXPECT_EQ(TceEditSearch::LowerCase(QChar(0xC9)), QChar(0xE9));
    EXPECT_EQ(TceEditSearch::LowerCase(QChar(0x416)), QChar(0x436));
    EXPECT_EQ(TceEditSearch::LowerCase(QLatin1Char('1')), QLatin1Char('1'));
    EXPECT_TRUE(TceEditSearch::IsDelimiter(QLatin1Char(' ')));
    EXPECT_TRUE(TceEditSearch::IsDelimiter(QLatin1Char('.')));
    EXPECT_FALSE(TceEditSearch::IsDelimiter(QLatin1Char('z')));
    EXPECT_FALSE(TceEditSearch::IsDelimiter(QLatin1Char('7')));
    // Every editor carries one.
    TOwned<TceCustomEdit> edit = test::NewEditor();
    ASSERT_NE(edit->Search(), nullptr);
    EXPECT_TRUE(edit->Search()->Results().empty());
}

}  // namespace
}  // namespace lum
