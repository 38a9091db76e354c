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
//  - undoList_/redoList_: every edit records on the undo list (which clears
//    the redo list unless an undo or redo is running, inUndoRedo_); Undo
//    moves entries to the redo list and Redo back. Each recorded entry owes
//    one OnChange, fired once the outermost paint lock is released
//    (pendingChanges_), so handlers see the changed text.
//  - Keys: lastKey_/lastShift_ remember an unbound key that may start a
//    two-key binding; swallowChar_ drops the character that follows a key
//    bound to a command (KeyDown sets it, KeyPress or the next key clears it).
//  - Mouse: leftDown_ from a left press to its release; dragPending_ when
//    that press was inside the selection (the selection stays until the
//    release or a drag); dragStarted_ once the mouse moved the drag
//    distance; gutterPressed_ for a press left of the text; dblClicked_
//    after a double-click until the release. The auto-scroll timer runs
//    while the left button is held outside the text area; autoScrollDue_ is
//    when its next step is due by the clock (AutoScrollStep sets it).
#pragma once

#include "codeedit/cell_metrics.h"
#include "codeedit/edit_list.h"
#include "codeedit/edit_marks.h"
#include "codeedit/edit_options.h"
#include "codeedit/edit_types.h"
#include "codeedit/keystrokes.h"
#include "codeedit/text_drawer.h"
#include "codeedit/undo_list.h"
#include "framework/controls/custom_controls.h"
#include "framework/controls/form.h"
#include "framework/core/date_time.h"

#include <array>
#include <memory>

class QTimer;

namespace lum {

class IceClipboard;
class TceEditSearch;

// The standard edit actions of a window's Edit menu.
LUM_ENUM(TceEditAction, eaEditCut, eaEditCopy, eaEditPaste, eaEditDelete, eaEditUndo, eaEditSelectAll)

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
    // The selection's earlier and later point; in smNormal a point past the
    // end of its line counts as the line end.
    TPoint SelStart() const;
    TPoint SelEnd() const;
    TSelectionMode SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(TSelectionMode value);
    // Selects the word under or before point and puts the caret at its end.
    void SetWordBlock(TPoint point);
    // Word characters: the highlighter's identifier characters, or without
    // one every character from 33 up except 127.
    bool IsWordChar(QChar c) const;
    // Where a word move from the caret goes.
    TPoint NextWordPos() const;
    TPoint PrevWordPos() const;
    // The indentation (leading characters 1..32) of a line as displayed;
    // 0 without ceoAutoIndent.
    int LeftSpaces(const QString& line) const;

    // ---- Commands
    // Every keyboard action: OnProcessCommand (OnProcessUserCommand for
    // user commands) may change or cancel it; then it runs in one paint lock
    // and OnCommandDone follows. Editing commands do nothing while ReadOnly.
    virtual void CommandProcessor(TceEditorCommand command, QChar aChar, void* data);
    // Bookmark n (0..9) at a point of an existing line; OnPlaceBookmark may
    // replace the mark (it then passes to the editor) or cancel it. One
    // bookmark per line.
    void SetBookMark(int n, int column, int line);
    void GotoBookMark(int n);
    void ClearBookMark(int n);
    // The standard edit actions: whether one is enabled (only while focused),
    // and running one (through the commands, so ReadOnly holds).
    bool EditActionEnabled(TceEditAction action) const;
    bool ExecuteEditAction(TceEditAction action);

    // ---- Keys
    // The command bound to key with shift (after the remembered first key of
    // a two-key binding); ecNone when none.
    TceEditorCommand TranslateKeyCode(uint16_t key, TShiftState shift);
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    // Tab when WantTabs and Ctrl is not held.
    bool WantsKey(uint16_t key, TShiftState shift) const override;

    // ---- Undo and redo
    void Undo();
    void Redo();
    bool CanUndo() const { return undoList_.Count() > 0; }
    bool CanRedo() const { return redoList_.Count() > 0; }
    void ClearUndo();
    // Both lists; nested.
    void LockUndo();
    void UnlockUndo();
    const TUndoList& UndoList() const { return undoList_; }
    const TUndoList& RedoList() const { return redoList_; }

    // ---- Clipboard
    // The selection as plain text and as the editor's block, which keeps the
    // selection mode. EceEditError when the clipboard refuses it.
    void CopyToClipboard();
    void CutToClipboard();
    // The editor's block in its own mode, else plain text as a stream.
    void PasteFromClipboard();
    bool CanPaste() const;
    // Where the clipboard commands go (the system clipboard by default).
    void SetClipboard(std::shared_ptr<IceClipboard> clipboard);
    IceClipboard& ClipboardAccess() const { return *clipboard_; }

    // ---- Mouse, dragging and dropping
    // A client point to a text point (column rounded half away from zero)
    // and back (the top-left of the text point's cell).
    TPoint PixelsToRowColumn(int x, int y) const;
    TPoint RowColumnToPixels(TPoint point) const;
    int GutterWidth() const;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    // Only the editor's own selection is dragged and dropped; Ctrl held
    // copies, else it moves.
    void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;
    void DragDrop(TObject* source, int x, int y) override;
    // The cursor a drag over the editor shows: crMultiDrag to copy, crDrag
    // to move.
    TCursor DragCursor() const { return dragCursor_; }
    bool DragStarted() const { return dragStarted_; }
    bool AutoScrolling() const;
    // What the auto-scroll timer does when it wakes: the next step once the
    // clock has reached its time, else another wait for the rest. Tests call
    // it in place of the wait, moving the clock themselves.
    void AutoScrollWake();
    // Files dropped from another program at a client point: OnDropFiles
    // with the names in order, only with ceoDropFiles.
    void DropFiles(const QStringList& files, TPoint point);

    // The search object each editor carries.
    TceEditSearch* Search() const { return search_.get(); }

    // ---- Painting
    // The gutter, then the text lines the canvas's clip reaches, then
    // OnPaint with the editor's font and colour.
    void Paint(TCanvas& canvas) override;
    virtual void PaintGutter(TCanvas& canvas, const TRect& rect, int firstLine, int lastLine);
    virtual void PaintTextLines(TCanvas& canvas, const TRect& rect, int firstLine, int lastLine, int firstCol,
                                int lastCol);
    void InvalidateLine(int line) { InvalidateLines(line, line); }
    // OnSpecialLineColors: true when the line takes fg and bg.
    virtual bool DoOnSpecialLineColors(int line, TColor& fg, TColor& bg);
    // Where text begins: the gutter width minus what is scrolled off, + 2.
    int TextOrigin() const { return GutterWidth() - (leftChar_ - 1) * charWidth_ + 2; }
    // The caret of a shape as a rectangle relative to its text point's pixel.
    static TRect CaretShape(TCaretType shape, int charWidth, int lineHeight);
    TCaretType CurrentCaret() const { return insertMode_ ? insertCaret_ : overwriteCaret_; }

    // ---- Scroll bars and the wheel
    // The bars as the view stands; past 32767 vertical positions the
    // vertical bar is scaled to 0..32767.
    TScrollInfo HorzScrollInfo() const;
    TScrollInfo VertScrollInfo() const;
    // A scroll message of the horizontal or vertical bar.
    void HorzScroll(intptr_t code, int pos);
    void VertScroll(intptr_t code, int pos);
    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    static constexpr int kMaxScroll = 32767;

    // ---- Window
    // The area inside the editor's own scroll bars.
    TRect ClientRect() const override;
    void DoEnter() override;
    void DoExit() override;
    void WindowChanged() override;
    TCursor CursorAt(TPoint p) const override;
    bool AcceptsFiles() const override { return options_.Contains(ceoDropFiles); }
    void FilesDropped(const QStringList& files, TPoint point) override { DropFiles(files, point); }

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
    int MaxUndo() const { return undoList_.MaxUndo(); }
    // Both lists; a negative value is ignored.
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
    // Fires OnProcessUserCommand for user commands, else OnProcessCommand.
    virtual void DoOnProcessCommand(TceEditorCommand& command, QChar& aChar, void* data);
    // The mouse moved the drag distance from a press in the selection: the
    // window starts a drag of the editor (the source of DragOver and
    // DragDrop). Headless, nothing more happens.
    virtual void StartDrag() { Window().BeginDrag(this); }
    // A left press and release in the gutter: OnGutterClick with the line
    // and the mark under x among the line's marks.
    virtual void GutterClick(int x, int y);
    // What painting does with the scroll bars and the caret; until it paints,
    // the editor only remembers that they are due.
    virtual void UpdateScrollBars();
    virtual void UpdateCaret();
    void WndProc(TMessage& message) override;
    // Lines (or their gutter) to paint again; -1, -1 means all.
    virtual void InvalidateLines(int first, int last);
    virtual void InvalidateGutter(int first, int last);
    // The view scrolled by lines lines (positive: the text moved up).
    virtual void ScrollLines(int lines);

    void BoundsChanged() override;
    void FontChanged() override;

private:
    enum TPendingUpdate { kUpdateCaret = 1, kUpdateScrollBars = 2 };

    // Painting (edit_paint).
    // Repaints a rectangle now or, inside an update bracket of the lines,
    // when the bracket closes.
    void InvalidateArea(const TRect& r);
    void ListChanged(TObject* sender);
    TColor TextBackground() const;
    void PaintLine(int line, const TRect& rect, int firstCol, int lastCol, bool withSelection);
    void PaintMarks(TCanvas& canvas, int firstLine, int lastLine);

    // Metrics and window sizes.
    void MeasureFont();
    void SizeOrFontChanged();
    // Line numbers that need another digit widen the gutter.
    void CheckGutterDigits();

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
    // Marks at or below fromLine move up one line (not above line 1).
    void MoveMarksUp(int fromLine);
    void CollapseMarks(int first, int last, int removed);
    void SetCaretAndSelection(TPoint caret);
    // In smNormal, the point with its column limited to the line end.
    TPoint InStream(TPoint p) const;
    // Line (from 1) as displayed; empty when missing.
    QString ExpandedLine(int line) const;
    // Selects a..b even with ceoNoSelection (edits select what they change).
    void Select(TPoint a, TPoint b);
    // Collapses the selection at the caret.
    void CollapseAtCaret() { SetBlockBegin(caret_); }
    // TabWidth, at least 1.
    int TabSize() const { return tabWidth_ > 0 ? tabWidth_ : 1; }
    // Whether the caret may stand past the line end for a scope.
    bool ForceScrollPastEol();
    void RestoreScrollPastEol(bool wasOn);

    // Commands (edit_commands).
    bool ExecuteCommand(TceEditorCommand command, QChar aChar, void* data);
    void MoveCaretHorz(int dx, bool select);
    void MoveCaretVert(int dy, bool select);
    void MoveCaretAndSelection(TPoint before, TPoint after, bool select);
    void ScrollCommand(TceEditorCommand command);
    void FindMatchingBracket();
    void SetMarkerCommand(int n);

    // Edits (edit_typing).
    void DoChar(QChar c);
    void DoLineBreak(bool insertLine);
    // True when a selection was deleted.
    bool DoDeleteLastChar();
    bool DoDeleteChar();
    void DoDeleteLine();
    void DoTabKey();
    void DoBlockIndent();
    void DoBlockUnindent();
    // Records the selection with reason and deletes it; false without one.
    bool DeleteSelectionRecorded(TChangeReason reason);
    // Deletes a..b as a stream, recording it with reason.
    void DeleteRange(TPoint a, TPoint b, TChangeReason reason);
    // Records the text just inserted from start up to the caret; the text
    // had linesBefore lines.
    void RecordInsertion(TChangeReason reason, TPoint start, TSelectionMode mode, int linesBefore);
    void RecordChange(TChangeReason reason, TPoint start, TPoint end, const QString& text, TSelectionMode mode,
                      bool overwrite = false);
    // Inserts text in mode at a point, with no selection left.
    void InsertAt(TPoint point, TSelectionMode mode, const QString& text);

    // Undo (edit_undo).
    void PadForStream(const TUndoItem& item);
    // Undo (or Redo): one step, and the one after while they go together.
    void Reverse(bool redo);
    void UndoOne(TUndoItem& item);
    void RedoOne(TUndoItem& item);
    void UndoAdded(TObject* sender);
    void RedoAdded(TObject* sender);
    void UndoCountChanged(TObject* sender);
    void FirePendingChanges();

    // Mouse (edit_mouse).
    bool PointInSelection(TPoint p) const;
    void AutoScrollStep();
    void StartAutoScrollTimer(int milliseconds);
    void StopAutoScroll();

    std::unique_ptr<TceEditList> lines_;
    std::unique_ptr<TceGutter> gutter_;
    std::unique_ptr<TceBookMarkOpt> bookMarkOptions_;
    std::unique_ptr<TceSelectedColor> selectedColor_;
    std::unique_ptr<TceKeyStrokes> keystrokes_;
    std::unique_ptr<TceEditSearch> search_;
    std::shared_ptr<IceCellMetrics> metrics_;
    std::shared_ptr<IceClipboard> clipboard_;
    TUndoList undoList_;
    TUndoList redoList_;
    bool inUndoRedo_ = false;
    bool canUndo_ = false;
    int pendingChanges_ = 0;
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
    bool readOnly_ = false;
    int rightEdge_ = 80;
    TColor rightEdgeColor_ = clSilver;
    TScrollStyle scrollBars_ = ssBoth;
    int tabWidth_ = 8;
    bool wantTabs_ = false;

    uint16_t lastKey_ = 0;
    TShiftState lastShift_;
    bool swallowChar_ = false;

    bool leftDown_ = false;
    bool dragPending_ = false;
    bool dragStarted_ = false;
    bool gutterPressed_ = false;
    bool dblClicked_ = false;
    TPoint pressPixel_;  // where the left button went down
    TPoint pressPoint_;  // the caret that press placed
    TPoint dragBegin_;   // the selection when the press came (ordered)
    TPoint dragEnd_;
    int lastDownX_ = 0;
    TPoint autoScrollPixel_;
    TDateTime autoScrollDue_ = 0;
    std::unique_ptr<QTimer> autoScrollTimer_;
    TCursor dragCursor_ = crDrag;

    std::unique_ptr<TheTextDrawer> drawer_;
    TRect invalidUnion_;  // collected inside an update bracket of the lines
    int wheelAccumulator_ = 0;
    bool caretMade_ = false;
    TPoint caretSize_;
    bool scrollHintShown_ = false;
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
