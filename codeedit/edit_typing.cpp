// TceCustomEdit: the commands that change the text (typing, line breaks,
// the deletes, Tab and the block indents) and how they record undo
// entries. Every deletion records the range the removed text held, so that
// undo puts it back there and redo removes exactly it again.
#include "codeedit/custom_edit.h"

#include "codeedit/edit_internal.h"
#include "codeedit/tab_expansion.h"

#include <algorithm>

namespace lum {

using namespace ce;

namespace {

// Every character from the blank up except DEL, the C1 controls and halves
// of surrogate pairs: a column holds one character.
bool IsTypable(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 32 && u != 127 && !(u >= 0x80 && u <= 0x9F) && !c.isSurrogate();
}

// The lines a block indent or unindent acts on: those of the selection, but
// not the last when the selection ends at its column 1. False when there is
// no selection or no such line.
bool BlockLines(const TceCustomEdit& edit, TPoint& start, TPoint& end, int& last)
{
    if (!edit.SelAvail())
        return false;
    start = edit.SelStart();
    end = edit.SelEnd();
    last = end.X == 1 ? end.Y - 1 : end.Y;
    return last >= start.Y;
}

}  // namespace

// ---- Recording

void TceCustomEdit::RecordChange(TChangeReason reason, TPoint start, TPoint end, const QString& text,
                                 TSelectionMode mode, bool overwrite)
{
    TUndoItem item{reason, start, end, text, mode};
    item.overwrite = overwrite;
    undoList_.Add(std::move(item));
}

void TceCustomEdit::RecordInsertion(TChangeReason reason, TPoint start, TSelectionMode mode, int linesBefore)
{
    // Whole lines went in at column 1 of the start line; as a stream from
    // there to the caret they undo exactly, also a single empty line.
    TUndoItem item{reason, mode == smLine ? TPoint{1, start.Y} : start, caret_, QString(),
                   mode == smLine ? smNormal : mode};
    if (mode == smColumn)
        item.appended = std::max(0, LineCount() - linesBefore);
    undoList_.Add(std::move(item));
}

void TceCustomEdit::InsertAt(TPoint point, TSelectionMode mode, const QString& text)
{
    SetCaretXY(point);
    CollapseAtCaret();
    SetSelTextPrimitive(mode, text);
}

void TceCustomEdit::Select(TPoint a, TPoint b)
{
    const bool noSelection = options_.Contains(ceoNoSelection);
    options_.Exclude(ceoNoSelection);
    SetBlockBegin(a);
    SetBlockEnd(b);
    if (noSelection)
        options_.Include(ceoNoSelection);
}

bool TceCustomEdit::ForceScrollPastEol()
{
    const bool wasOn = options_.Contains(ceoScrollPastEol);
    options_.Include(ceoScrollPastEol);
    return wasOn;
}

void TceCustomEdit::RestoreScrollPastEol(bool wasOn)
{
    if (!wasOn)
        SetOptions(options_ - TceEditorOptions{ceoScrollPastEol});
}

bool TceCustomEdit::DeleteSelectionRecorded(TChangeReason reason)
{
    if (!SelAvail())
        return false;
    TEditScope scope(*this, *lines_);
    RecordChange(reason, SelStart(), SelEnd(), SelText(), selectionMode_);
    SetSelTextPrimitive(selectionMode_, QString());
    return true;
}

void TceCustomEdit::DeleteRange(TPoint a, TPoint b, TChangeReason reason)
{
    TEditScope scope(*this, *lines_);
    const TSelectionMode mode = selectionMode_;
    SetSelectionMode(smNormal);
    Select(a, b);
    if (SelAvail()) {
        RecordChange(reason, SelStart(), SelEnd(), SelText(), smNormal);
        SetSelTextPrimitive(smNormal, QString());
    } else {
        CollapseAtCaret();
    }
    SetSelectionMode(mode);
}

QString TceCustomEdit::ExpandedLine(int line) const
{
    if (line < 1 || line > lines_->Count())
        return {};
    return ExpandTabs(lines_->Get(line - 1), tabWidth_);
}

void TceCustomEdit::MoveMarksUp(int fromLine)
{
    for (int i = 0; i < marks_.Count(); ++i) {
        TMark* mark = marks_.Items(i);
        if (mark->Line() >= fromLine)
            mark->SetLine(std::max(1, mark->Line() - 1));
    }
}

// ---- Typing

void TceCustomEdit::DoChar(QChar c)
{
    if (!IsTypable(c))
        return;
    TEditScope scope(*this, *lines_);
    if (DeleteSelectionRecorded(crSelectionReplaced)) {
        const TPoint start = caret_;
        SetSelTextPrimitive(smNormal, QString(c));
        RecordChange(crInsert, start, caret_, QString(), smNormal);
        return;
    }
    const bool pastEol = ForceScrollPastEol();
    const TPoint at = caret_;
    QString line = LineText();
    if (Length(line) < at.X - 1)
        line += Blanks(at.X - 1 - Length(line));
    QString replaced;
    if (insertMode_ || at.X > Length(line)) {
        line.insert(at.X - 1, c);
    } else {
        replaced = line[at.X - 1];
        line[at.X - 1] = c;
    }
    lines_->Put(at.Y - 1, TrimRight(line));
    const TPoint next{at.X + 1, at.Y};
    // Near the right edge the view jumps ahead rather than creeping.
    if (charsInWindow_ > 1 && next.X >= leftChar_ + charsInWindow_)
        SetLeftChar(leftChar_ + std::min(25, charsInWindow_ - 1));
    SetCaretXY(next);
    CollapseAtCaret();
    RecordChange(crInsert, at, next, replaced, smNormal, !replaced.isEmpty());
    RestoreScrollPastEol(pastEol);
}

// ---- Line breaks

void TceCustomEdit::DoLineBreak(bool insertLine)
{
    TEditScope scope(*this, *lines_);
    DeleteSelectionRecorded(crDelete);
    const TPoint at = caret_;
    const QString stored = lines_->Get(at.Y - 1);
    const QString line = ExpandTabs(stored, tabWidth_);
    const int length = Length(line);
    TPoint next = at;
    if (length == 0) {
        // Indented like the nearest line above that has text.
        int ref = at.Y;
        while (ref >= 1 && lines_->Get(ref - 1).isEmpty())
            --ref;
        const int indent = ref >= 1 ? LeftSpaces(ExpandedLine(ref)) : 0;
        RecordChange(crLineBreak, at, at, QString(), smNormal);
        lines_->Insert(at.Y - 1, QString());
        if (!insertLine)
            next = {indent + 1, at.Y + 1};
    } else if (at.X > length) {
        const int indent = LeftSpaces(line);
        RecordChange(crLineBreak, at, at, QString(), smNormal);
        const bool empty = options_.Contains(ceoScrollPastEol) || insertLine;
        lines_->Insert(at.Y, empty ? QString() : Blanks(indent));
        if (!insertLine)
            next = {indent + 1, at.Y + 1};
    } else if (at.X == 1) {
        RecordChange(crLineBreak, at, at, stored, smNormal);
        lines_->Put(at.Y - 1, QString());
        lines_->Insert(at.Y, line);
        if (!insertLine)
            next = {1, at.Y + 1};
    } else {
        const int indent = LeftSpaces(line);
        if (indent < at.X - 1) {
            const QString right = line.mid(at.X - 1);
            RecordChange(crLineBreak, at, at, right, smNormal);
            lines_->Put(at.Y - 1, TrimRight(line.left(at.X - 1)));
            lines_->Insert(at.Y, Blanks(indent) + right);
            if (!insertLine)
                next = {indent + 1, at.Y + 1};
        } else {
            // Inside the indentation the whole line moves down: recorded as
            // a break at column 1, which is what undo puts back.
            RecordChange(crLineBreak, {1, at.Y}, {1, at.Y}, stored, smNormal);
            lines_->Put(at.Y - 1, QString());
            lines_->Insert(at.Y, line);
            if (!insertLine)
                next = {at.X, at.Y + 1};
        }
    }
    MoveMarksDown(at.Y + 1, 1);
    SetCaretXY(next);
    CollapseAtCaret();
}

// ---- Deleting

bool TceCustomEdit::DoDeleteLastChar()
{
    TEditScope scope(*this, *lines_);
    if (DeleteSelectionRecorded(crDelete))
        return true;
    const TPoint at = caret_;
    const QString line = LineText();
    const int length = Length(line);
    if (at.X > length + 1) {
        // Past the end only the caret moves.
        RecordChange(crDelete, {at.X - 1, at.Y}, at, QString(), smNormal);
        SetCaretXY({at.X - 1, at.Y});
    } else if (at.X >= 2) {
        const int indent = LeftSpaces(line);
        if (line[at.X - 2].unicode() <= 32 && at.X - 1 == indent) {
            // Right after the indentation: back to the indentation of the
            // nearest line above that is indented less (lines without text
            // do not count).
            int target = 0;
            for (int y = at.Y - 1; y >= 1; --y) {
                const QString above = ExpandedLine(y);
                if (TrimRight(above).isEmpty())
                    continue;
                if (const int n = LeftSpaces(above); n < indent) {
                    target = n;
                    break;
                }
            }
            const int removed = indent - target;
            lines_->Put(at.Y - 1, TrimRight(line.mid(removed)));
            RecordChange(crDelete, {1, at.Y}, {removed + 1, at.Y}, line.left(removed), smNormal);
            SetCaretXY({at.X - removed, at.Y});
        } else {
            lines_->Put(at.Y - 1, TrimRight(QString(line).remove(at.X - 2, 1)));
            RecordChange(crDelete, {at.X - 1, at.Y}, at, line.mid(at.X - 2, 1), smNormal);
            SetCaretXY({at.X - 1, at.Y});
        }
    } else if (at.Y > 1) {
        // Joins the line to the one above.
        const QString above = lines_->Get(at.Y - 2);
        const int aboveLength = DisplayLength(at.Y - 1);
        lines_->Put(at.Y - 2, above + TrimRight(lines_->Get(at.Y - 1)));
        lines_->Delete(at.Y - 1);
        MoveMarksUp(at.Y);
        RecordChange(crDelete, {aboveLength + 1, at.Y - 1}, {1, at.Y}, kCRLF, smNormal);
        SetCaretXY({aboveLength + 1, at.Y - 1});
    }
    CollapseAtCaret();
    return false;
}

bool TceCustomEdit::DoDeleteChar()
{
    TEditScope scope(*this, *lines_);
    if (DeleteSelectionRecorded(crDeleteForward))
        return true;
    const TPoint at = caret_;
    const QString line = LineText();
    const int length = Length(line);
    if (at.X > length) {
        if (at.Y < LineCount()) {
            // The next line joins this one at the caret.
            const QString joined = lines_->Get(at.Y - 1) + Blanks(at.X - 1 - length) + lines_->Get(at.Y);
            lines_->Put(at.Y - 1, TrimRight(joined));
            lines_->Delete(at.Y);
            MoveMarksUp(at.Y + 1);
            RecordChange(crDeleteForward, at, {1, at.Y + 1}, kCRLF, smNormal);
        }
    } else {
        lines_->Put(at.Y - 1, TrimRight(QString(line).remove(at.X - 1, 1)));
        RecordChange(crDeleteForward, at, {at.X + 1, at.Y}, line.mid(at.X - 1, 1), smNormal);
    }
    SetCaretXY(at);  // the line may have become shorter
    CollapseAtCaret();
    return false;
}

void TceCustomEdit::DoDeleteLine()
{
    const int count = LineCount();
    if (count == 1 && lines_->Get(0).isEmpty())
        return;
    TEditScope scope(*this, *lines_);
    CollapseAtCaret();
    const int y = caret_.Y;
    const QString stored = lines_->Get(y - 1);
    if (count == 1) {
        RecordChange(crDeleteForward, {1, 1}, {DisplayLength(1) + 1, 1}, stored, smNormal);
        lines_->Put(0, QString());
        SetCaretXY({1, 1});
    } else {
        // The range the line and one line break held: the break after it,
        // or for the last line the one before it.
        if (y < count)
            RecordChange(crDeleteForward, {1, y}, {1, y + 1}, stored + kCRLF, smNormal);
        else
            RecordChange(crDeleteForward, {DisplayLength(y - 1) + 1, y - 1}, {DisplayLength(y) + 1, y}, kCRLF + stored,
                         smNormal);
        lines_->Delete(y - 1);
        MoveMarksUp(y);
        SetCaretXY({1, std::min(y, LineCount())});
    }
    CollapseAtCaret();
}

// ---- Tab and blocks

void TceCustomEdit::DoTabKey()
{
    TEditScope scope(*this, *lines_);
    const TPoint at = caret_;
    int n = 0;
    if (options_.Contains(ceoSmartTabs)) {
        // Up to the next word start of the nearest line above that reaches
        // the caret column.
        for (int y = at.Y - 1; y >= 1; --y) {
            const QString above = ExpandedLine(y);
            if (Length(above) < at.X)
                continue;
            int i = at.X - 1;
            while (i < Length(above) && above[i] != QLatin1Char(' '))
                ++i;
            while (i < Length(above) && above[i] == QLatin1Char(' '))
                ++i;
            n = i - (at.X - 1);
            break;
        }
    }
    if (n == 0)
        n = TabSize() - (at.X - 1) % TabSize();
    DeleteSelectionRecorded(crDelete);
    const TPoint start = caret_;
    SetSelTextPrimitive(smNormal, Blanks(n));
    const QString line = lines_->Get(start.Y - 1);
    const QString trimmed = TrimRight(line);
    if (trimmed != line)
        lines_->Put(start.Y - 1, trimmed);
    if (ExpandedLength(trimmed, tabWidth_) >= start.X)
        RecordChange(crInsert, start, caret_, QString(), smNormal);
    SetCaretXY(caret_);  // trimming may have taken the blanks back
    CollapseAtCaret();
}

void TceCustomEdit::DoBlockIndent()
{
    TPoint start, end;
    int last = 0;
    if (!BlockLines(*this, start, end, last))
        return;
    TEditScope scope(*this, *lines_);
    const TPoint oldBegin = blockBegin_;
    const TPoint oldEnd = blockEnd_;
    const TPoint caret = caret_;
    const TSelectionMode mode = selectionMode_;
    const int tab = TabSize();
    QStringList column;
    for (int y = start.Y; y <= last; ++y)
        column << Blanks(tab);
    SetSelectionMode(smColumn);
    InsertAt({1, start.Y}, smColumn, column.join(kCRLF));
    RecordChange(crIndent, start, end, QString(), smColumn);
    SetSelectionMode(mode);
    // Each end moves with its text; an end at column 1 stays there.
    auto moved = [&](TPoint p) { return TPoint{p == end && end.X == 1 ? 1 : p.X + tab, p.Y}; };
    Select(moved(oldBegin), moved(oldEnd));
    SetCaretXY(caret);
}

void TceCustomEdit::DoBlockUnindent()
{
    TPoint start, end;
    int last = 0;
    if (!BlockLines(*this, start, end, last))
        return;
    TEditScope scope(*this, *lines_);
    const int tab = TabSize();
    std::vector<int> counts;
    bool any = false;
    for (int y = start.Y; y <= last; ++y) {
        const QString line = ExpandedLine(y);
        int n = 0;
        while (n < tab && n < Length(line) && line[n] == QLatin1Char(' '))
            ++n;
        counts.push_back(n);
        any = any || n > 0;
    }
    if (!any)
        return;
    const TPoint oldBegin = blockBegin_;
    const TPoint oldEnd = blockEnd_;
    const TPoint caret = caret_;
    QStringList removed;
    for (int y = start.Y; y <= last; ++y) {
        const int n = counts[static_cast<size_t>(y - start.Y)];
        removed << Blanks(n);
        if (n > 0)
            lines_->Put(y - 1, ExpandedLine(y).mid(n));
    }
    RecordChange(crUnindent, start, end, removed.join(kCRLF), smColumn);
    // Each end moves left with its own line.
    auto moved = [&](TPoint p) {
        const int n = p.Y >= start.Y && p.Y <= last ? counts[static_cast<size_t>(p.Y - start.Y)] : 0;
        return TPoint{std::max(1, p.X - n), p.Y};
    };
    Select(moved(oldBegin), moved(oldEnd));
    SetCaretXY(caret);
}

}  // namespace lum
