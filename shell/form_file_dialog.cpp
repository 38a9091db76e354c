/*
 * Builds the "Save as form file" dialog entirely in code. It stacks a form-type radio group, a
 * file-name edit with a browse button, and a type-name edit, keeping a running top offset, and
 * right-aligns the OK, Cancel and Help buttons below them. The dialog is centered on the screen. A
 * language object then sets the button captions once all controls exist. OK ends the dialog only
 * when a file name has been entered; Cancel ends it through its modal result alone.
 */
#include "shell/form_file_dialog.h"

#include "document/builtin_texts.h"
#include "document/translation.h"
#include "framework/controls/button.h"
#include "framework/controls/edit.h"
#include "framework/controls/group_box.h"
#include "framework/controls/label.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TfrmDFM)

namespace {

constexpr int kFormWidth = 440;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kEditHeight = 23;

TLabel* NewLabel(TfrmDFM* form, const char* name, const char* caption, int top, TWinControl* focus)
{
    auto* label = new TLabel(form);
    label->SetName(QLatin1String(name));
    label->SetParent(form);
    label->SetCaption(QLatin1String(caption));
    label->SetLeft(kMargin);
    label->SetTop(top);
    label->SetFocusControl(focus);
    return label;
}

}  // namespace

TfrmDFM::TfrmDFM(TComponent* owner) : TForm(owner)
{
    SetName(QStringLiteral("frmDFM"));
    SetCaption(QStringLiteral("SaveAs Delphi Form DFM and PAS"));
    SetBorderStyle(bsDialog);
    const int inner = kFormWidth - 2 * kMargin;

    formType_ = new TRadioGroup(this);
    formType_->SetName(QStringLiteral("FormType"));
    formType_->SetParent(this);
    formType_->SetCaption(QStringLiteral("Form type"));
    formType_->SetBounds(kMargin, kMargin, inner, 70);
    formType_->Items()->Add(QStringLiteral("TForm. Basic delphi form."));
    formType_->Items()->Add(QStringLiteral("TfrmLumLoader. Form with extra functionality."));
    formType_->SetItemIndex(0);

    // The first label sits below the 70-pixel radio group and a margin: 10 + 70 + 10 = 90, with
    // its edit 16 pixels lower at 106.
    int top = kMargin + 70 + kMargin;
    fileName_ = new TEdit(this);
    fileName_->SetName(QStringLiteral("edFileName"));
    fileName_->SetParent(this);
    fileNameLabel_ = NewLabel(this, "lbFileName", "&File name", top, fileName_);
    // The edit is 390 wide and the 25-wide browse button starts at 405, so both end at 430, the
    // right margin.
    fileName_->SetBounds(kMargin, top + 16, inner - 30, kEditHeight);
    browse_ = NewButton(this, this, "btnBrowse");
    browse_->SetBounds(kMargin + inner - 25, top + 16, 25, kButtonHeight);
    browse_->SetCaption(QStringLiteral("..."));
    browse_->OnClick = TNotifyEvent(this, &TfrmDFM::BrowseClick);

    top += 16 + kEditHeight + kMargin;
    typeName_ = new TEdit(this);
    typeName_->SetName(QStringLiteral("edFormTypeName"));
    typeName_->SetParent(this);
    typeNameLabel_ = NewLabel(this, "lbFormTypeName", "Form &type name", top, typeName_);
    typeName_->SetBounds(kMargin, top + 16, inner, kEditHeight);

    // Here top becomes 139 + 16 + 23 + 20 = 178, the row of the buttons, and the client height
    // becomes 178 + 25 + 10 = 213.
    top += 16 + kEditHeight + 2 * kMargin;
    // This gives 440 - 10 - 225 - 12 = 193, so the three buttons at 193, 274 and 355, with 6-pixel
    // gaps, end at 430.
    int left = kFormWidth - kMargin - 3 * kButtonWidth - 2 * 6;
    ok_ = NewButton(this, this, "btnOk");
    ok_->SetBounds(left, top, kButtonWidth, kButtonHeight);
    ok_->SetDefault(true);
    ok_->OnClick = TNotifyEvent(this, &TfrmDFM::OkClick);
    left += kButtonWidth + 6;
    cancel_ = NewButton(this, this, "btnCancel");
    cancel_->SetBounds(left, top, kButtonWidth, kButtonHeight);
    cancel_->SetCancel(true);
    cancel_->SetModalResult(mrCancel);
    left += kButtonWidth + 6;
    help_ = NewButton(this, this, "btnHelp");
    help_->SetBounds(left, top, kButtonWidth, kButtonHeight);
    help_->OnClick = TNotifyEvent(this, &TfrmDFM::HelpClick);

    SetClientWidth(kFormWidth);
    SetClientHeight(top + kButtonHeight + kMargin);
    const QSize screen = Ui().ScreenSize();
    // The result is clamped to 0 so that a form larger than the screen keeps its top-left corner
    // visible.
    SetLeft(std::max(0, (screen.width() - Width()) / 2));
    SetTop(std::max(0, (screen.height() - Height()) / 2));

    language_ = new TLanguage(this);
    language_->SetName(QStringLiteral("Language1"));
    // The handler is set before Init runs, and Init comes after the buttons exist, because
    // LanguageInit sets their captions.
    language_->OnInit = TNotifyEvent(this, &TfrmDFM::LanguageInit);
    language_->Init();
    SetActiveControl(fileName_);
}

void TfrmDFM::LanguageInit(TObject*)
{
    LngCaption(ok_, kTextOk);
    LngCaption(cancel_, kTextCancel);
    LngCaption(help_, kTextHelp);
}

void TfrmDFM::Browse()
{
    TFileDialogOptions options;
    options.filter = QLatin1String(kFormFileFilter);
    options.defaultExt = QLatin1String(kFormFileExt);
    const QString current = fileName_->Text();
    // With no name shown, the dialog gets no starting folder and chooses its own.
    options.initialDir = current.isEmpty() ? QString() : ExtractFileDir(current);
    options.fileName = ExtractFileName(current);
    const TFileDialogResult chosen = Ui().SaveFileDialog(options);
    // A cancelled dialog or an empty choice leaves the name in the edit unchanged.
    if (chosen.accepted && !chosen.fileName.isEmpty())
        fileName_->SetText(chosen.fileName);
}

void TfrmDFM::BrowseClick(TObject*) { Browse(); }

void TfrmDFM::OkClick(TObject*)
{
    // The button takes the focus first: an edit gives up what it holds.
    if (ok_->CanFocus())
        ok_->SetFocus();
    // A name made only of spaces counts as empty. The dialog stays open with a warning, and focus
    // goes back to the edit.
    if (fileName_->Text().trimmed().isEmpty()) {
        Ui().MessageBox(QStringLiteral("Enter the name of the form file."), Caption(), MB_OK | MB_ICONWARNING);
        if (fileName_->CanFocus())
            fileName_->SetFocus();
        return;
    }
    // This is the only place the dialog gets mrOk, so the caller reads its fields only after a
    // file name has been entered.
    SetModalResult(mrOk);
}

void TfrmDFM::HelpClick(TObject*) { ShowHelpNotInstalled(Caption()); }

}  // namespace lum
