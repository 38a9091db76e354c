// The rich-edit control: its Lines as a view of the paragraphs, RTF given as
// lines or text, defaults that follow the font and alignment, and streams.
#include "framework/richedit/rich_edit.h"
#include "framework/richedit/rtf_reader.h"
#include "framework/streams/stream.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(RichEditLines, AreTheParagraphsAsPlainText)
{
    TRichEdit edit(nullptr);
    edit.Lines()->SetText(QStringLiteral("one\ntwo\nthree"));
    ASSERT_EQ(edit.Lines()->Count(), 3);
    EXPECT_EQ(edit.Document().Paragraphs().size(), 3u);
    edit.Lines()->Put(1, QStringLiteral("TWO"));
    edit.Lines()->Insert(0, QStringLiteral("zero"));
    edit.Lines()->Delete(3);
    edit.Lines()->Add(QStringLiteral("last"));
    EXPECT_EQ(edit.Document().PlainText(QStringLiteral("|")), QStringLiteral("zero|one|TWO|last"));
    EXPECT_EQ(edit.Lines()->Text(), QStringLiteral("zero\none\nTWO\nlast\n"));
    EXPECT_THROW(edit.Lines()->Get(4), Exception);
    edit.Lines()->Clear();
    EXPECT_TRUE(edit.Document().Empty());
}

// A changed line keeps the format of the paragraph's first run.
TEST(RichEditLines, APutLineKeepsTheParagraphsFormat)
{
    TRichEdit edit(nullptr);
    edit.Lines()->SetText(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\f0\\b bold\\b0 plain\\par}"));
    edit.Lines()->Put(0, QStringLiteral("changed"));
    const TRichRun& run = edit.Document().Paragraphs()[0].runs.at(0);
    EXPECT_EQ(run.text, QStringLiteral("changed"));
    EXPECT_TRUE(run.format.bold);
    EXPECT_EQ(run.format.face, QStringLiteral("Courier New"));
}

// Lines read one at a time (as from a report file) that spell RTF are read
// as RTF once the last one is in.
TEST(RichEditLines, RtfGivenLineByLineIsReadAsRtf)
{
    TRichEdit edit(nullptr);
    int changes = 0;
    edit.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    edit.Lines()->BeginUpdate();
    edit.Lines()->Add(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"));
    edit.Lines()->Add(QStringLiteral("\\f0\\fs30 big\\par"));
    edit.Lines()->Add(QStringLiteral("second}"));
    edit.Lines()->EndUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit.Document().PlainText(QStringLiteral("|")), QStringLiteral("big|second"));
    EXPECT_EQ(edit.Document().Paragraphs()[0].runs[0].format.halfPoints, 30);
}

// Text without formatting of its own follows the control's font, colour and
// alignment; formatted text keeps its own.
TEST(RichEditDefaults, FollowTheFontAndAlignment)
{
    TRichEdit edit(nullptr);
    edit.Lines()->SetText(QStringLiteral("plain"));
    edit.Lines()->Add(QStringLiteral("more"));
    TRichDocument formatted = ReadRtf(QByteArray("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\qc styled}"));
    edit.Document().Paragraphs().push_back(formatted.Paragraphs()[0]);

    edit.Font()->SetName(QStringLiteral("Courier New"));
    edit.Font()->SetSize(14);
    edit.Font()->SetColor(clRed);
    edit.SetAlignment(taRightJustify);
    const auto& paragraphs = edit.Document().Paragraphs();
    EXPECT_EQ(paragraphs[0].runs[0].format.face, QStringLiteral("Courier New"));
    EXPECT_EQ(paragraphs[0].runs[0].format.halfPoints, 28);
    EXPECT_EQ(paragraphs[0].runs[0].format.color, clRed);
    EXPECT_EQ(paragraphs[1].format.align, TRichAlign::Right);
    EXPECT_EQ(paragraphs[2].runs[0].format.face, QStringLiteral("Times New Roman"));
    EXPECT_EQ(paragraphs[2].format.align, TRichAlign::Center);
    // New lines take the new defaults.
    edit.Lines()->Add(QStringLiteral("new"));
    EXPECT_EQ(paragraphs[3].runs[0].format.face, QStringLiteral("Courier New"));
    EXPECT_EQ(paragraphs[3].format.align, TRichAlign::Right);
}

// Streams carry RTF, or plain text with PlainText; RTF saved reads back equal.
TEST(RichEditStreams, SaveAndLoadRtfOrPlainText)
{
    TRichEdit edit(nullptr);
    edit.Lines()->SetText(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b bold\\b0  Ω\\par x}"));
    TMemoryStream stream;
    edit.SaveToStream(stream);
    EXPECT_TRUE(stream.Bytes().startsWith("{\\rtf1"));
    TRichEdit other(nullptr);
    stream.SetPosition(0);
    other.LoadFromStream(stream);
    EXPECT_TRUE(other.Document() == edit.Document());

    edit.SetPlainText(true);
    TMemoryStream plain;
    edit.SaveToStream(plain);
    EXPECT_EQ(QString::fromUtf8(plain.Bytes()), QStringLiteral("bold Ω\r\nx"));
    plain.SetPosition(0);
    other.SetPlainText(true);
    other.LoadFromStream(plain);
    EXPECT_EQ(other.Document().PlainText(QStringLiteral("|")), QStringLiteral("bold Ω|x"));
    EXPECT_FALSE(other.Document().Paragraphs()[0].runs[0].format.bold);
}

}  // namespace
}  // namespace lum
