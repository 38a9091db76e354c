// TceCustomEdit: the syntax-highlighting code editor control. It holds the
// lines, the caret, the selection in one of three modes, the marks and an
// optional highlighter whose range state it keeps current for every line.
//
// State (columns and lines counted from 1; columns are display columns, a
// tab running to the next tab stop):
//  - caret_: where typing goes. With ceoScrollPastEol it may stand past the
//    end of its line, up to MaxLeftChar; without, at most at length + 1.
//    Its line is always 1..LineCount (SetCaretXY clamps).
//  - blockBegin_ (the anchor) and blockEnd_ (the moving end): the selection,
//    either may be the earlier; equal points (or, in smColumn, equal columns)
//    mean no selection. Setting blockBegin_ collapses the selection.
//  - topLine_/leftChar_: the first visible line and column.
//  - paintLock_: while above 0, status changes collect in pendingStatus_ and
//    scroll-bar and caret updates wait in pendingUpdates_; DecPaintLock to 0
//    runs them and reports the status once.
//  - Every line's object slot holds the highlighter's range at its start
//    (TceEditList::Range); the line-list callbacks rescan what an edit made
//    stale.
#pragma once

#include "codeedit/cell_metrics.h"
#include "codeedit/edit_list.h"
#include "codeedit/edit_marks.h"
#include "codeedit/edit_options.h"
#include "codeedit/edit_types.h"
#include "codeedit/keystrokes.h"
#include "framework/controls/custom_controls.h"
#include "framework/controls/form.h"

#include <array>
#include <memory>

namespace lum {

class TceCustomEdit : public TCustomControl {
    LUM_OBJECT(TceCustomEdit, TCustomControl)
public:
    explicit TceCustomEdit(TComponent* owner);
    ~TceCustomEdit() override;

    // ---- Lines and text
    TStrings* Lines() const;
    TceEditList* EditList() const { return lines_.get(); }
    // Copies value's lines (also before the control is shown).
    void SetLines(TStrings* value);
    int LineCount() const { return lines_->Count(); }
    // All lines joined with CR LF; setting replaces every line.
    QString Text() const;
    void SetText(const QString& value);
    // The caret line with tabs expanded; empty when it does not exist.
    QString LineText() const;
    void SetLineText(const QString& value);
    bool SelAvail() const;
    QString SelText() const;
    // Replaces the selection with value in the current selection mode.
    void SetSelText(const QString& value);
    // The core of every insertion: deletes the selection (in the current
    // mode), inserts text at the caret in mode, and leaves no selection.
    void SetSelTextPrimitive(TSelectionMode mode, const QString& text);
    void SelectAll();
    void ClearAll();

    // ---- Caret and selection
    TPoint CaretXY() const { return caret_; }
    int CaretX() const { return caret_.X; }
    int CaretY() const { return caret_.Y; }
    void SetCaretX(int value) { SetCaretXY({value, caret_.Y}); }
    void SetCaretY(int value) { SetCaretXY({caret_.X, value}); }
    void SetCaretXY(TPoint value);
    TPoint BlockBegin() const { return blockBegin_; }
    void SetBlockBegin(TPoint value);
    TPoint BlockEnd() const { return blockEnd_; }
    void SetBlockEnd(TPoint value);
    // The selection's earlier and later point.
    TPoint SelStart() const;
    TPoint SelEnd() const;
    TSelectionMode SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(TSelectionMode value);
    // Selects the word under or before point and puts the caret at its end.
    void SetWordBlock(TPoint point);
    // Word characters: the highlighter's identifier characters, or without
    // one every character from 33 up except 127.
    bool IsWordChar(QChar c) const;

    // ---- View
    int TopLine() const { return topLine_; }
    void SetTopLine(int value);
    int LeftChar() const { return leftChar_; }
    void SetLeftChar(int value);
    int LinesInWindow() const { return linesInWindow_; }
    int CharsInWindow() const { return charsInWindow_; }
    int CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }
    // The largest column the caret, the block ends and the view may reach:
    // 1024, or the longest line + 1 when that is more.
    int MaxLeftChar() const;
    void EnsureCursorPosVisible();
    void IncPaintLock() { ++paintLock_; }
    void DecPaintLock();
    int PaintLock() const { return paintLock_; }
    // Where characters are measured (the text drawer, or fixed cells in
    // tests); the editor measures again at once.
    void SetCellMetrics(std::shared_ptr<IceCellMetrics> metrics);

    // ---- Highlighter
    TceCustomHighLighter* HighLighter() const { return highlighter_; }
    void SetHighLighter(TceCustomHighLighter* value);

    // ---- Marks
    TMarkList& Marks() { return marks_; }
    // Bookmark n (0..9), or nullptr.
    TMark* Bookmark(int n) const;
    void SetBookmarkMark(int n, TMark* mark);

    // ---- Published settings
    TceBookMarkOpt* BookMarkOptions() const { return bookMarkOptions_.get(); }
    void SetBookMarkOptions(TceBookMarkOpt* value) { bookMarkOptions_->Assign(value); }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    int ExtraLineSpacing() const { return extraLineSpacing_; }
    void SetExtraLineSpacing(int value);
    TceGutter* Gutter() const { return gutter_.get(); }
    void SetGutter(TceGutter* value) { gutter_->Assign(value); }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    TCaretType InsertCaret() const { return insertCaret_; }
    void SetInsertCaret(TCaretType value);
    bool InsertMode() const { return insertMode_; }
    void SetInsertMode(bool value);
    TceKeyStrokes* Keystrokes() const { return keystrokes_.get(); }
    // nullptr clears the bindings.
    void SetKeystrokes(TceKeyStrokes* value);
    int MaxUndo() const { return maxUndo_; }
    void SetMaxUndo(int value);
    TceEditorOptions Options() const { return options_; }
    void SetOptions(TceEditorOptions value);
    TCaretType OverwriteCaret() const { return overwriteCaret_; }
    void SetOverwriteCaret(TCaretType value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    int RightEdge() const { return rightEdge_; }
    void SetRightEdge(int value);
    TColor RightEdgeColor() const { return rightEdgeColor_; }
    void SetRightEdgeColor(TColor value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    TceSelectedColor* SelectedColor() const { return selectedColor_.get(); }
    void SetSelectedColor(TceSelectedColor* value) { selectedColor_->Assign(value); }
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int value);  // 0..256
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool value) { wantTabs_ = value; }

    // ---- Events
    TNotifyEvent OnChange;
    TNotifyEvent OnCommandDone;
    TDropFilesEvent OnDropFiles;
    TGutterClickEvent OnGutterClick;
    TPaintEvent OnPaint;
    TPlaceMarkEvent OnPlaceBookmark;
    TPrintStatusEvent OnPrintStatus;
    TProcessCommandEvent OnProcessCommand;
    TProcessCommandEvent OnProcessUserCommand;
    TReplaceTextEvent OnReplaceText;
    TNotifyEvent OnSelectionChange;
    TSpecialLineColorsEvent OnSpecialLineColors;
    TStatusChangeEvent OnStatusChange;

    void SetName(const QString& name) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    // Records a change for OnStatusChange: reported at once, or when the
    // outermost paint lock is released.
    void StatusChanged(TceStatusChanges changes);
    // What painting does with the scroll bars and the caret; until it paints,
    // the editor only remembers that they are due.
    virtual void UpdateScrollBars() {}
    virtual void UpdateCaret() {}
    // Lines (or their gutter) to paint again; -1, -1 means all.
    virtual void InvalidateLines(int first, int last);
    virtual void InvalidateGutter(int first, int last);
    // The view scrolled by lines lines (positive: the text moved up).
    virtual void ScrollLines(int lines);

    void BoundsChanged() override;
    void FontChanged() override;

private:
    enum TPendingUpdate { kUpdateCaret = 1, kUpdateScrollBars = 2 };

    // Metrics and window sizes.
    void MeasureFont();
    void SizeOrFontChanged();
    // Line numbers that need another digit widen the gutter.
    void CheckGutterDigits();
    int GutterWidth() const;

    // Line-list callbacks (edit_ranges).
    void ListAdded(TObject* sender);
    void ListCleared(TObject* sender);
    void ListDeleted(TObject* sender, int index);
    void ListInserted(TObject* sender, int index);
    void ListPutted(TObject* sender, int index);
    void ListTextSet(TObject* sender);
    void ListScanRanges(TObject* sender);
    // Rescans from line index until a stored start state holds; the last
    // line scanned.
    int ScanFrom(int index, bool recomputeFirst);
    void ScanAllRanges();
    void HighlighterAttrChanged(TObject* sender);
    void GutterChanged(TObject* sender);
    void BookMarkOptionsChanged(TObject* sender);
    void SelectedColorChanged(TObject* sender);
    void MarkLineChanged(TObject* sender, int line);

    // Text helpers (edit_text).
    int DisplayLength(int line) const;  // line from 1; 0 when missing
    void DeleteSelection(TPoint& caret);
    int InsertNormal(TPoint& caret, const QString& text);
    int InsertColumn(TPoint& caret, const QString& text);
    int InsertLines(TPoint& caret, const QString& text);
    void MoveMarksDown(int fromLine, int count);
    void CollapseMarks(int first, int last, int removed);
    void SetCaretAndSelection(TPoint caret);

    std::unique_ptr<TceEditList> lines_;
    std::unique_ptr<TceGutter> gutter_;
    std::unique_ptr<TceBookMarkOpt> bookMarkOptions_;
    std::unique_ptr<TceSelectedColor> selectedColor_;
    std::unique_ptr<TceKeyStrokes> keystrokes_;
    std::shared_ptr<IceCellMetrics> metrics_;
    TMarkList marks_;
    std::array<TMark*, 10> bookmarks_{};
    TceCustomHighLighter* highlighter_ = nullptr;
    TceIdentChars identChars_;  // the highlighter's, taken when it is set

    TPoint caret_{1, 1};
    TPoint blockBegin_{1, 1};
    TPoint blockEnd_{1, 1};
    TSelectionMode selectionMode_ = smNormal;
    int topLine_ = 1;
    int leftChar_ = 1;
    int linesInWindow_ = 0;
    int charsInWindow_ = 0;
    int charWidth_ = 8;
    int lineHeight_ = 16;
    int gutterDigits_ = 0;
    int paintLock_ = 0;
    int pendingUpdates_ = 0;
    TceStatusChanges pendingStatus_;

    TceEditorOptions options_ = kDefaultEditorOptions;
    TFormBorderStyle borderStyle_ = bsSingle;
    int extraLineSpacing_ = 0;
    bool hideSelection_ = false;
    TCaretType insertCaret_ = ctVerticalLine;
    TCaretType overwriteCaret_ = ctBlock;
    bool insertMode_ = true;
    int maxUndo_ = 10;
    bool readOnly_ = false;
    int rightEdge_ = 80;
    TColor rightEdgeColor_ = clSilver;
    TScrollStyle scrollBars_ = ssBoth;
    int tabWidth_ = 8;
    bool wantTabs_ = false;
};

// Holds an editor's paint lock for a scope.
class TcePaintLock {
public:
    explicit TcePaintLock(TceCustomEdit& edit) : edit_(edit) { edit_.IncPaintLock(); }
    ~TcePaintLock() { edit_.DecPaintLock(); }
    TcePaintLock(const TcePaintLock&) = delete;
    TcePaintLock& operator=(const TcePaintLock&) = delete;

private:
    TceCustomEdit& edit_;
};

}  // namespace lum
