// Text printables at design time: the word-wrap rules with a measure of our
// own (ten units a character), AutoSize and alignment, the minimum height,
// right-to-left mirroring, captions that follow names and kinds, and the
// stored "FontSize".
#include "engine/printables/db_text.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/sys_data.h"
#include "engine/printables/text_controls.h"
#include "engine/printables/text_layout.h"
#include "framework/data/data_source.h"
#include "framework/format/format_settings.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"
#include "startup/start_up.h"
#include "tests/engine/model/model_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <limits>

namespace lum {
namespace {

using test::ModelTest;

// Ten units for each UTF-16 unit, since QString::size counts code units. For example "aaa bbb "
// measures 80 and "abcde" measures 50.
int TenEach(const QString& s) { return 10 * static_cast<int>(s.size()); }

// The width is in the measure's units. autoSize and wordWrap are handed to QRFormatText as its
// wrap rules, in that order after the width.
struct WrapCase {
    const char* sentence;
    const char* text;
    int width;
    bool autoSize;
    bool wordWrap;
    QStringList expected;
};

// At width 80, "aaa bbb " measures exactly 80 and still fits, while "aaa bbb c" would measure 90,
// so "ccc" starts a new line. At width 45, "abcd" measures 40 and "abcde" 50, so "abcdefghij" is
// cut to four characters, the rest is dropped and "kl" follows on its own line.
const WrapCase kWraps[] = {
    {"words fill a line and the next word starts a new one", "aaa bbb ccc", 80, false, true, {"aaa bbb ", "ccc"}},
    {"a line exactly as wide as the control still takes the word", "abcd", 40, false, true, {"abcd"}},
    {"a word too wide for an empty line keeps what stays narrower", "abcde", 40, false, true, {"abc"}},
    {"the rest of a cut word is dropped, the next word goes on", "abcdefghij kl", 45, false, true, {"abcd", "kl"}},
    {"a hyphen ends a word and stays on the line", "a-b", 20, false, true, {"a-", "b"}},
    {"a blank ends a word and stays on the line", "ab cd", 30, false, true, {"ab ", "cd"}},
    {"an over-long word after some text is cut to fit on a line of its own", "ab abcdefgh", 50, false, true,
     {"ab ", "abcde"}},
    {"a word that fits alone starts the next line", "abc defg hi", 50, false, true, {"abc ", "defg ", "hi"}},
    {"carriage return and line feed give separate lines", "one\r\ntwo", 200, false, true, {"one", "two"}},
    {"a lone line feed is ignored", "one\ntwo", 200, false, true, {"onetwo"}},
    {"a lone carriage return splits", "one\rtwo", 200, false, true, {"one", "two"}},
    {"empty pieces between returns are empty lines", "a\r\rb", 200, false, true, {"a", "", "b"}},
    {"an empty text is one empty line", "", 200, false, true, {""}},
    {"without word wrap the first overflow ends the text", "aaa bbb ccc", 80, false, false, {"aaa bbb "}},
    {"without word wrap a cut word ends the text", "abcdefgh ij", 45, false, false, {"abcd"}},
    {"without word wrap each returned piece ends on its own", "aaa bbb ccc\r\nddd", 80, false, false,
     {"aaa bbb ", "ddd"}},
    {"AutoSize keeps the whole text on one line", "aaa bbb ccc", 10, true, true, {"aaa bbb ccc"}},
    {"AutoSize still splits at returns", "aaa\r\nbbb ccc", 10, true, true, {"aaa", "bbb ccc"}},
    {"a control of no width cuts every word to nothing", "ab cd", 0, false, true, {"", ""}},
};

// On failure the lines are joined with '|', so blanks at line ends and empty lines stay visible in
// the message.
TEST(TextLayout, WordWrapRules)
{
    for (const WrapCase& c : kWraps) {
        QStringList out;
        QRFormatText(QString::fromUtf8(c.text), {c.width, c.autoSize, c.wordWrap}, TenEach, out);
        EXPECT_EQ(out, c.expected) << c.sentence << ": got [" << out.join(QLatin1Char('|')).toStdString() << "]";
    }
}

// The check for line breaks reads short texts several characters at a
// time: it must agree with a plain search wherever a character sits, for
// the characters next to the breaks and those with the top bit set.
TEST(TextLayout, OnePieceAgreesWithASearchForBreaks)
{
    // The set holds both break characters, the control codes around them, 0x7F, two values whose
    // low byte equals a break code but which are no break, a lone surrogate unit and 0xFFFF.
    const char16_t kSpecial[] = {u'\r', u'\n', 0, 9, 11, 12, 14, 0x20, 0x7F, 0x800A, 0x800D, 0x8000, 0xD834, 0xFFFF};
    // Each special character is placed at every position of texts from 1 to 70 units long, among
    // three fillers, and QRIsOnePiece is compared with a plain search. ASSERT stops at the first
    // mismatch instead of reporting every combination.
    for (int length = 1; length <= 70; ++length) {
        for (int at = 0; at < length; ++at) {
            for (const char16_t special : kSpecial) {
                for (const char16_t filler : {u'a', char16_t(0xFFFF), char16_t(0x800E)}) {
                    QString text(length, QChar(filler));
                    text[at] = QChar(special);
                    const bool expected = !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
                    ASSERT_EQ(QRIsOnePiece(text), expected) << "length " << length << ", character " << int(special)
                                                            << " at " << at << " among " << int(filler);
                }
            }
        }
    }
    // An empty string counts as one piece.
    EXPECT_TRUE(QRIsOnePiece(QString()));
    // A break after one that is not one, within the same four characters.
    EXPECT_FALSE(QRIsOnePiece(QString::fromUtf16(u"\u0009\u000D")));
    EXPECT_FALSE(QRIsOnePiece(QString::fromUtf16(u"ab\u000C\u000Acd")));
}

// Width 25: "a" measures 10 and "a" with the high surrogate would measure 20, which fits. Keeping
// the whole pair would make 30, so the cut falls before the pair, and the rest of the word is
// dropped, leaving the single line "a".
TEST(TextLayout, CutsNeverSplitASurrogatePair)
{
    // "a" then the musical G clef (two UTF-16 units), ten units each unit.
    const QString text = QStringLiteral("a") + QString::fromUcs4(U"\U0001D11E") + QStringLiteral("b");
    QStringList out;
    QRFormatText(text, {25, false, true}, TenEach, out);
    EXPECT_EQ(out, QStringList{QStringLiteral("a")});
}

TEST(TextLayout, AVeryLongWordIsCutWithFewMeasures)
{
    // The word measures 2,000,000 at ten a unit. At width 995, 99 characters (990) fit and 100
    // (1000) do not.
    const QString word(200000, QLatin1Char('x'));
    int measures = 0;
    QStringList out;
    QRFormatText(word, {995, false, true}, [&](const QString& s) { ++measures; return TenEach(s); }, out);
    EXPECT_EQ(out, QStringList{QString(99, QLatin1Char('x'))});
    // A search that tries each length from 1 upward would need about 100 measures just to reach
    // 99, so staying under 100 rules that search out.
    EXPECT_LT(measures, 100);
}

// A text longer than any page is never measured whole: measuring costs its
// length in time and memory, and what lies past a page's width changes no
// line break.
TEST(TextLayout, NoTextLongerThanAnyPageIsMeasured)
{
    // "word " is five units, 50 wide. Twenty of them make exactly 1000 and fill a line, so the
    // 60,000 words give 3000 lines.
    const QString words = QStringLiteral("word ").repeated(60000);
    const struct {
        const char* sentence;
        QString text;
        TQRWrapRules rules;
        qsizetype lines;
    } cases[] = {
        {"a long text of words wraps line by line", words, {1000, false, true}, 3000},
        {"one word longer than any page is cut", QString(300000, QLatin1Char('x')), {1000, false, true}, 1},
        {"a long word after others is cut on its own line", QStringLiteral("ab ") + QString(300000, QLatin1Char('x')),
         {1000, false, true}, 2},
        {"AutoSize keeps a long text whole on one line", words, {1000, true, true}, 1},
    };
    for (const auto& c : cases) {
        qsizetype longest = 0;
        QStringList out;
        // The measure remembers the longest string it is ever given. No call may pass more than
        // kQRMaxMeasuredLength units, even when the whole text is far longer.
        QRFormatText(c.text, c.rules, [&](const QString& s) {
            longest = std::max(longest, s.size());
            return TenEach(s);
        }, out);
        EXPECT_EQ(out.size(), c.lines) << c.sentence;
        EXPECT_LE(longest, kQRMaxMeasuredLength) << c.sentence;
    }
    // The 300,000-unit text gets kQRUnmeasuredWidth without being measured, while a short text
    // gets its real width, 3 × 10 = 30.
    EXPECT_EQ(QRBoundedWidth(words, TenEach), kQRUnmeasuredWidth);
    EXPECT_EQ(QRBoundedWidth(QStringLiteral("abc"), TenEach), 30);
}

// ---------------------------------------------------------------- controls

class LabelLayoutTest : public ModelTest {
protected:
    // StartUpCore runs after the base set-up. The band keeps its position and is resized to 600 by
    // 200.
    void SetUp() override
    {
        ModelTest::SetUp();
        StartUpCore();
        band_ = AddBand(QStringLiteral("Detail1"));
        band_->SetBounds(band_->Left(), band_->Top(), 600, 200);
    }

    // Widths of ten a character plus one, lines 12 high.
    template <class T>
    T* Add(const QString& name, bool autoSize = true)
    {
        auto* c = new T(form_.Get());
        // Widths are ten a unit plus one, so "abcdefgh" measures 81 and "abc" 31, and a line is 12
        // high. AutoSize is switched off while the name, parent and bounds are set, so none of
        // these steps resizes the control. It is then set as the caller asks, and switching it on
        // resizes at once.
        c->SetMeasure({[](const QString& s) { return TenEach(s) + 1; }, [] { return 12; }});
        c->SetAutoSize(false);
        c->SetName(name);
        c->SetParent(band_);
        c->SetBounds(100, 10, 50, 40);
        c->SetAutoSize(autoSize);
        return c;
    }

    TQRBand* band_ = nullptr;
};

// Each label starts at left 100 with width 50, and left and width are the expected bounds after
// AutoSize is switched on.
struct AutoSizeCase {
    const char* sentence;
    TAlignment alignment;
    TBiDiMode biDi;
    const char* caption;
    int left;
    int width;
};

// For "abcdefgh" the width becomes 81, a growth of 31. Right-aligned keeps the right edge at 150,
// giving left 69. Centred moves 31 / 2 = 15 left, giving 85. For "abc" the growth is −19, so
// right-aligned gives 119 and centred moves −9 (cut toward zero), giving 109. Right-to-left swaps
// left and right alignment and leaves centred alone.
const AutoSizeCase kAutoSizes[] = {
    {"left-aligned text grows to the right", taLeftJustify, bdLeftToRight, "abcdefgh", 100, 81},
    {"right-aligned text keeps its right edge", taRightJustify, bdLeftToRight, "abcdefgh", 69, 81},
    {"centred text moves half the growth", taCenter, bdLeftToRight, "abcdefgh", 85, 81},
    {"right-aligned text shrinks toward its right edge", taRightJustify, bdLeftToRight, "abc", 119, 31},
    {"centred text shrinking moves half, cut toward zero", taCenter, bdLeftToRight, "abc", 109, 31},
    {"right-to-left reading mirrors left into right", taLeftJustify, bdRightToLeft, "abcdefgh", 69, 81},
    {"right-to-left reading mirrors right into left", taRightJustify, bdRightToLeft, "abcdefgh", 100, 81},
    {"right-to-left reading leaves centre alone", taCenter, bdRightToLeft, "abcdefgh", 85, 81},
};

TEST_F(LabelLayoutTest, AutoSizeFollowsTheWidestLineByAlignment)
{
    for (const AutoSizeCase& c : kAutoSizes) {
        // A fresh label for each case, named by its index and created without AutoSize, so the
        // caption is in place before the resize is checked.
        auto* label = Add<TQRLabel>(QStringLiteral("L%1").arg(&c - kAutoSizes), false);
        label->SetAlignment(c.alignment);
        label->SetBiDiMode(c.biDi);
        label->SetCaption(QString::fromUtf8(c.caption));
        ASSERT_EQ(label->Width(), 50) << c.sentence << ": no AutoSize, no resize";
        label->SetAutoSize(true);
        EXPECT_EQ(label->Left(), c.left) << c.sentence;
        EXPECT_EQ(label->Width(), c.width) << c.sentence;
        EXPECT_EQ(label->FormattedLines(), QStringList{QString::fromUtf8(c.caption)}) << c.sentence;
    }
}

// The frame width 3 is added once for each drawn left or right side. "abcd" gives 41 + 3 with one
// side, and "abcde" gives 51 + 6 with both sides.
TEST_F(LabelLayoutTest, AutoSizeCountsTheFrameOnEachDrawnSide)
{
    auto* label = Add<TQRLabel>(QStringLiteral("Framed"));
    label->Frame()->SetWidth(3);
    label->Frame()->SetDrawLeft(true);
    label->SetCaption(QStringLiteral("abcd"));
    EXPECT_EQ(label->Width(), 41 + 3);
    label->Frame()->SetDrawRight(true);
    label->Frame()->SetDrawTop(true);  // top and bottom add no width
    label->SetCaption(QStringLiteral("abcde"));
    EXPECT_EQ(label->Width(), 51 + 6);
}

// The right edge is taken once from "12". Every later caption, longer or shorter, must keep it
// while the width follows the text.
TEST_F(LabelLayoutTest, AutoSizeGrowsARightAlignedLabelLeftwardAsItsTextGrows)
{
    auto* label = Add<TQRLabel>(QStringLiteral("Total"));
    label->SetAlignment(taRightJustify);
    label->SetCaption(QStringLiteral("12"));
    const int right = label->Left() + label->Width();
    for (const char* text : {"123", "1234567", "1", "123456789012"}) {
        label->SetCaption(QString::fromUtf8(text));
        EXPECT_EQ(label->Left() + label->Width(), right) << text;
        EXPECT_EQ(label->Width(), TenEach(QString::fromUtf8(text)) + 1) << text;
    }
}

// With the screen's own measuring: a caption far wider than any page gets
// the unmeasured width at every zoom, without overflow, and an AutoSize
// label takes it as its width.
TEST_F(LabelLayoutTest, AHugeCaptionIsNotMeasuredAndItsWidthDoesNotOverflow)
{
    // No SetMeasure call here, so the label measures with the screen. 400,000 copies of "wide "
    // make 2,000,000 units.
    auto* label = new TQRLabel(form_.Get());
    label->SetName(QStringLiteral("Huge"));
    label->SetParent(band_);
    const QString huge = QStringLiteral("wide ").repeated(400000);
    for (int zoom : {100, 300}) {
        report_->SetZoom(zoom);
        EXPECT_EQ(label->TextWidth(huge), kQRUnmeasuredWidth) << "zoom " << zoom;
        // A caption of 5,000 units is still measured and gets a positive width.
        EXPECT_GT(label->TextWidth(QStringLiteral("wide ").repeated(1000)), 0) << "zoom " << zoom;
    }
    label->SetCaption(huge);
    EXPECT_EQ(label->Width(), kQRUnmeasuredWidth);
}

// The heights are set after AutoSize and then a caption is set. A height of 5 becomes 13, and 40
// is kept whether or not AutoSize is on.
TEST_F(LabelLayoutTest, HeightIsAtLeastOneLineOfW)
{
    const struct {
        const char* sentence;
        int height;
        bool autoSize;
        int expected;
    } cases[] = {
        {"a low label grows to a line", 5, false, 13},
        {"a low AutoSize label grows to a line", 5, true, 13},
        {"a tall label keeps its height", 40, false, 40},
        {"a tall AutoSize label keeps its height", 40, true, 40},
    };
    for (const auto& c : cases) {
        auto* label = Add<TQRLabel>(QStringLiteral("H%1").arg(&c - cases), c.autoSize);
        label->SetBounds(label->Left(), label->Top(), label->Width(), c.height);
        label->SetCaption(QStringLiteral("x"));
        EXPECT_EQ(label->Height(), c.expected) << c.sentence;
    }
}

TEST_F(LabelLayoutTest, MemoWrapsEachLineAndAutoSizeKeepsThemAsTheyAre)
{
    auto* memo = Add<TQRMemo>(QStringLiteral("Memo1"), false);
    memo->SetBounds(0, 0, 81, 100);  // "aaa bbb " measures 81
    // The memo holds two lines, and each is wrapped on its own: "aaa bbb ccc" gives "aaa bbb " and
    // "ccc", then "d".
    memo->Lines()->SetText(QStringLiteral("aaa bbb ccc\nd"));
    EXPECT_EQ(memo->FormattedLines(), (QStringList{"aaa bbb ", "ccc", "d"}));
    // Without word wrap each line keeps only its first piece, so "ccc" is lost and "d" stays.
    memo->SetWordWrap(false);
    EXPECT_EQ(memo->FormattedLines(), (QStringList{"aaa bbb ", "d"}));
    // AutoSize keeps each line whole and widens the memo to the widest one: "aaa bbb ccc" is 11 ×
    // 10 + 1 = 111.
    memo->SetAutoSize(true);
    EXPECT_EQ(memo->FormattedLines(), (QStringList{"aaa bbb ccc", "d"}));
    EXPECT_EQ(memo->Width(), 111);
    EXPECT_TRUE(memo->Caption().isEmpty()) << "no caption while there are lines";
}

TEST_F(LabelLayoutTest, AnEmptyMemoShowsItsNameOnlyWhileDesigning)
{
    // An AutoSize memo with no lines formats nothing at first. Once designing is on and
    // FormatLines is called, the name shows and the width becomes 5 × 10 + 1 = 51.
    auto* memo = Add<TQRMemo>(QStringLiteral("Notes"));
    EXPECT_EQ(memo->FormattedLines(), QStringList{});
    memo->SetDesigning(true);
    memo->FormatLines();
    EXPECT_EQ(memo->FormattedLines(), QStringList{QStringLiteral("Notes")});
    EXPECT_EQ(memo->Width(), 51);
}

// The caption follows a rename only while it is empty or equal to the current name. A caption set
// by hand survives the next rename, and clearing it makes the next rename show through again.
TEST_F(LabelLayoutTest, CaptionFollowsTheNameOnlyWhileItIsEmptyOrTheName)
{
    auto* label = Add<TQRLabel>(QStringLiteral("QRLabel1"));
    EXPECT_EQ(label->Caption(), QStringLiteral("QRLabel1"));
    label->SetName(QStringLiteral("Title"));
    EXPECT_EQ(label->Caption(), QStringLiteral("Title"));
    EXPECT_EQ(label->FormattedLines(), QStringList{QStringLiteral("Title")});
    label->SetCaption(QStringLiteral("Sales by region"));
    label->SetName(QStringLiteral("Heading"));
    EXPECT_EQ(label->Caption(), QStringLiteral("Sales by region"));
    label->SetCaption(QString());
    label->SetName(QStringLiteral("Heading2"));
    EXPECT_EQ(label->Caption(), QStringLiteral("Heading2"));
}

// A system-data control shows its Text followed by the kind's name in brackets. An expression
// shows "(none)" while its expression is empty, and a data-aware text shows its name until it has
// a data field.
TEST_F(LabelLayoutTest, DesignCaptionsNameWhatPrints)
{
    const struct {
        TQRSysDataType kind;
        const char* text;
        const char* caption;
    } kinds[] = {
        {qrsTime, "", "(Time)"},
        {qrsDate, "On ", "On (Date)"},
        {qrsDateTime, "", "(Date/Time)"},
        {qrsPageNumber, "Page ", "Page (Page#)"},
        {qrsReportTitle, "", "(Report title)"},
        {qrsDetailCount, "of ", "of (Detail count)"},
        {qrsDetailNo, "No. ", "No. (Detail no)"},
    };
    auto* sys = Add<TQRSysData>(QStringLiteral("Sys1"));
    for (const auto& k : kinds) {
        sys->SetText(QString::fromUtf8(k.text));
        sys->SetData(k.kind);
        EXPECT_EQ(sys->Caption(), QString::fromUtf8(k.caption));
        EXPECT_EQ(sys->FormattedLines(), QStringList{QString::fromUtf8(k.caption)});
    }

    auto* expr = Add<TQRExpr>(QStringLiteral("Expr1"));
    EXPECT_EQ(expr->Caption(), QStringLiteral("(none)"));
    expr->SetExpression(QStringLiteral("SUM(Amount)"));
    EXPECT_EQ(expr->Caption(), QStringLiteral("SUM(Amount)"));
    expr->SetExpression(QString());
    EXPECT_EQ(expr->Caption(), QStringLiteral("(none)"));

    auto* field = Add<TQRDBText>(QStringLiteral("Field1"));
    EXPECT_EQ(field->Caption(), QStringLiteral("Field1"));
    field->SetDataField(QStringLiteral("Amount"));
    EXPECT_EQ(field->Caption(), QStringLiteral("Amount"));
}

// With invariant settings the expected separators are fixed. These cases pin 2.675 under "0.00" to
// "2.68", Booleans to True and False, strings and error text unchanged, and infinity to an empty
// text.
TEST_F(LabelLayoutTest, MaskedValuesPrintAsTheExpressionControlFormatsThem)
{
    auto* expr = Add<TQRExpr>(QStringLiteral("Expr1"));
    const struct {
        const char* mask;
        TQREvValue value;
        const char* text;
    } cases[] = {
        {"0.00", TQREvValue::Int(3), "3.00"},
        {"0.00", TQREvValue::Float(2.675), "2.68"},
        {"#,##0", TQREvValue::Float(1234567.4), "1,234,567"},
        {"", TQREvValue::Int(42), "42"},
        {"", TQREvValue::Float(0.5), "0.5"},
        {"0.00", TQREvValue::Boolean(true), "True"},
        {"0.00", TQREvValue::Boolean(false), "False"},
        {"0.00", TQREvValue::String(QStringLiteral("abc")), "abc"},
        {"0.00", TQREvValue::Error(QStringLiteral("Unknown function : X")), "Unknown function : X"},
        {"0.00", TQREvValue::Float(std::numeric_limits<double>::infinity()), ""},
    };
    TFormatSettings saved = FormatSettings();
    FormatSettings() = TFormatSettings::Invariant();
    for (const auto& c : cases) {
        expr->SetMask(QString::fromUtf8(c.mask));
        EXPECT_EQ(expr->ValueText(c.value), QString::fromUtf8(c.text)) << c.mask << " -> " << c.text;
    }
    // EXPECT failures do not leave the loop, so the saved settings are always put back.
    FormatSettings() = saved;
}

// ---------------------------------------------------------------- FontSize

class FontSizeStreamTest : public LabelLayoutTest {
protected:
    // Each call replaces copy_ with a new form, reads the text into it and returns the component
    // named "Title". It gives null if that component is missing or is not a label.
    TQRLabel* ReadBack(const QByteArray& text)
    {
        copy_.Reset(new TForm(nullptr));
        ComponentFromText(text, copy_.Get());
        return dynamic_cast<TQRLabel*>(copy_->FindComponent(QStringLiteral("Title")));
    }
    TOwned<TForm> copy_;
};

// A font size of 14 must appear in the written text. Each case then swaps that entry for another
// stored value and reads the form back.
TEST_F(FontSizeStreamTest, FontSizeIsAlwaysWrittenAndWinsAfterLoading)
{
    auto* label = Add<TQRLabel>(QStringLiteral("Title"));
    label->Font()->SetSize(14);
    const QByteArray text = ComponentToText(form_.Get());
    ASSERT_TRUE(text.contains("FontSize = 14")) << text.toStdString();

    const struct {
        const char* stored;
        int expected;
    } cases[] = {
        {"FontSize = 14", 14},
        {"FontSize = 20", 20},   // the stored size beats the font's height
        {"FontSize = 0", 14},    // nothing to apply
        {"FontSize = -3", 14},
        {"FontSize = 99999", 14},  // damage, not a size
    };
    for (const auto& c : cases) {
        QByteArray changed = text;
        changed.replace("FontSize = 14", c.stored);
        TQRLabel* copy = ReadBack(changed);
        ASSERT_NE(copy, nullptr) << c.stored;
        EXPECT_EQ(copy->Font()->Size(), c.expected) << c.stored;
        // mid(11) skips the eleven characters of "FontSize = ", so StoredFontSize must equal the
        // number as written, even where the font keeps 14.
        EXPECT_EQ(copy->StoredFontSize(), QByteArray(c.stored).mid(11).toInt()) << c.stored;
    }
}

}  // namespace
}  // namespace lum

namespace lum {
namespace {

// ---------------------------------------------------------------- design look

// Dark pixels of image inside [x1, x2) x [y1, y2).
int DarkPixels(const QImage& image, int x1, int x2, int y1, int y2)
{
    // Counts the pixels whose grey level is below 128.
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// Each label is 300 by 40 and is painted at 96 dpi onto a white image. The halves split at x =
// 150, and a 6-pixel margin on every side keeps the corner marks out of the halves. The last check
// only asks that something dark is painted somewhere.
TEST_F(LabelLayoutTest, DesignPaintingPutsTheTextWhereTheAlignmentSays)
{
    const struct {
        const char* sentence;
        TAlignment alignment;
        TBiDiMode biDi;
        bool inLeftHalf;
        bool inRightHalf;
    } cases[] = {
        {"left text in the left half", taLeftJustify, bdLeftToRight, true, false},
        {"right text in the right half", taRightJustify, bdLeftToRight, false, true},
        {"centred text across the middle", taCenter, bdLeftToRight, true, true},
        {"left text read right to left in the right half", taLeftJustify, bdRightToLeft, false, true},
    };
    for (const auto& c : cases) {
        auto* label = new TQRLabel(form_.Get());
        label->SetName(QStringLiteral("P%1").arg(&c - cases));
        label->SetParent(band_);
        label->SetAutoSize(false);
        label->SetBounds(0, 0, 300, 40);
        label->Font()->SetName(QStringLiteral("Arial"));
        label->Font()->SetSize(10);
        label->SetAlignment(c.alignment);
        label->SetBiDiMode(c.biDi);
        label->SetCaption(QStringLiteral("WWW"));
        QImage image(300, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            TPainterCanvas canvas(&image, 96, 96);
            label->Paint(canvas);
            canvas.End();
        }
        // Inside the corner marks.
        EXPECT_EQ(DarkPixels(image, 6, 150, 6, 34) > 0, c.inLeftHalf) << c.sentence;
        EXPECT_EQ(DarkPixels(image, 150, 294, 6, 34) > 0, c.inRightHalf) << c.sentence;
        EXPECT_GT(DarkPixels(image, 0, 300, 0, 40), 0) << c.sentence;
    }
}

TEST_F(LabelLayoutTest, DesignPaintingFillsWithTheColourUnlessTransparent)
{
    auto* label = new TQRLabel(form_.Get());
    label->SetName(QStringLiteral("Coloured"));
    label->SetParent(band_);
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 100, 40);
    label->SetColor(clYellow);
    label->SetCaption(QString());
    for (bool transparent : {false, true}) {
        label->SetTransparent(transparent);
        QImage image(100, 40, QImage::Format_RGB32);
        image.fill(Qt::blue);
        {
            TPainterCanvas canvas(&image, 96, 96);
            label->Paint(canvas);
            canvas.End();
        }
        // The alpha byte is masked off. A transparent label leaves the blue background, and an
        // opaque one fills it with yellow.
        EXPECT_EQ(image.pixel(50, 20) & 0xFFFFFF, transparent ? 0x0000FFu : 0xFFFF00u) << transparent;
    }
}

// ---------------------------------------------------------------- older files

TEST_F(LabelLayoutTest, AnOldDataSourceReferenceGivesItsDataSet)
{
    // The fixture refers to its data through a DataSource entry. Reading it must link the field to
    // the "Sales" component, and writing it back must produce a DataSet entry with no DataSource.
    const QByteArray text = test::ReadFileBytes(test::FixturePath(QStringLiteral("text/obsolete_data_source.txt")));
    ASSERT_FALSE(text.isEmpty());
    TOwned<TForm> copy(new TForm(nullptr));
    ComponentFromText(text, copy.Get());
    auto* field = dynamic_cast<TQRDBText*>(copy->FindComponent(QStringLiteral("Amount1")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->DataSet(), copy->FindComponent(QStringLiteral("Sales")));
    EXPECT_EQ(field->DataField(), QStringLiteral("Amount"));
    // The old name is not written back.
    EXPECT_FALSE(ComponentToText(copy.Get()).contains("DataSource = "));
    EXPECT_TRUE(ComponentToText(copy.Get()).contains("DataSet = Sales"));
}

}  // namespace
}  // namespace lum
