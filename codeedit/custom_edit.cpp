/*
 * Registers the editor's published properties and events, then implements its core state handling.
 * The constructor wires the line list, gutter, marks and undo lists to member callbacks. Font
 * measuring feeds the cell size into SizeOrFontChanged, which derives the window's line and column
 * counts. Setters clamp caret, view and selection values and request repaints. A paint lock
 * (TcePaintLock, DecPaintLock) defers scroll-bar, caret and status updates so that nested changes
 * report only once, when the outermost lock is released.
 */
#include "codeedit/custom_edit.h"

#include "codeedit/edit_clipboard.h"
#include "codeedit/edit_search.h"
#include "codeedit/tab_expansion.h"

#include <QTimer>

#include <algorithm>

namespace lum {

// Events are plain public fields with no accessors, so the property reads and assigns the field
// through lambdas.
#define LUM_CE_EVENT(Name)                                                                                             \
    PropFn<decltype(Self::Name), Self>(                                                                                \
        #Name, [](const Self* s) { return s->Name; }, [](Self* s, const decltype(Self::Name)& e) { s->Name = e; })

// Each Default here equals the initial value of its field in the header.
LUM_REGISTER(
    TceCustomEdit, Prop("Align", &Self::Align, &Self::SetAlign).Default(alNone),
    Prop("BookMarkOptions", &Self::BookMarkOptions, &Self::SetBookMarkOptions),
    Prop("BorderStyle", &Self::BorderStyle, &Self::SetBorderStyle).Default(bsSingle),
    Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Stored(&Self::IsColorStored),
    Prop("Enabled", &Self::Enabled, &Self::SetEnabled).Default(true),
    Prop("ExtraLineSpacing", &Self::ExtraLineSpacing, &Self::SetExtraLineSpacing).Default(0),
    Prop("Font", &Self::Font, &Self::SetFont).Stored(&Self::IsFontStored),
    Prop("Gutter", &Self::Gutter, &Self::SetGutter),
    Prop("HideSelection", &Self::HideSelection, &Self::SetHideSelection).Default(false),
    Prop("HighLighter", &Self::HighLighter, &Self::SetHighLighter),
    Prop("InsertCaret", &Self::InsertCaret, &Self::SetInsertCaret).Default(ctVerticalLine),
    Prop("InsertMode", &Self::InsertMode, &Self::SetInsertMode).Default(true),
    Prop("Keystrokes", &Self::Keystrokes, &Self::SetKeystrokes), Prop("LineCount", &Self::LineCount),
    Prop("Lines", &Self::Lines, &Self::SetLines), Prop("MaxUndo", &Self::MaxUndo, &Self::SetMaxUndo),
    Prop("Options", &Self::Options, &Self::SetOptions).Default(kDefaultEditorOptions),
    Prop("OverwriteCaret", &Self::OverwriteCaret, &Self::SetOverwriteCaret).Default(ctBlock),
    Prop("ParentColor", &Self::ParentColor, &Self::SetParentColor).Default(false),
    Prop("ParentFont", &Self::ParentFont, &Self::SetParentFont).Default(false),
    Prop("ReadOnly", &Self::ReadOnly, &Self::SetReadOnly).Default(false),
    Prop("RightEdge", &Self::RightEdge, &Self::SetRightEdge).Default(80),
    Prop("RightEdgeColor", &Self::RightEdgeColor, &Self::SetRightEdgeColor).Type(TColorTypeInfo()).Default(clSilver),
    Prop("ScrollBars", &Self::ScrollBars, &Self::SetScrollBars).Default(ssBoth),
    Prop("SelectedColor", &Self::SelectedColor, &Self::SetSelectedColor),
    Prop("SelectionMode", &Self::SelectionMode, &Self::SetSelectionMode).Default(smNormal),
    Prop("TabStop", &Self::TabStop, &Self::SetTabStop).Default(true),
    Prop("TabWidth", &Self::TabWidth, &Self::SetTabWidth).Default(8),
    Prop("Visible", &Self::Visible, &Self::SetVisible).Default(true),
    Prop("WantTabs", &Self::WantTabs, &Self::SetWantTabs).Default(false), LUM_CE_EVENT(OnChange), LUM_CE_EVENT(OnClick),
    LUM_CE_EVENT(OnCommandDone), LUM_CE_EVENT(OnDblClick), LUM_CE_EVENT(OnDragDrop), LUM_CE_EVENT(OnDragOver),
    LUM_CE_EVENT(OnDropFiles), LUM_CE_EVENT(OnGutterClick), LUM_CE_EVENT(OnKeyDown), LUM_CE_EVENT(OnKeyPress),
    LUM_CE_EVENT(OnKeyUp), LUM_CE_EVENT(OnMouseDown), LUM_CE_EVENT(OnMouseMove), LUM_CE_EVENT(OnMouseUp),
    LUM_CE_EVENT(OnPaint), LUM_CE_EVENT(OnPlaceBookmark), LUM_CE_EVENT(OnPrintStatus), LUM_CE_EVENT(OnProcessCommand),
    LUM_CE_EVENT(OnProcessUserCommand), LUM_CE_EVENT(OnReplaceText), LUM_CE_EVENT(OnSelectionChange),
    LUM_CE_EVENT(OnSpecialLineColors), LUM_CE_EVENT(OnStatusChange))

#undef LUM_CE_EVENT

namespace {

// The floor for MaxLeftChar, so the view can scroll right even when every line is short.
constexpr int kMinMaxLeftChar = 1024;

}  // namespace

TceCustomEdit::TceCustomEdit(TComponent* owner)
    : TCustomControl(owner), lines_(std::make_unique<TceEditList>()), gutter_(std::make_unique<TceGutter>()),
      bookMarkOptions_(std::make_unique<TceBookMarkOpt>()), selectedColor_(std::make_unique<TceSelectedColor>()),
      keystrokes_(std::make_unique<TceKeyStrokes>(this)), search_(std::make_unique<TceEditSearch>()),
      metrics_(std::make_shared<TceScreenCellMetrics>()), clipboard_(SystemClipboardAccess())
{
    // These line-list callbacks keep the highlighter ranges, gutter and view in step with every
    // list edit.
    lines_->OnAdded = TNotifyEvent(this, &TceCustomEdit::ListAdded);
    lines_->OnCleared = TNotifyEvent(this, &TceCustomEdit::ListCleared);
    lines_->OnDeleted = TceIndexEvent(this, &TceCustomEdit::ListDeleted);
    lines_->OnInserted = TceIndexEvent(this, &TceCustomEdit::ListInserted);
    lines_->OnTextSet = TNotifyEvent(this, &TceCustomEdit::ListTextSet);
    lines_->OnPutted = TceIndexEvent(this, &TceCustomEdit::ListPutted);
    lines_->OnScanRanges = TNotifyEvent(this, &TceCustomEdit::ListScanRanges);
    gutter_->OnChange = TNotifyEvent(this, &TceCustomEdit::GutterChanged);
    bookMarkOptions_->OnChange = TNotifyEvent(this, &TceCustomEdit::BookMarkOptionsChanged);
    selectedColor_->OnChange = TNotifyEvent(this, &TceCustomEdit::SelectedColorChanged);
    marks_.Sender = this;
    // A mark that moves or changes repaints only its own line's gutter.
    marks_.OnLineChanged = TMarkLineEvent(this, &TceCustomEdit::MarkLineChanged);
    // Both lists report this editor as sender; only additions and the undo count reach the editor.
    undoList_.Sender = redoList_.Sender = this;
    undoList_.OnAdded = TNotifyEvent(this, &TceCustomEdit::UndoAdded);
    undoList_.OnChanged = TNotifyEvent(this, &TceCustomEdit::UndoCountChanged);
    redoList_.OnAdded = TNotifyEvent(this, &TceCustomEdit::RedoAdded);
    // Starts with the default key bindings.
    keystrokes_->ResetDefaults();

    SetParentFont(false);
    SetParentColor(false);
    Font()->SetName(QStringLiteral("Courier New"));
    Font()->SetSize(10);
    Font()->SetCharset(DEFAULT_CHARSET);
    SetColor(clWindow);
    SetCursor(crIBeam);
    SetTabStop(true);
    // A control placed on a form being designed starts empty: naming it
    // then gives it its name as text.
    if (!(owner && owner->IsDesigning()))
        lines_->Add(QString());
    // Starts at 200 by 150 pixels, keeping the current position.
    SetBounds(Left(), Top(), 200, 150);
    // Sets the cell size and, through SizeOrFontChanged, the window's line and column counts.
    MeasureFont();
}

TceCustomEdit::~TceCustomEdit()
{
    // The auto-scroll timer is stopped first, so no step can run on a half-destroyed editor.
    StopAutoScroll();
    // The attribute hook and the free notification are removed, so the highlighter keeps no
    // reference to this editor.
    if (highlighter_) {
        highlighter_->UnhookAttrChangeEvent(TNotifyEvent(this, &TceCustomEdit::HighlighterAttrChanged));
        highlighter_->RemoveFreeNotification(this);
        highlighter_ = nullptr;
    }
}

// ---- Metrics and the window

void TceCustomEdit::SetCellMetrics(std::shared_ptr<IceCellMetrics> metrics)
{
    // With no metrics given, screen metrics are used, so metrics_ is never null afterwards.
    if (!metrics)
        metrics = std::make_shared<TceScreenCellMetrics>();
    metrics_ = std::move(metrics);
    MeasureFont();
}

void TceCustomEdit::MeasureFont()
{
    // A bold style needs the widest cell and an italic one the tallest.
    bool bold = Font()->Style().Contains(fsBold);
    bool italic = Font()->Style().Contains(fsItalic);
    // With a highlighter, the font's own style is replaced by the union of all its attribute
    // styles, since any token may be drawn in any of them.
    if (highlighter_) {
        bold = italic = false;
        for (int i = 0; i < highlighter_->GetAttribCount(); ++i) {
            const TFontStyles style = highlighter_->GetAttribute(i)->Style();
            bold = bold || style.Contains(fsBold);
            italic = italic || style.Contains(fsItalic);
        }
    }
    // These are start values handed to Measure by reference.
    int width = 8;
    int height = 16;
    metrics_->Measure(*Font(), bold, italic, width, height);
    // Clamped to at least 1 because SizeOrFontChanged divides by both. For example, a measured
    // height of 14 with ExtraLineSpacing 2 gives lineHeight_ 16; a negative spacing can never push
    // the height below 1.
    charWidth_ = std::max(1, width);
    lineHeight_ = std::max(1, height + extraLineSpacing_);
    SizeOrFontChanged();
}

// The width depends on the character width and on how many digits the line count needs.
int TceCustomEdit::GutterWidth() const { return gutter_->RealGutterWidth(charWidth_, LineCount()); }

void TceCustomEdit::CheckGutterDigits()
{
    // The layout is redone only when the digit count changes, for example when 99 lines become
    // 100.
    if (gutter_->RealDigitCount(LineCount()) != gutterDigits_)
        SizeOrFontChanged();
}

void TceCustomEdit::SizeOrFontChanged()
{
    gutterDigits_ = gutter_->RealDigitCount(LineCount());
    // Example: ClientHeight 100 and lineHeight_ 16 give 6 whole lines; a partly visible line is
    // not counted.
    linesInWindow_ = std::max(0, ClientHeight() / lineHeight_);
    // The gutter and the 2-pixel margin of TextOrigin are taken off first. Example: ClientWidth
    // 300, gutter 40 and charWidth_ 8 give (300 - 40 - 2) / 8 = 32 columns.
    charsInWindow_ = std::max(0, (ClientWidth() - GutterWidth() - 2) / charWidth_);
    // The lock makes the scroll-bar and caret updates run once, when this function returns.
    TcePaintLock lock(*this);
    pendingUpdates_ |= kUpdateScrollBars | kUpdateCaret;
    // Re-clamps the left column to the new window width.
    SetLeftChar(leftChar_);
    Invalidate();
}

void TceCustomEdit::BoundsChanged()
{
    TCustomControl::BoundsChanged();
    // Skipped while lines_ is null.
    if (lines_)
        SizeOrFontChanged();
}

void TceCustomEdit::FontChanged()
{
    TCustomControl::FontChanged();
    // Skipped while metrics_ is null.
    if (metrics_)
        MeasureFont();
}

// Tabs count as display columns. Example: a longest line of 2000 columns gives 2001; any line
// shorter than 1023 columns gives 1024.
int TceCustomEdit::MaxLeftChar() const { return std::max(kMinMaxLeftChar, lines_->LongestLineLength(tabWidth_) + 1); }

// ---- Paint lock and status

void TceCustomEdit::DecPaintLock()
{
    // A release at 0 does nothing, and only the release of the outermost lock runs the pending
    // work.
    if (paintLock_ == 0 || --paintLock_ > 0)
        return;
    // The pending flags are copied and cleared before the updates run, so work those updates
    // request is not lost or run twice.
    const int pending = pendingUpdates_;
    pendingUpdates_ = 0;
    if (pending & kUpdateScrollBars)
        UpdateScrollBars();
    if (pending & kUpdateCaret)
        UpdateCaret();
    // An empty change set flushes the status that collected during the lock.
    StatusChanged({});
    // OnChange handlers run last, after the view and status are current.
    FirePendingChanges();
}

void TceCustomEdit::StatusChanged(TceStatusChanges changes)
{
    // Changes accumulate until they can be reported.
    pendingStatus_ = pendingStatus_ + changes;
    // Inside a lock, or with nothing to report, the changes wait.
    if (paintLock_ > 0 || pendingStatus_.Empty())
        return;
    // The report is cleared before the handler runs, so changes the handler causes start a new
    // report.
    const TceStatusChanges report = pendingStatus_;
    pendingStatus_ = {};
    if (OnStatusChange)
        OnStatusChange(this, report);
}

// These base versions ignore their range and repaint the whole control.
void TceCustomEdit::InvalidateLines(int, int) { Invalidate(); }

void TceCustomEdit::InvalidateGutter(int, int) { Invalidate(); }

void TceCustomEdit::ScrollLines(int) { Invalidate(); }

// ---- Caret and view

void TceCustomEdit::SetCaretXY(TPoint value)
{
    // The line first, so that the column limit is that of a real line.
    const int y = std::max(std::min(value.Y, LineCount()) - 1, 0);
    int x = value.X - 1;
    // Without ceoScrollPastEol, the 0-based column is at most the line's display length. Example:
    // on "abc" an X of 10 becomes column 4, just after the last character.
    const int limit = options_.Contains(ceoScrollPastEol) ? MaxLeftChar() : DisplayLength(y + 1);
    x = std::max(std::min(x, limit), 0);
    const TPoint caret{x + 1, y + 1};
    // An unchanged caret reports nothing and fires no OnSelectionChange.
    if (caret == caret_)
        return;
    {
        TcePaintLock lock(*this);
        TceStatusChanges changes;
        if (caret.X != caret_.X)
            changes.Include(scCaretX);
        if (caret.Y != caret_.Y)
            changes.Include(scCaretY);
        caret_ = caret;
        StatusChanged(changes);
        EnsureCursorPosVisible();
        pendingUpdates_ |= kUpdateCaret | kUpdateScrollBars;
    }
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void TceCustomEdit::EnsureCursorPosVisible()
{
    TcePaintLock lock(*this);
    // A window too small for one cell still shows the caret's cell.
    const int chars = std::max(1, charsInWindow_);
    const int lines = std::max(1, linesInWindow_);
    const int column = caret_.X - 1;
    // Example: with 10 columns shown, leftChar_ 1 and the caret at column 15, SetLeftChar(6) makes
    // columns 6 to 15 visible.
    if (column < leftChar_ - 1)
        SetLeftChar(column + 1);
    else if (column >= leftChar_ + chars)
        SetLeftChar(column - chars + 2);
    const int line = caret_.Y - 1;
    if (line < topLine_ - 1)
        SetTopLine(line + 1);
    else if (line > topLine_ + lines - 2)
        SetTopLine(line - lines + 2);
}

void TceCustomEdit::SetLeftChar(int value)
{
    // Example: with MaxLeftChar 1024 and 32 columns shown, the left column is at most 993, so the
    // last window ends at column 1024.
    value = std::clamp(value, 1, std::max(1, MaxLeftChar() - charsInWindow_ + 1));
    if (value == leftChar_)
        return;
    leftChar_ = value;
    // Inside a paint lock the scroll-bar update is only flagged, and DecPaintLock runs it.
    if (paintLock_ > 0)
        pendingUpdates_ |= kUpdateScrollBars;
    else
        UpdateScrollBars();
    InvalidateLines(-1, -1);
    StatusChanged({scLeftChar});
}

void TceCustomEdit::SetTopLine(int value)
{
    // The top line may go as far as the last line, leaving only that line visible.
    value = std::clamp(value, 1, std::max(1, LineCount()));
    if (value == topLine_)
        return;
    const int delta = value - topLine_;
    topLine_ = value;
    if (paintLock_ > 0)
        pendingUpdates_ |= kUpdateScrollBars;
    else
        UpdateScrollBars();
    // A move smaller than a window scrolls the view; a larger move repaints everything.
    if (std::abs(delta) < linesInWindow_)
        ScrollLines(delta);
    else
        Invalidate();
    StatusChanged({scTopLine});
}

// ---- Selection

bool TceCustomEdit::SelAvail() const
{
    // In smColumn, equal columns mean an empty selection even across several lines; in other
    // modes, differing lines are enough.
    return blockBegin_.X != blockEnd_.X || (blockBegin_.Y != blockEnd_.Y && selectionMode_ != smColumn);
}

TPoint TceCustomEdit::SelStart() const
{
    // The points are ordered by line, then by column; on a tie blockBegin_ comes first.
    const bool beginFirst =
        blockBegin_.Y < blockEnd_.Y || (blockBegin_.Y == blockEnd_.Y && blockBegin_.X <= blockEnd_.X);
    return InStream(beginFirst ? blockBegin_ : blockEnd_);
}

TPoint TceCustomEdit::SelEnd() const
{
    const bool beginFirst =
        blockBegin_.Y < blockEnd_.Y || (blockBegin_.Y == blockEnd_.Y && blockBegin_.X <= blockEnd_.X);
    return InStream(beginFirst ? blockEnd_ : blockBegin_);
}

TPoint TceCustomEdit::InStream(TPoint p) const
{
    // A block end left past a line end (by another mode, or a line that
    // became shorter) selects from the line end.
    if (selectionMode_ == smNormal && p.Y >= 1 && p.Y <= LineCount())
        p.X = std::min(p.X, DisplayLength(p.Y) + 1);
    return p;
}

void TceCustomEdit::SetBlockBegin(TPoint value)
{
    // The point is clamped to existing lines and, in smNormal, to one past the line's end.
    value.X = std::clamp(value.X, 1, MaxLeftChar());
    value.Y = std::clamp(value.Y, 1, std::max(1, LineCount()));
    if (selectionMode_ == smNormal)
        value.X = std::min(value.X, DisplayLength(value.Y) + 1);
    // The lines of the old selection and of the new point are repainted, since the old shading
    // disappears.
    if (SelAvail())
        InvalidateLines(std::min({blockBegin_.Y, blockEnd_.Y, value.Y}),
                        std::max({blockBegin_.Y, blockEnd_.Y, value.Y}));
    // Both ends take the value, so any selection collapses; a status change is reported only if an
    // end moved.
    const bool changed = blockBegin_ != value || blockEnd_ != value;
    blockBegin_ = value;
    blockEnd_ = value;
    if (changed)
        StatusChanged({scSelection});
}

void TceCustomEdit::SetBlockEnd(TPoint value)
{
    // With ceoNoSelection the moving end never changes here; Select sets ends directly.
    if (options_.Contains(ceoNoSelection))
        return;
    value.X = std::clamp(value.X, 1, MaxLeftChar());
    value.Y = std::clamp(value.Y, 1, std::max(1, LineCount()));
    if (selectionMode_ == smNormal)
        value.X = std::min(value.X, DisplayLength(value.Y) + 1);
    if (value == blockEnd_)
        return;
    // In smColumn a new end column changes every selected line, so all lines spanned are
    // repainted. Otherwise only the lines between the old and new end are repainted. A zero-width
    // column block whose column stays the same repaints nothing, since it shows no shading before
    // or after.
    if (selectionMode_ == smColumn && value.X != blockEnd_.X) {
        InvalidateLines(std::min({blockBegin_.Y, blockEnd_.Y, value.Y}),
                        std::max({blockBegin_.Y, blockEnd_.Y, value.Y}));
    } else if (selectionMode_ != smColumn || blockBegin_.X != blockEnd_.X) {
        InvalidateLines(std::min(blockEnd_.Y, value.Y), std::max(blockEnd_.Y, value.Y));
    }
    blockEnd_ = value;
    StatusChanged({scSelection});
}

void TceCustomEdit::SetSelectionMode(TSelectionMode value)
{
    if (value == selectionMode_)
        return;
    selectionMode_ = value;
    // The same ends shade differently in another mode, so the selected lines are repainted.
    if (SelAvail())
        InvalidateLines(SelStart().Y, SelEnd().Y);
    StatusChanged({scSelection});
}

void TceCustomEdit::SelectAll()
{
    // The lock lets the two block setters and the caret move report as one status change.
    TcePaintLock lock(*this);
    const int last = LineCount();
    // The end point lies just past the last character of the last line.
    const TPoint end{DisplayLength(last) + 1, last};
    // Setting the begin collapses the selection first, and then SetBlockEnd extends it.
    SetBlockBegin({1, 1});
    SetBlockEnd(end);
    SetCaretXY(end);
    StatusChanged({scSelection});
}

bool TceCustomEdit::IsWordChar(QChar c) const
{
    const char16_t u = c.unicode();
    // Only character codes below 256 are looked up in the highlighter's set; any higher code is
    // never a word character.
    if (highlighter_)
        return u < 256 && identChars_.test(u);
    return u >= 33 && u != 127;
}

// ---- Highlighter

void TceCustomEdit::SetHighLighter(TceCustomHighLighter* value)
{
    if (value == highlighter_)
        return;
    // The same event value unhooks the old highlighter and hooks the new one.
    const TNotifyEvent hook(this, &TceCustomEdit::HighlighterAttrChanged);
    if (highlighter_) {
        highlighter_->UnhookAttrChangeEvent(hook);
        highlighter_->RemoveFreeNotification(this);
    }
    highlighter_ = value;
    // Cleared even with no new highlighter, so no identifier characters remain from the old one.
    identChars_.reset();
    if (highlighter_) {
        highlighter_->HookAttrChangeEvent(hook);
        // Asks to be told when the highlighter is freed; Notification then clears highlighter_.
        highlighter_->FreeNotification(this);
        highlighter_->GetIdentChars(identChars_);
    }
    // Every line's stored range is rescanned with the new highlighter, and the cells are measured
    // again from its attribute styles.
    ScanAllRanges();
    MeasureFont();
    Invalidate();
}

void TceCustomEdit::HighlighterAttrChanged(TObject*)
{
    MeasureFont();
    Invalidate();
}

void TceCustomEdit::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    // The pointer is cleared before MeasureFont, so the cells are measured from the editor's font
    // alone.
    if (operation == opRemove && component == highlighter_ && highlighter_) {
        // Freed elsewhere: the text is drawn plainly from now on.
        highlighter_->UnhookAttrChangeEvent(TNotifyEvent(this, &TceCustomEdit::HighlighterAttrChanged));
        highlighter_ = nullptr;
        MeasureFont();
        Invalidate();
    }
}

// ---- Marks

TMark* TceCustomEdit::Bookmark(int n) const
{
    // Any index outside 0..9 gives nullptr.
    return n >= 0 && n < static_cast<int>(bookmarks_.size()) ? bookmarks_[static_cast<size_t>(n)] : nullptr;
}

void TceCustomEdit::SetBookmarkMark(int n, TMark* mark)
{
    // Any index outside 0..9 is ignored.
    if (n >= 0 && n < static_cast<int>(bookmarks_.size()))
        bookmarks_[static_cast<size_t>(n)] = mark;
}

void TceCustomEdit::MarkLineChanged(TObject*, int line) { InvalidateGutter(line, line); }

// ---- Published settings

void TceCustomEdit::SetBorderStyle(TFormBorderStyle value)
{
    // Any value other than bsNone is treated as bsSingle. A change resizes the layout, since the
    // client area changes.
    value = value == bsNone ? bsNone : bsSingle;
    if (value != borderStyle_) {
        borderStyle_ = value;
        SizeOrFontChanged();
    }
}

void TceCustomEdit::SetExtraLineSpacing(int value)
{
    if (value != extraLineSpacing_) {
        extraLineSpacing_ = value;
        // The line height includes the spacing, so the cells are measured again.
        MeasureFont();
    }
}

void TceCustomEdit::SetHideSelection(bool value)
{
    if (value != hideSelection_) {
        hideSelection_ = value;
        if (SelAvail())
            InvalidateLines(SelStart().Y, SelEnd().Y);
    }
}

void TceCustomEdit::SetInsertCaret(TCaretType value)
{
    if (value != insertCaret_) {
        insertCaret_ = value;
        // The caret is redrawn only when the changed shape is the one currently in use.
        if (insertMode_)
            UpdateCaret();
    }
}

void TceCustomEdit::SetOverwriteCaret(TCaretType value)
{
    if (value != overwriteCaret_) {
        overwriteCaret_ = value;
        if (!insertMode_)
            UpdateCaret();
    }
}

void TceCustomEdit::SetInsertMode(bool value)
{
    if (value == insertMode_)
        return;
    insertMode_ = value;
    UpdateCaret();
    StatusChanged({scInsertMode});
}

void TceCustomEdit::SetKeystrokes(TceKeyStrokes* value)
{
    // The bindings are copied; the editor never takes value over.
    if (!value)
        keystrokes_->Clear();
    else
        keystrokes_->Assign(value);
}

void TceCustomEdit::SetMaxUndo(int value)
{
    if (value < 0)
        return;
    undoList_.SetMaxUndo(value);
    redoList_.SetMaxUndo(value);
}

void TceCustomEdit::SetOptions(TceEditorOptions value)
{
    options_ = value;
    // Turning scroll-past-end off re-clamps the caret. Example: a caret at column 40 on a
    // 10-character line moves to column 11.
    if (!options_.Contains(ceoScrollPastEol))
        SetCaretX(caret_.X);
}

void TceCustomEdit::SetRightEdge(int value)
{
    if (value != rightEdge_) {
        rightEdge_ = value;
        Invalidate();
    }
}

void TceCustomEdit::SetRightEdgeColor(TColor value)
{
    if (value != rightEdgeColor_) {
        rightEdgeColor_ = value;
        Invalidate();
    }
}

void TceCustomEdit::SetScrollBars(TScrollStyle value)
{
    if (value != scrollBars_) {
        scrollBars_ = value;
        SizeOrFontChanged();
    }
}

void TceCustomEdit::SetTabWidth(int value)
{
    // Example: 300 becomes 256. A width of 0 is kept, and TabSize treats it as 1.
    value = std::clamp(value, 0, 256);
    if (value != tabWidth_) {
        tabWidth_ = value;
        Invalidate();
    }
}

void TceCustomEdit::GutterChanged(TObject*)
{
    // The gutter width changes how many columns fit, so the layout is redone before the gutter
    // repaints.
    SizeOrFontChanged();
    InvalidateGutter(-1, -1);
}

void TceCustomEdit::BookMarkOptionsChanged(TObject*) { InvalidateGutter(-1, -1); }

void TceCustomEdit::SelectedColorChanged(TObject*)
{
    if (SelAvail())
        InvalidateLines(SelStart().Y, SelEnd().Y);
}

// ---- Component life

void TceCustomEdit::SetName(const QString& name)
{
    // While designing, a text that is the name follows the name.
    const QString old = Name();
    QString text = Text();
    // Control characters and spaces at the end are stripped, so "Edit1" followed by CR LF compares
    // equal to the old name "Edit1".
    while (!text.isEmpty() && text.back().unicode() <= ' ')
        text.chop(1);
    const bool follow = IsDesigning() && !IsLoading() && text == old;
    // The old name and text were captured before the rename.
    TCustomControl::SetName(name);
    if (follow)
        SetText(name);
}

void TceCustomEdit::Loaded()
{
    TCustomControl::Loaded();
    // Sizes are recomputed once the streamed properties are all in place.
    SizeOrFontChanged();
    InvalidateGutter(-1, -1);
}

}  // namespace lum
