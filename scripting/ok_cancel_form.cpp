/*
 * Builds the OK/Cancel dialog in code: a bottom-aligned panel holding two right-aligned buttons,
 * plus a language component that captions them. Every bounds change lays the buttons out again.
 * Moving the form marks it as placed, which stops PlaceOnScreen from centring it.
 */
#include "scripting/ok_cancel_form.h"

#include "document/builtin_texts.h"
#include "document/translation.h"
#include "framework/controls/button.h"
#include "framework/controls/custom_controls.h"
#include "framework/core/application.h"
#include "framework/system/ui_services.h"

#include <algorithm>
#include <vector>

namespace lum {

LUM_REGISTER(TfrmLumOkCancel)

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr int kMargin = 8;
// 25 + 2 × 8 = 41 pixels, so buttons at top 8 keep an 8-pixel margin below them.
constexpr int kStripHeight = kButtonHeight + 2 * kMargin;

}  // namespace

TfrmLumOkCancel::TfrmLumOkCancel(TComponent* owner) : TForm(owner)
{
    SetBorderStyle(bsDialog);
    SetCaption(Application()->Title());

    buttons_ = new TPanel(this);
    buttons_->SetName(QStringLiteral("ButtonPanel"));
    buttons_->SetBevelOuter(bvNone);
    buttons_->SetCaption(QString());
    buttons_->SetParent(this);
    buttons_->SetHeight(kStripHeight);
    buttons_->SetAlign(alBottom);

    ok_ = NewButton(this, buttons_, "OKBtn", mrOk);
    ok_->SetCaption(QStringLiteral("OK"));
    ok_->SetDefault(true);
    cancel_ = NewButton(this, buttons_, "CancelBtn", mrCancel);
    cancel_->SetCaption(QStringLiteral("Cancel"));
    cancel_->SetCancel(true);
    for (TButton* button : {ok_, cancel_})
        button->SetTop(kMargin);

    language_ = new TLanguage(this);
    language_->SetName(QStringLiteral("Language1"));
    language_->OnInit = TNotifyEvent(this, &TfrmLumOkCancel::LanguageInit);
    language_->Init();

    SetClientWidth(320);
    SetClientHeight(160);
    PlaceButtons();
    // The constructor's own sizing may pass through SetBounds and set placed_. Clearing it here
    // lets the first PlaceOnScreen still centre the form.
    placed_ = false;
}

void TfrmLumOkCancel::SetBounds(int left, int top, int width, int height)
{
    // Only a change of position counts as placing; a resize at the same left and top leaves
    // placed_ alone.
    if (left != Left() || top != Top())
        placed_ = true;
    TForm::SetBounds(left, top, width, height);
}

void TfrmLumOkCancel::PlaceOnScreen()
{
    if (placed_)
        return;
    const QSize screen = Ui().ScreenSize();
    // Centred and clamped at 0. A 400-wide form on a 1024-wide screen goes to left 312; a form
    // wider than the screen goes to 0.
    TForm::SetBounds(std::max(0, (screen.width() - Width()) / 2), std::max(0, (screen.height() - Height()) / 2),
                     Width(), Height());
}

void TfrmLumOkCancel::PrepareShowModal()
{
    PlaceOnScreen();
    // The panel takes the last tab position, so OK and Cancel follow every control the script
    // added.
    buttons_->SetTabOrder(static_cast<int>(TabList().size()) - 1);
    if (ActiveControl())
        return;
    // The form is not visible yet, so CanFocus says no to every control:
    // what counts is whether each would take the focus once it shows.
    const auto wouldTakeFocus = [this](const TWinControl* c) {
        for (const TControl* p = c; p && p != this; p = p->Parent())
            if (!p->Visible() || !p->Enabled())
                return false;
        return c->TabStop();
    };
    std::vector<TWinControl*> order;
    GetTabOrderList(order);
    for (TWinControl* c : order)
        if (wouldTakeFocus(c)) {
            SetActiveControl(c);
            return;
        }
}

void TfrmLumOkCancel::BoundsChanged()
{
    TForm::BoundsChanged();
    PlaceButtons();
}

void TfrmLumOkCancel::LanguageInit(TObject*)
{
    LngCaption(ok_, kTextOk);
    LngCaption(cancel_, kTextCancel);
}

void TfrmLumOkCancel::PlaceButtons()
{
    // Skipped until both buttons exist, as when the bounds change during construction.
    if (!ok_ || !cancel_)
        return;
    // Laid out from the right edge. With client width 320, Cancel goes to 320−8−75 = 237 and OK to
    // 237−6−75 = 156.
    int left = ClientWidth() - kMargin;
    for (TButton* button : {cancel_, ok_}) {
        left -= kButtonWidth;
        button->SetLeft(left);
        left -= kButtonGap;
    }
}

}  // namespace lum
