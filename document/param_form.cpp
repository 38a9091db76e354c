/*
 * Builds the parameter dialog in code: a scroll box filling the form holds the parameter rows, and
 * a strip at the bottom holds OK, Cancel and Help, aligned right. A TLanguage component sets the
 * button captions. ArrangeRows moves each row's label and control onto the scroll box, lays them
 * out in two columns and sizes the form to fit the screen. OK moves the focus, checks every row
 * and closes with mrOk only when all pass; OkClick does not call ApplyRows. The rows are cleared
 * in BeforeDestruction so their controls go while the panel still stands.
 */
#include "document/param_form.h"

#include "document/builtin_texts.h"
#include "document/translation.h"
#include "framework/controls/button.h"
#include "framework/controls/custom_controls.h"
#include "framework/controls/label.h"
#include "framework/controls/scroll_box.h"
#include "framework/system/ui_services.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TfrmParamSet)

namespace {

constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr int kButtonMargin = 8;

}  // namespace

TfrmParamSet::TfrmParamSet(TComponent* owner) : TForm(owner)
{
    SetName(QStringLiteral("frmParamSet"));
    SetCaption(QStringLiteral("Parameter initialization"));
    SetBorderStyle(bsDialog);

    panel_ = new TScrollBox(this);
    panel_->SetName(QStringLiteral("Panel"));
    panel_->SetParent(this);
    panel_->SetAlign(alClient);

    buttons_ = new TPanel(this);
    buttons_->SetName(QStringLiteral("ButtonPanel"));
    buttons_->SetBevelOuter(bvNone);
    buttons_->SetCaption(QString());
    buttons_->SetParent(this);
    buttons_->SetHeight(kParamButtonStrip);
    buttons_->SetAlign(alBottom);

    ok_ = NewButton(this, buttons_, "btnOk");
    ok_->SetDefault(true);
    ok_->OnClick = TNotifyEvent(this, &TfrmParamSet::OkClick);
    cancel_ = NewButton(this, buttons_, "btnCancel");
    cancel_->SetCancel(true);
    cancel_->SetModalResult(mrCancel);
    cancel_->OnClick = TNotifyEvent(this, &TfrmParamSet::CancelClick);
    help_ = NewButton(this, buttons_, "btnHelp");
    help_->OnClick = TNotifyEvent(this, &TfrmParamSet::HelpClick);
    // All three buttons get the same size and top here; PlaceButtons sets their left edges later,
    // because those depend on ClientWidth.
    for (TButton* button : {ok_, cancel_, help_})
        button->SetBounds(0, kButtonMargin, kButtonWidth, kButtonHeight);

    language_ = new TLanguage(this);
    language_->SetName(QStringLiteral("Language1"));
    language_->OnInit = TNotifyEvent(this, &TfrmParamSet::LanguageInit);
    // Init runs after OnInit is set and after the buttons exist, because LanguageInit captions
    // them.
    language_->Init();
    PlaceButtons();
}

TfrmParamSet::~TfrmParamSet() = default;

void TfrmParamSet::BeforeDestruction()
{
    // The rows' controls sit on the panel: they go while it still stands.
    rows_.Clear();
    TForm::BeforeDestruction();
}

void TfrmParamSet::LanguageInit(TObject*)
{
    LngCaption(ok_, kTextOk);
    LngCaption(cancel_, kTextCancel);
    LngCaption(help_, kTextHelp);
}

void TfrmParamSet::PlaceButtons()
{
    // The buttons are placed from the right margin leftward: with a client width of 300, Help
    // lands at 222, Cancel at 146 and OK at 70.
    int left = ClientWidth() - kButtonMargin;
    for (TButton* button : {help_, cancel_, ok_}) {
        left -= kButtonWidth;
        button->SetLeft(left);
        left -= kButtonGap;
    }
}

void TfrmParamSet::ArrangeRows()
{
    const std::vector<TLumParamInfo*> rows = rows_.Rows();
    int top = 0;
    int widest = 0;
    QChar letter = QLatin1Char('A');
    for (TLumParamInfo* row : rows) {
        TLabel* label = row->Label();
        if (label) {
            label->SetParent(panel_);
            label->SetAutoSize(true);
            int extra = 0;
            int left = 0;
            if (row->IsHeading()) {
                label->Font()->SetStyle(TFontStyles{fsBold});
                label->SetCaption(row->Caption());
                left = 10;
                extra = 10;
            } else {
                // The letters run A to Y, one per parameter row.
                label->SetCaption(letter < QLatin1Char('Z') ? QStringLiteral("&%1 %2").arg(letter, row->Caption())
                                                            : row->Caption());
                // Only parameter rows move the letter on, so headings never use one up.
                letter = QChar(letter.unicode() + 1);
                label->SetFocusControl(row->Control());
                left = 20;
                extra = 20;
            }
            // The width is taken while AutoSize is still on, plus the indent: a heading 80 pixels
            // wide counts as 90, and the widest label fixes where the controls' column starts.
            const int width = label->TextExtent().X + extra;
            label->SetAutoSize(false);
            label->SetBounds(left, top + 4, width, label->Height());
            widest = std::max(widest, width);
        }
        // Every row advances by kParamRowHeight, with or without a label, so the second pass lines
        // each control up with its label.
        top += kParamRowHeight;
    }
    top = 0;
    int right = 0;
    int bottom = 0;
    for (TLumParamInfo* row : rows) {
        if (TWinControl* control = row->Control()) {
            control->SetParent(panel_);
            // Controls start 10 pixels right of the widest label: a widest label of 120 puts each
            // control at 130.
            control->SetBounds(widest + 10, top, control->Width(), control->Height());
            right = std::max(right, control->Left() + control->Width());
            // The bottom is taken from the last row that has a control, not from the largest
            // bottom seen.
            bottom = top + control->Height();
        }
        row->Init();
        top += kParamRowHeight;
    }
    const QSize screen = Ui().ScreenSize();
    // The width is held at most 40 pixels below the screen's width, at least 222, plus 15: with
    // controls ending at 150, the form is 237 wide.
    const int width = std::max(std::min(right, screen.width() - 40), 222) + 15;
    // The buttons' strip and the frame come on top of the rows; the whole
    // form stays inside the screen, so OK and Cancel can always be reached
    // (the rows scroll).
    const int height = std::min(bottom + 65, screen.height() - 40);
    // The form is centred on the screen, and its left and top edges are never placed above or left
    // of zero.
    SetBounds(std::max(0, (screen.width() - width) / 2), std::max(0, (screen.height() - height) / 2), width, height);
    // The buttons are placed again because the new bounds changed ClientWidth.
    PlaceButtons();
}

TWinControl* TfrmParamSet::FirstControl() const
{
    for (TLumParamInfo* row : rows_.Rows())
        if (TWinControl* control = row->Control())
            return control;
    return nullptr;
}

bool TfrmParamSet::CheckRows()
{
    // The check stops at the first failing row: it shows the error, focuses that row's control and
    // returns false, so later rows go unchecked.
    for (TLumParamInfo* row : rows_.Rows()) {
        try {
            row->Check();
        } catch (const std::exception& e) {
            ShowException(e);
            if (TWinControl* control = row->Control(); control && control->CanFocus())
                control->SetFocus();
            return false;
        }
    }
    return true;
}

void TfrmParamSet::ApplyRows()
{
    for (TLumParamInfo* row : rows_.Rows())
        row->Apply();
}

void TfrmParamSet::OkClick(TObject*)
{
    // The button takes the focus first: an edit gives up what it holds.
    if (ok_->CanFocus())
        ok_->SetFocus();
    if (CheckRows())
        SetModalResult(mrOk);
}

void TfrmParamSet::CancelClick(TObject*)
{
    // The focus moves for the same reason as with OK; the dialog closes through the mrCancel
    // result set on this button in the constructor.
    if (cancel_->CanFocus())
        cancel_->SetFocus();
}

void TfrmParamSet::HelpClick(TObject*) { ShowHelpNotInstalled(Caption()); }

}  // namespace lum
