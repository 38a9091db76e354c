// The document through Qt's text document and back: unedited it comes back
// equal; what an editor changes there comes back as the edit.
#include "framework/richedit/qtext_convert.h"

#include "tests/framework/richedit/rich_samples.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(QTextConvert, AnUneditedDocumentComesBackEqual)
{
    // The sample holds every format, character kind and picture, plus empty paragraphs, so all of
    // them must survive the trip.
    const TRichDocument d = test::EveryPartOfTheModel();
    QTextDocument qt;
    ToQTextDocument(d, qt);
    // Each paragraph becomes exactly one Qt block.
    EXPECT_EQ(qt.blockCount(), static_cast<int>(d.Paragraphs().size()));
    TRichDocument back;
    FromQTextDocument(qt, back);
    ASSERT_EQ(back.Paragraphs().size(), d.Paragraphs().size());
    for (size_t i = 0; i < d.Paragraphs().size(); ++i)
        EXPECT_TRUE(back.Paragraphs()[i] == d.Paragraphs()[i]) << "paragraph " << i;
}

TEST(QTextConvert, EditsMadeInQtComeBack)
{
    TRichDocument d;
    d.SetPlainText(QStringLiteral("first\nsecond"));
    QTextDocument qt;
    ToQTextDocument(d, qt);
    // Block 1 is the second paragraph, "second".
    QTextCursor cursor(qt.findBlockByNumber(1));
    QTextBlockFormat block = cursor.blockFormat();
    block.setAlignment(Qt::AlignHCenter);
    block.setLeftMargin(36);  // half an inch
    cursor.setBlockFormat(block);
    // The selection runs from the block's start to its end, so the bold and size reach only the
    // second paragraph.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(13);
    cursor.mergeCharFormat(bold);
    TRichDocument back;
    FromQTextDocument(qt, back);
    ASSERT_EQ(back.Paragraphs().size(), 2u);
    EXPECT_EQ(back.Paragraphs()[1].format.align, TRichAlign::Center);
    // 36 points is 36 × 20 = 720 twips.
    EXPECT_EQ(back.Paragraphs()[1].format.leftIndent, 720);
    EXPECT_TRUE(back.Paragraphs()[1].runs[0].format.bold);
    // 13 points are 26 half points.
    EXPECT_EQ(back.Paragraphs()[1].runs[0].format.halfPoints, 26);
    // The first paragraph was outside the selection and keeps its unbold text.
    EXPECT_FALSE(back.Paragraphs()[0].runs[0].format.bold);
}

}  // namespace
}  // namespace lum
