// TceCustomEdit: the command processor, the caret movements, scrolling,
// modes, bracket matching, bookmarks and the standard edit actions. The
// commands that change the text are in edit_typing.
#include "codeedit/custom_edit.h"

#include "codeedit/edit_internal.h"
#include "codeedit/tab_expansion.h"

#include <algorithm>

namespace lum {

using namespace ce;

namespace {

// Commands that change the text: none of them runs while ReadOnly.
bool IsEditingCommand(TceEditorCommand c)
{
    // These ranges rely on the enum order; ecShiftTab is listed too, so read-only mode also blocks
    // it, even though ExecuteCommand does nothing with it.
    return (c >= ecDeleteLastChar && c <= ecChar) || c == ecUndo || c == ecRedo || c == ecCut || c == ecPaste ||
        c == ecBlockIndent || c == ecBlockUnindent || c == ecTab || c == ecShiftTab;
}

// Each opening bracket sits at an even index with its closing partner right after it;
// FindMatchingBracket relies on this layout.
const QString kBrackets = QStringLiteral("()[]{}");

}  // namespace

void TceCustomEdit::DoOnProcessCommand(TceEditorCommand& command, QChar& aChar, void* data)
{
    // command and aChar are passed by reference, so CommandProcessor acts on whatever values they
    // hold after the handler returns; a command set to ecNone stops there.
    if (command >= ecUserFirst) {
        if (OnProcessUserCommand)
            OnProcessUserCommand(this, command, aChar, data);
    } else if (OnProcessCommand) {
        OnProcessCommand(this, command, aChar, data);
    }
}

void TceCustomEdit::CommandProcessor(TceEditorCommand command, QChar aChar, void* data)
{
    DoOnProcessCommand(command, aChar, data);
    // User commands exist only for their event.
    if (command == ecNone || command >= ecUserFirst)
        return;
    // done starts true, so an editing command blocked by ReadOnly still fires OnCommandDone.
    bool done = true;
    {
        // The paint lock covers only the execution and is released before OnCommandDone runs.
        TcePaintLock lock(*this);
        if (!(readOnly_ && IsEditingCommand(command)))
            done = ExecuteCommand(command, aChar, data);
    }
    if (done && OnCommandDone)
        OnCommandDone(this);
}

bool TceCustomEdit::ExecuteCommand(TceEditorCommand command, QChar aChar, void* data)
{
    const bool select = command >= ecSelLeft && command <= ecSelGotoXY;
    // This relies on each ecSel command being its plain movement shifted by ecSelection: ecSelLeft
    // minus ecSelection gives ecLeft, with select set.
    const TceEditorCommand move = select ? static_cast<TceEditorCommand>(command - ecSelection) : command;
    if (move >= ecLeft && move <= ecGotoXY) {
        // With half-page scrolling, a 25-line window moves 12 lines, because 25 >> 1 is 12.
        const int lines = options_.Contains(ceoHalfPageScroll) ? linesInWindow_ >> 1 : linesInWindow_;
        switch (move) {
        case ecLeft: MoveCaretHorz(-1, select); break;
        case ecRight: MoveCaretHorz(1, select); break;
        case ecUp: MoveCaretVert(-1, select); break;
        case ecDown: MoveCaretVert(1, select); break;
        case ecWordLeft: MoveCaretAndSelection(caret_, PrevWordPos(), select); break;
        case ecWordRight: MoveCaretAndSelection(caret_, NextWordPos(), select); break;
        case ecLineStart: MoveCaretAndSelection(caret_, {1, caret_.Y}, select); break;
        case ecLineEnd: MoveCaretAndSelection(caret_, {Length(LineText()) + 1, caret_.Y}, select); break;
        case ecPageUp: MoveCaretVert(-lines, select); break;
        case ecPageDown: MoveCaretVert(lines, select); break;
        case ecPageLeft: MoveCaretHorz(-charsInWindow_, select); break;
        case ecPageRight: MoveCaretHorz(charsInWindow_, select); break;
        case ecPageTop: MoveCaretAndSelection(caret_, {caret_.X, topLine_}, select); break;
        case ecPageBottom:
            // Clamped so that on a short text the caret stops on the last line instead of below
            // it.
            MoveCaretAndSelection(caret_, {caret_.X, std::min(topLine_ + linesInWindow_ - 1, LineCount())}, select);
            break;
        case ecEditorTop: MoveCaretAndSelection(caret_, {1, 1}, select); break;
        case ecEditorBottom:
            MoveCaretAndSelection(caret_, {DisplayLength(LineCount()) + 1, LineCount()}, select);
            break;
        case ecGotoXY:
            // A null data pointer moves nothing, but the command still counts as done.
            if (data)
                MoveCaretAndSelection(caret_, *static_cast<const TPoint*>(data), select);
            break;
        default: break;
        }
        return true;
    }
    if (command >= ecGotoMarker0 && command <= ecGotoMarker9) {
        // With bookmark keys disabled, the command is still consumed and reported as done.
        if (bookMarkOptions_->EnableKeys())
            GotoBookMark(command - ecGotoMarker0);
        return true;
    }
    if (command >= ecSetMarker0 && command <= ecSetMarker9) {
        if (bookMarkOptions_->EnableKeys())
            SetMarkerCommand(command - ecSetMarker0);
        return true;
    }
    switch (command) {
    case ecSelectAll: SelectAll(); break;
    // done is the negation of DoDeleteLastChar's result, so a true from it suppresses
    // OnCommandDone.
    case ecDeleteLastChar: return !DoDeleteLastChar();
    case ecDeleteChar: return !DoDeleteChar();
    case ecDeleteWord:
        // Skipped when NextWordPos returns the caret itself, for example at the end of the last
        // line.
        if (const TPoint to = NextWordPos(); to != caret_)
            DeleteRange(caret_, to, crDeleteForward);
        break;
    case ecDeleteLastWord:
        // The backward word deletion is recorded with crDeleteForward, the same kind as
        // ecDeleteWord.
        if (const TPoint from = PrevWordPos(); from != caret_)
            DeleteRange(from, caret_, crDeleteForward);
        break;
    case ecDeleteBOL: DeleteRange({1, caret_.Y}, caret_, crDelete); break;
    case ecDeleteEOL: DeleteRange(caret_, {Length(LineText()) + 1, caret_.Y}, crDeleteForward); break;
    case ecDeleteLine: DoDeleteLine(); break;
    case ecClearAll: ClearAll(); break;
    case ecLineBreak: DoLineBreak(false); break;
    case ecInsertLine: DoLineBreak(true); break;
    case ecChar: DoChar(aChar); break;
    case ecUndo: Undo(); break;
    case ecRedo: Redo(); break;
    case ecCut:
        if (SelAvail())
            CutToClipboard();
        break;
    case ecCopy: CopyToClipboard(); break;
    case ecPaste: PasteFromClipboard(); break;
    case ecScrollUp:
    case ecScrollDown:
    case ecScrollLeft:
    case ecScrollRight: ScrollCommand(command); break;
    case ecInsertMode: SetInsertMode(true); break;
    case ecOverwriteMode: SetInsertMode(false); break;
    case ecToggleMode: SetInsertMode(!insertMode_); break;
    case ecNormalSelect: SetSelectionMode(smNormal); break;
    case ecColumnSelect: SetSelectionMode(smColumn); break;
    case ecLineSelect: SetSelectionMode(smLine); break;
    case ecBlockIndent: DoBlockIndent(); break;
    case ecBlockUnindent: DoBlockUnindent(); break;
    case ecTab: DoTabKey(); break;
    case ecMatchBracket: FindMatchingBracket(); break;
    default: break;  // ecShiftTab, ecImeStr: nothing
    }
    return true;
}

// ---- Movement

void TceCustomEdit::MoveCaretAndSelection(TPoint before, TPoint after, bool select)
{
    // The selection and caret updates happen under one paint lock.
    TcePaintLock lock(*this);
    if (select) {
        // The old caret becomes the anchor only when there is no selection yet; otherwise the
        // existing block begin stays and only the end follows the caret.
        if (!SelAvail())
            SetBlockBegin(before);
        SetBlockEnd(after);
    } else {
        // Without select, only the block begin is moved, to the new caret position.
        SetBlockBegin(after);
    }
    SetCaretXY(after);
}

void TceCustomEdit::MoveCaretHorz(int dx, bool select)
{
    TPoint to = caret_;
    const int length = Length(LineText());
    // Without room past the line end the caret wraps between lines.
    const bool wrap = !options_.Contains(ceoScrollPastEol);
    if (wrap && dx < 0 && caret_.X == 1 && caret_.Y > 1) {
        to = {DisplayLength(caret_.Y - 1) + 1, caret_.Y - 1};
    } else if (wrap && dx > 0 && caret_.X > length && caret_.Y < LineCount()) {
        to = {1, caret_.Y + 1};
    } else {
        // Column 1 is the floor. With wrapping, movement to the right stops one past the line end:
        // with length 10, X 8 and dx 5, the 13 becomes 11. With ceoScrollPastEol there is no right
        // limit.
        to.X = std::max(1, caret_.X + dx);
        if (dx > 0 && wrap)
            to.X = std::min(to.X, length + 1);
    }
    MoveCaretAndSelection(caret_, to, select);
}

void TceCustomEdit::MoveCaretVert(int dy, bool select)
{
    // Only Y is clamped to the text; X is kept even where it lies beyond the target line's end.
    const TPoint to{caret_.X, std::clamp(caret_.Y + dy, 1, LineCount())};
    MoveCaretAndSelection(caret_, to, select);
}

TPoint TceCustomEdit::NextWordPos() const
{
    const QString line = LineText();
    const int length = Length(line);
    int x = caret_.X;
    // Trace for "foo bar" with the caret at X 2: i starts at 1 on 'o', skips the word to the space
    // at 3, then skips separators to 'b' at 4, and the result is column 5.
    if (x < length) {
        int i = x - 1;
        if (IsWordChar(line[i]))
            while (i < length && IsWordChar(line[i]))
                ++i;
        while (i < length && !IsWordChar(line[i]))
            ++i;
        return {i + 1, caret_.Y};  // the end of the line when no word follows
    }
    // From the last character onward, the caret goes to the first word character of the next line,
    // or to column 1 if that line has none.
    if (caret_.Y < LineCount()) {
        const QString next = ExpandedLine(caret_.Y + 1);
        int i = 0;
        while (i < Length(next) && !IsWordChar(next[i]))
            ++i;
        return {i < Length(next) ? i + 1 : 1, caret_.Y + 1};
    }
    return caret_;
}

TPoint TceCustomEdit::PrevWordPos() const
{
    const QString line = LineText();
    // X is capped at the line length plus one, so a caret past the line end acts as if it sat at
    // the end: in "foo bar" from X 8, the result is column 5.
    int x = std::min(caret_.X, Length(line) + 1);
    if (x > 1) {
        // Back over separators to the previous word, then to its start.
        int i = x - 1;  // characters before the caret
        while (i > 0 && !IsWordChar(line[i - 1]))
            --i;
        // When only separators lie before the caret, it goes to the end of the previous line, or
        // to column 1 on the first line.
        if (i == 0) {
            if (caret_.Y > 1)
                return {DisplayLength(caret_.Y - 1) + 1, caret_.Y - 1};
            return {1, caret_.Y};
        }
        while (i > 0 && IsWordChar(line[i - 1]))
            --i;
        return {i + 1, caret_.Y};
    }
    if (caret_.Y > 1)
        return {DisplayLength(caret_.Y - 1) + 1, caret_.Y - 1};
    return {x, caret_.Y};
}

int TceCustomEdit::LeftSpaces(const QString& line) const
{
    // Without auto-indent the count is 0; with it, every leading character coded 1 to 32, such as
    // space and tab, counts.
    if (!options_.Contains(ceoAutoIndent))
        return 0;
    int n = 0;
    while (n < Length(line) && line[n].unicode() >= 1 && line[n].unicode() <= 32)
        ++n;
    return n;
}

void TceCustomEdit::ScrollCommand(TceEditorCommand command)
{
    switch (command) {
    case ecScrollUp:
        SetTopLine(topLine_ - 1);
        // SetTopLine may clamp, so the check compares against topLine_ after the call and pulls
        // the caret up onto the last visible line.
        if (caret_.Y > topLine_ + linesInWindow_ - 1)
            SetCaretY(topLine_ + linesInWindow_ - 1);
        break;
    case ecScrollDown:
        SetTopLine(topLine_ + 1);
        if (caret_.Y < topLine_)
            SetCaretY(topLine_);
        break;
    case ecScrollLeft:
        SetLeftChar(leftChar_ - 1);
        // The same rule applies horizontally: the caret is pulled back inside the visible columns
        // after the scroll.
        if (caret_.X > leftChar_ + charsInWindow_)
            SetCaretX(leftChar_ + charsInWindow_);
        break;
    case ecScrollRight:
        SetLeftChar(leftChar_ + 1);
        if (caret_.X < leftChar_)
            SetCaretX(leftChar_);
        break;
    default: break;
    }
}

void TceCustomEdit::FindMatchingBracket()
{
    const QString line = LineText();
    const int at = caret_.X - 1;
    if (at >= Length(line))
        return;
    const int which = static_cast<int>(kBrackets.indexOf(line[at]));
    if (which < 0)
        return;
    // Clearing or setting the low bit picks the pair: '[' at index 2 gives '[' and ']' and scans
    // forward, while ')' at index 1 gives '(' and ')' and scans backward.
    const QChar open = kBrackets[which & ~1];
    const QChar close = kBrackets[which | 1];
    const bool forward = (which & 1) == 0;
    // depth counts nested brackets of the same kind only; the other bracket kinds are ignored.
    int depth = 0;
    int y = caret_.Y;
    QString text = line;
    int i = forward ? at + 1 : at - 1;
    for (;;) {
        if (forward ? i >= Length(text) : i < 0) {
            y += forward ? 1 : -1;
            // Running off either end of the text leaves the caret where it was.
            if (y < 1 || y > LineCount())
                return;  // no match
            text = ExpandedLine(y);
            // A backward scan starts at the last character of the previous line; an empty line
            // gives -1 or 0 and moves on to the next line at once.
            i = forward ? 0 : Length(text) - 1;
            continue;
        }
        const QChar c = text[i];
        if (c == (forward ? open : close)) {
            ++depth;
        } else if (c == (forward ? close : open)) {
            if (depth == 0) {
                SetCaretXY({i + 1, y});
                return;
            }
            --depth;
        }
        i += forward ? 1 : -1;
    }
}

// ---- Bookmarks

void TceCustomEdit::SetBookMark(int n, int column, int line)
{
    // A number outside 0 to 9 or a line outside the text places nothing.
    if (n < 0 || n > 9 || line < 1 || line > LineCount())
        return;
    auto made = std::make_unique<TMark>();
    made->SetLine(line);
    made->SetColumn(column);
    made->SetImageIndex(n);
    made->SetBookmarkNumber(n);
    made->SetVisible(true);
    made->SetInternalImage(true);  // no image list of bookmark glyphs yet
    TMark* mark = made.get();
    if (OnPlaceBookmark)
        OnPlaceBookmark(this, mark);
    if (!mark)
        return;
    // Whatever mark holds after the handler decides the outcome: null cancels, and a different
    // pointer is adopted by a unique_ptr while the mark made here is freed when made goes out of
    // scope.
    std::unique_ptr<TMark> placed = mark == made.get() ? std::move(made) : std::unique_ptr<TMark>(mark);
    // One bookmark per line; the old bookmark n goes wherever it was.
    for (int i = 0; i < static_cast<int>(bookmarks_.size()); ++i) {
        TMark* other = bookmarks_[static_cast<size_t>(i)];
        if (other && other != mark && (other->Line() == placed->Line() || i == n))
            ClearBookMark(i);
    }
    // marks_ takes ownership of the mark, and slot n keeps the pointer that Add returns.
    bookmarks_[static_cast<size_t>(n)] = marks_.Add(std::move(placed));
}

void TceCustomEdit::ClearBookMark(int n)
{
    TMark* mark = Bookmark(n);
    if (!mark)
        return;
    // The slot is cleared before marks_.Remove, so it does not keep the removed pointer.
    bookmarks_[static_cast<size_t>(n)] = nullptr;
    marks_.Remove(mark);
}

void TceCustomEdit::GotoBookMark(int n)
{
    // A bookmark whose line now lies outside the text is ignored.
    if (const TMark* mark = Bookmark(n); mark && mark->Line() >= 1 && mark->Line() <= LineCount())
        SetCaretXY({mark->Column(), mark->Line()});
}

void TceCustomEdit::SetMarkerCommand(int n)
{
    // The key toggles the bookmark on the caret line and moves it from another.
    if (const TMark* mark = Bookmark(n)) {
        const bool otherLine = mark->Line() != caret_.Y;
        ClearBookMark(n);
        if (otherLine)
            SetBookMark(n, caret_.X, caret_.Y);
    } else {
        SetBookMark(n, caret_.X, caret_.Y);
    }
}

// ---- Standard edit actions

bool TceCustomEdit::EditActionEnabled(TceEditAction action) const
{
    // An editor without focus enables none of the actions.
    if (!Focused())
        return false;
    switch (action) {
    case eaEditCut: return SelAvail() && !readOnly_;
    case eaEditCopy: return SelAvail();
    case eaEditPaste: return CanPaste() && !readOnly_;
    case eaEditDelete: return !readOnly_;
    case eaEditUndo: return CanUndo() && !readOnly_;
    case eaEditSelectAll: return true;
    }
    // Reached only for a value outside the listed actions.
    return false;
}

bool TceCustomEdit::ExecuteEditAction(TceEditAction action)
{
    // The table is indexed by the action value, so it must follow the order of TceEditAction from
    // cut to select-all. Read-only blocking happens in CommandProcessor, not here, so this
    // function always returns true.
    static const TceEditorCommand commands[] = {ecCut, ecCopy, ecPaste, ecDeleteChar, ecUndo, ecSelectAll};
    CommandProcessor(commands[action], QChar(), nullptr);
    return true;
}

}  // namespace lum
