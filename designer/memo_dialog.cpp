/*
 * Implements the memo and script dialog: a strip of OK, Cancel and expression-builder buttons
 * above a code editor. Edit builds the dialog, switches it to script mode when asked, loads the
 * text, runs it modally and stores its place; the text changes only on OK. The window's place is
 * read from a settings section, one for memos and one for scripts. It is read on first show or on
 * switching to script mode, and written back when the dialog ends.
 */
#include "designer/memo_dialog.h"

#include "codeedit/code_editor.h"
#include "designer/design_form.h"
#include "designer/expression_builder.h"
#include "designer/lum_form.h"
#include "document/builtin_texts.h"
#include "document/program_settings.h"
#include "document/translation.h"
#include "engine/model/report.h"
#include "framework/controls/custom_controls.h"
#include "framework/controls/speed_button.h"
#include "framework/controls/virtual_keys.h"
#include "framework/system/registry.h"
#include "framework/system/ui_services.h"
#include "framework/system/window_place.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TfrmLumMemo)

namespace {

// Text numbers for the dialog caption and for the builder button's caption and hint.
constexpr int kTextMemoEditor = 33158;
constexpr int kTextExpression = 33207;
// Height of the button strip, and the size of each button in it.
constexpr int kButtonStrip = 27;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
// Below this a stored width or height is no window one can use.
constexpr int kMinPlaceSize = 100;
// A stored corner this close to the right or bottom edge leaves too little
// of the window on the screen.
constexpr int kEdgeReach = 20;

// Makes a flat 75 by 23 button at x left and y 2 in parent.
TSpeedButton* NewSpeedButton(TComponent* owner, TWinControl* parent, const char* name, int left)
{
    auto* button = new TSpeedButton(owner);
    button->SetName(QString::fromLatin1(name));
    button->SetParent(parent);
    button->SetBounds(left, 2, kButtonWidth, kButtonHeight);
    button->SetFlat(true);
    return button;
}

}  // namespace

TfrmLumMemo::TfrmLumMemo(TComponent* owner) : TForm(owner)
{
    SetName(QStringLiteral("frmLumMemo"));
    SetBounds(0, 0, kMemoDefaultWidth, kMemoDefaultHeight);
    SetShowHint(true);

    buttons_ = new TPanel(this);
    buttons_->SetName(QStringLiteral("pnButtons"));
    buttons_->SetCaption(QString());
    buttons_->SetBevelOuter(bvNone);
    buttons_->SetParent(this);
    buttons_->SetHeight(kButtonStrip);
    buttons_->SetAlign(alTop);
    sbOk_ = NewSpeedButton(this, buttons_, "sbOk", 2);
    sbOk_->OnClick = TNotifyEvent(this, &TfrmLumMemo::OkClick);
    sbCancel_ = NewSpeedButton(this, buttons_, "sbCancel", 2 + kButtonWidth + 2);
    sbCancel_->OnClick = TNotifyEvent(this, &TfrmLumMemo::CancelClick);
    // Cancel sits at 79, and the builder, after an extra gap of 8, at 164.
    exprBuilder_ = NewSpeedButton(this, buttons_, "ExprBuilder", 2 + 2 * (kButtonWidth + 2) + 8);
    exprBuilder_->OnClick = TNotifyEvent(this, &TfrmLumMemo::ExprBuilderClick);

    OnShow = TNotifyEvent(this, &TfrmLumMemo::FormShow);

    language_ = new TLanguage(this);
    language_->SetName(QStringLiteral("Language1"));
    language_->OnInit = TNotifyEvent(this, &TfrmLumMemo::LanguageInit);
    language_->Init();
    UpdateExprBuilder();
}

void TfrmLumMemo::LanguageInit(TObject*)
{
    SetCaption(scriptMode_ ? QStringLiteral("VB Script") : LngText(kTextMemoEditor));
    LngCaptionHint(sbOk_, kTextOk);
    LngCaptionHint(sbCancel_, kTextCancel);
    LngCaptionHint(exprBuilder_, kTextExpression);
    // The editor is made only once; later runs only reset the texts.
    if (!editor_) {
        editor_ = CreateCodeEditor(this);
        if (editor_) {
            editor_->SetName(QStringLiteral("Editor"));
            editor_->SetParent(this);
            editor_->SetAlign(alClient);
            SetActiveControl(editor_);
        }
    }
}

// nullptr when no editor widget was made or the query gives no code-editor interface.
ICodeEditor* TfrmLumMemo::CodeEditor() const { return editor_ ? QueryCodeEditor(editor_) : nullptr; }

void TfrmLumMemo::SetScriptMode()
{
    scriptMode_ = true;
    if (ICodeEditor* editor = CodeEditor())
        editor->SetHighlighter(QStringLiteral("VBScript"));
    SetCaption(QStringLiteral("VB Script"));
    // Scripts keep their own stored place, read at once from the script section.
    section_ = QString::fromLatin1(kScriptSection);
    ReadPlace();
}

void TfrmLumMemo::SetExprBuilderAllowed(bool allowed)
{
    exprBuilderAllowed_ = allowed;
    UpdateExprBuilder();
}

void TfrmLumMemo::UpdateExprBuilder() { exprBuilder_->SetVisible(exprBuilderAllowed_ && bool(ExpressionBuilder())); }

void TfrmLumMemo::FormShow(TObject*)
{
    // The builder button is rechecked on every show, since a builder may have been installed or
    // removed in the meantime; the place is read only on the first show.
    UpdateExprBuilder();
    if (!firstShow_)
        return;
    firstShow_ = false;
    ReadPlace();
}

void TfrmLumMemo::ReadPlace()
{
    const QSize screen = Ui().ScreenSize();
    const TRegIniFile ini(QString::fromLatin1(kConfigBaseKey));
    // A stored size no window can use, or one larger than the screen, is
    // taken as never stored; so is anything that is no number.
    auto size = [&](const char* ident, int def, int limit) {
        // With a 1920 by 1080 screen, a stored width of 50 or 2000 falls back to the default. A
        // limit of 0, from an unknown screen size, turns off the upper check.
        const int value = ini.ReadInteger(section_, QString::fromLatin1(ident), def);
        return value < kMinPlaceSize || (limit > 0 && value > limit) ? def : value;
    };
    const int width = size("Width", kMemoDefaultWidth, screen.width());
    const int height = size("Height", kMemoDefaultHeight, screen.height());
    int left = ini.ReadInteger(section_, QStringLiteral("Left"), (screen.width() - width) / 2);
    int top = ini.ReadInteger(section_, QStringLiteral("Top"), (screen.height() - height) / 2);
    // On that screen a left edge past 1900 moves the window flush with the right edge. A top that
    // is too low puts it just under the main window's height, or at 0 without a main window.
    if (left > screen.width() - kEdgeReach)
        left = screen.width() - width;
    if (top > screen.height() - kEdgeReach) {
        const TCustomLumForm* main = LumMainForm();
        top = main ? main->Height() : 0;
    }
    // Negative corners become 0, and with a known screen size the whole rectangle is kept inside
    // the screen.
    left = std::max(left, 0);
    top = std::max(top, 0);
    QRect place(left, top, width, height);
    if (!screen.isEmpty())
        place = ClampPlaceToArea(place, QRect(QPoint(0, 0), screen));
    SetBounds(place.left(), place.top(), place.width(), place.height());
    // Only a place that was read is written back by WritePlace.
    placeRead_ = true;
}

void TfrmLumMemo::WritePlace() const
{
    // A dialog that never showed has no place of the user's to keep.
    if (!placeRead_)
        return;
    TRegIniFile ini(QString::fromLatin1(kConfigBaseKey));
    ini.WriteInteger(section_, QStringLiteral("Left"), Left());
    ini.WriteInteger(section_, QStringLiteral("Top"), Top());
    ini.WriteInteger(section_, QStringLiteral("Width"), Width());
    ini.WriteInteger(section_, QStringLiteral("Height"), Height());
}

void TfrmLumMemo::OkClick(TObject*) { SetModalResult(mrOk); }

bool TfrmLumMemo::DialogKey(uint16_t key, TShiftState shift)
{
    // Escape with no modifier cancels; any other key goes to the base form.
    if (key == VK_ESCAPE && shift.Empty()) {
        SetModalResult(mrCancel);
        return true;
    }
    return TForm::DialogKey(key, shift);
}

void TfrmLumMemo::CancelClick(TObject*) { SetModalResult(mrCancel); }

void TfrmLumMemo::ExprBuilderClick(TObject*)
{
    ICodeEditor* editor = CodeEditor();
    // A copy of the installed builder is called, so replacing the installed one during the call
    // leaves this one intact.
    const TExpressionBuilder builder = ExpressionBuilder();
    if (!editor || !builder)
        return;
    // Without a design form as owner, or a report on it, the builder gets no functions
    // environment; without the form no data sets are opened.
    auto* form = dynamic_cast<TCustomLumDesignForm*>(Owner());
    TQREvEnvironment* environment = form && form->Report() ? form->Report()->Functions() : nullptr;
    // The data sets are closed again whatever the builder did; a failure
    // is told here, since a click handler lets nothing through.
    try {
        if (form)
            form->OpenDataSets();
        // The selection goes in; on OK the result replaces it, and on cancel it stays as it was.
        QString expression = editor->GetSelText();
        if (builder(QStringLiteral("Lumeno Expressionbuilder"), expression, form, environment, nullptr))
            editor->SetSelText(expression);
    } catch (...) {
        ShowCurrentException();
    }
    if (form)
        form->CloseDataSets();
}

bool TfrmLumMemo::Edit(TComponent* owner, QString& text, bool scriptMode, bool exprBuilderAllowed)
{
    TOwned<TfrmLumMemo> dialog(new TfrmLumMemo(owner));
    dialog->SetExprBuilderAllowed(exprBuilderAllowed);
    if (scriptMode)
        dialog->SetScriptMode();
    ICodeEditor* editor = dialog->CodeEditor();
    if (editor)
        editor->SetText(text);
    const int result = Ui().RunDialog(*dialog);
    // The place is stored however the dialog ended.
    dialog->WritePlace();
    // On cancel, or with no editor, text is left untouched and false comes back.
    if (result != mrOk || !editor)
        return false;
    text = editor->GetText();
    return true;
}

}  // namespace lum
