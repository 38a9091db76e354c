// The plain-text filter: character cells of the report's font, texts
// overwriting each other on a line, empty lines left out.
#include "export/ascii_export_filter.h"
#include "export/text_export_common.h"
#include "tests/export/export_test_support.h"
#include "tests/support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace lum {
namespace {

using test::Page;
using test::TextCall;

// Page positions of a 1-based character column and a 0-based line in the
// cells of a 10-point report font.
const double kCell = 10 * static_cast<double>(kPointToPageUnits);
// A cell is 1.7 times narrower than it is high; Col(5) places text after four spaces, as in the
// first case.
double Col(double column) { return column * kCell / 1.7; }
double Row(double line) { return line * kCell; }

// One whole run: the pages of text calls, the exact bytes of the file, and the report's font size,
// where 0 is treated like 10.
struct AsciiCase {
    const char* name;
    std::vector<Page> pages;
    QByteArray text;
    int baseSize = 10;
};

// Ten-point black text anchored at x by its right end or by its centre instead of its left.
TextCall Right(double x, double y, const char* text) { return {x, y, text, 10, clBlack, taRightJustify}; }
TextCall Centre(double x, double y, const char* text) { return {x, y, text, 10, clBlack, taCenter}; }

// Coordinates that are not numbers must be dropped like far-away ones.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every line ends in CR LF. "abc" right-aligned at column 10 fills columns 7 to 9, so "XYZ" starts
// at 10; "abcd" centred at column 10 fills columns 8 to 11.
const AsciiCase kAsciiCases[] = {
    {"LeftTextStartsAtItsColumn", {{{Col(5), Row(0), "abc"}}}, "    abc\r\n"},
    {"RightTextEndsWhereALeftOneBegins",
     {{Right(Col(10), Row(0), "abc"), {Col(10), Row(0), "XYZ"}}},
     "      abcXYZ\r\n"},
    {"CentredTextIsCentredOnItsAnchor", {{Centre(Col(10), Row(0), "abcd")}}, "       abcd\r\n"},
    {"LaterTextOverwritesEarlier", {{{Col(1), Row(0), "hello"}, {Col(2), Row(0), "XY"}}}, "hXYlo\r\n"},
    {"LaterTextMayRunPastTheEnd", {{{Col(1), Row(0), "ab"}, {Col(2), Row(0), "XYZ"}}}, "aXYZ\r\n"},
    {"EarlierTextFurtherRightIsKept", {{{Col(8), Row(0), "right"}, {Col(1), Row(0), "left"}}}, "left   right\r\n"},
    {"EmptyLinesAreLeftOut", {{{Col(1), Row(3), "b"}, {Col(1), Row(0), "a"}}}, "a\r\nb\r\n"},
    {"LineIsTheNearestCell", {{{Col(1), Row(0.4), "a"}, {Col(3), Row(0.2), "b"}, {Col(1), Row(1.6), "c"}}},
     "a b\r\nc\r\n"},
    {"PagesFollowWithoutSeparator", {{{Col(1), Row(2), "one"}}, {{Col(3), Row(5), "two"}}}, "one\r\n  two\r\n"},
    {"LinesBelowTheArrayOfOldStillCount", {{{Col(1), Row(300), "deep"}, {Col(1), Row(0), "top"}}}, "top\r\ndeep\r\n"},
    {"RightTextLongerThanItsAnchorStartsAtTheEdge", {{Right(Col(2), Row(0), "long text")}}, "long text\r\n"},
    {"TextLeftOfThePageStartsAtTheEdge", {{{-50, Row(0), "x"}}}, "x\r\n"},
    {"TextAboveThePageIsDropped", {{{Col(1), -Row(2), "above"}, {Col(1), Row(0), "kept"}}}, "kept\r\n"},
    {"FarAwayTextsAreDropped",
     {{{Col(1), 1e12, "far down"}, {1e12, Row(0), "far right"}, {kNaN, Row(0), "nan x"}, {Col(1), kNaN, "nan y"},
       {Col(1), Row(1), "kept"}}},
     "kept\r\n"},
    {"EmptyTextChangesNothing", {{{Col(9), Row(0), ""}, {Col(1), Row(1), "b"}}}, "b\r\n"},
    {"EveryCharacterInUtf8", {{{Col(1), Row(0), "na\xC3\xAFve \xE2\x82\xAC \xCE\xA9 \xF0\x9F\x98\x80"}}},
     "na\xC3\xAFve \xE2\x82\xAC \xCE\xA9 \xF0\x9F\x98\x80\r\n"},
    // Plain ASCII pages are written a faster way: a character past it
    // anywhere, in a long line or a later one, still comes out whole.
    {"LongLinesOfAsciiAndOtherCharacters",
     {{{Col(1), Row(0), "abcdefghijklmnopqrstuvwxyz0123456789\x7F"},
       {Col(1), Row(1), "abcdefghijklmnopqrstuvwxyz\xC2\x80"},
       {Col(1), Row(2), "abcdefghijklmnop\xC4\x80qrstuvwxyz"}},
      {{Col(1), Row(0), "an ASCII page after one that was not"}}},
     "abcdefghijklmnopqrstuvwxyz0123456789\x7F\r\nabcdefghijklmnopqrstuvwxyz\xC2\x80\r\n"
     "abcdefghijklmnop\xC4\x80qrstuvwxyz\r\nan ASCII page after one that was not\r\n"},
    // A line keeps its storage from page to page, blank past its end.
    {"AGapOnALineAnEarlierPageFilledIsBlank",
     {{{Col(1), Row(0), "abcdefgh"}, {Col(1), Row(1), "x"}}, {{Col(6), Row(0), "XY"}, {Col(3), Row(1), "y"}}},
     "abcdefgh\r\nx\r\n     XY\r\n  y\r\n"},
    {"ALineGrownPastItsStorageKeepsWhatItHad",
     {{{Col(1), Row(0), "ab"}, {Col(40), Row(0), "far"}, {Col(2), Row(0), "B"}}},
     "aB" + QByteArray(37, ' ') + "far\r\n"},
    {"SizeZeroCountsAsTen", {{{Col(5), Row(1), "abc"}}}, "    abc\r\n", 0},
    {"CellsFollowTheReportFont", {{{Col(6), Row(2), "x"}}}, "  x\r\n", 20},
};

// The fast way takes exactly the texts whose UTF-8 is their characters.
TEST(NarrowAscii, TakesOnlyAsciiWithoutNul)
{
    // The texts straddle blocks of sixteen characters: a character past ASCII in the first block,
    // just after it or far into the line, and a NUL in either place.
    const QString kTexts[] = {
        QString(),
        QStringLiteral("short"),
        QStringLiteral("sixteen chars ok"),
        QStringLiteral("a line longer than sixteen characters, \x7F at the end"),
        QStringLiteral("past ASCII in the first sixteen: \u00E9"),
        QStringLiteral("0123456789abcdef\u0100 saturates in a block"),
        QStringLiteral("0123456789abcdefghijklmnopqrstu\u0080"),
        QStringLiteral("0123456789abcdef0123456789abcdef\u20AC and on"),
        QStringLiteral("nul") + QChar(u'\0') + QStringLiteral(" inside a long enough line of text"),
        QStringLiteral("0123456789abcdef") + QChar(u'\0'),
    };
    for (const QString& text : kTexts) {
        // The buffer holds one byte per character and starts filled with 'x', so anything left
        // unwritten would show.
        QByteArray out(text.size(), 'x');
        const bool ascii = NarrowAscii(text, out.data());
        const QByteArray expected = ExportBytes(text);
        // The expected answer is computed: a text is plain when its export bytes equal its Latin-1
        // bytes and it holds no NUL.
        const bool plain = expected == text.toLatin1() && !text.contains(QChar(u'\0'));
        EXPECT_EQ(ascii, plain) << text.toStdString();
        if (ascii) {
            // When a text is accepted, the bytes written are exactly its export bytes.
            EXPECT_EQ(out, expected) << text.toStdString();
        }
    }
}

class AsciiFilter : public testing::TestWithParam<AsciiCase> {
protected:
    // A fresh temporary folder for each case's output file.
    QTemporaryDir dir_;
};

TEST_P(AsciiFilter, WritesThePagesAsText)
{
    const AsciiCase& c = GetParam();
    const QString path = dir_.filePath(QStringLiteral("out.txt"));
    TQRAsciiExportFilter filter(path);
    test::RunSettings run;
    // The case's font size goes into the run, so sizes 0 and 20 change the cells.
    run.baseSize = c.baseSize;
    test::RunPages(filter, c.pages, run);
    // The file is compared byte for byte, line ends included.
    EXPECT_EQ(test::ReadFileBytes(path), c.text);
}

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(Cases, AsciiFilter, testing::ValuesIn(kAsciiCases),
                         [](const testing::TestParamInfo<AsciiCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(AsciiFilterState, StartMeasuresThePaperInLines)
{
    struct {
        int size;
        int paperHeight;
        int lineCount;
    } const cases[] = {{10, 2970, 84}, {0, 2970, 84}, {4, 2970, 210}, {12, 0, 0}, {10, -100, 0}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        TQRAsciiExportFilter filter(dir.filePath(QStringLiteral("m.txt")));
        TFont font;
        font.SetSize(c.size);
        // Start takes the paper's width and height and the font; the same 2100 by 2970 paper is
        // used for every case.
        filter.Start(2100, c.paperHeight, &font);
        EXPECT_TRUE(filter.Active());
        // The character height stays positive even when the paper has no height.
        EXPECT_GT(filter.CharHeight(), 0) << c.size;
        EXPECT_EQ(filter.LineCount(), c.lineCount) << c.size << " points, " << c.paperHeight;
        // Finish ends the filter's active state.
        filter.Finish();
        EXPECT_FALSE(filter.Active());
    }
}

TEST(AsciiFilterState, NewPageClearsTheLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.txt"));
    TQRAsciiExportFilter filter(path);
    TFont font;
    font.SetSize(10);
    filter.Start(2100, 2970, &font);
    // A page is begun before any text is sent.
    filter.NewPage();
    test::SendText(filter, {Col(3), Row(1), "gone"});
    // Column 3 puts two spaces in front of the text.
    EXPECT_EQ(filter.Line(1), QStringLiteral("  gone"));
    // A second NewPage without EndPage throws the first page's lines away.
    filter.NewPage();
    EXPECT_EQ(filter.Line(1), QString());
    test::SendText(filter, {Col(1), Row(0), "kept"});
    filter.EndPage();
    filter.Finish();
    // Only the page that was ended reaches the file.
    EXPECT_EQ(test::ReadFileBytes(path), "kept\r\n");
}

}  // namespace
}  // namespace lum
