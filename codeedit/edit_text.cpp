// TceCustomEdit: the text as a whole, the selected text, and the one
// insertion primitive every edit goes through.
#include "codeedit/custom_edit.h"

#include "codeedit/edit_internal.h"
#include "codeedit/tab_expansion.h"

#include <algorithm>

namespace lum {

using namespace ce;

TStrings* TceCustomEdit::Lines() const { return lines_.get(); }

// The lines of value are copied into the editor's own list, or the list is emptied for null. Undo
// is cleared because its steps refer to the old text.
void TceCustomEdit::SetLines(TStrings* value)
{
    if (value)
        lines_->Assign(value);
    else
        lines_->Clear();
    ClearUndo();
}

// Lines are joined with kCRLF and no break follows the last one; an empty list gives an empty
// string.
QString TceCustomEdit::Text() const
{
    QString text;
    for (int i = 0; i < lines_->Count(); ++i) {
        if (i > 0)
            text += kCRLF;
        text += lines_->Get(i);
    }
    return text;
}

void TceCustomEdit::SetText(const QString& value) { lines_->SetText(value); }

// The length in display columns after tab expansion, or 0 for a line number outside 1..Count.
int TceCustomEdit::DisplayLength(int line) const
{
    if (line < 1 || line > lines_->Count())
        return 0;
    return ExpandedLength(lines_->Get(line - 1), tabWidth_);
}

// The caret's line with its tabs expanded, or empty when the caret lies outside the list.
QString TceCustomEdit::LineText() const
{
    if (caret_.Y < 1 || caret_.Y > lines_->Count())
        return {};
    return ExpandTabs(lines_->Get(caret_.Y - 1), tabWidth_);
}

// value replaces the caret's line as given; nothing happens when the caret is outside the list.
void TceCustomEdit::SetLineText(const QString& value)
{
    if (caret_.Y >= 1 && caret_.Y <= lines_->Count())
        lines_->Put(caret_.Y - 1, value);
}

void TceCustomEdit::ClearAll() { lines_->Clear(); }

// Selection points are display columns, turned into raw indexes with RawIndexOfColumn, and
// smNormal stops before e.X. For example, "abcdef" from column 2 to column 5 gives "bcd".
QString TceCustomEdit::SelText() const
{
    if (!SelAvail())
        return {};
    const TPoint s = SelStart();
    const TPoint e = SelEnd();
    const int count = lines_->Count();
    // Lines outside the list read as empty.
    auto line = [&](int y) { return y >= 1 && y <= count ? lines_->Get(y - 1) : QString(); };
    QString out;
    switch (selectionMode_) {
    case smNormal: {
        const QString first = line(s.Y);
        const int from = RawIndexOfColumn(first, s.X, tabWidth_);
        if (s.Y == e.Y)
            return first.mid(from, RawIndexOfColumn(first, e.X, tabWidth_) - from);
        out = first.mid(from) + kCRLF;
        for (int y = s.Y + 1; y < e.Y; ++y)
            out += line(y) + kCRLF;
        const QString last = line(e.Y);
        out += last.left(RawIndexOfColumn(last, e.X, tabWidth_));
        return out;
    }
    case smColumn: {
        // A rectangle of display columns, each line padded to its width.
        const int left = std::min(s.X, e.X);
        // Example: columns 3 and 7 give left 3 and width 4, so the line "ab" yields an empty piece
        // padded to four blanks.
        const int width = std::max(s.X, e.X) - left;
        for (int y = s.Y; y <= e.Y; ++y) {
            if (y > s.Y)
                out += kCRLF;
            QString piece = ExpandTabs(line(y), tabWidth_).mid(left - 1, width);
            out += piece + Blanks(width - static_cast<int>(piece.size()));
        }
        return out;
    }
    case smLine:
        // smLine puts a line break after each line except the list's last.
        for (int y = s.Y; y <= e.Y; ++y) {
            out += line(y);
            if (y < count)
                out += kCRLF;
        }
        return out;
    }
    return out;
}

// Inside one edit scope, the deletion is recorded first. The insertion follows from wherever the
// deletion left the caret, and is recorded only for non-empty text.
void TceCustomEdit::SetSelText(const QString& value)
{
    TEditScope scope(*this, *lines_);
    DeleteSelectionRecorded(crSelectionReplaced);
    const TPoint start = caret_;
    const int linesBefore = LineCount();
    SetSelTextPrimitive(selectionMode_, value);
    if (!value.isEmpty())
        RecordInsertion(crInsert, start, selectionMode_, linesBefore);
}

// This is the edit left out of the undo history. Any selection is removed, text is inserted in the
// given mode at the caret that results, marks move down by the lines added, and caret and
// selection end up collapsed; the list is never left empty.
void TceCustomEdit::SetSelTextPrimitive(TSelectionMode mode, const QString& text)
{
    TEditScope scope(*this, *lines_);
    TPoint caret = caret_;
    if (SelAvail())
        DeleteSelection(caret);
    if (!text.isEmpty()) {
        // The caret is clamped onto an existing line after the deletion.
        caret.Y = std::clamp(caret.Y, 1, lines_->Count());
        const int startLine = caret.Y;
        int added = 0;
        switch (mode) {
        case smNormal: added = InsertNormal(caret, text); break;
        case smColumn: added = InsertColumn(caret, text); break;
        case smLine: added = InsertLines(caret, text); break;
        }
        // Every mark at or below the starting line moves down by the number of lines added.
        if (added > 0)
            MoveMarksDown(startLine, added);
    }
    if (lines_->Count() == 0)
        lines_->Add(QString());
    caret.Y = std::max(caret.Y, 1);
    SetCaretAndSelection(caret);
}

// The block begin is taken from caret_ after SetCaretXY, so both match whatever position that call
// settled on.
void TceCustomEdit::SetCaretAndSelection(TPoint caret)
{
    SetCaretXY(caret);
    SetBlockBegin(caret_);
}

// Removes the selection and returns in caret the point where the text now meets. Nothing happens
// when the selection starts below the last line, and an end past it is cut to the last line.
void TceCustomEdit::DeleteSelection(TPoint& caret)
{
    const TPoint s = SelStart();
    const TPoint e = SelEnd();
    const int count = lines_->Count();
    if (s.Y > count)
        return;
    const int lastLine = std::min(e.Y, count);
    switch (selectionMode_) {
    case smNormal: {
        const QString first = lines_->Get(s.Y - 1);
        const QString last = lines_->Get(lastLine - 1);
        // The first line is kept up to the start column and the last line from the end column on.
        QString joined =
            first.left(RawIndexOfColumn(first, s.X, tabWidth_)) + last.mid(RawIndexOfColumn(last, e.X, tabWidth_));
        // Undo and redo take out exactly what they put in.
        if (options_.Contains(ceoScrollPastEol) && !inUndoRedo_)
            joined = TrimRight(joined);
        // The lines after the first selected one are removed, and the first then takes the joined
        // text.
        lines_->DeleteRange(s.Y, lastLine - s.Y);
        lines_->Put(s.Y - 1, joined);
        CollapseMarks(s.Y, lastLine, lastLine - s.Y);
        caret = s;
        break;
    }
    case smColumn: {
        const int left = std::min(s.X, e.X);
        const int width = std::max(s.X, e.X) - left;
        for (int y = s.Y; y <= lastLine; ++y) {
            const QString old = lines_->Get(y - 1);
            QString cut;
            // A line too short to reach the rectangle stays as it is. Longer lines are expanded
            // and lose width columns from left, with trailing blanks trimmed except during undo
            // and redo.
            if (ExpandedLength(old, tabWidth_) < left) {
                cut = old;  // nothing inside the rectangle
            } else {
                cut = ExpandTabs(old, tabWidth_);
                cut.remove(left - 1, width);
            }
            if (!inUndoRedo_)
                cut = TrimRight(cut);
            if (cut != old)
                lines_->Put(y - 1, cut);
        }
        // The caret goes to the rectangle's left column on the block end's line, clamped to the
        // line count.
        caret = {left, std::min(blockEnd_.Y, lines_->Count())};
        break;
    }
    case smLine:
        // When the selection reaches the last line, that line is emptied and only the lines above
        // it are removed, so one line always remains in its place.
        if (lastLine == lines_->Count()) {
            lines_->Put(lastLine - 1, QString());
            lines_->DeleteRange(s.Y - 1, lastLine - s.Y);
        } else {
            lines_->DeleteRange(s.Y - 1, lastLine - s.Y + 1);
        }
        CollapseMarks(s.Y, lastLine, lastLine - s.Y + 1);
        caret = {1, s.Y};
        break;
    }
}

// Splits the caret's line at the caret's column, padding with blanks when the caret lies past the
// end. Returns the number of new lines.
int TceCustomEdit::InsertNormal(TPoint& caret, const QString& text)
{
    const QStringList pieces = SplitAtLineBreaks(text);
    const QString line = lines_->Get(caret.Y - 1);
    const int shown = ExpandedLength(line, tabWidth_);
    QString left;
    QString right;
    // Example: "ab" with the caret at column 5 becomes "ab" plus two blanks, and nothing remains
    // on the right.
    if (caret.X - 1 > shown) {
        left = line + Blanks(caret.X - 1 - shown);
    } else {
        const int split = RawIndexOfColumn(line, caret.X, tabWidth_);
        left = line.left(split);
        right = line.mid(split);
    }
    if (pieces.size() == 1) {
        left += pieces.front();
        lines_->Put(caret.Y - 1, left + right);
        caret.X = ExpandedLength(left, tabWidth_) + 1;
        return 0;
    }
    // The rest of the old line follows the last piece, and the caret lands just after that piece.
    QStringList below = pieces.mid(1);
    const QString lastPiece = below.back();
    below.back() += right;
    lines_->Put(caret.Y - 1, left + pieces.front());
    lines_->InsertStrings(caret.Y, below);
    caret = {ExpandedLength(lastPiece, tabWidth_) + 1, caret.Y + static_cast<int>(below.size())};
    return static_cast<int>(below.size());
}

// Each piece goes into the next line at the same column, short lines are padded, and new lines are
// appended past the end. It reports no lines as added, so marks are not moved.
int TceCustomEdit::InsertColumn(TPoint& caret, const QString& text)
{
    const QStringList pieces = SplitAtLineBreaks(text);
    const int column = caret.X;
    int y = caret.Y;
    for (const QString& piece : pieces) {
        if (y > lines_->Count()) {
            lines_->Add(Blanks(column - 1) + piece);
        } else {
            const QString line = lines_->Get(y - 1);
            const int shown = ExpandedLength(line, tabWidth_);
            if (shown < column - 1)
                lines_->Put(y - 1, line + Blanks(column - 1 - shown) + piece);
            else
                lines_->Put(y - 1, QString(line).insert(RawIndexOfColumn(line, column, tabWidth_), piece));
        }
        ++y;
    }
    // The caret's new column adds the last piece's raw length.
    caret = {column + static_cast<int>(pieces.back().size()), y - 1};
    return 0;
}

// Whole lines go in above the caret's line. The text after the final break is put in front of the
// line that then sits at the caret, or appended as a new last line, which also counts as inserted.
int TceCustomEdit::InsertLines(TPoint& caret, const QString& text)
{
    QStringList whole = SplitAtLineBreaks(text);
    const QString rest = whole.takeLast();  // the text after the last line break
    caret.X = 1;
    int inserted = static_cast<int>(whole.size());
    lines_->InsertStrings(caret.Y - 1, whole);
    caret.Y += inserted;
    if (!rest.isEmpty()) {
        if (caret.Y <= lines_->Count()) {
            lines_->Put(caret.Y - 1, rest + lines_->Get(caret.Y - 1));
        } else {
            lines_->Add(rest);
            ++inserted;
        }
        caret.X = ExpandedLength(rest, tabWidth_) + 1;
    }
    return inserted;
}

void TceCustomEdit::MoveMarksDown(int fromLine, int count)
{
    for (int i = 0; i < marks_.Count(); ++i) {
        TMark* mark = marks_.Items(i);
        if (mark->Line() >= fromLine)
            mark->SetLine(mark->Line() + count);
    }
}

void TceCustomEdit::CollapseMarks(int first, int last, int removed)
{
    // Marks on removed lines go to the first line of the deletion; those
    // below follow their lines up.
    for (int i = 0; i < marks_.Count(); ++i) {
        TMark* mark = marks_.Items(i);
        if (mark->Line() > last)
            mark->SetLine(mark->Line() - removed);
        else if (mark->Line() > first)
            mark->SetLine(first);
    }
}

// Selects the word at point, in display columns. Off a word character, it takes the word just
// before the point or scans right, no further than MaxLeftChar, for the next one. With no word
// found the block is empty at the point, and end lies one past the word.
void TceCustomEdit::SetWordBlock(TPoint point)
{
    point.Y = std::clamp(point.Y, 1, lines_->Count());
    const QString line = ExpandTabs(lines_->Get(point.Y - 1), tabWidth_);
    const int length = static_cast<int>(line.size());
    TPoint begin{std::clamp(point.X, 1, std::max(1, length)), point.Y};
    TPoint end = begin;
    if (length > 0) {
        int at = begin.X - 1;
        if (!IsWordChar(line[at])) {
            if (at > 0 && IsWordChar(line[at - 1])) {
                --at;
            } else {
                const int limit = std::min(length, MaxLeftChar());
                while (at < limit && !IsWordChar(line[at]))
                    ++at;
            }
        }
        if (at < length && IsWordChar(line[at])) {
            int from = at;
            while (from > 0 && IsWordChar(line[from - 1]))
                --from;
            int to = at;
            while (to < length && IsWordChar(line[to]))
                ++to;
            begin.X = from + 1;
            end.X = to + 1;
        }
    }
    TcePaintLock lock(*this);
    SetBlockBegin(begin);
    SetBlockEnd(end);
    SetCaretXY(end);
}

}  // namespace lum
