// Writing RTF: what is written reads back as the same document, for the word
// processor's files and for a document that uses every part of the model.
#include "framework/richedit/rtf_reader.h"
#include "framework/richedit/rtf_writer.h"

#include "tests/framework/richedit/rich_samples.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

class RtfRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(RtfRoundTrip, ReadingTheWrittenFileGivesAnEqualDocument)
{
    const QByteArray bytes = test::ReadFileBytes(test::FixturePath(QLatin1String(GetParam())));
    ASSERT_FALSE(bytes.isEmpty());
    const TRichDocument read = ReadRtf(bytes);
    const QByteArray written = WriteRtf(read);
    const TRichDocument again = ReadRtf(written);
    EXPECT_TRUE(again == read) << written.toStdString();
    EXPECT_EQ(WriteRtf(again), written);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RtfRoundTrip,
                         ::testing::Values("lo_formatting.rtf", "lo_unicode.rtf", "lo_picture.rtf"),
                         [](const auto& testInfo) {
                             return QString::fromLatin1(testInfo.param).section('.', 0, 0).toStdString();
                         });

TEST(RtfWriter, EveryPartOfTheModelReadsBackEqual)
{
    const TRichDocument d = test::EveryPartOfTheModel();
    const QByteArray rtf = WriteRtf(d);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    const TRichDocument again = ReadRtf(rtf);
    ASSERT_EQ(again.Paragraphs().size(), d.Paragraphs().size()) << rtf.toStdString();
    for (size_t i = 0; i < d.Paragraphs().size(); ++i)
        EXPECT_TRUE(again.Paragraphs()[i] == d.Paragraphs()[i]) << "paragraph " << i << "\n" << rtf.toStdString();
}

// A font name is cut to 64 characters; a cut that leaves a blank at its end
// must not make the name change again when it is read back.
TEST(RtfWriter, AFontNameCutAtABlankReadsBackTheSame)
{
    const QByteArray name = QByteArray(63, 'N') + " and more";
    const TRichDocument d = ReadRtf("{\\rtf1{\\fonttbl{\\f0 " + name + ";}}\\f0 text}");
    ASSERT_EQ(d.Paragraphs().size(), 1u);
    EXPECT_EQ(d.Paragraphs()[0].runs[0].format.face, QString(63, QLatin1Char('N')));
    EXPECT_TRUE(ReadRtf(WriteRtf(d)) == d);
}

// Code page 1252 characters are hex escapes; the rest, and everything in a
// font of another character set, is \uN with a question mark after it.
TEST(RtfWriter, WritesCharactersOutside1252AsUnicode)
{
    TRichDocument d;
    d.SetPlainText(QStringLiteral("ä€Ω"));
    const QByteArray rtf = WriteRtf(d);
    EXPECT_TRUE(rtf.contains("\\'e4\\'80\\u937?")) << rtf.toStdString();
    TRichDocument empty;
    EXPECT_TRUE(ReadRtf(WriteRtf(empty)).Paragraphs().empty());
}

}  // namespace
}  // namespace lum
