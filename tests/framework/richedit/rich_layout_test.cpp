// The format range with a measurer whose numbers are easy to follow: every
// character 10 pixels wide, lines 10 high (ascent 8), at 1440 dpi so that a
// pixel is a twip. The cases give the first position that does not fit,
// across lines and paragraphs; drawing is checked on a recording canvas.
#include "framework/graphics/canvas.h"
#include "framework/graphics/emf_format.h"
#include "framework/graphics/metafile_canvas.h"
#include "framework/richedit/rich_layout.h"
#include "framework/richedit/rtf_reader.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

namespace lum {
namespace {

class TFixedMeasurer : public TRichMeasurer {
public:
    int PixelsPerInchX() const override { return 1440; }
    int PixelsPerInchY() const override { return 1440; }
    TRichFontMetric Metric(const TRichCharFormat& format) override { return {8 * Scale(format), 2 * Scale(format)}; }
    int Width(const TRichCharFormat& format, const QString& text) override
    {
        return 10 * Scale(format) * static_cast<int>(text.size());
    }
    // 10 points is the unit; 20 points doubles every measure.
    static int Scale(const TRichCharFormat& format) { return format.halfPoints >= 40 ? 2 : 1; }
};

// Records the text runs and fills drawn; measures nothing itself.
class TRecordingCanvas : public TMeasureCanvas {
public:
    TRecordingCanvas() : TMeasureCanvas(1440, 1440, 100000, 100000) {}
    struct TText {
        int x;
        int y;
        QString text;
    };
    std::vector<TText> texts;
    std::vector<TRect> fills;
    std::vector<TRect> pictures;

protected:
    void DoExtTextOut(int x, int y, uint32_t, const TRect*, const QString& text) override
    {
        texts.push_back({x, y, text});
    }
    void DoFillRect(const TRect& r) override { fills.push_back(r); }
    void DoStretchDIBits(const TRect& dest, const QImage&, const TRect&, TStretchMode) override
    {
        pictures.push_back(dest);
    }
};

TRichDocument Plain(const QString& text)
{
    TRichDocument d;
    TRichCharFormat f;
    f.halfPoints = 20;
    d.SetDefaultFormat(f);
    d.SetPlainText(text);
    return d;
}

struct TRangeCase {
    const char* what;
    std::function<TRichDocument()> document;
    int width;
    int height;
    int cpMin;
    int expected;
};

const TRangeCase kRangeCases[] = {
    {"lines break at blanks; two of three fit", [] { return Plain(QStringLiteral("aaa bbb ccc")); }, 65, 25, 0, 8},
    {"all lines fit: the text's length", [] { return Plain(QStringLiteral("aaa bbb ccc")); }, 65, 30, 0, 11},
    {"a range from a line start goes on with the same lines", [] { return Plain(QStringLiteral("aaa bbb ccc")); }, 65,
     10, 4, 8},
    {"a paragraph end counts as one position", [] { return Plain(QStringLiteral("ab\ncd\nef")); }, 100, 20, 0, 6},
    {"the last paragraph has no end", [] { return Plain(QStringLiteral("ab\ncd")); }, 100, 20, 0, 5},
    {"a word wider than the line breaks between characters", [] { return Plain(QStringLiteral("abcdefghij")); }, 35, 20,
     0, 6},
    {"a line may break after a hyphen", [] { return Plain(QStringLiteral("well-known fact")); }, 60, 10, 0, 5},
    {"a line may break at a soft hyphen", [] { return Plain(QStringLiteral("in\u00ADcredible")); }, 40, 10, 0, 3},
    {"a line break inside a paragraph", [] { return Plain(QStringLiteral("ab\vcd")); }, 100, 10, 0, 3},
    {"a line that does not fit at all: nothing fits", [] { return Plain(QStringLiteral("abc")); }, 100, 5, 0, 0},
    {"a start past the end stays where it is", [] { return Plain(QStringLiteral("abc")); }, 100, 50, 7, 7},
    {"an empty paragraph is a line of its own", [] { return Plain(QStringLiteral("a\n\nb")); }, 100, 20, 0, 3},
    {"space before and after count: the second paragraph ends at 37",
     [] {
         TRichDocument d = Plain(QStringLiteral("a\nb"));
         for (TRichParagraph& p : d.Paragraphs())
             p.format.spaceBefore = 5, p.format.spaceAfter = 7;
         return d;
     },
     100, 36, 0, 2},
    {"a page break before a paragraph ends the range",
     [] {
         TRichDocument d = Plain(QStringLiteral("a\nb\nc"));
         d.Paragraphs()[1].format.pageBreakBefore = true;
         return d;
     },
     100, 100, 0, 2},
    {"the paragraph that starts a range lays out after its page break",
     [] {
         TRichDocument d = Plain(QStringLiteral("a\nb\nc"));
         d.Paragraphs()[1].format.pageBreakBefore = true;
         return d;
     },
     100, 100, 2, 5},
    {"exact line spacing makes lines 15 high",
     [] {
         TRichDocument d = Plain(QStringLiteral("a\nb\nc"));
         for (TRichParagraph& p : d.Paragraphs())
             p.format.lineSpacing = -15;
         return d;
     },
     100, 44, 0, 4},
    {"double spacing makes lines 20 high",
     [] {
         TRichDocument d = Plain(QStringLiteral("a\nb\nc"));
         for (TRichParagraph& p : d.Paragraphs())
             p.format.lineSpacing = 480, p.format.lineMultiple = true;
         return d;
     },
     100, 40, 0, 4},
    {"indents narrow the line",
     [] {
         TRichDocument d = Plain(QStringLiteral("aa bb cc"));
         d.Paragraphs()[0].format.leftIndent = 20;
         d.Paragraphs()[0].format.rightIndent = 20;
         return d;
     },
     100, 10, 0, 6},
    {"a larger font makes a higher line",
     [] {
         TRichDocument d = ReadRtf(QByteArray("{\\rtf1\\fs20 a\\par\\fs40 b\\par\\fs20 c}"));
         return d;
     },
     100, 29, 0, 2},
};

class FormatRangeCases : public ::testing::TestWithParam<TRangeCase> {};

TEST_P(FormatRangeCases, GiveTheFirstPositionThatDidNotFit)
{
    const TRangeCase& c = GetParam();
    const TRichDocument d = c.document();
    TRecordingCanvas canvas;
    TFixedMeasurer measurer;
    const int fit =
        FormatRange(d, canvas, measurer, Rect(0, 0, c.width, c.height), Rect(0, 0, 100000, 100000), c.cpMin, false);
    EXPECT_EQ(fit, c.expected) << c.what;
    EXPECT_TRUE(canvas.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatRangeCases, ::testing::ValuesIn(kRangeCases),
                         [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

// Ranges one after another cover the text once: no line twice, none lost.
TEST(FormatRange, SuccessiveRangesCoverTheTextOnce)
{
    const TRichDocument d = Plain(QStringLiteral("one two three four five six\nseven eight\n\nnine ten eleven"));
    TFixedMeasurer measurer;
    QStringList drawn;
    int cp = 0;
    int pages = 0;
    while (cp < d.Length() && pages < 20) {
        TRecordingCanvas canvas;
        const int next = FormatRange(d, canvas, measurer, Rect(0, 0, 90, 25), Rect(0, 0, 90, 25), cp, true);
        ASSERT_GT(next, cp);
        for (const auto& t : canvas.texts)
            drawn << t.text;
        cp = next;
        ++pages;
    }
    EXPECT_EQ(cp, d.Length());
    EXPECT_EQ(drawn.join(QLatin1Char('|')), QStringLiteral("one two|three|four five|six|seven|eight|nine ten|eleven"));
}

// Drawing puts each line's text run at its left edge and baseline.
TEST(RenderRich, DrawsLinesAtTheirAlignmentAndBaseline)
{
    struct TCase {
        TRichAlign align;
        int firstX;
    };
    for (const TCase c :
         {TCase{TRichAlign::Left, 5}, TCase{TRichAlign::Right, 5 + 100 - 30}, TCase{TRichAlign::Center, 5 + 35}}) {
        TRichDocument d = Plain(QStringLiteral("abc"));
        d.Paragraphs()[0].format.align = c.align;
        TRecordingCanvas canvas;
        TFixedMeasurer measurer;
        FormatRange(d, canvas, measurer, Rect(5, 7, 105, 100), TRect{}, 0, true);
        ASSERT_EQ(canvas.texts.size(), 1u);
        EXPECT_EQ(canvas.texts[0].x, c.firstX) << int(c.align);
        EXPECT_EQ(canvas.texts[0].y, 7 + 8);
        EXPECT_EQ(canvas.texts[0].text, QStringLiteral("abc"));
    }
}

// A bullet stands at the first line's indent, and every line of its
// paragraph hangs past it (360 twips: 360 pixels at 1440 dpi).
TEST(RenderRich, ABulletStandsBeforeItsParagraphsHangingText)
{
    TRichDocument d = Plain(QStringLiteral("aaaa bbbb"));
    TRichParaFormat& f = d.Paragraphs()[0].format;
    f.bullet = true;
    f.leftIndent = 100;
    f.firstIndent = 50;
    TRecordingCanvas canvas;
    TFixedMeasurer measurer;
    // Room for one word a line: the second line has no bullet.
    FormatRange(d, canvas, measurer, Rect(5, 7, 5 + 150 + 360 + 60, 1000), TRect{}, 0, true);
    ASSERT_EQ(canvas.texts.size(), 3u);
    EXPECT_EQ(canvas.texts[0].text, QStringLiteral("\u2022"));
    EXPECT_EQ(canvas.texts[0].x, 5 + 150);
    EXPECT_EQ(canvas.texts[1].text, QStringLiteral("aaaa"));
    EXPECT_EQ(canvas.texts[1].x, 5 + 150 + 360);
    EXPECT_EQ(canvas.texts[2].text, QStringLiteral("bbbb"));
    EXPECT_EQ(canvas.texts[2].x, 5 + 100 + 360);
}

// A justified line spreads its slack over its blanks, word by word; its last
// line stays as it is.
TEST(RenderRich, JustifiedLinesSpreadTheSlackOverTheBlanks)
{
    TRichDocument d = Plain(QStringLiteral("aa bb cc dd"));
    d.Paragraphs()[0].format.align = TRichAlign::Justify;
    TRecordingCanvas canvas;
    TFixedMeasurer measurer;
    FormatRange(d, canvas, measurer, Rect(0, 0, 75, 100), TRect{}, 0, true);
    ASSERT_EQ(canvas.texts.size(), 3u);
    EXPECT_EQ(canvas.texts[0].text, QStringLiteral("aa"));
    EXPECT_EQ(canvas.texts[0].x, 0);
    EXPECT_EQ(canvas.texts[1].text, QStringLiteral("bb"));
    EXPECT_EQ(canvas.texts[1].x, 75 - 20);  // the slack of 25 went into the one blank
    EXPECT_EQ(canvas.texts[2].text, QStringLiteral("cc dd"));
    EXPECT_EQ(canvas.texts[2].x, 0);
}

// Tabs go to the paragraph's stops, then to the default stops every half
// inch; a soft hyphen the line breaks at is drawn.
TEST(RenderRich, TabsStopAtTheirPlacesAndABrokenSoftHyphenShows)
{
    TRichDocument d = Plain(QStringLiteral("a\tb\tc\nin\u00ADcredible"));
    d.Paragraphs()[0].format.tabs = {50};
    TRecordingCanvas canvas;
    TFixedMeasurer measurer;
    FormatRange(d, canvas, measurer, Rect(0, 0, 1000, 100), TRect{}, 0, true);
    ASSERT_GE(canvas.texts.size(), 3u);
    EXPECT_EQ(canvas.texts[1].text, QStringLiteral("b"));
    EXPECT_EQ(canvas.texts[1].x, 50);
    EXPECT_EQ(canvas.texts[2].text, QStringLiteral("c"));
    EXPECT_EQ(canvas.texts[2].x, 720);

    TRecordingCanvas narrow;
    FormatRange(d, narrow, measurer, Rect(0, 0, 40, 100), TRect{}, d.ParagraphStart(1), true);
    ASSERT_GE(narrow.texts.size(), 2u);
    EXPECT_EQ(narrow.texts[0].text, QStringLiteral("in"));
    EXPECT_EQ(narrow.texts[1].text, QStringLiteral("-"));
    EXPECT_EQ(narrow.texts[1].x, 20);
}

// Highlighted text gets its background first; pictures are drawn on the
// baseline at their size.
TEST(RenderRich, HighlightFillsAndPicturesSitOnTheBaseline)
{
    TRichDocument d =
        ReadRtf(QByteArray("{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}a{\\highlight1 bb}"
                           "{\\pict\\dibitmap0\\picwgoal30\\pichgoal20 "
                           "28000000010000000100000001001800000000000400000000000000000000000000000000000000"
                           "0000ff00}}"));
    TRecordingCanvas canvas;
    TFixedMeasurer measurer;
    FormatRange(d, canvas, measurer, Rect(0, 0, 1000, 100), TRect{}, 0, true);
    ASSERT_EQ(canvas.fills.size(), 1u);
    EXPECT_EQ(canvas.fills[0], Rect(10, 0, 30, 22));  // the picture's height and the text's descent
    ASSERT_EQ(canvas.pictures.size(), 1u);
    EXPECT_EQ(canvas.pictures[0], Rect(30, 0, 60, 20));
}

// With a real device the range is drawn as text records of its words.
// Counts the characters measured: the work a layout costs.
class TCountingMeasurer : public TFixedMeasurer {
public:
    int Width(const TRichCharFormat& format, const QString& text) override
    {
        measured += text.size();
        return TFixedMeasurer::Width(format, text);
    }
    qint64 measured = 0;
};

// A word longer than many lines breaks between characters at a cost that
// grows with its length, not with its square: each line measures about what
// it holds. Ten characters fit a line 100 pixels wide.
TEST(LayoutRich, ALongUnbrokenWordBreaksInLinearWork)
{
    qint64 previous = 0;
    for (const int length : {2000, 4000, 8000}) {
        const QString word(length, QLatin1Char('w'));
        const TRichDocument d = Plain(QStringLiteral("ab ") + word + QStringLiteral(" cd"));
        TCountingMeasurer measurer;
        const TRichLayout layout = LayoutRich(d, measurer, 100, 0, 1 << 30);
        QString text;
        for (const TRichLine& line : layout.lines) {
            const QString shown = RichLineText(d, line);
            EXPECT_LE(shown.trimmed().size(), 10) << length;
            text += shown;
        }
        EXPECT_EQ(text.remove(QLatin1Char(' ')), QStringLiteral("ab") + word + QStringLiteral("cd")) << length;
        EXPECT_EQ(layout.lines.size(), static_cast<size_t>(length / 10 + 2)) << length;
        EXPECT_LE(measurer.measured, qint64(20) * length) << length;
        if (previous > 0) {
            EXPECT_LE(measurer.measured, previous * 22 / 10) << "doubling the word at most doubles the work";
        }
        previous = measurer.measured;
    }
}

TEST(FormatRange, RecordsTheLinesAsTextOnAMetafile)
{
    const TRichDocument d = Plain(QStringLiteral("The quick brown fox jumps over the lazy dog."));
    TMetafileCanvas canvas(400, 400, 96);
    // One inch wide: the text takes more than one line at 10 points.
    const int fit = FormatRange(d, canvas, Rect(0, 0, 1440, 1440), Rect(0, 0, 1440 * 4, 1440 * 4), 0, true);
    EXPECT_EQ(fit, d.Length());
    const QByteArray emf = canvas.Finish();
    QStringList texts;
    for (const emf::TRecord& r : emf::ReadRecords(emf)) {
        if (r.type != emf::EMR_EXTTEXTOUTW)
            continue;
        const auto* rec = reinterpret_cast<const uchar*>(emf.constData() + r.offset);
        const quint32 chars = qFromLittleEndian<quint32>(rec + 44);
        const quint32 offset = qFromLittleEndian<quint32>(rec + 48);
        texts << QString::fromUtf16(reinterpret_cast<const char16_t*>(rec + offset), chars);
    }
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.join(QLatin1Char(' ')), QStringLiteral("The quick brown fox jumps over the lazy dog."));
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("The quick")));
}

}  // namespace
}  // namespace lum
