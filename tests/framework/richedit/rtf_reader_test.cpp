// Reading RTF: each family of control words on a small text, the files a
// real word processor wrote, and broken input that loads what is readable.
#include "framework/graphics/graphic.h"
#include "framework/richedit/rtf_reader.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace lum {
namespace {

// Wraps the literal in a QByteArray for ReadRtf; the literal stops at its first NUL.
TRichDocument Read(const char* rtf) { return ReadRtf(QByteArray(rtf)); }

// The run that is text, else the first that holds it.
const TRichRun& RunWith(const TRichDocument& doc, const QString& text)
{
    // An exact match is tried first, so a run that is just "a" wins over an earlier run such as
    // "Plain" that merely contains it.
    for (const TRichParagraph& p : doc.Paragraphs())
        for (const TRichRun& r : p.runs)
            if (r.text == text)
                return r;
    // The second pass covers runs that carry the text together with neighbouring characters.
    for (const TRichParagraph& p : doc.Paragraphs())
        for (const TRichRun& r : p.runs)
            if (r.text.contains(text))
                return r;
    // ADD_FAILURE marks the test failed without leaving the function, and the static empty run
    // gives the caller a valid reference to read from.
    static const TRichRun none;
    ADD_FAILURE() << "no run holds " << text.toStdString();
    return none;
}

// One family of control words: its RTF, the expected paragraphs as plain text, and an optional
// check of the formats.
struct TWordCase {
    const char* family;
    const char* rtf;
    const char* plain;  // paragraphs joined by "|"
    // May be null; the test calls it only when set.
    std::function<void(const TRichDocument&)> check;
};

const TWordCase kWordCases[] = {
    {"paragraphs end at par and sect, the last one needs none", R"({\rtf1 one\par two\sect three})", "one|two|three",
     nullptr},
    {"a closing par makes no empty paragraph", R"({\rtf1 one\par two\par})", "one|two", nullptr},
    {"line and tab are characters of the paragraph", R"({\rtf1 a\line b\tab c})", "a\vb\tc", nullptr},
    {"alignment words", R"({\rtf1\ql l\par\qr r\par\qc c\par\qj j\par})", "l|r|c|j",
     [](const TRichDocument& d) {
         // \ql, \qr, \qc and \qj give Left, Right, Center and Justify.
         EXPECT_EQ(d.Paragraphs()[0].format.align, TRichAlign::Left);
         EXPECT_EQ(d.Paragraphs()[1].format.align, TRichAlign::Right);
         EXPECT_EQ(d.Paragraphs()[2].format.align, TRichAlign::Center);
         EXPECT_EQ(d.Paragraphs()[3].format.align, TRichAlign::Justify);
     }},
    {"pard resets what the paragraph before set", R"({\rtf1\qc\li720 a\par\pard b\par})", "a|b",
     [](const TRichDocument& d) {
         // The first paragraph keeps \li720. \pard then clears both the indent and the \qc for the
         // second.
         EXPECT_EQ(d.Paragraphs()[0].format.leftIndent, 720);
         EXPECT_EQ(d.Paragraphs()[1].format.align, TRichAlign::Left);
         EXPECT_EQ(d.Paragraphs()[1].format.leftIndent, 0);
     }},
    {"indents, spacing, line spacing and tab stops", R"({\rtf1\li1440\ri360\fi-200\sb120\sa240\sl-300\tx2000\tx500 x})",
     "x",
     [](const TRichDocument& d) {
         // Values are kept in twips as written, and a negative first-line indent stays negative.
         const TRichParaFormat& f = d.Paragraphs()[0].format;
         EXPECT_EQ(f.leftIndent, 1440);
         EXPECT_EQ(f.rightIndent, 360);
         EXPECT_EQ(f.firstIndent, -200);
         EXPECT_EQ(f.spaceBefore, 120);
         EXPECT_EQ(f.spaceAfter, 240);
         // A negative \sl is stored as is. The layout cases read a negative lineSpacing as exact
         // spacing.
         EXPECT_EQ(f.lineSpacing, -300);
         // The stops come back sorted, although \tx2000 came before \tx500.
         EXPECT_EQ(f.tabs, (std::vector<int>{500, 2000}));
     }},
    {"page starts the next paragraph on a new page", R"({\rtf1 a\par\page b\par c\page d})", "a|b|c|d",
     [](const TRichDocument& d) {
         // \page ends the current paragraph and marks the next one. After "a\par" it marks "b";
         // after "c" it ends "c" and marks "d".
         EXPECT_FALSE(d.Paragraphs()[0].format.pageBreakBefore);
         EXPECT_TRUE(d.Paragraphs()[1].format.pageBreakBefore);
         EXPECT_FALSE(d.Paragraphs()[2].format.pageBreakBefore);
         EXPECT_TRUE(d.Paragraphs()[3].format.pageBreakBefore);
     }},
    {"fonts from the table with their character sets; f picks one",
     R"({\rtf1\deff1{\fonttbl{\f0\fcharset204 Courier New;}{\f1 Times New Roman;}}a\f0 b})", "ab",
     [](const TRichDocument& d) {
         // \deff1 makes f1 the font for text before any \f, so "a" is Times New Roman.
         EXPECT_EQ(RunWith(d, "a").format.face, "Times New Roman");
         EXPECT_EQ(RunWith(d, "b").format.face, "Courier New");
         EXPECT_EQ(RunWith(d, "b").format.charset, 204);
     }},
    {"sizes in half points; plain goes back to 12 points", R"({\rtf1\fs36 big\plain small})", "bigsmall",
     [](const TRichDocument& d) {
         // \fs36 is 18 points. \plain returns to 24 half points, which is 12 points.
         EXPECT_EQ(RunWith(d, "big").format.halfPoints, 36);
         EXPECT_EQ(RunWith(d, "small").format.halfPoints, 24);
     }},
    {"styles switch on and off, ulnone and plain clear them", R"({\rtf1\b\i\ul\strike all\b0 \ulnone x\plain y})",
     "allxy",
     [](const TRichDocument& d) {
         // The blank after \b0 only ends the word, so "x" has no leading blank.
         const TRichCharFormat& all = RunWith(d, "all").format;
         EXPECT_TRUE(all.bold && all.italic && all.underline && all.strike);
         const TRichCharFormat& x = RunWith(d, "x").format;
         EXPECT_FALSE(x.bold || x.underline);
         EXPECT_TRUE(x.italic && x.strike);
         const TRichCharFormat& y = RunWith(d, "y").format;
         EXPECT_FALSE(y.italic || y.strike);
     }},
    {"a group keeps its formatting to itself", R"({\rtf1 a{\b b}c})", "abc",
     [](const TRichDocument& d) {
         // Closing a group restores the character format from before it opened.
         EXPECT_FALSE(RunWith(d, "a").format.bold);
         EXPECT_TRUE(RunWith(d, "b").format.bold);
         EXPECT_FALSE(RunWith(d, "c").format.bold);
     }},
    {"colours from the table; cf0 is automatic; highlight and cb are backgrounds",
     R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}\cf1 r\cf0 a{\highlight2 h}{\cb1 c}})", "rahc",
     [](const TRichDocument& d) {
         // The red table entry reads as 0x0000FF and the blue as 0xFF0000, so red sits in the
         // lowest byte. Table entry 0 is empty, which makes \cf0 the automatic colour.
         EXPECT_EQ(RunWith(d, "r").format.color, TColor(0x0000FF));
         EXPECT_EQ(RunWith(d, "a").format.color, clDefault);
         EXPECT_EQ(RunWith(d, "h").format.highlight, TColor(0xFF0000));
         EXPECT_EQ(RunWith(d, "c").format.highlight, TColor(0x0000FF));
         // Text with no \highlight or \cb has clNone as its background.
         EXPECT_EQ(RunWith(d, "a").format.highlight, clNone);
     }},
    {"hex escapes through code page 1252 by default", R"({\rtf1 \'e4\'80\'93})", "ä€“", nullptr},
    {"hex escapes through ansicpg", R"({\rtf1\ansi\ansicpg1251 \'c4\'e0})", "Да", nullptr},
    {"hex escapes through the font's character set", R"({\rtf1{\fonttbl{\f0 A;}{\f1\fcharset161 G;}}\f1 \'e1\f0 \'e1})",
     "αá", nullptr},
    {"a double-byte code page joins its two bytes", R"({\rtf1\ansicpg932 \'93\'fa})", "日", nullptr},
    {"u with its fallback skipped, uc sets how many", R"({\rtf1 \u8364?\uc2\u937 xyz\uc0\u-4064 k})", "€Ωz\uF020k",
     nullptr},
    {"escaped symbols and the three special characters",
     R"({\rtf1 \\\{\}\~\-\_\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
     "\\{}\u00A0\u00AD\u2011\u2014\u2013\u2022\u2018\u2019\u201C\u201D", nullptr},
    {"a bullet numbering marks its paragraph, the bullet's own text is not read",
     R"({\rtf1{\pntext\'95\tab}{\*\pn\pnlvlblt\pnindent0{\pntxtb\'95}}one\par\pard two\par{\*\pn\pnlvldec}three})",
     "one|two|three",
     [](const TRichDocument& d) {
         // Only \pnlvlblt marks a bullet. \pard clears it for "two", and decimal numbering
         // (\pnlvldec) does not set it for "three". The \pntext group is not part of the text.
         EXPECT_TRUE(d.Paragraphs()[0].format.bullet);
         EXPECT_FALSE(d.Paragraphs()[1].format.bullet);
         EXPECT_FALSE(d.Paragraphs()[2].format.bullet);
     }},
    {"starred and unknown-but-known destinations are skipped",
     R"({\rtf1{\*\unknownthing hidden}{\info{\title t}}{\stylesheet{s}}{\header h}shown{\*\fldinst x}})", "shown",
     nullptr},
    {"an unknown word is ignored, its text kept", R"({\rtf1 \lang1033\nosuchword a{\alsounknown b}})", "ab", nullptr},
    {"fields show their result", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link", nullptr},
    {"a backslash before a line end is a paragraph end", "{\\rtf1 a\\\nb}", "a|b", nullptr},
};

class RtfControlWords : public ::testing::TestWithParam<TWordCase> {};

TEST_P(RtfControlWords, ReadAsTheWordSays)
{
    const TWordCase& c = GetParam();
    const TRichDocument d = Read(c.rtf);
    // Paragraphs are joined with "|" to match the case's plain text.
    EXPECT_EQ(d.PlainText(QStringLiteral("|")), QString::fromUtf8(c.plain)) << c.family;
    if (c.check)
        c.check(d);
}

// Tests are named by index, because the family strings contain blanks.
INSTANTIATE_TEST_SUITE_P(Families, RtfControlWords, ::testing::ValuesIn(kWordCases),
                         [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

// A picture in the text is one character; the kinds the document keeps are
// PNG, JPEG and DIB, with their goal size and scale.
TEST(RtfPictures, PngJpegAndDibAreInlinePicturesOthersAreDropped)
{
    // Among the pictures, \wmetafile8 is dropped with no character of its own, so "b" and "c" join
    // into one run. \bin2 takes the next two raw bytes, "xy", as the JPEG's data.
    const TRichDocument d = Read(
        R"({\rtf1 a{\pict\pngblip\picwgoal300\pichgoal150\picscalex50 89504e47}b{\pict\wmetafile8 0102}c{\pict\jpegblip\bin2 xy}d})");
    EXPECT_EQ(d.PlainText(),
              QString(QStringLiteral("a")) + kRichPictureChar + QStringLiteral("bc") + kRichPictureChar +
                  QStringLiteral("d"));
    const auto& runs = d.Paragraphs()[0].runs;
    // The five runs are "a", picture, "bc", picture and "d".
    ASSERT_EQ(runs.size(), 5u);
    ASSERT_TRUE(runs[1].IsPicture());
    EXPECT_EQ(runs[1].picture->kind, TRichPicture::Kind::Png);
    EXPECT_EQ(runs[1].picture->data, QByteArray::fromHex("89504e47"));
    // \picwgoal300 scaled by \picscalex50 gives 150 twips. The height has no scale and stays at
    // its goal of 150.
    EXPECT_EQ(runs[1].picture->WidthTwips(), 150);
    EXPECT_EQ(runs[1].picture->HeightTwips(), 150);
    EXPECT_EQ(runs[1].picture->Graphic(), nullptr);  // four bytes are no picture: nothing is drawn
    ASSERT_TRUE(runs[3].IsPicture());
    EXPECT_EQ(runs[3].picture->kind, TRichPicture::Kind::Jpeg);
    EXPECT_EQ(runs[3].picture->data, QByteArray("xy"));
}

// ---------------------------------------------------------------- fixtures

TRichDocument ReadFixture(const char* name)
{
    // A missing fixture is reported but still parsed, as empty input.
    const QByteArray bytes = test::ReadFileBytes(test::FixturePath(QLatin1String(name)));
    EXPECT_FALSE(bytes.isEmpty()) << name;
    return ReadRtf(bytes);
}

TEST(RtfWordProcessorFiles, FormattingReadsParagraphsRunsAndFormats)
{
    const TRichDocument d = ReadFixture("lo_formatting.rtf");
    // The fixture's six paragraphs are checked in order below.
    ASSERT_EQ(d.Paragraphs().size(), 6u);
    EXPECT_EQ(d.Paragraphs()[0].Text(), QStringLiteral("Plain bold italic underlined struck both."));
    EXPECT_EQ(RunWith(d, "Plain").format.face, QStringLiteral("Arial"));
    EXPECT_EQ(RunWith(d, "Plain").format.halfPoints, 24);
    EXPECT_TRUE(RunWith(d, "bold").format.bold);
    EXPECT_TRUE(RunWith(d, "italic").format.italic);
    EXPECT_TRUE(RunWith(d, "underlined").format.underline);
    EXPECT_TRUE(RunWith(d, "struck").format.strike);
    EXPECT_TRUE(RunWith(d, "both").format.bold && RunWith(d, "both").format.italic);

    EXPECT_EQ(d.Paragraphs()[1].format.align, TRichAlign::Center);
    EXPECT_EQ(RunWith(d, "Centred").format.face, QStringLiteral("Times New Roman"));
    EXPECT_EQ(RunWith(d, "Centred").format.halfPoints, 28);
    // Colours use the same byte order as in the colour-table case.
    EXPECT_EQ(RunWith(d, "red").format.color, TColor(0x0000C0));
    EXPECT_EQ(RunWith(d, "highlighted").format.highlight, TColor(0x00FFFF));

    EXPECT_EQ(d.Paragraphs()[2].format.align, TRichAlign::Right);
    EXPECT_EQ(RunWith(d, "mono").format.face, QStringLiteral("Courier New"));
    EXPECT_EQ(RunWith(d, "mono").format.halfPoints, 18);

    const TRichParaFormat& justified = d.Paragraphs()[3].format;
    EXPECT_EQ(justified.align, TRichAlign::Justify);
    EXPECT_EQ(justified.leftIndent, 1440);
    EXPECT_EQ(justified.rightIndent, 720);
    EXPECT_EQ(justified.firstIndent, -360);
    EXPECT_EQ(justified.spaceBefore, 120);
    EXPECT_EQ(justified.spaceAfter, 240);

    // \line stays inside the paragraph as a vertical tab.
    EXPECT_EQ(d.Paragraphs()[4].Text(), QStringLiteral("Double spaced line one\vand line two after a line break."));
    EXPECT_EQ(d.Paragraphs()[4].format.lineSpacing, 480);
    // With lineMultiple set, 480 is a multiple rather than a height; the layout cases draw it as
    // double spacing.
    EXPECT_TRUE(d.Paragraphs()[4].format.lineMultiple);
    EXPECT_TRUE(d.Paragraphs()[5].format.pageBreakBefore);
    EXPECT_EQ(RunWith(d, "small").format.halfPoints, 16);
}

TEST(RtfWordProcessorFiles, UnicodeReadsEveryCharacterWithoutItsFallback)
{
    const TRichDocument d = ReadFixture("lo_unicode.rtf");
    EXPECT_EQ(d.PlainText(QStringLiteral("|")),
              QStringLiteral("Ä ö ü ß € “quotes” – dash|Ελληνικά and Русский текст|日本語 and 한국어 😀"));
}

TEST(RtfWordProcessorFiles, PictureIsTheInlinePngAtItsShownSize)
{
    const TRichDocument d = ReadFixture("lo_picture.rtf");
    ASSERT_EQ(d.Paragraphs().size(), 1u);
    EXPECT_EQ(d.PlainText(), QStringLiteral("Before ") + kRichPictureChar + QStringLiteral(" after."));
    const TRichRun* picture = nullptr;
    for (const TRichRun& r : d.Paragraphs()[0].runs)
        if (r.IsPicture())
            picture = &r;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->picture->kind, TRichPicture::Kind::Png);
    ASSERT_NE(picture->picture->Graphic(), nullptr);
    EXPECT_EQ(picture->picture->Graphic()->Width(), 6);
    EXPECT_EQ(picture->picture->Graphic()->Height(), 4);
    EXPECT_EQ(picture->picture->WidthTwips(), 720);  // 48 pixels at 96 dpi
    // 32 pixels at 96 dpi: 32 / 96 × 1440 = 480.
    EXPECT_EQ(picture->picture->HeightTwips(), 480);
}

// ---------------------------------------------------------------- bad input

struct TBadCase {
    const char* what;
    QByteArray rtf;
    const char* plain;
};

// Nested(2) gives "{\rtf1 a{{deep}}b}"; the depth sets how many groups wrap "deep".
QByteArray Nested(int depth) { return "{\\rtf1 a" + QByteArray(depth, '{') + "deep" + QByteArray(depth, '}') + "b}"; }

class RtfBadInput : public ::testing::TestWithParam<TBadCase> {};

TEST_P(RtfBadInput, LoadsWhatIsReadable)
{
    const TBadCase& c = GetParam();
    const TRichDocument d = ReadRtf(c.rtf);
    EXPECT_EQ(d.PlainText(QStringLiteral("|")), QString::fromUtf8(c.plain)) << c.what;
}

// The 5000 deep groups are skipped whole, leaving "ab". Text after the closing brace of the \rtf1
// group is not read, and closing braces before it opens are ignored. The lone surrogate is -10179
// + 65536 = 55357, which is U+D83D with no low half after it. The NUL case gives its length of 16
// so that the embedded NUL stays in the bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfBadInput,
    ::testing::Values(TBadCase{"missing closing braces", "{\\rtf1 {\\b bold\\par more", "bold|more"},
                      TBadCase{"stray closing braces", "{\\rtf1 a}}}b", "a"},
                      TBadCase{"a closing brace before any opening", "}}{\\rtf1 a}", "a"},
                      TBadCase{"nesting within the limit is read", Nested(100), "adeepb"},
                      TBadCase{"nesting past the limit is skipped", Nested(5000), "ab"},
                      TBadCase{"fs below zero keeps the size", "{\\rtf1\\fs-5 a}", "a"},
                      TBadCase{"u out of range is dropped with its fallback", "{\\rtf1 a\\u70000?b\\u-40000?c}", "abc"},
                      TBadCase{"a lone surrogate becomes a replacement character", "{\\rtf1 \\u-10179?x}", "\uFFFDx"},
                      TBadCase{"a cut hex escape at the end", "{\\rtf1 abc\\'4", "abc"},
                      TBadCase{"a hex escape with one digit", "{\\rtf1 a\\'4xb}", "axb"},
                      TBadCase{"bin longer than the data", "{\\rtf1 a{\\pict\\pngblip\\bin999999 xy}}", "a\uFFFC"},
                      TBadCase{"a huge bin in skipped text", "{\\rtf1 a{\\*\\x\\bin99999999999 }}", "a"},
                      TBadCase{"a backslash at the very end", "{\\rtf1 a\\", "a"},
                      TBadCase{"a number with too many digits", "{\\rtf1\\li99999999999999999999 a}", "a"},
                      TBadCase{"NUL bytes and other controls are dropped", QByteArray("{\\rtf1 a\0\x01\\'02b}", 16),
                               "ab"}),
    [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

TEST(RtfBadInput, HugeSizesAreClampedToTheLargestFont)
{
    const TRichDocument d = Read(R"({\rtf1\fs99999999 a})");
    // A size past the largest font becomes 3276 half points and is not refused.
    EXPECT_EQ(RunWith(d, "a").format.halfPoints, 3276);
}

// Text that is not RTF is plain paragraphs in the document's defaults.
TEST(RichTextLoading, TextWithoutTheRtfHeaderIsPlainParagraphs)
{
    TRichDocument d;
    TRichCharFormat f;
    f.face = QStringLiteral("Courier New");
    d.SetDefaultFormat(f);
    // Without the RTF header, the bytes split into paragraphs at both CRLF and LF. The final
    // newline adds no empty fourth paragraph, and braces stay as literal text.
    LoadRichText(d, QByteArray("first\r\n{\\b not rtf}\nthird\n"));
    ASSERT_EQ(d.Paragraphs().size(), 3u);
    EXPECT_EQ(d.Paragraphs()[1].Text(), QStringLiteral("{\\b not rtf}"));
    // Plain paragraphs take the document's default format.
    EXPECT_EQ(d.Paragraphs()[0].runs[0].format.face, QStringLiteral("Courier New"));
    // The QString form recognises the header, and loading RTF replaces the content.
    LoadRichText(d, QStringLiteral("{\\rtf1 x\\par y}"));
    EXPECT_EQ(d.PlainText(QStringLiteral("|")), QStringLiteral("x|y"));
    // Loading RTF leaves the default format set earlier in place.
    EXPECT_EQ(d.DefaultFormat().face, QStringLiteral("Courier New"));
}

}  // namespace
}  // namespace lum
