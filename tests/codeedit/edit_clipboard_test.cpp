// The editor and the clipboard: the bytes of its block, pasting each kind
// of block (also between two editors through the system clipboard), plain
// text from elsewhere, and the two failures.
#include "codeedit/ce_errors.h"
#include "codeedit/edit_clipboard.h"
#include "codeedit_test_support.h"
#include "framework/system/clipboard.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

using namespace test;

TEST(EditClipboard, ACopyPlacesTheTextAndTheBlockWithItsMode)
{
    // The caret is at {4, 3} and the block runs from {2, 1} to {4, 3}, which in column mode means
    // columns 2 and 3 of each line.
    TOwned<TceCustomEdit> edit = EditorWith(Text("abcd|ef|ghij"), {4, 3}, {2, 1}, {4, 3});
    auto clipboard = std::make_shared<TceMemoryClipboard>();
    edit->SetClipboard(clipboard);
    edit->SetSelectionMode(smColumn);
    edit->CopyToClipboard();
    // Columns 2 and 3 of each line, blank-padded: mode byte 1, the text,
    // a zero byte.
    EXPECT_EQ(clipboard->AsText(), QStringLiteral("bc\r\nf \r\nhi"));
    // 12 bytes are mode 1, ten characters of text and the zero; the literal is split so that
    // "\x01" does not swallow the hex digits b and c.
    EXPECT_EQ(clipboard->GetBytes(kceBlockFormat),
              QByteArray("\x01"
                         "bc\r\nf \r\nhi\0",
                         12));

    edit->SetSelectionMode(smLine);
    edit->CopyToClipboard();
    EXPECT_EQ(clipboard->GetBytes(kceBlockFormat),
              QByteArray("\x02"
                         "abcd\r\nef\r\nghij\0",
                         16));
    // Characters outside any 8-bit code page travel as UTF-8.
    edit->SetText(QStringLiteral("\u20ac \u00e9"));
    edit->SetSelectionMode(smNormal);
    edit->SelectAll();
    edit->CopyToClipboard();
    // 8 bytes: mode 0, three for the euro sign, the space, two for e-acute and the zero; the
    // explicit length is needed because the data starts with a zero byte.
    EXPECT_EQ(clipboard->GetBytes(kceBlockFormat), QByteArray("\x00\xe2\x82\xac \xc3\xa9\0", 8));
    EXPECT_EQ(clipboard->AsText(), QStringLiteral("\u20ac \u00e9"));

    // Without a selection nothing is copied.
    clipboard->SetAsText(QStringLiteral("kept"));
    // With the block collapsed onto the caret there is no selection, so the earlier text must stay
    // on the clipboard.
    edit->SetBlockBegin({1, 1});
    edit->CopyToClipboard();
    EXPECT_EQ(clipboard->AsText(), QStringLiteral("kept"));
}

TEST(EditClipboard, AColumnBlockPastesAsAColumnInAnotherEditorWhateverItsMode)
{
    // Two editors in one program, through the system clipboard.
    TOwned<TceCustomEdit> source = EditorWith(Text("abcd|efgh|ijkl"), {4, 3}, {2, 1}, {4, 3});
    source->SetSelectionMode(smColumn);
    source->CopyToClipboard();
    // The source got no clipboard of its own, so the copy must reach the shared Clipboard() that
    // the target, also without one, reads.
    EXPECT_TRUE(Clipboard().HasFormat(kceBlockFormat));

    TOwned<TceCustomEdit> target = EditorWith(Text("1234|5678"), {3, 1});
    ASSERT_EQ(target->SelectionMode(), smNormal);
    ASSERT_TRUE(target->CanPaste());
    target->PasteFromClipboard();
    // "bc", "fg" and "jk" go in at column 3; the target has only two lines, so a third is added
    // and padded with two blanks to reach that column.
    EXPECT_EQ(LinesOf(*target), Split("12bc34|56fg78|  jk"));
    EXPECT_EQ(target->CaretXY(), (TPoint{3, 3})) << "the block's left column, below its last line";
    // The whole column paste is a single crPaste record, which the one Undo below removes.
    EXPECT_EQ(Reasons(target->UndoList()), std::vector<int>{crPaste});
    EXPECT_EQ(target->SelectionMode(), smNormal);
    target->Undo();
    EXPECT_EQ(LinesOf(*target), Split("1234|5678"));
}

TEST(EditClipboard, ALineBlockAtColumnOneInsertsWholeLines)
{
    auto clipboard = std::make_shared<TceMemoryClipboard>();
    TOwned<TceCustomEdit> source = EditorWith(Text("one|two|three"), {2, 2}, {2, 1}, {2, 2});
    source->SetClipboard(clipboard);
    source->SetSelectionMode(smLine);
    source->CopyToClipboard();

    TOwned<TceCustomEdit> target = EditorWith(Text("a|b"), {1, 2});
    target->SetClipboard(clipboard);
    target->PasteFromClipboard();
    EXPECT_EQ(LinesOf(*target), Split("a|one|two|b"));
    EXPECT_EQ(target->CaretXY(), (TPoint{1, 4}));
    // Anywhere in the line the lines still go above it.
    target->SetCaretXY({2, 4});
    target->PasteFromClipboard();
    EXPECT_EQ(LinesOf(*target), Split("a|one|two|one|two|b"));
    // Each paste is its own undo step, so two Undos return to the start.
    target->Undo();
    target->Undo();
    EXPECT_EQ(LinesOf(*target), Split("a|b"));
}

TEST(EditClipboard, PlainTextPastesAsAStreamOverTheSelection)
{
    auto clipboard = std::make_shared<TceMemoryClipboard>();
    clipboard->SetAsText(QStringLiteral("X\nY"));
    TOwned<TceCustomEdit> edit = EditorWith(Text("abcd|efgh"), {3, 2}, {2, 1}, {3, 2});
    edit->SetClipboard(clipboard);
    edit->SetSelectionMode(smColumn);  // the mode of the selection, not of the paste
    edit->PasteFromClipboard();
    EXPECT_EQ(LinesOf(*edit), Split("acd|eX|Ygh"));
    // Two records, yet the single Undo below reverts both and restores the column selection.
    EXPECT_EQ(Reasons(edit->UndoList()), (std::vector<int>{crSelectionReplaced, crPaste}));
    edit->Undo();
    EXPECT_EQ(LinesOf(*edit), Split("abcd|efgh")) << "in one step";
    EXPECT_EQ(edit->SelText(), QStringLiteral("b\r\nf"));

    // A block of a mode the editor does not know pastes as plain text.
    clipboard->SetContent(QStringLiteral("P\r\nQ"), {{kceBlockFormat, QByteArray("\x07P\r\nQ\0", 6)}});
    edit->SetSelectionMode(smNormal);
    edit->SetCaretXY({1, 1});
    // Setting the block begin onto the caret drops the selection, so the paste goes in at the
    // start of the text.
    edit->SetBlockBegin({1, 1});
    edit->PasteFromClipboard();
    EXPECT_EQ(LinesOf(*edit), Split("P|Qabcd|efgh"));
}

TEST(EditClipboard, CutRecordsOneDeleteAndPasteWithNothingChangesNothing)
{
    auto clipboard = std::make_shared<TceMemoryClipboard>();
    TOwned<TceCustomEdit> edit = EditorWith(Text("abcdef"), {2, 1}, {5, 1}, {2, 1});
    edit->SetClipboard(clipboard);
    // The block runs backwards from column 5 to column 2, so the cut removes "bcd".
    edit->CutToClipboard();
    EXPECT_EQ(LinesOf(*edit), Split("aef"));
    EXPECT_EQ(clipboard->AsText(), QStringLiteral("bcd"));
    EXPECT_EQ(Reasons(edit->UndoList()), std::vector<int>{crDelete});
    edit->Undo();
    EXPECT_EQ(LinesOf(*edit), Split("abcdef"));
    EXPECT_EQ(edit->BlockBegin(), (TPoint{5, 1})) << "the selection comes back as it was made";
    EXPECT_EQ(edit->BlockEnd(), (TPoint{2, 1}));

    // An empty text with only an unknown format gives nothing to paste.
    clipboard->SetContent(QString(), {{QStringLiteral("other"), QByteArray("x")}});
    EXPECT_FALSE(edit->CanPaste());
    edit->PasteFromClipboard();
    EXPECT_EQ(LinesOf(*edit), Split("abcdef"));
}

// A clipboard that refuses every write.
class TBrokenClipboard : public TceMemoryClipboard {
public:
    // Every write through SetContent throws, so the test can check how the editor turns this into
    // its own error.
    void SetContent(const QString&, const std::map<QString, QByteArray>&) override
    {
        throw EInvalidOperation(QStringLiteral("no clipboard"));
    }
};

TEST(EditClipboard, FailuresRaiseTheEditorsErrorsAndChangeNothing)
{
    TOwned<TceCustomEdit> edit = EditorWith(Text("abcdef"), {4, 1}, {1, 1}, {4, 1});
    edit->SetClipboard(std::make_shared<TBrokenClipboard>());
    try {
        // The cut goes through the command processor; its copy step fails before anything is
        // deleted.
        edit->CommandProcessor(ecCut, QChar(), nullptr);
        FAIL() << "the copy failed";
    } catch (const EceEditError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Clipboard copy operation failed"));
    }
    EXPECT_EQ(LinesOf(*edit), Split("abcdef")) << "nothing cut when nothing was copied";
    // No undo record is left either.
    EXPECT_FALSE(edit->CanUndo());

    // A block without even its mode byte cannot be read.
    auto clipboard = std::make_shared<TceMemoryClipboard>();
    // Empty block bytes cannot be decoded, as the last test shows, so this paste fails even though
    // plain text is present.
    clipboard->SetContent(QStringLiteral("text"), {{kceBlockFormat, QByteArray()}});
    edit->SetClipboard(clipboard);
    try {
        edit->PasteFromClipboard();
        FAIL() << "the paste failed";
    } catch (const EceEditError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Clipboard paste operation failed."));
    }
    EXPECT_EQ(LinesOf(*edit), Split("abcdef"));
}

TEST(EditClipboard, BlocksDecodeToTheirModeAndText)
{
    int mode = -1;
    QString text;
    EXPECT_FALSE(DecodeClipboardBlock(QByteArray(), mode, text));
    // 10 bytes: mode 2, "a\r\nb", the zero and "junk"; decoding stops at the zero.
    ASSERT_TRUE(DecodeClipboardBlock(QByteArray("\x02"
                                                "a\r\nb\0junk",
                                                10),
                                     mode, text));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(text, QStringLiteral("a\r\nb")) << "up to the zero byte";
    // A round trip: smColumn encodes as mode 1, and the non-ASCII character survives encoding and
    // decoding.
    ASSERT_TRUE(DecodeClipboardBlock(EncodeClipboardBlock(smColumn, QStringLiteral("\u00e9")), mode, text));
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(text, QStringLiteral("\u00e9"));
}

}  // namespace
}  // namespace lum
