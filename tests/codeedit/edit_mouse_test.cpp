// The editor and the mouse: pixels to text points, pressing, extending and
// dragging the selection, auto-scroll, double-clicks, the gutter, dragging
// a block inside the editor and files dropped on it.
#include "codeedit_test_support.h"
#include "framework/core/date_time.h"
#include "framework/core/scoped_override.h"
#include "framework/system/scripted_services.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <utility>

namespace lum {
namespace {

using namespace test;

constexpr int kAutoScrollMs = 100;

// The desktop of these tests: a drag starts after 4 pixels, Ctrl as told.
class TMouseDesktop : public TScriptedUiServices {
public:
    int DragDistance() override { return 4; }
};

// An editor that records when it would start a window's drag.
class TDragEdit : public TceCustomEdit {
public:
    using TceCustomEdit::TceCustomEdit;
    int drags = 0;

protected:
    void StartDrag() override { ++drags; }
};

class EditMouse : public ::testing::Test {
protected:
    EditMouse()
    {
        auto desktop = std::make_unique<TMouseDesktop>();
        desktop_ = desktop.get();
        scope_ = std::make_unique<TUiScope>(std::move(desktop));
        edit_.Reset(new TDragEdit(nullptr));
        edit_->SetCellMetrics(std::make_shared<TceFixedCellMetrics>(8, 16));
        edit_->SetScrollBars(ssNone);  // the whole 200 x 150 is text
    }

    // The pixel at the left edge of a text point's cell (gutter 30 + 2).
    static int X(int column) { return 32 + (column - 1) * 8; }
    static int Y(int line) { return (line - 1) * 16 + 4; }

    void Press(int x, int y, TShiftState shift = {}) { edit_->MouseDown(mbLeft, shift + TShiftState{ssLeft}, x, y); }
    void Move(int x, int y) { edit_->MouseMove({ssLeft}, x, y); }
    void Release(int x, int y) { edit_->MouseUp(mbLeft, {}, x, y); }

    TMouseDesktop* desktop_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
    TOwned<TDragEdit> edit_;
};

TEST_F(EditMouse, MapsPixelsToTextPointsAndBack)
{
    edit_->SetText(QStringLiteral("abc"));
    const struct {
        int x;
        int y;
        TPoint point;
    } rows[] = {
        {32, 0, {1, 1}},   // the first cell's left edge
        {35, 5, {1, 1}},   // less than half a cell in
        {36, 5, {2, 1}},   // half a cell rounds up (away from zero)
        {40, 16, {2, 2}},  // a line further down
        {29, 0, {1, 1}},   // less than half a cell left of the text
        {28, 0, {0, 1}},   // half a cell left rounds away from zero too (whoever places the caret clamps)
    };
    for (const auto& r : rows)
        EXPECT_EQ(edit_->PixelsToRowColumn(r.x, r.y), r.point) << r.x << ", " << r.y;
    EXPECT_EQ(edit_->RowColumnToPixels({3, 2}), (TPoint{48, 17}));
    edit_->SetLeftChar(5);
    EXPECT_EQ(edit_->PixelsToRowColumn(32, 0), (TPoint{5, 1}));
    EXPECT_EQ(edit_->RowColumnToPixels({5, 1}), (TPoint{32, 1}));
}

TEST_F(EditMouse, PressPlacesTheCaretAndShiftExtends)
{
    edit_->SetText(QStringLiteral("hello world\nsecond line"));
    Press(X(3), Y(1));
    Release(X(3), Y(1));
    EXPECT_EQ(edit_->CaretXY(), (TPoint{3, 1}));
    EXPECT_FALSE(edit_->SelAvail());
    Press(X(5), Y(2), {ssShift});
    Release(X(5), Y(2));
    EXPECT_EQ(edit_->BlockBegin(), (TPoint{3, 1}));
    EXPECT_EQ(edit_->BlockEnd(), (TPoint{5, 2}));
    // A plain press outside it collapses it.
    Press(X(9), Y(2));
    Release(X(9), Y(2));
    EXPECT_FALSE(edit_->SelAvail());
    EXPECT_EQ(edit_->CaretXY(), (TPoint{9, 2}));
    // Moving with the button down selects from the press.
    Press(X(7), Y(1));
    Move(X(11), Y(1));
    Move(X(12), Y(2));
    Release(X(12), Y(2));
    EXPECT_EQ(edit_->BlockBegin(), (TPoint{7, 1}));
    EXPECT_EQ(edit_->BlockEnd(), (TPoint{12, 2}));
    EXPECT_EQ(edit_->SelText(), QStringLiteral("world\r\nsecond line"));
    // Moving without a press selects nothing.
    edit_->MouseMove({}, X(2), Y(1));
    EXPECT_EQ(edit_->BlockEnd(), (TPoint{12, 2}));
}

TEST_F(EditMouse, APressInTheSelectionDragsItAfterTheDragDistance)
{
    edit_->SetText(QStringLiteral("hello world"));
    edit_->SetBlockBegin({1, 1});
    edit_->SetBlockEnd({6, 1});
    Press(X(3), Y(1));
    EXPECT_TRUE(edit_->SelAvail()) << "the selection stays for the drag";
    Move(X(3) + 3, Y(1));
    EXPECT_EQ(edit_->drags, 0) << "3 pixels is less than the distance";
    EXPECT_EQ(edit_->BlockEnd(), (TPoint{6, 1})) << "and selects nothing";
    Move(X(3), Y(1) + 4);
    EXPECT_EQ(edit_->drags, 1);
    EXPECT_TRUE(edit_->DragStarted());
    Move(X(3), Y(1) + 9);
    EXPECT_EQ(edit_->drags, 1) << "one drag";
    Release(X(3), Y(1));
    EXPECT_EQ(edit_->SelText(), QStringLiteral("hello"));

    // A press in the selection that never became a drag collapses it where
    // the button came up.
    Press(X(3), Y(1));
    Release(X(4), Y(1));
    EXPECT_FALSE(edit_->SelAvail());
    EXPECT_EQ(edit_->CaretXY(), (TPoint{4, 1}));

    // Without ceoDragDropEditing a press in the selection starts a new one.
    edit_->SelectAll();
    edit_->SetOptions(edit_->Options() - TceEditorOptions{ceoDragDropEditing});
    Press(X(3), Y(1));
    EXPECT_FALSE(edit_->SelAvail());
    Release(X(3), Y(1));

    // ReadOnly: no drag, the mouse selects instead.
    edit_->SetOptions(edit_->Options() + TceEditorOptions{ceoDragDropEditing});
    edit_->SetReadOnly(true);
    edit_->SetBlockBegin({1, 1});
    edit_->SetBlockEnd({6, 1});
    Press(X(3), Y(1));
    Move(X(8), Y(1));
    EXPECT_EQ(edit_->drags, 1);
    EXPECT_EQ(edit_->BlockEnd(), (TPoint{8, 1}));
    Release(X(8), Y(1));
}

TEST_F(EditMouse, HoldingTheButtonOutsideScrollsInSteps)
{
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines << QStringLiteral("line %1").arg(i);
    edit_->SetText(lines.join(QLatin1Char('\n')));
    ASSERT_EQ(edit_->LinesInWindow(), 9);
    const TDateTime start = EncodeDate(2024, 3, 1);
    TDateTime now = start;
    const TScopedOverride<TClock> clock(ClockHook(), [&now] { return now; });
    Press(X(2), Y(1));
    // Just below the window: one line now.
    Move(X(2), 150 + 3);
    EXPECT_EQ(edit_->TopLine(), 2);
    EXPECT_EQ(edit_->CaretY(), 10);
    EXPECT_EQ(edit_->BlockEnd(), edit_->CaretXY());
    EXPECT_TRUE(edit_->AutoScrolling());
    // Then every 100 ms by the clock while the mouse stays there: a wake
    // before that waits on, one at the time steps.
    for (const auto& [ms, topLine] : {std::pair{99, 2}, std::pair{100, 3}, std::pair{150, 3}, std::pair{200, 4}}) {
        now = start + ms / kMSecsPerDay;
        edit_->AutoScrollWake();
        EXPECT_EQ(edit_->TopLine(), topLine) << ms << " ms after the first step";
        EXPECT_TRUE(edit_->AutoScrolling());
    }
    // The timer wakes it by itself.
    now += kAutoScrollMs / kMSecsPerDay;
    for (int turn = 0; turn < 1000 && edit_->TopLine() < 5; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(edit_->TopLine(), 5);
    // A clock set back does not stall the steps.
    now -= 1;
    edit_->AutoScrollWake();
    EXPECT_EQ(edit_->TopLine(), 6);
    // More than 9 pixels out: a window at a time.
    Move(X(2), 150 + 20);
    EXPECT_EQ(edit_->TopLine(), 15);
    EXPECT_EQ(edit_->CaretY(), 23);
    edit_->AutoScrollWake();
    EXPECT_EQ(edit_->TopLine(), 15) << "the next step waits";
    // Far out, the next step is due at once.
    Move(X(2), 150 + 50);
    EXPECT_EQ(edit_->TopLine(), 24);
    edit_->AutoScrollWake();
    EXPECT_EQ(edit_->TopLine(), 33);
    // Above the window.
    Move(X(2), -5);
    EXPECT_EQ(edit_->TopLine(), 32);
    Move(X(2), -30);
    EXPECT_EQ(edit_->TopLine(), 23);
    EXPECT_EQ(edit_->CaretY(), 23);
    // Back inside, the steps stop.
    Move(X(2), Y(3));
    EXPECT_FALSE(edit_->AutoScrolling());
    // Sideways: into the gutter, and right of the window.
    edit_->SetLeftChar(20);
    Move(25, Y(1));
    EXPECT_EQ(edit_->LeftChar(), 19);
    Move(5, Y(1));
    EXPECT_EQ(edit_->LeftChar(), 11);
    EXPECT_EQ(edit_->CaretX(), 11);
    Move(200 + 3, Y(1));
    EXPECT_EQ(edit_->LeftChar(), 12);
    EXPECT_EQ(edit_->CaretX(), 12 + edit_->CharsInWindow());
    Release(200, Y(1));
    EXPECT_FALSE(edit_->AutoScrolling());
}

TEST_F(EditMouse, FarOutTheStepsFollowAtOnce)
{
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QString::number(i);
    edit_->SetText(lines.join(QLatin1Char('\n')));
    // The clock stands still: only steps due at once reach the end.
    const TScopedOverride<TClock> clock(ClockHook(), [] { return EncodeDate(2024, 3, 1); });
    Press(X(1), Y(1));
    Move(X(1), 150 + 50);  // 50 pixels out: no waiting between steps
    for (int turn = 0; turn < 1000 && edit_->CaretY() < 300; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(edit_->CaretY(), 300);
    Release(X(1), 150 + 50);
}

TEST_F(EditMouse, DoubleClickSelectsTheWord)
{
    edit_->SetText(QStringLiteral("Dim total_sum = 1"));
    int doubles = 0;
    edit_->OnDblClick = TNotifyEvent::FromFunction([&](TObject*) { ++doubles; });
    TMessage press;
    press.Msg = WM_LBUTTONDOWN;
    press.Pos = {X(7), Y(1)};
    edit_->Dispatch(press);
    TMessage up = press;
    up.Msg = WM_LBUTTONUP;
    edit_->Dispatch(up);
    TMessage dbl = press;
    dbl.Msg = WM_LBUTTONDBLCLK;
    edit_->Dispatch(dbl);
    edit_->Dispatch(up);
    EXPECT_EQ(edit_->SelText(), QStringLiteral("total_sum"));
    EXPECT_EQ(edit_->CaretXY(), (TPoint{14, 1}));
    EXPECT_EQ(doubles, 1);
    // In the gutter only the event fires.
    edit_->SetCaretXY({1, 1});
    edit_->SetBlockBegin({1, 1});
    press.Pos = up.Pos = dbl.Pos = {10, Y(1)};
    edit_->Dispatch(press);
    edit_->Dispatch(up);
    edit_->Dispatch(dbl);
    edit_->Dispatch(up);
    EXPECT_EQ(doubles, 2);
    EXPECT_FALSE(edit_->SelAvail());
}

TEST_F(EditMouse, AGutterClickNamesTheLineAndTheMarkUnderTheMouse)
{
    edit_->SetText(QStringLiteral("a\nb\nc"));
    edit_->SetBookMark(1, 1, 2);
    auto plain = std::make_unique<TMark>();
    plain->SetLine(2);
    TMark* second = edit_->Marks().Add(std::move(plain));
    struct TClick {
        int line;
        TMark* mark;
    };
    std::vector<TClick> clicks;
    edit_->OnGutterClick = TGutterClickEvent::FromFunction([&](TObject*, int, int, int line, TMark* mark) {
        clicks.push_back({line, mark});
    });
    // Glyphs from the left margin (2), 12 pixels each.
    for (int x : {5, 20, 27}) {
        Press(x, Y(2));
        Release(x, Y(2));
    }
    Press(5, Y(1));
    Release(5, Y(1));
    Press(5, Y(5));  // below the last line: nothing
    Release(5, Y(5));
    Press(5, Y(1));
    Release(X(2), Y(1));  // released over the text: no click
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks[0].line, 2);
    EXPECT_EQ(clicks[0].mark, edit_->Bookmark(1));
    EXPECT_EQ(clicks[1].mark, second);
    EXPECT_EQ(clicks[2].mark, nullptr);
    EXPECT_EQ(clicks[3].line, 1);
    EXPECT_EQ(clicks[3].mark, nullptr);
}

TEST_F(EditMouse, DraggingMovesTheBlockAndUndoesInOneStep)
{
    edit_->SetText(QStringLiteral("one two three\nfour"));
    edit_->SetBlockBegin({5, 1});
    edit_->SetBlockEnd({8, 1});  // "two"
    bool accept = false;
    edit_->DragOver(edit_.Get(), X(14), Y(1), dsDragEnter, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(edit_->DragCursor(), crDrag);
    EXPECT_EQ(edit_->CaretXY(), (TPoint{14, 1})) << "the caret shows where it would land";
    edit_->DragDrop(edit_.Get(), X(14), Y(1));
    EXPECT_EQ(LinesOf(*edit_), Split("one  threetwo|four"));
    EXPECT_EQ(Reasons(edit_->UndoList()), (std::vector<int>{crDragDelete, crDragInsert}));
    EXPECT_EQ(edit_->SelText(), QString()) << "no selection after the drop";
    edit_->Undo();
    EXPECT_EQ(LinesOf(*edit_), Split("one two three|four"));
    EXPECT_FALSE(edit_->CanUndo());
    edit_->Redo();
    EXPECT_EQ(LinesOf(*edit_), Split("one  threetwo|four"));
}

TEST_F(EditMouse, ADropKeepsItsPlaceWhenTheMovedBlockWasAboveIt)
{
    const struct {
        const char* text;
        TPoint begin;
        TPoint end;
        TSelectionMode mode;
        TPoint drop;
        const char* lines;
    } rows[] = {
        // On the block's end line after it: the rest of that line moved up.
        {"ab|cdef|gh", {2, 1}, {2, 2}, smNormal, {4, 2}, "adeb|cf|gh"},
        {"ab|cdef|gh", {2, 1}, {2, 2}, smNormal, {5, 2}, "adefb|c|gh"},
        // Below it: the lines moved up.
        {"ab|cdef|gh", {2, 1}, {2, 2}, smNormal, {2, 3}, "adef|gb|ch"},
        // Right of a column block on its lines: the columns moved left.
        {"abcd|efgh", {1, 1}, {3, 2}, smColumn, {4, 2}, "cd|gabh| ef"},
        // Whole lines below.
        {"ab|cd|ef", {1, 1}, {2, 1}, smLine, {1, 3}, "cd|ab|ef"},
    };
    for (const auto& r : rows) {
        edit_->SetText(Text(r.text));
        edit_->SetSelectionMode(r.mode);
        edit_->SetBlockBegin(r.begin);
        edit_->SetBlockEnd(r.end);
        edit_->DragDrop(edit_.Get(), X(r.drop.X), Y(r.drop.Y));
        EXPECT_EQ(LinesOf(*edit_), Split(r.lines)) << r.text << " onto " << r.drop;
        while (edit_->CanUndo())
            edit_->Undo();
        EXPECT_EQ(LinesOf(*edit_), Split(r.text)) << r.text << " onto " << r.drop;
    }
}

TEST_F(EditMouse, CopyingWithCtrlLeavesTheBlockAndUndoesAsOneInsertion)
{
    edit_->SetText(QStringLiteral("one two"));
    edit_->SetBlockBegin({1, 1});
    edit_->SetBlockEnd({4, 1});
    desktop_->SetModifiers(false, true, false);
    bool accept = false;
    edit_->DragOver(edit_.Get(), X(8), Y(1), dsDragMove, accept);
    EXPECT_EQ(edit_->DragCursor(), crMultiDrag);
    edit_->DragDrop(edit_.Get(), X(8), Y(1));
    EXPECT_EQ(LinesOf(*edit_), Split("one twoone"));
    EXPECT_EQ(Reasons(edit_->UndoList()), std::vector<int>{crDragInsert});
    edit_->Undo();
    EXPECT_EQ(LinesOf(*edit_), Split("one two"));
}

TEST_F(EditMouse, ADropOntoTheBlockItselfChangesNothing)
{
    edit_->SetText(QStringLiteral("one two three"));
    edit_->SetBlockBegin({5, 1});
    edit_->SetBlockEnd({8, 1});
    for (int column : {5, 6, 8}) {
        edit_->DragDrop(edit_.Get(), X(column), Y(1));
        EXPECT_EQ(LinesOf(*edit_), Split("one two three"));
        EXPECT_EQ(edit_->SelText(), QStringLiteral("two"));
        EXPECT_FALSE(edit_->CanUndo());
    }
    // Only the editor's own block is taken, and not when ReadOnly.
    TOwned<TceCustomEdit> other = EditorWith(QStringLiteral("x"), {1, 1});
    edit_->DragDrop(other.Get(), X(1), Y(1));
    edit_->SetReadOnly(true);
    edit_->DragDrop(edit_.Get(), X(1), Y(1));
    EXPECT_EQ(LinesOf(*edit_), Split("one two three"));
    bool accept = true;
    edit_->DragOver(other.Get(), X(1), Y(1), dsDragEnter, accept);
    EXPECT_FALSE(accept);
    // Leaving the editor puts the caret back where the press was.
    edit_->SetReadOnly(false);
    Press(X(6), Y(1));
    edit_->DragOver(edit_.Get(), X(12), Y(1), dsDragMove, accept);
    EXPECT_EQ(edit_->CaretX(), 12);
    edit_->DragOver(edit_.Get(), 0, 0, dsDragLeave, accept);
    EXPECT_EQ(edit_->CaretX(), 6);
}

TEST_F(EditMouse, DroppedFilesArriveInOrderWithThePoint)
{
    QStringList got;
    TPoint at;
    edit_->OnDropFiles = TDropFilesEvent::FromFunction([&](TObject*, int x, int y, TStrings* files) {
        got = files->ToStringList();
        at = {x, y};
    });
    const QStringList files = {QStringLiteral("/tmp/b.vbs"), QStringLiteral("/tmp/a.sql"),
                               QStringLiteral("/tmp/") + QString(300, QLatin1Char('n'))};
    edit_->DropFiles(files, {40, 20});
    EXPECT_TRUE(got.isEmpty()) << "only with ceoDropFiles";
    edit_->SetOptions(edit_->Options() + TceEditorOptions{ceoDropFiles});
    edit_->DropFiles(files, {40, 20});
    EXPECT_EQ(got, files) << "long names whole";
    EXPECT_EQ(at, (TPoint{40, 20}));
}

}  // namespace
}  // namespace lum
